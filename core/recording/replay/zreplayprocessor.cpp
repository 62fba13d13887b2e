#include "core/recording/replay/zreplayprocessor.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/recording/replay/zreplayprocessor_p.h"
#include "core/types/zunits.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace {

constexpr int DefaultDelayMs = 1;
constexpr int AxisCount = 3;

/// A sweep that another program wrote in another order is played in rising frequency, each level with its own: the
/// pipeline takes a fall in frequency for the start of the next sweep. \a inNoOrder tells whether its frequencies
/// neither rose nor fell, as the recorders and other programs write them, as where a digit of one of them was garbled
/// (925.9 MHz for 925.6 MHz among points 200 kHz apart).
ZSweep inRisingFrequency(ZSweep sweep, bool &inNoOrder)
{
    const auto rising = [](const ZMeasurementValue &a, const ZMeasurementValue &b) {
        return a.frequency < b.frequency;
    };
    const auto falling = [](const ZMeasurementValue &a, const ZMeasurementValue &b) {
        return b.frequency < a.frequency;
    };
    inNoOrder = false;
    if (std::is_sorted(sweep.cbegin(), sweep.cend(), rising))
        return sweep;
    inNoOrder = !std::is_sorted(sweep.cbegin(), sweep.cend(), falling);
    sweep.sort();
    return sweep;
}

/// The sensor of a low-frequency device. Other families, and a sensor that is not known, give the first code.
quint8 sensorCode(const ZMarviloxDevice *device)
{
    if (!device || !device->isDeviceType(MarviloxDeviceType::NF))
        return ZSensor::MagneticX;
    return quint8(qBound(0.0F, device->cache()->value(SV::Sensor), float(std::numeric_limits<quint8>::max())));
}

/// Marks the sweep at \a index among \a marks, which hold one for each recorded sweep up to the highest marked; a
/// sweep that no recording holds (a negative index) is not marked.
void markAt(std::vector<bool> &marks, int index)
{
    if (index < 0)
        return;
    if (size_t(index) >= marks.size())
        marks.resize(size_t(index) + 1);
    marks[size_t(index)] = true;
}

/// Of the points of @p sweep, in rising frequency, that share one frequency, as a file that joins two ranges holds them
/// at their edge, only the one with the highest level is kept, and a level before none: the pipeline would keep the
/// last, and lose a carrier measured beside a weaker level. Returns those frequencies, in rising order.
QList<ZFrequency> keepHighestLevelAtEachFrequency(ZSweep &sweep)
{
    const auto sameFrequency = [](const ZMeasurementValue &a, const ZMeasurementValue &b) {
        return a.frequency == b.frequency;
    };
    // Searched without a copy of the points, which the sweep shares with the recording.
    const auto doubled = std::adjacent_find(sweep.cbegin(), sweep.cend(), sameFrequency);
    if (doubled == sweep.cend())
        return {};
    const auto first = doubled - sweep.cbegin(); // Before begin() copies the points.
    auto point = sweep.begin() + first;
    const auto higher = [](const ZMeasurementValue &a, const ZMeasurementValue &b) {
        return std::isfinite(a.value) && (!std::isfinite(b.value) || a.value > b.value);
    };
    QList<ZFrequency> frequencies;
    auto kept = point;
    while (point != sweep.end()) {
        auto best = point;
        auto next = std::next(point);
        for (; next != sweep.end() && next->frequency == point->frequency; ++next) {
            if (higher(*next, *best))
                best = next;
        }
        if (next - point > 1)
            frequencies.append(point->frequency);
        *kept++ = *best;
        point = next;
    }
    sweep.erase(kept, sweep.end());
    return frequencies;
}

/// Whether the levels of a sweep in the unit with the id \a unit, played through \a device, are magnitudes, which lie
/// at or above zero: powers, power densities and the strengths of fields, voltages and currents. The axes of a
/// low-frequency analyser's static-field sensor and its analog input carry a sign, so none of its levels is one.
bool isMagnitude(int unit, const ZMarviloxDevice *device)
{
    const emu_entry *entry = emu_find(unit);
    return entry && entry->isLinear() && !(device && device->isDeviceType(MarviloxDeviceType::NF));
}

/// The names of \a units, such as "dBm, V/m".
QString unitNames(const std::set<int> &units)
{
    QStringList names;
    for (const int unit : units)
        names << emu_name(unit);
    return names.join(QLatin1String(", "));
}

int markedCount(const std::vector<bool> &marks)
{
    return int(std::count(marks.cbegin(), marks.cend(), true));
}

QString spanText(const std::pair<ZFrequency, ZFrequency> &span)
{
    return ZFrequency::rangeText(span.first, span.second);
}

QString listText(const std::set<ZFrequency> &frequencies)
{
    return ZFrequency::listText(QList<ZFrequency>(frequencies.cbegin(), frequencies.cend()));
}

bool measuresThreeAxes(const ZMarviloxDevice *device)
{
    return device && device->isDeviceType(MarviloxDeviceType::NF)
        && device->cache()->value(SV::Dimension) == ThreeDimensions && sensorCode(device) < ZSensor::ElectricField;
}

int secondsBetween(const QDateTime &start, const QDateTime &stop)
{
    return start.isValid() && stop.isValid() ? int(stop.toSecsSinceEpoch() - start.toSecsSinceEpoch()) : -1;
}

} // namespace

