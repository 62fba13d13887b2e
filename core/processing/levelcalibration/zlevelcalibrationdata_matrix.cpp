/*
 * Builds a matrix of level corrections from measured pairs and gain tables and applies it to
 * measured values. update() computes it row by row, the fills extend set cells along the rows, and
 * offset() and updateValue() read the result. Everything depends on one optional matrix: while
 * there is none, updates and fills do nothing and corrections are 0. A shared revision tells a
 * running update() that its work is outdated.
 */
#include "core/processing/levelcalibration/zlevelcalibrationdata_p.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

using Pair = ZLevelCalibrationData::CalibrationReference;

/// A pair says nothing about levels this many decibels or more from what it measured.
constexpr int PairReach = 50;
constexpr int MaxEventMsPerRow = 200;

QList<Pair> pairsInDbm(QList<Pair> pairs)
{
    for (Pair &pair : pairs) {
        pair.measurement = ZLevelCalibrationDataPrivate::inDbm(pair.measurement);
        pair.reference = ZLevelCalibrationDataPrivate::inDbm(pair.reference);
    }
    return pairs;
}

/// For each column the error of the pair that measured the nearest level; of two as near, the earlier one.
ZLevelMatrix::Offsets offsetsFromPairs(const QList<Pair> &pairs, const ZFrequency &frequency)
{
    ZLevelMatrix::Offsets offsets = {};
    std::array<double, ZLevelMatrix::ColumnCount> nearest;
    // Starting at the reach makes the strict comparison below do two jobs: a level exactly 50 dB
    // away is refused, and a later pair at an equal distance does not replace the earlier one. A
    // column that no pair reaches keeps an error of 0.
    nearest.fill(PairReach);

    for (const Pair &pair : pairs) {
        if (!pair.measurement.covers(frequency) || !pair.reference.covers(frequency))
            continue;
        const double measured = pair.measurement.valueForFrequency(frequency);
        const double error = pair.reference.valueForFrequency(frequency) - measured;
        // Between the sections of a limit there is no value to compare with.
        if (!std::isfinite(error))
            continue;

        const int lastColumn = std::min(pair.highestColumn + PairReach, ZLevelMatrix::ColumnCount - 1);
        for (int column = std::max(pair.lowestColumn - PairReach, 0); column <= lastColumn; ++column) {
            const double distance = std::abs(ZLevelCalibrationData::valValue(column) - measured);
            if (distance < nearest[column]) {
                nearest[column] = distance;
                offsets[column] = static_cast<float>(error);
            }
        }
    }
    return offsets;
}

ZLevelMatrix::Offsets computeRow(const QList<Pair> &pairs, const QList<ZCalibrationData> &tables,
                                 const ZFrequency &frequency)
{
    ZLevelMatrix::Offsets offsets = offsetsFromPairs(pairs, frequency);
    for (const ZCalibrationData &table : tables) {
        const double gain = table.valueAt(frequency, true);
        for (float &offset : offsets)
            offset = static_cast<float>(offset + gain);
    }
    return offsets;
}

} // namespace

// With rows 80 to 900 covered, 0 and RowCount give 80 up to 901, because the end is exclusive.
// While highestRow still has its initial value, this asks for one row too many, which the
// constructor of Rows cuts off.
ZLevelMatrix::Rows ZLevelCalibrationDataPrivate::rowsInUse(qint64 from, qint64 to) const
{
    return {from == 0 ? lowestRow : from, to == ZLevelMatrix::RowCount ? highestRow + 1 : to};
}

// A repeated direction or a combination already noted changes nothing, so replaying the stored
// mode through fill() leaves it as it was. Down and then up notes FillDown first and
// FillDownThenUp after it.
void ZLevelCalibrationDataPrivate::recordFill(ZLevelCalibrationData::FillMode direction,
                                              ZLevelCalibrationData::FillMode opposite,
                                              ZLevelCalibrationData::FillMode combined)
{
    if (fillMode == ZLevelCalibrationData::NoFill)
        fillMode = direction;
    else if (fillMode == opposite)
        fillMode = combined;
}

bool ZLevelCalibrationData::init()
{
    d->matrix.emplace();
    d->invalidate();
    return true;
}

