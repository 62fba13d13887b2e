#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class QTableWidgetItem;
class ZLevelCalibrationData;
class ZLevelCalibrationEditorPrivate;

/// The window in which the user builds a ZLevelCalibrationData from data sources: pairs of a reference trace, the level
/// that was applied, and a measurement trace, what the analyser showed.
///
/// A bound processor (setProcessor()) supplies live traces, and is where the calibration is switched on. If it has no
/// level calibration then, it takes over the editor's and keeps it after the editor is gone. An editor that holds no
/// pair when it is bound edits the level calibration of the processor in place.
class ZGUI_EXPORT ZLevelCalibrationEditor : public QWidget, public ZSweepProcessorInterface
{
    Q_OBJECT

public:
    explicit ZLevelCalibrationEditor(QWidget *parent = nullptr);
    ~ZLevelCalibrationEditor() override;

    /// The file that holds the computed matrix of a setup file.
    static QString cacheNameFor(const QString &setupName);

    /// What is being edited, which need not be the level calibration of the bound processor.
    const ZLevelCalibrationData *levelCalibration() const;

    /// Writes the setup to \a fileName and its matrix, brought up to date, to that name followed by ".cache". A
    /// relative name lies in the user's data folder. Shows no message box, but runs the event loop while it computes.
    bool saveSetup(const QString &fileName);

    /// Whether the data sources differ from what was last loaded or saved as a setup. Closing then asks whether to
    /// save them. Discarding loses nothing that a bound processor already uses: it keeps its calibration.
    bool hasUnsavedChanges() const;

signals:
    /// The window was closed, with the edits of its point list written back. saveSetup() still works.
    void closed();

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    // The setup and its matrix
    void on_buttonNewSetup_clicked();
    void on_buttonLoadSetup_clicked();
    void on_buttonSaveSetup_clicked();
    void on_buttonUpdateMatrix_clicked();
    void on_checkMarviloxData_toggled(bool state);
    void on_checkEnableCalibration_toggled(bool state);
    void onMatrixUpdate(const ZFrequency &freq, const ZFrequency &start, const ZFrequency &stop);
    void onMatrixStateChanged(bool state);

    // Data sources, traces and points
    void on_buttonAddDataSource_clicked();
    void on_buttonRemoveDataSource_clicked();
    void on_traceView_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *old);
    void on_traceEditView_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *old);
    void on_buttonAddSweepPoint_clicked();
    void on_buttonRemoveSweepPoint_clicked();
    void on_buttonClearTrace_clicked();
    void on_buttonLoadTrace_clicked();
    void on_buttonSaveTrace_clicked();
    void on_buttonUpdateView_clicked();
    void updateTraceList();
    void updatePointList();
    void syncPointList();
    void updatePreview();

private:
    friend class ZLevelCalibrationEditorPrivate;
    const std::unique_ptr<ZLevelCalibrationEditorPrivate> d;
};
