#pragma once

#include <QGraphicsItem>
#include <QGraphicsScene>

/// The phase of QGraphicsItem::advance() in which the items move on; the one before it only announces that.
constexpr int AdvancePhase = 1;

/// False in the scenes of reports, which take in a whole recording before they are rendered once.
inline bool hasView(const QGraphicsItem &item)
{
    return item.scene() && !item.scene()->views().isEmpty();
}
