#include "graphics/scene/zgraphicslayoutscene.h"

#include "graphics/scene/zgraphicsrasterwidget.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsProxyWidget>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr QRectF InitialSceneRect(0, 0, 320, 240);

/// The range that is shown above the zero level when there are no data.
constexpr double RangeWithoutData = 100.0;
/// A prefix is chosen that leaves the largest level at least this number.
constexpr double SmallestScaledLevel = 10.0;
/// Linear levels that differ by more than this factor are shown from 0.
constexpr double RatioShownFromZero = 5.0;

// The room around the data, and how far they may stray before the axis follows, in margins of a fifth of their range.
constexpr double MarginFraction = 0.2;
constexpr double MarginsAbove = 7.0;
constexpr double MostMarginsBelow = 2.0;
constexpr double MostMarginsAbove = 10.0;

/// The levels that the axis has to show.
struct Levels
{
    double low;
    double high;
    bool singleValue;

    double margin() const { return (high - low) * MarginFraction; }
};

Levels scaledBy(const emsi_unit &prefix, Levels levels)
{
    levels.low = double(levels.low / prefix.scale);
    levels.high = double(levels.high / prefix.scale);
    if (levels.high < 0.0)
        levels.high = 0.0;
    else if (levels.low >= 0.0 && (levels.singleValue || levels.high > levels.low * RatioShownFromZero))
        levels.low = 0.0;
    return levels;
}

/// Whether \a level is \a whole but for the rounding of the arithmetic: a fifth of a range is seldom exact in binary.
bool isRoundingOf(double level, double whole)
{
    constexpr double Tolerance = 1e-12;
    return std::abs(level - whole) <= Tolerance * std::max(std::abs(whole), 1.0);
}

double wholeBelow(double level)
{
    const double nearest = std::round(level);
    return isRoundingOf(level, nearest) ? nearest : std::floor(level);
}

double wholeAbove(double level)
{
    const double nearest = std::round(level);
    return isRoundingOf(level, nearest) ? nearest : std::ceil(level);
}

/// Nothing when the present \a reference will do.
std::optional<double> referenceFor(const Levels &levels, double reference, bool force)
{
    const bool fits = levels.low > reference && levels.low <= reference + MostMarginsBelow * levels.margin();
    if (fits && levels.low != 0.0 && !force)
        return std::nullopt;
    const double bottom = wholeBelow(levels.low - levels.margin());
    return levels.low >= 0.0 ? std::max(0.0, bottom) : bottom;
}

/// Nothing when the present \a dynamic will do.
std::optional<double> dynamicFor(const Levels &levels, double reference, double dynamic, bool force)
{
    const double top = reference + dynamic;
    const bool fits = levels.high < top && levels.high >= top - MostMarginsAbove * levels.margin();
    if (fits && !force)
        return std::nullopt;
    const double height = levels.high - reference;
    return wholeAbove(levels.singleValue ? 2 * std::abs(height) : height + MarginsAbove * levels.margin());
}

bool isLinear(const emu_entry *unit)
{
    return unit && unit->isLinear();
}

