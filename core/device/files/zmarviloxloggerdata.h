#pragma once

#include "core/types/zfrequency.h"
#include "core/types/zunits.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QString>

/// A recording of the analyser's built-in logger, as stored in the device files from MarviloxFile::FirstLoggerData on.
class ZMARVILOX_EXPORT ZMarviloxLoggerData
{
public:
    enum DataFormat : int {
        HighFrequency = 0, ///< Records of 4 bytes: level in 1/100 dBm, frequency in MHz.
        LowFrequency = 1,  ///< Records of 10 bytes: value, frequency in kHz, sensor.
    };

    struct DataRow
    {
        double value = 0.0;
        ZFrequency frequency;
        int unit = ZUnit::Dbm; ///< The id of a measurement unit.
    };

    /// Makes toString() keep the recorded units, but change the magnetic field to gauss from its first value below
    /// 10 µT on.
    static constexpr int AutomaticUnit = -1;

    /// Decodes a logger file. There are no rows if @p data is not a whole number of records of that @p format.
    static ZMarviloxLoggerData fromBinary(const QByteArray &data, DataFormat format);
    /// The bytes of a record of @p format; 0 for a format that is none.
    static int recordSize(DataFormat format);

    QList<DataRow> rows() const { return m_rows; }

    /// One line for each row: frequency, value in @p unit and unit name, separated by tabs, in the default locale.
    /// From a row that cannot be converted on, that row's unit is used.
    QString toString(int unit = AutomaticUnit) const;

private:
    QList<DataRow> m_rows;
};
