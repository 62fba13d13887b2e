/*
 * Drives the calibration editor's window through clicks, typing and scripted dialogs, then checks
 * the outcome in the registry, in the files and in the drawn preview. A fixture writes two
 * antennas as shipped data and opens the window on the first of them. Modal dialogs block the
 * click that opens them, so a test queues its answers in a responder before it presses the button.
 * Changes go to files in the user's folder while the shipped file stays as it is, hence the many
 * checks of which user files exist.
 */
#include "data/markers/zspectrummarkerlist.h"
#include "gui/editors/calibration/zcalibrationeditorwindow.h"
#include "tests/data/registry/registryfixture.h"
#include "tests/gui/editors/cellediting.h"
#include "tests/gui/editors/previewtest.h"
#include "tests/support/modalresponder.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>

namespace {

using Gains = QMap<int, double>; // By megahertz.

constexpr int FrequencyColumn = 0;
constexpr int GainColumn = 1;

// Frequencies are in hertz, so 100000000 comes out of gainsOf() as 100. The tests count on Dipole
// sorting before Loop, on its four points against Loop's two, and on Loop ending at 200 MHz.
constexpr char ShippedAntennas[] = R"(<calibration>
<object label="Dipole"><level frequency="100000000" gain="-12.7"/><level frequency="200000000" gain="0"/>
  <level frequency="300000000" gain="1"/><level frequency="400000000" gain="3.2"/></object>
<object label="Loop"><level frequency="100000000" gain="10"/><level frequency="200000000" gain="20"/></object>
</calibration>)";

// Reduces an object to whole megahertz, so that tables can be compared with short literals. Two
// points within the same megahertz would fall together, the later one replacing the earlier.
Gains gainsOf(const ZCalibrationData &object)
{
    Gains gains;
    for (auto point = object.level().begin(); point != object.level().end(); ++point)
        gains.insert(int(point.key().intValue(ZFrequency::MHz)), point.value());
    return gains;
}

// Holds the window and the widgets that the tests work in. The widget pointers are valid only
// between open() and the end of that window; after window.reset() they dangle until open() looks
// them up again.
class CalibrationEditor : public RegistryFixture
{
protected:
    /// Shows the first of the shipped antennas.
    void open()
    {
        // Files that a test wants the editor to find, such as a second shipped file, are likewise
        // written before the window is made.
        writeFile(shipped("shipped.xml"), ShippedAntennas);
        window.emplace();
        showActive(&*window);
        objects = child<QListView>(&*window, "listObjects");
        values = child<QTableView>(&*window, "listLevels");
        name = child<QLineEdit>(&*window, "editObjectName");
        press("buttonAntenna");
    }

    void press(const char *button) { click(child(&*window, button)); }
    // Asks the registry and not the table on the screen, so it tells what an edit has stored.
    Gains gains(const QString &label) const { return gainsOf(registry->getCalibrationForName(label, Antenna)); }
    // Hidden files are listed too, so one left behind by a write would show up. The names come
    // sorted, which the comparisons with literal lists rely on, and a folder that does not exist
    // gives an empty list.
    static QStringList userFiles() { return QDir(user({})).entryList(QDir::Files | QDir::Hidden); }

    // Optional, so that a test can close the window and open another one within the same fixture.
    std::optional<ZCalibrationEditorWindow> window;
    QListView *objects = nullptr;
    QTableView *values = nullptr;
    QLineEdit *name = nullptr;
    // Answers the modal dialogs in the order in which the answers were queued.
    ModalResponder person;
};

} // namespace

