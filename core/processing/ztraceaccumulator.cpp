/*
 * Collects measured points into the current sweep and the traces derived from it, and moves each
 * finished sweep into the buffer. Points enter through place() and archiveSweep() closes the
 * sweep, after which average and dynamic maximum are worked out from the newest buffered sweeps.
 * Two records serve the running sweep: a stamp per index tells which points it has placed, and
 * m_heldBefore tells what the extremes held before, so that giveBackLevel() can replace a level
 * afterwards. startSweep() has to come before the first point of a sweep, as it renews both.
 */
#include "core/processing/ztraceaccumulator_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/processing/ztrace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

const ZSweep &ZTraceAccumulator::trace(int id) const
{
    switch (id) {
    case ZTrace::Maximum:
        return m_traces.maximum;
    case ZTrace::Average:
        return m_traces.average.sweep();
    case ZTrace::Minimum:
        return m_traces.minimum;
    case ZTrace::LastSweep:
        // In the group's first sweeps the buffer's last entry may belong to an earlier group, so
        // the current sweep is given until two have finished.
        return m_sweepCount < 2 || m_buffer.sweeps().isEmpty() ? m_traces.current : m_buffer.sweeps().last();
    case ZTrace::Companion:
        return m_traces.companion.isEmpty() ? m_traces.current : m_traces.companion;
    case ZTrace::AxisX:
    case ZTrace::AxisY:
    case ZTrace::AxisZ:
        return m_traces.axes[size_t(id - ZTrace::AxisX)];
    case ZTrace::DynamicMaximum:
        return m_traces.dynamicMaximum.sweep();
    default:
        return m_traces.current;
    }
}

ZTracePoints ZTraceAccumulator::points(int id) const
{
    switch (id) {
    case ZTrace::Average:
        return m_traces.average;
    case ZTrace::DynamicMaximum:
        return m_traces.dynamicMaximum;
    default:
        return trace(id);
    }
}

void ZTraceAccumulator::restartGroup(int groupId)
{
    // The two starts are positions in this count and must go back with it: a start of 5 against a
    // count of 0 would make the number of sweeps since the restart negative.
    m_sweepCount = 0;
    m_averageStart = 0;
    m_dynamicStart = 0;
    restartTraces(groupId);
}

void ZTraceAccumulator::restartTraces(int groupId)
{
    m_traces.restart(groupId);
    forgetHeldBefore();
}

void ZTraceAccumulator::startSweep()
{
    // Otherwise the first value for the last point would be taken for a repetition and dropped if
    // it is lower than the one from the sweep before.
    m_lastPointWritten = false;
    forgetHeldBefore();
}

void ZTraceAccumulator::keepLevelsOfNewest()
{
    // Runs after the finished sweep is in the buffer and makes room for its row. With an average
    // size of 3 and three rows held, one is popped and the new one brings the count back to three.
    // A smaller size pops more, and size 0 leaves no rows. The last popped row is refilled for the
    // new sweep.
    const size_t kept = std::min(size_t(m_averageSize), size_t(m_buffer.sweeps().size()));
    while (m_levels.size() >= kept && !m_levels.empty()) {
        m_spareLevels = std::move(m_levels.front());
        m_levels.pop_front();
    }
    if (kept == 0)
        return;
    m_spareLevels.assign(m_buffer.sweeps().last());
    // Told once here, the units and the gains need not be compared for each average and dynamic maximum.
    const ZSweepLevels *before = m_levels.empty() ? nullptr : &m_levels.back();
    ZSweepLevels &newest = m_spareLevels;
    newest.unitsAndGainsAsBefore =
        before && before->units == newest.units
        && std::equal(before->gains.begin(), before->gains.end(), newest.gains.begin(), newest.gains.end(), sameGain);
    m_levels.push_back(std::exchange(m_spareLevels, {}));
}

