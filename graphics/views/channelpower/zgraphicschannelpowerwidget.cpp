#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"

#include "data/registry/zdatamanager.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget_p.h"
#include "graphics/views/zframes_p.h"

#include <utility>

bool ZGraphicsChannelPowerWidgetPrivate::fitChannelTypeToPlan()
{
    const ZChannelInfo *plan = stack.plan();
    const auto other =
        channelType == ZChannelInfo::ExpandedChannel ? ZChannelInfo::Provider : ZChannelInfo::ExpandedChannel;
    if (!plan || plan->hasChildsWithType(channelType) || !plan->hasChildsWithType(other))
        return false;
    channelType = other;
    return true;
}

ZGraphicsChannelPowerWidget::ZGraphicsChannelPowerWidget(QGraphicsItem *parent)
    : ZGraphicsRasterWidget(parent)
    , d(std::make_unique<ZGraphicsChannelPowerWidgetPrivate>(this))
{
    auto *frequencyAxis = new ZFrequencyRasterAxis(Qt::AlignBottom | Qt::AlignJustify);
    frequencyAxis->setDisplayRasterLines(false);
    addRasterAxis(frequencyAxis);
    auto *levelAxis = new ZMeasurementRasterAxis(Qt::AlignLeft | Qt::AlignJustify);
    levelAxis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
    addRasterAxis(levelAxis);
    syncMeasurementAxis();
    syncFrequencyAxis();
    setAcceptHoverEvents(true);

    connect(this, &ZGraphicsRasterWidget::graphRectChanged, this, &ZGraphicsChannelPowerWidget::updateChannels);
    connect(this, &ZGraphicsWidget::freqLogScalingChanged, this, &ZGraphicsChannelPowerWidget::updateChannels);
    // A bar that finds no new value must not show its old number with the new unit.
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsChannelPowerWidget::updateChannels);
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, [this] { d->levelFitPending = true; });
    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsChannelPowerWidget::updateData);
    connect(this, &ZGraphicsWidget::dynamicChanged, this, &ZGraphicsChannelPowerWidget::updateData);
    connect(this, &ZGraphicsWidget::unitScalingChanged, this, &ZGraphicsChannelPowerWidget::updateData);

    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsRasterWidget::updateScrollValue);
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsChannelPowerWidget::measureUnitChanged);
}

ZGraphicsChannelPowerWidget::~ZGraphicsChannelPowerWidget()
{
    // Withdrawing restarts the average, which a half-destroyed widget must not follow.
    d->processorConnections.clear();
    if (processor())
        processor()->setEnableTraceAverage(false, this);
}

const ZChannelInfo *ZGraphicsChannelPowerWidget::channelInfo() const
{
    return d->stack.plan();
}

void ZGraphicsChannelPowerWidget::setChannelInfo(const ZChannelInfo *plan)
{
    const ZChannelInfo *present = channelInfo();
    if (plan == present || (plan && present && *plan == *present))
        return;

    d->stack = ZChannelStack(plan);
    d->levelFitPending = true;
    const bool typeChanged = d->fitChannelTypeToPlan();
    // The old rows point into the old plan, so they go before any receiver runs.
    updateChannels();
    if (typeChanged)
        emit channelTypeChanged(d->channelType);
}

void ZGraphicsChannelPowerWidget::sweepProfileChanged()
{
    if (!processor() || !processor()->profile())
        return;
    // Another profile measures elsewhere, even with the same plan.
    d->levelFitPending = true;
    setChannelInfo(ZDataManager::instance()->getChannelInfoForProfile(processor()->profile()));
}

ZChannelInfo::RangeType ZGraphicsChannelPowerWidget::currentChannelType() const
{
    return d->channelType;
}

void ZGraphicsChannelPowerWidget::selectChannelType(ZChannelInfo::RangeType type)
{
    if (std::exchange(d->channelType, type) == type)
        return;
    emit channelTypeChanged(type);
    updateChannels();
}

int ZGraphicsChannelPowerWidget::channelTypeId() const
{
    return d->channelType;
}

void ZGraphicsChannelPowerWidget::selectChannelTypeById(int type)
{
    if (type == ZChannelInfo::Provider || type == ZChannelInfo::ExpandedChannel)
        selectChannelType(ZChannelInfo::RangeType(type));
}

ZGraphicsChannelPowerWidget::ValueMode ZGraphicsChannelPowerWidget::mode() const
{
    return d->mode;
}

void ZGraphicsChannelPowerWidget::setMode(ValueMode mode)
{
    if (std::exchange(d->mode, mode) == mode)
        return;
    updateChannels();
    emit modeChanged(mode);
}

int ZGraphicsChannelPowerWidget::modeId() const
{
    return d->mode;
}

void ZGraphicsChannelPowerWidget::setModeById(int mode)
{
    if (mode >= AbsolutePeaks && mode <= ChannelPower)
        setMode(ValueMode(mode));
}

