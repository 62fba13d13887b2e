/*
 * Turns a channel plan into bars and paints them through a cached image. updateChannels() asks
 * layOut() for the bars and, if they or the size differ from those held, stores them and drops the
 * image with redraw(). The next paint() renders the image anew by way of drawChannels() and lays
 * the highlight of the selected entry on top. Bars refer to their nodes by an index into the
 * stack, so the two must be replaced together.
 */
#include "graphics/views/spectrum/zgraphicschannelwidget.h"

#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/views/spectrum/zchannelappearance_p.h"
#include "graphics/views/spectrum/zchannelstack_p.h"

#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

constexpr double RangeLinesAboveWidth = 40;
constexpr double LabelAboveWidth = 15;
constexpr int HighlightPenWidth = 5;
/// Beyond this magnification, as on a printer, the bars are drawn without the detour through an image.
constexpr double MaxImageScale = 4;
constexpr int NoEntry = -1;

constexpr int ChannelTypes = ZChannelInfo::Channel | ZChannelInfo::AutoChannel;

QString toolTipFor(const ZChannelInfo &node)
{
    const QString hint = ZGraphicsChannelWidget::tr("You can use rubberband selection to zoom in");
    return ZChannelAppearance::toolTip(node, QStringLiteral("</br>%1").arg(hint));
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

        // updateChannels() relies on this to skip rendering, so whatever comes to influence the
        // look of a bar has to be compared here or be followed by redraw().
        bool operator==(const ZChannelInfoDisplay &other) const
        {
            return rect == other.rect && text == other.text && color == other.color && entry == other.entry;
        }
    };
    using Bars = QVector<ZChannelInfoDisplay>;

    explicit ZGraphicsChannelWidgetPrivate(ZGraphicsChannelWidget *widget)
        : q(widget)
    {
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
    ZChannelAppearance appearance;
};

ZFrequencyMapping ZGraphicsChannelWidgetPrivate::deviceMapping() const
{
    const auto *graph = qobject_cast<const ZGraphicsRasterWidget *>(q->parentWidget());
    return graph && graph->isZoomed() ? graph->graphMapping() : q->frequencyMapping(q->size().width());
}

ZGraphicsChannelWidgetPrivate::Bars ZGraphicsChannelWidgetPrivate::layOut() const
{
    const ZChannelInfo *plan = stack.plan();
    const bool followsDevice = q->isProcessorReady();
    // Without a device the plan's own range is the scale, so a plan with an empty range offers
    // nothing to map on.
    if (!plan || (!followsDevice && plan->endFrequency() <= plan->beginFrequency()))
        return {};

    const QSizeF size = q->size();
    const ZFrequencyMapping mapping =
        followsDevice ? deviceMapping()
                      : ZFrequencyMapping(plan->beginFrequency(), plan->endFrequency(), size.width(), false);
    double rowHeight = size.height() / stack.levelCount();
    if (heightPolicy == ZGraphicsChannelWidget::CappedHeight)
        rowHeight = std::min(rowHeight, ZChannelAppearance::RowHeight);

    Bars result;
    for (int i = 0; i < stack.entries().size(); ++i) {
        const auto &[node, level] = stack.entries().at(i);
        // Entries that merely touch the edge are kept. Skipped ones make positions among the bars
        // differ from those in the stack, hence the index stored with each bar.
        if (node->beginFrequency() > mapping.stop() || node->endFrequency() < mapping.start())
            continue;

        const double left = mapping.position(node->beginFrequency());
        const double width = mapping.position(node->endFrequency()) - left;
        // At a height of 100 with rows of 20, levels 0 and 1 start at 80 and 60 from bottom to
        // top, or at 0 and 20 from top to bottom.
        const double top =
            order == ZGraphicsChannelWidget::BottomToTop ? size.height() - (level + 1) * rowHeight : level * rowHeight;
        result.append({{left, top, width, rowHeight}, stack.text(i), stack.color(i, appearance.dynamicColors), i});
    }
    return result;
}

/// Range lines cross the whole item, so no change stays within its bar.
void ZGraphicsChannelWidgetPrivate::redraw()
{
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

        // The side edges of this rectangle are the range lines. At a height of 100, a bar from 80
        // to 100 gives a band from 0 to 100 in bottom-to-top order, and a bar from 0 to 20 gives
        // one from 20 to 100 in the other.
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

    // A null image has the size 0 x 0, so this test covers both a preceding redraw() and a changed
    // magnification.
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the bars cover only part of it.
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.scale(scale, scale);
        q->drawChannels(&imagePainter, QRectF({}, layoutSize));
    }
    // toSize() rounds, so the target is computed back from the pixels to avoid resampling: a width
    // of 100.3 at scale 1.5 makes 150 pixels, drawn 100 wide.
    painter->drawImage(QRectF({}, QSizeF(pixels) / scale), image);
}

