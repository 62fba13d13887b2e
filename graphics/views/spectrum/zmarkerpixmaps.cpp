/*
 * Renders the marker symbols and the numbers 0 to 99 into pixmaps ahead of time, so that drawing
 * them is a plain copy. The constructor paints the number tiles; setSymbolColors() fills the
 * symbol array for each combination of kind, hollow and base line, and must run before
 * drawSymbol() has anything to show. Both the writing and the reading of symbols go through
 * indexOf(), which fixes their slots.
 */
#include "graphics/views/spectrum/zmarkerpixmaps_p.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int OneDigitPixelSize = 12;
constexpr int ManyDigitsPixelSize = 10;

QPixmap blankPixmap(int size, const QColor &color)
{
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2, a tile of
    // 15 holds 30 by 30 pixels. The application object must exist by then.
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    return pixmap;
}

/// The tiles have a fixed size, so their font cannot follow that of the application.
QFont tileFont(int number)
{
    QFont font;
    font.setPixelSize(number < 10 ? OneDigitPixelSize : ManyDigitsPixelSize);
    font.setBold(true);
    return font;
}

void drawTileText(QPainter &painter, const QRect &tile, int number)
{
    painter.setPen(Qt::white);
    painter.setFont(tileFont(number));
    painter.drawText(tile, Qt::AlignCenter, QString::number(number));
}

} // namespace

ZMarkerPixmaps::ZMarkerPixmaps()
{
    for (int number = 0; number < TileCount; ++number) {
        QPixmap &tile = m_markerNumbers.at(size_t(number));
        tile = blankPixmap(TileSize, Qt::black);
        QPainter painter(&tile);
        drawTileText(painter, QRect(0, 0, TileSize, TileSize), number);
    }
}

QPixmap ZMarkerPixmaps::prepareIndicator(const QColor &color, bool filled, bool baseLine)
{
    constexpr int Edge = SymbolSize - 1;
    constexpr QPoint Triangle[] = {{0, 0}, {Edge, 0}, {Edge / 2, Edge}};

    QPixmap pixmap = blankPixmap(SymbolSize, Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(color);
    painter.setBrush(filled ? color : QColor(Qt::black));
    painter.drawPolygon(Triangle, int(std::size(Triangle)), Qt::OddEvenFill);
    if (baseLine)
        painter.drawLine(0, Edge, Edge, Edge);
    painter.end();
    return pixmap;
}

void ZMarkerPixmaps::setSymbolColors(const QColor &peak, const QColor &dip, const QColor &frequency)
{
    const std::pair<Kind, QColor> colors[] = {{PeakSymbol, peak}, {DipSymbol, dip}, {FrequencySymbol, frequency}};
    // One picture is stored under all four variants, so that indexOf() needs no special case for
    // it.
    const QPixmap inactive = prepareIndicator(Qt::darkGray, true, false);
    for (const bool baseLine : {false, true}) {
        for (const bool hollow : {false, true}) {
            for (const auto &[kind, color] : colors)
                m_markerSymbols.at(indexOf({kind, hollow, baseLine})) = prepareIndicator(color, !hollow, baseLine);
            m_markerSymbols.at(indexOf({InactiveSymbol, hollow, baseLine})) = inactive;
        }
    }
}

void ZMarkerPixmaps::drawSymbol(QPainter &painter, const QPointF &topLeft, const Symbol &symbol) const
{
    painter.drawPixmap(topLeft, m_markerSymbols.at(indexOf(symbol)));
}

void ZMarkerPixmaps::drawNumber(QPainter &painter, const QPoint &topLeft, int number) const
{
    if (number < TileCount) {
        painter.drawPixmap(topLeft, m_markerNumbers.at(size_t(number)));
        return;
    }

    QRect tile(topLeft, QSize(TileSize, TileSize));
    // The right edge stays and the left one moves to fit the text: with topLeft at x = 15 the
    // right edge is 29, and a text 20 wide puts the left edge at 9.
    tile.setLeft(tile.right() - QFontMetrics(tileFont(number)).horizontalAdvance(QString::number(number)));
    // drawTileText() replaces pen and font, and the caller goes on drawing with its own.
    painter.save();
    painter.fillRect(tile, Qt::black);
    drawTileText(painter, tile, number);
    painter.restore();
}

size_t ZMarkerPixmaps::indexOf(const Symbol &symbol)
{
    const size_t variant = (symbol.hollow ? 1 : 0) + (symbol.baseLine ? 2 : 0);
    return size_t(symbol.kind) + KindCount * variant;
}
