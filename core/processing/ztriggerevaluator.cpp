#include "core/processing/ztriggerevaluator_p.h"

#include <utility>

void ZTriggerEvaluator::insert(ZTrigger trigger)
{
    if (trigger.label().isEmpty())
        trigger.setLabel(QString::number(m_triggers.size() + 1));
    m_triggers.append(trigger);
}

bool ZTriggerEvaluator::remove(const ZTrigger &trigger)
{
    return m_triggers.removeAll(trigger) > 0;
}

/// Takes copies, because the receivers of the hit may remove the trigger or empty the trace.
ZTriggerEvaluator::Hit ZTriggerEvaluator::fire(ZTrigger trigger, const ZMeasurementValue &point)
{
    m_stopAtSweepEnd = m_stopAtSweepEnd || trigger.isDisableSweep();
    const bool singleShot = trigger.isSingleShot();
    if (singleShot)
        trigger.setEnabled(false);
    else
        m_fired.append(trigger);
    return {trigger, point, singleShot};
}

bool ZTriggerEvaluator::finishSweep()
{
    m_fired.clear();
    return std::exchange(m_stopAtSweepEnd, false);
}
