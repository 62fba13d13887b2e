/*
 * Lists the triggers of the bound processor in a combobox and lets the user create, edit, remove
 * and switch them. The combobox index points into listedTriggers, a list taken when
 * syncTriggerCombobox() last ran, so both have to be rebuilt together. Since the processor's
 * triggers may differ from that list, hasCurrentTrigger() asks the processor before a selected
 * trigger is edited, removed or switched. Changes to triggers end in updateTriggerTraces(), which
 * redraws them if there is a scene.
 */
#include "gui/panels/spectrum/zspectrumcontrolwidget_p.h"

#include "core/device/zmarviloxdevice.h"
#include "gui/panels/trigger/ztriggereditordialog.h"

#include <QIcon>
#include <QMessageBox>

#include <algorithm>

// With nothing selected, currentTrigger() gives a default-constructed trigger, which is looked up
// like any other.
bool ZSpectrumControlWidgetPrivate::hasCurrentTrigger() const
{
    return processor && processor->triggers().contains(q->currentTrigger());
}

/// The first one stands in for a trigger that is not listed.
void ZSpectrumControlWidgetPrivate::selectTrigger(const ZTrigger &trigger)
{
    // indexOf() gives -1 for a trigger that is not listed, which max() turns into 0. In an empty
    // combobox, index 0 selects nothing.
    ui.comboTrigger->setCurrentIndex(std::max(listedTriggers.indexOf(trigger), 0));
}

void ZSpectrumControlWidgetPrivate::showWhyTheTriggerNeverFires()
{
    // The reason was stored with the entry by syncTriggerCombobox(). It is empty for a trigger
    // that can fire, which also clears the tip of the entry shown before.
    const QString why = ui.comboTrigger->currentData(Qt::ToolTipRole).toString();
    ui.comboTrigger->setToolTip(why);
    ui.comboTrigger->setStatusTip(why);
}

void ZSpectrumControlWidgetPrivate::enableCurrentTrigger(bool enabled)
{
    if (!hasCurrentTrigger()) {
        // Without a valid selection the button acts on all triggers. That function redraws and
        // reports a missing processor itself.
        q->setAllTriggersEnabled(enabled);
        return;
    }
    q->currentTrigger().setEnabled(enabled);
    // A trigger may have stopped the measurement; starting one goes on with it, as starting them all does.
    if (ZMarviloxDevice *stopped = device(); enabled && stopped && !stopped->isSweeping())
        stopped->setSweeping(true);
    updateTriggerTraces();
}

void ZSpectrumControlWidgetPrivate::updateTriggerTraces()
{
    if (scene)
        graph()->updateTriggerTraces();
}

ZTrigger ZSpectrumControlWidget::currentTrigger() const
{
    // value() allows an index of -1 or one past the end and answers with a default-constructed
    // trigger.
    return d->listedTriggers.value(d->ui.comboTrigger->currentIndex());
}

void ZSpectrumControlWidget::syncTriggerCombobox()
{
    // Must be read before the list is replaced: afterwards the old index would point at another
    // trigger, or at none.
    const ZTrigger selected = currentTrigger();
    d->listedTriggers = d->processor ? d->processor->triggers() : QList<ZTrigger>();

    // A trigger whose threshold the levels measured do not convert into never fires: a trigger made for the magnetic
    // sensor, after a switch to the electric one, or one left in dBm on an analyser of the low frequencies.
    const ZMarviloxDevice *device = d->device();
    // Invalid stands for a missing device as well as for a device without a unit.
    const int measured = device && device->measureUnit() ? device->measureUnit()->id : ZUnit::Invalid;
    d->ui.comboTrigger->clear();
    for (const ZTrigger &trigger : qAsConst(d->listedTriggers)) {
        const QString why = ZTriggerEditorDialog::neverFiresText(trigger, measured);
        d->ui.comboTrigger->addItem(why.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/icons/16x16/sign_warning.png")),
                                    trigger.label());
        // The entry just added is the last one, hence count() - 1.
        d->ui.comboTrigger->setItemData(d->ui.comboTrigger->count() - 1, why, Qt::ToolTipRole);
    }
    // Clearing the box lost the selection. If the second of three triggers was selected and has
    // been removed, the first is shown now.
    d->selectTrigger(selected);
    d->showWhyTheTriggerNeverFires();

    ZPanel::setSilently(d->ui.groupBoxTrigger, d->processor && d->processor->isTriggersEnabled());
}

void ZSpectrumControlWidget::editTrigger(const ZTrigger &trigger)
{
    if (!d->processor)
        return;

    // The dialog is modal, and the processor may be exchanged while it is open. The guard tells,
    // and the result is then dropped rather than given to another processor.
    const auto isStillBound = d->processor.guard();
    const ZTrigger selected = currentTrigger();
    d->triggerEditor->setTrigger(trigger);
    const bool accepted = d->triggerEditor->exec() == QDialog::Accepted;
    if (!isStillBound())
        return;

    if (accepted) {
        // Removed before it is inserted, so that an edited trigger takes the place of its old
        // entry instead of standing beside it.
        d->processor->removeTrigger(d->triggerEditor->trigger);
        d->processor->insertTrigger(d->triggerEditor->trigger);
        // Goes back to the selection from before the dialog, so a trigger just created does not
        // become the current one here.
        d->selectTrigger(selected);
    }
    d->updateTriggerTraces();
}

void ZSpectrumControlWidget::setAllTriggersEnabled(bool enabled)
{
    // The one handler here that reports a missing processor with an error box. A missing device is
    // no error: the triggers are switched and no sweep is started.
    if (!d->processor) {
        QMessageBox::critical(this, tr("Error"), tr("No MARVILOX is connected to this spectrogram!"));
        return;
    }

    for (ZTrigger &trigger : d->processor->triggers())
        trigger.setEnabled(enabled);
    if (ZMarviloxDevice *device = d->device())
        device->setSweeping(true);
    d->updateTriggerTraces();
}

void ZSpectrumControlWidget::on_groupBoxTrigger_toggled(bool checked)
{
    // Without a processor there is nothing to switch, so the box is unchecked again, silently to
    // keep this slot from being entered a second time.
    if (d->processor)
        d->processor->setTriggersEnabled(checked);
    else
        ZPanel::setSilently(d->ui.groupBoxTrigger, false);
    d->updateTriggerTraces();
}

void ZSpectrumControlWidget::on_buttonCreateTrigger_clicked()
{
    editTrigger(ZTrigger());
}

void ZSpectrumControlWidget::on_buttonEditTrigger_clicked()
{
    if (d->hasCurrentTrigger())
        editTrigger(currentTrigger());
    else
        QMessageBox::warning(nullptr, tr("No Trigger Selected"), tr("You need to select an existing trigger to edit"));
}

void ZSpectrumControlWidget::on_buttonRemoveTrigger_clicked()
{
    if (d->hasCurrentTrigger())
        d->processor->removeTrigger(currentTrigger());
}

void ZSpectrumControlWidget::on_buttonEnableTrigger_clicked()
{
    d->enableCurrentTrigger(true);
}

void ZSpectrumControlWidget::on_buttonDisableTrigger_clicked()
{
    d->enableCurrentTrigger(false);
}
