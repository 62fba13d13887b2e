#pragma once

#include "core/types/zfrequency.h"
#include "graphics/zgraphicsglobal.h"

#include <QObject>

class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;

/// The mouse behaviour of a scene; see ZGraphicsScene::setMouseStrategy().
///
/// The scene's items may be gone by the time it deletes its strategy.
class ZGRAPHICS_EXPORT ZMouseStrategy : public QObject
{
    Q_OBJECT

public:
    explicit ZMouseStrategy(QObject *parent = nullptr);
    ~ZMouseStrategy() override;

    virtual void doubleClickEvent(QGraphicsSceneMouseEvent *event) = 0;
    /// The scene's items get every move as well.
    virtual void moveEvent(QGraphicsSceneMouseEvent *event) = 0;
    virtual void pressEvent(QGraphicsSceneMouseEvent *event) = 0;
    virtual void releaseEvent(QGraphicsSceneMouseEvent *event) = 0;
    /// The scene's items get the event afterwards, unless it is accepted.
    virtual void wheelEvent(QGraphicsSceneWheelEvent *event) = 0;
    /// Whether the strategy wants this press, release, double click or move. If not, the scene's items get it.
    virtual bool consumesEvent(QGraphicsSceneMouseEvent *event) = 0;

signals:
    /// What the pointer points at; \a level is in the scaled display unit.
    void mouseOverFrequency(const ZFrequency &frequency, double level);
};
