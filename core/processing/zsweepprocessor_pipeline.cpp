// The way of one value from the device to the traces: the components take their steps in turn, and what a step has
// to tell is announced before the next begins. Receivers may then restart the group or unbind the device, and the
// value goes no further once its run is gone: that is checked in takeStep() alone.

#include "core/processing/zsweepprocessor_p.h"

#include "core/device/zmarviloxvariablescache.h"

#include <algorithm>
#include <utility>

namespace {

using Sample = ZSweepAssembly::Sample;
using Announcements = ZSweepProcessorPrivate::Announcements;

constexpr int ReadBlockSize = 100;

using Private = ZSweepProcessorPrivate;
template <Private::StepFunction Take, bool NeedsRunAfter = true>
using Step = Private::Step<Take, NeedsRunAfter>;
template <typename... Steps>
using StepSequence = Private::StepSequence<Steps...>;

/// The way of one value, each step one component's work. The three-axis steps pass the values of other sensors on.
// clang-format off
using ValueSteps = StepSequence<
    Step<&Private::announceRawValue, false>, // The value is not yet bound to a run.
    Step<&Private::admit>,
    Step<&Private::synchronize>,
    Step<&Private::learnSweepStart>,
    Step<&Private::extractCompanion>,
    Step<&Private::finishRawSweepOfPoints>,
    Step<&Private::restartRawSweepOfPoints>,
    Step<&Private::appendAxisValue>,
    Step<&Private::combineAxes>,
    Step<&Private::archiveSweep, false>, // The archived sweep is closed whatever the receivers of its average did.
    Step<&Private::closeSweep>,
    Step<&Private::startSweep>,
    Step<&Private::announceSweepStart>,
    Step<&Private::moveHead>,
    Step<&Private::correct>,
    Step<&Private::writeBackRealSignals>,
    Step<&Private::keepRawValue>,
    Step<&Private::suppressImage>,
    Step<&Private::place>>;
// clang-format on

/// Ends the sweep without a value of the next, as when a replay ends.
using RunningSweepSteps = StepSequence<Step<&Private::archiveRunningSweep, false>, Step<&Private::closeSweep>>;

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
    d->reader.read([this] {
        if (!ensureCached())
            return false;
        d->readBufferedValues();
        return true;
    });
}

void ZSweepProcessorPrivate::readBufferedValues()
{
    const QPointer<ZMarviloxDevice> source = q->device();
    if (!source)
        return;
    reader.startCounting();

    std::array<ZMeasurementValue, ReadBlockSize> block;
    const int count = std::max(source->readData(block.data(), ReadBlockSize), 0);
    if (count == ReadBlockSize)
        reader.expectMore();
    // A receiver may unbind or destroy the device on the way of any value.
    for (int i = 0; i < count && source && source == q->device(); ++i)
        processValue(block[size_t(i)]);
    reader.count(count);
}

template <typename... Steps>
void ZSweepProcessorPrivate::takeSteps(StepSequence<Steps...>, Pass &pass)
{
    (takeStep<Steps>(pass) && ...);
}

/// Returns whether the value goes on to the next step.
template <typename Step>
bool ZSweepProcessorPrivate::takeStep(Pass &pass)
{
    const bool goesOn = (this->*Step::take)(pass);
    announce(pass);
    return goesOn && (!Step::needsRunAfter || isCurrent(pass.sample));
}

void ZSweepProcessor::processSweepData(const ZMeasurementValue &value)
{
    if (device())
        d->processValue(value);
}

void ZSweepProcessorPrivate::processValue(const ZMeasurementValue &value)
{
    Pass pass;
    pass.delivered = &value;
    pass.sample.value = value;
    takeSteps(ValueSteps(), pass);
}

void ZSweepProcessor::finishRunningSweep()
{
    if (!d->assembly.isSweepRunning())
        return;

    ZSweepProcessorPrivate::Pass pass;
    d->takeSteps(RunningSweepSteps(), pass);
}

