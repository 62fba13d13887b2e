#include "core/network/ztcpsweep.h"

#include "core/network/zgpspackage_p.h"
#include "core/network/ztcpprotocols.h"
#include "core/util/znumbertext.h"

#include <QCoreApplication>

#include <utility>

using namespace ZTcpPackage;

namespace {

enum PartField { PartNumberField, PartCountField, ChunkField };
enum PayloadSection { StartTimeSection, StopTimeSection, ValuesSection, FrequenciesSection };

/// Walks through the items of a list without a copy of each.
class ItemReader
{
public:
    explicit ItemReader(const QString &list)
        : m_bytes(list.toLatin1().replace(ItemSeparator, '\0'))
        , m_next(m_bytes.constData())
    {
    }

    /// To be called no more often than there are items.
    const char *next() { return std::exchange(m_next, m_next + qstrlen(m_next) + 1); }

private:
    const QByteArray m_bytes;
    const char *m_next;
};

int itemCount(const QString &list)
{
    return list.isEmpty() ? 0 : list.count(QLatin1Char(ItemSeparator)) + 1;
}

} // namespace

ZTcpSweep::ZTcpSweep(const QString &line)
{
    const QStringList fields = parseHeader(line);
    m_partNumber = fields.value(PartNumberField).toInt();
    m_partCount = fields.value(PartCountField).toInt();
    m_values = fields.value(ChunkField);
}

ZTcpSweep ZTcpSweep::parseString(const QString &line)
{
    return ZTcpSweep(line);
}

ZTcpSweep ZTcpSweep::merge(const QList<ZTcpSweep> &parts)
{
    if (parts.isEmpty() || parts.count(parts.first()) != parts.size())
        return {};

    QString payload;
    for (const ZTcpSweep &part : parts)
        payload += part.m_values;
    const QStringList sections = payload.split(QLatin1Char(SectionSeparator));

    ZTcpSweep sweep = parts.first();
    sweep.m_partNumber = sweep.m_partCount;
    sweep.m_startTime = sections.value(StartTimeSection);
    sweep.m_stopTime = sections.value(StopTimeSection);
    sweep.m_values = sections.value(ValuesSection);
    sweep.m_frequencies = sections.value(FrequenciesSection);
    return sweep;
}

ZGeoData ZTcpSweep::parseGpsString(const QString &line)
{
    return ZGpsPackage::fromFields(line.split(QLatin1Char(FieldSeparator)));
}

QVector<ZMeasurementValue> ZTcpSweep::points(QString *fault) const
{
    const auto damaged = [fault](const QString &text) {
        if (fault)
            *fault = text;
        return QVector<ZMeasurementValue>();
    };
    const int count = itemCount(m_values);
    if (const int frequencyCount = itemCount(m_frequencies); count != frequencyCount) {
        //: Of a sweep that a measurement server sent; %1 and %2 are numbers.
        return damaged(QCoreApplication::translate("ZTcpSweep", "the %1 levels and %2 frequencies differ in number")
                           .arg(count)
                           .arg(frequencyCount));
    }

    ItemReader levels(m_values);
    ItemReader frequencies(m_frequencies);
    QVector<ZMeasurementValue> points(count);
    for (ZMeasurementValue &point : points) {
        // Read as 0, a damaged level would be a strong signal.
        const char *levelText = levels.next();
        const std::optional<double> level = ZNumberText::toDouble(levelText);
        if (!level) {
            //: Of a sweep that a measurement server sent; %1 is the text of the level.
            return damaged(QCoreApplication::translate("ZTcpSweep", "the level \"%1\" is no number")
                               .arg(QString::fromLatin1(levelText)));
        }
        point.value = float(*level);
        // Read as 0 Hz, a damaged frequency would put the level where nothing was measured.
        const char *frequencyText = frequencies.next();
        const QString frequency = QString::fromLatin1(frequencyText);
        if (!ZFrequency::isPlainText(frequency)) {
            //: Of a sweep that a measurement server sent; %1 is the text of the frequency.
            return damaged(
                QCoreApplication::translate("ZTcpSweep", "the frequency \"%1\" is no plain frequency").arg(frequency));
        }
        point.frequency = ZFrequency(frequencyText);
    }
    return points;
}

bool ZTcpSweep::operator==(const ZTcpSweep &other) const
{
    return packageType() == other.packageType() && deviceId() == other.deviceId() && m_partCount == other.m_partCount;
}
