#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/types/zfrequency.h"
#include "core/types/zsweep.h"
#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class Ui_ZTriggerEditorWidget;
class ZMarviloxDevice;

/// Defines one trigger: its threshold, its frequency range, what happens after it has fired, and its actions.
///
/// Apply writes into the trigger itself, which all of its handles share, and accepts the dialog; Cancel writes nothing.
/// Registering the trigger with a processor is up to the caller. The dialog can be used for one trigger after another.
class ZGUI_EXPORT ZTriggerEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZTriggerEditorDialog(QWidget *parent = nullptr);
    ~ZTriggerEditorDialog() override;

    /// Calls setDeviceType() with the family of \a device, and setMeasuredUnit() with the unit of its levels.
    void adaptTo(const ZMarviloxDevice &device);
    /// Below the threshold, the dialog warns where levels in \a unit do not convert into the unit chosen there. Null
    /// for none.
    void setMeasuredUnit(const emu_entry *unit);

    /// Why \a trigger never fires on levels in the unit with the id \a measuredUnit, which do not convert into its
    /// threshold's unit; empty where they do, or the unit is not known.
    static QString neverFiresText(const ZTrigger &trigger, int measuredUnit);

    /// The trigger that is being edited; a new one until setTrigger() is called.
    ZTrigger trigger;

public slots:
    /// Shows \a edited. "Trigger is enabled" is not read from it, but stays as the user last left it.
    void setTrigger(const ZTrigger &edited);
    /// The range counts in kHz for MarviloxDeviceType::NF, and otherwise in MHz, as at first. The numbers on show are
    /// not converted, so call this before setTrigger().
    void setDeviceType(MarviloxDeviceType type);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void updateDialog();
    void updateTrigger();
    void dialogAction(QAbstractButton *button);
    void on_buttonAddAction_clicked();
    void on_buttonRemoveAction_clicked();
    void on_buttonClearActions_clicked();

private:
    void setFrequencyUnit(ZFrequency::Unit unit);
    void nameTraces();
    void selectLabel();
    void selectUnit(int unitId);
    void showLimits();
    void showThreshold();
    void showRestart();
    void appendAction(const ZTriggerAction &action);
    /// Writes the threshold that the dialog shows into \a target.
    void storeThreshold(ZTrigger &target) const;
    void showWhetherItCanFire();
    void storeActions();
    int chosenRestartTimeout() const;

    const std::unique_ptr<Ui_ZTriggerEditorWidget> m_ui;
    ZSweep m_referenceSweep{ZSweep::NoGroup, ZSweep::TraceBaseLevel};
    ZFrequency::Unit m_frequencyUnit = ZFrequency::MHz;
    int m_measuredUnit = ZUnit::Invalid; ///< That of the levels of the analyser adapted to.
};
