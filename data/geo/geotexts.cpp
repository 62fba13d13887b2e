/*
 * Writes measurements and positions as HTML table rows and short texts, with 0 or "-" in place of
 * numbers that are not finite. ensureDescription() makes a whole table; openDescription() leaves
 * its table open until closeDescription() adds the last rows and the end tag.
 */
#include "data/geo/geotexts_p.h"

#include <cmath>

namespace {

constexpr int CoordinateDecimals = 6;
constexpr int ValueDecimals = 3;

/// Stands for a level that has no number in its unit, and for a missing altitude.
constexpr char NoValue[] = "-";

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Six significant digits, not decimals: 48.137154 becomes 48.1372.
QString sixDigits(double value)
{
    return QString::number(finiteOrZero(value));
}

// Both texts are taken as HTML, which lets "&deg;" through. They are filled in together, so a "%2"
// inside the title is not replaced.
QString row(const QString &title, const QString &text)
{
    return QStringLiteral("<tr><td>%1:</td><td>%2</td></tr>\n").arg(title, text);
}

// Leaves the table open for the caller to end.
QString tableHead(const ZGeoData &record, QString (*degrees)(double))
{
    return "<table>\n" + row("Date", record.time.date().toString(Qt::ISODate))
         + row("Time", record.time.time().toString(Qt::ISODate)) + row("Latitude", degrees(record.latitude))
         + row("Longitude", degrees(record.longitude));
}

QString levelText(const ZMeasurementValue &value)
{
    if (!std::isfinite(value.value))
        return NoValue;
    const ZScaledValue scaled = value.scaledLevel();
    return QString::number(scaled.value, 'f', ValueDecimals) + ' ' + scaled.unitText;
}

} // namespace

QString GeoTexts::coordinate(double value)
{
    return QString::number(finiteOrZero(value), 'f', CoordinateDecimals);
}

void GeoTexts::ensureDescription(ZGeoData &record)
{
    // A description that came with the record is kept, so a second call changes nothing.
    if (record.description.isEmpty()) {
        const QString altitude = record.hasElevation ? sixDigits(record.elevation) + " m" : QString(NoValue);
        record.description = tableHead(record, sixDigits) + row("Altitude", altitude) + "</table>";
    }
}

QString GeoTexts::openDescription(const ZGeoData &record, float heading)
{
    // A heading of 0 counts as none, as NaN does.
    const bool hasHeading = std::isfinite(heading) && heading != 0.0f;
    return tableHead(record, coordinate)
         + (hasHeading ? row("Compass Heading", sixDigits(heading) + " &deg;") : QString());
}

QString GeoTexts::closeDescription(const ZMeasurementValue &value, const QString &label, bool withFrequency)
{
    return row(label + " Value", levelText(value))
         + (withFrequency ? row("Frequency", value.frequency.formatString()) : QString()) + "</table>\n";
}

QString GeoTexts::valueInName(const ZMeasurementValue &value)
{
    // Tested first, so that a level without a number never reaches the formatting.
    const QString level = std::isfinite(value.value) ? value.formatValueString(true) : QString(NoValue);
    return QStringLiteral(" (%1 @ %2)").arg(level, value.frequency.formatString());
}
