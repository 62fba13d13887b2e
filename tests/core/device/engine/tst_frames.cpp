/*
 * Checks the pure functions that turn bytes into frames, information and request lengths. The
 * frame cutter keeps state between calls, because a frame may arrive in pieces; the others work on
 * one complete array. Tables of small inputs cover short, odd and malformed ones, and an empty
 * optional stands for content that cannot be used.
 */
#include "core/device/engine/zframecutter.h"
#include "core/device/engine/zinformationfiles.h"
#include "tests/core/device/engine/enginerig.h"

namespace {

/// Cuts \a stream, which arrives in pieces of \a pieceSize bytes, into "name length" texts.
QStringList cut(const QByteArray &stream, int pieceSize)
{
    ZFrameCutter cutter;
    QStringList frames;
    QByteArray joined;
    for (int offset = 0; offset < stream.size(); offset += pieceSize) {
        cutter.append(stream.mid(offset, pieceSize));
        // One piece may complete several frames, so the cutter is emptied before the next piece is
        // added.
        while (const auto frame = cutter.takeFrame()) {
            frames += QStringLiteral("%1 %2").arg(frame->type ? frame->type->name : "junk").arg(frame->bytes.size());
            joined += frame->bytes;
        }
    }
    // The frames in order must repeat the stream from its start, with nothing lost or moved; an
    // unfinished frame at the end may be missing.
    EXPECT_TRUE(stream.startsWith(joined));
    return frames;
}

} // namespace

