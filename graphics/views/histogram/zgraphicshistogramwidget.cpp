/*
 * Turns the sweeps of a processor into a picture of hit counters. Each finished sweep raises the
 * cells that it passes through, has its levels outside the window and its missing levels noted,
 * and then drains the grid. In a scene with a view the sweep also recolours the picture at once;
 * advance() blurs the changed area and asks for a repaint, and paint() stretches the picture over
 * the graph. Settings that change the size or the meaning of the cells go through reset(), which
 * has to lay out the axis before it measures the grid.
 */
#include "graphics/views/histogram/zgraphicshistogramwidget.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/util/zconnectiongroup.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/views/colors/zheatcolors_p.h"
#include "graphics/views/histogram/zhitgrid_p.h"
#include "graphics/views/histogram/zhitprojection_p.h"
#include "graphics/views/zframes_p.h"
#include "graphics/views/zlevelsnapshot_p.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

// Must stay in rising order, because setResolutionFactor() searches it with a binary search.
constexpr std::array<int, 4> ResolutionFactors = {1, 2, 4, 10};
constexpr int AxisIntervals = 20;

/// The levels of the broadband detector come in steps, between which more rows would stay empty.
constexpr double BroadbandRowsPerLevel = 30.0;

// Keeps emptied cells fading when sweeps follow each other quickly: 2 ms at a fade time of 3 s
// gives 0 thousandths in whole numbers, which would take no colour away.
constexpr double SmallestFadeStep = 0.01;
constexpr double WholeFadeStep = 1.0;
/// No cell has so much colour to lose, so it becomes transparent at once.
constexpr double NoFading = std::numeric_limits<double>::infinity();

} // namespace

class ZGraphicsHistogramWidgetPrivate
{
public:
    explicit ZGraphicsHistogramWidgetPrivate(ZGraphicsHistogramWidget *q);

    // ZHitGrid needs rates that are not negative, while the setters store what they are given. The
    // ceiling needs no clamp here, as setBufferSize() keeps it at 1 or more.
    ZHitGrid::Rates usableRates() const { return {std::max(rates.raise, 0), std::max(rates.drain, 0), rates.ceiling}; }
    bool isBlurred() const { return blur.radius() > 1; }
    bool countsAsPoints(const ZSweep &sweep) const;
    QSize gridSize() const;
    double fadeStep() const;

    void count(const ZSweep &sweep);
    void noteLevelsAbove(const ZSweep &sweep);
    void recolor(double step);
    void blurChanges();

    ZGraphicsHistogramWidget *const q;
    ZHitGrid::Rates rates;
    // Declared after the rates, since members are initialised in the order of declaration and the
    // table is built from rates.ceiling.
    ZColorLookupTable *const colors;
    ZHitGrid grid;
    ZGaussBlur blur{1};
    // Kept up to date only while the radius is above 1; setGaussRadius() therefore marks all of it
    // as lagging behind.
    QImage blurredPicture;
    QRect unblurred; ///< Where the blurred picture lags behind.
    QElapsedTimer sinceLastSweep;
    ZConnectionGroup processorConnections;
    ZGraphicsHistogramWidget::LevelsAbove above;
    int sweepsMissingLevels = 0;
    // A set, so a frequency missing in many sweeps is held once, and levelsMissing() can hand the
    // frequencies out in order.
    std::set<ZFrequency> missingAt; ///< Of the points without a level of those sweeps.
    // No sweep has this size, so the first one counted as points starts with a reset.
    int sweepSize = -1;
    int displayMode = ZGraphicsHistogramWidget::PointsMode;
    int resolutionFactor = 2;
    int fadeoutMaxtime = 3;
    // Set by a sweep or a new blur radius, and taken back by the advance() that shows it.
    bool updated = true;
    /// Whether a view has drawn the picture since the last reset.
    bool drawnInView = false;
    /// While reset() lays out the axes, which can move the plotting rectangle.
    bool resetting = false;
};

ZGraphicsHistogramWidgetPrivate::ZGraphicsHistogramWidgetPrivate(ZGraphicsHistogramWidget *q)
    : q(q)
    , colors(createHeatColors(q, rates.ceiling))
{
    // The first fadeStep() reads the timer before any sweep has restarted it, and an unstarted
    // timer has no defined elapsed time.
    sinceLastSweep.start();
}

bool ZGraphicsHistogramWidgetPrivate::countsAsPoints(const ZSweep &sweep) const
{
    // A single value has no line to a neighbour, so it is counted as a point in the other modes
    // too.
    return displayMode == ZGraphicsHistogramWidget::PointsMode || sweep.size() < 2;
}

