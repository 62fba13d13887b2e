// The building blocks of the KML document: waypoints whose height shows a value, and folders of them.

#include "core/util/zdomutil.h"
#include "data/geo/geotexts_p.h"
#include "data/geo/zgeodataprocessor_p.h"

#include <algorithm>
#include <cmath>
#include <optional>

using ZDomUtil::appendElement;
using ZDomUtil::appendText;

namespace {

using Records = QList<ZGeoData *>;

/// A line has each point twice, the second time this many metres higher.
constexpr double PointLift = 0.005;

/// The height at which \a record is drawn. Without an altitude it lies on the ground, or where heights are above sea
/// level, where that would put it, it is not drawn at that height at all.
std::optional<double> drawnHeight(const ZGeoData &record, const QString &altitudeMode)
{
    // The stored elevation is returned whatever the altitude mode is, so a height scaled in
    // completeWaypoint() passes through here unchanged.
    if (record.hasElevation)
        return record.elevation;
    if (altitudeMode == QLatin1String(AltitudeMode::AboveSeaLevel))
        return std::nullopt;
    return 0.0;
}

/// On the ground when the value or the range says nothing.
float scaledHeight(double value, double minimum, double maximum, float heightScale)
{
    // Maps the range linearly onto 0 to heightScale: with a range of -100 to -20 and a scale of
    // 100, a value of -60 gives 100 * 40 / 80 = 50. A range of no width divides by zero and a NaN
    // stays NaN; both end as 0 in the next line.
    const auto height = float(heightScale * (value - minimum) / (maximum - minimum));
    return std::isfinite(height) ? height : 0.0f;
}

// KML wants the longitude before the latitude. The comma suits the coordinates of points and
// lines, while gx:coord needs blanks.
QString coordinates(const ZGeoData &record, double height, QChar separator = ',')
{
    return GeoTexts::coordinate(record.longitude) + separator + GeoTexts::coordinate(record.latitude) + separator
         + GeoTexts::coordinate(height);
}

// The returned element refers to the node already in the folder, so callers fill the placemark in
// place and need not append it again.
QDomElement appendPlacemark(QDomElement &folder, const QString &name, const QString &styleUrl)
{
    QDomElement placemark = appendElement(folder, "Placemark");
    appendText(placemark, "name", name);
    appendText(placemark, "styleUrl", styleUrl);
    return placemark;
}

void appendTrack(QDomElement &placemark, const Records &records, const QString &altitudeMode)
{
    QDomElement track = appendElement(placemark, "gx:Track");
    appendText(track, "extrude", "1");
    appendText(track, "altitudeMode", altitudeMode);
    // A record without a time has no place in a track.
    for (const ZGeoData *record : records) {
        const std::optional<double> height = drawnHeight(*record, altitudeMode);
        // KML pairs the n-th "when" of a track with its n-th "gx:coord", so a record writes both
        // or neither. Writing just one would shift the times of all points after it.
        if (height && record->time.isValid()) {
            appendText(track, "when", record->time.toString(Qt::ISODate));
            appendText(track, "gx:coord", coordinates(*record, *height, ' '));
        }
    }
}

/// Without a \a fixedHeight the line follows the elevations of the records.
void appendLine(QDomElement &placemark, const Records &records, const QString &altitudeMode,
                std::optional<float> fixedHeight = {})
{
    QString points;
    for (const ZGeoData *record : records) {
        // A fixed height also draws the records without an altitude, which drawnHeight() would
        // leave out of a line above sea level.
        const std::optional<double> height = fixedHeight ? double(*fixedHeight) : drawnHeight(*record, altitudeMode);
        // For a height of 12 m the second point is put at 12.005 m, directly above the first.
        if (height)
            points += coordinates(*record, *height) + '\n' + coordinates(*record, *height + PointLift) + '\n';
    }

    QDomElement line = appendElement(placemark, "LineString");
    appendText(line, "extrude", "1");
    appendText(line, "tessellate", "1");
    appendText(line, "altitudeMode", altitudeMode);
    appendText(line, "coordinates", points);
}

// The name wins when both flags are set. Other flags give an empty text.
QString placemarkName(const ZGeoData &record, int labelFlags)
{
    if (labelFlags & ZGeoDataProcessor::LabelWithName)
        return record.label;
    return labelFlags & ZGeoDataProcessor::LabelWithTime ? record.time.toString(Qt::ISODate) : QString();
}

// Decides twice: whether a path gets a folder of waypoints at all, and which of its records appear
// there.
bool isDescribed(const ZGeoData *record)
{
    return !record->description.isEmpty();
}

// The folder and each placemark in it are written with visibility 0, so a viewer starts with them
// switched off.
void appendWaypoints(QDomElement &folder, const Records &records, const QString &altitudeMode, int labelFlags)
{
    QDomElement waypoints = appendElement(folder, "Folder");
    appendText(waypoints, "name", "Measurement Waypoints");
    appendText(waypoints, "visibility", "0");
    for (const ZGeoData *record : records) {
        if (!isDescribed(record))
            continue;
        QDomElement placemark = appendElement(waypoints, "Placemark");
        appendText(placemark, "visibility", "0");
        if (labelFlags != 0)
            appendText(placemark, "name", placemarkName(*record, labelFlags));
        appendText(placemark, "description", record->description);
        appendText(placemark, "styleUrl", "#dataPoint");

        const std::optional<double> height = drawnHeight(*record, altitudeMode);
        QDomElement point = appendElement(placemark, "Point");
        // A point is written even where drawnHeight() gives nothing: it gets height 0 and is
        // clamped to the ground, so its description stays reachable although the line skips the
        // record.
        appendText(point, "coordinates", coordinates(*record, height.value_or(0.0)));
        appendText(point, "altitudeMode", height ? altitudeMode : QString(AltitudeMode::OnTheGround));
    }
}

} // namespace

