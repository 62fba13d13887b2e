/*
 * Checks a table of gains over frequency: the gain it gives between its points, the sum of two
 * tables, and its way through XML and CSV and back. The tests build a table with makeData and
 * compare the points through tableOf, since == between two objects looks at the label alone. The
 * CSV tests send text through toCsv and fromCsv, which makes it possible to write under one locale
 * and read under another. Input that is left out must show up in the string lists that the readers
 * fill, so many tests check the table and those lists together.
 */
#include "core/types/zcalibrationdata.h"
#include "core/util/zfileutil.h"

#include "tests/support/testutil.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>

namespace {

using Data = ZCalibrationData;
using F = ZFrequency;
using Table = std::map<F, double>;

// The setters put the object together, and the table may be listed in any order, since std::map
// sorts it by frequency. A frequency can stand in it only once, so repeated points have to be
// tested through the text of a file.
Data makeData(const QString &label, Data::CalibrationType type, const Table &table)
{
    Data data;
    data.setLabel(label);
    data.setType(type);
    data.setLevel(Data::LevelMap(table));
    return data;
}

// Two such maps are equal only if frequencies and gains match exactly, with no tolerance for the
// doubles. An expected gain must therefore be the very number that reading or adding yields.
Table tableOf(const Data &data)
{
    return data.level().toStdMap();
}

// The buffer goes in closed: exportAsCsv opens the device itself, returns the number of points as
// its result, and has to close the device again.
QByteArray toCsv(const Data &data, F::Unit unit)
{
    QBuffer buffer;
    EXPECT_EQ(data.exportAsCsv(&buffer, unit), data.level().size());
    EXPECT_FALSE(buffer.isOpen());
    return buffer.data();
}

// The text is taken by value because QBuffer needs an array that it may write to, and works on
// that array for as long as it lives. With AutoUnit the unit has to come from the text, or is Hz
// where the text names none.
Data fromCsv(QByteArray text, F::Unit unit = F::AutoUnit, char separator = ';')
{
    QBuffer buffer(&text);
    return Data::fromCsv(&buffer, unit, "default", Data::Cable, separator);
}

} // namespace

TEST(CalibrationData, GivesTheGainInsideItsTableOnly)
{
    const Data data = makeData("A", Data::Antenna, {{F("100 M"), 1}, {F("200 M"), 3}, {F("600 M"), -5}});
    const struct
    {
        const char *frequency;
        double interpolated;
        double nearest;
    } cases[] = {
        {"99999999.9", 0, 0}, {"100 M", 1, 1}, {"150 M", 2, 1},   {"175 M", 2.5, 3},
        {"200 M", 3, 3},      {"300 M", 1, 3}, {"600 M", -5, -5}, {"600000000.1", 0, 0},
    };
    // 300 MHz lies a quarter of the way from 200 to 600 MHz, so the gain is 3 + 0.25 * (-5 - 3) =
    // 1. Without interpolation the nearer point counts, and 150 MHz, halfway between two, takes
    // the lower one. A tenth of a hertz outside either end the gain is 0, not that of the last
    // point.
    for (const auto &c : cases) {
        EXPECT_EQ(data.valueAt(F(c.frequency), true), c.interpolated) << c.frequency;
        EXPECT_EQ(data.valueAt(F(c.frequency), false), c.nearest) << c.frequency;
    }

    // An empty table begins at the largest qint64 and ends at 0 Hz. This range is the wrong way
    // round, so no frequency lies in it.
    const Data empty;
    EXPECT_EQ(empty.valueAt({}, true), 0.0);
    EXPECT_EQ(empty.begin(), F("9223372036854775807"));
    EXPECT_EQ(empty.end(), F());
}

TEST(CalibrationData, CopiesChangeIndependentlyAndAreEqualByLabel)
{
    const Data original = makeData("A", Data::Antenna, {{F("1"), 1}, {F("2"), 2}});
    Data copy = original;
    // The frequency is in the table already, so addLevel replaces its gain, 2 by 5, and adds no
    // second point.
    copy.addLevel(F("2"), 5);
    copy.removeLevel(F("1"));
    copy.setType(Data::Probe);

    EXPECT_EQ(tableOf(copy), (Table{{F("2"), 5}}));
    EXPECT_EQ(tableOf(original), (Table{{F("1"), 1}, {F("2"), 2}}));
    // By now the type and the points differ, and the objects are still equal. Code that wants to
    // know whether a table has changed cannot use ==. The label is compared with its case, as "a"
    // against "A" shows below.
    EXPECT_TRUE(copy == original);
    copy.setLabel("a");
    EXPECT_FALSE(copy == original);
}

