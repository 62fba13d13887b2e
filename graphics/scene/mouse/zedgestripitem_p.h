#pragma once

#include <QGraphicsRectItem>
#include <QRadialGradient>

/// The strip along one outer edge of a plotting rectangle, which lights up while it is dragged. It is hidden otherwise.
class ZEdgeStripItem : public QGraphicsRectItem
{
public:
    explicit ZEdgeStripItem(QGraphicsItem *parent);

    /// Shows the strip of \a graphRect in which \a pointer lies, or hides when there is none.
    void showAt(const QRectF &graphRect, const QPointF &pointer);
    /// Moves the bright spot to \a pointer.
    void follow(const QPointF &pointer);
    /// Horizontal for the strips above and below the graph.
    Qt::Orientation orientation() const { return m_orientation; }

private:
    QRadialGradient m_shading;
    Qt::Orientation m_orientation = Qt::Horizontal;
};
