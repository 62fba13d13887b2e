// Bringing a replay processor and its device into the state in which the recording was made.

#include "core/device/zmarviloxvariablescache.h"
#include "core/device/zsettingbounds.h"
#include "core/processing/profiles/zprofile.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/replay/zreplayprocessor_p.h"
#include "core/recording/tdr/ztdrformat_p.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

using namespace ZTdrFormat;

namespace {

/// What is lost at most, relative to a number, when it is written with six significant digits.
constexpr float RoundingError = 1e-5F;

constexpr struct
{
    QLatin1String type;
    void (ZSweepProcessor::*set)(const ZCalibrationData &);
} CalibrationSetters[] = {
    {CalibrationType::Antenna, &ZSweepProcessor::setAntenna},
    {CalibrationType::Cable, &ZSweepProcessor::setCable},
    {CalibrationType::Preamplifier, &ZSweepProcessor::setPreamplifier},
    {CalibrationType::Attenuator, &ZSweepProcessor::setAttenuator},
    {CalibrationType::Probe, &ZSweepProcessor::setProbe},
};

/// @p range holds the start, stop, centre and span frequency in place of the recorded ones, where those were set aside.
ZProfile *newProfile(const ZTdrDocument &document, const QMap<QString, float> &range)
{
    // In whole hertz, which take more than 32 bits above 2.1 GHz. A text that is no whole number gives 0 Hz.
    const auto frequency = [&](QLatin1String key) {
        return ZFrequency(document.settings().value(key).toLongLong(), ZFrequency::Hz);
    };
    auto *profile =
        new ZProfile(document.profile(), frequency(Setting::StartFrequency), frequency(Setting::StopFrequency));
    const QMap<QString, double> variables = document.variables();
    const QStringList bounds = {QStringLiteral("StartFrequency"), QStringLiteral("StopFrequency"),
                                QStringLiteral("CenterFrequency"), QStringLiteral("SpanFrequency")};
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        // A value of the range that the analyser did not know is none; the device has completed it from the others.
        const bool unknownBound = float(it.value()) == UnknownVariableValue && bounds.contains(it.key());
        if (ZReplayDevice::isPlayed(it.key(), it.value()) && (!unknownBound || range.contains(it.key())))
            profile->updateSetting(it.key(), range.value(it.key(), float(it.value())));
    }
    return profile;
}

/**
 * The head holds the range with six digits, the sweeps hold their frequencies exactly. Where that rounding has put
 * @p edge outside the range, the pipeline would take every sweep for a change of settings and finish none.
 */
void undoRounding(ZReplayDevice &device, vid_t bound, const ZFrequency &edge)
{
    const float recorded = device.getVariable(bound, 0);
    const float exact = device.hzToDevice(edge);
    const bool excluded = bound == SV::StartFrequency ? exact < recorded : exact > recorded;
    if (excluded && std::abs(exact - recorded) <= recorded * RoundingError)
        device.setVariable(bound, exact);
}

/**
 * A table corrects nothing beyond its first and last point: it gives 0 dB there. So a level that a recording holds
 * from beyond them is shown as if the antenna, cable, preamplifier or attenuator had not been there (beyond a probe
 * table, with the antenna table's gain or none), and nothing in the figures shows it. Tells of each table that the
 * range from @p start to @p stop leaves.
 */
