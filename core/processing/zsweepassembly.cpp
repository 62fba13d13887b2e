/*
 * Assigns each delivered value to its place in a sweep. admit() fills in a sample from the
 * settings of its device, which are cached until their source changes, and decides whether it lies
 * in range. Until synchronizeOn() has met a value exactly at the start frequency,
 * learnFromUnsynchronized() watches for the point where the device wraps. The head then follows
 * the processed sweep, while the raw points are counted separately. Sweep borders are found by
 * comparing frequencies for equality, so values that barely miss an edge have to be moved onto it
 * first.
 */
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

using Settings = ZSweepAssembly::Settings;

/// The cache gives a negative frequency for a bound that it does not know yet.
void replaceUnknownBounds(Settings &settings)
{
    // Two unknown bounds can be equal and so look like the time domain, which is why the flag is
    // taken back along with the replacement.
    if (settings.start < ZFrequency()) {
        settings.start = {};
        settings.timeDomain = false;
    }
    if (settings.stop < ZFrequency()) {
        settings.stop = UnknownStopFrequency;
        settings.timeDomain = false;
    }
}

// Cuts the start down to a whole unit and takes the stop to the next one: 5000.7 to 6000.2 becomes
// 5000 to 6001. A bound up to the threshold stays exact.
void widenCoarseBounds(Settings &settings, const ZMarviloxDevice &device)
{
    settings.coarseStart = settings.start;
    settings.coarseStop = settings.stop;
    if (const float start = device.hzToDevice(settings.start); start > CoarseFrequencyThreshold)
        settings.coarseStart.setValue(qint64(start), settings.unit);
    if (const float stop = device.hzToDevice(settings.stop); stop > CoarseFrequencyThreshold)
        settings.coarseStop.setValue(qint64(stop) + 1, settings.unit);
}

void snapToEdge(Sample &sample, const Settings &settings)
{
    if (ZSweepAssembly::isInRange(sample))
        return;
    // The value is out of range here, so it lies either below the start or above the stop.
    const ZFrequency &edge = sample.frequency < sample.start ? sample.start : sample.stop;
    // With a start of 100 units, 99.995 is moved to 100, while 99.98 stays outside.
    if ((sample.frequency - edge).absFloatValue(settings.unit) < EdgeTolerance && settings.snapsToEdge)
        sample.frequency = edge;
}

void place(Sample &sample, const Settings &settings)
{
    sample.lowFrequency = settings.lowFrequency;
    sample.timeDomain = settings.timeDomain;
    sample.frequency = sample.value.frequency;
    sample.threeAxis = settings.threeAxis;
    // The axis is the distance from the sensor of the X axis. Another sensor gives a number
    // outside 0 to 2, which admit() drops.
    if (sample.threeAxis)
        sample.axis = sample.value.sensor - settings.firstAxisSensor;

    // Frequency, start and stop all become the centre, so a value of the time domain is in range
    // whatever frequency it was delivered with.
    if (sample.timeDomain) {
        sample.value.frequency = sample.frequency = sample.start = sample.stop = settings.centre;
        return;
    }
    // A sweep begins at the exact start, and the widened range would hide a near miss of it.
    sample.start = settings.start;
    sample.stop = settings.stop;
    // With a start of 5000.7 widened to 5000, a value at 5000.695 would pass as in range and never
    // equal the start, so no sweep would begin with it.
    if (sample.frequency < sample.start)
        snapToEdge(sample, settings);
    sample.start = settings.coarseStart;
    sample.stop = settings.coarseStop;
    snapToEdge(sample, settings);
}

} // namespace

ZSweepAssembly::SettingsSource ZSweepAssembly::SettingsSource::of(const ZMarviloxDevice &device)
{
    SettingsSource source;
    source.device = &device;
    source.cache = device.cache();
    source.cacheChanges = source.cache->changeCount();
    source.lowFrequency = device.isDeviceType(MarviloxDeviceType::NF);
    return source;
}

bool ZSweepAssembly::SettingsSource::operator==(const SettingsSource &other) const
{
    return device == other.device && cache == other.cache && cacheChanges == other.cacheChanges
        && lowFrequency == other.lowFrequency;
}

