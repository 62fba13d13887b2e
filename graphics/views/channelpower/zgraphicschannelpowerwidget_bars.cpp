// Where the rows and the bars of the channel power view stand, and what they say.

#include "core/types/zsettings.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget_p.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

using Bar = ZGraphicsChannelPowerWidgetPrivate::ZChannelPowerDisplay;

// Every entry with bars gets one bar for each row of the table below, stored as one block. The
// table's size is therefore the stride by which sortBars(), barredEntries() and noteWithoutLevel()
// walk the bars.
struct BarKind
{
    ZTrace::Id traceId;
    QRgb color;
    bool enabledAtFirst;
};

constexpr int BarAlpha = 175;

/// Bars of equal value stand in this order.
constexpr std::array<BarKind, 5> BarKinds = {{
    {ZTrace::Maximum, qRgba(255, 48, 48, BarAlpha), true},
    {ZTrace::DynamicMaximum, qRgba(255, 140, 0, BarAlpha), false},
    {ZTrace::Current, qRgba(0, 224, 0, BarAlpha), false},
    {ZTrace::Average, qRgba(240, 192, 64, BarAlpha), true},
    {ZTrace::Minimum, qRgba(208, 0, 208, BarAlpha), false},
}};

/// Entries on several levels overlap, and bars of their full width would hide each other.
constexpr double OverlappingBarWidth = 100.0;
constexpr double TraceNameAboveWidth = 150.0;
constexpr double UnitAboveWidth = 80.0;
constexpr int LabelDecimals = 1;

// A close fit leaves a fifth of the bars' spread free above the highest and below the lowest, as the automatic level
// does below its data. Bars of one value span a few decibels, or reach down to 0 in a linear unit.
constexpr double CloseMarginFraction = 0.2;
constexpr double LeastDecibelSpread = 10.0;
/// Rows that fill more of the graph leave the bars too little room to be fitted above them.
constexpr double MostRowsShare = 0.75;

// Strictly descending, as the sorting algorithms require: two equal levels compare false both
// ways, so a stable sort leaves them as they stand.
bool comparePowerLevel(const Bar &a, const Bar &b)
{
    return a.value.value > b.value.value;
}

// Measured values are divided by this to reach the level axis, and axis levels multiplied by it to
// get back.
double scalingFactor(const ZGraphicsWidget &widget)
{
    return widget.unitScaling() ? double(widget.unitScaling()->scale) : 1.0;
}

bool sameBits(double a, double b)
{
    return ZGraphicsRasterWidget::LevelMapping::sameBits(a, b);
}

} // namespace

// Only the trace ids in the table get a line object. The others keep a null one, by which offers()
// tells them apart.
ZGraphicsChannelPowerWidgetPrivate::ZGraphicsChannelPowerWidgetPrivate(ZGraphicsChannelPowerWidget *widget)
    : q(widget)
{
    for (const BarKind &kind : BarKinds) {
        auto line = std::make_unique<ZSpectrumProcessorTrace>(kind.traceId);
        line->setLinePen(ZSettings::value(ZSpectrumProcessorTrace::penSettingsKey(kind.traceId)).value<QPen>());
        trace(kind.traceId) = {std::move(line), kind.enabledAtFirst};
    }
}