QStringList tablesLeftByTheRange(const ZSweepProcessor &processor, const ZFrequency &start, const ZFrequency &stop)
{
    const std::pair<const ZCalibrationData &, QString> tables[] = {
        {processor.antenna(), ZReplayProcessor::tr("antenna")},
        {processor.probe(), ZReplayProcessor::tr("probe")},
        {processor.cable(), ZReplayProcessor::tr("cable")},
        {processor.preamlifier(), ZReplayProcessor::tr("preamplifier")},
        {processor.attenuator(), ZReplayProcessor::tr("attenuator")},
    };
    QStringList notices;
    for (const auto &[table, kind] : tables) {
        if (table.label().isEmpty())
            continue;
        if (table.level().isEmpty()) {
            //: %1 is a kind of table, such as "antenna", %2 its label.
            notices << ZReplayProcessor::tr("The %1 table \"%2\" has no points: the levels of the recording are "
                                            "shown without that correction.")
                           .arg(kind, table.label());
            continue;
        }
        QStringList beyond;
        if (start < table.begin())
            beyond << ZFrequency::rangeText(start, std::min(stop, table.begin()));
        if (stop > table.end())
            beyond << ZFrequency::rangeText(std::max(start, table.end()), stop);
        if (beyond.isEmpty())
            continue;
        //: %1 is a kind of table, such as "antenna", %2 its label, %3 and %4 ranges such as "80–1000 MHz", %5 one
        //: or two such ranges joined by "and".
        notices << ZReplayProcessor::tr("The %1 table \"%2\" covers %3, and the recording %4: its levels at %5 are "
                                        "shown without that correction, as a table corrects nothing beyond its first "
                                        "and last point.")
                       .arg(kind, table.label(), ZFrequency::rangeText(table.begin(), table.end()),
                            ZFrequency::rangeText(start, stop), beyond.join(ZReplayProcessor::tr(" and ")));
    }
    return notices;
}

} // namespace

ZReplayProcessor::ZReplayProcessor(ZTdrDocument *document, QObject *parent, bool lockDevice)
    : ZReplayProcessor(parent)
{
    d->document.reset(document);
    // Both are written to the second. Where the clocks change about the recording, an hour of its local times comes
    // twice, and its stop may name the other of the two instants.
    if (const QDateTime begun = document->recordingStartDate(), ended = document->recordingStopDate();
        begun.isValid() && ended.isValid() && begun <= ended) {
        const QTimeZone zone = document->timeZone().isValid() ? document->timeZone() : QTimeZone::systemTimeZone();
        const int shift = std::abs(zone.offsetFromUtc(begun.addDays(-1)) - zone.offsetFromUtc(ended.addDays(1)));
        d->recordingSpan = {begun.addSecs(-1 - shift), ended.addSecs(1 + shift)};
    }
    // Each sweep goes through the whole processor, long enough for the next to be read meanwhile.
    document->setReadsAhead(true);
    auto *replayDevice = new ZReplayDevice(document, parent ? parent : this);
    const ZSweep first = document->sweepAt(0);
    const bool rangeSetAside = replayDevice->completeRangeFrom(first);
    setDevice(replayDevice);
    adoptSettings(*document, rangeSetAside ? replayDevice->rangeSettings() : QMap<QString, float>());
    adoptMissingCalibrations(*document);
    if (rangeSetAside) {
        const ZFrequency start = replayDevice->deviceToHz(replayDevice->getVariable(SV::StartFrequency, 0));
        const ZFrequency stop = replayDevice->deviceToHz(replayDevice->getVariable(SV::StopFrequency, 0));
        //: %1 lists the recorded values, such as "start 875 MHz, stop 96 MHz, centre 920 MHz, span 90 MHz"; %2 is a
        //: range such as "875–965 MHz".
        const QString text = replayDevice->recordsWholeRange()
                               ? tr("The range that the recording names (%1) is no range, or its start and stop name "
                                    "another range than its centre and span do: its sweeps are played in %2, the "
                                    "range nearest to the frequencies of its first sweep.")
                               : tr("The range that the recording names (%1) lacks a value, and those that it holds "
                                    "name different ranges: its sweeps are played in %2, the range nearest to the "
                                    "frequencies of its first sweep.");
        d->calibrationNotices << text.arg(replayDevice->recordedRangeText(), ZFrequency::rangeText(start, stop));
    }

    if (!first.isEmpty() && !isTimeDomainMode()) {
        undoRounding(*replayDevice, SV::StartFrequency, first.first().frequency);
        undoRounding(*replayDevice, SV::StopFrequency, first.last().frequency);
    }
    const ZFrequency start = replayDevice->deviceToHz(replayDevice->getVariable(SV::StartFrequency, 0));
    const ZFrequency stop = replayDevice->deviceToHz(replayDevice->getVariable(SV::StopFrequency, 0));
    if (ZFrequency() <= start && start <= stop)
        d->calibrationNotices << tablesLeftByTheRange(*this, start, stop);
    if (lockDevice)
        replayDevice->lock();
    settleDevice();
}

