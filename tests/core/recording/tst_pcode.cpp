/*
 * Checks that P-code source becomes the right bytes and that bytes become readable source again. A
 * ZPcodeScript built from text turns into byte code through assemble(), and
 * ZPcodeScript::disassemble() gives a script whose text() is the listing. Both leave their outcome
 * in errorPosition(): 0 for success, a place in the source when assembling stops, a negative
 * number when decoding does. The tests go from opcode lookup and single tokens to whole programs,
 * then to the notices about suspicious source, and end with round trips and random bytes.
 */
#include "core/recording/pcode/zpcodescript.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QRandomGenerator>

namespace {

// The script is gone on return, and its error position with it. An empty result can therefore mean
// failure or a source without instructions; tests that must tell the two apart keep the script.
QByteArray assemble(const QString &source)
{
    return ZPcodeScript(source).assemble();
}

// Each NOP assembles to one word of two bytes, so count is also the distance in words by which a
// jump target moves.
QString nops(int count)
{
    return QString("NOP ").repeated(count);
}

} // namespace

TEST(Pcode, LooksUpInstructions)
{
    const LogCapture log;
    // Pointers are compared, so both lookups must end at the same row of the table; the name
    // matches in any letter case.
    EXPECT_EQ(ZPcodeScript::findopcode("add"), ZPcodeScript::findopcode(0x22, 0));
    EXPECT_EQ(ZPcodeScript::findopcode("BAD OPCODE"), ZPcodeScript::findopcode(0x30, 1));
    EXPECT_EQ(ZPcodeScript::findopcode("FOO"), nullptr);
    // An unknown name is an ordinary answer and logs nothing, unlike an unknown code below.
    EXPECT_TRUE(log.messages().isEmpty());

    // The same text whichever compiler built the library.
    EXPECT_EQ(ZPcodeScript::findopcode(0xFF, 0), nullptr);
    // 0x30 was found above with 1 as the second argument, so the lookup has to match both numbers.
    EXPECT_EQ(ZPcodeScript::findopcode(0x30, 0), nullptr);
    EXPECT_EQ(log.messages(),
              QStringList({"static struct op_code *ZPcodeScript::findopcode(int, int): op 0xFF code undefined!",
                           "static struct op_code *ZPcodeScript::findopcode(int, int): op 0x30 code undefined!"}));
}

TEST(Pcode, ReadsTokensByMode)
{
    // No case reads -7 as its number, so finding it afterwards proves that the call left the
    // output alone.
    constexpr int Untouched = -7;
    const struct
    {
        QByteArray text;
        // In these cases 1 reads a word, 2 a number, 4 a label with its colon and 8 a quoted
        // string.
        int mode;
        // Counts skipped blanks, commas and comments too: " ,\tNOP x" gives 3 + 3 = 6. The quotes
        // of a string count here but are not part of the token. 0 means that nothing but blanks
        // and comments was left, -1 that no token of this mode could be read.
        int consumed;
        QByteArray token;
        // Written in mode 2 alone, and there only on success. "1.5" gives 0 while the token keeps
        // the full text, and a number too large for an int stops at INT_MAX.
        int number;
    } cases[] = {
        {" ,\tNOP x", 1, 6, "NOP", Untouched},
        {"// a\n a/b//c", 1, 9, "a/b", Untouched},
        {"a.b.c", 1, 3, "a.b", Untouched},
        {"12", 1, 2, "12", Untouched},
        {"loop:NOP", 4, 5, "loop:", Untouched},
        {"1Fh5", 2, 3, "1F", 31},
        {"-12,", 2, 3, "-12", -12},
        {"1.5", 2, 3, "1.5", 0},
        {"99999999999", 2, 11, "99999999999", INT_MAX},
        {"CHAIN", 10, 5, "CHAIN", Untouched},
        {" \"a, //b\"c", 8, 9, "a, //b", Untouched},
        {"  ;", 1, 2, "", Untouched},
        {QByteArray(256, 'x'), 1, 256, QByteArray(256, 'x'), Untouched},
        {QByteArray(257, 'x'), 1, -1, "", Untouched},
        {" // only\n", 1, 0, "", Untouched},
        {";", 1, -1, "", Untouched},
        {".", 1, -1, "", Untouched},
        {"loop:", 1, -1, "", Untouched},
        {"loop", 4, -1, "", Untouched},
        {"1.F", 2, -1, "", Untouched},
        {"12x", 2, -1, "", Untouched},
        {"\"open", 8, -1, "", Untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.constData());
        // Zeroed for each case, so that a call which writes no token compares as empty.
        char token[ZPcodeScript::TokenBufferSize] = {};
        int number = Untouched;
        EXPECT_EQ(ZPcodeScript::compreadtoken(c.text.constData(), c.mode, token, &number), c.consumed);
        EXPECT_EQ(QByteArray(token), c.token);
        EXPECT_EQ(number, c.number);
    }
    // With no text the call has to return before it uses the output pointers, which are null here
    // as well.
    EXPECT_EQ(ZPcodeScript::compreadtoken(nullptr, 1, nullptr, nullptr), 0);
}

