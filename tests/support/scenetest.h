#pragma once

// Looking at graphics scenes, and driving them as a view does. Fonts differ between machines, so tests check
// geometry and coloured regions, never whole pictures.

#include "tests/support/testutil.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QStringList>

class QGraphicsItem;

/// Renders the scene rectangle on black, \a scale pixels to a scene unit. It does not advance the scene.
QImage renderScene(QGraphicsScene &scene, double scale = 1.0);

/// The smallest rectangle around the pixels of \a color in \a area, or in the whole image; null when there are none.
/// Each channel may be off by \a tolerance.
QRect colorBounds(const QImage &image, const QColor &color, const QRect &area = QRect(), int tolerance = 8);
int colorCount(const QImage &image, const QColor &color, const QRect &area = QRect(), int tolerance = 8);

/// A visible text item.
struct ShownText
{
    QString text; ///< Without markup.
    QRectF rect;  ///< In the coordinates of its parent, with the item's blank margin.
    QRectF
        letters; ///< Where its letters are drawn: across, its lines; up and down, from its highest to its lowest ink.
};
/// The visible text items among the children of \a parent: for a graph, its tick labels and captions.
QList<ShownText> shownTexts(const QGraphicsItem &parent);
/// Describes each of those texts whose letters overlap another's or whose lines leave \a parent.
QStringList misplacedTexts(const QGraphicsItem &parent);

/// Describes each row of the numbers among the texts of \a parent, beside a side of \a graph or within it, whose steps
/// differ. The first and the last step of a row do not count, as the ends of a scale may stand apart.
QStringList unevenNumbers(const QGraphicsItem &parent, const QRectF &graph);

/// The texts that a rendering of \a scene draws, with the rectangles of their letters in scene coordinates. The rows of
/// the lists that the scene shows through proxies, and the text items, count as texts too, though they are drawn
/// through a cache.
QList<ShownText> drawnTexts(QGraphicsScene &scene);
/// Describes each pair of those texts that overlap where one of them lies over \a area, in scene coordinates.
QStringList overlappingTexts(QGraphicsScene &scene, const QRectF &area);

/// A pointer over a scene. Positions are in scene coordinates.
class SceneMouse
{
public:
    explicit SceneMouse(QGraphicsScene *scene);

    SceneMouse &press(const QPointF &position, Qt::MouseButton button = Qt::LeftButton);
    SceneMouse &moveTo(const QPointF &position);
    /// Releases the pressed button where the pointer is.
    SceneMouse &release();
    SceneMouse &drag(const QPointF &from, const QPointF &to);
    /// A press, a release, the double click and another release.
    SceneMouse &doubleClick(const QPointF &position);
    /// A notch forward is 120. True when the event was accepted.
    bool turnWheel(const QPointF &position, int delta, Qt::Orientation orientation = Qt::Vertical);

private:
    void send(QEvent::Type type, Qt::MouseButton button);

    QGraphicsScene *m_scene;
    QPointF m_position;
    QPointF m_pressPosition;
    Qt::MouseButton m_heldButton = Qt::NoButton;
};