bool ZSweepAssembly::isTimeDomain(const ZMarviloxVariablesCache &cache, const ZFrequency &start, const ZFrequency &stop,
                                  bool lowFrequency)
{
    // A zero span or equal bounds mean the time domain for every device, a receiver configuration
    // above zero only for one that is not low-frequency.
    return cache.frequency(SV::SpanFrequency).isNull() || start == stop
        || (!lowFrequency && cache.value(SV::ReceiverConfiguration) > 0);
}

ZSweepAssembly::Settings ZSweepAssembly::readSettings(const ZMarviloxDevice &device, const SettingsSource &source)
{
    const ZMarviloxVariablesCache &cache = *source.cache;
    Settings settings;
    settings.unit = device.frequencyUnit();
    settings.lowFrequency = source.lowFrequency;
    settings.start = cache.frequency(SV::StartFrequency);
    settings.stop = cache.frequency(SV::StopFrequency);
    settings.timeDomain = isTimeDomain(cache, settings.start, settings.stop, settings.lowFrequency);
    // A server combines the axes itself and sends the magnitudes.
    if (settings.lowFrequency && !device.isDeviceType(MarviloxDeviceType::Network)) {
        const float sensor = cache.value(SV::Sensor);
        // Only sensors below the electric field have three axes; those above the last magnetic one
        // count from the static X sensor.
        settings.threeAxis = cache.value(SV::Dimension) == ThreeDimensions && sensor < float(ZSensor::ElectricField);
        settings.firstAxisSensor = sensor > float(ZSensor::MagneticZ) ? ZSensor::StaticX : ZSensor::MagneticX;
    }

    // Taken before unknown bounds are replaced: a known start with an unknown stop gives a
    // negative span, and then no value is moved onto an edge.
    const ZFrequency span = settings.stop - settings.start;
    replaceUnknownBounds(settings);
    if (settings.timeDomain) {
        // Half the span below the stop: 100 to 200 gives 150. The widened bounds stay unset, as
        // place() does not read them in the time domain.
        settings.centre = settings.stop - span / 2.0;
    } else {
        settings.snapsToEdge = span.floatValue(settings.unit) > 1.0;
        widenCoarseBounds(settings, device);
    }
    return settings;
}

// Reads the settings afresh without the cached ones, and leaves the start at that of the device
// instead of the group. The sample needs a device.
void ZSweepAssembly::readSettings(Sample &sample)
{
    place(sample, readSettings(*sample.device, SettingsSource::of(*sample.device)));
}

/// What admit() takes is one stretch of frequencies: the range, widened by the distance that a value may miss its edges
/// by. So the lowest and the highest frequency of a sweep tell whether all of its values lie in it.
bool ZSweepAssembly::coversSweep(const ZMarviloxDevice &device, const ZSweep &sweep)
{
    if (sweep.isEmpty())
        return true;
    const Settings settings = readSettings(device, SettingsSource::of(device));
    const auto admits = [&settings](const ZMeasurementValue &value) {
        Sample sample;
        sample.value = value;
        place(sample, settings);
        return isInRange(sample);
    };
    const auto [lowest, highest] =
        std::minmax_element(sweep.begin(), sweep.end(), [](const ZMeasurementValue &a, const ZMeasurementValue &b) {
            return a.frequency < b.frequency;
        });
    return admits(*lowest) && admits(*highest);
}

const ZSweepAssembly::Settings &ZSweepAssembly::settingsOf(const ZMarviloxDevice &device)
{
    const SettingsSource source = SettingsSource::of(device);
    if (m_settingsSource != source) {
        // Reading can ask the device, and an answer inside the call changes the count of the cache: the settings
        // are then read again for the next value.
        m_settings = readSettings(device, source);
        // Stores the source as it was before the reading, so a change made during it shows up as a
        // difference at the next call.
        m_settingsSource = source;
    }
    return m_settings;
}

// Has to run before ZCorrectionChain::correct(), which can overwrite the gain that carries the
// distance here. A value of -50 with a distance of 12 gives a companion of -62 dBm.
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
    // Samples still on their way carry the old number, so isCurrent() turns false for them.
    ++m_run;
    m_synchronized = false;
    m_sweepRunning = false;
    m_headPosition = 0;
    m_rawCount = 0;
}

