/*
 * Supplies colours, label layout and tooltip markup for channel boxes. A label passes through
 * layOutLabel() first, whose flags and rectangle then tell labelText() whether and where to cut
 * the text.
 */
#include "graphics/views/spectrum/zchannelappearance_p.h"

#include "data/channels/zchannelinfo.h"

namespace {

constexpr double DefaultShadeOpacity = 0.6;
constexpr double LabelMargin = 2;
constexpr double WordWrapFromHeight = 30;
constexpr int EstimatedCharacterWidth = 10;

} // namespace

ZChannelAppearance::ZChannelAppearance()
{
    shadeColor.setAlphaF(DefaultShadeOpacity);
}

void ZChannelAppearance::setLineColor(const QColor &color)
{
    lineColor = color;
    shadeColor = color;
    shadeColor.setAlphaF(color.alphaF() / 2);
}

ZChannelAppearance::LabelLayout ZChannelAppearance::layOutLabel(const QRectF &box, const QString &text)
{
    // An estimate from the average line length, without font metrics: 11 characters in two lines,
    // the line break included, give 110 / 2 = 55. A box of 50 is then left-aligned, which keeps
    // the start of the text in view.
    const int textWidth = text.size() * EstimatedCharacterWidth / (text.count(QLatin1Char('\n')) + 1);
    const int alignment = box.width() > textWidth ? Qt::AlignHCenter : Qt::AlignLeft;
    const QRectF column = box.adjusted(LabelMargin, 0, -LabelMargin, 0);
    // A low box has no height to spare for margins.
    if (box.height() < WordWrapFromHeight)
        return {column, alignment | Qt::AlignVCenter | Qt::TextSingleLine};
    return {column.adjusted(0, LabelMargin, 0, -LabelMargin), alignment | Qt::TextWordWrap};
}

QString ZChannelAppearance::labelText(const QFontMetricsF &metrics, const LabelLayout &label, const QString &text)
{
    if (!(label.flags & Qt::TextSingleLine) || metrics.horizontalAdvance(text) <= label.rect.width())
        return text;
    return metrics.elidedText(text, Qt::ElideRight, label.rect.width());
}

QString ZChannelAppearance::toolTip(const ZChannelInfo &node, const QString &footer)
{
    // This fragment closes the paragraph that the return statement opens, so the two must change
    // together. Name and comment are escaped as plain text, while the footer goes in as markup.
    QString text = node.name(true).toHtmlEscaped() + QLatin1String("</p>");
    if (!node.comment().isEmpty()) {
        const QString comment = node.comment().toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        text += QStringLiteral("<p><i>%1</i></p>").arg(comment);
    }
    return QLatin1String("<html><p style='white-space: pre'>") + text + footer + QLatin1String("</html>");
}
