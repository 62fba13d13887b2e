/*
 * Checks how the registry reads calibration files, reports what it leaves out, and stores edits. A
 * test writes files, has the registry load them, and compares the tables in effect, the error
 * texts and the content on disk. Of several tables with one label and type the last read is in
 * effect, save that a user's table wins over a shipped one. Expected errors must be taken before
 * the test ends. A restart drops what is held in memory, so what is loaded after it shows what was
 * stored.
 */
#include "tests/data/registry/registryfixture.h"

#include <QFile>
#include <QSignalSpy>

namespace {

const ZFrequency OneMegahertz(1, ZFrequency::MHz);

class CalibrationRegistry : public RegistryFixture
{
protected:
    // The single point lies at 1 MHz, where describe() asks for the value, so the gain given here
    // is the number that appears in the texts compared.
    static ZCalibrationData antenna(const QString &label, double gain)
    {
        ZCalibrationData object;
        object.setLabel(label);
        object.setType(Antenna);
        object.addLevel(OneMegahertz, gain);
        return object;
    }

    static QString describe(const QList<ZCalibrationData> &objects)
    {
        QStringList texts;
        for (const ZCalibrationData &object : objects)
            texts << QString("%1=%2").arg(object.label()).arg(object.valueAt(OneMegahertz));
        return texts.join(' ');
    }

    // Looks each name up by its label, so a label held by several tables appears once, with the
    // value of the one that wins. Hidden tables do not show here; getCalibrationsForType() lists
    // them as well.
    QString inEffect(Type type = Antenna) const
    {
        QList<ZCalibrationData> objects;
        for (const QString &label : registry->getCalibrationNames(type))
            objects << registry->getCalibrationForName(label, type);
        return describe(objects);
    }

    // Parses the file without the registry, so a difference between memory and disk becomes
    // visible. The tables come in the order of the file, not sorted by label as in inEffect().
    static QString onDisk(const QString &file)
    {
        QList<ZCalibrationData> objects;
        return ZCalibrationData::readAll(file, objects, Antenna) ? describe(objects) : "unreadable";
    }
};

} // namespace

TEST_F(CalibrationRegistry, LoadsAFolderTreeInNameOrder)
{
    writeFile("tree/a.XML", calibrationXml({{"b", 1}, {"twice", 1}}));
    writeFile("tree/B/deep.offsets", calibrationXml({{"Z", 2}}));
    writeFile("tree/c.caldata", calibrationXml({{"twice", 3}}));
    // The name decides what is read: .XML in capitals, .offsets and .caldata are taken, while a
    // hidden file and a .txt are passed over without an error.
    writeFile("tree/.hidden.xml", calibrationXml({{"hidden", 4}}));
    writeFile("tree/other.txt", calibrationXml({{"other", 5}}));
    // The whole text has 93 characters. Without its last 5 it ends within the closing tag after
    // 88, which is why the error names column 89.
    const QString cut = writeFile("tree/cut.xml", calibrationXml({{"cut", 6}}).chopped(5));
    // The link leads from a subfolder back to the top of the tree. A walk that followed it would
    // meet the same files again and list their labels more than once.
    ASSERT_TRUE(QFile::link(QDir("tree").absolutePath(), "tree/B/loop"));

    // The files come as a.XML, B/deep.offsets, c.caldata: letter case does not count, or B would
    // stand before a, and a subfolder takes its place among the files. A label found in two files
    // is returned twice.
    EXPECT_EQ(registry->addCalibrationPath("tree", Antenna), QStringList({"b", "twice", "Z", "twice"}));
    // The table in effect hangs on the order of the files, which a copy of a file not relabelled makes it hang on.
    const QString a = QDir("tree").absoluteFilePath("a.XML");
    const QString c = QDir("tree").absoluteFilePath("c.caldata");
    EXPECT_EQ(takeErrors(), QStringList({"The calibration files '" + a + "' and '" + c
                                             + "' both hold the antenna table 'twice': a "
                                               "table is found by its label, and only that of '"
                                             + c
                                             + "' corrects the levels, the one "
                                               "read or stored last, which after a restart can be the other.",
                                         "Could not read calibration data from file '" + cut
                                             + "': unexpected end of file at line 1, column 89"}));
    // Names are sorted with capitals first, so Z precedes b, and "twice" has the gain 3 of
    // c.caldata, the later file. The list below keeps the order of reading and includes the hidden
    // table with gain 1.
    EXPECT_EQ(inEffect(), "Z=2 b=1 twice=3");
    EXPECT_EQ(describe(registry->getCalibrationsForType(Antenna)), "b=1 twice=1 Z=2 twice=3");

    // A file given as a folder, or a folder that is missing, yields no labels and also no error:
    // one would be left in the list and fail the test in the fixture's destructor.
    for (const char *noFolder : {"tree/c.caldata", "missing", ""})
        EXPECT_EQ(registry->addCalibrationPath(noFolder, Cable), QStringList()) << noFolder;
}

