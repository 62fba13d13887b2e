/*
 * Holds one measured value for each display column and renews the columns that a changed stretch
 * of a sweep touches. update() limits the range, then copies value by value when the counts match
 * or calls reduce() when there are more values than columns. reduce() relies on those checks: it
 * needs a valid range and at least one column.
 */
#include "data/zdisplayvaluecache.h"

#include <QVector>

#include <algorithm>
#include <cmath>

class ZDisplayValueCachePrivate
{
public:
    void reduce(const ZSweep::Points &values, int first, int last);

    QVector<ZMeasurementValue> points;
    ZMeasurementValue outside; ///< What an index outside the points refers to.
};

// With 10 values on 4 columns the ratio is 0.4, so value 4 falls on column 1 (1.6). Renewing that
// value alone starts again at index int(1 / 0.4) = 2, so the column's earlier values still count.
// Values after last are left out, even those on the same column.
void ZDisplayValueCachePrivate::reduce(const ZSweep::Points &values, int first, int last)
{
    static constexpr ZMeasurementValue unset;
    const double ratio = double(points.size()) / values.size();
    const auto columnOf = [ratio](int index) { return int(index * ratio); };

    ZMeasurementValue *const columns = points.data();
    for (int column = columnOf(first), lastColumn = columnOf(last); column <= lastColumn; ++column) {
        const ZMeasurementValue *strongest = &unset;
        for (int index = int(column / ratio); index <= last && columnOf(index) <= column; ++index) {
            const ZMeasurementValue &value = values.at(index);
            if (ZDisplayValueCache::replaces(value, *strongest))
                strongest = &value;
        }
        columns[column] = *strongest;
    }
}

ZDisplayValueCache::ZDisplayValueCache(QObject *parent)
    : ZDisplayValueCache(0, parent)
{
}

ZDisplayValueCache::ZDisplayValueCache(int count, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZDisplayValueCachePrivate>())
{
    resize(count);
}

ZDisplayValueCache::~ZDisplayValueCache() = default;

void ZDisplayValueCache::resize(int count)
{
    d->points.resize(std::max(count, 0));
}

int ZDisplayValueCache::count() const
{
    return d->points.size();
}

ZSweep::Points ZDisplayValueCache::data() const
{
    return d->points;
}

const ZMeasurementValue &ZDisplayValueCache::at(int index) const
{
    return (*this)[index];
}

ZMeasurementValue &ZDisplayValueCache::operator[](int index) const
{
    if (index >= 0 && index < count())
        return d->points[index];
    // Reset at each call, so that what a caller wrote through an earlier reference does not show
    // up as a value.
    d->outside = {};
    return d->outside;
}

bool ZDisplayValueCache::isStepEven(const ZSweep::Points &values)
{
    constexpr double ToleratedShareOfStep = 0.25;
    const int count = values.size();
    // The first and last values define the step, so fewer than three leave nothing to compare.
    if (count < 3)
        return true;
    const double start = values.first().frequency.floatValue();
    const double step = (values.last().frequency.floatValue() - start) / (count - 1);
    const double tolerance = std::abs(step) * ToleratedShareOfStep;
    for (int i = 1; i < count - 1; ++i) {
        // For 100 to 140 in five values the step is 10 and the tolerance 2.5: the third may be 122
        // but not 123. The negated comparison also rejects NaN.
        if (!(std::abs(values.at(i).frequency.floatValue() - (start + i * step)) <= tolerance))
            return false;
    }
    return true;
}

void ZDisplayValueCache::update(const ZSweep::Points &values, int first, int last)
{
    first = std::max(first, 0);
    // An empty sweep gives -1 here, and the next check returns.
    last = std::min(last, values.size() - 1);
    if (first > last || d->points.isEmpty())
        return;

    if (values.size() > count())
        d->reduce(values, first, last);
    else if (values.size() == count())
        std::copy(values.begin() + first, values.begin() + last + 1, d->points.begin() + first);
}

#include "moc_zdisplayvaluecache.cpp"
