/*
 * Checks the two files of a level calibration: the setup in XML, with the pairs, the tables and
 * the parameters, and the binary matrix reckoned from them. Most tests write a file, read it into
 * other calibration data and compare offsets, names and messages. A file that is foreign, damaged
 * or cut off has to be refused as a whole and must leave what is held untouched. One test takes a
 * loaded matrix all the way to the live values of a processor.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "tests/core/processing/levelcalibrationfixture.h"
#include "tests/support/logcapture.h"

#include <QDomDocument>

namespace {

using LevelCalibrationFiles = LevelCalibration;

const QByteArray MatrixHeader = QByteArray::fromHex("110c0d13 0001 00000000000f4240 3ff0000000000000 0000000000002710"
                                                    "4072c00000000000 0000000000000000 c069000000000000"
                                                    "3fb99999a0000000 110c0d13");

/// A matrix file whose cells all hold +3 dB.
QByteArray matrixFile(int patchOffset = 0, const QByteArray &patch = {})
{
    // The patch replaces as many bytes as it has, so the file keeps its size and a case fails for
    // the patched field, not for its length. The cells are 10 000 rows of 300 columns, each a
    // count of half decibels: 6 is 3 dB.
    return QByteArray(MatrixHeader).replace(patchOffset, patch.size(), patch) + QByteArray(3'000'000, 6);
}

} // namespace

TEST_F(LevelCalibrationFiles, CorrectLiveValuesUpToTheTopFrequencyOnceLoaded)
{
    addFlatPair(900, 1000, -80, -77);
    updateAll();
    ASSERT_TRUE(data.storeComponents("setup.xml"));
    ASSERT_TRUE(data.serializeMatrix("setup.xml.cache"));

    Data loaded;
    ASSERT_TRUE(loaded.loadComponents("setup.xml", false, false));
    // The cells come from the file, without init() or update() before. The second argument says
    // whether the matrix counts as current afterwards.
    ASSERT_TRUE(loaded.unserializeMatrix("setup.xml.cache", true));
    EXPECT_TRUE(loaded.isCurrent());

    // 101 points, a megahertz apart, of which the last lies above the matrix.
    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    device.setNoiseLevel(-80, 0);
    device.setVariable(SV::StartFrequency, 902);
    device.setVariable(SV::StopFrequency, 1002);
    device.setVariable(SV::SweepFrequencyPoints, 100);

    ZSweepProcessor processor;
    processor.setDevice(&device);
    // The calibration data lives on the stack and was declared before the processor, so it
    // outlives it.
    processor.setLevelCalibration(&loaded);
    processor.setLevelCalibrationEnabled(true);
    ZSweep sweep;
    QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor, [&](ZSweep &s) { sweep = s; });
    device.setSweeping(true);
    // The preview device sweeps by itself, so the test has to wait for the first whole sweep
    // before it can compare.
    ASSERT_TRUE(eventually([&] { return !sweep.isEmpty(); }));

    // -80 + 3 = -77. 1000 MHz is the last row of the pair and still gets the full offset, although
    // the row after it is empty.
    for (const double megahertz : {902, 950, 1000})
        EXPECT_DOUBLE_EQ(sweep.valueForFrequency(mhz(megahertz)), -77) << megahertz;
    EXPECT_DOUBLE_EQ(sweep.valueForFrequency(mhz(1001)), -80);
}

TEST_F(LevelCalibrationFiles, MatrixIsWrittenRowAfterRowBehindItsHeader)
{
    addFlatPair(2, 2, -50, -52);
    updateAll();
    ASSERT_TRUE(data.serializeMatrix("lab.xml.cache"));

    const QByteArray file = readFile("lab.xml.cache");
    ASSERT_EQ(file.size(), 3'000'066);
    EXPECT_EQ(file.left(66).toHex(), MatrixHeader.toHex());
    // Row 2 holds -2 dB, written as -4 half decibels, in the 99 columns less than 50 dB from -50.
    // The other cells of a reckoned row are 0, not empty.
    const QByteArray row = QByteArray(101, 0) + QByteArray(99, -4) + QByteArray(100, 0);
    // The rows 0, 1 and 3 belong to no pair and are written as empty cells, each the byte ff. Rows
    // 0 and 1 make up the first 600 bytes.
    EXPECT_EQ(file.mid(66, 1200), QByteArray(600, '\xff') + row + QByteArray(300, '\xff'));
    // The name is the file name up to its first dot, so the setup and its cache give the same one.
    EXPECT_EQ(data.name(), "lab");
}

TEST_F(LevelCalibrationFiles, AForeignOrCutOffMatrixChangesNoCell)
{
    addFlatPair(1, 2, -50, -48);
    updateAll();

    // Each patch changes one field of the header, and the message has to name that field with the
    // value found. The last two cases lack one byte of the cells and the whole content.
    const struct
    {
        QByteArray content;
        const char *message;
    } cases[] = {
        {matrixFile(5, "\x02"), "wrong magic/version: 110c0d13, 2"},
        {matrixFile(13, "\x41"), "wrong resolution: 1000001, 1.000000"},
        {matrixFile(29, "\x11"), "wrong dimension: 10001, 300.000000"},
        {matrixFile(55, "\xc9"), "wrong offsets/scaling: 0, -200.000000, 0.200000"},
        {matrixFile(65, "\x14"), "wrong separator: 110c0d14"},
        {matrixFile().chopped(1), "truncated"},
        {{}, "wrong magic/version"},
    };
    for (const auto &c : cases) {
        const LogCapture log;
        EXPECT_FALSE(data.unserializeMatrix(writeFile("bad.cache", c.content), true)) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        // The cells of the bad files say 3 dB, so the 2 dB of the pair show that none were taken
        // over before the file was refused.
        EXPECT_EQ(data.offset(mhz(1), -50), 2.0f) << c.message;
    }
    EXPECT_FALSE(data.unserializeMatrix("missing.cache", true));
    // A refused file must not give its name to the matrix.
    EXPECT_EQ(data.name(), "");

    // A scaling whose last bytes differ from those that serializeMatrix() writes is still
    // accepted.
    const QByteArray scalingAsDouble = QByteArray::fromHex("3fb999999999999a");
    EXPECT_TRUE(data.unserializeMatrix(writeFile("good.cache", matrixFile(54, scalingAsDouble)), false));
    EXPECT_EQ(data.offset(mhz(1), -50), 3.0f);
    // The cells are loaded, but with false as the second argument they do not count as matching
    // the components.
    EXPECT_FALSE(data.isCurrent());
}

TEST_F(LevelCalibrationFiles, ComponentsBringBackPairsTablesAndParameters)
{
    // Under a locale with a decimal comma the numbers must still be read back as they were
    // written. The span is stored as text with the comma, as checked below.
    const ScopedLocale german(QLocale::German);
    addFlatPair(100, 110, -90, -87);
    // An offset of -0.5 dB is an empty cell, which leaves a gap for the stored fill mode to close
    // after loading.
    addFlatPair(100, 110, -50, -50.5);
    // An empty pair is written and read like the others: it is one of the three counted below.
    data.addSweepPair(ZSweep(), ZSweep());
    data.addCalibrationData(flatTable(100, 105, 10));
    // Fills row 0 alone, where there is nothing to fill. What matters is that the mode is now
    // stored and goes into the file.
    data.fillUp(0, 1);
    data.setParameters(50, mhz(0.3), mhz(10.5), 401);
    ASSERT_TRUE(data.storeComponents("lab.xml"));

    QDomDocument document;
    ASSERT_TRUE(document.setContent(readFile("lab.xml")));
    const QDomElement pairs = document.firstChildElement("LevelCalibration").firstChildElement("ReferenceTraces");
    EXPECT_EQ(pairs.attribute("count"), "3");
    EXPECT_EQ(pairs.firstChildElement("Sweep").firstChildElement("Values").text(), "-87; -87; ");
    EXPECT_EQ(pairs.nextSiblingElement("CalibrationTables").firstChildElement("Span").text(), "10,5 MHz");

    // Checks that the parameters are found wherever they stand. A reader that stopped at the odd
    // element would leave the fill mode, the sample time and the sample points at their defaults.
    const auto expectParameters = [this](const char *name, const QByteArray &content) {
        writeFile(name, content);
        Data read;
        read.init();
        ASSERT_TRUE(read.loadComponents(name, true, true)) << name;
        EXPECT_EQ(read.fillMode(), Data::FillUp) << name;
        EXPECT_EQ(read.sampleTime(), 50) << name;
        EXPECT_EQ(read.samplePoints(), 401) << name;
    };
    // An element of another kind, as a note of another program, leaves the parameters after it as they are.
    QByteArray noted = readFile("lab.xml");
    noted.replace("<Fillmode>", "<Note>checked<by>me</by></Note><Fillmode>");
    expectParameters("noted.xml", noted);

    // Written by hand after the end of the tables, as beside them, they were not read: the fill mode was none, without
    // a word.
    QByteArray moved = readFile("lab.xml");
    const QByteArray endTag = "</CalibrationTables>";
    const int parameters = moved.indexOf("<Fillmode>");
    const int tablesEnd = moved.indexOf(endTag);
    // If the parameters did not stand before the end tag, the move below would change nothing
    // worth testing.
    ASSERT_LT(parameters, tablesEnd);
    // The copy goes in behind the tables first and the original is removed second. In the other
    // order the removal would shift the end tag and tablesEnd would point to the wrong place.
    moved.insert(tablesEnd + endTag.size(), moved.mid(parameters, tablesEnd - parameters));
    moved.remove(parameters, tablesEnd - parameters);
    ASSERT_LT(moved.indexOf(endTag), moved.indexOf("<Fillmode>"));
    expectParameters("moved.xml", moved);

    Data loaded;
    loaded.init();
    ASSERT_TRUE(loaded.loadComponents("lab.xml", true, true));
    EXPECT_EQ(loaded.name(), "lab");
    EXPECT_EQ(loaded.referenceData().size(), 3);
    EXPECT_EQ(loaded.sampleTime(), 50);
    EXPECT_EQ(loaded.rbw(), mhz(0.3));
    EXPECT_EQ(loaded.span(), mhz(10.5));
    EXPECT_EQ(loaded.samplePoints(), 401);
    // Loaded with both arguments true, the matrix is already reckoned and filled: no update()
    // follows before the offsets are read.
    EXPECT_TRUE(loaded.isCurrent());
    // The pair gives -87 + 90 = 3 dB and the table 10 dB.
    EXPECT_EQ(loaded.offset(mhz(100), -90), 13.0f) << "pair and table";
    // The table ends at 105 MHz, so the 3 dB here come from the pair at -90 alone, carried up into
    // the gap. Row 110 is the last one covered and has to be filled too.
    EXPECT_EQ(loaded.offset(mhz(110), -50), 3.0f) << "filled in the top row";
}

TEST_F(LevelCalibrationFiles, LoadingAppendsPairsButReplacesParameters)
{
    addFlatPair(100, 110, -50, -48);
    // The first file gives the data its name, and the second does not change it. Both are written
    // before the parameters are set and so hold none.
    ASSERT_TRUE(data.storeComponents("first.xml"));
    ASSERT_TRUE(data.storeComponents("second.xml"));
    data.setParameters(50, mhz(1), mhz(10), 401);

    ASSERT_TRUE(data.loadComponents("second.xml", false, false));
    EXPECT_EQ(data.referenceData().size(), 2);
    // The file has no sample time and no span, so the values set before go back to unset: -1 and
    // null. Settings that stayed would be taken for those of the loaded setup.
    EXPECT_EQ(data.sampleTime(), -1);
    EXPECT_TRUE(data.span().isNull());
    EXPECT_EQ(data.name(), "first");

    // A name once given stays until it is reset, and then the next file gives its own.
    data.resetName();
    ASSERT_TRUE(data.loadComponents("second.xml", false, false));
    EXPECT_EQ(data.name(), "second");
}

TEST_F(LevelCalibrationFiles, ComponentsWithoutWholePairsChangeNothing)
{
    // Gives the data a state that differs from a new one, so that the checks at the end can tell
    // untouched from reset.
    data.setParameters(50, {}, {}, -1);
    data.setCurrent(true);

    // Each says why, where the box that tells of it would otherwise name the file alone.
    const struct
    {
        const char *content;
        const char *said;
    } cases[] = {
        {"<LevelCalibration/>",
         "The calibration setup %1 holds no whole pairs of a reference and a measurement: it has 0 sweeps."},
        {"<a><Sweep/><Sweep/><Sweep/></a>",
         "The calibration setup %1 holds no whole pairs of a reference and a measurement: it has 3 sweeps."},
        {"<a><Sweep/><Sweep/>",
         "The calibration setup %1 cannot be read: can't set xml content: Premature end of document. (1:19)."},
    };
    for (const auto &c : cases) {
        const QString path = writeFile("bad.xml", c.content);
        // Empty for each case, so that a message left over from the case before cannot pass for
        // this one.
        QString said;
        EXPECT_FALSE(data.loadComponents(path, true, true, &said)) << c.content;
        EXPECT_EQ(said, QString(c.said).arg(path));
    }
    QString said;
    EXPECT_FALSE(data.loadComponents("missing.xml", true, true, &said));
    EXPECT_EQ(said, "The calibration setup missing.xml cannot be read: No such file or directory.");

    EXPECT_TRUE(data.referenceData().isEmpty());
    EXPECT_EQ(data.sampleTime(), 50);
    EXPECT_EQ(data.name(), "");
    EXPECT_TRUE(data.isCurrent());
}

TEST_F(LevelCalibrationFiles, DamagedComponentsChangeNothing)
{
    // Read over, a damaged list would leave a pair with half its levels, and a damaged table would lose a point or
    // the whole table: the matrix would correct by a wrong figure without a word.
    addFlatPair(100, 110, -90, -87);
    // Without an error the pair gives 0 dB. It is there to have a second pair in the file, so that
    // losing one sweep would leave others to load.
    addFlatPair(100, 110, -50, -50);
    data.addCalibrationData(flatTable(100, 110, 10));
    data.setParameters(100, mhz(0.1), mhz(10), 1001);
    ASSERT_TRUE(data.storeComponents("lab.xml"));
    const QByteArray whole = readFile("lab.xml");
    // The cases below replace these very texts. If the writer changed its format, the test stops
    // here and not in each case with a less clear failure.
    ASSERT_TRUE(whole.contains("<Values count=\"2\" unit=\"0\">-87; -87; </Values>"));
    ASSERT_TRUE(whole.contains("<level frequency=\"110000000\" gain=\"10"));

    const QString unfit =
        "The recording damaged.xml is damaged: 1 sweep whose levels do not fit its frequencies was left out.";
    const QString tables = "The calibration tables of damaged.xml hold what could not be read: ";
    const QString setup = "The calibration setup damaged.xml holds what could not be read: ";
    // Each case makes one slip in the stored file, such as a lost number, a letter O for a zero or
    // a misspelt attribute. The message has to name what was wrong, and where a name is nearly
    // right, the one that was meant.
    const struct
    {
        const char *from;
        const char *to;
        QString said;
    } damages[] = {
        {"-87; -87; ", "-87; ", unfit},
        {"-87; -87; ", "-87; x; ",
         "The recording damaged.xml is damaged: 1 level that is no number was read as no level."},
        {"<Values count=\"2\" unit=\"0\">-87", "<Values count=\"3\" unit=\"0\">-87", unfit},
        {"<Values count=\"2\" unit=\"0\">-87", "<Values count=\"1\" unit=\"0\">-87", unfit},
        {"unit=\"0\">-87", "unit=\"99\">-87",
         "The recording damaged.xml is damaged: 1 sweep whose levels are in no known unit was left out."},
        // Levels in another unit would be read as dBm.
        {"unit=\"0\">-87", "uint=\"0\">-87",
         "The recording damaged.xml is damaged: the attribute 'uint' of <Values> is none that a recording has there "
         "and was left out; the nearest is 'unit'."},
        {"100000000; 110000000; </Frequencies>\n    <Values count=\"2\" unit=\"0\">-87",
         "100000000; y; </Frequencies>\n    <Values count=\"2\" unit=\"0\">-87",
         "The recording damaged.xml is damaged: 1 sweep whose frequencies could not be read was left out."},
        {"<CalibrationTables", "<Cal",
         "The calibration setup damaged.xml cannot be read: can't set xml content: Opening and ending tag mismatch. "
         "(41:24)."},
        {"<level frequency=\"110000000\" gain=\"10", "<level frequency=\"110000000\" gain=\"1O", tables + "1: 1O.000."},
        {"<level frequency=\"110000000\" gain=", "<level frequency=\"110000000\" gian=",
         tables + "1: a level with the attribute 'gian', a slip of 'gain'."},
        {"<level frequency=\"110000000\"", "<level frequency=\"110 MHz\"", tables + "1: 110 MHz."},
        {"<object label=\"1\"", "<object lable=\"1\"",
         tables + "an object with the attribute 'lable', a slip of 'label'."},
        // A level that lost its '<' is text of its table, which nothing reads.
        {"<level frequency=\"110000000\"", "level frequency=\"110000000\"",
         tables + "1: level frequency=\"110000000\" gain=\"10.000\"/>."},
        // Read as none, a fill mode would leave the levels beyond the pairs uncorrected, as an empty cell leaves them.
        {"<Fillmode>0</Fillmode>", "<Fillmode>O</Fillmode>", setup + "the fill mode \"O\"."},
        {"<Fillmode>0</Fillmode>", "<Fillmode>9</Fillmode>", setup + "the fill mode \"9\"."},
        {"<Fillmode>0</Fillmode>", "<FillMode>2</FillMode>", setup + "<FillMode>, a slip of <Fillmode>."},
        // Read as 0, they would be told as settings that the measurement does not match, or hide one.
        {"<SampleTime>100</SampleTime>", "<SampleTime>1OO</SampleTime>", setup + "the sample time \"1OO\"."},
        {"<SamplePoints>1001</SamplePoints>", "<SamplePoints>-1001</SamplePoints>",
         setup + "the sample points \"-1001\"."},
        {"<RBW>100 kHz</RBW>", "<RBW>1OO kHz</RBW>", setup + "the resolution bandwidth \"1OO kHz\"."},
        {"<Span>10 MHz</Span>", "<Span>l0 MHz</Span>", setup + "the span \"l0 MHz\"."},
    };
    for (const auto &damage : damages) {
        Data loaded;
        // A new matrix for each case, so that nothing can be left from the one before.
        loaded.init();
        QByteArray damaged = whole;
        damaged.replace(damage.from, damage.to);
        // If the text to replace was not found, the file would still be whole and the case would
        // test nothing.
        ASSERT_NE(damaged, whole) << damage.to;
        writeFile("damaged.xml", damaged);

        QString said;
        EXPECT_FALSE(loaded.loadComponents("damaged.xml", true, true, &said)) << damage.to;
        EXPECT_EQ(said, damage.said);
        // The other pair and the table could still be read, but a setup that is loaded in part
        // would give wrong offsets. So neither pairs nor offsets nor a name may remain.
        EXPECT_TRUE(loaded.referenceData().isEmpty()) << damage.to;
        EXPECT_EQ(loaded.offset(mhz(100), -90), 0.0f) << damage.to;
        EXPECT_EQ(loaded.name(), "") << damage.to;
    }

    Data loaded;
    loaded.init();
    ASSERT_TRUE(loaded.loadComponents("lab.xml", true, true));
    // The undamaged file gives 3 dB from the pair and 10 dB from the table, which shows that the
    // cases above were refused for their damage.
    EXPECT_EQ(loaded.offset(mhz(100), -90), 13.0f);
}

TEST_F(LevelCalibrationFiles, AFailedWriteKeepsTheOldFile)
{
    addFlatPair(100, 110, -50, -48);
    const QString path = writeFile("precious", "old");
    {
        // Lasts for the inner block, so that the disk takes writes again before the checks that
        // follow.
        const FullDisk fullDisk(100);
        EXPECT_FALSE(data.storeComponents(path));
        EXPECT_FALSE(data.serializeMatrix(path));
    }
    data.purge();
    // Without a matrix there is nothing to write, and this has to be found out before the file is
    // opened for writing and loses its content.
    EXPECT_FALSE(data.serializeMatrix(path));

    EXPECT_EQ(readFile(path), "old");
    // A name is taken from a file that was written, so three failed writes leave it empty.
    EXPECT_EQ(data.name(), "");
}