// A spreadsheet's empty cell or "n/a" is no gain of 0 dB: the rows are left out, and the user learns which.
TEST_F(CalibrationEditor, TellsWhichRowsOfAnImportItLeftOut)
{
    // Of the five data rows, 1500 has no gain and 3000 has "n/a", which makes the 2 rows left out.
    // The second row for 4000 replaces the first.
    const QString source =
        writeFile("horn.csv", "# Frequency (MHz);Gain\n700;4.5\n1500;\n3000;n/a\n4000;11\n4000;12\n");
    open();
    // The file is taken with the type and the label that the editor proposes.
    const auto import = [this](const QString &file) {
        // One answer for each dialog in turn: the file, the type, the label and the closing
        // message. The whole chain must stand before the press, which returns only when the last
        // dialog is closed.
        person.choosesFile(file)
            .operates<QInputDialog>([](QInputDialog *prompt) { prompt->accept(); })
            .operates<QInputDialog>([](QInputDialog *prompt) { prompt->accept(); })
            .clicks();
        press("buttonImportData");
    };
    import(source);
    EXPECT_EQ(person.boxes().last().text,
              "Calibration Data for horn (type Antenna) was imported from " + source
                  + "\n2 rows whose gain or frequency is no number, or whose frequency lies below 0 Hz, were left out, "
                    "the first: 1500;"
                    "\n1 row gives the frequency of a row before it another gain and replaces it: 4000;12");
    // 700 and 4000 MHz remain, the latter once.
    EXPECT_EQ(ZDataManager::instance()->getCalibrationForName("horn", ZCalibrationData::Antenna).level().size(), 2);

    const struct
    {
        // Serves as the file's base name and, as the editor proposes it, as the label in the
        // message.
        const char *name;
        QByteArray content;
        const char *told; // After the line that names the file.
    } cases[] = {
        // A point of a table in GHz too short a line to be read.
        {"ghz", "# Frequency in GHz\n1;9\n1.5;10\n2;8\n2.5;12\n",
         "2 rows of a frequency and a gain shorter than four characters were left out, as the format has it, the "
         "first: 1;9; write them with a blank after the \";\" (\"1; 3\") to have them read"},
        // One such row is said as one.
        {"oneshort", "# Frequency in GHz\n1;9\n1.5;10\n2.5;12\n3.25;\n",
         "1 row whose gain or frequency is no number, or whose frequency lies below 0 Hz, was left out: 3.25;\n1 row "
         "of a frequency and a gain shorter than "
         "four characters was left out, as the format has it: 1;9; write it with a blank after the \";\" (\"1; 3\") "
         "to have it read"},
        // A maker's table of antenna factors.
        {"af", "Frequency (MHz);AF (dB/m)\n100;10.5\n200;12\n",
         "Its heading \"Frequency (MHz);AF (dB/m)\" names an antenna factor, and the table holds gains: its numbers "
         "are read as gains in dB. Convert a factor AF in dB/m first: gain = 20 log10(f/MHz) - 29.79 - AF."},
        // A digit changed in a frequency of a maker's table typed by hand; one typed falling is read as it stands.
        {"typed", "# Frequency (MHz);Gain\n400; 2\n920; 5\n350; 5.2\n1000; 5\n",
         "The frequencies of its rows neither rise nor fall (350; 5.2 after 920; 5), as where a digit of one of them "
         "was changed: its gains are read in the order of their frequencies, and one may stand at another's."},
    };
    // "1;9" has three characters and is left out, while "1.5;10" has six and is read. "3.25;" is
    // long enough but has no gain, so it counts under the other note. In "typed", 920 is followed
    // by 350 and then 1000, which is neither rising nor falling.
    for (const auto &c : cases) {
        const QString file = writeFile(QString(c.name) + ".csv", c.content);
        import(file);
        // The whole text is compared, so a note too many fails as well as a missing one.
        EXPECT_EQ(person.boxes().last().text,
                  QString("Calibration Data for %1 (type Antenna) was imported from %2\n%3").arg(c.name, file, c.told));
    }
    const QString falling = writeFile("falling.csv", "# Frequency (MHz);Gain\n1000; 5\n920; 5\n400; 2\n");
    import(falling);
    // Rows that fall all the way are in order too: the message ends after the file's name, without
    // a note.
    EXPECT_EQ(person.boxes().last().text, "Calibration Data for falling (type Antenna) was imported from " + falling);

    // Written with commas, the file gave a table without a point under its label, which corrected nothing.
    const QString commas = writeFile("log.csv", "# Calibration Data for Log\n# Frequency in MHz\n700,4.5\n1500,8\n");
    // Only the file and the closing message are answered: the import is refused before type and
    // label are asked for.
    person.choosesFile(commas).clicks();
    press("buttonImportData");
    EXPECT_EQ(person.boxes().last().text,
              "Could not import calibration data from file " + commas
                  + "\nIt holds no row of a frequency and a gain separated by \";\", such as \"900; 6.5\". 2 rows "
                    "could not be read, the first: 700,4.5");
    // For a name it does not know the registry returns an object with an empty label, so this
    // shows that nothing was stored.
    EXPECT_TRUE(ZDataManager::instance()->getCalibrationForName("Log", ZCalibrationData::Antenna).label().isEmpty());

    // Nor did a table of one row say why it was not imported.
    const QString single = writeFile("one.csv", "# Frequency (MHz);Gain\n700;4.5\n");
    person.choosesFile(single).clicks();
    press("buttonImportData");
    EXPECT_EQ(person.boxes().last().text, "Could not import calibration data from file " + single
                                              + "\nIt holds a single row and no line \"# Calibration Data for\" that "
                                                "names it.");
}

