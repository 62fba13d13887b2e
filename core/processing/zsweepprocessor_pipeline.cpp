// The way of one value from the device to the traces: the components take their steps in turn, and what they have
// to tell is announced between the steps, where receivers may restart the group or unbind the device.

#include "core/processing/zsweepprocessor_p.h"

#include "core/device/zmarviloxvariablescache.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

using Sample = ZSweepAssembly::Sample;
using Announcements = ZSweepProcessorPrivate::Announcements;

constexpr int ReadBlockSize = 100;
constexpr int SampleRateIntervalMs = 1000;

} // namespace

bool ZSweepProcessor::isTimeDomainMode() const
{
    const ZMarviloxVariablesCache *variables = cache();
    return variables
        && ZSweepAssembly::isTimeDomain(*variables, variables->frequency(SV::StartFrequency),
                                        variables->frequency(SV::StopFrequency),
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
    Announcements news;
    // The settings are read after this, so a receiver that changes them changes them for this value.
    news.pending << Announcements::RawValue;
    d->announce(news, sample);

    if (!d->admit(sample) || !d->synchronize(sample, news))
        return;
    ZSweepAssembly::extractCompanion(sample);
    if (sample.threeAxis && !d->combineAxes(sample, news))
        return;
    if (!d->advanceHead(sample, news))
        return;

    const int head = d->assembly.headPosition();
    d->corrections.correct(sample.value, sample.companion, sample.frequency, head, sample.lowFrequency);
    ZMeasurementValue *magnitude = sample.threeAxis ? &d->assembly.axisMagnitude() : nullptr;
    d->corrections.suppressPeaks(sample.value, magnitude, *sample.device, sample.lowFrequency, sample.timeDomain);
    if (!d->isCurrent(sample))
        return;
    if (!sample.threeAxis)
        d->assembly.appendRaw(value);
    d->corrections.suppressImage(sample.value, *sample.device);

    const ZAxisValues *axes = sample.threeAxis ? &d->assembly.axisValues() : nullptr;
    if (const auto average = d->accumulator.place(head, sample.value, sample.companion, axes, sample.timeDomain)) {
        news.average = *average;
        news.pending << Announcements::AverageStatus;
    }
    news.pending << Announcements::Hits << Announcements::Value;
    d->announce(news, sample);
}

/// Every signal, and every question to a device that answers at once, can restart the group or unbind the device.
/// The value in hand then belongs to a sweep that no longer exists.
bool ZSweepProcessorPrivate::isCurrent(const Sample &sample) const
{
    return assembly.isCurrent(sample) && q->device();
}

bool ZSweepProcessorPrivate::announce(Announcements &news, Sample &sample)
{
    for (const Announcements::Kind kind : qAsConst(news.pending)) {
        switch (kind) {
        case Announcements::RawValue:
            emit q->rawMeasurementData(sample.value);
            break;
        case Announcements::Synchronizing:
            emit q->synchronizing(news.synchronized);
            break;
        case Announcements::RawSweepStarted:
            emit q->rawSweepStarted(assembly.rawSweepHeader());
            break;
        case Announcements::RawSweepFinished:
            emit q->rawSweepFinished(*news.rawSweep);
            break;
        case Announcements::SweepStarted:
            emit q->sweepStarted(accumulator.traces().current);
            break;
        case Announcements::SweepFinished:
            emit q->sweepFinished(*news.sweep);
            break;
        case Announcements::AverageStatus:
            emit q->traceAverageBufferStatus(news.average.size, news.average.covered);
            break;
        case Announcements::Hits: {
            // Each trigger is tested only once the receivers of the hits before it have returned, at the head and in
            // the traces that they left.
            const auto traceOf = [this](int id) -> const ZSweep & { return accumulator.trace(id); };
            for (int next = 0;
                 const auto hit = triggers.nextHit(sample.value, next, assembly.headPosition(), traceOf);) {
                if (hit->disabledItself)
                    emit q->triggerChanged();
                emit q->trigger(hit->trigger, hit->point);
            }
            break;
        }
        case Announcements::Value:
            emit q->measurementData(sample.value);
            break;
        }
    }
    news.pending.clear();
    news.rawSweep.reset();
    news.sweep.reset();
    return isCurrent(sample);
}

/// Completes \a sample and tells whether it lies within the range of the current group.
bool ZSweepProcessorPrivate::admit(Sample &sample)
{
    const ZSweepAssembly::Admission admission = assembly.admit(sample, q->device());
    if (sample.device)
        accumulator.trimBuffer();
    if (admission != ZSweepAssembly::Admission::OutOfRange)
        return admission == ZSweepAssembly::Admission::Admitted;

    sample.device->cache()->clear();
    q->ensureCached();
    q->advanceGroup(true);
    return false;
}

void ZSweepProcessor::expectSweepStart(const ZMeasurementValue &first)
{
    if (!device() || !isLearning() || d->assembly.isSynchronized())
        return;

    Sample sample;
    sample.device = device();
    sample.value = first;
    ZSweepAssembly::readSettings(sample);
    if (!sample.timeDomain && ZSweepAssembly::isInRange(sample))
        d->assembly.setGroupStart(sample.frequency);
}

/// False for the values before the first start of a sweep.
bool ZSweepProcessorPrivate::synchronize(Sample &sample, Announcements &news)
{
    if (!assembly.needsSynchronizing(sample))
        return true;

    news.synchronized = assembly.synchronizeOn(sample);
    news.pending << Announcements::Synchronizing;
    if (!announce(news, sample))
        return false;

    bool askForStart = false;
    const bool passes = assembly.learnFromUnsynchronized(sample, askForStart);
    if (askForStart)
        sample.device->getVariable(SV::StartFrequency);
    return passes;
}

/// Collects the three values of a point. True for the last of them, which then carries the magnitude.
bool ZSweepProcessorPrivate::combineAxes(Sample &sample, Announcements &news)
{
    if (assembly.bordersRawSweep(sample)) {
        if (assembly.endsSweep(sample) && assembly.hasRawPoints()) {
            news.rawSweep = takeRawSweep();
            news.pending << Announcements::RawSweepFinished;
            if (!announce(news, sample))
                return false;
        }
        restartRawSweep(news);
        if (!announce(news, sample))
            return false;
    }
    if (!isCurrent(sample) || !assembly.acceptsAxisValue(sample))
        return false;

    assembly.appendRaw(sample.value);
    news.pending << Announcements::RawValue;
    announce(news, sample);
    return assembly.combineAxis(sample);
}

/// Moves the head to the place of \a sample, in this sweep or the next. False when the value has none.
bool ZSweepProcessorPrivate::advanceHead(Sample &sample, Announcements &news)
{
    if (isCurrent(sample) && assembly.endsSweep(sample)) {
        finishSweep(!sample.threeAxis, news);
        if (!announce(news, sample))
            return false;
    }
    if (!isCurrent(sample))
        return false;

    if (assembly.startsSweep(sample)) {
        startSweep(sample, news);
        if (!announce(news, sample))
            return false;
    } else {
        assembly.stepHead();
    }

    if (sample.timeDomain
        || assembly.moveHeadTo(sample.value.frequency, accumulator.traces().current, accumulator.isLearning()))
        return true;
    q->advanceGroup(true);
    return false;
}

void ZSweepProcessorPrivate::startSweep(Sample &sample, Announcements &news)
{
    ZTraceSet &traces = accumulator.traces();
    q->updateSweepStart(traces.current);
    q->updateSweepStart(traces.companion);
    assembly.startSweep();
    accumulator.startSweep();

    if (!sample.threeAxis) {
        restartRawSweep(news);
        if (!announce(news, sample))
            return;
    }
    news.pending << Announcements::SweepStarted;
}

void ZSweepProcessorPrivate::finishSweep(bool withRawSweep, Announcements &news)
{
    ZTraceSet &traces = accumulator.traces();
    traces.sort();
    q->updateSweepFinish(traces.current);
    q->updateSweepFinish(traces.companion);
    if (withRawSweep) {
        if (ZSweep raw = takeRawSweep(); !raw.isEmpty())
            news.rawSweep = std::move(raw);
    }
    std::optional<ZTraceAccumulator::AverageStatus> average;
    news.sweep = accumulator.archiveSweep(q->isTimeDomainMode(), average);

    assembly.finishSweep();
    if (triggers.finishSweep() && q->device())
        q->device()->setSweeping(false);

    if (average) {
        news.average = *average;
        news.pending << Announcements::AverageStatus;
    }
    if (news.rawSweep)
        news.pending << Announcements::RawSweepFinished;
    news.pending << Announcements::SweepFinished;
}

void ZSweepProcessor::finishRunningSweep()
{
    if (!d->assembly.isSweepRunning())
        return;

    // Only a three-axis sensor fills the axis traces. Its last point may lack an axis or two.
    if (!d->accumulator.traces().axes.front().isEmpty())
        d->assembly.dropIncompleteRawPoint();
    d->assembly.desynchronize();
    Announcements news;
    d->finishSweep(true, news);
    ZSweepAssembly::Sample unbound;
    d->announce(news, unbound);
}

/// The raw sweep is stamped when it begins, and announced with the next announcements.
void ZSweepProcessorPrivate::restartRawSweep(Announcements &news)
{
    q->updateSweepStart(assembly.restartRawSweep());
    news.pending << Announcements::RawSweepStarted;
}

ZSweep ZSweepProcessorPrivate::takeRawSweep()
{
    ZSweep sweep = assembly.takeRawSweep();
    q->updateSweepFinish(sweep);
    return sweep;
}
