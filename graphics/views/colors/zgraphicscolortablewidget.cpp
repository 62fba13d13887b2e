/*
 * Draws the ramp of a borrowed colour table and keeps its one axis in step with it. A new table or
 * a colour change goes through updateGradient(), which rebuilds the cached gradient, has the
 * subclass set the axis boundaries and asks for a repaint. Changes of level window or unit leave
 * the gradient alone and go straight to updateAxisBoundaries(). paint() only fills with what is
 * cached.
 */
#include "graphics/views/colors/zgraphicscolortablewidget.h"

#include "data/zcolorlookuptable.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include <memory>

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
    // Becomes null by itself when the table is destroyed elsewhere, so test it before each use.
    QPointer<ZColorLookupTable> table;
    QLinearGradient gradient;
};

namespace {

/// Runs from the first colour of \a table to its last, over whatever it fills.
QLinearGradient gradientOf(const ZColorLookupTable &table, Qt::Orientation orientation)
{
    QLinearGradient gradient =
        orientation == Qt::Horizontal ? QLinearGradient(1, 0, 0, 0) : QLinearGradient(0, 0, 0, 1);
    // Coordinates from 0 to 1 span the filled rectangle, so a resize needs no new gradient.
    gradient.setCoordinateMode(QGradient::ObjectMode);

    QGradientStops stops;
    // An empty table skips the loop, and with it the division by zero.
    for (int i = 0; i < table.count(); ++i)
        stops.append({double(i) / table.count(), table.at(i)});
    gradient.setStops(stops);
    return gradient;
}

} // namespace

ZGraphicsColorTableWidget::ZGraphicsColorTableWidget(QGraphicsItem *parent, Qt::WindowFlags flags,
                                                     Qt::Orientation orientation)
    : ZGraphicsRasterWidget(parent, flags)
    , d(std::make_unique<ZGraphicsColorTableWidgetPrivate>(orientation))
{
    d->axis->setRasterItemColor(Qt::black);
    addRasterAxis(d->axis);

    // These only connect: updateAxisBoundaries() is pure virtual here, so a call from this
    // constructor could not reach the subclass.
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
    // Without this the former table would go on triggering updates, and setting the same table
    // twice would connect it twice.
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
    // Without a table the old gradient and boundaries stay, but paint() then leaves out the ramp.
    if (d->table) {
        d->gradient = gradientOf(*d->table, d->orientation);
        updateAxisBoundaries();
    }
    update();
}

void ZGraphicsColorTableWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsRasterWidget::resizeEvent(event);
}

void ZGraphicsColorTableWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    // Leaves the lowest unit of the graph uncovered; a graph no higher than 1 gives an empty ramp.
    const QRectF ramp = graphRect().adjusted(0, 0, 0, -1);
    if (d->table && !ramp.isEmpty())
        painter->fillRect(ramp, d->gradient);
}

#include "moc_zgraphicscolortablewidget.cpp"
