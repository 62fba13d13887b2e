/*
 * Keeps one large text item in a scene and fits its font to the width at hand. The scene may
 * delete the item, which turns the guarded pointer null, so each method tests it before use. fit()
 * measures the text that setText() left, so it has to run again after a new text and before size()
 * is read.
 */
#include "graphics/views/spectrum/zspectrumprofilelabel_p.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal ZValue = 100;

} // namespace

void ZSpectrumProfileLabel::create(QGraphicsScene *scene)
{
    if (m_item || !scene)
        return;
    m_item = scene->addText(QString(), QFont(QString(), PointSize));
    m_item->setDefaultTextColor(Qt::darkGray);
    m_item->setZValue(ZValue);
    m_item->hide();
}

void ZSpectrumProfileLabel::setText(const QString &text)
{
    if (m_item)
        m_item->setPlainText(text);
}

void ZSpectrumProfileLabel::setVisible(bool visible)
{
    if (m_item)
        m_item->setVisible(visible);
}

void ZSpectrumProfileLabel::fit(double width)
{
    if (!m_item)
        return;
    // The margins of the document do not shrink with the font.
    const double margins = 2 * m_item->document()->documentMargin();
    const QString text = m_item->toPlainText();
    const double room = width - margins;
    QFont font = m_item->font();
    // Measured at full size each time, not at the present one, so the label can grow again with
    // the graph.
    font.setPointSizeF(PointSize);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // With 400 pixels of room, a text 800 wide gets floor(64 * 400 / 800) = 32 points; with 50 it
    // would get 4 and is held at 8.
    if (textWidth > room && textWidth > 0)
        font.setPointSizeF(std::max(std::floor(PointSize * room / textWidth), SmallestPointSize));
    if (font != m_item->font())
        m_item->setFont(font);
}

QSizeF ZSpectrumProfileLabel::size() const
{
    return m_item ? m_item->boundingRect().size() : QSizeF();
}

void ZSpectrumProfileLabel::moveTo(const QPointF &scenePosition)
{
    if (m_item && m_item->pos() != scenePosition)
        m_item->setPos(scenePosition);
}
