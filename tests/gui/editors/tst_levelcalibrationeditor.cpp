/*
 * Drives the level calibration editor through its widgets, which are looked up by object name, and
 * checks the result in the tables, the calibration data, the message boxes and the levels a sweep
 * processor puts out. A scripted device feeds that processor, so a test can play a sweep and
 * compare the levels before and after correction. Answers to dialogs are queued in the responder
 * before the click that opens them, in the order in which the dialogs appear. Points typed into
 * the lower table reach the data later, for example when another trace is picked, the matrix is
 * updated or the window closes, so many tests pick the other trace before they look at the data.
 */
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/zsweepprocessor.h"
#include "core/types/zstoragelocation.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/editors/levelcalibration/zlevelcalibrationeditor.h"
#include "tests/gui/editors/cellediting.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"

#include <QCheckBox>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

using Levels = ScriptedDevice::Levels;

// The values double as column indexes of the source table, so their order has to match it: 0 is
// the reference, 1 the measurement.
enum TraceColumn { Reference, Measurement };

class LevelCalibrationEditor : public testing::Test
{
protected:
    LevelCalibrationEditor()
    {
        // The range lies inside the 100 to 200 MHz of addSource(), so a typed pair covers the
        // whole live sweep.
        device.setRange(ZFrequency("120 MHz"), ZFrequency("180 MHz"));
        processor->setDevice(&device);
        reopen();
    }

    // Replaces the editor without going through close(), so the question about unsaved changes is
    // not part of this path. The table pointers belong to the old editor and dangle once it is
    // gone, which is why they are fetched again here. After a bare editor.reset() they must not be
    // used until this has run.
    void reopen()
    {
        editor = std::make_unique<ZLevelCalibrationEditor>();
        sources = child<QTableWidget>(editor.get(), "traceView");
        points = child<QTableWidget>(editor.get(), "traceEditView");
        showActive(editor.get());
    }

    void press(const char *name) const { click(child(editor.get(), name)); }
    void pick(int source, TraceColumn column) const { clickCell(sources, sources->model()->index(source, column)); }
    // The colour of the button is the sign that the matrix matches the sources. It is green with
    // no sources at all, loses the colour when a pair is added and regains it once the matrix is
    // computed or loaded.
    bool isGreen() const { return child(editor.get(), "buttonUpdateMatrix")->styleSheet().contains("0, 255, 0"); }
    // Searched on each call instead of being kept, because the data object changes with the
    // editor. findChild() gives null if there is none.
    ZLevelCalibrationData *data() const { return editor->findChild<ZLevelCalibrationData *>(); }

    // Needs a trace to be picked first, as the button is disabled otherwise. The button appends
    // its row, so the last row is the new one; sorting by frequency happens only when the points
    // are written back.
    void addPoint(const QString &frequency, const QString &level) const
    {
        press("buttonAddSweepPoint");
        typeRow(points, points->rowCount() - 1, {frequency, level});
    }

    /// Flat traces from 100 to 200 MHz. The points of the second are not written back yet.
    void addSource(const QString &reference, const QString &measured) const
    {
        press("buttonAddDataSource");
        for (const TraceColumn column : {Reference, Measurement}) {
            // A new pair is the last row. Picking its measurement also writes back the reference
            // points typed in the round before.
            pick(sources->rowCount() - 1, column);
            // Typed in descending order, so the tests depend on the editor sorting the points by
            // frequency.
            for (const char *frequency : {"200 MHz", "100 MHz"})
                addPoint(frequency, column == Reference ? reference : measured);
        }
    }

    void loadSetup(const QString &fileName)
    {
        // The answer has to be queued before the click, since the click does not return until the
        // modal dialog is closed.
        user.choosesFile(fileName);
        press("buttonLoadSetup");
    }

    // Plays one complete sweep and returns what the processor made of it, so the result includes
    // the level correction if that is enabled.
    Levels measure(const Levels &levels)
    {
        device.playFinished(levels);
        return levelsOf(processor->trace(ZTrace::Current));
    }

    ZGraphicsSpectrumScene *scene() const
    {
        return static_cast<ZGraphicsSpectrumScene *>(child<QGraphicsView>(editor.get(), "spectrumView")->scene());
    }
    // Names the curves of the calibration pair that can really be seen: live traces are not
    // static, and a curve without line data would be listed as active though nothing is drawn.
    QStringList drawnCurves() const
    {
        QStringList names;
        for (const ZSpectrumTrace *trace : scene()->spectrumWidget()->traces()) {
            if (trace->isStatic() && trace->isActive() && !trace->lineData().isEmpty())
                names.append(trace->text());
        }
        return names;
    }

