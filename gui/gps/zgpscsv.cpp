/*
 * Writes GPS and sensor records as text with 27 fields separated by semicolons. header() describes
 * the columns and line() fills them in the same order, so a new field has to be added to both. A
 * missing value becomes "-", which keeps the later columns in place.
 */
#include "gui/gps/zgpscsv_p.h"

#include "core/types/zgeodata.h"

#include <QLocale>
#include <QStringList>

QByteArray ZGpsCsv::header()
{
    return "# Fields  1- 7 are GPS data: Timestamp, latitude, longitude, elevation, course, speed, number of "
           "satellites used.\n"
           "# Fields  8-14 are compass data: Calculated compass heading, x/y/z values in Gauss, x/y/z raw values.\n"
           "# Fields 15-20 are gyro data: x/y/z values in degree/s, x/y/z raw values.\n"
           "# Fields 21-26 are tilt data: x/y/z values in degree, x/y/z raw values in g.\n"
           "# Field  27 is air pressure in hPa.\n"
           "# Date;Lat;Lon;Elevation;Course;Speed;Sats;Heading;Comp-X;Comp-Y;Comp-Z;Comp-X-Raw;Comp-Y-Raw;Comp-Z-Raw;"
           "Gyro-X;Gyro-Y;Gyro-Z;Gyro-X-Raw;Gyro-Y-Raw;Gyro-Z-Raw;Tilt-X;Tilt-Y;Tilt-Z;Tilt-X-Raw;Tilt-Y-Raw;Tilt-Z-"
           "Raw;"
           "Pressure\n";
}

QByteArray ZGpsCsv::line(const ZGeoData &record)
{
    const auto isValid = [&record](ZGeoData::DataSource source) {
        return record.testFlag(ZGeoData::ValidFlags, source);
    };
    // A value of a sensor that the record does not flag valid is none, as after a logger without that sensor.
    const auto number = [locale = QLocale()](double value, bool valid) {
        // Numbers follow the default locale: 48.5 is written as 48,500000 in German. The comma
        // does no harm, as fields are separated by semicolons.
        return valid ? locale.toString(value, 'f', 6) : QStringLiteral("-");
    };
    const bool hasPosition = isValid(ZGeoData::GpsSource);

    QStringList fields = {record.time.toString(Qt::ISODate)};
    // Elevation needs a flag of its own besides the position, so a record can have latitude and
    // longitude but "-" for the elevation.
    fields << number(record.latitude, hasPosition) << number(record.longitude, hasPosition)
           << number(record.elevation, hasPosition && record.hasElevation) << number(record.course, hasPosition)
           << number(record.speed, hasPosition);
    // The heading needs both compass and tilt. With a valid compass alone, field 8 is "-" while
    // fields 9 to 14 still hold numbers.
    fields << (hasPosition ? QString::number(record.satellites) : QStringLiteral("-"))
           << number(record.estimateHeading(true), isValid(ZGeoData::CompassSource) && isValid(ZGeoData::TiltSource));
    // The order of the rows is the order of fields 9 to 26: for each sensor the converted vector,
    // then the raw one, with three fields each.
    const struct
    {
        ZGeoData::DataSource source;
        ZGeoData::Vector vector;
    } vectors[] = {
        {ZGeoData::CompassSource, record.convertCompassToGauss()}, {ZGeoData::CompassSource, record.compass},
        {ZGeoData::GyroSource, record.convertGyroToDegree()},      {ZGeoData::GyroSource, record.gyro},
        {ZGeoData::TiltSource, record.convertTiltToDegree()},      {ZGeoData::TiltSource, record.tilt},
    };
    for (const auto &[source, vector] : vectors) {
        const bool valid = isValid(source);
        fields << number(vector.x, valid) << number(vector.y, valid) << number(vector.z, valid);
    }
    fields << number(record.pressure, isValid(ZGeoData::PressureSource));
    return fields.join(QLatin1Char(';')).toLocal8Bit() + '\n';
}
