#include "core/processing/zsweepprocessor.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/support/logcapture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextCodec>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

using Numbers = QVector<double>;

namespace {

class SequentialBuffer : public QBuffer
{
public:
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() + QIODevice::bytesAvailable(); }

    QByteArray m_data;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        const QByteArray piece = m_data.left(int(size));
        m_data.remove(0, piece.size());
        std::copy(piece.begin(), piece.end(), data);
        return piece.size();
    }
};

class CountingFile : public QFile
{
public:
    using QFile::QFile;

    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        const qint64 count = QFile::readData(data, size);
        bytesRead += count;
        return count;
    }
};

/// Counts the reads made on another thread than its own.
class WatchedBuffer : public QBuffer
{
public:
    std::atomic<int> foreignReads{0};

protected:
    qint64 readData(char *data, qint64 size) override
    {
        if (QThread::currentThread() != thread())
            ++foreignReads;
        return QBuffer::readData(data, size);
    }
};

QByteArray record(const QList<ZSweep> &sweeps, const QMap<QString, QString> &metadata = {})
{
    QByteArray xml;
    ZTdrDocument document;
    document.setOutputDevice(new QBuffer(&xml));
    document.addMetadata(metadata);
    document.startWriter();
    for (const ZSweep &sweep : sweeps)
        document.writeSweep(sweep);
    document.closeWriter();
    return xml;
}

QByteArray recordingOf(const QByteArray &content)
{
    return "<TrqDataRecording>" + content + "</TrqDataRecording>";
}

QByteArray sweepWithGeoData(const QByteArray &geoData)
{
    return "<Sweep><Frequencies>10</Frequencies><Values>1</Values><GeoData>" + geoData + "</GeoData></Sweep>";
}

/// Reads each sweep twice, as a replay that is played again does: its damage is to count once.
void readEverySweepTwice(ZTdrDocument &document)
{
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < document.sweepCount(); ++i)
            document.sweepAt(i);
    }
}

ZSweep fullSweep()
{
    ZSweep sweep = makeSweep({-87.5, 1234567, 1e-5});
    sweep[1].frequency = ZFrequency(950'000'000.5, ZFrequency::Hz);
    sweep[2].antennaGain = 2.25;
    for (ZMeasurementValue &point : sweep)
        point.unit = ZUnit::VoltPerMetre;
    sweep.setUserData("a < b");

    // 33°52.0452' S, 151°12.8447' E: the logger's four decimals of minutes, some 0.2 m.
    ZGeoData geo = at(-3352.0452, {}).geoData();
    geo.longitude = 15112.8447;
    geo.elevation = 545.5F;
    geo.course = 90;
    geo.speed = 12;
    geo.satellites = 8;
    geo.pressure = 1013.25F;
    geo.tilt = {0.5F, 0, 1};
    geo.compass = {1, 2, 3};
    geo.gyro = {-4, 5, 6};
    sweep.setGeoData(geo);
    return sweep;
}

/// Whole: from memory, at most 10 MiB. Large: the same beyond 10 MiB, which is read as a stream.
enum class Reader { Whole, Stream, Sequential, Large };

std::unique_ptr<ZTdrDocument> readWith(Reader reader, const QByteArray &xml)
{
    constexpr int LargeSize = 10 * 1024 * 1024 + 1;
    if (reader == Reader::Whole)
        return openRecording(xml);
    // A file that ends in zero bytes, as a power cut leaves it, ends in more of them.
    if (reader == Reader::Large)
        return openRecording(xml.leftJustified(std::max(xml.size(), LargeSize), xml.endsWith('\0') ? '\0' : ' '));
    if (reader == Reader::Stream) {
        auto *buffer = new QBuffer;
        buffer->setData(xml);
        return std::make_unique<ZTdrDocument>(buffer);
    }
    auto *pipe = new SequentialBuffer;
    pipe->m_data = xml;
    return std::unique_ptr<ZTdrDocument>(ZTdrDocument::fromXml(pipe, false));
}

class TdrReaders : public testing::TestWithParam<Reader>
{
protected:
    static std::unique_ptr<ZTdrDocument> read(const QByteArray &xml) { return readWith(GetParam(), xml); }
    static bool readsWhole() { return GetParam() == Reader::Whole; }
};

void PrintTo(Reader reader, std::ostream *out)
{
    const char *names[] = {"Whole", "Stream", "Sequential", "Large"};
    *out << names[int(reader)];
}

INSTANTIATE_TEST_SUITE_P(Each, TdrReaders,
                         testing::Values(Reader::Whole, Reader::Stream, Reader::Sequential, Reader::Large),
                         testing::PrintToStringParamName());

/**
 * Everything that a document holds of its recording's head, an entry to a line, for comparing two documents. The
 * suppression mode is left out: without one a recording reads as 0 whole and as 4 in a stream, as it always has.
 */
QStringList headOf(const ZTdrDocument &document)
{
    QStringList lines;
    const QMap<QString, QString> metadata = document.recordingMetadata();
    for (auto it = metadata.begin(); it != metadata.end(); ++it)
        lines << QString("metadata %1: %2").arg(it.key(), it.value());
    const QMap<QString, QString> settings = document.settings();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        lines << QString("setting %1: %2").arg(it.key(), it.value());
    const QMap<QString, double> variables = document.variables();
    for (auto it = variables.begin(); it != variables.end(); ++it)
        lines << QString("variable %1: %2").arg(it.key(), QString::number(it.value()));
    lines << "information: " + document.deviceInformation().join(" | ");
    for (const char *type : {"antenna", "attenuator", "cable", "preamp"})
        lines << QString("calibration %1: %2").arg(QString(type), document.calibration(type).label());
    lines << "profile: " + document.profile();
    lines << "offset: " + QString::number(document.manualCalibrationOffset());
    lines << "started: " + document.recordingStartDate().toString(Qt::ISODate);
    lines << "stopped: " + document.recordingStopDate().toString(Qt::ISODate);
    return lines;
}

/// A head with user entries inside other elements, and settings whose text lies partly in child elements.
QByteArray nestedHead()
{
    return recordingOf(R"(
        <DocumentSettings>
            <Userdata name="Title">Roof</Userdata>
            <Site><Userdata name="Location">North <b>wing</b></Userdata></Site>
            <RecordingStarted>2024-03-01T12:00:00</RecordingStarted>
        </DocumentSettings>
        <DeviceSettings>
            <Class>ZHFMarviloxDevice</Class> <Model>HF-<rev>6065</rev></Model>
            <Variable name="StartFrequency">900</Variable>
        </DeviceSettings>
        <ProcessorSettings>
            <SweepProfile>gsm900</SweepProfile>
            <Tables><CalibrationData type="cable">5 m</CalibrationData></Tables>
            <SuppressionMode>2</SuppressionMode>
        </ProcessorSettings>
        <Sweep>
            <Frequencies count="2">900000000; 950000000; </Frequencies>
            <Values count="2" unit="0">-87.5; -41; </Values>
        </Sweep>
        <DocumentSettings><RecordingStopped>2024-03-01T12:00:01</RecordingStopped></DocumentSettings>)");
}

} // namespace

TEST(SweepFile, HasTheDocumentedForm)
{
    const ScopedLocale german(QLocale::German);
    QBuffer buffer;
    ASSERT_TRUE(fullSweep().serialize(&buffer));
    EXPECT_TRUE(buffer.isOpen());
    EXPECT_EQ(buffer.data().toStdString(), R"(
<Sweep>
    <StartDate>2024-03-01T12:00:00.000</StartDate>
    <StopDate>2024-03-01T12:00:00.300</StopDate>
    <Frequencies count="3">900000000; 950000000.5; 1000000000; </Frequencies>
    <Values count="3" unit="9">-87.5; 1.23457e+06; 1e-05; </Values>
    <AntennaGain count="3">0; 0; 2.25; </AntennaGain>
    <GeoData>
        <GPS_Time>2024-03-01T11:00:00Z</GPS_Time>
        <Latitude>-3352.0452</Latitude>
        <Longitude>15112.8447</Longitude>
        <Elevation>545.5</Elevation>
        <Course>90</Course>
        <Speed>12</Speed>
        <Satellites>8</Satellites>
        <Barometer>1013.25</Barometer>
        <Tilt_XYZ>0.5; 0; 1</Tilt_XYZ>
        <Compass_XYZ>1; 2; 3</Compass_XYZ>
        <Gyro_XYZ>-4; 5; 6</Gyro_XYZ>
    </GeoData>
    <Userdata>a &lt; b</Userdata>
</Sweep>
)");
}

TEST(SweepFile, LoadsASavedTraceOrOneSweepOfARecording)
{
    QFile file("trace.sweep");
    ASSERT_TRUE(fullSweep().serialize(&file));
    file.close();

    const ZSweep loaded(&file, 0);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(levels(loaded), Numbers({-87.5, 1234570, 1e-5}));
    EXPECT_EQ(hertz(loaded), Numbers({900e6, 950'000'000.5, 1e9}));
    EXPECT_EQ(collect(loaded, &ZMeasurementValue::timestamp), Numbers({1, 101, 201}));
    EXPECT_EQ(loaded.userData(), "a < b");
    EXPECT_EQ(loaded.stopTime(), afterNoon(300));
    EXPECT_EQ(loaded.groupId(), 0);
    EXPECT_EQ(loaded.baseLevel(), -500);
    EXPECT_TRUE(loaded.geoData().isEmpty());

    QList<ZSweep> sweeps;
    for (int i = 0; i < 5; ++i)
        sweeps << makeSweep({-10.0 * i, -1}, i);
    QFile recording(writeFile("five.tdr", record(sweeps)));
    const ZSweep fourth(&recording, 3);
    EXPECT_EQ(levels(fourth), Numbers({-30, -1}));
    EXPECT_EQ(hertz(fourth), Numbers({900e6, 950e6}));
    EXPECT_EQ(fourth.startTime(), afterNoon(3000));

    ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
    const ZSweep beyond(&recording, 5);
    EXPECT_TRUE(beyond.isEmpty() && beyond.userData().isEmpty());
    EXPECT_TRUE(recording.isOpen());
}

TEST(SweepFile, ReportsFailures)
{
    QFile missing("no/such.sweep");
    EXPECT_FALSE(fullSweep().serialize(nullptr));
    EXPECT_FALSE(fullSweep().serialize(&missing));
    EXPECT_TRUE(ZSweep(&missing, 0).isEmpty());

    QFile twice(writeFile("twice.sweep", "<Sweep/><Sweep/>"));
    EXPECT_TRUE(ZSweep(&twice, 0).userData().startsWith("can't set xml content: "));

    QFile file("full.sweep");
    const FullDisk full(100);
    EXPECT_FALSE(fullSweep().serialize(&file));
}

TEST(TdrWriter, EachRecordingStandsAloneAndOnlyElevenSweepsAreKept)
{
    QBuffer first;
    QBuffer second;
    ZTdrDocument document;
    document.addMetadata({{"Title", "Roof"}});
    document.setOutputDevice(&first);
    document.startWriter();
    for (int i = 0; i < 20; ++i)
        document.writeSweep(makeSweep({double(i)}));
    document.closeWriter();
    EXPECT_TRUE(document.recordingStopDate().isValid());
    EXPECT_EQ(first.data().count("<Frequencies"), 1);

    document.setOutputDevice(&second);
    document.startWriter();
    EXPECT_FALSE(document.recordingStopDate().isValid());
    document.writeSweep(makeSweep({20}));
    EXPECT_EQ(document.writeSweeps(), 11);
    document.closeWriter();
    document.setOutputDevice(nullptr);

    const auto read = openRecording(second.data());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->recordingMetadata().value("Title"), "Roof");
    ASSERT_EQ(read->sweepCount(), 12);
    EXPECT_EQ(hertz(read->sweepAt(0)), Numbers({900e6}));
    EXPECT_EQ(levels(read->sweepAt(1)), Numbers({10}));
}

TEST(TdrWriter, EndsTheDocumentWhenDestroyedAndDeletesOnlyADeviceWithoutParent)
{
    QObject owner;
    for (QObject *parent : {&owner, static_cast<QObject *>(nullptr)}) {
        QByteArray xml;
        const QPointer<QBuffer> buffer = new QBuffer(&xml, parent);
        {
            ZTdrDocument document;
            ASSERT_TRUE(document.setOutputDevice(buffer));
            document.startWriter();
        }
        EXPECT_TRUE(xml.endsWith("</RecordingStopped>\n    </DocumentSettings>\n</TrqDataRecording>\n"));
        EXPECT_EQ(buffer && buffer->isOpen(), parent != nullptr);
        delete buffer;
    }
}

