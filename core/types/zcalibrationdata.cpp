/*
 * Keeps a table of gains ordered by frequency, with a label and a type, in a block that copies
 * share until one of them is changed. createTrace() and add() both read between the points through
 * valueAt(), so sweep and sum follow the same straight lines.
 */
#include "core/types/zcalibrationdata.h"

#include <QSharedData>

#include <iterator>
#include <limits>

namespace {

// As begin() of an empty table this lies above the 0 Hz of end(), so the lowest begin() of several
// tables ignores the empty ones.
constexpr ZFrequency HighestFrequency(std::numeric_limits<qint64>::max(), ZFrequency::Hz);
constexpr ZFrequency FinestTraceStep(2, ZFrequency::Hz);

} // namespace

class ZCalibrationDataPrivate : public QSharedData
{
public:
    ZCalibrationData::LevelMap level;
    QString label;
    ZCalibrationData::CalibrationType type = ZCalibrationData::NoType;
};

ZCalibrationData::ZCalibrationData()
    : d(new ZCalibrationDataPrivate)
{
}

// Defaulted here because the header only declares ZCalibrationDataPrivate, which the shared
// pointer must know to copy or delete it.
ZCalibrationData::ZCalibrationData(const ZCalibrationData &other) = default;
ZCalibrationData &ZCalibrationData::operator=(const ZCalibrationData &other) = default;
ZCalibrationData::~ZCalibrationData() = default;

bool ZCalibrationData::operator==(const ZCalibrationData &other) const
{
    return d->label == other.d->label;
}

const QString &ZCalibrationData::label() const
{
    return d->label;
}

void ZCalibrationData::setLabel(const QString &label)
{
    d->label = label;
}

ZCalibrationData::CalibrationType ZCalibrationData::type() const
{
    return d->type;
}

void ZCalibrationData::setType(CalibrationType type)
{
    d->type = type;
}

const ZCalibrationData::LevelMap &ZCalibrationData::level() const
{
    return d->level;
}

void ZCalibrationData::setLevel(const LevelMap &level)
{
    d->level = level;
}

void ZCalibrationData::addLevel(ZFrequency frequency, double gain)
{
    d->level.insert(frequency, gain);
}

void ZCalibrationData::removeLevel(ZFrequency frequency)
{
    d->level.remove(frequency);
}

ZFrequency ZCalibrationData::begin() const
{
    return d->level.isEmpty() ? HighestFrequency : d->level.firstKey();
}

ZFrequency ZCalibrationData::end() const
{
    return d->level.isEmpty() ? ZFrequency() : d->level.lastKey();
}

double ZCalibrationData::valueAt(const ZFrequency &frequency, bool interpolate) const
{
    const auto above = d->level.lowerBound(frequency);
    if (above == d->level.end())
        return 0.0;
    if (above.key() == frequency)
        return above.value();
    if (above == d->level.begin())
        return 0.0;

    // The returns above leave a point on either side, so std::prev() stays inside the map and the
    // span is not 0.
    const auto below = std::prev(above);
    const ZFrequency distance = frequency - below.key();
    if (!interpolate)
        return distance <= above.key() - frequency ? below.value() : above.value();
    const ZFrequency span = above.key() - below.key();
    // Between 2 dB at 100 MHz and 6 dB at 200 MHz, 125 MHz gives 2 + 4 * 25 / 100 = 3 dB.
    return below.value() + (above.value() - below.value()) * distance.floatValue() / span.floatValue();
}

ZSweep ZCalibrationData::createTrace(int points) const
{
    ZSweep trace(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    for (auto point = d->level.begin(); point != d->level.end(); ++point)
        trace.append(ZMeasurementValue(point.value(), ZUnit::Dbm, point.key()));

    // Halves the steps until each spans at least 2 Hz: for a few points over 100 Hz, 100 steps of
    // 1 Hz become 50 of 2 Hz. A table of one point or none never gets there and stays without a
    // grid.
    for (int steps = points; steps > d->level.size(); steps /= 2) {
        const ZFrequency step = (end() - begin()) / steps;
        if (step < FinestTraceStep)
            continue;
        for (ZFrequency frequency = begin() + step; frequency < end(); frequency += step)
            trace.append(ZMeasurementValue(valueAt(frequency, true), ZUnit::Dbm, frequency));
        // The grid was appended after the table's own points.
        trace.sort();
        break;
    }
    return trace;
}

ZCalibrationData ZCalibrationData::add(const ZCalibrationData &other) const
{
    ZCalibrationData sum = *this;
    sum.setLabel(QStringLiteral("%1 (with %2)").arg(label(), other.label()));
    // At the points of one table alone the sum would lose the bends of the other between them.
    for (auto point = d->level.begin(); point != d->level.end(); ++point)
        sum.addLevel(point.key(), point.value() + other.valueAt(point.key(), true));
    // Both loops read the source tables, not the sum, so a frequency in both is written twice with
    // the same value.
    for (auto point = other.d->level.begin(); point != other.d->level.end(); ++point)
        sum.addLevel(point.key(), valueAt(point.key(), true) + point.value());
    return sum;
}
