#include "report/pages/ztrtdaylogpage.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "core/util/zzoneclock.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/daylog/zgraphicsdaylogwidget.h"
#include "report/ztrtmarkup_p.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace {

/// Minute, hour and day.
constexpr int UnitSeconds[] = {60, 60 * 60, 24 * 60 * 60};
constexpr int RoundFactors[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 24, 30, 45, 60, 90};
constexpr int LongestFrame = UnitSeconds[std::size(UnitSeconds) - 1] * RoundFactors[std::size(RoundFactors) - 1];

/// A pause is longer than so many times the usual distance between the sweeps, and than a minute or, where the log
/// shows less than twenty minutes, than its share of the frame: in a log of a minute a pause of 15 s, as a lost
/// connection leaves, covers a quarter of the picture.
constexpr unsigned int ShortestPause = 60;
constexpr unsigned int PauseFactor = 10;
constexpr unsigned int FrameShareOfPause = 20;

/// Where the sweeps pause, as while a trigger had stopped the measurement or the analyser sent nothing: the line joins
/// the levels on both sides, across a time in which nothing was measured.
struct Pauses
{
    int count = 0;
    unsigned int longest = 0; ///< In seconds.
    unsigned int after = 0;   ///< The key of the sweep before the longest.
};

Pauses pausesOf(const QMap<unsigned int, ZMeasurementValue> &points, int frameSeconds)
{
    std::vector<unsigned int> distances;
    for (auto key = points.keyBegin(), before = key; key != points.keyEnd(); before = key++) {
        if (key != before)
            distances.push_back(*key - *before);
    }
    if (distances.size() < 2)
        return {};
    std::vector<unsigned int> sorted = distances;
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const unsigned int shortest = std::min(ShortestPause, unsigned(std::max(frameSeconds, 0)) / FrameShareOfPause);
    const unsigned int least = std::max(shortest, PauseFactor * *middle);

    Pauses pauses;
    auto key = points.keyBegin();
    for (const unsigned int distance : distances) {
        if (distance > least) {
            ++pauses.count;
            if (distance > pauses.longest)
                pauses = {pauses.count, distance, *key};
        }
        ++key;
    }
    return pauses;
}

/// "45 s", "12 min", "3 h 20 min", "4 days".
QString durationText(unsigned int seconds)
{
    constexpr unsigned int Minute = 60;
    constexpr unsigned int Hour = 60 * Minute;
    constexpr unsigned int Day = 24 * Hour;
    if (seconds < 2 * Minute)
        return ZTrtDaylogPage::tr("%1 s").arg(seconds);
    if (seconds < 2 * Hour)
        return ZTrtDaylogPage::tr("%1 min").arg(seconds / Minute);
    if (seconds < 2 * Day)
        return ZTrtDaylogPage::tr("%1 h %2 min").arg(seconds / Hour).arg(seconds % Hour / Minute);
    return ZTrtDaylogPage::tr("%1 days").arg(seconds / Day);
}

void appendOptions(const QDomElement &page, int timeFrame)
{
    ZDomUtil::appendElement(page, ZTrtScenePage::OptionsTag)
        .setAttribute(QStringLiteral("timeframe"), timeFrame > 0 ? QString::number(timeFrame) : QStringLiteral("auto"));
}

} // namespace

ZTrtDaylogPage::ZTrtDaylogPage(QObject *parent)
    : ZTrtScenePage(parent)
    , m_daylogScene(new ZGraphicsDaylogScene(this))
{
    setScene(m_daylogScene);
}

void ZTrtDaylogPage::reset()
{
    ZTrtScenePage::reset();
    m_timeFrame = 0;
    m_frameOfRecording = false;
    m_frameNotice.clear();
    m_pauseNotice.clear();
    m_loneNotice.clear();
}