ZReplayProcessor::ZReplayProcessor(QObject *parent)
    : ZSweepProcessor(parent)
    , d(std::make_unique<ZReplayProcessorPrivate>(this))
{
    d->playbackTimer.setInterval(DefaultDelayMs);
    d->performanceTimer.setInterval(ZReplayProcessorPrivate::PerformancePeriodMs);
    // A recorded sweep cut short is rated over the points it has, not with the levels of the sweep before.
    setKeepsLevelsOfPointsNotReached(false);
    connect(this, &ZSweepProcessor::sweepFinished, this, &ZReplayProcessor::sweepPlayed);
    connect(&d->playbackTimer, &QTimer::timeout, this, &ZReplayProcessor::advancePlayback);
    connect(&d->performanceTimer, &QTimer::timeout, this, &ZReplayProcessor::updatePerformanceCounter);
}

ZReplayProcessor::~ZReplayProcessor() = default;

int ZReplayProcessor::recordedSweepCount() const
{
    return d->document ? d->document->sweepCount() : d->recordedSweeps.size();
}

QTimeZone ZReplayProcessor::recordingTimeZone() const
{
    return d->document ? d->document->timeZone() : QTimeZone();
}

ZSweep ZReplayProcessor::recordedSweepAt(int index)
{
    ZSweep sweep = d->document ? d->document->sweepAt(index) : d->recordedSweeps.value(index);
    if (const quint8 sensor = sensorCode(device()); sensor > 0) {
        for (ZMeasurementValue &point : sweep)
            point.sensor = sensor;
    }
    return sweep;
}

const QList<ZSweep> &ZReplayProcessor::sweeps() const
{
    return d->playedSweeps.sweeps();
}

const ZSweep &ZReplayProcessor::sweep(int index) const
{
    return sweeps().at(index);
}

int ZReplayProcessor::leftOutSweepCount() const
{
    return d->leftOutCount;
}

int ZReplayProcessor::playedSweepCount() const
{
    return markedCount(d->played);
}

QString ZReplayProcessor::leftOutText() const
{
    if (d->leftOutCount == 0 || !cache())
        return {};
    const ZFrequency start = cache()->frequency(SV::StartFrequency);
    const ZFrequency stop = cache()->frequency(SV::StopFrequency);
    const ZFrequency::Unit unit = stop.autoUnit();
    //: %3 and %4 are ranges such as "2400–2500 MHz".
    return (d->leftOutCount == 1 ? tr("%1 of %2 sweeps lies outside %3 and was left out: its points lie at %4.")
                                 : tr("%1 of %2 sweeps lie outside %3 and were left out: their points lie at %4."))
        .arg(QString::number(d->leftOutCount), QString::number(recordedSweepCount()),
             start.formatString(QStringLiteral("%L1"), unit) + QChar(0x2013)
                 + stop.formatString(QStringLiteral("%L1 %2"), unit),
             spanText(d->leftOutSpan));
}

QStringList ZReplayProcessor::calibrationNotices() const
{
    return d->calibrationNotices;
}

int ZReplayProcessor::playbackPosition() const
{
    return d->position;
}

bool ZReplayProcessor::isLoopEnabled() const
{
    return d->loopCount >= 0;
}

int ZReplayProcessor::playbackLoopCount() const
{
    return d->loopCount;
}

int ZReplayProcessor::playbackDuration() const
{
    if (d->document)
        return secondsBetween(d->document->recordingStartDate(), d->document->recordingStopDate());
    if (d->recordedSweeps.isEmpty())
        return -1;
    return secondsBetween(d->recordedSweeps.constFirst().startTime(), d->recordedSweeps.constLast().stopTime());
}

qint64 ZReplayProcessor::elapsedPlaybackTime() const
{
    return d->elapsedMs;
}

int ZReplayProcessor::performanceCounter() const
{
    return std::accumulate(d->ticksPerPeriod.begin(), d->ticksPerPeriod.end(), 0)
         / ZReplayProcessorPrivate::PerformanceWindowSeconds;
}

void ZReplayProcessor::updatePerformanceCounter()
{
    auto &window = d->ticksPerPeriod;
    std::move(window.begin() + 1, window.end(), window.begin());
    window.back() = std::exchange(d->ticksInPeriod, 0);
}

void ZReplayProcessor::setPlaybackPosition(int pos)
{
    d->position = pos;
}

int ZReplayProcessor::playbackDelay() const
{
    return d->playbackTimer.interval();
}

void ZReplayProcessor::resetPlaybackDelay()
{
    d->playbackTimer.setInterval(DefaultDelayMs);
    d->delayChosen = false;
}

bool ZReplayProcessor::isPlaybackDelayChosen() const
{
    return d->delayChosen;
}

void ZReplayProcessor::setPlaybackDelay(int delay)
{
    // A timer refuses to run with a negative interval.
    if (delay < 0)
        return;
    d->playbackTimer.setInterval(delay);
    d->delayChosen = true;
}

void ZReplayProcessor::setLoopEnabled(bool state)
{
    d->loopCount = state ? 0 : -1;
}

void ZReplayProcessor::startPlayback(int delay, bool loop, int start, int stop)
{
    settleDevice();
    resetMaximum();
    resetDynamicMaximum();
    resetMinimum();
    resetTraceAverage();
    emit reset();
    emit boundaryChanged();

    setPlaybackDelay(delay);
    if (!prepareRun(loop, start, stop))
        return;
    d->playbackTimer.start();
    setPlaying(true);
    emit playbackStarted(false);
}

