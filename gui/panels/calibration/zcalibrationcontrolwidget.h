#pragma once

#include "core/types/zcalibrationdata.h"
#include "gui/panels/zprocessorpanel.h"

#include <memory>

class ZCalibrationControlWidgetPrivate;
class ZSweep;

/// The calibration chain of a ZSweepProcessor: its antenna or probe, cable, attenuator and preamplifier out of
/// ZDataManager, the manual offset, the level calibration matrix, the image suppression, and the device's noise
/// calibration. A table that does not cover the sweep range is marked with a warning. Nothing here can be undone.
///
/// Binding applies the panel's choices to the processor, except where that has a table of its own. If ZDataManager
/// lists that table, it is selected and taken from there afresh; if not, as with the tables of a recording, it stays.
///
/// The panel is never disabled as a whole.
class ZGUI_EXPORT ZCalibrationControlWidget : public ZProcessorPanel
{
    Q_OBJECT

public:
    explicit ZCalibrationControlWidget(QWidget *parent = nullptr);
    /// Closes the matrix editors that the panel has opened, without saving.
    ~ZCalibrationControlWidget() override;

    bool setTarget(QObject *object) override;
    QString activationToolTip() override;

public slots:
    /// Takes over from the editor that is the sender, and saves a matrix that has no file yet. Connect the closed()
    /// of any level calibration editor of the bound processor here.
    void onMatrixEditorClosed();

protected:
    void changeEvent(QEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

protected slots:
    /// Lists the tables of \a type anew, and gives the processor the present state of the chosen one.
    void resetCalibrationEntries(ZCalibrationData::CalibrationType type);
    void on_buttonEditor_clicked();
    /// Shows the progress of a matrix rebuild.
    void onMatrixUpdate(const ZFrequency &freq, const ZFrequency &start, const ZFrequency &stop);

private slots:
    void displayProcessorValues();
    void processorBoundaryChanged();
    void on_spinCalibration_valueChanged(double value);
    void on_sliderCalibration_valueChanged(int value);

    void onImageSuppressionChanged(const ZSweep &normal);
    void on_displaySweepButton_toggled(bool checked);
    void on_maximumSweepButton_toggled(bool checked);
    void on_averageSweepButton_toggled(bool checked);
    void on_referenceSweepButton_toggled(bool checked);
    void on_noiseCalibrationButton_clicked();

    void on_checkMatrix_toggled(bool state);
    void on_buttonLoadMatrix_clicked();
    void on_buttonOpenMatrixEditor_clicked();

private:
    friend class ZCalibrationControlWidgetPrivate;

    const std::unique_ptr<ZCalibrationControlWidgetPrivate> d;
};
