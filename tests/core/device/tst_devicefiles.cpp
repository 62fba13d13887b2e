/*
 * Checks how the analyser's files are described, indexed and decoded, working on byte arrays in
 * memory. The table tests walk the rows and look each one up again by its id. The index tests
 * write a map of ids and names to bytes and read it back, also from damaged data. The logger tests
 * turn binary records into rows and then into text, where unit and decimal sign depend on sensor,
 * chosen unit and locale.
 */
#include "core/device/files/marviloxfiletable.h"
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/files/zmarviloxloggerdata.h"
#include "core/device/zmarviloxtypes.h"
#include "tests/support/testutil.h"

#include <QDataStream>

namespace {

using Names = QMap<quint16, QString>;

// The end mark is built like an entry: id 0, a 32-bit length and the text. The explicit size 10
// takes in the closing zero byte after the nine characters, which the length 0x0a counts.
const QByteArray IndexEnd = QByteArray::fromHex("0000 0000000a") + QByteArray("###EOF###", 10);

Names readIndex(const QByteArray &data)
{
    ZMarviloxFileIndex index;
    index.unserialize(data);
    return index;
}

QByteArray lowFrequencyRecord(float value, float kilohertz, quint16 sensor)
{
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Without this QDataStream would write each float as an 8-byte double, and the record would
    // not have its 4 + 4 + 2 = 10 bytes.
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    stream << value << kilohertz << sensor;
    return record;
}

QString lowFrequencyText(const QByteArray &data, int unit)
{
    return ZMarviloxLoggerData::fromBinary(data, ZMarviloxLoggerData::LowFrequency).toString(unit);
}

} // namespace

TEST(FileTable, FindsEveryRowByIdAndPosition)
{
    int count = 0;
    while (const marvilox_file_desc *row = get_marvilox_filedesc(count)) {
        EXPECT_EQ(lookup_file_desc(row->id), row);
        EXPECT_EQ(row->kind == marvilox_file_desc::Firmware, row->id <= MarviloxFile::LastFirmwareFile);
        ++count;
    }
    EXPECT_EQ(count, 45);
    EXPECT_STREQ(lookup_file_desc(MarviloxFile::Index)->description, "Filesystem Index");
    EXPECT_EQ(lookup_file_desc(MarviloxFile::FirstLoggerData)->kind, marvilox_file_desc::LoggerData);
    EXPECT_EQ(lookup_file_desc(41), nullptr);
    EXPECT_EQ(get_marvilox_filedesc(-1), nullptr);
}

TEST(FileIndex, IsWrittenInIdOrderAndReadOverExistingEntries)
{
    ZMarviloxFileIndex index;
    EXPECT_EQ(index.serialize(), IndexEnd);

    index[5] = "Aä";
    index[2] = "Z";
    index[300] = QString();
    EXPECT_EQ(index.serialize(),
              QByteArray::fromHex("0002 00000002 5a00  0005 00000004 41c3a400  012c 00000001 00") + IndexEnd);

    ZMarviloxFileIndex other;
    other[2] = "replaced";
    other[7] = "kept";
    other.unserialize(index.serialize());
    EXPECT_EQ(Names(other), (Names{{2, "Z"}, {5, "Aä"}, {7, "kept"}, {300, ""}}));
}

TEST(FileIndex, KeepsOnlyCompleteEntries)
{
    const QByteArray first = QByteArray::fromHex("0002 00000002 5a00");
    // A lone e4 is not valid UTF-8, so the name is read as Latin-1 and still gives "Aä". The entry
    // is also read when it stands behind the end mark.
    const QByteArray latin1 = QByteArray::fromHex("0005 00000003 41e400");
    const Names onlyFirst = {{2, "Z"}};

    EXPECT_EQ(readIndex(first + IndexEnd + latin1), (Names{{2, "Z"}, {5, "Aä"}}));
    EXPECT_EQ(readIndex(first + IndexEnd + '\0'), onlyFirst) << "padded to whole words";
    // The length fffffff0 is -16 as a signed number and would slip through a simple "not longer
    // than the rest" test.
    EXPECT_EQ(readIndex(first + QByteArray::fromHex("0005 fffffff0 4142")), onlyFirst);
    for (int size = 0; size < latin1.size(); ++size)
        EXPECT_EQ(readIndex(first + latin1.left(size)), onlyFirst) << size;
}

