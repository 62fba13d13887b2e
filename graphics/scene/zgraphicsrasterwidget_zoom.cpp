// The zoom of a raster widget, and how it and the level window set the boundaries of the axes.

#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/scene/zgraphicsrasterwidget_p.h"

#include <algorithm>
#include <cmath>

namespace {

/// What a frequency axis shows while there is no processor.
constexpr ZFrequency UnboundStop(100, ZFrequency::Hz);

// Anything without a left or right flag counts as horizontal, including an axis with no alignment
// at all, so callers rule that case out first.
bool runsVertically(const ZGenericRasterAxis &axis)
{
    return axis.alignment() & (Qt::AlignLeft | Qt::AlignRight);
}

/// Rounding must not turn an edge of the graph into a sliver of a zoom.
double snappedFraction(double fraction)
{
    // The result must be exactly 0.0 or 1.0 at an edge, because isFull() compares with ==.
    // Positions outside the graph are clamped as well: with a graph from x = 50 to 250, x = 30
    // gives -0.1 and so 0.0, while x = 150 gives 0.5.
    if (fraction < 0.0 || qFuzzyIsNull(fraction))
        return 0.0;
    return fraction > 1.0 || qFuzzyCompare(fraction, 1.0) ? 1.0 : fraction;
}

// Starts from three decimals, or two on a centred axis, and drops one for each power of ten in the
// span, cutting the result towards zero. With 10 rasters, a span of 20 gives 3 - 1.3 and so one
// decimal, or none when centred; a span of 50 exceeds 10 * 2.5 and gives none.
int frequencyDecimals(const ZGenericRasterAxis &axis)
{
    constexpr int MostDecimals = 3;
    constexpr float LargestFractionalStep = 2.5F;

    if (axis.scalingMode() == ZGenericRasterAxis::LogDecadeScaling)
        return 0;
    const auto span = float(axis.upperBoundary() - axis.lowerBoundary());
    // Must come before the logarithm, which has no finite value for an empty or reversed span.
    if (span <= 0.0F)
        return MostDecimals;
    if (span > float(axis.rasterCount()) * LargestFractionalStep)
        return 0;
    const bool centred = axis.scalingMode() == ZGenericRasterAxis::LinearCenteredScaling;
    return std::max(0, int((centred ? MostDecimals - 1 : MostDecimals) - std::log10(double(span))));
}

// Takes the level span that is on show: a dynamic of 100 has no decimals in full, one when zoomed
// to a quarter (25) and two at a twentieth (5).
int levelDecimals(double span)
{
    if (span < 10.0)
        return 2;
    return span < 100.0 ? 1 : 0;
}

} // namespace

ZZoom ZZoom::ofArea(const QRectF &area, const QRectF &graph)
{
    // Also keeps the divisions below from meeting a zero width or height. A rectangle with a
    // negative width or height counts as empty, so an area drawn backwards must be normalized by
    // the caller.
    if (area.isEmpty() || graph.isEmpty())
        return {};

    const auto across = [&](double x) { return snappedFraction((x - graph.left()) / graph.width()); };
    const auto up = [&](double y) { return snappedFraction((graph.bottom() - y) / graph.height()); };
    // Scene coordinates grow downwards but the vertical extent counts from the bottom, so the
    // lower edge of the area supplies "from" and the upper edge "to".
    const ZZoom zoom{{across(area.left()), across(area.right())}, {up(area.bottom()), up(area.top())}};
    // An area beside the graph has both edges clamped to the same end, which leaves a size of 0.
    // Falling back to the full zoom keeps both sizes above zero, and graphTransform() divides by
    // them.
    return zoom.horizontal.size() > 0.0 && zoom.vertical.size() > 0.0 ? zoom : ZZoom();
}

// The inverse of ofArea() for an area inside the graph. With a graph of height 200 whose top is at
// 0, a vertical extent of 0.25 to 0.75 gives a top of 50 and a height of 100.
QRectF ZZoom::areaIn(const QRectF &graph) const
{
    return {graph.left() + horizontal.from * graph.width(), graph.top() + (1.0 - vertical.to) * graph.height(),
            horizontal.size() * graph.width(), vertical.size() * graph.height()};
}

ZZoomExtent ZZoom::along(const ZGenericRasterAxis &axis) const
{
    if (!axis.alignment())
        return {};
    return runsVertically(axis) ? vertical : horizontal;
}

