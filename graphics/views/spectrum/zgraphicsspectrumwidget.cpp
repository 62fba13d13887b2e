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

ZGraphicsSpectrumWidgetPrivate::ZGraphicsSpectrumWidgetPrivate(ZGraphicsSpectrumWidget *widget)
    : q(widget)
    , markerPainter(*widget)
    , indicator(new QGraphicsLineItem(widget))
    , channelWidget(new ZGraphicsChannelWidget(widget))
    , legendProxy(new ZSpectrumLegend(widget))
{
    for (const ZTrace::Id id : StandardTraces) {
        const auto pen = ZSettings::value(ZSpectrumProcessorTrace::penSettingsKey(id)).value<QPen>();
        processorTraces.append(createProcessorTrace(id, pen));
    }
    for (const auto &[id, color] : AxisTraces)
        nfTraces.append(createProcessorTrace(id, QPen(color)));
    offeredTrace(ZTrace::Current)->setActive(true);

    indicator->setPen(QPen(Qt::cyan));
    indicator->hide();
    channelWidget->hide();
}

ZSpectrumProcessorTrace *ZGraphicsSpectrumWidgetPrivate::createProcessorTrace(int id, const QPen &pen)
{
    ZSpectrumProcessorTrace *trace = ownTraces.emplace_back(std::make_unique<ZSpectrumProcessorTrace>(id)).get();
    trace->setLinePen(pen);
    return trace;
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

void ZGraphicsSpectrumWidgetPrivate::connectOwnSignals()
{
    using Base = ZGraphicsWidget;
    using Self = ZGraphicsSpectrumWidget;
    const auto on = [this](auto signal, auto slot) { ownConnections << QObject::connect(q, signal, q, slot); };

    on(&Base::referenceChanged, &Self::updateEverything);
    on(&Base::dynamicChanged, &Self::updateEverything);
    on(&Base::noiseChanged, &Self::updateEverything);
    on(&Base::measureUnitChanged, &Self::updateEverything);
    on(&Base::measureUnitChanged, &Self::updateSceneTitle);
    on(&Base::unitScalingChanged, &Self::updateEverything);
    on(&Self::graphRectChanged, &Self::updateEverything);
    on(&Self::zoomRectChanged, &Self::updateEverything);
    on(&Base::freqLogScalingChanged, &Self::freqLogScalingChanged);
    on(&Self::sweepParametersChanged, &Self::syncFrequencyAxis);
    on(&Self::sweepParametersChanged, &Self::updateSceneHeader);
    on(&Base::referenceChanged, &Self::updateScrollValue);
    on(&Base::measureUnitChanged, &Self::measureUnitChanged);
    on(&Self::markerPenChanged, &Self::preparePixmaps);
    ownConnections << QObject::connect(legendProxy->list(), &QListWidget::itemChanged, q, &Self::updateTraceLegendItem);
}

ZGraphicsSpectrumWidget::ZGraphicsSpectrumWidget(bool compact, QGraphicsItem *parent)
    : ZGraphicsRasterWidget(parent)
    , d(std::make_unique<ZGraphicsSpectrumWidgetPrivate>(this))
{
    setAcceptHoverEvents(true);
    d->createAxes(compact);
    d->connectOwnSignals();
    d->legendProxy->placeIn(graphRect());
}

ZGraphicsSpectrumWidget::~ZGraphicsSpectrumWidget()
{
    setProcessor(nullptr);
}

bool ZGraphicsSpectrumWidget::isSmoothLines() const
{
    return d->smoothLines;
}

void ZGraphicsSpectrumWidget::setSmoothLines(bool enabled)
{
    if (std::exchange(d->smoothLines, enabled) == enabled)
        return;
    d->rebuildAll = true;
    emit smoothLinesEnabled(enabled);
    update();
}

bool ZGraphicsSpectrumWidget::isSmoothLinesFilled() const
{
    return d->smoothLinesFilled;
}

void ZGraphicsSpectrumWidget::setSmoothLinesFilled(bool enabled)
{
    if (std::exchange(d->smoothLinesFilled, enabled) == enabled)
        return;
    d->rebuildAll = true;
    emit smoothLinesFilledEnabled(enabled);
    update();
}

bool ZGraphicsSpectrumWidget::isIndicatorEnabled() const
{
    return d->indicator->isVisibleTo(this);
}

void ZGraphicsSpectrumWidget::setEnableIndicator(bool enabled)
{
    if (enabled == isIndicatorEnabled())
        return;
    d->indicator->setVisible(enabled);
    emit indicatorEnabled(enabled);
    update();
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
    const QString readOut = QStringLiteral("<table><tr><td>%1</td></tr><tr><td>%L3 %4</td></tr></table>")
                                .arg(freq.formatString())
                                .arg(value, FieldWidth, 'f', Decimals)
                                .arg(unitLabel());
    setToolTip(readOut + QLatin1String("<br/>") + tr("You can use rubberband selection to zoom in."));
}

#include "moc_zgraphicsspectrumwidget.cpp"