TEST(FrameCutter, FindsTheSameFramesHoweverTheStreamIsSplit)
{
    // The filler 0x22 is itself the code of UST_AMPFREQDAT, so a cutter that looked for codes
    // inside a frame would go wrong. Lengths of UST_FTREADDAT come from an unsigned word count:
    // 0xff gives 2 + 2 * 255 = 512. The last frame lacks one of its 6 bytes and must not appear.
    const auto padded = [](const char *head, int length) { return bytes(head).leftJustified(length, '\x22'); };
    const QByteArray stream = bytes("21 00  7f  00") + padded("01", 5) + padded("22", 17) + bytes("ff 80")
                            + padded("23", 19) + bytes("12 00") + padded("12 80", 258) + padded("12 ff", 512)
                            + bytes("10 01  11 60") + padded("60", 8) + padded("61", 8) + padded("20", 6)
                            + padded("20", 5);
    const QStringList expected = {"UST_SETSTPRES 2",
                                  "junk 1",
                                  "UST_NOP 1",
                                  "UST_IDACK 5",
                                  "UST_AMPFREQDAT 17",
                                  "junk 1",
                                  "junk 1",
                                  "UST_PHYFREQDAT 19",
                                  "UST_FTREADDAT 2",
                                  "UST_FTREADDAT 258",
                                  "UST_FTREADDAT 512",
                                  "UST_FILESTAT 2",
                                  "UST_FTMAXSIZE 2",
                                  "EMUL_GETVAR 8",
                                  "EMUL_SETVAR 8",
                                  "UST_GETSTPRES 6"};

    for (const int pieceSize : {1, 2, 7, 10, 100, 10'000})
        EXPECT_EQ(cut(stream, pieceSize), expected) << pieceSize;
}

TEST(InformationFiles, SignalFactorIsAWholeTenthOfTheNumber)
{
    // Bytes are low first within a word, but the first word is the high one: 01 00 00 00 is 65536,
    // and its whole tenth is 6553. The fraction is cut off, so 0x19, which is 25, gives 2.
    const struct
    {
        const char *file;
        std::optional<float> factor;
    } cases[] = {
        {"64 00", 10.0F}, {"19 00", 2.0F}, {"09 00", 0.0F},     {"01 00 00 00", 6553.0F},  {"64", 10.0F},
        {"01 00", {}},    {"", {}},        {"00 80 00 00", {}}, {"01 00 00 00 00 00", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZInformationFiles::signalFactor(bytes(c.file)), c.factor) << c.file;
}

// Words stand 100 MHz apart, starting at 0 MHz. In the first row the gap at the start is skipped,
// two levels follow, and the gap at word 3 ends the range at word 2, which is 200 MHz. Without
// such a gap the size decides, 50 MHz for each byte less 100: 3 bytes give 50 and an empty file
// gives -100.
TEST(InformationFiles, CalibrationEndsAtTheFirstGapBehindALevel)
{
    // f0 d8 is the word -10000.
    const struct
    {
        const char *file;
        int megahertz;
    } cases[] = {
        {"f0d8 5e01 a401 f0d8 f401", 200},
        {"f0d8 f0d8", 100},
        {"5e01 a401", 100},
        {"5e01 f0d8", 0},
        {"5e01 f0", 50},
        {"", -100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZInformationFiles::calibratedFrequencyMaximum(bytes(c.file)).intValue(ZFrequency::MHz), c.megahertz)
            << c.file;
}

TEST(InformationFiles, DeviceInformationIsSwappedTextBehindTheFeatures)
{
    // Swapping the third row gives c3 a4 00 42 44 43: the first two bytes are one UTF-8 letter,
    // and the zero ends the text, so the rest is dropped. "BAC" shows that an odd last byte is
    // kept.
    const struct
    {
        QByteArray file;
        quint16 features;
        QStringList fields;
    } cases[] = {
        {bytes("05 08") + ";AB;", 0x0805, {"A", "", "B"}},
        {bytes("00 00") + "BAC", 0, {"ABC"}},
        {bytes("00 00  a4 c3  42 00  43 44"), 0, {QStringLiteral("ä")}},
        {bytes("05"), 0, {}},
        {{}, 0, {}},
    };
    for (const auto &c : cases) {
        const auto information = ZInformationFiles::deviceInformation(c.file);
        EXPECT_EQ(information.features, c.features);
        EXPECT_EQ(information.fields, c.fields);
    }
}

TEST(InformationFiles, CalibrationDateIsPackedDecimal)
{
    // The bytes are month, day, year and century, each with two decimal digits. An impossible day
    // such as 30 February gives an invalid QDate, which differs from the empty optional for a
    // month of 13, a day of 32, the year 1999, a digit above 9 or a wrong length.
    const struct
    {
        const char *file;
        std::optional<QDate> date;
    } cases[] = {
        {"07 15 23 20", QDate(2023, 7, 15)},
        {"12 31 24 20", QDate(2024, 12, 31)},
        {"02 30 24 20", QDate()},
        {"07 15 99 19", {}},
        {"13 01 24 20", {}},
        {"01 32 24 20", {}},
        {"07 1a 23 20", {}},
        {"07 15 23 20 00", {}},
        {"07 15", {}},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(ZInformationFiles::calibrationDate(bytes(c.file)) == c.date) << c.file;
}

TEST(RequestLength, IsToldByTheCodeAndTheWordCountOfAWrite)
{
    using namespace MarviloxProtocol;
    // A write takes 4 bytes plus 2 for each word, so a count of 2 gives 8. Until the count is
    // there, the length is that of the head, 4. Unknown codes and empty input count as 1 byte.
    const struct
    {
        QByteArray request;
        int length;
    } cases[] = {
        {identificationCommand(), 5},
        {logoutRequest(), 1},
        {getVariableRequest(SV::SweepTime), 3},
        {setVariableRequest(SV::SweepTime, 20.0F), 7},
        {frame(ReadFileRequest, quint16(3), quint16(0)), 5},
        {frame(DeleteFileRequest, quint16(3)), 3},
        {frame(MaxTransferSizeRequest), 1},
        {bytes("11 03 00 02  61 62 63 64"), 8},
        {bytes("11 03 00 00"), 4},
        {bytes("11 03 00"), 4}, // The word count has not arrived yet.
        {bytes("11 03 00 ff"), 4 + 2 * 255},
        {bytes("7f 20 03 00"), 1},
        {bytes("20"), 3},
        {{}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(requestLength(c.request), c.length) << c.request.toHex(' ').constData();
}