// Builds rows and bars anew from the stack. Both keep raw pointers to its nodes, so they are
// dropped before any early return. New bars have no value until updateBars() has run for their
// trace.
void ZGraphicsChannelPowerWidgetPrivate::layOut()
{
    rows.clear();
    bars.clear();
    q->setHint(QString());
    const QRectF graph = q->graphRect();
    if (!q->isProcessorReady() || graph.isEmpty())
        return;
    if (!stack.plan()) {
        q->setHint(ZGraphicsChannelPowerWidget::tr(
            "No channels or providers: choose a profile that has them, or add them in the profile editor"));
        return;
    }

    const ZFrequencyMapping mapping = q->graphMapping();
    // Rows shrink when the stack is too high for the graph: at a height of 300 with 20 levels,
    // none is taller than 15.
    const double rowHeight = std::min(ZChannelAppearance::RowHeight, graph.height() / stack.levelCount());
    for (int i = 0; i < stack.entries().size(); ++i) {
        const ZChannelStack::Entry &entry = stack.entries().at(i);
        const auto &[node, level] = entry;
        // Both comparisons are strict, so an entry that merely touches an end of the range keeps
        // its row.
        if (node->beginFrequency() > mapping.stop() || node->endFrequency() < mapping.start())
            continue;

        const double left = mapping.position(node->beginFrequency());
        // Level 0 stands on the bottom edge. With the bottom at 400 and rows of 20, level 1
        // reaches from 360 to 380.
        const QRectF rect(graph.left() + left, graph.bottom() - (level + 1) * rowHeight,
                          mapping.position(node->endFrequency()) - left, rowHeight);
        rows.push_back({rect, stack.text(i), stack.color(i, appearance.dynamicColors), node});
        if (getsBars(entry))
            addBars(rows.back());
    }
    if (rows.empty())
        q->setHint(ZGraphicsChannelPowerWidget::tr("No channel or provider of the profile lies in this range"));
}

// Entries of the chosen channel type get bars. Only if the stack has none of that type do others
// stand in: those with a direction, and those on the topmost level, which is level 2 of a stack of
// three.
bool ZGraphicsChannelPowerWidgetPrivate::getsBars(const ZChannelStack::Entry &entry) const
{
    const auto &[node, level] = entry;
    if (node->type() & channelType)
        return true;
    return stack.levelCount(channelType) == 0
        && ((node->type() & ZChannelInfo::Direction) || level + 1 == stack.levelCount());
}

// The bars start with no height on the top edge of their row, and the drawing passes over boxes
// that low. Disabled traces get bars too, which keeps the blocks complete.
void ZGraphicsChannelPowerWidgetPrivate::addBars(const ZChannelInfoDisplay &row)
{
    QRectF rect = row.rect;
    rect.setHeight(0.0);
    if (stack.levelCount(channelType) > 1)
        rect.setWidth(std::min(rect.width(), OverlappingBarWidth));

    for (const BarKind &kind : BarKinds) {
        const ZChannelInfoDisplay box{
            rect, {}, QColor::fromRgba(kind.color), row.channel, trace(kind.traceId).barsEnabled};
        bars.push_back({box, {}, kind.traceId, rect.top()});
    }
}

// Measures one trace in every channel and moves its bars. It does not sort them, so a block may be
// out of order until sortBars() runs. The id indexes the meters unchecked and must be a valid one.
void ZGraphicsChannelPowerWidgetPrivate::updateBars(int traceId)
{
    const ZSweep &points = q->processor()->trace(traceId);
    if (bars.empty() || points.isEmpty())
        return;

    ZChannelMeter &meter = meters[size_t(traceId)];
    meter.take(points, q->measureUnit() ? q->measureUnit()->id : ZUnit::Invalid);
    // A new window, scale or graph top raises the counter, which outdates the tops of all traces'
    // bars at once. Those of other traces are placed again when this runs for their own id. The
    // first placing gets 1, as 0 marks a bar that was never placed.
    if (Placing now{q->levelMapping(), scalingFactor(*q), q->graphRect().top()}; placings == 0 || !(now == placing)) {
        placing = now;
        ++placings;
    }
    for (Bar &bar : bars) {
        if (bar.traceId != traceId)
            continue;
        // There are three outcomes. A measured level replaces the old one; points without a usable
        // level clear it; and if the meter holds no points in the channel, the earlier value stays
        // and is only placed again where needed.
        if (const ZChannelMeter::Result measured = measure(meter, bar)) {
            bar.value = *measured;
        } else if (meter.holdsPoints(bar.channel->beginFrequency(), bar.channel->endFrequency())) {
            // Measured there without a level, as in a damaged sweep, or held anew after a change of the correction:
            // the level before is none of the trace now, and would stand as its figure.
            bar.value = {};
            bar.rect.setTop(bar.base);
            bar.placedWith = 0;
            continue;
        }
        if (bar.value.isUnset())
            continue;

        // Marked before the shortcut below, so that a bar that keeps its top still has its text
        // written again, with the unit label of that time.
        bar.textStale = true;
        // The unscaled level suffices for this test, because a change of scale already counts as a
        // new placing.
        if (bar.placedWith == placings && sameBits(bar.placedLevel, bar.value.value))
            continue;
        const double level = bar.value.value / placing.scale;
        // The top is held between the graph's top and the bar's foot. With the graph's top at 20
        // and the foot at 380, a position of -15 gives 20, 100 gives 120, and 500 gives 380, a bar
        // without height.
        const double top = std::min(placing.graphTop + std::max(placing.levels.position(level), 0.0), bar.base);
        bar.rect.setTop(top);
        // QRectF stores a height, which setTop() corrects by a difference. Setting the bottom
        // again keeps rounding from adding up over many sweeps.
        bar.rect.setBottom(bar.base);
        bar.placedLevel = bar.value.value;
        bar.placedWith = placings;
    }
}