/// The sweeps of \a newest end with the newest of the buffer, as m_levels do.
ZSweepLevelRows ZTraceAccumulator::levelsOf(ZSweepRange newest) const
{
    ZSweepLevelRows rows;
    // Both sequences are aligned at their ends, and sweeps without a row get null, as after the
    // average size has grown. For 5 sweeps and 3 rows, i = 0 and 1 give null and i = 2 gives row 2
    // + 3 - 5 = 0. Comparing the sum avoids an unsigned difference below zero.
    const auto count = size_t(newest.end() - newest.begin());
    for (size_t i = 0; i < count; ++i)
        rows.append(i + m_levels.size() >= count ? &m_levels[i + m_levels.size() - count] : nullptr);
    return rows;
}

/// The highest point of the newest averageSize sweeps of the group at \a index, with a NaN level if there is none.
const ZMeasurementValue &ZTraceAccumulator::bufferedHighestAt(int index)
{
    // The highest points are worked out once per window and reused for each value of the sweep.
    // updateAverage() may already have prepared them for the window that remains after the buffer
    // drops its oldest sweeps; then a swap replaces the search.
    const ZSweepRange window = dynamicWindow();
    if (const std::array<quint64, 2> source = windowOf(window); source != m_bufferedHighestSource) {
        if (source == m_trimmedHighestSource)
            std::swap(m_bufferedHighest, m_trimmedHighest);
        else
            findHighestPoints(window, levelsOf(window), m_bufferedHighest, m_archivedCount);
        m_bufferedHighestSource = source;
        m_trimmedHighestSource.reset();
    }

    static const ZMeasurementValue none(std::numeric_limits<double>::quiet_NaN(), ZUnit::Dbm, {});
    const std::vector<ZMeasurementValue> &highest = m_bufferedHighest.points;
    return index >= 0 && size_t(index) < highest.size() ? highest[size_t(index)] : none;
}

bool ZTraceAccumulator::place(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion,
                              const ZAxisValues *axes, bool timeDomain)
{
    // Taken from the finished sweeps and this value alone, so it does not depend on what the
    // dynamic maximum trace holds now.
    const ZMeasurementValue dynamicMaximum = getDynamicMaximum(bufferedHighestAt(index), value);
    const int lastIndex = m_traces.current.size() - 1;

    // The last point takes its own path because it may be delivered repeatedly. In an empty sweep
    // lastIndex is -1, so index 0 goes on to be appended.
    if (!timeDomain && index == lastIndex) {
        placeLastPoint(index, value, companion, dynamicMaximum, axes);
        return false;
    }

    setHeadValues(index, value, companion, axes);
    if (timeDomain) {
        m_traces.setMinMaxValues(index, value, companion, dynamicMaximum);
        m_traces.levelExtremes();
        // In the time domain the average follows each value, and the result true tells the caller
        // that m_placedAverage is new.
        m_placedAverage = updateAverage(m_averageSize, true);
        return true;
    }
    if (index > lastIndex) {
        m_traces.setMinMaxValues(index, value, companion, dynamicMaximum);
        m_traces.average.points().push_back(heldForm(value));
        // While the sweep still grows, the appended point is the last one for now, so another
        // value for the same index goes to placeLastPoint() as a repetition.
        m_lastPointWritten = true;
        m_heldBefore.push_back({index, true, {}, {}, companion});
        rememberPlaced(index);
    } else {
        holdExtremes(index, value, companion);
        m_traces.dynamicMaximum.put(index, dynamicMaximum);
    }
    return false;
}

void ZTraceAccumulator::setHeadValues(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion,
                                      const ZAxisValues *axes)
{
    // Must look before the new value is written, since it compares with the frequency held so far.
    // A different frequency at a known index, or an appended one below the last, makes
    // archiveSweep() sort the traces.
    const ZSweep &current = m_traces.current;
    if (index >= 0 && index < current.size())
        m_mayBeUnsorted = m_mayBeUnsorted || current.at(index).frequency != value.frequency;
    else
        m_mayBeUnsorted = m_mayBeUnsorted || (!current.isEmpty() && frequencyLessThan(value, current.constLast()));
    m_traces.setHeadValues(index, value, companion, axes);
}

