/*
 * Talks to the emulated chip in raw protocol bytes and checks its replies, its sweeps, its files
 * and its handling of broken input. The fixture opens the chip for each test; ask() writes a
 * request and waits for a reply of known length, and set() and get() build on it. Replies carry no
 * marker that the helpers search for, so a wrong length in one call shifts what the following
 * calls read.
 */
#include "core/device/virtual/zftdiemulator.h"
#include "core/device/zmarviloxprotocol.h"
#include "tests/support/testutil.h"

#include <gmock/gmock.h>

using namespace MarviloxProtocol;
using testing::ElementsAre;

namespace {

class FtdiEmulator : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(chip.open(QIODevice::ReadWrite)); }

    QByteArray receive(int length)
    {
        // This has to be EXPECT_TRUE, since ASSERT_TRUE can't be used in a function that returns a
        // value. After a timeout the caller gets fewer bytes than it asked for.
        EXPECT_TRUE(eventually([&] { return chip.bytesAvailable() >= length; }));
        return chip.read(length);
    }

    QByteArray ask(const QByteArray &request, int replyLength)
    {
        chip.write(request);
        return receive(replyLength);
    }

    void set(vid_t vid, float value)
    {
        EXPECT_EQ(ask(setVariableRequest(vid, value), 8), frame(EMUL_SETVAR, StatusOk, vid, value));
    }

    float get(vid_t vid)
    {
        // The value is in the last four of the eight bytes. Padding on the left keeps this read
        // inside the buffer when the reply came back short.
        return qFromLittleEndian<float>(ask(getVariableRequest(vid), 8).rightJustified(8).data() + 4);
    }

    /// Switches measuring on and returns the frequencies of the first sweep, in 10 Hz.
    QVector<quint32> firstSweep()
    {
        set(SV::UsbMeasurementData, 1);
        EXPECT_TRUE(eventually([&] { return chip.bytesAvailable() > 0; }));
        const QByteArray frames = chip.readAll();

        QVector<quint32> frequencies;
        // The buffer may hold more than one sweep. A frequency lower than the one before marks the
        // start of the next; an equal one doesn't, because steps under 10 Hz repeat the same
        // number.
        for (int offset = 0; offset + 17 <= frames.size(); offset += 17) {
            const auto frequency = qFromLittleEndian<quint32>(frames.constData() + offset + 5);
            if (frames.at(offset) != UST_AMPFREQDAT || (offset > 0 && frequency < frequencies.last()))
                break;
            EXPECT_NEAR(qFromLittleEndian<float>(frames.constData() + offset + 13), -80, 2);
            frequencies << frequency;
        }
        return frequencies;
    }

    ZFtdiEmulator chip;
};

} // namespace

