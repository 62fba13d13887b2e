// The painting and the tool tips of the channel power view.

#include "graphics/scene/zpaintclip_p.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget_p.h"

#include <QGraphicsSceneHoverEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

using Box = ZGraphicsChannelPowerWidgetPrivate::ZChannelInfoDisplay;

constexpr double DrawnAboveHeight = 2.0;
/// A box that is no wider than this many digits has no room for a label and its margins.
constexpr double DigitsForLabel = 1.5;
constexpr int ToolTipDecimals = 3;
/// A box narrower than this, in pixels, would show its outline alone, so that the bars of every trace looked alike in
/// the colour of the lines: it shows its fill.
constexpr double LeastOutlinedWidth = 4.0;
/// The least width of a bar's fill, in pixels of the device painted on.
constexpr double LeastBarPixels = 1.0;

/// What becomes of a label that does not fit its box.
enum class Overflow { Cut, Omitted };

struct ShownBox
{
    const Box *box;
    const Box *next; ///< The enabled box after it, if that begins at the same frequency.
};

template <typename Record>
std::vector<ShownBox> shownBoxes(const std::vector<Record> &records, const QRectF &exposed)
{
    std::vector<ShownBox> shown;
    for (auto box = records.begin(); box != records.end(); ++box) {
        const QRectF &rect = box->rect;
        if (!box->enabled || rect.width() <= 0.0 || rect.height() <= DrawnAboveHeight || !rect.intersects(exposed))
            continue;
        const auto next = std::find_if(box + 1, records.end(), [](const Box &other) { return other.enabled; });
        const bool stacked = next != records.end() && next->channel->beginFrequency() == box->channel->beginFrequency();
        shown.push_back({&*box, stacked ? &*next : nullptr});
    }
    return shown;
}

void drawLabel(QPainter *painter, const ShownBox &shown, Overflow overflow)
{
    const auto &[box, next] = shown;
    const ZChannelAppearance::LabelLayout label = ZChannelAppearance::layOutLabel(box->rect, box->text);
    const auto &[inside, flags] = label;
    const QString text =
        overflow == Overflow::Omitted
            ? box->text
            : ZChannelAppearance::labelText(QFontMetricsF(painter->font(), painter->device()), label, box->text);

    const QRectF bounds = painter->boundingRect(inside, flags, text);
    if (overflow == Overflow::Omitted
        && (bounds.width() > inside.width() || painter->fontMetrics().ascent() > inside.height()))
        return;
    if (next && next->rect.height() > DrawnAboveHeight) {
        const ZChannelAppearance::LabelLayout below = ZChannelAppearance::layOutLabel(next->rect, next->text);
        if (bounds.intersects(painter->boundingRect(below.rect, below.flags, next->text)))
            return;
    }
    painter->drawText(inside, flags, text);
}

/// Whether \a painter puts the pixels of a thin line in \a color the same however often it draws them.
bool drawsOverOpaquely(QPainter *painter, const QColor &color)
{
    const QPaintEngine *engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && color.alpha() == 255 && painter->opacity() == 1.0
        && !painter->testRenderHint(QPainter::Antialiasing)
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && painter->deviceTransform().type() <= QTransform::TxTranslate;
}

/// Draws the outlines of \a boxes as QPainter::drawRects would. The bars of a channel stand on one foot, the highest
/// first, and the sides of a lower one lie on those of the one behind it; where that colours the same pixels, only its
/// top is drawn. With five hundred channels the sides took a third of a frame.
void drawOutlines(QPainter *painter, const std::vector<ShownBox> &boxes, const QColor &color)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(color);
    const bool overlapsVanish = drawsOverOpaquely(painter, color);
    QVector<QRectF> outlines;
    QVector<QLineF> tops;
    outlines.reserve(int(boxes.size()));
    const QRectF *behind = nullptr;
    for (const ShownBox &shown : boxes) {
        const QRectF &rect = shown.box->rect;
        if (rect.width() < LeastOutlinedWidth)
            continue;
        if (overlapsVanish && behind && rect.left() == behind->left() && rect.right() == behind->right()
            && rect.bottom() == behind->bottom() && rect.top() >= behind->top()) {
            tops.append(QLineF(rect.topLeft(), rect.topRight()));
            continue;
        }
        outlines.append(rect);
        behind = &rect;
    }
    painter->drawRects(outlines);
    if (!tops.isEmpty()) {
        QPen flat(color);
        flat.setCapStyle(Qt::FlatCap);
        painter->setPen(flat);
        painter->drawLines(tops);
    }
}

