// The KML document: its styles, and which folders it holds.

#include "core/types/zsettings.h"
#include "core/util/zdomutil.h"
#include "data/geo/zgeodataprocessor_p.h"

#include <cmath>
#include <utility>

using ZDomUtil::appendElement;
using ZDomUtil::appendText;

namespace {

using Record = ZGeoDataProcessor::KmlRelevantData;

// The XML declaration has to be the very first characters of the text, so nothing may stand
// between the opening parenthesis and it. toKml() fills the first child element of the root, which
// must therefore stay "Document".
constexpr char Skeleton[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2" xmlns:gx="http://www.google.com/kml/ext/2.2"><Document/></kml>)";

constexpr char PointIconKey[] = "ZGeoDataProcessor/pointIcon";
constexpr char DefaultPointIcon[] = "https://maps.google.com/mapfiles/kml/pal3/icon61.png";

// Any negative width makes createStyleElement() leave out the "width" element; 0 would still be
// written.
constexpr int NoWidth = -1;
constexpr int NoLabels = 0;

// The colours are "rrggbbaa" and not in the order of KML; createStyleElement() rearranges them.
// The curve tables and appendFixes() refer to an id with a leading "#", so a changed id has to be
// changed there too.
constexpr struct
{
    const char *id;
    const char *color;
} LineStyles[] = {
    {"lineGreen", "00ff00ff"},  {"lineRed", "ff0000ff"},  {"lineBlue", "0000ffff"},
    {"lineYellow", "ffff00ff"}, {"linePink", "ffffaaff"}, {"lineGrey", "aaaaaaff"},
};

struct ValueCurve
{
    const char *folderName;
    const char *styleUrl;
    // Selects the member of a record to draw, so that one appendCurve() serves all three curves.
    ZMeasurementValue Record::*value;
    const char *label;
    bool hasFrequency;
};

// The folders appear in the document in the order of these entries.
constexpr ValueCurve ValueCurves[] = {
    {"Maximum Values", "#lineRed", &Record::maximum, "Maximum", true},
    {"Average Values", "#lineYellow", &Record::average, "Average", false},
    {"Minimum Values", "#lineBlue", &Record::minimum, "Minimum", true},
};

struct SensorCurve
{
    const char *folderName;
    const char *styleUrl;
    // Tested against the caller's sensorMask with a bitwise and: one common bit is enough to
    // export the curve.
    unsigned mask;
    // A plain function pointer, so the lambdas in the table must not capture anything. It is
    // called several times for each record and has to give the same value each time.
    float (*value)(const Record &);
};

constexpr SensorCurve SensorCurves[] = {
    {"Compass Heading", "#linePink", ZGeoDataProcessor::CompassSensor, [](const Record &r) { return r.heading; }},
    {"Tilt X-Axis (Pitch)", "#lineRed", ZGeoDataProcessor::TiltSensor,
     [](const Record &r) { return r.geoData.convertTiltToDegree().x; }},
    {"Tilt Y-Axis (Roll)", "#lineBlue", ZGeoDataProcessor::TiltSensor,
     [](const Record &r) { return r.geoData.convertTiltToDegree().y; }},
    {"Gyro X-Axis", "#lineRed", ZGeoDataProcessor::GyroSensor,
     [](const Record &r) { return r.geoData.convertGyroToDegree().x; }},
    {"Gyro Y-Axis", "#lineBlue", ZGeoDataProcessor::GyroSensor,
     [](const Record &r) { return r.geoData.convertGyroToDegree().y; }},
    {"Gyro Z-Axis", "#lineYellow", ZGeoDataProcessor::GyroSensor,
     [](const Record &r) { return r.geoData.convertGyroToDegree().z; }},
    {"Air Pressure", "#lineBlue", ZGeoDataProcessor::PressureSensor,
     [](const Record &r) { return r.geoData.pressure; }},
};

/// Fills the "Document" element of one export.
struct KmlBuilder
{
    void appendStyles()
    {
        for (const auto &style : LineStyles)
            content.appendChild(processor.createStyleElement(document, style.id, style.color, NoWidth));

        QDomElement pointStyle = appendElement(content, "Style");
        pointStyle.setAttribute("id", "dataPoint");
        appendText(appendElement(appendElement(pointStyle, "IconStyle"), "Icon"), "href",
                   ZSettings::value(PointIconKey, DefaultPointIcon).toString());
    }

    void appendFixes(const QList<ZGeoData *> &fixes, bool absoluteAltitude)
    {
        const QDomElement folder =
            processor.addKmlPath(document, "Original GPS Data", fixes, "#lineGreen",
                                 absoluteAltitude ? AltitudeMode::AboveSeaLevel : AltitudeMode::OnTheGround, withTrack,
                                 labelFlags, heightScale);
        // addKmlPath() names its inner folder for measurements, which these fixes are not. A QDom
        // node is a handle to shared data, so the new text shows up in the folder. Without such an
        // inner folder the chain yields a null node, and setting its value does nothing.
        QDomNode waypointsName = folder.firstChildElement("Folder").firstChildElement("name").firstChild();
        waypointsName.setNodeValue(waypointsName.nodeValue().replace("Measurement ", "GPS "));
        content.appendChild(folder);
    }

    void appendCurve(const ValueCurve &curve, bool withDescriptions)
    {
        const bool valueInName = labelFlags & ZGeoDataProcessor::LabelWithValue;
        QList<ZGeoData *> waypoints;
        for (const Record &record : records) {
            // Without descriptions the copies come back with theirs cleared, and addKmlPath() then
            // draws its grey line in place of the placemarks.
            waypoints.append(processor.completeWaypoint(record.geoData, record.*curve.value, curve.label,
                                                        curve.hasFrequency, heightScale, !withDescriptions,
                                                        valueInName));
        }
        content.appendChild(processor.addKmlPath(document, curve.folderName, waypoints, curve.styleUrl,
                                                 AltitudeMode::AboveGround, withTrack, labelFlags, heightScale));
        // The copies belong to this method, unlike the fixes in appendFixes(). They may go only
        // once addKmlPath() has read them.
        qDeleteAll(waypoints);
    }

    // Each sensor curve is scaled to its own range, so equal heights in two of these curves do not
    // mean equal values.
    void appendCurve(const SensorCurve &curve)
    {
        // fmin() and fmax() pass over NaN.
        auto minimum = float(qQNaN());
        auto maximum = minimum;
        // Headings of NaN, 10 and 350 give the range 10 to 350. Only if every value is NaN do both
        // limits stay NaN.
        for (const Record &record : records) {
            minimum = std::fmin(minimum, curve.value(record));
            maximum = std::fmax(maximum, curve.value(record));
        }

        QList<ZGeoData *> waypoints;
        for (const Record &record : records)
            waypoints.append(
                processor.completeWaypoint(record.geoData, curve.value(record), heightScale, minimum, maximum));
        // Whatever the caller chose for tracks and labels, sensor curves get neither.
        content.appendChild(processor.addKmlPath(document, curve.folderName, waypoints, curve.styleUrl,
                                                 AltitudeMode::AboveGround, false, NoLabels, heightScale));
        qDeleteAll(waypoints);
    }

    // toKml() initialises these members by position, so their order must match the braces there.
    // The references and the document pointer are borrowed and hold only during that call.
    const ZGeoDataProcessor &processor;
    const QVector<Record> &records;
    QDomDocument *document;
    QDomElement content;
    float heightScale;
    bool withTrack;
    int labelFlags;
};

} // namespace

QDomElement ZGeoDataProcessor::createStyleElement(QDomDocument *document, const QString &id, const QString &color,
                                                  int width) const
{
    constexpr int Hexadecimal = 16;
    enum Channel { Red, Green, Blue, Alpha };
    // The channel's place in the enum gives its offset: Blue is 2, so its digits start at
    // character 4.
    const auto digits = [&color](Channel channel) { return color.mid(2 * channel, 2); };
    // KML wants alpha, blue, green, red. "ffff00ff" for yellow gives "00ffff" here, hence
    // "ff00ffff" for the line and "7f00ffff" for the wall.
    const QString bgr = digits(Blue) + digits(Green) + digits(Red);
    // The padding keeps the colour at eight digits: an alpha of "1e" is 30, its half 15 is "f",
    // and "0f" is written.
    const QString halfAlpha =
        QString::number(digits(Alpha).toUInt(nullptr, Hexadecimal) / 2, Hexadecimal).rightJustified(2, '0');

    QDomElement style = document->createElement("Style");
    style.setAttribute("id", id);
    const QDomElement line = appendElement(style, "LineStyle");
    appendText(line, "color", digits(Alpha) + bgr);
    if (width >= 0)
        appendText(line, "width", QString::number(width));
    appendText(appendElement(style, "PolyStyle"), "color", halfAlpha + bgr);
    return style;
}

QDomDocument *ZGeoDataProcessor::toKml(const QString &name, float heightScale, bool withDescriptions, bool withGpsData,
                                       bool withTrack, int labelFlags, bool gpsAbsoluteAltitude, unsigned sensorMask)
{
    auto document = std::make_unique<QDomDocument>();
    document->setContent(QString::fromLatin1(Skeleton));
    const QDomElement content = document->documentElement().firstChildElement();
    appendText(content, "name", ZDomUtil::withoutForbiddenCharacters(name, QChar::ReplacementCharacter));
    appendText(content, "open", "1");

    KmlBuilder builder{*this, d->kmlData, document.get(), content, heightScale, withTrack, labelFlags};
    builder.appendStyles();
    if (withGpsData)
        builder.appendFixes(d->waypoints.records(), gpsAbsoluteAltitude);
    for (const ValueCurve &curve : ValueCurves)
        builder.appendCurve(curve, withDescriptions);
    for (const SensorCurve &curve : SensorCurves) {
        // Without records a sensor curve would have no range, so it is skipped; the value curves
        // above get their folders even then.
        if ((sensorMask & curve.mask) && !d->kmlData.isEmpty())
            builder.appendCurve(curve);
    }
    return document.release();
}