TEST_F(FtdiEmulator, KeepsVariablesUntilItIsClosed)
{
    EXPECT_TRUE(chip.setBaudRate(921'600));
    // The zero byte and the logout get no reply. If they did, the get() calls below would read the
    // wrong bytes.
    EXPECT_EQ(ask(identificationCommand() + '\0' + logoutRequest(), 5), identificationReply());
    // What it measures with is known from the start, and what it lacks is not.
    EXPECT_EQ(get(SV::SweepTime), 100);
    EXPECT_EQ(get(SV::ReferenceLevel), -1);

    set(SV::StartFrequency, 200);
    // The stop frequency stays at 500, so the centre is (200 + 500) / 2. Setting the span
    // afterwards keeps that centre: 350 - 100 and 350 + 100.
    EXPECT_EQ(get(SV::CenterFrequency), 350);
    EXPECT_EQ(get(SV::SpanFrequency), 300);
    set(SV::SpanFrequency, 200);
    EXPECT_EQ(get(SV::StartFrequency), 250);
    EXPECT_EQ(get(SV::StopFrequency), 450);
    set(SV::UsbResetSweep, 1);
    // The write is confirmed but not remembered.
    EXPECT_EQ(get(SV::UsbResetSweep), -1);

    chip.close();
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    EXPECT_EQ(get(SV::StopFrequency), 500);
}

TEST_F(FtdiEmulator, SweepsRunFromStartToStop)
{
    constexpr vid_t Rbw = SV::ResolutionBandwidth;
    // The range is 100 to 500 MHz unless a case changes it, and the last point lies on the stop
    // frequency. 400 / 3 gives 133 points, while 40 / 3 would give only 13 and is raised to 51.
    const struct
    {
        const char *what;
        QList<QPair<vid_t, float>> settings;
        int points;
        quint32 last;
    } cases[] = {
        {"400 MHz over 3 MHz", {}, 133, 50'000'000},
        {"narrow span", {{SV::StopFrequency, 140}}, 51, 14'000'000},
        {"narrow bandwidth", {{Rbw, 8}}, 1000, 50'000'000},
        {"wire value of 5 MHz", {{Rbw, 103}}, 80, 50'000'000},
        {"no such bandwidth", {{Rbw, 50}}, 133, 50'000'000},
        {"steps under 10 Hz", {{SV::StopFrequency, 100.001F}, {SV::SweepFrequencyPoints, 2000}}, 2000, 10'000'100},
        {"too many points", {{SV::SweepFrequencyPoints, 1e30F}}, 100'000, 50'000'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening brings the default values back, so no case inherits the settings of the one
        // before.
        chip.close();
        ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
        for (const auto &[vid, value] : c.settings)
            set(vid, value);

        const QVector<quint32> sweep = firstSweep();
        ASSERT_EQ(sweep.size(), c.points);
        EXPECT_EQ(sweep.first(), 10'000'000U);
        EXPECT_EQ(sweep.last(), c.last);
    }
}

TEST_F(FtdiEmulator, FilesComeBackAsTheyWereWritten)
{
    const auto bytes = QByteArray::fromHex;
    EXPECT_EQ(ask(bytes("13"), 2), bytes("1160"));
    EXPECT_EQ(ask(bytes("10 0a00 6000"), 12), bytes("1000 1204 78ec78ec78ec78ec"));
    EXPECT_EQ(ask(bytes("10 1e00 0000"), 44).left(14), bytes("1000 1214 0000") + "MELUTARO");

    // File numbers are sent low byte first: f401 is 500. It can't be read until something has been
    // written to it.
    EXPECT_EQ(ask(bytes("10 f401 0000"), 2), bytes("1001"));
    EXPECT_EQ(ask(bytes("11 f401 01 0102  11 f401 01 0304"), 4), bytes("1000 1000"));
    // The second write was appended to the first. The 02 before the data counts pairs of bytes, so
    // it stands for four.
    EXPECT_EQ(ask(bytes("10 f401 0000"), 8), bytes("1000 1202 01020304"));
    // Reading beyond the end succeeds and returns no data.
    EXPECT_EQ(ask(bytes("10 f401 ffff"), 4), bytes("1000 1200"));
    EXPECT_EQ(ask(bytes("12 f401  12 f401"), 4), bytes("1000 1001"));
}

TEST_F(FtdiEmulator, BadRequestIsReportedOnceAndDropped)
{
    QList<int> errors;
    QObject::connect(&chip, &ZFtdiChip::error, [&](int code) { errors << code; });
    chip.write("\x7f" + getVariableRequest(0) + setVariableRequest(0, 1) + "\x01????");
    // These replies are right only if the bad requests were dropped whole and left no bytes of
    // their own in the stream.
    EXPECT_EQ(get(SV::StopFrequency), 500);
    EXPECT_EQ(get(SV::StartFrequency), 100);
    ASSERT_TRUE(eventually([&] { return errors.size() >= 4; }));
    EXPECT_THAT(errors, ElementsAre(14, 7, 7, 6));
}

TEST_F(FtdiEmulator, CutRequestWaitsForItsRestOrAPurge)
{
    const QByteArray request = setVariableRequest(SV::SweepTime, 70);
    const auto sendBeginning = [&] {
        chip.write(request.left(3));
        ASSERT_TRUE(chip.waitUntilSent(20'000));
    };

    sendBeginning();
    EXPECT_TRUE(eventually([&] { return chip.lastError() == ZFtdiError::InvalidArguments; }));
    EXPECT_EQ(ask(request.mid(3), 8), frame(EMUL_SETVAR, StatusOk, SV::SweepTime, 70.0F));

    sendBeginning();
    // Without the purge, the three bytes would be taken as the beginning of the next request.
    EXPECT_TRUE(chip.purge(true, false));
    EXPECT_EQ(get(SV::SweepTime), 70);
}
