/*
 * Turns the fields of measurement frames into values and queues them until take() fetches them,
 * oldest first. Both kinds of frame end in the private append(), which replaces the device's time
 * by a stamp unique in the process and works out the height above the noise floor.
 */
#include "core/device/engine/zmeasuredvalues_p.h"

#include "core/device/zgenericmarviloxdevice.h"

#include <algorithm>
#include <atomic>

namespace {

quint32 nextTimestamp(quint32 deviceTime)
{
    // Devices in other threads hand out stamps meanwhile, so the stamp is taken only if no other
    // was taken since it was worked out.
    static std::atomic<quint32> last = 0;
    quint32 previous = last.load(std::memory_order_relaxed);
    quint32 next = 0;
    do {
        // With 500 as the last stamp, a device time of 700 is kept, while 480 becomes 501. A
        // failed exchange loads the newer stamp into previous, so the next round starts from that.
        next = deviceTime > previous ? deviceTime : previous + 1;
    } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return next;
}

int sensorCode(quint16 field)
{
    constexpr quint16 LargestPlainCode = 32000;
    constexpr quint16 CodeMask = 0x7FFF;
    // Codes above 32000 lose their top bit: 32773 becomes 5, while 32001 stays as it is.
    return field > LargestPlainCode ? field & CodeMask : field;
}

} // namespace

void ZMeasuredValues::appendAmplitude(FieldReader fields, double zeroLevel)
{
    // The 64-bit type keeps the product from overflowing: 600000000 steps are 6000000000 Hz, more
    // than 32 bits hold.
    constexpr qint64 HertzPerStep = 10;

    ZMeasurementValue value;
    value.unit = ZUnit::Dbm;
    value.timestamp = fields.next<quint32>();
    value.frequency = ZFrequency(fields.next<quint32>() * HertzPerStep, ZFrequency::Hz);
    const auto floor = fields.next<float>();
    value.value = fields.next<float>();
    append(value, floor, zeroLevel);
}

void ZMeasuredValues::appendPhysical(FieldReader fields, double zeroLevel)
{
    ZMeasurementValue value;
    value.timestamp = fields.next<quint32>();
    const int sensor = sensorCode(fields.next<quint16>());
    value.sensor = quint8(sensor);
    value.unit = quint8(ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(sensor)->id);
    value.frequency = ZFrequency(fields.next<quint32>(), ZFrequency::dHz);
    const auto floor = fields.next<float>();
    value.value = fields.next<float>();
    append(value, floor, zeroLevel);
}

void ZMeasuredValues::append(ZMeasurementValue value, float floor, double zeroLevel)
{
    value.timestamp = nextTimestamp(value.timestamp);
    // A value of -60 with a floor of -95 and a zero level of -90 stands 30 above the higher of the
    // two.
    value.antennaGain = float(value.value) - std::max(float(zeroLevel), floor);
    m_values.push_back(value);
}

int ZMeasuredValues::take(ZMeasurementValue *values, int maxCount)
{
    int count = 0;
    for (; count < maxCount && !m_values.empty(); ++count) {
        values[count] = m_values.front();
        m_values.pop_front();
    }
    return count;
}

void ZMeasuredValues::clear()
{
    m_values.clear();
}
