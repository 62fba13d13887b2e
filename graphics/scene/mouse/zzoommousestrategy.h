#pragma once

#include "graphics/scene/mouse/zmousestrategy.h"

#include <QRectF>

#include <memory>

class ZGraphicsRasterWidget;
class ZGraphicsScene;
class ZZoomMouseStrategyPrivate;

/// Magnifies the graph, and touches neither the device nor the levels.
///
/// A left drag zooms into its rectangle, the wheel zooms in and out, a double click magnifies twice, and a right or
/// middle click returns to the full view. The scroll bar and the trace legend keep their own mouse handling.
class ZGRAPHICS_EXPORT ZZoomMouseStrategy : public ZMouseStrategy
{
    Q_OBJECT

public:
    /// \a widget must be there whenever an event is handled.
    ZZoomMouseStrategy(ZGraphicsScene *scene, ZGraphicsRasterWidget *widget, QObject *parent = nullptr);
    ~ZZoomMouseStrategy() override;

    /// The zoom rectangle that shows what lies in \a rect while the graph is zoomed to \a current.
    QRectF adjustZoomRect(const QRectF &rect, const QRectF &current) const;
    /// Magnifies the present view by \a factor, with \a position, in the widget's coordinates, as its new centre.
    void zoomAtPosition(const QPointF &position, float factor);

    void doubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void moveEvent(QGraphicsSceneMouseEvent *event) override;
    void pressEvent(QGraphicsSceneMouseEvent *event) override;
    void releaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    bool consumesEvent(QGraphicsSceneMouseEvent *event) override;

protected slots:
    /// Ends the running gesture.
    void resetMode();

private:
    const std::unique_ptr<ZZoomMouseStrategyPrivate> d;
};