TEST(Pcode, AssemblesEveryKindOfOperand)
{
    const struct
    {
        QString source;
        // Hex of 16-bit words, low byte first; an instruction has its operand in the first byte
        // and its opcode in the second. "ff11 7d00" is exponent -1, opcode 11h and mantissa 007Dh
        // = 125, so 12.5. JUMP counts words from the one after it (fe = -2), AJUMP holds the
        // target's word number. Strings swap the characters of each pair and end in a zero, which
        // takes a word of its own after an even length.
        const char *code;
    } cases[] = {
        {" // nothing", ""},
        {"nop // a\nSTOP // b", "0000 0001"},
        {"NOP// a\nSTOP", "0000 0001"},
        {"my_label: NOP JUMP MY_LABEL", "0000 fe02"},
        {"end: JUMP end NOP end: STOP", "0102 0000 0001"},
        {"AJUMP target NOP target: RET", "0003 0300 0000 0005"},
        {"LOADVAR 1Fh LOADVAR 1F LOADVAR 31 LOADVAR 10h", "1f12 1f12 1f12 1012"},
        {"LOADSET STARTFREQ LOADSET startfrequency STORESET \"Beep\" LOADSET 7", "0114 0114 c015 0714"},
        {"LDCONST 12.5", "ff11 7d00"},
        {"LDCONST 123456.7", "0111 3930"},
        // A mantissa is a signed word, as the listing reads it: 65535 as one would be -1.
        {"LDCONST 32767 LDCONST -32768 LDCONST 65535 LDCONST 32768", "0011 ff7f 0011 0080 0111 9919 0111 cc0c"},
        {"LDCONST 50000.5 LDCONST 1, 32767", "0111 8813 0111 ff7f"},
        {"LDCONST 100000", "0111 1027"},
        // Not 12344 and 24419, as dividing in float arithmetic gave.
        {"LDCONST 12345000000 LDCONST 2442000000", "0611 3930 0511 645f"},
        {"LDCONST -4000.5", "0011 60f0"},
        {"LDCONST 0." + QString(60, '3'), "fc11 050d"},
        {"LDCONST 2, 15 LDCONST -1 1Fh", "0211 0f00 ff11 1f00"},
        {"LDCONST 7 ADD LDCONST 7 DUP LDCONST 7 face:", "0011 0700 0022 0011 0700 0021 0011 0700"},
        {"SETUP STOPFREQ: 2000, STARTFREQ: 1000", "0116 0300 e803 d007"},
        {"SETUP 16:-1 1:2 next: JUMP next", "0116 0180 0200 ffff ff02"},
        {"PRINTSTR 3, \"Hello\"", "0361 6548 6c6c 006f"},
        {"PRINTSTR 3, \"\" \"äb\"", "0361 62e4 0000"},
        {"PPIXTEXT 1, 1234h, \"x\"", "0163 3412 0078"},
    };
    // SETUP's operand byte is its lowest variable number, and the mask word after it has one bit
    // for each variable counted from there. "16:-1 1:2" gives 01, mask 8001h, then the values in
    // rising order of variable: 2, -1.
    for (const auto &c : cases) {
        ZPcodeScript script(c.source);
        EXPECT_EQ(script.assemble().toHex(), QByteArray::fromHex(c.code).toHex()) << c.source;
        // The source with only a comment yields no bytes, so this is what shows that it did not
        // fail.
        EXPECT_EQ(script.errorPosition(), 0) << c.source;
    }
}

