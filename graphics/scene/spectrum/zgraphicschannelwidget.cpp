/*
 * Draws a frequency plan as rows of labelled bars over a spectrum. ZChannelStack supplies the
 * plan's nodes with their levels, layOut() turns those within the visible range into bars, and
 * updateChannels() stores the bars if anything has changed. Painting works from the stored bars
 * through a cached image, which redraw() drops, so a setter that alters the picture has to end in
 * updateChannels() or redraw(). Bars and the selection refer to the stack by index, which is why a
 * new stack needs a new layout before the bars are read.
 */
#include "graphics/scene/spectrum/zgraphicschannelwidget.h"

#include "graphics/scene/spectrum/zchannelstack_p.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

constexpr double CappedRowHeight = 20;
constexpr double RangeLinesAboveWidth = 40;
constexpr double LabelAboveWidth = 15;
constexpr double WordWrapFromHeight = 30;
constexpr double LabelMargin = 2;
constexpr int EstimatedCharacterWidth = 10;
constexpr double DefaultShadeOpacity = 0.6;
constexpr int HighlightPenWidth = 5;
/// Beyond this magnification, as on a printer, the bars are drawn without the detour through an image.
constexpr double MaxImageScale = 4;
constexpr int NoEntry = -1;

constexpr int ChannelTypes = ZChannelInfo::Channel | ZChannelInfo::AutoChannel;

QString barText(const ZChannelInfo &node, int level)
{
    const QString name = level == 0 ? node.name() : node.label();
    return node.comment().isEmpty() ? name : name + QStringLiteral(" (%1)").arg(node.comment());
}

void drawLabel(QPainter *painter, const QRectF &bar, const QString &text)
{
    // The width is a guess of 10 per character, shared among the lines: 25 characters with one
    // line break count as 25 * 10 / 2 = 125. A bar of 150 centres that text, a bar of 100 aligns
    // it to the left, so that the beginning stays readable when the end is cut off.
    const int textWidth = text.size() * EstimatedCharacterWidth / (text.count(QLatin1Char('\n')) + 1);
    const int alignment = bar.width() > textWidth ? Qt::AlignHCenter : Qt::AlignLeft;
    const QRectF column = bar.adjusted(LabelMargin, 0, -LabelMargin, 0);
    // A low bar has no height to spare for margins.
    if (bar.height() < WordWrapFromHeight)
        painter->drawText(column, alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter->drawText(column.adjusted(0, LabelMargin, 0, -LabelMargin), alignment | Qt::TextWordWrap, text);
}

QString toolTipFor(const ZChannelInfo &node)
{
    QString text = node.name(true).toHtmlEscaped() + QLatin1String("</p>");
    if (!node.comment().isEmpty()) {
        // Escaping comes first, or the break tags would be escaped as well. The breaks are needed
        // because the preformatted style covers just the first paragraph.
        const QString comment = node.comment().toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        text += QStringLiteral("<p><i>%1</i></p>").arg(comment);
    }
    text += QStringLiteral("</br>%1").arg(ZGraphicsChannelWidget::tr("You can use rubberband selection to zoom in"));
    return QLatin1String("<html><p style='white-space: pre'>") + text + QLatin1String("</html>");
}

} // namespace

class ZGraphicsChannelWidgetPrivate
{
public:
    /// One bar.
    struct ZChannelInfoDisplay
    {
        QRectF rect;
        QString text;
        QColor color;
        int entry = NoEntry; ///< The position in the stack's entries.

        // updateChannels() relies on this to spot an unchanged layout, so a field that affects the
        // picture has to be compared here; otherwise the cached image would stay out of date.
        bool operator==(const ZChannelInfoDisplay &other) const
        {
            return rect == other.rect && text == other.text && color == other.color && entry == other.entry;
        }
    };
    using Bars = QVector<ZChannelInfoDisplay>;

    explicit ZGraphicsChannelWidgetPrivate(ZGraphicsChannelWidget *widget)
        : q(widget)
    {
        shadeColor.setAlphaF(DefaultShadeOpacity);
    }