TEST_P(TdrReaders, ReadBackWhatWasWritten)
{
    ZSweep sameFrequencies = fullSweep() * 2.0;
    sameFrequencies.setGeoData({});
    // The table of the antenna in use edited while the recording goes on: its gains are its own.
    ZSweep otherGains = makeSweep({7, 8, 9}, 0, 900'000'000, 1);
    otherGains[0].antennaGain = 6.5;
    const QByteArray xml = record({fullSweep(), sameFrequencies, makeSweep({1, 2, 3}),
                                   makeSweep({4, 5, 6}, 0, 900'000'000, 1), otherGains, otherGains},
                                  {{"Title", QString("Süd & \x01") + QChar(0xD800) + "west"}});
    EXPECT_EQ(xml.count("<Frequencies"), 4);
    EXPECT_EQ(xml.count("<AntennaGain"), 4);

    const LogCapture log;
    const auto document = read(xml);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->sweepCount(), 6);
    EXPECT_EQ(document->recordingMetadata().keys(), QStringList({"RecordingStarted", "RecordingStopped", "Title"}));
    EXPECT_EQ(document->recordingMetadata().value("Title"), "Süd & \uFFFDwest");
    EXPECT_TRUE(document->recordingStartDate().isValid());
    EXPECT_LE(document->recordingStartDate(), document->recordingStopDate());

    // Only the stop frequency has changed for the last sweep.
    EXPECT_EQ(hertz(document->sweepAt(3)), Numbers({900'000'000, 900'000'001, 900'000'002}));
    for (const int i : {3, 4, 5}) {
        EXPECT_EQ(collect(document->sweepAt(i), &ZMeasurementValue::antennaGain), Numbers({i == 3 ? 0.0 : 6.5, 0, 0}))
            << i;
    }
    const ZSweep second = document->sweepAt(1);
    EXPECT_EQ(levels(second), Numbers({-175, 2469130, 2e-5}));
    EXPECT_EQ(hertz(second), Numbers({900e6, 950'000'000.5, 1e9}));
    EXPECT_EQ(collect(second, &ZMeasurementValue::antennaGain), Numbers({0, 0, 2.25}));
    // The points' time stamps run on from the first sweep's.
    EXPECT_EQ(collect(second, &ZMeasurementValue::timestamp), Numbers({300, 400, 500}));
    EXPECT_TRUE(second.geoData().isEmpty());

    // Unit, times, geo record and user data are all in the text of a sweep file.
    QBuffer original;
    QBuffer copy;
    fullSweep().serialize(&original);
    document->sweepAt(0).serialize(&copy);
    EXPECT_EQ(copy.data(), original.data());

    EXPECT_TRUE(document->sweepAt(-1).isEmpty());
    EXPECT_TRUE(document->sweepAt(6).isEmpty());
    EXPECT_EQ(log.messages(), QStringList());
    // Every name that the writer writes is one that the readers read.
    EXPECT_TRUE(document->readDamage().isEmpty());
}

TEST_P(TdrReaders, TakeSweepTimesForInstantsInTheZoneWhereTheRecordingWasMade)
{
    // Summer time ends in Berlin at 01:00Z on 25 October 2026, when 03:00 becomes 02:00 again.
    const QDateTime halfPastMidnight({2026, 10, 25}, {0, 30}, Qt::UTC);
    const QList<qint64> starts = {0, 1'799'700, 3'600'000, 7'200'000}; // After halfPastMidnight, in ms.
    QByteArray xml;
    {
        const ScopedTimeZone berlin("Europe/Berlin");
        QList<ZSweep> sweeps;
        for (const qint64 start : starts) {
            ZSweep sweep = makeSweep({-1, -2});
            sweep.setStartTime(halfPastMidnight.addMSecs(start).toLocalTime());
            sweep.setStopTime(halfPastMidnight.addMSecs(start + 300).toLocalTime());
            sweeps << sweep;
        }
        xml = record(sweeps);
    }
    EXPECT_EQ(xml.count("<StartDate>2026-10-25T02:30:00.000</StartDate>"), 2);
    EXPECT_TRUE(xml.contains("<StartDate>2026-10-25T02:59:59.700</StartDate>"));
    EXPECT_TRUE(xml.contains(R"(<TimeZone offset="+01:00">Europe/Berlin</TimeZone>)")
                || xml.contains(R"(<TimeZone offset="+02:00">Europe/Berlin</TimeZone>)"));
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        const ScopedTimeZone reading(zone);
        SCOPED_TRACE(zone);
        const auto document = read(xml);
        ASSERT_EQ(document->sweepCount(), starts.size());
        // Backwards, so that a stream reads again from the start.
        for (int i = starts.size() - 1; i >= 0; --i) {
            EXPECT_EQ(document->sweepAt(i).startTime(), halfPastMidnight.addMSecs(starts[i])) << i;
            EXPECT_EQ(document->sweepAt(i).stopTime(), halfPastMidnight.addMSecs(starts[i] + 300)) << i;
        }
    }

    // The head's start and stop in the hour that comes twice: from 02:58 summer time to 02:01 winter time, 63 minutes.
    const QByteArray acrossTheEnd =
        recordingOf(R"(<DocumentSettings><RecordingStarted>2026-10-25T02:58:00</RecordingStarted>
        <TimeZone offset="+02:00">Europe/Berlin</TimeZone></DocumentSettings>
        <Sweep><StartDate>2026-10-25T02:59:00.000</StartDate></Sweep>
        <DocumentSettings><RecordingStopped>2026-10-25T02:01:00</RecordingStopped></DocumentSettings>)");
    for (const char *zone : {"UTC", "Asia/Tokyo", "Europe/Berlin"}) {
        const ScopedTimeZone reading(zone);
        SCOPED_TRACE(zone);
        const auto document = read(acrossTheEnd);
        EXPECT_EQ(document->recordingStartDate(), QDateTime({2026, 10, 25}, {0, 58}, Qt::UTC));
        EXPECT_EQ(document->recordingStopDate(), QDateTime({2026, 10, 25}, {1, 1}, Qt::UTC));
    }

    // A recording without a zone, as an older recorder wrote it, read where it was made: the hour that comes twice
    // goes by the order of the file too, where it would run back an hour. Read in a zone without summer time, and
    // outside that hour, its local times are read as Qt reads them.
    const QByteArray withoutZone =
        recordingOf(R"(<DocumentSettings><RecordingStarted>2026-10-25T02:58:00</RecordingStarted></DocumentSettings>
        <Sweep><StartDate>2026-10-25T01:59:00.000</StartDate></Sweep>
        <Sweep><StartDate>2026-10-25T02:59:00.000</StartDate></Sweep>
        <Sweep><StartDate>2026-10-25T02:01:00.000</StartDate></Sweep>
        <Sweep><StartDate>2026-10-25T03:30:00.000</StartDate></Sweep>
        <Sweep><StartDate>2026-03-29T02:30:00.000</StartDate></Sweep>
        <DocumentSettings><RecordingStopped>2026-10-25T02:01:00</RecordingStopped></DocumentSettings>)");
    {
        const ScopedTimeZone berlin("Europe/Berlin");
        const auto document = read(withoutZone);
        ASSERT_EQ(document->sweepCount(), 5);
        const QDateTime utc[] = {{{2026, 10, 24}, {23, 59}, Qt::UTC},
                                 {{2026, 10, 25}, {0, 59}, Qt::UTC},
                                 {{2026, 10, 25}, {1, 1}, Qt::UTC},
                                 {{2026, 10, 25}, {2, 30}, Qt::UTC},
                                 QDateTime({2026, 3, 29}, {2, 30})};
        for (int i = 4; i >= 0; --i)
            EXPECT_EQ(document->sweepAt(i).startTime(), utc[i]) << i;
        EXPECT_EQ(document->recordingStartDate(), QDateTime({2026, 10, 25}, {0, 58}, Qt::UTC));
        EXPECT_EQ(document->recordingStopDate(), QDateTime({2026, 10, 25}, {1, 1}, Qt::UTC));
        EXPECT_FALSE(document->timeZone().isValid());
    }
    {
        const ScopedTimeZone tokyo("Asia/Tokyo");
        const auto document = read(withoutZone);
        ASSERT_EQ(document->sweepCount(), 5);
        EXPECT_EQ(document->sweepAt(2).startTime(), QDateTime({2026, 10, 24}, {17, 1}, Qt::UTC));
        EXPECT_EQ(document->recordingStopDate(), QDateTime({2026, 10, 24}, {17, 1}, Qt::UTC));
    }

    // A zone that this computer does not know goes by its offset; a recording without a zone is in local time, and
    // so is one whose zone and offset are both unknown, which the reader is told of.
    const struct
    {
        const char *zone;
        const char *startText;
        QDateTime start;
        const char *unread = "";
    } cases[] = {
        {R"(<TimeZone offset="+05:30">Mars/Olympus</TimeZone>)", "2024-03-01T12:00:00.000",
         QDateTime({2024, 3, 1}, {6, 30}, Qt::UTC)},
        {R"(<TimeZone offset="-03:00"/>)", "2024-03-01T12:00:00.000", QDateTime({2024, 3, 1}, {15, 0}, Qt::UTC)},
        {R"(<TimeZone offset="+01:00">Europe/Berlin</TimeZone>)", "2024-07-01T12:00:00.000",
         QDateTime({2024, 7, 1}, {10, 0}, Qt::UTC)},
        {R"(<TimeZone offset="+O9:00">Europe/Berlin</TimeZone>)", "2024-07-01T12:00:00.000",
         QDateTime({2024, 7, 1}, {10, 0}, Qt::UTC)},
        {"", "2024-03-01T12:00:00.000", QDateTime({2024, 3, 1}, {12, 0}, Qt::UTC)},
        {R"(<TimeZone offset="+O9:00">Asia/Tokio</TimeZone>)", "2024-03-01T12:00:00.000",
         QDateTime({2024, 3, 1}, {12, 0}, Qt::UTC), "Asia/Tokio"},
        {R"(<TimeZone>Asia/Tokio</TimeZone>)", "2024-03-01T12:00:00.000", QDateTime({2024, 3, 1}, {12, 0}, Qt::UTC),
         "Asia/Tokio"},
        {R"(<TimeZone offset="nine"/>)", "2024-03-01T12:00:00.000", QDateTime({2024, 3, 1}, {12, 0}, Qt::UTC), "nine"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const auto document = read(
            recordingOf(QByteArray("<DocumentSettings><RecordingStarted>") + c.startText + "</RecordingStarted>"
                        + c.zone + "</DocumentSettings><Sweep><StartDate>" + c.startText + "</StartDate></Sweep>"));
        ASSERT_EQ(document->sweepCount(), 1);
        EXPECT_EQ(document->sweepAt(0).startTime(), c.start);
        EXPECT_EQ(document->recordingStartDate(), c.start);
        EXPECT_EQ(document->unreadTimeZone(), c.unread);
    }
}

TEST_P(TdrReaders, ReadTheHeadAndResolveItsCalibrations)
{
    const QByteArray xml = recordingOf(R"(
        <DocumentSettings><RecordingStarted>2024-03-01T11:00:00Z</RecordingStarted></DocumentSettings>
        <DeviceSettings>
            <Class>ZHFMarviloxDevice</Class> <Other kind="ignored">x</Other>
            <InfoString index="2">third</InfoString>
            <InfoString index="-1">x</InfoString> <InfoString index="2000000000">x</InfoString>
            <InfoString index="0x">x</InfoString> <InfoString index="">x</InfoString>
            <Variable name="StartFrequency"> 9e2 </Variable> <Variable name="Beep">loud</Variable>
        </DeviceSettings>
        <ProcessorSettings>
            <CalibrationData type="antenna">Horn</CalibrationData>
            <CalibrationData type="cable">Horn</CalibrationData>
            <CalibrationManual>-1.5</CalibrationManual> <SweepProfile>
                gsm
            </SweepProfile>
        </ProcessorSettings>)");
    ZTdrDocument::setCalibrationDatabases(
        {{"antenna", {flatTable("Horn", 3), flatTable("Horn", 7), flatTable("Rod", 1)}}});
    ZTdrDocument::setCalibrationDatabases({{"cable", {flatTable("1 m", -1)}}});

    const auto document = read(xml);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->settings(), (QMap<QString, QString>{{"Class", "ZHFMarviloxDevice"}}));
    // An index that is no number is passed over, as one beyond the strings is: read as 0, it named another analyser.
    EXPECT_EQ(document->deviceInformation(), QStringList({"", "", "third"}));
    // A variable that is no number is left out rather than read as 0.
    EXPECT_EQ(document->variables(), (QMap<QString, double>{{"StartFrequency", 900}}));
    EXPECT_EQ(document->unreadVariables(), (QMap<QString, QString>{{"Beep", "loud"}}));
    EXPECT_EQ(document->calibration("antenna").valueAt(ZFrequency(1, ZFrequency::GHz)), 7);
    EXPECT_EQ(document->calibration("cable").label(), "");
    EXPECT_EQ(document->manualCalibrationOffset(), -1.5);
    // White space around the id, as in a file laid out by hand, is none of it.
    EXPECT_EQ(document->profile(), "gsm");
    // Mode 0 would switch the suppression of 10 MHz spurs on for every old file that never had it, whatever its size.
    EXPECT_EQ(document->suppressionMode(), ZSweepProcessor::SuppressionDisabled);
    EXPECT_EQ(document->recordingStartDate().timeSpec(), Qt::UTC);
    EXPECT_FALSE(document->recordingStopDate().isValid());
    EXPECT_EQ(document->sweepCount(), 0);

    document->clear();
    EXPECT_EQ(document->profile(), "");
    EXPECT_EQ(read(xml)->calibration("antenna").label(), "");
}

