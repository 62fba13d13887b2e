// The axes of a raster widget, and the items that show their labels.

#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/zgraphicsrasterwidget_p.h"

#include <QGraphicsTextItem>

#include <utility>

namespace {

constexpr int PixelsPerVerticalTick = 20;
constexpr int PixelsPerHorizontalTick = 50;

constexpr const char *AxisPositionProperty = "axisPosition";
// The label text is kept as item data because QGraphicsTextItem::toHtml() returns a rewritten
// document, which would not compare equal to the text that was set.
constexpr int ShownTextKey = 0;

/// 2, 5, 10, 20, 30 and so on.
int roundIntervalCount(int count)
{
    if (count < 5)
        return 2;
    // The integer division rounds down to a full ten: 37 gives 30, and 7 gives 5 by the first
    // branch.
    return count < 10 ? 5 : count / 10 * 10;
}

void fitTickCount(ZGenericRasterAxis *axis, double length, int pixelsPerTick)
{
    // Leaves the axis alone while its spacing, cut to whole pixels, is already the wanted one. For
    // a length of 430 and 20 pixels, 21 intervals stay, as 430 / 21 is 20.4. With 30 intervals the
    // spacing is 14, so the count becomes 21, rounded to 20.
    if (int(length / axis->rasterCount()) != pixelsPerTick)
        axis->setPrecision(roundIntervalCount(int(length / pixelsPerTick)));
}

QLineF gridLine(const ZGenericRasterAxis &axis, double position, const QRectF &graph)
{
    // A horizontal axis counts its positions from the left as fractions of the width.
    if (axis.alignment() & (Qt::AlignTop | Qt::AlignBottom)) {
        const double x = graph.left() + position * graph.width();
        return {x, graph.top(), x, graph.bottom()};
    }
    // A vertical axis counts upwards while y grows downwards, hence the subtraction. With a length
    // of 1, a position of 0.25 in a graph with top 10 and height 200 lies at y = 160.
    const double y = graph.top() + (axis.length() - position) * graph.height();
    return {graph.left(), y, graph.right(), y};
}

} // namespace

ZGraphicsRasterWidgetPrivate::LayoutBatch::LayoutBatch(ZGraphicsRasterWidgetPrivate *d)
    : d(d)
{
    // Batches may nest, since setAxesVisibility() holds one while setRasterAxisVisible() opens
    // another. Only the count tells which is the outermost.
    ++d->openBatches;
}

ZGraphicsRasterWidgetPrivate::LayoutBatch::~LayoutBatch()
{
    // The flag is read only when the last batch closes, so a request made in an inner one survives
    // until then. It is cleared before the layout starts.
    if (--d->openBatches == 0 && std::exchange(d->layoutPending, false))
        d->q->updateRasterItems();
}

