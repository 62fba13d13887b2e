#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "core/processing/ztrace.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/zsweeprecorder.h"
#include "core/recording/ztdrrecorderbackend.h"
#include "core/types/zstoragelocation.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/support/scripteddevice.h"

#include <QBuffer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

#include <cmath>

using Numbers = QVector<double>;
using Type = MarviloxDeviceType;

namespace {

/// A processor and a recorder on a device, ready to start.
struct LiveRecording
{
    explicit LiveRecording(ZMarviloxDevice *device)
    {
        processor.setDevice(device);
        recorder.setProcessor(&processor);
        recorder.setBackend(new ZTdrRecorderBackend("live.tdr"));
    }

    std::unique_ptr<ZReplayProcessor> replay()
    {
        recorder.stop();
        return std::make_unique<ZReplayProcessor>(openRecording(readFile("live.tdr")).release(), nullptr, true);
    }

    ZSweepProcessor processor;
    ZSweepRecorder recorder;
};

std::unique_ptr<ZReplayProcessor> replayOf(const QList<ZSweep> &sweeps, ScriptedDevice *device = nullptr)
{
    ScriptedDevice standardDevice;
    LiveRecording live(device ? device : &standardDevice);
    live.recorder.start();
    for (const ZSweep &sweep : sweeps)
        live.recorder.writeSweep(sweep);
    return live.replay();
}

/// Sweep i begins with the level -i, is taken i seconds after noon and lies at the latitude 4800 + i.
QList<ZSweep> walk(int count)
{
    QList<ZSweep> sweeps;
    for (int i = 0; i < count; ++i)
        sweeps << at(4800.0F + float(i), makeSweep({-1.0 * i, -50, -60}, i));
    return sweeps;
}

QByteArray sweepTimes(int second)
{
    const auto text = [](qint64 ms) { return afterNoon(ms).toString(Qt::ISODateWithMs).toLatin1(); };
    return "<StartDate>" + text(1000 * second) + "</StartDate><StopDate>" + text(1000 * second + 300) + "</StopDate>";
}

Numbers numbersOf(const QList<ZSweep> &sweeps)
{
    Numbers numbers;
    for (const ZSweep &sweep : sweeps)
        numbers << -sweep.first().value;
    return numbers;
}

void expectSameSweeps(const QList<ZSweep> &played, const QList<ZSweep> &live)
{
    ASSERT_EQ(played.size(), live.size());
    for (int i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(hertz(played[i]), hertz(live[i]));
        for (int k = 0; k < live[i].size(); ++k)
            ASSERT_NEAR(played[i][k].value, live[i][k].value, 1e-5 * qAbs(live[i][k].value));
    }
}

void expectOwnStamps(const QList<ZSweep> &played)
{
    for (const ZSweep &sweep : played) {
        const int number = int(-sweep.first().value);
        EXPECT_EQ(sweep.startTime(), afterNoon(1000 * number));
        EXPECT_EQ(sweep.stopTime(), afterNoon(1000 * number + 300));
        EXPECT_EQ(sweep.geoData().latitude, 4800 + number);
    }
}

/// Where the points of a recorded sweep lie, in megahertz.
struct Band
{
    double start;
    double step;
    int count;
};

constexpr Band InRange = {2400, 10, 11};
constexpr Band FineInRange = {2400, 5, 21};
constexpr Band MovedDown = {2387.5, 10, 11};
constexpr Band Elsewhere = {2600, 10, 11};

/**
 * A recording whose head names 2400 to 2500 MHz, as an older recorder went on writing it after a change of the
 * settings. Sweep i is taken i seconds after noon and lies in bands[i]; its first level is -i, its sixth point has the
 * level tones[i] and the others -90 dBm.
 */
QByteArray recordingAcrossChanges(const QList<Band> &bands, const Numbers &tones)
{
    QByteArray xml = R"(<TrqDataRecording><DocumentSettings><RecordingStarted>2024-03-01T12:00:00</RecordingStarted>
        </DocumentSettings><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
        <Variable name="StartFrequency">2400</Variable><Variable name="StopFrequency">2500</Variable>
        <Variable name="CenterFrequency">2450</Variable><Variable name="SpanFrequency">100</Variable>
        </DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)";
    for (int i = 0; i < bands.size(); ++i) {
        const Band &band = bands[i];
        QByteArray frequencies;
        QByteArray values;
        for (int k = 0; k < band.count; ++k) {
            frequencies += QByteArray::number(qint64((band.start + k * band.step) * 1e6)) + "; ";
            values += QByteArray::number(k == 0 ? -i : k == 5 ? tones[i] : -90) + "; ";
        }
        const bool changed = i == 0 || bands[i - 1].start != band.start || bands[i - 1].count != band.count;
        xml += "<Sweep>" + sweepTimes(i);
        if (changed)
            xml += "<Frequencies count='" + QByteArray::number(band.count) + "'>" + frequencies + "</Frequencies>";
        xml += "<Values count='" + QByteArray::number(band.count) + "' unit='0'>" + values + "</Values></Sweep>\n";
    }
    return xml + "</TrqDataRecording>";
}

/// The recording @p xml, read whole, or as a stream as one of over 10 MiB is: each reads its head on its own.
std::unique_ptr<ZTdrDocument> openWholeOrStreamed(const QByteArray &xml, bool streamed)
{
    if (!streamed)
        return openRecording(xml);
    auto *buffer = new QBuffer;
    buffer->setData(xml);
    return std::make_unique<ZTdrDocument>(buffer);
}

} // namespace

TEST(Replay, GivesBackTheLiveSweepsOfThePreviewDevice)
{
    ZPreviewMarviloxDevice device(Type::HFV4);
    device.setSignal(ZFrequency(950, ZFrequency::MHz), -40, ZFrequency(10, ZFrequency::MHz));
    device.setVariable(SV::SweepTime, 20);
    LiveRecording live(&device);
    const ZCalibrationData cable = flatTable("5 m", -2);
    live.processor.setCable(cable);
    live.processor.setManualCalibration(1.5);
    live.processor.setPeakSuppression(ZSweepProcessor::SuppressCustomPeaks);
    ZProfile profile("roof", {}, {});
    live.processor.setProfile(&profile, false);

    QList<ZSweep> raw;
    QObject::connect(&live.processor, &ZSweepProcessor::rawSweepFinished, [&](ZSweep &sweep) {
        raw << sweep;
        if (raw.size() == 20)
            live.recorder.stop();
    });
    live.recorder.start();
    device.setSweeping(true);
    ASSERT_TRUE(eventually([&] { return live.recorder.isStopped(); }));
    device.setSweeping(false);

    ZTdrDocument::setCalibrationDatabases({{"cable", {cable}}});
    const auto replay = live.replay();
    EXPECT_EQ(replay->profileId(), "roof");
    EXPECT_EQ(replay->peakSuppression(), ZSweepProcessor::SuppressCustomPeaks);
    const QList<ZSweep> played = replay->processSweeps(-1, -1);
    ASSERT_NO_FATAL_FAILURE(expectSameSweeps(played, live.processor.sweeps().mid(0, 20)));
    ASSERT_EQ(played.size(), 20);
    EXPECT_GT(played[0].maximum().value, -50);
    EXPECT_GT(qAbs(played[0][0].value - raw[0][0].value), 0.4);
    for (int i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].startTime(), raw[i].startTime());
        EXPECT_EQ(played[i].stopTime(), raw[i].stopTime());
    }
}

// The antenna's gain changes every field strength: a missing table must neither vanish without a word nor turn the
// field behind a 10 dB antenna into one three times as strong.
TEST(Replay, TheRecordedGainsStandInForAMissingAntennaTableAndEachMissingTableIsTold)
{
    const auto recording = [](const QByteArray &gains, const QByteArray &tables) {
        return R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
            <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
            </DeviceSettings><ProcessorSettings>)"
             + tables + R"(<SuppressionMode>4</SuppressionMode></ProcessorSettings><Sweep>
            <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">20; 10; </Values>
            <AntennaGain count="2">)"
             + gains + "</AntennaGain></Sweep></TrqDataRecording>";
    };
    const QByteArray missingAntenna = R"(<CalibrationData type="antenna">Horn</CalibrationData>)";
    // Without the cable table that another test may have installed.
    ZTdrDocument::setCalibrationDatabases({{"antenna", {flatTable("Installed", 3)}}, {"cable", {}}, {"probe", {}}});

    const struct
    {
        const char *what;
        QByteArray xml;
        double gain; // Of the played points.
        QStringList notices;
    } cases[] = {
        {"recorded gains",
         recording("10; 10; ", missingAntenna),
         10,
         {"The antenna table \"Horn\" that the recording names is not installed here: the antenna gains recorded "
          "with its sweeps stand in for it."}},
        {"no recorded gains",
         recording("0; 0; ", missingAntenna),
         0,
         {"The antenna table \"Horn\" that the recording names is not installed here: the antenna gains recorded "
          "with its sweeps stand in for it. Its first sweep carries none, and a sweep without gains is shown as if "
          "measured without an antenna."}},
        {"an installed table",
         recording("10; 10; ", R"(<CalibrationData type="antenna">Installed</CalibrationData>)"),
         3,
         {}},
        {"no table named", recording("10; 10; ", ""), 0, {}},
        // White space around a label, as in a file laid out by hand, is none of it.
        {"a label laid out over lines",
         recording("10; 10; ", "<CalibrationData type=\"antenna\">\n    Installed\n</CalibrationData>"),
         3,
         {}},
        // The table meant by a label with a slip is named, as a reader cannot tell the two apart.
        {"a label in other letter case",
         recording("0; 0; ", R"(<CalibrationData type="antenna">installed</CalibrationData>)"),
         0,
         {"The antenna table \"installed\" that the recording names is not installed here: the antenna gains "
          "recorded with its sweeps stand in for it. Its first sweep carries none, and a sweep without gains is shown "
          "as if measured without an antenna. The nearest installed here is \"Installed\"."}},
        {"a missing cable",
         recording("0; 0; ", R"(<CalibrationData type="cable">5 m</CalibrationData>)"),
         0,
         {"The cable table \"5 m\" that the recording names is not installed here: its levels are shown without "
          "that correction."}},
        // The installed antenna stands in where a probe gives no factor.
        {"a missing probe",
         recording("0; 0; ", R"(<CalibrationData type="antenna">Installed</CalibrationData>)"
                             R"(<CalibrationData type="probe">Rod</CalibrationData>)"),
         3,
         {"The probe table \"Rod\" that the recording names is not installed here: its levels are shown without "
          "that correction."}},
        // Its matrix lies in a file of its own.
        {"a level calibration",
         recording("0; 0; ", R"(<CalibrationData type="level">site</CalibrationData>)"),
         0,
         {"The recording was made with the level calibration \"site\" switched on, which a replay does not apply: "
          "its levels are shown without it."}},
        // A slip in the type names a table that nothing applies; a type of another kind may be another reader's.
        {"a slip in the type",
         recording("10; 10; ", R"(<CalibrationData type="Antenna">Installed</CalibrationData>)"
                               R"(<CalibrationData type="cabel">5 m</CalibrationData>)"
                               R"(<CalibrationData type="mast">12 m</CalibrationData>)"),
         0,
         {"The recording names the table \"Installed\" as one of the type \"Antenna\", which is none that a replay "
          "knows; the nearest is \"antenna\": its levels are shown without that table.",
          "The recording names the table \"5 m\" as one of the type \"cabel\", which is none that a replay knows; the "
          "nearest is \"cable\": its levels are shown without that table."}},
    };
    for (const auto &c : cases) {
        ZReplayProcessor replay(openRecording(c.xml).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), c.notices) << c.what;
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 1) << c.what;
        for (const ZMeasurementValue &point : played.first())
            EXPECT_EQ(point.antennaGain, c.gain) << c.what;
    }
    // 20 dBm at 925 MHz behind 10 dB: 67.087 V/m / sqrt(10) = 21.215 V/m.
    ZReplayProcessor replay(openRecording(cases[0].xml).release(), nullptr, true);
    EXPECT_NEAR(replay.processSweeps().first().first().convertTo(ZUnit::VoltPerMetre).value, 21.215, 1e-3);
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}});
}

namespace {

/// A recording of an analyser set to 900 to 1000 MHz, with two sweeps at 925 and 975 MHz, each of whose \a sweeps
/// holds the elements after its frequencies.
QByteArray recordingAt925And975(const QByteArray &processorSettings, const QByteArray &first, const QByteArray &second)
{
    QByteArray xml = R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
        </DeviceSettings><ProcessorSettings>)"
                   + processorSettings + "<SuppressionMode>4</SuppressionMode></ProcessorSettings>";
    for (const QByteArray &sweep : {first, second})
        xml += "<Sweep><Frequencies count='2'>925000000; 975000000; </Frequencies>" + sweep + "</Sweep>";
    return xml + "</TrqDataRecording>";
}

/// \a numbers with \a stand in place of each NaN, which compares equal to nothing.
Numbers noLevelAs(double stand, Numbers numbers)
{
    std::replace_if(
        numbers.begin(), numbers.end(), [](double n) { return std::isnan(n); }, stand);
    return numbers;
}

} // namespace

// A table gives 0 dB beyond its first and last point, so the field behind a 10 dB antenna read there is shown three
// times as strong as it is, and nothing in a report showed why.
TEST(Replay, TellsOfEachTableThatTheRangeOfTheRecordingLeaves)
{
    const auto table = [](const QString &label, const QList<double> &megahertz) {
        ZCalibrationData data;
        data.setLabel(label);
        for (const double frequency : megahertz)
            data.addLevel(ZFrequency(frequency, ZFrequency::MHz), 10);
        return data;
    };
    const auto told = [](const char *kind, const char *label, const char *covers, const char *beyond) {
        return QString("The %1 table \"%2\" covers %3, and the recording 900–1000 MHz: its levels at %4 are shown "
                       "without that correction, as a table corrects nothing beyond its first and last point.")
            .arg(kind, label, covers, beyond);
    };
    const struct
    {
        ZCalibrationData antenna;
        const char *type; // Of the second table, if any.
        ZCalibrationData second;
        QList<double> gains; // Played at 925 and 975 MHz.
        QStringList notices;
    } cases[] = {
        {table("Wide", {1, 9000}), "", {}, {10, 10}, {}},
        {table("Edges", {900, 1000}), "", {}, {10, 10}, {}},
        {table("Low", {80, 960}), "", {}, {10, 0}, {told("antenna", "Low", "80–960 MHz", "960–1000 MHz")}},
        {table("High", {950, 2000}), "", {}, {0, 10}, {told("antenna", "High", "950–2000 MHz", "900–950 MHz")}},
        {table("Narrow", {920, 980}),
         "",
         {},
         {10, 10},
         {told("antenna", "Narrow", "920–980 MHz", "900–920 MHz and 980–1000 MHz")}},
        {table("Wide", {1, 9000}),
         "cable",
         table("5 m", {2000, 3000}),
         {10, 10},
         {told("cable", "5 m", "2000–3000 MHz", "900–1000 MHz")}},
        // Beyond a probe table the antenna table's gain stands in for the probe's factor.
        {table("Wide", {1, 9000}),
         "probe",
         table("Rod", {950, 2000}),
         {10, ZMeasurementValue::ProbeGainOffset + 10},
         {told("probe", "Rod", "950–2000 MHz", "900–950 MHz")}},
        {table("Empty", {}),
         "",
         {},
         {0, 0},
         {"The antenna table \"Empty\" has no points: the levels of the recording are shown without that correction."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.antenna.label().toStdString());
        ZTdrDocument::setCalibrationDatabases({{"antenna", {c.antenna}}, {c.type, {c.second}}});
        QByteArray tables = "<CalibrationData type='antenna'>" + c.antenna.label().toUtf8() + "</CalibrationData>";
        if (!c.second.label().isEmpty())
            tables += QString("<CalibrationData type='%1'>%2</CalibrationData>").arg(c.type, c.second.label()).toUtf8();
        const QByteArray sweep = "<Values count='2' unit='0'>-20; -40; </Values>";
        ZReplayProcessor replay(openRecording(recordingAt925And975(tables, sweep, sweep)).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), c.notices);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(QList<double>({played.last().at(0).antennaGain, played.last().at(1).antennaGain}), c.gains);
    }
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}, {"cable", {}}, {"probe", {}}});
}

