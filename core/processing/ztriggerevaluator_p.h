#pragma once

#include "core/processing/triggers/ztrigger.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QVarLengthArray>

/// The triggers of a processor, and which of them have fired in the running sweep.
///
/// It only decides: announcing a hit and stopping the device are up to its owner.
class ZMARVILOX_EXPORT ZTriggerEvaluator
{
public:
    struct Hit
    {
        ZTrigger trigger;
        ZMeasurementValue point;     ///< The point of the watched trace that matched.
        bool disabledItself = false; ///< A single-shot trigger has switched itself off.
    };
    using Hits = QVarLengthArray<Hit, 4>;

    /// In the order of insertion.
    const QList<ZTrigger> &triggers() const { return m_triggers; }
    /// A trigger without a label gets its position, counted from 1.
    void insert(ZTrigger trigger);
    /// Returns whether there was such a trigger.
    bool remove(const ZTrigger &trigger);
    void clear() { m_triggers.clear(); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    /// The triggers that fire for \a value, which the traces hold at \a index: each enabled one that has not fired
    /// in this sweep, and whose watched trace has a matching point there at the value's frequency. \a traceOf gives
    /// the trace for a ZTrace::Id.
    template <typename TraceOf>
    Hits evaluate(const ZMeasurementValue &value, int index, const TraceOf &traceOf);

    /// Ends the sweep, and tells whether a hit in it asks for the device to stop.
    bool finishSweep();
    /// Forgets what fired in the sweep, which will not end.
    void abandonSweep() { m_fired.clear(); }

private:
    Hit fire(ZTrigger trigger, const ZMeasurementValue &point);

    QList<ZTrigger> m_triggers;
    QList<ZTrigger> m_fired; ///< In the running sweep.
    bool m_enabled = false;
    bool m_stopAtSweepEnd = false;
};

template <typename TraceOf>
ZTriggerEvaluator::Hits ZTriggerEvaluator::evaluate(const ZMeasurementValue &value, int index, const TraceOf &traceOf)
{
    Hits hits;
    if (!m_enabled)
        return hits;
    for (const ZTrigger &trigger : qAsConst(m_triggers)) {
        if (!trigger.isEnabled() || m_fired.contains(trigger))
            continue;
        const ZSweep &watched = traceOf(trigger.assignedTrace());
        if (index >= watched.size())
            continue;
        const ZMeasurementValue &point = watched.at(index);
        if (point.frequency == value.frequency && trigger.matchValue(point))
            hits.append(fire(trigger, point));
    }
    return hits;
}