    // Members are destroyed in reverse order: the editor goes before the processor it may be
    // attached to, and the processor before its device. Keep this order when adding members.
    ModalResponder user;
    ScriptedDevice device;
    std::unique_ptr<ZSweepProcessor> processor = std::make_unique<ZSweepProcessor>();
    std::unique_ptr<ZLevelCalibrationEditor> editor;
    QTableWidget *sources = nullptr;
    QTableWidget *points = nullptr;
};

} // namespace

TEST_F(LevelCalibrationEditor, SaysInItsEmptyListsWhatToDo)
{
    auto *sourcesHint = child<QLabel>(sources, "emptyHint");
    auto *pointsHint = child<QLabel>(points, "emptyHint");
    EXPECT_TRUE(sourcesHint->isVisible());
    EXPECT_EQ(sourcesHint->text(), "Add a data source to pair a reference trace with a measured one.");
    EXPECT_TRUE(pointsHint->isVisible());
    EXPECT_EQ(pointsHint->text(), "Pick a trace in the list above to see its points here.");

    press("buttonAddDataSource");
    EXPECT_FALSE(sourcesHint->isVisible());
    pick(0, Reference);
    EXPECT_TRUE(pointsHint->isVisible());
    EXPECT_EQ(pointsHint->text(), "The trace has no points yet: add one, or load a trace.");
    addPoint("150 MHz", "-20");
    EXPECT_FALSE(pointsHint->isVisible());
}

TEST_F(LevelCalibrationEditor, ATypedPairCorrectsLiveValuesBeyondTheEditorsLife)
{
    editor->setProcessor(processor.get());
    EXPECT_TRUE(isGreen());
    // No trace is picked yet, so there is nothing a point could be added to.
    EXPECT_FALSE(child(editor.get(), "buttonAddSweepPoint")->isEnabled());
    addSource("-48", "-50 dBm");
    EXPECT_FALSE(isGreen());

    press("buttonUpdateMatrix");
    EXPECT_TRUE(isGreen());
    EXPECT_EQ(columnTexts(sources, Measurement), QStringList("Frequency: 100 MHz - 200 MHz, Value: -50.00 dBm"));
    // The delta is reference minus measurement: -48 - (-50) = 2 dB at both points.
    EXPECT_EQ(columnTexts(points, 2), QStringList({"2", "2"}));
    // An up-to-date matrix alone corrects nothing; the levels pass unchanged until the calibration
    // is enabled.
    EXPECT_EQ(measure({-50, -51, -49}), Levels({-50, -51, -49}));

    press("checkEnableCalibration");
    EXPECT_EQ(measure({-50, -51, -49}), Levels({-48, -49, -47}));
    // The correction must live on in the processor. The middle level of the next sweep differs
    // from the one before, so a trace left over from the last sweep could not pass.
    editor.reset();
    EXPECT_EQ(measure({-50, -52, -50}), Levels({-48, -50, -48}));

    // The next editor goes on with the processor's data, and closing writes back a cell that is still being edited.
    reopen();
    editor->setProcessor(processor.get());
    pick(0, Reference);
    beginTyping(points, 1, 1, "-45");
    QSignalSpy closed(editor.get(), &ZLevelCalibrationEditor::closed);
    // Discard declines to save to a file. It does not take back the edit, which stays in the
    // processor's data: the second reference level is -45 afterwards.
    user.clicks(QMessageBox::Discard);
    editor->close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(levelsOf(processor->levelCalibration()->referenceData().first().reference), Levels({-48, -45}));
}

TEST_F(LevelCalibrationEditor, RemovingASourceLeavesTheOtherIntact)
{
    addSource("-48", "-50");
    addSource("-19", "-20");
    pick(0, Measurement);
    // The cell is still open when its source is removed. If the late write-back went by row
    // number, -99 would land in the second pair, which moves up to row 0.
    beginTyping(points, 0, 1, "-99");
    press("buttonRemoveDataSource");

    ASSERT_EQ(data()->referenceData().size(), 1);
    pick(0, Measurement);
    EXPECT_EQ(columnTexts(points, 1), QStringList({"-20.00 dBm", "-20.00 dBm"}));
    // Removes the 100 MHz point of the measurement only. The two traces of a pair may differ in
    // length, so the reference keeps both of its levels.
    clickCell(points, points->model()->index(0, 0));
    press("buttonRemoveSweepPoint");
    pick(0, Reference);
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-20}));
    EXPECT_EQ(levelsOf(data()->referenceData().first().reference), Levels({-19, -19}));

    press("buttonClearTrace");
    EXPECT_EQ(columnTexts(sources, Reference), QStringList("no data"));
    addPoint("1 GHz", "-1");
    user.clicks(QMessageBox::Discard);
    press("buttonNewSetup");
    // Row counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(sources->rowCount() + points->rowCount(), 0);
    EXPECT_TRUE(isGreen());
}

