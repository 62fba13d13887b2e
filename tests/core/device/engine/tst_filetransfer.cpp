/*
 * Checks the file transfers byte by byte against a scripted analyser, and then the initialisation
 * that is built on them. A transfer first needs the chunk size, which is asked for once and kept,
 * and then runs as a chain in which each reply releases the next request. Status replies carry no
 * file id, so they are matched to requests by order. The expected texts give the file id, the size
 * read in brackets and the status.
 */
#include "core/device/engine/zmarviloxevents.h"
#include "core/device/zmarviloxfamilies.h"
#include "tests/core/device/engine/enginerig.h"
#include "tests/support/logcapture.h"
#include "tests/support/usb/simulatedanalyser.h"

#include <QElapsedTimer>

using namespace MarviloxProtocol;
using Type = MarviloxDeviceType;

namespace {

const QByteArray Ok = bytes("10 00");
const QByteArray NotFound = bytes("10 01");
// The size counts words: 2 words are 4 bytes.
const QByteArray FourByteChunks = bytes("11 02");

// The length byte counts words too, so the data must have an even size of at most 510 bytes. For
// "abcd" the result is 10 00 12 02 61 62 63 64.
QByteArray chunk(const QByteArray &data)
{
    return Ok + frame(UST_FTREADDAT, quint8(data.size() / 2)) + data;
}

class FileTransfer : public EngineRig
{
protected:
    void SetUp() override
    {
        open(Type::HF);
        reads.emplace(device.get(), &ZMarviloxDevice::fileReadFinished);
        writes.emplace(device.get(), &ZMarviloxDevice::fileWriteFinished);
        deletes.emplace(device.get(), &ZMarviloxDevice::fileDeleteFinished);
    }

    void exchange(const char *requests, const QByteArray &replies)
    {
        expect(bytes(requests));
        reply(replies);
    }

    // Optional, because a spy needs the device, which exists only after open() in SetUp().
    std::optional<QSignalSpy> reads;
    std::optional<QSignalSpy> writes;
    std::optional<QSignalSpy> deletes;
};

} // namespace

TEST_F(FileTransfer, ReadsChunkByChunkWithAPause)
{
    QElapsedTimer clock;
    clock.start();
    // File 0 is asked for as well, but leads to no request and no signal.
    for (const quint16 id : {0, 100, 101, 102})
        device->readFile(id);
    exchange("13", FourByteChunks);

    exchange("10 6400 0000", chunk("abcd"));
    // Offsets count words, so 4 bytes read make the next offset 2. "ef" is shorter than a chunk
    // and thereby ends the file.
    exchange("10 6400 0200", chunk("ef"));
    EXPECT_GE(clock.elapsed(), 120);
    ASSERT_EQ(reads->size(), 1);
    EXPECT_EQ(reads->first().at(1), QByteArray("abcdef"));

    exchange("10 6500 0000", chunk("abcd"));
    // A file that fills its last chunk shows its end only by the next read failing. With data
    // already there, NotFound counts as success; the 0xfe below, on the first read, is a failure
    // with the signed status -2.
    exchange("10 6500 0200", NotFound);
    exchange("10 6600 0000", bytes("10 fe"));
    EXPECT_EQ(takeEmissions(*reads), (QStringList{"100 [6] 0", "101 [4] 0", "102 [0] -2"}));
}

TEST_F(FileTransfer, WritesWholeWordsAndStopsAtAFailure)
{
    device->writeFile(100, "abcde");
    device->writeFile(101, "ghijklmnopqr");
    device->writeFile(102, {});
    exchange("13", FourByteChunks);

    // Five bytes go out as 2 words and then 1 word padded with a zero. The signal waits for the
    // reply to the last chunk.
    exchange("11 6400 02 61626364", Ok);
    EXPECT_TRUE(writes->isEmpty());
    exchange("11 6400 01 6500", Ok);
    exchange("11 6500 02 6768696a", Ok);
    // The failure drops the remaining "opqr", and the queue goes on with file 102, whose empty
    // content still takes one request of 0 words.
    exchange("11 6500 02 6b6c6d6e", bytes("10 02"));
    exchange("11 6600 00", Ok);
    EXPECT_EQ(takeEmissions(*writes), (QStringList{"100 0", "101 2", "102 0"}));
}

TEST_F(FileTransfer, RunsKindsSideBySideButOneFileInOrder)
{
    device->deleteFile(100);
    device->deleteFile(40);
    device->writeFile(101, "ab");
    device->writeFile(40, "cd");
    device->readFile(40);
    // A delete needs no chunk size, so it is sent along with the question for it. File 40 has to
    // wait in each queue until its earlier operation is done: deleted, then written, then read.
    exchange("12 6400  13", FourByteChunks);

    exchange("11 6500 01 6162", NotFound);
    // This Ok answers the write of 101, which was sent before the delete of 40; the NotFound
    // before it belonged to the delete of 100.
    exchange("12 2800", Ok);
    EXPECT_EQ(takeEmissions(*deletes), QStringList{"100 1"});
    EXPECT_EQ(takeEmissions(*writes), QStringList{"101 0"});

    reply(Ok);
    exchange("11 2800 01 6364", Ok);
    exchange("10 2800 0000", chunk("cd"));
    EXPECT_EQ(takeEmissions(*deletes) + takeEmissions(*writes) + takeEmissions(*reads),
              (QStringList{"40 0", "40 0", "40 [2] 0"}));
}

