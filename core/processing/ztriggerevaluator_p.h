#pragma once

#include "core/processing/triggers/ztrigger.h"
#include "core/zmarviloxglobal.h"

#include <QList>

#include <optional>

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

    /// In the order of insertion.
    const QList<ZTrigger> &triggers() const { return m_triggers; }
    /// A trigger without a label gets its position, counted from 1.
    void insert(ZTrigger trigger);
    /// Returns whether there was such a trigger.
    bool remove(const ZTrigger &trigger);
    void clear() { m_triggers.clear(); }

    bool isEnabled() const { return m_enabled; }
    /// Whether a value can hit any trigger at all.
    bool mayHit() const { return m_enabled && !m_triggers.isEmpty(); }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    /// Tests the triggers from position \a next on, which it advances, and fires the first that matches \a value,
    /// which the traces hold at \a index: an enabled one that has not fired in this sweep, and whose watched trace
    /// has a matching point there at the value's frequency. \a traceOf gives the trace for a ZTrace::Id, as anything
    /// with size() and at(int).
    ///
    /// Ask for the next hit only once the previous one has been announced: its receivers may change the triggers,
    /// the traces or the head, and the triggers after it are tested as they find them.
    template <typename TraceOf>
    std::optional<Hit> nextHit(const ZMeasurementValue &value, int &next, int index, const TraceOf &traceOf);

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
std::optional<ZTriggerEvaluator::Hit> ZTriggerEvaluator::nextHit(const ZMeasurementValue &value, int &next, int index,
                                                                 const TraceOf &traceOf)
{
    // Receivers may change the list, hence the position.
    while (m_enabled && next < m_triggers.size()) {
        const ZTrigger &trigger = m_triggers.at(next++);
        if (!trigger.isEnabled() || m_fired.contains(trigger))
            continue;
        const auto &watched = traceOf(trigger.assignedTrace());
        if (index >= watched.size())
            continue;
        const ZMeasurementValue &point = watched.at(index);
        if (point.frequency == value.frequency && trigger.matchValue(point, index))
            return fire(trigger, point);
    }
    return std::nullopt;
}
