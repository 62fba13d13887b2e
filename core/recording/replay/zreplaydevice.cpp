#include "core/recording/replay/zreplaydevice.h"

#include "core/device/zmarviloxfamilies.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/recording/tdr/ztdrformat_p.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

using namespace ZTdrFormat;

namespace {

constexpr int ChipIndex = 42;
constexpr float DefaultStopFrequency = 30000.0F; // In the device's unit.
/// How far, as a part of the span, the centre and span that a recording names may lie from its start and stop.
constexpr float MaxRangeDisagreement = 0.1F;
constexpr float RangeRounding = 1e-5F;
constexpr vid_t RangeVariables[] = {SV::StartFrequency, SV::StopFrequency, SV::CenterFrequency, SV::SpanFrequency};

} // namespace

ZReplayDevice::ZReplayDevice(const ZTdrDocument *document, QObject *parent)
    : ZStandInDevice(parent)
    , m_metadata(document->recordingMetadata())
{
    const QMap<QString, QString> settings = document->settings();
    createDevice(settings.value(Setting::Class).trimmed(), document->variables(),
                 settings.value(Setting::Options).toUShort(nullptr, Setting::OptionsBase),
                 document->deviceInformation(),
                 ZFrequency(settings.value(Setting::CalibratedFrequencyMax).toULongLong(), ZFrequency::Hz));
}

bool ZReplayDevice::isPlayed(const QString &name, double value)
{
    using Desc = device_variable_desc;
    const Desc *descriptor = find_vardesc(name.toLatin1().constData());
    const bool takesWholeNumbers =
        descriptor && (descriptor->flags & (Desc::Bandwidth | Desc::Switch | Desc::Enumerated)) != 0;
    return !takesWholeNumbers || value == std::floor(value);
}

ZReplayDevice::ZReplayDevice(const QString &className, const QMap<QString, double> &variables, quint16 options,
                             const QStringList &information, const ZFrequency &calibratedMaximum, QObject *parent)
    : ZStandInDevice(parent)
{
    createDevice(className, variables, options, information, calibratedMaximum);
}

void ZReplayDevice::createDevice(const QString &className, const QMap<QString, double> &variables, quint16 options,
                                 const QStringList &information, const ZFrequency &calibratedMaximum)
{
    m_template = createTemplateDevice(className, this);
    m_variables = m_template->variables();
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (!m_variables.contains(it.key()))
            continue;
        const vid_t vid = m_variables.value(it.key());
        const bool ofRange =
            std::find(std::begin(RangeVariables), std::end(RangeVariables), vid) != std::end(RangeVariables);
        if (ofRange)
            m_recordedRange.insert(vid, float(it.value()));
        // An analyser that did not know a value of its range gave UnknownVariableValue, which is no frequency: the
        // range is completed from the others, as where the recording holds none. Kept, it was a report's empty start
        // and a centre that the marker there found no level at.
        if (ofRange && float(it.value()) == UnknownVariableValue)
            continue;
        if (isPlayed(it.key(), it.value()))
            m_values.insert(vid, float(it.value()));
    }
    completeRange();

    m_information = information;
    m_options = options;
    m_calibratedMaximum = calibratedMaximum;

    m_chip = m_template->chipinfo();
    m_chip.index = ChipIndex;
    m_chip.serial = QStringLiteral("replay");
    // Reports name the analyser by it, so it is the recorded model alone; a recording without one leaves it empty.
    m_chip.description = information.value(MarviloxInfo::Model);
}

/// A recording may hold only two of the four values of its range; the views and panels read all four, and a missing
/// one would read as UnknownVariableValue.
void ZReplayDevice::completeRange()
{
    const auto has = [this](vid_t vid) { return m_values.contains(vid); };
    if (has(SV::StartFrequency) && has(SV::StopFrequency)) {
        const float start = m_values.value(SV::StartFrequency);
        const float stop = m_values.value(SV::StopFrequency);
        if (!has(SV::CenterFrequency))
            m_values.insert(SV::CenterFrequency, (start + stop) / 2);
        if (!has(SV::SpanFrequency))
            m_values.insert(SV::SpanFrequency, stop - start);
    } else if (has(SV::CenterFrequency) && has(SV::SpanFrequency)) {
        const float center = m_values.value(SV::CenterFrequency);
        const float halfSpan = m_values.value(SV::SpanFrequency) / 2;
        if (!has(SV::StartFrequency))
            m_values.insert(SV::StartFrequency, center - halfSpan);
        if (!has(SV::StopFrequency))
            m_values.insert(SV::StopFrequency, center + halfSpan);
    }
}