// A manual calibration written with a decimal comma would read as 0 dB, a "nan" would take every level with it, and a
// digit too many raised every level of a report by 500 dB without a word.
TEST(Replay, PlaysWithoutAManualCalibrationThatIsNoNumberAndSaysSo)
{
    const struct
    {
        const char *manual;
        QList<double> levels; // Played at 925 and 975 MHz, recorded as -20 and -40 dBm.
        QStringList notices;
    } cases[] = {
        {"3", {-17, -37}, {}},
        {" -1.5 ", {-21.5, -41.5}, {}},
        {"", {-20, -40}, {}},
        {"3,5",
         {-20, -40},
         {"The manual calibration \"3,5\" that the recording holds is no number: its levels are shown without it."}},
        {"nan",
         {-20, -40},
         {"The manual calibration \"nan\" that the recording holds is no number: its levels are shown without it."}},
        {"150", {130, 110}, {}},
        {"-150", {-170, -190}, {}},
        {"500",
         {-20, -40},
         {"The manual calibration \"500\" that the recording holds lies outside the -150 to 150 dB that an offset "
          "can be: its levels are shown without it."}},
        {"-1e300",
         {-20, -40},
         {"The manual calibration \"-1e300\" that the recording holds lies outside the -150 to 150 dB that an "
          "offset can be: its levels are shown without it."}},
    };
    // Nor is a peak suppression that is no number one of 10 MHz spurs, nor one of no mode, and the custom one removes
    // nothing without its table, which the recording does not hold: the spurs would be rated as signals.
    const struct
    {
        const char *mode;
        bool withTable;
        ZSweepProcessor::PeakSuppressionMode played;
        const char *notice;
    } modes[] = {
        {"x", false, ZSweepProcessor::SuppressionDisabled,
         "The peak suppression \"x\" that the recording holds is no number: its sweeps are played without "
         "suppression."},
        {"7", false, ZSweepProcessor::SuppressionDisabled,
         "The peak suppression \"7\" that the recording holds is none of its modes, 0 to 4: its sweeps are played "
         "without suppression."},
        {"3", false, ZSweepProcessor::SuppressCustomPeaks,
         "The recording was made with the custom peak suppression, and no table of it is installed here: its sweeps "
         "are played without suppression, spurs and all."},
        {"3", true, ZSweepProcessor::SuppressCustomPeaks, nullptr},
        {"0", false, ZSweepProcessor::Suppress10MHzPeaks, nullptr},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        const QString table = ZStorageLocation::dataFilename("peak_suppression.xml", false);
        const auto removeTable = qScopeGuard([&] { QFile::remove(table); });
        if (m.withTable) {
            writeFile(table, R"(<Spurs><DeviceConfig><Resolution frequency="1 MHz">
                <Suppress frequency="950 MHz" width="2400 kHz"/></Resolution></DeviceConfig></Spurs>)");
        }
        const QByteArray sweep = "<Values count='2' unit='0'>-20; -40; </Values>";
        QByteArray xml = recordingAt925And975("", sweep, sweep);
        xml.replace("<SuppressionMode>4</SuppressionMode>",
                    QByteArray("<SuppressionMode>") + m.mode + "</SuppressionMode>");
        const ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
        EXPECT_EQ(replay.peakSuppression(), m.played);
        EXPECT_EQ(replay.calibrationNotices(), m.notice ? QStringList(m.notice) : QStringList());
    }
    // A table of another resolution, one with a slip (103 kHz), or one for another analyser removed nothing either.
    const struct
    {
        const char *config;
        const char *notice;
    } tables[] = {
        {"<DeviceConfig><Resolution frequency='100 kHz'>", nullptr},
        {"<DeviceConfig><Resolution frequency='103 kHz'>",
         "The recording was made with the custom peak suppression, whose table here lists no spurs at its resolution "
         "of 100 kHz, but at 103 kHz: its sweeps are played without suppression, spurs and all."},
        {"<DeviceConfig class='nf'><Resolution frequency='100 kHz'>",
         "The recording was made with the custom peak suppression, whose table here lists no spurs for its analyser: "
         "its sweeps are played without suppression, spurs and all."},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.config);
        const QString table = ZStorageLocation::dataFilename("peak_suppression.xml", false);
        const auto removeTable = qScopeGuard([&] { QFile::remove(table); });
        writeFile(table, QByteArray("<Spurs>") + t.config
                             + "<Suppress frequency='950 MHz' width='2400 kHz'/></Resolution></DeviceConfig></Spurs>");
        const QByteArray sweep = "<Values count='2' unit='0'>-20; -40; </Values>";
        QByteArray xml = recordingAt925And975("", sweep, sweep);
        xml.replace("<SuppressionMode>4</SuppressionMode>", "<SuppressionMode>3</SuppressionMode>");
        xml.replace("</DeviceSettings>", "<Variable name='ResolutionBandwidth'>4</Variable></DeviceSettings>");
        const ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), t.notice ? QStringList(t.notice) : QStringList());
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.manual);
        const QByteArray sweep = "<Values count='2' unit='0'>-20; -40; </Values>";
        ZReplayProcessor replay(
            openRecording(recordingAt925And975(QByteArray("<CalibrationManual>") + c.manual + "</CalibrationManual>",
                                               sweep, sweep))
                .release(),
            nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), c.notices);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(QList<double>({played.last().at(0).value, played.last().at(1).value}), c.levels);
    }
}

// A stop frequency of "1OOO" read as 0 would put every sweep outside the range, and no report would be made; an empty
// bandwidth read as 0 was the first of the list, 50 MHz, and a "nan" centre a centre of 0 Hz.
TEST(Replay, PlaysAsIfUnrecordedASettingThatIsNoNumberAndSaysSo)
{
    const QByteArray xml = R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1OOO</Variable>
        <Variable name="StopFrequency">1000</Variable><Variable name="CenterFrequency">95O</Variable>
        <Variable name="SpanFrequency"></Variable><Variable name="ResolutionBandwidth"> </Variable>
        <Variable name="SweepTime">nan</Variable><Variable name="VideoBandwidth">-inf</Variable>
        </DeviceSettings><Sweep>
        <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
        </Sweep></TrqDataRecording>)";
    const std::unique_ptr<ZTdrDocument> document = openRecording(xml);
    // The last of two wins, as before.
    EXPECT_EQ(document->variables(), (QMap<QString, double>{{"StartFrequency", 900}, {"StopFrequency", 1000}}));
    EXPECT_EQ(document->unreadVariables(), (QMap<QString, QString>{{"CenterFrequency", "95O"},
                                                                   {"ResolutionBandwidth", ""},
                                                                   {"SpanFrequency", ""},
                                                                   {"SweepTime", "nan"},
                                                                   {"VideoBandwidth", "-inf"}}));

    const QByteArray cut = QByteArray(xml).replace("<Variable name=\"StopFrequency\">1000</Variable>", "");
    ZReplayProcessor replay(openRecording(cut).release(), nullptr, true);
    EXPECT_EQ(
        replay.calibrationNotices(),
        QStringList({"The analyser's setting CenterFrequency \"95O\" that the recording holds is no number: it is "
                     "played as if it had not been recorded.",
                     "The analyser's setting ResolutionBandwidth that the recording holds is empty: it is played as if "
                     "it had not been recorded.",
                     "The analyser's setting SpanFrequency that the recording holds is empty: it is played as if it "
                     "had not been recorded.",
                     "The analyser's setting StopFrequency \"1OOO\" that the recording holds is no number: it is "
                     "played as if it had not been recorded.",
                     "The analyser's setting SweepTime \"nan\" that the recording holds is no number: it is played "
                     "as if it had not been recorded.",
                     "The analyser's setting VideoBandwidth \"-inf\" that the recording holds is no number: it is "
                     "played as if it had not been recorded."}));
    EXPECT_EQ(replay.processSweeps().size(), 1);
    EXPECT_EQ(replay.leftOutSweepCount(), 0);

    // The range that the recording lacks is that of its first sweep, which the views show.
    const QByteArray startOnly = QByteArray(cut)
                                     .replace("<Variable name=\"CenterFrequency\">95O</Variable>", "")
                                     .replace("<Variable name=\"SpanFrequency\"></Variable>", "");
    for (const bool locked : {true, false}) {
        ZReplayProcessor played(openRecording(startOnly).release(), nullptr, locked);
        const ZMarviloxVariablesCache &range = *played.cache();
        EXPECT_EQ(range.frequency(SV::StartFrequency), ZFrequency(900, ZFrequency::MHz)) << locked;
        EXPECT_EQ(range.frequency(SV::StopFrequency), ZFrequency(975, ZFrequency::MHz)) << locked;
        EXPECT_EQ(range.frequency(SV::CenterFrequency), ZFrequency(937.5, ZFrequency::MHz)) << locked;
    }
}

// A family with a slip, or none, made the analyser one of no family without a word: its range, bandwidth and sensor
// were gone, and a report gave another centre and no bandwidth.
TEST(Replay, SaysWhenTheFamilyOfTheAnalyserIsNotKnownHere)
{
    const struct
    {
        const char *family;
        const char *notice;
        bool ofItsFamily; ///< With the bandwidths of its family.
    } cases[] = {
        {"<Class>ZHFV4MarviloxDevlce</Class>",
         "The analyser's family \"ZHFV4MarviloxDevlce\" that the recording names is not known here; the nearest is "
         "\"ZHFV4MarviloxDevice\". Its sweeps are played as those of an analyser of no known family, without the "
         "settings of its own.",
         false},
        {"<Class>Handheld 9</Class>",
         "The analyser's family \"Handheld 9\" that the recording names is not known here: its sweeps are played as "
         "those of an analyser of no known family, without the settings of its own.",
         false},
        {"<Class>ZHFV4MarviloxDevice</Class>", nullptr, true},
        {"<Class>\n    ZHFV4MarviloxDevice\n</Class>", nullptr, true},
        {"<Class>ZGenericMarviloxDevice</Class>", nullptr, false},
        // The range that the recording holds was not played, and a report gave the first sweep's centre.
        {"",
         "The recording names no family of the analyser: its sweeps are played as those of an analyser of no known "
         "family, without the settings it holds.",
         false},
        {"<Class> </Class>",
         "The recording names no family of the analyser: its sweeps are played as those of an "
         "analyser of no known family, without the settings it holds.",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        const QByteArray xml = QByteArray("<TrqDataRecording><DeviceSettings>") + c.family
                             + R"(<Variable name="StartFrequency">900</Variable>
            <Variable name="StopFrequency">1000</Variable></DeviceSettings><Sweep>
            <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
            </Sweep></TrqDataRecording>)";
        ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), c.notice ? QStringList(c.notice) : QStringList());
        EXPECT_EQ(replay.processSweeps().size(), 1);
        EXPECT_EQ(!replay.device()->resolutionBandwidths().isEmpty(), c.ofItsFamily);
    }
}

// An entry that a report reads by its name, written with a slip, left the template's own title or location in the
// report of another site, without a word.
TEST(Replay, SaysWhichEntryOfTheRecordingIsASlipOfOneThatAReportReads)
{
    const struct
    {
        const char *entries;
        const char *notice;
    } cases[] = {
        {R"(<Userdata name="Titel">Roof 7</Userdata>)",
         "The recording's entry \"Titel\" is none that is read as its title, location or comment; the nearest is "
         "\"Title\": a report shows its template's text in its place."},
        {R"(<Userdata name="location">Mast 2</Userdata><Userdata name="Title">Roof 7</Userdata>)",
         "The recording's entry \"location\" is none that is read as its title, location or comment; the nearest is "
         "\"Location\": a report shows its template's text in its place."},
        {R"(<Userdata name="Title">Roof 7</Userdata><Userdata name="Comment">-</Userdata>)", nullptr},
        // Where the entry meant is there too, the other is one of its own; an entry of another name is left alone.
        {R"(<Userdata name="Title">Roof 7</Userdata><Userdata name="Titles">Roof 7 and 8</Userdata>)", nullptr},
        {R"(<Userdata name="Operator">Jo</Userdata><Userdata name="Notes">Rain</Userdata>)", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries);
        const QByteArray xml = QByteArray("<TrqDataRecording><DocumentSettings>") + c.entries
                             + R"(</DocumentSettings><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
            <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
            </DeviceSettings><Sweep><Frequencies count="2">925000000; 975000000; </Frequencies>
            <Values count="2" unit="0">-20; -40; </Values></Sweep></TrqDataRecording>)";
        ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), c.notice ? QStringList(c.notice) : QStringList());
    }
}

// A setting whose name has a slip, or whose name was lost, was left out without a word: a report's title gave no
// bandwidth. So was an entry of the analyser's description at an index with a slip, where the first names the analyser.
TEST(Replay, SaysWhereARecordedSettingIsNamedWithASlipOfOneTheAnalyserHas)
{
    const QByteArray xml = R"(<TrqDataRecording><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
        <InfoString index="x0">Handheld 7</InfoString><InfoString index="1">0</InfoString>
        <InfoString index="-1">None</InfoString><InfoString index=" 2 ">00</InfoString>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
        <Variable name="ResolutionBandwidht">4</Variable><Variable name="sweeptime">2300</Variable>
        <Variable name="">40</Variable><Variable name=" ">7</Variable><Variable>-1</Variable>
        <Variable name="Beep">1</Variable><Variable name="StopFrequenc">1000</Variable></DeviceSettings><Sweep>
        <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
        </Sweep></TrqDataRecording>)";
    const std::unique_ptr<ZTdrDocument> document = openRecording(xml);
    EXPECT_EQ(document->deviceInformation(), QStringList({QString(), "0", "00"}));
    EXPECT_EQ(document->variables().keys(), QStringList({"Beep", "ResolutionBandwidht", "StartFrequency",
                                                         "StopFrequenc", "StopFrequency", "sweeptime"}));
    EXPECT_FALSE(document->settings().contains("Variable"));
    ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
    // Another name, and a slip of one that the recording holds as well, say nothing.
    EXPECT_EQ(replay.calibrationNotices(),
              QStringList({"The recording holds a setting of the analyser, \"40\", without its name: it is passed "
                           "over, and the setting it was meant to name is played as if it had not been recorded.",
                           "The recording holds a setting of the analyser, \"7\", without its name: it is passed "
                           "over, and the setting it was meant to name is played as if it had not been recorded.",
                           "The recording holds a setting of the analyser, \"-1\", without its name: it is passed "
                           "over, and the setting it was meant to name is played as if it had not been recorded.",
                           "The recording holds an entry \"Handheld 7\" of the analyser's description at the place "
                           "\"x0\", which is no place in its list: it is passed over.",
                           "The recording holds an entry \"None\" of the analyser's description at the place "
                           "\"-1\", which is no place in its list: it is passed over.",
                           "The analyser's setting \"ResolutionBandwidht\" that the recording holds is none that the "
                           "analyser has; the nearest is \"ResolutionBandwidth\", which is played as if it had not "
                           "been recorded.",
                           "The analyser's setting \"sweeptime\" that the recording holds is none that the analyser "
                           "has; the nearest is \"SweepTime\", which is played as if it had not been recorded."}));
    EXPECT_EQ(replay.processSweeps().size(), 1);
}