// A table copied within its file and edited, its label kept, corrected the levels or not by its place in the file.
TEST_F(CalibrationRegistry, SaysWhichTableOfAFileIsHiddenByAnotherOfItsLabel)
{
    // Three tables share the label, and one message covers them. The last has gain 3 and wins,
    // while Log between them is untouched.
    const QString file = writeFile("horns.xml", calibrationXml({{"Horn", 1}, {"Log", 5}, {"Horn", 2}, {"Horn", 3}}));
    registry->addCalibrationFile(file, Antenna);
    EXPECT_EQ(takeErrors(), QStringList("The calibration file '" + file
                                        + "' holds more than one antenna table labelled "
                                          "'Horn': only the last of them corrects the levels, as a table is found by "
                                          "its label."));
    EXPECT_EQ(inEffect(), "Horn=3 Log=5");

    // Of another type it is another table.
    registry->addCalibrationFile(writeFile("cable.xml", calibrationXml({{"Log", 7}})), Cable);
    EXPECT_EQ(takeErrors(), QStringList());
}

// A gain written twice in one level was read as the later without a word; a file that cannot be read says why.
TEST_F(CalibrationRegistry, SaysWhyItCannotReadAFile)
{
    const QString twice =
        writeFile("twice.xml", "<calibration><object label='Horn'>\n"
                               "<level frequency='1000' gain='5' gain='5.5'/></object></calibration>");
    EXPECT_EQ(registry->addCalibrationFile(twice, Antenna), QStringList());
    EXPECT_EQ(takeErrors(), QStringList("Could not read calibration data from file '" + twice
                                        + "': the attribute 'gain' is written twice in one element at line 2, "
                                          "column 45"));
    // The file is refused as a whole, so no table of it is kept. A label that is not found gives
    // an object with an empty label, which is how a caller can tell.
    EXPECT_TRUE(registry->getCalibrationForName("Horn", Antenna).label().isEmpty());
}

