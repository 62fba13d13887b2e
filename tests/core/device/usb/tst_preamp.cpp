/*
 * Runs a preamp against a simulated USB bus and checks how its calibration memory becomes a table
 * of frequencies and levels. init() opens the chip and reads the memory; calTable() then gives the
 * result, even after a read that broke off. The bus has to outlive the preamp, because the chip
 * belongs to it and is still asked once the preamp is gone.
 */
#include "core/device/usb/zftdichip.h"
#include "core/device/usb/zkprx4preamp.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/simulatedpreamp.h"

namespace {

using Table = QMap<qint64, double>;

// Plain integer keys let a whole table be compared with a literal.
Table inHertz(const ZCalibrationData &data)
{
    Table table;
    for (auto it = data.level().begin(); it != data.level().end(); ++it)
        table.insert(it.key().intValue(), it.value());
    return table;
}

} // namespace

TEST(Preamp, ReadsItsMemoryOverSpiAndStartsAfreshEachTime)
{
    FakeUsbBus bus;
    const auto hardware = std::make_shared<SimulatedPreamp>();
    const FakeUsbChip &chip = bus.attach(SimulatedPreamp::chipSetup(), hardware);
    auto preamp = std::make_unique<ZKPRX4Preamp>(bus.information(chip));

    ASSERT_TRUE(preamp->init());
    EXPECT_EQ(chip.settings(),
              (QStringList{"reset", "setLatency 1", "reset", "reset", "reset", "setTransferSizes 4096 4096",
                           "setSpecialCharacters 0 0 0 0", "setTimeouts 0 5000", "setLatency 1",
                           "setFlowControl 256 0 0", "setBitMode 0 0", "setBitMode 0 2"}));
    // The rows differ in one byte, 00 and then 01: the second read repeats the whole exchange
    // instead of continuing the first.
    const QByteArray opening = QByteArray::fromHex("85 80080b 866400  80000b 11000003 11000000 11000000 200000 80080b"
                                                   "80000b 11000003 11000000 11000001 200000 80080b");
    EXPECT_EQ(hardware->received().left(opening.size()), opening);
    EXPECT_EQ(preamp->calTable().label(), "Zorvane AG KPRX4 AB-1234");
    EXPECT_EQ(preamp->calTable().type(), ZCalibrationData::Preamplifier);
    EXPECT_EQ(inHertz(preamp->calTable()), (Table{{10'000'000, 20}, {11'000'000, 21}, {12'000'000, 22}}));

    // The header takes 21 bytes and the band 5: this leaves one level and a half.
    hardware->failAfter(29);
    // Of the 3 bytes left, a level takes 2. The whole level stays, the half one is dropped, and
    // the 11 and 12 MHz entries of the first run are gone.
    EXPECT_FALSE(preamp->init());
    EXPECT_EQ(inHertz(preamp->calTable()), (Table{{10'000'000, 20}}));

    preamp.reset();
    EXPECT_FALSE(chip.isOpen());
}

TEST(Preamp, UnderstandsBothLayoutsAndSurvivesDamagedOnes)
{
    const QByteArray name = "55 4142434445464748 55 ffffffff 55";
    // Version 2 counts in 10 Hz, so 000f4240 is 10 MHz. Levels count in 1/128 and are cut to three
    // decimals: 0a01 is 2561 / 128 = 20.0078, which gives 20.007. Both bands contain 11 MHz, and
    // the later level, 0080 or 1, wins.
    const struct
    {
        const char *what;
        QByteArray hex;
        Table table;
        const char *logged;
    } cases[] = {
        {"version 2, with a repeated frequency and one above 4 GHz",
         "000000 55 02" + name + "00000002 000f4240 000186a0 0002  0010c8e0 3b8a0120 0002  0a01 0001 0080 ffff",
         {{10'000'000, 20.007}, {11'000'000, 1}, {10'000'000'000, 511.992}},
         "skipped 3 bytes"},
        {"no separators",
         "000000000000000000 00 01 00 4142434445464748 00 ffffffff 07 00000001 0001 0001 01 0100",
         {{100'000, 2}},
         "error at pos 25: got 0x7, expected separator"},
        {"unknown version", "55 03" + name + "00000001 0001 0001 01 0100", {}, "version: 3"},
        {"more bands than memory", "55 01" + name + "ffffffff", {}, "bands: 4294967295"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeUsbBus bus;
        bus.attach(SimulatedPreamp::chipSetup(), std::make_shared<SimulatedPreamp>(QByteArray::fromHex(c.hex)));
        ZKPRX4Preamp preamp(nullptr, new ZFtdiChip(0));
        ASSERT_TRUE(preamp.init());

        // Capturing starts after init(), so the expected message has to come from calTable().
        const LogCapture log;
        const ZCalibrationData data = preamp.calTable();
        EXPECT_EQ(inHertz(data), c.table);
        EXPECT_EQ(data.label(), "Zorvane AG KPRX4 ABCDEFGH-4294967295");
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST(Preamp, FailsWithoutAChip)
{
    const FakeUsbBus bus;
    const LogCapture log;
    ZKPRX4Preamp onBuffer;
    EXPECT_FALSE(onBuffer.init());
    EXPECT_TRUE(log.contains("Could not open Preamp device (0)"));
    EXPECT_TRUE(onBuffer.calTable().level().isEmpty());

    ZKPRX4Preamp unplugged(nullptr, new ZFtdiChip(0));
    EXPECT_FALSE(unplugged.init());
    EXPECT_TRUE(log.contains("Could not open Preamp device (2)"));

    // The high byte comes first, and bytes beyond the end count as zero.
    EXPECT_EQ(ZKPRX4Preamp::readUInt32("\x01\x12\x34", 1), 0x12340000U);
    EXPECT_EQ(ZKPRX4Preamp::readUInt16("\x01\xF2\x34", 1), 0xF234);
}
