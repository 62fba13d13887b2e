/*
 * Holds the sweep pairs and calibration tables that a level correction is computed from, and
 * tracks which matrix rows they cover and whether the matrix still matches them. Changes to pairs
 * and tables end in componentsChanged(), which derives the covered rows from the boundaries stored
 * in each pair and the ends of each table, then marks the matrix as stale. A pair therefore needs
 * updateBoundaries() before that call. The static key functions translate between frequencies and
 * rows, and between levels and columns.
 */
#include "core/processing/levelcalibration/zlevelcalibrationdata_p.h"

#include "core/processing/limits/zlimit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half the height of a matrix row, so a sampled limit has two points per megahertz.
constexpr ZFrequency LimitSamplingStep(500, ZFrequency::kHz);

} // namespace

ZSweep ZLevelCalibrationDataPrivate::inDbm(const ZSweep &sweep)
{
    const auto isDbm = [](const ZMeasurementValue &point) { return point.unit == ZUnit::Dbm; };
    // An empty sweep also passes this test and comes back unchanged.
    if (std::all_of(sweep.cbegin(), sweep.cend(), isDbm))
        return sweep;

    ZSweep converted(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    converted.reserve(sweep.size());
    for (const ZMeasurementValue &point : sweep)
        converted.append(point.convertTo(ZUnit::Dbm));
    return converted;
}

void ZLevelCalibrationDataPrivate::replaceSweep(int index, ZSweep Pair::*member, const ZSweep &sweep)
{
    // The index is tested first because at() requires a valid one. An equal sweep returns early,
    // so the matrix stays current.
    if (!isPairIndex(index) || pairs.at(index).*member == sweep)
        return;

    Pair &pair = pairs[index];
    pair.*member = sweep;
    ZLevelCalibrationData::updateBoundaries(pair);
    componentsChanged();
}

// Pairs on rows 100 to 200 and a table on 50 to 150 give 50 and 200.
void ZLevelCalibrationDataPrivate::componentsChanged()
{
    constexpr qint64 NoRow = std::numeric_limits<qint64>::max();
    qint64 lowest = NoRow;
    qint64 highest = 0;
    const auto cover = [&](qint64 first, qint64 last) {
        lowest = std::min(lowest, first);
        highest = std::max(highest, last);
    };

    for (const Pair &pair : qAsConst(pairs)) {
        if (pair.hasRows())
            cover(pair.firstRow, pair.lastRow);
    }
    for (const ZCalibrationData &table : qAsConst(tables)) {
        if (!table.level().isEmpty())
            cover(ZLevelCalibrationData::freqKey(table.begin()), ZLevelCalibrationData::freqKey(table.end()));
    }

    lowestRow = lowest == NoRow ? 0 : lowest;
    // Here 0 doubles as the mark for nothing found, so components that reach only row 0 also give
    // RowCount.
    highestRow = highest == 0 ? ZLevelMatrix::RowCount : highest;
    invalidate();
}

void ZLevelCalibrationDataPrivate::invalidate()
{
    // Counts changes even when the matrix is already stale, where setCurrent() returns without a
    // signal.
    ++revision;
    q->setCurrent(false);
}

ZLevelCalibrationData::ZLevelCalibrationData(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZLevelCalibrationDataPrivate>(this))
{
}

ZLevelCalibrationData::~ZLevelCalibrationData()
{
    purge();
}

qint64 ZLevelCalibrationData::freqKey(const ZFrequency &frequency)
{
    return frequency.intValue(ZFrequency::MHz);
}

ZFrequency ZLevelCalibrationData::freqValue(qint64 row)
{
    return {row, ZFrequency::MHz};
}

int ZLevelCalibrationData::valKey(double level)
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(level))
        return 0;

    // Not std::floor: stored matrices have a whole negative level in the column below its own.
    const double column = std::trunc(level) - (level < 0.0 ? 1 : 0) - ZLevelMatrix::FirstColumnLevel;
    // Clamping before the cast keeps infinite and huge levels within the range of int.
    return static_cast<int>(std::clamp<double>(column, 0, ZLevelMatrix::ColumnCount - 1));
}

// Undoes valKey() only down to the column: 3.7 comes back as 3, -3.7 as -4, and so does a whole
// -3.
double ZLevelCalibrationData::valValue(int column)
{
    return double(column) + ZLevelMatrix::FirstColumnLevel;
}