    const ZChannelInfo &nodeOf(const ZChannelInfoDisplay &bar) const { return *stack.entries().at(bar.entry).first; }
    ZFrequencyMapping deviceMapping() const;
    Bars layOut() const;
    void redraw();
    void drawRangeLines(QPainter *painter, const Bars &shown) const;
    void drawThroughImage(QPainter *painter, const QRectF &exposed);
    void drawHighlight(QPainter *painter) const;

    ZGraphicsChannelWidget *const q;
    ZChannelStack stack;
    Bars bars;
    QSizeF layoutSize;
    QImage image; ///< The bars at the resolution of the last paint; null while out of date.
    int selected = NoEntry;
    ZGraphicsChannelWidget::ChannelOrderPolicy order = ZGraphicsChannelWidget::BottomToTop;
    ZGraphicsChannelWidget::ChannelHeightPolicy heightPolicy = ZGraphicsChannelWidget::CappedHeight;
    QColor shadeColor = Qt::gray;
    QColor lineColor = Qt::gray;
    QColor textColor = Qt::white;
    bool dynamicColors = false;
};

// Prefers the mapping of a zoomed parent graph, so that the bars follow its magnified frequency
// axis. Without such a parent, or at full view, the item uses frequencyMapping() over its own
// width.
ZFrequencyMapping ZGraphicsChannelWidgetPrivate::deviceMapping() const
{
    const auto *graph = qobject_cast<const ZGraphicsRasterWidget *>(q->parentWidget());
    return graph && graph->isZoomed() ? graph->graphMapping() : q->frequencyMapping(q->size().width());
}

ZGraphicsChannelWidgetPrivate::Bars ZGraphicsChannelWidgetPrivate::layOut() const
{
    const ZChannelInfo *plan = stack.plan();
    const bool followsDevice = q->isProcessorReady();
    if (!plan || (!followsDevice && plan->endFrequency() <= plan->beginFrequency()))
        return {};

    const QSizeF size = q->size();
    const ZFrequencyMapping mapping =
        followsDevice ? deviceMapping()
                      : ZFrequencyMapping(plan->beginFrequency(), plan->endFrequency(), size.width(), false);
    double rowHeight = size.height() / stack.levelCount();
    if (heightPolicy == ZGraphicsChannelWidget::CappedHeight)
        rowHeight = std::min(rowHeight, CappedRowHeight);

    Bars result;
    for (int i = 0; i < stack.entries().size(); ++i) {
        const auto &[node, level] = stack.entries().at(i);
        // Nodes that just touch the range stay: with 100 to 200 MHz in view, 90 to 100 MHz is kept
        // and 80 to 95 MHz skipped.
        if (node->beginFrequency() > mapping.stop() || node->endFrequency() < mapping.start())
            continue;

        const double left = mapping.position(node->beginFrequency());
        const double width = mapping.position(node->endFrequency()) - left;
        // At a height of 300 with rows of 20, level 2 begins at 300 - 3 * 20 = 240 from the bottom
        // up, and at 40 otherwise.
        const double top =
            order == ZGraphicsChannelWidget::BottomToTop ? size.height() - (level + 1) * rowHeight : level * rowHeight;
        // The index i is stored, not the position in result, as skipped nodes make the two differ.
        result.append({{left, top, width, rowHeight}, barText(*node, level), stack.color(i, dynamicColors), i});
    }
    return result;
}

/// Range lines cross the whole item, so no change stays within its bar.
void ZGraphicsChannelWidgetPrivate::redraw()
{
    // A null image has no pixels, so its size never matches in drawThroughImage(), and the next
    // paint through the image renders the bars again.
    image = {};
    q->update();
}

