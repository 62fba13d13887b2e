// The way of one value from the device to the traces, and where sweeps begin and end.

#include "core/processing/zsweepprocessor_p.h"

#include "core/device/zmarviloxvariablescache.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Sample = ZSweepProcessorPrivate::Sample;

constexpr int ReadBlockSize = 100;
constexpr int SampleRateIntervalMs = 1000;

constexpr ZFrequency UnknownStopFrequency(10, ZFrequency::GHz);
/// Above this many device units a float is too coarse for a frequency, so the range is widened to whole units.
constexpr float CoarseFrequencyThreshold = 3000.0f;
/// A value that misses the range by less than this many device units counts as lying on its edge.
constexpr double EdgeTolerance = 0.01;

constexpr int AxisCount = int(std::tuple_size_v<ZAxisValues>);
constexpr int AxisX = 0;
constexpr int AxisZ = 2;

bool isTimeDomain(const ZMarviloxVariablesCache &cache, const ZFrequency &start, const ZFrequency &stop,
                  bool lowFrequency)
{
    return cache.frequency(SV::SpanFrequency).isNull() || start == stop
        || (!lowFrequency && cache.value(SV::ReceiverConfiguration) > 0);
}

void readRange(Sample &sample)
{
    const ZMarviloxVariablesCache &cache = *sample.device->cache();
    sample.start = cache.frequency(SV::StartFrequency);
    sample.stop = cache.frequency(SV::StopFrequency);
    sample.timeDomain = isTimeDomain(cache, sample.start, sample.stop, sample.lowFrequency);
}

void readAxis(Sample &sample)
{
    // A server combines the axes itself and sends the magnitudes.
    if (!sample.lowFrequency || sample.device->isDeviceType(MarviloxDeviceType::Network))
        return;

    const ZMarviloxVariablesCache &cache = *sample.device->cache();
    const float sensor = cache.value(SV::Sensor);
    sample.threeAxis = cache.value(SV::Dimension) == ThreeDimensions && sensor < float(ZSensor::ElectricField);
    if (sample.threeAxis)
        sample.axis =
            sample.value.sensor - (sensor > float(ZSensor::MagneticZ) ? ZSensor::StaticX : ZSensor::MagneticX);
}

/// The cache gives a negative frequency for a bound that it does not know yet.
void replaceUnknownBounds(Sample &sample)
{
    if (sample.start < ZFrequency()) {
        sample.start = {};
        sample.timeDomain = false;
    }
    if (sample.stop < ZFrequency()) {
        sample.stop = UnknownStopFrequency;
        sample.timeDomain = false;
    }
}

void widenCoarseBounds(Sample &sample)
{
    const ZMarviloxDevice &device = *sample.device;
    if (const float start = device.hzToDevice(sample.start); start > CoarseFrequencyThreshold)
        sample.start.setValue(qint64(start), device.frequencyUnit());
    if (const float stop = device.hzToDevice(sample.stop); stop > CoarseFrequencyThreshold)
        sample.stop.setValue(qint64(stop) + 1, device.frequencyUnit());
}

bool isInRange(const Sample &sample)
{
    return sample.frequency >= sample.start && sample.frequency <= sample.stop;
}

void snapToEdge(Sample &sample, const ZFrequency &span)
{
    if (isInRange(sample))
        return;
    const ZFrequency::Unit unit = sample.device->frequencyUnit();
    const ZFrequency &edge = sample.frequency < sample.start ? sample.start : sample.stop;
    if ((sample.frequency - edge).absFloatValue(unit) < EdgeTolerance && span.floatValue(unit) > 1.0)
        sample.frequency = edge;
}

