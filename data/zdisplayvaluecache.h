#pragma once

#include "core/types/zsweep.h"
#include "data/zdataglobal.h"

#include <QList>
#include <QObject>

#include <cmath>
#include <memory>

class ZDisplayValueCachePrivate;

/// Reduces a sweep to one point for each pixel column. Each point is the strongest of the values that fall on its
/// column, with that value's frequency, so that no peak is lost.
class ZDATA_EXPORT ZDisplayValueCache : public QObject
{
    Q_OBJECT

public:
    explicit ZDisplayValueCache(QObject *parent = nullptr);
    explicit ZDisplayValueCache(int count, QObject *parent = nullptr);
    ~ZDisplayValueCache() override;

    /// The first points stay as they are; new ones are unset.
    void resize(int count);
    int count() const;

    /// A copy of the points.
    ZSweep::Points data() const;
    /// An \a index outside the points gives an unset value, which is no part of the cache.
    const ZMeasurementValue &at(int index) const;
    ZMeasurementValue &operator[](int index) const;

    /// Renews the points on which the \a values from index \a first to \a last fall; the others stay. A value on the
    /// border of two columns can count for both. Does nothing when there are fewer values than points.
    void update(const ZSweep::Points &values, int first, int last);

    /// Whether the frequencies of \a values rise in one step, each within a quarter of it of where its place puts it,
    /// as an analyser sweeps them; the columns of update() are then those of their frequencies. A sweep that joins
    /// ranges of other steps is not.
    static bool isStepEven(const ZSweep::Points &values);

    /// Whether \a value is to stand for a column in place of \a kept, the strongest so far: it is higher, or \a kept
    /// is unset or has no level, which gives way to any value with one.
    static bool replaces(const ZMeasurementValue &value, const ZMeasurementValue &kept)
    {
        return value.value > kept.value || kept.isUnset() || std::isnan(kept.value);
    }

private:
    const std::unique_ptr<ZDisplayValueCachePrivate> d;
};
