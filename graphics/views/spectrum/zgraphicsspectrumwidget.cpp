/*
 * Builds the spectrum graph, answers questions about its legend and writes the read-out of the
 * tool tip. The private object creates the traces and the child items first. The public
 * constructor then adds the axes, connects the signals and places the legend, in that order. The
 * destructor unbinds the processor while the private object still exists.
 */
#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "core/types/zsettings.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"

#include <QListWidget>

namespace {

/// In the order of the legend.
constexpr ZTrace::Id StandardTraces[] = {
    ZTrace::Current, ZTrace::Maximum, ZTrace::DynamicMaximum, ZTrace::Average, ZTrace::Minimum, ZTrace::LastSweep,
};

constexpr std::pair<ZTrace::Id, Qt::GlobalColor> AxisTraces[] = {
    {ZTrace::AxisX, Qt::red},
    {ZTrace::AxisY, Qt::yellow},
    {ZTrace::AxisZ, Qt::blue},
};

constexpr int LevelAxisIntervals = 20;

} // namespace

// Runs inside the initialiser list of the public constructor, so `q->d` is not set yet and nothing
// called from here may use it. That is why the axes, which call back into the widget, are made
// later by createAxes().
ZGraphicsSpectrumWidgetPrivate::ZGraphicsSpectrumWidgetPrivate(ZGraphicsSpectrumWidget *widget)
    : q(widget)
    , markerPainter(*widget)
    , indicator(new QGraphicsLineItem(widget))
    , channelWidget(new ZGraphicsChannelWidget(widget))
    , legendProxy(new ZSpectrumLegend(widget))
    , binding(*widget)
{
    // The standard traces take their pens from the settings, while the axis traces below have
    // fixed colours and are not offered until three axes are measured.
    for (const ZTrace::Id id : StandardTraces)
        traceList.createOffered(id, ZSettings::value(ZSpectrumProcessorTrace::penSettingsKey(id)).value<QPen>());
    for (const auto &[id, color] : AxisTraces)
        traceList.createAxis(id, QPen(color));
    traceList.offeredById(ZTrace::Current)->setActive(true);

    indicator->setPen(QPen(Qt::cyan));
    indicator->hide();
    channelWidget->hide();
}

void ZGraphicsSpectrumWidgetPrivate::createAxes(bool compact)
{
    const Qt::Alignment inside = compact ? Qt::AlignCenter : Qt::Alignment();
    auto *frequencyAxis = new ZFrequencyRasterAxis(Qt::AlignBottom | Qt::AlignJustify);
    auto *levelAxis = new ZMeasurementRasterAxis(Qt::AlignLeft | Qt::AlignJustify | inside);
    if (compact) {
        // A null caption would only mean that none has been chosen yet.
        const QString noCaption = QLatin1String("");
        frequencyAxis->setLabel(noCaption);
        frequencyAxis->setScalingMode(ZGenericRasterAxis::LinearCenteredScaling);
        levelAxis->setLabel(noCaption);
    }

    frequencyAxis->setDisplayRasterLines(true);
    levelAxis->setPrecision(LevelAxisIntervals);
    levelAxis->setDisplayRasterLines(true);
    levelAxis->setDisplayPrecision(1);
    levelAxis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);

    q->addRasterAxis(frequencyAxis);
    q->addRasterAxis(levelAxis);
    q->syncFrequencyAxis();
    q->syncMeasurementAxis();
}

ZGraphicsSpectrumWidget::ZGraphicsSpectrumWidget(bool compact, QGraphicsItem *parent)
    : ZGraphicsRasterWidget(parent)
    , d(std::make_unique<ZGraphicsSpectrumWidgetPrivate>(this))
{
    // Without this, QGraphicsItem gets no hover events.
    setAcceptHoverEvents(true);
    d->createAxes(compact);
    d->binding.connectOwnSignals(d->legendProxy->list());
    d->legendProxy->placeIn(graphRect());
}

ZGraphicsSpectrumWidget::~ZGraphicsSpectrumWidget()
{
    // Has to happen in this body: processorChanged() works on `d`, and once the base destructor
    // runs, a virtual call no longer reaches this class.
    setProcessor(nullptr);
}

QListWidget *ZGraphicsSpectrumWidget::traceLegendWidget() const
{
    return d->legendProxy->list();
}

QRectF ZGraphicsSpectrumWidget::traceLegendRect() const
{
    return d->legendProxy->mapRectToParent(d->legendProxy->rect());
}

bool ZGraphicsSpectrumWidget::isTraceControlsVisible() const
{
    // isVisibleTo() tells the legend's own state even while the widget itself is hidden;
    // isVisible() would then be false.
    return d->legendProxy->isVisibleTo(this);
}

void ZGraphicsSpectrumWidget::setTraceControlsVisible(bool enabled)
{
    d->legendProxy->setVisible(enabled);
}

void ZGraphicsSpectrumWidget::onMouseOverFrequency(const ZFrequency &freq, double value)
{
    constexpr int FieldWidth = 5;
    constexpr int Decimals = 2;
    // The value gets two decimals and the decimal sign of the default locale: -47.256 becomes
    // "-47.26", or "-47,26" in a German one.
    const QString readOut = QStringLiteral("<table><tr><td>%1</td></tr><tr><td>%L3 %4</td></tr></table>")
                                .arg(freq.formatString())
                                .arg(value, FieldWidth, 'f', Decimals)
                                .arg(unitLabel());
    setToolTip(readOut + QLatin1String("<br/>") + tr("You can use rubberband selection to zoom in."));
}

#include "moc_zgraphicsspectrumwidget.cpp"
