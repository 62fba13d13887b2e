// Reading and writing variables. The analyser's replies name no variable: each answers the oldest
// request of its kind.

#include "core/device/engine/zgenericmarviloxdevice_p.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/util/zwait.h"
#include "core/zmarviloxlogging_p.h"

#include <algorithm>
#include <cmath>

using namespace MarviloxProtocol;

namespace {

constexpr int WaitPerPendingSetMs = 50;

/// Without a limit, every write to an unplugged analyser would block for longer than the last.
constexpr int MaxPendingSetsWaitedFor = 10;

bool isBandwidth(vid_t vid)
{
    return vid == SV::ResolutionBandwidth || vid == SV::VideoBandwidth;
}

// High frequencies come back from the analyser a few steps of a float off the whole number.
float withoutRoundingNoise(vid_t vid, float value)
{
    // Near 6000 one step of a float is about 0.0005, so the tolerance covers four steps: 5999.999
    // becomes 6000, while 5999.99 stays as it is.
    constexpr float LowestNoisyFrequency = 5000.0F;
    constexpr double Tolerance = 0.002;

    const device_variable_desc *descriptor = find_vardesc(vid);
    if (!descriptor || !descriptor->hasFlag(device_variable_desc::Frequency) || value <= LowestNoisyFrequency)
        return value;
    const float whole = std::round(value);
    return std::abs(whole - value) <= Tolerance ? whole : value;
}

} // namespace

// A cached value is announced before this call returns. Otherwise one request is enough for
// several callers: while a read is under way no second one is sent. A failed write leaves no entry
// behind, as no reply would ever match it.
void ZGenericMarviloxDevice::getVariable(vid_t vid)
{
    if (cache()->hasValue(vid))
        d->announceRead(vid, cache()->value(vid));
    else if (!d->requests.isReading(vid) && d->link.write(getVariableRequest(vid)))
        d->requests.addRead(vid);
}

float ZGenericMarviloxDevice::getVariable(vid_t vid, int timeoutMs)
{
    if (cache()->hasValue(vid))
        return cache()->value(vid);

    getVariable(vid);
    // Nothing is under way if the request could not be written, and waiting would only use up the
    // time.
    if (!d->requests.isReading(vid))
        return UnknownVariableValue;

    const QPointer<ZGenericMarviloxDevice> self = this;
    GetVarWaitToken token(vid);
    connect(this, &QObject::destroyed, &token.loop, &QEventLoop::quit);
    d->requests.addWait(&token);
    ZWait::run(token.loop, timeoutMs, QEventLoop::ExcludeUserInputEvents);
    // The token lives on this stack frame and must leave the list before the return, unless the
    // device and its list were destroyed during the wait.
    if (self)
        d->requests.removeWait(&token);
    return token.value;
}

// A refused read is completed too, with the failure value, so that waiting callers do not sit out
// their full time.
void ZGenericMarviloxDevicePrivate::handleGetReply(FieldReader fields)
{
    const std::optional<vid_t> vid = requests.takeOldestRead();
    if (!vid) {
        q->raiseError(MarviloxError::UnexpectedReply);
        return;
    }
    const bool ok = fields.next<quint8>() == StatusOk;
    completeGet(*vid, ok ? withoutRoundingNoise(*vid, fields.next<float>()) : UnknownVariableValue);
}

void ZGenericMarviloxDevicePrivate::handleEmulatorGetReply(FieldReader fields)
{
    fields.next<quint8>(); // The emulator reports a failure by the value.
    const auto vid = fields.next<vid_t>();
    // This reply names its variable, so it is matched by that and not by order. One that nobody
    // asked for is dropped without an error.
    if (requests.takeRead(vid))
        completeGet(vid, fields.next<float>());
}

void ZGenericMarviloxDevicePrivate::completeGet(vid_t vid, float wireValue)
{
    requests.answerWaits(vid, fromWireValue(vid, wireValue));
    // The unconverted value is passed on because emitVariableRead() converts it itself; a
    // bandwidth must not be converted twice.
    q->emitVariableRead(vid, wireValue);
}

void ZGenericMarviloxDevice::emitVariableRead(vid_t vid, float value)
{
    d->announceRead(vid, d->fromWireValue(vid, value));
}

void ZGenericMarviloxDevicePrivate::announceRead(vid_t vid, float value)
{
    // While the family is being detected, the probe may keep the value, and then no signal goes
    // out. Otherwise the unit is updated first, so that slots already see the one that fits.
    if (!advanceTypeProbe(vid, value))
        return;
    followSensor(vid, value);
    q->ZMarviloxDevice::emitVariableRead(vid, value);
}

void ZGenericMarviloxDevice::setVariable(vid_t vid, float value)
{
    // The old value goes first, so a read made before the confirmation asks the analyser instead
    // of returning what is about to be replaced.
    cache()->invalidate(vid);
    const float sent = d->keptInRange(vid, d->toWireValue(vid, value));
    d->followSensor(vid, sent);
    if (!io())
        return;

    // Gives outstanding replies time to come in before another write is added: 3 unanswered writes
    // wait up to 150 ms, 10 or more up to 500 ms.
    if (const int unanswered = d->requests.unansweredWrites(); unanswered > 0)
        d->link.waitForInput(WaitPerPendingSetMs * std::min(unanswered, MaxPendingSetsWaitedFor));

    if (d->link.write(setVariableRequest(vid, sent)))
        d->requests.addWrite({vid, sent, isSweeping()});
    else
        qCDebug(lcDevice, "%s: failed write to USB", Q_FUNC_INFO);
}

