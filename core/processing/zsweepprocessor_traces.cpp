/*
 * Gives access to the traces and turns each restart or change of setting into the matching signal.
 * The values themselves lie in the accumulator, while the assembly knows whether a sweep is
 * running. savedTrace() joins the two to give a trace a time span that fits its contents.
 */
#include "core/processing/zsweepprocessor_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/processing/ztrace.h"

#include <algorithm>

const ZSweep &ZSweepProcessor::trace(int id) const
{
    if (id == ZTrace::Average && !d->accumulator.isAverageWanted())
        qCDebug(lcProcessing, "WARNING: average requested but not enabled");
    return d->accumulator.trace(id);
}

ZSweep ZSweepProcessor::savedTrace(int id)
{
    const ZTraceAccumulator &traces = d->accumulator;
    bool holdsRunningSweep = false;
    switch (id) {
    case ZTrace::Current:
    case ZTrace::LastSweep: // Which stands for the current sweep until a second has finished.
        // A finished sweep already carries its own times, so it goes out as it is. The code below
        // serves the case where the current sweep itself is saved.
        if (!traces.isLearning() && !traces.sweeps().isEmpty())
            return traces.sweeps().last();
        holdsRunningSweep = d->assembly.isSweepRunning();
        break;
    case ZTrace::Maximum:
    case ZTrace::Minimum:
    case ZTrace::DynamicMaximum:
        holdsRunningSweep = d->assembly.isSweepRunning();
        break;
    case ZTrace::Average:
        // Only the first sweep of a group and the time domain place values into the average.
        holdsRunningSweep = d->assembly.isSweepRunning() && (traces.isLearning() || isTimeDomainMode());
        break;
    default:
        break;
    }

    ZSweep saved = trace(id);
    if (holdsRunningSweep) {
        // The empty trace only carries the stop time that updateSweepFinish() writes, so the
        // stored traces stay untouched.
        ZSweep now = emptyTrace();
        updateSweepFinish(now);
        saved.setStopTime(now.stopTime());
        // During the first sweep after a restart a held trace may have no start yet, as the
        // accumulator sets it when a sweep finishes.
        if (!saved.startTime().isValid())
            saved.setStartTime(traces.trace(ZTrace::Current).startTime());
    }
    return saved;
}

int ZSweepProcessor::maxSweepBufferSize() const
{
    return int(d->accumulator.bufferLimit() / ZSweepBuffer::BytesPerMebibyte);
}

void ZSweepProcessor::setMaxSweepBufferSize(int size)
{
    // Zero and negative sizes become one mebibyte.
    d->accumulator.setBufferLimit(std::max(size, 1) * ZSweepBuffer::BytesPerMebibyte);
}

unsigned ZSweepProcessor::traceAverageBufferMaximumSize() const
{
    return d->accumulator.averageSize();
}

unsigned ZSweepProcessor::traceAverageBufferCurrentSize() const
{
    return d->accumulator.averageCoverage();
}

unsigned ZSweepProcessor::traceAverageSweepsSinceRestart() const
{
    return d->accumulator.averageSweepsSinceRestart();
}

ZSweep ZSweepProcessor::calculateTraceAverageOver(unsigned count)
{
    // This overwrites the running average trace but leaves the configured size alone, so the next
    // regular update goes back to that size.
    const ZTraceAccumulator::AverageStatus status = d->accumulator.updateAverage(count, isTimeDomainMode());
    emit traceAverageBufferStatus(status.size, status.covered);
    return d->accumulator.traces().average.sweep();
}

void ZSweepProcessor::setEnableTraceAverage(bool enabled, QObject *consumer)
{
    // The average stays on while some consumer wants it. With two consumers, the second to join
    // and the first to leave change nothing, so neither restarts the average. A null consumer is
    // booked under the processor itself.
    if (!d->accumulator.setAverageWanted(enabled, consumer ? consumer : this))
        return;
    resetTraceAverage();
    emit traceAverageEnabledChanged(d->accumulator.isAverageWanted());
}

void ZSweepProcessor::setTraceAverageBufferSize(unsigned size)
{
    // Setting the same size again must not throw away the average gathered so far.
    if (size == d->accumulator.averageSize())
        return;
    const unsigned oldSize = d->accumulator.setAverageSize(size);
    resetTraceAverage();
    emit traceAverageBufferSizeChanged(int(oldSize), int(size));
}

void ZSweepProcessor::resetTraceAverage()
{
    d->accumulator.resetAverage();
    emit traceRestarted(ZTrace::Average);
}

void ZSweepProcessor::resetMaximum()
{
    d->accumulator.resetMaximum();
    emit traceRestarted(ZTrace::Maximum);
}

void ZSweepProcessor::resetDynamicMaximum()
{
    d->accumulator.resetDynamicMaximum();
    emit traceRestarted(ZTrace::DynamicMaximum);
}

void ZSweepProcessor::resetMinimum()
{
    d->accumulator.resetMinimum();
    emit traceRestarted(ZTrace::Minimum);
}

bool ZSweepProcessor::updateValue(int index, qreal value)
{
    return d->accumulator.setCurrentLevel(index, value);
}