void ZTrtDaylogPage::setTemplate(const QDomElement &element)
{
    ZTrtScenePage::setTemplate(element);
    m_timeFrame = boundedInteger(element.firstChildElement(OptionsTag), QStringLiteral("timeframe"), 0);
    noteNumberSlips(element.firstChildElement(OptionsTag), {QStringLiteral("timeframe")});
    // A sign too many gave the frame of the recording without a word.
    noteNumberBelow(element.firstChildElement(OptionsTag), QStringLiteral("timeframe"), 0, false);
    noteFractions(element.firstChildElement(OptionsTag), {QStringLiteral("timeframe")}, 0);
    noteAttributeSlips(element.firstChildElement(OptionsTag), {QStringLiteral("timeframe")});
}

QDomNode ZTrtDaylogPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtScenePage::rewriteTemplateNode(element);
    appendOptions(element, m_timeFrame);
    return restoreTokens(element);
}

bool ZTrtDaylogPage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    const auto *daylogScene = qobject_cast<ZGraphicsDaylogScene *>(scene);
    if (!daylogScene)
        return false;

    ZTrtScenePage::createTemplateFromScene(scene, element);
    appendOptions(element, daylogScene->seconds());
    return true;
}

std::optional<int> ZTrtDaylogPage::timeFrameFor(int duration)
{
    if (duration <= 0)
        return std::nullopt;

    for (const int unit : UnitSeconds) {
        for (const int factor : RoundFactors) {
            if (unit * factor >= duration)
                return unit * factor;
        }
    }
    return std::nullopt;
}

void ZTrtDaylogPage::setProcessor(ZReplayProcessor *processor)
{
    ZTrtScenePage::setProcessor(processor);
    // The times of the axis are those of the recording's clocks, as are the report's other times.
    m_daylogScene->daylogWidget()->setTimeZone(processor ? processor->recordingTimeZone() : QTimeZone());
}

void ZTrtDaylogPage::setupScene()
{
    ZTrtScenePage::setupScene();
    m_daylogScene->daylogWidget()->setScrollBarEnabled(false);

    m_frameOfRecording = false;
    if (m_timeFrame > 0) {
        m_daylogScene->setSeconds(m_timeFrame);
    } else if (const auto *replay = qobject_cast<ZReplayProcessor *>(m_daylogScene->processor())) {
        if (const std::optional<int> seconds = timeFrameFor(replay->playbackDuration())) {
            m_daylogScene->setSeconds(*seconds);
            m_frameOfRecording = true;
        }
    }
}

