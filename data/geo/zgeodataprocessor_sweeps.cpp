// Giving the sweeps their positions, and condensing them into the values that the map shows.

#include "data/geo/geotexts_p.h"
#include "data/geo/zgeodataprocessor_p.h"

#include <cmath>
#include <utility>

namespace {

/// Whether the record came with the readings of the logger's sensors.
bool isFull(const ZGeoData &record)
{
    return !record.isEmpty() && record.pressure != 0.0f;
}

/// \a record, which has no position, at the position of \a fix; its time and its sensors stay.
ZGeoData placedAt(ZGeoData record, const ZGeoData &fix)
{
    record.latitude = fix.latitude;
    record.longitude = fix.longitude;
    record.elevation = fix.elevation;
    record.hasElevation = fix.hasElevation;
    return record;
}

/// Whether a point holds a level of the field. At 0 Hz only the static sensor measures one; the others give the
/// analyser's offset there. As in ZSweep::maximum(). A level that is no number or infinite, as a damaged recording
/// holds beside a carrier, is none: in the mean it would make the sum no number, or count as no power at all.
bool isFieldLevel(const ZMeasurementValue &point)
{
    return std::isfinite(point.value) && (point.frequency > ZFrequency() || ZSensor::isStatic(point.sensor));
}

/// The mean of the field levels, in the linear unit; NaN when there is none. It keeps the frequency, time stamp and
/// gain of the first point.
ZMeasurementValue average(const ZSweep &sweep, int unit)
{
    const emu_entry *entry = emu_find(unit);
    const int linearUnit = entry && !entry->isLinear() ? entry->linearId : unit;

    ZMeasurementValue mean = sweep.first().convertTo(linearUnit);
    double sum = 0.0;
    int count = 0;
    for (const ZMeasurementValue &point : sweep) {
        if (!isFieldLevel(point))
            continue;
        if (const double power = point.convertTo(linearUnit).value; std::isfinite(power)) {
            sum += power;
            ++count;
        }
    }
    mean.value = count > 0 ? sum / count : qQNaN();
    return mean.convertTo(unit);
}

/// The lowest and the highest point; NaN when no point has a level in \a unit. They are compared after the conversion,
/// because frequency and antenna gain can make a weaker input the stronger field.
std::pair<ZMeasurementValue, ZMeasurementValue> extremes(const ZSweep &sweep, int unit)
{
    ZMeasurementValue lowest = sweep.first().convertTo(unit);
    lowest.value = qQNaN();
    ZMeasurementValue highest = lowest;
    for (const ZMeasurementValue &point : sweep) {
        if (!isFieldLevel(point))
            continue;
        const ZMeasurementValue level = point.convertTo(unit);
        if (!std::isfinite(level.value))
            continue;
        if (std::isnan(lowest.value) || level.value < lowest.value)
            lowest = level;
        if (std::isnan(highest.value) || level.value > highest.value)
            highest = level;
    }
    return {lowest, highest};
}

ZGeoDataProcessor::KmlRelevantData condense(const ZSweep &sweep, int unit)
{
    ZGeoData position = sweep.geoData();
    const auto heading = float(position.estimateHeading(true));
    if (position.label.isEmpty())
        position.label = position.time.toString(Qt::ISODate);
    position.description = GeoTexts::openDescription(position, heading);

    const auto [minimum, maximum] = extremes(sweep, unit);
    return {position, heading, minimum, maximum, average(sweep, unit)};
}

} // namespace

void ZGeoDataProcessorPrivate::includeInRange(const ZMeasurementValue &value)
{
    if (!std::isfinite(value.value))
        return;
    if (minimumValue.isUnset() || value.value < minimumValue.convertTo(value.unit).value)
        minimumValue = value;
    if (maximumValue.isUnset() || value.value > maximumValue.convertTo(value.unit).value)
        maximumValue = value;
}

int ZGeoDataProcessor::assignWaypoints(int tolerance)
{
    int positioned = 0;
    for (int i = 0; i < d->sweeps.size(); ++i) {
        emit assigningSweepWaypoint(i, d->sweeps.size());

        ZSweep &sweep = d->sweeps[i];
        // A record at 0° N 0° E came from a logger without a fix, or was damaged: its sweep has no position yet.
        if (const ZGeoData own = sweep.geoData(); !isFull(own) || !own.hasPosition()) {
            const ZGeoData *fix = findWaypoint(sweep.startTime(), sweep.stopTime(), tolerance);
            if (fix && (own.isEmpty() || isFull(*fix)))
                sweep.setGeoData(*fix);
            else if (fix && !own.hasPosition())
                sweep.setGeoData(placedAt(own, *fix));
        }
        if (sweep.geoData().hasPosition())
            ++positioned;
    }
    return positioned;
}

const ZGeoData *ZGeoDataProcessor::findWaypoint(const QDateTime &start, const QDateTime &stop, int tolerance) const
{
    return d->waypoints.find(start, stop, tolerance);
}

void ZGeoDataProcessor::processMeasurementData(const emu_entry *unit)
{
    if (d->sweeps.isEmpty() || d->sweeps.constFirst().isEmpty())
        return;

    const int unitId = unit ? unit->id : d->sweeps.constFirst().first().unit;
    for (const ZSweep &sweep : std::as_const(d->sweeps)) {
        if (sweep.isEmpty() || !sweep.geoData().hasPosition())
            continue;
        const KmlRelevantData record = condense(sweep, unitId);
        d->includeInRange(record.minimum);
        d->includeInRange(record.maximum);
        d->kmlData.append(record);
    }
}