QList<ZSweep> ZReplayProcessor::processSweeps(int start, int stop)
{
    settleDevice();
    resetHeadData(); // Or a sweep left over from a stopped playback would finish first.
    if (prepareRun(false, start, stop)) {
        setPlaying(true);
        while (advancePlayback()) { }
    }
    return sweeps();
}

void ZReplayProcessor::pausePlayback(bool pause)
{
    const bool playOn = !pause || !d->playbackTimer.isActive();
    if (playOn)
        d->playbackTimer.start();
    setPlaying(playOn);
    emit playbackPaused(pause);
}

void ZReplayProcessor::stopPlayback()
{
    stopPlayback(false);
}

void ZReplayProcessor::stopPlayback(bool finished)
{
    if (device() && device()->gpsDevice())
        device()->gpsDevice()->setStreaming(false);
    setPlaying(false);
    emit playbackStopped(finished);
}

/// False if there is nothing to play.
bool ZReplayProcessor::prepareRun(bool loop, int start, int stop)
{
    if (start >= 0)
        d->startIndex = start;
    if (stop >= 0)
        d->stopIndex = stop;
    setLoopEnabled(loop);
    d->position = d->startIndex;
    d->lastStartTime = {};
    d->lastStopTime = {};
    d->lastUnit.reset();
    d->playedSweeps.clear();
    d->ticksInPeriod = 0;
    d->elapsedMs = 0;
    d->clock.start();
    return recordedSweepCount() > 0;
}

/// Leaves it to the caller to start the playback timer, which processSweeps() does without.
void ZReplayProcessor::setPlaying(bool playing)
{
    if (playing) {
        d->performanceTimer.start();
    } else {
        d->performanceTimer.stop();
        d->playbackTimer.stop();
    }
    if (device())
        device()->setSweeping(playing);
}

bool ZReplayProcessor::advancePlayback()
{
    ++d->ticksInPeriod;
    if (!d->clock.isValid())
        d->clock.start();
    d->elapsedMs = d->clock.elapsed();

    const bool inRange = d->position >= d->startIndex && d->position < recordedSweepCount()
                      && (d->stopIndex <= 0 || d->position <= d->stopIndex);
    if (!inRange && !restartLoop()) {
        finishPlayback();
        return false;
    }

    const int index = d->position;
    bool inNoOrder = false;
    ZSweep recorded = inRisingFrequency(recordedSweepAt(index), inNoOrder);
    // A sweep at zero span, and one of three axes, holds several levels at one frequency as it should. One whose
    // points all lie at one frequency of a range that spans more, as a measurement over time recorded under the range
    // of another, would pile its levels on one point of a sweep that the next could not end: it is played as that
    // point, at its highest level.
    QList<ZFrequency> doubled;
    bool atOneFrequency = false;
    if (!isTimeDomainMode() && !measuresThreeAxes(device()) && !recorded.isEmpty()) {
        atOneFrequency = recorded.size() > 1 && recorded.constFirst().frequency == recorded.constLast().frequency;
        doubled = keepHighestLevelAtEachFrequency(recorded);
        if (atOneFrequency)
            doubled.clear();
    }
    playSweep(index, recorded, doubled, inNoOrder, atOneFrequency);
    if (d->position == index) // Unless a receiver has chosen another position.
        ++d->position;
    return true;
}

QString ZReplayProcessor::groupChangeText() const
{
    QStringList told;
    if (const QString points = pointsChangeText(); !points.isEmpty())
        told << points;
    if (const int count = markedCount(d->unitChanges)) {
        //: %1 of %2 sweeps; %3 names the units, such as "dBm, V/m".
        told << tr("The unit of the levels changes at %1 of the %2 sweeps played (%3), as where the analyser began to "
                   "measure in another or with a slip in a unit: the traces hold the levels of each, converted where "
                   "they are compared or averaged.")
                    .arg(QString::number(count), QString::number(markedCount(d->played)), unitNames(d->changedUnits));
    }
    return told.join(QLatin1Char(' '));
}

QString ZReplayProcessor::pointsChangeText() const
{
    const auto lastStart = std::find(d->groupStarts.crbegin(), d->groupStarts.crend(), true);
    if (lastStart == d->groupStarts.crend())
        return {};
    const int changes = markedCount(d->groupStarts);
    const int played = recordedSweepCount() - d->leftOutCount;
    int shown = 0;
    for (int i = int(d->groupStarts.crend() - lastStart) - 1; i < recordedSweepCount(); ++i)
        shown += size_t(i) < d->leftOut.size() && d->leftOut[size_t(i)] ? 0 : 1;
    //: %1 sweeps of %2 begin a new group; %3 sweeps are in the last group.
    return tr("The points of the sweeps change at %1 of the %2 sweeps played, as older recorders went on in the same "
              "file after a change of the settings: the traces, the channel power, the histogram, the waterfall and "
              "the day log begin again at each change and show only the last %3. The exposure rates every sweep.")
        .arg(QString::number(changes), QString::number(played), QString::number(shown));
}

bool ZReplayProcessor::hasPlayedALevel() const
{
    return d->playedALevel;
}