void ZTrtDaylogPage::prepareSceneRender()
{
    // A recording that was never closed, or whose start or stop is no date and time, has no length of its own: the
    // automatic frame is then that of its sweeps, and so it is where they outlast the recording's own, so that the
    // log shows every sweep and not the last hour.
    // Sweeps that span more than the longest frame, as a long watch or a garbled year does, are shown for their last
    // 90 days, and the reader learns so: the frame would otherwise stay at an hour.
    const QMap<unsigned int, ZMeasurementValue> &points = m_daylogScene->daylogWidget()->dataPoints();
    m_frameNotice.clear();
    if (m_timeFrame <= 0 && !points.isEmpty()) {
        const qint64 span = qint64(points.lastKey()) - points.firstKey() + 1;
        if (!m_frameOfRecording || span > m_daylogScene->seconds()) {
            const std::optional<int> seconds =
                timeFrameFor(int(std::min<qint64>(span, std::numeric_limits<int>::max())));
            m_daylogScene->setSeconds(seconds.value_or(LongestFrame));
            if (!seconds) {
                constexpr qint64 Day = UnitSeconds[std::size(UnitSeconds) - 1];
                //: %1 is a number of days, above 90.
                m_frameNotice = tr("The sweeps span %1 days, longer than the longest frame of the day log: it shows "
                                   "their last %2 days.")
                                    .arg(QString::number((span + Day - 1) / Day), QString::number(LongestFrame / Day));
            }
        }
    }
    // A frame that the template fixes shorter than the sweeps shows their end alone, which the axis's times of day do
    // not tell from a recording of that length.
    m_shortFrameNote.clear();
    if (m_timeFrame > 0 && !points.isEmpty()) {
        const qint64 span = qint64(points.lastKey()) - points.firstKey();
        if (span > m_timeFrame) {
            //: %1 and %2 are lengths of time such as "1 min" or "16 min".
            m_shortFrameNote =
                tr("The day log shows the last %1 of the sweeps, which span %2: those before are not in "
                   "it.")
                    .arg(durationText(unsigned(m_timeFrame)),
                         durationText(unsigned(std::min<qint64>(span, std::numeric_limits<unsigned>::max()))));
        }
    }
    // Unlike the scene, the widget puts the newest point at the right edge even when the length stays.
    m_daylogScene->daylogWidget()->setSeconds(m_daylogScene->seconds());
    m_pauseNotice = pauseText();
    // Its line has no length, so that the picture holds a dot at its right edge alone, as a recording of one sweep
    // gives it: its reader would take it for one in which nothing was measured.
    m_loneNotice.clear();
    if (points.size() == 1) {
        const auto *replay = qobject_cast<const ZReplayProcessor *>(m_daylogScene->processor());
        ZZoneClock clock(replay ? replay->recordingTimeZone() : QTimeZone());
        const ZGraphicsDaylogWidget *widget = m_daylogScene->daylogWidget();
        //: %1 is the date and time of the second.
        m_loneNotice =
            tr("The day log holds the level of a single second, %1: it is the dot at the right edge of the "
               "picture, as a line needs two.")
                .arg(ZDisplayText::zonedDateTime(clock.shown(widget->startTime().addSecs(points.firstKey()))));
    }
    ZTrtScenePage::prepareSceneRender();
}

QString ZTrtDaylogPage::pauseText() const
{
    const ZGraphicsDaylogWidget *widget = m_daylogScene->daylogWidget();
    const Pauses pauses = pausesOf(widget->dataPoints(), m_daylogScene->seconds());
    if (pauses.count == 0)
        return {};
    const auto *replay = qobject_cast<const ZReplayProcessor *>(m_daylogScene->processor());
    ZZoneClock clock(replay ? replay->recordingTimeZone() : QTimeZone());
    const QString after = ZDisplayText::zonedDateTime(clock.shown(widget->startTime().addSecs(pauses.after)));
    //: %1 is a length of time such as "1 h 5 min", %2 the time of the sweep before the pause.
    return (pauses.count == 1 ? tr("The sweeps pause once, for %1 after %2: the line joins the levels on both sides, "
                                   "across a time in which nothing was measured.")
                                    .arg(durationText(pauses.longest), after)
                              : tr("The sweeps pause %1 times, the longest for %2 after %3: the line joins the levels "
                                   "on both sides of each, across a time in which nothing was measured.")
                                    .arg(QString::number(pauses.count), durationText(pauses.longest), after));
}

// A "nan" at the carrier of a second's only sweep gives that second the level of the noise around it: the line falls
// where the carrier went on, as if it had paused.
QString ZTrtDaylogPage::withoutLevelText() const
{
    const ZGraphicsDaylogWidget *widget = m_daylogScene->daylogWidget();
    const QMap<unsigned int, ZMeasurementValue> &points = widget->dataPoints();
    if (points.isEmpty())
        return {};
    const double firstShown = std::max(std::ceil(double(points.lastKey()) - widget->seconds()), 0.0);
    const auto first = static_cast<unsigned int>(firstShown);
    const auto [count, frequencies] = widget->secondsWithoutLevelsFrom(first);
    if (count == 0)
        return {};
    const auto shown = std::distance(points.lowerBound(first), points.cend());
    //: %1 of %2 seconds; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz".
    return tr("In %1 of the %2 seconds that the day log shows, the sweep that gives the level holds points without a "
              "level, at %3: the level of each such second is that of its other points, and may lie below a signal "
              "that was there.")
        .arg(QString::number(count), QString::number(shown), ZFrequency::listText(frequencies));
}