/// Holds \a value in the maximum and the minimum at \a index, and remembers what they held before if that changes.
void ZTraceAccumulator::holdExtremes(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion)
{
    // Copies, because the next step may overwrite both.
    const ZMeasurementValue maximum = m_traces.maximum.at(index);
    const ZMeasurementValue minimum = m_traces.minimum.at(index);
    m_traces.holdExtremes(index, value, companion);
    // A NaN compares unequal and is remembered too, which does no harm.
    const bool changed =
        !(m_traces.maximum.at(index).value == maximum.value) || !(m_traces.minimum.at(index).value == minimum.value);
    // A device that repeats the last frequency places there again; only the first time holds what came before.
    const bool known = m_lastPointWritten && isPlacedInThisSweep(index)
                    && std::any_of(m_heldBefore.crbegin(), m_heldBefore.crend(),
                                   [index](const HeldBefore &held) { return held.index == index; });
    // An index without an entry means that placing changed neither extreme. With a maximum of -40
    // and a minimum of -90, a value of -60 leaves no entry, while -30 stores the old -40.
    if (changed && !known)
        m_heldBefore.push_back({index, false, maximum, minimum, companion});
    rememberPlaced(index);
}

void ZTraceAccumulator::rememberPlaced(int index)
{
    if (size_t(index) >= m_placedIn.size())
        m_placedIn.resize(size_t(index) + 1, 0);
    // A point counts as placed only while its stamp equals that of the running sweep, so raising
    // the stamp forgets all points without clearing the list. New entries are 0, which is never
    // the stamp of a sweep.
    m_placedIn[size_t(index)] = m_sweepStamp;
}

bool ZTraceAccumulator::isPlacedInThisSweep(int index) const
{
    return index >= 0 && size_t(index) < m_placedIn.size() && m_placedIn[size_t(index)] == m_sweepStamp;
}

/// A sweep that ended before its last points, as one cut short in a damaged recording, has no level there: what the
/// current sweep holds there is the sweep before's, which would be rated again at this one's time.
void ZTraceAccumulator::dropLevelsNotPlaced()
{
    ZSweep &current = m_traces.current;
    for (int i = 0; i < current.size(); ++i) {
        if (!isPlacedInThisSweep(i) && hasLevel(std::as_const(current).at(i)))
            current[i].value = std::numeric_limits<double>::quiet_NaN();
    }
}

void ZTraceAccumulator::forgetHeldBefore()
{
    m_heldBefore.clear();
    // When the counter wraps, stamps from long ago could match again and untouched entries of 0
    // would look placed, so the list is cleared and counting resumes at 1.
    if (++m_sweepStamp == 0) {
        std::fill(m_placedIn.begin(), m_placedIn.end(), 0);
        m_sweepStamp = 1;
    }
}

/// A device may deliver the last frequency several times in one sweep. The highest of those values counts.
void ZTraceAccumulator::placeLastPoint(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion,
                                       const ZMeasurementValue &dynamicMaximum, const ZAxisValues *axes)
{
    const bool repeated = std::exchange(m_lastPointWritten, true);
    const ZMeasurementValue &written = m_traces.current.constLast();
    // A repetition is dropped if it has no level or lies below the one written. After -50, a -60
    // is ignored and a -45 replaces it; if the written point has no level, any level is taken.
    if (repeated && (!hasLevel(value) || (hasLevel(written) && value.value < written.value)))
        return;

    setHeadValues(index, value, companion, axes);
    holdExtremes(index, value, companion);
    m_traces.dynamicMaximum.put(index, dynamicMaximum);
    if (repeated) {
        const int weight = m_traces.average.size();
        double &mean = m_traces.average.points().back().value;
        mean = std::isfinite(mean) ? (weight * mean + value.value) / (weight + 1) : value.value;
    }
}