// A setting of the analyser written twice with other values, as in a head edited by hand, is played with the last: a
// bandwidth so taken from the second line was the report's resolution without a word that the first gave another.
TEST(Replay, SaysWhereTheHeadWritesASettingTwiceWithOtherValues)
{
    const struct
    {
        const char *variables;
        const char *notice;
        float resolution; ///< The place in the list that is played.
    } cases[] = {
        {"<Variable name='ResolutionBandwidth'>4</Variable><Variable name='ResolutionBandwidth'>1</Variable>",
         "The analyser's setting ResolutionBandwidth is written more than once in the recording, with other values: "
         "the last, \"1\", is played.",
         1},
        {"<Variable name='ResolutionBandwidth'>4</Variable><Variable name='ResolutionBandwidth'> 4.0 </Variable>",
         nullptr, 4},
        {"<Variable name='ResolutionBandwidth'>4O</Variable><Variable name='ResolutionBandwidth'>4</Variable>",
         "The analyser's setting ResolutionBandwidth is written more than once in the recording, with other values: "
         "the last, \"4\", is played.",
         4},
        // A last one that is no number is told as such.
        {"<Variable name='ResolutionBandwidth'>4</Variable><Variable name='ResolutionBandwidth'>1</Variable>"
         "<Variable name='ResolutionBandwidth'>x</Variable>",
         "The analyser's setting ResolutionBandwidth \"x\" that the recording holds is no number: it is played as if "
         "it had not been recorded.",
         UnknownVariableValue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variables);
        const QByteArray xml = QByteArray("<TrqDataRecording><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>")
                             + c.variables + R"(<Variable name="StartFrequency">900</Variable>
            <Variable name="StopFrequency">1000</Variable></DeviceSettings><Sweep>
            <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
            </Sweep></TrqDataRecording>)";
        // Read whole and as a stream, each with a head of its own.
        for (const bool streamed : {false, true}) {
            ZReplayProcessor replay(openWholeOrStreamed(xml, streamed).release(), nullptr, true);
            EXPECT_EQ(replay.calibrationNotices(), c.notice ? QStringList(c.notice) : QStringList()) << streamed;
            EXPECT_EQ(replay.cache()->value(SV::ResolutionBandwidth), c.resolution) << streamed;
            EXPECT_EQ(replay.processSweeps().size(), 1);
        }
    }

    // Of the processor's settings the first is played: an offset written again below would otherwise pass unseen.
    const QByteArray processor = R"(<TrqDataRecording><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable></DeviceSettings>
        <ProcessorSettings><CalibrationManual>0</CalibrationManual><SuppressionMode>4</SuppressionMode>
        <CalibrationManual>6.5</CalibrationManual><SuppressionMode> 4 </SuppressionMode></ProcessorSettings><Sweep>
        <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
        </Sweep></TrqDataRecording>)";
    ZReplayProcessor replay(openRecording(processor).release(), nullptr, true);
    EXPECT_EQ(replay.calibrationNotices(),
              QStringList("The recording's CalibrationManual is written more than once, with other values: the "
                          "first, \"0\", is played."));
    EXPECT_EQ(replay.manualCalibration(), 0.0);
    EXPECT_EQ(replay.processSweeps().first().first().value, -20);
}

// Of a time or an entry of the user's written again with another text, the last is read, and the other may have been
// the one meant; of a section of settings written again, as a head pasted among the sweeps holds it, only the first.
TEST(Replay, SaysWhereTheHeadWritesAnEntryOrASectionTwice)
{
    const QByteArray device = R"(<DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable></DeviceSettings>)";
    const QByteArray sweep = R"(<Sweep><Frequencies count="2">925000000; 975000000; </Frequencies>
        <Values count="2" unit="0">-20; -40; </Values></Sweep>)";
    const struct
    {
        const char *what;
        QByteArray content;
        QStringList notices;
        const char *location; ///< As read.
    } cases[] = {
        {"a start written again, and a stop in the tail as a recorder writes it",
         R"(<DocumentSettings><RecordingStarted>2024-03-01T12:00:00</RecordingStarted>
            <RecordingStarted>2024-03-01T11:00:00</RecordingStarted></DocumentSettings>)"
             + device + sweep
             + "<DocumentSettings><RecordingStopped>2024-03-01T12:00:09</RecordingStopped></DocumentSettings>",
         {"The recording's RecordingStarted is written more than once, with other times: the last, "
          "\"2024-03-01T11:00:00\", is read."},
         ""},
        {"a stop in the head and in the tail",
         "<DocumentSettings><RecordingStopped>2024-03-01T12:00:09</RecordingStopped></DocumentSettings>" + device
             + sweep + "<DocumentSettings><RecordingStopped> 2024-03-01T12:00:19</RecordingStopped></DocumentSettings>",
         {"The recording's RecordingStopped is written more than once, with other times: the last, "
          "\"2024-03-01T12:00:19\", is read."},
         ""},
        {"entries of the user's written again, one of them alike",
         R"(<DocumentSettings><Userdata name="Location">Roof</Userdata><Userdata name="Title">A</Userdata>
            <Userdata name="Location">Cellar</Userdata><Userdata name="Title"> A </Userdata></DocumentSettings>)"
             + device + sweep,
         {"The recording's entry \"Location\" is written more than once, with other texts: the last, \"Cellar\", is "
          "read."},
         "Cellar"},
        {"a head pasted among the sweeps",
         device + "<ProcessorSettings><CalibrationManual>0</CalibrationManual></ProcessorSettings>" + sweep
             + QByteArray(device).replace("1000", "1100")
             + "<ProcessorSettings><CalibrationManual>0</CalibrationManual></ProcessorSettings>" + sweep,
         {"The recording holds its DeviceSettings more than once, with other settings, as where a head was pasted "
          "among its sweeps: only the first is played, also for the sweeps after the others."},
         ""},
        {"a head written again as it stands", device + device + sweep, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray xml = "<TrqDataRecording>" + c.content + "</TrqDataRecording>";
        for (const bool streamed : {false, true}) {
            std::unique_ptr<ZTdrDocument> document = openWholeOrStreamed(xml, streamed);
            EXPECT_EQ(document->recordingMetadata().value("Location"), c.location) << streamed;
            ZReplayProcessor replay(document.release(), nullptr, true);
            EXPECT_EQ(replay.calibrationNotices(), c.notices) << streamed;
            EXPECT_FALSE(replay.processSweeps().isEmpty()) << streamed;
        }
    }
}

// A report names the user's entries by their names: one whose name was lost gave the template's default for the site
// without a word, where the recording holds another.
TEST(Replay, SaysWhereTheHeadHoldsAnEntryOfTheUsersWithoutItsName)
{
    const QByteArray rest = R"(<DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable></DeviceSettings>
        <Sweep><Frequencies count="2">925000000; 975000000; </Frequencies>
        <Values count="2" unit="0">-20; -40; </Values></Sweep></TrqDataRecording>)";
    const struct
    {
        const char *entries;
        QStringList notices;
    } cases[] = {
        {"<Userdata>Cellar</Userdata>",
         {"The recording holds an entry of the user's, \"Cellar\", without its name: it is passed over, and the entry "
          "that it was meant to be, as a report's location or title, reads as if it had not been recorded."}},
        {"<Userdata name=\" \"> Cellar </Userdata><Userdata name=\"\"/>",
         {"The recording holds an entry of the user's, \"Cellar\", without its name: it is passed over, and the entry "
          "that it was meant to be, as a report's location or title, reads as if it had not been recorded."}},
        {"<Userdata name=\"Location\">Cellar</Userdata>", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries);
        const QByteArray xml =
            QByteArray("<TrqDataRecording><DocumentSettings>") + c.entries + "</DocumentSettings>" + rest;
        for (const bool streamed : {false, true}) {
            ZReplayProcessor replay(openWholeOrStreamed(xml, streamed).release(), nullptr, true);
            EXPECT_EQ(replay.calibrationNotices(), c.notices) << streamed;
        }
    }
}

// A bandwidth is a place in the analyser's list; a garbled one (40 for 4) read as 0 Hz, which a report's title gave.
TEST(Replay, SaysWhereARecordedBandwidthIsNoPlaceInTheAnalysersList)
{
    const struct
    {
        const char *variables;
        int notices;
    } cases[] = {
        {"<Variable name='ResolutionBandwidth'>4</Variable><Variable name='VideoBandwidth'>-1</Variable>", 0},
        {"<Variable name='ResolutionBandwidth'>40</Variable>", 1},
        {"<Variable name='ResolutionBandwidth'>-4</Variable><Variable name='VideoBandwidth'>99</Variable>", 2},
        {"<Variable name='ResolutionBandwidth'>0.4</Variable>", 1},
        // A switch and a choice so are none of their values: a detector of 0.5 read the gains as distances to minima.
        {"<Variable name='Preamplifier'>0.5</Variable><Variable name='DetectorMode'>0.5</Variable>", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variables);
        const QByteArray xml = QByteArray("<TrqDataRecording><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>")
                             + c.variables + R"(</DeviceSettings><Sweep>
            <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
            </Sweep></TrqDataRecording>)";
        ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices().size(), c.notices) << replay.calibrationNotices().join('\n');
        if (c.notices == 1) {
            const QString recorded = QString(c.variables).section('>', 1, 1).section('<', 0, 0);
            EXPECT_EQ(replay.calibrationNotices().first(),
                      QString("The analyser's setting ResolutionBandwidth \"%1\" that the recording holds is no place "
                              "in its list of bandwidths, 0 to 14: it is shown as none.")
                          .arg(recorded));
            EXPECT_FALSE(replay.cache()->isListedBandwidth(SV::ResolutionBandwidth));
            // And it keeps no peaks apart, as the first of the list would, 50 MHz.
            EXPECT_EQ(replay.cache()->frequency(SV::ResolutionBandwidth), ZFrequency());
        }
        if (c.notices == 2 && QString(c.variables).contains("DetectorMode")) {
            EXPECT_EQ(
                replay.calibrationNotices(),
                QStringList({"The analyser's setting DetectorMode \"0.5\" that the recording holds is none of its "
                             "values: it is played as if it had not been recorded.",
                             "The analyser's setting Preamplifier \"0.5\" that the recording holds is none of its "
                             "values: it is played as if it had not been recorded."}));
            EXPECT_EQ(replay.cache()->value(SV::DetectorMode), UnknownVariableValue);
            EXPECT_EQ(replay.cache()->value(SV::Preamplifier), UnknownVariableValue);
        }
        EXPECT_EQ(replay.processSweeps().size(), 1);
    }
}

// A head names its range twice. A digit garbled in one (a stop of 100 for 1000) put every sweep outside the range, so
// that nothing was played and no report made; one too many showed the sweeps in a hundredth of the picture; a span of
// 10 for 100 was the span that a report gave. The one of the two nearest to the sweeps holds, and the reader is told.
TEST(Replay, PlaysInTheRangeNearestToItsSweepsWhereItsHeadNamesNoneOrTwo)
{
    const struct
    {
        const char *name;
        const char *variables; // Start, stop, centre and span in MHz; "-" where it is not recorded.
        double start;
        double stop;
        double centre;
        double span;
        bool told;
    } cases[] = {
        {"as recorded", "900 1000 950 100", 900, 1000, 950, 100, false},
        {"centre and span within the analyser's rounding", "900 1000 950.5 99", 900, 1000, 950.5, 99, false},
        {"a digit of the stop dropped", "900 100 950 100", 900, 1000, 950, 100, true},
        {"a digit of the stop added", "900 10000 950 100", 900, 1000, 950, 100, true},
        {"a digit of the span dropped", "900 1000 950 10", 900, 1000, 950, 100, true},
        {"a digit of the centre dropped", "900 1000 95 100", 900, 1000, 950, 100, true},
        {"both hold the sweep: the nearer", "900 1000 950 60", 920, 980, 950, 60, true},
        {"start and stop swapped, no centre and span", "1000 900 - -", 925, 975, 950, 50, true},
        {"a span of 0 alone", "- - 950 0", 925, 975, 950, 50, true},
        {"start and stop alone", "900 1000 - -", 900, 1000, 950, 100, false},
        {"centre and span alone", "- - 950 100", 900, 1000, 950, 100, false},
        // Told as a setting that is no number: a report gave a centre of 0 Hz, or none at all.
        {"a centre that is no number", "900 1000 nan 100", 900, 1000, 950, 100, true},
        {"a stop that is no number", "900 nan 950 100", 900, 1000, 950, 100, true},
        // An analyser that does not know a value gives -1, which is completed as a value not recorded: kept, it was a
        // report's empty start, and a centre that a marker found no level at.
        {"centre and span not known", "900 1000 -1 -1", 900, 1000, 950, 100, false},
        {"the start not known", "-1 1000 950 100", 900, 1000, 950, 100, false},
        {"start and stop not known", "-1 -1 950 100", 900, 1000, 950, 100, false},
        // Where a value is missing, those recorded must agree as well: the range completed from a garbled one showed
        // the sweeps in a hundredth of the picture, or was none.
        {"a digit of the stop added, the start not recorded", "- 10000 950 100", 900, 1000, 950, 100, true},
        {"a digit of the stop added, the span not recorded", "900 10000 950 -", 900, 1000, 950, 100, true},
        {"a digit of the centre dropped, the stop not recorded", "900 - 95 100", 900, 1000, 950, 100, true},
        {"a stop and a span of no range that holds the sweep", "- 10000 - 100", 925, 975, 950, 50, true},
        // Where two recorded values of different kinds name the range, they hold over the sweep's end.
        {"a start and a centre alone", "900 - 950 -", 900, 1000, 950, 100, false},
        {"a stop and a span alone", "- 1000 - 100", 900, 1000, 950, 100, false},
    };
    const auto recordingOf = [](const char *range) {
        const char *names[] = {"StartFrequency", "StopFrequency", "CenterFrequency", "SpanFrequency"};
        QByteArray variables;
        const QList<QByteArray> values = QByteArray(range).split(' ');
        for (int i = 0; i < 4; ++i) {
            if (values[i] != "-")
                variables += QByteArray("<Variable name='") + names[i] + "'>" + values[i] + "</Variable>";
        }
        return "<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>" + variables
             + R"(</DeviceSettings><Sweep><Frequencies count="2">925000000; 975000000; </Frequencies>
            <Values count="2" unit="0">-20; -40; </Values></Sweep></TrqDataRecording>)";
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray xml = recordingOf(c.variables);
        for (const bool locked : {true, false}) {
            ZReplayProcessor replay(openRecording(xml).release(), nullptr, locked);
            const ZMarviloxVariablesCache &range = *replay.cache();
            EXPECT_EQ(range.frequency(SV::StartFrequency), ZFrequency(c.start, ZFrequency::MHz)) << locked;
            EXPECT_EQ(range.frequency(SV::StopFrequency), ZFrequency(c.stop, ZFrequency::MHz)) << locked;
            EXPECT_EQ(range.frequency(SV::CenterFrequency), ZFrequency(c.centre, ZFrequency::MHz)) << locked;
            EXPECT_EQ(range.frequency(SV::SpanFrequency), ZFrequency(c.span, ZFrequency::MHz)) << locked;
            EXPECT_EQ(replay.calibrationNotices().size(), c.told ? 1 : 0) << replay.calibrationNotices().join('\n');
            EXPECT_EQ(replay.processSweeps().size(), 1);
            EXPECT_EQ(replay.leftOutSweepCount(), 0);
        }
    }

    const struct
    {
        const char *variables;
        const char *notice;
    } notices[] = {
        {"900 100 950 100",
         "The range that the recording names (start 900 MHz, stop 100 MHz, centre 950 MHz, span 100 MHz) is no range, "
         "or its start and stop name another range than its centre and span do: its sweeps are played in "
         "900\u20131000 MHz, the range nearest to the frequencies of its first sweep."},
        {"- 10000 950 100",
         "The range that the recording names (stop 10000 MHz, centre 950 MHz, span 100 MHz) lacks a value, and those "
         "that it holds name different ranges: its sweeps are played in 900\u20131000 MHz, the range nearest to the "
         "frequencies of its first sweep."},
    };
    for (const auto &c : notices) {
        ZReplayProcessor replay(openRecording(recordingOf(c.variables)).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), QStringList(c.notice));
    }
}

