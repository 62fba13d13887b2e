#pragma once

#include "core/util/zconnectiongroup.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/views/channelpower/zchannelmeter.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "graphics/views/spectrum/zchannelappearance_p.h"
#include "graphics/views/spectrum/zchannelstack_p.h"

#include <array>
#include <vector>

class ZGraphicsChannelPowerWidgetPrivate
{
public:
    /// The row of one entry of the plan.
    struct ZChannelInfoDisplay
    {
        QRectF rect;
        QString text;
        QColor color;
        const ZChannelInfo *channel = nullptr; ///< A node of the stack.
        bool enabled = true;
    };

    /// The bar of one trace above a row.
    struct ZChannelPowerDisplay : ZChannelInfoDisplay
    {
        ZMeasurementValue value; ///< In the display unit; unset until the trace has had a point in the channel.
        int traceId = ZTrace::Current;
        double base = 0.0;      ///< The top of the row.
        bool textStale = false; ///< Its value has changed since its text was written.
        /// The level that its top was placed at, and through which of the level windows that placings numbers.
        double placedLevel = 0.0;
        quint64 placedWith = 0;
    };

    /// What places a bar's top besides its level. A bar whose level and placing are those it was placed with keeps its
    /// top: most bars of a held trace keep their levels from sweep to sweep.
    struct Placing
    {
        ZGraphicsRasterWidget::LevelMapping levels;
        double scale = 1.0;
        double graphTop = 0.0;

        bool operator==(const Placing &other) const;
    };

    /// What the widget has for each trace that it offers.
    struct Trace
    {
        std::unique_ptr<ZSpectrumProcessorTrace> line; ///< Null for the other ids.
        bool barsEnabled = false;
    };

    explicit ZGraphicsChannelPowerWidgetPrivate(ZGraphicsChannelPowerWidget *widget);

    bool offers(int traceId) const { return ZTrace::isValid(traceId) && traces[size_t(traceId)].line; }
    Trace &trace(int traceId) { return traces[size_t(traceId)]; }
    /// Switches to the other channel type if the plan has entries only of that; true if it did.
    bool fitChannelTypeToPlan();

    // The rows and the bars.
    void layOut();
    bool getsBars(const ZChannelStack::Entry &entry) const;
    void addBars(const ZChannelInfoDisplay &row);
    void updateBars(int traceId);
    ZChannelMeter::Result measure(const ZChannelMeter &meter, const ZChannelPowerDisplay &bar) const;
    /// Where the traces of the bars of \a entry, from \a first on, that have a value hold points in it without a
    /// level.
    void noteWithoutLevel(ZGraphicsChannelPowerWidget::BarredEntry &entry,
                          std::vector<ZChannelPowerDisplay>::const_iterator first);
    void sortBars();
    /// Says in the graph when none of the bars shown has a level, where it would otherwise stand empty.
    void tellMissingLevels();
    /// The values of the enabled bars that have one.
    ZLevelRange barLevels() const;
    /// The part of the graph's height that the rows cover.
    double rowsShare() const;
    /// The value of \a bar on the level axis.
    double scaledValue(const ZChannelPowerDisplay &bar) const;
    QString barText(const ZChannelPowerDisplay &bar, const QString &traceName, const QString &unit) const;
    /// Writes the texts of the bars whose values have changed. A long replay changes them with every sweep, and they
    /// are read only when the view is painted.
    void updateBarTexts();

    // The drawing.
    void drawLines(QPainter *painter) const;
    QString toolTipAt(const QPointF &position) const;
    QString barToolTip(const ZChannelPowerDisplay &bar) const;

    ZGraphicsChannelPowerWidget *const q;
    ZConnectionGroup processorConnections;
    ZChannelStack stack;
    std::vector<ZChannelInfoDisplay> rows;
    std::vector<ZChannelPowerDisplay> bars; ///< Those of one entry follow each other, the highest first.
    std::array<Trace, ZTrace::Count> traces;
    std::array<ZChannelMeter, ZTrace::Count> meters; ///< Each measures its trace after every sweep.
    ZChannelInfo::RangeType channelType = ZChannelInfo::Provider;
    ZGraphicsChannelPowerWidget::ValueMode mode = ZGraphicsChannelPowerWidget::AbsolutePeaks;
    ZChannelAppearance appearance;
    bool dirty = true;
    bool levelFitPending = false;
    Placing placing;
    quint64 placings = 0; ///< Counts the placings; a bar placed with none has 0.
};
