#include "core/processing/limits/zlimit.h"
#include "core/types/zunits.h"
#include "data/models/zlimitmodel.h"
#include "tests/data/registry/registryfixture.h"
#include "tests/support/logcapture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class LimitModel : public RegistryFixture
{
protected:
    ~LimitModel() override { EXPECT_EQ(log.warnings(), QStringList()); }

    QModelIndex appendRow(const QModelIndex &parent, int firstColumn, const QVariantList &cells)
    {
        const int row = model.rowCount(parent);
        model.insertColumns(0, ZLimitModel::ColumnCount - model.columnCount(parent), parent);
        model.insertRow(row, parent);
        for (int i = 0; i < cells.size(); ++i) {
            if (cells[i].isValid())
                model.setData(model.index(row, firstColumn + i, parent), cells[i]);
        }
        return model.index(row, 0, parent);
    }

    /// All rows, depth first, with their cells trimmed and joined by '|'.
    QStringList rows(const QModelIndex &parent = {}) const
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            QStringList cells;
            for (int column = 0; column < ZLimitModel::ColumnCount; ++column)
                cells << model.index(row, column, parent).data().toString().trimmed();
            result << cells.join('|') << rows(model.index(row, 0, parent));
        }
        return result;
    }

    /// Each limit of the file at \a path as the measuring rates it at \a megahertz.
    static QStringList ratedCurves(const QString &path, std::initializer_list<double> megahertz)
    {
        QList<const ZLimit *> limits;
        EXPECT_TRUE(ZLimit::readAll(path, limits));
        QStringList curves;
        for (const ZLimit *limit : qAsConst(limits)) {
            QStringList values;
            for (const double frequency : megahertz)
                values << QString::number(limit->value(ZFrequency(frequency, ZFrequency::MHz)));
            curves << limit->name() + ": " + values.join(' ');
        }
        qDeleteAll(limits);
        return curves;
    }

    LogCapture log;
    ZLimitModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

} // namespace

