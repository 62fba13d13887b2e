/*
 * Simulates a device from a table of variable values and a buffer of measurements. The play
 * functions turn levels into points with sweepOf() and pass them to deliver(), which signals
 * listeners to fetch them with readData(). Writing a variable updates the table, then announces
 * the change through the base class, so the next sweep follows the new range or sensor. Reads and
 * writes are logged until forgetCalls().
 */
#include "tests/support/scripteddevice.h"

#include <algorithm>

namespace {

constexpr vid_t RangeVariables[] = {SV::StartFrequency, SV::StopFrequency, SV::CenterFrequency, SV::SpanFrequency};

} // namespace

ScriptedDevice::ScriptedDevice(MarviloxDeviceType family, QObject *parent)
    : ZGenericMarviloxDevice(nullptr, parent, family, false)
{
    // The zeros come first, as the assignments after them must win. The range then gets its centre
    // of 950 and span of 100 from start and stop, before all values are announced as read.
    for (const vid_t vid : variables())
        m_values[vid] = 0.0f;
    m_values[SV::ResolutionBandwidth] = m_values[SV::VideoBandwidth] = 2.0f;
    m_values[SV::StartFrequency] = 900.0f;
    m_values[SV::StopFrequency] = 1000.0f;
    keepRangeConsistent(SV::StopFrequency);

    for (const vid_t vid : m_values.keys())
        ZMarviloxDevice::emitVariableRead(vid, m_values.value(vid));
}

void ScriptedDevice::setRange(const ZFrequency &start, const ZFrequency &stop)
{
    setVariable(SV::StartFrequency, hzToDevice(start));
    setVariable(SV::StopFrequency, hzToDevice(stop));
}

ZSweep ScriptedDevice::sweepOf(const Levels &levels) const
{
    const ZFrequency start = deviceToHz(m_values.value(SV::StartFrequency));
    const qint64 span = (deviceToHz(m_values.value(SV::StopFrequency)) - start).wholeHertz();
    // At least one step, so that a single level lands on the start instead of dividing by zero.
    // Multiplying before dividing keeps the last point exactly on the stop: four levels over 100
    // Hz lie at 0, 33, 66 and 100.
    const int steps = std::max(levels.size() - 1, 1);

    ZSweep sweep;
    for (int i = 0; i < levels.size(); ++i) {
        ZMeasurementValue value(levels[i], quint8(measureUnit()->id),
                                start + ZFrequency(span * i / steps, ZFrequency::Hz));
        if (isDeviceType(MarviloxDeviceType::NF))
            value.sensor = quint8(m_values.value(SV::Sensor));
        sweep.append(value);
    }
    return sweep;
}

void ScriptedDevice::deliver(const ZSweep::Points &values)
{
    // Drops what has been read and keeps the rest: with 3 of 5 values read, the remaining 2 come
    // before the new ones. The buffer must be complete before the signal, as a listener may read
    // during it.
    m_buffer = m_buffer.mid(m_readPosition) + values;
    m_readPosition = 0;
    emit measurementData();
}

void ScriptedDevice::play(const Levels &levels)
{
    deliver(sweepOf(levels));
}

void ScriptedDevice::playFinished(const Levels &levels)
{
    ZSweep sweep = sweepOf(levels);
    // Needs at least one level, as an empty sweep has no first value.
    sweep.append(sweep.constFirst());
    deliver(sweep);
}

void ScriptedDevice::playAxes(const Levels &x, const Levels &y, const Levels &z)
{
    const int firstSensor = ZSensor::isStatic(int(m_values.value(SV::Sensor))) ? ZSensor::StaticX : ZSensor::MagneticX;
    const QList<ZSweep> axes = {sweepOf(x), sweepOf(y), sweepOf(z)};

    ZSweep::Points values;
    // The values are interleaved as x, y, z for each point, with sensor codes counted up from the
    // first axis. The length of x sets the number of points, so y and z must be at least as long.
    for (int i = 0; i < x.size(); ++i) {
        for (int axis = 0; axis < axes.size(); ++axis) {
            values.append(axes[axis].at(i));
            values.last().sensor = quint8(firstSensor + axis);
        }
    }
    deliver(values);
}

