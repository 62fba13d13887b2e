/*
 * Drives ZGpsLoggerDevice from its different sources: a file or buffer, records played in by the
 * program, and a simulated USB logger behind a fake chip. A Listener collects the signals, and the
 * simulated hardware keeps the commands it received. A file replay runs inside the call that
 * starts it, so its records are checked at once; the other sources answer later, and their tests
 * wait with eventually(). USB tests call start() first to get the commands of init() out of the
 * way.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/simulatedgpslogger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Logger = ZGpsLoggerDevice;
using Setting = ZGpsLoggerSetting;

/// Collects what a logger announces.
struct Listener : QObject
{
    // The listener is the context of its connections, so they end with it and a short-lived
    // listener does no harm.
    explicit Listener(Logger *logger)
    {
        connect(logger, &Logger::gpsRecordRead, this, [this](const ZGeoData &record) { records << record; });
        connect(logger, &Logger::sensorDataUpdate, this, [this](const ZGeoData &record) { updates << record; });
        connect(logger, &Logger::error, this, [this](const QString &message) { errors << message; });
        connect(logger, &Logger::sentenceTransmitted, this,
                [this](const QByteArray &sentence, bool fromDevice) { (fromDevice ? received : sent) << sentence; });
    }

    QList<ZGeoData> records;
    QList<ZGeoData> updates;
    QStringList errors;
    QByteArrayList received;
    QByteArrayList sent;
};

QFile *logFile(const QByteArray &content)
{
    return new QFile(writeFile("log.txt", content));
}

class UsbGpsLogger : public testing::Test
{
protected:
    /// Opens the logger and lets its first answers pass, however long a busy machine takes for them.
    void start()
    {
        // Connected before init(), so that neither of the two records of the first answer is
        // missed.
        const Listener opening(logger.get());
        logger->init();
        ASSERT_TRUE(eventually([&] { return opening.records.size() == 2; }));
        m_commandsOfInit = hardware->commands().size();
    }

    /// The commands that followed init(), once there are \a count of them.
    QByteArrayList commands(int count)
    {
        EXPECT_TRUE(eventually([&] { return hardware->commands().size() >= m_commandsOfInit + count; }));
        // Commands beyond the count are returned as well, so a surplus one makes the comparison in
        // the test fail.
        return hardware->commands().mid(m_commandsOfInit);
    }

    // The order matters: the chip needs the bus and the hardware, the logger needs the chip, and
    // destruction in reverse removes the logger while the others still exist.
    FakeUsbBus bus;
    const std::shared_ptr<SimulatedGpsLogger> hardware = std::make_shared<SimulatedGpsLogger>();
    FakeUsbChip &chip = bus.attach(SimulatedGpsLogger::chipSetup(), hardware);
    std::unique_ptr<Logger> logger = std::make_unique<Logger>(bus.information(chip));

private:
    int m_commandsOfInit = 0;
};

} // namespace

TEST(GpsReplay, LogGivesItsRecordsWithTheirFlags)
{
    // The log mixes junk, a sentence without a fix, one with a wrong checksum, one of a kind that
    // can't be parsed, a complete block and a sentence cut off by the end of the file. The single
    // sentences give two records and the block two more; the junk and the cut end leave neither a
    // record nor an error.
    Logger logger(nullptr,
                  logFile("noise\r\n" + nmeaSentence("GPRMC,123517,V,4807.000,N,01131.000,E,,,230324,,,A")
                          + "$GPRMC,123518,A,4807.010,N,01131.000,E,,,230324,,,A*00\r\n" + nmeaSentence("GPGSV,1,1,00")
                          + SimulatedGpsLogger::exampleBlock() + "$GPRMC,1235"));
    const Listener heard(&logger);

    // False although the replay went well: it is over when the call returns, so nothing is
    // streaming any more.
    EXPECT_FALSE(logger.setStreaming(true));
    EXPECT_FALSE(logger.isStreaming());
    ASSERT_EQ(heard.records.size(), 4);
    // Compared with 0x421 of the third record, this one lacks 0x20 for want of a fix; the next
    // lacks 0x400 as well because its checksum is wrong.
    EXPECT_EQ(heard.records[0].flags, 0x401U) << "no fix";
    EXPECT_EQ(heard.records[1].flags, 0x001U) << "wrong checksum: garbled, so not valid";
    EXPECT_EQ(heard.records[1].latitude, 4807.01);
    EXPECT_EQ(heard.records[2].flags, 0x421U);
    EXPECT_EQ(heard.records[3].flags, 0x7FFFU) << "all five sources";
    EXPECT_EQ(heard.records[3].pressure, 950.5F);
    EXPECT_EQ(heard.updates.size(), 4);
    EXPECT_THAT(heard.errors, ElementsAre("error while parsing $GPGSV,1,1,00*79\r\n: -1; discarding 18 bytes"));

    // However the file is started again, each replay plays it once.
    logger.setStreaming(true);
    EXPECT_EQ(heard.records.size(), 8);
    // These two calls together add one pass of 4 records, not two; the same holds for init() and
    // readCurrentPosition() below.
    logger.loadFile(1);
    logger.setStreaming(true);
    EXPECT_EQ(heard.records.size(), 12);
    ASSERT_TRUE(logger.init());
    EXPECT_EQ(logger.readCurrentPosition().elevation, 545.4F);
    EXPECT_EQ(heard.records.size(), 16);
}

TEST(GpsReplay, SlotCanStopTheReplayOrDeleteTheLogger)
{
    // A block gives two records, so the stop at the third falls into the middle of a block. The
    // logger is a bare pointer because the slot deletes it at the fifth record; setStreaming()
    // then has to return without touching it.
    auto *logger = new Logger(nullptr, logFile(SimulatedGpsLogger::exampleBlock().repeated(5)));
    logger->setReplayDelay(10);
    const Listener heard(logger);
    QObject::connect(logger, &Logger::gpsRecordRead, [&] {
        if (heard.records.size() == 3)
            logger->setStreaming(false);
        if (heard.records.size() == 5)
            delete logger;
    });

    logger->setStreaming(true);
    EXPECT_EQ(heard.records.size(), 3);
    EXPECT_FALSE(logger->setStreaming(true));
    EXPECT_EQ(heard.records.size(), 5);
}

TEST(GpsReplay, FileListsItselfAndAMissingOneFails)
{
    Logger logger(nullptr, logFile("0123456789"));
    QSignalSpy list(&logger, &Logger::recordedFiles);
    QSignalSpy info(&logger, &Logger::fileInfo);
    logger.listFiles();
    // The requested id 5 does not matter: the file is reported as number 1, with its 10 bytes and
    // an invalid date.
    logger.getFileStats(5);
    ASSERT_TRUE(eventually([&] { return list.size() == 1 && info.size() == 1; }));
    EXPECT_THAT(list[0][0].value<QList<int>>(), ElementsAre(1));
    EXPECT_EQ(list[0][1], 0);
    EXPECT_EQ(info[0], (QVariantList{1U, 10, QDateTime()}));

    Logger missing(nullptr, new QFile("missing.txt"));
    EXPECT_FALSE(missing.init());
    EXPECT_FALSE(missing.setStreaming(true));
}

TEST(GpsPlayback, RecordComesBackToTheLoggersFourDecimalsOfMinutes)
{
    // German writes a decimal comma, which would split a field of a comma-separated sentence, so
    // playback must format numbers independently of the locale.
    const ScopedLocale german{QLocale(QLocale::German)};
    ZGeoData record;
    record.time = QDateTime({2024, 3, 23}, {23, 5, 9, 250}, Qt::UTC);
    // Degrees and minutes share one number, as in NMEA sentences: 33 degrees and 51.9087 minutes.
    record.latitude = -3351.9087;
    record.longitude = 15112.8442; // Six digits would put it 70 m to the west, a float 0.7 m.
    record.satellites = 8;
    record.speed = 1.5F;
    record.course = 270.25F;
    record.elevation = -12.5F;
    record.pressure = 1013.25F;
    record.gyro = {1, -2, 3};
    record.compass = {218, 0, -436};
    record.tilt = {1, -0.5, 0.25};

    Logger logger;
    ASSERT_TRUE(logger.init());
    const Listener heard(&logger);
    logger.playGeoData(record);
    EXPECT_THAT(heard.received, IsEmpty());
    ASSERT_TRUE(eventually([&] { return heard.records.size() == 2; }));

    const ZGeoData played = logger.lastRecord();
    EXPECT_EQ(played.latitude, record.latitude);
    EXPECT_EQ(played.longitude, record.longitude);
    EXPECT_EQ(played.time, record.time);
    // The tuple holds references into the record, so it must not outlive it.
    const auto details = [](const ZGeoData &r) {
        return std::tie(r.satellites, r.speed, r.course, r.elevation, r.pressure, r.gyro, r.compass, r.tilt);
    };
    EXPECT_EQ(details(played), details(record));
    EXPECT_EQ(heard.records[0].flags, 0x421U);
    EXPECT_EQ(played.flags, 0x7BFFU) << "a played GPGGA sentence has its checksum unchecked";
    EXPECT_EQ(heard.updates.size(), 4);
    // Six sentences: two lead to the records and four to the sensor updates.
    EXPECT_EQ(heard.received.size(), 6);
    EXPECT_THAT(heard.errors, IsEmpty());
    EXPECT_TRUE(played.hasElevation);

    // A fix without an altitude, as a recording's "nan" gives it a replay, plays without one, not at 0 m.
    record.hasElevation = false;
    record.elevation = 0;
    logger.playGeoData(record);
    ASSERT_TRUE(eventually([&] { return heard.records.size() == 4; }));
    EXPECT_FALSE(logger.lastRecord().hasElevation);
    EXPECT_EQ(logger.lastRecord().latitude, record.latitude);
    EXPECT_THAT(heard.errors, IsEmpty());
}

TEST(GpsPlayback, SlotMayRunTheEventLoop)
{
    Logger logger;
    const Listener heard(&logger);
    // A slot that runs the event loop and queries the logger re-enters it in the middle of a
    // signal. A non-recursive lock held during the emission would hang here.
    const auto handleTheRest = [&] {
        QCoreApplication::processEvents();
        logger.lastRecord();
    };
    QObject::connect(&logger, &Logger::gpsRecordRead, handleTheRest);
    QObject::connect(&logger, &Logger::sensorDataUpdate, handleTheRest);
    logger.playGeoData({});
    EXPECT_TRUE(eventually([&] { return heard.records.size() == 2 && heard.updates.size() == 4; }));
}

TEST(GpsLogger, BufferIsReadOnceAndThenLeftAlone)
{
    // Counts how often the reader waits for more data. The wait returns false at once, so a reader
    // that relied on it for its pause would loop without rest.
    struct CountingBuffer : QBuffer
    {
        bool waitForReadyRead(int) override
        {
            ++waits;
            return false;
        }
        std::atomic_int waits = 0;
    };
    auto *buffer = new CountingBuffer;
    buffer->setData(SimulatedGpsLogger::exampleBlock());
    Logger logger(nullptr, buffer);
    const Listener heard(&logger);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(logger.init());
    ASSERT_TRUE(eventually([&] { return heard.records.size() == 2 && buffer->waits >= 3; }));
    // Copied before the clock is read, so later waits can't count against the limit of one per 50
    // ms; three waits need at least 150 ms.
    const int waits = buffer->waits;
    EXPECT_LE(waits, clock.elapsed() / 50) << "the reader spins";
}

TEST(GpsLogger, AttachingStartsTheNewLoggerAndStopsTheOld)
{
    // Declared first, so it outlives both loggers, of which the second is still attached at the
    // end.
    ZPreviewMarviloxDevice analyser(MarviloxDeviceType::HF);
    Logger first;
    Logger second;
    QSignalSpy changed(&analyser, &ZMarviloxDevice::gpsDeviceChanged);

    EXPECT_EQ(analyser.connectGpsDevice(&first), nullptr);
    // The call returns the logger attached before it. Attaching the same one again is no change,
    // which is why three calls give two signals.
    EXPECT_EQ(analyser.connectGpsDevice(&first), &first);
    EXPECT_TRUE(first.isStreaming());
    EXPECT_EQ(analyser.connectGpsDevice(&second), &first);
    EXPECT_FALSE(first.isStreaming());
    EXPECT_TRUE(second.isStreaming());
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1], (QVariantList{QVariant::fromValue(&second), QVariant::fromValue(&first)}));
}

TEST_F(UsbGpsLogger, InitConfiguresTheChipAndAsksForEverything)
{
    hardware->setParameter("FILTERDIV", 9);
    ASSERT_TRUE(logger->init());
    // The position is the last thing init() asks for, so once it is here the earlier answers are
    // in as well.
    ASSERT_TRUE(eventually([&] { return logger->lastRecord().satellites == 8; }));

    EXPECT_THAT(chip.settings(), ElementsAre("setTransferSizes 1024 1024", "setDataCharacteristics 8 2 0",
                                             "setFlowControl 0 0 0", "setBaudRate 625000"));
    EXPECT_THAT(hardware->commands(), ElementsAre("FILE,STOP", "ID", "VAR,FILTERDIV,?", "VAR,FILTERFREQ,?",
                                                  "VAR,ACCRANGE,?", "VAR,DATARATE,?", "MODE,READONE"));
    EXPECT_EQ(logger->firmwareVersion(), 13);
    EXPECT_EQ(logger->parameterValue(Setting::FILTERDIV), 9);
    EXPECT_EQ(logger->chipinfo().serial, "GPS1");

    const Listener heard(logger.get());
    EXPECT_FALSE(logger->init()) << "the chip is open already";
    EXPECT_THAT(heard.errors, ElementsAre("initialization error"));
}

TEST_F(UsbGpsLogger, InitFailsWithoutAnAnswerAndSurvivesItsLogger)
{
    hardware->setMute(true);
    EXPECT_FALSE(logger->init());
    EXPECT_TRUE(logger->readCurrentPosition(10).isEmpty());

    logger.reset();
    auto *doomed = new Logger(bus.information(chip));
    // The event loop runs this while init() still waits for the mute logger, so init() has to
    // notice the deletion and return false.
    QTimer::singleShot(0, doomed, &QObject::deleteLater);
    EXPECT_FALSE(doomed->init());
    EXPECT_FALSE(chip.isOpen());
}

TEST_F(UsbGpsLogger, StreamsUntilItIsDestroyed)
{
    hardware->setParameter("DATARATE", 50);
    start();
    const Listener heard(logger.get());
    // The result is the state after the call, not whether it changed. Calls that change nothing
    // send nothing, so the hardware sees one start, and one stop when the logger is destroyed.
    EXPECT_FALSE(logger->setStreaming(false));
    EXPECT_TRUE(logger->setStreaming(true));
    EXPECT_TRUE(logger->setStreaming(true));
    ASSERT_TRUE(eventually([&] { return heard.records.size() >= 6; }));

    logger.reset();
    EXPECT_THAT(commands(2), ElementsAre("MODE,START", "MODE,STOP"));
}

TEST_F(UsbGpsLogger, ParametersFollowTheLoggersAnswers)
{
    // The query of init() stays unanswered, so the 20 checked below can only stem from the later
    // rate command.
    hardware->removeParameter("DATARATE");
    start();
    logger->setParameter(Setting::DATARATE, 20);
    logger->setParameter(Setting::ACCRANGE, 8);
    ASSERT_TRUE(eventually([&] { return logger->parameterValue(Setting::ACCRANGE) == 8; }));

    hardware->removeParameter("ACCRANGE");
    // UnknownParameter turns the call into a query, sent with a question mark.
    logger->setParameter(Setting::ACCRANGE, Logger::UnknownParameter);
    EXPECT_EQ(logger->parameterValue(Setting::ACCRANGE), 8) << "an unanswered query keeps the value";

    logger->setParameter(Setting::DATARATE, Logger::UnknownParameter);
    EXPECT_EQ(logger->waitForParameterReply(Setting::DATARATE, 20'000), 20);
    // A setting outside the known ones sends nothing, as the list below shows.
    logger->setParameter(Setting(7), 1);
    logger->reset(true);
    EXPECT_THAT(commands(10),
                ElementsAre("MODE,RATE,20", "VAR,ACCRANGE,8", "VAR,ACCRANGE,?", "VAR,DATARATE,?", "RESET,RUN",
                            "RESET,FLASH", "VAR,DATARATE,1", "VAR,FILTERFREQ,0", "VAR,FILTERDIV,27", "VAR,ACCRANGE,4"));
}

TEST_F(UsbGpsLogger, StoredFilesAreListedInPagesDumpedAndDeleted)
{
    const QByteArray content = SimulatedGpsLogger::exampleBlock().repeated(20);
    const QDateTime date({2024, 3, 23}, {12, 35});
    for (int id = 1; id <= 11; ++id)
        hardware->setFile(id, content, date);
    start();

    QList<QList<int>> pages;
    // The slot asks for the next page from inside the signal until the next id is 0. With file 2
    // deleted, the first page holds the eight files 1 and 3 to 9, and the second begins at 10.
    QObject::connect(logger.get(), &Logger::recordedFiles, [&](const QList<int> &files, int nextId) {
        pages << files;
        if (nextId != 0)
            logger->listFiles(nextId);
    });
    QSignalSpy info(logger.get(), &Logger::fileInfo);
    logger->deleteFile(2);
    logger->getFileStats(11);
    logger->listFiles();
    ASSERT_TRUE(eventually([&] { return pages.size() == 2; }));
    EXPECT_THAT(pages, ElementsAre(ElementsAre(1, 3, 4, 5, 6, 7, 8, 9), ElementsAre(10, 11)));
    EXPECT_EQ(info.value(0), (QVariantList{11U, content.size(), date}));

    const Listener heard(logger.get());
    // Passthrough hands the bytes on unparsed, so the dump yields its exact content and no
    // records.
    logger->setPassthroughMode(true);
    logger->loadFile(3);
    EXPECT_TRUE(eventually([&] { return heard.received.join() == content; }));
    EXPECT_THAT(heard.records, IsEmpty());
    EXPECT_THAT(heard.sent, ElementsAre("$PZVN,FILE,DUMP,3\r\n"));
}

TEST_F(UsbGpsLogger, JunkAndErrorsAreReportedAndCutSentencesJoined)
{
    start();
    const Listener heard(logger.get());

    // Junk on its own is reported, whereas the junk in front of a sentence in the next send is
    // dropped silently.
    hardware->send("noise\r\n");
    ASSERT_TRUE(eventually([&] { return heard.errors.size() == 1; }));

    // The %2 looks like a placeholder of QString::arg() and must come through in the messages
    // unreplaced. The last sentence breaks off inside its latitude: "1234.5" and the "00" sent
    // later join to 1234.500, and the blank in front is tolerated.
    hardware->send("dropped\r\nxx$PZVN,ERROR,%2\r\n$PZVN,ID\r\n$GPRMC,123519,A, 1234.5");
    ASSERT_TRUE(eventually([&] { return heard.errors.size() == 5; }));
    hardware->send("00,N,01131.000,E,,,230324,,,A\r\n");
    ASSERT_TRUE(eventually([&] { return heard.records.size() == 1; }));

    EXPECT_EQ(heard.records[0].latitude, 1234.5F);
    EXPECT_THAT(heard.errors, ElementsAre("ERROR: noise\r\n", "$PZVN,ERROR,%2\r\n",
                                          "error while parsing $PZVN,ERROR,%2\r\n: -1; discarding 16 bytes",
                                          "found PZVN sentence without subtype",
                                          "error while parsing $PZVN,ID\r\n: -1; discarding 10 bytes"));

    chip.unplug();
    // With the chip gone, the position is still that of the last record.
    EXPECT_EQ(logger->readCurrentPosition().latitude, 1234.5F);
}
