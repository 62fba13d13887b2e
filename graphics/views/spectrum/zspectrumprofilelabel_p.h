#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QGraphicsTextItem>
#include <QPointer>

class QGraphicsScene;

/// The large grey name of the sweep profile over a spectrum graph. The text item belongs to the scene, which may delete
/// it first; until create() there is none, and every call but create() does nothing.
class ZGRAPHICS_EXPORT ZSpectrumProfileLabel
{
public:
    /// The size of the label where the graph is wide enough for it.
    static constexpr int PointSize = 64;
    /// Below this the label is too small to be of use, and is left at it.
    static constexpr double SmallestPointSize = 8.0;

    /// Adds a hidden label to \a scene, unless there is one or no scene.
    void create(QGraphicsScene *scene);
    /// Null until create(), and once the scene has deleted it.
    QGraphicsTextItem *item() const { return m_item; }

    void setText(const QString &text);
    bool isVisible() const { return m_item && m_item->isVisible(); }
    void setVisible(bool visible);
    /// Shrinks the font from PointSize so that the text fits into \a width, but not below SmallestPointSize.
    void fit(double width);
    QSizeF size() const;
    void moveTo(const QPointF &scenePosition);

private:
    QPointer<QGraphicsTextItem> m_item;
};
