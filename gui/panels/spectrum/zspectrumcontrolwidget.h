#pragma once

#include "core/processing/triggers/ztrigger.h"
#include "gui/widgets/zcontrollerwidget.h"

#include <memory>

class ZFrequency;
class ZSpectrumControlWidgetPrivate;
class ZSweepProcessor;

/// The panel of a ZGraphicsSpectrumScene: its levels, traces, display options, mouse mode and markers, and the triggers
/// of its processor.
///
/// Binding sets the scene's mouse mode: zooming for a replay, tuning for any other device. The panel is also what loads
/// the marker setup of a session, so bind it before calling ZGraphicsScene::restoreSession().
///
/// The button "Show LO Points" is there when the environment has "ZORVANE DEVELOPER" or "ZORVANE_WERKSTATT", unless it
/// also has "ZORVANE WERKSTATT".
class ZGUI_EXPORT ZSpectrumControlWidget : public ZControllerWidget
{
    Q_OBJECT

public:
    explicit ZSpectrumControlWidget(QWidget *parent = nullptr);
    ~ZSpectrumControlWidget() override;

    bool canControl(QObject *object) const override;
    bool setTarget(QObject *object) override;
    QObject *target() const override;
    QString activationToolTip() override;

    /// Gives the scene the mouse strategy of the checked mode, unless it has that one.
    void changeMouseStrategy();

    /// The processor's trigger that is selected; without one, a new trigger.
    ZTrigger currentTrigger() const;
    /// Runs the trigger editor. If that is accepted, \a trigger becomes the last one of the processor.
    void editTrigger(const ZTrigger &trigger);
    /// Either way this also resumes the measurement, which a trigger may have stopped.
    void setAllTriggersEnabled(bool enabled);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void processorChanged(ZSweepProcessor *processor);
    void on_groupBoxChannels_toggled(bool checked);
    void on_checkBoxFreqAxis_toggled(bool checked);
    void on_checkBoxValueAxis_toggled(bool checked);

    void loadMarkerSetup(const QString &name);
    /// Keeps the markers in the setup that the next session loads.
    void storeSessionMarkers();
    void setCenterFrequency(const ZFrequency &newCenter);
    void on_groupBoxMarker_toggled(bool checked);
    void on_buttonEditMarker_clicked();
    void on_buttonSaveMarker_clicked();
    void on_buttonLoadMarker_clicked();
    void on_buttonCalMarkers_clicked();
    void on_buttonMarkerSetup1_clicked();
    void on_buttonMarkerSetup2_clicked();
    void on_buttonMarkerSetup3_clicked();
    void on_buttonMarkerSetup4_clicked();
    void on_buttonMarkerSetup5_clicked();

    void syncTriggerCombobox();
    void on_groupBoxTrigger_toggled(bool checked);
    void on_buttonCreateTrigger_clicked();
    void on_buttonEditTrigger_clicked();
    void on_buttonRemoveTrigger_clicked();
    void on_buttonEnableTrigger_clicked();
    void on_buttonDisableTrigger_clicked();

private:
    friend class ZSpectrumControlWidgetPrivate;

    const std::unique_ptr<ZSpectrumControlWidgetPrivate> d;
};