void ZGenericMarviloxDevicePrivate::handleSetReply(FieldReader fields)
{
    const std::optional<PendingSet> request = requests.takeOldestWrite();
    if (!request) {
        q->raiseError(MarviloxError::UnexpectedReply);
        return;
    }
    // A positive status is not enough: a variable that the selected family does not have counts as
    // refused.
    if (fields.next<quint8>() == StatusOk && q->hasVariable(request->vid))
        q->emitVariableWritten(request->vid, request->value);
    else
        refuseSet(*request);
}

void ZGenericMarviloxDevicePrivate::handleEmulatorSetReply(FieldReader fields)
{
    fields.next<quint8>(); // The emulator refuses nothing.
    const auto vid = fields.next<vid_t>();
    const auto value = fields.next<float>();
    // Matching by value as well keeps two writes to the same variable apart.
    if (requests.takeWrite(vid, value))
        q->emitVariableWritten(vid, value);
}

void ZGenericMarviloxDevicePrivate::refuseSet(const PendingSet &request)
{
    const QPointer<ZGenericMarviloxDevice> device = q;
    // The sweep state was changed when the write was sent and goes back to the stored one, unless
    // the requests have passed that state on. The base class is called directly, so that no new
    // write is sent. Its signals may delete the device, hence the guard.
    if (request.vid == SV::UsbMeasurementData && !requests.passOnSweepState(request)
        && q->isSweeping() != request.wasSweeping)
        q->ZMarviloxDevice::setSweeping(request.wasSweeping);

    if (device)
        device->emitVariableWritten(request.vid, UnknownVariableValue);

    // The cache has just stored the failure value; the analyser still has its earlier one.
    if (!device)
        return;
    device->cache()->invalidate(request.vid);

    // The unit followed the sensor when it was written. The answer brings the true one back.
    if (request.vid == SV::Sensor && device->isDeviceType(MarviloxDeviceType::NF))
        device->getVariable(SV::Sensor);
}

void ZGenericMarviloxDevice::emitVariableWritten(vid_t vid, float value)
{
    // The answer to an earlier read may have brought the old sensor's unit back since the write was sent.
    if (value != UnknownVariableValue)
        d->followSensor(vid, value);
    ZMarviloxDevice::emitVariableWritten(vid, d->fromWireValue(vid, value));
}

float ZGenericMarviloxDevicePrivate::toWireValue(vid_t vid, float value) const
{
    // The extended-range models have no sensor but the analog input.
    if (vid == SV::Sensor && q->isDeviceType(MarviloxDeviceType::NF)
        && q->isDeviceType(MarviloxDeviceType::ExtendedRange))
        return ZSensor::Analog;
    // HFV4 has to be tested before HF, which is true for it as well. For HF the index is limited
    // to the last bandwidth: with 5 of them, 7 becomes 4.
    if (isBandwidth(vid) && q->isDeviceType(MarviloxDeviceType::HFV4))
        return float(BandwidthIndex::toWireValue(variableToInt(value)));
    if (isBandwidth(vid) && q->isDeviceType(MarviloxDeviceType::HF))
        return float(std::min(variableToInt(value), family.bandwidths().size() - 1));
    return value;
}

float ZGenericMarviloxDevicePrivate::fromWireValue(vid_t vid, float value) const
{
    // The failure value must pass unchanged, or the conversion could turn it into a valid position
    // in the list.
    if (!isBandwidth(vid) || !q->isDeviceType(MarviloxDeviceType::HFV4) || value == UnknownVariableValue)
        return value;
    return float(std::max(0, BandwidthIndex::toPosition(variableToInt(value))));
}

float ZGenericMarviloxDevicePrivate::keptInRange(vid_t vid, float value) const
{
    const ZFrequency minimum = q->minimumDeviceFrequency();
    const ZFrequency maximum = q->maximumDeviceFrequency();

    if (vid == SV::StartFrequency)
        return std::max(value, q->hzToDevice(minimum));
    if (vid == SV::StopFrequency)
        return std::min(value, q->hzToDevice(maximum));

    // The centre moves until the span fits. With a range of 10 to 6000 MHz and a span of 100, a
    // centre of 5980 would reach 6030, so 5950 is sent. Without a known span it is left alone.
    if (const auto span = knownFrequency(SV::SpanFrequency); span && vid == SV::CenterFrequency) {
        const ZFrequency centre = q->deviceToHz(value);
        const ZFrequency half = *span / 2.0;
        if (centre - half < minimum)
            return q->hzToDevice(minimum + half);
        if (centre + half > maximum)
            return q->hzToDevice(maximum - half);
    }
    if (const auto centre = knownFrequency(SV::CenterFrequency); centre && vid == SV::SpanFrequency) {
        // Here the centre stays and the span shrinks to twice the distance to the nearer limit: in
        // that range, a centre of 5980 leaves 20 MHz, so a span of 100 becomes 40. A centre
        // outside the range gives a negative distance and leaves the span unchanged.
        const ZFrequency room = std::min(*centre - minimum, maximum - *centre);
        if (room >= ZFrequency() && q->deviceToHz(value) / 2.0 > room)
            return 2 * q->hzToDevice(room);
    }
    return value;
}

std::optional<ZFrequency> ZGenericMarviloxDevicePrivate::knownFrequency(vid_t vid) const
{
    const ZMarviloxVariablesCache *cache = q->cache();
    // A negative cached value does not count as a frequency, so the limits that depend on it are
    // not applied.
    if (!cache->hasValue(vid) || cache->value(vid) < 0.0F)
        return std::nullopt;
    return cache->frequency(vid);
}

void ZGenericMarviloxDevicePrivate::forgetRequests()
{
    // The cache is told as well, so that it does not go on expecting answers to requests that no
    // longer exist.
    for (const vid_t vid : requests.clear())
        q->cache()->cancelQuery(vid);
}