// A slip in both the name of the zone and its offset read every time as one of the reading computer's zone, hours
// from the instants of the recording, by which a map finds the positions of a track.
TEST(Replay, SaysWhenTheTimeZoneOrTheTimesOfTheRecordingAreNotKnownHere)
{
    const ScopedTimeZone reading("Asia/Tokyo");
    const auto recording = [](const char *zone) {
        return QByteArray("<TrqDataRecording><DocumentSettings>") + zone + R"(</DocumentSettings><DeviceSettings>
            <Class>ZHFMarviloxDevice</Class><Variable name="StartFrequency">900</Variable>
            <Variable name="StopFrequency">1000</Variable></DeviceSettings><Sweep>
            <Frequencies count="2">925000000; 975000000; </Frequencies><Values count="2" unit="0">-20; -40; </Values>
            </Sweep></TrqDataRecording>)";
    };
    ZReplayProcessor unknown(
        openRecording(recording(R"(<TimeZone offset="+O1:00">Europe/Berlinn</TimeZone>)")).release(), nullptr, true);
    EXPECT_EQ(unknown.calibrationNotices(),
              QStringList("The time zone \"Europe/Berlinn\" that the recording names is not known here, nor is its "
                          "offset from UTC: its times are read as times of this computer's zone, Asia/Tokyo."));
    for (const char *known : {R"(<TimeZone offset="+O1:00">Europe/Berlin</TimeZone>)",
                              R"(<TimeZone offset="+01:00">Europe/Berlinn</TimeZone>)", "",
                              "<RecordingStarted>2024-03-01T12:00:00</RecordingStarted>"
                              "<RecordingStopped>2024-03-01T12:00:09</RecordingStopped>",
                              "<RecordingStarted>\n  2024-03-01T12:00:00.5+01:00\n</RecordingStarted>"
                              "<RecordingStopped>2024-03-01T11:00:09Z</RecordingStopped>"}) {
        ZReplayProcessor replay(openRecording(recording(known)).release(), nullptr, true);
        EXPECT_EQ(replay.calibrationNotices(), QStringList()) << known;
    }

    // So is a start or a stop that is no date and time, which a report's title shows as none.
    ZReplayProcessor garbled(openRecording(recording("<RecordingStarted>2024-03-01T12.O0:00</RecordingStarted>"
                                                     "<RecordingStopped>soon</RecordingStopped>"))
                                 .release(),
                             nullptr, true);
    EXPECT_EQ(garbled.calibrationNotices(),
              QStringList({"The start of the recording \"2024-03-01T12.O0:00\" is no date and time: it is shown as "
                           "none.",
                           "The stop of the recording \"soon\" is no date and time: it is shown as none."}));
    // A stop before the start, also where the offsets of the two differ.
    for (const auto &[started, stopped] : {std::pair("2024-03-01T13:00:00", "2024-03-01T12:00:09"),
                                           std::pair("2024-03-01T12:00:00+01:00", "2024-03-01T10:59:59Z")}) {
        ZReplayProcessor backwards(
            openRecording(recording(QByteArray("<RecordingStarted>") + started + "</RecordingStarted><RecordingStopped>"
                                    + stopped + "</RecordingStopped>"))
                .release(),
            nullptr, true);
        EXPECT_EQ(backwards.calibrationNotices(),
                  QStringList(QString("The recording stops at %2, before it starts at %1, as after a clock was set "
                                      "back or with a slip in the hour: both are shown as written.")
                                  .arg(started, stopped)));
    }
    // A digit of the seconds lost read as another time, 12:00:03, before the first sweep.
    const std::unique_ptr<ZTdrDocument> cut =
        openRecording(recording("<RecordingStarted>2024-03-01T12:00:3</RecordingStarted>"
                                "<RecordingStopped>\n  2024-03-01T12:00:09.250\n</RecordingStopped>"));
    EXPECT_FALSE(cut->recordingStartDate().isValid());
    EXPECT_EQ(cut->recordingStopDate().time(), QTime(12, 0, 9, 250));
    EXPECT_EQ(
        ZReplayProcessor(openRecording(recording("<RecordingStarted>2024-03-01T12:00:3</RecordingStarted>")).release(),
                         nullptr, true)
            .calibrationNotices(),
        QStringList("The start of the recording \"2024-03-01T12:00:3\" is no date and time: it is shown as "
                    "none."));
}

// An older recorder went on in the same file after a change of the antenna, and the table that the head names is
// installed: it gives the gains of every sweep, and the reader learns that some were measured through others.
TEST(Replay, SaysWhereSweepsWereRecordedThroughOtherGainsThanTheInstalledTable)
{
    ZTdrDocument::setCalibrationDatabases({{"antenna", {flatTable("Horn", 10)}}});
    const QByteArray horn = R"(<CalibrationData type="antenna">Horn</CalibrationData>)";
    const auto sweep = [](const QByteArray &gains) {
        return "<Values count='2' unit='0'>-20; -40; </Values><AntennaGain count='2'>" + gains + "</AntennaGain>";
    };
    const struct
    {
        const char *what;
        QByteArray first;
        QByteArray second;
        QString text;
    } cases[] = {
        {"the table's gains", sweep("10; 10; "), sweep("10; 10; "), ""},
        {"no gains recorded", sweep("0; 0; "), sweep("0; 0; "), ""},
        {"another antenna later", sweep("10; 10; "), sweep("3; 3.5; "),
         "1 of the 2 sweeps played was recorded through other antenna gains than those of the table \"Horn\" "
         "installed here, as after a change of the antenna or of its table: the table's gains are used for every "
         "sweep."},
        {"another antenna at one point", sweep("3; 10; "), sweep("3; 10; "), "2 of the 2 sweeps played were"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ZReplayProcessor replay(openRecording(recordingAt925And975(horn, c.first, c.second)).release(), nullptr, true);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(played.last().first().antennaGain, 10);
        EXPECT_EQ(replay.otherGainsText().left(c.text.size()), c.text);
        EXPECT_EQ(replay.otherGainsText().isEmpty(), c.text.isEmpty());
        replay.processSweeps(); // Played again, each sweep counts once.
        EXPECT_EQ(replay.otherGainsText().left(c.text.size()), c.text);
    }
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}});
}

// Sweeps recorded through an antenna under a head that names no table, as one whose table was lost from it, were shown
// as if measured without an antenna, without a word: field strengths 10 dB too low.
TEST(Replay, SaysWhereSweepsCarryGainsThatNoTableOfTheRecordingGives)
{
    const auto sweep = [](const QByteArray &gains) {
        return "<Values count='2' unit='0'>-20; -40; </Values><AntennaGain count='2'>" + gains + "</AntennaGain>";
    };
    const QByteArray namesHorn = R"(<CalibrationData type="antenna">Horn</CalibrationData>)";
    const struct
    {
        const char *what;
        QByteArray head;
        QByteArray first;
        QByteArray second;
        double playedGain;
        QString text;
    } cases[] = {
        {"no gains recorded", "", sweep("0; 0; "), sweep("0; 0; "), 0, ""},
        {"gains without a table", "", sweep("10; 10; "), sweep("0; 10; "), 0,
         "2 of the 2 sweeps played were recorded through antenna gains, but no antenna table applies to them: they "
         "are shown as if measured without an antenna."},
        {"gains from the second sweep on", "", sweep("0; 0; "), sweep("10; 10; "), 0,
         "1 of the 2 sweeps played was recorded through antenna gains, but no antenna table applies to it: it is "
         "shown as if measured without an antenna."},
        {"gains that stand in for a table not installed", namesHorn, sweep("10; 10; "), sweep("10; 10; "), 10, ""},
        {"a probe's factors, which an older recorder names no table of", "", sweep("10012; 10012; "),
         sweep("10012; 10012; "), 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ZReplayProcessor replay(openRecording(recordingAt925And975(c.head, c.first, c.second)).release(), nullptr,
                                true);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(played.last().last().antennaGain, c.playedGain);
        EXPECT_EQ(replay.otherGainsText().left(c.text.size()), c.text);
        EXPECT_EQ(replay.otherGainsText().isEmpty(), c.text.isEmpty());
    }

    // Nor does the table that the recording names once the Calibration panel has taken it away.
    ZTdrDocument::setCalibrationDatabases({{"antenna", {flatTable("Horn", 10)}}});
    ZReplayProcessor replay(
        openRecording(recordingAt925And975(namesHorn, sweep("10; 10; "), sweep("10; 10; "))).release(), nullptr, true);
    replay.setAntenna({});
    ASSERT_EQ(replay.processSweeps().size(), 2);
    EXPECT_TRUE(replay.otherGainsText().startsWith("2 of the 2 sweeps played were recorded through antenna gains, but "
                                                   "no antenna table applies"))
        << replay.otherGainsText().toStdString();
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}});
}

TEST(Replay, HoldsTheStrongestFieldAcrossAChangeOfTheRecordedAntenna)
{
    // An older recorder went on in the same file after the antenna was changed; its table is not installed here.
    const auto recording = [](const QByteArray &first, const QByteArray &second) {
        return recordingAt925And975(R"(<CalibrationData type="antenna">Horn</CalibrationData>)", first, second);
    };
    // At 925 MHz, 20 dBm without an antenna is 67.087 V/m. -20 dBm through 0 dB is 0.67087 V/m; -15 dBm through
    // 10 dB is 0.37726 V/m, although it is the higher level. Their average, -22.5 dBm through 0 dB or -12.5 dBm
    // through 10 dB, is 0.50308 V/m.
    const QByteArray withoutGain =
        "<Values count='2' unit='0'>-20; -40; </Values><AntennaGain count='2'>0; 0; </AntennaGain>";
    const QByteArray throughGain =
        "<Values count='2' unit='0'>-15; -40; </Values><AntennaGain count='2'>10; 0; </AntennaGain>";
    for (const auto &[first, second] : {std::pair{throughGain, withoutGain}, {withoutGain, throughGain}}) {
        SCOPED_TRACE(first.constData());
        ZReplayProcessor replay(openRecording(recording(first, second)).release(), nullptr, true);
        replay.setEnableTraceAverage(true);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(played[0].first().antennaGain, first == throughGain ? 10 : 0);
        EXPECT_EQ(played[1].first().antennaGain, first == throughGain ? 0 : 10);

        const auto field = [&](int trace) { return replay.trace(trace).value(0).convertTo(ZUnit::VoltPerMetre).value; };
        EXPECT_NEAR(field(ZTrace::Maximum), 0.67087, 1e-5);
        EXPECT_NEAR(field(ZTrace::DynamicMaximum), 0.67087, 1e-5);
        EXPECT_NEAR(field(ZTrace::Minimum), 0.37726, 1e-5);
        EXPECT_NEAR(field(ZTrace::Average), 0.50308, 1e-5);
        // Where the gain stayed, the levels are held and averaged as they are.
        EXPECT_EQ(replay.trace(ZTrace::Average).value(1).value, -40);
    }
}

// A min/max detector delivers each level with its distance to the minimum, which changes from sweep to sweep while the
// frequencies stay: read with the distances of the first sweep, every later minimum of the replay was another.
TEST(Replay, GivesBackTheMinimaOfAMinMaxDetector)
{
    ScriptedDevice device;
    device.setVariable(SV::DetectorMode, 1);
    LiveRecording live(&device);
    live.recorder.start();
    for (const auto &[sweepLevels, distanceToMinimum] :
         {std::pair{ScriptedDevice::Levels{-50, -60, -70}, 5.0}, {{-52, -50, -68}, 10.0}, {{-90, -90, -90}, 1.0}}) {
        ZSweep sweep = device.sweepOf(sweepLevels);
        for (ZMeasurementValue &value : sweep)
            value.antennaGain = distanceToMinimum;
        device.deliver(sweep);
    }

    const auto replay = live.replay();
    ASSERT_EQ(replay->processSweeps().size(), 2);
    EXPECT_EQ(levels(replay->trace(ZTrace::Companion)), Numbers({-62, -60, -78}));
    EXPECT_EQ(levels(replay->trace(ZTrace::Minimum)), Numbers({-62, -65, -78}));
    EXPECT_EQ(replay->otherGainsText(), "");

    // Recorders before wrote the distances with the frequencies alone, so that later sweeps went by the first one's.
    QByteArray written = R"(<TrqDataRecording><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
        <Variable name="DetectorMode">1</Variable></DeviceSettings>
        <Sweep><Frequencies count='2'>925000000; 975000000; </Frequencies><AntennaGain count='2'>5; 5; </AntennaGain>
        <Values count='2'>-50; -60; </Values></Sweep>)";
    for (const char *sweep : {"-52; -50; ", "-40; -70; "})
        written += "<Sweep><Values count='2'>" + QByteArray(sweep) + "</Values></Sweep>";
    ZReplayProcessor older(openRecording(written + "</TrqDataRecording>").release(), nullptr, true);
    ASSERT_EQ(older.processSweeps().size(), 3);
    EXPECT_EQ(older.otherGainsText(),
              "2 of the 3 sweeps played carry the distances of their levels to their minima of the sweep before them, "
              "as recorders before this version wrote them with the sweep's frequencies alone: their minima, in the "
              "Min Hold and the Clear Write (min), may be those of other sweeps.");
}