// A gain written with a decimal comma would otherwise be 0 dB, and every level measured through it off by the gain.
TEST_F(CalibrationRegistry, SaysWhichGainsOfAFileAreNoNumberAndLeavesThemOut)
{
    // Each level but the second brings one kind of slip, and each kind gets a message of its own.
    // What remains is 14.5 at 2 MHz and, of the two gains at 5 MHz, the later one, 22.
    const QString one = writeFile("one.xml", R"(<calibration><object label="Horn">
        <level frequency="1000000" gain="12,5"/><level frequency="2000000" gain="14.5"/>
        <level frequency="3 MHz" gain="16"/><level frequency="4000000" gian="18"/>
        <level frequency="5000000" gain="20"/><level frequency="5000000" gain="22"/></object></calibration>)");
    // The attribute "value" is read as a gain too: Log keeps 4 at 2 MHz. The three bad gains are
    // spread over two tables but counted for the file, and the message quotes the first, with its
    // label.
    const QString three = writeFile("three.xml", R"(<calibration>
        <object label="Log"><level frequency="1000000" value="n/a"/><level frequency="2000000" value="4"/></object>
        <object label="Dipole"><level frequency="1000000" gain=""/><level frequency="3000000" gain="x"/></object>
        </calibration>)");
    registry->addCalibrationFile(one, Antenna);
    registry->addCalibrationFile(three, Antenna);
    EXPECT_EQ(
        takeErrors(),
        QStringList({"The calibration file '" + one
                         + "' leaves out a gain that is no number (Horn: 12,5): that point is missing from its "
                           "table.",
                     "The calibration file '" + one
                         + "' leaves out a point whose frequency is no number of hertz (Horn: 3 MHz): that point is "
                           "missing from its table.",
                     "The calibration file '" + one
                         + "' leaves out what a name with a slip holds (Horn: a level with the attribute 'gian', a "
                           "slip of 'gain'): it is missing from its tables.",
                     "The calibration file '" + one
                         + "' gives one frequency two gains (Horn: 5000000): its table holds the later, and the "
                           "earlier is left out.",
                     "The calibration file '" + three
                         + "' leaves out 3 gains that are no number, the first Log: n/a: those points are missing "
                           "from its tables."}));
    // Lists the points in rising frequency, as the map is ordered by its key. A frequency of
    // 2000000 prints as 2e+06, because the default format has six digits and this number needs
    // seven.
    const auto tableOf = [this](const char *label) {
        QStringList points;
        const ZCalibrationData::LevelMap &table = registry->getCalibrationForName(label, Antenna).level();
        for (auto point = table.begin(); point != table.end(); ++point)
            points << QString("%1=%2").arg(point.key().floatValue()).arg(point.value());
        return points.join(' ');
    };
    EXPECT_EQ(tableOf("Horn"), "2e+06=14.5 5e+06=22");
    EXPECT_EQ(tableOf("Log"), "2e+06=4");
    EXPECT_EQ(tableOf("Dipole"), "");
}

// A digit changed in a frequency of a table put its gain among others, and the gains beside were drawn from it; a
// table written falling, as some makers write theirs, is read as it stands.
TEST_F(CalibrationRegistry, SaysWhereTheFrequenciesOfATableNeitherRiseNorFall)
{
    // Rising and Falling must pass unmentioned. Falling repeats 1000000000 with the same gain 5:
    // equal neighbours do not break the direction, and an equal gain is not reported as a second
    // one. Slip goes up to 920000000, back to 350000000 and up again.
    const QString file = writeFile("order.xml", R"(<calibration>
        <object label="Rising"><level frequency="400000000" gain="2"/><level frequency="920000000" gain="5"/>
        <level frequency="1000000000" gain="5"/></object>
        <object label="Falling"><level frequency="6000000000" gain="4"/><level frequency="1000000000" gain="5"/>
        <level frequency="1000000000" gain="5"/><level frequency="400000000" gain="2"/></object>
        <object label="Slip"><level frequency="400000000" gain="2"/><level frequency="920000000" gain="5"/>
        <level frequency="350000000" gain="5.2"/><level frequency="1000000000" gain="5"/></object></calibration>)");
    registry->addCalibrationFile(file, Antenna);
    EXPECT_EQ(takeErrors(),
              QStringList("The calibration file '" + file
                          + "' holds a table whose frequencies neither rise nor fall (Slip: 350000000 after "
                            "920000000), as where a digit of one of them was changed: its gains are read in the order "
                            "of their frequencies, and one may stand at another's."));
    // The suspect point is reported but not dropped: it stays in the table at the frequency
    // written, so 350 MHz gives exactly its gain.
    EXPECT_DOUBLE_EQ(registry->getCalibrationForName("Slip", Antenna).valueAt(ZFrequency(350, ZFrequency::MHz)), 5.2);

    // Up turns at its third point, 2 after 3. Down falls from 9 to 7 and then rises to 8, so a
    // table that began by falling is held to that direction. The message counts both and quotes
    // the first.
    const QString two = writeFile("two.xml", R"(<calibration>
        <object label="Up"><level frequency="1" gain="1"/><level frequency="3" gain="1"/><level frequency="2" gain="1"/>
        </object><object label="Down"><level frequency="9" gain="1"/><level frequency="8" gain="1"/>
        <level frequency="7" gain="1"/><level frequency="8" gain="1"/></object></calibration>)");
    registry->addCalibrationFile(two, Antenna);
    EXPECT_EQ(takeErrors(), QStringList("The calibration file '" + two
                                        + "' holds 2 tables whose frequencies neither rise nor fall, the first Up: 2 "
                                          "after 3, as where a digit of one of them was changed: their gains are read "
                                          "in the order of their frequencies, and one may stand at another's."));
}