QString ZReplayProcessor::noLevelText() const
{
    const int played = markedCount(d->played);
    if (played == 0 || d->playedALevel)
        return {};
    if (markedCount(d->belowZero) > 0) {
        //: %1 is a number of sweeps.
        return tr("None of the %1 sweeps played holds a level (each reads as no number, or as a power or a field "
                  "strength below zero), so nothing could be marked or rated.")
            .arg(played);
    }
    //: %1 is a number of sweeps.
    return tr("None of the %1 sweeps played holds a level (each reads as no number), so nothing could be marked or "
              "rated.")
        .arg(played);
}

QString ZReplayProcessor::missingLevelText() const
{
    QStringList told;
    const QString played = QString::number(markedCount(d->played));
    if (const int count = markedCount(d->lackingLevel); count > 0 && d->playedALevel) {
        //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz".
        told << tr("Points without a level (each reads as no number) lie in %1 of the %2 sweeps played, at %3: nothing "
                   "was measured there, so no figure can show a signal there.")
                    .arg(QString::number(count), played, listText(d->lackingFrequencies));
    }
    if (const int count = markedCount(d->belowZero); count > 0 && d->playedALevel) {
        //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz"; %4 names the
        //: units, such as "W, V/m".
        told << tr("Levels below zero in %4 lie in %1 of the %2 sweeps played, at %3, as where a sign or the unit was "
                   "garbled: no power or field strength lies below zero, so each is played as a point without a level.")
                    .arg(QString::number(count), played, listText(d->belowZeroFrequencies),
                         unitNames(d->belowZeroUnits));
    }
    if (const int count = markedCount(d->lackingPoints)) {
        //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz" or a range such as "875–894.8 MHz".
        told << (count == 1 ? tr("%1 of the %2 sweeps played lacks points that the others have, at %3, as where the "
                                 "range of the analyser was narrowed while the recorder went on, or a frequency was "
                                 "garbled: nothing was measured there in it.")
                            : tr("%1 of the %2 sweeps played lack points that the others have, at %3, as where the "
                                 "range of the analyser was narrowed while the recorder went on, or a frequency was "
                                 "garbled: nothing was measured there in them."))
                    .arg(QString::number(count), played, listText(d->missingFrequencies));
    }
    return told.join(QLatin1Char(' '));
}

QString ZReplayProcessor::unconvertedUnitText() const
{
    const emu_entry *shown = displayUnit();
    if (!shown)
        return {};
    QStringList units;
    for (const int unit : d->playedUnits) {
        if (!emconv_path(unit, shown->id).exists())
            units << emu_name(unit);
    }
    if (units.isEmpty())
        return {};
    //: %1 names the units of the recording, such as "dBT", %2 the unit shown, such as "dBm".
    return tr("Levels recorded in %1 do not convert into %2, the unit shown: the graphs show none of them, and no "
              "marker or limit has a value for them.")
        .arg(units.join(QLatin1String(", ")), emu_name(shown->id));
}

QString ZReplayProcessor::doubledFrequencyText() const
{
    QStringList told;
    const QString played = QString::number(markedCount(d->played));
    if (const int count = markedCount(d->doubled)) {
        //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz".
        told << (count == 1 ? tr("%1 of the %2 sweeps played holds more than one level at one frequency, at %3, as a "
                                 "file that joins two ranges holds them at their edge: the highest of them is played "
                                 "there.")
                            : tr("%1 of the %2 sweeps played hold more than one level at one frequency, at %3, as a "
                                 "file that joins two ranges holds them at their edge: the highest of them is played "
                                 "there."))
                    .arg(QString::number(count), played, listText(d->doubledFrequencies));
    }
    if (const int count = markedCount(d->atOneFrequency)) {
        const QString range = ZFrequency::rangeText(d->oneFrequencyRange.first, d->oneFrequencyRange.second);
        //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz", %4 a range such as "875–965 MHz".
        told << (count == 1
                     ? tr("%1 of the %2 sweeps played lies at a single frequency, %3, of the recording's range of "
                          "%4, as one point or as a measurement over time recorded under the range of another: it is "
                          "played as one point there, at its highest level.")
                     : tr("%1 of the %2 sweeps played lie at a single frequency, %3, of the recording's range of %4, "
                          "as single points or as a measurement over time recorded under the range of another: each "
                          "is played as one point there, at its highest level."))
                    .arg(QString::number(count), played, listText(d->oneFrequencies), range);
    }
    // Played in rising order, a level whose frequency is garbled stands at that frequency.
    if (const int count = markedCount(d->inNoOrder)) {
        //: %1 of %2 sweeps.
        told << tr("The frequencies of %1 of the %2 sweeps played neither rise nor fall, as where a digit of one of "
                   "them was garbled: each level is played at the frequency written beside it.")
                    .arg(QString::number(count), played);
    }
    return told.join(QLatin1Char(' '));
}