// A missing operand is marked right after what precedes it, a value out of range right after the
// value. Positions count characters of the QString, not bytes, as the case with umlauts shows.
TEST(Pcode, ShowsWhereAssemblingStopped)
{
    // '|' marks the expected position.
    const QString cases[] = {
        "NOP FOO| NOP",
        "NOP |;",
        "STOREVAR| // a",
        "LOADVAR| ADD",
        "LDSHCO 256|",
        "LDSHCO -1|",
        "LDSHCO 1.5|",
        "LDSHCO 4294967297|",
        "PRINTSTR 3| Hello",
        "PRINTSTR 3| \"open",
        "PRINTSTR 3| \"" + QString(255, 'x') + '"',
        "PRINTSTR 3 \"äöü€\" FOO|",
        "PPIXTEXT 1 65536| \"x\"",
        "JUMP nowhere| JUMP nowhere",
        "JUMP| loop:",
        "JUMP end| " + nops(128) + "end:",
        "top: " + nops(128) + "JUMP top|",
        "AJUMP end| " + nops(65534) + "end:",
        "LDSHCO 5 LOADSET NoSuchVariable|",
        "STORESET 256|",
        "LDCONST| - 5",
        "LDCONST 128| 1",
        "LDCONST 1 -32769|",
        "LDCONST 1 32768|",
        "LDCONST 1 8000h|",
        "LDCONST 1 1.5|",
        "LDCONST 1" + QString(140, '0') + '|',
        "SETUP| NOP",
        "SETUP 1:| NOP",
        "SETUP 256:| 1",
        "SETUP 1:1 StartFrequency:|2",
        "SETUP 17:1 1:|2",
    };
    // Taken by value because the marker is cut out of the copy below.
    for (QString source : cases) {
        // Everything before the marker stays in place when it is removed, so its index is also the
        // expected position. It must not stand at 0, which would read as success.
        const int position = source.indexOf('|');
        ZPcodeScript script(source.remove(position, 1));
        // A failure returns no bytes at all, not even those of the instructions before it.
        EXPECT_TRUE(script.assemble().isEmpty()) << source.left(60);
        EXPECT_EQ(script.errorPosition(), position) << source.left(60);
    }

    // The farthest jumps that fit a signed byte: 127 words forward, and 128 back, since the JUMP
    // itself counts. One NOP more fails in the cases above.
    EXPECT_EQ(assemble("JUMP end " + nops(127) + "end:").left(2).toHex(), "7f02");
    EXPECT_EQ(assemble("top: " + nops(127) + "JUMP top").right(2).toHex(), "8002");
}

// Commas separate tokens, so "LDCONST -50,5", written with a decimal comma for a threshold of -50.5 dBm, assembles
// without an error into 5 × 10^-50: the editor says what it reads as.
TEST(Pcode, SaysWhereAConstantIsWrittenWithADecimalComma)
{
    const struct
    {
        const char *source;
        // Empty where nothing is to be told. Only an LDCONST whose two numbers are joined by a
        // comma without a blank is reported, with the mnemonic in capitals however it was written.
        const char *text;
    } cases[] = {
        {"NOP\n LDCONST -50,5\n SUB",
         "\"LDCONST -50,5\" in line 2 reads as 5 × 10^-50: a decimal point is written \"-50.5\", and an exponent and "
         "its mantissa with a blank between them, \"-50, 5\"."},
        {"ldconst 12,5 // twelve and a half",
         "\"LDCONST 12,5\" in line 1 reads as 5 × 10^12: a decimal point is written \"12.5\", and an exponent and its "
         "mantissa with a blank between them, \"12, 5\"."},
        {"LDCONST 2, 15", ""},
        {"LDCONST 12.5", ""},
        {"LDCONST 7 ADD", ""},
        {"PRINTSTR 3, \"LDCONST 12,5\"", ""},
        {"NOP // LDCONST 12,5", ""},
        {"PPIXTEXT 1,1234h, \"x\"", ""},
    };
    for (const auto &c : cases) {
        // Never assembled: the notice comes from the source text alone.
        const ZPcodeScript script(QString::fromUtf8(c.source));
        EXPECT_EQ(script.joinedConstantText(), QString::fromUtf8(c.text)) << c.source;
    }
    // It assembles as written.
    EXPECT_EQ(assemble("LDCONST 12,5").toHex(), "0c110500");
}