// A level that lost its '<' is text inside its object: its gain was drawn from the points beside it without a word.
TEST_F(CalibrationRegistry, SaysWhereALevelLostItsOpeningBracket)
{
    // The second level has no '<', so the parser sees plain text and the file is still well
    // formed. No parse error would point to the loss, hence the message of its own.
    const QString lost = writeFile("lost.xml", R"(<calibration><object label="Horn">
        <level frequency="1000000" gain="2"/>level frequency="2000000" gain="8"/>
        <level frequency="3000000" gain="4"/></object></calibration>)");
    registry->addCalibrationFile(lost, Antenna);
    EXPECT_EQ(takeErrors(), QStringList("The calibration file '" + lost
                                        + "' holds a text between the levels of a table (Horn: level "
                                          "frequency=\"2000000\" gain=\"8\"/>), which nothing reads, as of a level "
                                          "that lost its '<': that point is missing from its table."));
    // The lost point would have given 8. Without it the value is drawn on a straight line between
    // 2 at 1 MHz and 4 at 3 MHz, which is 3 at the middle.
    EXPECT_DOUBLE_EQ(registry->getCalibrationForName("Horn", Antenna).valueAt(ZFrequency(2, ZFrequency::MHz)), 3);

    // Text counts before a level, after one, and in a table that has no level: x, y and z make
    // three.
    const QString two = writeFile("two.xml", "<calibration><object label='Log'>x<level frequency='1' gain='1'/>y"
                                             "</object><object label='Dipole'>z</object></calibration>");
    registry->addCalibrationFile(two, Antenna);
    EXPECT_EQ(takeErrors(), QStringList("The calibration file '" + two
                                        + "' holds 3 texts between the levels of its tables, which nothing reads, the "
                                          "first Log: x, as of levels that lost their '<': those points are missing "
                                          "from its tables."));
}

// Rows added at the end of a file, below the table's end: their gains were drawn from the points beside them unsaid.
TEST_F(CalibrationRegistry, SaysWhereALevelStandsOutsideItsTable)
{
    // The level follows the end of the table, so no label can be named with it and the message
    // gives its frequency alone.
    const QString below = writeFile("below.xml", R"(<calibration><object label="Horn">
        <level frequency="1000000" gain="2"/><level frequency="3000000" gain="4"/></object>
        <level frequency="2000000" gain="8"/></calibration>)");
    registry->addCalibrationFile(below, Antenna);
    EXPECT_EQ(takeErrors(), QStringList("The calibration file '" + below
                                        + "' holds a level outside its tables (2000000), which nothing reads, as "
                                          "where a table's end was written above it: that point is missing from its "
                                          "table."));
    // As the stray gain of 8 is not read, the value at 2 MHz is the middle between 2 and 4.
    EXPECT_DOUBLE_EQ(registry->getCalibrationForName("Horn", Antenna).valueAt(ZFrequency(2, ZFrequency::MHz)), 3);

    // A level inside another level counts as outside the table, though the label of the object
    // around it can still be quoted. The second one has no frequency and is counted all the same.
    const QString nested = writeFile("nested.xml", R"(<calibration><object label="Log">
        <level frequency="1000000" gain="2"><level frequency="2000000" gain="8"/></level></object>
        <level gain="1"/></calibration>)");
    registry->addCalibrationFile(nested, Antenna);
    EXPECT_EQ(takeErrors(), QStringList("The calibration file '" + nested
                                        + "' holds 2 levels outside its tables, which nothing reads, the first Log: "
                                          "2000000, as where a table's end was written above them: those points are "
                                          "missing from their tables."));
}