void ZLevelCalibrationData::updateBoundaries(CalibrationReference &pair)
{
    const ZSweep &measurement = pair.measurement;
    const ZSweep &reference = pair.reference;
    if (measurement.isEmpty() || reference.isEmpty()) {
        pair.firstRow = 0;
        // An end before the start makes hasRows() false.
        pair.lastRow = -1;
    } else {
        // The later start and the earlier end bound the overlap: 100 to 300 MHz against 200 to 500
        // MHz gives rows 200 to 300. Sweeps that lie apart give a reversed range.
        pair.firstRow = freqKey(std::max(measurement.first().frequency, reference.first().frequency));
        pair.lastRow = freqKey(std::min(measurement.last().frequency, reference.last().frequency));
    }

    const ZSweep levels = ZLevelCalibrationDataPrivate::inDbm(measurement);
    pair.lowestColumn = valKey(levels.minimum().value);
    pair.highestColumn = valKey(levels.maximum().value);
}

QString ZLevelCalibrationData::name() const
{
    return d->name;
}

void ZLevelCalibrationData::resetName()
{
    d->name.clear();
}

void ZLevelCalibrationData::setParameters(int sampleTime, const ZFrequency &rbw, const ZFrequency &span,
                                          int samplePoints)
{
    // The matrix does not depend on these, so it stays current.
    d->parameters = {sampleTime, rbw, span, samplePoints};
}

int ZLevelCalibrationData::sampleTime() const
{
    return d->parameters.sampleTime;
}

ZFrequency ZLevelCalibrationData::rbw() const
{
    return d->parameters.rbw;
}

ZFrequency ZLevelCalibrationData::span() const
{
    return d->parameters.span;
}

int ZLevelCalibrationData::samplePoints() const
{
    return d->parameters.samplePoints;
}

bool ZLevelCalibrationData::isCurrent() const
{
    return d->current;
}

void ZLevelCalibrationData::setCurrent(bool current)
{
    if (d->current == current)
        return;
    // Stored before the signal, so that slots calling isCurrent() see the new state.
    d->current = current;
    emit stateChanged(current);
}

void ZLevelCalibrationData::clearAll()
{
    d->tables.clear();
    d->pairs.clear();
    d->fillMode = NoFill;
    if (d->matrix)
        d->matrix->clear({0, MAX_FREQ_INDEX});
    d->componentsChanged();
    // Must follow componentsChanged(), which has just cleared the flag; an empty matrix matches
    // empty components.
    setCurrent(true);
}

QList<ZLevelCalibrationData::CalibrationReference> ZLevelCalibrationData::referenceData() const
{
    return d->pairs;
}

void ZLevelCalibrationData::addSweepPair(const ZSweep &measurement, const ZSweep &reference)
{
    CalibrationReference pair{measurement, reference};
    updateBoundaries(pair);
    d->pairs.append(pair);
    d->componentsChanged();
}

void ZLevelCalibrationData::addSweepPair(const ZSweep &measurement, const ZLimit &limit)
{
    addSweepPair(measurement, limit.generateSweepInterpolation(LimitSamplingStep));
}

void ZLevelCalibrationData::replaceReferenceData(int index, const ZSweep &sweep)
{
    d->replaceSweep(index, &CalibrationReference::reference, sweep);
}

void ZLevelCalibrationData::replaceMeasurementData(int index, const ZSweep &sweep)
{
    d->replaceSweep(index, &CalibrationReference::measurement, sweep);
}

void ZLevelCalibrationData::removeReferenceData(int index)
{
    if (!d->isPairIndex(index))
        return;
    // Later pairs move down by one, so indexes held by a caller shift.
    d->pairs.removeAt(index);
    d->componentsChanged();
}

void ZLevelCalibrationData::clearReferenceData()
{
    d->pairs.clear();
    d->componentsChanged();
}

void ZLevelCalibrationData::addCalibrationData(const ZCalibrationData &table)
{
    d->tables.append(table);
    d->componentsChanged();
}

void ZLevelCalibrationData::clearCaldata()
{
    d->tables.clear();
    d->componentsChanged();
}

qint64 ZLevelCalibrationData::findMinFrequencyIndex() const
{
    return d->lowestRow;
}

qint64 ZLevelCalibrationData::findMaxFrequencyIndex() const
{
    return d->highestRow;
}

#include "moc_zlevelcalibrationdata.cpp"