/// Every signal, and every question to a device that answers at once, can restart the group or unbind or destroy the
/// device. The value in hand then belongs to a sweep that no longer exists.
bool ZSweepProcessorPrivate::isCurrent(const Sample &sample) const
{
    return assembly.isCurrent(sample);
}

inline void ZSweepProcessorPrivate::announce(Pass &pass)
{
    if (!pass.news.pending.isEmpty())
        emitNews(pass);
}

void ZSweepProcessorPrivate::emitNews(Pass &pass)
{
    Announcements &news = pass.news;
    Sample &sample = pass.sample;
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
            news.rawSweep.reset();
            break;
        case Announcements::SweepStarted:
            emit q->sweepStarted(accumulator.startedSweep());
            break;
        case Announcements::SweepFinished:
            emit q->sweepFinished(*news.sweep);
            news.sweep.reset();
            break;
        case Announcements::AverageStatus:
            emit q->traceAverageBufferStatus(news.average.size, news.average.covered);
            break;
        case Announcements::Hits: {
            // Each trigger is tested only once the receivers of the hits before it have returned, at the head and in
            // the traces that they left.
            const auto traceOf = [this](int id) { return accumulator.points(id); };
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
    // clear() keeps the array's memory too, but through a call that is not inline in Qt 5; this is.
    while (!news.pending.isEmpty())
        news.pending.removeLast();
}

/// The settings are read after this, so a receiver that changes them changes them for this value.
bool ZSweepProcessorPrivate::announceRawValue(Pass &pass)
{
    if (rawValueReceivers > 0)
        pass.news.pending << Announcements::RawValue;
    return true;
}

/// Completes the sample and tells whether it lies within the range of the current group.
bool ZSweepProcessorPrivate::admit(Pass &pass)
{
    Sample &sample = pass.sample;
    const ZSweepAssembly::Admission admission = assembly.admit(sample, q->device());
    if (!sample.device)
        return false;
    accumulator.trimBuffer();
    if (admission != ZSweepAssembly::Admission::OutOfRange)
        return admission == ZSweepAssembly::Admission::Admitted;

    const ZMeasurementValue value = sample.value;
    const ZFrequency start = sample.device->cache()->frequency(SV::StartFrequency);
    const ZFrequency stop = sample.device->cache()->frequency(SV::StopFrequency);
    sample.device->cache()->clear();
    q->ensureCached();
    q->advanceGroup(true);
    emit q->valueOutsideRange(value, start, stop);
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

bool ZSweepProcessor::liesInRange(const ZSweep &sweep) const
{
    return device() && ZSweepAssembly::coversSweep(*device(), sweep);
}

bool ZSweepProcessorPrivate::synchronize(Pass &pass)
{
    pass.synchronizing = assembly.needsSynchronizing(pass.sample);
    if (pass.synchronizing) {
        pass.news.synchronized = assembly.synchronizeOn(pass.sample);
        pass.news.pending << Announcements::Synchronizing;
    }
    return true;
}

/// False for the values before the first start of a sweep.
bool ZSweepProcessorPrivate::learnSweepStart(Pass &pass)
{
    if (!pass.synchronizing)
        return true;

    bool askForStart = false;
    const bool passes = assembly.learnFromUnsynchronized(pass.sample, askForStart);
    if (askForStart)
        pass.sample.device->getVariable(SV::StartFrequency);
    return passes;
}

bool ZSweepProcessorPrivate::extractCompanion(Pass &pass)
{
    ZSweepAssembly::extractCompanion(pass.sample);
    return true;
}

bool ZSweepProcessorPrivate::finishRawSweepOfPoints(Pass &pass)
{
    const Sample &sample = pass.sample;
    pass.bordersRawSweep = sample.threeAxis && assembly.bordersRawSweep(sample);
    if (pass.bordersRawSweep && assembly.endsSweep(sample) && assembly.hasRawPoints()) {
        pass.news.rawSweep = takeRawSweep(pass);
        pass.news.pending << Announcements::RawSweepFinished;
    }
    return true;
}

bool ZSweepProcessorPrivate::restartRawSweepOfPoints(Pass &pass)
{
    if (pass.bordersRawSweep)
        restartRawSweep(pass);
    return true;
}

bool ZSweepProcessorPrivate::appendAxisValue(Pass &pass)
{
    const Sample &sample = pass.sample;
    if (!sample.threeAxis)
        return true;
    if (!assembly.acceptsAxisValue(sample))
        return false;

    assembly.appendRaw(sample.value);
    if (rawValueReceivers > 0)
        pass.news.pending << Announcements::RawValue;
    return true;
}

/// Collects the three values of a point. True for the last of them, which then carries the magnitude.
bool ZSweepProcessorPrivate::combineAxes(Pass &pass)
{
    return !pass.sample.threeAxis || assembly.combineAxis(pass.sample);
}

bool ZSweepProcessorPrivate::archiveSweep(Pass &pass)
{
    if (assembly.endsSweep(pass.sample))
        archiveSweep(!pass.sample.threeAxis, pass);
    return true;
}

bool ZSweepProcessorPrivate::archiveRunningSweep(Pass &pass)
{
    // Only a three-axis sensor fills the axis traces. Its last point may lack an axis or two.
    if (!accumulator.traces().axes.front().isEmpty())
        assembly.dropIncompleteRawPoint();
    assembly.desynchronize();
    archiveSweep(true, pass);
    return true;
}

/// The average over the sweeps up to this one is announced before the sweep is closed, with the head back at the
/// start.
void ZSweepProcessorPrivate::archiveSweep(bool withRawSweep, Pass &pass)
{
    accumulator.stampSweeps([&](ZSweep &sweep) { stampFinish(pass, sweep); });
    Announcements &news = pass.news;
    if (withRawSweep) {
        if (ZSweep raw = takeRawSweep(pass); !raw.isEmpty())
            news.rawSweep = std::move(raw);
    }
    std::optional<ZTraceAccumulator::AverageStatus> average;
    news.sweep = accumulator.archiveSweep(q->isTimeDomainMode(), average);
    assembly.endSweep();
    pass.finishing = true;
    if (average) {
        news.average = *average;
        news.pending << Announcements::AverageStatus;
    }
}

/// Takes the time of the sweep, stops the device if a trigger asked for it, and announces the raw sweep and the sweep.
bool ZSweepProcessorPrivate::closeSweep(Pass &pass)
{
    if (!pass.finishing)
        return true;

    assembly.takeSweepTime();
    if (triggers.finishSweep() && q->device())
        q->device()->setSweeping(false);
    Announcements &news = pass.news;
    if (news.rawSweep)
        news.pending << Announcements::RawSweepFinished;
    news.pending << Announcements::SweepFinished;
    return true;
}

/// Moves the head to the place of the value, in this sweep or the next.
bool ZSweepProcessorPrivate::startSweep(Pass &pass)
{
    const Sample &sample = pass.sample;
    pass.starting = assembly.startsSweep(sample);
    if (!pass.starting) {
        assembly.stepHead();
        return true;
    }

    accumulator.stampSweeps([&](ZSweep &sweep) { stampStart(pass, sweep); });
    assembly.startSweep();
    accumulator.startSweep();
    if (!sample.threeAxis)
        restartRawSweep(pass);
    return true;
}

/// The sweep is handed to the receivers for them to change, so it is announced only where there are any.
bool ZSweepProcessorPrivate::announceSweepStart(Pass &pass)
{
    if (pass.starting && sweepStartReceivers > 0)
        pass.news.pending << Announcements::SweepStarted;
    return true;
}

/// False when the value has no place in the sweep.
bool ZSweepProcessorPrivate::moveHead(Pass &pass)
{
    const Sample &sample = pass.sample;
    if (sample.timeDomain
        || assembly.moveHeadTo(sample.value.frequency, accumulator.traces().current, accumulator.isLearning()))
        return true;
    q->advanceGroup(true);
    return false;
}

bool ZSweepProcessorPrivate::correct(Pass &pass)
{
    Sample &sample = pass.sample;
    corrections.correct(sample.value, sample.companion, sample.frequency, assembly.headPosition(), sample.lowFrequency);
    // The suppressor may change what it sees of the magnitude, which is then done with.
    std::optional<ZMeasurementValue> magnitude;
    if (sample.threeAxis) {
        magnitude = assembly.axisMagnitude();
        pass.axes = assembly.axisValues();
        corrections.correctAxes(*pass.axes, sample.frequency, assembly.headPosition(), sample.lowFrequency);
    }
    corrections.suppressPeaks(sample.value, magnitude ? &*magnitude : nullptr, *sample.device, sample.lowFrequency,
                              sample.timeDomain);
    return true;
}

/// A peak in a spur's window that proves to be a real signal gets back the levels that had been replaced, in the
/// held traces too.
bool ZSweepProcessorPrivate::writeBackRealSignals(Pass &)
{
    for (const ZCorrectionChain::WrittenBack &written : corrections.writtenBack())
        accumulator.giveBackLevel(written.position, written.level);
    return true;
}

/// A three-axis point is kept whole, when its axes are combined.
bool ZSweepProcessorPrivate::keepRawValue(Pass &pass)
{
    if (!pass.sample.threeAxis)
        assembly.appendRaw(*pass.delivered);
    return true;
}

bool ZSweepProcessorPrivate::suppressImage(Pass &pass)
{
    corrections.suppressImage(pass.sample.value, *pass.sample.device);
    return true;
}

bool ZSweepProcessorPrivate::place(Pass &pass)
{
    Sample &sample = pass.sample;
    const ZAxisValues *axes = pass.axes ? &*pass.axes : nullptr;
    Announcements &news = pass.news;
    const bool average =
        accumulator.place(assembly.headPosition(), sample.value, sample.companion, axes, sample.timeDomain);
    if (average) {
        news.average = accumulator.placedAverage();
        news.pending << Announcements::AverageStatus;
    }
    // A receiver of the average may switch the triggers on before they are tested.
    if (average || triggers.mayHit())
        news.pending << Announcements::Hits;
    if (valueReceivers > 0)
        news.pending << Announcements::Value;
    return true;
}

/// The raw sweep is stamped when it begins, and announced with the next announcements.
void ZSweepProcessorPrivate::restartRawSweep(Pass &pass)
{
    assembly.restartRawSweep([&](ZSweep &header) { stampStart(pass, header); });
    pass.news.pending << Announcements::RawSweepStarted;
}

ZSweep ZSweepProcessorPrivate::takeRawSweep(Pass &pass)
{
    ZSweep sweep = assembly.takeRawSweep();
    stampFinish(pass, sweep);
    return sweep;
}

// The clock is read once for all copies of a sweep, so that the recorded sweep and the one that is shown or sent carry
// the same times to the millisecond.
void ZSweepProcessorPrivate::stampStart(Pass &pass, ZSweep &sweep)
{
    if (pass.startStamp && pass.startStamp->isValid()) {
        sweep.setStartTime(*pass.startStamp);
        return;
    }
    q->updateSweepStart(sweep);
    pass.startStamp = sweep.startTime();
}

void ZSweepProcessorPrivate::stampFinish(Pass &pass, ZSweep &sweep)
{
    // Each copy takes the position too.
    q->updateSweepFinish(sweep);
    if (pass.stopStamp && pass.stopStamp->isValid())
        sweep.setStopTime(*pass.stopStamp);
    else
        pass.stopStamp = sweep.stopTime();
}