TEST_F(CalibrationRegistry, KeepsTypesApart)
{
    registry->addCalibrationFile(writeFile("antennas.xml", calibrationXml({{"A", 1}, {"same", 2}})), Antenna);
    registry->addCalibrationFile(writeFile("cables.xml", calibrationXml({{"C", 3}, {"same", 4}})), Cable);
    EXPECT_EQ(inEffect(Antenna), "A=1 same=2");
    // Across types, a label held by both appears once, with the gain 4 of the cable table, which
    // was read last. A lookup with a definite type does not fall back to another: "C" as an
    // antenna yields an object of NoType.
    EXPECT_EQ(inEffect(ZCalibrationData::AnyType), "A=1 C=3 same=4");
    EXPECT_EQ(registry->getCalibrationForName("C", Antenna).type(), ZCalibrationData::NoType);

    const QSignalSpy changes(registry, &ZDataManager::calibrationDataChanged);
    registry->clearCalibrationData(Cable);
    // The second call finds nothing to clear and must stay silent, so one signal is expected,
    // carrying the type that was cleared.
    registry->clearCalibrationData(Cable);
    EXPECT_EQ(inEffect(ZCalibrationData::AnyType), "A=1 same=2");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<Type>(), Cable);
}

TEST_F(CalibrationRegistry, TheUsersObjectWinsInEitherOrderAndLoadingWritesNothing)
{
    writeFile(shipped("standard.xml"), calibrationXml({{"A", 1}, {"B", 2}}));
    const QByteArray own = calibrationXml({{"A", 10}});
    writeFile(user("own.xml"), own);

    // With the user's folder first, the shipped A=1 is read after A=10 and must still lose.
    // Shipped is also read twice there. No errors are taken, so neither a user's table hiding a
    // shipped one nor a folder read again may be reported.
    for (const QStringList &folders : {QStringList{shipped({}), user({})}, {user({}), shipped({}), shipped({})}}) {
        restart();
        for (const QString &folder : folders)
            registry->addCalibrationPath(folder, Antenna);
        EXPECT_EQ(inEffect(), "A=10 B=2");
    }
    EXPECT_EQ(QDir(user({})).entryList(QDir::Files), QStringList("own.xml"));
    EXPECT_EQ(readFile(user("own.xml")), own);
}

TEST_F(CalibrationRegistry, EditsGoToTheUsersFiles)
{
    // The shipped file lies in a subfolder, because an edit of its tables is to be written to the
    // same relative path below the user's folder.
    writeFile(shipped("sub/standard.xml"), calibrationXml({{"A", 1}, {"B", 2}, {"C", 3}}));
    writeFile(user("own.xml"), calibrationXml({{"A", 10}}));
    restartWithAntennas();

    // A comes from own.xml and is stored there; B and C come from the shipped file, so their edits
    // go to the user's sub/standard.xml. The second argument names the table to replace, which
    // makes D and E renames of C and A.
    EXPECT_TRUE(registry->updateCalibrationData(antenna("A", 11)));
    EXPECT_TRUE(registry->updateCalibrationData(antenna("B", 12)));
    EXPECT_TRUE(registry->updateCalibrationData(antenna("D", 13), "C"));
    EXPECT_TRUE(registry->updateCalibrationData(antenna("E", 14), "A"));
    // An edit needs an existing table, found by the old label or by the object's own, and the new
    // label must not be empty. Both refusals come without an error text.
    EXPECT_FALSE(registry->updateCalibrationData(antenna("unknown", 15)));
    EXPECT_FALSE(registry->updateCalibrationData(antenna("", 16), "B"));

    EXPECT_EQ(inEffect(), "B=12 D=13 E=14");
    EXPECT_EQ(onDisk(user("own.xml")), "E=14");
    EXPECT_EQ(onDisk(user("sub/standard.xml")), "B=12 D=13");
    // The shipped file was not changed, so after a restart A=1 and C=3 are back beside the renamed
    // tables. Before it, the shipped A did not reappear when the user's A became E.
    restartWithAntennas();
    EXPECT_EQ(inEffect(), "A=1 B=12 C=3 D=13 E=14");
}

