#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/zlevelrange.h"

#include <QDateTime>
#include <QMap>

#include <optional>
#include <vector>

/// The maxima of sweeps, by the whole seconds since the earliest of them.
class ZDaylog
{
public:
    using Points = QMap<unsigned int, ZMeasurementValue>;

    /// A point as the line needs it.
    struct Level
    {
        unsigned int key;
        double value;
    };

    /// In the display unit, with the key as the time stamp and as the frequency in hertz.
    const Points &points() const { return m_points; }
    /// The keys and values of points(), in their order. The line takes the highest of every so many seconds, and a
    /// search in the map for each took most of a frame with a day shown.
    const std::vector<Level> &levels() const { return m_levels; }
    /// The time of key 0. An empty log keeps the one that it had.
    QDateTime startTime() const { return m_startTime; }

    /// What a second keeps of the sweep that gave its level.
    struct Measured
    {
        ZMeasurementValue maximum; ///< ZSweep::maximum(), with the frequency and the gain that a conversion needs.
        /// Where the sweep's unit and the unit shown order the levels otherwise (dBm and V/m), the point whose level
        /// in the unit shown was the highest.
        std::optional<ZMeasurementValue> strongest;
        /// The frequencies of the points of that sweep without a level, as a "nan" beside a carrier: the second's level
        /// is that of its other points.
        std::vector<ZFrequency> lacking;
    };
    /// What each second keeps of the sweep that gave its level, by the keys of points().
    const QMap<unsigned int, Measured> &measured() const { return m_measured; }

    /// Stores the highest level of \a sweep in \a unit, unless an earlier sweep of that second had a higher one, and
    /// returns its key. Nothing is stored when there is no maximum, or where the log would span more seconds than a
    /// key holds. A sweep that starts before the log, as after a clock was set back, begins it anew at its second:
    /// the keys stored move on by the seconds between, which \a moved receives unless it is null (0 otherwise). A
    /// unit whose levels are not those of the sweep's unit in another form, as a field's are not those of a power,
    /// takes the point that is highest in it, as a marker of a view in that unit finds it.
    std::optional<unsigned int> add(const ZSweep &sweep, const emu_entry *unit, unsigned int *moved = nullptr);
    void convertTo(const emu_entry *unit);
    void clear();

    /// The range of the finite levels from \a noise up. Calls with the same noise look only at what is new.
    ZLevelRange levelRange(double noise) const;

    /// For each run of \a step seconds from key 0, the first of its highest finite levels, or a NaN value where it has
    /// none; up to the run of the last key. A day shown on a graph joins the highest of every minute or so, and a pass
    /// over all points took a third of a frame. The runs are kept while the step stays, since a sweep changes only the
    /// run of its own second and a level only rises.
    const std::vector<Level> &highestPerStep(unsigned int step) const;

private:
    /// The range of the points before a key.
    struct KnownRange
    {
        ZLevelRange range;
        unsigned int end = 0;
        double noise = 0.0;
    };

    QDateTime m_startTime = QDateTime::currentDateTime();
    /// m_startTime since the epoch: a local time is converted through the zone's rules, which is slow.
    qint64 m_startSeconds = m_startTime.toSecsSinceEpoch();
    QMap<unsigned int, Measured> m_measured;
    Points m_points;
    void raiseHighest(const Level &level) const;
    /// Moves every key on by \a seconds.
    void moveKeys(unsigned int seconds);

    std::vector<Level> m_levels;
    mutable KnownRange m_known;
    mutable std::vector<Level> m_highest;
    mutable unsigned int m_highestStep = 0; ///< 0 while m_highest is not kept.
};
