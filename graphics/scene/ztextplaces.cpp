#include "graphics/scene/ztextplaces.h"

#include <algorithm>
#include <cmath>

ZTextPlaces::ZTextPlaces(const QRectF &area)
    : m_area(area)
{
}

void ZTextPlaces::take(const QRectF &rect)
{
    if (!rect.isEmpty())
        m_taken.append(rect);
}

QRectF ZTextPlaces::find(const QVector<QRectF> &wanted) const
{
    const auto isAcross = [this](const QRectF &rect) {
        return rect.left() >= m_area.left() && rect.right() <= m_area.right();
    };
    // Where it is wanted, a text may reach beyond the top or the bottom.
    for (const QRectF &rect : wanted) {
        if (isAcross(rect) && isClear(rect))
            return rect;
    }

    // Each is moved from a place of its own, so how far it moved is measured from there.
    std::optional<QRectF> best;
    double bestDistance = 0.0;
    for (const QRectF &rect : wanted) {
        if (!isAcross(rect))
            continue;
        for (const bool down : {true, false}) {
            const std::optional<QRectF> clear = moved(rect, down);
            if (!clear)
                continue;
            const double distance = std::abs(clear->top() - rect.top());
            if (!best || distance < bestDistance) {
                best = clear;
                bestDistance = distance;
            }
        }
    }
    return best.value_or(QRectF());
}

QRectF ZTextPlaces::place(const QVector<QRectF> &wanted)
{
    const QRectF found = find(wanted);
    take(found);
    return found;
}

double ZTextPlaces::roomBelow(const QRectF &rect) const
{
    double bottom = m_area.bottom();
    for (const QRectF &taken : m_taken) {
        if (taken.left() < rect.right() && taken.right() > rect.left() && taken.bottom() > rect.top())
            bottom = std::min(bottom, std::max(taken.top(), rect.top()));
    }
    return std::max(bottom - rect.top(), 0.0);
}

bool ZTextPlaces::isClear(const QRectF &rect) const
{
    return std::none_of(m_taken.begin(), m_taken.end(), [&](const QRectF &taken) { return taken.intersects(rect); });
}

std::optional<QRectF> ZTextPlaces::moved(QRectF rect, bool down) const
{
    // Each step passes one rectangle, so there are no more steps than rectangles. Where it is wanted, a text may
    // reach beyond the area; once moved, it has to lie inside.
    for (int step = 0; step <= m_taken.size(); ++step) {
        if (step > 0 && (rect.top() < m_area.top() || rect.bottom() > m_area.bottom()))
            return std::nullopt;
        const auto met =
            std::find_if(m_taken.begin(), m_taken.end(), [&](const QRectF &taken) { return taken.intersects(rect); });
        if (met == m_taken.end())
            return rect;
        if (down)
            rect.moveTop(met->bottom());
        else
            rect.moveBottom(met->top());
    }
    return std::nullopt;
}
