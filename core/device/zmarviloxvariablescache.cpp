/*
 * Remembers the variable values of the current device and asks the device for those it lacks. A
 * lookup returns at once, with UnknownVariableValue if need be; the answer arrives later through
 * the variableRead signal, is stored and announced by variableChanged. Written values take the
 * same path but first drop the range values they make stale. Each change of the contents or
 * cancelled query also raises a change counter.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/zmarviloxdevice.h"

namespace {

ZFrequency bandwidthAt(const QList<rbwsetup> &bandwidths, float position)
{
    // A position outside the list gives the frequency of a default-constructed entry instead of
    // failing.
    return bandwidths.value(variableToInt(position)).frequency;
}

} // namespace

ZMarviloxVariablesCache::ZMarviloxVariablesCache(QObject *parent)
    : QObject(parent)
{
}

float ZMarviloxVariablesCache::value(vid_t vid) const
{
    if (const auto cached = m_values.constFind(vid); cached != m_values.cend())
        return *cached;

    if (!m_pending.contains(vid) && device()) {
        // Marked before the request goes out, since store() removes the mark: an answer arriving
        // inside getVariable() would otherwise leave it set, and the variable would not be
        // requested again.
        m_pending.insert(vid);
        device()->getVariable(vid);
    }
    // Looks again, in case the answer has already come in during the call.
    return cachedValue(vid);
}

ZFrequency ZMarviloxVariablesCache::frequency(vid_t vid) const
{
    if (!device()) {
        qCDebug(lcDevice, "%s ERROR: missing device", Q_FUNC_INFO);
        return {};
    }

    switch (vid) {
    case SV::ResolutionBandwidth:
        return bandwidthAt(device()->resolutionBandwidths(), value(vid));
    case SV::VideoBandwidth:
        return bandwidthAt(device()->videoBandwidths(), value(vid));
    default:
        return device()->deviceToHz(value(vid));
    }
}

bool ZMarviloxVariablesCache::isListedBandwidth(vid_t vid) const
{
    if (vid != SV::ResolutionBandwidth && vid != SV::VideoBandwidth)
        return true;
    if (!device())
        return false;
    const int count = int(vid == SV::ResolutionBandwidth ? device()->resolutionBandwidths().size()
                                                         : device()->videoBandwidths().size());
    // With 5 bandwidths, positions 0 and 4 are listed, -1 and 5 are not. A value not cached yet is
    // requested here too.
    const float position = value(vid);
    return position >= 0 && position < float(count);
}

bool ZMarviloxVariablesCache::hasValue(vid_t vid) const
{
    return m_values.contains(vid);
}

void ZMarviloxVariablesCache::cancelQuery(vid_t vid)
{
    ++m_changeCount;
    // Lets the next value() call send a new request; a cached value stays.
    m_pending.remove(vid);
}

void ZMarviloxVariablesCache::clear()
{
    ++m_changeCount;
    m_values.clear();
    m_pending.clear();
}

void ZMarviloxVariablesCache::invalidate(vid_t vid)
{
    ++m_changeCount;
    // Leaves a pending mark alone, so a request already under way still supplies the new value. No
    // signal is sent.
    m_values.remove(vid);
}

void ZMarviloxVariablesCache::variableWritten(vid_t vid, float value)
{
    // Has to come before store(), because it compares the written value with the old cached one.
    dropStaleRange(vid, value);
    store(vid, value);
}

void ZMarviloxVariablesCache::variableRead(vid_t vid, float value)
{
    store(vid, value);
}

void ZMarviloxVariablesCache::deviceChanged(ZMarviloxDevice *previous, ZMarviloxDevice *current)
{
    // Values and pending marks belong to the previous device. They go without a variableChanged
    // signal.
    clear();
    if (previous)
        previous->disconnect(this);
    if (current) {
        connect(current, &ZMarviloxDevice::variableWritten, this, &ZMarviloxVariablesCache::variableWritten);
        connect(current, &ZMarviloxDevice::variableRead, this, &ZMarviloxVariablesCache::variableRead);
    }
}

float ZMarviloxVariablesCache::cachedValue(vid_t vid) const
{
    return m_values.value(vid, UnknownVariableValue);
}

void ZMarviloxVariablesCache::store(vid_t vid, float value)
{
    // Read before the insert overwrites it; for a first value this is UnknownVariableValue.
    const float previous = cachedValue(vid);
    ++m_changeCount;
    m_values.insert(vid, value);
    m_pending.remove(vid);
    if (previous != value)
        emit variableChanged(vid, previous, value);
}

// Start and stop, and centre and span, are two descriptions of one range. The analyser also moves
// one bound when the other is set beyond it.
void ZMarviloxVariablesCache::dropStaleRange(vid_t vid, float written)
{
    const bool changed = cachedValue(vid) != written;
    if (changed && (vid == SV::CenterFrequency || vid == SV::SpanFrequency)) {
        invalidate(SV::StartFrequency);
        invalidate(SV::StopFrequency);
    }
    if (changed && (vid == SV::StartFrequency || vid == SV::StopFrequency)) {
        invalidate(SV::CenterFrequency);
        invalidate(SV::SpanFrequency);
    }

    // With a cached start of 5, writing a stop of 4 drops the start, and writing 6 keeps it. A
    // start that is not cached is requested by value().
    if (vid == SV::StopFrequency && written <= value(SV::StartFrequency))
        invalidate(SV::StartFrequency);
    if (vid == SV::StartFrequency && written >= value(SV::StopFrequency))
        invalidate(SV::StopFrequency);
}

#include "moc_zmarviloxvariablescache.cpp"