// Which reader opens a recording depends on its size alone, so it must not change what the head says.
TEST_P(TdrReaders, ReadTheSameHeadFromTheSameRecording)
{
    using Entries = QMap<QString, QString>;
    ZTdrDocument::setCalibrationDatabases({{"cable", {flatTable("5 m", -2)}}});
    const struct
    {
        const char *name;
        QByteArray xml;
        Entries metadata;
        QString deviceClass;
        QString profile;
        int suppressionMode;
    } cases[] = {
        {"entries at any depth, with the text of their children", nestedHead(),
         Entries{{"Title", "Roof"},
                 {"Location", "North wing"},
                 {"RecordingStarted", "2024-03-01T12:00:00"},
                 {"RecordingStopped", "2024-03-01T12:00:01"}},
         "ZHFMarviloxDevice", "gsm900", 2},
        {"no document settings", recordingOf(R"(
            <DeviceSettings><Class>ZNFMarviloxDevice</Class></DeviceSettings>
            <ProcessorSettings><SuppressionMode>4</SuppressionMode></ProcessorSettings>)"),
         Entries{{"RecordingStarted", ""}, {"RecordingStopped", ""}}, "ZNFMarviloxDevice", "", 4},
        {"the times prevail, and the first device and processor settings", recordingOf(R"(
            <DocumentSettings>
                <RecordingStarted>2024-03-01T12:00:00</RecordingStarted> <Userdata name="RecordingStarted">x</Userdata>
                <Userdata name="RecordingStopped">y</Userdata>
            </DocumentSettings>
            <DeviceSettings><Class>ZNFMarviloxDevice</Class></DeviceSettings>
            <ProcessorSettings><SweepProfile>first</SweepProfile><SuppressionMode>1</SuppressionMode></ProcessorSettings>
            <Sweep/>
            <DeviceSettings><Class>ZV5MarviloxDevice</Class></DeviceSettings>
            <ProcessorSettings><SweepProfile>second</SweepProfile><SuppressionMode>3</SuppressionMode></ProcessorSettings>)"),
         Entries{{"RecordingStarted", "2024-03-01T12:00:00"}, {"RecordingStopped", ""}}, "ZNFMarviloxDevice", "first",
         1},
        // As 0, a mode that is no number would switch the suppression of 10 MHz spurs on: it reads as a missing one.
        {"a suppression mode that is no number", recordingOf(R"(
            <DeviceSettings><Class>ZNFMarviloxDevice</Class></DeviceSettings>
            <ProcessorSettings><SuppressionMode>off</SuppressionMode></ProcessorSettings>)"),
         Entries{{"RecordingStarted", ""}, {"RecordingStopped", ""}}, "ZNFMarviloxDevice", "", 4},
        {"a suppression mode of no mode", recordingOf(R"(
            <DeviceSettings><Class>ZNFMarviloxDevice</Class></DeviceSettings>
            <ProcessorSettings><SuppressionMode>7</SuppressionMode></ProcessorSettings>)"),
         Entries{{"RecordingStarted", ""}, {"RecordingStopped", ""}}, "ZNFMarviloxDevice", "", 4},
        {"a suppression mode with white space", recordingOf(R"(
            <DeviceSettings><Class>ZNFMarviloxDevice</Class></DeviceSettings>
            <ProcessorSettings><SuppressionMode> 2 </SuppressionMode></ProcessorSettings>)"),
         Entries{{"RecordingStarted", ""}, {"RecordingStopped", ""}}, "ZNFMarviloxDevice", "", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = read(c.xml);
        ASSERT_TRUE(document) << ZTdrDocument::lastError();
        EXPECT_EQ(document->recordingMetadata(), c.metadata);
        EXPECT_EQ(document->settings().value("Class"), c.deviceClass);
        EXPECT_EQ(document->profile(), c.profile);
        EXPECT_EQ(document->suppressionMode(), c.suppressionMode);
        EXPECT_EQ(document->unreadSuppressionMode(), c.xml.contains(">off<")                 ? "off"
                                                     : c.xml.contains("<SuppressionMode>7<") ? "7"
                                                                                             : "");
        EXPECT_EQ(headOf(*document), headOf(*readWith(Reader::Whole, c.xml)));
    }

    const auto nested = read(nestedHead());
    EXPECT_EQ(nested->settings().value("Model"), "HF-6065");
    EXPECT_EQ(nested->calibration("cable").label(), "5 m");
}

// A time that is no time of day is no sweep time, and the end of a day is the start of the next.
TEST_P(TdrReaders, ReadASweepTimeOnlyWhereItIsAClockTime)
{
    const struct
    {
        const char *text;
        QDateTime time;
    } cases[] = {
        {"2024-03-01T12:00:00.000", QDateTime({2024, 3, 1}, {12, 0})},
        {"2024-12-31T23:59:59.999", QDateTime({2024, 12, 31}, {23, 59, 59, 999})},
        {"2024-02-29T00:00:00.001", QDateTime({2024, 2, 29}, {0, 0, 0, 1})},
        {"2023-02-29T12:00:00.000", QDateTime()},
        {"2024-13-01T12:00:00.000", QDateTime()},
        {"2024-03-01T12:60:00.000", QDateTime()},
        {"2024-03-01T12:00:61.000", QDateTime()},
        {"2024-03-01T24:00:00.000", QDateTime({2024, 3, 2}, {0, 0})},
        {"2024-03-01T24:00:00.001", QDateTime()},
        {"0000-03-01T12:00:00.000", QDateTime()},
        {"2024-03-01 12:00:00.000", QDateTime()},
        {"2024-03-01T12:00:00", QDateTime()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto document = read(recordingOf(QByteArray("<Sweep><StartDate>") + c.text + "</StartDate></Sweep>"));
        ASSERT_EQ(document->sweepCount(), 1);
        EXPECT_EQ(document->sweepAt(0).startTime(), c.time);
        EXPECT_EQ(document->sweepAt(0).startTime().isValid(), c.time.isValid());
    }
}

TEST_P(TdrReaders, KeepEverySweepWhateverElseIsOddInIt)
{
    const LogCapture log;
    const auto document = read(recordingOf(R"(
        <Sweep><Values count="1">1; </Values></Sweep>
        <Sweep>
            <StartDate>2024-03-01T12:00:00</StartDate><StopDate>2024-03-01T12:00:01.000</StopDate>
            <Frequencies count="3">10; 20; 30; </Frequencies><AntennaGain count="1">5</AntennaGain>
            <Values count="3" unit="1">1; ; 4</Values>
            <Unknown><Nested/></Unknown>
            <GeoData><Latitude>1</Latitude><Longitude>1</Longitude><Satellites>300</Satellites>
                <Tilt_XYZ>1; 2</Tilt_XYZ></GeoData>
        </Sweep>)"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->sweepCount(), 2);
    EXPECT_TRUE(document->sweepAt(0).isEmpty());
    EXPECT_TRUE(log.contains("no frequencies defined"));

    const ZSweep odd = document->sweepAt(1);
    ASSERT_EQ(odd.size(), 3);
    EXPECT_TRUE(std::isnan(odd.at(1).value));
    EXPECT_EQ(collect(odd, &ZMeasurementValue::antennaGain), Numbers({5, 0, 0}));
    EXPECT_EQ(collect(odd, &ZMeasurementValue::unit), Numbers({1, 1, 1}));
    EXPECT_FALSE(odd.startTime().isValid());
    EXPECT_EQ(collect(odd, &ZMeasurementValue::timestamp), Numbers({0, 0, 0}));
    EXPECT_EQ(odd.geoData().satellites, 0) << "300 satellites would wrap around to 44";
    EXPECT_EQ(odd.geoData().tilt.x, 0);
}

// A position left out for its damage is told with the recording's damage: without a word, its sweep would be off the
// map as one that the logger had no fix for. A void fix ("nan") and a sweep without a logger are no damage.
TEST_P(TdrReaders, ReadAPositionOnlyWhereBothItsNumbersAre)
{
    // One alone, or one that is no number, would put the place on the equator or the prime meridian.
    const struct
    {
        const char *position;
        double latitude;
        double longitude;
        bool told;
    } cases[] = {
        {"<Latitude>-3352.0452</Latitude><Longitude>15112.3</Longitude>", -3352.0452, 15112.3, false},
        {"<Latitude>-33S2.0452</Latitude><Longitude>15112.3</Longitude>", 0, 0, true},
        {"<Latitude>-3352.0452</Latitude><Longitude></Longitude>", 0, 0, true},
        {"<Latitude>-3352.0452</Latitude>", 0, 0, true},
        {"<Longitude>15112.3</Longitude>", 0, 0, true},
        {"", 0, 0, false},
        {"<Latitude> </Latitude><Longitude></Longitude>", 0, 0, false},
        // Nor is a number that no place has: one not finite, beyond a pole or the antimeridian, or of 60 minutes or
        // more, as a digit garbled in the file gives it.
        {"<Latitude>nan</Latitude><Longitude>nan</Longitude>", 0, 0, false},
        {"<Latitude>nan</Latitude><Longitude>15112.3</Longitude>", 0, 0, false},
        {"<Latitude>-3352.0452</Latitude><Longitude>-inf</Longitude>", 0, 0, true},
        {"<Latitude>-9352.0452</Latitude><Longitude>15112.3</Longitude>", 0, 0, true},
        {"<Latitude>-3352.0452</Latitude><Longitude>18112.3</Longitude>", 0, 0, true},
        {"<Latitude>-3372.0452</Latitude><Longitude>15112.3</Longitude>", 0, 0, true},
        {"<Latitude>-3352.0452</Latitude><Longitude>15160</Longitude>", 0, 0, true},
        {"<Latitude>-3352,0452</Latitude><Longitude>15112.3</Longitude>", 0, 0, true},
        {"<Latitude>9000</Latitude><Longitude>-18000</Longitude>", 9000, -18000, false},
        {"<Latitude>-3359.9999</Latitude><Longitude>17959.9999</Longitude>", -3359.9999, 17959.9999, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        const auto document = read(recordingOf(QByteArray("<Sweep><GeoData><GPS_Time>2024-03-01T12:00:00Z</GPS_Time>")
                                               + c.position + "<Course>90</Course></GeoData></Sweep>"));
        ASSERT_TRUE(document);
        const ZGeoData record = document->sweepAt(0).geoData();
        EXPECT_EQ(record.latitude, c.latitude);
        EXPECT_EQ(record.longitude, c.longitude);
        EXPECT_EQ(record.hasPosition(), c.latitude != 0);
        // What else the record holds stays.
        EXPECT_EQ(record.course, 90);
        EXPECT_TRUE(record.time.isValid());
        EXPECT_EQ(document->readDamage().unreadPositionSweeps, c.told ? 1 : 0);
        EXPECT_EQ(document->readDamageText("walk.tdr").contains("position of 1 sweep was left out"), c.told);
    }

    // Each sweep counts once, however often it is read; a number of the GPS data with a decimal comma is named.
    const auto document = read(recordingOf(
        sweepWithGeoData("<Latitude>4807,038</Latitude><Longitude>1131.000</Longitude>")
        + sweepWithGeoData("<Latitude>4807.038</Latitude><Longitude>1131.000</Longitude><Speed>2,5</Speed>")
        + sweepWithGeoData("<Latitude>4807.038</Latitude><Longitude>1131.0O0</Longitude>")
        + sweepWithGeoData("<Latitude>4807.038</Latitude><Longitude>1131.000</Longitude><Speed>2.5</Speed>")));
    ASSERT_TRUE(document);
    readEverySweepTwice(*document);
    EXPECT_EQ(document->readDamage().unreadPositionSweeps, 2);
    EXPECT_EQ(document->readDamage().geoDataWrittenWithCommas, 2);
    EXPECT_EQ(document->readDamageText("walk.tdr"),
              "The recording walk.tdr is damaged: the positions of 2 sweeps were left out, as their latitude or "
              "longitude is missing, no number or no place; the GPS data of 2 sweeps is written with a decimal comma "
              "(\"4807,038\"), where a recording has a decimal point, and was not read.");
    EXPECT_TRUE(document->sweepAt(3).geoData().hasPosition());
}

// A reading of the logger with a garbled digit would show as 0, a heading of north or no air pressure, without a word:
// it is told with the recording's damage, by its name and text. "nan", a reading that the logger had not, is none.
TEST_P(TdrReaders, TellAGarbledReadingOfTheLogger)
{
    const struct
    {
        const char *element;
        const char *told;
    } cases[] = {
        {"<Barometer>1013.25</Barometer><Speed>2.5</Speed><Satellites>8</Satellites>", nullptr},
        {"<Barometer>nan</Barometer><Course> NaN </Course><Elevation>nan</Elevation><Speed></Speed>", nullptr},
        {"<Tilt_XYZ>0.5; 0; 1</Tilt_XYZ><Compass_XYZ>nan; nan; nan</Compass_XYZ><Gyro_XYZ>nan</Gyro_XYZ>", nullptr},
        {"<Barometer>1O13.25</Barometer>", "Barometer \"1O13.25\""},
        {"<Speed>2.5</Speed><Course>9O</Course><Speed>x</Speed>", "Course \"9O\""},
        {"<Speed>inf</Speed>", "Speed \"inf\""},
        {"<Elevation>545.5 m</Elevation>", "Elevation \"545.5 m\""},
        {"<Satellites>8.5</Satellites>", "Satellites \"8.5\""},
        {"<Satellites>-1</Satellites>", "Satellites \"-1\""},
        {"<Satellites>300</Satellites>", "Satellites \"300\""},
        {"<Satellites> 255 </Satellites>", nullptr},
        {"<Compass_XYZ>12; x; 40</Compass_XYZ>", "Compass_XYZ \"12; x; 40\""},
        {"<Tilt_XYZ>1; 2</Tilt_XYZ>", "Tilt_XYZ \"1; 2\""},
        {"<Barometer>\n 1013.2.5\n </Barometer>", "Barometer \"1013.2.5\""},
        {"<Barometer>10132500000000000000000000000000000000x</Barometer>",
         "Barometer \"10132500000000000000000000000000\u2026\""},
        // Told by rules of their own: a decimal comma, and a position that is no place.
        {"<Barometer>1013,25</Barometer>", nullptr},
        {"<Latitude>48O7.038</Latitude>", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        const auto document = read(recordingOf(
            sweepWithGeoData(QByteArray("<Latitude>4807.038</Latitude><Longitude>1131.000</Longitude>") + c.element)));
        ASSERT_TRUE(document);
        document->sweepAt(0);
        EXPECT_EQ(document->readDamage().geoDataUnreadSweeps, c.told ? 1 : 0);
        const QString text = document->readDamageText("walk.tdr");
        if (c.told) {
            EXPECT_TRUE(text.contains(QStringLiteral("the GPS data of 1 sweep holds a reading that is no number "
                                                     "(%1), and it was not read")
                                          .arg(QString::fromUtf8(c.told))))
                << text.toStdString();
        } else {
            EXPECT_FALSE(text.contains("is no number (")) << text.toStdString();
        }
    }

    // Each sweep counts once, and the first garbled reading is named; its text is no place of the sentence.
    const auto document =
        read(recordingOf(sweepWithGeoData("<Speed>2.5</Speed>") + sweepWithGeoData("<Speed>%1</Speed>")
                         + sweepWithGeoData("<Barometer>1O13</Barometer><Speed>x</Speed>")));
    ASSERT_TRUE(document);
    readEverySweepTwice(*document);
    EXPECT_EQ(document->readDamage().geoDataUnreadSweeps, 2);
    EXPECT_EQ(document->readDamageText("walk.tdr"),
              "The recording walk.tdr is damaged: the GPS data of 2 sweeps holds readings that are no number (the "
              "first: Speed \"%1\"), and they were not read.");
}

// A fix without an altitude would come back as one at 0 m, or at the altitude that the logger kept from an earlier fix.
TEST_P(TdrReaders, KeepAnAltitudeOnlyWhereItIsANumber)
{
    const struct
    {
        const char *element;
        bool hasElevation;
        float elevation;
    } cases[] = {
        {"<Elevation>545.5</Elevation>", true, 545.5F}, {"<Elevation>0</Elevation>", true, 0},
        {"<Elevation>nan</Elevation>", false, 0},       {"<Elevation>54,5</Elevation>", false, 0},
        {"<Elevation></Elevation>", false, 0},          {"", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        const auto document = read(recordingOf(QByteArray("<Sweep><GeoData><Latitude>-3352.0452</Latitude>"
                                                          "<Longitude>15112.3</Longitude>")
                                               + c.element + "</GeoData></Sweep>"));
        ASSERT_TRUE(document);
        const ZGeoData record = document->sweepAt(0).geoData();
        EXPECT_EQ(record.hasElevation, c.hasElevation);
        EXPECT_EQ(record.elevation, c.elevation);
    }

    // As recorded: the altitude that a fix lacks is written as none.
    ZSweep withoutAltitude = fullSweep();
    ZGeoData geo = withoutAltitude.geoData();
    geo.hasElevation = false;
    withoutAltitude.setGeoData(geo);
    const QByteArray recorded = record({fullSweep(), withoutAltitude});
    EXPECT_TRUE(recorded.contains("<Elevation>nan</Elevation>"));
    const auto document = read(recorded);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->sweepAt(0).geoData().hasElevation);
    EXPECT_EQ(document->sweepAt(0).geoData().elevation, 545.5F);
    EXPECT_FALSE(document->sweepAt(1).geoData().hasElevation);
}

// A vector of the logger's sensors with an item that is no number read that item as 0, and the map's description gave
// another compass heading.
TEST_P(TdrReaders, ReadASensorsVectorOnlyWhereEachOfItsItemsIsANumber)
{
    const struct
    {
        const char *compass;
        ZGeoData::Vector read;
    } cases[] = {
        {"12; -3.5; 40", {12, -3.5F, 40}},
        {" 12 ;-3.5 ; 40 ", {12, -3.5F, 40}},
        {"12; x; 40", {}},
        {"12; nan; 40", {}},
        {"12; -3,5; 40", {}},
        {"12; -3.5", {}},
        {"12; -3.5; 40; 1", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.compass);
        const auto document = read(recordingOf(QByteArray("<Sweep><GeoData><Latitude>-3352.0452</Latitude>"
                                                          "<Longitude>15112.3</Longitude><Tilt_XYZ>1; 2; 3</Tilt_XYZ>"
                                                          "<Compass_XYZ>")
                                               + c.compass + "</Compass_XYZ></GeoData></Sweep>"));
        ASSERT_TRUE(document);
        const ZGeoData record = document->sweepAt(0).geoData();
        EXPECT_EQ(record.compass, c.read);
        EXPECT_EQ(record.tilt, (ZGeoData::Vector{1, 2, 3}));
    }
}

// A fix's time with a digit lost was read as another time, which labels the map and the export with it.
TEST_P(TdrReaders, ReadAFixsTimeOnlyInTheShapeOfADateAndTime)
{
    const QDateTime written(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
    const struct
    {
        const char *time;
        QDateTime read;
    } cases[] = {
        {"2026-03-14T09:26:53Z", written}, {" 2026-03-14T09:26:53Z\n", written}, {"2026-03-14T10:26:53+01:00", written},
        {"2026-03-14 09:26:53Z", written}, {"2026-03-14t09:26:53z", written},    {"2026-03-14T09:26:5Z", {}},
        {"2026-03-14T0926:53Z", {}},       {"2026-03-14  09:26:53Z", {}},        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time);
        const auto document = read(recordingOf(QByteArray("<Sweep><GeoData><GPS_Time>") + c.time
                                               + "</GPS_Time><Latitude>-3352.0452</Latitude>"
                                                 "<Longitude>15112.3</Longitude></GeoData></Sweep>"));
        ASSERT_TRUE(document);
        const QDateTime read = document->sweepAt(0).geoData().time;
        EXPECT_EQ(read.isValid(), c.read.isValid());
        if (c.read.isValid()) {
            EXPECT_EQ(read.toMSecsSinceEpoch(), c.read.toMSecsSinceEpoch());
        }
    }
}

namespace {

/// The levels of each sweep, "nan" for a level that is no number.
QStringList levelTexts(ZTdrDocument &document)
{
    QStringList sweeps;
    for (int i = 0; i < document.sweepCount(); ++i) {
        QStringList levels;
        for (const ZMeasurementValue &point : document.sweepAt(i))
            levels << (std::isnan(point.value) ? QStringLiteral("nan") : QString::number(point.value));
        sweeps << levels.join(' ');
    }
    return sweeps;
}

/// The sweep element around @p content.
QByteArray sweepOf(const QByteArray &content)
{
    return "<Sweep>" + content + "</Sweep>";
}

/// Three frequencies in force, and a first sweep that brings them with its levels 1, 2 and 3.
std::pair<QByteArray, QByteArray> frequenciesAndFirstSweep()
{
    const QByteArray three = R"(<Frequencies count="3">10; 20; 30; </Frequencies>)";
    return {three, sweepOf(three + R"(<Values count="3">1; 2; 3; </Values>)")};
}

} // namespace

// A level read at the wrong frequency, or read as 0 dBm where it is no number, is a wrong figure that nobody sees.
TEST_P(TdrReaders, PairNoLevelWithTheWrongFrequencyAndCountWhatTheyDrop)
{
    const auto [three, first] = frequenciesAndFirstSweep();
    const struct
    {
        const char *what;
        QByteArray sweeps;
        QStringList levels; // Of each sweep.
        int leftOut;
        int cutShort;
        int unreadable;
        int unknownUnit = 0;
        int gainsUnread = 0;
        int frequenciesUnread = 0;
    } cases[] = {
        {"whole", first, {"1 2 3"}, 0, 0, 0},
        {"white space around the items",
         sweepOf(three + R"(<Values count="3"> -86 ; -40.5 ;-89.25</Values>)"),
         {"-86 -40.5 -89.25"},
         0,
         0,
         0},
        {"items that are no number",
         sweepOf(three + R"(<Values count="3">-8x.5; abc;3; </Values>)"),
         {"nan nan 3"},
         0,
         0,
         2},
        {"written as no number", sweepOf(three + R"(<Values count="3">nan; 2; 3; </Values>)"), {"nan 2 3"}, 0, 0, 0},
        {"cut at its end", first + sweepOf(R"(<Values count="2">4; 5; </Values>)"), {"1 2 3", "4 5"}, 0, 1, 0},
        {"levels short of their count",
         first + sweepOf(R"(<Values count="3">7; 8; </Values>)"),
         {"1 2 3", ""},
         1,
         0,
         0},
        {"a count that is no number",
         first + sweepOf(R"(<Values count="x">7; 8; 9; </Values>)"),
         {"1 2 3", ""},
         1,
         0,
         0},
        {"more levels than frequencies",
         first + sweepOf(R"(<Values count="4">1; 2; 3; 4; </Values>)"),
         {"1 2 3", ""},
         1,
         0,
         0},
        {"frequencies short of their count",
         sweepOf(R"(<Frequencies count="4">10; 20; 30; </Frequencies><Values count="3">1; 2; 3; </Values>)")
             + sweepOf(R"(<Values count="3">4; 5; 6; </Values>)") + first,
         {"", "", "1 2 3"},
         0,
         0,
         0,
         0,
         0,
         2},
        {"a frequency that is no number",
         sweepOf(R"(<Frequencies count="3">10; 2O; 30; </Frequencies><Values count="3">1; 2; 3; </Values>)"),
         {""},
         0,
         0,
         0,
         0,
         0,
         1},
        {"a frequency beyond any number",
         sweepOf(R"(<Frequencies count="3">10; inf; 30; </Frequencies><Values count="3">1; 2; 3; </Values>)"),
         {""},
         0,
         0,
         0,
         0,
         0,
         1},
        {"a gain beyond any number",
         sweepOf(three + R"(<AntennaGain count="3">1; -inf; 2; </AntennaGain><Values count="3">1; 2; 3; </Values>)"),
         {""},
         0,
         0,
         0,
         0,
         1},
        {"a gain that is no number, and the sweeps that go by it",
         sweepOf(three + R"(<AntennaGain count="3">1; 2,5; 2; </AntennaGain><Values count="3">1; 2; 3; </Values>)")
             + sweepOf(R"(<Values count="3">4; 5; 6; </Values>)")
             + sweepOf(R"(<AntennaGain count="3">1; 2; 3; </AntennaGain><Values count="3">7; 8; 9; </Values>)"),
         {"", "", "7 8 9"},
         0,
         0,
         0,
         0,
         2},
        {"gains and frequencies both damaged, which is told by the frequencies",
         sweepOf(R"(<Frequencies count="3">10; 2O; 30; </Frequencies><AntennaGain count="3">1; x; 2; </AntennaGain>)"
                 R"(<Values count="3">1; 2; 3; </Values>)"),
         {""},
         0,
         0,
         0,
         0,
         0,
         1},
        {"levels beyond any number, which are no levels",
         sweepOf(three + R"(<Values count="3">inf; -inf; 3; </Values>)"),
         {"inf -inf 3"},
         0,
         0,
         0},
        {"gains short of their count",
         sweepOf(three + R"(<AntennaGain count="3">1; 2; </AntennaGain><Values count="3">1; 2; 3; </Values>)"),
         {""},
         0,
         0,
         0,
         0,
         1},
        {"no frequencies", sweepOf(R"(<Values count="1">1; </Values>)") + first, {"", "1 2 3"}, 1, 0, 0},
        // Levels in a unit that is not known would be shown and rated as no levels at all, or in dBm.
        {"a unit that is no number",
         first + sweepOf(R"(<Values count="3" unit="V/m">4; 5; 6; </Values>)"),
         {"1 2 3", ""},
         0,
         0,
         0,
         1},
        {"a unit that is not known",
         first + sweepOf(R"(<Values count="3" unit="42">4; 5; 6; </Values>)"),
         {"1 2 3", ""},
         0,
         0,
         0,
         1},
        {"an empty unit",
         first + sweepOf(R"(<Values count="3" unit="">4; 5; 6; </Values>)"),
         {"1 2 3", ""},
         0,
         0,
         0,
         1},
        {"a unit of the table",
         first + sweepOf(R"(<Values count="3" unit="9">4; 5; 6; </Values>)"),
         {"1 2 3", "4 5 6"},
         0,
         0,
         0},
    };
    for (const auto &c : cases) {
        const auto document = read(recordingOf(c.sweeps));
        ASSERT_TRUE(document) << c.what;
        EXPECT_EQ(levelTexts(*document), c.levels) << c.what;
        // Read again from the start: each sweep still counts once.
        levelTexts(*document);
        const ZTdrDocument::ReadDamage damage = document->readDamage();
        EXPECT_EQ(damage.leftOutSweeps, c.leftOut) << c.what;
        EXPECT_EQ(damage.shortSweeps, c.cutShort) << c.what;
        EXPECT_EQ(damage.unreadableItems, c.unreadable) << c.what;
        EXPECT_EQ(damage.unknownUnitSweeps, c.unknownUnit) << c.what;
        EXPECT_EQ(damage.gainsUnreadSweeps, c.gainsUnread) << c.what;
        EXPECT_EQ(damage.frequenciesUnreadSweeps, c.frequenciesUnread) << c.what;
        EXPECT_EQ(document->readDamageText("x.tdr").isEmpty(), damage.isEmpty()) << c.what;
    }

    const auto document = read(recordingOf(first + sweepOf(R"(<Values count="2">4; abc; </Values>)")
                                           + sweepOf(R"(<Values count="4">1; 2; 3; 4; </Values>)")
                                           + sweepOf(R"(<Values count="3" unit="-1">1; 2; 3; </Values>)")
                                           + sweepOf(R"(<AntennaGain count="3">1; 2; </AntennaGain>)"
                                                     R"(<Values count="3">1; 2; 3; </Values>)")
                                           + sweepOf(R"(<Frequencies count="3">10; 20 MHz; 30; </Frequencies>)"
                                                     R"(<Values count="3">1; 2; 3; </Values>)")));
    levelTexts(*document);
    // A frequency that cannot be read is told as such, where the levels beside it are whole.
    EXPECT_EQ(document->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: 1 sweep whose levels do not fit its frequencies was left out; "
              "1 sweep cut short was read over the points it has; 1 level that is no number was read as no level; "
              "1 sweep whose levels are in no known unit was left out; 1 sweep whose frequencies could not be read "
              "was left out; 1 sweep whose antenna gains could not be read was left out.");
}

// Recorders write the gains with the frequencies. Frequencies written without them, as by another program or where a
// line was deleted, were paired with the gains of the list before by their places: 25 MHz had the gain of 30 MHz.
TEST_P(TdrReaders, GiveFrequenciesWrittenWithoutTheirGainsNoGainOfAnotherList)
{
    const QByteArray three = R"(<Frequencies count="3">10; 20; 30; </Frequencies>)";
    const QByteArray five = R"(<Frequencies count="5">10; 15; 20; 25; 30; </Frequencies>)";
    const QByteArray fiveLevels = R"(<Values count="5">1; 2; 3; 4; 5; </Values>)";
    const QByteArray threeLevels = R"(<Values count="3">1; 2; 3; </Values>)";
    const auto gains = [](const QByteArray &items, int count) {
        return "<AntennaGain count=\"" + QByteArray::number(count) + "\">" + items + "</AntennaGain>";
    };
    const struct
    {
        const char *what;
        QByteArray sweeps;
        QStringList gains; // Of each sweep.
        int gainsMissing;
    } cases[] = {
        {"frequencies without gains, and a sweep that goes by them",
         sweepOf(three + gains("0; 0; 10; ", 3) + threeLevels) + sweepOf(five + fiveLevels) + sweepOf(fiveLevels)
             + sweepOf(five + gains("1; 1; 1; 1; 1; ", 5) + fiveLevels),
         {"0 0 10", "0 0 0 0 0", "0 0 0 0 0", "1 1 1 1 1"},
         2},
        {"frequencies without gains after gains of 0 dB, which are none",
         sweepOf(three + gains("0; 0; 0; ", 3) + threeLevels) + sweepOf(five + fiveLevels),
         {"0 0 0", "0 0 0 0 0"},
         0},
        {"frequencies without gains after gains that could not be read",
         sweepOf(three + gains("0; x; 10; ", 3) + threeLevels) + sweepOf(five + fiveLevels),
         {"", "0 0 0 0 0"},
         1},
    };
    for (const auto &c : cases) {
        const auto document = read(recordingOf(c.sweeps));
        ASSERT_TRUE(document) << c.what;
        QStringList read;
        for (int i = 0; i < document->sweepCount(); ++i) {
            QStringList sweepGains;
            for (const double gain : collect(document->sweepAt(i), &ZMeasurementValue::antennaGain))
                sweepGains << QString::number(gain);
            read << sweepGains.join(' ');
        }
        EXPECT_EQ(read, c.gains) << c.what;
        EXPECT_EQ(document->readDamage().gainsMissingSweeps, c.gainsMissing) << c.what;
    }
    const auto document = read(recordingOf(cases[0].sweeps));
    for (int i = 0; i < document->sweepCount(); ++i)
        document->sweepAt(i);
    EXPECT_EQ(document->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: 2 sweeps go by frequencies written without their antenna gains, "
              "where the sweeps before hold gains, and were read without gains.");
}

namespace {

/// Each sweep of @p document as a sweep file holds it, with the points' time stamps.
QStringList sweepsOf(ZTdrDocument &document)
{
    QStringList sweeps;
    for (int i = 0; i < document.sweepCount(); ++i) {
        QBuffer text;
        document.sweepAt(i).serialize(&text);
        QStringList stamps;
        for (const double stamp : collect(document.sweepAt(i), &ZMeasurementValue::timestamp))
            stamps << QString::number(stamp);
        sweeps << QString::fromUtf8(text.data()) + "stamps " + stamps.join(' ');
    }
    return sweeps;
}

/// @p xml with one to three bytes, as @p round goes, changed to bytes of @p alphabet.
QByteArray damaged(QByteArray xml, const QByteArray &alphabet, QRandomGenerator &random, int round)
{
    for (int faults = 1 + round % 3; faults > 0; --faults)
        xml[random.bounded(xml.size())] = alphabet[random.bounded(alphabet.size())];
    return xml;
}

} // namespace

// Which reader opens a recording depends on its size alone, so it must not change the sweeps either.
// A recording made or mended by hand can hold a name with a slip, which reads as if what it names were missing: a
// sweep, a stop, a list in force, or the unit of levels in V/m, which would then be read as dBm.
// A list saved by a spreadsheet of another language reads as no number; its reader is to learn why.
// "No number" would leave the reader to find what of "-91,6" or of "-91.6 -87.0" is none.
TEST_P(TdrReaders, TellWhereAListIsWrittenWithCommasOrBlanks)
{
    const auto [three, first] = frequenciesAndFirstSweep();
    const struct
    {
        const char *what;
        QByteArray sweeps;
        int withCommas;
        int withBlanks;
    } cases[] = {
        {"decimal commas", first + sweepOf(R"(<Values count="3">-91,6; -87,25; 3; </Values>)"), 1, 0},
        {"commas between the items", sweepOf(three + R"(<Values count="3">-91.6, -87.0, -86.5</Values>)"), 1, 0},
        {"frequencies with commas between them, by which two sweeps go",
         sweepOf(R"(<Frequencies count="3">10, 20, 30</Frequencies><Values count="3">1; 2; 3; </Values>)")
             + sweepOf(R"(<Values count="3">4; 5; 6; </Values>)") + first,
         2, 0},
        {"gains with a decimal comma",
         sweepOf(three
                 + R"(<AntennaGain count="3">1; 2,5; 2; </AntennaGain>)"
                   R"(<Values count="3">1; 2; 3; </Values>)"),
         1, 0},
        {"blanks between the items", first + sweepOf(R"(<Values count="3">-91.6 -87.0 -86.5</Values>)"), 0, 1},
        {"a number to a line", first + sweepOf("<Values count=\"3\">\n-91.6\n\t-87.0\r\n-86.5\n</Values>"), 0, 1},
        {"one semicolon lost", first + sweepOf(R"(<Values count="3">-91.6; -87.0 -86.5; </Values>)"), 0, 1},
        {"frequencies with blanks between them, by which two sweeps go",
         sweepOf(R"(<Frequencies count="3">10 20 30</Frequencies><Values count="3">1; 2; 3; </Values>)")
             + sweepOf(R"(<Values count="3">4; 5; 6; </Values>)") + first,
         0, 2},
        // Other damage is told as before, without a word of commas or blanks.
        {"no number", first + sweepOf(R"(<Values count="3">-8x.5; abc; 1,2,x; </Values>)"), 0, 0},
        {"a word beside a number", first + sweepOf(R"(<Values count="3">4; 5 dBm; 6; </Values>)"), 0, 0},
        {"a comma beside a number", first + sweepOf(R"(<Values count="3">4; 5,; 6; </Values>)"), 1, 0},
        {"short", first + sweepOf(R"(<Values count="3">4; 5; </Values>)"), 0, 0},
    };
    for (const auto &c : cases) {
        const auto document = read(recordingOf(c.sweeps));
        ASSERT_TRUE(document) << c.what;
        levelTexts(*document);
        levelTexts(*document);
        EXPECT_EQ(document->readDamage().sweepsWrittenWithCommas, c.withCommas) << c.what;
        EXPECT_EQ(document->readDamage().sweepsWrittenWithBlanks, c.withBlanks) << c.what;
        const QString text = document->readDamageText("x.tdr");
        EXPECT_EQ(text.contains("written with commas"), c.withCommas > 0) << c.what;
        EXPECT_EQ(text.contains("have blanks between their numbers"), c.withBlanks > 0) << c.what;
    }

    const auto document = read(recordingOf(first + sweepOf(R"(<Values count="3">-91,6; -87,25; 3; </Values>)")));
    levelTexts(*document);
    EXPECT_EQ(document->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: 2 levels that are no number were read as no level; the lists of 1 "
              "sweep are written with commas (\"-91,6\", or \"-91.6, -87.0\"), where a recording has a decimal point "
              "and a semicolon between items.");
    const auto blanks = read(recordingOf(first + sweepOf(R"(<Values count="3">-91.6 -87.0 -86.5</Values>)")));
    levelTexts(*blanks);
    EXPECT_EQ(blanks->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: 1 sweep whose levels do not fit its frequencies was left out; the "
              "lists of 1 sweep have blanks between their numbers (\"-91.6 -87.0\"), where a recording has a semicolon "
              "between items.");
}

// Where the end of one sweep and the start of the next were lost, the two read as one, and the second's levels, a burst
// among them, would be gone without a word.
TEST_P(TdrReaders, TellASweepThatHoldsAnElementOfItsOwnTwice)
{
    const auto [three, first] = frequenciesAndFirstSweep();
    const QByteArray start =
        "<StartDate>2024-03-01T12:00:01.000</StartDate><StopDate>2024-03-01T12:00:02.000</StopDate>";
    const QByteArray next =
        "<StartDate>2024-03-01T12:00:03.000</StartDate><StopDate>2024-03-01T12:00:04.000</StopDate>";
    const struct
    {
        const char *what;
        QByteArray sweeps;
        QStringList levels; // Of each sweep.
        const char *twice;  // The first child told, or none.
    } cases[] = {
        {"two sweeps joined",
         first
             + sweepOf(start + R"(<Values count="3">4; 5; 6; </Values>)" + next
                       + R"(<Values count="3">4; -20; 6; </Values>)"),
         {"1 2 3", "4 5 6"},
         "StartDate"},
        {"levels twice",
         first + sweepOf(R"(<Values count="3">4; 5; 6; </Values><Values count="3">7; 8; 9; </Values>)"),
         {"1 2 3", "4 5 6"},
         "Values"},
        {"frequencies twice",
         sweepOf(three
                 + R"(<Frequencies count="3">40; 50; 60; </Frequencies>)"
                   R"(<Values count="3">1; 2; 3; </Values>)"),
         {"1 2 3"},
         "Frequencies"},
        {"a note twice",
         sweepOf(three
                 + R"(<Values count="3">1; 2; 3; </Values><Userdata>a</Userdata>)"
                   R"(<Userdata>b</Userdata>)"),
         {"1 2 3"},
         "Userdata"},
        // A sweep inside another is one of its own, and a reading of the logger twice is the logger's.
        {"a sweep inside another",
         sweepOf(three + R"(<Values count="3">1; 2; 3; </Values>)" + sweepOf(R"(<Values count="3">4; 5; 6; </Values>)")
                 + sweepOf(R"(<Values count="3">7; 8; 9; </Values>)")),
         {"1 2 3", "4 5 6", "7 8 9"},
         nullptr},
        {"a reading of the logger twice",
         sweepOf(three + R"(<Values count="3">1; 2; 3; </Values><GeoData><Speed>1</Speed><Speed>2</Speed></GeoData>)"),
         {"1 2 3"},
         nullptr},
        {"unknown elements twice",
         sweepOf(three + R"(<Values count="3">1; 2; 3; </Values><Note/><Note/>)"),
         {"1 2 3"},
         nullptr},
    };
    for (const auto &c : cases) {
        const auto document = read(recordingOf(c.sweeps));
        ASSERT_TRUE(document) << c.what;
        EXPECT_EQ(levelTexts(*document), c.levels) << c.what;
        levelTexts(*document);
        const ZTdrDocument::ReadDamage damage = document->readDamage();
        EXPECT_EQ(damage.sweepsWithChildTwice, c.twice ? 1 : 0) << c.what;
        EXPECT_EQ(damage.firstChildTwice, QString(c.twice)) << c.what;
        EXPECT_EQ(damage.isEmpty(), !c.twice) << c.what;
    }
    const auto document = read(recordingOf(first + sweepOf(start + start + R"(<Values count="3">4; 5; 6; </Values>)")));
    levelTexts(*document);
    EXPECT_EQ(document->sweepAt(1).startTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 1)));
    EXPECT_EQ(document->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: 1 sweep holds its <StartDate> twice, as where the end of a sweep and "
              "the start of the next were lost between them: the first was read, and the other left out with what it "
              "holds.");

    // Each sweep counts once, and the first is named.
    const auto two =
        read(recordingOf(first + sweepOf(R"(<Values count="3">4; 5; 6; </Values><GeoData/><GeoData/>)")
                         + sweepOf(R"(<Values count="3">4; 5; 6; </Values><Values count="3">7; 8; 9; </Values>)")));
    readEverySweepTwice(*two);
    readEverySweepTwice(*two);
    EXPECT_EQ(two->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: 2 sweeps hold an element of their own twice (the first: <GeoData>), "
              "as where the end of a sweep and the start of the next were lost between them: the first of each was "
              "read, and the other left out with what it holds.");
}

TEST_P(TdrReaders, TellANameWithASlipWhereTheFormatHasAnother)
{
    const auto [three, first] = frequenciesAndFirstSweep();
    const struct
    {
        const char *what;
        QByteArray content;
        QStringList levels; // Of each sweep.
        QStringList
            misnamed; // Each as "<parent> name: nearest", an attribute's name after an '@', "+" for sweeps in it.
    } cases[] = {
        {"a sweep",
         first + R"(<Swepe><Values count="3">4; 5; 6; </Values></Swepe>)",
         {"1 2 3"},
         {"<TrqDataRecording> Swepe: Sweep"}},
        // The sweeps inside it are read, each of its own.
        {"sweeps wrapped in an element of a name near a sweep's",
         "<Sweeps>" + first + sweepOf(R"(<Values count="3">4; 5; 6; </Values>)") + "</Sweeps>",
         {"1 2 3", "4 5 6"},
         {"<TrqDataRecording> Sweeps: Sweep +"}},
        {"a sweep in small letters",
         first + R"(<sweep><Values count="3">4; 5; 6; </Values></sweep>)",
         {"1 2 3"},
         {"<TrqDataRecording> sweep: Sweep"}},
        {"the stop of the recording",
         "<DocumentSettings><RecordingStoped>2024-03-01T12:00:01</RecordingStoped></DocumentSettings>" + first,
         {"1 2 3"},
         {"<DocumentSettings> RecordingStoped: RecordingStopped"}},
        {"a section of the head",
         "<DeviceSetings><Class>ZHFMarviloxDevice</Class></DeviceSetings>" + first,
         {"1 2 3"},
         {"<TrqDataRecording> DeviceSetings: DeviceSettings"}},
        {"a setting and the name of another",
         R"(<DeviceSettings><Varaible name="StopFrequency">960</Varaible><Variable nmae="StartFrequency">900)"
         R"(</Variable></DeviceSettings>)"
             + first,
         {"1 2 3"},
         {"<DeviceSettings> Varaible: Variable", "<Variable> @nmae: name"}},
        {"a profile",
         "<ProcessorSettings><SweepProfil>gsm900</SweepProfil></ProcessorSettings>" + first,
         {"1 2 3"},
         {"<ProcessorSettings> SweepProfil: SweepProfile"}},
        // The frequencies in force before it would stand for those it names.
        {"frequencies in force",
         first + sweepOf(R"(<Frequenceis count="3">40; 50; 60; </Frequenceis><Values count="3">4; 5; 6; </Values>)"),
         {"1 2 3", "4 5 6"},
         {"<Sweep> Frequenceis: Frequencies"}},
        {"the unit, told once for two sweeps",
         first + sweepOf(R"(<Values count="3" uint="9">4; 5; 6; </Values>)")
             + sweepOf(R"(<Values count="3" uint="9">7; 8; 9; </Values>)"),
         {"1 2 3", "4 5 6", "7 8 9"},
         {"<Values> @uint: unit"}},
        {"a count", sweepOf(three + R"(<Values cuont="3">1; 2; 3; </Values>)"), {"1 2 3"}, {"<Values> @cuont: count"}},
        // Without its latitude the sweep has no position, as one without a fix.
        {"a position's part, and a sensor's vector by its own name",
         sweepOf(three
                 + R"(<Values count="3">1; 2; 3; </Values><GeoData><Lattitude>4807.038</Lattitude>)"
                   R"(<Longitude>1131</Longitude><Tilt_2_XYZ>1; 2; 3</Tilt_2_XYZ></GeoData>)"),
         {"1 2 3"},
         {"<GeoData> Lattitude: Latitude"}},
        // A part of the head below the end tag of its section, or in a sweep, is read by nothing there.
        {"parts outside their sections",
         R"(<DeviceSettings><Class>ZHFMarviloxDevice</Class></DeviceSettings><Variable name="SweepTime">9</Variable>)"
         R"(<DocumentSettings><Serial>1</Serial></DocumentSettings>)"
             + sweepOf(three + R"(<Values count="3">1; 2; 3; </Values><Latitude>4807.038</Latitude>)"),
         {"1 2 3"},
         {"<TrqDataRecording> Variable: DeviceSettings", "<DocumentSettings> Serial: DeviceSettings",
          "<Sweep> Latitude: GeoData"}},
        // Names of another kind may be there for another reader.
        {"names of other kinds",
         R"(<DocumentSettings><Notes>x</Notes><Userdata name="Title" lang="en">Roof</Userdata></DocumentSettings>)"
             + sweepOf(three + R"(<Values count="3" note="x">1; 2; 3; </Values><Unknown/>)") + "<Comment/>",
         {"1 2 3"},
         {}},
    };
    for (const auto &c : cases) {
        const auto document = read(recordingOf(c.content));
        ASSERT_TRUE(document) << c.what;
        EXPECT_EQ(levelTexts(*document), c.levels) << c.what;
        const ZTdrDocument::ReadDamage damage = document->readDamage();
        QStringList misnamed;
        for (const ZTdrDocument::Misnamed &name : damage.misnamed) {
            misnamed << QString("<%1> %2%3: %4%5")
                            .arg(name.parent, name.isAttribute ? "@" : "", name.name, name.nearest.join(" or "),
                                 name.holdsSweeps ? " +" : "");
        }
        EXPECT_EQ(misnamed, c.misnamed) << c.what;
        EXPECT_EQ(document->readDamageText("x.tdr").isEmpty(), c.misnamed.isEmpty()) << c.what;
    }

    const auto document = read(
        recordingOf(R"(<DocumentSettings><RecordingStoped>2024-03-01T12:00:01</RecordingStoped></DocumentSettings>)"
                    + first + sweepOf(R"(<Values cuont="3">1; 2; 3; </Values>)")));
    levelTexts(*document);
    EXPECT_EQ(document->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: the element <RecordingStoped> of <DocumentSettings> is none that a "
              "recording has there and was left out with what it holds; the nearest is <RecordingStopped>; the "
              "attribute 'cuont' of <Values> is none that a recording has there and was left out; the nearest is "
              "'count'.");

    const auto wrapped = read(recordingOf("<Sweeps>" + first + "</Sweeps>"));
    levelTexts(*wrapped);
    EXPECT_EQ(wrapped->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: the element <Sweeps> of <TrqDataRecording> is none that a recording "
              "has there and was left out, but for the sweeps inside it, which were read as sweeps of their own; the "
              "nearest is <Sweep>.");

    const auto outside = read(recordingOf(R"(<DeviceSettings/><Variable name="SweepTime">9</Variable>)" + first));
    levelTexts(*outside);
    EXPECT_EQ(outside->readDamageText("roof.tdr"),
              "The recording roof.tdr is damaged: the element <Variable> of <TrqDataRecording> belongs in "
              "<DeviceSettings> and was left out with what it holds.");
}

TEST_P(TdrReaders, ReadTheSameSweepsFromTheSameRecording)
{
    const QByteArray frequencies = "<Frequencies>10; 20; </Frequencies>";
    const struct
    {
        const char *name;
        QByteArray sweeps;
        QList<Numbers> levels;
        const char *userData;
        double latitude;
        int satellites;
    } cases[] = {
        {"a blank list has no items", "<Sweep>" + frequencies + "<Values>  </Values></Sweep>", {{}}, "", 0, 0},
        {"the first of each child counts",
         "<Sweep>" + frequencies
             + "<Frequencies>1; 2; </Frequencies><StartDate>2024-03-01T12:00:00.000</StartDate>"
               "<StartDate>2024-03-01T13:00:00.000</StartDate><Values>1; 2; </Values><Values>3; 4; </Values>"
               "<Userdata>first</Userdata><Userdata>second</Userdata></Sweep>",
         {{1, 2}},
         "first",
         0,
         0},
        {"the first geo record and the first of each of its fields, with the text inside",
         "<Sweep><GeoData><Latitude>1<x>2</x></Latitude><Latitude>5</Latitude><Longitude>3</Longitude></GeoData>"
         "<GeoData><Satellites>3</Satellites></GeoData></Sweep>",
         {{}},
         "",
         12,
         0},
        {"a count beside a text that is no list",
         "<Sweep><Userdata count=\"2\">note</Userdata></Sweep>",
         {{}},
         "note",
         0,
         0},
        {"a sweep inside a sweep is one of its own, after it",
         "<Sweep>" + frequencies
             + "<Values>1; 2; </Values><Sweep><Values>3; 4; </Values></Sweep><Values>5; </Values>"
               "</Sweep><Sweep><Values>6; 7; </Values></Sweep>",
         {{1, 2}, {3, 4}, {6, 7}},
         "",
         0,
         0},
        {"a sweep inside an element of another name, or inside a section of the head, as a hand or a program put it "
         "there",
         "<Group><Note><Sweep>" + frequencies
             + "<Values>1; 2; </Values></Sweep></Note><TrqDataRecording/></Group><DeviceSettings><Sweep>" + frequencies
             + "<Values>3; 4; </Values></Sweep></DeviceSettings><Sweep><Values>5; 6; </Values></Sweep>",
         {{1, 2}, {3, 4}, {5, 6}},
         "",
         0,
         0},
        {"a prefix is part of the name",
         "<Sweep>" + frequencies + "<x:Values>1; 2; </x:Values></Sweep><Sweep/>",
         {{}, {}},
         "",
         0,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray xml = recordingOf(c.sweeps);
        const auto document = read(xml);
        ASSERT_TRUE(document) << ZTdrDocument::lastError();
        EXPECT_EQ(document->readFault().kind, ZTdrDocument::ReadFault::None);
        ASSERT_EQ(document->sweepCount(), c.levels.size());
        for (int i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(levels(document->sweepAt(i)), c.levels[i]) << i;
        const ZSweep first = document->sweepAt(0);
        EXPECT_EQ(first.userData(), c.userData);
        EXPECT_EQ(first.geoData().latitude, c.latitude);
        EXPECT_EQ(first.geoData().satellites, c.satellites);
        EXPECT_EQ(sweepsOf(*document), sweepsOf(*readWith(Reader::Whole, xml)));
    }
}

TEST_P(TdrReaders, ReadEveryFormOfANumber)
{
    const QByteArray items = "-87.1234; 0.3; .5; 5.; +7;  8 ; 1e-05; 0.12345678901234567890123; -; .; 1.2.3; 9";
    const auto document = read(recordingOf("<Sweep><Frequencies>" + QByteArray("1; ").repeated(12)
                                           + "</Frequencies><Values>" + items + "</Values></Sweep>"));
    const Numbers read = levels(document->sweepAt(0));
    ASSERT_EQ(read.size(), 12);
    EXPECT_EQ(read.mid(0, 8), Numbers({-87.1234, 0.3, 0.5, 5, 7, 8, 1e-5, 0.12345678901234567890123}));
    // What is no number is no level at all.
    EXPECT_TRUE(std::all_of(read.begin() + 8, read.end() - 1, [](double level) { return std::isnan(level); }));
    EXPECT_EQ(read.last(), 9);
}

TEST_P(TdrReaders, KeepTheCompleteSweepsBeforeAFaultAndSayWhereItLies)
{
    using Fault = ZTdrDocument::ReadFault;
    const QList<ZSweep> sweeps = {makeSweep({-1.5, -2.5}), makeSweep({-3.5, -4.5}), makeSweep({-5.5, -6.5})};
    const QByteArray whole = record(sweeps);
    const auto lineAt = [](const QByteArray &text, int offset) { return text.left(offset).count('\n') + 1; };

    QByteArray changed = whole;
    const int changedAt = whole.indexOf("-3.5") + 1;
    changed[changedAt] = '\xff';
    const QByteArray killed = whole.left(whole.indexOf("-5.5"));
    const QByteArray mismatched = "<TrqDataRecording>\n<Sweep></Swoop>";
    // A lost "<" leaves the head open, a changed one opens an element: the sweeps lie inside, the fault at the end.
    QByteArray openHead = whole;
    openHead.remove(openHead.indexOf("</ProcessorSettings>"), 1);
    QByteArray opened = whole;
    opened.insert(opened.indexOf("<Sweep>"), "<Sweeps>");
    // Cut right after the last sweep that damage has put inside other elements.
    QByteArray wrapped = whole.left(whole.lastIndexOf("</Sweep>") + 8);
    wrapped.insert(wrapped.indexOf("<Sweep>"), "<Sweeps><Part>");
    // A sweep whose end tag was lost holds the sweeps after it, and so does one whose end was lost within its
    // levels, as where a piece of the file is missing.
    QByteArray leftOpen = whole;
    leftOpen.remove(leftOpen.indexOf("</Sweep>", leftOpen.indexOf("-3.5")), 8);
    // A power cut, or a disk that filled, leaves zero bytes where the rest was to be written; one that closed the file
    // first leaves them after its end. Zero bytes among others are damage.
    const QByteArray cutByPower = killed + QByteArray(4096, '\0');
    QByteArray zerosWithin = whole;
    zerosWithin.insert(whole.indexOf("<Sweep>", whole.indexOf("-3.5")), QByteArray(100, '\0'));
    // A title typed into the head by an editor that saves as Latin-1.
    QByteArray latin1 = record(sweeps, {{"Title", "Süd"}});
    const int latin1At = latin1.indexOf("Süd") + 1;
    latin1.replace(latin1At, 2, "\xfc");
    // Qt's parser stops at a character that XML cannot hold with "Unexpected ''.", which names nothing to look for.
    QByteArray garbled = whole;
    garbled[changedAt] = '\x01';
    QByteArray nonCharacter = record(sweeps, {{"Title", "Süd"}});
    nonCharacter.replace(latin1At, 2, "\xef\xbf\xbe");
    QByteArray lostWithin = whole;
    const int lostFrom = lostWithin.indexOf("-3.5") + 4;
    lostWithin.remove(lostFrom, lostWithin.indexOf("<Sweep>", lostFrom) - lostFrom);
    // The sweeps inside the first go by the frequencies that it brings, which would be lost with it.
    QByteArray firstLeftOpen = whole;
    firstLeftOpen.remove(firstLeftOpen.indexOf("</Sweep>"), 8);
    QByteArray firstLostWithin = whole;
    const int firstLostFrom = firstLostWithin.indexOf("-1.5") + 4;
    firstLostWithin.remove(firstLostFrom, firstLostWithin.indexOf("<Sweep>", firstLostFrom) - firstLostFrom);

    const struct
    {
        const char *name;
        QByteArray xml;
        int sweepsRead;
        Fault::Kind kind;
        int line;
        const char *reason;
        int leftOut = -1; ///< The sweep recorded that is not read, if one is.
    } cases[] = {
        {"whole", whole, 3, Fault::None, 0, ""},
        {"one changed byte", changed, 1, Fault::Damaged, lineAt(changed, changedAt),
         "Encountered incorrectly encoded content."},
        {"killed while writing", killed, 2, Fault::Unfinished, lineAt(killed, killed.size()),
         "Premature end of document."},
        {"mismatched tag", mismatched, 0, Fault::Damaged, 2, "Opening and ending tag mismatch."},
        // A sequential device, which goes by once, reads them too, from the section that holds them or as they come.
        {"head left open", openHead, 3, Fault::Damaged, lineAt(openHead, openHead.lastIndexOf("</TrqDataRecording>")),
         "Opening and ending tag mismatch."},
        {"element opened", opened, 3, Fault::Damaged, lineAt(opened, opened.lastIndexOf("</TrqDataRecording>")),
         "Opening and ending tag mismatch."},
        {"cut inside other elements", wrapped, 3, Fault::Unfinished, lineAt(wrapped, wrapped.size()),
         "Premature end of document."},
        {"end of a sweep lost within its levels", lostWithin, 2, Fault::Damaged,
         lineAt(lostWithin, lostWithin.lastIndexOf("</TrqDataRecording>")), "Opening and ending tag mismatch.", 1},
        {"sweep left open", leftOpen, 2, Fault::Damaged, lineAt(leftOpen, leftOpen.lastIndexOf("</TrqDataRecording>")),
         "Opening and ending tag mismatch.", 1},
        {"first sweep left open", firstLeftOpen, 2, Fault::Damaged,
         lineAt(firstLeftOpen, firstLeftOpen.lastIndexOf("</TrqDataRecording>")), "Opening and ending tag mismatch.",
         0},
        {"end of the first sweep lost within its levels", firstLostWithin, 2, Fault::Damaged,
         lineAt(firstLostWithin, firstLostWithin.lastIndexOf("</TrqDataRecording>")),
         "Opening and ending tag mismatch.", 0},
        {"head saved as Latin-1", latin1, 0, Fault::Damaged, lineAt(latin1, latin1At),
         "Encountered incorrectly encoded content."},
        {"two recordings joined", whole + whole, 3, Fault::Damaged, lineAt(whole + whole, whole.size()),
         "XML declaration not at start of document."},
        {"cut by a power cut", cutByPower, 2, Fault::Unfinished, lineAt(killed, killed.size()),
         "Zero bytes stand in place of the rest of the file."},
        {"zero bytes after its end", whole + QByteArray(100, '\0'), 3, Fault::None, 0, ""},
        {"zero bytes within", zerosWithin, 2, Fault::Damaged, lineAt(zerosWithin, zerosWithin.indexOf('\0')),
         "the character U+0000, which XML cannot hold"},
        {"a control character garbled into a level", garbled, 1, Fault::Damaged, lineAt(garbled, changedAt),
         "the character U+0001, which XML cannot hold"},
        {"a noncharacter in the head", nonCharacter, 0, Fault::Damaged, lineAt(nonCharacter, latin1At),
         "the character U+FFFE, which XML cannot hold"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = read(c.xml);
        ASSERT_TRUE(document) << ZTdrDocument::lastError();
        ASSERT_EQ(document->sweepCount(), c.sweepsRead);
        for (int i = 0; i < c.sweepsRead; ++i)
            EXPECT_EQ(levels(document->sweepAt(i)), levels(sweeps[c.leftOut >= 0 && i >= c.leftOut ? i + 1 : i])) << i;
        EXPECT_TRUE(document->sweepAt(c.sweepsRead).isEmpty());

        const Fault fault = document->readFault();
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.reason, c.reason);
        const QString text = document->readFaultText("survey.tdr");
        if (c.kind == Fault::None) {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_TRUE(text.contains(QString("survey.tdr")) && text.contains(QString("line %1").arg(c.line))
                        && text.contains(QString("Sweeps read: %1.").arg(c.sweepsRead)))
                << text;
            // Only a byte that is not UTF-8 is told as what an editor's encoding leaves.
            const bool notUtf8 = c.reason == QString("Encountered incorrectly encoded content.");
            EXPECT_EQ(text.endsWith("A byte on that line is not UTF-8, as a file saved as Latin-1 holds one for each "
                                    "accented letter: saved as UTF-8, such a file is read whole."),
                      notUtf8)
                << text;
            EXPECT_EQ(text.endsWith("Another recording begins on that line, as where two files were joined into one: "
                                    "read each file on its own."),
                      QString(c.name) == "two recordings joined")
                << text;
            EXPECT_EQ(text.endsWith("Zero bytes stand in place of the rest of the file from there, as a power cut or a "
                                    "full disk leaves it."),
                      QString(c.name) == "cut by a power cut")
                << text;
        }
    }
}

TEST(TdrOpening, SaysWhyInputIsNoRecording)
{
    // A recording in an archive, as one sent by mail: its XML error alone does not say what to do.
    const QByteArray gzip = QByteArray::fromHex("1f8b0800") + QByteArray(200, '\x9c');
    const char *const unpack =
        "; it is compressed with gzip, and can be read once unpacked (gunzip, or zcat into a pipe)";
    const QByteArray utf16 = QTextCodec::codecForName("UTF-16")->fromUnicode(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + QString::fromLatin1(recordingOf("<Sweep/>")));
    const struct
    {
        QByteArray xml;
        const char *error;
        const char *ending = "";
    } cases[] = {
        {"", "can't set xml content: "},
        {"<Sweep/>", "no TrqDataRecording element"},
        {"<Other><Sweep>", "can't set xml content: "},
        {"<Other>\n<Sweep></Swoop>", "can't set xml content: Opening and ending tag mismatch. (2:15)"},
        {recordingOf(QByteArray("<a>").repeated(200'000) + QByteArray("</a>").repeated(200'000)),
         "can't set xml content: "},
        {QByteArray(11 << 20, 'x'), "can't set xml content: "},
        {gzip, "can't set xml content: ", unpack},
        {gzip.leftJustified(11 << 20, '\x9c'), "can't set xml content: ", unpack},
        // What a power cut leaves of a file whose writing was lost.
        {QByteArray(4096, '\0'), "can't set xml content: Zero bytes stand in place of the rest of the file. (1:"},
        {QByteArray(11 << 20, '\0'), "can't set xml content: Zero bytes stand in place of the rest of the file. (1:"},
        {QByteArray("PK\x03\x04") + QByteArray(100, '\0'),
         "can't set xml content: ", "; it is a zip archive, and a recording in it can be read once unpacked"},
        // Saved by an editor as UTF-16, under the declaration of UTF-8 that the recorder wrote.
        {utf16, "can't set xml content: Encountered incorrectly encoded content.",
         "; it is written in UTF-16, as an editor may save it, and can be read once saved as UTF-8"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(openRecording(c.xml)) << c.xml.left(40).constData();
        EXPECT_TRUE(ZTdrDocument::lastError().startsWith(c.error)) << ZTdrDocument::lastError();
        EXPECT_TRUE(ZTdrDocument::lastError().endsWith(c.ending)) << ZTdrDocument::lastError();
        EXPECT_EQ(ZTdrDocument::lastError().count("unpacked"), QString(c.ending).count("unpacked"));
    }

    QFile missing("missing.tdr");
    EXPECT_EQ(ZTdrDocument::fromXml(&missing, false), nullptr);
    EXPECT_EQ(ZTdrDocument::lastError(), "can't read from input device");

    const auto fragment = openRecording("<Other><Pair><Sweep/></Pair><Sweep/></Other>", true);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->sweepCount(), 2);
    EXPECT_EQ(ZTdrDocument::lastError(), "");
}

TEST(TdrOpening, StreamsWhatIsLargerThanTenMebibytes)
{
    // Only the streaming reader accepts another root. It outlives the bytes it was given.
    const QByteArray xml = record({makeSweep({-1, -2})}).replace("TrqDataRecording", "Other");
    EXPECT_FALSE(openRecording(xml.leftJustified(10'485'760, '\n')));
    const auto document = openRecording(xml.leftJustified(10'485'761, '\n'));
    ASSERT_TRUE(document);
    EXPECT_EQ(levels(document->sweepAt(0)), Numbers({-1, -2}));
}

TEST(TdrDamage, ARecordingCutAtAnyByteKeepsItsCompleteSweeps)
{
    const QList<ZSweep> sweeps = {makeSweep({-11.5, -22.5}), at(4807, makeSweep({-33.5, -44.5})),
                                  makeSweep({-55.5, -66.5})};
    const QByteArray xml = record(sweeps, {{"Title", "Süd & west"}});

    for (const Reader reader : {Reader::Whole, Reader::Stream}) {
        for (int size = xml.indexOf("<DocumentSettings"); size < xml.size(); ++size) {
            const QByteArray cut = xml.left(size);
            SCOPED_TRACE(cut.right(30).constData());
            const auto document = readWith(reader, cut);
            ASSERT_TRUE(document) << ZTdrDocument::lastError();
            // Half a number must never pass for a level.
            ASSERT_EQ(document->sweepCount(), cut.count("</Sweep>"));
            for (int i = 0; i < document->sweepCount(); ++i)
                ASSERT_EQ(levels(document->sweepAt(i)), levels(sweeps[i]));
            EXPECT_EQ(document->readFault().kind, cut.contains("</TrqDataRecording>")
                                                      ? ZTdrDocument::ReadFault::None
                                                      : ZTdrDocument::ReadFault::Unfinished);
        }
    }
}

TEST(TdrDamage, BothReadersKeepTheSameHeadWhereverARecordingIsCut)
{
    const QByteArray xml = nestedHead();
    for (int size = xml.indexOf("<DocumentSettings"); size <= xml.size(); ++size) {
        const QByteArray cut = xml.left(size);
        SCOPED_TRACE(cut.right(30).constData());
        const auto whole = readWith(Reader::Whole, cut);
        const auto stream = readWith(Reader::Stream, cut);
        ASSERT_TRUE(whole && stream) << ZTdrDocument::lastError();
        ASSERT_EQ(headOf(*stream), headOf(*whole));
        // Half a setting must never pass for one: what the cut lies in is left out whole.
        EXPECT_EQ(whole->recordingMetadata().contains("Location"), cut.contains("</Site>"));
        EXPECT_EQ(whole->settings().contains("Model"), cut.contains("</Model>"));
    }
}

TEST(TdrDamage, AStreamEndsAtASettingNestedTooDeeply)
{
    const QByteArray xml = recordingOf("<Sweep><Frequencies>1; </Frequencies><Values>-1.5; </Values></Sweep>\n"
                                       "<DocumentSettings><Userdata name=\"Comment\">"
                                       + nestedElements() + "</Userdata></DocumentSettings>");
    EXPECT_FALSE(readWith(Reader::Whole, xml));
    const auto document = readWith(Reader::Stream, xml);
    ASSERT_TRUE(document);
    EXPECT_EQ(levels(document->sweepAt(0)), Numbers({-1.5}));
    EXPECT_FALSE(document->recordingMetadata().contains("Comment"));
    const ZTdrDocument::ReadFault fault = document->readFault();
    EXPECT_EQ(fault.kind, ZTdrDocument::ReadFault::Damaged);
    EXPECT_EQ(fault.line, 2);
    EXPECT_EQ(fault.reason, "Elements are nested too deeply.");
}

TEST(TdrDamage, AStreamEndsAtAFaultInsideALongList)
{
    const ZSweep sweep = makeSweep(Numbers(5000, -87.5));
    QByteArray xml = record({sweep, sweep, sweep});
    xml[xml.lastIndexOf("</Values>", xml.lastIndexOf("<Sweep>")) - 100] = '\0';

    const auto document = readWith(Reader::Stream, xml);
    ASSERT_EQ(document->sweepCount(), 1);
    EXPECT_EQ(levels(document->sweepAt(0)), levels(sweep));
    EXPECT_EQ(document->readFault().kind, ZTdrDocument::ReadFault::Damaged);
}

TEST_P(TdrReaders, EndAtTheFirstByteThatIsNotUtf8WhereverItLies)
{
    const QList<ZSweep> sweeps = {makeSweep(Numbers(40, -1.5)), makeSweep(Numbers(40, -2.5))};
    const QByteArray whole = record(sweeps);
    // Each is well-formed but for what RFC 3629 forbids: a lone continuation, an overlong form, a surrogate, a lead
    // beyond U+10FFFF, and a character cut short by an ASCII byte.
    const QByteArray notUtf8[] = {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xE2\x82;"};
    const int secondLevels = whole.indexOf("-2.5");
    for (const QByteArray &bytes : notUtf8) {
        // At every place in a word of eight, as a reader may take the bytes a word at a time.
        for (int shift = 0; shift < 16; ++shift) {
            SCOPED_TRACE(bytes.toHex().toStdString() + " at " + std::to_string(shift));
            QByteArray xml = whole;
            xml.replace(secondLevels + shift, bytes.size(), bytes);
            const auto document = read(xml);
            ASSERT_TRUE(document) << ZTdrDocument::lastError();
            EXPECT_EQ(document->sweepCount(), 1);
            EXPECT_EQ(levels(document->sweepAt(0)), levels(sweeps.first()));
            EXPECT_EQ(document->readFault().kind, ZTdrDocument::ReadFault::Damaged);
        }
    }
}

TEST(TdrDamage, RandomDamageGivesAnErrorTextOrSweeps)
{
    const QByteArray intact = record({fullSweep(), fullSweep()});
    const QByteArray alphabet("<>/&;\"= 09e-\0\xff", 14);
    QRandomGenerator random(1);
    for (int round = 0; round < 400; ++round) {
        const QByteArray xml = damaged(intact, alphabet, random, round);

        const auto whole = readWith(Reader::Whole, xml);
        ASSERT_TRUE(whole || !ZTdrDocument::lastError().isEmpty());
        const auto stream = readWith(Reader::Stream, xml);
        for (int i = stream->sweepCount(); i >= 0; --i)
            ASSERT_LE(stream->sweepAt(i).size(), 3);
        if (!whole)
            continue;
        // The two readers agree on where the damage lies and on what comes before it.
        ASSERT_EQ(whole->sweepCount(), stream->sweepCount()) << xml.constData();
        ASSERT_EQ(whole->readFault().kind, stream->readFault().kind) << xml.constData();
        ASSERT_EQ(whole->readFault().line, stream->readFault().line) << xml.constData();
    }
}

TEST(TdrDamage, BothReadersMakeTheSameSweepsWhateverTheDamage)
{
    ZSweep other = makeSweep({-1, -2, -3, -4}, 1);
    other.setUserData("b");
    const QByteArray intact = record({fullSweep(), other, fullSweep()});
    const QByteArray alphabet("<>/; 09.x:");
    QRandomGenerator random(2);
    for (int round = 0; round < 400; ++round) {
        const QByteArray xml = damaged(intact, alphabet, random, round);
        const auto whole = readWith(Reader::Whole, xml);
        if (!whole)
            continue;
        ASSERT_EQ(sweepsOf(*readWith(Reader::Stream, xml)), sweepsOf(*whole)) << xml.constData();
    }
}

namespace {

/// A recording at @p path of @p count sweeps of 1000 levels, whose last level is the sweep's index: large enough to be
/// read as a stream from 3500 sweeps on.
bool writeCountedSweeps(const QString &path, int count)
{
    ZTdrDocument writer;
    if (!writer.setOutputDevice(new QFile(path)))
        return false;
    writer.startWriter();
    ZSweep sweep = makeSweep(Numbers(1000, 0.0), 0, 900'000'000, 1000);
    for (int i = 0; i < count; ++i) {
        sweep.last().value = i;
        writer.writeSweep(sweep);
    }
    return true;
}

} // namespace

TEST(TdrStream, HoldsOnlyTheLatestSweepsOfALargeRecording)
{
    constexpr int SweepCount = 5000;
    constexpr int CachedSweeps = 1200;
    ASSERT_TRUE(writeCountedSweeps("large.tdr", SweepCount));
    ASSERT_TRUE(QFile::resize("large.tdr", QFileInfo("large.tdr").size() - 1000));

    auto *file = new CountingFile("large.tdr");
    const std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(file, false));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->sweepCount(), SweepCount - 1);
    EXPECT_EQ(document->readFault().kind, ZTdrDocument::ReadFault::Unfinished);
    const auto bytesToGet = [&](int index) {
        file->bytesRead = 0;
        const ZSweep sweep = document->sweepAt(index);
        EXPECT_EQ(sweep.size(), 1000);
        EXPECT_EQ(sweep.value(999).value, index);
        EXPECT_EQ(sweep.value(999).frequency.wholeHertz(), 900'999'000);
        return file->bytesRead;
    };

    qint64 total = 0;
    for (int i = 0; i < SweepCount - 1; ++i)
        total += bytesToGet(i);
    EXPECT_LE(total, file->size());
    EXPECT_TRUE(document->sweepAt(SweepCount - 1).isEmpty());

    EXPECT_EQ(bytesToGet(SweepCount - 1 - CachedSweeps), 0);
    const qint64 toRewind = bytesToGet(0);
    EXPECT_GT(toRewind, 0);
    EXPECT_LT(toRewind, file->size() / 100);

    // Sweep 0 has pushed out the one that was used longest ago. With the file gone, only the cache can answer.
    delete file;
    int held = 0;
    for (int i = 0; i < SweepCount; ++i)
        held += document->sweepAt(i).isEmpty() ? 0 : 1;
    EXPECT_EQ(held, CachedSweeps);
    EXPECT_TRUE(document->sweepAt(SweepCount - CachedSweeps).isEmpty());
}

// A sweep whose end was lost early in a long recording holds the rest of it, which gives more sweeps at once than the
// cache holds: kept in whole, each sweep that its end pushed out read the rest of the file again, and a replay of
// 10 000 sweeps so damaged did not end.
TEST(TdrStream, ReadsTheSweepsInsideOneWhoseEndWasLostOnlyAsOftenAsTheCacheNeeds)
{
    constexpr int SweepCount = 4000;
    constexpr int CachedSweeps = 1200;
    ASSERT_TRUE(writeCountedSweeps("lost-end.tdr", SweepCount));
    QFile edited("lost-end.tdr");
    ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
    QByteArray xml = edited.readAll();
    xml.remove(xml.indexOf("</Sweep>"), 8);
    edited.resize(0);
    edited.write(xml);
    edited.close();

    auto *file = new CountingFile("lost-end.tdr");
    const std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(file, false));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->sweepCount(), SweepCount - 1);
    EXPECT_EQ(document->readFault().kind, ZTdrDocument::ReadFault::Damaged);
    file->bytesRead = 0;
    // A pass for each cache full, where one for each sweep would be thousands.
    const qint64 enough = 2 * (SweepCount / CachedSweeps + 1) * file->size();
    for (int i = 0; i < SweepCount - 1 && file->bytesRead <= enough; ++i) {
        const ZSweep sweep = document->sweepAt(i);
        ASSERT_EQ(sweep.size(), 1000) << i;
        EXPECT_EQ(sweep.value(999).value, i + 1) << "the first sweep, never closed, is left out";
    }
    EXPECT_LE(file->bytesRead, enough);
}

// A replay asks for the sweeps in order, and the reader reads ahead of it; a view that goes back, a jump and the end
// of the recording interrupt that. Of the 3000 sweeps of 1000 levels the cache holds 1200.
TEST(TdrStream, GivesEachSweepInWhateverOrderItIsAskedForWhileItReadsAhead)
{
    constexpr int SweepCount = 3000;
    static constexpr int Points = 1000;
    QByteArray xml = "<TrqDataRecording><Sweep><Frequencies count=\"1000\">" + QByteArray("1; ").repeated(Points)
                   + "</Frequencies><Values count=\"1000\">";
    for (int i = 0; i < SweepCount; ++i) {
        // Every 500th sweep has a level that is no number, counted once however often it is read.
        const QByteArray damage = i % 500 == 7 ? "x; " : "0; ";
        xml += (i > 0 ? "</Values></Sweep><Sweep><Values count=\"1000\">" : "") + damage
             + QByteArray("0; ").repeated(Points - 2) + QByteArray::number(i) + "; ";
    }
    xml += "</Values></Sweep></TrqDataRecording>";

    auto *buffer = new WatchedBuffer;
    buffer->setData(xml);
    const auto document = std::make_unique<ZTdrDocument>(buffer);
    document->setReadsAhead(true);
    ASSERT_EQ(document->sweepCount(), SweepCount);
    const auto expectSweep = [&document](int index) {
        const ZSweep sweep = document->sweepAt(index);
        ASSERT_EQ(sweep.size(), Points) << index;
        EXPECT_EQ(sweep.constLast().value, index);
    };

    // The damage counts the sweeps reached, not those read ahead of them.
    const struct
    {
        const char *name;
        int from;
        int to;
        int damaged;
    } runs[] = {
        {"in order", 0, 1499, 3},
        {"back to a sweep in the cache", 1400, 1400, 3},
        {"back to one that has left it, which reads the recording again", 10, 20, 3},
        {"a jump ahead", 2990, 2999, 6},
        {"back into the cache", 2995, 2995, 6},
        {"from the start to the end again", 0, SweepCount - 1, 6},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        for (int i = run.from; i <= run.to; ++i)
            expectSweep(i);
        EXPECT_EQ(document->readDamage().unreadableItems, run.damaged);
    }
    EXPECT_TRUE(document->sweepAt(SweepCount).isEmpty());
    // Its owner may delete the device at any time, so no other thread may touch it.
    EXPECT_EQ(buffer->foreignReads, 0);

    // A reader whose thread waits for room is destroyed without waiting for more.
    const auto interrupted = std::make_unique<ZTdrDocument>(new QBuffer(&xml));
    interrupted->setReadsAhead(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(interrupted->sweepAt(i).constLast().value, i);
}

TEST(TdrStream, DeliversASweepThatIsTooBigForTheCache)
{
    const QByteArray items = QByteArray("1; ").repeated(1'200'001);
    const auto document = readWith(Reader::Stream, recordingOf("<Sweep><Frequencies>" + items + "</Frequencies><Values>"
                                                               + items + "</Values></Sweep>"));
    EXPECT_EQ(document->sweepAt(0).size(), 1'200'001);
}