QString ZReplayProcessor::timeRunningBackText() const
{
    QStringList told;
    const QString played = QString::number(markedCount(d->played));
    if (const int count = markedCount(d->runningBack)) {
        //: %1 of %2 sweeps.
        told << tr("The times of the sweeps run back at %1 of the %2 sweeps played, as after a clock was set back: the "
                   "exposure over time begins its time frame anew there.")
                    .arg(QString::number(count), played);
    }
    // One of the two times with a slip in a digit; the sweep keeps its place, as the order of the sweeps cannot say
    // which of them is wrong.
    if (const int count = markedCount(d->stopsEarly)) {
        //: %1 of %2 sweeps.
        told << (count == 1 ? tr("%1 of the %2 sweeps played stops before it starts, as with a slip in one of the two "
                                 "times: the exposure over time takes it at its stop, the waterfall and the day log at "
                                 "its start.")
                            : tr("%1 of the %2 sweeps played stop before they start, as with a slip in one of the two "
                                 "times: the exposure over time takes each at its stop, the waterfall and the day log "
                                 "at its start."))
                    .arg(QString::number(count), played);
    }
    if (const int count = markedCount(d->outsideRecording)) {
        const QMap<QString, QString> entries = d->document->recordingMetadata();
        const QString begun = entries.value(QStringLiteral("RecordingStarted"));
        const QString ended = entries.value(QStringLiteral("RecordingStopped"));
        //: %1 of %2 sweeps; %3 and %4 are the start and the stop of the recording as it writes them.
        told << (count == 1 ? tr("%1 of the %2 sweeps played lies outside the time of the recording, from %3 to %4, as "
                                 "with a slip in a digit of one of its times: what goes by time places it there, the "
                                 "exposure over time at its stop.")
                            : tr("%1 of the %2 sweeps played lie outside the time of the recording, from %3 to %4, as "
                                 "with a slip in a digit of one of their times: what goes by time places each there, "
                                 "the exposure over time at its stop."))
                    .arg(QString::number(count), played, begun.trimmed(), ended.trimmed());
    }
    return told.join(QLatin1Char(' '));
}

QString ZReplayProcessor::timeStandingStillText() const
{
    const int count = markedCount(d->standingStill);
    if (count == 0)
        return {};
    //: %1 of %2 sweeps.
    return (count == 1 ? tr("%1 of the %2 sweeps played begins at the same time as the sweep played before it, as "
                            "where the recorder's clock stood still: what goes by time shows the two at one time, and "
                            "the waterfall gives them one line.")
                       : tr("%1 of the %2 sweeps played begin at the same time as the sweep played before them, as "
                            "where the recorder's clock stood still: what goes by time shows them at one time, and "
                            "the waterfall gives them one line."))
        .arg(QString::number(count), QString::number(markedCount(d->played)));
}

QString ZReplayProcessor::timeDomainText() const
{
    const int count = markedCount(d->overTime);
    if (count == 0)
        return {};
    //: %1 of %2 sweeps; %3 is a number of levels.
    return (count == 1 ? tr("%1 of the %2 sweeps played lies at one frequency, a measurement over time, with other "
                            "than %3 levels: the levels are played as sweeps of %3 each, as the analyser makes them "
                            "over time, so what is counted and rated by the sweep goes by those, not by the recorded "
                            "ones.")
                       : tr("%1 of the %2 sweeps played lie at one frequency, a measurement over time, with other "
                            "than %3 levels: the levels are played as sweeps of %3 each, as the analyser makes them "
                            "over time, so what is counted and rated by the sweep goes by those, not by the recorded "
                            "ones."))
        .arg(QString::number(count), QString::number(markedCount(d->played)), QString::number(TimeDomainSweepLength));
}

QString ZReplayProcessor::timelessText() const
{
    const int count = markedCount(d->timeless);
    if (count == 0)
        return {};
    const int played = markedCount(d->played);
    //: %1 of %2 sweeps.
    return (count == 1 ? tr("%1 of the %2 sweeps played has a start or a stop that is no date and time: it is "
                            "played at the stop of the sweep before.")
                       : tr("%1 of the %2 sweeps played have a start or a stop that is no date and time: each is "
                            "played at the stop of the sweep before."))
        .arg(QString::number(count), QString::number(played));
}

/// Where a time of \a recorded is no clock time (a StartDate or StopDate in another form), the stop of the sweep
/// played before stands in, or the start of the recording for the first: a time that is none would take the sweep out
/// of its place in everything that goes by time, and restart the exposure over a time frame.
std::pair<QDateTime, QDateTime> ZReplayProcessor::clockTimesOf(int index, const ZSweep &recorded)
{
    QDateTime start = recorded.startTime();
    QDateTime stop = recorded.stopTime();
    // A loop plays every sweep at the time it is played.
    if (isLoopEnabled())
        return {start, stop};
    if (!start.isValid() || !stop.isValid()) {
        markAt(d->timeless, index);
        const QDateTime before =
            d->lastStopTime.isValid() || !d->document ? d->lastStopTime : d->document->recordingStartDate();
        if (!start.isValid())
            start = stop.isValid() && !(before.isValid() && before <= stop) ? stop : before;
        if (!stop.isValid())
            stop = start;
    }
    // The exposure over time goes by the stops, the waterfall and the day log by the starts.
    const bool startsBack = start.isValid() && d->lastStartTime.isValid() && start < d->lastStartTime;
    const bool stopsBack = stop.isValid() && d->lastStopTime.isValid() && stop < d->lastStopTime;
    if (startsBack || stopsBack)
        markAt(d->runningBack, index);
    if (recorded.startTime().isValid() && recorded.stopTime().isValid() && stop < start)
        markAt(d->stopsEarly, index);
    // A sweep that ended before the recording began, or lies after its end, has a slip in a digit of a time: the last
    // one, whose stop nothing after it can show to run back, would begin the exposure's time frame anew. The first may
    // well have begun before the recording did.
    if (d->recordingSpan && recorded.startTime().isValid() && recorded.stopTime().isValid()) {
        const auto &[begun, ended] = *d->recordingSpan;
        if (stop < begun || start > ended || stop > ended)
            markAt(d->outsideRecording, index);
    }
    // A clock that stood still puts every sweep at one time, and the waterfall gives them one line.
    if (recorded.startTime().isValid() && d->lastStartTime.isValid() && start == d->lastStartTime)
        markAt(d->standingStill, index);
    if (start.isValid())
        d->lastStartTime = start;
    if (stop.isValid())
        d->lastStopTime = stop;
    return {start, stop};
}

