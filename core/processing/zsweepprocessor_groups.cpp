// How the processor follows the settings of its device: sweep groups and boundary changes.

#include "core/processing/zsweepprocessor_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/network/znetworkdevice.h"

#include <algorithm>

namespace {

/// A served sweep may pause this long without being left out, however fast the sweeps come.
constexpr qint64 MinimumServedSilenceMs = 1000;

bool affectsSweep(vid_t vid, bool lowFrequency)
{
    const device_variable_desc *descriptor = find_vardesc(vid);
    if (descriptor && descriptor->hasFlag(device_variable_desc::DeviceLocal))
        return false;

    switch (vid) {
    case SV::Sensor: // The detector or pulse mode of the other families.
        return lowFrequency;
    case SV::EnableCache:
    case SV::UsbMeasurementData:
    case SV::MarkerCount:
    case SV::DisableDisplay:
    case SV::Beep:
        return false;
    default:
        return true;
    }
}

/// The magnetic and static sensors share one unit, and each sensor after them has its own.
bool sensorsMayDifferInUnit(float previous, float current)
{
    return previous < 0 || (previous != current && std::max(previous, current) >= float(ZSensor::ElectricField));
}

} // namespace

void ZSweepProcessor::variableChanged(vid_t vid, float previousValue, float currentValue)
{
    const bool lowFrequency = device() && device()->isDeviceType(MarviloxDeviceType::NF);
    if (!device() || !affectsSweep(vid, lowFrequency))
        return;

    switch (vid) {
    case SV::UsbResetSweep:
        d->assembly.desynchronize();
        break;
    case SV::Sensor:
        d->sensorChanged(previousValue, currentValue);
        break;
    case SV::Dimension:
        if (lowFrequency)
            device()->getVariable(SV::Sensor);
        d->restartForNewSettings();
        break;
    case SV::Preamplifier:
        advanceGroup();
        if (device())
            device()->setVariable(SV::UsbResetSweep, 1.0f);
        break;
    default:
        d->restartForNewSettings();
    }
}

void ZSweepProcessorPrivate::restartForNewSettings()
{
    q->advanceGroup(true);
    assembly.expectResynchronization();
}

void ZSweepProcessorPrivate::sensorChanged(float previous, float current)
{
    q->device()->getVariable(SV::Dimension);
    restartForNewSettings();
    corrections.selectCustomSpurs();
    if (q->device() && sensorsMayDifferInUnit(previous, current))
        q->setDisplayUnit(q->device()->measureUnit());
}

unsigned ZSweepProcessor::advanceGroup(bool triggerBoundaryChange)
{
    const int group = d->assembly.restartGroup();
    d->abandonSweep();
    d->accumulator.restartGroup(group);
    // A new range need not begin with the falling frequency by which the suppressors tell a new sweep.
    d->resetSuppressors();

    if (device()) {
        d->assembly.setGroupStart(cache()->frequency(SV::StartFrequency));
        d->dropUncoveredImageReference();
    }
    if (triggerBoundaryChange)
        d->signalBoundaryChanged();
    return unsigned(group);
}

void ZSweepProcessor::resetHeadData()
{
    d->abandonSweep();
    // The first sweep of a group is built by appending, so it has to begin again from nothing.
    if (isLearning())
        d->accumulator.restartTraces(d->assembly.groupId());
}

void ZSweepProcessorPrivate::abandonSweep()
{
    assembly.abandonSweep();
    triggers.abandonSweep();
}

void ZSweepProcessorPrivate::finishServedSweep()
{
    if (!reader.isReading())
        q->finishRunningSweep();
}

/**
 * A server that stops sending for a while, and sends again, would make the sweep that ran before the silence last
 * all through it: a sweep of ten seconds among sweeps of a tenth, which a recording started meanwhile would begin with.
 * A served sweep whose values stop for clearly longer than a sweep takes, the time of one more sweep and at least
 * MinimumServedSilenceMs, is left out and counted.
 */
void ZSweepProcessorPrivate::watchServedSweeps(const ZNetworkDevice &client)
{
    silenceGuard.setSingleShot(true);
    silenceGuard.stop();
    lastSweepMs = 0;
    deviceConnections << QObject::connect(&silenceGuard, &QTimer::timeout, q, [this] {
        abandonSilentSweep();
    }) << QObject::connect(&client, &ZMarviloxDevice::measurementData, q, [this] {
        silenceGuard.start(int(std::max<qint64>(MinimumServedSilenceMs, 2 * lastSweepMs)));
    }) << QObject::connect(&client, &ZNetworkDevice::bytesArrived, q, [this] {
        // A long sweep that comes slowly is no silence: its values are handed on once its lines are whole.
        if (silenceGuard.isActive())
            silenceGuard.start();
    }) << QObject::connect(q, &ZSweepProcessor::sweepFinished, q, [this](const ZSweep &sweep) {
        if (sweep.startTime().isValid() && sweep.stopTime().isValid())
            lastSweepMs = std::max<qint64>(sweep.startTime().msecsTo(sweep.stopTime()), 0);
    }) << QObject::connect(&client, &QObject::destroyed, q, [this] { silenceGuard.stop(); });
}

void ZSweepProcessorPrivate::abandonSilentSweep()
{
    if (!assembly.isSweepRunning() || reader.isReading())
        return;
    abandonSweep();
    emit q->sweepAbandoned(++abandonedSweeps);
}

void ZSweepProcessorPrivate::dropUncoveredImageReference()
{
    const ZSweep reference = corrections.imageReference();
    if (reference.isEmpty())
        return;
    if (assembly.groupStart() < reference.first().frequency
        || q->cache()->frequency(SV::StopFrequency) > reference.last().frequency)
        q->setImageSuppressor(emptyTrace());
}

void ZSweepProcessorPrivate::signalBoundaryChanged()
{
    const bool sweeping = q->device() && q->device()->isSweeping();
    // Begun first, as stopping the device can bring further changes, which must not take it for idle.
    if (boundary.begin(sweeping))
        q->device()->setSweeping(false);
}

void ZSweepProcessor::emitBoundaryChanged()
{
    // A receiver that changes a setting begins the next boundary change, while the device is still paused.
    const bool wasSweeping = d->boundary.wasSweeping();
    emit boundaryChanged();
    if (device())
        device()->resetSweep();
    d->boundary.keepSweeping(wasSweeping);
    d->resumeSweeping();
}

void ZSweepProcessor::cancelBoundaryChange()
{
    if (d->boundary.cancel())
        d->resumeSweeping();
}

void ZSweepProcessorPrivate::resumeSweeping()
{
    if (boundary.wasSweeping() && q->device() && !q->device()->isSweeping())
        q->device()->setSweeping(true);
}
