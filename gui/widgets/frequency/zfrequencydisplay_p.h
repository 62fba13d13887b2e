#pragma once

#include "gui/widgets/frequency/zfrequencydigits_p.h"

#include <QColor>
#include <QFont>
#include <QPixmap>

#include <array>
#include <optional>

class QPainter;

/// Lays out and draws the digits of a ZFrequencyWidget into a pixmap, redrawing only those that changed.
class ZFrequencyDisplay
{
public:
    static constexpr int NoDigit = -1;

    /// After changing any of these, or more of the digits than their value, call invalidate().
    struct Style
    {
        QString label;
        QColor digits = Qt::green;
        QColor background = Qt::black;
        QColor unit = Qt::gray;
        QColor highlight = Qt::yellow;
    } style;

    explicit ZFrequencyDisplay(const ZFrequencyDigits &digits)
        : m_digits(digits)
    {
    }

    void setFont(const QFont &font);
    void invalidate() { m_pixmap = QPixmap(); }

    QSize sizeHint() const;
    QRect digitRect(int position, const QSize &size) const;
    int digitAt(const QPoint &point, const QSize &size) const;

    const QPixmap &render(const QSize &size, qreal pixelRatio, int highlightedPosition);

private:
    /// What a digit's rectangle shows: its value, and whether it is highlighted.
    using Cell = std::pair<int, bool>;

    QString unitText() const;
    int labelWidth() const;
    int digitWidth(const QSize &size) const;
    void drawBackground(QPainter &painter, const QSize &size) const;
    void drawDigit(QPainter &painter, const QRect &rect, const Cell &cell, bool blank) const;

    const ZFrequencyDigits &m_digits;
    QFont m_digitFont;
    QFont m_labelFont;
    QPixmap m_pixmap;
    int m_drawnBlankPosition = 0;
    std::array<std::optional<Cell>, ZFrequencyDigits::MaximumCount> m_drawnCells;
};
