/*
 * Drives a sweep recorder with scripted devices and compares the TDR and CSV files it leaves, and
 * the signals it sends, with exact expectations. Sweeps reach the recorder either by playing
 * levels on a device, which pass through the processor, or by a direct call of writeSweep. The
 * fixture logs the signals as text and tests take that log in steps, so the order of calls within
 * a test is part of what it asserts. The last two tests leave the recorder out and watch when
 * changed device settings call for a new part of a recording.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/virtual/zswitchdevice.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/zsweepprocessor.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/zcsvrecorderbackend.h"
#include "core/recording/zrecordingparts.h"
#include "core/recording/zsweeprecorder.h"
#include "core/recording/ztdrrecorderbackend.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/support/scripteddevice.h"

#include <QSignalSpy>

#include <csignal>

using Numbers = QVector<double>;
using Type = MarviloxDeviceType;

namespace {

// Members are torn down in reverse order of declaration: recorder, processor, device, then the
// event log. The lambdas connected in the constructor append to the log, so it must outlive the
// recorder that triggers them.
class Recorder : public testing::Test
{
protected:
    Recorder()
    {
        processor.setDevice(&device);
        recorder.setProcessor(&processor);
        QObject::connect(&recorder, &ZSweepRecorder::started, [this] { events << "started"; });
        QObject::connect(&recorder, &ZSweepRecorder::stopped, [this] { events << "stopped"; });
        QObject::connect(&recorder, &ZSweepRecorder::paused,
                         [this](bool on) { events << (on ? "paused" : "resumed"); });
        // Code and text are read from the recorder while the signal is being delivered, so an
        // entry shows the state that a slot sees.
        QObject::connect(&recorder, &ZSweepRecorder::error,
                         [this] { events << QString("%1: %2").arg(recorder.errorCode()).arg(recorder.errorString()); });
    }

    // Empties the log as it returns it, so an expectation covers what happened since the previous
    // call, and a repeated signal makes the lists differ.
    QStringList takeEvents() { return std::exchange(events, {}); }
    // Installs a new backend on each call, which ends a recording that is running. The returned
    // pointer lets a test add metadata or switch GPS data off later.
    ZTdrRecorderBackend *useTdr(const QString &fileName = "out.tdr")
    {
        auto *backend = new ZTdrRecorderBackend(fileName);
        recorder.setBackend(backend);
        return backend;
    }
    void startCsv()
    {
        recorder.setBackend(new ZCsvRecorderBackend("out.csv"));
        recorder.start();
    }
    // Reduces a recording to one number per sweep, so a test can tell by the levels which sweeps
    // were kept. mid(0, 1) yields nothing for a sweep without points, and a file that does not
    // open gives an empty list, the same result as one without sweeps.
    static Numbers firstLevels(const QString &fileName = "out.tdr")
    {
        const auto document = openRecording(readFile(fileName));
        Numbers first;
        for (int i = 0; document && i < document->sweepCount(); ++i)
            first += levels(document->sweepAt(i)).mid(0, 1);
        return first;
    }
    static QStringList csvLines()
    {
        return QString::fromLocal8Bit(readFile("out.csv")).split('\n', Qt::SkipEmptyParts);
    }

    QStringList events;
    ScriptedDevice device;
    ZSweepProcessor processor;
    ZSweepRecorder recorder;
};

using RecorderDeathTest = Recorder;

// Builds the head settings without a backend or a file. The processor ends with this function, so
// callers look at what addSettings put into the document.
std::unique_ptr<ZTdrDocument> headOf(ZMarviloxDevice *device)
{
    ZSweepProcessor processor;
    processor.setDevice(device);
    auto document = std::make_unique<ZTdrDocument>();
    document->addSettings(&processor);
    return document;
}

} // namespace

TEST_F(Recorder, RecordsRawSweepsOnlyWhileItIsStarted)
{
    // Without a backend these three calls yield two errors: stopping an idle recorder is silent,
    // while starting and writing report one each.
    recorder.stop();
    recorder.start();
    recorder.writeSweep(makeSweep({0}));
    EXPECT_EQ(takeEvents(), QStringList({"2: No Data Format assigned", "2: No Data Format assigned"}));

    // The file must hold the levels as the device gave them: -2 and -4, not the calibrated 8 and
    // 6.
    processor.setManualCalibration(10);
    useTdr();
    device.playFinished({-1, -90});
    // The second start, pause(false) while not paused and the second pause(true) must leave no
    // trace: six calls to start and pause give three log entries.
    recorder.start();
    recorder.start();
    recorder.pause(false);
    device.playFinished({-2, -90});
    recorder.pause(true);
    recorder.pause(true);
    EXPECT_TRUE(recorder.isPaused());
    device.playFinished({-3, -90});
    recorder.pause(false);
    device.playFinished({-4, -90});
    EXPECT_EQ(takeEvents(), QStringList({"started", "paused", "resumed"}));

    // Starting during a pause must not empty the file.
    recorder.pause(true);
    recorder.start();
    EXPECT_TRUE(recorder.isPaused());
    EXPECT_EQ(recorder.errorCode(), ZSweepRecorder::BackendError);
    recorder.stop();
    EXPECT_TRUE(recorder.isStopped());
    device.playFinished({-5, -90});
    EXPECT_EQ(firstLevels(), Numbers({-2, -4}));
}

// Replacing the backend or the processor in mid-recording stops it first. The closing tag in
// first.tdr proves that the old backend was finished rather than abandoned.
TEST_F(Recorder, AnotherBackendOrProcessorEndsTheRecordingWithACompleteFile)
{
    useTdr("first.tdr");
    recorder.start();
    device.playFinished({-1, -90});
    useTdr("second.tdr");
    EXPECT_EQ(takeEvents(), QStringList({"started", "stopped"}));
    EXPECT_TRUE(readFile("first.tdr").endsWith("</TrqDataRecording>\n"));

    recorder.start();
    device.playFinished({-2, -90});
    ScriptedDevice otherDevice(Type::NF);
    ZSweepProcessor other;
    recorder.setProcessor(&other);
    // A processor without a device falls back to dBm; once the NF device is attached, the unit
    // becomes tesla.
    EXPECT_EQ(recorder.measureUnit()->id, ZUnit::Dbm);

    // There is no device yet, and the old file survives the attempt.
    recorder.start();
    EXPECT_EQ(takeEvents(), QStringList({"started", "stopped", "3: No device to record from"}));
    EXPECT_EQ(firstLevels("second.tdr"), Numbers({-2}));

    other.setDevice(&otherDevice);
    EXPECT_EQ(recorder.measureUnit()->id, ZUnit::Tesla);
    recorder.start();
    // This device still feeds the fixture's processor, which the recorder has left, so -3 is not
    // recorded. The successful start has emptied second.tdr, and 4 takes the place of -2.
    device.playFinished({-3, -90});
    otherDevice.playFinished({4, 5});
    EXPECT_EQ(firstLevels("second.tdr"), Numbers({4}));
}

// One backend is started twice, with a variable invalidated and GPS data switched off in between.
// The title, added once, appears again, while the rest of the head follows the state at the second
// start.
TEST_F(Recorder, EachTdrStartWritesTheHeadAfresh)
{
    processor.setCable(flatTable("5 m", -2));
    processor.setProbe(flatTable("Rod", 3));
    ZLevelCalibrationData matrix;
    processor.setLevelCalibration(&matrix);
    processor.setLevelCalibrationEnabled(true);
    processor.setManualCalibration(1.5);
    processor.setPeakSuppression(ZSweepProcessor::Suppress20MHzPeaks);
    // These arguments return in the head: options 5 as the binary number 0000000000000101, 6 GHz
    // as 6000000000, and the info strings at index 0 and 6 also as model and serial.
    ZReplayDevice analyser("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"AttenuationFactor", 10}}, 5,
                           {"HF-1", "", "", "", "", "", "4711"}, ZFrequency(6, ZFrequency::GHz));
    analyser.lock();
    processor.setDevice(&analyser);
    ZTdrRecorderBackend *backend = useTdr();
    backend->addMetadata("Title", "Roof");
    recorder.start();
    recorder.writeSweep(at(4807, makeSweep({-1})));
    recorder.stop();
    // Shows that a sweep with a position does produce this element; otherwise its absence from the
    // second file would prove nothing.
    EXPECT_TRUE(readFile("out.tdr").contains("<GeoData>"));

    // An invalidated variable is left out of the next head: below, StartFrequency is followed
    // directly by the end of DeviceSettings.
    analyser.cache()->invalidate(SV::AttenuationFactor);
    backend->setIncludeGpsData(false);
    recorder.start();
    // An empty sweep writes no element, so the count of sweeps below stays at 1.
    recorder.writeSweep({});
    recorder.writeSweep(at(4807, makeSweep({-2})));
    recorder.stop();

    // Collapsing white space and the gaps between tags makes the comparison independent of
    // indentation and line breaks.
    const QString text = QString(readFile("out.tdr")).simplified().replace("> <", "><");
    EXPECT_TRUE(text.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?><TrqDataRecording><DocumentSettings>)"
                                R"(<Userdata name="Title">Roof</Userdata><RecordingStarted>)"))
        << text;
    EXPECT_TRUE(text.contains("<DeviceSettings><CalibratedFrequencyMax>6000000000</CalibratedFrequencyMax>"
                              "<Class>ZHFMarviloxDevice</Class><Model>HF-1</Model><Options>0000000000000101</Options>"
                              R"(<Serial>4711</Serial><InfoString index="0">HF-1</InfoString>)"))
        << text;
    // Calibrations appear as cable, level, probe, although the probe was set before the level
    // matrix. A matrix without a name is written as unnamed.
    EXPECT_TRUE(
        text.contains(R"(<InfoString index="6">4711</InfoString><Variable name="StartFrequency">900</Variable>)"
                      R"(</DeviceSettings><ProcessorSettings><CalibrationData type="cable">5 m</CalibrationData>)"
                      R"(<CalibrationData type="level">unnamed</CalibrationData>)"
                      R"(<CalibrationData type="probe">Rod</CalibrationData>)"
                      "<CalibrationManual>1.5</CalibrationManual><SweepProfile></SweepProfile>"
                      "<SuppressionMode>1</SuppressionMode></ProcessorSettings><Sweep>"))
        << text;
    EXPECT_FALSE(text.contains("<GeoData>"));
    EXPECT_EQ(text.count("<Sweep>"), 1);
    EXPECT_EQ(firstLevels(), Numbers({-2}));
}

TEST(TdrHead, NamesADeviceThatReplayCanRebuild)
{
    ZV5MarviloxDevice v5(nullptr);
    ZPreviewMarviloxDevice nfPreview(Type::NF);
    ZPreviewMarviloxDevice hfPreview(Type::HF);
    ScriptedDevice genericV5(Type::V5);
    ZReplayDevice replay("ZNFMarviloxDevice", {}, 0, {}, {});
    ZReplayDevice unknown("Toaster", {}, 0, {}, {});
    // The recorded class need not be the device's own: a switch device gives the class of the
    // device it wraps, a preview the class for its type, a scripted device of type V5 gives
    // ZHFV4MarviloxDevice, and an unfamiliar name such as Toaster becomes ZGenericMarviloxDevice.
    const std::pair<ZMarviloxDevice *, const char *> cases[] = {
        {&v5, "ZV5MarviloxDevice"},           {new ZSwitchDevice(&v5), "ZV5MarviloxDevice"},
        {&nfPreview, "ZNFMarviloxDevice"},    {&hfPreview, "ZHFMarviloxDevice"},
        {&genericV5, "ZHFV4MarviloxDevice"},  {&replay, "ZNFMarviloxDevice"},
        {&unknown, "ZGenericMarviloxDevice"},
    };
    for (const auto &[device, className] : cases)
        EXPECT_EQ(headOf(device)->settings().value("Class"), className) << device->metaObject()->className();

    // A setting that the analyser did not give is not one of -1.
    ScriptedDevice withoutDetector(Type::HFV4);
    withoutDetector.setVariable(SV::SweepTime, UnknownVariableValue);
    withoutDetector.setVariable(SV::DetectorMode, UnknownVariableValue);
    withoutDetector.setVariable(SV::ReferenceLevel, UnknownVariableValue);
    // The same unknown value is dropped for sweep time and detector mode but kept for the
    // reference level. value() returns 0 for an absent key, so reading -1 proves that the entry
    // exists.
    const QMap<QString, double> recorded = headOf(&withoutDetector)->variables();
    EXPECT_FALSE(recorded.contains("SweepTime"));
    EXPECT_FALSE(recorded.contains("DetectorMode"));
    EXPECT_EQ(recorded.value("ReferenceLevel"), -1);

    ScriptedDevice threeAxes(Type::NF);
    threeAxes.setVariable(SV::Dimension, 2);
    EXPECT_EQ(headOf(&threeAxes)->variables().value("Dimension"), 2);
    threeAxes.pretendToBe(Type::Network);
    // The type decides here: as NF the device recorded 2, as Network it records 0. The default of
    // -1 separates a recorded 0 from an absent entry.
    EXPECT_EQ(headOf(&threeAxes)->variables().value("Dimension", -1), 0);
}

TEST_F(Recorder, TdrFailuresAreReportedAndLeaveTheEarlierSweeps)
{
    // The folder does not exist, so start fails without a started signal, and a sweep written
    // afterwards reports the same error again.
    useTdr("no/folder.tdr");
    recorder.start();
    recorder.writeSweep(makeSweep({-1}));
    EXPECT_EQ(takeEvents(), QStringList({"3: No such file or directory", "3: No such file or directory"}));

    useTdr();
    {
        // Ten bytes cannot hold the head, so start itself fails with one error. The limit ends
        // with the block, which gives the next start room again.
        const FullDisk full(10);
        recorder.start();
    }
    EXPECT_EQ(takeEvents(), QStringList({"3: File too large"}));

    recorder.start();
    device.playFinished({-1, -90});
    bool stoppedWhenReported = false;
    // A slot that hears of the error must already find the recorder stopped, although the stopped
    // signal comes after the error in the log.
    QObject::connect(&recorder, &ZSweepRecorder::error,
                     [this, &stoppedWhenReported] { stoppedWhenReported = recorder.isStopped(); });
    {
        // The 150 bytes do not suffice for the whole sweep. What was written of -2 must not spoil
        // the document, which still opens and yields -1 alone.
        const FullDisk full(readFile("out.tdr").size() + 150);
        device.playFinished({-2, -90});
    }
    device.playFinished({-3, -90});
    recorder.stop();
    EXPECT_EQ(takeEvents(), QStringList({"started", "3: File too large", "stopped"}));
    EXPECT_TRUE(stoppedWhenReported);
    EXPECT_EQ(firstLevels(), Numbers({-1}));

    // The same backend records again once there is room, and starting replaces the file, so -1
    // gives way to -4.
    recorder.start();
    device.playFinished({-4, -90});
    recorder.stop();
    EXPECT_EQ(takeEvents(), QStringList({"started", "stopped"}));
    EXPECT_EQ(firstLevels(), Numbers({-4}));
}

// SIGKILL cannot be caught, so no destructor, flush or closing tag follows the third sweep: what
// is read back must have left the process before. GoogleTest runs suites whose names end in
// DeathTest ahead of the others.
TEST_F(RecorderDeathTest, AKilledRecordingKeepsEverySweepWhateverItsSize)
{
    // 11 << 20 is 11534336 characters, so the sweeps must survive behind a tiny head as well as a
    // huge one.
    for (const int commentSize : {0, 11 << 20}) {
        useTdr()->addMetadata("Comment", QString(commentSize, 'x'));
        const auto recordAndDie = [this] {
            recorder.start();
            for (const double level : {-1, -2, -3})
                device.playFinished({level, -90});
            std::raise(SIGKILL);
        };
        // The lambda runs in a child process, so the recorder in this process never starts and the
        // next round can install a new backend. The parent then reads the file that the child
        // left.
        EXPECT_EXIT(recordAndDie(), testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(firstLevels(), Numbers({-1, -2, -3}));
    }
}

TEST_F(Recorder, CsvFollowsTheProcessorThroughRangeUnitAndZeroSpan)
{
    auto *logger = new ZGpsLoggerDevice;
    device.connectGpsDevice(logger);
    logger->setStreaming(true);
    logger->playGeoData(at(4830, {}).geoData());
    // The record does not have to be there at once, hence the wait before recording. Latitude 4830
    // means 48 degrees 30 minutes, which the rows show as 48.5.
    ASSERT_TRUE(eventually([&] { return logger->lastRecord().latitude == 4830; }));
    processor.setManualCalibration(10);
    startCsv();
    device.playFinished({-10, -20, -30});
    processor.setDisplayUnit(emu_find(ZUnit::Watt));
    device.playFinished({-10, -20, -30});
    device.setRange(ZFrequency(100, ZFrequency::MHz), ZFrequency(200, ZFrequency::MHz));
    device.playFinished({-10, -20});
    device.setRange(ZFrequency(150, ZFrequency::MHz), ZFrequency(150, ZFrequency::MHz));
    // In a zero span the file has one row per point: the 52 played values yield 51 rows.
    device.play(Numbers(52, -10));
    recorder.stop();
    EXPECT_EQ(takeEvents(), QStringList({"started", "stopped"}));

    const QStringList lines = csvLines();
    // Four lines are separator, header, a dBm row and a watt row, since a new unit needs no new
    // header. The new range adds separator, header and row; the zero span adds separator, header
    // and its 51 rows.
    ASSERT_EQ(lines.size(), 4 + 3 + 2 + 51);
    // Holds the number of separators in the latest header, so that a row is measured against the
    // section it stands in.
    int fields = 0;
    for (const QString &line : lines) {
        if (line.startsWith("Timestamp;Latitude;"))
            fields = line.count(';');
        else
            ASSERT_TRUE(line == "sep=;" || (line.count(';') == fields && line.contains(";48.5;11.5;"))) << line;
    }
    // The timestamp and fourteen GPS columns take fields 0 to 14, so field 15 is the measure unit.
    const auto afterGps = [&](int line) { return lines[line].section(';', 15); };
    EXPECT_EQ(afterGps(1), "Measure Unit;900000000;950000000;1000000000;");
    // Unlike the TDR file, CSV carries calibrated levels: -10 plus 10 is 0 dBm, which is 1 mW and
    // so 0.001 W in the next row.
    EXPECT_EQ(afterGps(2), "dBm;0.000;-10.000;-20.000;");
    EXPECT_EQ(afterGps(3), "W;0.001000000000000;0.000100000000000;0.000010000000000;");
    EXPECT_EQ(afterGps(5), "Measure Unit;100000000;200000000;");
    EXPECT_EQ(afterGps(8), "Measure Unit;150000000");
    EXPECT_EQ(afterGps(9), "W;0.001000000000000");
}

// A noise floor of -130 dBm is 1e-16 W, which 15 decimals gave as 0.
TEST_F(Recorder, CsvKeepsTheDigitsOfALinearLevelFarBelowAUnit)
{
    processor.setDisplayUnit(emu_find(ZUnit::Watt));
    startCsv();
    device.playFinished({-130, -30, -90});
    recorder.stop();
    const QStringList lines = csvLines();
    ASSERT_EQ(lines.size(), 3);
    const QStringList fields = lines[2].split(';');
    // Timestamp, unit, three levels and the empty part after the last semicolon make six.
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[1], "W");
    const double watts[] = {1e-16, 1e-6, 1e-12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(fields[2 + i].contains('e')) << fields[2 + i].toStdString();
        // The ratio is compared because an absolute tolerance of 1e-5 would accept 0 for 1e-16.
        EXPECT_NEAR(fields[2 + i].toDouble() / watts[i], 1.0, 1e-5) << fields[2 + i].toStdString();
    }
    EXPECT_EQ(fields[3], "0.000001000000000");
}

TEST_F(Recorder, WritesNoPositionForAFixThatTheLoggerMarksNotValid)
{
    // A logger that loses its fix sends void sentences with empty fields, and its record keeps the earlier position.
    auto *logger = new ZGpsLoggerDevice;
    device.connectGpsDevice(logger);
    logger->setStreaming(true);
    // Status A in a GPRMC sentence marks a valid fix and V a void one; a 0 in the quality field of
    // GPGGA means no fix.
    const struct
    {
        QStringList sentence;
        bool vouched;
    } fixes[] = {
        {{"GPRMC", "120000", "A", "4830.5", "N", "01130.25", "E", "0", "90", "010324", "", "", "A"}, true},
        {{"GPRMC", "120001", "V", "", "", "", "", "", "", "010324", "", "", "N"}, false},
        {{"GPGGA", "120002", "", "", "", "", "0", "00", "", "", "", "", "", "", ""}, false},
        {{"GPRMC", "120003", "A", "4831.5", "N", "01130.25", "E", "0", "90", "010324", "", "", "A"}, true},
    };
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "tdr");
        if (csv) {
            startCsv();
        } else {
            useTdr();
            recorder.start();
        }
        for (const auto &fix : fixes) {
            const QString time = fix.sentence.at(1);
            logger->playSentence(fix.sentence);
            // Void sentences still carry a time, so waiting on it works for them too. In the
            // second round 120000 follows 120003, so an old record cannot pass for the new one.
            ASSERT_TRUE(eventually([&] { return logger->lastRecord().time.toString("hhmmss") == time; }));
            device.playFinished({-10, -20, -30});
        }
        recorder.stop();

        if (csv) {
            const QStringList lines = csvLines();
            // Void fixes leave their position fields empty but cause no new header, so four rows
            // follow two header lines.
            ASSERT_EQ(lines.size(), 2 + std::size(fixes));
            // Latitude, longitude and elevation, which a GPRMC sentence does not give.
            const QStringList positions = {"48.5083333;11.5041667;", ";;", ";;", "48.525;11.5041667;"};
            // Minutes become a fraction of a degree: 4830.5 is 48 + 30.5 / 60 = 48.5083333, and
            // 4831.5 is 48.525.
            for (int i = 0; i < positions.size(); ++i)
                EXPECT_EQ(lines[2 + i].section(';', 1, 3), positions[i]) << lines[2 + i].toStdString();
            continue;
        }
        const auto document = openRecording(readFile("out.tdr"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->sweepCount(), int(std::size(fixes)));
        for (int i = 0; i < document->sweepCount(); ++i) {
            SCOPED_TRACE(i);
            const ZGeoData record = document->sweepAt(i).geoData();
            EXPECT_EQ(record.hasPosition(), fixes[i].vouched);
            // The comparison counts as 1 for the last fix, giving 4831.5. A void fix must read 0,
            // not the earlier 4830.5.
            EXPECT_EQ(record.latitude, fixes[i].vouched ? 4830.5 + (i == 3) : 0.0);
            // What else the fix holds stays with the sweep.
            EXPECT_EQ(record.time.toString("hhmmss"), fixes[i].sentence.at(1));
        }
    }
}

TEST_F(Recorder, CsvRowsFollowTheirHeader)
{
    // German uses a decimal comma, while the expected rows have points: the file must not follow
    // the locale.
    const ScopedLocale german(QLocale::German);
    // In decimal degrees -3352.0452 is -(33 + 52.0452 / 60) = -33.86742. The compass value 1090
    // set below is written as 1.
    ZSweep located = at(-3352.0452, makeSweep({-1.5, -2}));
    ZGeoData geo = located.geoData();
    geo.longitude = 15112.8447;
    geo.elevation = 545.5F;
    geo.speed = 12;
    geo.tilt = {0, 0, 1};
    geo.compass = {1090, 0, 0};
    located.setGeoData(geo);
    const auto inGroup = [](int id, ZSweep sweep) {
        sweep.setGroupId(id);
        return sweep;
    };
    // The device's clock wraps within this sweep, far beyond what a float can count.
    ZSweep zeroSpan = makeSweep({-1, -2, -3, -4}, 1, 50, 0);
    // The offset lies 16 counts below the 32-bit wrap. The expected rows still step evenly from
    // 12:00:01.000 to 12:00:01.300.
    for (ZMeasurementValue &point : zeroSpan)
        point.timestamp += 0xFFFF'FFF0;

    // The first sweep has a position, so its header has GPS columns, and the later sweep without
    // one leaves them empty. The empty sweep writes nothing. A new group starts a new section,
    // while the second sweep of group 2 continues under the header of the first.
    startCsv();
    // The sweeps of group 1 gain a position, as once a logger has its first record: their rows keep it.
    for (const ZSweep &sweep :
         {located, ZSweep(), makeSweep({-3, -4}), inGroup(1, makeSweep({-5, -6})), inGroup(1, located),
          inGroup(1, makeSweep({-5, -6})), inGroup(2, zeroSpan), inGroup(2, makeSweep({-7}, 2, 50))})
        recorder.writeSweep(sweep);

    QStringList lines = csvLines();
    ASSERT_GE(lines.size(), 3);
    // The first data row is checked in pieces and then taken out, so that the remaining lines can
    // be compared as one text.
    EXPECT_EQ(lines[2].section(';', 0, 5), "2024-03-01T12:00:00.300;-33.86742;151.2140783;545.5;12;180");
    EXPECT_EQ(lines.takeAt(2).section(';', 9), "1;0;0;0;0;0;dBm;-1.500;-2.000;");
    EXPECT_EQ(lines.join('\n').toStdString(), R"(sep=;
Timestamp;Latitude;Longitude;Elevation;Speed;Heading;Tilt-X;Tilt-Y;Tilt-Z;Compass-X;Compass-Y;Compass-Z;)"
                                              R"(Gyro-X;Gyro-Y;Gyro-Z;Measure Unit;900000000;950000000;
2024-03-01T12:00:00.300;;;;;;;;;;;;;;;dBm;-3.000;-4.000;
sep=;
Timestamp;Measure Unit;900000000;950000000;
2024-03-01T12:00:00.300;dBm;-5.000;-6.000;
sep=;
Timestamp;Latitude;Longitude;Elevation;Speed;Heading;Tilt-X;Tilt-Y;Tilt-Z;Compass-X;Compass-Y;Compass-Z;)"
                                              R"(Gyro-X;Gyro-Y;Gyro-Z;Measure Unit;900000000;950000000;
2024-03-01T12:00:00.300;-33.86742;151.2140783;545.5;12;180;0;0;0;1;0;0;0;0;0;dBm;-1.500;-2.000;
2024-03-01T12:00:00.300;;;;;;;;;;;;;;;dBm;-5.000;-6.000;
sep=;
Timestamp;Measure Unit;50
2024-03-01T12:00:01.000;dBm;-1.000
2024-03-01T12:00:01.100;dBm;-2.000
2024-03-01T12:00:01.200;dBm;-3.000
2024-03-01T12:00:01.300;dBm;-4.000
2024-03-01T12:00:02.000;dBm;-7.000)");

    recorder.stop();
    recorder.backend()->setIncludeGpsData(false);
    // Starting again empties the file. With GPS data switched off, the sweep's position brings no
    // columns.
    recorder.start();
    recorder.writeSweep(inGroup(2, at(4830, makeSweep({-8}, 3, 50))));
    EXPECT_EQ(csvLines(), QStringList({"sep=;", "Timestamp;Measure Unit;50", "2024-03-01T12:00:03.000;dBm;-8.000"}));
}

// A low-frequency analyser's points lie at fractions of a hertz: cut to whole hertz, the railway's 16.7 Hz read as 16
// Hz, and points 0.2 Hz apart were labelled alike.
TEST_F(Recorder, CsvKeepsTheFractionOfAFrequency)
{
    ZSweep sweep = makeSweep({-1, -2, -3, -4}, 0, 16, 0);
    for (int i = 0; i < sweep.size(); ++i)
        sweep[i].frequency = ZFrequency(16.7 + 0.2 * i, ZFrequency::Hz);
    ZSweep zeroSpan = makeSweep({-5, -6}, 1, 0, 0);
    for (ZMeasurementValue &point : zeroSpan)
        point.frequency = ZFrequency(16.7, ZFrequency::Hz);
    // The new group gets its own section, hence seven lines: separator, header and one row, then
    // separator, header and a row for each of the two points.
    zeroSpan.setGroupId(1);
    startCsv();
    recorder.writeSweep(sweep);
    recorder.writeSweep(zeroSpan);
    const QStringList lines = csvLines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], "Timestamp;Measure Unit;16.7;16.9;17.1;17.3;");
    EXPECT_EQ(lines[4], "Timestamp;Measure Unit;16.7");
}

TEST_F(Recorder, CsvEndsTheRecordingOnAFullDiskWithWholeRows)
{
    startCsv();
    recorder.writeSweep(makeSweep({-1, -2}));
    {
        // The next row needs 43 bytes with its newline, so 10 bytes would hold just its date. The
        // expected file ends after the previous row, without that fragment.
        const FullDisk full(readFile("out.csv").size() + 10);
        recorder.writeSweep(makeSweep({-3, -4}));
    }
    device.playFinished({-5, -90});
    recorder.stop();
    EXPECT_TRUE(recorder.isStopped());
    EXPECT_EQ(takeEvents(), QStringList({"started", "3: File too large", "stopped"}));
    EXPECT_EQ(readFile("out.csv"),
              "sep=;\nTimestamp;Measure Unit;900000000;950000000;\n2024-03-01T12:00:00.300;dBm;-1.000;-2.000;\n");

    // A sweep handed to the stopped recorder is answered with an error, not dropped silently.
    recorder.writeSweep(makeSweep({-5, -6}));
    EXPECT_EQ(takeEvents().size(), 1);
}

// A server announces its settings anew after another client has changed its range, and the next part of a recording
// begins before the cache, read anew, knows them all: one of them written with the value that it had before is no
// change, and began a part of a few sweeps, said to follow a change of the antenna type.
TEST(RecordingParts, TakesASettingThatTheHeadDoesNotNameForChangedOnlyWhereItsValueIsNew)
{
    ScriptedDevice device(Type::HF);
    device.setVariable(SV::AntennaType, -1);
    ZSweepProcessor processor;
    processor.setDevice(&device);
    ZRecordingParts parts;
    parts.setProcessor(&processor);
    QSignalSpy changed(&parts, &ZRecordingParts::settingsChanged);

    // The cache must be empty before beginPart, so that the new part's head does not name the
    // antenna type.
    device.cache()->clear();
    parts.beginPart();
    device.setVariable(SV::AntennaType, -1);
    EXPECT_EQ(changed.count(), 0);

    device.setVariable(SV::AntennaType, 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toString(), "AntennaType");
    // So is one of another value than it had before the part began.
    device.cache()->clear();
    parts.beginPart();
    device.setVariable(SV::CableType, 0);
    device.setVariable(SV::CableType, -1);
    // Two assignments in a row add exactly one signal to the count.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][1].toString(), "CableType");
}

// A server's client that logs in again after the connection was lost, as when the server started again with its own
// settings, is told them all anew: the recording went on in the file whose head named those of before.
TEST(RecordingParts, GoesOnWhereTheDeviceTellsItsSettingsAnewWithOthersThanTheHeadNames)
{
    ScriptedDevice device(Type::HF);
    device.setVariable(SV::SweepTime, 400);
    device.setVariable(SV::VideoBandwidth, 2);
    ZSweepProcessor processor;
    processor.setDevice(&device);
    ZRecordingParts parts;
    parts.setProcessor(&processor);
    QSignalSpy changed(&parts, &ZRecordingParts::settingsChanged);

    // An announcement with the values that the head already names reports nothing.
    emit device.initializationFinished();
    EXPECT_EQ(changed.count(), 0);
    // What the analyser reads out by itself in between changes no file.
    emit device.variableRead(SV::SweepTime, 100);
    emit device.variableRead(SV::VideoBandwidth, 3);
    EXPECT_EQ(changed.count(), 0);

    emit device.initializationFinished();
    // Both values now differ from the head, 100 against 400 and 3 against 2, yet one signal is
    // sent, and it names the video bandwidth.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toString(), "VideoBandwidth");
    // One file for the whole announcement, which the new one names as it is.
    parts.beginPart();
    emit device.initializationFinished();
    EXPECT_EQ(changed.count(), 1);
}
