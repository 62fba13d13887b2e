#include "core/device/usb/zkprx4preamp.h"
#include "core/zmarviloxlogging_p.h"

#include <QVector>

#include <algorithm>

// The memory holds, with all numbers big-endian and S for the separator byte:
//
//   up to 9 other bytes, S, u8 version, S, 8 characters of model name, S, u32 serial number,
//   S, u32 band count, the band table, and then one u16 level for each point of each band.

namespace {

constexpr quint8 Separator = 0x55;
constexpr int MaxSkippedBytes = 9;
constexpr int ModelLength = 8;
constexpr int LevelSize = 2;
constexpr int LevelsPerDecibel = 128;

/// How one version of the layout writes the start, step and point count of a band.
struct BandFormat
{
    quint32 version;
    int frequencySize;
    int pointsSize;
    qint64 hertzPerUnit;

    constexpr int entrySize() const { return 2 * frequencySize + pointsSize; }
};

constexpr BandFormat BandFormats[] = {{1, 2, 1, 100'000}, {2, 4, 2, 10}};

struct Band
{
    qint64 startHz;
    qint64 stepHz;
    quint32 points;
};

quint32 readBigEndian(const QByteArray &data, qint64 position, int size)
{
    quint32 value = 0;
    for (qint64 i = position; i < position + size; ++i)
        value = value << 8 | (i >= 0 && i < data.size() ? quint8(data.at(int(i))) : 0);
    return value;
}

/// Reads the fields one after the other. Behind the end they are zero.
class MemoryReader
{
public:
    explicit MemoryReader(const QByteArray &memory)
        : m_memory(memory)
    {
        const int found = memory.left(MaxSkippedBytes).indexOf(char(Separator));
        const int skipped = found < 0 ? MaxSkippedBytes : found;
        qCDebug(lcUsb, "skipped %d bytes", skipped);
        m_position = skipped + 1;
    }

    bool has(int size) const { return m_position + size <= m_memory.size(); }

    quint32 number(int size)
    {
        m_position += size;
        return readBigEndian(m_memory, m_position - size, size);
    }

    QByteArray text(int size)
    {
        m_position += size;
        const QByteArray field = m_memory.mid(m_position - size, size);
        return field.left(int(qstrnlen(field.constData(), uint(field.size()))));
    }

    void skipSeparator()
    {
        const int position = m_position;
        if (const quint32 byte = number(1); byte != Separator)
            qCDebug(lcUsb, "error at pos %d: got 0x%x, expected separator", position, byte);
    }

private:
    const QByteArray &m_memory;
    int m_position = 0;
};

/// None if the version is unknown or the memory ends inside the table, where no level can follow.
QVector<Band> readBands(MemoryReader &reader, quint32 version, quint32 count)
{
    const auto *format = std::find_if(std::begin(BandFormats), std::end(BandFormats),
                                      [version](const BandFormat &row) { return row.version == version; });
    if (format == std::end(BandFormats))
        return {};

    QVector<Band> bands;
    for (quint32 i = 0; i < count; ++i) {
        if (!reader.has(format->entrySize()))
            return {};
        const Band band{reader.number(format->frequencySize) * format->hertzPerUnit,
                        reader.number(format->frequencySize) * format->hertzPerUnit, reader.number(format->pointsSize)};
        qCDebug(lcUsb, "band %d, start=%u kHz, step=%u kHz, points=%u", int(i), uint(band.startHz / 1000),
                uint(band.stepHz / 1000), band.points);
        bands.append(band);
    }
    return bands;
}

/// Cut off after three decimals.
double gainOf(quint32 level)
{
    const quint32 millidecibels = level * 1000 / LevelsPerDecibel;
    return millidecibels / 1000.0;
}

ZCalibrationData::LevelMap readLevels(MemoryReader &reader, const QVector<Band> &bands)
{
    ZCalibrationData::LevelMap levels;
    for (const Band &band : bands) {
        for (quint32 point = 0; point < band.points && reader.has(LevelSize); ++point) {
            const ZFrequency frequency(band.startHz + point * band.stepHz, ZFrequency::Hz);
            const double gain = gainOf(reader.number(LevelSize));
            qCDebug(lcUsb, "setting level at %s to %f dB", qUtf8Printable(frequency.formatString()), gain);
            levels.insert(frequency, gain);
        }
    }
    return levels;
}

} // namespace

ZCalibrationData ZKPRX4Preamp::calTable() const
{
    qCDebug(lcUsb, "ci serial: %s, description: %s", qUtf8Printable(m_chipInfo.serial),
            qUtf8Printable(m_chipInfo.description));
    return calTable(m_memory);
}

ZCalibrationData ZKPRX4Preamp::calTable(const QByteArray &memory)
{
    MemoryReader reader(memory);
    const quint32 version = reader.number(sizeof(quint8));
    qCDebug(lcUsb, "version: %d", int(version));
    reader.skipSeparator();
    const QByteArray model = reader.text(ModelLength);
    qCDebug(lcUsb, "model: %s", model.constData());
    reader.skipSeparator();
    const quint32 serial = reader.number(sizeof(quint32));
    qCDebug(lcUsb, "serial: %u", serial);
    reader.skipSeparator();
    const quint32 bandCount = reader.number(sizeof(quint32));
    qCDebug(lcUsb, "bands: %u", bandCount);
    const QVector<Band> bands = readBands(reader, version, bandCount);

    ZCalibrationData table;
    table.setType(ZCalibrationData::Preamplifier);
    table.setLabel(QStringLiteral("Zorvane AG KPRX4 %1-%2").arg(QString::fromLatin1(model), QString::number(serial)));
    table.setLevel(readLevels(reader, bands));
    return table;
}

quint16 ZKPRX4Preamp::readUInt16(const QByteArray &data, int position)
{
    return quint16(readBigEndian(data, position, sizeof(quint16)));
}

quint32 ZKPRX4Preamp::readUInt32(const QByteArray &data, int position)
{
    return readBigEndian(data, position, sizeof(quint32));
}