// The replay says where the unit changes: a slip in a digit changes it as well (unit="9" for "0"), and every picture
// with it, without a word.
TEST(Replay, HoldsTheStrongestFieldAcrossAChangeOfTheRecordedUnit)
{
    // An older recorder went on in the same file when the analyser began to measure the field itself.
    // At 925 MHz, -20 dBm is 0.67087 V/m, a stronger field than 0.5 V/m, although -20 is the smaller number.
    const QByteArray decibels = "<Values count='2' unit='0'>-20; -90; </Values>";
    const QByteArray field = "<Values count='2' unit='9'>0.5; 0.001; </Values>";
    for (const auto &[first, second] : {std::pair{decibels, field}, {field, decibels}}) {
        SCOPED_TRACE(first.constData());
        ZReplayProcessor replay(openRecording(recordingAt925And975("", first, second)).release(), nullptr, true);
        ASSERT_EQ(replay.processSweeps().size(), 2);
        const auto fieldOf = [&](int trace) {
            const ZMeasurementValue point = replay.trace(trace).value(0);
            return point.convertTo(ZUnit::VoltPerMetre).value;
        };
        EXPECT_NEAR(fieldOf(ZTrace::Maximum), 0.67087, 1e-5);
        EXPECT_NEAR(fieldOf(ZTrace::DynamicMaximum), 0.67087, 1e-5);
        EXPECT_NEAR(fieldOf(ZTrace::Minimum), 0.5, 1e-9);
        // Each held level keeps the unit it was measured in.
        EXPECT_EQ(replay.trace(ZTrace::Maximum).value(0).unit, ZUnit::Dbm);
        EXPECT_EQ(replay.trace(ZTrace::Minimum).value(0).unit, ZUnit::VoltPerMetre);
        // Told once, however often it is played.
        const QString told = "The unit of the levels changes at 1 of the 2 sweeps played (dBm, V/m), as where the "
                             "analyser began to measure in another or with a slip in a unit: the traces hold the "
                             "levels of each, converted where they are compared or averaged.";
        EXPECT_EQ(replay.groupChangeText(), told);
        replay.processSweeps();
        EXPECT_EQ(replay.groupChangeText(), told);
    }
    ZReplayProcessor same(openRecording(recordingAt925And975("", decibels, decibels)).release(), nullptr, true);
    same.processSweeps();
    EXPECT_EQ(same.groupChangeText(), QString());
}

namespace {

/// Two sweeps in dBm from 900 to 1000 MHz at @p frequencies, each with its levels.
QByteArray recordingOfTwoSweeps(const QByteArray &frequencies, const QByteArray &first, const QByteArray &second)
{
    const QByteArray count = QByteArray::number(frequencies.count(';'));
    QByteArray xml = R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
        </DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)";
    for (const QByteArray &levels : {first, second})
        xml += "<Sweep><Frequencies count='" + count + "'>" + frequencies + "</Frequencies><Values count='" + count
             + "' unit='0'>" + levels + "</Values></Sweep>";
    return xml + "</TrqDataRecording>";
}

} // namespace

// Frequencies that neither rise nor fall are what a digit garbled in one of them gives, whose level then stands at
// another frequency: that is told.
TEST(Replay, PlaysASweepWrittenInAnotherOrderInRisingFrequencyEachLevelWithItsOwn)
{
    const auto &recording = recordingOfTwoSweeps;
    const struct
    {
        const char *order;
        QByteArray xml;
        bool told = false;
    } cases[] = {
        {"falling", recording("1000000000; 950000000; 900000000; ", "-70; -20; -90; ", "-75; -30; -80; ")},
        {"shuffled", recording("950000000; 900000000; 1000000000; ", "-20; -90; -70; ", "-30; -80; -75; "), true},
        {"rising", recording("900000000; 950000000; 1000000000; ", "-90; -20; -70; ", "-80; -30; -75; ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        ZReplayProcessor replay(openRecording(c.xml).release(), nullptr, true);
        replay.setEnableTraceAverage(true);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(levels(played[0]), Numbers({-90, -20, -70}));
        EXPECT_EQ(levels(played[1]), Numbers({-80, -30, -75}));
        EXPECT_EQ(played[1].at(1).frequency, ZFrequency(950, ZFrequency::MHz));
        EXPECT_EQ(levels(replay.trace(ZTrace::Maximum)), Numbers({-80, -20, -70}));
        EXPECT_EQ(levels(replay.trace(ZTrace::Average)), Numbers({-85, -25, -72.5}));
        EXPECT_EQ(replay.doubledFrequencyText(),
                  c.told ? "The frequencies of 2 of the 2 sweeps played neither rise nor fall, as where a digit of one "
                           "of them was garbled: each level is played at the frequency written beside it."
                         : "");
    }
}

// A file that joins two ranges holds their edge twice. The pipeline kept the later level, so that a carrier measured
// beside a weaker level at its frequency was lost from the strongest signal and the exposure, without a word.
TEST(Replay, PlaysTheHighestOfTheLevelsAtOneFrequencyAndSaysWhere)
{
    const struct
    {
        const char *name;
        QByteArray frequencies;
        QByteArray first;
        QByteArray second;
        Numbers played[2];
        const char *text;
    } cases[] = {
        {"the edge of two ranges, the higher first",
         "925000000; 950000000; 950000000; 975000000; ",
         "-50; -20; -60; -40; ",
         "-51; -21; -61; -41; ",
         {{-50, -20, -40}, {-51, -21, -41}},
         "2 of the 2 sweeps played hold more than one level at one frequency, at 950 MHz, as a file that joins two "
         "ranges holds them at their edge: the highest of them is played there."},
        {"the higher last, a level before none",
         "925000000; 950000000; 950000000; 975000000; ",
         "-50; -60; -20; -40; ",
         "-50; nan; -60; -40; ",
         {{-50, -20, -40}, {-50, -60, -40}},
         "2 of the 2 sweeps played hold more than one level at one frequency, at 950 MHz, as a file that joins two "
         "ranges holds them at their edge: the highest of them is played there."},
        {"three at one frequency, two at another, written falling",
         "975000000; 975000000; 950000000; 925000000; 925000000; 925000000; ",
         "-45; -40; -20; -52; -50; -51; ",
         "-40; -45; -20; -50; -52; -51; ",
         {{-50, -20, -40}, {-50, -20, -40}},
         "2 of the 2 sweeps played hold more than one level at one frequency, at 925 and 975 MHz, as a file that joins "
         "two "
         "ranges holds them at their edge: the highest of them is played there."},
        {"each frequency once",
         "925000000; 950000000; 975000000; ",
         "-50; -20; -40; ",
         "-50; -20; -40; ",
         {{-50, -20, -40}, {-50, -20, -40}},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(recordingOfTwoSweeps(c.frequencies, c.first, c.second)).release(),
                                nullptr, true);
        for (int run = 0; run < 2; ++run) {
            const QList<ZSweep> played = replay.processSweeps();
            ASSERT_EQ(played.size(), 2);
            EXPECT_EQ(levels(played[0]), c.played[0]);
            EXPECT_EQ(levels(played[1]), c.played[1]);
            EXPECT_EQ(played[1].at(1).frequency, ZFrequency(950, ZFrequency::MHz));
            // A second run counts no sweep twice.
            EXPECT_EQ(replay.doubledFrequencyText(), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(levels(replay.trace(ZTrace::Maximum)), Numbers({-50, -20, -40}));
    }
}

// Sweeps whose points all lie at one frequency of a range that spans more, as single points or as a measurement over
// time recorded under the range of another, piled their levels on one point of a sweep that the next could not end:
// of three sweeps a report held the last alone, without a word, and lost the strongest of them.
TEST(Replay, PlaysEachSweepAtASingleFrequencyOfItsRangeAsOnePointAndSaysSo)
{
    using Sweep = std::pair<QByteArray, QByteArray>; // Frequencies and levels.
    const QString told = "3 of the 3 sweeps played lie at a single frequency, 950 MHz, of the recording's range of "
                         "900–1000 MHz, as single points or as a measurement over time recorded under the range of "
                         "another: each is played as one point there, at its highest level.";
    const QByteArray three = "900000000; 950000000; 1000000000; ";
    const struct
    {
        const char *name;
        QList<Sweep> sweeps;
        QList<Numbers> played;
        QString text;
    } cases[] = {
        {"a point each",
         {{"950000000; ", "-50; "}, {"950000000; ", "-20; "}, {"950000000; ", "-40; "}},
         {{-50}, {-20}, {-40}},
         told},
        {"levels over time",
         {{QByteArray("950000000; ").repeated(51), "-50; " + QByteArray("-55; ").repeated(50)},
          {QByteArray("950000000; ").repeated(51), "-30; -20; " + QByteArray("nan; ").repeated(49)},
          {QByteArray("950000000; ").repeated(51), QByteArray("-45; ").repeated(50) + "-40; "}},
         {{-50}, {-20}, {-40}},
         told},
        // A sweep cut short to a point among whole ones lacks the others, and is told so elsewhere.
        {"one sweep of a point",
         {{three, "-90; -50; -90; "}, {"950000000; ", "-20; "}, {three, "-90; -40; -90; "}},
         {{-90, -50, -90}, {qQNaN(), -20, qQNaN()}, {-90, -40, -90}},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray xml = R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
            <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
            </DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)";
        int second = 0;
        for (const auto &[frequencies, values] : c.sweeps) {
            const QByteArray count = QByteArray::number(frequencies.count(';'));
            const QByteArray time = "2024-03-01T12:00:0" + QByteArray::number(second++);
            xml += "<Sweep><StartDate>" + time + ".000</StartDate><StopDate>" + time
                 + ".900</StopDate><Frequencies count='" + count + "'>" + frequencies + "</Frequencies><Values count='"
                 + count + "' unit='0'>" + values + "</Values></Sweep>";
        }
        // As a report plays it.
        ZReplayProcessor replay(openRecording(xml + "</TrqDataRecording>").release(), nullptr, true);
        replay.startPlayback(0);
        ASSERT_TRUE(eventually([&] { return !replay.device()->isSweeping(); }));
        const QList<ZSweep> &played = replay.sweeps();
        EXPECT_EQ(played.size(), c.played.size());
        for (int i = 0; i < std::min(played.size(), c.played.size()); ++i)
            EXPECT_EQ(noLevelAs(-1000, levels(played[i])), noLevelAs(-1000, c.played[i])) << i;
        EXPECT_EQ(replay.doubledFrequencyText(), c.text);
    }
}

// A report of such a recording shows "-" for every marker and rates nothing; the reader learns why.
TEST(Replay, SaysWhenNoSweepItPlayedHoldsALevel)
{
    const QByteArray noLevels = "<Values count='2' unit='0'>nan; nan; </Values>";
    const struct
    {
        const char *name;
        QByteArray xml;
        const char *text;
    } cases[] = {
        {"no level anywhere", recordingAt925And975("", noLevels, noLevels),
         "None of the 2 sweeps played holds a level (each reads as no number), so nothing could be marked or rated."},
        {"one level", recordingAt925And975("", noLevels, "<Values count='2' unit='0'>nan; -40; </Values>"), ""},
        {"no sweep played", recordingAcrossChanges({Elsewhere}, {qQNaN()}), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(c.xml).release(), nullptr, true);
        replay.processSweeps();
        EXPECT_EQ(replay.noLevelText(), c.text);
        // A second run counts no sweep twice.
        replay.processSweeps();
        EXPECT_EQ(replay.noLevelText(), c.text);
    }
}

// A "nan" at a carrier would leave the report's strongest signal and its exposure to the carrier's neighbours, which
// look like a right figure: the reader learns where the levels are missing.
TEST(Replay, SaysWhereTheSweepsItPlayedHoldPointsWithoutALevel)
{
    const auto values = [](const char *levels) {
        return QByteArray("<Values count='2' unit='0'>") + levels + "</Values>";
    };
    const struct
    {
        const char *name;
        QByteArray xml;
        const char *text;
    } cases[] = {
        {"one point of one sweep", recordingAt925And975("", values("-50; -40; "), values("nan; -40; ")),
         "Points without a level (each reads as no number) lie in 1 of the 2 sweeps played, at 925 MHz: nothing was "
         "measured there, so no figure can show a signal there."},
        {"a point of each sweep, infinite", recordingAt925And975("", values("inf; -40; "), values("-50; -inf; ")),
         "Points without a level (each reads as no number) lie in 2 of the 2 sweeps played, at 925 and 975 MHz: "
         "nothing "
         "was measured there, so no figure can show a signal there."},
        {"an item that is no number", recordingAt925And975("", values("-50; -40; "), values("-50; 4O; ")),
         "Points without a level (each reads as no number) lie in 1 of the 2 sweeps played, at 975 MHz: nothing was "
         "measured there, so no figure can show a signal there."},
        {"every level", recordingAt925And975("", values("nan; nan; "), values("nan; nan; ")), ""},
        {"none", recordingAt925And975("", values("-50; -40; "), values("-50; -40; ")), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(c.xml).release(), nullptr, true);
        replay.processSweeps();
        EXPECT_EQ(replay.missingLevelText(), QString::fromUtf8(c.text));
        // A second run counts no sweep twice.
        replay.processSweeps();
        EXPECT_EQ(replay.missingLevelText(), QString::fromUtf8(c.text));
    }
}

// A sign garbled in a power or a field strength put a carrier's level below zero: read in V/m it stood as the
// report's strongest signal at "-100.000 mV/m" and fell out of the exposure; read in W the conversion into decibels
// dropped it, and the strongest signal moved to the noise, without a word either way.
TEST(Replay, PlaysAPowerOrAFieldStrengthBelowZeroAsNoLevelAndSaysSo)
{
    const auto recording = [](const char *family, const char *range, const char *frequencies, int unit,
                              const char *first, const char *second) {
        QByteArray xml = QByteArray("<TrqDataRecording><DeviceSettings><Class>") + family + "</Class>" + range
                       + "</DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode>"
                         "</ProcessorSettings>";
        for (const char *values : {first, second}) {
            xml += QByteArray("<Sweep><Frequencies count='2'>") + frequencies + "</Frequencies><Values count='2' unit='"
                 + QByteArray::number(unit) + "'>" + values + "</Values></Sweep>";
        }
        return xml + "</TrqDataRecording>";
    };
    const char *hf = "ZHFMarviloxDevice";
    const char *hfRange =
        "<Variable name='StartFrequency'>900</Variable><Variable name='StopFrequency'>1000</Variable>";
    const char *hfPoints = "925000000; 975000000; ";
    const double none = -1000;
    const struct
    {
        const char *name;
        QByteArray xml;
        Numbers first;
        Numbers second;
        const char *missing;
        const char *noLevel = "";
    } cases[] = {
        {"a power",
         recording(hf, hfRange, hfPoints, ZUnit::Watt, "1e-9; 2e-9; ", "1e-9; -2e-9; "),
         {1e-9, 2e-9},
         {1e-9, none},
         "Levels below zero in W lie in 1 of the 2 sweeps played, at 975 MHz, as where a sign or the unit was garbled: "
         "no power "
         "or field strength lies below zero, so each is played as a point without a level."},
        {"a field strength in each sweep",
         recording(hf, hfRange, hfPoints, ZUnit::VoltPerMetre, "-0.5; 0.2; ", "-0.4; 0.1; "),
         {none, 0.2},
         {none, 0.1},
         "Levels below zero in V/m lie in 2 of the 2 sweeps played, at 925 MHz, as where a sign or the unit was "
         "garbled: no power "
         "or field strength lies below zero, so each is played as a point without a level."},
        {"every level",
         recording(hf, hfRange, hfPoints, ZUnit::Watt, "-1e-9; -2e-9; ", "-1e-9; -inf; "),
         {none, none},
         {none, none},
         "",
         "None of the 2 sweeps played holds a level (each reads as no number, or as a power or a field strength below "
         "zero), so nothing could be marked or rated."},
        {"decibels",
         recording(hf, hfRange, hfPoints, ZUnit::Dbm, "-50; -40; ", "-60; -45; "),
         {-50, -40},
         {-60, -45},
         ""},
        {"no power", recording(hf, hfRange, hfPoints, ZUnit::Watt, "0; 2e-9; ", "1e-9; 0; "), {0, 2e-9}, {1e-9, 0}, ""},
        // The axes of the static-field sensor carry a sign.
        {"an axis of a static field",
         recording("ZNFMarviloxDevice",
                   "<Variable name='StartFrequency'>0</Variable><Variable name='StopFrequency'>1</Variable>",
                   "100; 200; ", ZUnit::Tesla, "-2e-6; 3e-6; ", "-1e-6; 4e-6; "),
         {-2e-6, 3e-6},
         {-1e-6, 4e-6},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(c.xml).release(), nullptr, true);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 2);
        EXPECT_EQ(noLevelAs(none, levels(played[0])), c.first);
        EXPECT_EQ(noLevelAs(none, levels(played[1])), c.second);
        EXPECT_EQ(replay.missingLevelText(), c.missing);
        EXPECT_EQ(replay.noLevelText(), c.noLevel);
    }
}

// A slip in the unit of a radio analyser's recording, 3 for 0, puts its levels in dBT, which have no value in dBm:
// the desktop program's graphs stood empty, and the replay said nothing of why.
TEST(Replay, SaysWhereTheLevelsPlayedHaveNoValueInTheUnitShown)
{
    const auto values = [](int unit, const char *levels) {
        return QByteArray("<Values count='2' unit='") + QByteArray::number(unit) + "'>" + levels + "</Values>";
    };
    const struct
    {
        const char *name;
        QByteArray xml;
        const emu_entry *shown;
        const char *text;
    } cases[] = {
        {"levels in dBT",
         recordingAt925And975("", values(ZUnit::DbTesla, "-50; -40; "), values(ZUnit::DbTesla, "-50; -40; ")), nullptr,
         "Levels recorded in dBT do not convert into dBm, the unit shown: the graphs show none of them, and no marker "
         "or limit has a value for them."},
        {"a sweep in T among others in dBm",
         recordingAt925And975("", values(ZUnit::Dbm, "-50; -40; "), values(ZUnit::Tesla, "2e-6; 1e-6; ")),
         emu_find(ZUnit::VoltPerMetre),
         "Levels recorded in T do not convert into V/m, the unit shown: the graphs show none of them, and no marker "
         "or limit has a value for them."},
        {"a field strength",
         recordingAt925And975("", values(ZUnit::VoltPerMetre, "0.5; 0.2; "), values(ZUnit::Dbm, "-50; -40; ")), nullptr,
         ""},
        {"in the unit recorded",
         recordingAt925And975("", values(ZUnit::Tesla, "2e-6; 1e-6; "), values(ZUnit::Tesla, "2e-6; 1e-6; ")),
         emu_find(ZUnit::Gauss), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(c.xml).release(), nullptr, true);
        if (c.shown)
            replay.setDisplayUnit(c.shown);
        replay.processSweeps();
        EXPECT_EQ(replay.unconvertedUnitText(), c.text);
    }
}

// A sweep whose time is none would leave its place in everything that goes by time: it restarted the exposure over
// a time frame, whose maximum average then rose by a quarter, and moved the waterfall's time labels. Times that run
// back restart the time frame too, and are told.
TEST(Replay, PlaysASweepWhoseTimeIsNoneAtTheTimeOfTheSweepBeforeAndTellsOfTimesThatRunBack)
{
    const auto recording = [](const QList<std::pair<const char *, const char *>> &times) {
        QByteArray xml = R"(<TrqDataRecording><DocumentSettings><RecordingStarted>2024-03-01T11:59:59</RecordingStarted>
            </DocumentSettings><DeviceSettings><Class>ZHFMarviloxDevice</Class>
            <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable>
            </DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)";
        for (const auto &[start, stop] : times) {
            xml += QByteArray("<Sweep><StartDate>") + start + "</StartDate><StopDate>" + stop
                 + "</StopDate><Frequencies count='2'>925000000; 975000000; </Frequencies>"
                   "<Values count='2' unit='0'>-50; -40; </Values></Sweep>";
        }
        return xml + "</TrqDataRecording>";
    };
    const auto at = [](const char *time) {
        return QDateTime::fromString(QString("2024-03-01T") + time, Qt::ISODateWithMs);
    };
    using Times = QList<std::pair<const char *, const char *>>;
    const struct
    {
        const char *name;
        Times recorded;
        Times played;
        int timeless;
        int runningBack = 0;
        int standingStill = 0;
        int stopsEarly = 0; ///< Sweeps that stop before they start.
    } cases[] = {
        {"each a time",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"2024-03-01T12:00:01.000", "2024-03-01T12:00:02.000"}},
         {{"12:00:00.000", "12:00:01.000"}, {"12:00:01.000", "12:00:02.000"}},
         0},
        {"a start that is none",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"2024-03-01T12.O0:01.500", "2024-03-01T12:00:02.000"}},
         {{"12:00:00.000", "12:00:01.000"}, {"12:00:01.000", "12:00:02.000"}},
         1},
        {"a stop that is none",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"}, {"2024-03-01T12:00:01.500", "soon"}},
         {{"12:00:00.000", "12:00:01.000"}, {"12:00:01.500", "12:00:01.500"}},
         1},
        {"neither",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"", ""},
          {"2024-03-01T12:00:02.000", "2024-03-01T12:00:03.000"}},
         {{"12:00:00.000", "12:00:01.000"}, {"12:00:01.000", "12:00:01.000"}, {"12:00:02.000", "12:00:03.000"}},
         1},
        {"the first",
         {{"x", "y"}, {"2024-03-01T12:00:01.000", "2024-03-01T12:00:02.000"}},
         {{"11:59:59.000", "11:59:59.000"}, {"12:00:01.000", "12:00:02.000"}},
         1},
        {"back by a minute",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"2024-03-01T11:59:00.000", "2024-03-01T11:59:01.000"},
          {"2024-03-01T11:59:01.000", "2024-03-01T11:59:02.000"}},
         {{"12:00:00.000", "12:00:01.000"}, {"11:59:00.000", "11:59:01.000"}, {"11:59:01.000", "11:59:02.000"}},
         0,
         1},
        // A clock that stood still: each sweep but the first begins when the one before did. A sweep without a time
        // of its own, played at the stop of the one before, is not one of them.
        {"a clock that stood still",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"2024-03-01T12:00:00.000", "2024-03-01T12:00:02.000"},
          {"", ""},
          {"", ""}},
         {{"12:00:00.000", "12:00:01.000"},
          {"12:00:00.000", "12:00:01.000"},
          {"12:00:00.000", "12:00:02.000"},
          {"12:00:02.000", "12:00:02.000"},
          {"12:00:02.000", "12:00:02.000"}},
         2,
         0,
         2},
        // The exposure goes by the stops: one before the stop of the sweep before restarts its time frame too.
        {"a stop before the stop of the sweep before",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:02.000"},
          {"2024-03-01T12:00:02.500", "2024-03-01T12:00:01.000"},
          {"2024-03-01T12:00:03.000", "2024-03-01T12:00:04.000"}},
         {{"12:00:00.000", "12:00:02.000"}, {"12:00:02.500", "12:00:01.000"}, {"12:00:03.000", "12:00:04.000"}},
         0,
         1,
         0,
         1},
        // A slip in a digit of its stop: it runs back before its own start, not before the sweep before, and was
        // rated at its stop without a word.
        {"a stop before its own start",
         {{"2024-03-01T12:00:00.000", "2024-03-01T12:00:01.000"},
          {"2024-03-01T12:00:03.000", "2024-03-01T12:00:02.000"},
          {"2024-03-01T12:00:04.000", "2024-03-01T12:00:05.000"}},
         {{"12:00:00.000", "12:00:01.000"}, {"12:00:03.000", "12:00:02.000"}, {"12:00:04.000", "12:00:05.000"}},
         0,
         0,
         0,
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(recording(c.recorded)).release(), nullptr, true);
        for (int run = 0; run < 2; ++run) {
            const QList<ZSweep> played = replay.processSweeps();
            ASSERT_EQ(played.size(), c.played.size());
            for (int i = 0; i < played.size(); ++i) {
                EXPECT_EQ(played[i].startTime(), at(c.played[i].first)) << i;
                EXPECT_EQ(played[i].stopTime(), at(c.played[i].second)) << i;
            }
            // A second run counts no sweep twice, and takes no time from the end of the first.
            EXPECT_EQ(replay.timelessText(),
                      c.timeless == 0 ? QString()
                                      : QString(c.timeless == 1 ? "%1 of the %2 sweeps played has a start or a stop "
                                                                  "that is no date and time: it is played at the "
                                                                  "stop of the sweep before."
                                                                : "%1 of the %2 sweeps played have a start or a stop "
                                                                  "that is no date and time: each is played at the "
                                                                  "stop of the sweep before.")
                                            .arg(c.timeless)
                                            .arg(c.played.size()));
            QStringList back;
            if (c.runningBack > 0) {
                back << QString("The times of the sweeps run back at %1 of the %2 sweeps played, as after a clock was "
                                "set back: the exposure over time begins its time frame anew there.")
                            .arg(c.runningBack)
                            .arg(c.played.size());
            }
            if (c.stopsEarly > 0) {
                back << QString(c.stopsEarly == 1
                                    ? "%1 of the %2 sweeps played stops before it starts, as with a slip in one of the "
                                      "two times: the exposure over time takes it at its stop, the waterfall and the "
                                      "day log at its start."
                                    : "%1 of the %2 sweeps played stop before they start, as with a slip in one of the "
                                      "two times: the exposure over time takes each at its stop, the waterfall and the "
                                      "day log at its start.")
                            .arg(c.stopsEarly)
                            .arg(c.played.size());
            }
            EXPECT_EQ(replay.timeRunningBackText(), back.join(' '));
            EXPECT_EQ(replay.timeStandingStillText(),
                      c.standingStill == 0
                          ? QString()
                          : QString(c.standingStill == 1
                                        ? "%1 of the %2 sweeps played begins at the same time as the sweep played "
                                          "before it, as where the recorder's clock stood still: what goes by time "
                                          "shows the two at one time, and the waterfall gives them one line."
                                        : "%1 of the %2 sweeps played begin at the same time as the sweep played "
                                          "before them, as where the recorder's clock stood still: what goes by time "
                                          "shows them at one time, and the waterfall gives them one line.")
                                .arg(c.standingStill)
                                .arg(c.played.size()));
        }
    }
}

