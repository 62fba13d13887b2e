#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/zlevelrange.h"

#include <QDateTime>
#include <QMap>

#include <optional>
#include <vector>

/// The maxima of sweeps, by the whole seconds since the first of them.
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
    /// The keys and values of points(), in their order. The line picks one point every so many seconds, and a search
    /// in the map for each took most of a frame with a day shown.
    const std::vector<Level> &levels() const { return m_levels; }
    /// The time of key 0. An empty log keeps the one that it had.
    QDateTime startTime() const { return m_startTime; }

    /// Stores the maximum of \a sweep in \a unit, in place of an earlier one of that second, and returns its key.
    /// Nothing is stored when there is no maximum, or when the sweep starts before the log.
    std::optional<unsigned int> add(const ZSweep &sweep, const emu_entry *unit);
    void convertTo(const emu_entry *unit);
    void clear();

    /// The range of the finite levels from \a noise up. Calls with the same noise look only at what is new.
    ZLevelRange levelRange(double noise) const;

private:
    /// The range of the points before a key.
    struct KnownRange
    {
        ZLevelRange range;
        unsigned int end = 0;
        double noise = 0.0;
    };

    QDateTime m_startTime = QDateTime::currentDateTime();
    Points m_measured; ///< With the frequency and the gain that a conversion needs.
    Points m_points;
    std::vector<Level> m_levels;
    mutable KnownRange m_known;
};