void ZGraphicsChannelPowerWidgetPrivate::updateBarTexts()
{
    const QString unit = q->unitLabel();
    for (Bar &bar : bars) {
        // Reads and clears the mark in one step, so painting again without new values formats
        // nothing.
        if (std::exchange(bar.textStale, false))
            bar.text = barText(bar, ZSpectrumProcessorTrace::traceName(bar.traceId), unit);
    }
}

bool ZGraphicsChannelPowerWidgetPrivate::Placing::operator==(const Placing &other) const
{
    return levels == other.levels && sameBits(scale, other.scale) && sameBits(graphTop, other.graphTop);
}

// An empty result means that the meter has no figure for the channel, which updateBars() handles.
ZChannelMeter::Result ZGraphicsChannelPowerWidgetPrivate::measure(const ZChannelMeter &meter, const Bar &bar) const
{
    const ZFrequency begin = bar.channel->beginFrequency();
    const ZFrequency end = bar.channel->endFrequency();
    switch (mode) {
    case ZGraphicsChannelPowerWidget::AbsolutePeaks:
        // For the minimum trace the peak is its lowest point; for the other traces it is the
        // highest.
        return bar.traceId == ZTrace::Minimum ? meter.lowest(begin, end) : meter.highest(begin, end);
    case ZGraphicsChannelPowerWidget::SimpleAverage:
        return meter.average(begin, end);
    case ZGraphicsChannelPowerWidget::WeightedAverage:
        return meter.weightedAverage(begin, end);
    case ZGraphicsChannelPowerWidget::ChannelPower:
        return meter.meanPower(begin, end);
    }
    return std::nullopt;
}

// Sums up each block of bars as one record for its entry. Bars that are switched off count neither
// as shown nor as measured.
std::vector<ZGraphicsChannelPowerWidget::BarredEntry> ZGraphicsChannelPowerWidget::barredEntries() const
{
    std::vector<BarredEntry> entries;
    const ZFrequencyMapping range = graphMapping(true);
    for (auto first = d->bars.cbegin(); first != d->bars.cend(); first += BarKinds.size()) {
        bool shown = false;
        bool measured = false;
        for (auto bar = first; bar != first + BarKinds.size(); ++bar) {
            const bool barsShown = d->trace(bar->traceId).barsEnabled;
            shown = shown || barsShown;
            measured = measured || (barsShown && !bar->value.isUnset());
        }
        // Reaching past one end of the range is enough, even if the rest of the entry lies inside.
        const bool beyond =
            first->channel->beginFrequency() < range.start() || first->channel->endFrequency() > range.stop();
        entries.push_back({first->channel, shown && !measured, beyond, false, {}});
        // An entry without any level is already marked as such, so single points are looked up
        // only where some shown bar has a value.
        if (measured)
            d->noteWithoutLevel(entries.back(), first);
    }
    // The bars follow the rows, which stack entries that would overlap on the screen.
    std::stable_sort(entries.begin(), entries.end(), [](const BarredEntry &a, const BarredEntry &b) {
        // The stable sort keeps entries that begin at the same frequency in the order of their
        // rows.
        return a.entry->beginFrequency() < b.entry->beginFrequency();
    });
    return entries;
}