QSize ZGraphicsHistogramWidgetPrivate::gridSize() const
{
    // Callers make sure that a processor is ready, as its device and cache are read below without
    // a check.
    QSizeF size = q->graphRect().size() / resolutionFactor;
    const ZSweepProcessor *processor = q->processor();
    if (displayMode == ZGraphicsHistogramWidget::PointsMode && processor->device()->isDeviceType(MarviloxDeviceType::HF)
        && processor->cache()->value(SV::ReceiverConfiguration) > 0) {
        // A dynamic of 5 gives at most 150 rows, or fewer if the graph is lower than that. A
        // negative dynamic counts as 0, so the height never falls below it.
        size.setHeight(std::min(std::max(q->dynamic(), 0.0) * BroadbandRowsPerLevel, size.height()));
    }
    return {int(size.width()), int(size.height())};
}

double ZGraphicsHistogramWidgetPrivate::fadeStep() const
{
    if (fadeoutMaxtime <= 0)
        return WholeFadeStep;
    // Milliseconds divided by seconds are thousandths of the fade time: 300 ms at 3 s give 100, a
    // step of 0.1, so that about ten such sweeps take away full blue.
    const qint64 thousandths = sinceLastSweep.elapsed() / fadeoutMaxtime;
    return std::clamp(double(thousandths) / 1000.0, SmallestFadeStep, WholeFadeStep);
}

void ZGraphicsHistogramWidgetPrivate::count(const ZSweep &sweep)
{
    // The projection maps to the present grid size, so any reset has to come before it.
    const ZHitProjection projection(*q, grid.size());
    if (countsAsPoints(sweep))
        grid.raise(projection.pointRuns(sweep), usableRates());
    else if (displayMode == ZGraphicsHistogramWidget::LinesMode)
        grid.raise(projection.lineRuns(sweep), usableRates());
    else if (displayMode == ZGraphicsHistogramWidget::FilledMode)
        grid.raiseDownwards(projection.outline(sweep), usableRates());
}

void ZGraphicsHistogramWidgetPrivate::noteLevelsAbove(const ZSweep &sweep)
{
    // A window taken from a weak first sweep, or fixed too low, hides the strong signals, which the picture would
    // not even hint at.
    const ZLevelSnapshot levels(*q);
    // Flags for the whole sweep, so that it adds at most one to each tally however many of its
    // points qualify.
    bool anyAbove = false;
    bool anyMissing = false;
    for (const ZMeasurementValue &point : sweep) {
        if (!std::isfinite(point.value)) {
            anyMissing = true;
            missingAt.insert(point.frequency);
            continue;
        }
        // An infinite level was not measured, as no number was, and lies above no picture.
        const double level = levels.levelOf(point);
        // Written as a negated comparison so that a height that is not a number is skipped too. A
        // height of exactly 1.0 is the top of the window and still inside.
        if (!std::isfinite(level) || !(levels.heightOf(level, 1.0) > 1.0))
            continue;
        // The first level above the window since the reset is taken whatever its value: a level of
        // -20 would otherwise lose against the initial 0.0.
        if ((above.sweepsAbove == 0 && !anyAbove) || level > above.highest) {
            above.highest = level;
            above.frequency = point.frequency;
        }
        anyAbove = true;
    }
    ++above.sweeps;
    above.sweepsAbove += int(anyAbove);
    sweepsMissingLevels += int(anyMissing);
}

void ZGraphicsHistogramWidgetPrivate::recolor(double step)
{
    // Several sweeps can arrive before the next advance(), so their areas are united.
    unblurred |= grid.recolor(colors->rgbTable(), rates, step);
}

void ZGraphicsHistogramWidgetPrivate::blurChanges()
{
    // The area is taken even when nothing is blurred; switching the blur on marks the whole
    // picture again.
    const QRect area = std::exchange(unblurred, QRect());
    if (!isBlurred() || area.isEmpty())
        return;

    // Blurred as a copy, because the grid goes on fading its own pixels from their present colour.
    QImage part = grid.picture().copy(area);
    blur.apply(&part);
    QPainter(&blurredPicture).drawImage(area.topLeft(), part);
}