TEST_F(LevelCalibrationEditor, TheCacheIsUsedOnlyWhereItFits)
{
    addSource("-48", "-50");
    const QString setup = ZStorageLocation::dataFilename("setup.xml", false);
    ASSERT_TRUE(editor->saveSetup("setup.xml"));
    const auto offsetAt = [this](double level) { return data()->offset(ZFrequency("150 MHz"), level); };

    reopen();
    // Each computed row of the matrix announces itself with this signal, so a count of 0 after
    // loading shows that the matrix came from the cache. The spy has to follow reopen(), which
    // brings a new data object.
    QSignalSpy computedRows(data(), &ZLevelCalibrationData::updatingFrequency);
    loadSetup(setup);
    EXPECT_TRUE(isGreen());
    EXPECT_EQ(computedRows.size(), 0);
    EXPECT_EQ(offsetAt(-50), 2);

    // No answer is queued here: the pair came from a file, so it may go without a question.
    press("buttonNewSetup");
    addSource("-15", "-20");
    // Loading adds to the sources already present. The cache knows only the pair in the file, so
    // the matrix has to be computed for both: -48 - (-50) = 2 at -50 dBm and -15 - (-20) = 5 at
    // -20 dBm.
    loadSetup(setup);
    EXPECT_EQ(sources->rowCount(), 2);
    EXPECT_TRUE(isGreen());
    EXPECT_EQ(offsetAt(-50), 2);
    EXPECT_EQ(offsetAt(-20), 5);

    user.clicks(QMessageBox::Discard);
    press("buttonNewSetup");
    QFile cache(setup + ".cache");
    // QFile can set a file time only while the file is open, and Append opens it for writing
    // without truncating the cache.
    ASSERT_TRUE(cache.open(QIODevice::Append));
    cache.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    // Drops the signals of the earlier load, so that the count below belongs to the outdated cache
    // alone.
    computedRows.clear();
    user.choosesFile(setup).clicks();
    press("buttonLoadSetup");
    EXPECT_EQ(user.boxes().last().title, "Outdated Cache");
    EXPECT_EQ(computedRows.size(), 101);
    EXPECT_TRUE(isGreen());
}

TEST_F(LevelCalibrationEditor, FailuresAreReportedAndLoseNothing)
{
    addSource("-48", "-50");
    const QString junk = writeFile("junk", "junk");
    user.choosesFile(junk).clicks();
    press("buttonLoadSetup");
    EXPECT_EQ(user.boxes().last().text, "Error while loading matrix calibration setup from file " + junk
                                            + ". The calibration setup " + junk
                                            + " cannot be read: can't set xml content: Start tag expected. (1:1).");
    // Well-formed XML with two frequencies, but one of the two measured levels is the letter x.
    const QString damaged = writeFile("damaged.xml", "<LevelCalibration><ReferenceTraces count='1'><Sweep>"
                                                     "<Frequencies count='2'>100000000; 200000000; </Frequencies>"
                                                     "<Values count='2' unit='0'>-50; x; </Values></Sweep><Sweep>"
                                                     "<Values count='2' unit='0'>-48; -48; </Values></Sweep>"
                                                     "</ReferenceTraces></LevelCalibration>");
    user.choosesFile(damaged).clicks();
    press("buttonLoadSetup");
    EXPECT_EQ(user.boxes().last().text, "Error while loading matrix calibration setup from file " + damaged
                                            + ". The recording " + damaged
                                            + " is damaged: 1 level that is no number was read as no level.");
    // Neither file added a source: a setup with even one unreadable level is turned down as a
    // whole, and the typed pair stays.
    EXPECT_EQ(data()->referenceData().size(), 1);
    user.choosesFile(junk).clicks();
    press("buttonLoadTrace");
    EXPECT_EQ(user.boxes().last().title, "File Error");

    // Lasts until the end of the test, so both saves below fail. It must come after writeFile(),
    // which needs a working disk.
    const FullDisk fullDisk;
    user.choosesFile(junk).clicks().clicks();
    press("buttonSaveSetup");
    EXPECT_EQ(user.boxes().last().text, "An error occured while saving the calibration matrix");
    user.choosesFile(junk).clicks();
    press("buttonSaveTrace");
    EXPECT_EQ(user.boxes().last().text, "Could not store trace object in file " + junk);

    // A failed save must leave the file that was there before as it was.
    EXPECT_EQ(readFile(junk), "junk");
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-50, -50}));
}