TEST_F(CalibrationEditor, ImportsEditsRenamesAndExportsAnAntenna)
{
    // The two dots tell two rules apart: the proposed label ends at the first one, "Horn A1 rev",
    // while the user's file keeps all up to the last and gets underscores for blanks,
    // "Horn_A1_rev.2.caldata".
    const QString source = writeFile("Horn A1 rev.2.csv", "# Frequency (MHz);Gain\n700;4.5\n1500;8\n3000;11\n");
    open();
    person.choosesFile(source)
        .operates<QInputDialog>([](QInputDialog *prompt) {
            EXPECT_EQ(prompt->textValue(), "Antenna");
            prompt->accept();
        })
        .operates<QInputDialog>([](QInputDialog *prompt) {
            EXPECT_EQ(prompt->textValue(), "Horn A1 rev");
            prompt->accept();
        })
        .clicks();
    press("buttonImportData");
    EXPECT_EQ(person.boxes().last().text,
              "Calibration Data for Horn A1 rev (type Antenna) was imported from " + source);
    EXPECT_EQ(userFiles(), QStringList("Horn_A1_rev.2.caldata"));

    // Labels are sorted: Dipole, Horn A1 rev, Loop.
    clickCell(objects, 1);
    ASSERT_EQ(name->text(), "Horn A1 rev");
    EXPECT_TRUE(curveSpansGraph(previewOf(*window), Qt::green));
    // Row 1 is the point at 1500 MHz, whose gain goes from 8 to 9.25.
    editCell(values, 1, GainColumn, "9.25");
    // The new label sorts in front of all others.
    typeInto(name, "Big horn");
    // The object moves from row 1 to row 0, and the selection has to move with it. Otherwise the
    // export below would write another antenna.
    EXPECT_EQ(objects->currentIndex().data(), "Big horn");
    EXPECT_EQ(name->text(), "Big horn");

    // Answers for both presses at once: the first export takes a file and a message, the second
    // also asks for the unit of the CSV file.
    person.choosesFile("out.caldata").clicks().choosesFile("out.csv").enters("kHz").clicks();
    press("buttonExportData");
    press("buttonExportData");
    EXPECT_EQ(person.boxes().last().title, "Calibration Data Exported");

    const Gains expected = {{700, 4.5}, {1500, 9.25}, {3000, 11}};
    QList<ZCalibrationData> exported;
    ASSERT_TRUE(ZCalibrationData::readAll("out.caldata", exported, Antenna));
    QFile csv("out.csv");
    // Read back with AutoUnit, so the file itself has to say that its numbers are kilohertz;
    // 700000 must come back as 700 MHz.
    exported << ZCalibrationData::fromCsv(&csv, ZFrequency::AutoUnit, {}, ZCalibrationData::NoType);
    ASSERT_EQ(exported.size(), 2);
    for (const ZCalibrationData &object : exported) {
        EXPECT_EQ(object.label(), "Big horn");
        EXPECT_EQ(gainsOf(object), expected);
    }
    // The comparison above would hold for a file in any unit. This line shows that the chosen one
    // was used: 700 MHz are 700000 kHz.
    EXPECT_TRUE(readFile("out.csv").contains("700000"));

    // The window goes before the restart, and open() fetches the widgets of the new one. What it
    // shows then was read from the files.
    window.reset();
    restart();
    open();
    EXPECT_EQ(registry->getCalibrationNames(), QStringList({"Big horn", "Dipole", "Loop"}));
    EXPECT_EQ(gains("Big horn"), expected);
}