void ZGraphicsChannelWidgetPrivate::drawRangeLines(QPainter *painter, const Bars &shown) const
{
    // With several rows of channels their lines would hide the spectrum.
    const int typesWithoutLines = stack.levelCount(ChannelTypes) < 2 ? 0 : ChannelTypes | ZChannelInfo::Provider;
    for (const ZChannelInfoDisplay &bar : shown) {
        if (bar.rect.width() <= RangeLinesAboveWidth || (nodeOf(bar).type() & typesWithoutLines))
            continue;

        // From the bottom up the band covers the bar and all above it, 0 to 300 for a bar at 280
        // to 300. Otherwise it begins below the bar, and for a row that reaches the lower edge it
        // is empty.
        QRectF band = bar.rect;
        if (order == ZGraphicsChannelWidget::BottomToTop) {
            band.setTop(0);
        } else {
            band.setTop(bar.rect.bottom());
            band.setBottom(layoutSize.height());
        }
        if (!band.isEmpty())
            painter->drawRect(band);
    }
}

/// The spectrum beneath is repainted with every frame, while the bars rarely change.
void ZGraphicsChannelWidgetPrivate::drawThroughImage(QPainter *painter, const QRectF &exposed)
{
    const double scale = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->deviceTransform());
    const QSize pixels = (layoutSize * scale).toSize();
    if (pixels.isEmpty() || scale > MaxImageScale) {
        q->drawChannels(painter, exposed);
        return;
    }

    // Covers a dropped image as well as a new scale or size. The whole item is rendered, not just
    // the exposed part, because later paints reuse the image for other parts.
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.scale(scale, scale);
        q->drawChannels(&imagePainter, QRectF({}, layoutSize));
    }
    // The target is derived from the rounded pixel size, so that image pixels map one to one: a
    // width of 333 at scale 1.5 gives 500 pixels, drawn 333.3 wide.
    painter->drawImage(QRectF({}, QSizeF(pixels) / scale), image);
}