// A trace cut short would correct the levels over the points it has only, without a word.
TEST_F(LevelCalibrationEditor, SaysWhatOfATraceFileWasDamaged)
{
    // Leaves the measurement picked, so the traces loaded below go there.
    addSource("-48", "-50");
    const QByteArray cut = "<Sweep><Frequencies count='3'>900000000; 950000000; 1000000000; </Frequencies>"
                           "<Values count='2' unit='0'>-60; -55; </Values></Sweep>";
    // The level list now claims three entries but holds two, so the sweep is left out. With its
    // own count of 2, as in the second file, the list agrees with itself and is merely shorter
    // than the three frequencies, so its two points are read. The copy keeps replace() from
    // changing the original.
    const QString unfit = writeFile("unfit.sweep", QByteArray(cut).replace("count='2'", "count='3'"));
    user.choosesFile(unfit).clicks();
    press("buttonLoadTrace");
    EXPECT_EQ(user.boxes().last().text, "File " + unfit + " holds no trace. The recording " + unfit
                                            + " is damaged: 1 sweep whose levels do not fit its frequencies was left "
                                              "out.");

    const QString shortened = writeFile("cut.sweep", cut);
    user.choosesFile(shortened).clicks();
    press("buttonLoadTrace");
    EXPECT_EQ(user.boxes().last().text,
              "The recording " + shortened + " is damaged: 1 sweep cut short was read over the points it has.");
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-60, -55}));
}

TEST_F(LevelCalibrationEditor, OnlyEditedPointsChangeAndTheTraceKeepsItsUnit)
{
    // The first value has more digits than the table shows: 0.01234567 V/m appears as 12.346 mV/m.
    // Writing the shown text back would round the trace.
    const ZSweep fieldStrengths(ZSweep::Points{{0.01234567, ZUnit::VoltPerMetre, ZFrequency("100 MHz"), 7},
                                               {0.02, ZUnit::VoltPerMetre, ZFrequency("200 MHz"), 8}});
    QFile file("field.sweep");
    ASSERT_TRUE(fieldStrengths.serialize(&file));
    file.close();
    press("buttonAddDataSource");
    pick(0, Reference);
    user.choosesFile("field.sweep");
    press("buttonLoadTrace");
    EXPECT_EQ(columnTexts(points, 1), QStringList({"12.346 mV/m", "20.000 mV/m"}));

    const ZSweep loaded = data()->referenceData().first().reference;
    // Picking another trace and coming back writes the table back with no cell edited, which must
    // leave the sweep exactly equal.
    pick(0, Measurement);
    pick(0, Reference);
    EXPECT_TRUE(data()->referenceData().first().reference == loaded);

    addPoint("", "5 V/m");
    addPoint("300 MHz", "nan");
    // Read as 91 MHz, the slip would be a point of the calibration where none was typed.
    addPoint("91O", "-20");
    addPoint("150 MHz", "1.5 V/m");
    // This row stays empty. It is dropped without being named in the message, unlike the
    // half-filled row above.
    press("buttonAddSweepPoint");
    // Row 1 is still 200 MHz, because the 150 MHz row typed before stands at the end until the
    // points are sorted on writing back.
    beginTyping(points, 1, 1, "30 mV/m");
    // The box about the rows left out comes before the file dialog, so its click is queued first.
    user.clicks().choosesFile("edited.sweep");
    press("buttonSaveTrace");
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().first().title, "Points Left Out");
    EXPECT_TRUE(user.boxes().first().text.startsWith(
        "These rows could not be read and are left out of the trace: \"\" \"5 V/m\"; \"300 MHz\" \"nan\"; \"91O\" "
        "\"-20\". "))
        << user.boxes().first().text;
    EXPECT_EQ(columnTexts(points, 0), QStringList({"100 MHz", "150 MHz", "200 MHz"}));

    QFile saved("edited.sweep");
    const ZSweep edited(&saved, 0);
    ASSERT_EQ(edited.size(), 3);
    // Compared exactly, as this point was never edited; the typed ones go through text and only
    // need to be close.
    EXPECT_EQ(edited.at(0).value, loaded.at(0).value);
    EXPECT_NEAR(edited.at(1).value, 1.5, 1e-6);
    EXPECT_NEAR(edited.at(2).value, 0.03, 1e-6);
    EXPECT_EQ(edited.at(2).unit, ZUnit::VoltPerMetre);
}