TEST_F(CalibrationEditor, EditsOnlyTheUsersCopyAndFollowsTheEditedValue)
{
    open();
    // Passing the focus through the fields without a change must not create the user's copy.
    name->setFocus();
    values->setFocus();
    EXPECT_EQ(userFiles(), QStringList());

    // Row 3 holds 400 MHz. As 150 MHz it sorts between 100 and 200, into row 1, and the current
    // cell follows it.
    editCell(values, 3, FrequencyColumn, "150 MHz");
    EXPECT_EQ(values->currentIndex().row(), 1);
    // Row 4 is the empty one after the four points, so this adds a point instead of changing one.
    // At 0 Hz it sorts to the top, and zero is a valid frequency.
    editCell(values, 4, FrequencyColumn, "0 Hz");
    EXPECT_EQ(values->currentIndex().row(), 0);
    EXPECT_EQ(gains("Dipole").keys(), QList({0, 100, 150, 200, 300}));

    // The rows are now 0, 100, 150, 200 and 300 MHz and the empty one. The selection from 3 to 5
    // takes in 200, 300 and the empty row, which has no point to remove.
    clickCell(values, 3);
    clickCell(values, 5, FrequencyColumn, Qt::ShiftModifier);
    press("buttonRemoveValue");
    EXPECT_EQ(gains("Dipole").keys(), QList({0, 100, 150}));

    // The selection does not outlast its object.
    clickCell(values, 0);
    QTest::keyClick(objects, Qt::Key_Down);
    EXPECT_EQ(name->text(), "Loop");
    // Nothing is selected in Loop, so the button must remove nothing. Dipole's three points and
    // Loop's two make the 5 below; a row 0 still selected would cost one of them.
    press("buttonRemoveValue");
    EXPECT_EQ(gains("Dipole").size() + gains("Loop").size(), 5);

    EXPECT_EQ(readFile(shipped("shipped.xml")), ShippedAntennas);
    // The user's copy bears the name of the shipped file.
    EXPECT_EQ(userFiles(), QStringList("shipped.xml"));
}