// The last definition of a label counts, so a block copied with its label sends every jump to the copy, and assembles
// without an error: the editor says where the two are.
TEST(Pcode, SaysWhereALabelIsDefinedTwice)
{
    const struct
    {
        const char *source;
        // Labels are compared without regard to case and quoted as the later definition spells
        // them. Where several are repeated, one is named: "a", not "b".
        const char *text;
    } cases[] = {
        {"wait:\n LOADSET Peak1Pow\n JUMPLT wait\nWait:\n NOP\n JUMP wait",
         "The label \"Wait\" is defined in line 1 and again in line 4: every jump to it goes to the last."},
        {"a: NOP b: NOP a: NOP b: NOP JUMP a",
         "The label \"a\" is defined in line 1 and again in line 1: every jump to it goes to the last."},
        // A SETUP's pairs name variables, and a string or a comment holds no label.
        {"SETUP StartFrequency: 1800, StopFrequency: 1900\nSETUP StartFrequency: 900, StopFrequency: 960", ""},
        {"top: PRINTSTR 3, \"top:\" // top:\n JUMP top", ""},
        {"one: NOP two: JUMP one", ""},
    };
    for (const auto &c : cases) {
        const ZPcodeScript script(QString::fromUtf8(c.source));
        EXPECT_EQ(script.repeatedLabelText(), QString::fromUtf8(c.text)) << c.source;
    }
    // It assembles as written: the jump goes back to the second definition.
    EXPECT_EQ(assemble("x: NOP x: NOP JUMP x"), assemble("NOP x: NOP JUMP x"));
}

TEST(Pcode, ListsByteCode)
{
    const struct
    {
        const char *code;
        // Labels are numbered in the order in which jumps refer to them, not by place, so LABEL-2
        // can stand above LABEL-1. A target reached only by ACALL is a PROG. A target inside
        // another instruction keeps its name in the jump but gets no line, and one outside the
        // code reads BAD-LABEL.
        QString listing;
        int errorPosition;
    } cases[] = {
        {"", "", 0},
        {"0510 0312 fe09 0004 0700 0003 0000 0361 6548 6c6c 006f 0005",
         "LABEL-2:\n LDSHCO 05h\nLABEL-1:\n LOADVAR 03h\n JUMPNZ LABEL-1\n ACALL PROG-0\n AJUMP LABEL-2\n"
         "PROG-0:\n PRINTSTR 03h, \"Hello\"\n RET\n",
         0},
        {"0111 1900 fe11 7d00 ff11 f1ff fd11 0100", " LDCONST 250\n LDCONST 1.25\n LDCONST -1.5\n LDCONST 0.001\n", 0},
        // Not the float's 12344999936 and -2441999872, which assemble to other constants.
        {"0611 3930 0511 9ca0 2011 0000", " LDCONST 12345000000\n LDCONST -2442000000\n LDCONST 0\n", 0},
        {"0116 0f00 0100 0200 ffff 0400",
         " SETUP\n     StartFrequency:1 StopFrequency:2\n     ResolutionBandwidth:-1 VideoBandwidth:4\n", 0},
        {"fa16 0100 0700 8014 fe14", " SETUP\n     250:7\n LOADSET Peak1Pow\n LOADSET FEh\n", 0},
        {"0164 cdab 62e4 0000", " PPIXDBL 01h, ABCDh, \"äb\"\n", 0},
        {"ff02 0004 0000", "LABEL-1:\n JUMP LABEL-1\n ACALL LABEL-1\n", 0},
        {"0002", " JUMP BAD-LABEL\n", 0},
        {"0102 0011 0500", " JUMP LABEL-1\n LDCONST 5\n", 0},
        {"0030 0000", " BAD OPCODE\nDECODING ERROR", -2},
        {"ff02 0003", " JUMP LABEL-1\n AJUMP\nDECODING ERROR", -4},
        {"0000 00", " NOP\n\nDECODING ERROR", -4},
        {"0361 6548", " PRINTSTR 03h, \"He\nDECODING ERROR", -2},
        {"0116 0300 0100", " SETUP\n     StartFrequency:1\nDECODING ERROR", -2},
        {"0000 fd02", " NOP\n JUMP", -2},
        {"fe02", " JUMP", -1},
    };
    for (const auto &c : cases) {
        const ZPcodeScript script = ZPcodeScript::disassemble(QByteArray::fromHex(c.code));
        // Listings end their lines with CR LF; the table writes a plain \n for legibility. After
        // an error the text still holds what was decoded up to there.
        EXPECT_EQ(script.text(), QString(c.listing).replace("\n", "\r\n")) << c.code;
        EXPECT_EQ(script.errorPosition(), c.errorPosition) << c.code;
    }
}