bool ZTraceAccumulator::setCurrentLevel(int index, double level)
{
    ZSweep &current = m_traces.current;
    if (index < 0 || index >= current.size()) {
        qCDebug(lcProcessing, "%s: failed to update value at %i >= %i", Q_FUNC_INFO, index, current.size());
        return false;
    }
    // Only the current sweep changes here. Maximum, minimum and the other traces keep the old
    // level unless giveBackLevel() carries the new one over.
    current[index].value = level;
    return true;
}

bool ZTraceAccumulator::giveBackLevel(int index, double level)
{
    // Replaces a level that this sweep has already placed, as if the new one had come in the first
    // place. The extremes go back to what they held before and then take in the new level.
    if (!setCurrentLevel(index, level))
        return false;
    ZTraceSet &traces = m_traces;
    const bool held =
        index < traces.maximum.size() && index < traces.minimum.size() && index < traces.dynamicMaximum.size();
    // A point the sweep has not reached yet still shows the previous sweep's level in the held
    // traces, so only the current sweep is changed.
    if (!isPlacedInThisSweep(index) || !held)
        return true;

    const ZMeasurementValue &value = traces.current.at(index);
    const ZMeasurementValue dynamicMaximum = getDynamicMaximum(bufferedHighestAt(index), value);
    auto before = std::find_if(m_heldBefore.rbegin(), m_heldBefore.rend(),
                               [index](const HeldBefore &entry) { return entry.index == index; });
    if (before == m_heldBefore.rend()) {
        // Placing the value changed neither trace there, so they hold what they held before it.
        m_heldBefore.push_back({index, false, traces.maximum.at(index), traces.minimum.at(index), {}});
        // The insertion may have moved the entries, so the iterator is fetched again.
        before = m_heldBefore.rbegin();
    }
    // An appended point had no extremes before it, so the new level replaces them outright. The
    // average got its value from the same point and is corrected too.
    if (before->appended) {
        traces.setMinMaxValues(index, value, before->companion, dynamicMaximum);
        if (index < traces.average.size())
            traces.average.points()[size_t(index)].value = heldForm(value).value;
        return true;
    }
    // Suppose the maximum was -40, the sweep placed -30 and -60 is given back. The maximum returns
    // to -40 and -60 leaves it there; without this step it would stay at -30.
    traces.maximum[index] = before->maximum;
    traces.minimum[index] = before->minimum;
    traces.holdExtremes(index, value, before->companion);
    traces.dynamicMaximum.put(index, dynamicMaximum);
    return true;
}

ZSweep ZTraceAccumulator::archiveSweep(bool timeDomain, std::optional<AverageStatus> &average)
{
    // Needs the stamps of this sweep and so comes before forgetHeldBefore(), which makes them
    // stale.
    if (!timeDomain && !m_keepsLevelsNotPlaced)
        dropLevelsNotPlaced();
    forgetHeldBefore();
    if (std::exchange(m_mayBeUnsorted, false))
        m_traces.sort();
    // The dynamic maximum of the sweep took in the sweeps before it.
    const ZSweepRange dynamicSweeps = dynamicWindow();
    // Read before the append, since the finished sweep would otherwise be part of the window and
    // move its start.
    const QDateTime dynamicMaximumSince =
        dynamicSweeps.begin() != dynamicSweeps.end() ? dynamicSweeps.begin()->startTime() : QDateTime();
    m_buffer.appendDetached(m_traces.current);
    // Row, buffer and count must all include the finished sweep before updateAverage() runs, or
    // the average would miss it or pair sweeps with the wrong rows.
    keepLevelsOfNewest();
    ++m_sweepCount;
    ++m_archivedCount;
    if (isAverageWanted())
        average = updateAverage(m_averageSize, timeDomain);
    spanHeldTraces(dynamicMaximumSince);
    return m_buffer.sweeps().last();
}

