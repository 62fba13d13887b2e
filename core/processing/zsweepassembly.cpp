#include "core/processing/zsweepassembly_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Sample = ZSweepAssembly::Sample;

constexpr ZFrequency UnknownStopFrequency(10, ZFrequency::GHz);
/// Above this many device units a float is too coarse for a frequency, so the range is widened to whole units.
constexpr float CoarseFrequencyThreshold = 3000.0f;
/// A value that misses the range by less than this many device units counts as lying on its edge.
constexpr double EdgeTolerance = 0.01;

constexpr int AxisCount = int(std::tuple_size_v<ZAxisValues>);

void readRange(Sample &sample)
{
    const ZMarviloxVariablesCache &cache = *sample.device->cache();
    sample.start = cache.frequency(SV::StartFrequency);
    sample.stop = cache.frequency(SV::StopFrequency);
    sample.timeDomain = ZSweepAssembly::isTimeDomain(cache, sample.start, sample.stop, sample.lowFrequency);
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

void snapToEdge(Sample &sample, const ZFrequency &span)
{
    if (ZSweepAssembly::isInRange(sample))
        return;
    const ZFrequency::Unit unit = sample.device->frequencyUnit();
    const ZFrequency &edge = sample.frequency < sample.start ? sample.start : sample.stop;
    if ((sample.frequency - edge).absFloatValue(unit) < EdgeTolerance && span.floatValue(unit) > 1.0)
        sample.frequency = edge;
}

} // namespace

bool ZSweepAssembly::isTimeDomain(const ZMarviloxVariablesCache &cache, const ZFrequency &start, const ZFrequency &stop,
                                  bool lowFrequency)
{
    return cache.frequency(SV::SpanFrequency).isNull() || start == stop
        || (!lowFrequency && cache.value(SV::ReceiverConfiguration) > 0);
}

void ZSweepAssembly::readSettings(Sample &sample)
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

void ZSweepAssembly::extractCompanion(Sample &sample)
{
    const ZMeasurementValue &value = sample.value;
    if (value.antennaGain == 0.0 || !sample.device->isDeviceType(MarviloxDeviceType::HFV4)
        || sample.device->cache()->value(SV::DetectorMode) <= 0)
        return;
    sample.companion = ZMeasurementValue(value.value - value.antennaGain, ZUnit::Dbm, value.frequency, value.timestamp);
    sample.companion.sensor = value.sensor;
}

void ZSweepAssembly::abandonSweep()
{
    ++m_run;
    m_synchronized = false;
    m_sweepRunning = false;
    m_headPosition = 0;
    m_rawCount = 0;
}

ZSweepAssembly::Admission ZSweepAssembly::admit(Sample &sample, ZMarviloxDevice *device) const
{
    sample.device = device;
    if (!sample.device)
        return Admission::Dropped;
    readSettings(sample);
    sample.run = m_run;

    if (sample.axis < AxisX || sample.axis > AxisZ)
        return Admission::Dropped;
    // A switch proxy also passes on what its master measures for the other proxies.
    if (!isInRange(sample) && sample.device->isDeviceType(MarviloxDeviceType::Switch))
        return Admission::Dropped;

    if (!sample.timeDomain)
        sample.start = m_groupStart;
    return isInRange(sample) ? Admission::Admitted : Admission::OutOfRange;
}

bool ZSweepAssembly::synchronizeOn(const Sample &sample)
{
    m_synchronized = sample.axis == AxisX && sample.frequency == sample.start;
    return m_synchronized;
}

bool ZSweepAssembly::learnFromUnsynchronized(const Sample &sample, bool &askForStart)
{
    askForStart = false;
    const ZFrequency lastFrequency = std::exchange(m_lastUnsynchronizedFrequency, {});
    const bool justRestarted = std::exchange(m_resynchronizationPending, false);
    if (m_synchronized || justRestarted)
        return m_synchronized;

    if (sample.frequency < lastFrequency) {
        // The device has wrapped without hitting the start frequency, so this is where its sweeps begin.
        m_groupStart = sample.frequency;
    } else {
        m_lastUnsynchronizedFrequency = sample.frequency;
        askForStart = !sample.device->isDeviceType(MarviloxDeviceType::Network);
    }
    return false;
}

bool ZSweepAssembly::combineAxis(Sample &sample)
{
    m_axisValues[size_t(sample.axis)] = sample.value;
    if (sample.axis != AxisZ)
        return false;

    const auto &[x, y, z] = m_axisValues;
    sample.value.value = std::sqrt(x.value * x.value + y.value * y.value + z.value * z.value);
    m_axisMagnitude = sample.value;
    return true;
}

void ZSweepAssembly::startSweep()
{
    m_sweepRunning = true;
    m_sweepTimer.start();
}

bool ZSweepAssembly::moveHeadTo(const ZFrequency &frequency, const ZSweep &points, bool learning)
{
    if (learning || points.isEmpty() || frequency >= points.last().frequency) {
        const bool atLastPoint = !points.isEmpty() && frequency == points.last().frequency;
        m_headPosition = atLastPoint ? points.size() - 1 : points.size();
        return true;
    }

    if (m_headPosition >= points.size())
        return false;
    if (points.at(m_headPosition).frequency == frequency)
        return true;

    const auto point = std::partition_point(points.begin(), points.end(),
                                            [&](const ZMeasurementValue &p) { return p.frequency < frequency; });
    if (point->frequency != frequency)
        return false;
    m_headPosition = int(point - points.begin());
    return true;
}

void ZSweepAssembly::finishSweep()
{
    m_headPosition = 0;
    m_sweepRunning = false;
    m_sweepTime = int(m_sweepTimer.elapsed());
}

void ZSweepAssembly::appendRaw(const ZMeasurementValue &value)
{
    putPoint(m_rawPoints, m_rawCount++, value);
}

void ZSweepAssembly::dropIncompleteRawPoint()
{
    m_rawCount -= m_rawCount % AxisCount;
}

ZSweep &ZSweepAssembly::restartRawSweep()
{
    m_rawCount = 0;
    return m_rawHeader;
}

ZSweep ZSweepAssembly::takeRawSweep()
{
    while (m_rawPoints.size() > m_rawCount)
        m_rawPoints.removeLast();
    m_rawCount = 0;

    ZSweep sweep = m_rawHeader;
    static_cast<ZSweep::Points &>(sweep) = m_rawPoints;
    return sweep;
}
