#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

class ZChannelInfo;

/// How the boxes of a channel plan look, in the overlay of the spectrum and in the channel power view alike.
struct ZChannelAppearance
{
    /// For QPainter::drawText().
    struct LabelLayout
    {
        QRectF rect;
        int flags;
    };

    /// The height of a row while there is room for all levels.
    static constexpr double RowHeight = 20.0;

    ZChannelAppearance();

    /// Also sets shadeColor, half as opaque.
    void setLineColor(const QColor &color);

    static LabelLayout layOutLabel(const QRectF &box, const QString &text);
    /// \a text as \a label shows it: a single line wider than its box ends in "…", as one cut at the edge of the
    /// graph or of a report's picture would show half a letter and no sign that the name goes on.
    static QString labelText(const QFontMetricsF &metrics, const LabelLayout &label, const QString &text);
    /// The name, the range and the comment of \a node, followed by the rich text \a footer.
    static QString toolTip(const ZChannelInfo &node, const QString &footer = {});

    QColor lineColor = Qt::gray;
    QColor shadeColor = Qt::gray;
    QColor textColor = Qt::white;
    bool dynamicColors = false;
};
