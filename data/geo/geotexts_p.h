#pragma once

#include "core/types/zgeodata.h"
#include "core/types/zmeasurementvalue.h"

#include <QString>

/// The numbers and HTML descriptions of the map export. None of them ever holds "nan" or "inf".
namespace GeoTexts {

/// Degrees or metres with six decimals, the same in every locale.
QString coordinate(double value);

/// Gives \a record a table of its time, position and altitude ("-" without one), unless it has a description.
void ensureDescription(ZGeoData &record);

/// The start of a table with the time and position of a sweep, and with its \a heading if it has one.
QString openDescription(const ZGeoData &record, float heading);
/// The rest of that table.
QString closeDescription(const ZMeasurementValue &value, const QString &label, bool withFrequency);

/// What follows the name of a placemark, such as " (-45.30 dBm @ 950 MHz)".
QString valueInName(const ZMeasurementValue &value);

} // namespace GeoTexts
