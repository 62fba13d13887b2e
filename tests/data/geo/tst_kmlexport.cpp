/*
 * Checks the KML maps that ZGeoDataProcessor makes of recorded or directly added sweeps, GPX
 * tracks and NMEA logs. A typical test feeds a processor, has assignWaypoints join sweeps to the
 * fixes of a track, evaluates the levels with processMeasurementData and then inspects the DOM
 * that toKml returns. The order matters, because the value lines are scaled to the range of the
 * levels evaluated before the export. Helpers in the anonymous namespace play sweeps through a
 * real recording file and take folder names and line heights out of a map. Some maps also go
 * through the external programs gpsbabel or xmllint, so these must be installed.
 */
#include "core/processing/zsweepprocessor.h"
#include "core/recording/zsweeprecorder.h"
#include "core/recording/ztdrrecorderbackend.h"
#include "core/types/zsettings.h"
#include "tests/data/geo/geofixtures.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/usb/simulatedgpslogger.h"

#include <QDomDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QXmlStreamReader>

using Geo = ZGeoDataProcessor;
using Kml = std::unique_ptr<QDomDocument>;

namespace {

/// Records the sweeps and replays the recording into \a processor.
void replay(Geo &processor, const QList<ZSweep> &sweeps)
{
    // The function has to return void because the ASSERT_ macros below leave it with a plain
    // return. They end just this helper, and the calling test goes on after it.
    ScriptedDevice device;
    ZSweepProcessor live;
    live.setDevice(&device);
    ZSweepRecorder recorder;
    recorder.setProcessor(&live);
    recorder.setBackend(new ZTdrRecorderBackend("walk.tdr"));
    recorder.start();
    for (const ZSweep &sweep : sweeps)
        recorder.writeSweep(sweep);
    recorder.stop();

    // Both spies have to exist before processTdrData starts, since a QSignalSpy counts only what
    // is emitted after its construction.
    const QSignalSpy loaded(&processor, &Geo::sweepLoaded);
    const QSignalSpy finished(&processor, &Geo::tdrProcessingFinished);
    ASSERT_TRUE(processor.processTdrData(openRecording(readFile("walk.tdr")).release()));
    ASSERT_TRUE(eventually([&] { return !finished.isEmpty(); }));
    // One emission with the single argument true: a second signal or a false would both fail here.
    // The next line expects one sweepLoaded for each sweep written, so none may be lost or
    // doubled.
    EXPECT_EQ(finished, (QList<QVariantList>{{true}}));
    EXPECT_EQ(loaded.size(), sweeps.size());
}

QByteArray gpsBabel(const QStringList &arguments)
{
    // A program that can't be started or doesn't finish within the default timeout makes
    // waitForFinished() false, and the exit code is then not looked at. The check is an EXPECT
    // because a function with a return value can't use ASSERT_; after a failure the caller gets
    // whatever output there was.
    QProcess process;
    process.start("gpsbabel", arguments);
    EXPECT_TRUE(process.waitForFinished() && process.exitCode() == 0)
        << process.errorString() << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

QStringList folderNames(const QDomDocument &kml)
{
    // Walks only the direct children of Document, so folders nested in another folder are not
    // listed, and styles between them are skipped.
    QStringList names;
    const QDomElement content = kml.documentElement().firstChildElement("Document");
    for (QDomElement e = content.firstChildElement("Folder"); !e.isNull(); e = e.nextSiblingElement("Folder"))
        names << e.firstChildElement("name").text();
    return names;
}

/// The heights of the records on the line of a folder.
QList<double> heights(const QDomDocument &kml, const QString &folder)
{
    // The coordinates end with a line break, so without SkipEmptyParts a last empty point would be
    // counted as well.
    const QStringList points =
        Geo::getDataOfElement(kmlFolder(kml, folder), "LineString/coordinates").split('\n', Qt::SkipEmptyParts);
    // Each record puts two points on the line, the second 0.005 higher, as in 30.000000 and
    // 30.005000. The step of 2 takes the first of each pair. Rounding to hundredths lets the lists
    // be compared exactly with literals: 74.036 becomes 7404 and then 74.04.
    QList<double> heights;
    for (int i = 0; i < points.size(); i += 2)
        heights << qRound(100 * points.at(i).section(',', 2).toDouble()) / 100.0;
    return heights;
}

bool holdsNanOrInf(const QDomDocument &kml)
{
    // This is a plain search for the letters in the whole text, markup and names included. A test
    // that uses it must not give its map a name or label such as "Info", which would match.
    return kml.toString().contains(QRegularExpression("nan|inf", QRegularExpression::CaseInsensitiveOption));
}

} // namespace

TEST(KmlExport, PutsARecordingOnAGpxTrack)
{
    FedGeoProcessor processor;
    // The sweeps carry no position of their own. Their overall range is -100 to -20 dBm, and toKml
    // below spreads these 80 dB over 200 m, which makes 2.5 m for each dB.
    replay(processor, {makeSweep({-60, -70, -80}, 0), makeSweep({-50, -20, -50}, 1), makeSweep({-100, -90, -40}, 2)});
    // The times carry an offset of two hours, so 14:00:00+02:00 has to become 12:00:00 UTC to meet
    // the first sweep. Longitudes and latitudes of both signs show up a lost sign or a swapped
    // pair.
    ASSERT_TRUE(processor.loadGpx(R"(<gpx xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
        <trkpt lat="52.5" lon="13.25"><ele>30</ele><time>2024-03-01T14:00:00+02:00</time></trkpt>
        <trkpt lat="52.625" lon="-13.5"><ele>31</ele><time>2024-03-01T14:00:01+02:00</time></trkpt>
        <trkpt lat="-52.75" lon="13.75"><ele>32</ele><time>2024-03-01T14:00:02+02:00</time></trkpt>
        </trkseg></trk></gpx>)"));
    EXPECT_EQ(processor.assignWaypoints(0), 3);
    processor.processMeasurementData(emu_find(ZUnit::Dbm));

    const Kml kml(
        processor.toKml("Roof & yard", 200, true, true, true, Geo::LabelWithName | Geo::LabelWithValue, true, 7));
    // The bytes are kept because two readers get the same text: the stream reader here and
    // gpsbabel at the end.
    const QByteArray saved = kml->toByteArray();
    EXPECT_FALSE(holdsNanOrInf(*kml));
    QXmlStreamReader reader(saved);
    QSet<QString> namespaces;
    // Reading to the end makes the reader report broken XML and also a prefix that no element
    // declares, such as an unbound gx. The set then shows that no element is left without a
    // namespace.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            namespaces << reader.namespaceUri().toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString();
    EXPECT_EQ(namespaces, (QSet<QString>{"http://www.opengis.net/kml/2.2", "http://www.google.com/kml/ext/2.2"}));

    // KML puts the longitude before the latitude. The heights follow from the strongest level of
    // each sweep: -60 dBm is 40 dB above the lowest level, so 40 * 2.5 = 100 m, -20 dBm gives 200
    // m and -40 dBm gives 150 m.
    EXPECT_EQ(placemarkTexts(*kml, "Maximum Values", "coordinates"),
              (QStringList{"13.250000,52.500000,100.000000", "-13.500000,52.625000,200.000000",
                           "13.750000,-52.750000,150.000000"}));
    // The weakest levels -80, -50 and -100 dBm lie 20, 50 and 0 dB above the bottom of the same
    // scale. All value lines share one range, so they can be compared with each other.
    EXPECT_EQ(heights(*kml, "Minimum Values"), (QList<double>{50, 125, 0}));
    // The GPS line keeps the altitudes of the track and is not scaled to the 200 m of the values.
    EXPECT_EQ(heights(*kml, "Original GPS Data"), (QList<double>{30, 31, 32}));
    EXPECT_EQ(placemarkTexts(*kml, "Original GPS Data", "name").first(), "GPS Waypoints");
    // The first name belongs to the folder of the waypoints, so index 2 is the second fix. Its
    // strongest level is the middle one of the sweep, at 950 MHz.
    EXPECT_EQ(placemarkTexts(*kml, "Maximum Values", "name").at(2),
              "2024-03-01T12:00:01Z Maximum (-20.00 dBm @ 950 MHz)");

    const QString head =
        "<table>\n<tr><td>Date:</td><td>2024-03-01</td></tr>\n<tr><td>Time:</td><td>12:00:00</td></tr>\n"
        "<tr><td>Latitude:</td><td>52.500000</td></tr>\n<tr><td>Longitude:</td><td>13.250000</td></tr>\n";
    EXPECT_EQ(placemarkTexts(*kml, "Average Values", "description").first(),
              head + "<tr><td>Average Value:</td><td>-64.318 dBm</td></tr>\n</table>\n")
        << "the mean of 1000, 100 and 10 pW is 370 pW";
    EXPECT_EQ(placemarkTexts(*kml, "Minimum Values", "description").first(),
              head
                  + "<tr><td>Minimum Value:</td><td>-80.000 dBm</td></tr>\n"
                    "<tr><td>Frequency:</td><td>1000 MHz</td></tr>\n</table>\n");

    // The filter drops tracks and routes, so the lines of the map don't add to the count and only
    // its placemarks remain. The CSV has the latitude first, the other way round from KML.
    const QByteArray waypoints = gpsBabel(
        {"-i", "kml", "-f", writeFile("walk.kml", saved), "-x", "nuketypes,tracks,routes", "-o", "csv", "-F", "-"});
    EXPECT_EQ(waypoints.count("52.62500, -13.50000,"), 4) << waypoints.constData();
    EXPECT_EQ(waypoints.count("-52.75000, 13.75000,"), 4) << "the fix and the three values";
}

TEST(KmlExport, ReadsATrackWrittenByGpsBabel)
{
    const QString table = writeFile("walk.csv", "lat,lon,alt,utc_d,utc_t\n"
                                                "-33.85,-70.65,520.5,2024/03/01,12:00:00\n"
                                                "48.125,11.5,3,2024/03/01,12:00:07\n");
    FedGeoProcessor processor;
    ASSERT_TRUE(processor.loadGpx(gpsBabel({"-t", "-i", "unicsv", "-f", table, "-o", "gpx", "-F", "-"})));
    // Fixes are looked up by milliseconds, so 12:00:07 is found at 7000. The ASSERT also protects
    // the lambda below, which dereferences the pointer.
    ASSERT_TRUE(processor.fixAt(0) && processor.fixAt(7000));
    // Latitude and longitude are narrowed to float so that they compare equal to the float
    // literals; 70.65 has no exact binary form and would differ between float and double.
    const auto position = [](const ZGeoData *fix) {
        return QList<float>{float(fix->latitude), float(fix->longitude), fix->elevation};
    };
    EXPECT_EQ(position(processor.fixAt(0)), (QList<float>{-33.85f, -70.65f, 520.5f}));
    EXPECT_EQ(position(processor.fixAt(7000)), (QList<float>{48.125f, 11.5f, 3.0f}));
}

TEST(KmlExport, AGarbledCharacterOfATrackLeavesAMapThatReads)
{
    // Qt reads on over a control character, raw as a byte garbled in the file or as a reference, which XML holds in
    // neither form: written into the map as it was, it would make the whole map one that no map reader opens.
    FedGeoProcessor processor;
    // The escape \x01 ends before the g only because g is no hexadecimal digit. A text that went
    // on with a to f or a digit would change the character.
    ASSERT_TRUE(processor.loadGpx("<gpx><trk><trkseg><trkpt lat='48.5' lon='11.25'><name>Gate&#x1b;2</name>"
                                  "<desc>By the \x01gate</desc><time>2024-03-01T12:00:00Z</time></trkpt>"
                                  "</trkseg></trk></gpx>"));
    const Kml kml(processor.toKml("walk\x7f\x02", 0, false, true, false, Geo::LabelWithName, false, 0));

    QProcess xmllint;
    // With --noout xmllint prints no document, and its exit code tells whether the file is
    // well-formed.
    xmllint.start("xmllint", {"--noout", writeFile("walk.kml", kml->toByteArray())});
    EXPECT_TRUE(xmllint.waitForFinished() && xmllint.exitCode() == 0) << xmllint.readAllStandardError().constData();
    EXPECT_EQ(placemarkTexts(*kml, "Original GPS Data", "name"), (QStringList{"GPS Waypoints", "Gate\uFFFD2"}));
    EXPECT_EQ(placemarkTexts(*kml, "Original GPS Data", "description"), QStringList{"By the \uFFFDgate"});
    EXPECT_EQ(kml->documentElement().firstChildElement("Document").firstChildElement("name").text(), "walk\x7f\uFFFD")
        << "a delete is a character that XML holds";
}

TEST(KmlExport, AFixWithoutAnAltitudeIsNotDrawnAtSeaLevel)
{
    // GPRMC has no altitude: the first fix comes before any GPGGA, the later ones between two.
    const QByteArray position = "4830.000,N,01115.000,E";
    const QByteArray log = nmeaSentence("GPRMC,120000,A," + position + ",0.0,0.0,010324,,,A")
                         + nmeaSentence("GPGGA,120000," + position + ",1,08,0.9,512.5,M,46.9,M,,")
                         + nmeaSentence("GPRMC,120002,A," + position + ",0.0,0.0,010324,,,A")
                         + nmeaSentence("GPGGA,120002," + position + ",1,08,0.9,515.0,M,46.9,M,,")
                         + nmeaSentence("GPRMC,120004,A," + position + ",0.0,0.0,010324,,,A");
    FedGeoProcessor processor;
    ASSERT_TRUE(processor.loadStoredNmeaContent(writeFile("log.txt", log), 0));

    // Of two fixes at one time, the one collected last comes first.
    const Kml kml(processor.toKml("Walk", 0, false, true, true, Geo::LabelWithName, true, 0));
    // The log yields five fixes, two of them with an altitude. The line and the gx:Track leave out
    // the other three, which remain as placemarks clamped to the ground.
    EXPECT_EQ(heights(*kml, "Original GPS Data"), (QList<double>{512.5, 515})) << "no fix at 0 m";
    EXPECT_EQ(kmlFolder(*kml, "Original GPS Data").elementsByTagName("gx:coord").size(), 2);
    EXPECT_EQ(placemarkTexts(*kml, "Original GPS Data", "altitudeMode"),
              (QStringList{"absolute", "clampToGround", "absolute", "clampToGround", "clampToGround"}));
    EXPECT_EQ(placemarkTexts(*kml, "Original GPS Data", "coordinates").at(1), "11.250000,48.500000,0.000000");
    EXPECT_TRUE(placemarkTexts(*kml, "Original GPS Data", "description")
                    .at(1)
                    .endsWith("<tr><td>Altitude:</td><td>-</td></tr>\n</table>"));

    // With the fifth argument false the line keeps all five fixes, and those without an altitude
    // lie at 0.
    const Kml onGround(processor.toKml("Walk", 0, false, true, false, 0, false, 0));
    EXPECT_EQ(heights(*onGround, "Original GPS Data"), (QList<double>{512.5, 0, 515, 0, 0}));

    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", writeFile("walk.kml", kml->toByteArray())});
    EXPECT_TRUE(xmllint.waitForFinished() && xmllint.exitCode() == 0) << xmllint.readAllStandardError().constData();
}

TEST(KmlExport, DrawsTheSensorsOfARecordingMadeWithALogger)
{
    QList<ZSweep> sweeps;
    for (int i = 0; i < 3; ++i) {
        // The pressures are 950, 951 and 954. The uneven steps show that the height follows the
        // value and not the index: over a range of 4 and 80 m they give 0, 20 and 80.
        ZGeoData fix = loggerFix(1000 * i, {}, float(950 + i * i));
        // The rate falls from 0 to -200, so the first fix is the highest at 80 m and the last lies
        // on the ground.
        fix.gyro.x = float(-100 * i);
        // Level towards 180°, and rolled by 30° towards 270°.
        if (i == 1) {
            fix.tilt = {0, 0, 1};
            fix.compass = {200, 0, 0};
        } else if (i == 2) {
            // The roll shares gravity out as sin 30° = 0.5 and cos 30° = 0.866. The field of 200
            // turns with it: 200 * 0.866 = 173.2 and -200 * 0.5 = -100.
            fix.tilt = {0, 0.5f, 0.866f};
            fix.compass = {0, 173.2f, -100};
        }
        sweeps << withPosition(makeSweep({-60, -70, -80}, i), fix);
    }
    FedGeoProcessor processor;
    replay(processor, sweeps);
    // Ends the test before the next line would dereference a null pointer, if the replay had
    // brought no fix for the last sweep.
    ASSERT_NE(processor.fixAt(2000), nullptr);
    EXPECT_EQ(processor.fixAt(2000)->latitude, 48.5f);
    EXPECT_EQ(processor.assignWaypoints(0), 3);
    processor.processMeasurementData(emu_find(ZUnit::Watt));

    // Every call builds a new map from the same evaluated data, so the masks can be compared
    // without feeding the processor again.
    const auto withMask = [&](unsigned mask) {
        return Kml(processor.toKml("", 80, true, false, false, 0, false, mask));
    };
    const Kml kml = withMask(7);
    EXPECT_FALSE(holdsNanOrInf(*kml));
    EXPECT_EQ(heights(*kml, "Air Pressure"), (QList<double>{0, 20, 80}));
    EXPECT_EQ(heights(*kml, "Gyro X-Axis"), (QList<double>{80, 40, 0}));
    // Three equal readings leave a range of zero. They have to lie on the ground, and the division
    // by that range must not bring NaN into the map.
    EXPECT_EQ(heights(*kml, "Gyro Y-Axis"), (QList<double>{0, 0, 0}));
    // A fix without a heading lies at 0 like the smallest one, 180°. The description tells them
    // apart, as it has no heading row for the first fix.
    EXPECT_EQ(heights(*kml, "Compass Heading"), (QList<double>{0, 0, 80})) << "none, 180° and 270°";
    EXPECT_EQ(placemarkTexts(*kml, "Maximum Values", "coordinates").first(), "11.250000,48.500000,80.000000");

    const QStringList descriptions = placemarkTexts(*kml, "Maximum Values", "description");
    EXPECT_FALSE(descriptions.at(0).contains("Heading"));
    EXPECT_TRUE(descriptions.at(2).contains("<tr><td>Compass Heading:</td><td>270 &deg;</td></tr>\n"
                                            "<tr><td>Maximum Value:</td><td>1000.000 pW</td></tr>\n"))
        << descriptions.at(2);

    const QStringList tilt = {"Tilt X-Axis (Pitch)", "Tilt Y-Axis (Roll)"};
    const QStringList gyro = {"Gyro X-Axis", "Gyro Y-Axis", "Gyro Z-Axis"};
    // The bits choose the sensor folders. The tilt folders come with bit 1 as well as with bit 2,
    // and a bit without a meaning, such as 8, adds nothing.
    const std::pair<unsigned, QStringList> masks[] = {
        {1, tilt + gyro}, {2, QStringList("Compass Heading") + tilt}, {4, {"Air Pressure"}}, {8, {}}};
    // The first three folders are those of the maximum, average and minimum values, which don't
    // depend on the mask.
    for (const auto &[mask, folders] : masks)
        EXPECT_EQ(folderNames(*withMask(mask)).mid(3), folders) << mask;
}

TEST(KmlExport, TheMaximumIsTheStrongestFieldNotTheStrongestInput)
{
    // At ten times the frequency, the same input level stands for ten times the field strength.
    FedGeoProcessor processor;
    // Both sweeps have points at 100 MHz and 1000 MHz, and the second gains 20 dB in field
    // strength. The first sweep thus counts as -30 and -20, the second as -20 and -70.
    processor.addSweep(withPosition(makeSweep({-30, -40}, 0, 100'000'000, 900'000'000), loggerFix(0)));
    processor.addSweep(withPosition(makeSweep({-20, -90}, 1, 100'000'000, 900'000'000), loggerFix(0)));
    processor.processMeasurementData(emu_find(ZUnit::DbVoltPerMetre));

    const Kml kml(processor.toKml("", 50, true, false, false, 0, false, 0));
    EXPECT_TRUE(placemarkTexts(*kml, "Maximum Values", "description").first().contains("<td>1000 MHz</td>"));
    // The range is 50 dB over 50 m, so one dB is one metre. Both maxima are at -20 and so at the
    // top; the minima -30 and -70 lie at 40 m and 0 m.
    EXPECT_EQ(heights(*kml, "Maximum Values"), (QList<double>{50, 50}));
    EXPECT_EQ(heights(*kml, "Minimum Values"), (QList<double>{40, 0}));
}

TEST(KmlExport, LevelsWithoutANumberStayOnTheGround)
{
    FedGeoProcessor processor;
    // Only -50, -70 and -30 count towards the range of 40 dB. The middle sweep's -50 is therefore
    // at 50 m and the last one's -30 at 100 m, while the sweep without any number has no level and
    // stays at 0.
    for (const QVector<double> &levels : {QVector{qQNaN(), qQNaN()}, {-qInf(), -50.0}, {-70.0, qQNaN(), -30.0}})
        processor.addSweep(withPosition(makeSweep(levels), loggerFix(0)));
    processor.processMeasurementData(nullptr);

    const Kml kml(processor.toKml("", 100, true, false, false, Geo::LabelWithName | Geo::LabelWithValue, false, 0));
    EXPECT_FALSE(holdsNanOrInf(*kml));
    EXPECT_EQ(heights(*kml, "Maximum Values"), (QList<double>{0, 50, 100}));
    EXPECT_TRUE(placemarkTexts(*kml, "Maximum Values", "description").first().contains("Value:</td><td>-</td>"));
}

TEST(KmlExport, TheAverageTakesThePointsThatTheExtremesTake)
{
    struct Point
    {
        qint64 hertz;
        double level;
        int sensor;
    };
    using namespace ZSensor;
    const struct
    {
        const char *sweep;
        int unit;
        QVector<Point> points;
        const char *average;
        double height; // of the average, with the minimum on the ground and the maximum at 100 m
    } cases[] = {
        // At 0 Hz a magnetic sensor reads the analyser's offset; 1 and 0.1 µT average to 0.55 µT.
        {"magnetic from 0 Hz",
         ZUnit::DbMicroTesla,
         {{0, 40, MagneticX}, {50, 0, MagneticX}, {100, -20, MagneticX}},
         "-5.193 dB\u03bcT",
         74.04},
        {"magnetic, only 0 Hz", ZUnit::DbMicroTesla, {{0, 40, MagneticZ}}, "-", 0},
        {"static", ZUnit::Tesla, {{0, 10e-6, StaticX}, {0, 30e-6, StaticX}}, "20.000 \u03bcT", 50},
        // 1, 0.1 and 0.01 µW average to 0.37 µW.
        {"high frequency",
         ZUnit::Dbm,
         {{100'000'000, -30, 0}, {150'000'000, -40, 0}, {200'000'000, -50, 0}},
         "-34.318 dBm",
         78.41},
        // A point without a level beside the carrier leaves the mean of the others, 1 and 0.01 µW: 0.505 µW.
        {"a point that is no number",
         ZUnit::Dbm,
         {{100'000'000, -30, 0}, {150'000'000, qQNaN(), 0}, {200'000'000, -50, 0}},
         "-32.967 dBm",
         85.16},
        {"a point that is infinite",
         ZUnit::Dbm,
         {{100'000'000, -qInf(), 0}, {150'000'000, -30, 0}, {200'000'000, -50, 0}},
         "-32.967 dBm",
         85.16},
    };
    // Each case gets a processor of its own, because a range left over from other sweeps would
    // move the heights.
    for (const auto &c : cases) {
        ZSweep sweep;
        for (const Point &p : c.points) {
            ZMeasurementValue value(p.level, quint8(c.unit), ZFrequency(p.hertz, ZFrequency::Hz), 1);
            value.sensor = quint8(p.sensor);
            sweep.append(value);
        }
        FedGeoProcessor processor;
        processor.addSweep(withPosition(sweep, loggerFix(0)));
        // Without a target unit the levels are reported in the unit they were measured in, which
        // is why the expected texts differ in theirs.
        processor.processMeasurementData(nullptr);

        const Kml kml(processor.toKml("", 100, true, false, false, 0, false, 0));
        EXPECT_FALSE(holdsNanOrInf(*kml)) << c.sweep;
        // value(0) gives an empty string when there is no description, so a missing placemark
        // fails the next check with its message, where first() would not allow an empty list.
        const QString description = placemarkTexts(*kml, "Average Values", "description").value(0);
        EXPECT_TRUE(description.contains(QString("<td>Average Value:</td><td>%1</td>").arg(c.average)))
            << c.sweep << ": " << description.toStdString();
        EXPECT_EQ(heights(*kml, "Average Values"), QList<double>{c.height}) << c.sweep;
        EXPECT_EQ(heights(*kml, "Minimum Values"), QList<double>{0}) << c.sweep;
        // The case with a single point has no usable level at all, so there the maximum lies on
        // the ground too.
        EXPECT_EQ(heights(*kml, "Maximum Values"), QList<double>{c.points.size() > 1 ? 100.0 : 0.0}) << c.sweep;
    }
}

TEST(KmlExport, AnEmptyExportHasItsStylesAndTheValueFolders)
{
    ZSettings::setValue("ZGeoDataProcessor/pointIcon", "dot.png");
    Geo processor;
    // Runs the evaluation without a single sweep. The folders of the values must still appear,
    // while mask 7 adds no sensor folder without data.
    processor.processMeasurementData(nullptr);
    const Kml kml(processor.toKml("Empty", 100, true, false, true, 0, false, 7));
    EXPECT_EQ(folderNames(*kml), (QStringList{"Maximum Values", "Average Values", "Minimum Values"}));
    EXPECT_EQ(texts(kml->elementsByTagName("Style")),
              (QStringList{"ff00ff007f00ff00", "ff0000ff7f0000ff", "ffff00007fff0000", "ff00ffff7f00ffff",
                           "ffaaffff7faaffff", "ffaaaaaa7faaaaaa", "dot.png"}));
    // The colour is given as red, green, blue, alpha, but KML wants alpha, blue, green, red:
    // 11223310 becomes 10332211. The text then has the width 2 and the fill colour with half the
    // alpha, 0x10 / 2 = 08, which has to keep its leading zero.
    EXPECT_EQ(processor.createStyleElement(kml.get(), "thin", "11223310", 2).text(), "10332211208332211");
}

TEST(KmlExport, APathHasPlacemarksOrElseAGreyLine)
{
    // German writes a decimal comma, which in KML separates longitude, latitude and altitude. The
    // coordinates must come out with a point whatever the default locale is.
    const ScopedLocale german(QLocale::German);
    ZGeoData record = loggerFix(0, "Gate");
    record.longitude = -13.5;
    record.latitude = 52.5;
    record.elevation = 30;

    const Geo processor;
    QDomDocument document;
    const auto path = [&](int labelFlags) {
        return processor.addKmlPath(&document, "Walk", {&record}, "#lineRed", "absolute", true, labelFlags, 100);
    };
    document.appendChild(path(0));
    const QString line =
        "<LineString><extrude>1</extrude><tessellate>1</tessellate><altitudeMode>absolute</altitudeMode>"
        "<coordinates>-13.500000,52.500000,%1.000000\n-13.500000,52.500000,%1.005000\n</coordinates>"
        "</LineString></Placemark>";
    // An indent of -1 makes Qt write the document without any added white space, so it can be
    // compared as one string. The record has no description and the flags are 0, so the grey line
    // at the maximum height of 100 stands in place of placemarks.
    EXPECT_EQ(document.toString(-1),
              "<Folder><name>Walk</name><open>1</open>"
              "<Placemark><name>Elevation Profile</name><styleUrl>#lineRed</styleUrl>"
              "<gx:Track><extrude>1</extrude><altitudeMode>absolute</altitudeMode><when>2024-03-01T12:00:00Z</when>"
              "<gx:coord>-13.500000 52.500000 30.000000</gx:coord></gx:Track>"
                  + line.arg(30) + "<Placemark><name>Maximum</name><styleUrl>#lineGrey</styleUrl>" + line.arg(100)
                  + "</Folder>");

    // The lambda reads the record again at every call. Its description is now enough to get
    // placemarks even with flags 0, though without a name.
    record.description = "<b>";
    const std::pair<int, QStringList> names[] = {
        {0, {}}, {1, {"Gate"}}, {2, {"2024-03-01T12:00:00Z"}}, {3, {"Gate"}}, {0x400, {""}}};
    for (const auto &[flags, name] : names) {
        EXPECT_EQ(texts(path(flags).elementsByTagName("name")),
                  (QStringList{"Walk", "Elevation Profile", "Measurement Waypoints"} + name));
    }
}

TEST(KmlExport, ATrackHoldsOnlyThePointsThatHaveATime)
{
    ZGeoData timed = loggerFix(0);
    ZGeoData untimed = loggerFix(0);
    // A gx:Track pairs each time with a coordinate by position. A record without a time has to be
    // left out of both lists, or the pairs would shift.
    untimed.time = {};
    const Geo processor;
    QDomDocument document;
    const QDomElement folder =
        processor.addKmlPath(&document, "Walk", {&untimed, &timed}, "#lineRed", "absolute", true, 0, 0);
    EXPECT_EQ(texts(folder.elementsByTagName("when")), QStringList("2024-03-01T12:00:00Z")) << "no empty time";
    EXPECT_EQ(folder.elementsByTagName("gx:coord").size(), 1);
    // Two records with two points each make four line breaks.
    EXPECT_EQ(Geo::getDataOfElement(folder, "LineString/coordinates").count('\n'), 4) << "the line has both";
}

TEST(KmlExport, CompletingAWaypointLeavesWhatIsNotAskedFor)
{
    ZGeoData record = loggerFix(0, "Gate Maximum");
    record.elevation = 30;
    record.description = "<table>";
    const ZMeasurementValue value(-50, ZUnit::Dbm, ZFrequency(900, ZFrequency::MHz));
    const Geo processor;

    // completeWaypoint returns a new object that the caller has to delete, hence the unique_ptr.
    // The passed record serves again below.
    const std::unique_ptr<ZGeoData> described(
        processor.completeWaypoint(record, value, "Maximum", false, 0, false, false));
    EXPECT_EQ(described->label, "Gate Maximum");
    EXPECT_EQ(described->elevation, 30);

    // The label already ends in "Maximum", and a different kind of value must not change it when
    // no new label is asked for.
    const std::unique_ptr<ZGeoData> bare(processor.completeWaypoint(record, value, "Minimum", true, 100, true, false));
    EXPECT_EQ(bare->label, "Gate Maximum");
    EXPECT_EQ(bare->description, "");
    // Nothing was evaluated, so the 100 m have no range to be spread over. The result is 0 and not
    // the 30 of the record.
    EXPECT_EQ(bare->elevation, 0) << "there is no range yet";
}

TEST(KmlExport, AReplayedSweepWithoutAPositionIsNoFixAtNoughtDegrees)
{
    // The middle sweep was measured while the logger had lost its fix, and was recorded without a position.
    QList<ZSweep> sweeps;
    for (int i = 0; i < 3; ++i) {
        ZGeoData fix = loggerFix(1000 * i);
        fix.setFlag(ZGeoData::ReceivedFlags, ZGeoData::GpsSource);
        // The middle sweep has its GPS data marked as received but not as valid, which is what a
        // logger without a fix reports.
        fix.setFlag(ZGeoData::ValidFlags, ZGeoData::GpsSource, i != 1, i == 1);
        sweeps << withPosition(makeSweep({-60, -70, -80}, i), fix);
    }
    FedGeoProcessor processor;
    replay(processor, sweeps);
    EXPECT_NE(processor.fixAt(0), nullptr);
    // A position made up of zeros for the middle sweep would show up here as a fix. It would also
    // raise the number of assigned waypoints from 2 to 3.
    EXPECT_EQ(processor.fixAt(1000), nullptr);
    EXPECT_EQ(processor.assignWaypoints(0), 2);

    processor.processMeasurementData(emu_find(ZUnit::Watt));
    const Kml kml(processor.toKml("Walk", 0, false, true, false, 0, false, 0));
    const QStringList track = placemarkTexts(*kml, "Original GPS Data", "coordinates");
    EXPECT_EQ(track.size(), 4) << "two records of each fix played";
    // Checks every point, since a single one at 0, 0 would draw a line far across the map.
    for (const QString &point : track)
        EXPECT_TRUE(point.startsWith("11.250000,48.500000")) << point.toStdString();
}