TEST_F(CalibrationRegistry, RemovesFromDiskOnlyInTheUsersFolder)
{
    writeFile(shipped("standard.xml"), calibrationXml({{"A", 1}, {"B", 2}}));
    writeFile(user("own.xml"), calibrationXml({{"A", 10}, {"C", 30}}));
    writeFile(user("spared.xml"), calibrationXml({{"D", 40}}));
    restartWithAntennas();
    // The folder's name begins with the full name of the user's folder. A test of the path by its
    // beginning, without the separator, would take this file for one of the user's and let the
    // removal change it.
    const QString beside = writeFile(QDir::cleanPath(user({})) + "-old/e.xml", calibrationXml({{"E", 50}}));
    registry->addCalibrationFile(beside, Antenna);

    EXPECT_FALSE(registry->removeCalibrationData("A", Cable, true));
    // Takes A out of effect altogether: the shipped A=1 does not step in until the restart. On
    // disk, just the user's file loses it.
    EXPECT_TRUE(registry->removeCalibrationData("A", Antenna, true));
    EXPECT_EQ(onDisk(user("own.xml")), "C=30");
    // Success means that the table is no longer in effect, not that a file changed: B is shipped
    // and E lies beside the user's folder, so both stay on disk. C was the last table in own.xml,
    // and the file is deleted with it.
    for (const char *label : {"B", "C", "E"})
        EXPECT_TRUE(registry->removeCalibrationData(label, Antenna, true)) << label;
    // The last argument decides whether the file is touched. With false, D leaves the memory alone
    // and is back after the restart.
    EXPECT_TRUE(registry->removeCalibrationData("D", Antenna, false));

    EXPECT_EQ(inEffect(), "");
    EXPECT_FALSE(QFile::exists(user("own.xml")));
    EXPECT_EQ(onDisk(beside), "E=50");
    restartWithAntennas();
    EXPECT_EQ(inEffect(), "A=1 B=2 D=40");
}

TEST_F(CalibrationRegistry, StoringKeepsWhatTheFileHolds)
{
    const QString unloaded = writeFile("unloaded.xml", calibrationXml({{"A", 1}, {"B", 2}}));
    // The file has not been loaded yet, so its B is unknown to the registry. Storing must read it
    // first, or writing A would drop B; the update of B further on works because it was taken in
    // here.
    EXPECT_TRUE(registry->addCalibrationData(antenna("A", 10), unloaded));
    // Another spelling of the same path. Taken for a different file, it would be written without
    // the tables already held under the first one.
    EXPECT_TRUE(registry->addCalibrationData(antenna("C", 3), "./unloaded.xml"));
    EXPECT_TRUE(registry->updateCalibrationData(antenna("B", 20)));
    EXPECT_EQ(onDisk(unloaded), "A=10 B=20 C=3");

    const QString damaged = writeFile("damaged.xml", "<calibration><object");
    // What cannot be read cannot be kept, so storing is refused with one error and the bytes stay
    // as they were. Writing here would replace the damaged text with a file that holds D alone.
    EXPECT_FALSE(registry->addCalibrationData(antenna("D", 4), damaged));
    EXPECT_EQ(takeErrors().size(), 1);
    EXPECT_EQ(readFile(damaged), "<calibration><object");

    // This name stands for no file: the table is held in memory, can be edited there, and nothing
    // is created on disk.
    EXPECT_TRUE(registry->addCalibrationData(antenna("M", 5), "-"));
    EXPECT_TRUE(registry->updateCalibrationData(antenna("M", 6)));
    EXPECT_FALSE(QFile::exists("-"));
    EXPECT_EQ(inEffect(), "A=10 B=20 C=3 M=6");
}