bool ZReplayDevice::completeRangeFrom(const ZSweep &first)
{
    if (first.isEmpty())
        return false;
    const auto [lowest, highest] = std::minmax_element(first.cbegin(), first.cend(), frequencyLessThan);
    if (lowest->frequency == highest->frequency)
        return false; // In the time domain, which has no range.
    const float lowestValue = hzToDevice(lowest->frequency);
    const float highestValue = hzToDevice(highest->frequency);
    if (settleRecordedRange(lowestValue, highestValue))
        return true;

    const bool hasStart = m_values.contains(SV::StartFrequency);
    const bool hasStop = m_values.contains(SV::StopFrequency);
    if (!hasStart || !hasStop) {
        if (!hasStart)
            m_values.insert(SV::StartFrequency, lowestValue);
        if (!hasStop)
            m_values.insert(SV::StopFrequency, highestValue);
        m_values.remove(SV::CenterFrequency);
        m_values.remove(SV::SpanFrequency);
        completeRange();
    }
    return settleCompletedRange(lowestValue, highestValue);
}

/// The recorded value of @p vid, of the start, stop, centre and span frequency; NaN where the recording holds none, or
/// the analyser did not know it (UnknownVariableValue), which is no frequency of a range either way.
float ZReplayDevice::recordedBound(vid_t vid) const
{
    const float value = m_recordedRange.value(vid, qQNaN());
    return value == UnknownVariableValue ? qQNaN() : value;
}

bool ZReplayDevice::recordsWholeRange() const
{
    return std::all_of(std::begin(RangeVariables), std::end(RangeVariables),
                       [this](vid_t vid) { return !std::isnan(recordedBound(vid)); });
}

/**
 * Where the recording lacks a value of its range, the range was completed from the values it holds, or from the first
 * sweep: a garbled digit in one of them then went unseen (a stop of 9650 beside a centre of 920 and a span of 90 gave
 * 875 to 9650 MHz, which the sweeps fill a hundredth of, and a report's span of 8.775 GHz). Each value that the
 * recording holds must agree with the completed range, as the four of a whole head must agree. Where one does not,
 * the range that two of them name (a start and a stop, a centre and a span, an end and the centre or the span) that
 * holds the sweep from @p lowest to @p highest, or is the nearest to it, holds; where none holds it, the sweep gives
 * the range. Returns whether the range was so settled.
 */
bool ZReplayDevice::settleCompletedRange(float lowest, float highest)
{
    using Range = std::pair<float, float>;
    const float start = m_values.value(SV::StartFrequency);
    const float stop = m_values.value(SV::StopFrequency);

    const float recordedStart = recordedBound(SV::StartFrequency);
    const float recordedStop = recordedBound(SV::StopFrequency);
    const float recordedCenter = recordedBound(SV::CenterFrequency);
    const float recordedSpan = recordedBound(SV::SpanFrequency);
    // Beyond what an analyser's own rounding to its steps can part them by.
    const auto agreesWithRecorded = [&](const Range &range) {
        const float width = range.second - range.first;
        const float tolerance = MaxRangeDisagreement * std::max(width, std::isnan(recordedSpan) ? 0 : recordedSpan);
        const auto agrees = [tolerance](float recorded, float completed) {
            return std::isnan(recorded) || std::abs(recorded - completed) <= tolerance;
        };
        return width > 0 && agrees(recordedStart, range.first) && agrees(recordedStop, range.second)
            && agrees(recordedCenter, (range.first + range.second) / 2) && agrees(recordedSpan, width);
    };
    // A range completed so that it is none (a stop below the start) is settled too: its sweeps would all be left out.
    if (agreesWithRecorded({start, stop}))
        return false;

    const Range named[] = {
        {recordedStart, recordedStop},
        {recordedCenter - recordedSpan / 2, recordedCenter + recordedSpan / 2},
        {recordedStart, recordedStart + recordedSpan},
        {recordedStop - recordedSpan, recordedStop},
        {recordedStart, 2 * recordedCenter - recordedStart},
        {2 * recordedCenter - recordedStop, recordedStop},
    };
    const auto holdsSweep = [&](const Range &range) {
        const float slack = RangeRounding * std::max(std::abs(range.first), std::abs(range.second));
        return range.first <= lowest + slack && highest <= range.second + slack;
    };
    const auto distance = [&](const Range &range) {
        return std::abs(range.first - lowest) + std::abs(range.second - highest);
    };
    Range kept{lowest, highest};
    bool found = false;
    for (const Range &range : named) {
        // NaN where the recording lacks one of the two.
        if (!(range.second > range.first) || !holdsSweep(range))
            continue;
        if (!found || distance(range) < distance(kept))
            kept = range;
        found = true;
    }
    m_values.insert(SV::StartFrequency, kept.first);
    m_values.insert(SV::StopFrequency, kept.second);
    m_values.insert(SV::CenterFrequency, (kept.first + kept.second) / 2);
    m_values.insert(SV::SpanFrequency, kept.second - kept.first);
    // Where the values recorded name one range together (a stop and a span), the end that the sweep gave in place of
    // the one missing was the odd one, as the last point of a sweep may lie a step below its stop: nothing to tell.
    return !(found && agreesWithRecorded(kept));
}