void ZGraphicsChannelPowerWidgetPrivate::noteWithoutLevel(ZGraphicsChannelPowerWidget::BarredEntry &entry,
                                                          std::vector<Bar>::const_iterator first)
{
    const ZFrequency begin = entry.entry->beginFrequency();
    const ZFrequency end = entry.entry->endFrequency();
    // The set merges points that several traces lack and puts them in ascending order: a frequency
    // missing from two traces is listed once.
    std::set<ZFrequency> lacking;
    for (auto bar = first; bar != first + BarKinds.size(); ++bar) {
        if (!trace(bar->traceId).barsEnabled || bar->value.isUnset())
            continue;
        const ZSweep &points = q->processor()->trace(bar->traceId);
        for (const ZMeasurementValue &point : points) {
            // Both ends of the entry count as inside. Infinite values are taken as lacking a
            // level, just like those that are no number.
            if (point.frequency >= begin && point.frequency <= end && !std::isfinite(point.value))
                lacking.insert(point.frequency);
        }
    }
    entry.partlyWithoutLevel = !lacking.empty();
    entry.withoutLevelAt = QList<ZFrequency>(lacking.cbegin(), lacking.cend());
}

// Answers only if every enabled bar with a value lies outside the window on the same side. A
// single visible bar, or bars on both sides, gives no result.
std::optional<ZGraphicsChannelPowerWidget::BarsOutside> ZGraphicsChannelPowerWidget::barsOutside() const
{
    const LevelMapping levels = levelMapping();
    const double graphTop = graphRect().top();
    const Bar *highest = nullptr;
    const Bar *lowest = nullptr;
    int withValue = 0;
    int below = 0;
    int above = 0;
    for (const Bar &bar : d->bars) {
        if (!bar.enabled || bar.value.isUnset())
            continue;
        const double level = d->scaledValue(bar);
        // Placed as updateBars() places its top.
        const double top = graphTop + levels.position(level);
        ++withValue;
        // The position is not clamped here as it is in updateBars(), or bars outside could not be
        // told from those on the edge. A top exactly on the foot counts as below, since nothing of
        // the bar shows, while one exactly on the graph's top is not above.
        below += int(top >= bar.base);
        above += int(top < graphTop);
        if (!highest || level > d->scaledValue(*highest))
            highest = &bar;
        if (!lowest || level < d->scaledValue(*lowest))
            lowest = &bar;
    }
    // Names the bar nearest to the window, here the highest, and the level at that bar's own foot,
    // as rows on different levels have different feet.
    if (withValue > 0 && below == withValue)
        return BarsOutside{true, getLevelAtPosition(highest->base - graphTop), d->scaledValue(*highest),
                           highest->channel};
    // With the graph's top at -50 and bars at -30 and -20, this reports -50 and -30.
    if (withValue > 0 && above == withValue)
        return BarsOutside{false, getLevelAtPosition(0.0), d->scaledValue(*lowest), lowest->channel};
    return std::nullopt;
}

// Drawing and tool tips rely on this order: a bar is filled down to the top of the next one, and
// the lower ones are in front. Whole records move within their block, so a bar's trace must be
// read from its traceId and not from its place.
void ZGraphicsChannelPowerWidgetPrivate::sortBars()
{
    for (auto first = bars.begin(); first != bars.end(); first += BarKinds.size()) {
        const auto last = first + BarKinds.size();
        // A block already in order is left alone, which spares the sort and its moves.
        if (!std::is_sorted(first, last, comparePowerLevel))
            std::stable_sort(first, last, comparePowerLevel);
    }
}

void ZGraphicsChannelPowerWidgetPrivate::tellMissingLevels()
{
    // As after a change of the correction in a replay that has ended, or in one whose levels are all no number.
    const QString none = ZGraphicsChannelPowerWidget::tr("The traces shown hold no level in these channels");
    const bool shown = std::any_of(bars.cbegin(), bars.cend(), [](const Bar &bar) { return bar.enabled; });
    const bool measured =
        std::any_of(bars.cbegin(), bars.cend(), [](const Bar &bar) { return bar.enabled && !bar.value.isUnset(); });
    // Only this method's own message is taken back. Hints that layOut() has set, as for a missing
    // plan, stay.
    if (shown && !measured)
        q->setHint(none);
    else if (q->hint() == none)
        q->setHint(QString());
}