// Written anew from the tables, the file lost what its reading had told was left out, to be mended: an edit of one
// table took a gain with a decimal comma, a misnamed table and a note of the others with it.
TEST_F(CalibrationRegistry, StoringKeepsWhatTheFileCouldNotRead)
{
    // The form feed is given in an ordinary literal between two raw ones, since a raw string would
    // hold a backslash and an f instead. XML does not allow this character, so it cannot be
    // written back as it is.
    const QString file =
        writeFile(user("own.xml"), R"(<?xml version="1.0" encoding="UTF-8"?><calibration><!-- roof, 2026 -->
        <object label="A"><level frequency="1000000" gain="1"/><level frequency="2000000" gain="12,5"/>)"
                                   "<level frequency=\"6000\f000\" gain=\"6\"/>"
                                   R"(
        <Level frequency="3000000" gain="3"/><level frequency="4000000" gain="4"/><level frequency="4000000" gain="5"/>
        <level frequency="5000000" gain="-100"/></object>
        <object lable="Horn"><level frequency="1000000" gain="7"/></object>
        <object label="B"><level frequency="1000000" gain="2"/></object></calibration>)");
    restartWithAntennas();
    const QStringList told = takeErrors();
    ASSERT_EQ(told.size(), 4) << told.join('\n').toStdString();

    // The object taken from the registry lacks the points that were left out, such as "12,5".
    // Storing it must therefore merge with the elements in the file. Three edits in a row show
    // that what is kept survives repeated writing.
    ZCalibrationData a = registry->getCalibrationForName("A", Antenna);
    a.addLevel(OneMegahertz, 1.5);
    EXPECT_TRUE(registry->updateCalibrationData(a));
    EXPECT_TRUE(registry->updateCalibrationData(antenna("B", 20)));
    EXPECT_TRUE(registry->addCalibrationData(antenna("C", 3), file));
    EXPECT_EQ(onDisk(file), "A=1.5 B=20 C=3");
    // Read again after an edit, the file does not tell again what it told: only the form feed, now shown as the
    // character that stands for it.
    const QStringList marked = QStringList(told).replaceInStrings("\f", QChar(QChar::ReplacementCharacter));
    // Called by its name, the slot runs at once, as the registry lives in this thread, so its
    // errors are there for the next line. The assertion fails if no such slot exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(registry, "updateFile", Q_ARG(QString, file)));
    EXPECT_EQ(takeErrors(), marked.filter(QChar(QChar::ReplacementCharacter)));
    const QByteArray saved = readFile(file);
    // A form feed in a frequency kept would be left out, and the frequency read.
    const QByteArray markedFrequency =
        (QString("frequency=\"6000") + QChar(QChar::ReplacementCharacter) + "000\"").toUtf8();
    for (const QByteArray &kept :
         {QByteArray("<!-- roof, 2026 -->"), QByteArray(R"(gain="12,5")"), QByteArray("<Level "),
          QByteArray(R"(lable="Horn")"), QByteArray(R"(<level frequency="4000000" gain="4"/>)"),
          QByteArray(R"(gain="-100")"), markedFrequency})
        EXPECT_TRUE(saved.contains(kept)) << kept.constData() << "\n" << saved.constData();

    // Read anew, the file tells all of it again.
    restartWithAntennas();
    EXPECT_EQ(takeErrors(), marked);
    EXPECT_EQ(inEffect(), "A=1.5 B=20 C=3");

    // A table renamed keeps what its element held; a table taken out goes, and what no table read stays.
    a.setLabel("Roof");
    EXPECT_TRUE(registry->updateCalibrationData(a, "A"));
    EXPECT_EQ(onDisk(file), "Roof=1.5 B=20 C=3");
    const QByteArray renamed = readFile(file);
    // The element keeps its place and gets the new label. The gain left out now directly follows
    // the opening tag, so the old point at 1000000 that stood before it has been taken away.
    EXPECT_TRUE(renamed.contains("<object label=\"Roof\">\n<level frequency=\"2000000\" gain=\"12,5\"/>"))
        << renamed.constData();
    EXPECT_FALSE(renamed.contains(R"(label="A")"));
    // The gain "12,5" belongs to the element of Roof and goes with it. The object with the
    // attribute "lable" was read as no table, so no removal reaches it.
    EXPECT_TRUE(registry->removeCalibrationData("Roof", Antenna, true));
    EXPECT_EQ(onDisk(file), "B=20 C=3");
    EXPECT_FALSE(readFile(file).contains("12,5"));
    EXPECT_TRUE(readFile(file).contains(R"(lable="Horn")"));
}

