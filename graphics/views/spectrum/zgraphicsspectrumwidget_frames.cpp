/*
 * Turns new sweep values into lines, marker values and repaints. advance() notes the new head
 * position, updates what has changed and schedules a repaint of the smallest area that will do;
 * paint() then draws the traces and the markers on top. Setters and resizing mostly mark the frame
 * as outdated and run advance(1) at once instead of waiting for the scene's next tick. The order
 * within advance() matters, since several steps read or use up the same frame state.
 */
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
    for (ZSpectrumTriggerTrace *trace : traceList.listedOfType<ZSpectrumTriggerTrace>()) {
        if (trace->isActive())
            trace->updateState();
    }
}

void ZGraphicsSpectrumWidgetPrivate::updateLines()
{
    for (ZSpectrumTrace *trace : traceList.listed()) {
        if (!trace->isActive())
            continue;
        // A trace without lines is reported as such, so that it can be built in full even in a
        // frame that only extends the others. With the head going from 120 to 135, Extend updates
        // just those points.
        switch (frames.lines(trace->isStatic(), !trace->lineData().isEmpty())) {
        case ZSpectrumFrameState::Lines::Rebuild:
            trace->updateLines(q, FirstPoint, LastPoint);
            break;
        case ZSpectrumFrameState::Lines::Extend:
            trace->updateLines(q, frames.lastHead(), frames.head());
            break;
        case ZSpectrumFrameState::Lines::Keep:
            break;
        }
    }
}

ZFrequency ZGraphicsSpectrumWidgetPrivate::span() const
{
    // Needs a processor. A null span stands for the time domain: the indicator then goes by point
    // number, and changedArea() returns the whole graph.
    const ZSweepProcessor *processor = q->processor();
    return processor->isTimeDomainMode() ? ZFrequency() : processor->cache()->frequency(SV::SpanFrequency);
}

void ZGraphicsSpectrumWidgetPrivate::moveIndicator()
{
    const ZSweepProcessor *processor = q->processor();
    const ZSweep &sweep = processor->trace(ZTrace::Current);
    const QRectF graph = q->graphRect();

    const int head = frames.head();
    double x = graph.left();
    // Point 250 of 1000 in a graph 800 pixels wide lies 200 pixels from its left edge. The sweep
    // must not be empty, which advance() checks before calling.
    if (span().isNull())
        x += head * graph.width() / (processor->isLearning() ? ZSweepProcessor::TimeDomainSweepLength : sweep.size());
    else
        x += q->getFrequencyPosition(sweep.at(std::clamp(head, 0, sweep.size() - 1)).frequency);
    indicator->setLine(x, graph.top(), x, graph.bottom());
}

/// The part of the plotting rectangle that the values from lastHead to head have changed.
QRectF ZGraphicsSpectrumWidgetPrivate::changedArea() const
{
    const QRectF graph = q->graphRect();
    const ZSweep &sweep = q->processor()->trace(ZTrace::Current);
    // A strip will do only if the head has simply moved on over an unzoomed frequency range
    // without trigger traces; otherwise the whole graph is repainted.
    if (!frames.hasMovedOn(sweep.size()) || span() <= ZFrequency() || q->isZoomed()
        || !traceList.listedOfType<ZSpectrumTriggerTrace>().isEmpty())
        return graph;

    const ZFrequencyMapping mapping = q->graphMapping();
    const auto xOf = [&](int point) {
        return graph.left() + mapping.position(sweep.at(std::clamp(point, 0, sweep.size() - 1)).frequency);
    };
    const double left = xOf(frames.lastHead() - AffectedNeighbours) - StripMargin;
    const double right = xOf(frames.head() + AffectedNeighbours) + StripMargin;
    // With points at 300 and 310 pixels, the margins give 292 to 318. In a graph 800 pixels wide
    // the strip is at least 80 wide, so it reaches to 372; the intersection cuts off what lies
    // outside.
    return graph
         & QRectF(left, graph.top(), std::max(right - left, graph.width() * MinimumStripFraction), graph.height());
}

