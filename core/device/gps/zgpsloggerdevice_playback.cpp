// Turns records back into the sentences that a logger sends.

#include "core/device/gps/zgpsloggerdevice_p.h"
#include "core/device/gps/znmeasentence_p.h"

#include <QLocale>

namespace {

/// A ten-thousandth of a minute of arc is under 0.2 m.
constexpr int CoordinateDecimals = 4;

QString number(float value)
{
    return QString::number(value);
}

QString timeText(const ZGeoData &record, QStringView format)
{
    return QLocale::c().toString(record.time.time(), format);
}

QStringList position(const ZGeoData &record)
{
    const auto magnitude = [](double coordinate) { return QString::number(qAbs(coordinate), 'f', CoordinateDecimals); };
    return {magnitude(record.latitude), record.latitude < 0 ? "S" : "N", magnitude(record.longitude),
            record.longitude < 0 ? "W" : "E"};
}

QStringList components(const ZGeoData::Vector &vector, float scale = 1.0f)
{
    return {number(vector.x * scale), number(vector.y * scale), number(vector.z * scale)};
}

QStringList rmcFields(const ZGeoData &record)
{
    const QString date = QLocale::c().toString(record.time.date(), u"ddMMyy");
    return QStringList{"GPRMC", timeText(record, u"hhmmss.z"), "A"} + position(record)
         + QStringList{number(record.speed), number(record.course), date, "", "", ""};
}

QStringList ggaFields(const ZGeoData &record)
{
    // A fix without an altitude is played without one, not at the 0 m that its record holds.
    const QString altitude = record.hasElevation ? number(record.elevation) : QString();
    return QStringList{"GPGGA", timeText(record, u"hhmmss.z")} + position(record)
         + QStringList{"", QString::number(record.satellites), "", altitude, "", "", "", "", ""};
}

QStringList dataFields(const ZGeoData &record, const QString &kind, const QStringList &values)
{
    return QStringList{"PZVN", "DATA", kind, timeText(record, u"hhmmss.zzz")} + values + QStringList{"A"};
}

} // namespace

void ZGpsLoggerDevice::playSentence(const QStringList &fields)
{
    d->post(ZNmea::compose(fields.join(QLatin1Char(ZNmea::FieldSeparator)).toLatin1()));
}

void ZGpsLoggerDevice::playGeoData(const ZGeoData &rec)
{
    d->reader.requestStop();

    playSentence(rmcFields(rec));
    playSentence(dataFields(rec, "T", components(rec.tilt, ZNmea::TiltCountsPerG)));
    playSentence(dataFields(rec, "C", components(rec.compass)));
    playSentence(dataFields(rec, "G", components(rec.gyro)));
    playSentence(dataFields(rec, "B", {number(rec.pressure), "", ""}));
    playSentence(ggaFields(rec));
}