void ZReplayProcessor::noteLevels(int index, const ZSweep &recorded)
{
    // The format lets the unit change from sweep to sweep, as where an older recorder went on after the analyser began
    // to measure in another; a slip in a digit changes it as well, and every picture with it.
    if (const quint8 unit = recorded.constFirst().unit; index >= 0) {
        if (d->lastUnit && *d->lastUnit != unit) {
            markAt(d->unitChanges, index);
            d->changedUnits.insert({int(*d->lastUnit), int(unit)});
        }
        d->lastUnit = unit;
        d->playedUnits.insert(unit);
    }
    bool lacks = false;
    bool belowZero = false;
    const bool magnitudes = isMagnitude(recorded.constFirst().unit, device());
    for (const ZMeasurementValue &point : recorded) {
        if (magnitudes && point.value < 0) {
            if (index >= 0) {
                belowZero = true;
                d->belowZeroFrequencies.insert(point.frequency);
            }
            continue;
        }
        if (std::isfinite(point.value)) {
            d->playedALevel = true;
            continue;
        }
        if (index < 0)
            continue;
        lacks = true;
        d->lackingFrequencies.insert(point.frequency);
    }
    if (lacks)
        markAt(d->lackingLevel, index);
    if (belowZero) {
        markAt(d->belowZero, index);
        d->belowZeroUnits.insert(recorded.constFirst().unit);
    }
}

void ZReplayProcessor::noteMissingPoints(int index, const ZSweep &recorded)
{
    const QVector<ZFrequency> &group = d->groupFrequencies;
    if (index < 0 || isTimeDomainMode() || recorded.size() >= group.size())
        return;
    std::vector<ZFrequency> present;
    present.reserve(size_t(recorded.size()));
    for (const ZMeasurementValue &point : recorded)
        present.push_back(point.frequency);
    std::sort(present.begin(), present.end());
    std::vector<ZFrequency> missing;
    std::set_difference(group.cbegin(), group.cend(), present.cbegin(), present.cend(), std::back_inserter(missing));
    if (missing.empty())
        return;
    d->missingFrequencies.insert(missing.cbegin(), missing.cend());
    markAt(d->lackingPoints, index);
}

QString ZReplayProcessor::otherGainsText() const
{
    const int played = markedCount(d->played);
    if (const int repeated = markedCount(d->repeatedDistances); repeated > 0) {
        //: %1 of %2 sweeps.
        return (repeated == 1
                    ? tr("%1 of the %2 sweeps played carries the distances of its levels to their minima of the sweep "
                         "before it, as recorders before this version wrote them with the sweep's frequencies alone: "
                         "its minima, in the Min Hold and the Clear Write (min), may be those of another sweep.")
                    : tr("%1 of the %2 sweeps played carry the distances of their levels to their minima of the sweep "
                         "before them, as recorders before this version wrote them with the sweep's frequencies alone: "
                         "their minima, in the Min Hold and the Clear Write (min), may be those of other sweeps."))
            .arg(QString::number(repeated), QString::number(played));
    }
    const int count = markedCount(d->otherGains);
    if (count == 0)
        return {};
    if (antenna().level().isEmpty()) {
        //: %1 of %2 sweeps.
        return (count == 1 ? tr("%1 of the %2 sweeps played was recorded through antenna gains, but no antenna table "
                                "applies to it: it is shown as if measured without an antenna.")
                           : tr("%1 of the %2 sweeps played were recorded through antenna gains, but no antenna "
                                "table applies to them: they are shown as if measured without an antenna."))
            .arg(QString::number(count), QString::number(played));
    }
    //: %1 of %2 sweeps; %3 is the label of an antenna table.
    return (count == 1 ? tr("%1 of the %2 sweeps played was recorded through other antenna gains than those of the "
                            "table \"%3\" installed here, as after a change of the antenna or of its table: the "
                            "table's gains are used for every sweep.")
                       : tr("%1 of the %2 sweeps played were recorded through other antenna gains than those of the "
                            "table \"%3\" installed here, as after a change of the antenna or of its table: the "
                            "table's gains are used for every sweep."))
        .arg(QString::number(count), QString::number(played), antenna().label());
}

