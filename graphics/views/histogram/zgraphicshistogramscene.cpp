#include "graphics/views/histogram/zgraphicshistogramscene.h"

#include "data/zcolorlookuptable.h"
#include "graphics/views/histogram/zgraphicshistogramlegendwidget.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"

#include <QGraphicsLinearLayout>

namespace {

constexpr double LegendHeight = 25.0;

} // namespace

ZGraphicsHistogramScene::ZGraphicsHistogramScene(QObject *parent)
    : ZGraphicsLayoutScene(parent)
    , m_histogram(new ZGraphicsHistogramWidget)
{
    addLegend();
    setup(m_histogram);
    m_histogram->setScrollBarEnabled(true);
    forwardSettingsTo(m_histogram);

    for (const char *property : {"raise", "drain", "bufferSize", "gaussRadius", "displayMode", "visibleAxes",
                                 "resolutionFactor", "fadeoutMaxtime"})
        registerSessionProperty(QStringLiteral("ZGraphicsHistogramWidget"), QLatin1String(property));
    // A session writes these into the widget, past the setters.
    connect(this, &ZGraphicsScene::sessionRestored, this, [this] {
        emit raiseChanged(raise());
        emit drainChanged(drain());
        emit bufferSizeChanged(bufferSize());
        emit gaussRadiusChanged(gaussRadius());
        emit displayModeChanged(displayMode());
        emit resolutionChanged(resolution());
        emit fadeoutMaxtimeChanged(fadeoutMaxtime());
    });
}

void ZGraphicsHistogramScene::addLegend()
{
    ZColorLookupTable *colors = m_histogram->colorLookupTable();
    auto *legend = new ZGraphicsHistogramLegendWidget;
    legend->setColorLookupTable(colors);
    legend->setDynamic(colors->dynamic());
    legend->setMaximumHeight(LegendHeight);
    layout()->setOrientation(Qt::Vertical);
    layout()->addItem(legend);

    // The table also learns of a buffer size that a session writes straight into the widget.
    connect(colors, &ZColorLookupTable::colorsChanged, legend, [=] { legend->setDynamic(colors->dynamic()); });
}

int ZGraphicsHistogramScene::raise() const
{
    return m_histogram->raise();
}

void ZGraphicsHistogramScene::setRaise(int raise)
{
    if (raise == m_histogram->raise())
        return;
    m_histogram->setRaise(raise);
    emit raiseChanged(raise);
}

int ZGraphicsHistogramScene::drain() const
{
    return m_histogram->drain();
}

void ZGraphicsHistogramScene::setDrain(int drain)
{
    if (drain == m_histogram->drain())
        return;
    m_histogram->setDrain(drain);
    emit drainChanged(drain);
}

int ZGraphicsHistogramScene::bufferSize() const
{
    return m_histogram->bufferSize();
}

void ZGraphicsHistogramScene::setBufferSize(int size)
{
    if (size == m_histogram->bufferSize())
        return;
    m_histogram->setBufferSize(size);
    emit bufferSizeChanged(size);
}

int ZGraphicsHistogramScene::gaussRadius() const
{
    return m_histogram->gaussRadius();
}

void ZGraphicsHistogramScene::setGaussRadius(int radius)
{
    if (radius == m_histogram->gaussRadius())
        return;
    m_histogram->setGaussRadius(radius);
    emit gaussRadiusChanged(radius);
}

int ZGraphicsHistogramScene::displayMode() const
{
    return m_histogram->displayMode();
}

void ZGraphicsHistogramScene::setDisplayMode(int mode)
{
    if (mode == m_histogram->displayMode())
        return;
    m_histogram->setDisplayMode(mode);
    emit displayModeChanged(mode);
}

int ZGraphicsHistogramScene::resolution() const
{
    return m_histogram->resolutionFactor();
}

void ZGraphicsHistogramScene::setResolution(int factor)
{
    if (factor == m_histogram->resolutionFactor())
        return;
    m_histogram->setResolutionFactor(factor);
    emit resolutionChanged(factor);
}

int ZGraphicsHistogramScene::fadeoutMaxtime() const
{
    return m_histogram->fadeoutMaxtime();
}

void ZGraphicsHistogramScene::setFadeoutMaxtime(int seconds)
{
    if (seconds == m_histogram->fadeoutMaxtime())
        return;
    m_histogram->setFadeoutMaxtime(seconds);
    emit fadeoutMaxtimeChanged(seconds);
}

void ZGraphicsHistogramScene::reset()
{
    m_histogram->reset();
}

#include "moc_zgraphicshistogramscene.cpp"