void ZGraphicsChannelWidgetPrivate::drawHighlight(QPainter *painter) const
{
    // Nothing is found for NoEntry, nor for a selected node outside the visible range, since
    // layOut() makes no bar for it.
    const auto *bar = std::find_if(bars.begin(), bars.end(), [this](const auto &b) { return b.entry == selected; });
    if (bar == bars.end())
        return;

    QRectF frame = bar->rect;
    frame.setTop(q->displayRect().bottom() - stack.levelCount() * bar->rect.height());
    painter->save();
    // Half of the wide pen falls outside the frame; beyond the bounding rectangle it would leave
    // traces that no update of this item clears.
    painter->setClipRect(q->boundingRect(), Qt::IntersectClip);
    painter->setPen(QPen(Qt::cyan, HighlightPenWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->restore();
}

ZGraphicsChannelWidget::ZGraphicsChannelWidget(QGraphicsItem *parent)
    : ZGraphicsWidget(parent)
    , d(std::make_unique<ZGraphicsChannelWidgetPrivate>(this))
{
    setAcceptHoverEvents(true);
}

ZGraphicsChannelWidget::~ZGraphicsChannelWidget() = default;

const ZChannelInfo *ZGraphicsChannelWidget::channelInfo() const
{
    return d->stack.plan();
}

ZGraphicsChannelWidget::ChannelOrderPolicy ZGraphicsChannelWidget::channelOrder() const
{
    return d->order;
}

ZGraphicsChannelWidget::ChannelHeightPolicy ZGraphicsChannelWidget::channelHeight() const
{
    return d->heightPolicy;
}

QColor ZGraphicsChannelWidget::textColor() const
{
    return d->textColor;
}

QColor ZGraphicsChannelWidget::limitLineColor() const
{
    return d->lineColor;
}

bool ZGraphicsChannelWidget::dynamicColors() const
{
    return d->dynamicColors;
}

QRectF ZGraphicsChannelWidget::displayRect() const
{
    const auto *highest = std::min_element(d->bars.cbegin(), d->bars.cend(),
                                           [](const auto &a, const auto &b) { return a.rect.top() < b.rect.top(); });
    QRectF area = rect();
    area.setTop(highest != d->bars.cend() ? highest->rect.top() : -1);
    return area;
}

void ZGraphicsChannelWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsWidget::paint(painter, option, widget);
    if (d->bars.isEmpty())
        return;
    d->drawThroughImage(painter, option->rect);
    d->drawHighlight(painter);
}

void ZGraphicsChannelWidget::updateChannels()
{
    ZGraphicsChannelWidgetPrivate::Bars bars = d->layOut();
    // The size counts too, since the image and the downward range lines depend on it even where
    // the bars stay equal.
    if (bars == d->bars && size() == d->layoutSize)
        return;

    if (bars.size() != d->bars.size())
        d->selected = NoEntry;
    d->bars = std::move(bars);
    d->layoutSize = size();
    d->redraw();
}

void ZGraphicsChannelWidget::drawChannels(QPainter *painter, const QRectF &updateRect)
{
    ZGraphicsChannelWidgetPrivate::Bars shown;
    std::copy_if(d->bars.cbegin(), d->bars.cend(), std::back_inserter(shown),
                 [&](const auto &bar) { return !bar.rect.isEmpty() && bar.rect.intersects(updateRect); });

    // The order of the passes matters: each paints over the one before, so that fills do not hide
    // lines and labels end up on top.
    painter->save();
    for (const auto &bar : std::as_const(shown))
        painter->fillRect(bar.rect, bar.color);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(d->shadeColor);
    d->drawRangeLines(painter, shown);

    painter->setPen(d->lineColor);
    for (const auto &bar : std::as_const(shown))
        painter->drawRect(bar.rect);

    painter->setPen(d->textColor);
    for (const auto &bar : std::as_const(shown)) {
        if (bar.rect.width() > LabelAboveWidth)
            drawLabel(painter, bar.rect, bar.text);
    }
    painter->restore();
}

void ZGraphicsChannelWidget::setChannelInfo(const ZChannelInfo *plan)
{
    if (plan == channelInfo())
        return;
    d->stack = ZChannelStack(plan);
    updateChannels();
    // Equal bars may stand for other types, which have other range lines.
    d->redraw();
}

void ZGraphicsChannelWidget::setChannelOrder(ChannelOrderPolicy order)
{
    d->order = order;
    updateChannels();
}

void ZGraphicsChannelWidget::setChannelHeight(ChannelHeightPolicy height)
{
    d->heightPolicy = height;
    updateChannels();
}

void ZGraphicsChannelWidget::setTextColor(const QColor &color)
{
    d->textColor = color;
    // The text colour is not part of the bars, so updateChannels() would see no change; the image
    // must be dropped directly.
    d->redraw();
}

void ZGraphicsChannelWidget::setLimitLineColor(const QColor &color)
{
    d->lineColor = color;
    d->shadeColor = color;
    d->shadeColor.setAlphaF(color.alphaF() / 2);
    d->redraw();
}

void ZGraphicsChannelWidget::setDynamicColors(bool enabled)
{
    d->dynamicColors = enabled;
    updateChannels();
}

void ZGraphicsChannelWidget::selectChannelInfo(const ZChannelInfo *channel)
{
    const ZChannelInfo::LevelList &entries = d->stack.entries();
    // Compares range and label instead of the address, so a channel from another copy of the plan
    // is found too. The first match wins, and a null channel selects nothing.
    const auto match = std::find_if(entries.begin(), entries.end(), [channel](const ZChannelStack::Entry &entry) {
        const ZChannelInfo *node = entry.first;
        return channel && node->beginFrequency() == channel->beginFrequency()
            && node->endFrequency() == channel->endFrequency() && node->label() == channel->label();
    });
    d->selected = match != entries.end() ? int(match - entries.begin()) : NoEntry;
    // The highlight is painted outside the cached image, so the image can stay.
    update();
}

void ZGraphicsChannelWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // Where bars overlap, the first in stack order provides the tip; beside all bars an empty text
    // removes the last one.
    const auto *bar = std::find_if(d->bars.cbegin(), d->bars.cend(),
                                   [position = event->pos()](const auto &b) { return b.rect.contains(position); });
    setToolTip(bar != d->bars.cend() ? toolTipFor(d->nodeOf(*bar)) : QString());
}

#include "moc_zgraphicschannelwidget.cpp"