// The recorder writes a sweep once it has ended, between the recording's start and its stop. A year or an hour garbled
// in the stop of the last sweep, which no sweep after it shows to run back, began the exposure's time frame anew: its
// average was that of the last sweep alone, without a word of why.
TEST(Replay, TellsOfASweepThatLiesOutsideTheTimeOfItsRecording)
{
    using Times = QList<std::pair<const char *, const char *>>;
    const auto recording = [](const char *zone, const char *started, const char *stopped, const Times &times) {
        QByteArray xml = QByteArray("<TrqDataRecording><DocumentSettings>") + zone + "<RecordingStarted>" + started
                       + "</RecordingStarted></DocumentSettings><DeviceSettings><Class>ZHFMarviloxDevice</Class>"
                         "<Variable name='StartFrequency'>900</Variable><Variable name='StopFrequency'>1000</Variable>"
                         "</DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>";
        for (const auto &[start, stop] : times) {
            xml += QByteArray("<Sweep><StartDate>") + start + "</StartDate><StopDate>" + stop
                 + "</StopDate><Frequencies count='2'>925000000; 975000000; </Frequencies>"
                 + "<Values count='2' unit='0'>-50; -40; </Values></Sweep>";
        }
        if (qstrlen(stopped) > 0)
            xml +=
                QByteArray("<DocumentSettings><RecordingStopped>") + stopped + "</RecordingStopped></DocumentSettings>";
        return xml + "</TrqDataRecording>";
    };
    const Times right = {{"2024-03-01T12:00:00.500", "2024-03-01T12:00:01.400"},
                         {"2024-03-01T12:00:01.500", "2024-03-01T12:00:02.400"},
                         {"2024-03-01T12:00:02.500", "2024-03-01T12:00:03.400"}};
    const auto withLast = [&](const char *stop) { return Times{right[0], right[1], {right[2].first, stop}}; };
    const char *berlin = "<TimeZone offset='+02:00'>Europe/Berlin</TimeZone>";
    const struct
    {
        const char *name;
        const char *started;
        const char *stopped;
        Times times;
        int outside;
        const char *zone = "";
    } cases[] = {
        {"each within", "2024-03-01T12:00:00", "2024-03-01T12:00:03", right, 0},
        // The sweep that ran when the recorder was started is its first.
        {"the first begun before", "2024-03-01T12:00:01", "2024-03-01T12:00:03", right, 0},
        {"the last a year later", "2024-03-01T12:00:00", "2024-03-01T12:00:03", withLast("2025-03-01T12:00:03.400"), 1},
        {"the last an hour later", "2024-03-01T12:00:00", "2024-03-01T12:00:03", withLast("2024-03-01T13:00:03.400"),
         1},
        {"one ended before the start",
         "2024-03-01T12:00:00",
         "2024-03-01T12:00:03",
         {{right[0].first, "2024-03-01T11:00:01.400"}, right[1], right[2]},
         1},
        // Without a stop, or with one before the start, the time of the recording is not known.
        {"never stopped", "2024-03-01T12:00:00", "", withLast("2025-03-01T12:00:03.400"), 0},
        {"stopped before it started", "2024-03-01T12:00:00", "2024-03-01T11:00:03", withLast("2025-03-01T12:00:03.400"),
         0},
        // As summer time ends, the hour from 2:00 comes twice, and the stop at 2:10 is the second of its kind.
        {"through the end of summer time",
         "2024-10-27T01:50:00",
         "2024-10-27T02:10:00",
         {{"2024-10-27T01:50:00.500", "2024-10-27T02:40:00.000"},
          {"2024-10-27T02:40:00.500", "2024-10-27T02:05:00.000"},
          {"2024-10-27T02:05:00.500", "2024-10-27T02:09:00.000"}},
         0,
         berlin},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(recording(c.zone, c.started, c.stopped, c.times)).release(), nullptr,
                                true);
        ASSERT_EQ(replay.processSweeps().size(), 3);
        const QString told =
            QString("1 of the 3 sweeps played lies outside the time of the recording, from %1 to %2, as "
                    "with a slip in a digit of one of its times: what goes by time places it there, "
                    "the exposure over time at its stop.")
                .arg(c.started, c.stopped);
        EXPECT_EQ(replay.timeRunningBackText().contains(told), c.outside == 1)
            << qPrintable(replay.timeRunningBackText());
        EXPECT_EQ(replay.timeRunningBackText().contains("outside the time"), c.outside > 0);
    }
}

