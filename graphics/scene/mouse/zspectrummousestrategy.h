#pragma once

#include "graphics/scene/mouse/zmousestrategy.h"

#include <memory>

class ZGraphicsRasterWidget;
class ZGraphicsScene;
class ZSpectrumMouseEventHandlerPrivate;

/// Tunes the analyser and sets the levels with the mouse. Every change goes through ZUndoCommand::undoStack().
///
/// - Dragging in the graph selects the frequency range; with Control as a band of full height or width.
/// - Dragging just above or below the graph pans the range; just beside it, it stretches the dynamic.
/// - A double click selects zero span at the pointer; on the marker table it asks for the marker editor.
/// - The wheel moves the reference; with Meta the dynamic, with Control both. Sideways it moves the centre frequency.
///
/// The scroll bar and the trace legend keep their own mouse handling.
class ZGRAPHICS_EXPORT ZSpectrumMouseStrategy : public ZMouseStrategy
{
    Q_OBJECT

public:
    /// \a scene and \a widget must be there whenever an event is handled.
    ZSpectrumMouseStrategy(ZGraphicsScene *scene, ZGraphicsRasterWidget *widget, QObject *parent = nullptr);
    ~ZSpectrumMouseStrategy() override;

    /// Whether an edge of the graph is being dragged.
    bool isGrepVisible() const;

    void doubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void moveEvent(QGraphicsSceneMouseEvent *event) override;
    void pressEvent(QGraphicsSceneMouseEvent *event) override;
    void releaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    bool consumesEvent(QGraphicsSceneMouseEvent *event) override;

private:
    const std::unique_ptr<ZSpectrumMouseEventHandlerPrivate> d;
};
