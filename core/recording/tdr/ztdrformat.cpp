#include "core/recording/tdr/ztdrformat_p.h"

#include "core/util/znumbertext.h"

#include <QStringList>

#include <algorithm>
#include <string_view>

namespace ZTdrFormat {

namespace {

namespace GeoTag {
constexpr auto Time = literal("GPS_Time");
constexpr auto Satellites = literal("Satellites");
constexpr auto Barometer = literal("Barometer");
constexpr auto VectorSuffix = literal("_XYZ");
} // namespace GeoTag

constexpr struct
{
    QLatin1String tag;
    float ZGeoData::*field;
} NavigationFields[] = {
    {literal("Latitude"), &ZGeoData::latitude},   {literal("Longitude"), &ZGeoData::longitude},
    {literal("Elevation"), &ZGeoData::elevation}, {literal("Course"), &ZGeoData::course},
    {literal("Speed"), &ZGeoData::speed},
};

constexpr struct
{
    QLatin1String tag;
    ZGeoData::Vector ZGeoData::*field;
} VectorFields[] = {
    {literal("Tilt_XYZ"), &ZGeoData::tilt},
    {literal("Compass_XYZ"), &ZGeoData::compass},
    {literal("Gyro_XYZ"), &ZGeoData::gyro},
};

QString tripleText(const ZGeoData::Vector &vector)
{
    return QStringLiteral("%1; %2; %3").arg(vector.x).arg(vector.y).arg(vector.z);
}

void readTriple(ZGeoData::Vector &vector, const QString &text)
{
    const QStringList items = text.split(QLatin1Char(';'));
    if (items.size() == 3)
        vector = {items[0].toFloat(), items[1].toFloat(), items[2].toFloat()};
}

// Only the sensor's name and the suffix of a vector's tag count.
bool namesVector(const QString &name, QLatin1String tag)
{
    const QLatin1String sensor = tag.left(tag.indexOf(QLatin1Char('_')) + 1);
    return name.startsWith(sensor) && name.endsWith(GeoTag::VectorSuffix);
}

bool hasSweepTimeShape(QStringView text)
{
    constexpr std::string_view Shape = "0000-00-00T00:00:00.000";
    return std::equal(text.begin(), text.end(), Shape.begin(), Shape.end(), [](QChar actual, char wanted) {
        return wanted == '0' ? actual >= QLatin1Char('0') && actual <= QLatin1Char('9') : actual == QLatin1Char(wanted);
    });
}

quint32 timeStep(const ZSweep &sweep, int valueCount)
{
    // msecsTo() is 0 if either time is invalid. A negative step counts down.
    return valueCount > 0 ? quint32(sweep.startTime().msecsTo(sweep.stopTime()) / valueCount) : 0;
}

} // namespace

// Qt's ISO functions stand in for the pattern: they are much faster, and never use the locale's digits.
QString sweepTimeText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    return time.date().toString(Qt::ISODate) + QLatin1Char('T') + time.time().toString(Qt::ISODateWithMs);
}

QDateTime readSweepTime(QStringView text)
{
    return hasSweepTimeShape(text) ? QDateTime::fromString(text.toString(), Qt::ISODateWithMs) : QDateTime();
}

QVector<double> readItems(const QString &text)
{
    constexpr std::string_view Separator(ItemSeparator.data(), size_t(ItemSeparator.size()));
    const QByteArray latin1 = text.toLatin1();

    QVector<double> items;
    std::string_view rest(latin1.constData(), size_t(latin1.size()));
    while (!rest.empty()) {
        const std::string_view item = rest.substr(0, rest.find(Separator));
        if (!item.empty())
            items.append(ZNumberText::toDouble(item).value_or(0.0));
        rest.remove_prefix(std::min(item.size() + Separator.size(), rest.size()));
    }
    return items;
}

QVector<std::pair<QString, QString>> geoElements(const ZGeoData &record)
{
    QVector<std::pair<QString, QString>> elements;
    elements.append({GeoTag::Time, record.time.toString(Qt::ISODate)});
    for (const auto &[tag, field] : NavigationFields)
        elements.append({tag, QString::number(record.*field)});
    elements.append({GeoTag::Satellites, QString::number(record.satellites)});
    elements.append({GeoTag::Barometer, QString::number(record.pressure)});
    for (const auto &[tag, field] : VectorFields)
        elements.append({tag, tripleText(record.*field)});
    return elements;
}

void readGeoElement(ZGeoData &record, const QString &name, const QString &text)
{
    if (name == GeoTag::Time)
        record.time = QDateTime::fromString(text, Qt::ISODate);
    else if (name == GeoTag::Satellites)
        record.satellites = quint8(text.toUInt());
    else if (name == GeoTag::Barometer)
        record.pressure = text.toFloat();

    for (const auto &[tag, field] : NavigationFields) {
        if (name == tag)
            record.*field = text.toFloat();
    }
    for (const auto &[tag, field] : VectorFields) {
        if (namesVector(name, tag))
            readTriple(record.*field, text);
    }
}

void ListsInForce::setFrequencies(const QVector<double> &hertz)
{
    m_frequencies.resize(hertz.size());
    std::transform(hertz.begin(), hertz.end(), m_frequencies.begin(),
                   [](double value) { return ZFrequency(value, ZFrequency::Hz); });
}

quint32 ListsInForce::appendPoints(ZSweep &sweep, const QVector<double> &levels, int unit, quint32 timestamp) const
{
    if (levels.size() != m_frequencies.size())
        qDebug("value/frequency count mismatch: %d != %d", levels.size(), m_frequencies.size());

    const quint32 step = timeStep(sweep, levels.size());
    const int count = std::min(levels.size(), m_frequencies.size());
    sweep.reserve(sweep.size() + count);
    for (int i = 0; i < count; ++i, timestamp += step)
        sweep.append(ZMeasurementValue(levels[i], quint8(unit), m_frequencies[i], timestamp, m_antennaGains.value(i)));
    return timestamp;
}

} // namespace ZTdrFormat
