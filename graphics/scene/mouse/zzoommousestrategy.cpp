/*
 * Translates mouse gestures into zoom rectangles for the widget. begin() lets one gesture run at a
 * time and notes its anchor; a release, or the timer for gestures that may have none, brings the
 * mode back to Idle through resetMode(). A left drag zooms to its band on release, while the wheel
 * and a double click go through zoomAtPosition(). Both ways pass through adjustZoomRect(), because
 * positions are taken on the magnified picture but the zoom rectangle is expressed in terms of the
 * full graph.
 */
#include "graphics/scene/mouse/zzoommousestrategy.h"

#include "graphics/scene/mouse/zgraphicsrubberbanditem.h"
#include "graphics/scene/mouse/zgraphpointer_p.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QTimer>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds GestureTimeout{2000};
/// A drag that is not larger in both directions is taken for a slip.
constexpr double MinimumDragSize = 50;
constexpr float WheelInFactor = 1.5f;
constexpr float WheelOutFactor = 0.7f;
constexpr float DoubleClickFactor = 2.0f;
constexpr Qt::MouseButtons ResetButtons = Qt::RightButton | Qt::MiddleButton;

} // namespace

class ZZoomMouseStrategyPrivate
{
public:
    enum Mode { Idle, RubberBand, Wheel, DoubleClick, ResetClick };

    /// Starts a gesture at \a scenePos, unless one is running.
    bool begin(Mode gesture, const QPointF &scenePos, Qt::MouseButtons heldBefore);
    QRectF bandTo(const QPointF &scenePos) const { return QRectF(anchor, widget->mapFromScene(scenePos)).normalized(); }

    ZGraphicsRasterWidget *widget = nullptr;
    Mode mode = Idle;
    QPointF anchor; ///< Where the gesture began, in the widget's coordinates.
    // Runs for Wheel and DoubleClick only; a drag or a reset click may last as long as the button
    // is held.
    QTimer modeTimer;
};

bool ZZoomMouseStrategyPrivate::begin(Mode gesture, const QPointF &scenePos, Qt::MouseButtons heldBefore)
{
    // The release of a right click is lost when that has opened the context menu.
    const bool releaseLost = mode == ResetClick && !(heldBefore & ResetButtons);
    // With the right button still down, a left press finds it in heldBefore and is refused. If no
    // reset button was down before, the ResetClick is a leftover and gives way to the new gesture.
    if (mode != Idle && !releaseLost)
        return false;

    mode = gesture;
    anchor = widget->mapFromScene(scenePos);
    return true;
}

ZZoomMouseStrategy::ZZoomMouseStrategy(ZGraphicsScene * /*scene*/, ZGraphicsRasterWidget *widget, QObject *parent)
    : ZMouseStrategy(parent)
    , d(std::make_unique<ZZoomMouseStrategyPrivate>())
{
    d->widget = widget;
    d->modeTimer.setSingleShot(true);
    d->modeTimer.setInterval(GestureTimeout);
    connect(&d->modeTimer, &QTimer::timeout, this, &ZZoomMouseStrategy::resetMode);
}

ZZoomMouseStrategy::~ZZoomMouseStrategy() = default;

QRectF ZZoomMouseStrategy::adjustZoomRect(const QRectF &rect, const QRectF &current) const
{
    const QRectF graph = d->widget->graphRect();
    // An unzoomed view needs no conversion, and an empty graph would make the divisions below
    // meaningless.
    if (current == graph || graph.isEmpty())
        return rect;

    // For a graph of 1000 x 500 at (50, 20) and a current view of 500 x 250 at (300, 145), the
    // scale is 0.5: a rectangle of 400 x 200 at (250, 120) becomes 200 x 100 at (400, 195).
    const QTransform shrink = QTransform::fromScale(current.width() / graph.width(), current.height() / graph.height());
    return shrink.mapRect(rect.translated(-graph.topLeft())).translated(current.topLeft());
}

void ZZoomMouseStrategy::zoomAtPosition(const QPointF &position, float factor)
{
    if (factor <= 0)
        return;

    QRectF view({}, d->widget->graphRect().size() / factor);
    view.moveCenter(position);
    d->widget->setZoomRect(adjustZoomRect(view, d->widget->zoomedGraphRect()));
}

void ZZoomMouseStrategy::doubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d->begin(ZZoomMouseStrategyPrivate::DoubleClick, event->scenePos(), event->buttons() & ~event->button()))
        return;
    d->modeTimer.start();
    zoomAtPosition(d->anchor, DoubleClickFactor);
}

void ZZoomMouseStrategy::moveEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->mode == ZZoomMouseStrategyPrivate::RubberBand)
        d->widget->rubberBand()->setRect(d->bandTo(event->scenePos()));
    ZGraphPointer::readOut(*this, *d->widget, event->scenePos());
}

void ZZoomMouseStrategy::pressEvent(QGraphicsSceneMouseEvent *event)
{
    // buttons() already contains the button just pressed, which must not count as held before.
    const Qt::MouseButtons heldBefore = event->buttons() & ~event->button();
    if (event->button() & ResetButtons) {
        d->begin(ZZoomMouseStrategyPrivate::ResetClick, event->scenePos(), heldBefore);
    } else if (event->button() == Qt::LeftButton
               && d->begin(ZZoomMouseStrategyPrivate::RubberBand, event->scenePos(), heldBefore)) {
        d->widget->rubberBand()->setRect(d->bandTo(event->scenePos()));
        d->widget->rubberBand()->show();
    }
}

void ZZoomMouseStrategy::releaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->mode == ZZoomMouseStrategyPrivate::ResetClick && (event->button() & ResetButtons)) {
        d->widget->setZoomRect({});
    } else if (d->mode == ZZoomMouseStrategyPrivate::RubberBand) {
        const QRectF band = d->bandTo(event->scenePos());
        // The spectrum strategy, which may come next, takes a rectangle for a selection.
        d->widget->rubberBand()->setRect({});
        d->widget->rubberBand()->hide();
        if (band.width() > MinimumDragSize && band.height() > MinimumDragSize)
            d->widget->setZoomRect(adjustZoomRect(band, d->widget->zoomedGraphRect()));
    }
    resetMode();
}

void ZZoomMouseStrategy::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // A touch pad opens and ends its gestures with events that have no direction.
    if (event->delta() == 0)
        return;
    // The result is of no use here, since begin() also refuses a wheel gesture that is already
    // running; the mode tells whether this event may go on.
    d->begin(ZZoomMouseStrategyPrivate::Wheel, event->scenePos(), event->buttons());
    if (d->mode != ZZoomMouseStrategyPrivate::Wheel)
        return;

    // The wheel has no release of its own, so each step restarts the timer, and without further
    // steps the gesture lapses after two seconds.
    d->modeTimer.start();
    if (event->delta() > 0)
        zoomAtPosition(d->anchor, WheelInFactor);
    else
        zoomAtPosition(d->widget->mapFromScene(d->widget->graphRect().center()), WheelOutFactor);
}

bool ZZoomMouseStrategy::consumesEvent(QGraphicsSceneMouseEvent *event)
{
    // A drag has to see its release, wherever that happens.
    return d->mode == ZZoomMouseStrategyPrivate::RubberBand
        || !ZGraphPointer::belongsToControl(*d->widget, event->scenePos());
}

void ZZoomMouseStrategy::resetMode()
{
    d->mode = ZZoomMouseStrategyPrivate::Idle;
    // A timeout left pending from a double click would otherwise cut short a drag started
    // meanwhile.
    d->modeTimer.stop();
}

#include "moc_zzoommousestrategy.cpp"