void ZGraphicsSpectrumWidgetPrivate::paintTraces(QPainter *painter, ZTextPlaces &places)
{
    painter->save();
    painter->setTransform(q->graphTransform(), true);
    // Backwards, so that the first row of the legend lies on top.
    const QList<ZSpectrumTrace *> &traces = traceList.listed();
    std::for_each(traces.crbegin(), traces.crend(), [&](ZSpectrumTrace *trace) {
        if (!trace->isActive())
            return;
        // Curves are smoothed only where points are sparser than pixels: 500 points across 800
        // pixels are, 1000 are not.
        const bool smooth = frames.smoothLines() && trace->sweepData().size() < q->graphRect().width();
        trace->paint(painter, q, smooth, frames.smoothLinesFilled(), &places);
    });
    painter->restore();
}

void ZGraphicsSpectrumWidget::advance(int phase)
{
    // QGraphicsScene::advance() calls every item twice, with phase 0 as a mere announcement; the
    // work belongs to phase 1.
    if (phase == 0 || !isProcessorReady())
        return;

    // The settings header may have moved.
    if (d->profileLabel.isVisible())
        d->placeProfileLabel();
    d->frames.moveHead(processor()->currentHeadPos());
    // Done before the idle test, so trigger states stay current even in frames that draw nothing.
    d->updateTriggerStates();
    const bool restyled = ZSpectrumAppearance(*this) != d->frames.appearance();
    if (d->frames.isIdle(restyled))
        return;

    d->updateLines();
    if (!processor()->trace(ZTrace::Current).isEmpty()) {
        d->moveIndicator();
        d->updateMarkerValues();
    }

    // The appearance is taken a second time, because updating the lines and markers may have
    // changed it since the comparison above.
    const ZSpectrumAppearance previous = d->frames.exchangeAppearance(ZSpectrumAppearance(*this));
    // The request for a full rebuild is used up only here, after updateLines() has run.
    if (d->frames.takeRebuildAll()) {
        d->refreshChannels();
        update();
    } else {
        update(restyled || d->frames.appearance() != previous ? graphRect() : d->changedArea());
    }
    // Closes the frame last: updateLines() and changedArea() both still need lastHead().
    d->frames.finish();
}

void ZGraphicsSpectrumWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    if (!isProcessorReady())
        return;

    painter->save();
    painter->setClipRect(graphRect(), Qt::IntersectClip);
    // The same places pass through the traces and on to the marker painter, which thus sees what
    // the trace labels have taken.
    ZTextPlaces places = d->overlayPlaces();
    d->paintTraces(painter, places);
    if (!d->markerList->isEmpty()) {
        // The marker painter gets the top left corner of the graph as its origin; paintTraces()
        // has restored its own transform by then.
        painter->translate(graphRect().topLeft());
        d->markerPainter.drawMarker(painter, places);
    }
    painter->restore();
}

void ZGraphicsSpectrumWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsRasterWidget::resizeEvent(event);
    d->frames.rebuildAll();
    // Brings the lines to the new size right away, as they would otherwise be painted for the old
    // one until the next tick.
    advance(1);
}

void ZGraphicsSpectrumWidget::updateGraphArea()
{
    d->frames.rebuildAll();
    advance(1);
    // advance() returns early without a ready processor, so the raster needs this repaint of its
    // own.
    update(graphRect());
}

void ZGraphicsSpectrumWidget::updateEverything()
{
    d->legendProxy->placeIn(graphRect());
    d->placeProfileLabel();
    d->frames.rebuildAll();
    advance(1);
    update();
}

bool ZGraphicsSpectrumWidget::isSmoothLines() const
{
    return d->frames.smoothLines();
}

void ZGraphicsSpectrumWidget::setSmoothLines(bool enabled)
{
    if (!d->frames.setSmoothLines(enabled))
        return;
    emit smoothLinesEnabled(enabled);
    // Smoothing is applied while painting, so a repaint is enough and no lines are rebuilt.
    update();
}

bool ZGraphicsSpectrumWidget::isSmoothLinesFilled() const
{
    return d->frames.smoothLinesFilled();
}

void ZGraphicsSpectrumWidget::setSmoothLinesFilled(bool enabled)
{
    if (!d->frames.setSmoothLinesFilled(enabled))
        return;
    emit smoothLinesFilledEnabled(enabled);
    update();
}

bool ZGraphicsSpectrumWidget::isIndicatorEnabled() const
{
    // Independent of whether the widget itself is shown, so setEnableIndicator() compares with the
    // line's own state.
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