/**
 * The head names its range twice, by start and stop and by centre and span, as the analyser gave them. A garbled digit
 * makes one of the two no range (a stop of 96 below a start of 875) or other than the other (a span of 9 beside a
 * start of 875 and a stop of 965): the sweeps would all lie outside the range and be left out, or be shown in a range
 * they fill a hundredth of, and the report would give the wrong span. Then the one of the two that holds the sweep
 * from @p lowest to @p highest, or the nearer to it where both or neither do, holds, and the other is set from it;
 * where neither is a range, both go, and the sweep gives it. Returns whether a recorded value was set aside so.
 */
bool ZReplayDevice::settleRecordedRange(float lowest, float highest)
{
    using Range = std::pair<float, float>;
    const float start = recordedBound(SV::StartFrequency);
    const float stop = recordedBound(SV::StopFrequency);
    const float center = recordedBound(SV::CenterFrequency);
    const float span = recordedBound(SV::SpanFrequency);
    const bool endsAreRange = std::isfinite(start) && std::isfinite(stop) && stop > start;
    const bool centerIsRange = std::isfinite(center) && std::isfinite(span) && span > 0;
    const Range byEnds{start, stop};
    const Range byCenter{center - span / 2, center + span / 2};

    const bool recordsEnds = !std::isnan(start) && !std::isnan(stop);
    const bool recordsCenter = !std::isnan(center) && !std::isnan(span);
    if (!recordsEnds && !recordsCenter)
        return false; // Completed as before, from the one value of each that there is, or from the sweep.
    if (endsAreRange && centerIsRange) {
        // Beyond what an analyser's own rounding to its steps can part them by.
        const float tolerance = MaxRangeDisagreement * std::max(stop - start, span);
        if (std::abs((start + stop) / 2 - center) <= tolerance && std::abs((stop - start) - span) <= tolerance)
            return false;
    } else if ((endsAreRange || !recordsEnds) && (centerIsRange || !recordsCenter)) {
        return false; // One of the two is a range, and the other was not recorded: as before.
    }

    // The head holds six digits.
    const auto holdsSweep = [&](const Range &range) {
        const float slack = RangeRounding * std::max(std::abs(range.first), std::abs(range.second));
        return range.first <= lowest + slack && highest <= range.second + slack;
    };
    const auto distance = [&](const Range &range) {
        return std::abs(range.first - lowest) + std::abs(range.second - highest);
    };
    const auto better = [&](const Range &a, const Range &b) {
        return holdsSweep(a) != holdsSweep(b) ? holdsSweep(a) : distance(a) < distance(b);
    };
    Range kept{lowest, highest};
    if (endsAreRange && (!centerIsRange || !better(byCenter, byEnds)))
        kept = byEnds;
    else if (centerIsRange)
        kept = byCenter;
    m_values.insert(SV::StartFrequency, kept.first);
    m_values.insert(SV::StopFrequency, kept.second);
    m_values.insert(SV::CenterFrequency, (kept.first + kept.second) / 2);
    m_values.insert(SV::SpanFrequency, kept.second - kept.first);
    return true;
}

QMap<QString, float> ZReplayDevice::rangeSettings() const
{
    QMap<QString, float> settings;
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it) {
        const vid_t vid = it.value();
        if ((vid == SV::StartFrequency || vid == SV::StopFrequency || vid == SV::CenterFrequency
             || vid == SV::SpanFrequency)
            && m_values.contains(vid))
            settings.insert(it.key(), m_values.value(vid));
    }
    return settings;
}

