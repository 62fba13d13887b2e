#include "core/network/zgpspackage_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/util/zisotime.h"
#include "core/util/znumbertext.h"

#include <QtNumeric>

#include <optional>
#include <variant>

using namespace ZTcpPackage;

namespace {

constexpr int SignificantKeyLength = 3;
constexpr int VectorComponents = 3;

/// Stands for the colons of a time, which would end the field.
constexpr QLatin1Char TimeSeparator('_');

/// In the order in which they are written.
constexpr struct Field
{
    const char *key;
    std::variant<QDateTime ZGeoData::*, quint8 ZGeoData::*, double ZGeoData::*, float ZGeoData::*,
                 ZGeoData::Vector ZGeoData::*>
        member;
} Fields[] = {
    {"Time", &ZGeoData::time},           {"Satellites", &ZGeoData::satellites}, {"Latitude", &ZGeoData::latitude},
    {"Longitude", &ZGeoData::longitude}, {"Elevation", &ZGeoData::elevation},   {"Course", &ZGeoData::course},
    {"Speed", &ZGeoData::speed},         {"Compass", &ZGeoData::compass},       {"Tilt", &ZGeoData::tilt},
    {"Gyro", &ZGeoData::gyro},           {"Pressure", &ZGeoData::pressure},
};

QString toText(const QDateTime &time)
{
    return time.toString(Qt::ISODate).replace(QLatin1Char(FieldSeparator), TimeSeparator);
}

QString toText(quint8 count)
{
    return QString::number(count);
}

QString toText(float number)
{
    return QString::number(number);
}

/// Only the position is a double.
QString toText(double position)
{
    return ZGeoData::nmeaText(position);
}

QString toText(const ZGeoData::Vector &vector)
{
    return QStringList{toText(vector.x), toText(vector.y), toText(vector.z)}.join(QLatin1Char(ItemSeparator));
}

/// Qt alone would read a time with a digit of its seconds lost (09_26_5Z) as another time, which would label a map.
void assign(QDateTime &time, QString text)
{
    const QDateTime parsed = ZIsoTime::read(text.replace(TimeSeparator, QLatin1Char(FieldSeparator)));
    time = parsed.isValid() ? parsed : QDateTime();
}

void assign(quint8 &count, const QString &text)
{
    count = quint8(text.toInt());
}

void assign(float &number, const QString &text)
{
    number = text.toFloat();
}

/// Read as 0, a position that is no number would be a fix on the equator or the prime meridian: it is none, as
/// that of a fix that the logger marks not valid.
void assign(double &position, const QString &text)
{
    position = ZNumberText::toDouble(text).value_or(qQNaN());
}

/// Read as 0, a component that is no number would turn the vector, and a map would give another compass heading: such
/// a vector is not read, as one of fewer components is not.
void assign(ZGeoData::Vector &vector, const QString &text)
{
    const QStringList components = text.split(QLatin1Char(ItemSeparator));
    if (components.size() < VectorComponents)
        return;
    float read[VectorComponents] = {};
    for (int i = 0; i < VectorComponents; ++i) {
        const std::optional<double> number = ZNumberText::toFinite(components.at(i));
        if (!number)
            return;
        read[i] = float(*number);
    }
    vector = {read[0], read[1], read[2]};
}

bool isElevation(const Field &field)
{
    const auto *member = std::get_if<float ZGeoData::*>(&field.member);
    return member && *member == &ZGeoData::elevation;
}

const Field *findField(const QString &key)
{
    for (const Field &field : Fields) {
        if (key.startsWith(QLatin1String(field.key, SignificantKeyLength), Qt::CaseInsensitive))
            return &field;
    }
    return nullptr;
}

} // namespace

QStringList ZGpsPackage::toFields(const ZGeoData &record)
{
    QStringList texts;
    for (const Field &field : Fields) {
        QString value = std::visit([&](auto member) { return toText(record.*member); }, field.member);
        // A void fix holds the position of the fix before it: as in a recording, "nan" stands for none, which a client
        // plays to its logger as a fix that is not valid.
        const bool isPosition = std::holds_alternative<double ZGeoData::*>(field.member);
        if (isPosition && record.isVoidFix())
            value = QStringLiteral("nan");
        // Nor is a fix that came without an altitude one at the altitude that the record holds, 0 or an earlier one.
        if (isElevation(field) && !record.hasElevation)
            value = QStringLiteral("nan");
        texts << QLatin1String(field.key) + QLatin1Char(SectionSeparator) + value;
    }
    return texts;
}

ZGeoData ZGpsPackage::fromFields(const QStringList &fields)
{
    ZGeoData record;
    for (const QString &text : fields) {
        const QStringList pieces = text.split(QLatin1Char(SectionSeparator));
        const Field *field = pieces.size() > 1 ? findField(pieces.first()) : nullptr;
        if (!field)
            continue;
        std::visit([&](auto member) { assign(record.*member, pieces.last()); }, field->member);
        if (isElevation(*field)) {
            // An altitude that is no number, "nan" among them, is none, never 0 m.
            record.hasElevation = ZNumberText::toFinite(pieces.last()).has_value();
            if (!record.hasElevation)
                record.elevation = 0.0f;
        }
    }
    return record;
}