double ZGraphicsChannelPowerWidgetPrivate::scaledValue(const Bar &bar) const
{
    return bar.value.value / scalingFactor(*q);
}

// The text depends on the bar's width, so -47.26 dBm reads "-47.3 dBm" at a width of 120 and
// "-47.3" at 80. The trace name is added only above 150.
QString ZGraphicsChannelPowerWidgetPrivate::barText(const Bar &bar, const QString &traceName, const QString &unit) const
{
    const QString number = QString::number(scaledValue(bar), 'f', LabelDecimals);
    if (bar.rect.width() > TraceNameAboveWidth)
        return QStringLiteral("%1: %2 %3").arg(traceName, number, unit);
    return bar.rect.width() > UnitAboveWidth ? QStringLiteral("%1 %2").arg(number, unit) : number;
}

// These are values before scaling. With no bar to include, the callers recognise the range by a
// minimum above its maximum.
ZLevelRange ZGraphicsChannelPowerWidgetPrivate::barLevels() const
{
    ZLevelRange range;
    for (const Bar &bar : bars) {
        if (bar.enabled && !bar.value.isUnset())
            range.include(bar.value.value);
    }
    return range;
}

// Measured up to the top of the highest row, with gaps below it included: three levels of 20 in a
// graph of 400 give 0.15.
double ZGraphicsChannelPowerWidgetPrivate::rowsShare() const
{
    const QRectF graph = q->graphRect();
    if (rows.empty() || graph.height() <= 0.0)
        return 0.0;
    double rowsTop = graph.bottom();
    for (const auto &row : rows)
        rowsTop = std::min(rowsTop, row.rect.top());
    return (graph.bottom() - rowsTop) / graph.height();
}

void ZGraphicsChannelPowerWidget::adjustLevel(bool force)
{
    auto *powerScene = qobject_cast<ZGraphicsChannelPowerScene *>(scene());
    if (!powerScene)
        return;

    const ZLevelRange range = d->barLevels();
    // Holds both without any bar and when all bars have one value. Neither gives a span to fit, so
    // the general automatic adjustment is asked for instead.
    if (range.min >= range.max) {
        emit triggerAutoAjustOnce(true);
        return;
    }

    // The rows cover the foot of the level axis, so the lowest bar needs more room below it.
    const double margin = dynamic() / 2 * d->rowsShare() * scalingFactor(*this);
    // Only the lower end moves. With a dynamic of 100, a rows' share of 0.2 and a scale of 1, it
    // drops by 10. The margin is multiplied by the scale because the range holds unscaled values.
    powerScene->adjustLevelUsingMinMax(range.min - margin, range.max, force);
}

std::optional<ZLevelRange> ZGraphicsChannelPowerWidget::closeLevels() const
{
    const ZLevelRange bars = d->barLevels();
    // Unlike in adjustLevel(), one single value is enough here, as the least spread below widens
    // it.
    if (bars.min > bars.max)
        return std::nullopt;

    const bool linear = measureUnit() && measureUnit()->isLinear();
    // In decibels, bars from -60 to -58 get a spread of 10. In a linear unit, bars at 3 and 5 get
    // 5, so the span reaches down to 0 before the margin.
    const double spread = std::max(bars.max - bars.min, linear ? std::abs(bars.max) : LeastDecibelSpread);
    const double margin = spread * CloseMarginFraction;
    const double top = bars.max + margin;
    const double lowestShown = bars.max - spread - margin;
    // The rows take their share of whatever window is chosen, and the bars stand on top of them.
    const double share = std::min(d->rowsShare(), MostRowsShare);
    // Widens the window downwards until the part above the rows holds the wanted span. Bars from
    // -60 to -58 dB give a top of -56 and a lowest level of -70; with a share of 0.3 the window
    // ends at -56 - 14 / 0.7 = -76, and the rows cover its lowest 6. The cap on the share keeps
    // the divisor at 0.25 or more.
    return ZLevelRange{top - (top - lowestShown) / (1.0 - share), top};
}
