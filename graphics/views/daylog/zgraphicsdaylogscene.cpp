#include "graphics/views/daylog/zgraphicsdaylogscene.h"

#include "graphics/views/daylog/zgraphicsdaylogwidget.h"

#include <algorithm>

ZGraphicsDaylogScene::ZGraphicsDaylogScene(QObject *parent)
    : ZGraphicsLayoutScene(parent)
    , m_daylog(new ZGraphicsDaylogWidget)
{
    setup(m_daylog);
    m_daylog->setScrollBarEnabled(true);
    forwardSettingsTo(m_daylog);
    setBackgroundBrush(Qt::black);
    for (const char *property : {"visibleAxes", "seconds", "filledGraph"})
        registerSessionProperty(QStringLiteral("ZGraphicsDaylogWidget"), QLatin1String(property));
    // A session writes these into the widget, past the setters.
    connect(this, &ZGraphicsScene::sessionRestored, this, [this] {
        emit secondsChanged(seconds());
        emit filledGraphChanged(filledGraph());
    });
}

int ZGraphicsDaylogScene::seconds() const
{
    return m_daylog->seconds();
}

void ZGraphicsDaylogScene::setSeconds(int seconds)
{
    seconds = std::max(seconds, 1);
    if (seconds == m_daylog->seconds())
        return;
    m_daylog->setSeconds(seconds);
    emit secondsChanged(seconds);
}

bool ZGraphicsDaylogScene::filledGraph() const
{
    return m_daylog->filledGraph();
}

void ZGraphicsDaylogScene::setFilledGraph(bool filled)
{
    if (filled == filledGraph())
        return;
    m_daylog->setFilledGraph(filled);
    emit filledGraphChanged(filled);
}

void ZGraphicsDaylogScene::reset()
{
    m_daylog->reset();
}

void ZGraphicsDaylogScene::adjustLevel(bool force)
{
    if (!isProcessorReady())
        return;

    const ZLevelRange logged = m_daylog->levelRange(noise());
    adjustLevelUsingMinMax(logged.min, std::max(logged.max, emptyLevelRange().max), force);
    // The layout scene's own adjustment would take the range of the sweep, not of the log.
    ZGraphicsScene::adjustLevel(true); // NOLINT(bugprone-parent-virtual-call)
}

void ZGraphicsDaylogScene::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    // Connected before the scene, the widget has logged each sweep by the time that the level is adjusted to it.
    m_daylog->setProcessor(current);
    ZGraphicsLayoutScene::processorChanged(previous, current);
}

#include "moc_zgraphicsdaylogscene.cpp"
