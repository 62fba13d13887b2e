/*
 * Feeds a geo data processor from its sources, GPX tracks, logger sentences and recordings, and
 * checks which fixes it keeps and how it counts or explains the rest. Small builders make the
 * input, much of it placed in the seconds around noon on one day, so that a test can find a fix by
 * its milliseconds after noon. Fixes and sweeps meet in the same processor, where they are matched
 * by time, so both must have arrived before waypoints are assigned.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/types/zsettings.h"
#include "tests/data/geo/geofixtures.h"
#include "tests/support/usb/simulatedgpslogger.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

QByteArray point(const QByteArray &clock, const QByteArray &latitude, const QByteArray &more = {})
{
    // An empty clock leaves the time element out altogether. A clock may bring its own fraction
    // and zone.
    const QByteArray time = clock.isEmpty() ? "" : "<time>2024-03-01T" + clock + "</time>";
    return "<trkpt lat='" + latitude + "' lon='-11.25'>" + time + more + "</trkpt>";
}

QByteArray track(const QByteArray &points, const QByteArray &attributes = {})
{
    return "<trk " + attributes + "><trkseg>" + points + "</trkseg></trk>";
}

/// At 33° 51' S, 70° 39' W, \a second seconds after noon on 1 March 2024.
QByteArray southWestSentence(int second)
{
    // The time field takes six digits, of which 12000 gives five, so the second must lie in 0 to
    // 9.
    return nmeaSentence("GPRMC,12000" + QByteArray::number(second) + ",A,3351.000,S,07039.000,W,0.0,0.0,010324,,,A");
}

// The caller owns the document. The tests hand it on to processTdrData(), but keep hold of one
// that is refused.
ZTdrDocument *recordingOf(const QByteArray &deviceClass, int sweeps)
{
    const QByteArray sweep = "<Sweep><Frequencies count='2'>1000; 2000; </Frequencies>"
                             "<Values count='2' unit='0'>-1; -2; </Values></Sweep>";
    // The suppression mode written here is the same for every recording, so a difference in the
    // mode of the replay comes from the device class and the settings.
    return openRecording("<TrqDataRecording><DeviceSettings><Class>" + deviceClass
                         + "</Class></DeviceSettings><ProcessorSettings><SuppressionMode>1</SuppressionMode>"
                           "</ProcessorSettings>"
                         + sweep.repeated(sweeps) + "</TrqDataRecording>")
        .release();
}

} // namespace

TEST(GpxImport, ReadsThePointsOfAllSegmentsInUtc)
{
    FedGeoProcessor processor;
    EXPECT_FALSE(processor.hasGeoData());
    // 14:00:01+02:00 is 12:00:01 UTC, and 12:00:02.500, which names no zone, is taken as UTC. The
    // waypoint at 12:00:09 lies outside the track and must give no fix.
    ASSERT_TRUE(processor.loadGpx(
        "<gpx><wpt lat='1' lon='1'><time>2024-03-01T12:00:09Z</time></wpt><trk><trkseg>"
        + point("12:00:00Z", "48.5", "<ele> 512.5 </ele><name>Gate</name><desc>By the &lt;b&gt;gate</desc>")
        + point("14:00:01+02:00", "48.123456789") + "</trkseg><trkseg>" + point("12:00:02.500", "48.7")
        + point("12:00:03Z", "nan", "<ele>1e300</ele>") + point("12:00:04Z", "48", "<ele>1e300</ele>") + point("", "49")
        + point("12:00:05Z", "98.5") + point("12:00:7Z", "47")
        + "<trkpt lat='48' lon='-191.25'><time>2024-03-01T12:00:06Z</time></trkpt>"
        + "<trkpt lat='46' lon='-11.25'><time>2024-03-01 12:00:08z</time></trkpt></trkseg></trk></gpx>"));

    ASSERT_TRUE(processor.fixAt(0) && processor.fixAt(1000) && processor.fixAt(2500) && processor.fixAt(4000));
    // Those without a position that can be read are counted, so that the export can say why their sweeps lack one.
    EXPECT_EQ(processor.trackPointCount(), 10);
    // The points at :03 (latitude nan), :05 (98.5°) and :06 (longitude -191.25°) have no usable
    // position. With the two untimed ones, five of the ten remain: :00, :01, :02.5, :04 and :08.
    EXPECT_EQ(processor.passedOverTrackPointCount(), 3);
    EXPECT_EQ(processor.untimedTrackPointCount(), 2) << "one without a time, and one with a digit of it lost";
    const ZGeoData gate = *processor.fixAt(0);
    EXPECT_EQ((QList<float>{float(gate.latitude), float(gate.longitude), gate.elevation}),
              (QList<float>{48.5f, -11.25f, 512.5f}));
    EXPECT_EQ(gate.label, "Gate");
    EXPECT_EQ(gate.description, "By the <b>gate");
    // A point without a description gets a table made from its own data, with the time in UTC and
    // the latitude rounded from 48.123456789 to 48.1235.
    EXPECT_EQ(processor.fixAt(1000)->description,
              "<table>\n<tr><td>Date:</td><td>2024-03-01</td></tr>\n<tr><td>Time:</td><td>12:00:01</td></tr>\n"
              "<tr><td>Latitude:</td><td>48.1235</td></tr>\n<tr><td>Longitude:</td><td>-11.25</td></tr>\n"
              "<tr><td>Altitude:</td><td>-</td></tr>\n</table>");
    EXPECT_EQ(processor.fixAt(2500)->time.timeSpec(), Qt::UTC);
    EXPECT_EQ(processor.fixAt(3000), nullptr) << "a point without a position, which would lie at 0°";
    EXPECT_EQ(processor.fixAt(5000), nullptr) << "a point beyond a pole";
    EXPECT_EQ(processor.fixAt(6000), nullptr) << "a point beyond the antimeridian";
    // 1e300 is too large for a float; the fix keeps its position and loses only the altitude.
    EXPECT_EQ(processor.fixAt(4000)->elevation, 0);
    EXPECT_EQ(
        (QList<bool>{gate.hasElevation, processor.fixAt(1000)->hasElevation, processor.fixAt(4000)->hasElevation}),
        (QList<bool>{true, false, false}))
        << "an altitude that is missing or no number is none";
    EXPECT_EQ(processor.fixAt(9000), nullptr);
    EXPECT_EQ(processor.fixAt(7000), nullptr) << "a time with a digit lost, which Qt alone reads as 12:00:07";
    ASSERT_TRUE(processor.fixAt(8000)) << "a time with a blank for its T, as some writers of tracks have it";
    EXPECT_EQ(processor.fixAt(8000)->latitude, 46);

    // An untimed point filed under time 0 would be found here.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);
    EXPECT_EQ(processor.findWaypoint(epoch, epoch, 1000), nullptr) << "a fix without a time fits no sweep";
    EXPECT_EQ(processor.backInTimeTrackPointCount(), 0) << "points passed over or without a time set no order";
}

// A time with a digit changed reads as another, and its point's position went to the sweeps of that time unsaid.
TEST(GpxImport, CountsThePointsWhoseTimesRunBack)
{
    const struct
    {
        QByteArray points;
        // A point is compared with the usable one just before it, not with the latest so far: in
        // the first case 12:05:02 runs back from 12:55:01, but 12:05:03 follows 12:05:02, so the
        // count is 1 and not 2. Equal times do not count.
        int back;
    } cases[] = {
        {point("12:05:00Z", "48") + point("12:55:01Z", "48.1") + point("12:05:02Z", "48.2")
             + point("12:05:03Z", "48.3"),
         1},
        {point("12:05:00Z", "48") + point("11:05:01Z", "48.1") + point("12:05:02Z", "48.2"), 1},
        {point("12:05:00Z", "48") + point("12:05:00Z", "48.1") + point("12:05:02Z", "48.2"), 0},
        {point("12:05:02Z", "48") + point("12:05:01Z", "nan") + point("", "48.1") + point("12:05:03Z", "48.2"), 0},
    };
    for (const auto &c : cases) {
        FedGeoProcessor processor;
        ASSERT_TRUE(processor.loadGpx("<gpx>" + track(c.points) + "</gpx>")) << c.points.constData();
        EXPECT_EQ(processor.backInTimeTrackPointCount(), c.back) << c.points.constData();
    }
}

TEST(GpxImport, TakesTheTrackThatStartsLatest)
{
    const QByteArray dataName = "_ZORVANE_DATA_TRACK";
    // Start times are compared in UTC: 10:00+01:00 is 09:00, a tie, which the first track wins. An
    // untimed track loses to a timed one in either order. A data track is known by its name
    // attribute: the same name in a child element does not exclude a track, whose points may also
    // stand outside a segment.
    const struct
    {
        QByteArray tracks;
        const char *latitude;
    } cases[] = {
        {track(point("10:00:00Z", "1")) + track(point("09:00:00Z", "2")), "1"},
        {track(point("09:00:00Z", "1")) + track(point("10:00:00Z", "2")), "2"},
        {track(point("09:00:00Z", "1")) + track(point("10:00:00+01:00", "2")), "1"},
        {track(point("", "1")) + track(point("09:00:00Z", "2")), "2"},
        {track(point("09:00:00Z", "1")) + track(point("", "2")), "1"},
        {track(point("09:00:00Z", "1")) + track(point("10:00:00Z", "2"), "name='" + dataName + "_1'"), "1"},
        {"<trk><name>" + dataName + "</name>" + point("09:00:00Z", "1") + "</trk>", "1"},
        {track(point("09:00:00Z", "1"), "name='" + dataName + "'"), ""},
        {"<g:trk xmlns:g='g'>" + point("09:00:00Z", "1") + "</g:trk>", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tracks.constData());
        FedGeoProcessor processor;
        EXPECT_EQ(processor.loadGpx("<gpx>" + c.tracks + "</gpx>"), *c.latitude != '\0');
        // Where no track was taken the list is empty, and at(0) gives a null node whose attribute
        // is an empty text, so the same check holds.
        const QDomNodeList points = processor.getMasterTrackElement().elementsByTagName("trkpt");
        EXPECT_EQ(points.at(0).toElement().attribute("lat"), QString(c.latitude));
    }
}

// A well-formed file without a track to read was refused without a reason, and the desktop program's box said only
// that the track could not be read.
TEST(GpxImport, SaysWhyAWellFormedFileGivesNoTrack)
{
    // The second file has waypoints as well as a route, and the route is what the message names.
    const struct
    {
        const char *file;
        const char *why;
    } cases[] = {
        {"<gpx:gpx xmlns:gpx='http://www.topografix.com/GPX/1/1'><gpx:trk><gpx:trkseg><gpx:trkpt lat='48' lon='11'/>"
         "</gpx:trkseg></gpx:trk></gpx:gpx>",
         "Its track is written with a namespace prefix (<gpx:trk>), which is not read: its elements are read without "
         "one, as <trk>."},
        {"<gpx><rte><rtept lat='48' lon='11'/></rte><wpt lat='48' lon='11'/></gpx>",
         "It holds a route (<rte>) but no track (<trk>): a route holds no times, so export the walk as a track."},
        {"<gpx><wpt lat='48' lon='11'/></gpx>", "It holds waypoints (<wpt>) but no track (<trk>)."},
        {"<gpx><trk name='_ZORVANE_DATA_TRACK 1'><trkseg><trkpt lat='48' lon='11'/></trkseg></trk></gpx>",
         "Its only tracks are data tracks, which hold no walk."},
        {"<gpx/>", "It holds no track (<trk>)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray text(c.file);
        QBuffer buffer(&text);
        ZGeoDataProcessor processor;
        QString why;
        // Starts at -1 to show that the call writes it: 0 says that no line is at fault.
        int line = -1;
        EXPECT_FALSE(processor.loadGpxDocument(&buffer, &why, &line));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(line, 0);
    }
}

TEST(GpxImport, FollowsAPathAtAnyDepthButNotBeyondItsElement)
{
    QDomDocument document;
    document.setContent(QString("<r><a>1<x><b>2</b></x><b>3</b></a><c><d>4</d></c></r>"));
    // A step finds the first match at any depth, so a/b gives the 2 inside x before the 3 beside
    // it. Empty steps are skipped, and an empty path gives the whole text of the root. For a/d the
    // search stays within a, so the d inside c is not found.
    const std::pair<QString, QString> cases[] = {
        {"a/b", "2"}, {"/a//b", "2"}, {"", "1234"}, {"d", "4"}, {"a/d", ""}, {"z/d", ""},
    };
    for (const auto &[path, text] : cases)
        EXPECT_EQ(ZGeoDataProcessor::getDataOfElement(document.documentElement(), path), text) << path;
}

TEST(GpxImport, KeepsThePointsBeforeAFaultAndSaysWhereItIs)
{
    // The file breaks off inside a tag on its third line. The load fails, yet the complete point
    // on the second line remains as a fix.
    QFile file(writeFile("cut.gpx", "<gpx>\n<trk>" + point("12:00:00Z", "48") + "\n<trkpt lat="));
    FedGeoProcessor processor;
    QString error;
    int line = 0;
    EXPECT_FALSE(processor.loadGpxDocument(&file, &error, &line));
    EXPECT_NE(error, "");
    EXPECT_EQ(line, 3);
    EXPECT_NE(processor.fixAt(0), nullptr);

    QFile deep(writeFile("deep.gpx", "<gpx>\n<trk>" + nestedElements() + "</trk></gpx>"));
    EXPECT_FALSE(processor.loadGpxDocument(&deep, &error, &line));
    EXPECT_EQ(line, 2);

    QFile missing("missing.gpx");
    EXPECT_FALSE(processor.loadGpxDocument(&missing));
    EXPECT_FALSE(processor.loadGpxDocument(nullptr));
}

TEST(LoggerImport, ReadsASentenceFileIntoSignedDecimalDegrees)
{
    FedGeoProcessor processor;
    const QSignalSpy records(&processor, &ZGeoDataProcessor::nmeaRecordProcessed);
    const QSignalSpy finished(&processor, &ZGeoDataProcessor::nmeaProcessingFinished);
    EXPECT_FALSE(processor.loadStoredNmeaContent("missing.txt", 0));
    EXPECT_EQ(finished.size(), 0);

    EXPECT_TRUE(processor.loadStoredNmeaContent(writeFile("empty.txt", ""), -1));
    EXPECT_FALSE(processor.hasGeoData());

    ASSERT_TRUE(processor.loadStoredNmeaContent(writeFile("log.txt", southWestSentence(0) + southWestSentence(1)), 0));
    EXPECT_EQ(records.size(), 2);
    // One from the empty file and one from this load; the missing file sent none.
    EXPECT_EQ(finished.size(), 2);
    ASSERT_NE(processor.fixAt(1000), nullptr);
    // 33° 51' is 33 + 51/60 = 33.85, negative for south; 70° 39' is 70.65, negative for west.
    EXPECT_FLOAT_EQ(processor.fixAt(1000)->latitude, -33.85f);
    EXPECT_FLOAT_EQ(processor.fixAt(1000)->longitude, -70.65f);
    EXPECT_TRUE(eventually([&] { return processor.children().isEmpty(); })) << "its loggers are deleted";
}

TEST(LoggerImport, PassesOverFixesWhosePositionTheLoggerMarksNotValid)
{
    // Before it has a fix, a logger sends void sentences: their position would be 0° N, 0° E.
    const QByteArray log =
        nmeaSentence("GPRMC,115958,V,,,,,,,010324,,,N") + nmeaSentence("GPGGA,115959,,,,,0,00,,,M,,M,,")
        + southWestSentence(0)
        + nmeaSentence("GPRMC,120001,V,3351.000,S,07039.000,W,0.0,0.0,010324,,,N")
        // Nor is one that no place has, as a sentence garbled on its way gives it.
        + nmeaSentence("GPRMC,120002,A,9851.000,S,07039.000,W,0.0,0.0,010324,,,A")
        + nmeaSentence("GPRMC,120003,A,3351.000,S,07069.000,W,0.0,0.0,010324,,,A")
        // Nor one garbled into another place, which its checksum tells.
        + nmeaSentence("GPRMC,120004,A,3351.000,S,07039.000,W,0.0,0.0,010324,,,A").replace("3351", "3851")
        // Also where a receiver without geoid separation leaves the unit before the checksum empty.
        + nmeaSentence("GPGGA,120005,3351.000,S,07039.000,W,1,08,0.9,545.4,M,,,,").replace("3351", "3851");
    FedGeoProcessor processor;
    const QSignalSpy records(&processor, &ZGeoDataProcessor::nmeaRecordProcessed);
    ASSERT_TRUE(processor.loadStoredNmeaContent(writeFile("log.txt", log), 0));
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(processor.fixAt(-2000), nullptr);
    EXPECT_EQ(processor.fixAt(-1000), nullptr);
    EXPECT_NE(processor.fixAt(0), nullptr);
    EXPECT_EQ(processor.fixAt(1000), nullptr);
    EXPECT_EQ(processor.fixAt(2000), nullptr);
    EXPECT_EQ(processor.fixAt(3000), nullptr);
    EXPECT_EQ(processor.fixAt(4000), nullptr);
    EXPECT_EQ(processor.fixAt(5000), nullptr);
    // Those two were altered after their checksum was made, so it no longer fits. The sentences of
    // 12:00:02 and 12:00:03 keep a fitting checksum and fail by their position, 98° and 69
    // minutes, so they are not counted here.
    EXPECT_EQ(processor.garbledFixCount(), 2) << "of the void and the garbled ones, those of 12:00:04 and 12:00:05";

    // The one valid fix, at noon, is 2000 ms from this sweep, beyond the tolerance of 1000 ms. The
    // void sentences of 11:59:58 and 11:59:59 would have been near enough.
    processor.addSweep(makeSweep({-50}, -2));
    EXPECT_EQ(processor.assignWaypoints(1000), 0) << "the sweep at 11:59:58 is not put at 0°";
}

TEST(LoggerImport, LetsGoOfABorrowedLoggerAfterEachLoad)
{
    ZGpsLoggerDevice logger(nullptr, new QFile("log.txt"));
    FedGeoProcessor processor;
    const QSignalSpy records(&processor, &ZGeoDataProcessor::nmeaRecordProcessed);

    // The file does not exist yet; the failed load must leave the logger fit for the next one.
    EXPECT_FALSE(processor.loadStoredNmeaContent(&logger, -1, 0));
    writeFile("log.txt", southWestSentence(0));
    EXPECT_TRUE(processor.loadStoredNmeaContent(&logger, -1, 0));
    EXPECT_EQ(records.size(), 1);
    EXPECT_TRUE(processor.loadStoredNmeaContent(&logger, 1, 0));
    // One more, not two: a connection left from the load before would deliver the sentence twice.
    EXPECT_EQ(records.size(), 2);

    // Once the loads are over, nothing that the logger streams on its own may reach the processor.
    logger.setStreaming(true);
    EXPECT_EQ(records.size(), 2);
}

TEST(LoggerImport, FetchesAStoredFileOverUsb)
{
    FakeUsbBus bus;
    const auto hardware = std::make_shared<SimulatedGpsLogger>();
    hardware->setFile(3, southWestSentence(4) + southWestSentence(5), afterNoon(0));
    ZGpsLoggerDevice logger(bus.information(bus.attach(hardware->chipSetup(), hardware)));

    // The load is ended by hand, so that the result does not depend on how busy the machine is.
    FedGeoProcessor processor;
    // The fix is already filed when the signal comes, so the last one, at 12:00:05, can end the
    // load. The call is queued, so that the handling of this record is over first.
    QObject::connect(&processor, &ZGeoDataProcessor::nmeaRecordProcessed, &processor, [&processor] {
        if (processor.fixAt(5000))
            QMetaObject::invokeMethod(&processor, "finishNmeaProcessing", Qt::QueuedConnection);
    });
    ASSERT_TRUE(processor.loadStoredNmeaContent(&logger, 3, 20'000));
    EXPECT_TRUE(processor.fixAt(4000) && processor.fixAt(5000));
}

TEST(LoggerImport, ReturnsWhenTheProcessorIsDeletedMeanwhile)
{
    auto *processor = new ZGeoDataProcessor;
    // Fires from the event loop that the load runs, so the processor is gone before the call
    // returns; the load must then touch no member and report failure.
    QTimer::singleShot(0, processor, [processor] { delete processor; });
    EXPECT_FALSE(processor->loadStoredNmeaContent(writeFile("log.txt", southWestSentence(0)), 20'000));
}

TEST(RecordingImport, ChoosesThePeakSuppressionFromTheSettings)
{
    // An HF device prefers 20 to 10 and ignores NF; an NF device ignores 20 and 10 and lets Custom
    // win over NF. Custom is chosen even though its file is missing.
    const struct
    {
        const char *deviceClass;
        QStringList switchedOn;
        ZSweepProcessor::PeakSuppressionMode mode;
    } cases[] = {
        {"ZHFMarviloxDevice", {}, ZSweepProcessor::SuppressionDisabled},
        {"ZHFMarviloxDevice", {"NF", "10"}, ZSweepProcessor::Suppress10MHzPeaks},
        {"ZHFMarviloxDevice", {"NF", "20", "10"}, ZSweepProcessor::Suppress20MHzPeaks},
        {"ZNFMarviloxDevice", {"20", "10"}, ZSweepProcessor::SuppressionDisabled},
        {"ZNFMarviloxDevice", {"NF", "20"}, ZSweepProcessor::SuppressNFPeaks},
        {"ZNFMarviloxDevice", {"Custom", "NF"}, ZSweepProcessor::SuppressCustomPeaks},
    };
    for (const auto &c : cases) {
        // Switches left on by the case before would otherwise still count.
        ZSettings::clearSettings();
        ZSettings::setValue("SweepProcessor/PeakSuppressionFile", "missing.xml");
        for (const QString &key : c.switchedOn)
            ZSettings::setValue("SweepProcessor/PeakSuppression" + key, true);
        ZGeoDataProcessor processor;
        ASSERT_TRUE(processor.processTdrData(recordingOf(c.deviceClass, 1)));
        EXPECT_EQ(processor.findChild<ZReplayProcessor *>()->peakSuppression(), c.mode) << c.switchedOn.join(',');
    }
}

TEST(RecordingImport, LoadsTheCustomSuppressionFromTheDataFolder)
{
    writeFile(TestEnvironment::installedDataPath("spurs.xml"),
              "<PeakSuppression><DeviceConfig class='hf'><Resolution frequency='1 MHz'>"
              "<Suppress frequency='904 MHz' width='2 MHz' maxPeak='60'/>"
              "</Resolution></DeviceConfig></PeakSuppression>");
    ZSettings::setValue("SweepProcessor/PeakSuppressionFile", "spurs.xml");
    ZGeoDataProcessor processor;
    ASSERT_TRUE(processor.processTdrData(recordingOf("ZHFMarviloxDevice", 1)));

    // The eight points start at 900 MHz in steps of 1 MHz, so the -50 at index 4 lies at 904 MHz,
    // where the rule applies. Below -80 it is back near the floor of -90.
    const ZSweep spur = makeSweep({-90, -90, -90, -90, -50, -90, -90, -90}, 0, 900'000'000, 1'000'000);
    const ZSweep cleaned = processor.findChild<ZReplayProcessor *>()->applyPeakSuppressionOnSweep(
        spur, ZFrequency(1, ZFrequency::MHz), MarviloxDeviceType::HF, -170, 0);
    EXPECT_LT(cleaned.at(4).value, -80);
}

TEST(RecordingImport, RefusesAnEmptyRecordingAndReportsAStoppedReplay)
{
    ZGeoDataProcessor processor;
    const std::unique_ptr<ZTdrDocument> empty(recordingOf("ZHFMarviloxDevice", 0));
    EXPECT_FALSE(processor.processTdrData(empty.get()));
    EXPECT_FALSE(processor.processTdrData(nullptr));
    EXPECT_TRUE(processor.children().isEmpty());

    const QSignalSpy finished(&processor, &ZGeoDataProcessor::tdrProcessingFinished);
    ASSERT_TRUE(processor.processTdrData(recordingOf("ZHFMarviloxDevice", 2)));
    processor.findChild<ZReplayProcessor *>()->stopPlayback();
    // Playback is stopped before the test returns to the event loop; the signal comes within that
    // call and carries false.
    EXPECT_EQ(finished, (QList<QVariantList>{{false}}));
}

TEST(RecordingImport, GivesEachSweepOfARecordingMadeInAnotherZoneTheFixOfItsOwnTime)
{
    constexpr int Sweeps = 3;
    QByteArray xml;
    {
        // Noon in Berlin in March is 11:00 UTC.
        const ScopedTimeZone berlin("Europe/Berlin");
        ZReplayDevice analyser("ZHFMarviloxDevice",
                               {{"StartFrequency", 900}, {"StopFrequency", 950}, {"SpanFrequency", 50}}, 0, {}, {});
        ZSweepProcessor live;
        live.setDevice(&analyser);
        ZTdrDocument recording;
        // The writer fills xml through the buffer. The settings are added before the writer
        // starts, and the text is read only once it is closed.
        recording.setOutputDevice(new QBuffer(&xml));
        recording.addSettings(&live);
        recording.startWriter();
        for (int second = 0; second < Sweeps; ++second)
            recording.writeSweep(makeSweep({-50, -60}, second));
        recording.closeWriter();
    }

    FedGeoProcessor processor;
    const QSignalSpy finished(&processor, &ZGeoDataProcessor::tdrProcessingFinished);
    ASSERT_TRUE(processor.processTdrData(openRecording(xml).release()));
    // The replay runs in the event loop, and a sweep that has not arrived yet could not be
    // matched.
    ASSERT_TRUE(eventually([&] { return !finished.isEmpty(); }));
    constexpr qint64 HourMs = 3'600'000;
    for (int second = 0; second < Sweeps; ++second)
        processor.addNmeaRecord(loggerFix(1000 * second + 150 - HourMs, QString("fix %1").arg(second)));
    EXPECT_EQ(processor.assignWaypoints(100), Sweeps);
}
