/*
 * Drives the calibration tree model through index, data, setData and removeRows, and compares the
 * result with an antenna's points and the files on disk. The tree leads from one root item through
 * the types and their objects down to rows of frequency and gain. The fixture writes one shipped
 * antenna, and open() restarts the registry before it builds a model on it. Edits are saved in the
 * user's folder, so a test calls open() again to see what a restart would find there.
 */
#include "data/models/zcalibrationobjectmodel.h"
#include "tests/data/registry/registryfixture.h"
#include "tests/support/logcapture.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

constexpr int Frequency = ZCalibrationObjectModel::FrequencyColumn;
constexpr int Gain = ZCalibrationObjectModel::GainColumn;
// Horn's points fill rows 0 to 2, so this is the row that offers "-- add value --". It moves as
// soon as a point is added or removed.
constexpr int AddRow = 3;

// The two gain steps differ, 1 and then 2, so that an interpolated gain shows which neighbours it
// came from: 15 MHz gives 2 and 25 MHz gives 3.5.
const QByteArray Horn = "<calibration><object label='Horn'><level frequency='10000000' gain='1.5'/>"
                        "<level frequency='20000000' gain='2.5'/><level frequency='30000000' gain='4.5'/>"
                        "</object></calibration>";

/// The shipped antenna "Horn", in a model that Qt's model tester watches.
class CalibrationObjectModel : public RegistryFixture
{
protected:
    CalibrationObjectModel()
    {
        writeFile(shipped("horn.xml"), Horn);
        open();
    }

    // The model tester reports a broken model as a warning, so the test fails here. The log can
    // still be read, because members are destroyed after this body.
    ~CalibrationObjectModel() override { EXPECT_EQ(log.warnings(), QStringList()); }

    void open()
    {
        // The old model goes first, so that it is not alive while the registry restarts.
        model.reset();
        restartWithAntennas();
        model = std::make_unique<ZCalibrationObjectModel>();
        // The model is the tester's parent and deletes it, so each open() gets a fresh tester.
        new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning, model.get());
    }

    void discardEdits()
    {
        // With the user's folder gone, open() finds the shipped Horn with its first values again.
        QDir(user({})).removeRecursively();
        open();
    }

    // The value of a type is also its row below the single root item.
    QModelIndex typeItem(Type type = Antenna) const { return model->index(type, 0, model->index(0, 0)); }
    QModelIndex objectItem(int row = 0) const { return model->index(row, 0, typeItem()); }
    QModelIndex cell(int row, int column) const { return model->index(row, column, objectItem()); }

    /// "megahertz=gain" of each point.
    QString points(int objectRow = 0) const
    {
        QStringList texts;
        // A copy of the map, so that begin() and end() belong to the same container for the whole
        // loop.
        const ZCalibrationData::LevelMap table = model->getCalObject(objectItem(objectRow)).level();
        for (auto point = table.begin(); point != table.end(); ++point)
            texts << QString("%1=%2").arg(point.key().floatValue(ZFrequency::MHz)).arg(point.value());
        return texts.join(' ');
    }

    QStringList texts(const QModelIndex &parent, int column = 0) const
    {
        QStringList result;
        for (int row = 0; row < model->rowCount(parent); ++row)
            result << model->index(row, column, parent).data().toString();
        return result;
    }

    LogCapture log;
    std::unique_ptr<ZCalibrationObjectModel> model;
};

} // namespace

