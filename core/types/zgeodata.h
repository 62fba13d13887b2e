#pragma once

#include "core/zmarviloxglobal.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

/// One record of the GPS and sensor logger: time, position, motion, air pressure and the raw sensor vectors.
class ZMARVILOX_EXPORT ZGeoData
{
public:
    struct Vector
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        constexpr Vector operator+(const Vector &other) const { return {x + other.x, y + other.y, z + other.z}; }
        constexpr Vector operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
        constexpr bool operator==(const Vector &other) const { return x == other.x && y == other.y && z == other.z; }
        constexpr bool operator!=(const Vector &other) const { return !(*this == other); }
    };

    /// What a flag says. A group has one bit for each DataSource; its value is the number of its first bit.
    enum FlagGroupPos : int {
        ReceivedFlags = 0,    ///< A sentence was received.
        ValidFlags = 5,       ///< Its values are valid.
        ChecksumFlags = 10,   ///< Its checksum was right.
        StatusXFlags = 15,    ///< It carried the status "X".
        TimeOffsetFlags = 20, ///< Its time was off by 4 s or more.
        ConvertedFlags = 25,  ///< The raw values were replaced by physical units.
    };

    enum DataSource : int { GpsSource = 0, GyroSource = 1, CompassSource = 2, TiltSource = 3, PressureSource = 4 };

    void clear() { *this = ZGeoData(); }
    /// True without position, time and horizontal tilt, whatever the other fields hold.
    bool isEmpty() const;
    /// False at 0° N 0° E, where a logger without a fix puts its void sentences and a damaged record its position.
    bool hasPosition() const { return latitude != 0.0 || longitude != 0.0; }
    /// True where a logger received a position sentence and marked it not valid, as for a void fix or a field that is
    /// no number: the position is then the one kept from an earlier fix, or none. A record without flags, as read
    /// from a recording, vouches for its position.
    bool isVoidFix() const { return testFlag(ReceivedFlags, GpsSource) && !testFlag(ValidFlags, GpsSource); }

    /// Sets the flag when \a set, then clears it when \a clear; with neither it stays as it is.
    void setFlag(FlagGroupPos group, DataSource source, bool set = true, bool clear = false);
    bool testFlag(FlagGroupPos group, DataSource source) const;

    /// The altitude in metres, from a sea-level pressure in the unit of #pressure and a temperature in °C.
    double estimateAltitude(double referencePressure, double temperature) const;
    /// The compass heading in degrees, in (0, 360]; a field along +x gives 180. With tilt compensation the field is
    /// first turned back into the horizontal plane by the pitch, from the tilt's x, and the roll, from its y, so that
    /// tilting the logger does not move the heading; it is then NaN when the tilt or the compass vector is zero.
    double estimateHeading(bool tiltCompensated) const;

    Vector convertCompassToGauss() const;
    /// In degrees per second.
    Vector convertGyroToDegree() const;
    /// Pitch as x and roll as y; z is 0.
    Vector convertTiltToDegree() const;

    /// Between the NMEA form (degrees times 100 plus minutes) and decimal degrees.
    static double convertNmeaLatLonToDecimal(double nmea);
    static double convertDecimalLatLonToNmea(double degrees);
    /// Whether @p nmea, in the NMEA form, is a coordinate that a place has: finite, of at most @p maxDegrees (90 for
    /// a latitude, 180 for a longitude) either way, and of fewer than 60 minutes.
    static bool isNmeaCoordinate(double nmea, int maxDegrees);
    static constexpr int MaxLatitude = 90;
    static constexpr int MaxLongitude = 180;

    /// The logger gives minutes to four decimals, about 0.2 m; decimal degrees keep them with seven.
    static constexpr int NmeaMinuteDecimals = 4;
    static constexpr int DegreeDecimals = 7;
    /// A latitude or longitude in the NMEA form as files and the network carry it: to the logger's four decimals,
    /// without trailing zeros, and with a point whatever the locale.
    static QString nmeaText(double nmea);

    /// Sum and division, for averages of the measured numbers. The time of a sum is the midpoint of both times, or the
    /// one that is valid. Flags, satellites and texts stay those of this record.
    ZGeoData &operator+=(const ZGeoData &other);
    ZGeoData &operator/=(int count);
    ZGeoData operator+(const ZGeoData &other) const { return ZGeoData(*this) += other; }
    ZGeoData operator/(int count) const { return ZGeoData(*this) /= count; }

    quint32 flags = 0;
    QDateTime time;
    /// ddmm.mmmm, negative in the south. A double, as a float cannot hold the logger's four decimals of minutes.
    double latitude = 0.0;
    double longitude = 0.0; ///< dddmm.mmmm, negative in the west.
    quint8 satellites = 0;
    float speed = 0.0f;     ///< Over ground, in knots.
    float course = 0.0f;    ///< Over ground, in degrees.
    float elevation = 0.0f; ///< In metres.
    float pressure = 0.0f;  ///< As the logger delivers it.
    Vector gyro;            ///< Raw.
    Vector compass;         ///< Raw.
    Vector tilt;            ///< The acceleration, in g.
    QString label;          ///< The name of the record as a waypoint.
    QString description;
    /// False for a fix that came without an altitude: a GPRMC sentence, a GPGGA sentence without one, a GPX point
    /// without "ele". Its #elevation is then 0, or what a logger kept from an earlier fix; a map leaves it out.
    bool hasElevation = true;
};

Q_DECLARE_METATYPE(ZGeoData)