// Over time the pipeline makes sweeps of 51 levels, whatever a recorded sweep held: a recording of another length is
// counted and rated by other sweeps than it holds, which the replay says.
TEST(Replay, SaysWhereItPlaysTheLevelsOfAMeasurementOverTimeAsSweepsOfTheirOwnLength)
{
    const auto recording = [](int sweeps, int levels) {
        QByteArray xml = R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
            <Variable name="StartFrequency">950</Variable><Variable name="StopFrequency">950</Variable>
            <Variable name="CenterFrequency">950</Variable><Variable name="SpanFrequency">0</Variable>
            </DeviceSettings><ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)";
        for (int sweep = 0; sweep < sweeps; ++sweep) {
            xml += "<Sweep><StartDate>" + afterNoon(1000 * sweep).toString(Qt::ISODateWithMs).toUtf8()
                 + "</StartDate><StopDate>" + afterNoon(1000 * sweep + 900).toString(Qt::ISODateWithMs).toUtf8()
                 + "</StopDate><Frequencies count='" + QByteArray::number(levels) + "'>"
                 + QByteArray("950000000; ").repeated(levels) + "</Frequencies><Values count='"
                 + QByteArray::number(levels) + "' unit='0'>" + QByteArray("-50; ").repeated(levels)
                 + "</Values></Sweep>";
        }
        return xml + "</TrqDataRecording>";
    };
    const struct
    {
        int sweeps;
        int levels;
        int played; ///< The sweeps that the pipeline makes of them.
        bool told;
    } cases[] = {
        {24, 10, 5, true}, // 240 levels: four sweeps of 51, and the rest.
        {4, 51, 4, false},
        {3, 102, 6, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sweeps << " of " << c.levels);
        ZReplayProcessor replay(openRecording(recording(c.sweeps, c.levels)).release(), nullptr, true);
        int finished = 0;
        QObject::connect(&replay, &ZSweepProcessor::sweepFinished, [&finished] { ++finished; });
        replay.processSweeps();
        EXPECT_EQ(finished, c.played);
        EXPECT_EQ(replay.timeDomainText(),
                  c.told
                      ? QString("%1 of the %1 sweeps played lie at one frequency, a measurement over time, with other "
                                "than 51 levels: the levels are played as sweeps of 51 each, as the analyser makes "
                                "them over time, so what is counted and rated by the sweep goes by those, not by "
                                "the recorded ones.")
                            .arg(c.sweeps)
                      : QString());
    }
}

TEST(Replay, GivesBackThreeAxesAndTheTimeDomain)
{
    const ZFrequency centre(950, ZFrequency::kHz);
    const struct
    {
        int sensor;
        int dimension;
        bool timeDomain;
    } cases[] = {{1, 2, false}, {4, 2, false}, {1, 2, true}, {6, 0, true}};

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "sensor " << c.sensor << ", time domain " << c.timeDomain);
        ScriptedDevice device(Type::NF);
        device.setVariable(SV::Sensor, float(c.sensor));
        device.setVariable(SV::Dimension, float(c.dimension));
        if (c.timeDomain)
            device.setRange(centre, centre);
        LiveRecording live(&device);
        int second = 0;
        QObject::connect(&live.processor, &ZSweepProcessor::rawSweepStarted,
                         [&](ZSweep &sweep) { sweep.setStartTime(afterNoon(1000 * second++)); });
        QObject::connect(&live.processor, &ZSweepProcessor::rawSweepFinished,
                         [&](ZSweep &sweep) { live.recorder.writeSweep(at(4800.0F + float(second), sweep)); });
        live.recorder.start();
        live.recorder.pause(true); // The sweeps go in by hand, with a position.
        for (int i = 1; i <= 4; ++i) {
            const Numbers x(c.timeDomain ? 51 : 5, 3.0 * i);
            c.dimension == 2 ? device.playAxes(x, Numbers(x.size(), 4), Numbers(x.size(), 12)) : device.play(x);
        }

        const auto replay = live.replay();
        const QList<ZSweep> played = replay->processSweeps();
        ASSERT_EQ(played.size(), 3);
        expectSameSweeps(played, live.processor.sweeps());
        EXPECT_EQ(played[0][0].value, c.dimension == 2 ? 13 : 3);
        EXPECT_EQ(replay->recordedSweepAt(0).first().sensor, c.sensor);
        EXPECT_EQ(replay->displayUnit()->id, c.sensor == 6 ? ZUnit::VoltPerMetre : ZUnit::Tesla);
        for (int i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].startTime(), afterNoon(1000 * i));
            EXPECT_EQ(played[i].geoData().latitude, 4801 + i);
        }
    }
}

