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
    const auto number = [locale = QLocale()](double value) { return locale.toString(value, 'f', 6); };

    QStringList fields = {record.time.toString(Qt::ISODate)};
    for (const float value : {record.latitude, record.longitude, record.elevation, record.course, record.speed})
        fields << number(value);
    fields << QString::number(record.satellites) << number(record.estimateHeading(true));
    for (const ZGeoData::Vector &vector : {record.convertCompassToGauss(), record.compass, record.convertGyroToDegree(),
                                           record.gyro, record.convertTiltToDegree(), record.tilt})
        fields << number(vector.x) << number(vector.y) << number(vector.z);
    fields << number(record.pressure);
    return fields.join(QLatin1Char(';')).toLocal8Bit() + '\n';
}