QString ZReplayDevice::recordedRangeText() const
{
    QStringList texts;
    const auto name = [](vid_t vid) {
        switch (vid) {
        case SV::StartFrequency:
            return tr("start");
        case SV::StopFrequency:
            return tr("stop");
        case SV::CenterFrequency:
            return tr("centre");
        default:
            return tr("span");
        }
    };
    for (const vid_t vid : {SV::StartFrequency, SV::StopFrequency, SV::CenterFrequency, SV::SpanFrequency}) {
        if (m_recordedRange.contains(vid))
            texts << QStringLiteral("%1 %2 %3")
                         .arg(name(vid), QString::number(double(m_recordedRange.value(vid))),
                              QLatin1String(ZFrequency::suffixForUnit(frequencyUnit())));
    }
    return texts.join(QStringLiteral(", "));
}

void ZReplayDevice::lock()
{
    m_locked = true;
    for (auto it = m_variables.begin(); it != m_variables.end();)
        it = m_values.contains(it.value()) ? std::next(it) : m_variables.erase(it);
}

bool ZReplayDevice::isLocked() const
{
    return m_locked;
}

QMap<QString, QString> ZReplayDevice::recordingMetadata() const
{
    return m_metadata;
}

QString ZReplayDevice::templateClassName() const
{
    return QString::fromLatin1(m_template->metaObject()->className());
}

bool ZReplayDevice::setSerial(const QString &)
{
    return false;
}

bool ZReplayDevice::setDescription(const QString &)
{
    return false;
}

int ZReplayDevice::id() const
{
    return m_chip.index;
}

QString ZReplayDevice::serial() const
{
    return m_chip.serial;
}

QString ZReplayDevice::description() const
{
    return m_chip.description;
}

const ZMarviloxDevice *ZReplayDevice::describedDevice() const
{
    return m_template;
}

const QMap<QString, vid_t> &ZReplayDevice::variables() const
{
    return m_variables;
}

const emu_entry *ZReplayDevice::measureUnit() const
{
    if (!m_template->isDeviceType(MarviloxDeviceType::NF))
        return m_template->measureUnit();
    // A file can hold any number, and not every float fits an int.
    const float sensor = qBound(0.0F, m_values.value(SV::Sensor), float(std::numeric_limits<quint8>::max()));
    return ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(int(sensor));
}

int ZReplayDevice::readData(ZMeasurementValue *, int)
{
    return 0;
}

QString ZReplayDevice::broadbandOptionName() const
{
    return m_template->broadbandOptionName();
}

void ZReplayDevice::purge(bool, bool)
{
    // Nothing is buffered.
}

void ZReplayDevice::resetSweep()
{
    // The position in the recording belongs to the replay processor.
}

bool ZReplayDevice::isInitialized() const
{
    return true;
}

void ZReplayDevice::deleteFile(quint16 fileId)
{
    emit fileDeleteFinished(fileId, MarviloxError::FileNotFound);
}

void ZReplayDevice::readFile(quint16 fileId)
{
    emit fileReadFinished(fileId, {}, MarviloxError::FileNotFound);
}

void ZReplayDevice::writeFile(quint16 fileId, const QByteArray &)
{
    emit fileWriteFinished(fileId, MarviloxError::AccessViolation);
}

ZFrequency ZReplayDevice::calibratedFrequencyMaximum() const
{
    return m_calibratedMaximum;
}

ZFrequency ZReplayDevice::minimumDeviceFrequency() const
{
    return deviceToHz(m_values.value(SV::StartFrequency));
}

ZFrequency ZReplayDevice::maximumDeviceFrequency() const
{
    return deviceToHz(m_values.value(SV::StopFrequency, DefaultStopFrequency));
}

QStringList ZReplayDevice::manufacturerInformation() const
{
    return m_information;
}

quint16 ZReplayDevice::features() const
{
    return m_options;
}

// The signals are emitted directly: a recorded SV::UsbMeasurementData must not set the device sweeping.
void ZReplayDevice::getVariable(vid_t vid)
{
    emit variableRead(vid, getVariable(vid, 0));
}

float ZReplayDevice::getVariable(vid_t vid, int)
{
    return m_values.value(vid, UnknownVariableValue);
}

void ZReplayDevice::setVariable(vid_t vid, float value)
{
    if (!m_locked)
        m_values.insert(vid, value);
    emit variableWritten(vid, m_values.value(vid));
}

bool ZReplayDevice::isDeviceType(MarviloxDeviceType type) const
{
    return type == MarviloxDeviceType::Replay || m_template->isDeviceType(type);
}

ZMarviloxChipInformation ZReplayDevice::chipinfo() const
{
    return m_chip;
}

#include "moc_zreplaydevice.cpp"
