#pragma once

#include "core/processing/limits/zlimituserdefined.h"
#include "core/types/zunits.h"
#include "core/util/znumbertext.h"

#include <QDomElement>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

/// What ZLimit::readAll() and the limit editor's model agree on about the limits file. Text that is no number is 0,
/// unless isSlip() tells otherwise.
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

/// The attributes that each element reads; one whose name is a slip of one of them leaves its element out.
inline const QStringList LimitAttributes = {Attribute::Name, Attribute::Begin,       Attribute::End,
                                            Attribute::Unit, Attribute::Description, Attribute::Color};
inline const QStringList SectionAttributes = {Attribute::BeginFrequency, Attribute::EndFrequency, Attribute::BeginValue,
                                              Attribute::EndValue, Attribute::Interpolation};
inline const QStringList LevelAttributes = {Attribute::Frequency, Attribute::Interpolation};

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

/// A unit that is no number reads as if it were missing.
inline uint unsignedNumber(const QDomElement &element, const QString &attribute, uint fallback)
{
    bool isNumber = false;
    const uint number = element.attribute(attribute).toUInt(&isNumber);
    return isNumber ? number : fallback;
}

/// A whole number of hertz, which a text with decimals or an exponent ("5e3") is rounded to; none where the text is
/// no number, or a negative one for an \a isUnsigned frequency.
inline std::optional<qint64> wholeHertzOf(const QString &text, bool isUnsigned)
{
    constexpr qint64 Highest = std::numeric_limits<qint64>::max();
    bool isNumber = false;
    if (isUnsigned) {
        if (const quint64 hertz = text.toULongLong(&isNumber); isNumber)
            return qint64(std::min<quint64>(hertz, Highest));
    } else if (const qint64 hertz = text.toLongLong(&isNumber); isNumber) {
        return hertz;
    }
    // Beyond 2^63 a double is no longer exact; such a frequency means no limit that exists.
    const std::optional<double> number = ZNumberText::toFinite(text);
    if (!number || (isUnsigned && *number < 0) || std::abs(*number) >= 0x1p63)
        return std::nullopt;
    return std::llround(*number);
}

inline ZFrequency unsignedHertz(const QDomElement &element, const QString &attribute, qint64 fallback = 0)
{
    return {wholeHertzOf(element.attribute(attribute), true).value_or(fallback), ZFrequency::Hz};
}

/// A limit's begin or end, which may be negative, as where a minus slipped into the end reverses the limit's range. One
/// that is no number of hertz reads as \a fallback, as if it were missing.
inline ZFrequency signedHertz(const QDomElement &element, const QString &attribute, qint64 fallback = 0)
{
    return {wholeHertzOf(element.attribute(attribute), false).value_or(fallback), ZFrequency::Hz};
}

inline ZFrequency fractionalHertz(const QDomElement &element, const QString &attribute)
{
    return {number(element.attribute(attribute)), ZFrequency::Hz};
}

/// How each attribute of a number is read; the text of one that none of them reads is a slip, not 0.
namespace Reads {
inline bool signedWhole(const QString &text)
{
    return wholeHertzOf(text, false).has_value();
}

inline bool unsignedWhole(const QString &text)
{
    return wholeHertzOf(text, true).has_value();
}

inline bool unsignedNumber(const QString &text)
{
    bool isNumber = false;
    text.toUInt(&isNumber);
    return isNumber;
}

inline bool finite(const QString &text)
{
    return ZNumberText::toFinite(text).has_value();
}

/// A frequency of a section, which may have decimals; one below 0 Hz would place the section's value elsewhere.
inline bool unsignedFinite(const QString &text)
{
    return ZNumberText::toFinite(text).value_or(-1.0) >= 0.0;
}

/// One of the three interpolations: a 20 for 2 would be taken for another one.
inline bool interpolation(const QString &text)
{
    bool isNumber = false;
    const uint mode = text.toUInt(&isNumber);
    return isNumber && mode <= ZLimitUserdefined::LogarithmicInterpolation;
}
} // namespace Reads

/// Whether \a element gives \a attribute, as a text that \a reads finds no number in. The reading would take such a
/// slip for 0: a point at 0 Hz, a limit that ends there, a limit in dBm.
inline bool isSlip(const QDomElement &element, const QString &attribute, bool (*reads)(const QString &))
{
    return element.hasAttribute(attribute) && !reads(element.attribute(attribute));
}

/// An interpolation that is none of the three reads as if it were missing.
inline ZLimitUserdefined::InterpolationMode interpolationOf(const QDomElement &element,
                                                            ZLimitUserdefined::InterpolationMode fallback)
{
    const QString text = element.attribute(Attribute::Interpolation);
    return Reads::interpolation(text) ? ZLimitUserdefined::InterpolationMode(text.toUInt()) : fallback;
}

inline ZLimitUserdefined::InterpolationMode sectionMode(const QDomElement &section)
{
    return interpolationOf(section, ZLimitUserdefined::LinearInterpolation);
}

inline ZLimitUserdefined::InterpolationMode levelMode(const QDomElement &level)
{
    return interpolationOf(level, ZLimitUserdefined::NoInterpolation);
}

/// The child element, even an empty one, wins over the attribute.
inline QString description(const QDomElement &limit)
{
    const QDomElement child = limit.firstChildElement(Tag::Description);
    return child.isNull() ? limit.attribute(Attribute::Description) : child.text();
}

} // namespace ZLimitFormat