/// Each box is filled at least \a leastPixels wide on the device, about its middle.
void drawChannels(QPainter *painter, const std::vector<ShownBox> &boxes, const ZChannelAppearance &appearance,
                  Overflow overflow, double leastPixels)
{
    // A picture printed or saved larger than the view has more pixels to an item's unit.
    const QTransform &device = painter->deviceTransform();
    const double pixelsPerUnit = QLineF(device.map(QPointF(0, 0)), device.map(QPointF(1, 0))).length();
    const double leastWidth = pixelsPerUnit > 0.0 ? leastPixels / pixelsPerUnit : leastPixels;
    // The colours are translucent, so a bar is filled only down to the next one of its channel.
    for (const auto &[box, next] : boxes) {
        QRectF fill = box->rect;
        if (next)
            fill.setBottom(next->rect.top());
        if (fill.width() < leastWidth) {
            const double middle = fill.center().x();
            fill.setLeft(middle - leastWidth / 2);
            fill.setRight(middle + leastWidth / 2);
        }
        painter->fillRect(fill, box->color);
    }

    drawOutlines(painter, boxes, appearance.lineColor);

    painter->setPen(appearance.textColor);
    const double digitWidth = painter->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const ShownBox &shown : boxes) {
        if (shown.box->rect.width() > DigitsForLabel * digitWidth)
            drawLabel(painter, shown, overflow);
    }
}

} // namespace

void ZGraphicsChannelPowerWidgetPrivate::drawLines(QPainter *painter) const
{
    painter->setClipRect(q->graphRect(), Qt::IntersectClip);
    painter->setTransform(q->graphTransform(), true);
    for (const Trace &trace : traces) {
        if (trace.line && trace.line->isActive())
            trace.line->paint(painter, q, false, false);
    }
}

QString ZGraphicsChannelPowerWidgetPrivate::toolTipAt(const QPointF &position) const
{
    const auto isHit = [&](const Box &box) { return box.enabled && box.rect.contains(position); };
    if (const auto row = std::find_if(rows.begin(), rows.end(), isHit); row != rows.end())
        return ZChannelAppearance::toolTip(*row->channel);
    // The lower bars of a channel stand in front of the higher ones.
    const auto bar = std::find_if(bars.rbegin(), bars.rend(), isHit);
    return bar != bars.rend() ? barToolTip(*bar) : QString();
}

QString ZGraphicsChannelPowerWidgetPrivate::barToolTip(const ZChannelPowerDisplay &bar) const
{
    const QString frequency = mode == ZGraphicsChannelPowerWidget::AbsolutePeaks
                                ? bar.value.frequency.formatString()
                                : QStringLiteral("%1 - %2").arg(bar.channel->beginFrequency().formatString(),
                                                                bar.channel->endFrequency().formatString());
    return QStringLiteral("<html><p style='white-space: pre'>%1</p><p>%2:<br/>%3 %4 @ %5</p></html>")
        .arg(bar.channel->name().toHtmlEscaped(), ZSpectrumProcessorTrace::traceName(bar.traceId),
             QString::number(scaledValue(bar), 'f', ToolTipDecimals), q->unitLabel(), frequency);
}

void ZGraphicsChannelPowerWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);

    d->updateBarTexts();
    const ZDeviceClip clip(painter);
    painter->save();
    // A part of a number would read as another number.
    // A bar narrower than a pixel covers one or none, as its edges fall, so that the strongest channel of a crowded
    // plan could vanish beside a weaker neighbour and the picture show the peak some dB low: each covers the pixel of
    // its middle. The rows name the channels alone, and keep their widths.
    drawChannels(painter, shownBoxes(d->bars, option->rect), d->appearance, Overflow::Omitted, LeastBarPixels);
    drawChannels(painter, shownBoxes(d->rows, option->rect), d->appearance, Overflow::Cut, 0.0);
    d->drawLines(painter);
    painter->restore();
}

void ZGraphicsChannelPowerWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setToolTip(d->toolTipAt(event->pos()));
}