void ZGraphicsRasterWidgetPrivate::fitTickCounts(const QSizeF &oldSize, const QSizeF &newSize)
{
    // Hidden axes are passed over and keep their tick count. Each axis is fitted only when the
    // dimension it runs along has changed.
    for (ZGenericRasterAxis *axis : qAsConst(visibleAxes)) {
        if (!axis->isAutoScalingEnabled())
            continue;
        if (newSize.height() != oldSize.height() && axis->alignment() & (Qt::AlignLeft | Qt::AlignRight))
            fitTickCount(axis, newSize.height(), PixelsPerVerticalTick);
        else if (newSize.width() != oldSize.width() && axis->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            fitTickCount(axis, newSize.width(), PixelsPerHorizontalTick);
    }
}

void ZGraphicsRasterWidgetPrivate::layOutTicks()
{
    QVector<ZPlacedLabel> labels;
    gridLines.clear();
    for (const ZGenericRasterAxis *axis : qAsConst(visibleAxes)) {
        // Labels are collected before the test for raster lines, so an axis without grid lines
        // still shows them.
        labels += labelLayout.tickLabels(*axis, graphRect, q->rect());
        if (!axis->displayRasterLines())
            continue;
        const QList<ZRasterItem *> ticks = axis->items();
        for (const ZRasterItem *tick : ticks)
            gridLines.append(gridLine(*axis, tick->position(), graphRect));
    }

    // Must come before the loop below, because it makes sure that there is an item for each label
    // and shows label i in item i.
    showLabels(tickLabelItems, labels);
    for (int i = 0; i < labels.size(); ++i)
        tickLabelItems.at(i)->setProperty(AxisPositionProperty, labels.at(i).axisPosition);
}

// Rich text items are costly, and an automatic level moves the labels with every sweep, so the items are reused.
// Those left over are hidden, not deleted: a graph lays its labels out within QGraphicsScene::advance(), which goes on
// to visit the items that it listed before.
void ZGraphicsRasterWidgetPrivate::showLabels(QList<QGraphicsTextItem *> &items, const QVector<ZPlacedLabel> &labels)
{
    // The pool only grows; a later layout with more labels takes the hidden items back into use.
    while (items.size() < labels.size())
        items.append(q->createTextItem(QString(), fontColor));
    for (int i = labels.size(); i < items.size(); ++i)
        items.at(i)->setVisible(false);

    for (int i = 0; i < labels.size(); ++i) {
        const ZPlacedLabel &label = labels.at(i);
        QGraphicsTextItem *item = items.at(i);
        if (const QFont font = labelLayout.font(label.emphasised); item->font() != font)
            item->setFont(font);
        // Setting HTML rebuilds the document, so it is done only for a changed text. A new item
        // has no data, which reads as an empty string and matches the empty text it was created
        // with.
        if (item->data(ShownTextKey).toString() != label.text) {
            item->setData(ShownTextKey, label.text);
            item->setHtml(label.text);
        }
        item->setDefaultTextColor(label.color.isValid() ? label.color : fontColor);
        // The item turns about its own origin, which the next line places at the top left corner
        // of the label.
        item->setRotation(label.rotation);
        item->setPos(label.rect.topLeft());
        item->setVisible(true);
    }
}

void ZGraphicsRasterWidget::updateRasterItems()
{
    // Until the batch closes, graphRect() and the paddings keep their former values.
    if (d->openBatches > 0) {
        d->layoutPending = true;
        return;
    }

    // The order matters: the paddings determine the plotting rectangle, and ticks and captions are
    // placed by both. The signal comes last, so that receivers find the new layout complete.
    d->paddings = d->labelLayout.paddings(d->visibleAxes);
    const QRectF previous = std::exchange(d->graphRect, d->rectInsidePaddings());
    d->layOutTicks();
    updateAxisLabels();
    update();
    if (d->graphRect != previous)
        emit graphRectChanged(previous, graphRect());
}

void ZGraphicsRasterWidget::updateAxisLabels()
{
    // Uses the rectangle and paddings of the last full layout. Axes without a caption take no
    // item, so an item's index is not that of its axis.
    QVector<ZPlacedLabel> captions;
    for (const ZGenericRasterAxis *axis : qAsConst(d->visibleAxes)) {
        if (!axis->label().isEmpty())
            captions.append(d->labelLayout.caption(*axis, d->graphRect, d->paddings));
    }
    d->showLabels(d->axisLabelItems, captions);
}

QGraphicsTextItem *ZGraphicsRasterWidget::createTextItem(const QString &text, const QColor &color, bool visible)
{
    auto *item = new QGraphicsTextItem(this);
    item->setFont(font());
    item->setHtml(text);
    item->setDefaultTextColor(color);
    item->setCacheMode(
        DeviceCoordinateCache); // Rich text is slow to paint, and the graph is repainted with every frame.
    item->setVisible(visible);
    return item;
}

void ZGraphicsRasterWidget::addRasterAxis(ZGenericRasterAxis *axis)
{
    // Adding an axis twice would double its connections, and the destructor would delete it twice.
    if (!axis || d->visibleAxes.contains(axis))
        return;

    // An axis may be in only one of the two lists, since the destructor deletes the contents of
    // both.
    d->hiddenAxes.removeOne(axis);
    d->visibleAxes.append(axis);
    connect(axis, &ZGenericRasterAxis::rasterChanged, this, &ZGraphicsRasterWidget::updateRasterItems);
    connect(axis, &ZGenericRasterAxis::displayOptionsChanged, this, &ZGraphicsRasterWidget::updateRasterItems);
    // A caption that comes or goes changes the paddings.
    connect(axis, &ZGenericRasterAxis::labelChanged, this, &ZGraphicsRasterWidget::updateRasterItems);
    updateRasterItems();
}

void ZGraphicsRasterWidget::removeRasterAxis(ZGenericRasterAxis *axis)
{
    // A hidden axis is not found here, so it stays with the widget.
    if (!d->visibleAxes.removeOne(axis))
        return;

    // Without this, an axis that is no longer shown would go on causing layouts.
    disconnect(axis, &ZGenericRasterAxis::rasterChanged, this, &ZGraphicsRasterWidget::updateRasterItems);
    disconnect(axis, &ZGenericRasterAxis::displayOptionsChanged, this, &ZGraphicsRasterWidget::updateRasterItems);
    disconnect(axis, &ZGenericRasterAxis::labelChanged, this, &ZGraphicsRasterWidget::updateRasterItems);
    updateRasterItems();
}

void ZGraphicsRasterWidget::setRasterAxisVisible(ZGenericRasterAxis *axis, bool visible)
{
    const ZGraphicsRasterWidgetPrivate::LayoutBatch batch(d.get());
    if (visible && d->hiddenAxes.contains(axis)) {
        // The axis has to be visible before the two calls below, which bring only visible axes up
        // to date with what changed while it was hidden. An axis in neither list is ignored.
        addRasterAxis(axis);
        syncFrequencyAxis();
        syncMeasurementAxis();
    } else if (!visible && d->visibleAxes.contains(axis)) {
        // Keeps the axis in the widget's ownership, which removeRasterAxis() alone would give up.
        d->hiddenAxes.append(axis);
        removeRasterAxis(axis);
    }
}

QList<ZGenericRasterAxis *> ZGraphicsRasterWidget::rasterAxes(bool visible) const
{
    return visible ? d->visibleAxes : d->hiddenAxes;
}

AxisVisibilityConfig ZGraphicsRasterWidget::getAxesVisibility() const
{
    AxisVisibilityConfig mapping;
    for (const ZGenericRasterAxis *axis : qAsConst(d->visibleAxes))
        mapping.insert(uint(axis->alignment()), true);
    // The hidden axes come second because insert() replaces the value of an existing key.
    for (const ZGenericRasterAxis *axis : qAsConst(d->hiddenAxes))
        mapping.insert(uint(axis->alignment()), false);
    return mapping;
}

void ZGraphicsRasterWidget::setAxesVisibility(const AxisVisibilityConfig &mapping)
{
    const ZGraphicsRasterWidgetPrivate::LayoutBatch batch(d.get());
    // The loop needs a copy, as setRasterAxisVisible() moves axes between the two lists. An axis
    // shown again goes to the end of the visible ones, so hiding and showing the first of two
    // makes the other supply the grid pen.
    const QList<ZGenericRasterAxis *> axes = d->visibleAxes + d->hiddenAxes;
    for (ZGenericRasterAxis *axis : axes)
        setRasterAxisVisible(axis, mapping.value(uint(axis->alignment()), true));
}

QPen ZGraphicsRasterWidget::rasterLinePen() const
{
    return d->visibleAxes.isEmpty() ? QPen() : d->visibleAxes.constFirst()->rasterLinePen();
}

void ZGraphicsRasterWidget::setRasterLinePen(const QPen &pen)
{
    // An axis may signal its new pen, and the batch joins the resulting layouts. Hidden axes keep
    // their old pen.
    const ZGraphicsRasterWidgetPrivate::LayoutBatch batch(d.get());
    for (ZGenericRasterAxis *axis : qAsConst(d->visibleAxes))
        axis->setRasterLinePen(pen);
}
