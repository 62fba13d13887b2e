#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QRectF>
#include <QVector>

#include <optional>

/// Finds places for the texts that are drawn over a graph, so that none covers another.
///
/// Texts are placed one after the other, and each keeps clear of those placed before it: where the place that it
/// wants is taken, it moves up or down, as little as it takes.
class ZGRAPHICS_EXPORT ZTextPlaces
{
public:
    /// The texts are to lie within \a area.
    explicit ZTextPlaces(const QRectF &area);

    const QRectF &area() const { return m_area; }
    /// Marks \a rect as taken; an empty one takes nothing.
    void take(const QRectF &rect);
    const QVector<QRectF> &taken() const { return m_taken; }

    /// The first of \a wanted that lies across the area and meets nothing taken; else the one of them that is moved up
    /// or down the least until it is clear, within the area. Null when there is none. The result is not taken.
    QRectF find(const QVector<QRectF> &wanted) const;
    /// find(), and takes what it finds.
    QRectF place(const QVector<QRectF> &wanted);
    /// How far down from the top of \a rect the room of its width reaches: to the first rectangle taken below its
    /// top, or to the bottom of the area.
    double roomBelow(const QRectF &rect) const;

private:
    bool isClear(const QRectF &rect) const;
    std::optional<QRectF> moved(QRectF rect, bool down) const;

    QRectF m_area;
    QVector<QRectF> m_taken;
};
