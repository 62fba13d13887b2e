#pragma once

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"

#include <array>
#include <vector>

class QIODevice;

/// The cells of a level calibration: offsets in half decibels, a row per megahertz and a column per decibel.
class ZLevelMatrix
{
public:
    static constexpr qint64 RowCount = ZLevelCalibrationData::MAX_FREQ_INDEX;
    static constexpr qint64 HertzPerRow = 1'000'000;
    static constexpr int ColumnCount = 300;
    static constexpr int FirstColumnLevel = -200;

    /// The offsets of one row, in dB.
    using Offsets = std::array<float, ColumnCount>;

    /// The rows from \c from up to but not including \c to, cut to the matrix and never reversed.
    struct Rows
    {
        Rows(qint64 first, qint64 end);

        qint64 from;
        qint64 to;
    };

    /// A matrix of empty cells.
    ZLevelMatrix();

    /// In dB; 0 for an empty cell and for a row outside the matrix.
    float offset(qint64 row, int column) const;
    void setRow(qint64 row, const Offsets &offsets);
    void clear(Rows rows);
    void fillDown(Rows rows);
    void fillUp(Rows rows);

    /// Writes the matrix file.
    void write(QIODevice &device) const;
    /// Reads a matrix file. On failure it logs why and no cell changes.
    bool read(QIODevice &device);

private:
    using Row = std::array<qint8, ColumnCount>;

    static_assert(sizeof(Row) == ColumnCount, "The file holds the rows as they lie in memory");
    static constexpr int ByteCount = RowCount * sizeof(Row);

    std::vector<Row> m_rows;
};
