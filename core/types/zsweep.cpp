/*
 * Implements the sweep as a vector of points plus a separately shared block of attributes. The
 * points and the attributes detach independently, so changing an attribute of a copy does not copy
 * its points. Interpolation relies on rising frequency, which sort() establishes, while the search
 * for extremes works in any order.
 */
#include "core/types/zsweep.h"

#include "core/types/zsweep_p.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

template <typename Beyond>
ZMeasurementValue extremePoint(const ZSweep &sweep, double threshold, Beyond beyond)
{
    // Stays default-constructed when no point passes.
    ZMeasurementValue extreme;
    for (const ZMeasurementValue &point : sweep) {
        // An infinite level, as a damaged recording can hold, would stand above or below every level measured.
        if (std::isfinite(point.value) && beyond(point.value, threshold)
            && (point.frequency > ZFrequency() || ZSensor::isStatic(point.sensor))) {
            // The comparison is strict, so the first of equal points wins: with a threshold of
            // -170, levels of -90, -60 and -60 move it to -90 and then -60, and the last point no
            // longer passes.
            extreme = point;
            threshold = point.value;
        }
    }
    return extreme;
}

} // namespace

ZSweep::ZSweep()
    : d(new ZSweepPrivate)
{
}

// With the default count of -1, fill() adds nothing, but the group id and base level are still
// set.
ZSweep::ZSweep(int groupId, float baseLevel, int count, const ZFrequency &step, const ZFrequency &start)
    : ZSweep()
{
    d->groupId = groupId;
    d->baseLevel = baseLevel;
    fill(baseLevel, count, step, start);
}

ZSweep::ZSweep(const Points &points)
    : Points(points)
    , d(new ZSweepPrivate)
{
    d->baseLevel = TraceBaseLevel;
}

// Defaulted here and not in the header, because QSharedDataPointer needs the complete
// ZSweepPrivate to copy or delete it.
ZSweep::ZSweep(const ZSweep &other) = default;
ZSweep &ZSweep::operator=(const ZSweep &other) = default;
ZSweep::~ZSweep() = default;

int ZSweep::groupId() const
{
    return d->groupId;
}

void ZSweep::setGroupId(int groupId)
{
    // Access through the non-const pointer detaches the attributes first, so other copies keep
    // their group id. The other setters work the same way.
    d->groupId = groupId;
}

QDateTime ZSweep::startTime() const
{
    return d->startTime;
}

void ZSweep::setStartTime(const QDateTime &time)
{
    d->startTime = time;
}

QDateTime ZSweep::stopTime() const
{
    return d->stopTime;
}

void ZSweep::setStopTime(const QDateTime &time)
{
    d->stopTime = time;
}

double ZSweep::baseLevel() const
{
    return d->baseLevel;
}

void ZSweep::setBaseLevel(double level)
{
    d->baseLevel = level;
}

QString ZSweep::userData() const
{
    return d->userData;
}

void ZSweep::setUserData(const QString &text)
{
    d->userData = text;
}

ZGeoData ZSweep::geoData() const
{
    return d->geoData;
}

void ZSweep::setGeoData(const ZGeoData &record)
{
    // Whatever else an empty record may carry is dropped, as a default one is stored in its place.
    d->geoData = record.isEmpty() ? ZGeoData() : record;
}

void ZSweep::fill(float level, int count, const ZFrequency &step, const ZFrequency &start)
{
    if (count < 1)
        return;
    reserve(size() + count);
    // Read once, so that the points of one call share the same time stamp.
    const auto now = quint32(QDateTime::currentSecsSinceEpoch());
    for (int i = 0; i < count; ++i)
        append(ZMeasurementValue(level, ZUnit::Dbm, start + step * i, now));
}

QList<ZFrequency> ZSweep::frequenciesWithoutLevel() const
{
    QList<ZFrequency> frequencies;
    for (const ZMeasurementValue &point : *this) {
        if (!std::isfinite(point.value))
            frequencies.append(point.frequency);
    }
    // std::unique() removes only adjacent duplicates, so the list has to be sorted first.
    std::sort(frequencies.begin(), frequencies.end());
    frequencies.erase(std::unique(frequencies.begin(), frequencies.end()), frequencies.end());
    return frequencies;
}

void ZSweep::sort()
{
    // Most sweeps arrive sorted, and need not be detached.
    if (!std::is_sorted(cbegin(), cend(), frequencyLessThan))
        std::stable_sort(begin(), end(), frequencyLessThan);
}

ZMeasurementValue ZSweep::maximum() const
{
    return extremePoint(*this, d->baseLevel, std::greater<>());
}

ZMeasurementValue ZSweep::minimum() const
{
    // The search starts from a high threshold and works down: a base level of -170 gives 170, so
    // ordinary negative levels pass.
    return extremePoint(*this, std::abs(d->baseLevel), std::less<>());
}

double ZSweep::valueForFrequency(const ZFrequency &frequency) const
{
    if (!covers(frequency))
        return 0.0;

    // covers() has ruled out an empty sweep and a frequency beyond the last point, so this finds a
    // point that can be dereferenced.
    const auto above = std::partition_point(
        begin(), end(), [&frequency](const ZMeasurementValue &point) { return point.frequency < frequency; });
    if (above->frequency == frequency)
        return above->value;

    // A point before this one exists, since a frequency equal to the first point's has already
    // returned.
    const auto below = above - 1;
    const auto share = float((frequency - below->frequency) / (above->frequency - below->frequency));
    // Linear in the stored numbers, also for decibels: halfway between -80 and -60 the result is
    // -70.
    return below->value + (above->value - below->value) * share;
}

bool ZSweep::covers(const ZFrequency &frequency) const
{
    return !isEmpty() && first().frequency <= frequency && frequency <= last().frequency;
}

ZSweep &ZSweep::operator+=(double number)
{
    for (ZMeasurementValue &point : *this)
        point += number;
    return *this;
}

ZSweep &ZSweep::operator-=(double number)
{
    for (ZMeasurementValue &point : *this)
        point -= number;
    return *this;
}

ZSweep &ZSweep::operator*=(double number)
{
    for (ZMeasurementValue &point : *this)
        point *= number;
    return *this;
}

ZSweep &ZSweep::operator/=(double number)
{
    for (ZMeasurementValue &point : *this)
        point /= number;
    return *this;
}

ZSweep &ZSweep::operator+=(const ZSweep &other)
{
    // Points are paired by index, not by frequency, so both sweeps should use the same frequency
    // grid. With 3 points here and 5 in the other, three are added and two appended.
    const int paired = std::min(size(), other.size());
    for (int i = 0; i < paired; ++i)
        (*this)[i] += other.at(i);
    if (other.size() > paired) {
        setGroupId(other.groupId());
        append(other.mid(paired));
    }
    return *this;
}