TEST_F(LevelCalibrationEditor, ThePairStaysInThePreviewOverLiveData)
{
    editor->setProcessor(processor.get());
    const QStringList both = {"Reference", "Measurement"};
    addSource("-20", "-87.3");
    press("buttonUpdateView");
    // From -95, a span of 80 reaches up to -15, which takes in both -87.3 and -20.
    EXPECT_EQ(scene()->reference(), -95);
    EXPECT_EQ(scene()->dynamic(), 80);
    // The axis follows the pair up to 200 MHz, not the device, which ends at 180 MHz.
    EXPECT_EQ(scene()->spectrumWidget()->graphMapping().stop(), ZFrequency("200 MHz"));
    EXPECT_EQ(drawnCurves(), both);

    // Two sweeps that differ at each point tell the hold from the last sweep. The maxima are -50,
    // -40 and -60, a mix that neither sweep has by itself.
    measure({-60, -40, -60});
    measure({-50, -45, -70});
    press("checkMarviloxData");
    EXPECT_EQ(scene()->processor(), processor.get());
    EXPECT_EQ(drawnCurves(), both);

    // With live data shown, loading a trace asks for the name of a processor trace instead of a
    // file.
    user.enters("Maximum");
    press("buttonLoadTrace");
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-50, -40, -60}));
    EXPECT_EQ(columnTexts(sources, Measurement),
              QStringList("Frequency: 120 MHz - 180 MHz, Value: -60.00 dBm - -40.00 dBm"));

    // The next sweep has begun at its first point, which is not what the last one measured.
    device.play({-99});
    user.enters("Clear Write");
    press("buttonLoadTrace");
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-50, -45, -70}));

    // After another correction the holds begin without a level: taken, the pair would correct nothing.
    processor->setManualCalibration(3);
    user.enters("Maximum").clicks();
    press("buttonLoadTrace");
    ASSERT_FALSE(user.boxes().isEmpty());
    EXPECT_EQ(user.boxes().last().text, "Maximum holds no level yet, as before its first sweep or after a change of "
                                        "the correction: the trace of the pair stays as it was.");
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-50, -45, -70}));
}

TEST_F(LevelCalibrationEditor, SurvivesItsProcessorAndItsData)
{
    editor->setProcessor(processor.get());
    addSource("-48", "-50");
    press("checkEnableCalibration");
    press("checkMarviloxData");
    processor.reset();
    EXPECT_FALSE(child(editor.get(), "checkEnableCalibration")->isEnabled());
    // The sources outlive the processor they were attached to, so typed work is not lost with it.
    ASSERT_EQ(data()->referenceData().size(), 1);

    ZSweepProcessor other;
    editor->setProcessor(&other);
    press("checkEnableCalibration");
    // Takes the data away while the editor shows it and the correction is on. The editor has to
    // empty its list and go on with data that can be edited, as the new source below shows.
    delete other.levelCalibration();
    EXPECT_EQ(sources->rowCount(), 0);
    press("buttonAddDataSource");
    EXPECT_EQ(columnTexts(sources, Reference), QStringList("no data"));
}