/// Gives \a box a horizontal layout without any gaps.
QGraphicsLinearLayout *layOutTightly(QGraphicsWidget *box)
{
    auto *layout = new QGraphicsLinearLayout(Qt::Horizontal, box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

/// The items belong to the scene.
class ZGraphicsLayoutScenePrivate
{
public:
    QGraphicsWidget *layoutWidget = new QGraphicsWidget;
    QGraphicsLinearLayout *mainLayout = layOutTightly(layoutWidget);
    QGraphicsWidget *graphBox = new QGraphicsWidget(layoutWidget);
    QGraphicsLinearLayout *graphLayout = layOutTightly(graphBox);
    QGraphicsProxyWidget *scrollBarProxy = new QGraphicsProxyWidget(graphBox);
    QPointer<ZGraphicsRasterWidget> rasterWidget;

    /// A layout waits for the event loop, but reports render a scene straight after they have set it up.
    void layOutNow() const
    {
        graphLayout->invalidate();
        mainLayout->invalidate();
        mainLayout->activate();
        graphLayout->activate();
    }
};

ZGraphicsLayoutScene::ZGraphicsLayoutScene(QObject *parent)
    : ZGraphicsScene(parent)
    , d(std::make_unique<ZGraphicsLayoutScenePrivate>())
{
    connect(this, &QGraphicsScene::sceneRectChanged, this, &ZGraphicsLayoutScene::sceneRectChanged);
    connect(d->scrollBarProxy, &QGraphicsObject::visibleChanged, this, [this] { d->layOutNow(); });
    setSceneRect(InitialSceneRect);
    addItem(d->layoutWidget);
}

ZGraphicsLayoutScene::~ZGraphicsLayoutScene()
{
    // The items outlive this part of the scene.
    d->scrollBarProxy->disconnect(this);
}

void ZGraphicsLayoutScene::setup(ZGraphicsRasterWidget *widget)
{
    d->mainLayout->removeItem(d->graphBox);
    while (d->graphLayout->count() > 0)
        d->graphLayout->removeAt(0);

    d->rasterWidget = widget;
    d->scrollBarProxy->setWidget(widget->scrollBar());
    d->graphLayout->addItem(d->scrollBarProxy);
    d->graphLayout->addItem(widget);
    d->mainLayout->addItem(d->graphBox);
    d->layOutNow();
}

ZGraphicsRasterWidget *ZGraphicsLayoutScene::rasterWidget() const
{
    return d->rasterWidget;
}

QGraphicsLinearLayout *ZGraphicsLayoutScene::layout() const
{
    return d->mainLayout;
}

QGraphicsWidget *ZGraphicsLayoutScene::layoutWidget() const
{
    return d->layoutWidget;
}

void ZGraphicsLayoutScene::sceneRectChanged(const QRectF &rect)
{
    d->layoutWidget->setGeometry(QRectF(QPointF(), rect.size()));
}

void ZGraphicsLayoutScene::forwardSettingsTo(ZGraphicsWidget *widget)
{
    connect(this, &ZGraphicsScene::referenceChanged, widget, &ZGraphicsWidget::setReference);
    connect(this, &ZGraphicsScene::dynamicChanged, widget, &ZGraphicsWidget::setDynamic);
    connect(this, &ZGraphicsScene::noiseChanged, widget, &ZGraphicsWidget::setNoise);
    connect(this, &ZGraphicsScene::measureUnitChanged, widget, &ZGraphicsWidget::setMeasureUnit);
    connect(this, &ZGraphicsScene::unitScalingChanged, widget, &ZGraphicsWidget::setUnitScaling);
    connect(this, &ZGraphicsScene::freqLogScalingChanged, widget, &ZGraphicsWidget::setFrequencyScalingLogarithmic);
    connect(this, qOverload<ZSweepProcessor *>(&ZGraphicsScene::processorChanged), widget,
            [this, widget](ZSweepProcessor *processor) {
                widget->setProcessor(processor);
                // The widget has measured the new noise level against the zero level of its former processor.
                widget->setNoise(noise());
            });
}

ZLevelRange ZGraphicsLayoutScene::emptyLevelRange() const
{
    return {ZLevelRange::NoData, isLinear(measureUnit()) ? 0.0 : noise()};
}

void ZGraphicsLayoutScene::includeShownLevels(ZLevelRange &range, const ZSweep::Points &points) const
{
    const bool zoomed = d->rasterWidget && d->rasterWidget->isZoomed();
    const ZFrequencyMapping shown = zoomed ? d->rasterWidget->graphMapping() : ZFrequencyMapping();
    const ZFrequency first = shown.frequencyAt(0.0);
    const ZFrequency last = shown.frequencyAt(shown.width());
    const emu_entry *unit = measureUnit();
    const double noiseLevel = noise();

    for (const ZMeasurementValue &point : points) {
        if (zoomed && (point.frequency < first || point.frequency > last))
            continue;
        const double level = point.convertTo(unit).value;
        if (std::isfinite(level) && level >= noiseLevel)
            range.include(level);
    }
}

void ZGraphicsLayoutScene::adjustLevel(bool force)
{
    if (!isProcessorReady())
        return;

    ZLevelRange range = emptyLevelRange();
    includeShownLevels(range, processor()->trace(ZTrace::Current));
    // A sweep without a level, as one whose points were all lost, tells nothing of the levels to come: the window
    // that it would give, that of no data, would leave the strong signals of every later sweep above it. The
    // adjustment that the sweep was to make waits for one that holds a level. A locked scene asks its master.
    if (range.min == ZLevelRange::NoData && !force && !masterScene()) {
        setAutoAdjustOnce(true);
        return;
    }
    adjustLevelUsingMinMax(range.min, range.max, force);
    ZGraphicsScene::adjustLevel(true);
}

void ZGraphicsLayoutScene::adjustLevelUsingMinMax(double min, double max, bool force)
{
    if (!isProcessorReady())
        return;

    if (min == ZLevelRange::NoData) {
        min = processor()->displayZeroLevel();
        max = min + RangeWithoutData;
    }
    // A lone level, as a log of one second gives, is widened by 1 dB. In a linear unit 1 more of the unit would put a
    // level of microvolts on the floor of an axis of volts: it is widened by a third of itself and shown from 0, so
    // that it lies in the lower half of the axis, as a level of 3 V does below 8 V.
    const bool loneLinearLevel = min == max && max != 0.0 && isLinear(measureUnit());
    const double lonePadding = loneLinearLevel ? std::abs(max) / 3 : 1.0;
    Levels levels{std::min(min, max), min == max ? max + lonePadding : std::max(min, max),
                  loneLinearLevel || processor()->trace(ZTrace::Current).size() == 1};

    const double magnitude = std::max(std::abs(levels.low), std::abs(levels.high));
    if (!isLinear(measureUnit())) {
        setUnitScaling(nullptr);
    } else if (const emsi_unit *prefix = emsi_find_scale(magnitude, SmallestScaledLevel)) {
        levels = scaledBy(*prefix, levels);
        setUnitScaling(prefix);
    }

    if (const std::optional<double> bottom = referenceFor(levels, reference(), force))
        setReference(*bottom);
    if (const std::optional<double> height = dynamicFor(levels, reference(), dynamic(), force))
        setDynamic(*height);
}

void ZGraphicsLayoutScene::showLevels(double bottom, double top)
{
    const emsi_unit *prefix = nullptr;
    if (isLinear(measureUnit()))
        prefix = emsi_find_scale(std::max(std::abs(bottom), std::abs(top)), SmallestScaledLevel);
    setUnitScaling(prefix);
    const double scale = prefix ? double(prefix->scale) : 1.0;
    setReference(wholeBelow(bottom / scale));
    // The reference of a linear unit may have been raised to 0.
    setDynamic(wholeAbove(top / scale) - reference());
}

#include "moc_zgraphicslayoutscene.cpp"
