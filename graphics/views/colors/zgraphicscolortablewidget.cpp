#include "graphics/views/colors/zgraphicscolortablewidget.h"

#include "data/zcolorlookuptable.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"

#include <QGraphicsTextItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include <algorithm>

class ZGraphicsColorTableWidgetPrivate
{
public:
    explicit ZGraphicsColorTableWidgetPrivate(Qt::Orientation orientation)
        : orientation(orientation)
        , axis(new ZGenericRasterAxis(Qt::AlignCenter | Qt::AlignJustify
                                      | (orientation == Qt::Horizontal ? Qt::AlignTop : Qt::AlignRight)))
    {
    }

    const Qt::Orientation orientation;
    ZGenericRasterAxis *const axis;
    QPointer<ZColorLookupTable> table;
    QLinearGradient gradient;
    bool movingLabels = false;
};

namespace {

/// Runs from the first colour of \a table to its last, over whatever it fills.
QLinearGradient gradientOf(const ZColorLookupTable &table, Qt::Orientation orientation)
{
    QLinearGradient gradient =
        orientation == Qt::Horizontal ? QLinearGradient(1, 0, 0, 0) : QLinearGradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);

    QGradientStops stops;
    for (int i = 0; i < table.count(); ++i)
        stops.append({double(i) / table.count(), table.at(i)});
    gradient.setStops(stops);
    return gradient;
}

/// How far \a box must move along \a orientation to lie within \a ramp; 0 when it lies there or is longer.
double shiftOnto(const QRectF &box, const QRectF &ramp, Qt::Orientation orientation)
{
    const bool horizontal = orientation == Qt::Horizontal;
    const double begin = horizontal ? box.left() : box.top();
    const double end = horizontal ? box.right() : box.bottom();
    const double low = horizontal ? ramp.left() : ramp.top();
    const double high = horizontal ? ramp.right() : ramp.bottom();
    if (end - begin > high - low)
        return 0.0;
    return begin < low ? low - begin : std::min(high - end, 0.0);
}

} // namespace

ZGraphicsColorTableWidget::ZGraphicsColorTableWidget(QGraphicsItem *parent, Qt::WindowFlags flags,
                                                     Qt::Orientation orientation)
    : ZGraphicsRasterWidget(parent, flags)
    , d(std::make_unique<ZGraphicsColorTableWidgetPrivate>(orientation))
{
    d->axis->setRasterItemColor(Qt::black);
    addRasterAxis(d->axis);
    connect(d->axis, &ZGenericRasterAxis::rasterChanged, this, &ZGraphicsColorTableWidget::keepLabelsOnRamp);
    keepLabelsOnRamp();

    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsColorTableWidget::updateAxisBoundaries);
    connect(this, &ZGraphicsWidget::dynamicChanged, this, &ZGraphicsColorTableWidget::updateAxisBoundaries);
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsColorTableWidget::updateAxisBoundaries);
    connect(this, &ZGraphicsWidget::unitScalingChanged, this, &ZGraphicsColorTableWidget::updateAxisBoundaries);
}

ZGraphicsColorTableWidget::~ZGraphicsColorTableWidget() = default;

ZColorLookupTable *ZGraphicsColorTableWidget::colorLookupTable() const
{
    return d->table;
}

void ZGraphicsColorTableWidget::setColorLookupTable(ZColorLookupTable *table)
{
    if (d->table)
        disconnect(d->table, &ZColorLookupTable::colorsChanged, this, &ZGraphicsColorTableWidget::updateGradient);
    d->table = table;
    if (table)
        connect(table, &ZColorLookupTable::colorsChanged, this, &ZGraphicsColorTableWidget::updateGradient);
    updateGradient();
}

Qt::Orientation ZGraphicsColorTableWidget::orientation() const
{
    return d->orientation;
}

QString ZGraphicsColorTableWidget::label() const
{
    return d->axis->label();
}

void ZGraphicsColorTableWidget::setLabel(const QString &newLabel)
{
    d->axis->setLabel(newLabel);
}

void ZGraphicsColorTableWidget::updateGradient()
{
    if (d->table) {
        d->gradient = gradientOf(*d->table, d->orientation);
        updateAxisBoundaries();
    }
    update();
}

void ZGraphicsColorTableWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsRasterWidget::resizeEvent(event);
    keepLabelsOnRamp();
}

// The axis lets the labels at its ends reach past them by the blank margin of a text item, which suits labels beside
// a plotting rectangle. Here they lie on the ramp, which fills the legend from edge to edge, so they would touch or
// cross its edges. The raster widget places its labels anew on many occasions, so each move of one is followed.
void ZGraphicsColorTableWidget::keepLabelsOnRamp()
{
    if (d->movingLabels)
        return;
    d->movingLabels = true;
    const QRectF ramp = graphRect();
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        auto *text = qobject_cast<QGraphicsTextItem *>(child->toGraphicsObject());
        if (!text)
            continue;
        connect(text, &QGraphicsObject::xChanged, this, &ZGraphicsColorTableWidget::keepLabelsOnRamp,
                Qt::UniqueConnection);
        connect(text, &QGraphicsObject::yChanged, this, &ZGraphicsColorTableWidget::keepLabelsOnRamp,
                Qt::UniqueConnection);
        if (text->rotation() != 0.0 || ramp.isEmpty())
            continue;
        const double shift = shiftOnto(text->mapRectToParent(text->boundingRect()), ramp, d->orientation);
        if (shift != 0.0)
            text->moveBy(d->orientation == Qt::Horizontal ? shift : 0.0, d->orientation == Qt::Vertical ? shift : 0.0);
    }
    d->movingLabels = false;
}

void ZGraphicsColorTableWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    const QRectF ramp = graphRect().adjusted(0, 0, 0, -1);
    if (d->table && !ramp.isEmpty())
        painter->fillRect(ramp, d->gradient);
}

#include "moc_zgraphicscolortablewidget.cpp"
