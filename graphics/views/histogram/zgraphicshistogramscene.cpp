/*
 * Puts a histogram and the legend of its colours into one scene and offers the histogram's
 * settings as the scene's own. The widget holds the values: getters read them there, and setters
 * go through one helper that sets the widget and then signals the change. Restoring a session
 * bypasses that helper, so the signals are sent again afterwards. The legend follows the widget's
 * colour table instead of the setters.
 */
#include "graphics/views/histogram/zgraphicshistogramscene.h"

#include "data/zcolorlookuptable.h"
#include "graphics/views/histogram/zgraphicshistogramlegendwidget.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"

#include <QGraphicsLinearLayout>

#include <functional>

namespace {

using Widget = ZGraphicsHistogramWidget;

constexpr double LegendHeight = 25.0;

} // namespace

ZGraphicsHistogramScene::ZGraphicsHistogramScene(QObject *parent)
    : ZGraphicsLayoutScene(parent)
    , m_histogram(new ZGraphicsHistogramWidget)
{
    // Needs the histogram to exist already, as the legend takes its colour table.
    addLegend();
    setup(m_histogram);
    m_histogram->setScrollBarEnabled(true);
    forwardSettingsTo(m_histogram);

    // These are names of the widget's properties, hence "resolutionFactor" for what this scene
    // calls resolution.
    for (const char *property : {"raise", "drain", "bufferSize", "gaussRadius", "displayMode", "visibleAxes",
                                 "resolutionFactor", "fadeoutMaxtime"})
        registerSessionProperty(QStringLiteral("ZGraphicsHistogramWidget"), QLatin1String(property));
    // A session writes these into the widget, past the setters.
    connect(this, &ZGraphicsScene::sessionRestored, this, [this] {
        // Sent whether or not the value has changed, each read back from the widget. A further
        // setting with a signal of its own needs a line here as well as its name in the list
        // above.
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
    // Set once by hand, since the connection below only reports later changes.
    legend->setDynamic(colors->dynamic());
    legend->setMaximumHeight(LegendHeight);
    layout()->setOrientation(Qt::Vertical);
    layout()->addItem(legend);

    // The table also learns of a buffer size that a session writes straight into the widget.
    connect(colors, &ZColorLookupTable::colorsChanged, legend, [=] { legend->setDynamic(colors->dynamic()); });
}

// With 5 in the widget, setRaise(5) does nothing, while setRaise(7) stores 7 and then emits
// raiseChanged(7). The signal comes last, so that a slot that calls the getter reads the widget
// after the change. It carries the value passed in.
void ZGraphicsHistogramScene::change(int value, Getter get, Setter set, Signal changed)
{
    if (value == std::invoke(get, m_histogram))
        return;
    std::invoke(set, m_histogram, value);
    emit std::invoke(changed, this, value);
}

int ZGraphicsHistogramScene::raise() const
{
    return m_histogram->raise();
}

void ZGraphicsHistogramScene::setRaise(int raise)
{
    change(raise, &Widget::raise, &Widget::setRaise, &ZGraphicsHistogramScene::raiseChanged);
}

int ZGraphicsHistogramScene::drain() const
{
    return m_histogram->drain();
}

void ZGraphicsHistogramScene::setDrain(int drain)
{
    change(drain, &Widget::drain, &Widget::setDrain, &ZGraphicsHistogramScene::drainChanged);
}

int ZGraphicsHistogramScene::bufferSize() const
{
    return m_histogram->bufferSize();
}

// The legend is not told here; it takes its new range from the colorsChanged signal of the colour
// table.
void ZGraphicsHistogramScene::setBufferSize(int size)
{
    change(size, &Widget::bufferSize, &Widget::setBufferSize, &ZGraphicsHistogramScene::bufferSizeChanged);
}

int ZGraphicsHistogramScene::gaussRadius() const
{
    return m_histogram->gaussRadius();
}

void ZGraphicsHistogramScene::setGaussRadius(int radius)
{
    change(radius, &Widget::gaussRadius, &Widget::setGaussRadius, &ZGraphicsHistogramScene::gaussRadiusChanged);
}

int ZGraphicsHistogramScene::displayMode() const
{
    return m_histogram->displayMode();
}

void ZGraphicsHistogramScene::setDisplayMode(int mode)
{
    change(mode, &Widget::displayMode, &Widget::setDisplayMode, &ZGraphicsHistogramScene::displayModeChanged);
}

int ZGraphicsHistogramScene::resolution() const
{
    return m_histogram->resolutionFactor();
}

void ZGraphicsHistogramScene::setResolution(int factor)
{
    change(factor, &Widget::resolutionFactor, &Widget::setResolutionFactor,
           &ZGraphicsHistogramScene::resolutionChanged);
}

int ZGraphicsHistogramScene::fadeoutMaxtime() const
{
    return m_histogram->fadeoutMaxtime();
}

void ZGraphicsHistogramScene::setFadeoutMaxtime(int seconds)
{
    change(seconds, &Widget::fadeoutMaxtime, &Widget::setFadeoutMaxtime,
           &ZGraphicsHistogramScene::fadeoutMaxtimeChanged);
}

// Leaves the settings' signals alone: nothing is emitted here, the call just goes on to the
// widget.
void ZGraphicsHistogramScene::reset()
{
    m_histogram->reset();
}

#include "moc_zgraphicshistogramscene.cpp"
