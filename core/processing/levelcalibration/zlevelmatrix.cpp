/*
 * Keeps each offset as one signed byte that counts half decibels, and saves and loads the cells
 * behind a fixed header. One code is reserved for empty, and setting, filling and reading all have
 * to agree on it. A load takes effect only once header and cells were read in full.
 */
#include "core/processing/levelcalibration/zlevelmatrix_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// This is also the code of -0.5 dB, which therefore reads as empty. Stored matrices rely on it.
constexpr qint8 EmptyCell = -1;
constexpr float DecibelsPerStep = 0.5f;

// Truncates towards zero and saturates: 1.3 dB is 2.6 steps, stored as 2 and read back as 1 dB,
// while 70 dB ends at 127, which is 63.5 dB. NaN has to be caught first, as its conversion to an
// integer is undefined.
qint8 encode(float offset)
{
    using Limits = std::numeric_limits<qint8>;
    if (std::isnan(offset))
        return EmptyCell;
    return static_cast<qint8>(std::clamp<float>(offset / DecibelsPerStep, Limits::min(), Limits::max()));
}

// The iterator sets the direction. Cells ahead of the first set one stay empty, because the
// carried value starts out as empty.
template <typename Iterator>
void carryIntoEmptyCells(Iterator cell, Iterator end)
{
    for (qint8 carried = EmptyCell; cell != end; ++cell) {
        if (*cell == EmptyCell)
            *cell = carried;
        else
            carried = *cell;
    }
}

/// The head of a matrix file, with the only values that are accepted. The stream holds each float as a double.
struct FileHeader
{
    static constexpr qint32 Magic = 0x110C0D13;

    qint32 magic = Magic;
    qint16 version = 1;
    qint64 resolution = ZLevelMatrix::HertzPerRow;
    float resolutionFactor = 1.0f;
    qint64 rows = ZLevelMatrix::RowCount;
    float columns = ZLevelMatrix::ColumnCount;
    qint64 rowOffset = 0;
    float columnOffset = ZLevelMatrix::FirstColumnLevel;
    float scaling = 0.1f; // What existing files say, although the cells count half decibels.
    qint32 separator = Magic;

    /// Logs the first field that is wrong.
    bool check() const;
};

// Accepts only the default values of the fields, so changing the matrix dimensions makes existing
// files unreadable. The scaling alone is compared with a tolerance, as 0.1 has no exact binary
// form.
bool FileHeader::check() const
{
    constexpr FileHeader expected;
    if (magic != expected.magic || version != expected.version)
        qCDebug(lcProcessing, "wrong magic/version: %08x, %d", quint32(magic), version);
    else if (resolution != expected.resolution || resolutionFactor != expected.resolutionFactor)
        qCDebug(lcProcessing, "wrong resolution: %lld, %f", resolution, resolutionFactor);
    else if (rows != expected.rows || columns != expected.columns)
        qCDebug(lcProcessing, "wrong dimension: %lld, %f", rows, columns);
    else if (rowOffset != expected.rowOffset || columnOffset != expected.columnOffset
             || !qFuzzyCompare(scaling, expected.scaling))
        qCDebug(lcProcessing, "wrong offsets/scaling: %lld, %f, %f", rowOffset, columnOffset, scaling);
    else if (separator != expected.separator)
        qCDebug(lcProcessing, "wrong separator: %08x", quint32(separator));
    else
        return true;
    return false;
}

QDataStream &operator<<(QDataStream &stream, const FileHeader &header)
{
    return stream << header.magic << header.version << header.resolution << header.resolutionFactor << header.rows
                  << header.columns << header.rowOffset << header.columnOffset << header.scaling << header.separator;
}

QDataStream &operator>>(QDataStream &stream, FileHeader &header)
{
    return stream >> header.magic >> header.version >> header.resolution >> header.resolutionFactor >> header.rows
        >> header.columns >> header.rowOffset >> header.columnOffset >> header.scaling >> header.separator;
}

} // namespace

// Clamping the end against the finished from turns a reversed range into an empty one: 500 to 100
// becomes 500 to 500. In the struct, from has to stay declared before to, which is initialised
// from it.
ZLevelMatrix::Rows::Rows(qint64 first, qint64 end)
    : from(std::clamp<qint64>(first, 0, RowCount))
    , to(std::clamp(end, from, RowCount))
{
}

ZLevelMatrix::ZLevelMatrix()
    : m_rows(RowCount)
{
    // The vector starts with zeros, and those would count as set cells of 0 dB.
    clear({0, RowCount});
}

// The column has to lie within 0 to 299. Only the row may be outside, as when updateValue() asks
// for the one after the last.
float ZLevelMatrix::offset(qint64 row, int column) const
{
    if (row < 0 || row >= RowCount)
        return 0.0f;
    const qint8 cell = m_rows[row][column];
    return cell == EmptyCell ? 0.0f : cell * DecibelsPerStep;
}

void ZLevelMatrix::setRow(qint64 row, const Offsets &offsets)
{
    std::transform(offsets.cbegin(), offsets.cend(), m_rows[row].begin(), encode);
}

void ZLevelMatrix::clear(Rows rows)
{
    for (qint64 row = rows.from; row < rows.to; ++row)
        m_rows[row].fill(EmptyCell);
}

// Reverse iterators run from the highest column to the lowest, so a gap takes the offset of the
// next set cell above it.
void ZLevelMatrix::fillDown(Rows rows)
{
    for (qint64 row = rows.from; row < rows.to; ++row)
        carryIntoEmptyCells(m_rows[row].rbegin(), m_rows[row].rend());
}

void ZLevelMatrix::fillUp(Rows rows)
{
    for (qint64 row = rows.from; row < rows.to; ++row)
        carryIntoEmptyCells(m_rows[row].begin(), m_rows[row].end());
}

void ZLevelMatrix::write(QIODevice &device) const
{
    QDataStream stream(&device);
    stream << FileHeader();
    stream.writeRawData(reinterpret_cast<const char *>(m_rows.data()), ByteCount);
}

bool ZLevelMatrix::read(QIODevice &device)
{
    QDataStream stream(&device);
    FileHeader header;
    stream >> header;
    if (!header.check())
        return false;

    // Read aside first, so that a truncated file leaves the present cells as they are.
    std::vector<Row> rows(RowCount);
    const int bytesRead = stream.readRawData(reinterpret_cast<char *>(rows.data()), ByteCount);
    if (bytesRead != ByteCount) {
        qCDebug(lcProcessing, "truncated matrix: %d of %d cells", bytesRead, ByteCount);
        return false;
    }
    m_rows = std::move(rows);
    return true;
}