void ZZoom::endAlong(const ZGenericRasterAxis &axis)
{
    if (axis.alignment())
        (runsVertically(axis) ? vertical : horizontal) = {};
}

void ZGraphicsRasterWidgetPrivate::setZoom(const ZZoom &newZoom)
{
    // Taken before the zoom is replaced and before a layout can move graphRect. Listeners get a
    // null rectangle when there was no zoom before.
    const QRectF previousArea = zoom.isFull() ? QRectF() : zoom.areaIn(graphRect);
    const bool spansChange = !zoom.isFull() || !newZoom.isFull();
    // The new zoom must be stored before the loop, since showZoomOn() and fitDecimals() read it
    // from the member.
    zoom = newZoom;
    {
        // The inner block closes this batch before the signal is emitted.
        const LayoutBatch batch(this);
        for (ZGenericRasterAxis *axis : qAsConst(visibleAxes)) {
            if (auto *frequencyAxis = qobject_cast<ZFrequencyRasterAxis *>(axis))
                showZoomOn(frequencyAxis);
            else if (auto *levelAxis = qobject_cast<ZMeasurementRasterAxis *>(axis))
                showZoomOn(levelAxis);
            // Comes after the boundaries are set, because the decimals of a frequency axis are
            // computed from them. Going from full to full leaves the decimals alone.
            if (spansChange)
                fitDecimals(axis);
        }
    }
    emit q->zoomRectChanged(previousArea, q->zoomedGraphRect());
}

void ZGraphicsRasterWidgetPrivate::showZoomOn(ZFrequencyRasterAxis *axis) const
{
    const bool bound = q->isProcessorReady();
    if (bound && axis->isBroadband())
        return;

    // A mapping of width 1 lets the zoom fractions serve directly as positions, which also gives
    // the right boundaries on a logarithmic scale.
    const ZFrequencyMapping range =
        bound ? q->frequencyMapping(1.0)
              : ZFrequencyMapping(ZFrequency(), UnboundStop, 1.0, q->isFrequencyScalingLogarithmic());
    const ZZoomExtent extent = zoom.along(*axis);
    axis->setBoundaries(range.frequencyAt(extent.from).floatValue(axis->frequencyUnit()),
                        range.frequencyAt(extent.to).floatValue(axis->frequencyUnit()));
}

void ZGraphicsRasterWidgetPrivate::showZoomOn(ZMeasurementRasterAxis *axis) const
{
    const ZZoomExtent extent = zoom.along(*axis);
    // With a reference of -100 and a dynamic of 80, an extent of 0.25 to 0.5 shows -80 to -60.
    axis->setBoundaries(q->reference() + extent.from * q->dynamic(), q->reference() + extent.to * q->dynamic());
}

void ZGraphicsRasterWidgetPrivate::fitDecimals(ZGenericRasterAxis *axis) const
{
    if (!axis->isAutoScalingEnabled())
        return;
    if (qobject_cast<ZFrequencyRasterAxis *>(axis))
        axis->setDisplayPrecision(frequencyDecimals(*axis));
    else if (qobject_cast<ZMeasurementRasterAxis *>(axis))
        axis->setDisplayPrecision(levelDecimals(q->dynamic() * zoom.along(*axis).size()));
}

void ZGraphicsRasterWidget::setZoomRect(const QRectF &zoomArea)
{
    // An empty rectangle ends the zoom, as does one outside the graph.
    d->setZoom(ZZoom::ofArea(zoomArea, d->graphRect));
}

void ZGraphicsRasterWidget::syncFrequencyAxis()
{
    const ZGraphicsRasterWidgetPrivate::LayoutBatch batch(d.get());
    // Works on a copy, so that the zoom is ended along the affected axes and then applied once, by
    // the setZoom() at the end.
    ZZoom zoom = d->zoom;
    for (ZGenericRasterAxis *axis : qAsConst(d->visibleAxes)) {
        auto *frequencyAxis = qobject_cast<ZFrequencyRasterAxis *>(axis);
        if (!frequencyAxis)
            continue;
        frequencyAxis->setupFromProcessor(processor());
        // An axis without automatic scaling keeps its scaling mode and decimals, and does not end
        // the zoom along its direction.
        if (!axis->isAutoScalingEnabled())
            continue;

        // A centred axis stays centred as long as the scale is linear.
        if (isFrequencyScalingLogarithmic())
            axis->setScalingMode(ZGenericRasterAxis::LogDecadeScaling);
        else if (axis->scalingMode() != ZGenericRasterAxis::LinearCenteredScaling)
            axis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
        // Needed here although setZoom() follows, because that call skips the decimals when the
        // widget was not zoomed and stays so.
        d->fitDecimals(axis);
        zoom.endAlong(*axis);
    }
    d->setZoom(zoom);
}