TEST_F(CalibrationEditor, ScalesTheGraphAndMarksTheCurrentValue)
{
    open();
    ZGraphicsSpectrumScene *scene = previewOf(*window);
    const ZSpectrumMarkerList *markers = scene->spectrumWidget()->markerList();
    const auto shows = [&](const QString &text) {
        const QList<ShownText> texts = shownTexts(*scene->spectrumWidget());
        return std::any_of(texts.begin(), texts.end(), [&](const ShownText &shown) { return shown.text == text; });
    };
    // The window from -15 to 10 dB takes in Dipole's gains, which run from -12.7 to 3.2.
    EXPECT_EQ(scene->reference(), -15);
    EXPECT_EQ(scene->dynamic(), 25);
    EXPECT_TRUE(shows("dB"));

    // Row 3 is 400 MHz with 3.2 dB; making it current puts the single marker there.
    clickCell(values, 3);
    ASSERT_EQ(markers->listcount(), 1);
    EXPECT_EQ(markers->at(0)->value().value, 3.2);
    const QList<ShownText> drawn = drawnTexts(*scene);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const ShownText &text) {
        return text.text == "3.20 dBi"; // an antenna's gain, not a level in dBm
    }));
    EXPECT_EQ(markers->at(0)->value().frequency, ZFrequency(400, ZFrequency::MHz));
    press("checkLogarithmic");
    EXPECT_TRUE(scene->isFrequencyScalingLogarithmic());

    // Blanks and the slash cannot stay in the file's name and become underscores, while the label
    // keeps them.
    person.enters("Log Periodic 1/2");
    press("buttonAddObject");
    EXPECT_EQ(userFiles(), QStringList("Log_Periodic_1_2.caldata"));
    clickCell(objects, 1);
    ASSERT_EQ(name->text(), "Log Periodic 1/2");
    EXPECT_TRUE(markers->isEmpty());
    EXPECT_TRUE(curveBounds(scene, Qt::green).isNull());
    // An object without points has no range of its own; the graph still begins at 100 MHz, as it
    // did for Dipole.
    EXPECT_EQ(scene->spectrumWidget()->graphMapping().start(), ZFrequency(100, ZFrequency::MHz));

    // Removing asks first, naming the table and its file, and Enter keeps both.
    person.operates<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    press("buttonRemoveObject");
    EXPECT_EQ(person.boxes().last().text, "Remove the calibration table Log Periodic 1/2? It is taken out of the file "
                                              + QDir::toNativeSeparators(user("Log_Periodic_1_2.caldata"))
                                              + ", and a file that holds nothing else is deleted.");
    EXPECT_EQ(userFiles(), QStringList("Log_Periodic_1_2.caldata"));
    EXPECT_EQ(name->text(), "Log Periodic 1/2");
    person.clicks(QMessageBox::Yes);
    press("buttonRemoveObject");
    EXPECT_EQ(userFiles(), QStringList());
    // Loop, the next object, moves up into the place of the removed one.
    EXPECT_EQ(name->text(), "Loop");
}

TEST_F(CalibrationEditor, NamesTheTypeUnderAGraphOfOnePoint)
{
    // A single point gives a frequency range without width, the case in which the graph must still
    // name the type.
    writeFile(TestEnvironment::installedDataPath("calibration/cable/cables.xml"),
              R"(<calibration><object label="Short"><level frequency="100000000" gain="-1.5"/></object>
                 </calibration>)");
    open();
    ZGraphicsSpectrumScene *scene = previewOf(*window);
    const auto texts = [&] {
        QStringList shown;
        for (const ShownText &text : drawnTexts(*scene))
            shown << text.text;
        return shown;
    };
    press("buttonCable");
    ASSERT_EQ(name->text(), "Short");
    clickCell(values, 0);
    // The text may appear only after some events, so the scene is drawn anew until it does.
    EXPECT_TRUE(eventually([&] { return texts().contains("Cable"); })) << texts().join('|').toStdString();
    EXPECT_FALSE(texts().join('|').contains("Time Domain"));
}

TEST_F(CalibrationEditor, RefusesEmptyAndUsedLabels)
{
    open();
    name->clear();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(name->text(), "Dipole");
    // Answers for two attempts: the message that refuses the rename, then the label for the new
    // object and the message that refuses that.
    person.clicks().enters("Loop").clicks();
    typeInto(name, "Loop");
    EXPECT_EQ(name->text(), "Dipole");
    press("buttonAddObject");
    // Two messages, both for the used label: the empty one is put back without any.
    ASSERT_EQ(person.boxes().size(), 2);
    EXPECT_EQ(person.boxes().first().text, "Object Loop already exists");
    EXPECT_EQ(userFiles(), QStringList());
}