TEST_F(LimitModel, ALimitBuiltInTheModelGivesItsCurveThroughTheRegistry)
{
    const ScopedLocale german(QLocale::German);
    const QModelIndex limit = appendRow({}, ZLimitModel::NameColumn, {"A & B", 1, 30'000, 7, "Indoors", "#ff0000"});
    appendRow(limit, ZLimitModel::BeginFrequencyColumn, {QVariant(), 1'000, QVariant(), 5, 0U});
    appendRow(limit, ZLimitModel::BeginFrequencyColumn, {1, 11, 10, 20.5, 1U});
    appendRow(limit, ZLimitModel::BeginFrequencyColumn, {20, 200, 2, 4, 2U});
    appendRow(limit, ZLimitModel::BeginFrequencyColumn, {0, 2'000.0000006, 99, 7, 1U});
    ASSERT_TRUE(model.saveToFile("new/folder/limits.xml"));

    EXPECT_EQ(readFile("new/folder/limits.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
    <limit name="A &amp; B" begin="1000000" end="30000000000" measureunit="7" description="Indoors" color="#ff0000">
        <level frequency="1000000000" interpolation="0">5</level>
        <section beginFrequency="1000000" endFrequency="11000000" beginValue="10" endValue="20.5" interpolation="1"/>
        <section beginFrequency="20000000" endFrequency="200000000" beginValue="2" endValue="4" interpolation="2"/>
        <level frequency="2000000001" interpolation="1">7</level>
    </limit>
</data>
)");

    ASSERT_TRUE(registry->addLimitFile("new/folder/limits.xml"));
    const ZLimit *loaded = registry->getLimitForName("A & B");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->measureUnit(), ZUnit::AmperePerMetre);
    const struct
    {
        double megahertz;
        double value;
    } curve[] = {{1, 10}, {6, 15.25}, {63.245553, 3}, {500, 5}, {1'500, 6}, {3'000, 7}};
    for (const auto &point : curve)
        EXPECT_NEAR(loaded->value(ZFrequency(point.megahertz, ZFrequency::MHz)), point.value, 1e-6) << point.megahertz;
}

TEST_F(LimitModel, LoadsWithDefaultsAndSavesTheSame)
{
    appendRow({}, ZLimitModel::NameColumn, {"replaced"});
    ASSERT_TRUE(model.loadFromFile(writeFile("limits.xml", R"(<any><other/><limit/>
        <limit name="L" begin="-5" end="5e3" measureunit="0" description="lost" color="red">
            <level frequency="1500">1.23456789</level>
            <description>kept</description>
            <section beginFrequency="5e3" endFrequency="6000" beginValue="87"/>
        </limit></any>)")));

    const QStringList expected = {
        "|0.0000000|30000.0000000|9|||||||",
        "L|0.0000000|0.0050000|0|kept|red|||||",
        "||||||0.0050000|0.0060000|87|87|1",
        "|||||||0.0015000||1.23457|0",
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(model.headerData(ZLimitModel::InterpolationColumn, Qt::Horizontal), "Interpolation");

    ASSERT_TRUE(model.saveToFile("again.xml"));
    ASSERT_TRUE(model.loadFromFile("again.xml"));
    EXPECT_EQ(rows(), expected);
}

TEST_F(LimitModel, ASectionThatBeginsBelowOneHertzStaysASection)
{
    ASSERT_TRUE(model.loadFromFile(writeFile("limits.xml", R"(<data><limit name="L" measureunit="0">
            <section beginFrequency="0.4" endFrequency="100" beginValue="3" endValue="5" interpolation="2"/>
            <section beginFrequency="2.5" endFrequency="200" beginValue="7"/>
        </limit></data>)")));
    ASSERT_TRUE(model.saveToFile("saved.xml"));
    const QByteArray saved = readFile("saved.xml");
    EXPECT_TRUE(saved.contains(R"(<section beginFrequency="1" endFrequency="100" beginValue="3" endValue="5" )"
                               R"(interpolation="2"/>)"))
        << saved.constData();
    EXPECT_TRUE(saved.contains(R"(<section beginFrequency="3" endFrequency="200" beginValue="7" endValue="7" )"))
        << saved.constData();

    ASSERT_TRUE(model.loadFromFile("saved.xml"));
    ASSERT_TRUE(model.saveToFile("again.xml"));
    EXPECT_EQ(readFile("again.xml"), saved);
}

// The measuring reads a section from 0 Hz, and one without its beginFrequency, as a section; saved as a level point at
// its end, a limit that rises from 10 to 20 V/m across it was 20 V/m all over it. A blank beginFrequency, which the
// measuring leaves out, became a level point that it rated by.
TEST_F(LimitModel, ASectionFromZeroHertzIsRatedAsBeforeOnceSaved)
{
    const QString file = writeFile("limits.xml", R"(<data>
        <limit name="A" measureunit="9"><section beginFrequency="0" endFrequency="1e6" beginValue="10" endValue="20"/>
            <level frequency="2000000" interpolation="1">30</level></limit>
        <limit name="B" measureunit="9"><section endFrequency="1000000" beginValue="10" endValue="20"/></limit>
        <limit name="C" measureunit="9"><section beginFrequency="" endFrequency="1000000" beginValue="10" endValue="10"/>
            <section beginFrequency=" " endFrequency="1000000" beginValue="10" endValue="10"/>
            <section beginFrequency="1000000" endFrequency="2000000" beginValue="30" endValue="30"/></limit>
        </data>)");
    const auto curves = [](const QString &path) { return ratedCurves(path, {0.1, 0.5, 1.0, 1.5}); };
    const QStringList rated = {"A: 11 15 20 30", "B: 11 15 20 nan", "C: nan nan 30 30"};
    ASSERT_EQ(curves(file), rated);

    ASSERT_TRUE(model.loadFromFile(file));
    ASSERT_TRUE(model.saveToFile("saved.xml"));
    EXPECT_EQ(curves("saved.xml"), rated);
    ASSERT_TRUE(model.loadFromFile("saved.xml"));
    ASSERT_TRUE(model.saveToFile("again.xml"));
    EXPECT_EQ(readFile("again.xml"), readFile("saved.xml"));

    // An editor closed on the cell leaves the section one; a new frequency and 0 again make the row a level point, as
    // the editor's own rows from 0 Hz are.
    const QModelIndex begin = model.index(0, ZLimitModel::BeginFrequencyColumn, model.index(0, 0));
    model.setData(begin, 0);
    EXPECT_TRUE(ZLimitModel::isSection(begin));
    model.setData(begin, 0.5);
    model.setData(begin, 0);
    EXPECT_FALSE(ZLimitModel::isSection(begin));
    ASSERT_TRUE(model.saveToFile("edited.xml"));
    EXPECT_EQ(curves("edited.xml").first(), "A: 20 20 20 25");
}

// The measuring reads a limit's end as signed hertz: an end of -6 GHz, where a minus slipped in, makes the range -6 GHz
// to 10 MHz, so that the value at 10 MHz holds above it. The editor read it as no end and saved 30 GHz: the limit had
// a value below 10 MHz and none above its section any more.
TEST_F(LimitModel, ANegativeEndIsSavedAsTheMeasuringReadsIt)
{
    const QString file = writeFile("limits.xml", R"(<data>
        <limit name="End" begin="10000000" end="-6000000000" measureunit="9">
            <section beginFrequency="10000000" endFrequency="400000000" beginValue="3" endValue="3"/></limit>
        </data>)");
    const QStringList rated = {"End: nan 3 3"};
    ASSERT_EQ(ratedCurves(file, {5, 100, 500}), rated);

    ASSERT_TRUE(model.loadFromFile(file));
    EXPECT_EQ(rows().first(), "End|10.0000000|-6000.0000000|9|||||||");
    ASSERT_TRUE(model.saveToFile("saved.xml"));
    EXPECT_EQ(ratedCurves("saved.xml", {5, 100, 500}), rated);
    EXPECT_TRUE(readFile("saved.xml").contains(R"(begin="10000000" end="-6000000000")"))
        << readFile("saved.xml").constData();
}

TEST_F(LimitModel, LeavesOutLevelsAndSectionsWhoseValueIsNotFinite)
{
    ASSERT_TRUE(model.loadFromFile(writeFile("limits.xml", R"(<data><limit name="L" measureunit="0">
            <level frequency="1000">nan</level> <level frequency="2000">-3</level> <level frequency="3000">-inf</level>
            <section beginFrequency="0" endFrequency="10" beginValue="inf"/>
            <section beginFrequency="0" endFrequency="20" beginValue="1" endValue="NAN"/>
        </limit></data>)")));
    EXPECT_EQ(rows(), (QStringList{"L|0.0000000|30000.0000000|0|||||||", "|||||||0.0020000||-3|0"}));
}

// Saved as 0, a slip would become a limit that the measuring could no longer tell from one that was meant: an empty
// value, which the measuring leaves out, came back as a level point of 0 dBm that every level lay above.
TEST_F(LimitModel, KeepsAValueThatIsNoNumberAsItWasWritten)
{
    const QString file = writeFile("limits.xml", QString(R"(<data><limit name="L" measureunit="0">
            <level frequency="1000">40,5</level> <level frequency="2000"></level> <level frequency="6000">50</level>
            <section beginFrequency="3000" endFrequency="4000" beginValue="%1 30" endValue="-20"/>
            <section beginFrequency="4500" endFrequency="5000" beginValue="" endValue="-20"/>
        </limit></data>)")
                                                     .arg(QChar(0x2212))
                                                     .toUtf8());
    ASSERT_TRUE(model.loadFromFile(file));
    const QString minus = QString(QChar(0x2212)) + " 30";
    const QStringList expected = {"L|0.0000000|30000.0000000|0|||||||",
                                  "||||||0.0030000|0.0040000|" + minus + "|-20|1",
                                  "||||||0.0045000|0.0050000||-20|1",
                                  "|||||||0.0010000||40,5|0",
                                  "|||||||0.0020000|||0",
                                  "|||||||0.0060000||50|0"};
    EXPECT_EQ(rows(), expected);

    ASSERT_TRUE(model.saveToFile("again.xml"));
    ASSERT_TRUE(model.loadFromFile("again.xml"));
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(readFile("again.xml").contains(("beginValue=\"" + minus + "\"").toUtf8()));

    for (const QString &path : {file, QString("again.xml")}) {
        QList<const ZLimit *> limits;
        QStringList refused;
        ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
        ASSERT_EQ(limits.size(), 1);
        EXPECT_EQ(limits.first()->value(ZFrequency(2, ZFrequency::kHz)), 50) << path;
        EXPECT_TRUE(refused.first().contains("leaves out 4 values that are no number")) << refused.first();
        qDeleteAll(limits);
    }
}

// So are a frequency and an interpolation; a section whose begin is such a slip stays a section.
TEST_F(LimitModel, KeepsAFrequencyOrInterpolationThatIsNoNumberAsItWasWritten)
{
    ASSERT_TRUE(model.loadFromFile(writeFile("limits.xml", R"(<data><limit name="L" begin="1O" end="6 GHz">
            <level frequency="1 kHz">10</level> <level frequency="2000" interpolation="step">20</level>
            <level frequency="">30</level>
            <section beginFrequency="3OOO" endFrequency="4000" beginValue="1" endValue="2"/>
            <section beginFrequency="5000" endFrequency="6e3" beginValue="1" endValue="2" interpolation="lin"/>
        </limit></data>)")));
    const QStringList expected = {
        "L|1O|6 GHz|9|||||||", "||||||3OOO|0.0040000|1|2|1", "||||||0.0050000|0.0060000|1|2|lin",
        "|||||||1 kHz||10|0",  "|||||||0.0020000||20|step",  "|||||||||30|0"};
    EXPECT_EQ(rows(), expected);

    ASSERT_TRUE(model.saveToFile("again.xml"));
    ASSERT_TRUE(model.loadFromFile("again.xml"));
    EXPECT_EQ(rows(), expected);
    const QByteArray saved = readFile("again.xml");
    for (const char *written : {R"(begin="1O")", R"(end="6 GHz")", R"(beginFrequency="3OOO")", R"(frequency="1 kHz")",
                                R"(interpolation="step")", R"(interpolation="lin")", R"(frequency="")"})
        EXPECT_TRUE(saved.contains(written)) << written << "\n" << saved.constData();
}

// The measuring leaves out a frequency with a form feed in it, as no number of hertz; the editor wrote it without the
// form feed, and "0\f00" came back as a section at 0 Hz, which the next save turned into a level.
TEST_F(LimitModel, KeepsASlipWithACharacterThatXmlCannotHoldASlip)
{
    ASSERT_TRUE(model.loadFromFile(writeFile("limits.xml", "<data><limit name=\"L\" measureunit=\"0\">"
                                                           "<section beginFrequency=\"0\x0c"
                                                           "00\" endFrequency=\"4000\" "
                                                           "beginValue=\"1\x01\" endValue=\"2\"/></limit></data>")));
    const QString expected = QString("||||||0\ufffd"
                                     "00|0.0040000|1\ufffd|2|1");
    EXPECT_EQ(rows().value(1), expected);
    ASSERT_TRUE(model.saveToFile("again.xml"));
    ASSERT_TRUE(model.loadFromFile("again.xml"));
    EXPECT_EQ(rows().value(1), expected);
    ASSERT_TRUE(model.saveToFile("third.xml"));
    EXPECT_EQ(readFile("third.xml"), readFile("again.xml"));

    // The measuring tells of the slip as before.
    for (const char *file : {"limits.xml", "third.xml"}) {
        QList<const ZLimit *> limits;
        QStringList refused;
        ASSERT_TRUE(ZLimit::readAll(file, limits, nullptr, &refused));
        qDeleteAll(limits);
        EXPECT_EQ(refused.filter("section").size(), 1) << file << refused.join('\n').toStdString();
    }
}

// A slip that is still a number of hertz, as one with a sign too many, was saved as if it were megahertz: a level at
// -1000000 Hz came back at -1e12 Hz, and a section that began below 0 Hz came back as a level.
TEST_F(LimitModel, KeepsANumberOfHertzThatTheMeasuringCannotReadAsItWasWritten)
{
    ASSERT_TRUE(model.loadFromFile(writeFile("limits.xml", R"(<data><limit name="L" begin="1e19" end="-2e19">
            <section beginFrequency="-5" endFrequency="-6000" beginValue="1" endValue="2"/>
            <level frequency="-1000000">10</level> <level frequency="1e19">20</level>
        </limit></data>)")));
    const QStringList expected = {"L|1e19|-2e19|9|||||||", "||||||-5|-6000|1|2|1", "|||||||-1000000||10|0",
                                  "|||||||1e19||20|0"};
    EXPECT_EQ(rows(), expected);

    ASSERT_TRUE(model.saveToFile("saved.xml"));
    const QByteArray saved = readFile("saved.xml");
    for (const char *written : {R"(begin="1e19")", R"(end="-2e19")", R"(beginFrequency="-5")",
                                R"(endFrequency="-6000")", R"(frequency="-1000000")", R"(frequency="1e19")"})
        EXPECT_TRUE(saved.contains(written)) << written << "\n" << saved.constData();
    ASSERT_TRUE(model.loadFromFile("saved.xml"));
    EXPECT_EQ(rows(), expected);
    ASSERT_TRUE(model.saveToFile("again.xml"));
    EXPECT_EQ(readFile("again.xml"), saved);

    // Mended in the editor, the cell holds megahertz again.
    const QModelIndex level = model.index(1, ZLimitModel::EndFrequencyColumn, model.index(0, 0));
    ASSERT_EQ(level.data().toString(), "-1000000");
    ASSERT_TRUE(model.setData(level, 2));
    ASSERT_TRUE(model.saveToFile("mended.xml"));
    EXPECT_TRUE(readFile("mended.xml").contains(R"(<level frequency="2000000" )"))
        << readFile("mended.xml").constData();
}

// Saved as rows, a limit whose unit's name has a slip came back rated in V/m, a level whose frequency's name has one
// at 0 Hz, and an element so named, a comment and a text between the levels were gone, where the measuring had left
// them out and said so.
TEST_F(LimitModel, KeepsWhatTheMeasuringLeavesOutForASlipInAName)
{
    const QByteArray written = R"(<data><!-- roof -->
        <limit name="L" measurunit="0" begin="1000"><!-- note -->
            <level frequency="1000">40</level> <level frequncy="2000">50</level>
            <sectoin beginFrequency="3000" endFrequency="4000" beginValue="1"/>
            section beginFrequency="8000" endFrequency="9000" beginValue="4"/>
            <section beginFrequency="6000" endFrequency="7000" beginValeu="2" endValue="3"/>
        </limit></data>)";
    const auto refused = [](const QString &file) {
        QList<const ZLimit *> limits;
        QStringList refusals;
        EXPECT_TRUE(ZLimit::readAll(file, limits, nullptr, &refusals));
        qDeleteAll(limits);
        return refusals;
    };
    const QString file = writeFile("limits.xml", written);
    const QStringList told = refused(file);
    ASSERT_FALSE(told.isEmpty());
    ASSERT_TRUE(model.loadFromFile(file));
    EXPECT_EQ(rows(), (QStringList{"L|0.0010000|30000.0000000|9|||||||", "|||||||0.0010000||40|0"}));

    ASSERT_TRUE(model.saveToFile("saved.xml"));
    const QByteArray saved = readFile("saved.xml");
    for (const char *kept : {"<!-- roof -->", "<!-- note -->", R"(measurunit="0")", R"(frequncy="2000")", "<sectoin ",
                             R"(section beginFrequency="8000")", R"(beginValeu="2")"})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.constData();
    EXPECT_EQ(refused("saved.xml"), QStringList(told).replaceInStrings(file, "saved.xml"));
    ASSERT_TRUE(model.loadFromFile("saved.xml"));
    ASSERT_TRUE(model.saveToFile("again.xml"));
    EXPECT_EQ(readFile("again.xml"), saved);

    // Its unit chosen in the editor, the limit is read: the slip goes with it.
    model.setData(model.index(0, ZLimitModel::UnitColumn), 0);
    ASSERT_TRUE(model.saveToFile("mended.xml"));
    EXPECT_FALSE(readFile("mended.xml").contains("measurunit"));
    EXPECT_TRUE(refused("mended.xml").filter("is left out: it has the attribute").isEmpty());

    // A file begun anew holds nothing of the one before.
    model.setRowCount(0);
    ASSERT_TRUE(model.saveToFile("new.xml"));
    EXPECT_FALSE(readFile("new.xml").contains("roof"));
}

TEST_F(LimitModel, FrequenciesTakeAFixedFormThatSorts)
{
    for (const QVariant &begin : QVariantList{100, "20.5", "junk", "nan"})
        appendRow({}, ZLimitModel::BeginColumn, {begin});
    model.sort(ZLimitModel::BeginColumn);

    const char *expected[] = {"      0.0000000", "      0.0000000", "     20.5000000", "    100.0000000"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.index(row, ZLimitModel::BeginColumn).data().toString(), expected[row]);
    EXPECT_EQ(model.unitLabels().indexOf("V/m"), ZUnit::VoltPerMetre);
}

TEST_F(LimitModel, FailuresLeaveModelAndFileAsTheyWere)
{
    const QByteArray good = "<data><limit name='good'/></data>";
    ASSERT_TRUE(model.loadFromFile(writeFile("good.xml", good)));
    const QStringList before = rows();
    const QSignalSpy loadErrors(&model, &ZLimitModel::loadError);
    const QSignalSpy saveErrors(&model, &ZLimitModel::saveError);

    writeFile("cut.xml", "<data><limit name='cut'/>");
    writeFile("deep.xml", "<data><limit name='deep'/>" + nestedElements() + "</data>");
    for (const char *fileName : {"missing.xml", ".", "cut.xml", "deep.xml"})
        EXPECT_FALSE(model.loadFromFile(fileName)) << fileName;
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(loadErrors.size(), 4);
    EXPECT_EQ(loadErrors[0][0], "File 'missing.xml' does not exist");
    EXPECT_TRUE(loadErrors[1][0].toString().startsWith("Could not read file '.': "));
    EXPECT_TRUE(loadErrors[2][0].toString().startsWith("Could not parse file 'cut.xml': "));

    {
        const FullDisk fullDisk(20);
        EXPECT_FALSE(model.saveToFile("good.xml"));
    }
    EXPECT_EQ(saveErrors.size(), 1);
    EXPECT_EQ(readFile("good.xml"), good);
}