TEST_F(CalibrationRegistry, AFailedWriteChangesNothing)
{
    const QString file = writeFile(user("own.xml"), calibrationXml({{"A", 1}, {"B", 2}}));
    restartWithAntennas();
    const QSignalSpy changes(registry, &ZDataManager::calibrationDataChanged);
    {
        // Writing fails while this object lives. Its block ends before the checks, which then
        // compare memory and file after the failures.
        const FullDisk fullDisk;
        EXPECT_FALSE(registry->addCalibrationData(antenna("C", 3), file));
        EXPECT_FALSE(registry->updateCalibrationData(antenna("renamed", 1), "A"));
        EXPECT_FALSE(registry->removeCalibrationData("B", Antenna, true));
    }
    const QString message = "Could not write calibration data to file '" + file + "'";
    EXPECT_EQ(takeErrors(), QStringList({message, message, message}));
    // An add, a rename and a removal each failed, and the old tables are still in effect. The
    // registry must therefore not let a change stand in memory, nor announce it, unless the write
    // succeeded.
    EXPECT_EQ(inEffect(), "A=1 B=2");
    EXPECT_EQ(onDisk(file), "A=1 B=2");
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(CalibrationRegistry, ReadingAFileAgainDoesNotRaiseItsHiddenObjects)
{
    // Both files hold A, and 2.xml is read last, so A=10 wins and the A=1 of 1.xml is hidden.
    writeFile(user("1.xml"), calibrationXml({{"A", 1}, {"B", 2}}));
    writeFile(user("2.xml"), calibrationXml({{"A", 10}}));
    restartWithAntennas();
    // Once, though 1.xml is read again below; it stays among the standing problems, which a report says each time.
    const QStringList told = takeErrors();
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(registry->standingProblems(), told);

    registry->updateCalibrationData(antenna("B", 20));
    // Created after the edit, so the spy does not count the signal of the edit itself but waits
    // for the later one, when the changed 1.xml is read again.
    QSignalSpy reloads(registry, &ZDataManager::calibrationDataChanged);
    ASSERT_TRUE(eventually([&] { return !reloads.isEmpty(); }));
    // 1.xml was now read after 2.xml. If its tables were put at the end, A=1 would win; they must
    // keep their old place in the order.
    EXPECT_EQ(inEffect(), "A=10 B=20");
    EXPECT_EQ(registry->standingProblems().size(), 1);

    QFile::remove(user("2.xml"));
    // With 2.xml gone, the hidden A=1 comes into effect without a restart. The clash no longer
    // exists, so it also leaves the standing problems.
    EXPECT_TRUE(eventually([&] { return inEffect() == "A=1 B=20"; }));
    EXPECT_EQ(registry->standingProblems(), QStringList());
}