ZGraphicsHistogramWidget::ZGraphicsHistogramWidget(QGraphicsItem *parent)
    : ZGraphicsRasterWidget(parent)
    , d(std::make_unique<ZGraphicsHistogramWidgetPrivate>(this))
{
    connect(this, &ZGraphicsWidget::dynamicChanged, this, &ZGraphicsHistogramWidget::reset);
    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsHistogramWidget::reset);
    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsHistogramWidget::updateScrollValue);
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsHistogramWidget::measureUnitChanged);
    connect(this, &ZGraphicsWidget::unitScalingChanged, this, &ZGraphicsHistogramWidget::measureUnitChanged);
    connect(this, &ZGraphicsWidget::freqLogScalingChanged, this, &ZGraphicsHistogramWidget::reset);
    // A graph restored behind another one is reset before its view lays it out. Until a view has shown its picture, it
    // takes the size of the graph; a picture that has been seen keeps its hits.
    connect(this, &ZGraphicsRasterWidget::graphRectChanged, this, [this] {
        // The order matters: gridSize() may only be called once the processor is known to be
        // ready. The resetting flag stops reset() from calling itself when its axis layout moves
        // the rectangle.
        if (!d->resetting && !d->drawnInView && hasView(*this) && isProcessorReady() && d->grid.size() != d->gridSize())
            reset();
    });

    ZGenericRasterAxis *frequencyAxis = new ZFrequencyRasterAxis(Qt::AlignBottom | Qt::AlignJustify);
    ZGenericRasterAxis *levelAxis = new ZMeasurementRasterAxis(Qt::AlignLeft | Qt::AlignJustify);
    levelAxis->setDisplayPrecision(1);
    levelAxis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
    for (ZGenericRasterAxis *axis : {frequencyAxis, levelAxis}) {
        axis->setDisplayRasterLines(false);
        axis->setPrecision(AxisIntervals);
        addRasterAxis(axis);
    }
    syncFrequencyAxis();
    syncMeasurementAxis();
}

ZGraphicsHistogramWidget::~ZGraphicsHistogramWidget() = default;

ZColorLookupTable *ZGraphicsHistogramWidget::colorLookupTable() const
{
    return d->colors;
}

int ZGraphicsHistogramWidget::raise() const
{
    return d->rates.raise;
}

void ZGraphicsHistogramWidget::setRaise(int raise)
{
    // Needs no reset, as counts keep their meaning; the next sweep uses the new rate.
    d->rates.raise = raise;
}

int ZGraphicsHistogramWidget::drain() const
{
    return d->rates.drain;
}

void ZGraphicsHistogramWidget::setDrain(int drain)
{
    // Drains that still wait in the grid are applied at the old rate before the new one takes
    // over.
    d->rates.drain = drain;
}

int ZGraphicsHistogramWidget::fadeoutMaxtime() const
{
    return d->fadeoutMaxtime;
}

void ZGraphicsHistogramWidget::setFadeoutMaxtime(int seconds)
{
    d->fadeoutMaxtime = seconds;
}

int ZGraphicsHistogramWidget::bufferSize() const
{
    return d->rates.ceiling;
}

void ZGraphicsHistogramWidget::setBufferSize(int size)
{
    // The grid divides by the ceiling, so it must not be 0. Clamping before the comparison also
    // makes 0 no change when the size is 1 already.
    size = std::max(size, 1);
    if (std::exchange(d->rates.ceiling, size) == size)
        return;
    d->colors->rebuild(size);
    reset();
}

int ZGraphicsHistogramWidget::gaussRadius() const
{
    return d->blur.radius();
}

void ZGraphicsHistogramWidget::setGaussRadius(int radius)
{
    if (radius == gaussRadius())
        return;
    d->blur.setRadius(radius);
    d->unblurred = d->grid.picture().rect();
    // Lets the next advance() show the new radius even if no sweep arrives.
    d->updated = true;
}

int ZGraphicsHistogramWidget::displayMode() const
{
    return d->displayMode;
}

void ZGraphicsHistogramWidget::setDisplayMode(int mode)
{
    if (std::exchange(d->displayMode, mode) != mode)
        reset();
}

int ZGraphicsHistogramWidget::resolutionFactor() const
{
    return d->resolutionFactor;
}

void ZGraphicsHistogramWidget::setResolutionFactor(int factor)
{
    // The search leaves out the last factor, so its end is still a valid element: 3 becomes 4,
    // while 5 and 50 both become 10.
    const int rounded = *std::lower_bound(ResolutionFactors.begin(), ResolutionFactors.end() - 1, factor);
    if (std::exchange(d->resolutionFactor, rounded) != rounded)
        reset();
}

