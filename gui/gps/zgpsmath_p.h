#pragma once

#include "core/types/zgeodata.h"

#include <deque>

namespace ZGpsMath {

constexpr double MetresPerSecondPerKnot = 0.51444;

/// Oldest first.
using Records = std::deque<ZGeoData>;

/// In decimal degrees, negative in the south and west.
struct Position
{
    double latitude = 0;
    double longitude = 0;

    static Position of(const ZGeoData &record);
    void storeIn(ZGeoData &record) const;
};

/// Appends \a record and drops the oldest ones beyond \a capacity. The new one always stays.
void append(Records &records, const ZGeoData &record, int capacity);

/// Of the newest \a count records, without those that have no position.
Position meanPosition(const Records &records, int count);

/// The flag bits that say which sources' values are valid.
constexpr quint32 ValidMask = 0x1FU << ZGeoData::ValidFlags;

/// Of the newest \a count records, of which there must be one. Position and course are averaged as the angles they
/// are. Where only some of the records have valid values of a sensor, the mean of the sensor is theirs, and valid; the
/// same for the altitude of the fixes that have one (ZGeoData::hasElevation). The other flags and the texts are the
/// oldest record's.
ZGeoData mean(const Records &records, int count);

/// Whether \a record holds a valid value of \a source.
inline bool isValid(const ZGeoData &record, ZGeoData::DataSource source)
{
    return record.testFlag(ZGeoData::ValidFlags, source);
}

/// Into 0 to 360 degrees.
double wrapped(double degrees);

/// A sensor that reads all zeros has no direction. That shows as 0.
inline double orZero(double value)
{
    return qIsNaN(value) ? 0 : value;
}

} // namespace ZGpsMath