/// Fills in the settings of the device, and the frequencies by which the value is compared with them.
void readSettings(Sample &sample)
{
    sample.lowFrequency = sample.device->isDeviceType(MarviloxDeviceType::NF);
    sample.frequency = sample.value.frequency;
    readRange(sample);
    readAxis(sample);

    const ZFrequency span = sample.stop - sample.start;
    replaceUnknownBounds(sample);
    if (sample.timeDomain) {
        const ZFrequency centre = sample.stop - span / 2.0;
        sample.value.frequency = sample.frequency = sample.start = sample.stop = centre;
    } else {
        // A sweep begins at the exact start, and the widened range would hide a near miss of it.
        if (sample.frequency < sample.start)
            snapToEdge(sample, span);
        widenCoarseBounds(sample);
        snapToEdge(sample, span);
    }
}

/// With its min/max detector a fourth-generation device delivers the distance to the minimum in place of the gain.
void extractCompanion(Sample &sample)
{
    const ZMeasurementValue &value = sample.value;
    if (value.antennaGain == 0.0 || !sample.device->isDeviceType(MarviloxDeviceType::HFV4)
        || sample.device->cache()->value(SV::DetectorMode) <= 0)
        return;
    sample.companion = ZMeasurementValue(value.value - value.antennaGain, ZUnit::Dbm, value.frequency, value.timestamp);
    sample.companion.sensor = value.sensor;
}

} // namespace

bool ZSweepProcessor::isTimeDomainMode() const
{
    const ZMarviloxVariablesCache *variables = cache();
    return variables
        && isTimeDomain(*variables, variables->frequency(SV::StartFrequency), variables->frequency(SV::StopFrequency),
                        device()->isDeviceType(MarviloxDeviceType::NF));
}

void ZSweepProcessor::measurementData()
{
    // A receiver that runs the event loop leads back here. The new values then wait for their turn in the device.
    d->moreToRead = true;
    if (d->reading)
        return;

    const QScopedValueRollback reading(d->reading, true);
    while (std::exchange(d->moreToRead, false) && ensureCached())
        d->readBufferedValues();
}

void ZSweepProcessorPrivate::readBufferedValues()
{
    const QPointer<ZMarviloxDevice> source = q->device();
    if (!source)
        return;
    if (!sampleTimer.isValid())
        sampleTimer.start();

    std::array<ZMeasurementValue, ReadBlockSize> block;
    const int count = std::max(source->readData(block.data(), ReadBlockSize), 0);
    moreToRead = moreToRead || count == ReadBlockSize;
    for (int i = 0; i < count && source == q->device(); ++i)
        q->processSweepData(block[size_t(i)]);
    countSamples(count);
}

void ZSweepProcessorPrivate::countSamples(int count)
{
    sampleCount += count;
    if (sampleTimer.elapsed() < SampleRateIntervalMs)
        return;
    samplesPerSecond = (std::exchange(sampleCount, 0) + samplesPerSecond) / 2;
    sampleTimer.restart();
}

void ZSweepProcessor::processSweepData(const ZMeasurementValue &value)
{
    if (!device())
        return;

    Sample sample;
    sample.value = value;
    emit rawMeasurementData(sample.value);

    if (!d->admit(sample) || !d->synchronize(sample))
        return;
    extractCompanion(sample);
    if (sample.threeAxis && !d->combineAxes(sample))
        return;
    if (!d->advanceHead(sample))
        return;

    d->corrections.correct(sample.value, sample.companion, sample.frequency, d->headPosition, sample.lowFrequency);
    d->corrections.suppressPeaks(sample.value, sample.threeAxis ? &d->axisMagnitude : nullptr, *sample.device,
                                 sample.lowFrequency, sample.timeDomain);
    if (!d->isCurrent(sample))
        return;
    if (!sample.threeAxis)
        d->appendRaw(value);
    d->corrections.suppressImage(sample.value, *sample.device);

    const ZAxisValues *axes = sample.threeAxis ? &d->axisValues : nullptr;
    const auto average = d->accumulator.place(d->headPosition, sample.value, sample.companion, axes, sample.timeDomain);
    if (average)
        emit traceAverageBufferStatus(average->size, average->covered);
    const auto traceOf = [this](int id) -> const ZSweep & { return d->accumulator.trace(id); };
    for (const ZTriggerEvaluator::Hit &hit : d->triggers.evaluate(sample.value, d->headPosition, traceOf)) {
        if (hit.disabledItself)
            emit triggerChanged();
        emit trigger(hit.trigger, hit.point);
    }
    emit measurementData(sample.value);
}