TEST(LoggerData, DecodesWholeRecordsOnly)
{
    // Each record is a signed level in hundredths of a dBm and an unsigned frequency in MHz, both
    // little-endian: ff9c is -100, so -1 dBm, and c350 is 50000, so 50 GHz, which would be
    // negative if read as signed.
    const QByteArray records = QByteArray::fromHex("9cff 1027  e204 50c3");
    const auto data = ZMarviloxLoggerData::fromBinary(records, ZMarviloxLoggerData::HighFrequency);
    EXPECT_EQ(data.toString(), "10 GHz\t   -1.000000\tdBm\r\n50 GHz\t   12.500000\tdBm\r\n");

    EXPECT_TRUE(ZMarviloxLoggerData::fromBinary(records + 'x', ZMarviloxLoggerData::HighFrequency).rows().isEmpty());
    EXPECT_TRUE(ZMarviloxLoggerData::fromBinary(records, ZMarviloxLoggerData::LowFrequency).rows().isEmpty());
    EXPECT_TRUE(ZMarviloxLoggerData::fromBinary(records, ZMarviloxLoggerData::DataFormat(2)).rows().isEmpty());
}

TEST(LoggerData, NamesTheUnitOfEachSensor)
{
    const ScopedLocale german(QLocale::German);
    EXPECT_EQ(lowFrequencyText(lowFrequencyRecord(1.5F, 0.25F, 7) + lowFrequencyRecord(2, 12.5F, 6)
                                   + lowFrequencyRecord(0.5F, 1, 300),
                               -1),
              "250 Hz\t    1,500000\tV\r\n12,5 kHz\t    2,000000\tV/m\r\n1000 Hz\t    0,500000\tT\r\n");
}

TEST(LoggerData, StaysInGaussAfterTheFirstSmallValue)
{
    // One tesla is 10000 gauss, so 5e-6 T shows as 0.05 G. The third value is larger than the
    // first, which was shown in tesla, but stays in gauss because the switch is not undone within
    // a text.
    const QByteArray data =
        lowFrequencyRecord(2e-5F, 1, 0) + lowFrequencyRecord(5e-6F, 1, 0) + lowFrequencyRecord(3e-5F, 1, 0);
    EXPECT_EQ(lowFrequencyText(data, ZMarviloxLoggerData::AutomaticUnit),
              "1000 Hz\t    0.000020\tT\r\n1000 Hz\t    0.050000\tG\r\n1000 Hz\t    0.300000\tG\r\n");

    // The sensor may change while the analyser logs: an electric field or a voltage after it is no magnetic field.
    const QByteArray sensors = lowFrequencyRecord(5e-6F, 1, 0) + lowFrequencyRecord(2, 1, 6)
                             + lowFrequencyRecord(3e-5F, 1, 0) + lowFrequencyRecord(1.5F, 1, 7);
    EXPECT_EQ(lowFrequencyText(sensors, ZMarviloxLoggerData::AutomaticUnit),
              "1000 Hz\t    0.050000\tG\r\n1000 Hz\t    2.000000\tV/m\r\n1000 Hz\t    0.300000\tG\r\n1000 Hz\t    "
              "1.500000\tV\r\n");

    const int noSuchUnit = 99;
    EXPECT_EQ(lowFrequencyText(data, noSuchUnit),
              "1000 Hz\t    0.000020\tT\r\n1000 Hz\t    0.000005\tT\r\n1000 Hz\t    0.000030\tT\r\n");
}