void ZGraphicsHistogramWidget::reset()
{
    if (!isProcessorReady())
        return;

    // First, because new labels can move the plotting rectangle.
    {
        const QScopedValueRollback<bool> resetting(d->resetting, true);
        syncFrequencyAxis();
    }
    d->drawnInView = false;
    d->above = {};
    d->sweepsMissingLevels = 0;
    d->missingAt.clear();
    // An empty size leaves a null picture; sweepFinished() then tries the reset again.
    d->grid.reset(d->gridSize(), backgroundBrushGraph());
    d->blurredPicture = d->grid.picture();
    d->unblurred = QRect();
    update(graphRect());
}

ZGraphicsHistogramWidget::LevelsAbove ZGraphicsHistogramWidget::levelsAbove() const
{
    return d->above;
}

ZGraphicsHistogramWidget::LevelsMissing ZGraphicsHistogramWidget::levelsMissing() const
{
    return {d->sweepsMissingLevels, QList<ZFrequency>(d->missingAt.cbegin(), d->missingAt.cend())};
}

int ZGraphicsHistogramWidget::sweepsToFade(bool steady) const
{
    // With the initial rates a single hit lifts an empty cell to 500 + 160 = 660. Its own sweep
    // drains it to 580, and eight more drains of 80 empty it. The fading of the colour afterwards
    // is not included.
    return ZHitGrid::sweepsToEmpty(d->usableRates(), d->displayMode == FilledMode, steady);
}

void ZGraphicsHistogramWidget::measureUnitChanged()
{
    updateSceneTitle();
    reset();
}

void ZGraphicsHistogramWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    // Comes first, so that the group holds only connections to the current processor.
    d->processorConnections.clear();
    if (current) {
        d->processorConnections
            << connect(current, &ZSweepProcessor::sweepFinished, this, &ZGraphicsHistogramWidget::sweepFinished)
            << connect(current, &ZSweepProcessor::boundaryChanged, this, &ZGraphicsHistogramWidget::reset)
            << connect(current, &ZSweepProcessor::boundaryChanged, this, &ZGraphicsHistogramWidget::updateSceneTitle)
            << connect(current, &ZSweepProcessor::sweepProfileChanged, this,
                       &ZGraphicsHistogramWidget::updateSceneTitle);
    }
    ZGraphicsRasterWidget::processorChanged(previous, current);
    updateSceneTitle();
    reset();
}

void ZGraphicsHistogramWidget::sweepFinished(ZSweep &sweep)
{
    if (!isProcessorReady() || dynamic() <= 0.0)
        return;

    // The size is compared and stored only for sweeps counted as points; in the line modes a
    // different number of values keeps the counters.
    const bool otherSize = d->countsAsPoints(sweep) && std::exchange(d->sweepSize, sweep.size()) != sweep.size();
    // The last reset may have come before the graph had a size, or the processor a device.
    if (otherSize || d->grid.size().isEmpty())
        reset();

    // Raising before draining is the order that sweepsToEmpty() assumes for its prediction.
    d->count(sweep);
    d->noteLevelsAbove(sweep);
    d->grid.drain(d->usableRates());
    if (hasView(*this))
        d->recolor(d->fadeStep());
    // Only after fadeStep() has read the time since the previous sweep.
    d->sinceLastSweep.restart();
    d->updated = true;
}

void ZGraphicsHistogramWidget::advance(int phase)
{
    // The phase is tested first, so that a call for another phase does not use up the flag.
    if (phase != AdvancePhase || !std::exchange(d->updated, false))
        return;

    if (!hasView(*this)) {
        d->recolor(NoFading);
        // Any change has the whole picture blurred in one piece here, so the result does not
        // depend on the bounds of the changes.
        if (!d->unblurred.isEmpty())
            d->unblurred = d->grid.picture().rect();
    }
    d->blurChanges();
    update(graphRect());
}

void ZGraphicsHistogramWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);

    const QImage &picture = d->isBlurred() ? d->blurredPicture : d->grid.picture();
    const QRectF inside = graphRect().adjusted(1, 1, -1, -1);
    if (picture.isNull() || inside.isEmpty())
        return;
    // Reports render without a widget.
    d->drawnInView = d->drawnInView || widget;

    const QPainter::CompositionMode mode = painter->compositionMode();
    // Transparent cells replace what lies beneath them instead of letting it show through. The
    // former mode is restored for whatever is painted next.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(inside, picture);
    painter->setCompositionMode(mode);
}

#include "moc_zgraphicshistogramwidget.cpp"