void ZGraphicsChannelWidgetPrivate::drawHighlight(QPainter *painter) const
{
    // The selected entry has no bar while it lies outside the shown range. NoEntry matches none,
    // as bars hold indices from 0 on.
    const auto *bar = std::find_if(bars.begin(), bars.end(), [this](const auto &b) { return b.entry == selected; });
    if (bar == bars.end())
        return;

    QRectF frame = bar->rect;
    frame.setTop(q->displayRect().bottom() - stack.levelCount() * bar->rect.height());
    painter->save();
    // Half of the wide pen falls outside the frame, and without the clip it could paint beyond the
    // item's bounds.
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
    // Graphics items get no hover events by default, and hoverMoveEvent() would not run.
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
    return d->appearance.textColor;
}

QColor ZGraphicsChannelWidget::limitLineColor() const
{
    return d->appearance.lineColor;
}

bool ZGraphicsChannelWidget::dynamicColors() const
{
    return d->appearance.dynamicColors;
}

QRectF ZGraphicsChannelWidget::displayRect() const
{
    const auto *highest = std::min_element(d->bars.cbegin(), d->bars.cend(),
                                           [](const auto &a, const auto &b) { return a.rect.top() < b.rect.top(); });
    QRectF area = rect();
    area.setTop(highest != d->bars.cend() ? highest->rect.top() : -1);
    return area;
}

QVector<QRectF> ZGraphicsChannelWidget::barRects() const
{
    QVector<QRectF> rects;
    for (const auto &bar : d->bars) {
        if (!bar.rect.isEmpty())
            rects.append(bar.rect);
    }
    return rects;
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
    // The size counts as well: in top-to-bottom order with capped rows, a taller widget can keep
    // its bars, but the range lines have to reach further down.
    if (bars == d->bars && size() == d->layoutSize)
        return;

    // The selection is an index into the stack's entries. It survives a mere resize, but is
    // dropped when, for example, zooming moves a bar out of the range.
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

    painter->save();
    // The order of the passes matters: fills come first, then range lines, outlines and labels, so
    // that no fill hides the outline or text of a neighbour.
    for (const auto &bar : std::as_const(shown))
        painter->fillRect(bar.rect, bar.color);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(d->appearance.shadeColor);
    d->drawRangeLines(painter, shown);

    painter->setPen(d->appearance.lineColor);
    for (const auto &bar : std::as_const(shown))
        painter->drawRect(bar.rect);

    painter->setPen(d->appearance.textColor);
    for (const auto &bar : std::as_const(shown)) {
        if (bar.rect.width() > LabelAboveWidth) {
            const ZChannelAppearance::LabelLayout label = ZChannelAppearance::layOutLabel(bar.rect, bar.text);
            // The metrics are taken for the painter's device, as text widths can differ between an
            // image, a screen and a printer.
            painter->drawText(
                label.rect, label.flags,
                ZChannelAppearance::labelText(QFontMetricsF(painter->font(), painter->device()), label, bar.text));
        }
    }
    painter->restore();
}

void ZGraphicsChannelWidget::setChannelInfo(const ZChannelInfo *plan)
{
    if (plan == channelInfo())
        return;
    d->stack = ZChannelStack(plan);
    // Replaces the bars made from the old stack, whose indices may not exist in the new one.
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
    d->appearance.textColor = color;
    // The text colour is not part of a bar, so updateChannels() would see no difference and keep
    // the old image.
    d->redraw();
}

void ZGraphicsChannelWidget::setLimitLineColor(const QColor &color)
{
    d->appearance.setLineColor(color);
    d->redraw();
}

void ZGraphicsChannelWidget::setDynamicColors(bool enabled)
{
    d->appearance.dynamicColors = enabled;
    // Colours are compared with the bars, so a plan with colours of its own is not rendered again.
    updateChannels();
}

void ZGraphicsChannelWidget::selectChannelInfo(const ZChannelInfo *channel)
{
    const ZChannelInfo::LevelList &entries = d->stack.entries();
    // Compares values instead of pointers, as the stack holds copies. Among duplicates the first
    // in level order wins, and for null the predicate fails throughout.
    const auto match = std::find_if(entries.begin(), entries.end(), [channel](const ZChannelStack::Entry &entry) {
        const ZChannelInfo *node = entry.first;
        return channel && node->beginFrequency() == channel->beginFrequency()
            && node->endFrequency() == channel->endFrequency() && node->label() == channel->label();
    });
    d->selected = match != entries.end() ? int(match - entries.begin()) : NoEntry;
    // The highlight is painted over the image, which therefore stays valid.
    update();
}

void ZGraphicsChannelWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // QRectF::contains() includes the edges, so on the border of two rows the bar that comes first
    // in level order, the one nearer to the root, supplies the text.
    const auto *bar = std::find_if(d->bars.cbegin(), d->bars.cend(),
                                   [position = event->pos()](const auto &b) { return b.rect.contains(position); });
    setToolTip(bar != d->bars.cend() ? toolTipFor(d->nodeOf(*bar)) : QString());
}

#include "moc_zgraphicschannelwidget.cpp"
