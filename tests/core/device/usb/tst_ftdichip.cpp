/*
 * Checks a single chip on a simulated USB bus, from finding and opening it to transfers, purging,
 * EEPROM access and capturing. The chip moves its data in the background, so the tests wait for
 * signals or use timed waits before they compare anything. What really arrived is read from the
 * fake hardware and its peer, not from the chip. The numbers from lastError() are translated
 * codes, not the statuses that the bus returns.
 */
#include "core/device/usb/zftdichip.h"
#include "core/device/zmakerconstants.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/fakeusbbus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace MakerConstants;

namespace {

constexpr int LongWaitMs = 20'000;

// Members are destroyed in reverse order, so the chip goes before the bus and the hardware it
// uses.
class FtdiChip : public testing::Test
{
protected:
    FakeUsbBus bus;
    FakeUsbChip &hardware = bus.attach({V4AnalyserPid, "S1", "Marvilox"});
    SimulatedPeripheral &peer = hardware.peripheral();
    ZFtdiChip chip{0};
};

} // namespace

TEST(ChipInformation, ToleratesTheChannelSuffixOfOneSide)
{
    // The number is the length of the suffix: 2 for a space and a letter, 1 for the letter alone.
    // Only A or B counts, and only on one side, so 123A and 123B differ. GPSXA fails because no
    // space precedes its A.
    const struct
    {
        const char *a;
        const char *b;
        int n;
        bool match;
    } cases[] = {
        {"GPS", "GPS", 2, true},   {"GPS", "GPS A", 2, true},  {"GPS B", "GPS", 2, true},
        {"123", "123A", 1, true},  {"GPS", "GPSXA", 2, false}, {"123A", "123B", 1, false},
        {"123", "123C", 1, false}, {"124", "123A", 1, false},  {"", "A", 2, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZMarviloxChipInformation::compareStringIgnoreSuffix(c.a, c.b, c.n), c.match) << c.a << " / " << c.b;

    using Chip = ZMarviloxChipInformation;
    // The channel suffixes are ignored, and a V5Analyser also passes for an Analyser or an
    // Unclassified chip. Position and product id must agree.
    const Chip listed{1, "7B", "V5 B", 0x0403, 9, Chip::V5Analyser};
    EXPECT_TRUE(listed.isSameChip({1, "7", "V5", 0x0403, 9, Chip::Analyser}));
    EXPECT_TRUE(listed.isSameChip({1, "7", "V5", 0x0403, 9, Chip::Unclassified}));
    EXPECT_FALSE(listed.isSameChip({1, "7", "V5", 0x0403, 9, Chip::GpsLogger}));
    EXPECT_FALSE(listed.isSameChip({0, "7", "V5", 0x0403, 9, Chip::Analyser}));
    EXPECT_FALSE(listed.isSameChip({1, "7", "V5", 0x0403, 8, Chip::Analyser}));
}

TEST(FtdiError, TranslatesStatusesIntoCodesWithTexts)
{
    // The place in the array is the status: status 6 becomes code 7, and status 16 becomes code 6.
    const unsigned codes[] = {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 15, 16, 17, 18, 19, 6, 13, 14, 9, 14, 14};
    for (unsigned status = 0; status < std::size(codes); ++status)
        EXPECT_EQ(translateError(status), codes[status]) << status;
    EXPECT_EQ(ftdi_error_desc(9), "device list is not ready");
    EXPECT_EQ(ftdi_error_desc(20), "unknown error code");
}

TEST_F(FtdiChip, TriesTheProductIdsInTurnAndOpensOnlyOnce)
{
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    EXPECT_EQ(bus.productIdsAsked(), (QList<quint32>{ClassicAnalyserPid, V5AnalyserPid, V4AnalyserPid}));
    // Opening the same object again is refused without an error code, whereas a second object that
    // wants the same chip gets code 3.
    EXPECT_FALSE(chip.open(QIODevice::ReadWrite));
    EXPECT_EQ(chip.lastError(), 0);

    ZFtdiChip bySerial("S1", 0, V4AnalyserPid);
    EXPECT_FALSE(bySerial.open(QIODevice::ReadWrite));
    EXPECT_EQ(bySerial.lastError(), 3);

    chip.close();
    ASSERT_TRUE(bySerial.open(QIODevice::ReadWrite));
    // getDeviceInfo() fills in the strings and ids but must keep the kind that the caller has put
    // in.
    ZMarviloxChipInformation info{5, {}, {}, 0, 0, ZMarviloxChipInformation::GpsLogger};
    ASSERT_TRUE(bySerial.getDeviceInfo(&info));
    EXPECT_TRUE(info.isSameChip({-1, "S1", "Marvilox", 0x0403, V4AnalyserPid}));
    EXPECT_EQ(info.kind, ZMarviloxChipInformation::GpsLogger);

    ZFtdiChip absent("S2");
    QSignalSpy errors(&absent, &ZFtdiChip::error);
    EXPECT_FALSE(absent.open(QIODevice::ReadWrite));
    EXPECT_EQ(errors, (QList<QVariantList>{{2}}));
    EXPECT_EQ(absent.errorString(), "device not found");
}

TEST_F(FtdiChip, KeepsUnreadBytesAcrossWritesAndSendsTheLastOnesBeforeClosing)
{
    QSignalSpy readyRead(&chip, &QIODevice::readyRead);
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    char byte = 0;
    EXPECT_EQ(chip.read(&byte, 1), 0);
    EXPECT_FALSE(chip.waitForReadyRead(0));

    peer.send("abcdef");
    ASSERT_TRUE(eventually([&] { return !readyRead.isEmpty(); }));
    EXPECT_TRUE(chip.waitForReadyRead(0));
    EXPECT_EQ(chip.read(2), "ab");
    chip.write("x");
    EXPECT_EQ(chip.readAll(), "cdef");

    QByteArray expected = "x";
    // The bytes are compared right after close(), so it has to send whatever is still buffered
    // before it returns. A timing fault may show in some rounds only; each round reopens the chip
    // for the next.
    for (int round = 0; round < 50; ++round) {
        chip.write("bye");
        chip.close();
        expected += "bye";
        ASSERT_EQ(peer.received(), expected);
        ASSERT_FALSE(hardware.isOpen());
        ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    }
}

TEST_F(FtdiChip, PurgesOnlyTheSideItIsAskedFor)
{
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    peer.send("abc");
    ASSERT_TRUE(chip.waitForReadyRead(LongWaitMs));
    // The second flag is the one for the receiving side, and it also drops bytes that the chip
    // object has already buffered.
    EXPECT_TRUE(chip.purge(true, false));
    EXPECT_EQ(chip.bytesAvailable(), 3);
    EXPECT_TRUE(chip.purge(false, true));
    EXPECT_EQ(chip.bytesAvailable(), 0);
    EXPECT_EQ(hardware.settings(), (QStringList{"purge 1 0", "purge 0 1"}));
}

TEST_F(FtdiChip, ReportsFailedSettingsAndShortWrites)
{
    EXPECT_FALSE(chip.setBaudRate(9600));
    EXPECT_EQ(chip.lastError(), 1);

    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    hardware.setFailure("setBaudRate", ZUsbStatus::InvalidBaudRate);
    // A slot that uses the chip must not find it locked.
    bool resetInSlot = false;
    QObject::connect(&chip, &ZFtdiChip::error, &chip, [&] { resetInSlot = chip.resetDevice(); });
    EXPECT_FALSE(chip.setBaudRate(1));
    // The code is still 8 although resetDevice() has succeeded in the slot meanwhile.
    EXPECT_EQ(chip.lastError(), 8);
    EXPECT_TRUE(resetInSlot);

    QSignalSpy written(&chip, &QIODevice::bytesWritten);
    // The hardware takes 2 of the 5 bytes, so bytesWritten reports 2 and the code tells of the
    // short write.
    hardware.setWriteLimit(2);
    chip.write("abcde");
    ASSERT_TRUE(eventually([&] { return !written.isEmpty(); }));
    EXPECT_EQ(written.first().first(), 2);
    EXPECT_EQ(chip.lastError(), 12);
    EXPECT_EQ(peer.received(), "ab");
}

TEST_F(FtdiChip, ReportsAnUnpluggedChipWithoutSpinning)
{
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    QSignalSpy errors(&chip, &ZFtdiChip::error);
    QElapsedTimer sinceUnplugged;
    sinceUnplugged.start();
    hardware.unplug();

    ASSERT_TRUE(eventually([&] { return errors.size() >= 3; }));
    EXPECT_EQ(chip.lastError(), 4);
    // Two errors may come at once and further ones only every 250 ms, so a loop that retried
    // without a pause would break the bound. The timer was started before unplugging and therefore
    // never reads too little.
    EXPECT_LE(errors.size(), 2 + sinceUnplugged.elapsed() / 250);
    chip.close();
    EXPECT_FALSE(chip.isOpen());
}

TEST_F(FtdiChip, StaysUsableWhenClosingFailsButNotBeyondItsDestruction)
{
    hardware.setFailure("close", ZUsbStatus::IoError);
    auto stubborn = std::make_unique<ZFtdiChip>(0);
    ASSERT_TRUE(stubborn->open(QIODevice::ReadWrite));
    // As the bus refuses to close, the chip must stay open and go on receiving. Its destructor has
    // to release the hardware all the same.
    stubborn->close();
    EXPECT_TRUE(stubborn->isOpen());
    EXPECT_EQ(stubborn->lastError(), 4);
    peer.send("still here");
    EXPECT_TRUE(stubborn->waitForReadyRead(LongWaitMs));

    stubborn.reset();
    EXPECT_FALSE(hardware.isOpen());
}

TEST_F(FtdiChip, ProgramsTheEeprom)
{
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    // A null pointer leaves that string as it is. Serial numbers are cut to 15 characters,
    // descriptions to 63.
    ASSERT_TRUE(chip.FTDI_EEPROM_Program(nullptr, "0123456789abcdefgh"));
    EXPECT_EQ(hardware.identity().description, "Marvilox");
    ASSERT_TRUE(chip.FTDI_EEPROM_Program(QByteArray(70, 'd').constData(), nullptr));
    EXPECT_EQ(hardware.identity().description, QString(63, 'd'));
    EXPECT_EQ(hardware.identity().serial, "0123456789abcde");

    unsigned short word = 0;
    EXPECT_TRUE(chip.writeEE(7, 0x1234) && chip.readEE(7, &word));
    EXPECT_EQ(word, 0x1234);
    EXPECT_TRUE(chip.eraseEE() && chip.readEE(7, &word));
    EXPECT_EQ(word, 0xFFFF);
}

TEST_F(FtdiChip, CapturesIntoTheChosenFolderWhateverTheSerialNumberSays)
{
    ASSERT_TRUE(QDir().mkpath("outer/captures"));
    const QDir folder("outer/captures");
    FakeUsbChip &hostile = bus.attach({PreampPid, "../x%2", "Preamp"});
    const auto talk = [&] {
        ZFtdiChip captured("../x%2");
        captured.setIoMirroring(true, true);
        ASSERT_TRUE(captured.open(QIODevice::ReadWrite));
        captured.write("kept");
        // The bytes must be out before capturing of writes is switched off, or they would be
        // missing from the file.
        ASSERT_TRUE(captured.waitUntilSent(LongWaitMs));
        captured.setIoMirroring(true, false);
        // Not captured, but still sent when the chip is destroyed at the end of the lambda.
        captured.write("dropped");
    };

    ZFtdiChip::setIoMirrorLocation("outer/captures");
    talk();
    EXPECT_TRUE(folder.isEmpty()) << "a relative folder turns capturing off";

    ZFtdiChip::setIoMirrorLocation(QFile::encodeName(folder.absolutePath()).constData());
    talk();
    ZFtdiChip::setIoMirrorLocation("");
    EXPECT_EQ(hostile.peripheral().received(), "keptdroppedkeptdropped");
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << "the empty read capture is removed";
    // Dots, slash and percent sign each become an underscore, so ../x%2 turns into ___x_2 and
    // cannot lead out of the folder.
    EXPECT_TRUE(files.first().contains(QRegularExpression("^___x_2-write-\\d{10}\\.dat$"))) << files.first();
    EXPECT_EQ(readFile(folder.filePath(files.first())), "kept");
}
