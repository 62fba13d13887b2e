#include "core/types/zgeodata.h"

#include "core/util/znumbertext.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

using Vector = ZGeoData::Vector;

constexpr float CompassCountsPerGauss = 1090.0f;
constexpr float GyroCountsPerDegree = 14.375f;

// The barometric formula of the standard atmosphere.
constexpr double PressureExponent = 0.190222560395663;
constexpr double KelvinPerMetre = 0.0065;
constexpr double ZeroCelsius = 273.15;

constexpr double NmeaDegree = 100.0;
constexpr double MinutesPerDegree = 60.0;
constexpr double HalfTurn = 180.0;

quint32 flagBit(ZGeoData::FlagGroupPos group, ZGeoData::DataSource source)
{
    return 1u << (int(group) + int(source));
}

/// NaN for the zero vector.
Vector normalized(const Vector &v)
{
    return v / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

/// The direction of the magnetic field, in radians, after turning it back into the horizontal plane.
///
/// \a tilt is the up direction as the logger sees it. The logger is taken as pitched about its y axis, which moves
/// its x axis out of the plane, and then rolled about its x axis; both turns are undone in the reverse order, so
/// that the heading is that of the logger's x axis whatever the tilt.
double levelledFieldAngle(const Vector &compass, const Vector &tilt)
{
    const Vector up = normalized(tilt);
    const Vector field = normalized(compass);
    // With the logger on its edge, rounding can take the sine just beyond 1.
    const auto angleOf = [](double sine) { return double(float(std::asin(std::clamp(sine, -1.0, 1.0)))); };
    const double pitch = angleOf(-up.x);
    const double roll = angleOf(up.y / std::cos(pitch));

    const double y = field.y * std::cos(roll) - field.z * std::sin(roll);
    const double x =
        field.x * std::cos(pitch) + (field.y * std::sin(roll) + field.z * std::cos(roll)) * std::sin(pitch);
    return std::atan2(y, x);
}

} // namespace

bool ZGeoData::isEmpty() const
{
    return latitude == 0.0 && longitude == 0.0 && time.isNull() && tilt.x == 0.0f && tilt.y == 0.0f;
}

void ZGeoData::setFlag(FlagGroupPos group, DataSource source, bool set, bool clear)
{
    if (set)
        flags |= flagBit(group, source);
    if (clear)
        flags &= ~flagBit(group, source);
}

bool ZGeoData::testFlag(FlagGroupPos group, DataSource source) const
{
    return (flags & flagBit(group, source)) != 0;
}

double ZGeoData::estimateAltitude(double referencePressure, double temperature) const
{
    return (std::pow(referencePressure / pressure, PressureExponent) - 1) * (temperature + ZeroCelsius)
         / KelvinPerMetre;
}

double ZGeoData::estimateHeading(bool tiltCompensated) const
{
    const double angle =
        tiltCompensated ? levelledFieldAngle(compass, tilt) : std::atan2(double(compass.y), double(compass.x));
    const double degrees = qRadiansToDegrees(angle < 0 ? angle + 2 * M_PI : angle);
    return degrees > HalfTurn ? degrees - HalfTurn : degrees + HalfTurn;
}

Vector ZGeoData::convertCompassToGauss() const
{
    return compass / CompassCountsPerGauss;
}

Vector ZGeoData::convertGyroToDegree() const
{
    return gyro / GyroCountsPerDegree;
}

Vector ZGeoData::convertTiltToDegree() const
{
    const auto length = [](float a, float b) { return std::sqrt(double(a * a + b * b)); };
    const double upsideDown = tilt.z < 0 ? -1.0 : 1.0;
    const double pitch = -std::atan2(double(tilt.y), length(tilt.x, tilt.z));
    const double roll = std::atan2(double(-tilt.x), upsideDown * length(tilt.y, tilt.z));
    return {float(qRadiansToDegrees(pitch)), float(qRadiansToDegrees(roll)), 0.0f};
}

double ZGeoData::convertNmeaLatLonToDecimal(double nmea)
{
    const double degrees = std::trunc(nmea / NmeaDegree);
    const auto minutes = float(nmea - NmeaDegree * degrees);
    return degrees + minutes / MinutesPerDegree;
}

bool ZGeoData::isNmeaCoordinate(double nmea, int maxDegrees)
{
    if (!std::isfinite(nmea) || std::abs(nmea) > NmeaDegree * maxDegrees)
        return false;
    const double magnitude = std::abs(nmea);
    return magnitude - NmeaDegree * std::trunc(magnitude / NmeaDegree) < MinutesPerDegree;
}

double ZGeoData::convertDecimalLatLonToNmea(double degrees)
{
    const double whole = std::trunc(degrees);
    return NmeaDegree * whole + (degrees - whole) * MinutesPerDegree;
}

QString ZGeoData::nmeaText(double nmea)
{
    QByteArray text;
    ZNumberText::appendTrimmedFixed(text, nmea, NmeaMinuteDecimals);
    return QString::fromLatin1(text);
}

ZGeoData &ZGeoData::operator+=(const ZGeoData &other)
{
    latitude += other.latitude;
    longitude += other.longitude;
    speed += other.speed;
    course += other.course;
    elevation += other.elevation;
    pressure += other.pressure;
    gyro = gyro + other.gyro;
    compass = compass + other.compass;
    tilt = tilt + other.tilt;

    if (!time.isValid())
        time = other.time;
    else if (other.time.isValid())
        time.setMSecsSinceEpoch((time.toMSecsSinceEpoch() + other.time.toMSecsSinceEpoch()) / 2);
    return *this;
}

ZGeoData &ZGeoData::operator/=(int count)
{
    const auto divisor = float(count);
    latitude /= count;
    longitude /= count;
    for (float *number : {&speed, &course, &elevation, &pressure})
        *number /= divisor;
    for (Vector *vector : {&gyro, &compass, &tilt})
        *vector = *vector / divisor;
    return *this;
}
