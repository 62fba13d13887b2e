#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"

#include <QPainter>

#include <algorithm>

namespace {

/// The range of points that asks a trace to rebuild all of its lines.
constexpr int FirstPoint = 0;
constexpr int LastPoint = -1;

/// A new value also moves the lines, and the smoothed curves, to this many points on either side of it.
constexpr int AffectedNeighbours = 2;
/// For wide pens and antialiasing, in pixels.
constexpr double StripMargin = 8.0;
constexpr double MinimumStripFraction = 0.1;

} // namespace

void ZGraphicsSpectrumWidgetPrivate::updateTriggerStates()
{
    for (ZSpectrumTriggerTrace *trace : tracesOfType<ZSpectrumTriggerTrace>()) {
        if (trace->isActive())
            trace->updateState();
    }
}

void ZGraphicsSpectrumWidgetPrivate::updateLines()
{
    for (ZSpectrumTrace *trace : qAsConst(traces)) {
        if (!trace->isActive())
            continue;
        if (rebuildAll || (trace->isStatic() ? trace->lineData().isEmpty() : sweepWrapped))
            trace->updateLines(q, FirstPoint, LastPoint);
        else if (!trace->isStatic())
            trace->updateLines(q, lastHead, head);
    }
}

ZFrequency ZGraphicsSpectrumWidgetPrivate::span() const
{
    const ZSweepProcessor *processor = q->processor();
    return processor->isTimeDomainMode() ? ZFrequency() : processor->cache()->frequency(SV::SpanFrequency);
}

void ZGraphicsSpectrumWidgetPrivate::moveIndicator()
{
    const ZSweepProcessor *processor = q->processor();
    const ZSweep &sweep = processor->trace(ZTrace::Current);
    const QRectF graph = q->graphRect();

    double x = graph.left();
    if (span().isNull())
        x += head * graph.width() / (processor->isLearning() ? ZSweepProcessor::TimeDomainSweepLength : sweep.size());
    else
        x += q->getFrequencyPosition(sweep.at(std::clamp(head, 0, sweep.size() - 1)).frequency);
    indicator->setLine(x, graph.top(), x, graph.bottom());
}

void ZGraphicsSpectrumWidgetPrivate::updateMarkerValues()
{
    const emu_entry *unit = q->measureUnit();
    if (!unit || markerList->isEmpty())
        return;

    const ZSweepProcessor *processor = q->processor();
    const ZFrequency start = processor->cache()->frequency(SV::StartFrequency);
    const ZFrequency spacing = processor->cache()->frequency(SV::ResolutionBandwidth);
    for (const ZSpectrumProcessorTrace *trace : qAsConst(processorTraces)) {
        const int id = trace->traceId();
        if (trace->isActive() && markerList->hasTrace(id))
            markerList->updateMarkerValues(processor->trace(id), id, start, start + span(), unit->id, spacing);
    }
}

/// The part of the plotting rectangle that the values from lastHead to head have changed.
QRectF ZGraphicsSpectrumWidgetPrivate::changedArea() const
{
    const QRectF graph = q->graphRect();
    const ZSweep &sweep = q->processor()->trace(ZTrace::Current);
    const bool movedOn = !sweepWrapped && lastHead < head && head < sweep.size();
    if (!movedOn || span() <= ZFrequency() || q->isZoomed() || !tracesOfType<ZSpectrumTriggerTrace>().isEmpty())
        return graph;

    const ZFrequencyMapping mapping = q->graphMapping();
    const auto xOf = [&](int point) {
        return graph.left() + mapping.position(sweep.at(std::clamp(point, 0, sweep.size() - 1)).frequency);
    };
    const double left = xOf(lastHead - AffectedNeighbours) - StripMargin;
    const double right = xOf(head + AffectedNeighbours) + StripMargin;
    return graph
         & QRectF(left, graph.top(), std::max(right - left, graph.width() * MinimumStripFraction), graph.height());
}

void ZGraphicsSpectrumWidgetPrivate::paintTraces(QPainter *painter, ZTextPlaces &places)
{
    painter->save();
    painter->setTransform(q->graphTransform(), true);
    // Backwards, so that the first row of the legend lies on top.
    std::for_each(traces.crbegin(), traces.crend(), [&](ZSpectrumTrace *trace) {
        if (!trace->isActive())
            return;
        const bool smooth = smoothLines && trace->sweepData().size() < q->graphRect().width();
        trace->paint(painter, q, smooth, smoothLinesFilled, &places);
    });
    painter->restore();
}

void ZGraphicsSpectrumWidget::advance(int phase)
{
    if (phase == 0 || !isProcessorReady())
        return;

    // The settings header may have moved.
    if (isProfileLabelVisible())
        d->placeProfileLabel();
    d->lastHead = std::exchange(d->head, processor()->currentHeadPos());
    d->updateTriggerStates();
    const bool restyled = ZSpectrumAppearance(*this) != d->appearance;
    if (!restyled && !d->rebuildAll && !d->sweepWrapped && d->head == d->lastHead)
        return;

    d->updateLines();
    if (!processor()->trace(ZTrace::Current).isEmpty()) {
        d->moveIndicator();
        d->updateMarkerValues();
    }

    const ZSpectrumAppearance previous = std::exchange(d->appearance, ZSpectrumAppearance(*this));
    if (std::exchange(d->rebuildAll, false)) {
        d->refreshChannels();
        update();
    } else {
        update(restyled || d->appearance != previous ? graphRect() : d->changedArea());
    }
    d->sweepWrapped = false;
}

void ZGraphicsSpectrumWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    if (!isProcessorReady())
        return;

    painter->save();
    painter->setClipRect(graphRect(), Qt::IntersectClip);
    ZTextPlaces places = d->overlayPlaces();
    d->paintTraces(painter, places);
    if (!d->markerList->isEmpty()) {
        painter->translate(graphRect().topLeft());
        d->markerPainter.drawMarker(painter, places);
    }
    painter->restore();
}

void ZGraphicsSpectrumWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsRasterWidget::resizeEvent(event);
    d->rebuildAll = true;
    advance(1);
}

void ZGraphicsSpectrumWidget::updateGraphArea()
{
    d->rebuildAll = true;
    advance(1);
    update(graphRect());
}

void ZGraphicsSpectrumWidget::updateEverything()
{
    d->legendProxy->placeIn(graphRect());
    d->placeProfileLabel();
    d->rebuildAll = true;
    advance(1);
    update();
}