TEST(CalibrationData, TraceIsFilledUpWithAGrid)
{
    const Data data = makeData("A", Data::Antenna, {{F("100 M"), 1}, {F("200 M"), 3}});
    // Ten steps across 100 MHz are 10 MHz wide and need 11 points with both ends. The gain rises
    // by 2 dB over them, 0.2 dB a step.
    const ZSweep trace = data.createTrace(10);
    ASSERT_EQ(trace.size(), 11);
    for (int i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].frequency, F(100 + 10 * i, F::MHz));
        EXPECT_DOUBLE_EQ(trace[i].value, 1 + 0.2 * i);
    }

    // The table has two points already, as many as are asked for, so no grid is added.
    EXPECT_EQ(data.createTrace(2).size(), 2);
    EXPECT_EQ(Data().createTrace(100).size(), 0);
    // Forty steps across 10 Hz would be 0.25 Hz wide. The grid stays coarser than that, and 10,
    // 12, 14, 16, 18 and 20 Hz make the six points.
    EXPECT_EQ(makeData("B", Data::Probe, {{F("10"), 1}, {F("20"), 3}}).createTrace(40).size(), 6) << "steps of 2 Hz";
}

TEST(CalibrationFile, ObjectsReturnAndCombine)
{
    // The first label holds what can break on the way: quotes and angle brackets need escaping in
    // an XML attribute, and QString::arg would take "%2" for a place marker if the label became
    // part of a pattern. The empty table has to come back as an object too, not vanish.
    const QList<Data> saved = {
        makeData("H\u00f6rn <\"%2\">", Data::Antenna, {{F("1 G"), 5}, {F("3 G"), 7}, {F("5 G"), 9}}),
        makeData("Cable", Data::Antenna, {{F("2 G"), -1}, {F("6 G"), -3}}),
        makeData("Empty", Data::Antenna, {}),
    };
    ASSERT_TRUE(Data::saveAll("objects.xml", saved));

    QList<Data> read;
    ASSERT_TRUE(Data::readAll("objects.xml", read, Data::Antenna));
    // This compares the labels and their order only, so the points need the loop below.
    ASSERT_TRUE(read == saved);
    for (int i = 0; i < read.size(); ++i)
        EXPECT_EQ(tableOf(read[i]), tableOf(saved[i]));

    // The sum has a point wherever either table has one, with both gains taken at that frequency.
    // At 3 GHz the horn gives 7 and the cable, a quarter of the way from -1 to -3, gives -1.5:
    // together 5.5. At 1 GHz the cable has not begun and adds 0.
    const Data sum = read[0].add(read[1]);
    EXPECT_EQ(sum.label(), "H\u00f6rn <\"%2\"> (with Cable)");
    EXPECT_EQ(sum.type(), Data::Antenna);
    // Beyond its last point the horn gives 0, and so the cable alone counts at 6 GHz.
    const Table both = {{F("1 G"), 5}, {F("2 G"), 5}, {F("3 G"), 5.5}, {F("5 G"), 6.5}, {F("6 G"), -3}};
    EXPECT_EQ(tableOf(sum), both);
    // Between its points the sum agrees with its parts: 8 of the horn and -2 of the cable at 4
    // GHz.
    EXPECT_EQ(sum.valueAt(F("4 G"), true), 6.0);
    // The order of the two changes the label only, which starts with the object that add is called
    // on.
    EXPECT_EQ(tableOf(read[1].add(read[0])), both);
    EXPECT_EQ(read[1].add(read[0]).label(), "Cable (with Hörn <\"%2\">)");
}