// The folder is created by the document but not yet placed in its tree; the caller has to append
// it. The records are only read and stay with the caller.
QDomElement ZGeoDataProcessor::addKmlPath(QDomDocument *document, const QString &folderName, const Records &records,
                                          const QString &styleUrl, const QString &altitudeMode, bool withTrack,
                                          int labelFlags, float heightScale) const
{
    QDomElement folder = document->createElement("Folder");
    appendText(folder, "name", folderName);
    appendText(folder, "open", "1");

    QDomElement profile = appendPlacemark(folder, "Elevation Profile", styleUrl);
    if (withTrack)
        appendTrack(profile, records, altitudeMode);
    appendLine(profile, records, altitudeMode);

    // One described record is enough for the folder of waypoints. Otherwise, as for an empty list,
    // a grey line at the constant height heightScale marks the top of the scale.
    if (std::any_of(records.begin(), records.end(), isDescribed)) {
        appendWaypoints(folder, records, altitudeMode, labelFlags);
    } else {
        QDomElement top = appendPlacemark(folder, "Maximum", "#lineGrey");
        appendLine(top, records, altitudeMode, heightScale);
    }
    return folder;
}

// Returns a new copy that the caller owns. The height depends on the range gathered by
// includeInRange(), so processMeasurementData() has to run before this.
ZGeoData *ZGeoDataProcessor::completeWaypoint(const ZGeoData &record, const ZMeasurementValue &value,
                                              const QString &label, bool withFrequency, float heightScale,
                                              bool clearDescription, bool valueInName) const
{
    auto *waypoint = new ZGeoData(record);
    if (clearDescription) {
        // Without a description the record gets no placemark among the waypoints.
        waypoint->description.clear();
    } else {
        // Appended, not assigned, because condense() has already put the opening part of the text
        // there.
        waypoint->description += GeoTexts::closeDescription(value, label, withFrequency);
        // Keeps a label from being added twice: "A" becomes "A Max", and "A Max" stays as it is.
        if (!waypoint->label.endsWith(label))
            waypoint->label += ' ' + label;
    }
    if (heightScale > 0.0f) {
        // Both ends of the range are converted to the unit of the value, since the three numbers
        // are subtracted from each other.
        waypoint->elevation = scaledHeight(value.value, d->minimumValue.convertTo(value.unit).value,
                                           d->maximumValue.convertTo(value.unit).value, heightScale);
        // Without this, drawnHeight() would ignore the new height of a record that came without an
        // altitude.
        waypoint->hasElevation = true;
    }
    if (valueInName)
        waypoint->label += GeoTexts::valueInName(value);
    return waypoint;
}

// Here the caller gives the range, which must be in the unit of the value. The description always
// goes, so a path made only of such copies gets the "Maximum" line. The caller owns the copy.
ZGeoData *ZGeoDataProcessor::completeWaypoint(const ZGeoData &record, float value, float heightScale, float minimum,
                                              float maximum) const
{
    auto *waypoint = new ZGeoData(record);
    waypoint->description.clear();
    if (heightScale > 0.0f) {
        waypoint->elevation = scaledHeight(value, minimum, maximum, heightScale);
        waypoint->hasElevation = true;
    }
    return waypoint;
}