TEST_F(LevelCalibrationEditor, AsksBeforeSourcesThatNoFileHoldsAreLost)
{
    addSource("-48", "-50");
    user.clicks(QMessageBox::Cancel);
    QSignalSpy closed(editor.get(), &ZLevelCalibrationEditor::closed);
    // Cancel has to stop the close entirely: the window stays, no closed signal is sent and the
    // points are kept.
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(user.boxes().last().title, "Save Changes?");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(closed.size(), 0);
    EXPECT_EQ(levelsOf(data()->referenceData().first().measurement), Levels({-50, -50}));

    // Escape asks too, and Enter saves, so that the setup is there on reopening.
    const QString setup = QDir::current().filePath("typed.xml");
    user.operates<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); })
        .choosesFile(setup)
        .clicks();
    QTest::keyClick(sources, Qt::Key_Escape);
    // Proves that each queued answer was used, so the question, the file dialog and the final box
    // all appeared.
    EXPECT_TRUE(user.isDone());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(closed.size(), 1);

    reopen();
    loadSetup(setup);
    ASSERT_EQ(sources->rowCount(), 1);
    EXPECT_EQ(columnTexts(sources, Reference), QStringList("Frequency: 100 MHz - 200 MHz, Value: -48.00 dBm"));
    // What a file holds goes without a question.
    QTest::keyClick(sources, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());

    // Starting afresh asks as well.
    reopen();
    loadSetup(setup);
    // Even a source without points counts as a change to the loaded setup, so the question comes
    // back.
    press("buttonAddDataSource");
    user.clicks(QMessageBox::Cancel);
    press("buttonNewSetup");
    EXPECT_EQ(sources->rowCount(), 2);
    user.clicks(QMessageBox::Discard);
    press("buttonNewSetup");
    EXPECT_EQ(sources->rowCount(), 0);
    // Nothing is left to lose, so closing needs no answer.
    EXPECT_TRUE(editor->close());
}

TEST_F(LevelCalibrationEditor, AFrequencyTypedWithoutAUnitIsInTheUnitOfItsColumn)
{
    EXPECT_EQ(points->horizontalHeaderItem(0)->text(), "Frequency (MHz)");
    EXPECT_EQ(points->horizontalHeaderItem(2)->text(), "Delta (dB)");
    press("buttonAddDataSource");
    pick(0, Reference);
    // A bare number takes the unit in the column header, here 2437 MHz. A typed unit wins over the
    // header, so 2.5 GHz is 2500 MHz, and a comma is read as a decimal point, so 0,5 is 500 kHz.
    addPoint("2437", "-20");
    addPoint("2.5 GHz", "-20");
    addPoint("0,5", "-20");
    // Writes the typed points back, which also sorts them: 0.5 MHz was typed last but is stored
    // first.
    pick(0, Measurement);
    const QList<ZFrequency> typed = {ZFrequency(500, ZFrequency::kHz), ZFrequency(2437, ZFrequency::MHz),
                                     ZFrequency(2500, ZFrequency::MHz)};
    QList<ZFrequency> stored;
    const ZSweep reference = data()->referenceData().first().reference;
    for (const ZMeasurementValue &point : reference)
        stored << point.frequency;
    EXPECT_EQ(stored, typed);
    pick(0, Reference);
    EXPECT_EQ(columnTexts(points, 0), QStringList({"0.5 MHz", "2437 MHz", "2500 MHz"}));

    // An NF analyser measures in kilohertz.
    ScriptedDevice lowFrequency(MarviloxDeviceType::NF);
    ZSweepProcessor nf;
    nf.setDevice(&lowFrequency);
    editor->setProcessor(&nf);
    EXPECT_EQ(points->horizontalHeaderItem(0)->text(), "Frequency (kHz)");
    // The same stored points shown in the new unit: 0.5 MHz becomes 500 kHz. Changing the
    // processor must not reinterpret the numbers already typed.
    EXPECT_EQ(columnTexts(points, 0), QStringList({"500 kHz", "2437000 kHz", "2500000 kHz"}));
    // Detaches the editor from the processor and device declared above, which are locals and are
    // destroyed before the fixture's editor.
    editor->setProcessor(nullptr);
}

TEST_F(LevelCalibrationEditor, ListsNoDeltaWhereTheOtherTraceHasNoLevel)
{
    press("buttonAddDataSource");
    pick(0, Reference);
    for (const char *frequency : {"200 MHz", "100 MHz"})
        addPoint(frequency, "-48");
    pick(0, Measurement);
    for (const char *frequency : {"150 MHz", "100 MHz"})
        addPoint(frequency, "-50");

    // -48 against -50 dBm is 2 dB. The measurement ends at 150 MHz: at 200 MHz there is nothing to compare, and -48 dBm
    // against an implied 0 dBm would read as an error of 48 dB.
    pick(0, Reference);
    EXPECT_EQ(columnTexts(points, 0), QStringList({"100 MHz", "200 MHz"}));
    EXPECT_EQ(columnTexts(points, 2), QStringList({"2", "-"}));
    // The reference has no point at 150 MHz, but that frequency lies between its points at 100 and
    // 200 MHz, both -48 dBm, so the comparison gives -48 - (-50) = 2. A dash is only for
    // frequencies beyond the other trace.
    pick(0, Measurement);
    EXPECT_EQ(columnTexts(points, 2), QStringList({"2", "2"}));
}
