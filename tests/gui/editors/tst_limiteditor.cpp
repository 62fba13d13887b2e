#include "core/processing/limits/zlimit.h"
#include "core/types/zstoragelocation.h"
#include "data/models/zlimitmodel.h"
#include "data/registry/zdatamanager.h"
#include "gui/editors/limits/zlimiteditorwindow.h"
#include "gui/panels/views/zlimitscontrolwidget.h"
#include "tests/gui/editors/cellediting.h"
#include "tests/gui/editors/previewtest.h"
#include "tests/support/modalresponder.h"
#include "tests/support/textrecorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <map>

namespace {

using Column = ZLimitModel::Column;

constexpr char ShippedLimits[] = R"(<data>
<limit name="Wide" begin="35000000000" end="300000000000" measureunit="9" color="red">
  <section beginFrequency="35000000000" endFrequency="300000000000" beginValue="61" endValue="61" interpolation="1"/>
</limit>
<limit name="Power" begin="100000000" end="300000000" measureunit="0" color="#ff00ff">
  <section beginFrequency="100000000" endFrequency="200000000" beginValue="-5" endValue="0" interpolation="1"/>
  <level frequency="300000000" interpolation="0">-2</level>
</limit>
<limit name="Gap" begin="100000000" end="300000000" measureunit="9">
  <section beginFrequency="100000000" endFrequency="200000000" beginValue="1" endValue="2" interpolation="1"/>
  <section beginFrequency="200000000" endFrequency="300000000" beginValue="0" endValue="3" interpolation="1"/>
</limit>
</data>)";

/// The rows of the shipped limits in the editor.
enum Row { Gap, Power, Wide };

using Limits = std::map<QString, std::unique_ptr<const ZLimit>>;

Limits readLimits(const QString &file)
{
    QList<const ZLimit *> read;
    EXPECT_TRUE(ZLimit::readAll(file, read));
    Limits limits;
    for (const ZLimit *limit : read)
        limits[limit->name()].reset(limit);
    return limits;
}

double valueAt(const ZLimit &limit, int megahertz)
{
    return limit.value(ZFrequency(megahertz, ZFrequency::MHz));
}

class LimitEditor : public testing::Test
{
protected:
    LimitEditor() { writeFile(shippedFile, ShippedLimits); }

    ~LimitEditor() override
    {
        QFile::remove(shippedFile);
        QFile::remove(userFile);
        ZDataManager::instance()->clearLimitData();
    }

    void open()
    {
        window.emplace();
        showActive(&*window);
        ranges = child<QListView>(&*window, "listRanges");
        levels = child<QTableView>(&*window, "listLevels");
        unit = child<QComboBox>(&*window, "editRangeUnit");
    }

    QWidget *field(const char *name) { return child(&*window, name); }
    void trigger(const char *action) { child<QAction>(&*window, action)->trigger(); }

    void pickUnit(ZUnit::Id id)
    {
        unit->showPopup();
        unit->view()->setCurrentIndex(unit->model()->index(id, 0));
        QTest::keyClick(unit->view(), Qt::Key_Return);
    }

    /// A range "Site" from 100 to 300 MHz in V/m, as the user adds it.
    void addSite()
    {
        click(field("buttonAddRange"));
        QTest::keyClicks(QApplication::focusWidget(), "Site");
        typeInto(field("editRangeBegin"), "100");
        typeInto(field("editRangeEnd"), "300");
        pickUnit(ZUnit::VoltPerMetre);
    }

    /// Presses Ctrl+S and reads what the application would.
    Limits save()
    {
        showActive(&*window);
        QTest::keyClick(&*window, Qt::Key_S, Qt::ControlModifier);
        return readLimits(userFile);
    }

    const QString shippedFile = TestEnvironment::installedDataPath("limits.xml");
    const QString userFile = ZStorageLocation::dataFilename("limits.xml", false);
    std::optional<ZLimitEditorWindow> window;
    QListView *ranges = nullptr;
    QTableView *levels = nullptr;
    QComboBox *unit = nullptr;
    ModalResponder user;
};

} // namespace

