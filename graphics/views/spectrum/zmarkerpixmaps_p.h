#pragma once

#include <QColor>
#include <QPixmap>

#include <array>

class QPainter;

/// The symbols and the number tiles of the markers, rendered in advance so that a frame only copies them.
class ZMarkerPixmaps
{
public:
    static constexpr int SymbolSize = 11;
    static constexpr int TileSize = 15;

    enum Kind : int { PeakSymbol, DipSymbol, FrequencySymbol, InactiveSymbol, KindCount };

    /// The inactive symbol looks the same in every variant.
    struct Symbol
    {
        Kind kind = InactiveSymbol;
        bool hollow = false;
        bool baseLine = false;
    };

    /// There are no symbols until setSymbolColors().
    ZMarkerPixmaps();

    /// A triangle that points down, black inside unless \a filled.
    static QPixmap prepareIndicator(const QColor &color, bool filled, bool baseLine);

    void setSymbolColors(const QColor &peak, const QColor &dip, const QColor &frequency);

    void drawSymbol(QPainter &painter, const QPointF &topLeft, const Symbol &symbol) const;
    /// A number that has no tile is drawn as text, and reaches further to the left.
    void drawNumber(QPainter &painter, const QPoint &topLeft, int number) const;

private:
    static constexpr int VariantCount = 4;
    static constexpr int TileCount = 100;

    static size_t indexOf(const Symbol &symbol);

    std::array<QPixmap, size_t(KindCount) * VariantCount> m_markerSymbols;
    std::array<QPixmap, TileCount> m_markerNumbers;
};