void ZReplayProcessor::noteRecordedGains(int index, const ZSweep &recorded)
{
    // A probe's table gives the gains in its own way, and a gain of 0 dB everywhere is none that was recorded. Without
    // a table, as in a recording whose head lost it, recorded gains are dropped, unless they stand in for a table that
    // is not installed here.
    const ZCalibrationData &table = antenna();
    if (index < 0 || (table.level().isEmpty() && d->gainsStandIn) || !probe().level().isEmpty()
        || !deliversAntennaGains())
        return;
    constexpr double Tolerance = 1e-3; // dB; the recorders write the gains that the table gave them.
    const double first = recorded.first().antennaGain;
    const bool sameFirst =
        d->comparedGain
        && (d->comparedGain->first == first || (std::isnan(d->comparedGain->first) && std::isnan(first)));
    if (!sameFirst) {
        const bool differs = std::any_of(recorded.cbegin(), recorded.cend(), [&table](const ZMeasurementValue &point) {
            return point.antennaGain != 0.0 && std::isfinite(point.antennaGain) && !point.isProbeValue()
                && std::abs(point.antennaGain - table.valueAt(point.frequency)) > Tolerance;
        });
        d->comparedGain = {first, differs};
    }
    if (size_t(index) >= d->otherGains.size())
        d->otherGains.resize(size_t(index) + 1);
    d->otherGains[size_t(index)] = d->comparedGain->second;
}

/// The distances of a min/max detector differ from sweep to sweep where its levels do. The recorders wrote them with
/// the frequencies alone before this version, so that every later sweep of a list went by the first one's.
void ZReplayProcessor::noteRepeatedDistances(int index, const ZSweep &recorded)
{
    if (index < 0 || deliversAntennaGains())
        return;
    QVector<double> distances;
    distances.reserve(recorded.size());
    for (const ZMeasurementValue &point : recorded)
        distances.append(point.antennaGain);
    const bool anyDistance = std::any_of(distances.cbegin(), distances.cend(),
                                         [](double distance) { return distance != 0.0 && std::isfinite(distance); });
    if (anyDistance && d->lastDistances && d->lastDistances->first == index - 1
        && d->lastDistances->second == distances)
        markAt(d->repeatedDistances, index);
    d->lastDistances = {index, distances};
}

bool ZReplayProcessor::restartLoop()
{
    if (!isLoopEnabled())
        return false;
    ++d->loopCount;
    d->position = d->startIndex;
    if (d->position >= recordedSweepCount())
        return false;
    emit playbackStarted(true);
    return true;
}

void ZReplayProcessor::playSweep(int index, const ZSweep &recorded, const QList<ZFrequency> &doubled, bool inNoOrder,
                                 bool atOneFrequency)
{
    playGeoData(recorded.geoData());
    if (recorded.isEmpty())
        return;
    // The pipeline would take either for a change of the settings, and drop the sweep that has just been played.
    if (!liesInRange(recorded)) {
        finishWholeSweep();
        // Where its points lie tells the reader why: the range moved, or a frequency was garbled (9420 for 942).
        const std::pair<ZFrequency, ZFrequency> span = {recorded.constFirst().frequency,
                                                        recorded.constLast().frequency};
        d->leftOutSpan = d->leftOutCount == 0 ? span
                                              : std::pair(std::min(d->leftOutSpan.first, span.first),
                                                          std::max(d->leftOutSpan.second, span.second));
        leaveOut(index);
        return;
    }
    if (!fitsGroup(recorded)) {
        markAt(d->groupStarts, index);
        finishWholeSweep();
        emit reset();
        emit boundaryChanged();
        fitsGroup(recorded);
    }
    // A sweep ends where the next begins at the first frequency of the group, unless it holds that point alone: then
    // each would take the next one's level in its place.
    const bool ofOnePoint = !isTimeDomainMode() && d->groupFrequencies.size() == 1;
    if (ofOnePoint)
        finishWholeSweep();

    markAt(d->played, index);
    if ((atOneFrequency || ofOnePoint) && cache()) {
        if (d->oneFrequencies.empty())
            d->oneFrequencyRange = {cache()->frequency(SV::StartFrequency), cache()->frequency(SV::StopFrequency)};
        markAt(d->atOneFrequency, index);
        d->oneFrequencies.insert(recorded.constFirst().frequency);
    }
    // Over time the pipeline makes sweeps of a length of its own from the levels, whatever the recorded sweeps held.
    if (isTimeDomainMode() && recorded.size() != TimeDomainSweepLength)
        markAt(d->overTime, index);
    noteLevels(index, recorded);
    noteMissingPoints(index, recorded);
    if (!doubled.isEmpty() && index >= 0) {
        d->doubledFrequencies.insert(doubled.cbegin(), doubled.cend());
        markAt(d->doubled, index);
    }
    if (inNoOrder)
        markAt(d->inNoOrder, index);
    noteRecordedGains(index, recorded);
    noteRepeatedDistances(index, recorded);

    const auto [startTime, stopTime] = clockTimesOf(index, recorded);
    d->startTime = startTime;
    expectSweepStart(recorded.first());

    const int valuesPerPoint = measuresThreeAxes(device()) ? AxisCount : 1;
    const int firstAxis = ZSensor::isStatic(sensorCode(device())) ? ZSensor::StaticX : ZSensor::MagneticX;
    // A sweep begins at the first frequency of its group. One that lacks its first points, as where the analyser's
    // range was narrowed while the recorder went on, would run on in the sweep before, which the pipeline takes for a
    // change of the settings: it would begin the traces anew and lose the sweeps played. So the sweep begins there,
    // without a level, as do the other points that it lacks.
    if (!isTimeDomainMode() && !d->groupFrequencies.isEmpty()
        && recorded.constFirst().frequency > d->groupFrequencies.constFirst()) {
        ZMeasurementValue start = recorded.constFirst();
        start.frequency = d->groupFrequencies.constFirst();
        start.value = std::numeric_limits<double>::quiet_NaN();
        for (int axis = 0; axis < valuesPerPoint; ++axis) {
            if (valuesPerPoint == AxisCount)
                start.sensor = quint8(firstAxis + axis);
            processSweepData(start);
        }
        d->ending = {stopTime, d->lastGeoRecord};
    }
    // A power or a field strength below zero is no measurement, as where a sign or the unit was garbled: it is played
    // as no level, rather than as a level that the conversion into decibels takes for its magnitude, or drops without a
    // word.
    const bool magnitudes = isMagnitude(recorded.constFirst().unit, device());
    for (int i = 0; i < recorded.size(); ++i) {
        ZMeasurementValue value = recorded[i];
        if (magnitudes && value.value < 0)
            value.value = std::numeric_limits<double>::quiet_NaN();
        if (valuesPerPoint == AxisCount)
            value.sensor = quint8(firstAxis + i % AxisCount);
        processSweepData(value);

        // The first point has ended the sweep before. Whatever ends from now on belongs to this one.
        if (i == valuesPerPoint - 1)
            d->ending = {stopTime, d->lastGeoRecord};
    }
}

