/*
 * Turns the fixed-size binary records of a logger file into rows, and rows into tab-separated
 * text. fromBinary() picks the record size and decoder for the format, and decodeRecords() applies
 * that decoder from one record to the next. toString() converts and prints a copy of each row, so
 * the stored rows keep their recorded values and units whatever unit is asked for.
 */
#include "core/device/files/zmarviloxloggerdata.h"

#include "core/device/zgenericmarviloxdevice.h"
#include "core/types/zunits.h"

#include <QtEndian>

namespace {

using DataRow = ZMarviloxLoggerData::DataRow;

constexpr int HighFrequencyRecordSize = 4;
constexpr int LowFrequencyRecordSize = 10;
constexpr double LevelStepsPerDecibel = 100.0;
constexpr double GaussBelowTesla = 1e-5;
constexpr int ValueWidth = 12;
constexpr int ValueDecimals = 6;

DataRow decodeHighFrequency(const char *record)
{
    // The level is signed and the frequency unsigned. The bytes 9C FF 64 00 give the level -100,
    // so -1.0 dBm, at 100 MHz.
    const auto level = qFromLittleEndian<qint16>(record);
    const auto megahertz = qFromLittleEndian<quint16>(record + 2);
    return {level / LevelStepsPerDecibel, ZFrequency(megahertz, ZFrequency::MHz), ZUnit::Dbm};
}

DataRow decodeLowFrequency(const char *record)
{
    const double value = qFromLittleEndian<float>(record);
    const double kilohertz = qFromLittleEndian<float>(record + 4);
    const auto sensor = qFromLittleEndian<quint16>(record + 8);
    return {value, ZFrequency(kilohertz, ZFrequency::kHz),
            ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(sensor)->id};
}

QList<DataRow> decodeRecords(const QByteArray &data, int recordSize, DataRow (*decode)(const char *))
{
    QList<DataRow> rows;
    // The decoders do not check bounds. A size without remainder guarantees them a full record at
    // every offset: 25 bytes of 10-byte records leave 5 over and give no rows.
    if (data.size() % recordSize != 0)
        return rows;

    for (int offset = 0; offset < data.size(); offset += recordSize)
        rows.append(decode(data.constData() + offset));
    return rows;
}

/// Leaves the row as it is if that fails.
bool convert(DataRow &row, int unit)
{
    if (unit == row.unit)
        return true;

    // The result goes into a local first, so a failed conversion cannot leave a new value beside
    // the old unit.
    double value = 0.0;
    if (emconv(row.value, row.unit, &value, unit, ZUnit::InputImpedance, 0.0, quint64(row.frequency.intValue()))
        != EMCONV_OK)
        return false;

    row.value = value;
    row.unit = unit;
    return true;
}

QString rowText(const DataRow &row)
{
    return QStringLiteral("%1\t%L2\t%3\r\n")
        .arg(row.frequency.formatString())
        .arg(row.value, ValueWidth, 'f', ValueDecimals)
        .arg(emu_name(row.unit));
}

} // namespace

ZMarviloxLoggerData ZMarviloxLoggerData::fromBinary(const QByteArray &data, DataFormat format)
{
    ZMarviloxLoggerData result;
    if (format == HighFrequency)
        result.m_rows = decodeRecords(data, HighFrequencyRecordSize, decodeHighFrequency);
    else if (format == LowFrequency)
        result.m_rows = decodeRecords(data, LowFrequencyRecordSize, decodeLowFrequency);
    return result;
}

int ZMarviloxLoggerData::recordSize(DataFormat format)
{
    return format == HighFrequency ? HighFrequencyRecordSize : format == LowFrequency ? LowFrequencyRecordSize : 0;
}

QString ZMarviloxLoggerData::toString(int unit) const
{
    // Each record names its sensor, which may change while the analyser logs. In the automatic unit only the magnetic
    // field turns into gauss: an electric field or a voltage after it is no magnetic field, and would read as one.
    const bool automatic = unit < 0;
    // Once set, this keeps later fields in gauss even above the limit. Fields of 2e-5, 5e-6 and
    // 3e-5 T print as 0.00002 T, 0.05 G and 0.3 G.
    bool inGauss = false;
    QString text;
    for (DataRow row : m_rows) {
        if (automatic) {
            if (row.unit == ZUnit::Tesla && (inGauss || row.value < GaussBelowTesla))
                inGauss = convert(row, ZUnit::Gauss);
        } else if (!convert(row, unit)) {
            // Later rows are converted to this unit too, so the text does not switch back to the
            // one asked for.
            unit = row.unit;
        }
        text += rowText(row);
    }
    return text;
}
