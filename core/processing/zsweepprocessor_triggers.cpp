/*
 * Passes trigger calls on to the private trigger store. Inserting and clearing signal
 * triggerChanged() unconditionally, removing does so only if the store reports a removal, and
 * switching the triggers on or off emits nothing here.
 */
#include "core/processing/zsweepprocessor_p.h"

QList<ZTrigger> ZSweepProcessor::triggers() const
{
    return d->triggers.triggers();
}

void ZSweepProcessor::insertTrigger(ZTrigger trigger)
{
    d->triggers.insert(trigger);
    emit triggerChanged();
}

void ZSweepProcessor::removeTrigger(const ZTrigger &trigger)
{
    if (d->triggers.remove(trigger))
        emit triggerChanged();
}

void ZSweepProcessor::removeAllTrigger()
{
    d->triggers.clear();
    emit triggerChanged();
}

bool ZSweepProcessor::isTriggersEnabled() const
{
    return d->triggers.isEnabled();
}

void ZSweepProcessor::setTriggersEnabled(bool enabled)
{
    d->triggers.setEnabled(enabled);
}