void ScriptedDevice::forgetCalls()
{
    m_reads.clear();
    m_writes.clear();
    m_sweepResets = 0;
}

const emu_entry *ScriptedDevice::measureUnit() const
{
    // For NF the unit depends on the sensor variable, so writing that changes the unit of later
    // sweeps.
    return isDeviceType(MarviloxDeviceType::NF) ? NFsensorIndex2MeasureUnit(int(m_values.value(SV::Sensor)))
                                                : emu_find(ZUnit::Dbm);
}

int ScriptedDevice::readData(ZMeasurementValue *values, int maxCount)
{
    // Returns 0 once the buffer is used up, which tells a reading loop to stop.
    const int count = std::min(maxCount, m_buffer.size() - m_readPosition);
    std::copy_n(m_buffer.cbegin() + m_readPosition, count, values);
    m_readPosition += count;
    return count;
}

void ScriptedDevice::getVariable(vid_t vid)
{
    // The request is noted even when no answer follows.
    m_reads.append(vid);
    if (m_answering)
        ZMarviloxDevice::emitVariableRead(vid, m_values.value(vid, UnknownVariableValue));
}

float ScriptedDevice::getVariable(vid_t vid, int)
{
    getVariable(vid);
    // The timeout is ignored: the value is there at once, or the unknown value stands for a device
    // that stays silent.
    return m_answering ? m_values.value(vid, UnknownVariableValue) : UnknownVariableValue;
}

void ScriptedDevice::setVariable(vid_t vid, float value)
{
    m_writes.append({vid, value});
    // The table is brought up to date before any signal, so that a listener asking back gets the
    // new values.
    m_values[vid] = value;
    keepRangeConsistent(vid);
    ZMarviloxDevice::emitVariableWritten(vid, value);

    // The cache has dropped the rest of the range. Refilling it now keeps the next values from being held back.
    if (std::count(std::begin(RangeVariables), std::end(RangeVariables), vid) > 0) {
        for (const vid_t dependent : RangeVariables)
            ZMarviloxDevice::emitVariableRead(dependent, m_values.value(dependent));
    }
}

bool ScriptedDevice::isDeviceType(MarviloxDeviceType type) const
{
    // The pretended type is added to those of the real family and does not replace them.
    return type == m_kind || ZGenericMarviloxDevice::isDeviceType(type);
}

// Start and stop determine centre and span, or the other way round, depending on which was
// written. From 900 to 1000, a span of 50 gives 925 to 975, while a start of 800 gives a span of
// 200 around 900.
void ScriptedDevice::keepRangeConsistent(vid_t written)
{
    float &start = m_values[SV::StartFrequency];
    float &stop = m_values[SV::StopFrequency];
    float &centre = m_values[SV::CenterFrequency];
    float &span = m_values[SV::SpanFrequency];
    if (written == SV::StartFrequency || written == SV::StopFrequency) {
        span = stop - start;
        centre = start + span / 2;
    } else if (written == SV::CenterFrequency || written == SV::SpanFrequency) {
        start = centre - span / 2;
        stop = centre + span / 2;
    }
}

namespace {

template <typename Points>
ScriptedDevice::Levels levelsIn(const Points &points)
{
    ScriptedDevice::Levels levels;
    for (const ZMeasurementValue &point : points)
        levels.append(point.value);
    return levels;
}

} // namespace

ScriptedDevice::Levels levelsOf(const ZSweep::Points &points)
{
    return levelsIn(points);
}

ScriptedDevice::Levels levelsOf(const QList<ZMeasurementValue> &points)
{
    return levelsIn(points);
}