void ZLevelCalibrationData::purge()
{
    if (!d->matrix)
        return;
    d->matrix.reset();
    d->invalidate();
}

void ZLevelCalibrationData::clearMatrix(qint64 from, qint64 to)
{
    if (!d->matrix)
        return;
    d->matrix->clear({from, to});
    d->invalidate();
}

void ZLevelCalibrationData::update(qint64 from, qint64 to)
{
    if (!d->matrix)
        return;

    const ZLevelMatrix::Rows rows = d->rowsInUse(from, to);
    const QList<Pair> pairs = pairsInDbm(d->pairs);
    // Taking a new revision also stops an update() already running further up the stack, when a
    // slot or an event starts this one. The pointer is tested first, since self->d cannot be read
    // once the object is deleted.
    const auto abandoned = [self = QPointer(this), revision = ++d->revision] {
        return !self || self->d->revision != revision;
    };

    d->matrix->clear(rows);
    setCurrent(false);
    for (qint64 row = rows.from; row < rows.to && !abandoned(); ++row) {
        emit updatingFrequency(freqValue(row), freqValue(rows.from), freqValue(rows.to));
        // A slot may have purged the matrix or deleted this object, so the matrix may be touched
        // only after this second test.
        if (abandoned())
            return;
        d->matrix->setRow(row, computeRow(pairs, d->tables, freqValue(row)));
        // Lets timers and queued calls run between rows; the loop condition then finds out whether
        // one of them outdated the work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, MaxEventMsPerRow);
    }
    if (!abandoned())
        setCurrent(true);
}

ZLevelCalibrationData::FillMode ZLevelCalibrationData::fillMode() const
{
    return d->fillMode;
}

void ZLevelCalibrationData::fill(qint64 from, qint64 to, FillMode mode)
{
    // The order decides what a gap gets. With empty, 2 dB, empty, 4 dB, empty from low to high,
    // down first puts 4 dB into the middle cell and up first puts 2 dB; the outer cells become 2
    // and 4 dB either way.
    switch (mode == StoredFill ? d->fillMode : mode) {
    case FillDown:
        fillDown(from, to);
        break;
    case FillUp:
        fillUp(from, to);
        break;
    case FillDownThenUp:
        fillDown(from, to);
        fillUp(from, to);
        break;
    case FillUpThenDown:
        fillUp(from, to);
        fillDown(from, to);
        break;
    case NoFill:
    case StoredFill:
        break;
    }
}

void ZLevelCalibrationData::fillDown(qint64 from, qint64 to)
{
    if (!d->matrix)
        return;
    d->matrix->fillDown({from, to});
    d->recordFill(FillDown, FillUp, FillUpThenDown);
}

void ZLevelCalibrationData::fillUp(qint64 from, qint64 to)
{
    if (!d->matrix)
        return;
    d->matrix->fillUp({from, to});
    d->recordFill(FillUp, FillDown, FillDownThenUp);
}

float ZLevelCalibrationData::offset(const ZFrequency &frequency, double level) const
{
    return d->matrix && !std::isnan(level) ? d->matrix->offset(freqKey(frequency), valKey(level)) : 0.0f;
}

float ZLevelCalibrationData::updateValue(ZMeasurementValue &value) const
{
    if (!d->matrix || value.frequency < freqValue(d->lowestRow) || value.frequency > freqValue(d->highestRow))
        return 0.0f;

    const ZMeasurementValue level = value.convertTo(ZUnit::Dbm);
    if (std::isnan(level.value))
        return 0.0f;

    const qint64 row = freqKey(value.frequency);
    const int column = valKey(level.value);
    const float below = d->matrix->offset(row, column);
    const float above = d->matrix->offset(row + 1, column);
    // Rows lie 1 MHz apart, so the distance in megahertz is the weight of the next row: 2 dB and 3
    // dB at a fraction of 0.25 give 2.25 dB.
    const double fraction = (value.frequency - freqValue(row)).floatValue(ZFrequency::MHz);
    const auto correction = static_cast<float>(below + (above - below) * fraction);
    if (correction == 0.0f)
        return 0.0f;

    // The way back uses the antenna gain of the way there, or the value would be off by that gain.
    const double corrected = (level + correction).convertTo(value.unit).value;
    if (!std::isnan(corrected))
        value.value = corrected;
    return correction;
}