TEST_F(CalibrationObjectModel, ShowsTypesObjectsAndPoints)
{
    // The file names RG first, yet the model lists "-- none --" before it, and without any point
    // rows although the file gives it a gain.
    registry->addCalibrationFile(writeFile("cables.xml", calibrationXml({{"RG", -2}, {"-- none --", 0}})), Cable);

    EXPECT_EQ(texts(model->index(0, 0)), QStringList({"Preamplifier", "Antenna", "Cable", "Attenuator"}));
    EXPECT_EQ(texts(objectItem(), Frequency),
              QStringList({"10.000 MHz", "20.000 MHz", "30.000 MHz", "-- add value --"}));
    EXPECT_EQ(texts(objectItem(), Gain), QStringList({"1.5 dBi", "2.5 dBi", "4.5 dBi", "-- add value --"}));
    EXPECT_EQ(cell(1, Frequency).data(Qt::EditRole), QVariant(20'000'000LL));
    EXPECT_EQ(cell(1, Gain).data(Qt::UserRole), 3);
    EXPECT_TRUE(cell(AddRow, Gain).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(objectItem().flags() & Qt::ItemIsEditable);

    EXPECT_EQ(texts(typeItem(Cable)), QStringList({"-- none --", "RG"}));
    EXPECT_EQ(model->rowCount(model->index(0, 0, typeItem(Cable))), 0);
    const QModelIndex cable = model->indexForObject(registry->getCalibrationForName("RG"));
    EXPECT_EQ(model->index(0, Gain, cable).data(), "-2 dB");
    EXPECT_FALSE(model->indexForObject(ZCalibrationData()).isValid());
}

// The edit is saved as a user copy of horn.xml, which replaces the shipped Horn in the list
// instead of standing beside it. The shipped file keeps its bytes.
TEST_F(CalibrationObjectModel, AnEditOfAShippedPointSurvivesRestarts)
{
    writeFile(user("own.xml"), calibrationXml({{"Rod", 7}}));
    open();
    ASSERT_TRUE(model->setData(cell(1, Gain), "3.25 dBi"));

    const auto writeTimes = [] {
        QList<QDateTime> times;
        for (const QFileInfo &file : QDir(user({})).entryInfoList(QDir::Files))
            times << file.lastModified();
        return times;
    };
    // An old time on both files exposes any rewrite: a restart that saved them again would give
    // them the current time.
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
    for (const char *name : {"horn.xml", "own.xml"}) {
        QFile file(user(name));
        // Opening for reading creates no file, so this also proves that the edit made a horn.xml
        // in the user's folder.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly) && file.setFileTime(longAgo, QFile::FileModificationTime));
    }
    for (int restarts = 0; restarts < 2; ++restarts) {
        open();
        EXPECT_EQ(texts(typeItem()), QStringList({"Horn", "Rod"}));
        EXPECT_EQ(points(), "10=1.5 20=3.25 30=4.5");
    }
    EXPECT_EQ(writeTimes(), QList<QDateTime>({longAgo, longAgo}));
    EXPECT_EQ(readFile(shipped("horn.xml")), Horn);
}

// A point moved within the range of the others takes its gain from their curve: 20 MHz moved to 25
// MHz gets 3.5, halfway between 2.5 and 4.5. Moved beyond them it keeps its own gain, while a new
// point there gets 0. A gain typed in the add row makes a point at 0 Hz. A negative frequency
// removes the point, and one that another point holds is refused.
TEST_F(CalibrationObjectModel, EditsPoints)
{
    // German writes a decimal comma, yet gains with a comma and with a dot must both be read.
    const ScopedLocale german(QLocale::German);
    constexpr int NoMove = -1;
    constexpr const char *Refused = nullptr;
    const struct
    {
        int row;
        int column;
        QVariant value;
        const char *points;
        int destination = NoMove;
    } cases[] = {
        {0, Gain, "1,75 dB", "10=1.75 20=2.5 30=4.5"},
        {0, Gain, "-1.75dBi", "10=-1.75 20=2.5 30=4.5"},
        {0, Gain, 0.0, "10=0 20=2.5 30=4.5"},
        {0, Gain, "dB", Refused},
        {0, Gain, "nan", Refused},
        {AddRow, Gain, "9", "0=9 10=1.5 20=2.5 30=4.5"},
        {1, Frequency, "25 MHz", "10=1.5 25=3.5 30=4.5"},
        {1, Frequency, 20'000'000, "10=1.5 20=2.5 30=4.5"},
        {1, Frequency, "30 MHz", Refused},
        {1, Frequency, "junk", Refused},
        {1, Frequency, "0 Hz", "0=2.5 10=1.5 30=4.5", 0},
        {0, Frequency, "40 MHz", "20=2.5 30=4.5 40=1.5", 2},
        {1, Frequency, "40 MHz", "10=1.5 30=4.5 40=2.5"},
        {2, Frequency, "15 MHz", "10=1.5 15=2 20=2.5", 0},
        {1, Frequency, "-1 Hz", "10=1.5 30=4.5"},
        {AddRow, Frequency, "25 MHz", "10=1.5 20=2.5 25=3.5 30=4.5", 1},
        {AddRow, Frequency, "40 MHz", "10=1.5 20=2.5 30=4.5 40=0", 2},
        {AddRow, Frequency, -1, Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 in row %2").arg(c.value.toString()).arg(c.row));
        discardEdits();
        // The spies are made after discardEdits(), which replaces the model they listen to.
        const QSignalSpy moves(model.get(), &QAbstractItemModel::rowsMoved);
        const QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

        EXPECT_EQ(model->setData(cell(c.row, c.column), c.value), c.points != Refused);
        EXPECT_EQ(points(), c.points ? c.points : "10=1.5 20=2.5 30=4.5");
        EXPECT_EQ(moves.isEmpty() ? NoMove : moves[0].last().toInt(), c.destination);
        // An accepted edit resets the model exactly once, even if the frequency stays the same; a
        // refused one does not reset it.
        EXPECT_EQ(resets.size(), c.points ? 1 : 0);
    }
}

TEST_F(CalibrationObjectModel, EditsHitTheirOwnObjectAndPoint)
{
    // These labels have the same string hash.
    writeFile(user("twins.xml"), "<calibration><object label='ANT-1P'><level frequency='5' gain='1'/></object>"
                                 "<object label='ANT-21'><level frequency='0.5' gain='2'/></object></calibration>");
    open();
    // The hashes agree if each step multiplies by 31 and adds the character: 49 * 31 + 80 and 50 *
    // 31 + 49 are both 1599. An object found by hash alone could be the wrong twin. Its point at
    // 0.5 Hz must also keep its fraction to be found again.
    EXPECT_TRUE(model->setData(model->index(0, Gain, objectItem(1)), 3));
    EXPECT_EQ(points(0), "5e-06=1");
    EXPECT_EQ(points(1), "5e-07=3");
}

TEST_F(CalibrationObjectModel, RenamesWithoutLosingAnObject)
{
    writeFile(user("own.xml"), calibrationXml({{"Rod", 7}}));
    open();
    EXPECT_FALSE(model->setData(objectItem(), ""));
    EXPECT_FALSE(model->setData(objectItem(), "Rod"));
    EXPECT_FALSE(model->setData(typeItem(), "Aerial"));
    // Renaming to the same name succeeds but writes nothing, so no user copy of Horn appears.
    EXPECT_TRUE(model->setData(objectItem(), "Horn"));
    EXPECT_FALSE(QFile::exists(user("horn.xml")));

    EXPECT_TRUE(model->setData(objectItem(), "Wide horn"));
    // Objects are sorted by name, so the renamed one goes from row 0 to row 1, and its points are
    // read there.
    EXPECT_EQ(texts(typeItem()), QStringList({"Rod", "Wide horn"}));
    EXPECT_EQ(points(1), "10=1.5 20=2.5 30=4.5");
}

TEST_F(CalibrationObjectModel, RemovesTheRowsThatExist)
{
    writeFile(user("own.xml"), calibrationXml({{"I", 1}, {"J", 2}, {"K", 3}}));
    open();
    EXPECT_TRUE(model->removeRows(1, 2, typeItem()));
    EXPECT_EQ(texts(typeItem()), QStringList({"Horn", "K"}));

    EXPECT_FALSE(model->removeRows(AddRow, 1, objectItem()));
    EXPECT_FALSE(model->removeRows(-1, 2, objectItem()));
    EXPECT_FALSE(model->removeRows(0, -1, objectItem()));
    EXPECT_FALSE(model->removeRows(0, 1, model->index(0, 0)));
    // A count that reaches too far is cut to the points that exist: of ten rows from row 1, only
    // 20 and 30 MHz go. A start on the add row is refused instead.
    EXPECT_TRUE(model->removeRows(1, 10, objectItem()));

    open();
    EXPECT_EQ(texts(typeItem()), QStringList({"Horn", "K"}));
    EXPECT_EQ(points(), "10=1.5");
}

TEST_F(CalibrationObjectModel, AnEditThatCannotBeWrittenFails)
{
    // A persistent index follows its point through moves, so it shows what the failed move to 40
    // MHz leaves behind.
    const QPersistentModelIndex current = cell(0, Frequency);
    {
        const FullDisk fullDisk;
        EXPECT_FALSE(model->setData(cell(0, Gain), 9));
        EXPECT_FALSE(model->setData(cell(0, Frequency), "40 MHz"));
    }
    EXPECT_EQ(takeErrors().size(), 2);
    EXPECT_EQ(points(), "10=1.5 20=2.5 30=4.5");
    EXPECT_FALSE(current.isValid()) << "it must not stay where the point would have gone";
}