QString ZTrtDaylogPage::levelsOutsideText() const
{
    QString text = ZTrtScenePage::levelsOutsideText();
    const ZGraphicsDaylogWidget *widget = m_daylogScene->daylogWidget();
    const QMap<unsigned int, ZMeasurementValue> &points = widget->dataPoints();
    const emu_entry *unit = m_daylogScene->measureUnit();
    if (!text.isEmpty() || hasAutomaticLevel() || points.isEmpty() || !unit)
        return text;

    // The log shows the highest level of each second, which lies above the other points of its sweeps: a window fixed
    // below those levels alone fills the picture up to its top edge, and one above the seconds of a frame shorter than
    // the sweeps leaves it empty, each without a level to read.
    struct Second
    {
        unsigned int key;
        double level;
    };
    std::optional<Second> lowest;
    std::optional<Second> highest;
    const double firstShown = std::max(std::ceil(double(points.lastKey()) - widget->seconds()), 0.0);
    const emsi_unit *prefix = m_daylogScene->unitScaling();
    for (auto point = points.lowerBound(static_cast<unsigned int>(firstShown)); point != points.end(); ++point) {
        const double level = emsi_apply_scale(point->value, unit, prefix).value;
        if (!std::isfinite(level))
            continue;
        if (!lowest || level < lowest->level)
            lowest = Second{point.key(), level};
        if (!highest || level > highest->level)
            highest = Second{point.key(), level};
    }
    if (!lowest)
        return text;

    const auto *replay = qobject_cast<const ZReplayProcessor *>(m_daylogScene->processor());
    ZZoneClock clock(replay ? replay->recordingTimeZone() : QTimeZone());
    const auto secondText = [&](unsigned int key) {
        return ZDisplayText::zonedDateTime(clock.shown(widget->startTime().addSecs(key)));
    };
    const double bottom = m_daylogScene->reference();
    const double top = bottom + m_daylogScene->dynamic();
    if (highest->level <= bottom) {
        //: %1 is the bottom of the picture, %2 the highest level, such as "-40.0 dBm", and %3 the time of its second.
        return tr("The highest level of every second that the day log shows lies below the bottom of the picture, %1, "
                  "up to %2 in the second of %3: the picture shows none of them. The reflevel and the dynamic of its "
                  "scaling leave them out.")
            .arg(shownLevelText(bottom), shownLevelText(highest->level), secondText(highest->key));
    }
    if (lowest->level >= top) {
        //: %1 is the top of the picture, %2 the lowest level, such as "-40.0 dBm", and %3 the time of its second.
        return tr("The highest level of every second that the day log shows lies above the top of the picture, %1, "
                  "down to %2 in the second of %3: the picture shows each of them at its top edge. The reflevel and "
                  "the dynamic of its scaling leave them out.")
            .arg(shownLevelText(top), shownLevelText(lowest->level), secondText(lowest->key));
    }
    return text;
}

void ZTrtDaylogPage::updateExtraContent(QDomElement &div)
{
    if (!m_frameNotice.isEmpty())
        ZTrtMarkup::appendPageNotice(div, m_frameNotice);
    if (!m_pauseNotice.isEmpty())
        ZTrtMarkup::appendPageNotice(div, m_pauseNotice);
    if (!m_loneNotice.isEmpty())
        ZTrtMarkup::appendPageNotice(div, m_loneNotice);
    if (const QString text = withoutLevelText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (!m_shortFrameNote.isEmpty())
        ZTrtMarkup::appendPageNote(div, m_shortFrameNote, QStringLiteral("daylog-frame-note"));
}

#include "moc_ztrtdaylogpage.cpp"