void ZTraceAccumulator::spanHeldTraces(const QDateTime &dynamicMaximumSince)
{
    const ZSweep &finished = m_traces.current;
    for (ZSweep *held : {&m_traces.maximum, &m_traces.minimum}) {
        // The start is set once after a restart and then stays, while the stop moves on with each
        // finished sweep.
        if (!held->startTime().isValid())
            held->setStartTime(finished.startTime());
        held->setStopTime(finished.stopTime());
    }
    m_traces.dynamicMaximum.setStartTime(dynamicMaximumSince.isValid() ? dynamicMaximumSince : finished.startTime());
    m_traces.dynamicMaximum.setStopTime(finished.stopTime());
}

template <typename Trace>
void ZTraceAccumulator::spanFromCurrent(Trace &trace) const
{
    // A trace restarted from the current sweep also takes over points not yet measured again,
    // which stem from the sweep before. Its span therefore begins with that sweep, or with the
    // current one if none has finished.
    const ZSweepRange newest = newestSweepsOfGroup(1);
    trace.setStartTime(newest.begin() != newest.end() ? newest.begin()->startTime() : m_traces.current.startTime());
    trace.setStopTime(m_traces.current.stopTime());
}

bool ZTraceAccumulator::setAverageWanted(bool wanted, const QObject *consumer)
{
    const bool wasRunning = isAverageWanted();
    if (wanted)
        m_averageConsumers.insert(consumer);
    else
        m_averageConsumers.remove(consumer);
    return isAverageWanted() != wasRunning;
}

unsigned ZTraceAccumulator::setAverageSize(unsigned size)
{
    // The rows in m_levels adapt when the next sweep finishes; until then levelsOf() fills the
    // gaps with null.
    return std::exchange(m_averageSize, size);
}

unsigned ZTraceAccumulator::averageCoverage() const
{
    const unsigned since = averageSweepsSinceRestart();
    // Counted in the sweeps that it takes, not in those since it restarted: the buffer may have dropped some.
    if (isAverageWanted())
        return std::min(since, m_averagedCount);
    const ZSweepRange held = newestSweepsOfGroup(since);
    return unsigned(held.end() - held.begin());
}

ZTraceAccumulator::AverageStatus ZTraceAccumulator::updateAverage(unsigned count, bool timeDomain)
{
    // Sweeps from before the restart never count: for a count of 16, with 20 sweeps finished and
    // the restart at 15, five are covered. The buffer may hold fewer still, so the number reported
    // is that of the range.
    const unsigned covered = std::min(count, unsigned(m_sweepCount - m_averageStart));
    const ZSweepRange sweeps = newestSweepsOfGroup(covered);
    const ZSweepLevelRows levels = levelsOf(sweeps);
    m_averagedCount = unsigned(sweeps.end() - sweeps.begin());
    if (sweeps.begin() != sweeps.end()) {
        m_traces.average.setStartTime(sweeps.begin()->startTime());
        m_traces.average.setStopTime((sweeps.end() - 1)->stopTime());
    }
    if (timeDomain) {
        m_traces.levelAverageOver(sweeps, levels);
    } else if (const auto window = windowOf(sweeps); window == windowOf(dynamicWindow())) {
        // The dynamic maximum goes through the same sweeps. Once the buffer drops the oldest, at the next value, it
        // goes through the newest of them.
        const ZSweepRange trimmed = dynamicWindow(m_buffer.excessOver(m_bufferLimit));
        // A second result is prepared only if the buffer is going to drop part of the window and
        // leave some of it. If two of eight sweeps go, the trimmed window starts at offset 2.
        const bool dropsSome = trimmed.begin() != trimmed.end() && trimmed.begin() != sweeps.begin();
        m_traces.averageOver(sweeps, levels, &m_bufferedHighest,
                             {dropsSome ? &m_trimmedHighest : nullptr, int(trimmed.begin() - sweeps.begin())},
                             m_archivedCount);
        // These marks let bufferedHighestAt() recognise both results. They must name the windows
        // just computed, or later values would be compared with the highest points of other
        // sweeps.
        m_bufferedHighestSource = window;
        m_trimmedHighestSource = dropsSome ? std::optional(windowOf(trimmed)) : std::nullopt;
    } else {
        m_traces.averageOver(sweeps, levels);
    }
    return {int(count), int(m_averagedCount)};
}

