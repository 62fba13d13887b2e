/*
 * Replaces spurs at configured frequencies by noise, using lists of points kept by device family,
 * sensor and resolution bandwidth. Live values arrive through suppress(), which loads the list for
 * the present bandwidth and writes real signals back through the base class; processSweep() does
 * the same for a finished sweep on a copy. Both rely on examineAt(), which finds the nearest
 * relevant point, feeds the window state and lets it judge. That state carries over from value to
 * value, so values must come in rising frequency.
 */
#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "core/util/zdomutil.h"

#include <QDomDocument>

#include <algorithm>

namespace {

constexpr int MinimumNoiseCount = 3;
constexpr int MinimumSweepLength = 3;

// Whole-number division rounds an odd width down: 5 gives 2.
qint64 halfWidthInHertz(const ZPeakSuppressionCustom::SuppressionPoint &point)
{
    return point.width.absIntValue() / 2;
}

} // namespace

ZPeakSuppressionCustom::ZPeakSuppressionCustom(ZSweepProcessor *processor, QIODevice *device)
    : ZPeakSuppression(processor)
{
    reloadFromFile(device);
}

// Only the processor and the configurations are taken over. The selection, list and window are
// built anew, so a copy does not continue a window that the other is in.
ZPeakSuppressionCustom::ZPeakSuppressionCustom(const ZPeakSuppressionCustom &other)
    : ZPeakSuppression(other.processor())
    , m_configurations(other.m_configurations)
{
    selectConfig();
}

ZPeakSuppressionCustom &ZPeakSuppressionCustom::operator=(const ZPeakSuppressionCustom &other)
{
    m_configurations = other.m_configurations;
    setProcessor(other.processor());
    selectConfig();
    return *this;
}

// On a null device or a failed parse the earlier configurations stay in use and the result is
// false. A document that parses replaces them even if it leaves nothing to suppress, which also
// gives false.
bool ZPeakSuppressionCustom::reloadFromFile(QIODevice *device)
{
    QDomDocument document;
    const bool parsed = device && ZDomUtil::setContent(document, device);
    if (parsed)
        m_configurations = parseConfig(document.documentElement());
    selectConfig();
    return parsed && !isEmpty();
}

void ZPeakSuppressionCustom::selectConfig()
{
    if (isProcessorReady()) {
        const ZMarviloxDevice *device = processor()->device();
        const auto fits = [device](const ConfigKey &key) {
            return device->isDeviceType(key.first)
                && (key.second == AnySensor || float(key.second) == device->cache()->value(SV::Sensor));
        };
        // The first key that fits wins, in the container's order.
        const auto key = std::find_if(m_configurations.keyBegin(), m_configurations.keyEnd(), fits);
        if (key != m_configurations.keyEnd())
            m_selected = *key;
    }
    // Clearing the remembered bandwidth makes the next suppress() load its list from the new
    // selection, even if the bandwidth is the same.
    m_listRbw.reset();
    reset();
}

// Applies the same test as selectConfig() and stops at the first configuration that fits, even if
// all its lists are empty.
QList<ZFrequency> ZPeakSuppressionCustom::resolutionsFor(const ZMarviloxDevice &device) const
{
    for (auto config = m_configurations.cbegin(); config != m_configurations.cend(); ++config) {
        const ConfigKey &key = config.key();
        if (!device.isDeviceType(key.first)
            || (key.second != AnySensor && float(key.second) != device.cache()->value(SV::Sensor)))
            continue;
        QList<ZFrequency> listed;
        for (auto list = config->cbegin(); list != config->cend(); ++list) {
            if (!list->isEmpty())
                listed << list.key();
        }
        return listed;
    }
    return {};
}

void ZPeakSuppressionCustom::reset()
{
    ZPeakSuppression::reset();
    m_window.reset();
    m_window.setLevel(0.0);
    m_lastFrequency = {};
}

void ZPeakSuppressionCustom::suppress(ZMeasurementValue &value)
{
    if (!isProcessorReady() || !m_selected)
        return;
    // A frequency lower than the last one means that a new sweep has begun, as when 430 MHz
    // follows 960 MHz; what was learned at the end of the old one must not be used at its start.
    if (value.frequency < m_lastFrequency)
        reset();

    ZSweepProcessor *owner = processor();
    const ZFrequency span = owner->cache()->frequency(SV::SpanFrequency);
    const ZFrequency rbw = owner->cache()->frequency(SV::ResolutionBandwidth);
    // A bandwidth that is not configured loads an empty list, with which examineAt() leaves each
    // value as it is.
    if (m_listRbw != rbw)
        useList(rbw, m_configurations.value(*m_selected).value(rbw));

    const auto giveBack = [this](int position, double measured) { writeBack(position, measured); };
    if (examineAt(value, owner->currentHeadPos(), span, giveBack))
        value.value = noise(m_selected->second, owner->device()->zeroLevel());
    // Set after examineAt(), whose reset() would otherwise clear it.
    m_lastFrequency = value.frequency;
}