TEST(CalibrationFile, HoldsWholeHertzAndThreeDecimals)
{
    // The file must not follow the locale: a German decimal comma in a gain would make it
    // unreadable elsewhere.
    const ScopedLocale german(QLocale::German);
    // Both points lose digits on saving: 16.7 Hz is written as 17 and -3.2504 dB as -3.250. A
    // table finer than that does not come back from the file as it was.
    const Data cable = makeData("Cable A", Data::Cable, {{F("16.7"), -0.5}, {F("6 G"), -3.2504}});
    ASSERT_TRUE(Data::saveAll("cable.xml", {cable, Data()}));
    EXPECT_EQ(readFile("cable.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><calibration>\n"
              "<object label=\"Cable A\"><level frequency=\"17\" gain=\"-0.500\"/>"
              "<level frequency=\"6000000000\" gain=\"-3.250\"/></object><object label=\"\"/>\n</calibration>\n");
}

TEST(CalibrationFile, AFailedSaveLeavesTheOldFile)
{
    const Data data = makeData("A", Data::Cable, {{F("1 M"), 1}});
    // The directory does not exist, and saveAll reports that instead of creating it.
    EXPECT_FALSE(Data::saveAll("missing/objects.xml", {data}));

    writeFile("objects.xml", "old");
    QFile other("other.xml");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    {
        // The braces end the life of this object before the old file is read again below.
        const FullDisk full(20);
        EXPECT_FALSE(Data::saveAll("objects.xml", {data}));
        // QFile buffers what it is given, so a short text may fail only when it is flushed. A
        // write that took all bytes does not yet prove that they reached the file.
        EXPECT_FALSE(data.serialize(&other));
    }
    EXPECT_EQ(readFile("objects.xml"), "old");
}

TEST(CalibrationFile, ReadingSkipsWhatIsUnusable)
{
    // Object A is found although it lies in a group, but a level counts only directly below its
    // object, not inside the nested element. The object without a label gives no table. The gain
    // of -100 is left out and appears in no list, while -99.999 is kept.
    writeFile("objects.xml", R"(<any>
        <object><level frequency="1" gain="1"/></object>
        <group><object label="A">
            <level frequency="1" gain="-100"/> <level frequency="2" gain="-99.999"/> <level frequency="3" gain="nan"/>
            <level frequency="4" value="3.5"/> <level frequency="5" gain="1" value="2"/> <level frequency="6"/>
            <level frequency="7" gain="1"/> <level frequency="7" gain="x"/>
            <level frequency="8" gain="inf"/> <level frequency="10" value="-inf"/> <level frequency="11" value="nan"/>
            <level frequency="1e6" gain="8"/> <level frequency="16.7" gain="9"/>
            <level frequency="many" gain="1"/> <level frequency="-8" gain="1"/> <level gain="1"/>
            <nested><level frequency="9" gain="1"/></nested>
            <Level frequency="12" gain="1"/> <level frequncy="13" gain="1"/> <level frequency="14" gian="1"/>
        </object></group><level frequency="15" gain="1"/>
        <object lable="B"><level frequency="1" gain="1"/></object></any>)");

    QList<Data> objects;
    // The list is not cleared between the passes: readAll appends, so the object just read is the
    // last one, and five passes leave five objects.
    for (const auto type : {Data::Preamplifier, Data::Antenna, Data::Cable, Data::Attenuator, Data::Probe}) {
        QStringList unread;
        QStringList unreadFrequencies;
        QStringList unreadNames;
        QStringList strayLevels;
        ASSERT_TRUE(Data::readAll("objects.xml", objects, type, &unread, &unreadFrequencies, &unreadNames, nullptr,
                                  nullptr, nullptr, &strayLevels));
        // The attribute "value" keeps its sign for an antenna or a probe and has it turned for the
        // other types, so 3.5 becomes -3.5. Where a level has both attributes, as at 5 Hz, "gain"
        // wins and keeps its sign whatever the type.
        const double value = type == Data::Antenna || type == Data::Probe ? 3.5 : -3.5;
        EXPECT_EQ(objects.last().type(), type);
        // A gain that is no number, or not finite, is left out, not taken for 0 dB, and told; so is a level without
        // its gain or its frequency, whose gain the table would draw from the points beside it.
        EXPECT_EQ(tableOf(objects.last()),
                  (Table{{F("2"), -99.999}, {F("4"), value}, {F("5"), 1}, {F("7"), 1}, {F("16.7"), 9}, {F("1 M"), 8}}));
        // The entries come in the order of the file, with the label and the text as it stands
        // there, or "none" for a missing attribute. The unreadable second gain at 7 Hz is listed
        // and leaves the first one, 1, in place.
        EXPECT_EQ(unread, QStringList({"A: nan", "A: none", "A: x", "A: inf", "A: -inf", "A: nan"}));
        // The "none" belongs to the level that has a gain only. Those with a misspelt attribute,
        // at 13 and 14 Hz, are in neither this list nor the one above, but among the names, so
        // that a slip is told once.
        EXPECT_EQ(unreadFrequencies, QStringList({"A: many", "A: -8", "A: none"}));
        // A slip in a name would leave a point, or a whole table, out without a word.
        EXPECT_EQ(unreadNames, QStringList({"A: the element <Level>, a slip of <level>",
                                            "A: a level with the attribute 'frequncy', a slip of 'frequency'",
                                            "A: a level with the attribute 'gian', a slip of 'gain'",
                                            "an object with the attribute 'lable', a slip of 'label'"}));
        // So would a level outside its object, as where the object's end was written above the rows added last.
        EXPECT_EQ(strayLevels, QStringList({"A: 9", "15"}));
    }

    EXPECT_FALSE(Data::readAll("missing.xml", objects, Data::Cable));
    // A complete object B stands before the fault in this file and in the next. The count at the
    // end shows that a failed read adds nothing to the list, not even what it had read until then.
    EXPECT_FALSE(Data::readAll(writeFile("cut.xml", "<a><object label='B'/><obj"), objects, Data::Cable));
    EXPECT_FALSE(Data::readAll(writeFile("deep.xml", "<a><object label='B'/>" + nestedElements() + "</a>"), objects,
                               Data::Cable));
    EXPECT_EQ(objects.size(), 5);
}

// A row copied and not changed gives its frequency the gain of the row below it, and the gain meant for it is gone.
TEST(CalibrationFile, TellsAFrequencyGivenTwoGainsAndKeepsTheLater)
{
    writeFile("twice.xml", R"(<calibration><object label="Horn">
        <level frequency="1000" gain="5"/> <level frequency="1000" gain="5"/>
        <level frequency="2000" gain="6"/> <level frequency=" 2e3 " gain="6.5"/>
        <level frequency="3000" gain="7"/> <level frequency="3000" gain="x"/> <level frequency="3000" gain="-120"/>
        <level frequency="16.7" gain="8"/> <level frequency="17" gain="9"/> <level frequency="16.7" gain="10"/>
        </object><object label="Log"><level frequency="2000" gain="1"/></object></calibration>)");

    QList<Data> objects;
    QStringList replaced;
    // The lists are optional: a null pointer stands for a report that the caller does not want.
    ASSERT_TRUE(Data::readAll("twice.xml", objects, Data::Antenna, nullptr, nullptr, nullptr, &replaced));
    ASSERT_EQ(objects.size(), 2);
    // The same gain twice changes nothing, and a gain that is left out replaces none.
    EXPECT_EQ(tableOf(objects[0]),
              (Table{{F("16.7"), 10}, {F("17"), 9}, {F("1000"), 5}, {F("2000"), 6.5}, {F("3000"), 7}}));
    // The text " 2e3 " is trimmed and is the same frequency as 2000, so its 6.5 replaces 6. In
    // contrast, 16.7 and 17 stay two points when read, though saving would write both as 17. The
    // 2000 of the second object replaces nothing, since each table stands alone.
    EXPECT_EQ(replaced, QStringList({"Horn: 2e3", "Horn: 16.7"}));
}

TEST(CalibrationCsv, IsWrittenInTheDefaultLocale)
{
    Data horn = makeData("Horn", Data::Antenna, {{F("1 G"), 5.5}, {F("2500.5 M"), 7.25}, {F("6 G"), 9}});
    // Each end of the range chooses its own unit, hence 1000 MHz beside 6 GHz, while the column
    // has one unit for all rows. An antenna is type 1, and its gain is in dBi.
    EXPECT_EQ(toCsv(horn, F::AutoUnit),
              "# Calibration Data for Horn\n# Object Type 1\n# Frequency Range: 1000 MHz - 6 GHz\n"
              "# Frequency in MHz; Gain in dBi\n1000; 5.5\n2500.5; 7.25\n6000; 9\n");

    const ScopedLocale german(QLocale::German);
    // Any type but the antenna would do here to see the heading change; the cable has its gain in
    // dB. The decimal comma of the German numbers is the reason why the columns are parted by
    // semicolons.
    horn.setType(Data::Cable);
    EXPECT_TRUE(toCsv(horn, F::GHz).endsWith("# Frequency in GHz; Gain in dB\n1; 5,5\n2,5005; 7,25\n6; 9\n"));
}

TEST(CalibrationCsv, ReturnsEverythingInAnotherLocale)
{
    // The points need many digits: in GHz, 10.0003 kHz is 0.0000100003 and 2400000001 Hz is
    // 2.400000001. The Greek letter in the label does not exist in Latin-1.
    const Data antenna = makeData("St\u00e4bchen \u03bc", Data::Antenna,
                                  {{F("9 k"), -12.5},
                                   {F("10.0003 k"), -11},
                                   {F("4.35 M"), 0.125},
                                   {F("1001 M"), 3.14159},
                                   {F("2400000001"), 6},
                                   {F("6 G"), 7.25},
                                   // Written with a group separator, it came back as -1.2345 or no number.
                                   {F("7 G"), -12345.5}});
    // Swedish has U+2212 as its minus sign instead of the hyphen, and the negative gains must
    // survive that as well.
    const std::pair<QLocale, QLocale> locales[] = {
        {QLocale::German, QLocale::English}, {QLocale::English, QLocale::German}, {QLocale::Swedish, QLocale::Swedish}};
    for (const auto &[writer, reader] : locales) {
        for (const F::Unit unit : {F::GHz, F::MHz, F::Hz, F::AutoUnit}) {
            // The order of these lines matters: the text has to be written before the second
            // locale is set. The scopes end in reverse order, which brings the first locale back.
            const ScopedLocale writing(writer);
            const QByteArray text = toCsv(antenna, unit);
            const ScopedLocale reading(reader);
            // The reader gets no unit, and "default" and Cable as label and type, so whatever
            // comes back right was taken from the header.
            const Data imported = fromCsv(text);
            EXPECT_EQ(imported.label(), antenna.label());
            EXPECT_EQ(imported.type(), Data::Antenna);
            EXPECT_EQ(tableOf(imported), tableOf(antenna)) << text.constData();
        }
    }
}

TEST(CalibrationCsv, ReadsTablesFromElsewhere)
{
    const Table point = {{F("100.5 M"), -1.25}};
    // A unit given by the caller wins over one in a heading: "# Frequency in kHz" with MHz reads
    // 100.5 MHz. With AutoUnit a unit in the row or the heading counts, the first of two comment
    // lines wins, but the heading of the columns wins over a comment. With no unit at all the
    // numbers are in Hz.
    const struct
    {
        QByteArray text;
        F::Unit unit;
        Table table;
    } cases[] = {
        {"# Frequency in kHz\n100.5; -1.25", F::MHz, point},
        {"100.5 MHz; -1.25 dB; 7\r\n", F::MHz, point},
        {"100,5 MHz;-1,25", F::AutoUnit, point},
        {"100500000;3\n1.005e8;-1.25", F::AutoUnit, point},
        {"# FREQ (MHz)\n# freq (kHz)\n100.5;-1.25", F::AutoUnit, point},
        {"\xef\xbb\xbf# freq (MHz)\n100.5;-1.25", F::AutoUnit, point},
        {"Frequency;Gain\nCh1;Ch2\n100.5 MHz;-1.25", F::AutoUnit, point},
        {"Frequency;Gain\nnan;1\n100.5;-1.25", F::MHz, point},
        {"Frequency (MHz);Gain\n100.5;-1.25", F::AutoUnit, point},
        {"Freq_GHz;dBi\n0.1005;-1.25", F::AutoUnit, point},
        {"Frequency [kHz]\n100500;-1.25", F::AutoUnit, point},
        {"# Frequency in Hz\nFrequency (GHz);Gain\n0.1005;-1.25", F::AutoUnit, point},
        {"Frequency (kHz);Gain\n100.5;-1.25", F::MHz, point},
        {"100.5;-1.25\n100.5;nan\n200;inf\n300;-INF dB", F::MHz, point},
        {"#" + QByteArray(198, '-') + "1000;5\n100.5;-1.25", F::MHz, point},
        {"1.234,5;2", F::Hz, {{F("1234.5"), 2}}},
        {"1;2\n12345\n10;;5\n20;7", F::Hz, {{F("20"), 7}}},
    };
    // The long line of hyphens is one comment to its end. A reader that took lines in pieces of
    // about 200 characters would find a row in its tail, "1000;5".
    for (const auto &c : cases) {
        EXPECT_EQ(tableOf(fromCsv(c.text, c.unit)), c.table) << c.text.constData();
        // Saved by an editor, or by Windows PowerShell's Out-File, in UTF-16 or UTF-32.
        for (const char *codec : {"UTF-16LE", "UTF-16BE", "UTF-32LE"}) {
            // One case brings a byte order mark of its own. It is removed first, so that this case
            // starts like the others.
            const QByteArray saved = QTextCodec::codecForName(codec)->fromUnicode(
                QChar(QChar::ByteOrderMark) + ZFileUtil::decodeText(c.text).remove(QChar(QChar::ByteOrderMark)));
            EXPECT_EQ(tableOf(fromCsv(saved, c.unit)), c.table) << codec << " " << c.text.constData();
        }
    }
    EXPECT_EQ(tableOf(fromCsv("100.5,-1.25", F::MHz, ',')), point);

    // A gain that is no number, not finite or missing is no gain of 0 dB: the row is left out, and the caller learns
    // which; so is a row whose frequency is a slip beside a gain, and a number alone, unlike a heading.
    QBuffer buffer;
    // A frequency with a sign too many lies below 0 Hz, where the table would draw the gains above it from it.
    buffer.setData("Frequency;Gain\n100.5;-1.25\n200;\n300;n/a\n400;inf\n5OO;3.5\n2400\n2500,6.5\n-900;12\n"
                   "-0.001;3\nGain in dBi");
    QStringList unread;
    EXPECT_EQ(tableOf(Data::fromCsv(&buffer, F::MHz, "default", Data::Cable, ';', &unread)), point);
    EXPECT_EQ(unread,
              QStringList({"200;", "300;n/a", "400;inf", "5OO;3.5", "2400", "2500,6.5", "-900;12", "-0.001;3"}));

    // A row copied and not changed replaces the one before it that gives its frequency, and the caller learns which.
    QBuffer copied;
    copied.setData("Frequency;Gain\n100;1\n100;1\n200;2\n200.0;2.5\n300;3\n300;x\n");
    QStringList replacing;
    // The list still holds the eight rows of the call before. The reader has to clear it, or the
    // last check would find them in front of "300;x".
    const Data table = Data::fromCsv(&copied, F::MHz, "default", Data::Cable, ';', &unread, &replacing);
    EXPECT_EQ(tableOf(table), (Table{{F("100 M"), 1}, {F("200 M"), 2.5}, {F("300 M"), 3}}));
    EXPECT_EQ(replacing, QStringList("200.0;2.5"));
    EXPECT_EQ(unread, QStringList("300;x"));
}

// A line of fewer than four characters is no row, as the format has it, so "1;9" of a table in GHz lost its point
// without a word.
TEST(CalibrationCsv, TellsTheRowsTooShortToBeRead)
{
    QBuffer buffer;
    buffer.setData("# Frequency in GHz\n1;9\n1.5;10\n2; 11\n3;x\n;;\n4;\n,5\n5;7\r\n6,5\n");
    QStringList unread;
    QStringList replacing;
    QStringList shortRows;
    const Data table = Data::fromCsv(&buffer, F::AutoUnit, "horn", Data::Antenna, ';', &unread, &replacing, &shortRows);
    EXPECT_EQ(tableOf(table), (Table{{F("1.5 G"), 10}, {F("2 G"), 11}})) << "read as before";
    // Only short lines with a number on both sides of the separator are told. "4;", "3;x" and
    // "6,5" are passed over in silence, and the carriage return of "5;7" does not count towards
    // its length.
    EXPECT_EQ(shortRows, QStringList({"1;9", "5;7"}));
    EXPECT_EQ(unread, QStringList()) << "as before";
}

// A maker's table of antenna factors read as gains put every field measured through it tens of dB off, without a word.
TEST(CalibrationCsv, TellsAHeadingThatNamesAnAntennaFactor)
{
    // The two quantities run against each other: in a 50 ohm system a factor of 10.5 dB/m at 100
    // MHz belongs to a gain of about 40 - 29.8 - 10.5 = -0.3 dBi, not 10.5.
    const struct
    {
        QByteArray text;
        const char *heading;
    } cases[] = {
        {"Frequency (MHz);AF (dB/m)\n100;10.5\n200;12\n", "Frequency (MHz);AF (dB/m)"},
        {"Freq [MHz];Antenna Factor [dB(1/m)]\n100;10.5\n200;12\n", "Freq [MHz];Antenna Factor [dB(1/m)]"},
        {"# Frequency in MHz; antenna factor in dB 1/m\n100;10.5\n200;12\n",
         "# Frequency in MHz; antenna factor in dB 1/m"},
        // What the program writes, and a field unit, name gains.
        {"# Calibration Data for Factory horn\n# Frequency in MHz; Gain in dBi\n100; 10.5\n200; 12\n", ""},
        {"Frequency (MHz);Gain (dBi)\n100;10.5\n200;12\n", ""},
        {"Frequency (MHz);Level (dBuV/m)\n100;10.5\n200;12\n", ""},
    };
    // Neither the letters "factor" nor a unit that ends in "/m" is enough to tell: "Factory" holds
    // the one and dBuV/m the other. The table is the same either way, since the reader converts
    // nothing and only hands the heading back.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.constData());
        QBuffer buffer;
        buffer.setData(c.text);
        QString heading;
        const Data table =
            Data::fromCsv(&buffer, F::AutoUnit, "horn", Data::Antenna, ';', nullptr, nullptr, nullptr, &heading);
        EXPECT_EQ(tableOf(table), (Table{{F("100 M"), 10.5}, {F("200 M"), 12}})) << "read as before";
        EXPECT_EQ(heading, c.heading);
    }
}

