#include "gui/gps/zgpsmath_p.h"

#include <QtMath>

#include <cmath>

namespace {

constexpr double FullTurn = 360;

ZGpsMath::Records::const_iterator firstOfNewest(const ZGpsMath::Records &records, int count)
{
    return records.end() - qMin(qMax(count, 1), int(records.size()));
}

/// The mean of \a field over the records from \a first on that \a hold a value of it, if only some do, and whether any
/// does. The logger repeats a sensor's last values in records that it sends before that sensor's next reading.
template <typename Value, typename Holds>
bool takeMeanOfThoseThatHold(ZGeoData &mean, ZGpsMath::Records::const_iterator first,
                             ZGpsMath::Records::const_iterator end, Value ZGeoData::*field, Holds hold)
{
    Value sum{};
    int count = 0;
    for (auto it = first; it != end; ++it) {
        if (hold(*it)) {
            sum = sum + (*it).*field;
            ++count;
        }
    }
    if (count > 0 && count < end - first)
        mean.*field = sum / float(count);
    return count > 0;
}

/// The mean of \a field over the records from \a first on that hold a valid value of \a source, if only some do.
template <typename Value>
void takeValidMean(ZGeoData &mean, ZGpsMath::Records::const_iterator first, ZGpsMath::Records::const_iterator end,
                   ZGeoData::DataSource source, Value ZGeoData::*field)
{
    takeMeanOfThoseThatHold(mean, first, end, field,
                            [source](const ZGeoData &record) { return ZGpsMath::isValid(record, source); });
}

} // namespace

namespace ZGpsMath {

Position Position::of(const ZGeoData &record)
{
    return {ZGeoData::convertNmeaLatLonToDecimal(record.latitude),
            ZGeoData::convertNmeaLatLonToDecimal(record.longitude)};
}

void Position::storeIn(ZGeoData &record) const
{
    record.latitude = float(ZGeoData::convertDecimalLatLonToNmea(latitude));
    record.longitude = float(ZGeoData::convertDecimalLatLonToNmea(longitude));
}

void append(Records &records, const ZGeoData &record, int capacity)
{
    records.push_back(record);
    records.erase(records.cbegin(), firstOfNewest(records, capacity));
}

Position meanPosition(const Records &records, int count)
{
    Position mean;
    int fixes = 0;
    for (auto it = firstOfNewest(records, count); it != records.end(); ++it) {
        if (it->latitude == 0 && it->longitude == 0)
            continue;
        const Position position = Position::of(*it);
        ++fixes;
        mean.latitude += (position.latitude - mean.latitude) / fixes;
        // The short way round, across the date line too.
        mean.longitude += std::remainder(position.longitude - mean.longitude, FullTurn) / fixes;
    }
    mean.longitude = std::remainder(mean.longitude, FullTurn);
    return mean;
}

ZGeoData mean(const Records &records, int count)
{
    const auto first = firstOfNewest(records, count);
    const int size = int(records.end() - first);
    if (size == 1)
        return *first;

    ZGeoData mean = *first;
    int satellites = 0;
    double north = 0;
    double east = 0;
    for (auto it = first; it != records.end(); ++it) {
        if (it != first)
            mean += *it;
        satellites += it->satellites;
        north += std::cos(qDegreesToRadians(double(it->course)));
        east += std::sin(qDegreesToRadians(double(it->course)));
    }
    mean /= size;
    mean.satellites = quint8(satellites / size);
    mean.course = float(wrapped(qRadiansToDegrees(std::atan2(east, north))));
    meanPosition(records, count).storeIn(mean);

    quint32 valid = 0;
    for (auto it = first; it != records.end(); ++it)
        valid |= it->flags & ValidMask;
    mean.flags = (mean.flags & ~ValidMask) | valid;
    // A fix without an altitude holds 0 m, or what the logger kept from an earlier fix.
    mean.hasElevation =
        takeMeanOfThoseThatHold(mean, first, records.end(), &ZGeoData::elevation, [](const ZGeoData &fix) {
            return fix.hasElevation && ZGpsMath::isValid(fix, ZGeoData::GpsSource);
        });
    takeValidMean(mean, first, records.end(), ZGeoData::GpsSource, &ZGeoData::speed);
    takeValidMean(mean, first, records.end(), ZGeoData::GyroSource, &ZGeoData::gyro);
    takeValidMean(mean, first, records.end(), ZGeoData::CompassSource, &ZGeoData::compass);
    takeValidMean(mean, first, records.end(), ZGeoData::TiltSource, &ZGeoData::tilt);
    takeValidMean(mean, first, records.end(), ZGeoData::PressureSource, &ZGeoData::pressure);
    return mean;
}

double wrapped(double degrees)
{
    // A rounding error just below north must not read as 360.
    constexpr double Tolerance = 1e-4;
    return qMax(0.0, degrees - FullTurn * std::floor((degrees + Tolerance) / FullTurn));
}

} // namespace ZGpsMath