ZReplayProcessor::ZReplayProcessor(ZReplayDevice *device, const QMap<QString, ZCalibrationData> &calibrations,
                                   const QList<ZSweep> &sweeps, QObject *parent)
    : ZReplayProcessor(parent)
{
    d->recordedSweeps = sweeps;
    setDevice(device);
    for (auto it = calibrations.begin(); it != calibrations.end(); ++it)
        setCalibration(it.key(), it.value());
    if (device)
        device->lock();
    settleDevice();
}

void ZReplayProcessor::adoptSettings(const ZTdrDocument &document, const QMap<QString, float> &range)
{
    ZProfile *recordedProfile = newProfile(document, range);
    recordedProfile->setParent(this);
    setProfile(recordedProfile, true);

    for (const QLatin1String type : {CalibrationType::Antenna, CalibrationType::Cable, CalibrationType::Preamplifier,
                                     CalibrationType::Attenuator, CalibrationType::Probe})
        setCalibration(type, document.calibration(type));
    setManualCalibration(document.manualCalibrationOffset());
    setPeakSuppression(PeakSuppressionMode(document.suppressionMode()));
}

/// Tells of each table that the recording names and this computer lacks; the antenna's recorded gains stand in.
void ZReplayProcessor::adoptMissingCalibrations(ZTdrDocument &document)
{
    d->calibrationNotices.clear();
    // An analyser of no known family has none of the settings of one: its range, bandwidth and sensor are gone.
    const QString family = document.settings().value(Setting::Class).trimmed();
    const QStringList families = {DeviceClass::NF, DeviceClass::HF, DeviceClass::HFV4, DeviceClass::V5,
                                  DeviceClass::Generic};
    if (family.isEmpty() && !(document.variables().isEmpty() && document.unreadVariables().isEmpty())) {
        // The settings that the recording holds are those of a family it does not name: they are not played.
        d->calibrationNotices << tr("The recording names no family of the analyser: its sweeps are played as those "
                                    "of an analyser of no known family, without the settings it holds.");
    } else if (!families.contains(family)) {
        const QStringList nearest = ZNameSlip::nearest(family, families);
        //: %1 is the name that the recording holds, such as "ZHFV4MarviloxDevlce"; %2 the nearest known one.
        d->calibrationNotices << (nearest.size() == 1
                                      ? tr("The analyser's family \"%1\" that the recording names is not known here; "
                                           "the nearest is \"%2\". Its sweeps are played as those of an analyser of "
                                           "no known family, without the settings of its own.")
                                            .arg(family, nearest.first())
                                      : tr("The analyser's family \"%1\" that the recording names is not known here: "
                                           "its sweeps are played as those of an analyser of no known family, without "
                                           "the settings of its own.")
                                            .arg(family));
    }
    // An entry that a report reads by its name, written with a slip ("Titel"), would leave the template's own text in
    // the report's title or location, as if the recording had none.
    const QStringList userEntries = document.recordingMetadata().keys();
    const QStringList reported = {QStringLiteral("Title"), QStringLiteral("Location"), QStringLiteral("Comment")};
    for (const QString &entry : userEntries) {
        const QStringList nearest = ZNameSlip::nearest(entry, reported);
        if (nearest.size() == 1 && !userEntries.contains(nearest.first())) {
            //: %1 is the name of an entry of the recording, such as "Titel"; %2 the nearest, such as "Title".
            d->calibrationNotices << tr("The recording's entry \"%1\" is none that is read as its title, location "
                                        "or comment; the nearest is \"%2\": a report shows its template's text in "
                                        "its place.")
                                         .arg(entry, nearest.first());
        }
    }
    const QMap<QString, QString> unread = document.unreadVariables();
    for (auto variable = unread.begin(); variable != unread.end(); ++variable) {
        //: %1 is the name of an analyser's setting, such as "StopFrequency", %2 the text that the recording holds.
        d->calibrationNotices << (variable.value().trimmed().isEmpty()
                                      ? tr("The analyser's setting %1 that the recording holds is empty: it is played "
                                           "as if it had not been recorded.")
                                            .arg(variable.key())
                                      : tr("The analyser's setting %1 \"%2\" that the recording holds is no number: "
                                           "it is played as if it had not been recorded.")
                                            .arg(variable.key(), variable.value()));
    }
    // A setting whose name was lost names none, and the one it was meant to name would be missing without a word.
    for (const QString &text : document.namelessVariables()) {
        //: %1 is the text that the recording holds, such as "4".
        d->calibrationNotices << tr("The recording holds a setting of the analyser, \"%1\", without its name: it is "
                                    "passed over, and the setting it was meant to name is played as if it had not "
                                    "been recorded.")
                                     .arg(text);
    }
    for (const QString &text : document.namelessUserdata()) {
        //: %1 is the text that the recording holds, such as "A roof".
        d->calibrationNotices << tr("The recording holds an entry of the user's, \"%1\", without its name: it is "
                                    "passed over, and the entry that it was meant to be, as a report's location or "
                                    "title, reads as if it had not been recorded.")
                                     .arg(text);
    }
    // Of a setting written twice, the last is played, and the first may have been the one meant.
    const QMap<QString, QString> rewritten = document.rewrittenVariables();
    for (auto variable = rewritten.begin(); variable != rewritten.end(); ++variable) {
        //: %1 is the name of an analyser's setting, such as "ResolutionBandwidth", %2 the text of its last line.
        d->calibrationNotices << tr("The analyser's setting %1 is written more than once in the recording, with other "
                                    "values: the last, \"%2\", is played.")
                                     .arg(variable.key(), variable.value().trimmed());
    }
    const QMap<QString, QString> rewrittenSettings = document.rewrittenSettings();
    for (auto setting = rewrittenSettings.begin(); setting != rewrittenSettings.end(); ++setting) {
        //: %1 is the name of an entry of the recording, such as "CalibrationManual", %2 the text of its first line.
        d->calibrationNotices << tr("The recording's %1 is written more than once, with other values: the first, "
                                    "\"%2\", is played.")
                                     .arg(setting.key(), setting.value());
    }
    const QMap<QString, QString> rewrittenTimes = document.rewrittenTimes();
    for (auto time = rewrittenTimes.begin(); time != rewrittenTimes.end(); ++time) {
        //: %1 is the name of an entry of the recording, such as "RecordingStarted", %2 the text of its last line.
        d->calibrationNotices << tr("The recording's %1 is written more than once, with other times: the last, "
                                    "\"%2\", is read.")
                                     .arg(time.key(), time.value().trimmed());
    }
    const QMap<QString, QString> rewrittenUserdata = document.rewrittenUserdata();
    for (auto entry = rewrittenUserdata.begin(); entry != rewrittenUserdata.end(); ++entry) {
        //: %1 is the name of a user's entry, such as "Location", %2 the text of its last line.
        d->calibrationNotices << tr("The recording's entry \"%1\" is written more than once, with other texts: the "
                                    "last, \"%2\", is read.")
                                     .arg(entry.key(), entry.value().trimmed());
    }
    for (const QString &section : document.passedOverSections()) {
        //: %1 is the name of a section of the recording's head, such as "DeviceSettings".
        d->calibrationNotices << tr("The recording holds its %1 more than once, with other settings, as where a head "
                                    "was pasted among its sweeps: only the first is played, also for the sweeps after "
                                    "the others.")
                                     .arg(section);
    }
    // The first string names the analyser, which a report's headers show; one of another place takes it away.
    for (const auto &[index, text] : document.unplacedDeviceInformation()) {
        //: %1 is the text that the recording holds, such as "Dummy WIDE-1"; %2 its index, such as "x0".
        d->calibrationNotices << tr("The recording holds an entry \"%1\" of the analyser's description at the place "
                                    "\"%2\", which is no place in its list: it is passed over.")
                                     .arg(text.trimmed(), index);
    }
    // A name with a slip ("ResolutionBandwidht") is none that the analyser has, and the setting it was meant to name
    // would be missing without a word.
    if (const QStringList known = device() ? device()->variables().keys() : QStringList(); !known.isEmpty()) {
        QStringList recorded = document.variables().keys() + document.unreadVariables().keys();
        recorded.removeDuplicates();
        recorded.sort();
        for (const QString &name : std::as_const(recorded)) {
            if (known.contains(name))
                continue;
            if (const QStringList nearest = ZNameSlip::nearest(name, known);
                nearest.size() == 1 && !recorded.contains(nearest.first())) {
                //: %1 is the name that the recording holds, %2 the nearest name of a setting of the analyser.
                d->calibrationNotices << tr("The analyser's setting \"%1\" that the recording holds is none that the "
                                            "analyser has; the nearest is \"%2\", which is played as if it had not "
                                            "been recorded.")
                                             .arg(name, nearest.first());
            }
        }
    }
    // A switch or a choice between two of its values is none of them; a bandwidth so is told below.
    const QMap<QString, double> variables = document.variables();
    for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable) {
        const QString &name = variable.key();
        if (ZReplayDevice::isPlayed(name, *variable) || name == QLatin1String("ResolutionBandwidth")
            || name == QLatin1String("VideoBandwidth"))
            continue;
        //: %1 is the name of an analyser's setting, such as "Preamplifier", %2 the number that the recording holds.
        d->calibrationNotices << tr("The analyser's setting %1 \"%2\" that the recording holds is none of its values: "
                                    "it is played as if it had not been recorded.")
                                     .arg(name, QString::number(*variable));
    }
    // A garbled bandwidth (40 for 4) lies beyond the analyser's list, and a report would give 0 Hz; one between two
    // places (.4) was taken for the first, 50 MHz, which kept a limit's peaks 50 MHz apart.
    for (const auto &[name, bandwidths] :
         {std::pair{QStringLiteral("ResolutionBandwidth"),
                    device() ? device()->resolutionBandwidths() : QList<rbwsetup>()},
          {QStringLiteral("VideoBandwidth"), device() ? device()->videoBandwidths() : QList<rbwsetup>()}}) {
        const auto recorded = variables.constFind(name);
        if (recorded == variables.cend() || float(*recorded) == UnknownVariableValue || bandwidths.isEmpty()
            || (*recorded >= 0 && *recorded < double(bandwidths.size()) && *recorded == std::floor(*recorded)))
            continue;
        //: %1 is the name of an analyser's setting, %2 the number that the recording holds, %3 the last place.
        d->calibrationNotices << tr("The analyser's setting %1 \"%2\" that the recording holds is no place in its "
                                    "list of bandwidths, 0 to %3: it is shown as none.")
                                     .arg(name, QString::number(*recorded), QString::number(bandwidths.size() - 1));
    }
    if (const QString mode = document.unreadSuppressionMode(); !mode.isEmpty()) {
        bool isNumber = false;
        mode.trimmed().toInt(&isNumber);
        //: %1 is the text that the recording holds.
        d->calibrationNotices << (isNumber ? tr("The peak suppression \"%1\" that the recording holds is none of its "
                                                "modes, 0 to 4: its sweeps are played without suppression.")
                                           : tr("The peak suppression \"%1\" that the recording holds is no number: "
                                                "its sweeps are played without suppression."))
                                     .arg(mode);
    } else if (peakSuppression() == SuppressCustomPeaks && !hasCustomPeakSuppression() && device()
               && device()->isDeviceType(MarviloxDeviceType::HF)) {
        // The recording names the mode, not the table; without one its spurs would be rated as signals.
        d->calibrationNotices << tr("The recording was made with the custom peak suppression, and no table of it is "
                                    "installed here: its sweeps are played without suppression, spurs and all.");
    } else if (peakSuppression() == SuppressCustomPeaks && hasCustomPeakSuppression() && device()
               && device()->isDeviceType(MarviloxDeviceType::HF)) {
        // A table for another analyser or resolution, or one whose resolution has a slip (103 kHz), suppresses nothing.
        const QList<ZFrequency> listed = customPeakSuppressionResolutions();
        if (const ZFrequency rbw = cache()->frequency(SV::ResolutionBandwidth);
            !rbw.isNull() && !listed.contains(rbw)) {
            QStringList resolutions;
            for (const ZFrequency &resolution : listed)
                resolutions << resolution.formatString(QStringLiteral("%1 %2"));
            //: %1 is the recording's resolution bandwidth, such as "100 kHz"; %2 those that the table lists.
            d->calibrationNotices
                << (resolutions.isEmpty()
                        ? tr("The recording was made with the custom peak suppression, whose table here lists no "
                             "spurs for its analyser: its sweeps are played without suppression, spurs and all.")
                        : tr("The recording was made with the custom peak suppression, whose table here lists no "
                             "spurs at its resolution of %1, but at %2: its sweeps are played without suppression, "
                             "spurs and all.")
                              .arg(rbw.formatString(QStringLiteral("%1 %2")), resolutions.join(QLatin1String(", "))));
        }
    }
    // A start or a stop that is no date and time reads as none, and a report's title would say "from  to".
    const QMap<QString, QString> entries = document.recordingMetadata();
    if (const QString started = entries.value(Tag::RecordingStarted).trimmed();
        !started.isEmpty() && !document.recordingStartDate().isValid()) {
        //: %1 is the text that the recording holds.
        d->calibrationNotices
            << tr("The start of the recording \"%1\" is no date and time: it is shown as none.").arg(started);
    }
    if (const QString stopped = entries.value(Tag::RecordingStopped).trimmed();
        !stopped.isEmpty() && !document.recordingStopDate().isValid()) {
        //: %1 is the text that the recording holds.
        d->calibrationNotices
            << tr("The stop of the recording \"%1\" is no date and time: it is shown as none.").arg(stopped);
    }
    // A stop before the start, as after a clock was set back or with a slip in the hour, gave a report's title an end
    // before its beginning without a word.
    if (const QDateTime started = document.recordingStartDate(), stopped = document.recordingStopDate();
        started.isValid() && stopped.isValid() && stopped < started) {
        //: %1 and %2 are the texts that the recording holds.
        d->calibrationNotices << tr("The recording stops at %2, before it starts at %1, as after a clock was set back "
                                    "or with a slip in the hour: both are shown as written.")
                                     .arg(entries.value(Tag::RecordingStarted).trimmed(),
                                          entries.value(Tag::RecordingStopped).trimmed());
    }
    if (const QString zone = document.unreadTimeZone(); !zone.isEmpty()) {
        //: %1 is the zone that the recording names, such as "Asia/Tokio"; %2 the zone of this computer.
        d->calibrationNotices << tr("The time zone \"%1\" that the recording names is not known here, nor is its "
                                    "offset from UTC: its times are read as times of this computer's zone, %2.")
                                     .arg(zone, QString::fromLatin1(QTimeZone::systemTimeZoneId()));
    }
    const QString manual = document.unreadManualCalibration();
    if (!manual.isEmpty() && !ZNumberText::toFinite(manual)) {
        //: %1 is the text that the recording holds.
        d->calibrationNotices << tr("The manual calibration \"%1\" that the recording holds is no number: its "
                                    "levels are shown without it.")
                                     .arg(manual);
    } else if (!manual.isEmpty()) {
        //: %1 is the text that the recording holds, %2 and %3 the bounds of the offset in dB.
        d->calibrationNotices << tr("The manual calibration \"%1\" that the recording holds lies outside the %2 to "
                                    "%3 dB that an offset can be: its levels are shown without it.")
                                     .arg(manual, QString::number(-ZSettingBounds::MaximumManualOffset),
                                          QString::number(ZSettingBounds::MaximumManualOffset));
    }
    for (const auto &[type, name] : {std::pair{CalibrationType::Antenna, tr("antenna")},
                                     {CalibrationType::Cable, tr("cable")},
                                     {CalibrationType::Preamplifier, tr("preamplifier")},
                                     {CalibrationType::Attenuator, tr("attenuator")},
                                     {CalibrationType::Probe, tr("probe")}}) {
        const QString label = document.calibrationLabel(type);
        if (label.isEmpty() || !document.calibration(type).label().isEmpty())
            continue;
        if (type != CalibrationType::Antenna) {
            //: %1 is a kind of table, such as "cable", %2 its label.
            d->calibrationNotices << tr("The %1 table \"%2\" that the recording names is not installed here: its "
                                        "levels are shown without that correction.")
                                         .arg(name, label);
        } else if (!deliversAntennaGains()) {
            d->calibrationNotices << tr("The antenna table \"%1\" that the recording names is not installed here, "
                                        "and its sweeps carry no antenna gains: its levels are shown as if "
                                        "measured without an antenna.")
                                         .arg(label);
        } else if (firstSweepCarriesAntennaGains(document)) {
            setKeepsDeliveredAntennaGain(true);
            d->gainsStandIn = true;
            d->calibrationNotices << tr("The antenna table \"%1\" that the recording names is not installed here: "
                                        "the antenna gains recorded with its sweeps stand in for it.")
                                         .arg(label);
        } else {
            // An older recorder went on in the same file after a change of the antenna, so a later sweep may
            // carry gains although the first carries none.
            setKeepsDeliveredAntennaGain(true);
            d->gainsStandIn = true;
            d->calibrationNotices << tr("The antenna table \"%1\" that the recording names is not installed here: "
                                        "the antenna gains recorded with its sweeps stand in for it. Its first "
                                        "sweep carries none, and a sweep without gains is shown as if measured "
                                        "without an antenna.")
                                         .arg(label);
        }
        // A label with a slip, as in another letter case, names the table meant to the reader but not to the replay.
        if (const QStringList nearest = ZNameSlip::nearest(label, ZTdrDocument::calibrationLabelsOf(type));
            nearest.size() == 1) {
            //: %1 is the label of an installed table.
            d->calibrationNotices.last() += tr(" The nearest installed here is \"%1\".").arg(nearest.first());
        }
    }
    // A slip in a type ("antena") names a table that nothing would apply, without a word.
    const QStringList types = {CalibrationType::Antenna,      CalibrationType::Attenuator, CalibrationType::Cable,
                               CalibrationType::Preamplifier, CalibrationType::Probe,      CalibrationType::Level};
    for (const QString &type : document.calibrationTypes()) {
        if (types.contains(type))
            continue;
        if (const QStringList nearest = ZNameSlip::nearest(type, types); !nearest.isEmpty()) {
            //: %1 is the label of a table, %2 the type that the recording gives it, %3 the nearest type.
            d->calibrationNotices << tr("The recording names the table \"%1\" as one of the type \"%2\", which is "
                                        "none that a replay knows; the nearest is \"%3\": its levels are shown "
                                        "without that table.")
                                         .arg(document.calibrationLabel(type), type,
                                              nearest.join(QLatin1String("\" or \"")));
        }
    }
    // Its matrix lies in a file of its own, which the recording does not name.
    if (const QString level = document.calibrationLabel(CalibrationType::Level); !level.isEmpty()) {
        //: %1 is the name of a level calibration.
        d->calibrationNotices << tr("The recording was made with the level calibration \"%1\" switched on, which a "
                                    "replay does not apply: its levels are shown without it.")
                                     .arg(level);
    }
}

/// A fourth-generation analyser with its min/max detector delivers the distance to the minimum where others
/// deliver the gain.
bool ZReplayProcessor::deliversAntennaGains() const
{
    return !(device() && device()->isDeviceType(MarviloxDeviceType::HFV4) && cache()->value(SV::DetectorMode) > 0);
}

/// A gain of 0 dB everywhere is none.
bool ZReplayProcessor::firstSweepCarriesAntennaGains(ZTdrDocument &document) const
{
    const ZSweep first = document.sweepAt(0);
    return std::any_of(first.begin(), first.end(), [](const ZMeasurementValue &point) {
        return point.antennaGain != 0.0 && std::isfinite(point.antennaGain);
    });
}

void ZReplayProcessor::setCalibration(const QString &key, const ZCalibrationData &table)
{
    for (const auto &setter : CalibrationSetters) {
        if (key.contains(setter.type, Qt::CaseInsensitive)) {
            (this->*setter.set)(table);
            return;
        }
    }
}

// The first read of a variable looks like a change of it, and would restart the traces in the middle of a playback.
void ZReplayProcessor::settleDevice()
{
    if (!device())
        return;
    for (const vid_t vid : device()->variables())
        cache()->value(vid);
    cancelBoundaryChange();
}
