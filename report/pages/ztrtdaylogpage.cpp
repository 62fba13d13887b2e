#include "report/pages/ztrtdaylogpage.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/util/zdomutil.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/daylog/zgraphicsdaylogwidget.h"
#include "report/ztrtmarkup_p.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

/// Minute, hour and day.
constexpr int UnitSeconds[] = {60, 60 * 60, 24 * 60 * 60};
constexpr int RoundFactors[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 24, 30, 45, 60, 90};
constexpr int LongestFrame = UnitSeconds[std::size(UnitSeconds) - 1] * RoundFactors[std::size(RoundFactors) - 1];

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
}

void ZTrtDaylogPage::setTemplate(const QDomElement &element)
{
    ZTrtScenePage::setTemplate(element);
    m_timeFrame = boundedInteger(element.firstChildElement(OptionsTag), QStringLiteral("timeframe"), 0);
    noteNumberSlips(element.firstChildElement(OptionsTag), {QStringLiteral("timeframe")});
    // A sign too many gave the frame of the recording without a word.
    noteNumberBelow(element.firstChildElement(OptionsTag), QStringLiteral("timeframe"), 0, false);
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
    // Unlike the scene, the widget puts the newest point at the right edge even when the length stays.
    m_daylogScene->daylogWidget()->setSeconds(m_daylogScene->seconds());
    ZTrtScenePage::prepareSceneRender();
}

void ZTrtDaylogPage::updateExtraContent(QDomElement &div)
{
    if (!m_frameNotice.isEmpty())
        ZTrtMarkup::appendPageNotice(div, m_frameNotice);
}

#include "moc_ztrtdaylogpage.cpp"
