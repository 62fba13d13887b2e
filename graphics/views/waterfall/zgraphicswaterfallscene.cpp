/*
 * Builds the waterfall view and passes radius changes and resets on to its widget, which holds the
 * state. Settings are forwarded to the widget and, unless embedded, to the legend. The order of
 * the session properties matters: 2000 lines restored before a cache size of 5000 would be cut to
 * the default cache size of 1000.
 */
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"

#include "graphics/views/waterfall/zgraphicswaterfalllegendwidget.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"

#include <QGraphicsLinearLayout>

namespace {

constexpr double LegendHeight = 50.0;

} // namespace

ZGraphicsWaterfallScene::ZGraphicsWaterfallScene(QObject *parent, bool embedded)
    : ZGraphicsLayoutScene(parent)
    , m_waterfall(new ZGraphicsWaterfallWidget(embedded))
{
    if (!embedded)
        addLegend();
    setup(m_waterfall);
    m_waterfall->setScrollBarEnabled(!embedded);
    forwardSettingsTo(m_waterfall);

    // A session restores the properties in this order, and the line count is held to the cache size.
    for (const char *property : {"gaussRadius", "visibleAxes", "cacheSize", "maxDisplayLines"})
        registerSessionProperty(QStringLiteral("ZGraphicsWaterfallWidget"), QLatin1String(property));
    // A session writes the radius into the widget, past the setter.
    connect(this, &ZGraphicsScene::sessionRestored, this, [this] { emit gaussRadiusChanged(gaussRadius()); });
}

void ZGraphicsWaterfallScene::addLegend()
{
    auto *legend = new ZGraphicsWaterfallLegendWidget;
    // The table of the waterfall itself, so the legend shows the colours that the lines are
    // painted with.
    legend->setColorLookupTable(m_waterfall->colorLookupTable());
    legend->setMaximumHeight(LegendHeight);
    layout()->setOrientation(Qt::Vertical);
    layout()->addItem(legend);
    forwardSettingsTo(legend);
}

int ZGraphicsWaterfallScene::gaussRadius() const
{
    return m_waterfall->gaussRadius();
}

void ZGraphicsWaterfallScene::setGaussRadius(int radius)
{
    // A repeated radius ends here, which spares a rebuild of the lines and stops controls that set
    // each other from looping.
    if (radius == gaussRadius())
        return;
    m_waterfall->setGaussRadius(radius);
    // Reports what the widget holds now rather than the argument.
    emit gaussRadiusChanged(gaussRadius());
}

void ZGraphicsWaterfallScene::reset()
{
    // The counts of sweeps start again too, while the radius and the cache size stay.
    m_waterfall->clear();
}

#include "moc_zgraphicswaterfallscene.cpp"