ZSweep ZPeakSuppressionCustom::processSweep(const ZSweep &sweep, const ZFrequency &rbw, MarviloxDeviceType type,
                                            int sensor, float zeroLevel) const
{
    if (sweep.size() < MinimumSweepLength) {
        qCDebug(lcProcessing, "%s early exit: sweep to short", Q_FUNC_INFO);
        return sweep;
    }
    // Type and sensor are looked up exactly as given, without the matching that selectConfig()
    // does.
    const DeviceConfig config = m_configurations.value({type, sensor});
    if (!config.contains(rbw)) {
        qCDebug(lcProcessing, "%s early exit: config does not exist (dev=%d, rbw=%f)", Q_FUNC_INFO, int(type),
                rbw.floatValue());
        return sweep;
    }

    // With a suppressor of its own, no value of this sweep can be written back into the live one.
    ZPeakSuppressionCustom suppressor(nullptr, nullptr);
    suppressor.useList(rbw, config.value(rbw));

    ZSweep result = sweep;
    const ZFrequency span = sweep.last().frequency - sweep.first().frequency;
    const auto writeBack = [&result](int position, double measured) { result[position].value = measured; };
    for (int i = 0; i < sweep.size(); ++i) {
        // Reads from the untouched input, so noise put into the result is never learned as a
        // measured level.
        if (suppressor.examineAt(sweep.at(i), i, span, writeBack))
            result[i].value = suppressor.noise(sensor, zeroLevel);
    }
    return result;
}

// The points must be in rising frequency, as pointFor() searches them by halves. The reach is half
// of the widest window in the list.
void ZPeakSuppressionCustom::useList(const ZFrequency &rbw, const Points &points)
{
    qint64 reach = 0;
    for (const SuppressionPoint &point : points)
        reach = std::max(reach, halfWidthInHertz(point));

    m_listRbw = rbw;
    m_list = points;
    m_listReach.setValue(reach, ZFrequency::Hz);
}

/// The first point whose window holds \a frequency or that lies ahead of it, else the last. Null without points.
const ZPeakSuppressionCustom::SuppressionPoint *ZPeakSuppressionCustom::pointFor(const ZFrequency &frequency) const
{
    if (m_list.isEmpty())
        return nullptr;

    // With widths of 10 and 4 MHz the reach is 5 MHz, so at 100 MHz the points below 95 MHz are
    // skipped at once. Of the rest, one at 96 MHz and 10 MHz wide still holds the frequency, while
    // one at 97 MHz and 4 MHz wide is passed.
    const qint64 lowestInReach = (frequency - m_listReach).wholeHertz();
    const auto isOutOfReach = [&](const SuppressionPoint &point) {
        return point.frequency.wholeHertz() < lowestInReach;
    };
    const auto isNotPassed = [&](const SuppressionPoint &point) {
        return point.frequency >= frequency
            || ((frequency - point.frequency).absIntValue() <= halfWidthInHertz(point) && frequency >= point.width);
    };
    const auto point =
        std::find_if(std::partition_point(m_list.cbegin(), m_list.cend(), isOutOfReach), m_list.cend(), isNotPassed);
    // Beyond the last window the last point is still returned, so that examineAt() can measure the
    // distance to it. The pointer leads into m_list and holds until the next useList().
    return point != m_list.cend() ? &*point : &m_list.constLast();
}

/// Takes in the value at \a position of its sweep and tells whether it is to be replaced.
template <typename WriteBack>
bool ZPeakSuppressionCustom::examineAt(const ZMeasurementValue &value, int position, const ZFrequency &span,
                                       WriteBack writeBack)
{
    const SuppressionPoint *point = pointFor(value.frequency);
    if (!point)
        return false;

    const qint64 distance = (value.frequency - point->frequency).absIntValue();
    const double neighbourhood = ZSpurWindow::NeighbourhoodInWidths * double(point->width.absIntValue());
    // For a point at 100 MHz, 4 MHz wide, 101 MHz is recorded as part of the window, but 102 MHz
    // is not, as the distance must be less than half the width. Outside, a value that ends a peak
    // or lies beyond the neighbourhood resets the state and is not learned; the others beside the
    // spur teach the noise level.
    if (value.frequency > point->width && distance < halfWidthInHertz(*point))
        m_window.record(position, value.value, value.value > m_window.level());
    else if (m_window.isInPeak() || double(distance) > neighbourhood)
        reset();
    else
        m_window.learn(value.value);

    return m_window.judge(value.value, point->maxPeak * signalFactor(), span > point->width, MinimumNoiseCount,
                          writeBack);
}

// Both callers ask for it right after examineAt() returned true, while the window still holds the
// state for that value.
double ZPeakSuppressionCustom::noise(int sensor, double zeroLevel)
{
    // Only the low-frequency analysers name a sensor, and they measure in linear units.
    return sensor >= 0 ? m_window.linearNoise() : m_window.decibelNoise(0.0, zeroLevel);
}
