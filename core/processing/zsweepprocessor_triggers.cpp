#include "core/processing/zsweepprocessor_p.h"

#include <utility>

QList<ZTrigger> ZSweepProcessor::triggers() const
{
    return d->triggers;
}

void ZSweepProcessor::insertTrigger(ZTrigger trigger)
{
    if (trigger.label().isEmpty())
        trigger.setLabel(QString::number(d->triggers.size() + 1));
    d->triggers.append(trigger);
    emit triggerChanged();
}

void ZSweepProcessor::removeTrigger(const ZTrigger &trigger)
{
    if (d->triggers.removeAll(trigger) > 0)
        emit triggerChanged();
}

void ZSweepProcessor::removeAllTrigger()
{
    d->triggers.clear();
    emit triggerChanged();
}

bool ZSweepProcessor::isTriggersEnabled() const
{
    return d->triggersEnabled;
}

void ZSweepProcessor::setTriggersEnabled(bool enabled)
{
    d->triggersEnabled = enabled;
}

void ZSweepProcessorPrivate::processTriggers(const ZMeasurementValue &value)
{
    // Receivers may change the list, hence the index.
    for (int i = 0; triggersEnabled && i < triggers.size(); ++i) {
        const ZTrigger &trigger = triggers.at(i);
        if (!trigger.isEnabled() || firedTriggers.contains(trigger))
            continue;

        const ZSweep &watched = trace(trigger.assignedTrace());
        if (headPosition >= watched.size())
            continue;
        const ZMeasurementValue &point = watched.at(headPosition);
        if (point.frequency == value.frequency && trigger.matchValue(point))
            fire(trigger, point);
    }
}

/// Takes copies, because receivers may remove the trigger or empty the trace.
void ZSweepProcessorPrivate::fire(ZTrigger trigger, ZMeasurementValue point)
{
    stopAtSweepEnd = stopAtSweepEnd || trigger.isDisableSweep();
    if (trigger.isSingleShot()) {
        trigger.setEnabled(false);
        emit q->triggerChanged();
    } else {
        firedTriggers.append(trigger);
    }
    emit q->trigger(trigger, point);
}

void ZSweepProcessorPrivate::finishTriggerSweep()
{
    firedTriggers.clear();
    if (std::exchange(stopAtSweepEnd, false) && q->device())
        q->device()->setSweeping(false);
}