TEST(CalibrationCsv, HeaderWinsOverTheCallersLabelAndType)
{
    // The lone byte F6 is Latin-1 and no valid UTF-8, and the label must still come out right and
    // trimmed. An empty label in the header leaves the one of the caller, but an unreadable type
    // number gives Preamplifier, not the Cable that was passed in.
    const struct
    {
        const char *text;
        const char *label;
        Data::CalibrationType type;
    } cases[] = {
        {"# Calibration Data for  H\xf6rn \n# Object Type 4", "H\u00f6rn", Data::Probe},
        {"# Calibration Data for \n# Object Type x\n10;1\n20;2", "default", Data::Preamplifier},
        {"10;1", "", Data::Cable},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fromCsv(c.text).label(), c.label);
        EXPECT_EQ(fromCsv(c.text).type(), c.type) << c.text;
    }
}

TEST(CalibrationCsv, ReportsFailures)
{
    const Data data = makeData("A", Data::Cable, {{F("1 M"), 1}});
    QFile nowhere("missing/table.csv");
    // An empty table has its own code, and it comes first: the file could not be opened either,
    // yet the result is -2.
    EXPECT_EQ(Data().exportAsCsv(&nowhere, F::Hz), -2);
    EXPECT_EQ(data.exportAsCsv(&nowhere, F::Hz), -1);
    // A table has no room for an error code, so NoType tells the caller that nothing was read, in
    // place of the type passed in.
    EXPECT_EQ(Data::fromCsv(&nowhere, F::Hz, "default", Data::Cable, ';').type(), Data::NoType);

    QFile file("table.csv");
    const FullDisk full(10);
    // A write that fails after the file was opened gives -1 too, not the number of points tried.
    EXPECT_EQ(data.exportAsCsv(&file, F::Hz), -1);
}
