/*
 * Shows a scene in one of two ways, chosen by m_zoomAxes. Without zoom axes, each resize fits the
 * scene rectangle to the view. With them, the rectangle is left alone and the wheel changes the
 * transform instead, which falls back to the whole scene once the scene no longer covers the view.
 */
#include "gui/widgets/zgraphicsview.h"

#include <QWheelEvent>

namespace {

constexpr float ZoomStep = 1.2f;

// The scene stays this much smaller than the view, which therefore never needs scroll bars.
constexpr QSize FrameAllowance(6, 6);

} // namespace

ZGraphicsView::ZGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    setContentsMargins({});
}

void ZGraphicsView::setSceneZoomEnabled(bool horizontal, bool vertical)
{
    m_zoomAxes.setFlag(Qt::Horizontal, horizontal);
    m_zoomAxes.setFlag(Qt::Vertical, vertical);
}

void ZGraphicsView::focusInEvent(QFocusEvent *)
{
    emit gotFocus();
}

void ZGraphicsView::closeEvent(QCloseEvent *)
{
    emit closing();
}

void ZGraphicsView::resizeEvent(QResizeEvent *)
{
    // A view of 400 by 300 gives its scene 394 by 294.
    if (scene() && !m_zoomAxes)
        scene()->setSceneRect(QRectF(QPointF(), size() - FrameAllowance));
}

void ZGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (!m_zoomAxes) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    // A purely horizontal turn has no vertical part and would otherwise count as zooming out.
    if (delta == 0)
        return;

    // One step out undoes one step in.
    const double factor = delta > 0 ? ZoomStep : 1 / ZoomStep;
    scale(m_zoomAxes.testFlag(Qt::Horizontal) ? factor : 1, m_zoomAxes.testFlag(Qt::Vertical) ? factor : 1);
    if (!sceneCoversView())
        showWholeScene();
}

bool ZGraphicsView::sceneCoversView() const
{
    const QPoint topLeft = mapFromScene(sceneRect().topLeft());
    const QPoint bottomRight = mapFromScene(sceneRect().bottomRight());
    const bool coversWidth = topLeft.x() <= 0 && bottomRight.x() >= rect().right();
    const bool coversHeight = topLeft.y() <= 0 && bottomRight.y() >= rect().bottom();
    // An axis that does not zoom cannot fail the test.
    return (coversWidth || !m_zoomAxes.testFlag(Qt::Horizontal))
        && (coversHeight || !m_zoomAxes.testFlag(Qt::Vertical));
}

void ZGraphicsView::showWholeScene()
{
    const QRectF whole = sceneRect();
    // An empty rectangle would make the scale below divide by zero.
    if (whole.isEmpty())
        return;
    // Replaces all zoom gathered so far. A scene 200 wide in a view 400 wide gets the factor 2.
    const QTransform fitted = QTransform::fromScale(width() / whole.width(), height() / whole.height());
    if (!fitted.isIdentity())
        setTransform(fitted);
}

#include "moc_zgraphicsview.cpp"