void ZTraceAccumulator::resetMaximum()
{
    m_traces.maximum = m_traces.current;
    spanFromCurrent(m_traces.maximum);
    // The maximum now holds the sweep's own levels, so the values remembered from before the
    // restart must not return through giveBackLevel().
    restartHeldBefore(&HeldBefore::maximum);
}

void ZTraceAccumulator::resetDynamicMaximum()
{
    m_traces.dynamicMaximum = m_traces.current;
    spanFromCurrent(m_traces.dynamicMaximum);
}

void ZTraceAccumulator::resetMinimum()
{
    m_traces.minimum = m_traces.current;
    spanFromCurrent(m_traces.minimum);
    restartHeldBefore(&HeldBefore::minimum);
}

void ZTraceAccumulator::restartWithoutLevels()
{
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    for (ZSweep *held : {&m_traces.maximum, &m_traces.minimum}) {
        *held = m_traces.current;
        // The points stay and only their levels go, so the traces keep their length and can still
        // be addressed by index.
        for (ZMeasurementValue &point : *held)
            point.value = None;
        // Cleared so that spanHeldTraces() takes the start from the next sweep to finish.
        held->setStartTime({});
        held->setStopTime({});
    }
    restartHeldBefore(&HeldBefore::maximum);
    restartHeldBefore(&HeldBefore::minimum);

    // Sweeps finished so far drop out of the average and the dynamic maximum, although the buffer
    // keeps them.
    m_averageStart = m_sweepCount;
    m_dynamicStart = m_sweepCount;
    for (ZContiguousTrace *running : {&m_traces.average, &m_traces.dynamicMaximum}) {
        *running = m_traces.current;
        for (ZMeasurementValue &point : running->points())
            point.value = None;
        running->setStartTime({});
        running->setStopTime({});
    }
}

/// After the trace that \a held stands for restarted from the current sweep, it held nothing before the points that
/// the sweep has placed, so that a level given back there is held as it is. The other trace keeps what it held.
void ZTraceAccumulator::restartHeldBefore(ZMeasurementValue HeldBefore::*held)
{
    // First clears the restarted trace in the existing entries, then adds entries for placed
    // points that have none. Without one, giveBackLevel() would take the present maximum as the
    // earlier one: after a restart at -30, giving back -60 would leave -30 instead of -60.
    std::vector<bool> remembered(m_placedIn.size(), false);
    for (HeldBefore &before : m_heldBefore) {
        (before.*held).value = std::numeric_limits<double>::quiet_NaN();
        // giveBackLevel() holds the companion again together with the level, which would bring a
        // low from before the restart back into the minimum.
        if (held == &HeldBefore::minimum)
            before.companion = {};
        if (size_t(before.index) < remembered.size())
            remembered[size_t(before.index)] = true;
    }
    // The stamps can outnumber the points, as their list does not shrink for a shorter sweep, so
    // the traces limit the loop as well.
    const int placed = std::min({int(m_placedIn.size()), m_traces.maximum.size(), m_traces.minimum.size()});
    for (int index = 0; index < placed; ++index) {
        if (remembered[size_t(index)] || !isPlacedInThisSweep(index))
            continue;
        HeldBefore before{index, false, m_traces.maximum.at(index), m_traces.minimum.at(index), {}};
        (before.*held).value = std::numeric_limits<double>::quiet_NaN();
        m_heldBefore.push_back(before);
    }
}

void ZTraceAccumulator::resetAverage()
{
    // The running sweep becomes the first to count: restarted at 12 finished sweeps, the average
    // covers 13 - 12 = 1 when the next one ends. Until then the trace shows a copy of the current
    // sweep.
    m_averageStart = m_sweepCount;
    m_traces.average = m_traces.current;
    spanFromCurrent(m_traces.average);
}
