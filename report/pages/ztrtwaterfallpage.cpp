#include "report/pages/ztrtwaterfallpage.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "core/util/zzoneclock.h"
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"
#include "report/ztrtmarkup_p.h"

#include <QTimer>

namespace {

constexpr int AdvanceIntervalMs = 500;
constexpr int MaxLines = 100'000;
/// The cache holds this many lines more than are shown.
constexpr int SpareLines = 2;

} // namespace

void ZTrtWaterfallPage::Options::appendTo(const QDomElement &page) const
{
    QDomElement options = ZDomUtil::appendElement(page, OptionsTag);
    options.setAttribute(QStringLiteral("gauss"), gaussRadius);
    options.setAttribute(QStringLiteral("lines"), lines);
}

ZTrtWaterfallPage::ZTrtWaterfallPage(QObject *parent)
    : ZTrtScenePage(parent)
    , m_waterfallScene(new ZGraphicsWaterfallScene(this))
    , m_advanceTimer(new QTimer(this))
{
    setScene(m_waterfallScene);
    m_advanceTimer->setInterval(AdvanceIntervalMs);
    connect(m_advanceTimer, &QTimer::timeout, m_waterfallScene, &QGraphicsScene::advance);
}

void ZTrtWaterfallPage::reset()
{
    ZTrtScenePage::reset();
    m_options = {};
    m_advanceTimer->stop();
}

void ZTrtWaterfallPage::setTemplate(const QDomElement &element)
{
    ZTrtScenePage::setTemplate(element);

    const QDomElement options = element.firstChildElement(OptionsTag);
    m_options.lines = boundedInteger(options, QStringLiteral("lines"), m_options.lines, 0, MaxLines);
    m_options.gaussRadius = boundedInteger(options, QStringLiteral("gauss"), m_options.gaussRadius, 0);
    noteNumberSlips(options, {QStringLiteral("lines"), QStringLiteral("gauss")});
    noteNumberBelow(options, QStringLiteral("lines"), 0, true);
    noteNumberAbove(options, QStringLiteral("lines"), MaxLines);
    noteNumberBelow(options, QStringLiteral("gauss"), 0, true);
    // A digit too many blurred the picture less than asked, without a word.
    noteNumberAbove(options, QStringLiteral("gauss"), ZGaussBlur::MaxRadius);
    noteFractions(options, {QStringLiteral("lines")}, 0, MaxLines);
    noteFractions(options, {QStringLiteral("gauss")}, 0, ZGaussBlur::MaxRadius);
    noteAttributeSlips(options, {QStringLiteral("lines"), QStringLiteral("gauss")});
}

QDomNode ZTrtWaterfallPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtScenePage::rewriteTemplateNode(element);
    m_options.appendTo(element);
    return restoreTokens(element);
}

bool ZTrtWaterfallPage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    const auto *waterfallScene = qobject_cast<ZGraphicsWaterfallScene *>(scene);
    if (!waterfallScene)
        return false;

    ZTrtScenePage::createTemplateFromScene(scene, element);
    Options{waterfallScene->waterfall()->maxDisplayLines(), waterfallScene->gaussRadius()}.appendTo(element);
    return true;
}

void ZTrtWaterfallPage::setProcessor(ZReplayProcessor *processor)
{
    ZTrtScenePage::setProcessor(processor);
    // The times beside the lines are those of the recording's clocks, as are the report's other times.
    m_waterfallScene->waterfall()->setTimeZone(processor ? processor->recordingTimeZone() : QTimeZone());
    if (processor)
        m_advanceTimer->start();
    else
        m_advanceTimer->stop();
}

void ZTrtWaterfallPage::setupScene()
{
    ZTrtScenePage::setupScene();

    ZGraphicsWaterfallWidget *widget = m_waterfallScene->waterfall();
    widget->setScrollBarEnabled(false);
    m_waterfallScene->setGaussRadius(m_options.gaussRadius);
    widget->setCacheSize(m_options.lines + SpareLines); // First, because it bounds the lines that are shown.
    widget->setMaxDisplayLines(m_options.lines);
}

void ZTrtWaterfallPage::updateExtraContent(QDomElement &div)
{
    // The picture holds a line for each of the newest sweeps only, so that a day's recording would read as its last
    // minute; the times beside the lines have no date where it is a day.
    const ZGraphicsWaterfallWidget::Shown shown = m_waterfallScene->waterfall()->shown();
    // A "nan" at a carrier is drawn in the lowest colour, as if nothing had been there.
    if (shown.linesWithoutLevel > 0) {
        //: %1 of %2 lines; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz".
        ZTrtMarkup::appendPageNotice(
            div, (shown.linesWithoutLevel == 1
                      ? tr("%1 of the %2 lines shown holds points without a level, at %3: it is drawn there in the "
                           "lowest colour, as a level below the noise would be.")
                      : tr("%1 of the %2 lines shown hold points without a level, at %3: each is drawn there in the "
                           "lowest colour, as a level below the noise would be."))
                     .arg(QString::number(shown.linesWithoutLevel), QString::number(shown.lines),
                          ZFrequency::listText(shown.withoutLevelAt)));
    }
    if (shown.lines <= 0 || shown.sweeps <= shown.lines || !shown.from.isValid() || !shown.to.isValid())
        return;
    const auto *replay = qobject_cast<const ZReplayProcessor *>(m_waterfallScene->processor());
    ZZoneClock clock(replay ? replay->recordingTimeZone() : QTimeZone());
    const QString from = ZDisplayText::zonedDateTime(clock.shown(shown.from));
    const QString to = ZDisplayText::zonedDateTime(clock.shown(shown.to));
    QString text;
    if (shown.sharedStarts == 0) {
        //: %1 and %2 are numbers of sweeps, %3 and %4 dates and times.
        text = tr("The waterfall shows the newest %1 of the %2 sweeps, a line each, from %3 to %4: the sweeps before "
                  "are not in it.")
                   .arg(QString::number(shown.lines), QString::number(shown.sweeps), from, to);
    } else {
        const QString lines = shown.lines == 1 ? tr("1 line") : tr("%1 lines").arg(shown.lines);
        const QString older = shown.sweeps - shown.sharedStarts > shown.lines
                                ? tr(", and the sweeps before the newest lines are not in it")
                                : QString();
        //: %1 is a number of lines, %2 and %5 numbers of sweeps, %3 and %4 dates and times.
        text = tr("The waterfall shows %1 for the %2 sweeps, from %3 to %4: %5 of them began at the same time as a "
                  "sweep before them and took its line%6.")
                   .arg(lines, QString::number(shown.sweeps), from, to, QString::number(shown.sharedStarts), older);
    }
    ZTrtMarkup::appendPageNote(div, text, QStringLiteral("waterfall-lines-note"));
}

void ZTrtWaterfallPage::prepareSceneRender()
{
    m_advanceTimer->stop();
    m_waterfallScene->waterfall()->forceUpdate();
    ZTrtScenePage::prepareSceneRender();
    // An automatic level has just changed the colours of all lines.
    m_waterfallScene->waterfall()->forceUpdate();
}

#include "moc_ztrtwaterfallpage.cpp"