// What a program's constants stand for, as its listing reads the byte code back: the number written, or that number
// with the digits dropped that its mantissa has no room for, never another sign.
TEST(Pcode, AConstantIsListedAsTheNumberWrittenOrWithDigitsDropped)
{
    const struct
    {
        const char *written;
        // 65535 exceeds a signed word, so it is stored as 6553 × 10 and listed as 65530; "5, 12"
        // is 12 × 10^5.
        const char *listed;
    } cases[] = {
        {"12.5", "12.5"},     {"-32768", "-32768"},   {"32767", "32767"},
        {"50000", "50000"},   {"65535", "65530"},     {"40000.5", "40000"},
        {"-40000", "-40000"}, {"123456.7", "123450"}, {"2442000000", "2442000000"},
        {"5, 12", "1200000"},
    };
    for (const auto &c : cases) {
        const QByteArray code = assemble(QStringLiteral("LDCONST %1").arg(c.written));
        EXPECT_EQ(ZPcodeScript::disassemble(code).text(), QStringLiteral(" LDCONST %1\r\n").arg(c.listed)) << c.written;
    }
}

TEST(Pcode, AListingAssemblesToTheSameBytes)
{
    // Mixes short names, numbers in place of names, hex, a forward call and a string containing
    // "//", all of which the listing may spell differently.
    QString source = "top: SETUP STARTFREQ: 1000, 10: -3, DemodulatorMode: 1 ACALL print LDCONST -12.25 LDCONST 300\n"
                     "LDCONST 12345000000 LDCONST -2442000000 LDCONST 1250000000000000000000000000000000000\n"
                     "LOADSET Peak1Pow STORESET 254 JUMPGE top JUMPZ print AJUMP top\n"
                     "print: PRINTSTR 3, \"Größe, // µT\" PPIXTEXT ADh, 0ADDh, \"odd\" PPIXDBL 0, -1, \"even\"\n";
    for (const op_code &row : OpCodeTable) {
        // Adds the rows that need no more than a byte operand, so a new one joins the round trip
        // by itself. Jumps and rows with word operands need operands of their own and are written
        // out above.
        if (row.wordOperands <= 0 && row.jumpKind == op_code::NoJump)
            source += QString(row.mnemonic) + (row.byteOperands ? " 200\n" : "\n");
    }

    const QByteArray code = assemble(source);
    // Without this a failed assembly would compare empty with empty and pass.
    ASSERT_FALSE(code.isEmpty());
    ZPcodeScript listing = ZPcodeScript::disassemble(code);
    EXPECT_EQ(listing.errorPosition(), 0);
    EXPECT_TRUE(listing.text().contains("\"Größe, // µT\""));
    // Bytes are compared, not text, because the listing renames labels and normalises numbers.
    EXPECT_EQ(listing.assemble().toHex(), code.toHex()) << listing.text();
}

TEST(Pcode, SurvivesRandomBytes)
{
    // A fixed seed makes every run try the same bytes, so a failure can be repeated.
    QRandomGenerator random(1);
    for (int run = 0; run < 5000; ++run) {
        // Mostly real opcodes, or decoding would seldom get past the first instruction.
        std::vector<char> bytes(random.bounded(40U));
        // Opcodes sit in the odd bytes. Seven of eight of those get a real one; the rest, and
        // every operand byte, are arbitrary.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i % 2 && random.bounded(8) ? OpCodeTable[random.bounded(OpCodeCount)].opcode
                                                       : random.bounded(256));

        // Raw data has no terminating zero behind it, so the sanitizers see even one byte too many.
        const QByteArray code = QByteArray::fromRawData(bytes.data(), int(bytes.size()));
        ZPcodeScript listing = ZPcodeScript::disassemble(code);
        // Code consists of whole words, so an odd length has to end in a decoding error.
        if (code.size() % 2 != 0) {
            EXPECT_LT(listing.errorPosition(), 0) << code.toHex().constData();
        }

        // The listing may end in DECODING ERROR, so assembling it may fail; it only has to stop at
        // a place within its text.
        listing.assemble();
        EXPECT_LE(listing.errorPosition(), listing.text().size());
        // The same bytes as source text: no result is expected, just that the tokenizer gets
        // through them.
        assemble(QString::fromLatin1(code));
    }
}
