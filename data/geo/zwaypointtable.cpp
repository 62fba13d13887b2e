#include "data/geo/zwaypointtable_p.h"

#include <algorithm>

namespace {

using Times = std::vector<qint64>;

/// The time that a sweep took, in milliseconds since the epoch.
struct Span
{
    qint64 start;
    qint64 stop;
    qint64 tolerance;

    qint64 distanceTo(qint64 time) const { return std::max({start - time, time - stop, qint64(0)}); }
    bool accepts(qint64 time) const { return time >= start - tolerance && time <= stop + tolerance; }
};

/// Comes close to the end of \a span, but need not reach it.
size_t bisect(const Times &times, const Span &span)
{
    size_t i = times.size() / 2;
    for (size_t step = i; step > 0 && i + 1 < times.size();) {
        const bool spanLiesInGap = times[i] < span.start - span.tolerance && times[i + 1] > span.stop + span.tolerance;
        if (spanLiesInGap)
            break;
        step /= 2;
        i = times[i] < span.stop ? i + step : i - step;
    }
    return i;
}

size_t walkToStart(const Times &times, const Span &span, size_t i)
{
    while (i > 0 && times[i - 1] >= span.start)
        --i;
    while (i + 2 < times.size() && times[i] < span.start && times[i + 1] < span.stop)
        ++i;
    return i;
}

/// The earlier one on a tie.
size_t nearest(const Times &times, const Span &span)
{
    const auto next = size_t(std::lower_bound(times.begin(), times.end(), span.start) - times.begin());
    if (next == 0)
        return next;
    const bool previousWins = next == times.size() || span.distanceTo(times[next - 1]) <= span.distanceTo(times[next]);
    return previousWins ? next - 1 : next;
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
    size_t found = walkToStart(m_times, span, bisect(m_times, span));
    if (!span.accepts(m_times[found]))
        found = nearest(m_times, span);
    return span.accepts(m_times[found]) ? m_newest[found] : nullptr;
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