TEST_F(LimitEditor, SavesANewLimitInTheUnitThatWasJustPicked)
{
    open();
    addSite();
    user.choosesColor(Qt::magenta);
    click(field("buttonColor"));

    click(field("buttonAddLevel"));
    click(field("buttonAddLevel"));
    // The second row moves to the top with its new end.
    editCell(levels, 1, Column::EndFrequencyColumn, "200");
    editCell(levels, 0, Column::BeginValueColumn, "1");
    editCell(levels, 0, Column::EndValueColumn, "10");
    editCell(levels, 1, Column::BeginFrequencyColumn, "200");
    editCell(levels, 1, Column::BeginValueColumn, "10");
    editCell(levels, 1, Column::EndValueColumn, "100");
    EXPECT_TRUE(curveSpansGraph(previewOf(*window), Qt::magenta));
    EXPECT_DOUBLE_EQ(previewOf(*window)->reference(), 1 - 0.2 * 99);
    EXPECT_DOUBLE_EQ(previewOf(*window)->dynamic(), 1.5 * 99);

    pickUnit(ZUnit::DbMicroVoltPerMetre);
    const Limits limits = save();
    EXPECT_TRUE(user.boxes().isEmpty()) << user.boxes().last().title;
    // Gap, with its 0 V/m, cannot rate, and is left out by the application.
    ASSERT_EQ(limits.size(), 3u);
    const ZLimit &site = *limits.at("Site");
    EXPECT_EQ(site.measureUnit(), ZUnit::DbMicroVoltPerMetre);
    EXPECT_EQ(site.color(), "#ff00ff");
    EXPECT_EQ(valueAt(site, 100), 120);
    EXPECT_EQ(valueAt(site, 200), 140);
    EXPECT_EQ(valueAt(site, 300), 160);
    EXPECT_EQ(readFile(shippedFile), ShippedLimits);
    EXPECT_TRUE(window->close());
}

