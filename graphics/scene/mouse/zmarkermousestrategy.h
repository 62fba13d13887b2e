#pragma once

#include "graphics/scene/mouse/zmousestrategy.h"

#include <QPointF>
#include <QPointer>

class ZGraphicsScene;
class ZGraphicsSpectrumWidget;
class ZSpectrumMarker;

/// Edits the markers of a spectrum graph with the mouse; none of it can be undone.
///
/// A double click sets a marker at a fixed frequency, a drag moves a marker, a right click deletes one, and the marker
/// under the pointer shows its line. The top fifth of the graph stands for Max Hold and the bottom fifth for Min Hold,
/// while these are shown. Disable the scene's context menu, so that the right button gets here.
class ZGRAPHICS_EXPORT ZMarkerMouseStrategy : public ZMouseStrategy
{
    Q_OBJECT

public:
    /// \a widget must be there whenever an event is handled.
    ZMarkerMouseStrategy(ZGraphicsScene *scene, ZGraphicsSpectrumWidget *widget, QObject *parent = nullptr);
    ~ZMarkerMouseStrategy() override;

    /// The marker of a shown trace that is nearest to \a scenePos horizontally, within 30 pixels; or null.
    /// With \a onlyFixed only markers of the type Std count.
    ZSpectrumMarker *markerAtScenePos(const QPointF &scenePos, bool onlyFixed) const;

    void doubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void moveEvent(QGraphicsSceneMouseEvent *event) override;
    void pressEvent(QGraphicsSceneMouseEvent *event) override;
    void releaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    bool consumesEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void forgetDeletedMarkers();
    void setHovered(ZSpectrumMarker *marker);
    void moveToTrace(ZSpectrumMarker *marker, int trace);

    const QPointer<ZGraphicsSpectrumWidget> m_widget;
    ZSpectrumMarker *m_grabbed = nullptr;
    ZSpectrumMarker *m_hovered = nullptr;
    bool m_lineSwitchedOn = false; ///< Whether the hovered marker shows its line only because it is hovered.
};
