#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/processing/zsweepprocessorinterface.h"
#include "gui/widgets/zcontrollerwidget.h"

#include <memory>

class ZSweepControlWidgetPrivate;

/// The panel that sets the sweep of the analyser behind a ZSweepProcessor: profile, range, timing, bandwidths,
/// attenuator, sensor or detector, and the display unit.
///
/// It offers the controls that suit the device's family, and shows only what the device has confirmed. Changes of the
/// settings go through the undo stack. For a replay it shows the values but stays disabled.
class ZGUI_EXPORT ZSweepControlWidget : public ZControllerWidget, private ZSweepProcessorInterface
{
    Q_OBJECT

public:
    explicit ZSweepControlWidget(QWidget *parent = nullptr);
    ~ZSweepControlWidget() override;

    bool canControl(QObject *object) const override;
    bool setTarget(QObject *object) override;
    /// The device of the bound processor, not the processor itself.
    QObject *target() const override;
    QString activationToolTip() override;

    /// Show or hide the list of profiles and the three buttons. All are shown at first.
    void enableSweepProfileView(bool enabled);
    void enableProfileEditor(bool enabled);
    void enableSaveCurrentSettings(bool enabled);
    void enableBootCalibration(bool enabled);

public slots:
    /// Shows all settings anew, once the device has reported them all. Returns at once.
    void displayMarviloxValues();

protected:
    void changeEvent(QEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

protected slots:
    /// Lists the registry's profiles for \a family; Unknown keeps the present filter.
    void updateProfiles(MarviloxDeviceType family = MarviloxDeviceType::Unknown);

private slots:
    void on_resolution_activated(int index);
    void on_videoresolution_activated(int index);
    void on_attenuator_activated(int index);
    void on_checkBoxAccellerateSweep_toggled(bool checked);
    void on_buttonInitCalibration_clicked();

    void on_detectorType_activated(int index);
    void on_comboBoxSensor_activated(int index);
    void on_radioButtonX_clicked();
    void on_radioButtonY_clicked();
    void on_radioButtonZ_clicked();
    void on_radioButton3D_clicked();
    void on_checkBoxPulsemode_toggled(bool checked);
    void on_checkBoxPreamp_toggled(bool checked);
    void on_comboBoxUnit_activated(int index);

    void on_buttonEditor_clicked();
    void on_buttonSaveProfile_clicked();

private:
    friend class ZSweepControlWidgetPrivate;

    const std::unique_ptr<ZSweepControlWidgetPrivate> d;
};
