#pragma once

#include "core/processing/zsweepbuffer.h"
#include "core/processing/ztraceset_p.h"
#include "core/zmarviloxglobal.h"

#include <QDateTime>
#include <QSet>

#include <optional>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

class QObject;

/// The traces of one sweep group and the finished sweeps they are derived from: where each value goes, the held
/// extremes, the dynamic maximum and the average over the newest sweeps.
class ZMARVILOX_EXPORT ZTraceAccumulator
{
public:
    static constexpr unsigned DefaultAverageSize = 20;
    static constexpr int DefaultBufferMebibytes = 32;

    /// What the average covers after it was computed: at most \a size sweeps, of which \a covered were there and in
    /// the buffer.
    struct AverageStatus
    {
        int size = 0;
        int covered = 0;
    };

    /// The sweep being measured and the traces derived from it.
    const ZTraceSet &traces() const { return m_traces; }
    /// Lets \a stamp, the processor's, stamp the current sweep and its companion in place; it leaves their points as
    /// they are.
    template <typename Stamp>
    void stampSweeps(Stamp &&stamp)
    {
        stamp(m_traces.current);
        stamp(m_traces.companion);
    }
    /// The current sweep, which ZSweepProcessor::sweepStarted() passes on by reference. Whoever takes it may reorder
    /// it, so it is sorted again when it is archived.
    ZSweep &startedSweep()
    {
        m_mayBeUnsorted = true;
        return m_traces.current;
    }
    /// The trace with this ZTrace::Id; see ZSweepProcessor::trace().
    const ZSweep &trace(int id) const;
    /// The points of that trace, which are read without building a sweep of them.
    ZTracePoints points(int id) const;

    /// Finished sweeps of all groups, oldest first.
    const QList<ZSweep> &sweeps() const { return m_buffer.sweeps(); }
    qint64 bufferLimit() const { return m_bufferLimit; }
    /// The next trimBuffer() keeps to it.
    void setBufferLimit(qint64 bytes) { m_bufferLimit = bytes; }
    void trimBuffer() { m_buffer.trim(m_bufferLimit); }

    /// The number of sweeps finished in the group.
    int sweepCount() const { return m_sweepCount; }
    /// True until the first sweep of the group has finished: it is built by appending.
    bool isLearning() const { return m_sweepCount == 0; }

    /// Empties the traces for a new group.
    void restartGroup(int groupId);
    /// Empties the traces, but stays in the group.
    void restartTraces(int groupId);
    void startSweep();

    /// Writes \a value, with \a companion if present and \a axes if not null, at \a index of all traces. In the time
    /// domain this computes the average, and returns true; placedAverage() then tells what it covers. (A status
    /// returned as a std::optional is built in memory a byte at a time and read back whole, which stalls the processor
    /// at every value.)
    bool place(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion, const ZAxisValues *axes,
               bool timeDomain);
    /// What the average that the last place() computed covers.
    AverageStatus placedAverage() const { return m_placedAverage; }
    /// Gives the value at \a index of the current sweep the \a level. False, with nothing changed, beyond its end.
    bool setCurrentLevel(int index, double level);
    /// Gives the value at \a index of the current sweep the \a level of a real signal that a spur suppressor had
    /// replaced. Where the sweep has placed it already, the maximum, the minimum and the dynamic maximum there become
    /// what placing it with that level would have made them. False, with nothing changed, beyond its end.
    bool giveBackLevel(int index, double level);
    /// Sorts the traces by frequency and keeps a copy of the current sweep, which has been stamped, among the finished
    /// ones, and returns it. The average follows while it is wanted.
    ZSweep archiveSweep(bool timeDomain, std::optional<AverageStatus> &average);
    /// Whether the points that a sweep has not reached keep the levels they had when it is archived; on at first.
    void setKeepsLevelsNotPlaced(bool keeps) { m_keepsLevelsNotPlaced = keeps; }

    /// Whether anyone wants the average.
    bool isAverageWanted() const { return !m_averageConsumers.isEmpty(); }
    /// Registers or withdraws \a consumer, and returns whether that started or stopped the average.
    bool setAverageWanted(bool wanted, const QObject *consumer);
    unsigned averageSize() const { return m_averageSize; }
    /// Returns the size before.
    unsigned setAverageSize(unsigned size);
    /// The number of sweeps finished since the average restarted, up to averageSize().
    unsigned averageCoverage() const;
    /// The sweeps finished since the average restarted, up to its size: more than averageCoverage() where the buffer
    /// holds fewer.
    unsigned averageSweepsSinceRestart() const
    {
        return std::min(m_averageSize, unsigned(m_sweepCount - m_averageStart));
    }
    /// Recomputes the average over the newest \a count sweeps since its restart.
    AverageStatus updateAverage(unsigned count, bool timeDomain);

    /// Each of these restarts its trace from the current sweep. Beyond the head that holds the newest finished
    /// sweep, where the trace then begins.
    void resetAverage();
    void resetMaximum();
    void resetDynamicMaximum();
    void resetMinimum();
    /// The maximum, the minimum, the average and the dynamic maximum begin again at the points of the current sweep,
    /// without a level: the next value at each point is held, and the average and the dynamic maximum take the sweeps
    /// that finish from then on.
    void restartWithoutLevels();

private:
    /// The maximum and the minimum at a point before the running sweep placed its value there, and the companion
    /// placed with it. Appended points had none before.
    struct HeldBefore
    {
        int index;
        bool appended;
        ZMeasurementValue maximum;
        ZMeasurementValue minimum;
        ZMeasurementValue companion;
    };

