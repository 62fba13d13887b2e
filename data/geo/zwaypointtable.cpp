#include "data/geo/zwaypointtable_p.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using Times = std::vector<qint64>;

/// The time that a sweep took, in milliseconds since the epoch.
struct Span
{
    qint64 start;
    qint64 stop;
    qint64 tolerance;

    /// Twice the distance from the middle of the span, which keeps it whole.
    qint64 doubledDistanceTo(qint64 time) const { return std::abs(2 * time - (start + stop)); }
};

/// The index of the time nearest to the middle of \a span among those within its tolerance; a later one wins a tie.
std::optional<size_t> nearestToMiddle(const Times &times, const Span &span)
{
    const auto first = std::lower_bound(times.begin(), times.end(), span.start - span.tolerance);
    const auto last = std::upper_bound(first, times.end(), span.stop + span.tolerance);
    if (first >= last)
        return std::nullopt;

    // Only the first time at or after the middle and the one before it can be the nearest.
    const auto isBeforeMiddle = [&span](qint64 time) { return 2 * time < span.start + span.stop; };
    auto nearest = std::partition_point(first, last, isBeforeMiddle);
    if (nearest == last
        || (nearest != first && span.doubledDistanceTo(*(nearest - 1)) < span.doubledDistanceTo(*nearest)))
        --nearest;
    return size_t(nearest - times.begin());
}

} // namespace

void ZWaypointTable::insert(const ZGeoData &fix)
{
    m_fixes.insert(fix.time, fix);
    m_times.clear();
    m_newest.clear();
}

QList<ZGeoData *> ZWaypointTable::records()
{
    QList<ZGeoData *> records;
    records.reserve(m_fixes.size());
    for (ZGeoData &fix : m_fixes)
        records.append(&fix);
    return records;
}

const ZGeoData *ZWaypointTable::find(const QDateTime &start, const QDateTime &stop, int toleranceMs) const
{
    if (m_times.empty())
        buildIndex();
    if (m_times.empty() || !start.isValid() || !stop.isValid())
        return nullptr;

    const Span span{start.toMSecsSinceEpoch(), stop.toMSecsSinceEpoch(), toleranceMs};
    const std::optional<size_t> found = nearestToMiddle(m_times, span);
    return found ? m_newest[*found] : nullptr;
}

void ZWaypointTable::buildIndex() const
{
    // Fixes without a time sort first, so all after them have one.
    for (auto fix = m_fixes.upperBound(QDateTime()); fix != m_fixes.cend(); ++fix) {
        const qint64 time = fix->time.toMSecsSinceEpoch();
        if (m_times.empty() || m_times.back() != time) {
            m_times.push_back(time);
            m_newest.push_back(&*fix);
        }
    }
}