ZSweepAssembly::Admission ZSweepAssembly::admit(Sample &sample, ZMarviloxDevice *device)
{
    sample.device = device;
    if (!sample.device)
        return Admission::Dropped;
    place(sample, settingsOf(*sample.device));
    sample.run = m_run;

    if (sample.axis < AxisX || sample.axis > AxisZ)
        return Admission::Dropped;
    // A switch proxy also passes on what its master measures for the other proxies.
    if (!isInRange(sample) && sample.device->isDeviceType(MarviloxDeviceType::Switch))
        return Admission::Dropped;

    // The checks above used the start of the device. From here on the start is that of the group,
    // which learnFromUnsynchronized() may have moved and with which the borders of sweeps are
    // compared.
    if (!sample.timeDomain)
        sample.start = m_groupStart;
    return isInRange(sample) ? Admission::Admitted : Admission::OutOfRange;
}

bool ZSweepAssembly::synchronizeOn(const Sample &sample)
{
    // A three-axis sweep can only begin with an X value; starting at Y or Z would leave its first
    // point incomplete.
    m_synchronized = sample.axis == AxisX && sample.frequency == sample.start;
    return m_synchronized;
}

bool ZSweepAssembly::learnFromUnsynchronized(const Sample &sample, bool &askForStart)
{
    askForStart = false;
    // Both memories are used up by every call, even one that returns early, so a wrap is only seen
    // between two successive unsynchronized values.
    const ZFrequency lastFrequency = std::exchange(m_lastUnsynchronizedFrequency, {});
    const bool justRestarted = std::exchange(m_resynchronizationPending, false);
    if (m_synchronized || justRestarted)
        return m_synchronized;

    // After 300 and 400, a value at 110 makes 110 the start of the group. The value itself does
    // not pass; sweeps begin when the device comes by 110 again.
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
    // Axes of 3, 4 and 12 give 13. Frequency, sensor and time stamp remain those of the Z value.
    sample.value.value = std::sqrt(x.value * x.value + y.value * y.value + z.value * z.value);
    // A copy, so later changes to the sample do not reach it.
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
        // A head equal to the number of points means a new one at the end. With points at 100, 200
        // and 300, a value at 300 goes to index 2 and one at 400 to index 3.
        m_headPosition = atLastPoint ? points.size() - 1 : points.size();
        return true;
    }

    if (m_headPosition >= points.size())
        return false;
    // The usual case, in which no value was lost, needs no search.
    if (points.at(m_headPosition).frequency == frequency)
        return true;

    // Needs points in ascending order. The search always finds one, because the frequency is below
    // that of the last point here.
    const auto point = std::partition_point(points.begin(), points.end(),
                                            [&](const ZMeasurementValue &p) { return p.frequency < frequency; });
    // A value at 250 between points at 200 and 300 finds 300 and is refused: the device now
    // measures at other frequencies.
    if (point->frequency != frequency)
        return false;
    m_headPosition = int(point - points.begin());
    return true;
}

void ZSweepAssembly::endSweep()
{
    m_headPosition = 0;
    m_sweepRunning = false;
}

void ZSweepAssembly::appendRaw(const ZMeasurementValue &value)
{
    putPoint(m_rawPoints, m_rawCount++, value);
}

void ZSweepAssembly::dropIncompleteRawPoint()
{
    // Of 7 values 6 remain. This fits only raw sweeps of three-axis points, as it would cut others
    // as well.
    m_rawCount -= m_rawCount % AxisCount;
}

ZSweep ZSweepAssembly::takeRawSweep()
{
    // Removes what an earlier, longer sweep left behind the points of this one.
    while (m_rawPoints.size() > m_rawCount)
        m_rawPoints.removeLast();
    m_rawCount = 0;

    ZSweep sweep = m_rawHeader;
    // Assigns only the part of the sweep that holds the points, so the stamped header stays.
    static_cast<ZSweep::Points &>(sweep) = m_rawPoints;
    return sweep;
}