/// Every signal, and every question to a device that answers at once, can restart the group or unbind the device.
/// The value in hand then belongs to a sweep that no longer exists.
bool ZSweepProcessorPrivate::isCurrent(const Sample &sample) const
{
    return sample.run == run && q->device();
}

/// Completes \a sample and tells whether it lies within the range of the current group.
bool ZSweepProcessorPrivate::admit(Sample &sample)
{
    sample.device = q->device();
    if (!sample.device)
        return false;
    readSettings(sample);
    sample.run = run;
    accumulator.trimBuffer();

    if (sample.axis < AxisX || sample.axis > AxisZ)
        return false;
    // A switch proxy also passes on what its master measures for the other proxies.
    if (!isInRange(sample) && sample.device->isDeviceType(MarviloxDeviceType::Switch))
        return false;

    if (!sample.timeDomain)
        sample.start = groupStartFrequency;
    if (isInRange(sample))
        return true;

    // The settings must have been changed on the analyser itself.
    sample.device->cache()->clear();
    q->ensureCached();
    q->advanceGroup(true);
    return false;
}

void ZSweepProcessor::expectSweepStart(const ZMeasurementValue &first)
{
    if (!device() || !isLearning() || d->synchronized)
        return;

    Sample sample;
    sample.device = device();
    sample.value = first;
    readSettings(sample);
    if (!sample.timeDomain && isInRange(sample))
        d->groupStartFrequency = sample.frequency;
}

/// False for the values before the first start of a sweep.
bool ZSweepProcessorPrivate::synchronize(const Sample &sample)
{
    if (synchronized || sample.timeDomain)
        return true;

    synchronized = sample.axis == AxisX && sample.frequency == sample.start;
    emit q->synchronizing(synchronized);
    if (!isCurrent(sample))
        return false;

    const ZFrequency lastFrequency = std::exchange(lastUnsynchronizedFrequency, {});
    const bool justRestarted = std::exchange(resynchronizationPending, false);
    if (synchronized || justRestarted)
        return synchronized;

    if (sample.frequency < lastFrequency) {
        // The device has wrapped without hitting the start frequency, so this is where its sweeps begin.
        groupStartFrequency = sample.frequency;
    } else {
        lastUnsynchronizedFrequency = sample.frequency;
        if (!sample.device->isDeviceType(MarviloxDeviceType::Network))
            sample.device->getVariable(SV::StartFrequency);
    }
    return false;
}

/// Collects the three values of a point. True for the last of them, which then carries the magnitude.
bool ZSweepProcessorPrivate::combineAxes(Sample &sample)
{
    // The raw sweep holds whole points, so it ends at the X value, two values ahead of the processed sweep.
    if (sample.axis == AxisX && (endsSweep(sample) || startsSweep(sample))) {
        if (endsSweep(sample) && rawCount > 0) {
            ZSweep finished = takeRawSweep();
            emit q->rawSweepFinished(finished);
        }
        if (isCurrent(sample))
            restartRawSweep();
    }
    if (!isCurrent(sample) || (sample.axis != AxisX && rawCount == 0))
        return false;

    appendRaw(sample.value);
    emit q->rawMeasurementData(sample.value);
    axisValues[size_t(sample.axis)] = sample.value;
    if (sample.axis != AxisZ)
        return false;

    const auto &[x, y, z] = axisValues;
    sample.value.value = std::sqrt(x.value * x.value + y.value * y.value + z.value * z.value);
    axisMagnitude = sample.value;
    return true;
}

bool ZSweepProcessorPrivate::endsSweep(const Sample &sample) const
{
    if (sample.timeDomain)
        return sweepRunning && headPosition == ZSweepProcessor::TimeDomainSweepLength - 1;
    return sample.frequency == sample.start && headPosition != 0;
}

bool ZSweepProcessorPrivate::startsSweep(const Sample &sample) const
{
    return sample.timeDomain ? !sweepRunning : sample.frequency == sample.start;
}