bool ZGraphicsChannelPowerWidget::isTraceEnabled(int traceId) const
{
    return d->offers(traceId) && d->trace(traceId).barsEnabled;
}

bool ZGraphicsChannelPowerWidget::isTraceLineEnabled(int traceId) const
{
    return d->offers(traceId) && d->trace(traceId).line->isActive();
}

void ZGraphicsChannelPowerWidget::setTraceEnabled(int traceId, bool barsEnabled, bool lineEnabled)
{
    if (!d->offers(traceId))
        return;

    d->trace(traceId).barsEnabled = barsEnabled;
    for (auto &bar : d->bars) {
        if (bar.traceId == traceId)
            bar.enabled = barsEnabled;
    }
    d->trace(traceId).line->setActive(lineEnabled);
    if (traceId == ZTrace::Average && processor())
        processor()->setEnableTraceAverage(barsEnabled || lineEnabled, this);
    updateData();
}

int ZGraphicsChannelPowerWidget::traceSwitches() const
{
    int switches = 0;
    for (int id = 0; id < ZTrace::Count; ++id) {
        if (isTraceEnabled(id))
            switches |= 1 << id;
        if (isTraceLineEnabled(id))
            switches |= 1 << (TraceLineBits + id);
    }
    return switches;
}

void ZGraphicsChannelPowerWidget::setTraceSwitches(int switches)
{
    for (int id = 0; id < ZTrace::Count; ++id) {
        const bool bars = switches & (1 << id);
        const bool line = switches & (1 << (TraceLineBits + id));
        if (bars != isTraceEnabled(id) || line != isTraceLineEnabled(id))
            setTraceEnabled(id, bars, line);
    }
}

void ZGraphicsChannelPowerWidget::resetTrace(int traceId)
{
    if (d->offers(traceId))
        d->trace(traceId).line->reset();
}

QColor ZGraphicsChannelPowerWidget::textColor() const
{
    return d->appearance.textColor;
}

void ZGraphicsChannelPowerWidget::setTextColor(const QColor &color)
{
    if (std::exchange(d->appearance.textColor, color) != color)
        update(graphRect());
}

QColor ZGraphicsChannelPowerWidget::limitLineColor() const
{
    return d->appearance.shadeColor;
}

void ZGraphicsChannelPowerWidget::setLimitLineColor(const QColor &color)
{
    d->appearance.setLineColor(color);
    update();
}

bool ZGraphicsChannelPowerWidget::dynamicColors() const
{
    return d->appearance.dynamicColors;
}

void ZGraphicsChannelPowerWidget::setDynamicColors(bool enabled)
{
    if (std::exchange(d->appearance.dynamicColors, enabled) != enabled)
        updateChannels();
}

bool ZGraphicsChannelPowerWidget::isLevelFitPending() const
{
    return d->levelFitPending;
}

void ZGraphicsChannelPowerWidget::setLevelFitPending(bool pending)
{
    d->levelFitPending = pending;
}

void ZGraphicsChannelPowerWidget::updateChannels()
{
    d->layOut();
    updateData();
    update();
}

void ZGraphicsChannelPowerWidget::updateData()
{
    if (!isProcessorReady())
        return;

    for (int id = 0; id < ZTrace::Count; ++id) {
        if (isTraceEnabled(id))
            d->updateBars(id);
        if (isTraceLineEnabled(id))
            d->trace(id).line->updateLines(this, 0, -1);
    }
    d->sortBars();
    d->tellMissingLevels();
    d->dirty = true;
}

void ZGraphicsChannelPowerWidget::advance(int phase)
{
    if (phase == AdvancePhase && std::exchange(d->dirty, false))
        update();
}

void ZGraphicsChannelPowerWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    d->processorConnections.clear();
    if (previous)
        previous->setEnableTraceAverage(false, this);
    for (const auto &trace : d->traces) {
        if (trace.line)
            trace.line->setProcessor(current);
    }
    ZGraphicsRasterWidget::processorChanged(previous, current);

    if (current) {
        using Self = ZGraphicsChannelPowerWidget;
        d->processorConnections << connect(current, &ZSweepProcessor::sweepProfileChanged, this,
                                           &Self::sweepProfileChanged)
                                << connect(current, &ZSweepProcessor::boundaryChanged, this, &Self::syncFrequencyAxis)
                                << connect(current, &ZSweepProcessor::boundaryChanged, this, &Self::updateChannels)
                                << connect(current, &ZSweepProcessor::sweepFinished, this, &Self::updateData)
                                // A trace reset where no sweep follows, as in a replay that has ended, would
                                // otherwise leave its bars at the levels that it no longer holds.
                                << connect(current, &ZSweepProcessor::traceRestarted, this, &Self::updateData);
        sweepProfileChanged();
        current->setEnableTraceAverage(isTraceEnabled(ZTrace::Average), this);
    }
    updateChannels();
    if (current)
        emit triggerAutoAjustOnce(true);
}

#include "moc_zgraphicschannelpowerwidget.cpp"