void ZReplayProcessor::playGeoData(const ZGeoData &record)
{
    if (record.isEmpty() || !device())
        return;
    d->lastGeoRecord = record;

    if (!device()->gpsDevice())
        device()->connectGpsDevice(new ZGpsLoggerDevice); // Deleted with the device.
    ZGpsLoggerDevice *logger = device()->gpsDevice();
    if (!logger->isStreaming())
        logger->setStreaming(true);
    logger->playGeoData(record);
}

void ZReplayProcessor::leaveOut(int index)
{
    if (index < 0)
        return;
    if (size_t(index) >= d->leftOut.size())
        d->leftOut.resize(size_t(index) + 1);
    if (d->leftOut[size_t(index)])
        return;
    d->leftOut[size_t(index)] = true;
    emit sweepsLeftOut(++d->leftOutCount);
}

/**
 * A recorded sweep may lack points, as a live one does that has lost values, but a point that the sweeps of the group
 * do not have begins another group. The first sweep of a group is the one that the group is taken from.
 */
bool ZReplayProcessor::fitsGroup(const ZSweep &recorded)
{
    if (isTimeDomainMode())
        return true;
    if (d->frequenciesGroup != currentSweepGroup() || d->groupFrequencies.isEmpty()) {
        d->frequenciesGroup = currentSweepGroup();
        d->groupFrequencies.clear();
        d->groupFrequencies.reserve(recorded.size());
        for (const ZMeasurementValue &point : recorded)
            d->groupFrequencies.append(point.frequency);
        d->fittingFrequencies = d->groupFrequencies;
        std::sort(d->groupFrequencies.begin(), d->groupFrequencies.end());
        return true;
    }

    // The frequencies in force are checked once; a sweep at the same ones, in the same order, fits as its forerunner.
    const QVector<ZFrequency> &last = d->fittingFrequencies;
    const auto sameFrequency = [](const ZMeasurementValue &point, const ZFrequency &frequency) {
        return point.frequency == frequency;
    };
    if (recorded.size() == last.size() && std::equal(recorded.begin(), recorded.end(), last.begin(), sameFrequency))
        return true;

    const QVector<ZFrequency> &known = d->groupFrequencies;
    const bool fits = std::all_of(recorded.begin(), recorded.end(), [&known](const ZMeasurementValue &point) {
        return std::binary_search(known.begin(), known.end(), point.frequency);
    });
    if (fits) {
        d->fittingFrequencies.resize(recorded.size());
        std::transform(recorded.begin(), recorded.end(), d->fittingFrequencies.begin(),
                       [](const ZMeasurementValue &point) { return point.frequency; });
    }
    return fits;
}

/**
 * A sweep ends when the next begins; where the next is not played, the last point of this one ends it. A recorded
 * sweep is played whole, so it ends there even where it is shorter than the sweeps before it, or is the only one.
 */
void ZReplayProcessor::finishWholeSweep()
{
    finishRunningSweep();
}

void ZReplayProcessor::finishPlayback()
{
    const bool byTimer = d->playbackTimer.isActive();
    finishWholeSweep();

    // A receiver of the last sweep may have stopped or paused the playback itself.
    if (!byTimer || d->playbackTimer.isActive())
        stopPlayback(true);
}

void ZReplayProcessor::updateSweepStart(ZSweep &sweep)
{
    sweep.setStartTime(isLoopEnabled() ? QDateTime::currentDateTime() : d->startTime);
}

void ZReplayProcessor::updateSweepFinish(ZSweep &sweep)
{
    sweep.setStopTime(isLoopEnabled() ? QDateTime::currentDateTime() : d->ending.stopTime);
    if (!d->ending.geoRecord.isEmpty())
        sweep.setGeoData(d->ending.geoRecord);
}

void ZReplayProcessor::sweepPlayed(ZSweep &sweep)
{
    d->playedSweeps.append(sweep);
    d->playedSweeps.trim(maxSweepBufferSize() * ZSweepBuffer::BytesPerMebibyte);
}

#include "moc_zreplayprocessor.cpp"
