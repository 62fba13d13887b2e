#pragma once

#include "graphics/scene/zgraphicswidget.h"

#include <QColor>

#include <memory>

class ZChannelInfo;
class ZGraphicsChannelWidgetPrivate;

/// Draws a channel plan as rows of coloured bars, one row for each level of the plan, to be laid over a graph.
///
/// With a ready processor the bars follow the device's frequency range, and the zoom of a parent graph; without one the
/// plan fills the width. They are laid out only by updateChannels() and the setters: call it after a change of size,
/// processor, range, scaling or zoom.
class ZGRAPHICS_EXPORT ZGraphicsChannelWidget : public ZGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor limitLineColor READ limitLineColor WRITE setLimitLineColor)
    Q_PROPERTY(bool dynamicColors READ dynamicColors WRITE setDynamicColors)

public:
    /// The edge at which the row of the plan's root lies.
    enum ChannelOrderPolicy : int { TopToBottom = 0, BottomToTop = 1 };
    Q_ENUM(ChannelOrderPolicy)

    enum ChannelHeightPolicy : int {
        CappedHeight = 0, ///< A row is at most 20 pixels high.
        FullHeight = 1,   ///< The rows share the whole height.
    };
    Q_ENUM(ChannelHeightPolicy)

    /// Without a plan, BottomToTop and with CappedHeight.
    explicit ZGraphicsChannelWidget(QGraphicsItem *parent = nullptr);
    ~ZGraphicsChannelWidget() override;

    /// The widget's own copy of the plan, or null. It is deleted by the next setChannelInfo().
    const ZChannelInfo *channelInfo() const;
    ChannelOrderPolicy channelOrder() const;
    ChannelHeightPolicy channelHeight() const;
    QColor textColor() const;
    /// The colour of the bars' outlines and, half as opaque, of the lines that mark their ranges across the graph.
    QColor limitLineColor() const;
    /// Whether a plan without any colour of its own gets generated ones in place of blue.
    bool dynamicColors() const;

    /// From the top of the highest bar to the bottom edge, over the whole width.
    QRectF displayRect() const;
    /// Where the bars lie, and with them their labels.
    QVector<QRectF> barRects() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

public slots:
    /// Lays the bars out anew. They are rendered again only if that changes anything.
    void updateChannels();
    /// Draws the bars that meet \a updateRect.
    void drawChannels(QPainter *painter, const QRectF &updateRect);
    /// Shows a deep copy of \a plan, with its channel definitions expanded; null removes the plan. Handing back
    /// channelInfo() does nothing. Every other call copies and sorts the whole plan.
    void setChannelInfo(const ZChannelInfo *plan);
    void setChannelOrder(ZGraphicsChannelWidget::ChannelOrderPolicy order);
    void setChannelHeight(ZGraphicsChannelWidget::ChannelHeightPolicy height);
    void setTextColor(const QColor &color);
    void setLimitLineColor(const QColor &color);
    void setDynamicColors(bool enabled);
    /// Highlights the entry with the range and label of \a channel, until the number of bars changes. Null, or a
    /// channel that is not in the plan, highlights nothing.
    void selectChannelInfo(const ZChannelInfo *channel);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    const std::unique_ptr<ZGraphicsChannelWidgetPrivate> d;
};