void ZGraphicsRasterWidget::syncMeasurementAxis()
{
    const ZGraphicsRasterWidgetPrivate::LayoutBatch batch(d.get());
    ZZoom zoom = d->zoom;
    for (ZGenericRasterAxis *axis : qAsConst(d->visibleAxes)) {
        auto *levelAxis = qobject_cast<ZMeasurementRasterAxis *>(axis);
        if (!levelAxis)
            continue;
        levelAxis->setupFromScene(this);
        if (!axis->isAutoScalingEnabled())
            continue;

        // This still sees the old zoom, as only the copy is changed. If that zoom was not full,
        // setZoom() fits the decimals again with the new one.
        d->fitDecimals(axis);
        zoom.endAlong(*axis);
    }
    d->setZoom(zoom);
}

bool ZGraphicsRasterWidget::isZoomed() const
{
    return !d->zoom.isFull();
}

QRectF ZGraphicsRasterWidget::zoomedGraphRect() const
{
    return d->zoom.areaIn(d->graphRect);
}

QTransform ZGraphicsRasterWidget::graphTransform() const
{
    const QPointF zoomOffset = zoomedGraphRect().topLeft() - d->graphRect.topLeft();
    // QTransform applies the last call first: shift the zoomed area to the origin, enlarge it,
    // then move it to the corner of the graph. With a graph from x = 50 to 250 and a zoom of 0.25
    // to 0.75, the offset is 50 and the scale 2, so 50 stays at 50 and 150 lands on 250.
    return QTransform::fromTranslate(d->graphRect.left(), d->graphRect.top())
        .scale(1.0 / d->zoom.horizontal.size(), 1.0 / d->zoom.vertical.size())
        .translate(-zoomOffset.x(), -zoomOffset.y());
}

ZFrequencyMapping ZGraphicsRasterWidget::graphMapping(bool unzoomed) const
{
    const ZFrequencyMapping mapping = frequencyMapping(d->graphRect.width());
    return unzoomed ? mapping : mapping.zoomed(d->zoom.horizontal.from, d->zoom.horizontal.to);
}

double ZGraphicsRasterWidget::getFrequencyPosition(const ZFrequency &frequency, bool unzoomed) const
{
    return graphMapping(unzoomed).position(frequency);
}

ZFrequency ZGraphicsRasterWidget::getFrequencyAtPosition(double position, bool unzoomed) const
{
    return graphMapping(unzoomed).frequencyAt(position);
}

ZGraphicsRasterWidget::LevelMapping ZGraphicsRasterWidget::levelMapping() const
{
    // Copies plain numbers, so a mapping taken earlier does not follow later changes and can be
    // compared with a fresh one.
    LevelMapping mapping;
    mapping.m_height = d->graphRect.height();
    mapping.m_dynamic = dynamic();
    mapping.m_reference = reference();
    mapping.m_to = d->zoom.vertical.to;
    mapping.m_size = d->zoom.vertical.size();
    return mapping;
}

bool ZGraphicsRasterWidget::LevelMapping::operator==(const LevelMapping &other) const
{
    return sameBits(m_height, other.m_height) && sameBits(m_dynamic, other.m_dynamic)
        && sameBits(m_reference, other.m_reference) && sameBits(m_to, other.m_to) && sameBits(m_size, other.m_size);
}

double ZGraphicsRasterWidget::getLevelPosition(double level) const
{
    return levelMapping().position(level);
}

double ZGraphicsRasterWidget::getLevelAtPosition(double position) const
{
    // Without a plotting area there is no height to divide by, so the lower end of the level
    // window is returned.
    if (d->graphRect.isEmpty())
        return reference();
    const ZZoomExtent &extent = d->zoom.vertical;
    // Positions count downwards from the top of the graph. With a reference of -100, a dynamic of
    // 80 and a height of 200, position 50 is -40 in full view, and -50 with a vertical zoom of
    // 0.25 to 0.75.
    return reference() + dynamic() * (extent.to - extent.size() * position / d->graphRect.height());
}