TEST_F(CalibrationEditor, ShowsTheFirstObjectOfTheChosenTypeAndNothingOfAnother)
{
    writeFile(TestEnvironment::installedDataPath("calibration/cable/cables.xml"),
              R"(<calibration><object label="RG58"><level frequency="100000000" gain="-0.5"/>
                 <level frequency="1000000000" gain="-1.5"/></object></calibration>)");
    open();
    ZGraphicsSpectrumScene *scene = previewOf(*window);
    // Counts the rows the user sees. Rows that the editor hides are still in the model, so
    // rowCount() alone would not do.
    const auto shownRows = [&] {
        int rows = 0;
        for (int row = 0; row < values->model()->rowCount(values->rootIndex()); ++row)
            rows += values->isRowHidden(row) ? 0 : 1;
        return rows;
    };
    ASSERT_EQ(name->text(), "Dipole");
    // Dipole's four points and the empty row for a new one.
    EXPECT_EQ(shownRows(), 5);

    // Two values and the row for a new one.
    press("buttonCable");
    EXPECT_EQ(objects->rootIndex().data(), "Cable");
    EXPECT_EQ(name->text(), "RG58");
    EXPECT_EQ(shownRows(), 3);
    EXPECT_EQ(values->model()->index(1, GainColumn, values->rootIndex()).data(), "-1.5 dB");
    editCell(values, 0, GainColumn, "-0.75");
    EXPECT_EQ(gainsOf(registry->getCalibrationForName("RG58", Cable)), Gains({{100, -0.75}, {1000, -1.5}}));

    press("buttonAttenuator");
    // No attenuator exists, so there is no current object, and even the row for a new value is
    // hidden.
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(shownRows(), 0);
    EXPECT_TRUE(curveBounds(scene, Qt::green).isNull());
    // With no object to rename, a typed label must neither stay in the field nor create an object
    // or rename one of another type.
    typeInto(name, "Rod");
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(registry->getCalibrationNames(ZCalibrationData::AnyType), QStringList({"Dipole", "Loop", "RG58"}));

    press("buttonAntenna");
    EXPECT_EQ(name->text(), "Dipole");
    EXPECT_EQ(shownRows(), 5);
    // The edit of row 0 under Cable has not reached the antenna that was shown before.
    EXPECT_EQ(gains("Dipole"), Gains({{100, -12.7}, {200, 0}, {300, 1}, {400, 3.2}}));
}

TEST_F(CalibrationEditor, ImportsACalibrationFileOnceAndLeavesNothingOfAFailure)
{
    open();
    const auto import = [&](const QString &file) {
        // A file of this format carries its own labels, so only the type is asked for.
        person.choosesFile(file).enters("Antenna").clicks();
        press("buttonImportData");
        return person.boxes().last().text;
    };
    const QString file = writeFile("set.caldata", "<calibration><object");
    EXPECT_EQ(import(file),
              "Could not import data from " + file + ": it holds no table with a label that could be read");
    EXPECT_EQ(takeErrors().size(), 1) << "which says where it breaks";
    EXPECT_EQ(userFiles(), QStringList());
    // One that is XML but holds no table said nothing at all.
    writeFile(file, "<calibration><object type='1'/></calibration>");
    EXPECT_EQ(import(file),
              "Could not import data from " + file + ": it holds no table with a label that could be read");
    EXPECT_EQ(userFiles(), QStringList());

    writeFile(file, calibrationXml({{"A", 1}, {"B", 2}}));
    EXPECT_EQ(import(file), "Calibration Data for 2 objects imported from " + file);
    // A and B sort in front of Dipole, yet the current object stays the same.
    EXPECT_EQ(name->text(), "Dipole");
    // Once: the refusal says why, where it said nothing of the file that is there already.
    EXPECT_EQ(import(file), QString("Could not import data from %1: a file of its name is imported already, as %2: "
                                    "rename the file to import it beside that one, or edit that one")
                                .arg(file, QDir::toNativeSeparators(user("set.caldata"))));
    EXPECT_EQ(userFiles(), QStringList("set.caldata"));

    person.choosesFile(writeFile("notes.csv", "no numbers")).clicks();
    press("buttonImportData");
    EXPECT_EQ(person.boxes().last().title, "Calibration Data Import Failed");
}

