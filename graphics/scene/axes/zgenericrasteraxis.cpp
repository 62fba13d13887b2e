/*
 * Turns boundaries, a tick count and a scaling mode into ticks, and converts between values and
 * positions. A setter that affects the layout stores its value and calls updateItems(), which
 * gives the whole axis to layOutTicks(), makes an item of each result and passes the list to
 * replaceItems(). The logarithmic conversions take their scale from the virtual logarithmOf(), so
 * a subclass that overrides it changes both directions together.
 */
#include "graphics/scene/axes/zgenericrasteraxis.h"

#include "graphics/scene/axes/zticklayout_p.h"

#include <algorithm>
#include <cmath>
#include <utility>

ZGenericRasterAxis::ZGenericRasterAxis(Qt::Alignment alignment, QObject *parent)
    : QObject(parent)
    , m_alignment(alignment)
{
}

ZGenericRasterAxis::~ZGenericRasterAxis() = default;

void ZGenericRasterAxis::setBoundaries(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max) || max < min)
        return;
    if (min == m_lowerBoundary && max == m_upperBoundary)
        return;
    // Both ends are stored before the layout runs, as it is given the axis itself and not the two
    // numbers.
    m_lowerBoundary = min;
    m_upperBoundary = max;
    updateItems();
}

void ZGenericRasterAxis::setPrecision(int intervals)
{
    // Intervals are compared as ticks: 9 intervals match the initial count of 10 and lay nothing
    // out again.
    if (intervals < 1 || intervals + 1 == m_rasterCount)
        return;
    m_rasterCount = intervals + 1;
    updateItems();
}

void ZGenericRasterAxis::setDisplayPrecision(int decimals)
{
    if (std::exchange(m_displayPrecision, decimals) == decimals)
        return;
    // The present ticks are relabelled in place, so pointers to them stay good; later ones get the
    // number in createRasterItem().
    for (ZRasterItem *item : qAsConst(m_items))
        item->setDisplayPrecision(decimals);
    emit rasterChanged();
}

void ZGenericRasterAxis::setScalingMode(ScalingMode mode)
{
    if (std::exchange(m_scalingMode, mode) != mode)
        updateItems();
}

void ZGenericRasterAxis::setSmallestStep(double step)
{
    if (!std::isfinite(step) || step < 0.0 || step == m_smallestStep)
        return;
    m_smallestStep = step;
    updateItems();
}

void ZGenericRasterAxis::setLabel(const QString &label)
{
    // An empty text equals the null one, and must be stored all the same.
    if (std::exchange(m_label, label) != label)
        emit labelChanged(label);
}

void ZGenericRasterAxis::setDisplayRasterLines(bool enabled)
{
    if (std::exchange(m_displayRasterLines, enabled) != enabled)
        emit displayOptionsChanged();
}

void ZGenericRasterAxis::setRasterLinePen(const QPen &pen)
{
    if (std::exchange(m_rasterLinePen, pen) != pen)
        emit displayOptionsChanged();
}

void ZGenericRasterAxis::setRasterItemColor(const QColor &color)
{
    if (std::exchange(m_rasterItemColor, color) != color)
        emit displayOptionsChanged();
}

void ZGenericRasterAxis::setAutoScalingEnabled(bool enabled)
{
    m_autoScalingEnabled = enabled;
}

bool ZGenericRasterAxis::isMovingRaster() const
{
    return false;
}

QList<ZRasterItem *> ZGenericRasterAxis::items() const
{
    return m_items;
}

double ZGenericRasterAxis::valuePosition(double value) const
{
    // These two returns also settle equal boundaries: every number is then at or beyond one of
    // them, so the linear division never has a span of 0.
    if (value <= m_lowerBoundary)
        return 0.0;
    if (value >= m_upperBoundary)
        return Length;

    switch (m_scalingMode) {
    case LinearEqualScaling:
    case LinearDecadeScaling:
    case LinearCenteredScaling:
        return (value - m_lowerBoundary) / (m_upperBoundary - m_lowerBoundary) * Length;
    case LogEqualScaling:
    case LogDecadeScaling: {
        const double lower = logarithmOf(m_lowerBoundary);
        const double span = logarithmOf(m_upperBoundary) - lower;
        // Between 0 and 100 the lower logarithm is 0 and the span 2, so 10 lies at 0.5, while
        // 0.01, whose logarithm is -2, is clamped to 0. The span is 0 for boundaries such as -5
        // and 0, which both count as 1.
        return span > 0.0 ? std::clamp((logarithmOf(value) - lower) / span, 0.0, 1.0) * Length : 0.0;
    }
    }
    return Length / 2;
}

double ZGenericRasterAxis::valueAtPosition(double position) const
{
    if (position <= 0.0)
        return m_lowerBoundary;
    if (position >= Length)
        return m_upperBoundary;

    const double fraction = position / Length;
    switch (m_scalingMode) {
    case LinearEqualScaling:
    case LinearDecadeScaling:
    case LinearCenteredScaling:
        return m_lowerBoundary + fraction * (m_upperBoundary - m_lowerBoundary);
    case LogEqualScaling:
    case LogDecadeScaling: {
        const double lower = logarithmOf(m_lowerBoundary);
        // The inverse of valuePosition(): between 1 and 100, position 0.5 gives 10 to the power of
        // 1, which is 10.
        return std::pow(10.0, lower + fraction * (logarithmOf(m_upperBoundary) - lower));
    }
    }
    return 0.0;
}

double ZGenericRasterAxis::logarithmOf(double value) const
{
    return value > 0.0 ? std::log10(value) : 0.0;
}

double ZGenericRasterAxis::logarithmicStart() const
{
    return m_lowerBoundary >= 1.0 ? m_lowerBoundary : 0.0;
}

int ZGenericRasterAxis::neededDecimals(double value)
{
    // Whole thousandths make the remainders below exact tests: 2.5 becomes 2500, which 100 divides
    // but 1000 does not, so it needs one decimal; 0.125 becomes 125 and needs three.
    const double thousandths = std::floor(value * 1000.0 + 0.5);
    if (std::fmod(thousandths, 1000.0) == 0.0)
        return 0;
    if (std::fmod(thousandths, 100.0) == 0.0)
        return 1;
    return std::fmod(thousandths, 10.0) == 0.0 ? 2 : 3;
}

void ZGenericRasterAxis::updateItems()
{
    QList<ZRasterItem *> items;
    const QVector<ZTick> ticks = layOutTicks(*this, logarithmicStart());
    for (const ZTick &tick : ticks)
        items.append(createRasterItem(tick.position, tick.value));
    replaceItems(items);
}

ZRasterItem *ZGenericRasterAxis::createRasterItem(double position, double value)
{
    auto *item = new ZRasterItem(this);
    item->setDisplayPrecision(m_displayPrecision);
    item->setValue(value);
    item->setPosition(position);
    return item;
}

void ZGenericRasterAxis::replaceItems(const QList<ZRasterItem *> &items)
{
    // The new list is in place before the old ticks are deleted, and the signal comes last, so a
    // slot that calls items() gets live ticks. The list must not hold any of the old ones, as they
    // are all deleted here.
    qDeleteAll(std::exchange(m_items, items));
    emit rasterChanged();
}

void ZGenericRasterAxis::appendItem(ZRasterItem *item)
{
    m_items.append(item);
    emit rasterChanged();
}

#include "moc_zgenericrasteraxis.cpp"