TEST_F(FileTransfer, SurvivesAnAnalyserThatAnswersNonsense)
{
    const LogCapture log;
    reply(chunk("xx") + FourByteChunks);
    EXPECT_TRUE(log.contains("unexpected UST_FILESTAT received!"));

    device->readFile(100);
    device->writeFile(101, "ab");
    // No transfer can advance with chunks of 0 words, so both end with status 3 before a file
    // request is sent. The size is not kept, and the next read asks again.
    exchange("13", bytes("11 00"));
    exchange("13", bytes("11 00"));
    EXPECT_EQ(takeEmissions(*reads) + takeEmissions(*writes), (QStringList{"100 [0] 3", "101 3"}));

    device->readFile(100);
    // The second size, 0x60 words, must not replace the first. If it did, "abcd" would look like a
    // short last chunk and the request at offset 2 would not come.
    exchange("13", FourByteChunks + bytes("11 60"));
    exchange("10 6400 0000", chunk("abcd"));
    exchange("10 6400 0200", chunk({}));
    EXPECT_EQ(takeEmissions(*reads), QStringList{"100 [4] 0"});
}

TEST_F(FileTransfer, EndsAReadThatOutgrowsTheOffset)
{
    device->readFile(100);
    exchange("13", FourByteChunks);
    expect(bytes("10 6400 0000"));

    // One impossibly long chunk, in place of the minutes that real ones would take.
    ZMarviloxReplyEvent event(findReplyType(UST_FTREADDAT), bytes("12 00") + QByteArray(2 * 65'536, 'x'));
    // 131072 bytes are 65536 words, one more than the 16-bit offset of a read request can express.
    // What was read is still handed over, with status 3.
    QCoreApplication::sendEvent(device.get(), &event);
    EXPECT_EQ(takeEmissions(*reads), QStringList{"100 [131072] 3"});
}

TEST(Initialization, ReadsTheInformationFilesOnce)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::HFV4, 0x0804);
    analyser->setFile(MarviloxFile::SignalFactor, bytes("64 00"));
    analyser->setReplyDelay(150); // The identification is repeated, and acknowledged twice.
    const LogCapture log;
    ZHFV4MarviloxDevice device(plugIn(bus, analyser));
    QSignalSpy finished(&device, &ZMarviloxDevice::initializationFinished);
    QSignalSpy reads(&device, &ZMarviloxDevice::fileReadFinished);

    EXPECT_FALSE(device.isInitialized());
    ASSERT_TRUE(eventually([&] { return device.isInitialized(); }));
    EXPECT_EQ(device.signalFactor(), 10);
    EXPECT_EQ(device.features(), 0x0804);
    EXPECT_EQ(device.calibratedFrequencyMaximum(), ZFrequency(6, ZFrequency::GHz));
    EXPECT_TRUE(log.contains("DEVICE INITIALIZATION FINISHED for device 00042 (SIM)"));

    // A later read of the information file updates the stored values without finishing the
    // initialisation again. Its 6 bytes are 2 of features and "NEW" filled up to 4.
    analyser->setInformation(1, {"NEW"});
    device.readFile(MarviloxFile::CalibrationDate);
    device.readFile(MarviloxFile::DeviceInformation);
    EXPECT_EQ(awaitEmissions(reads, 3), (QStringList{"6 [2] 0", "31 [4] 0", "30 [6] 0"}));
    EXPECT_EQ(device.lastCalibrationDate(), QDate(2023, 7, 15));
    EXPECT_EQ(device.manufacturerInformation(), QStringList{"NEW"});
    EXPECT_EQ(finished.size(), 1);
}

TEST(Initialization, EndsWithTheFirstFileThatCannotBeRead)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::HF);
    analyser->removeFile(MarviloxFile::SignalFactor);
    analyser->setFileFailure(MarviloxFile::DeviceInformation, MarviloxFileStatus::AccessError);
    ZHFMarviloxDevice device(plugIn(bus, analyser));
    QSignalSpy finished(&device, &ZMarviloxDevice::initializationFinished);
    QSignalSpy errors(&device, &ZMarviloxDevice::initializationError);
    QSignalSpy reads(&device, &ZMarviloxDevice::fileReadFinished);

    // The missing signal factor is merely reported and leaves the factor at 1. The failure of file
    // 30 concludes the initialisation, so the calibration, file 10, then arrives as an ordinary
    // read.
    EXPECT_EQ(awaitEmissions(reads, 2), (QStringList{"6 [0] 1", "10 [122] 0"}));
    EXPECT_EQ(takeEmissions(errors), QStringList{"30 3"});
    EXPECT_TRUE(device.isInitialized());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(device.signalFactor(), 1);
}

TEST(Initialization, TimesOutOnlyOnADeviceThatAsksForItself)
{
    FakeUsbBus bus;
    // This device starts reading before the other one is made, so two timeouts of the other leave
    // it enough time to show one of its own.
    ZGenericMarviloxDevice opened(plugIn(bus, std::make_shared<ScriptedAnalyser>()), nullptr, Type::HF, false);
    opened.readInformationFiles();
    QSignalSpy openedErrors(&opened, &ZMarviloxDevice::initializationError);
    ZHFMarviloxDevice device(plugIn(bus, std::make_shared<ScriptedAnalyser>()));
    QSignalSpy errors(&device, &ZMarviloxDevice::initializationError);

    EXPECT_EQ(awaitEmissions(errors, 2), (QStringList{"0 0", "0 0"}));
    EXPECT_FALSE(device.isInitialized());
    EXPECT_TRUE(openedErrors.isEmpty());
}
