#pragma once

#include "core/processing/limits/zlimituserdefined.h"
#include "core/types/zunits.h"
#include "core/util/znumbertext.h"

#include <QDomElement>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

/// What ZLimit::readAll() and the limit editor's model agree on about the limits file. Text that is no number is 0.
namespace ZLimitFormat {

namespace Tag {
const QLatin1String Root("data");
const QLatin1String Limit("limit");
const QLatin1String Description("description");
const QLatin1String Section("section");
const QLatin1String Level("level");
} // namespace Tag

namespace Attribute {
const QLatin1String Name("name");
const QLatin1String Begin("begin");
const QLatin1String End("end");
const QLatin1String Unit("measureunit");
const QLatin1String Description("description");
const QLatin1String Color("color");
const QLatin1String BeginFrequency("beginFrequency");
const QLatin1String EndFrequency("endFrequency");
const QLatin1String BeginValue("beginValue");
const QLatin1String EndValue("endValue");
const QLatin1String Frequency("frequency");
const QLatin1String Interpolation("interpolation");
} // namespace Attribute

constexpr qint64 DefaultEndHertz = 30'000'000'000;
constexpr ZUnit::Id DefaultUnit = ZUnit::VoltPerMetre;

inline double number(const QString &text)
{
    return ZNumberText::toFinite(text).value_or(0.0);
}

/// "nan" and "inf" are no values of a limit. A section or level with one of them is left out, not read as 0.
inline bool isNonFinite(const QString &text)
{
    const std::optional<double> value = ZNumberText::toDouble(text);
    return value && !std::isfinite(*value);
}

inline uint unsignedNumber(const QDomElement &element, const QString &attribute, uint fallback)
{
    return element.hasAttribute(attribute) ? element.attribute(attribute).toUInt() : fallback;
}

inline ZFrequency unsignedHertz(const QDomElement &element, const QString &attribute, qint64 fallback = 0)
{
    const quint64 hertz = element.hasAttribute(attribute) ? element.attribute(attribute).toULongLong() : fallback;
    return {std::min<quint64>(hertz, std::numeric_limits<qint64>::max()), ZFrequency::Hz};
}

inline ZFrequency fractionalHertz(const QDomElement &element, const QString &attribute)
{
    return {number(element.attribute(attribute)), ZFrequency::Hz};
}

inline ZLimitUserdefined::InterpolationMode sectionMode(const QDomElement &section)
{
    return ZLimitUserdefined::InterpolationMode(
        unsignedNumber(section, Attribute::Interpolation, ZLimitUserdefined::LinearInterpolation));
}

inline ZLimitUserdefined::InterpolationMode levelMode(const QDomElement &level)
{
    return ZLimitUserdefined::InterpolationMode(
        unsignedNumber(level, Attribute::Interpolation, ZLimitUserdefined::NoInterpolation));
}

/// The child element, even an empty one, wins over the attribute.
inline QString description(const QDomElement &limit)
{
    const QDomElement child = limit.firstChildElement(Tag::Description);
    return child.isNull() ? limit.attribute(Attribute::Description) : child.text();
}

} // namespace ZLimitFormat