/// Moves the head to the place of \a sample, in this sweep or the next. False when the value has none.
bool ZSweepProcessorPrivate::advanceHead(const Sample &sample)
{
    if (isCurrent(sample) && endsSweep(sample))
        finishSweep(!sample.threeAxis);
    if (!isCurrent(sample))
        return false;

    if (startsSweep(sample)) {
        startSweep(sample);
        if (!isCurrent(sample))
            return false;
    } else {
        ++headPosition;
    }

    if (sample.timeDomain || moveHeadTo(sample.value.frequency))
        return true;
    q->advanceGroup(true);
    return false;
}

/// Allows for lost and repeated values. False when the points of the device no longer fit those of the group.
bool ZSweepProcessorPrivate::moveHeadTo(const ZFrequency &frequency)
{
    const ZSweep &points = accumulator.traces().current;
    if (q->isLearning() || points.isEmpty() || frequency >= points.last().frequency) {
        const bool atLastPoint = !points.isEmpty() && frequency == points.last().frequency;
        headPosition = atLastPoint ? points.size() - 1 : points.size();
        return true;
    }

    if (headPosition >= points.size())
        return false;
    if (points.at(headPosition).frequency == frequency)
        return true;

    const auto point = std::partition_point(points.begin(), points.end(),
                                            [&](const ZMeasurementValue &p) { return p.frequency < frequency; });
    if (point->frequency != frequency)
        return false;
    headPosition = int(point - points.begin());
    return true;
}

void ZSweepProcessorPrivate::startSweep(const Sample &sample)
{
    ZTraceSet &traces = accumulator.traces();
    q->updateSweepStart(traces.current);
    q->updateSweepStart(traces.companion);
    sweepRunning = true;
    accumulator.startSweep();
    sweepTimer.start();

    if (!sample.threeAxis)
        restartRawSweep();
    if (isCurrent(sample))
        emit q->sweepStarted(accumulator.traces().current);
}

void ZSweepProcessorPrivate::finishSweep(bool withRawSweep)
{
    ZTraceSet &traces = accumulator.traces();
    traces.sort();
    q->updateSweepFinish(traces.current);
    q->updateSweepFinish(traces.companion);
    ZSweep finishedRaw = withRawSweep ? takeRawSweep() : ZSweep();
    std::optional<ZTraceAccumulator::AverageStatus> average;
    ZSweep finished = accumulator.archiveSweep(q->isTimeDomainMode(), average);

    headPosition = 0;
    sweepRunning = false;
    sweepTime = int(sweepTimer.elapsed());
    if (triggers.finishSweep() && q->device())
        q->device()->setSweeping(false);

    if (average)
        emit q->traceAverageBufferStatus(average->size, average->covered);
    if (!finishedRaw.isEmpty())
        emit q->rawSweepFinished(finishedRaw);
    emit q->sweepFinished(finished);
}

void ZSweepProcessor::finishRunningSweep()
{
    if (!d->sweepRunning)
        return;

    // Only a three-axis sensor fills the axis traces. Its last point may lack an axis or two.
    if (!d->accumulator.traces().axes.front().isEmpty())
        d->rawCount -= d->rawCount % AxisCount;
    d->synchronized = false;
    d->finishSweep(true);
}

void ZSweepProcessorPrivate::appendRaw(const ZMeasurementValue &value)
{
    putPoint(rawPoints, rawCount++, value);
}

void ZSweepProcessorPrivate::restartRawSweep()
{
    rawCount = 0;
    q->updateSweepStart(rawHeader);
    emit q->rawSweepStarted(rawHeader);
}

ZSweep ZSweepProcessorPrivate::takeRawSweep()
{
    while (rawPoints.size() > rawCount)
        rawPoints.removeLast();
    rawCount = 0;

    ZSweep sweep = rawHeader;
    static_cast<ZSweep::Points &>(sweep) = rawPoints;
    q->updateSweepFinish(sweep);
    return sweep;
}