TEST(Replay, LosesNoSweepToARangeThatDiffersSlightlyFromItsPoints)
{
    const struct
    {
        qint64 start;
        qint64 stop;
        qint64 firstPoint;
    } cases[] = {
        {900'000'000, 1'000'000'000, 900'020'000},     // The analyser never hits the start frequency.
        {2'400'126'000, 2'400'624'000, 2'400'126'000}, // Six digits make the range 2400.13 to 2400.62 MHz.
        {5'150'126'000, 5'250'000'000, 5'150'126'000},
    };
    for (const auto &c : cases) {
        ScriptedDevice device;
        device.setRange(ZFrequency(c.start, ZFrequency::Hz), ZFrequency(c.stop, ZFrequency::Hz));
        const ZSweep sweep = makeSweep({-1, -2, -3}, 0, c.firstPoint, (c.stop - c.firstPoint) / 2);
        SCOPED_TRACE(c.start);
        expectSameSweeps(replayOf({sweep, sweep}, &device)->processSweeps(), {sweep, sweep});
    }
}

TEST(Replay, PlaysEveryWholeSweepInTheRangeOfItsSettingsAndCountsTheOthers)
{
    const struct
    {
        const char *name;
        QList<Band> bands;
        Numbers tones;
        Numbers played;
        double maximum; ///< Of the sixth point in the maximum trace of the last group, in dBm.
        int boundaryChanges;
        const char *leftOut;
        const char *groupChange = "";
    } cases[] = {
        {"centre moved down",
         {InRange, InRange, InRange, MovedDown, MovedDown},
         {-40, -30, -35, -20, -25},
         {0, 1, 2},
         -30,
         1,
         "2 of 5 sweeps lie outside 2400–2500 MHz and were left out: their points lie at 2387.5–2487.5 MHz."},
        {"out and back",
         {InRange, Elsewhere, InRange, InRange},
         {-40, -10, -30, -35},
         {0, 2, 3},
         -30,
         1,
         "1 of 4 sweeps lies outside 2400–2500 MHz and was left out: its points lie at 2600–2700 MHz."},
        {"finer within the range",
         {InRange, InRange, FineInRange, FineInRange},
         {-40, -30, -45, -50},
         {0, 1, 2, 3},
         -45,
         2,
         "",
         "The points of the sweeps change at 1 of the 4 sweeps played, as older recorders went on in the same file "
         "after a change of the settings: the traces, the channel power, the histogram, the waterfall and the day log "
         "begin again at each change and show only the last 2. The exposure rates every sweep."},
        {"never changed", {InRange, InRange}, {-40, -30}, {0, 1}, -30, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZReplayProcessor replay(openRecording(recordingAcrossChanges(c.bands, c.tones)).release(), nullptr, true);
        const QSignalSpy boundary(&replay, &ZSweepProcessor::boundaryChanged);
        const QSignalSpy leftOut(&replay, &ZReplayProcessor::sweepsLeftOut);
        replay.startPlayback(0);
        ASSERT_TRUE(eventually([&] { return !replay.device()->isSweeping(); }));

        EXPECT_EQ(numbersOf(replay.sweeps()), c.played);
        for (const ZSweep &sweep : replay.sweeps())
            EXPECT_EQ(sweep.stopTime(), afterNoon(1000 * -sweep.first().value + 300));
        EXPECT_EQ(replay.trace(ZTrace::Maximum).value(5).value, c.maximum);
        EXPECT_EQ(boundary.size(), c.boundaryChanges);
        EXPECT_EQ(replay.leftOutText(), QString::fromUtf8(c.leftOut));
        EXPECT_EQ(replay.leftOutSweepCount(), c.bands.size() - c.played.size());
        EXPECT_EQ(leftOut.size(), replay.leftOutSweepCount());
        EXPECT_EQ(replay.groupChangeText(), c.groupChange);

        // A second run meets the same sweeps, and counts none twice.
        EXPECT_EQ(numbersOf(replay.processSweeps()), c.played);
        EXPECT_EQ(replay.leftOutSweepCount(), c.bands.size() - c.played.size());
        EXPECT_EQ(replay.groupChangeText(), c.groupChange);
    }
}

TEST(Replay, ByTimerEachSweepHasItsOwnPositionAndTheViewsRestartOnce)
{
    const auto replay = replayOf(walk(8));
    const QSignalSpy boundary(replay.get(), &ZSweepProcessor::boundaryChanged);
    const QSignalSpy started(replay.get(), &ZReplayProcessor::playbackStarted);
    const QSignalSpy stopped(replay.get(), &ZReplayProcessor::playbackStopped);
    QSet<float> livePositions;
    QObject::connect(replay.get(), &ZSweepProcessor::gpsData,
                     [&](const ZGeoData &record) { livePositions << record.latitude; });
    int finishedAtStop = 0;
    QObject::connect(replay.get(), &ZReplayProcessor::playbackStopped,
                     [&] { finishedAtStop = replay->sweeps().size(); });

    // Slow enough to outlast a boundary change that the construction might have left pending.
    replay->startPlayback(50);
    EXPECT_TRUE(replay->device()->isSweeping());
    ASSERT_TRUE(eventually([&] { return replay->playbackPosition() >= 3; }));
    for (const vid_t vid : replay->device()->variables())
        replay->cache()->value(vid); // As a control panel would.
    ASSERT_TRUE(eventually([&] { return !stopped.isEmpty(); }));

    EXPECT_EQ(numbersOf(replay->sweeps()), Numbers({0, 1, 2, 3, 4, 5, 6, 7}));
    expectOwnStamps(replay->sweeps());
    EXPECT_EQ(finishedAtStop, 8);
    EXPECT_EQ(livePositions.size(), 8);
    EXPECT_EQ(boundary.size(), 1);
    EXPECT_EQ(started, QList<QVariantList>({{false}}));
    EXPECT_EQ(stopped, QList<QVariantList>({{true}}));
    EXPECT_FALSE(replay->device()->isSweeping());
    EXPECT_FALSE(replay->device()->gpsDevice()->isStreaming());
    EXPECT_GE(replay->elapsedPlaybackTime(), 300);
}

TEST(Replay, PausesSeeksAndLoops)
{
    const auto replay = replayOf(walk(10));
    const QSignalSpy paused(replay.get(), &ZReplayProcessor::playbackPaused);
    const QSignalSpy started(replay.get(), &ZReplayProcessor::playbackStarted);
    const QSignalSpy stopped(replay.get(), &ZReplayProcessor::playbackStopped);
    QObject::connect(replay.get(), &ZSweepProcessor::sweepFinished, [&] {
        if (paused.isEmpty())
            replay->pausePlayback();
    });

    replay->startPlayback(0, false, 1, 8);
    ASSERT_TRUE(eventually([&] { return !paused.isEmpty(); }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(replay->playbackPosition(), 3);
    EXPECT_FALSE(replay->device()->isSweeping());

    replay->setPlaybackPosition(7);
    replay->pausePlayback();
    ASSERT_TRUE(eventually([&] { return !stopped.isEmpty(); }));
    EXPECT_EQ(numbersOf(replay->sweeps()), Numbers({1, 2, 7, 8}));
    expectOwnStamps(replay->sweeps());
    EXPECT_EQ(paused, QList<QVariantList>({{true}, {true}}));
    EXPECT_EQ(replay->playbackLoopCount(), -1);

    const QDateTime before = QDateTime::currentDateTime();
    replay->startPlayback(-1, true, 6);
    ASSERT_TRUE(eventually([&] { return replay->playbackLoopCount() >= 3 && replay->performanceCounter() > 0; }));
    replay->stopPlayback();
    EXPECT_EQ(numbersOf(replay->sweeps().mid(0, 7)), Numbers({6, 7, 8, 6, 7, 8, 6}));
    EXPECT_GE(replay->sweep(0).startTime(), before);
    EXPECT_GE(replay->sweep(0).stopTime(), before);
    EXPECT_EQ(replay->sweep(2).geoData().latitude, 4808);
    EXPECT_EQ(started.count({true}), replay->playbackLoopCount());
    EXPECT_EQ(stopped, QList<QVariantList>({{true}, {false}}));

    // The sweep that was running when the loop stopped belongs to no later run. A stop index of 0 is no bound.
    EXPECT_EQ(numbersOf(replay->processSweeps(8, 0)), Numbers({8, 9}));
    EXPECT_EQ(numbersOf(replay->processSweeps(10, -1)), Numbers());
}

TEST(Replay, PlaysAListAndFinishesEveryRecordedSweepTheLastOneCutShortToo)
{
    ZReplayDevice device("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"StopFrequency", 1000}}, 0, {}, {});
    const QList<ZSweep> sweeps = {at(4800, makeSweep({0, -50, -60})), makeSweep({-1, -50, -60}, 7), makeSweep({-2}, 9)};
    ZReplayProcessor replay(&device,
                            {{"Antenna and cable", flatTable("horn", 3)},
                             {"MyProbeTable", flatTable("probe", 0)},
                             {"gain", flatTable("other", 9)}},
                            sweeps, nullptr);
    EXPECT_TRUE(device.isLocked());
    EXPECT_EQ(replay.antenna().label(), "horn");
    EXPECT_EQ(replay.probe().label(), "probe");
    EXPECT_EQ(replay.cable().label(), "");
    EXPECT_EQ(replay.playbackDuration(), 9);

    // The last sweep was cut after its first point, and is finished like any other: the points it lacks have no level,
    // so that it is rated over those it has, not with the levels of the sweep before at its own time.
    const QList<ZSweep> played = replay.processSweeps();
    ASSERT_EQ(numbersOf(played), Numbers({0, 1, 2}));
    EXPECT_EQ(played[1].stopTime(), afterNoon(7300));
    EXPECT_EQ(played[1].geoData().latitude, 4800);
    ASSERT_EQ(played[2].size(), 3);
    EXPECT_EQ(played[2].at(0).value, -2);
    EXPECT_TRUE(std::isnan(played[2].at(1).value) && std::isnan(played[2].at(2).value));
    EXPECT_EQ(levels(replay.trace(ZTrace::Maximum)), Numbers({0, -50, -60}));

    // Older recorders wrote no range into the head; a recording of one sweep is played too.
    using Head = QMap<QString, double>;
    for (const Head &head : {Head(), Head{{"StartFrequency", 900}, {"StopFrequency", 1000}}}) {
        ZReplayDevice older("ZHFMarviloxDevice", head, 0, {}, {});
        ZReplayProcessor single(&older, {}, {makeSweep({0, -50, -60})}, nullptr);
        EXPECT_EQ(numbersOf(single.processSweeps()), Numbers({0})) << head.size();
        ZReplayDevice twice("ZHFMarviloxDevice", head, 0, {}, {});
        ZReplayProcessor cut(&twice, {}, {makeSweep({0, -50, -60}), makeSweep({-1, -40}, 1)}, nullptr);
        const QList<ZSweep> both = cut.processSweeps();
        ASSERT_EQ(numbersOf(both), Numbers({0, 1})) << head.size();
        EXPECT_EQ(both[1].first().value, -1) << head.size();
    }
}

// A sweep that lacks its first points, as where the analyser's range was narrowed while the recorder went on, is
// played as a sweep of its own, without a level where it has none: run on in the sweep before, it had begun the traces
// anew and lost every sweep played before it.
TEST(Replay, PlaysASweepThatLacksPointsOfTheOthersAsASweepOfItsOwnAndSaysWhere)
{
    constexpr qint64 Start = 900'000'000;
    constexpr qint64 Step = 25'000'000;
    const QVector<double> first = {-70, -10, -60, -70, -80};
    const QVector<double> second = {-71, -11, -61, -71, -81};
    const double none = std::numeric_limits<double>::quiet_NaN();
    const QString lacking = "1 of the 3 sweeps played lacks points that the others have, at 3 frequencies from %1, as "
                            "where the range of the analyser was narrowed while the recorder went on, or a frequency "
                            "was garbled: nothing was measured there in it.";
    const struct
    {
        const char *name;
        int shortAt;            ///< Where the short sweep is played among the two whole ones.
        qint64 shortStart;      ///< Its first point.
        QVector<double> played; ///< What it is played as.
        QVector<double> maximum;
        QString told;
    } cases[] = {
        {"its first points, last",
         2,
         Start + Step,
         {none, -40, -40, none, none},
         {-70, -10, -40, -70, -80},
         lacking.arg("900 to 1000 MHz")},
        {"its first points, before a whole one",
         1,
         Start + Step,
         {none, -40, -40, none, none},
         {-70, -10, -40, -70, -80},
         lacking.arg("900 to 1000 MHz")},
        {"its last points",
         1,
         Start,
         {-40, -40, none, none, none},
         {-40, -10, -60, -70, -80},
         lacking.arg("950 to 1000 MHz")},
    };
    // NaN is no number equal to itself.
    const auto shown = [](QVector<double> numbers) {
        std::replace_if(
            numbers.begin(), numbers.end(), [](double n) { return std::isnan(n); }, 999.0);
        return numbers;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<ZSweep> sweeps = {makeSweep(first, 0, Start, Step), makeSweep(second, 1, Start, Step)};
        sweeps.insert(c.shortAt, makeSweep({-40, -40}, 0, c.shortStart, Step));
        for (int i = 0; i < sweeps.size(); ++i) {
            sweeps[i].setStartTime(afterNoon(1000 * i));
            sweeps[i].setStopTime(afterNoon(1000 * i + 300));
        }
        ZReplayDevice device("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"StopFrequency", 1000}}, 0, {}, {});
        ZReplayProcessor replay(&device, {}, sweeps, nullptr);
        const QList<ZSweep> played = replay.processSweeps();
        ASSERT_EQ(played.size(), 3);
        EXPECT_EQ(shown(levels(played[c.shortAt])), shown(c.played));
        EXPECT_EQ(levels(played[c.shortAt == 1 ? 2 : 1]), second);
        EXPECT_EQ(levels(replay.trace(ZTrace::Maximum)), c.maximum);
        EXPECT_EQ(replay.missingLevelText(), c.told);
    }
}

TEST(Replay, SavedTracesCarryTheTimesOfTheRecordedSweepsTheyHold)
{
    ZReplayDevice device("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"StopFrequency", 1000}}, 0, {}, {});
    ZReplayProcessor replay(&device, {}, walk(4), nullptr);
    replay.setEnableTraceAverage(true);
    ASSERT_EQ(numbersOf(replay.processSweeps()), Numbers({0, 1, 2, 3}));

    const ZSweep clearWrite = replay.savedTrace(ZTrace::Current);
    EXPECT_EQ(levels(clearWrite), Numbers({-3, -50, -60}));
    EXPECT_EQ(clearWrite.startTime(), afterNoon(3000));
    EXPECT_EQ(clearWrite.stopTime(), afterNoon(3300));
    for (const int held : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::DynamicMaximum, ZTrace::Average}) {
        const ZSweep saved = replay.savedTrace(held);
        EXPECT_EQ(saved.startTime(), afterNoon(0)) << held;
        EXPECT_EQ(saved.stopTime(), afterNoon(3300)) << held;
    }
}

TEST(Replay, KeepsOnlyAsManyPlayedSweepsAsFitTheBuffer)
{
    ZReplayDevice device("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"StopFrequency", 1000}}, 0, {}, {});
    QList<ZSweep> sweeps;
    for (int i = 0; i < 30; ++i)
        sweeps << makeSweep(Numbers(1000, -1.0 * i), i, 900'000'000, 100'000);
    ZReplayProcessor replay(&device, {}, sweeps, nullptr);
    replay.setMaxSweepBufferSize(1);

    const Numbers played = numbersOf(replay.processSweeps());
    ASSERT_EQ(played.size(), 21); // Of 48 000 bytes each.
    EXPECT_EQ(played.last(), 29);
}

TEST(Replay, AnEmptyRecordingDoesNotStartAndTheDeviceBelongsToTheParent)
{
    QObject owner;
    for (QObject *parent : {&owner, static_cast<QObject *>(nullptr)}) {
        auto *replay = new ZReplayProcessor(openRecording("<TrqDataRecording/>").release(), parent, true);
        const QPointer<ZMarviloxDevice> device = replay->device();
        const QSignalSpy started(replay, &ZReplayProcessor::playbackStarted);
        replay->startPlayback();
        EXPECT_TRUE(started.isEmpty());
        EXPECT_FALSE(device->isSweeping());
        EXPECT_EQ(replay->playbackDuration(), -1);
        delete replay;
        EXPECT_EQ(device.isNull(), parent == nullptr);
    }
}

TEST(Replay, TakesTheRangeOfItsProfileFromTheRecordingInWholeHertz)
{
    // Older recorders wrote the range into the device settings too; nullptr leaves an end out.
    const struct
    {
        const char *start;
        const char *stop;
        qint64 begin;
        qint64 end;
    } cases[] = {
        {"2400000000", "2500000000", 2'400'000'000, 2'500'000'000},
        {"900000000", " 4294967296 ", 900'000'000, 4'294'967'296},
        {"2.4 GHz", "many", 0, 0},
        {"99999999999999999999", nullptr, 0, 0},
    };
    for (const auto &c : cases) {
        const auto element = [](const char *tag, const char *text) {
            return text ? QByteArray("<") + tag + ">" + text + "</" + tag + ">" : QByteArray();
        };
        const QByteArray xml = "<TrqDataRecording><DeviceSettings><Class>ZHFV4MarviloxDevice</Class>"
                             + element("StartFrequency", c.start) + element("StopFrequency", c.stop)
                             + "</DeviceSettings></TrqDataRecording>";
        const ZReplayProcessor replay(openRecording(xml).release(), nullptr, true);
        ASSERT_TRUE(replay.profile()) << c.start;
        EXPECT_EQ(replay.profile()->begin().wholeHertz(), c.begin) << c.start;
        EXPECT_EQ(replay.profile()->end().wholeHertz(), c.end) << c.start;
    }
}

TEST(ReplayDevice, AnswersFromTheRecordingAndItsFamily)
{
    const auto document = openRecording(R"(<TrqDataRecording>
        <DocumentSettings><Userdata name="Title">Roof</Userdata></DocumentSettings>
        <DeviceSettings>
            <Class>ZNFMarviloxDevice</Class><Options>0000000000100101</Options>
            <CalibratedFrequencyMax>30000000</CalibratedFrequencyMax><InfoString index="0">NF-1</InfoString>
            <Variable name="StartFrequency">0.05</Variable><Variable name="Sensor">7</Variable>
            <Variable name="AntennaType">2</Variable>
        </DeviceSettings></TrqDataRecording>)");
    ZReplayDevice device(document.get());
    EXPECT_TRUE(device.isDeviceType(Type::Replay) && device.isDeviceType(Type::NF) && !device.isDeviceType(Type::HF));
    EXPECT_EQ(device.measureUnit()->id, ZUnit::Volt);
    EXPECT_EQ(device.features(), 0x25);
    EXPECT_EQ(device.calibratedFrequencyMaximum().wholeHertz(), 30'000'000);
    EXPECT_EQ(device.minimumDeviceFrequency().wholeHertz(), 50);
    EXPECT_EQ(device.maximumDeviceFrequency().wholeHertz(), 30'000'000);
    EXPECT_EQ(device.chipinfo().description, "NF-1");
    EXPECT_EQ(device.recordingMetadata().value("Title"), "Roof");
    EXPECT_EQ(device.cache()->value(SV::Dimension), -1); // Has the id of the other families' "AntennaType".

    const QSignalSpy read(&device, &ZMarviloxDevice::fileReadFinished);
    device.readFile(30);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0][2].toInt(), 10);

    const ZReplayDevice v5("ZV5MarviloxDevice", {}, 0, {}, {});
    EXPECT_EQ(v5.templateClassName(), "ZGenericMarviloxDevice");
    EXPECT_TRUE(v5.isDeviceType(Type::V5));
    EXPECT_EQ(v5.description(), "");
}

TEST(ReplayDevice, CompletesARangeThatTheRecordingGivesByItsEndsOrItsCentre)
{
    const struct
    {
        QMap<QString, double> recorded;
        float start, stop, center, span;
    } cases[] = {
        {{{"StartFrequency", 900}, {"StopFrequency", 1000}}, 900, 1000, 950, 100},
        {{{"CenterFrequency", 2450}, {"SpanFrequency", 100}}, 2400, 2500, 2450, 100},
        // What the recording holds stays, even where it disagrees.
        {{{"StartFrequency", 900}, {"StopFrequency", 1000}, {"SpanFrequency", 20}}, 900, 1000, 950, 20},
        {{{"StartFrequency", 900}}, 900, UnknownVariableValue, UnknownVariableValue, UnknownVariableValue},
        // A value that the analyser did not know is none, and is completed as a missing one: kept, it was a report's
        // empty start, and a centre that a marker found no level at.
        {{{"StartFrequency", -1}, {"StopFrequency", 965}, {"CenterFrequency", 920}, {"SpanFrequency", 90}},
         875,
         965,
         920,
         90},
        {{{"StartFrequency", 875}, {"StopFrequency", 965}, {"CenterFrequency", -1}, {"SpanFrequency", -1}},
         875,
         965,
         920,
         90},
        {{{"StartFrequency", -1}, {"StopFrequency", -1}, {"CenterFrequency", 2450}, {"SpanFrequency", 100}},
         2400,
         2500,
         2450,
         100},
    };
    for (const auto &c : cases) {
        const ZReplayDevice device("ZHFV4MarviloxDevice", c.recorded, 0, {}, {});
        SCOPED_TRACE(testing::PrintToString(c.recorded.toStdMap()));
        EXPECT_EQ(device.cache()->value(SV::StartFrequency), c.start);
        EXPECT_EQ(device.cache()->value(SV::StopFrequency), c.stop);
        EXPECT_EQ(device.cache()->value(SV::CenterFrequency), c.center);
        EXPECT_EQ(device.cache()->value(SV::SpanFrequency), c.span);
    }
}

TEST(ReplayDevice, LockingFreezesTheValues)
{
    ZReplayDevice device("ZHFMarviloxDevice", {{"StartFrequency", 900}}, 0, {}, {});
    QList<float> answers;
    QObject::connect(&device, &ZMarviloxDevice::variableWritten, [&](vid_t, float value) { answers << value; });

    device.setVariable(SV::UsbMeasurementData, 1);
    EXPECT_FALSE(device.isSweeping());
    EXPECT_TRUE(device.hasVariable(SV::SweepTime));
    device.lock();
    device.setVariable(SV::StartFrequency, 100);
    device.setVariable(SV::SweepTime, 50);

    EXPECT_EQ(answers, QList<float>({1, 900, 0}));
    EXPECT_EQ(device.getVariable(SV::SweepTime, 0), -1);
    EXPECT_EQ(device.variables().keys(), QStringList({"StartFrequency", "UsbMeasurementData"}));
}

// So is one of a three-axis sensor, whose sweeps hold the three values of each point.
TEST(Replay, PlaysAThreeAxisSweepThatLacksItsFirstPointAsASweepOfItsOwn)
{
    ScriptedDevice device(Type::NF);
    device.setVariable(SV::Sensor, 1.0F);
    device.setVariable(SV::Dimension, 2.0F);
    LiveRecording live(&device);
    int second = 0;
    QObject::connect(&live.processor, &ZSweepProcessor::rawSweepStarted,
                     [&](ZSweep &sweep) { sweep.setStartTime(afterNoon(1000 * second++)); });
    QObject::connect(&live.processor, &ZSweepProcessor::rawSweepFinished,
                     [&](ZSweep &sweep) { live.recorder.writeSweep(sweep); });
    live.recorder.start();
    live.recorder.pause(true); // The sweeps go in by hand.
    for (int i = 1; i <= 4; ++i)
        device.playAxes(Numbers(5, 3.0 * i), Numbers(5, 4), Numbers(5, 12));
    live.recorder.stop();

    // The third sweep loses its first point, of 900 kHz.
    QByteArray text = readFile("live.tdr");
    const QByteArray third = "<Values count=\"15\" unit=\"15\">9; 4; 12; 9; 4; 12;";
    ASSERT_TRUE(text.contains(third));
    text.replace(third, "<Frequencies count=\"12\">925000; 925000; 925000; 950000; 950000; 950000; 975000; 975000; "
                        "975000; 1000000; 1000000; 1000000; </Frequencies><Values count=\"12\" unit=\"15\">9; 4; 12;");
    ZReplayProcessor replay(openRecording(text).release(), nullptr, true);
    const QList<ZSweep> played = replay.processSweeps();
    ASSERT_EQ(played.size(), 3);
    EXPECT_TRUE(std::isnan(played[2][0].value));
    EXPECT_DOUBLE_EQ(played[2][1].value, std::sqrt(9.0 * 9 + 4 * 4 + 12 * 12));
    const QVector<double> maximum = levels(replay.trace(ZTrace::Maximum));
    ASSERT_EQ(maximum.size(), 5);
    EXPECT_DOUBLE_EQ(maximum[0], 14); // Of the second sweep: 6, 4 and 12.
    EXPECT_DOUBLE_EQ(maximum[1], std::sqrt(9.0 * 9 + 4 * 4 + 12 * 12));
}