TEST_F(CalibrationEditor, ReportsEveryFailedWrite)
{
    // Everything the test needs on disk is written before FullDisk makes writes fail.
    const QString csv = writeFile("horn.csv", "700000000;4.5\n1500000000;8\n");
    writeFile("old.csv", "precious");
    open();
    const Gains before = gains("Dipole");
    const FullDisk fullDisk;
    // Adds the click that closes the error message after any answers the caller has queued, so
    // enters() and choosesFile() have to come before this call. The message may come only through
    // the event loop, hence the wait until all answers are used up.
    const auto failure = [&](const std::function<void()> &act) {
        person.clicks();
        act();
        EXPECT_TRUE(eventually([&] { return person.isDone(); }));
        QApplication::processEvents();
        EXPECT_EQ(person.boxes().last().icon, QMessageBox::Critical);
        return person.boxes().last().text;
    };

    EXPECT_TRUE(failure([&] { editCell(values, 0, GainColumn, "7"); }).contains("shipped.xml"));
    EXPECT_TRUE(failure([&] { typeInto(name, "Rod"); }).contains("shipped.xml"));
    clickCell(values, 0);
    EXPECT_TRUE(failure([&] { press("buttonRemoveValue"); }).contains("shipped.xml"));
    person.enters("Rod");
    EXPECT_TRUE(failure([&] { press("buttonAddObject"); }).contains("Rod.caldata"));
    person.choosesFile(csv).enters("Antenna").enters("Horn");
    EXPECT_TRUE(failure([&] { press("buttonImportData"); }).contains("horn.caldata"));
    person.choosesFile("old.csv").enters("MHz");
    EXPECT_TRUE(failure([&] { press("buttonExportData"); }).contains("old.csv"));

    // Six actions fail, each with its message, and five of them also log an error.
    EXPECT_EQ(takeErrors().size(), 5);
    EXPECT_EQ(name->text(), "Dipole");
    // The edit, the removal and the rename were all taken back in the registry as well.
    EXPECT_EQ(gains("Dipole"), before);
    // A failed export leaves the file that it was to replace with its old content.
    EXPECT_EQ(readFile("old.csv"), "precious");
}

TEST_F(CalibrationEditor, CombinesIntoAFileOfItsOwnAndNeedsAnObjectForThat)
{
    // Takes the first name that the combined object would get, so it has to go to Dipole_1 and
    // leave this file alone.
    writeFile(user("Dipole_0.caldata"), calibrationXml({}));
    open();
    auto *combine = child<QPushButton>(&*window, "buttonCombineObjects");
    person.enters("Loop");
    combine->click();
    // Gains add up where both have a point: -12.7 + 10 at 100 MHz and 0 + 20 at 200 MHz. Above
    // Loop's last point Dipole's gains stay. The sum is written out because the doubles are
    // compared exactly.
    EXPECT_EQ(gains("Dipole (with Loop)"), Gains({{100, -12.7 + 10}, {200, 20}, {300, 1}, {400, 3.2}}));
    EXPECT_EQ(userFiles(), QStringList({"Dipole_0.caldata", "Dipole_1.caldata"}));

    // Row 2 is Loop, after Dipole and the combined object. No object follows it, so removing it
    // leaves none selected.
    clickCell(objects, 2);
    person.clicks(QMessageBox::Yes);
    press("buttonRemoveObject");
    EXPECT_EQ(name->text(), "");
    // One click for each refusal, that of combining and that of exporting.
    person.clicks().clicks();
    combine->click();
    press("buttonExportData");
    EXPECT_EQ(person.boxes().last().text, "You have to select a calibration object first.");
}