TEST_F(LimitEditor, ASavedLimitIsOfferedAtOnceInTheLimitsPanel)
{
    // As the application loads it at start.
    ZDataManager *registry = ZDataManager::instance();
    registry->addLimitFile(ZStorageLocation::limitsPath());
    ZLimitsControlWidget panel;
    const auto offered = [&] {
        const auto *box = child<QComboBox>(&panel, "comboBoxLimit");
        QStringList names;
        for (int i = 1; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    };
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    ASSERT_EQ(sorted(offered()), QStringList({"Power", "Wide"}));

    open();
    addSite();
    click(field("buttonAddLevel"));
    editCell(levels, 0, Column::EndFrequencyColumn, "300");
    editCell(levels, 0, Column::BeginValueColumn, "2");
    editCell(levels, 0, Column::EndValueColumn, "2");
    save();
    EXPECT_TRUE(user.boxes().isEmpty()) << user.boxes().last().text;

    // The user's copy now stands in for the shipped file, which the registry no longer offers beside it.
    EXPECT_EQ(sorted(offered()), QStringList({"Power", "Site", "Wide"}));
    const ZLimit *site = registry->getLimitForName("Site");
    ASSERT_TRUE(site);
    EXPECT_EQ(valueAt(*site, 200), 2);
    EXPECT_TRUE(window->close());
}

TEST_F(LimitEditor, PickingARangeKeepsTheWindowOnTheScreenAndTheTableScrolls)
{
    open();
    const QRect screen = window->screen()->availableGeometry();
    const int before = window->frameGeometry().width();
    clickCell(ranges, Power);
    pickUnit(ZUnit::DbMicroVoltPerMetre); // the widest texts
    QApplication::processEvents();
    EXPECT_LE(window->frameGeometry().width(), std::max(before, screen.width()));
    EXPECT_GE(window->frameGeometry().left(), screen.left());
    const QHeaderView *header = levels->horizontalHeader();
    EXPECT_TRUE(header->length() <= levels->viewport()->width() || levels->horizontalScrollBar()->maximum() > 0)
        << header->length() << " " << levels->viewport()->width();
}

TEST_F(LimitEditor, SaysInTheGraphToPickARangeUntilOneIsPicked)
{
    const QString hint = "Pick a limit range, or add one, to see its levels here";
    // A hint may be wrapped.
    const auto graphTexts = [this] { return TextRecorder(*previewOf(*window)).texts().join(' ').simplified(); };
    open();
    EXPECT_TRUE(graphTexts().contains(hint)) << graphTexts();

    const QModelIndex first = ranges->model()->index(0, 0);
    QTest::mouseClick(ranges->viewport(), Qt::LeftButton, {}, ranges->visualRect(first).center());
    ASSERT_EQ(ranges->currentIndex().row(), 0);
    EXPECT_FALSE(graphTexts().contains(hint)) << graphTexts();
}

TEST_F(LimitEditor, IsNotModifiedByLookingAndKeepsWhatItCannotShow)
{
    open();
    for (const Row row : {Power, Gap, Wide}) {
        clickCell(ranges, row);
        for (const char *name : {"editRangeName", "editRangeBegin", "editRangeEnd", "editRangeUnit", "buttonColor"})
            field(name)->setFocus();
        for (int column = Column::BeginFrequencyColumn; column <= Column::InterpolationColumn; ++column)
            doubleClickCell(levels, 0, column);
        pickUnit(ZUnit::Id(unit->currentIndex()));
    }
    EXPECT_TRUE(window->checkSave());

    // The edits are not finished when the shortcut comes.
    typeInto(field("editRangeName"), "A wide one", Qt::Key_End);
    const Limits limits = save();
    const ZLimit &wide = *limits.at("A wide one");
    EXPECT_EQ(wide.begin(), ZFrequency(35, ZFrequency::GHz));
    EXPECT_EQ(wide.end(), ZFrequency(300, ZFrequency::GHz));
    EXPECT_EQ(wide.color(), "red");
    beginTyping(levels, 0, Column::BeginValueColumn, "55");
    EXPECT_EQ(valueAt(*save().at("A wide one"), 35'000), 55);
}

TEST_F(LimitEditor, ConvertsAllValuesOrNone)
{
    open();
    clickCell(ranges, Power);
    pickUnit(ZUnit::Volt);
    // Converted at its ends, the section of -5 to 0 dBm runs in V along a straight line, which lies above the curve of
    // the levels in dBm: at 145.3 MHz by 0.36 dB (0.1701 against 0.1632 V).
    auto *status = child<QStatusBar>(&*window, "statusBar");
    EXPECT_EQ(status->currentMessage(),
              "Recalculated from dBm to V: between its points the limit now runs up to 0.36 dB from the curve before "
              "(at 145.3125 MHz); add points where it is to keep to it.");

    // The 0 V/m of the second section has no logarithm, and nothing leads from V/m to tesla.
    clickCell(ranges, Gap);
    for (const ZUnit::Id id : {ZUnit::DbMicroVoltPerMetre, ZUnit::Tesla}) {
        pickUnit(id);
        EXPECT_EQ(unit->currentIndex(), ZUnit::VoltPerMetre);
    }
    EXPECT_EQ(child<QStatusBar>(&*window, "statusBar")->currentMessage(),
              "could not recalculate limit values from V/m to T, unit not changed!");

    clickCell(ranges, Wide);
    click(field("checkRecalculate"));
    pickUnit(ZUnit::Tesla);

    const Limits limits = save();
    // The square root of 50 ohm times the power.
    EXPECT_EQ(limits.at("Power")->measureUnit(), ZUnit::Volt);
    EXPECT_NEAR(valueAt(*limits.at("Power"), 100), 0.125743, 1e-6);
    EXPECT_NEAR(valueAt(*limits.at("Power"), 200), 0.223607, 1e-6);
    EXPECT_NEAR(valueAt(*limits.at("Power"), 300), 0.177617, 1e-6);
    // The application leaves Gap out for its 0 V/m; the file keeps it as it was.
    EXPECT_EQ(limits.count("Gap"), 0u);
    EXPECT_TRUE(readFile(userFile).contains(R"(name="Gap" begin="100000000" end="300000000" measureunit="9")"));
    EXPECT_TRUE(readFile(userFile).contains(R"(beginValue="1" endValue="2")"));
    EXPECT_EQ(limits.at("Wide")->measureUnit(), ZUnit::Tesla);
    EXPECT_EQ(valueAt(*limits.at("Wide"), 40'000), 61);

    // A flat limit runs as it ran in any unit.
    status->clearMessage();
    click(field("checkRecalculate"));
    pickUnit(ZUnit::Gauss);
    EXPECT_EQ(status->currentMessage(), "");
    EXPECT_NEAR(valueAt(*save().at("Wide"), 40'000), 61e4, 1e-6);
}

TEST_F(LimitEditor, DrawsFlatAndNegativeLimits)
{
    open();
    ZGraphicsSpectrumScene *scene = previewOf(*window);
    clickCell(ranges, Wide);
    EXPECT_TRUE(curveSpansGraph(scene, Qt::red));
    EXPECT_DOUBLE_EQ(scene->dynamic(), 1.5 * 61);

    clickCell(ranges, Gap);
    EXPECT_EQ(scene->spectrumWidget()->unitLabel(), "mV/m");
    EXPECT_DOUBLE_EQ(scene->dynamic(), 4500);

    clickCell(ranges, Power);
    EXPECT_DOUBLE_EQ(scene->reference(), -6);
    EXPECT_DOUBLE_EQ(scene->dynamic(), 7.5);
    EXPECT_NEAR(curveBounds(scene, Qt::magenta).height(), scene->spectrumWidget()->graphRect().height() / 1.5, 5);
    click(field("checkLogarithmic"));
    EXPECT_TRUE(scene->isFrequencyScalingLogarithmic());

    const QHeaderView *header = levels->horizontalHeader();
    EXPECT_EQ(header->hiddenSectionCount(), 6);
    EXPECT_LT(header->visualIndex(Column::BeginValueColumn), header->visualIndex(Column::EndFrequencyColumn));
    // The frequencies of a limit are in megahertz, and their columns say so.
    for (const Column column : {Column::BeginFrequencyColumn, Column::EndFrequencyColumn})
        EXPECT_TRUE(levels->model()->headerData(column, Qt::Horizontal).toString().endsWith(" (MHz)")) << column;
}

TEST_F(LimitEditor, DrawsAGapBetweenSectionsAsAGap)
{
    // Nothing is defined from 150 to 250 MHz, the middle half of the graph.
    writeFile(shippedFile, R"(<data>
        <limit name="Split" begin="100000000" end="300000000" measureunit="9" color="#ffff00">
          <section beginFrequency="100000000" endFrequency="150000000" beginValue="1" endValue="1"/>
          <section beginFrequency="250000000" endFrequency="300000000" beginValue="2" endValue="2"/>
        </limit></data>)");
    open();
    clickCell(ranges, 0);
    ZGraphicsSpectrumScene *scene = previewOf(*window);
    const QRect curve = curveBounds(scene, Qt::yellow);
    const QRectF graph = scene->spectrumWidget()->mapRectToScene(scene->spectrumWidget()->graphRect());
    EXPECT_TRUE(curveSpansGraph(scene, Qt::yellow));

    const QImage image = renderScene(*scene);
    int inGap = 0;
    for (int x = int(graph.left() + 0.3 * graph.width()); x < graph.left() + 0.7 * graph.width(); ++x) {
        for (int y = curve.top(); y <= curve.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            inGap += int(pixel.saturation() > 128 && pixel.value() > 64 && qAbs(pixel.hue() - 60) < 5);
        }
    }
    EXPECT_EQ(inGap, 0);
}

// What the measuring cannot read, the fields showed as 0.0 MHz and the graph drew at 0: a range that ends at 30 GHz as
// one that ends at 0 Hz, points that rate nothing, and a section that interpolates as one that does not; a range
// written from its end to its begin was drawn at the value of its begin. A change of unit turned a value that is no
// number into a converted 0.
TEST_F(LimitEditor, ShowsAndDrawsALimitAsTheMeasuringReadsIt)
{
    writeFile(shippedFile, R"(<data>
        <limit name="Lin" begin="100000000" end="200000000" measureunit="0" color="#ffff00">
          <section beginFrequency="100000000" endFrequency="200000000" beginValue="10" endValue="20" interpolation="lin"/>
        </limit>
        <limit name="Reversed" begin="200000000" end="100000000" measureunit="0" color="#0000ff">
          <level frequency="150000000">10</level> <level frequency="200000000">20</level>
        </limit>
        <limit name="Slips" begin="1O" end="6 GHz" measureunit="0" color="#00ff00">
          <section beginFrequency="100000000" endFrequency="200000000" beginValue="10" endValue="20"/>
          <level frequency="9 50 MHz">5</level>
          <level frequency="300000000">40,5</level>
        </limit>
        <limit name="Unit" begin="100000000" end="200000000" measureunit="V/m" color="#00ffff">
          <level frequency="200000000">61</level>
        </limit>
        <limit name="Zero" begin="0" end="200000000" measureunit="0" color="#ff00ff">
          <section beginFrequency="0" endFrequency="200000000" beginValue="10" endValue="20"/>
        </limit></data>)");
    open();
    ZGraphicsSpectrumScene *scene = previewOf(*window);
    auto *begin = child<QDoubleSpinBox>(&*window, "editRangeBegin");
    auto *end = child<QDoubleSpinBox>(&*window, "editRangeEnd");

    clickCell(ranges, 0);
    EXPECT_EQ(begin->text(), "100.0 MHz");
    // Read as linear, as a section without an interpolation is: from 10 to 20 dBm across the graph.
    EXPECT_NEAR(curveBounds(scene, Qt::yellow).height(), scene->spectrumWidget()->graphRect().height() / 1.5, 5);

    // Read from its end up to its begin: 10 dBm up to 150 MHz, then 20.
    clickCell(ranges, 1);
    EXPECT_NEAR(curveBounds(scene, Qt::blue).height(), scene->spectrumWidget()->graphRect().height() / 1.5, 5);

    clickCell(ranges, 2);
    EXPECT_EQ(begin->text(), "1O");
    EXPECT_EQ(end->text(), "6 GHz");
    // The axis holds the section alone, from 10 to 20 dBm with room below and above.
    EXPECT_DOUBLE_EQ(scene->reference(), 8);
    EXPECT_DOUBLE_EQ(scene->dynamic(), 15);

    pickUnit(ZUnit::VoltPerMetre);
    EXPECT_EQ(unit->currentIndex(), ZUnit::Dbm);
    EXPECT_EQ(child<QStatusBar>(&*window, "statusBar")->currentMessage(),
              "could not recalculate limit values from dBm to V/m, unit not changed!");
    QStringList values;
    for (int row = 0; row < levels->model()->rowCount(levels->rootIndex()); ++row)
        values << levels->model()->index(row, Column::EndValueColumn, levels->rootIndex()).data().toString();
    EXPECT_EQ(values, QStringList({"20", "40,5", "5"}));

    // An edit elsewhere keeps the slips; a value entered in a field takes the place of one.
    typeInto(field("editRangeName"), "Site");
    save();
    EXPECT_TRUE(readFile(userFile).contains(R"(name="Site" begin="1O" end="6 GHz")")) << readFile(userFile).constData();
    typeInto(begin, "50");
    EXPECT_EQ(begin->text(), "50.0 MHz");
    clickCell(ranges, 0);
    clickCell(ranges, 2);
    EXPECT_EQ(begin->text(), "50.0 MHz");
    EXPECT_EQ(end->text(), "6 GHz");
    EXPECT_TRUE(readFile(userFile).contains(R"(name="Site" begin="1O")"));
    EXPECT_EQ(save().at("Site")->begin(), ZFrequency(50, ZFrequency::MHz));

    // A new section runs to where the measuring ends the limit.
    trigger("actionAddLevel");
    const QModelIndexList added =
        levels->model()->match(levels->model()->index(0, Column::EndFrequencyColumn, levels->rootIndex()),
                               Qt::DisplayRole, ZLimitModel::frequencyText(30'000));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().siblingAtColumn(Column::BeginFrequencyColumn).data().toString(),
              ZLimitModel::frequencyText(50));

    // A unit that is none was shown as dBm, and a unit chosen converted the values from dBm. It is shown as written,
    // the graph says why nothing is drawn, and the unit chosen takes the values as they stand.
    clickCell(ranges, 3);
    EXPECT_EQ(unit->currentText(), "'V/m': no unit");
    EXPECT_EQ(scene->spectrumWidget()->unitLabel(), "");
    const auto *valueCells = qobject_cast<QStyledItemDelegate *>(levels->itemDelegateForColumn(Column::EndValueColumn));
    ASSERT_TRUE(valueCells);
    EXPECT_EQ(valueCells->displayText("61", QLocale::c()), "61.0");
    EXPECT_TRUE(TextRecorder(*scene).texts().join(' ').simplified().contains(
        "The unit 'V/m' of this limit is none that is known, so the measuring leaves the limit out"));
    EXPECT_FALSE(curveBounds(scene, Qt::cyan).isValid());
    pickUnit(ZUnit::VoltPerMetre);
    EXPECT_TRUE(curveSpansGraph(scene, Qt::cyan));
    EXPECT_EQ(valueAt(*save().at("Unit"), 150), 61);

    // A section from 0 Hz is one, where a row of the editor from there is a level point at its end.
    clickCell(ranges, 4);
    EXPECT_NEAR(curveBounds(scene, Qt::magenta).height(), scene->spectrumWidget()->graphRect().height() / 1.5, 5);
    EXPECT_EQ(valueAt(*save().at("Zero"), 100), 15);
}

// The graph drew a limit that the measuring leaves out as if it were in force.
TEST_F(LimitEditor, SaysInTheGraphWhyTheMeasuringLeavesALimitOut)
{
    writeFile(shippedFile, R"(<data>
        <limit name="A" begin="100000000" end="200000000" measurunit="9"><level frequency="200000000">61</level></limit>
        <limit name="B" begin="100000000" end="200000000" measureunit="9">
          <section beginFrequency="100000000" endFrequency="200000000" beginValue="0" endValue="3"/>
        </limit>
        <limit name="C" begin="100000000" end="200000000" measureunit="9"><level frequency="200000000">61</level></limit>
        </data>)");
    EXPECT_EQ(readLimits(shippedFile).size(), 1u);
    open();
    const auto graphTexts = [this] { return TextRecorder(*previewOf(*window)).texts().join(' ').simplified(); };
    const std::pair<int, QString> said[] = {
        {0, "The measuring leaves this limit out for its attribute 'measurunit', a slip of 'measureunit': choose its "
            "unit here to let the slip go"},
        {1, "The measuring leaves this limit out: its value 0 V/m is not above 0"},
        {2, ""},
    };
    for (const auto &[row, text] : said) {
        clickCell(ranges, row);
        const QString texts = graphTexts();
        EXPECT_EQ(texts.contains("leaves this limit out"), !text.isEmpty()) << texts;
        EXPECT_TRUE(texts.contains(text)) << texts;
    }

    // Chosen as shown, the unit is set.
    clickCell(ranges, 0);
    EXPECT_EQ(unit->currentIndex(), ZUnit::VoltPerMetre);
    EXPECT_TRUE(window->checkSave());
    pickUnit(ZUnit::VoltPerMetre);
    EXPECT_FALSE(graphTexts().contains("leaves this limit out")) << graphTexts();
    EXPECT_EQ(valueAt(*save().at("A"), 150), 61);
}

TEST_F(LimitEditor, AsksBeforeADeletionIsLost)
{
    for (const char *action : {"actionDeleteLevel", "actionDeleteRange"}) {
        SCOPED_TRACE(action);
        open();
        QSignalSpy closed(&*window, &ZLimitEditorWindow::closed);
        trigger(action);
        clickCell(ranges, Gap);
        clickCell(levels, 0, Column::EndValueColumn);
        trigger(action);

        user.clicks(QMessageBox::Cancel);
        EXPECT_FALSE(window->close());
        EXPECT_EQ(closed.size(), 0);
        user.clicks(QMessageBox::Yes);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(closed.size(), 1);
    }
    const Limits limits = readLimits(userFile);
    EXPECT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits.count("Gap"), 0u);

    // The level that was current belongs to another range.
    open();
    clickCell(ranges, 0);
    clickCell(levels, 0, Column::EndValueColumn);
    clickCell(ranges, 1);
    trigger("actionDeleteLevel");
    EXPECT_TRUE(window->checkSave());
}

TEST_F(LimitEditor, EscapeAsksAndEnterSavesTheEdits)
{
    open();
    clickCell(ranges, Gap);
    typeInto(field("editRangeName"), "Edited");
    user.operates<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::keyClick(ranges, Qt::Key_Escape);
    EXPECT_TRUE(user.isDone());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(readFile(userFile).contains(R"(name="Edited")"));
}

TEST_F(LimitEditor, LosesNeitherFileNorEditsToAFailure)
{
    writeFile(userFile, ShippedLimits);
    open();
    user.choosesFile(writeFile("broken.xml", "<data><limit")).clicks();
    trigger("actionOpen");
    EXPECT_TRUE(user.boxes().last().text.contains("broken.xml"));

    clickCell(ranges, Gap);
    typeInto(field("editRangeName"), "Edited");
    {
        const FullDisk fullDisk;
        user.clicks(QMessageBox::Yes).clicks();
        EXPECT_FALSE(window->close());
    }
    EXPECT_TRUE(user.boxes().last().text.contains(userFile));
    EXPECT_EQ(readFile(userFile), ShippedLimits);

    // What was Gap cannot rate for its 0 V/m, and the application leaves it out.
    const Limits limits = save();
    EXPECT_EQ(limits.size(), 2u);
    EXPECT_TRUE(readFile(userFile).contains(R"(name="Edited")"));
}

TEST_F(LimitEditor, SaveWritesTheFileThatWasLoadedLast)
{
    QFile::remove(shippedFile);
    open();
    trigger("actionAddRange");
    user.choosesFile("first.xml");
    trigger("actionSave");
    EXPECT_EQ(readLimits("first.xml").count("new"), 1u);

    user.choosesFile(writeFile("other.xml", ShippedLimits)).choosesFile("copy.xml");
    trigger("actionOpen");
    EXPECT_FALSE(field("groupRangeProp")->isEnabled());
    clickCell(ranges, Power);
    EXPECT_EQ(levels->horizontalHeader()->hiddenSectionCount(), 6);
    EXPECT_EQ(levels->horizontalHeader()->visualIndex(Column::BeginValueColumn), 7);
    trigger("actionSaveAs");
    trigger("actionNew");
    EXPECT_FALSE(field("groupLevels")->isEnabled());
    trigger("actionSave");
    EXPECT_EQ(readLimits("copy.xml").size(), 2u); // Gap cannot rate.
    EXPECT_EQ(readLimits("other.xml").size(), 0u);

    // The window may go in the middle of an edit.
    trigger("actionAddRange");
    trigger("actionAddLevel");
    showActive(&*window);
    beginTyping(levels, 0, Column::EndValueColumn, "5");
    window.reset();
}
