#include "core/processing/zsweepprocessor_p.h"
#include "core/zmarviloxlogging_p.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

const ZSweep &ZSweepProcessor::trace(int id) const
{
    if (id == ZTrace::Average && d->averageConsumers.isEmpty())
        qCDebug(lcProcessing, "WARNING: average requested but not enabled");
    return d->trace(id);
}

const ZSweep &ZSweepProcessorPrivate::trace(int id) const
{
    switch (id) {
    case ZTrace::Maximum:
        return traces.maximum;
    case ZTrace::Average:
        return traces.average;
    case ZTrace::Minimum:
        return traces.minimum;
    case ZTrace::LastSweep:
        return groupSweepCount < 2 || buffer.sweeps().isEmpty() ? traces.current : buffer.sweeps().last();
    case ZTrace::Companion:
        return traces.companion.isEmpty() ? traces.current : traces.companion;
    case ZTrace::AxisX:
    case ZTrace::AxisY:
    case ZTrace::AxisZ:
        return traces.axes[size_t(id - ZTrace::AxisX)];
    case ZTrace::DynamicMaximum:
        return traces.dynamicMaximum;
    default:
        return traces.current;
    }
}

ZSweepRange ZSweepProcessorPrivate::newestSweepsOfGroup(unsigned count) const
{
    const QList<ZSweep> &sweeps = buffer.sweeps();
    const unsigned available = unsigned(std::min(groupSweepCount, sweeps.size()));
    return {sweeps.end() - int(std::min(count, available)), sweeps.end()};
}

/// The highest point of the newest averageSize sweeps of the group at \a index, with a NaN level if there is none.
const ZMeasurementValue &ZSweepProcessorPrivate::bufferedHighestAt(int index)
{
    const std::array<quint64, 3> source = {buffer.changeCount(), quint64(groupSweepCount), averageSize};
    if (source != bufferedHighestSource) {
        findHighestPoints(newestSweepsOfGroup(averageSize), bufferedHighest);
        bufferedHighestSource = source;
    }

    static const ZMeasurementValue none(std::numeric_limits<double>::quiet_NaN(), ZUnit::Dbm, {});
    return index >= 0 && size_t(index) < bufferedHighest.size() ? bufferedHighest[size_t(index)] : none;
}

/// Writes \a sample into the traces at the head position.
void ZSweepProcessorPrivate::place(const Sample &sample)
{
    const ZMeasurementValue &value = sample.value;
    const ZAxisValues *axes = sample.threeAxis ? &axisValues : nullptr;
    const ZMeasurementValue dynamicMaximum = getDynamicMaximum(bufferedHighestAt(headPosition), value);
    const int lastIndex = traces.current.size() - 1;

    if (!sample.timeDomain && headPosition == lastIndex) {
        placeLastPoint(sample, dynamicMaximum, axes);
        return;
    }

    traces.setHeadValues(headPosition, value, sample.companion, axes);
    if (sample.timeDomain) {
        traces.setMinMaxValues(headPosition, value, sample.companion, dynamicMaximum);
        traces.levelExtremes();
        updateAverage(averageSize, true);
    } else if (headPosition > lastIndex) {
        traces.setMinMaxValues(headPosition, value, sample.companion, dynamicMaximum);
        traces.average.append(heldForm(value));
        lastPointWritten = true;
    } else {
        traces.holdExtremes(headPosition, value, sample.companion);
        traces.dynamicMaximum[headPosition] = dynamicMaximum;
    }
}

/// A device may deliver the last frequency several times in one sweep. The highest of those values counts.
void ZSweepProcessorPrivate::placeLastPoint(const Sample &sample, const ZMeasurementValue &dynamicMaximum,
                                            const ZAxisValues *axes)
{
    const ZMeasurementValue &value = sample.value;
    const bool repeated = std::exchange(lastPointWritten, true);
    const ZMeasurementValue &written = traces.current.constLast();
    if (repeated && (!hasLevel(value) || (hasLevel(written) && value.value < written.value)))
        return;

    traces.setHeadValues(headPosition, value, sample.companion, axes);
    traces.holdExtremes(headPosition, value, sample.companion);
    traces.dynamicMaximum[headPosition] = dynamicMaximum;
    if (repeated) {
        const int weight = traces.average.size();
        double &mean = traces.average.last().value;
        mean = std::isfinite(mean) ? (weight * mean + value.value) / (weight + 1) : value.value;
    }
}

unsigned ZSweepProcessor::traceAverageBufferMaximumSize() const
{
    return d->averageSize;
}

unsigned ZSweepProcessor::traceAverageBufferCurrentSize() const
{
    return std::min(d->averageSize, unsigned(d->groupSweepCount - d->averageStart));
}

ZSweep ZSweepProcessor::calculateTraceAverageOver(unsigned count)
{
    d->updateAverage(count, isTimeDomainMode());
    return d->traces.average;
}

void ZSweepProcessorPrivate::updateAverage(unsigned count, bool timeDomain)
{
    const unsigned covered = std::min(count, unsigned(groupSweepCount - averageStart));
    if (timeDomain)
        traces.levelAverageOver(newestSweepsOfGroup(covered));
    else
        traces.averageOver(newestSweepsOfGroup(covered));
    emit q->traceAverageBufferStatus(int(count), int(covered));
}

void ZSweepProcessor::setEnableTraceAverage(bool enabled, QObject *consumer)
{
    const QObject *key = consumer ? consumer : this;
    const bool wasRunning = !d->averageConsumers.isEmpty();
    if (enabled)
        d->averageConsumers.insert(key);
    else
        d->averageConsumers.remove(key);

    const bool running = !d->averageConsumers.isEmpty();
    if (running == wasRunning)
        return;
    resetTraceAverage();
    emit traceAverageEnabledChanged(running);
}

void ZSweepProcessor::setTraceAverageBufferSize(unsigned size)
{
    if (size == d->averageSize)
        return;
    const unsigned oldSize = std::exchange(d->averageSize, size);
    resetTraceAverage();
    emit traceAverageBufferSizeChanged(int(oldSize), int(size));
}

void ZSweepProcessor::resetTraceAverage()
{
    d->averageStart = d->groupSweepCount;
    d->traces.average = d->traces.current;
}

void ZSweepProcessor::resetMaximum()
{
    d->traces.maximum = d->traces.current;
}

void ZSweepProcessor::resetDynamicMaximum()
{
    d->traces.dynamicMaximum = d->traces.current;
}

void ZSweepProcessor::resetMinimum()
{
    d->traces.minimum = d->traces.current;
}

bool ZSweepProcessor::updateValue(int index, qreal value)
{
    ZSweep &current = d->traces.current;
    if (index < 0 || index >= current.size()) {
        qCDebug(lcProcessing, "%s: failed to update value at %i >= %i", Q_FUNC_INFO, index, current.size());
        return false;
    }
    current[index].value = value;
    return true;
}
