#pragma once

#include "data/channels/zchannelinfo.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/scene/zlevelrange.h"

#include <QColor>

#include <memory>
#include <optional>
#include <vector>

class ZGraphicsChannelPowerWidgetPrivate;

/// Shows a channel plan as rows at the foot of the graph and, above each provider or channel, one bar for each trace.
///
/// The traces are those with the ZTrace::Id Current, Maximum, Average, Minimum and DynamicMaximum; other ids are
/// ignored, and answer false. A bar keeps its value while its trace has no point in the channel. Nothing is shown
/// without a processor. Binding one, and each change of its profile, takes the plan of that profile.
class ZGRAPHICS_EXPORT ZGraphicsChannelPowerWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor limitLineColor READ limitLineColor WRITE setLimitLineColor)
    Q_PROPERTY(bool dynamicColors READ dynamicColors WRITE setDynamicColors)
    // The numbers of the enumerations, which settings files keep as they are.
    Q_PROPERTY(int channelTypeId READ channelTypeId WRITE selectChannelTypeById)
    Q_PROPERTY(int traceSwitches READ traceSwitches WRITE setTraceSwitches)
    Q_PROPERTY(int modeId READ modeId WRITE setModeById)

public:
    /// How the points of a channel become the value of its bar; see ZChannelMeter. Report templates hold the numbers.
    enum ValueMode : int {
        AbsolutePeaks = 0,   ///< The highest point; for the Minimum trace the lowest.
        SimpleAverage = 1,   ///< The mean of the levels in the display unit.
        WeightedAverage = 2, ///< The same, with more weight on the centre of the channel.
        ChannelPower = 3,    ///< The mean power, shown in the display unit.
    };
    Q_ENUM(ValueMode)

    /// In the mode AbsolutePeaks, with the bars of Maximum and Average above providers, and without lines.
    explicit ZGraphicsChannelPowerWidget(QGraphicsItem *parent = nullptr);
    ~ZGraphicsChannelPowerWidget() override;

    /// The widget's own copy of the plan, or null. It is deleted when the plan changes.
    const ZChannelInfo *channelInfo() const;
    /// The kind of entry that gets bars: ZChannelInfo::Provider, or ZChannelInfo::ExpandedChannel for all channels. In
    /// a plan without such entries, the directions and the entries of the deepest level get them.
    ZChannelInfo::RangeType currentChannelType() const;
    ValueMode mode() const;
    /// Whether the bars of a trace are shown.
    bool isTraceEnabled(int traceId) const;
    /// Whether the trace is drawn as a line over the bars.
    bool isTraceLineEnabled(int traceId) const;
    /// Bit n stands for isTraceEnabled(n), bit TraceLineBits + n for isTraceLineEnabled(n).
    int traceSwitches() const;
    static constexpr int TraceLineBits = 16;

    /// currentChannelType() as a number.
    int channelTypeId() const;
    /// mode() as a number.
    int modeId() const;

    QColor textColor() const;
    /// A translucent shade of the colour of the outlines.
    QColor limitLineColor() const;
    /// Whether a plan without any colour of its own gets generated ones in place of blue.
    bool dynamicColors() const;

    /// Whether the bars started anew, with another plan, profile or display unit, and the level axis has not been
    /// fitted closely to them since. ZGraphicsChannelPowerScene fits it after the first sweep that finds them with
    /// values, and decides what a change of processor means.
    bool isLevelFitPending() const;
    void setLevelFitPending(bool pending);
    /// The levels from the foot of the axis to its top that show the enabled bars closely: the highest a margin
    /// below the top, the lowest a margin above the rows. In the unscaled display unit; none while no enabled bar
    /// has a value.
    std::optional<ZLevelRange> closeLevels() const;
    /// An entry of the plan that gets bars.
    struct BarredEntry
    {
        const ZChannelInfo *entry = nullptr;
        /// No trace whose bars are shown has had a point with a level in it, so that none of its bars shows: an
        /// entry narrower than the distance between the measured points, or where they lack their level, holds none.
        bool withoutLevel = false;
        /// It begins below the measured range or ends above it, so that its bars hold the levels of the part measured
        /// alone: a carrier beyond is in none of them.
        bool reachesBeyond = false;
        /// A trace whose bars are shown holds points in it without a level beside points with one, as a "nan" at a
        /// carrier in every sweep leaves the Max Hold: its bars hold the levels of the others alone.
        bool partlyWithoutLevel = false;
        /// The frequencies of those points.
        QList<ZFrequency> withoutLevelAt;
    };
    /// From the lowest frequency up, as the plan has them.
    std::vector<BarredEntry> barredEntries() const;
    /// Where every enabled bar that has a value lies beyond the level window: each below the top of its row, where it
    /// shows not at all, or each above the top of the graph, where it stands at full height.
    struct BarsOutside
    {
        bool below = false; ///< Else above.
        /// The level at the edge that they lie beyond, the top of the row of the highest bar or the top of the graph,
        /// and the level of the bar nearest to it, with its entry. Levels are on the level axis, scaled.
        double edge = 0.0;
        double nearest = 0.0;
        const ZChannelInfo *entry = nullptr;
    };
    /// None while some bar lies within the window, or no enabled bar has a value.
    std::optional<BarsOutside> barsOutside() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

public slots:
    /// Builds the rows and the bars anew.
    void updateChannels();
    /// Shows a deep copy of \a plan, unless it equals the present one; null removes the plan. When the plan has entries
    /// only of the other channel type, the widget switches to that.
    void setChannelInfo(const ZChannelInfo *plan);
    void setTextColor(const QColor &color);
    /// Sets the colour of the outlines; limitLineColor() is half as opaque.
    void setLimitLineColor(const QColor &color);
    void setDynamicColors(bool enabled);
    /// Repaints when the bars have changed.
    void advance(int phase) override;
    /// Has the ZGraphicsChannelPowerScene that shows the widget fit its level to the bars. Bars that span no range emit
    /// triggerAutoAjustOnce() instead.
    void adjustLevel(bool force = true) override;
    void setMode(ZGraphicsChannelPowerWidget::ValueMode mode);
    /// Switching the line of a maximum, the minimum or the average on restarts that trace of the processor.
    void setTraceEnabled(int traceId, bool barsEnabled, bool lineEnabled);
    /// Calls setTraceEnabled() for each offered trace whose switches differ from those in \a switches; see
    /// traceSwitches().
    void setTraceSwitches(int switches);
    /// Restarts the processor's trace.
    void resetTrace(int traceId);
    void selectChannelType(ZChannelInfo::RangeType type);
    /// Ignores what is neither ZChannelInfo::Provider nor ZChannelInfo::ExpandedChannel.
    void selectChannelTypeById(int type);
    /// Ignores what is not a ValueMode.
    void setModeById(int mode);

signals:
    void modeChanged(ZGraphicsChannelPowerWidget::ValueMode mode);
    /// Asks for the level to be adjusted after the next sweep.
    void triggerAutoAjustOnce(bool enabled);
    void channelTypeChanged(ZChannelInfo::RangeType type);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

protected slots:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    /// Computes the bars and the lines from the processor's traces.
    void updateData();
    /// Takes the plan of the processor's profile, if there is a profile.
    void sweepProfileChanged();

private:
    const std::unique_ptr<ZGraphicsChannelPowerWidgetPrivate> d;
};
