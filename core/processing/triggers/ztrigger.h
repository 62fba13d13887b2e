#pragma once

#include "core/processing/triggers/ztriggeraction.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QMetaType>

class ZLimit;
class ZTriggerData;

/// Watches one trace of a ZSweepProcessor, and fires at most once in a sweep when a value reaches a threshold.
///
/// The threshold is the limit if one is set, else the reference sweep if it has points, else the fixed value.
///
/// This is a handle: all copies share one trigger, and only copies of each other are equal.
class ZMARVILOX_EXPORT ZTrigger
{
public:
    /// The restartTimeout() of a trigger that disables itself when it fires. Any negative number does the same.
    static constexpr int SingleShot = -1;

    /// A new trigger: disabled, single shot, for 0 dBm and more at any frequency of the current sweep.
    ZTrigger();
    ZTrigger(const ZTrigger &other);
    ZTrigger &operator=(const ZTrigger &other);
    ~ZTrigger();

    bool operator==(const ZTrigger &other) const { return d == other.d; }
    bool operator!=(const ZTrigger &other) const { return d != other.d; }

    QString label() const;
    void setLabel(const QString &label);

    /// The fixed threshold, in measureUnit().
    double value() const;
    void setValue(double value);
    /// Null when the stored unit id is unknown.
    const emu_entry *measureUnit() const;
    /// Null stands for dBm.
    void setMeasureUnit(const emu_entry *unit);
    /// Null when there is none, or when it has been deleted.
    const ZLimit *limit() const;
    /// Borrows \a limit; null clears it. Once the limit is deleted nothing matches until this is called again.
    void setLimit(const ZLimit *limit);
    ZSweep reference() const;
    void setReference(const ZSweep &reference);
    /// The id of the unit that values are converted into: the limit's, the reference sweep's, or measureUnit()'s.
    /// ZUnit::Invalid while a limit that was set is gone.
    int thresholdUnit() const;
    /// Whether a level in the unit with the id \a unit can ever match: whether it converts into thresholdUnit(). A
    /// trigger in dBm never fires on the levels in T of a magnetic sensor. True while a limit that was set is gone,
    /// which matches nothing in any unit.
    bool comparesLevelsIn(int unit) const;
    /// Whether values at or below the threshold match, rather than those at or above it.
    bool isMatchLessThan() const;
    void setMatchLessThan(bool lessThan);

    /// Whether only values from startFrequency() to stopFrequency(), both included, can match.
    bool isMatchFrequency() const;
    void setMatchFrequency(bool match);
    ZFrequency startFrequency() const;
    void setStartFrequency(const ZFrequency &frequency);
    ZFrequency stopFrequency() const;
    void setStopFrequency(const ZFrequency &frequency);

    /// The ZTrace::Id of the watched trace.
    int assignedTrace() const;
    /// Also does reset(false), so enable the trigger afterwards.
    void assignTrace(int traceId);

    /// Whether a hit stops the device at the end of the sweep.
    bool isDisableSweep() const;
    void setDisableSweep(bool disable);
    QList<ZTriggerAction> actions() const;
    /// The shared list itself.
    QList<ZTriggerAction> &actions();
    void addAction(const ZTriggerAction &action);
    /// Removes every entry that is a copy of \a action.
    void removeAction(const ZTriggerAction &action);

    /// Whether the trigger can fire now: it is switched on, and no restart time-out is running.
    bool isEnabled() const;
    /// Whether the trigger is switched on, even while it waits for its restart time-out.
    bool enabledFlag() const;
    void setEnabled(bool enabled);
    /// Switches the trigger on or off, clears the hit count and starts the restart time-out.
    void reset(bool enable);

    /// The milliseconds for which the trigger rests after a hit, or SingleShot.
    int restartTimeout() const;
    void setRestartTimeout(int milliseconds);
    /// In milliseconds, never negative.
    int restartTimeoutRemaining() const;
    bool isSingleShot() const;
    int hitCount() const;

    /// Tests \a value, whether the trigger is enabled or not. A match counts as a hit and starts the restart time-out.
    ///
    /// The value is converted into the unit of the threshold, with its own antenna gain. It does not match when that
    /// fails, or where the limit or the reference sweep defines no level: outside their range, and between the
    /// sections of a limit.
    bool matchValue(const ZMeasurementValue &value) const;
    /// The same for a value at \a index of its sweep. The trigger keeps the threshold for the frequency there, in the
    /// unit of the value, so that a value far from it is compared without being converted.
    bool matchValue(const ZMeasurementValue &value, int index) const;

private:
    QExplicitlySharedDataPointer<ZTriggerData> d;
};

Q_DECLARE_TYPEINFO(ZTrigger, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(ZTrigger)
