// Reading the track points of a GPX file.

#include "core/util/zdomutil.h"
#include "core/util/zisotime.h"
#include "core/util/znumbertext.h"
#include "data/geo/geotexts_p.h"
#include "data/geo/zgeodataprocessor_p.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr char DataTrackPrefix[] = "_ZORVANE_DATA_TRACK";

/// The first element below \a root with this \a tag that comes \a after a node, which may be \a root itself. Unlike
/// elementsByTagName(), this looks no further than it has to.
QDomElement findElement(const QDomNode &root, const QString &tag, const QDomNode &after)
{
    QDomElement element = ZDomUtil::nextElement(root, after);
    while (!element.isNull() && element.tagName() != tag)
        element = ZDomUtil::nextElement(root, element);
    return element;
}

QList<QDomElement> findElements(const QDomNode &root, const QString &tag)
{
    QList<QDomElement> found;
    for (QDomElement next = findElement(root, tag, root); !next.isNull(); next = findElement(root, tag, next))
        found.append(next);
    return found;
}

/// A number that a float holds.
std::optional<float> toNumber(const QString &text)
{
    const std::optional<double> number = ZNumberText::toFinite(text);
    if (!number || std::abs(*number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return float(*number);
}

/// A time with a digit lost is none: read as another, it would put the position of a later fix on an earlier sweep.
QDateTime toUtcTime(const QString &text)
{
    const QString iso = text.trimmed();
    const QDateTime time = ZIsoTime::read(iso);
    if (!time.isValid())
        return {};
    // A time without a zone is read again, not relabelled: the local zone may have skipped that hour.
    return time.timeSpec() == Qt::LocalTime ? QDateTime::fromString(iso + 'Z', Qt::ISODate) : time.toUTC();
}

/// None for a point without a position, which on the map would lie at 0°, and for one that no place has, beyond a
/// pole or the antimeridian.
std::optional<ZGeoData> readPoint(const QDomElement &point)
{
    const std::optional<float> latitude = toNumber(point.attribute(QStringLiteral("lat")));
    const std::optional<float> longitude = toNumber(point.attribute(QStringLiteral("lon")));
    if (!latitude || !longitude || std::abs(*latitude) > float(ZGeoData::MaxLatitude)
        || std::abs(*longitude) > float(ZGeoData::MaxLongitude))
        return std::nullopt;

    ZGeoData fix;
    fix.latitude = *latitude;
    fix.longitude = *longitude;
    const std::optional<float> elevation = toNumber(ZGeoDataProcessor::getDataOfElement(point, QStringLiteral("ele")));
    fix.elevation = elevation.value_or(0.0f);
    fix.hasElevation = elevation.has_value();
    // A control character, as a byte garbled in the file gives it and as Qt reads on over, would make the map that
    // shows the text one that no map reader opens: it is kept as U+FFFD.
    const auto text = [&point](const QString &path) {
        return ZDomUtil::withoutForbiddenCharacters(ZGeoDataProcessor::getDataOfElement(point, path),
                                                    QChar::ReplacementCharacter);
    };
    fix.label = text(QStringLiteral("name"));
    fix.description = text(QStringLiteral("desc"));
    fix.time = toUtcTime(ZGeoDataProcessor::getDataOfElement(point, QStringLiteral("time")));
    GeoTexts::ensureDescription(fix);
    return fix;
}

/// Why a well-formed GPX \a document gives no track: a well-formed file that only says "could not be read" leaves its
/// user to guess.
QString noTrackReason(const QDomDocument &document)
{
    const auto translate = [](const char *text) { return QCoreApplication::translate("ZGeoDataProcessor", text); };
    bool dataTracks = false;
    QString prefixed;
    bool route = false;
    bool waypoints = false;
    for (QDomElement element = ZDomUtil::nextElement(document, document); !element.isNull();
         element = ZDomUtil::nextElement(document, element)) {
        const QString tag = element.tagName();
        // No track was read, so each that the file holds is a data track.
        dataTracks = dataTracks || tag == QLatin1String("trk");
        route = route || tag == QLatin1String("rte");
        waypoints = waypoints || tag == QLatin1String("wpt");
        if (prefixed.isEmpty() && tag.endsWith(QLatin1String(":trk")))
            prefixed = tag;
    }
    if (!prefixed.isEmpty()) {
        //: %1 is the name of an element, such as gpx:trk.
        return translate("Its track is written with a namespace prefix (<%1>), which is not read: its elements are "
                         "read without one, as <trk>.")
            .arg(prefixed);
    }
    if (dataTracks)
        return translate("Its only tracks are data tracks, which hold no walk.");
    if (route)
        return translate("It holds a route (<rte>) but no track (<trk>): a route holds no times, so export the walk as "
                         "a track.");
    if (waypoints)
        return translate("It holds waypoints (<wpt>) but no track (<trk>).");
    return translate("It holds no track (<trk>).");
}

} // namespace

bool ZGeoDataProcessor::loadGpxDocument(QIODevice *device, QString *errorMessage, int *errorLine, int *errorColumn)
{
    if (!device)
        return false;

    d->gpxDocument = QDomDocument();
    d->trackPoints = 0;
    d->passedOverPoints = 0;
    d->untimedPoints = 0;
    d->pointsBackInTime = 0;
    const bool wellFormed = ZDomUtil::setContent(d->gpxDocument, device, errorMessage, errorLine, errorColumn);
    if (parseGpxTrackData())
        return wellFormed;
    if (wellFormed) {
        if (errorMessage)
            *errorMessage = noTrackReason(d->gpxDocument);
        // No line is at fault.
        if (errorLine)
            *errorLine = 0;
        if (errorColumn)
            *errorColumn = 0;
    }
    return false;
}

bool ZGeoDataProcessor::parseGpxTrackData()
{
    const QDomElement track = getMasterTrackElement();
    if (track.isNull())
        return false;

    const QList<QDomElement> points = findElements(track, QStringLiteral("trkpt"));
    d->trackPoints = int(points.size());
    d->passedOverPoints = 0;
    d->untimedPoints = 0;
    d->pointsBackInTime = 0;
    QDateTime before;
    for (const QDomElement &point : points) {
        const std::optional<ZGeoData> fix = readPoint(point);
        if (!fix) {
            ++d->passedOverPoints;
            continue;
        }
        // It stays among the fixes as collected, but the sweeps of its time take another point, or none.
        if (!fix->time.isValid()) {
            ++d->untimedPoints;
        } else {
            // A time with a digit changed (12:55 among 12:05 and 12:06) gives the sweeps of that time its position.
            if (before.isValid() && fix->time < before)
                ++d->pointsBackInTime;
            before = fix->time;
        }
        d->waypoints.insert(*fix);
    }
    return true;
}

int ZGeoDataProcessor::trackPointCount() const
{
    return d->trackPoints;
}

int ZGeoDataProcessor::passedOverTrackPointCount() const
{
    return d->passedOverPoints;
}

int ZGeoDataProcessor::untimedTrackPointCount() const
{
    return d->untimedPoints;
}

int ZGeoDataProcessor::backInTimeTrackPointCount() const
{
    return d->pointsBackInTime;
}

QDomElement ZGeoDataProcessor::getMasterTrackElement() const
{
    QDomElement master;
    QDateTime masterStart;
    const QList<QDomElement> tracks = findElements(d->gpxDocument, QStringLiteral("trk"));
    for (const QDomElement &track : tracks) {
        if (track.attribute(QStringLiteral("name")).startsWith(QLatin1String(DataTrackPrefix)))
            continue;
        const QDateTime start = toUtcTime(getDataOfElement(track, QStringLiteral("trkpt/time")));
        if (!masterStart.isValid() || (start.isValid() && start > masterStart)) {
            master = track;
            masterStart = start;
        }
    }
    return master;
}

QString ZGeoDataProcessor::getDataOfElement(QDomElement element, const QString &path)
{
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &tag : steps)
        element = findElement(element, tag, element);
    return element.text();
}