    void holdExtremes(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion);
    void rememberPlaced(int index);
    bool isPlacedInThisSweep(int index) const;
    void dropLevelsNotPlaced();
    void forgetHeldBefore();
    void restartHeldBefore(ZMeasurementValue HeldBefore::*held);

    // Inline, as the dynamic maximum asks them at every value.
    ZSweepRange newestSweepsOfGroup(unsigned count) const { return newestSweepsOfGroupKeeping(count, 0); }
    /// The sweeps that the dynamic maximum goes through: the newest of the group, as many as the average may take, and
    /// none from before the last restartWithoutLevels(); of those that remain once the oldest \a dropped are gone.
    ZSweepRange dynamicWindow(int dropped = 0) const
    {
        return newestSweepsOfGroupKeeping(std::min(m_averageSize, unsigned(m_sweepCount - m_dynamicStart)), dropped);
    }
    /// Those of the newest \a count that remain once the oldest \a dropped sweeps of the buffer are gone.
    ZSweepRange newestSweepsOfGroupKeeping(unsigned count, int dropped) const
    {
        const QList<ZSweep> &sweeps = m_buffer.sweeps();
        const unsigned available = unsigned(std::min(m_sweepCount, sweeps.size() - dropped));
        return {sweeps.end() - int(std::min(count, available)), sweeps.end()};
    }
    /// A held or averaged trace begins with the first sweep it holds and stops with the last: the running sweep
    /// joins it once it has finished.
    template <typename Trace>
    void spanFromCurrent(Trace &trace) const;
    void spanHeldTraces(const QDateTime &dynamicMaximumSince);
    /// Keeps the levels of the newest sweep for as many sweeps as the average and the dynamic maximum cover: both go
    /// through those sweeps after every sweep, faster in rows than through the points.
    void keepLevelsOfNewest();
    ZSweepLevelRows levelsOf(ZSweepRange newest) const;
    std::array<quint64, 2> windowOf(ZSweepRange sweeps) const
    {
        return {m_archivedCount, quint64(sweeps.end() - sweeps.begin())};
    }
    const ZMeasurementValue &bufferedHighestAt(int index);
    void placeLastPoint(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion,
                        const ZMeasurementValue &dynamicMaximum, const ZAxisValues *axes);

    /// Writes \a value at \a index of the current sweep and the traces, as ZTraceSet::setHeadValues() does.
    void setHeadValues(int index, const ZMeasurementValue &value, const ZMeasurementValue &companion,
                       const ZAxisValues *axes);

    ZTraceSet m_traces;
    AverageStatus m_placedAverage;
    /// Whether the current sweep may have left the order of its frequencies since it was last sorted. Each value
    /// that takes the frequency of the point it overwrites, or comes after the last, leaves it in order, and the test
    /// of the whole sweep goes through every point, which misses the cache for long sweeps.
    bool m_mayBeUnsorted = true;
    ZSweepBuffer m_buffer;
    qint64 m_bufferLimit = DefaultBufferMebibytes * ZSweepBuffer::BytesPerMebibyte;
    int m_sweepCount = 0;
    bool m_lastPointWritten = false; ///< In the running sweep.
    /// For each index, the running sweep's m_sweepStamp once it has placed a value there.
    std::vector<quint32> m_placedIn;
    bool m_keepsLevelsNotPlaced = true;
    quint32 m_sweepStamp = 1;
    /// The points of the running sweep where placing a value changed the maximum or the minimum, or where one of
    /// them restarted since, newest last. Where neither changed, they hold what they held before.
    std::vector<HeldBefore> m_heldBefore;

    unsigned m_averageSize = DefaultAverageSize;
    int m_averageStart = 0; ///< The sweepCount() when the average restarted.
    int m_dynamicStart = 0; ///< The sweepCount() when the levels began again without those before.
    /// The sweeps that the average last took. Where they are long, the buffer holds fewer than its size: 7 sweeps of
    /// 100 000 points fill the 32 MiB.
    unsigned m_averagedCount = 0;
    QSet<const QObject *> m_averageConsumers;
    /// The sweeps archived since the accumulator was made; with the length of a window of the newest sweeps it tells
    /// which sweeps the window holds.
    quint64 m_archivedCount = 0;
    /// The levels of the newest sweeps in the buffer, oldest first, and rows to reuse.
    std::deque<ZSweepLevels> m_levels;
    ZSweepLevels m_spareLevels;
    /// findHighestPoints() of the newest averageSize sweeps of the group, and the window it was found for.
    ZHighestPoints m_bufferedHighest;
    std::array<quint64, 2> m_bufferedHighestSource = {};
    /// Those of the newest sweeps of the window once the next trimBuffer() has dropped the oldest, taken in the same
    /// pass through the sweeps as the average.
    ZHighestPoints m_trimmedHighest;
    std::optional<std::array<quint64, 2>> m_trimmedHighestSource;
};
