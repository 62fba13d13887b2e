/*
 * Drives the trace list panel and the trigger editor through their widgets and checks what arrives
 * in the scene, the processor, the undo history and the files on disk. The TracePanel tests play
 * scripted sweeps into a device, pick a row of the list, queue the answers to the coming dialogs
 * on "user" and then press a button. The queue has to be filled before the press, since the
 * dialogs open and are answered within it. The TriggerEditor tests need no device: they load a
 * ZTrigger into the dialog, operate its controls and read the same ZTrigger after Apply. Limits go
 * through the ZDataManager singleton, which outlives a single test.
 */
#include "core/processing/limits/zlimiticnirp.h"
#include "core/recording/zsweeprecorder.h"
#include "core/recording/ztdrrecorderbackend.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "gui/editors/triggers/ztriggeractiondialog.h"
#include "gui/panels/traces/ztracecontrolwidget.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/gui/panels/spectrumpanelfixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

using Levels = ScriptedDevice::Levels;

// Hands the new limit to the registry as a raw pointer; nothing here deletes it. Callers use the
// returned pointer to read its name or to compare it by identity. The unit decides whether the
// limit can be drawn or compared at all in a given view, so tests choose it deliberately.
const ZLimit *registerLimit(int unit)
{
    const ZLimit *limit = new ZLimitIcnirpPopulation(unit);
    ZDataManager::instance()->addInternalLimit(limit);
    return limit;
}

// Resolves a name against the working directory. The tests also open the same files by their bare
// names, so both forms have to lead to one place, while the messages of the panel quote the full
// path.
QString absolute(const QString &name)
{
    return QFileInfo(name).absoluteFilePath();
}

// Adds to the fixture the view of the panel that a user has: which rows the list holds, which one
// is current and which buttons that row offers. Rows are addressed by their shown text, so a test
// that renames a trace must use the new text afterwards.
class TracePanel : public SpectrumPanelFixture
{
protected:
    QListWidget *list() const { return control<QListWidget>("traceList"); }
    // Compares the whole text, so "Max Hold" is not found merely because "Snapshot Max Hold" is
    // listed.
    bool isListed(const QString &text) const { return !list()->findItems(text, Qt::MatchExactly).isEmpty(); }

    // Makes the row current, as a click would, and returns the trace that the control then reports
    // as selected. Of several rows with the same text it takes the first.
    ZSpectrumTrace *select(const QString &text)
    {
        // Without this check first() would be called on an empty list. qFatal ends the whole test
        // program, not just the running test, so a check that a row is absent has to use isListed.
        if (!isListed(text))
            qFatal("No trace named %s", qPrintable(text));
        list()->setCurrentItem(list()->findItems(text, Qt::MatchExactly).first());
        return control<ZTraceControlWidget>("traceControl")->selectedTrace();
    }

    // Shortens the names of the usable buttons to one word each: "buttonAddSnapshot
    // buttonSaveTrace" becomes "Snapshot Save". The words keep the order of the names listed here,
    // which the expected strings in the tests rely on.
    QString rowActions() const
    {
        return usable("buttonAddSnapshot buttonAddTrigger buttonSaveTrace buttonColorTrace buttonResetTrace "
                      "buttonRemoveTrace")
            .remove(QRegularExpression("button|Add|Trace"));
    }
};

// Holds a dialog and the trigger it edits, without a panel or a processor around them. Nothing is
// loaded at first: each test prepares the trigger and then calls setTrigger, because what it sets
// on the trigger after that call is not what the dialog was given.
class TriggerEditor : public testing::Test
{
protected:
    // The registry is shared by all tests of the program, so limits registered by an earlier test
    // would otherwise still be there for the dialog to choose from.
    TriggerEditor() { ZDataManager::instance()->clearLimitData(); }

    // The default type lets buttons, check boxes and radio buttons be fetched by name alone; other
    // widgets need their type, as in control<QWidget>("editValue").
    template <typename T = QAbstractButton>
    T *control(const char *name) const
    {
        return child<T>(&dialog, name);
    }

    void apply() { pressStandardButton(&dialog, QDialogButtonBox::Apply); }

    ZTriggerEditorDialog dialog;
    // The dialog writes its result into this very object on Apply or on acceptance, so the tests
    // read the outcome here and not from the dialog.
    ZTrigger trigger;
};

} // namespace

// Follows a snapshot through recolouring, saving, removal, undo and loading as a reference. The
// hold of the first two sweeps is the larger level at each point: -80 and -70 give -70, -40 and
// -50 give -40, and -80 stays.
TEST_F(TracePanel, ASnapshotKeepsItsLevelsAndColourThroughAFile)
{
    device.playFinished({-80, -40, -80});
    device.playFinished({-70, -50, -80});
    select("Max Hold");
    // A live trace can be reset but not removed. For the snapshot below it is the other way round,
    // and a snapshot of a snapshot is not offered either.
    EXPECT_EQ(rowActions(), "Snapshot Trigger Save Color Reset");
    press("buttonAddSnapshot");
    // Lifts the live hold to -10 at every point. Had the snapshot shared its data with the hold,
    // the file written below would hold -10 instead of -70, -40, -80.
    device.playFinished({-10, -10, -10});

    const ZSpectrumTrace *snapshot = select("Snapshot Max Hold");
    EXPECT_EQ(rowActions(), "Trigger Save Color Remove");
    EXPECT_TRUE(snapshot->isActive());
    // The colour is changed before saving because the file has to carry it: the reference loaded
    // at the end is expected in the same colour. The extra dot in the name shows that the listed
    // name ends at the first dot, "Reference site".
    user.choosesColor(QColor("#12ab56")).choosesFile(absolute("site.1.sweep"));
    press("buttonColorTrace");
    press("buttonSaveTrace");

    press("buttonRemoveTrace");
    EXPECT_FALSE(isListed("Snapshot Max Hold"));
    history->undo();
    // A trace is itself the list item, so the pointers can be compared directly: the undo puts the
    // same object back, at the end of the list. It returns switched off although it was active
    // before its removal.
    EXPECT_EQ(list()->item(list()->count() - 1), snapshot);
    EXPECT_FALSE(snapshot->isActive());

    user.choosesFile(absolute("site.1.sweep"));
    press("buttonAddReference");
    const ZSpectrumTrace *reference = select("Reference site");
    EXPECT_EQ(levelsOf(reference->sweepData()), Levels({-70, -40, -80}));
    EXPECT_EQ(reference->linePen().color(), QColor("#12ab56"));
    EXPECT_EQ(graph()->referenceTraceFiles(), QStringList(absolute("site.1.sweep") + ":1"));
}

// Clear Write changes while a sweep is still running, so saving it must not pick up half of the
// new sweep. With -99 already in the first point, the file and the snapshot still have to read -70
// there.
TEST_F(TracePanel, ASavedOrSnapshotClearWriteIsTheLastFinishedSweep)
{
    device.playFinished({-80, -40, -80});
    device.playFinished({-70, -50, -90});
    device.play({-99}); // The next sweep has overwritten the first point.
    // Taken before the buttons are pressed, to compare the times as well: the saved sweep must
    // keep the start and stop of the finished sweep, not those of the one in progress.
    const ZSweep last = processor.sweeps().last();

    select("Clear Write");
    user.choosesFile(absolute("clear.sweep"));
    press("buttonSaveTrace");
    press("buttonAddSnapshot");

    QFile file("clear.sweep");
    const ZSweep saved(&file, 0);
    EXPECT_EQ(levelsOf(saved), Levels({-70, -50, -90}));
    EXPECT_EQ(saved.startTime(), last.startTime());
    EXPECT_EQ(saved.stopTime(), last.stopTime());
    EXPECT_EQ(levelsOf(select("Snapshot Clear Write")->sweepData()), Levels({-70, -50, -90}));
}

// Covers the actions on a trace that belongs to the processor. They take effect at once and, as
// the last check shows, none of them enters the undo history.
TEST_F(TracePanel, SwitchesRenamesColoursAndResetsAProcessorTrace)
{
    ZSpectrumTrace *maximum = select("Max Hold");
    maximum->setCheckState(Qt::Checked);
    EXPECT_TRUE(graph()->isTraceEnabled(ZTrace::Maximum));

    // Three answers serve two presses: the name goes to the renaming, the colour and the Yes to
    // the colouring, which asks a second question.
    user.enters("Peak").choosesColor(Qt::magenta).clicks(QMessageBox::Yes);
    press("buttonRenameTrace");
    press("buttonColorTrace");
    // The question already uses the new name, while the settings key below remains "maximumPen".
    // Renaming a trace therefore does not detach it from its stored standard pen.
    EXPECT_EQ(user.boxes().last().text, "Save this color as standard for 'Peak'?");
    EXPECT_EQ(ZSettings::value("ZGraphicsSpectrumWidget/maximumPen").value<QPen>(), QPen(QColor(Qt::magenta)));

    // Each pass plays -20 first, so the hold has something to lose again for the second button.
    // After the press the hold equals the last finished sweep, -80, -70, -80: a reset starts from
    // that sweep and does not leave the trace empty.
    for (const char *button : {"buttonResetTrace", "buttonResetAll"}) {
        device.playFinished({-20, -20, -20});
        device.playFinished({-80, -70, -80});
        press(button);
        EXPECT_EQ(levelsOf(maximum->sweepData()), Levels({-80, -70, -80})) << button;
    }
    EXPECT_EQ(history->count(), 0);
}

// The format follows the extension regardless of case, here "CSV". No row is selected by the test:
// the error text further down names Clear Write, the row the panel starts with.
TEST_F(TracePanel, SavesCsvAndReportsAFailedSave)
{
    device.playFinished({-80, -40, -80});
    user.choosesFile(absolute("trace.CSV"));
    press("buttonSaveTrace");
    const QByteArray csv = readFile("trace.CSV");
    // Three points over 900 to 1000 MHz put the middle one at 950 MHz, which the file writes in Hz
    // together with its level.
    EXPECT_TRUE(csv.contains("950000000;-40")) << csv.constData();

    // Makes writing fail from here to the end of the test, so the good file has to be saved and
    // read before it is created.
    const FullDisk full;
    for (const QString &file : {absolute("trace.CSV"), absolute("trace.sweep")}) {
        user.choosesFile(file).clicks();
        press("buttonSaveTrace");
        EXPECT_EQ(user.boxes().last().text, "There was an error while writing Clear Write data to file " + file);
    }
    // A failed save leaves the earlier file byte for byte as it was, and where there was none it
    // leaves no stump behind.
    EXPECT_EQ(readFile("trace.CSV"), csv);
    EXPECT_FALSE(QFile::exists("trace.sweep"));
}

// Loads references from recordings: an intact one, one that names an unknown cable, damaged ones
// and one without a sweep. The cases build on each other, since the altered files are made from
// the bytes of the first.
TEST_F(TracePanel, TakesTheSecondSweepOfARecordingWithItsCalibration)
{
    processor.setManualCalibration(2);
    ZSweepRecorder recorder;
    recorder.setProcessor(&processor);
    recorder.setBackend(new ZTdrRecorderBackend("walk.tdr"));
    recorder.start();
    // Only the middle level differs between the three sweeps, so it tells which one was taken: -40
    // belongs to the second. With the calibration of 2 the reference reads -78, -38, -78.
    for (const double level : {-50, -40, -30})
        recorder.writeSweep(makeSweep({-80, level, -80}));
    // The recording has to be ended before the panel opens the file.
    recorder.stop();

    user.choosesFile(absolute("walk.tdr"));
    press("buttonAddReference");
    EXPECT_EQ(levelsOf(select("Reference walk")->sweepData()), Levels({-78, -38, -78}));
    EXPECT_TRUE(user.boxes().isEmpty());

    // A cable that the recording names and that is not installed here changes the reference's levels.
    QByteArray cabled = readFile("walk.tdr");
    cabled.replace("<ProcessorSettings>", "<ProcessorSettings><CalibrationData type='cable'>5 m</CalibrationData>");
    user.choosesFile(writeFile("cabled.tdr", cabled)).clicks();
    press("buttonAddReference");
    // Stops the test here if no box appeared, because last() on an empty list is not allowed. The
    // warning does not prevent the reference from being added.
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().last().text, "The cable table \"5 m\" that the recording names is not installed here: its "
                                        "levels are shown without that correction.");
    EXPECT_TRUE(isListed("Reference cabled"));

    // Of a recording whose sweeps are damaged, the reference says what was lost.
    QByteArray unfit = readFile("walk.tdr");
    // Declares two values where three follow. The replacement hits every sweep of the recording,
    // so the message has to count 3 and nothing is left to show.
    unfit.replace("<Values count=\"3\"", "<Values count=\"2\"");
    user.choosesFile(writeFile("unfit.tdr", unfit)).clicks();
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().text, "The file '" + absolute("unfit.tdr")
                                            + "' holds no sweep that could be read: The recording "
                                            + absolute("unfit.tdr")
                                            + " is damaged: 3 sweeps whose levels do not fit their frequencies were "
                                              "left out.");

    // The answers alternate between a file and the box that reports it, in the order of the two
    // presses below. The last box therefore belongs to "broken.sweep".
    user.choosesFile(writeFile("broken.tdr", "no recording"))
        .clicks()
        .choosesFile(writeFile("broken.sweep", "none"))
        .clicks();
    press("buttonAddReference");
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().title, "File Error");
    // Neither adds a trace without a word, nor does a recording without a sweep.
    EXPECT_TRUE(user.boxes().last().text.startsWith("The file '" + absolute("broken.sweep")
                                                    + "' holds no sweep that could be read: "))
        << user.boxes().last().text.toStdString();
    // A readable recording that simply holds no sweep gets its own, shorter text, without a claim
    // of damage.
    user.choosesFile(writeFile("empty.tdr", "<TrqDataRecording/>")).clicks();
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().text, "The file '" + absolute("empty.tdr") + "' holds no sweep.");
    // Only the references "walk" and "cabled" were added. A refused file must not push an entry,
    // or an undo would seem to do nothing.
    EXPECT_EQ(history->count(), 2);
}

// Another program may write a sweep file in falling frequency: the reference then lay outside the range at every
// frequency but its first, and a trigger made from it never fired. A damaged file holds points without a level.
TEST_F(TracePanel, AReferenceFromAFileInAnotherOrderOrWithoutSomeLevelsIsDrawnAndWatchedWhereItHoldsLevels)
{
    // Writes a sweep whose frequencies fall from 1000 over 950 to 900 MHz. The levels are given in
    // the order of the file, so the first of "-60; -40; -50; " belongs to 1000 MHz. The result is
    // the path, ready for the file dialog and for comparing messages.
    const auto sweepFile = [](const char *name, const char *levels) {
        return writeFile(name, QByteArray("<Sweep><StartDate>2024-03-01T12:00:00.000</StartDate><StopDate>"
                                          "2024-03-01T12:00:01.000</StopDate><Frequencies count='3'>1000000000; "
                                          "950000000; 900000000; </Frequencies><Values count='3' unit='0'>")
                                   + levels + "</Values><AntennaGain count='3'>0; 0; 0; </AntennaGain></Sweep>");
    };
    const QSignalSpy fired(&processor, &ZSweepProcessor::trigger);
    user.choosesFile(sweepFile("falling.sweep", "-60; -40; -50; "));
    press("buttonAddReference");
    const ZSpectrumTrace *reference = select("Reference falling");
    // Turned into rising order, level and frequency stay together: -50 at 900 MHz, -40 at 950 MHz
    // and -60 at 1000 MHz.
    EXPECT_EQ(levelsOf(reference->sweepData()), Levels({-50, -40, -60}));
    EXPECT_EQ(reference->sweepData().first().frequency, ZFrequency(900, ZFrequency::MHz));
    userAppliesTrigger();
    press("buttonAddTrigger");
    // Below the reference at every point: -70 against -50, -45 against -40, -70 against -60. The
    // next sweep exceeds only the middle one, -35 against -40, and that is enough to fire.
    device.playFinished({-70, -45, -70});
    EXPECT_EQ(fired.size(), 0);
    device.playFinished({-70, -35, -70});
    EXPECT_EQ(fired.size(), 1);

    // The unreadable level is the middle one, hence the 950 MHz in the message. The reference is
    // still added with the two levels it has.
    const QString gap = sweepFile("gap.sweep", "-60; nan; -50; ");
    user.choosesFile(gap).clicks();
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().text,
              "The sweep of '" + gap
                  + "' holds points without a level (each reads as no number), at 950 MHz: the reference shows none "
                    "there, and a trigger made from it watches nothing there.");
    EXPECT_TRUE(isListed("Reference gap"));

    // A file cut short gives a shorter reference, and one whose levels do not fit gives none: each says so, and a
    // saved trace's colour is no reason.
    const QString cut = writeFile("cut.sweep", QByteArray(readFile(gap))
                                                   .replace("<Values count='3' unit='0'>-60; nan; "
                                                            "-50; ",
                                                            "<Values count='2' unit='0'>-60; -55; "));
    user.choosesFile(cut).clicks();
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().text,
              "The recording " + cut + " is damaged: 1 sweep cut short was read over the points it has.");
    // Two values are declared and two are there, so the sweep counts as cut short and is read.
    // They belong to the first two frequencies of the file, 1000 and 950 MHz, and come out
    // reversed.
    EXPECT_EQ(levelsOf(select("Reference cut")->sweepData()), Levels({-55, -60})); // At 950 and 1000 MHz.
    // Declares three values but holds two, which is a contradiction and not a shorter sweep, so
    // the file is refused. Only the count of the levels read '2' before, so the replacement
    // changes nothing else.
    const QString unfit =
        writeFile("unfit.sweep", QByteArray(readFile(cut))
                                     .replace("count='2'", "count='3'")
                                     .replace("<Sweep>", "<Sweep><Userdata>trace-color: #ff0000; </Userdata>"));
    user.choosesFile(unfit).clicks();
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().text, "The file '" + unfit + "' holds no sweep that could be read: The recording "
                                            + unfit
                                            + " is damaged: 1 sweep whose levels do not fit its frequencies was left "
                                              "out.");
    EXPECT_FALSE(isListed("Reference unfit"));
}

// A reference outside the measured range is added only after a Yes. The sweep here ends at 900
// MHz, exactly where the range begins, so touching it at one frequency still leads to the
// question.
TEST_F(TracePanel, AsksBeforeAddingATraceOutsideTheRange)
{
    QFile file("below.sweep");
    ASSERT_TRUE(makeSweep({-80, -40, -80}, 0, 800'000'000).serialize(&file));
    // Closing writes out what is still buffered; the panel opens the file by itself right
    // afterwards.
    file.close();

    user.choosesFile(absolute("below.sweep")).clicks(QMessageBox::No);
    press("buttonAddReference");
    EXPECT_TRUE(user.boxes().last().text.contains(
        "defined from 800 MHz to 900 MHz while the current measurement operates on 900 MHz to 1000 MHz."));
    EXPECT_FALSE(isListed("Reference below"));
    user.choosesFile(absolute("below.sweep")).clicks(QMessageBox::Yes);
    press("buttonAddReference");
    EXPECT_TRUE(isListed("Reference below"));

    // The dialog is answered with the name of the limit, so the limit has to be registered before
    // the button is pressed.
    const QString limit = registerLimit(ZUnit::VoltPerMetre)->name();
    user.enters(limit);
    press("buttonAddLimit");
    EXPECT_TRUE(select("Limit " + limit)->isActive());
    // Takes back the latest step only, which is the limit; the reference was added before it.
    history->undo();
    EXPECT_FALSE(isListed("Limit " + limit));
}

// A limit of a magnetic field, or a sweep in T, has no level in a view in dBm: it was drawn nowhere without a word.
TEST_F(TracePanel, SaysWhereALimitOrAReferenceHasNoLevelInTheUnitOfTheView)
{
    const QString flux = registerLimit(ZUnit::Tesla)->name();
    user.enters(flux).clicks();
    press("buttonAddLimit");
    EXPECT_EQ(user.boxes().last().text, "The limit '" + flux
                                            + "' is in T, which does not convert into the dBm that the view shows: it "
                                              "is not drawn while the view shows dBm.");
    EXPECT_TRUE(isListed("Limit " + flux)) << "a view in another unit draws it";
    // The number of boxes is kept because the earlier warning stays in the list. A limit in V/m
    // can be shown in dBm and must not add a second one.
    const qsizetype boxes = user.boxes().size();
    const QString field = registerLimit(ZUnit::VoltPerMetre)->name();
    user.enters(field);
    press("buttonAddLimit");
    EXPECT_EQ(user.boxes().size(), boxes);

    QFile file("flux.sweep");
    ZSweep sweep = makeSweep({1e-6, 2e-6, 1e-6});
    // The unit is held by each point and not by the sweep, so all of them are changed before the
    // file is written.
    for (ZMeasurementValue &point : sweep)
        point.unit = ZUnit::Tesla;
    ASSERT_TRUE(sweep.serialize(&file));
    file.close();
    user.choosesFile(absolute("flux.sweep")).clicks();
    press("buttonAddReference");
    EXPECT_EQ(user.boxes().last().text, "The sweep of '" + absolute("flux.sweep")
                                            + "' is in T, which does not convert into the dBm that the view shows: it "
                                              "is not drawn while the view shows dBm.");
    EXPECT_TRUE(isListed("Reference flux"));
}

// Runs the same course on two device families whose levels differ widely in size, around -40 and
// around 2e-6. In both, quiet lies below the peak that the snapshot holds and raised lies above
// it, so the comparison must work for negative levels as well as for tiny positive ones.
TEST_F(TracePanel, ATriggerFromASnapshotFiresOnceWhenTheSignalRises)
{
    const struct
    {
        Family family;
        double peak, quiet, raised;
    } cases[] = {{Family::HFV4, -40, -50, -30}, {Family::NF, 2e-6, 1e-6, 3e-6}};

    for (const auto &c : cases) {
        ScriptedDevice analyser(c.family);
        ZSweepProcessor watcher;
        watcher.setDevice(&analyser);
        scene->setProcessor(&watcher);
        const QSignalSpy fired(&watcher, &ZSweepProcessor::trigger);
        analyser.playFinished({c.peak, c.peak, c.peak});
        select("Max Hold");
        press("buttonAddSnapshot");
        select("Snapshot Max Hold");
        userAppliesTrigger();
        press("buttonAddTrigger");
        // The trigger takes the unit of the connected device; a fixed one would fail for one of
        // the two families.
        EXPECT_EQ(panel.currentTrigger().measureUnit(), analyser.measureUnit());
        EXPECT_TRUE(control<QGroupBox>("groupBoxTrigger")->isChecked());

        analyser.playFinished({c.quiet, c.quiet, c.quiet});
        EXPECT_EQ(fired.size(), 0);
        // The first sweep rises above the copy in its middle point and fires. The second does the
        // same and must not add a hit, since the trigger is a single shot.
        analyser.playFinished({c.quiet, c.raised, c.quiet});
        analyser.playFinished({c.quiet, c.raised, c.quiet});
        EXPECT_EQ(fired.size(), 1);

        select("Trigger Snapshot Max Hold (above)");
        EXPECT_EQ(rowActions(), "Save Reset Remove");
        // Removing the row also takes the trigger out of the processor, so nothing keeps watching
        // unseen.
        press("buttonRemoveTrace");
        EXPECT_TRUE(watcher.triggers().isEmpty());
        EXPECT_FALSE(isListed("Trigger Snapshot Max Hold (above)"));
        // The scene outlives this pass, but the watcher and the analyser end with it. Without
        // letting go here the scene would keep a pointer to a destroyed processor.
        scene->setProcessor(nullptr);
    }
}

// Goes through the live traces by what they offer: no trigger with a reason in the tooltip, or a
// trigger against a copy of the hold, or a refusal while the hold has no level.
TEST_F(TracePanel, OfTheLiveTracesOnlyTheHoldsGiveATriggerThatWatchesTheSweepAgainstTheirCopy)
{
    const QSignalSpy fired(&processor, &ZSweepProcessor::trigger);
    device.playFinished({-80, -40, -80});
    for (const char *live : {"Clear Write", "Average", "Dyn. Max Hold"}) {
        select(live);
        EXPECT_FALSE(usable("buttonAddTrigger").contains("Trigger")) << live;
        EXPECT_FALSE(control<QWidget>("buttonAddTrigger")->toolTip().isEmpty()) << live;
    }

    select("Min Hold");
    // Cancelling the editor must not leave a half-made trigger in the processor.
    user.cancels();
    press("buttonAddTrigger");
    EXPECT_TRUE(processor.triggers().isEmpty());

    // A hold never falls below its own copy: watched itself, it would fire at once and, being single-shot, never
    // again. So the trigger watches the current sweep, in the words of the legend, against the hold's copy.
    const struct
    {
        const char *trace;
        const char *direction;
        // The rows depend on their order, because the holds go on collecting. After the first row
        // the minimum is down to -85, -45, -85. The sweep -80, -40, -80 therefore stays within it,
        // and the -90 of the last sweep falls below it.
        ScriptedDevice::Levels within, beyond;
    } holds[] = {{"Max Hold", "above", {-85, -45, -85}, {-85, -30, -85}},
                 {"Min Hold", "below", {-80, -40, -80}, {-90, -40, -80}}};
    for (const auto &hold : holds) {
        select(hold.trace);
        QString shown, offeredTraces, direction;
        // Runs while the editor is open and only notes what it shows; the checks follow after the
        // press. The strings have to be declared outside, since the editor is gone by then.
        userAppliesTrigger([&](ZTriggerEditorDialog *editor) {
            const auto *traces = child<QComboBox>(editor, "comboTrace");
            shown = traces->currentText();
            for (int row = 0; row < traces->count(); ++row)
                offeredTraces += (row ? ", " : "") + traces->itemText(row);
            direction = child<QComboBox>(editor, "comboTriggerType")->currentText();
        });
        press("buttonAddTrigger");
        EXPECT_EQ(shown, "Clear Write");
        EXPECT_EQ(offeredTraces, "Clear Write, Max Hold, Average, Min Hold");
        EXPECT_EQ(direction, hold.direction);
        const ZTrigger made = processor.triggers().last();
        EXPECT_EQ(made.assignedTrace(), ZTrace::Current);
        EXPECT_EQ(made.isMatchLessThan(), QString(hold.trace) == "Min Hold");
        EXPECT_TRUE(isListed(QString("Trigger %1 (%2)").arg(hold.trace, hold.direction))) << hold.trace;

        // The spy counts over both rows, so each row compares with the count at its own start.
        // Each sweep is played twice: two within add nothing, two beyond add exactly one hit.
        const int before = fired.size();
        device.playFinished(hold.within);
        device.playFinished(hold.within);
        EXPECT_EQ(fired.size(), before) << hold.trace << ": no hit while the sweep stays within the copy";
        device.playFinished(hold.beyond);
        device.playFinished(hold.beyond);
        EXPECT_EQ(fired.size(), before + 1) << hold.trace;
        // Leaves no trigger for the next row, so that last() is the one made there. The next row
        // expects a hit again, so the triggers have to be switched on once more by then.
        processor.setTriggersEnabled(false);
        processor.removeTrigger(processor.triggers().last());
    }

    // After a change of the correction the holds begin without a level: a trigger made from one then would compare
    // with nothing and never fire, and is not made.
    processor.setManualCalibration(3);
    for (const char *hold : {"Max Hold", "Min Hold"}) {
        select(hold);
        user.clicks();
        press("buttonAddTrigger");
        ASSERT_FALSE(user.boxes().isEmpty()) << hold;
        EXPECT_EQ(user.boxes().last().text,
                  QString("%1 holds no level yet, as before its first sweep or after a change of the correction: a "
                          "trigger made from it would never fire. Make it once the trace holds the levels to watch "
                          "for.")
                      .arg(hold));
        EXPECT_TRUE(processor.triggers().isEmpty()) << hold;
    }

    // Nor does a snapshot or a file show or hold anything of it; a trace without a level is neither.
    const int traces = graph()->traces().size();
    select("Max Hold");
    // Two boxes are answered, one per press, and no file name is queued: saving is refused before
    // it asks for a file.
    user.clicks().clicks();
    press("buttonAddSnapshot");
    press("buttonSaveTrace");
    // Two boxes come from the loop above and two from these presses, so the new ones are at
    // positions 2 and 3.
    ASSERT_EQ(user.boxes().size(), 4);
    EXPECT_TRUE(user.boxes().at(2).text.endsWith("correction: a snapshot of it would show nothing."));
    EXPECT_TRUE(user.boxes().at(3).text.endsWith("correction: a file of it would hold no level."));
    EXPECT_EQ(graph()->traces().size(), traces);
}

// Two panels can show the same graph. Destroying the second one must leave the traces alone,
// including the snapshot that the first one added, because they belong with the graph.
TEST_F(TracePanel, TheTracesOutliveAPanel)
{
    device.playFinished({-80, -40, -80});
    press("buttonAddSnapshot");
    const int count = graph()->traces().size();
    auto second = std::make_unique<ZTraceControlWidget>();
    second->setSpectogram(graph());
    second.reset();
    EXPECT_EQ(graph()->traces().size(), count);
}

TEST_F(TriggerEditor, EnterStoresANewTriggerAsAnArmedSingleShot)
{
    dialog.setTrigger(trigger);
    // The dialog is made active so that the keys reach the field that has the focus without a
    // click. That this is the label shows in the result: "Door" ends up there.
    showActive(&dialog);
    typeInto(dialog.focusWidget(), "Door");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(trigger.label(), "Door");
    // A negative timeout stands for a single shot that does not start again. The test of Apply
    // below shows the same stored value coming from -1.
    EXPECT_EQ(trigger.restartTimeout(), -100);
    EXPECT_TRUE(trigger.isEnabled());
}

// Loads a trigger with many settings and expects them back from Apply. What the dialog cannot
// represent is brought to the nearest value it offers, and the trigger then holds that value.
TEST_F(TriggerEditor, ApplyKeepsWhatItShows)
{
    trigger.setValue(1.5);
    trigger.setMeasureUnit(emu_find(ZUnit::Volt));
    trigger.setMatchLessThan(true);
    trigger.setMatchFrequency(true);
    trigger.setStartFrequency({4100, ZFrequency::Hz});
    trigger.setStopFrequency({40, ZFrequency::MHz});
    trigger.setDisableSweep(true);
    trigger.assignTrace(ZTrace::AxisX);
    dialog.setDeviceType(MarviloxDeviceType::NF);
    control("checkEnableTrigger")->setChecked(false);

    // Pairs a given timeout with the stored one: 0 and 2500 are kept, 50 is raised to 100 and -1
    // becomes -100. Only a positive timeout leaves the field editable, because the others stand
    // for a mode and not for a time.
    for (const auto &[shown, stored] : {std::pair(0, 0), {50, 100}, {2500, 2500}, {-1, -100}}) {
        trigger.setRestartTimeout(shown);
        dialog.setTrigger(trigger);
        EXPECT_EQ(control<QWidget>("editRestartTimer")->isEnabled(), shown > 0);
        // A change of language sets the texts of the dialog anew. Doing it between loading and
        // applying shows that no entry is lost on the way.
        sendLanguageChange(&dialog);
        apply();
        EXPECT_EQ(trigger.restartTimeout(), stored);
    }
    EXPECT_EQ(control<QDoubleSpinBox>("editStartFreq")->text(), "4.10 kHz");
    EXPECT_EQ(trigger.label(), "New Trigger");
    EXPECT_EQ(trigger.value(), 1.5);
    EXPECT_EQ(trigger.measureUnit()->id, ZUnit::Volt);
    EXPECT_EQ(trigger.startFrequency(), ZFrequency(4100, ZFrequency::Hz));
    // The trigger asked for 40 MHz; with this device type the field ends at 30 MHz, and Apply
    // stores what the field shows.
    EXPECT_EQ(trigger.stopFrequency(), ZFrequency(30, ZFrequency::MHz));
    EXPECT_EQ(trigger.assignedTrace(), ZTrace::AxisX);
    EXPECT_TRUE(trigger.isMatchLessThan() && trigger.isMatchFrequency() && trigger.isDisableSweep());
    EXPECT_FALSE(trigger.enabledFlag());
}

// A trigger compares with a limit, a reference or a plain value. Applying one of them has to clear
// the other two and to take over its unit, or the trigger would keep a threshold that the dialog
// no longer shows.
TEST_F(TriggerEditor, StoresOneThresholdWithItsUnit)
{
    // With another limit registered ahead of the one in use, a dialog that merely took the first
    // entry would fail the comparison below.
    registerLimit(ZUnit::Tesla);
    const ZLimit *limit = registerLimit(ZUnit::VoltPerMetre);
    trigger.setValue(5);
    trigger.setLimit(limit);
    dialog.setTrigger(trigger);
    EXPECT_FALSE(control<QWidget>("editValue")->isEnabled());
    apply();
    EXPECT_EQ(trigger.limit(), limit);
    EXPECT_EQ(trigger.measureUnit()->id, ZUnit::VoltPerMetre);
    // The 5 set above gives way to 0, because the limit is the threshold now.
    EXPECT_EQ(trigger.value(), 0);

    trigger.setReference(makeSweep({-50, -50}));
    dialog.setTrigger(trigger);
    apply();
    EXPECT_EQ(trigger.limit(), nullptr);
    EXPECT_EQ(trigger.reference().size(), 2);
    EXPECT_EQ(trigger.measureUnit()->id, ZUnit::Dbm);

    // Choosing the plain value is a matter of the radio button. The number is set only afterwards,
    // when its field can be used, and Apply then drops the reference.
    control("radioValue")->click();
    control<QDoubleSpinBox>("editValue")->setValue(-30);
    apply();
    EXPECT_TRUE(trigger.reference().isEmpty());
    EXPECT_EQ(trigger.value(), -30);
}

// A new trigger starts in dBm, which the magnetic fields of an analyser of the low frequencies never convert into.
TEST_F(TriggerEditor, SaysWhileItsThresholdCanNeverBeReachedByTheLevelsMeasured)
{
    registerLimit(ZUnit::VoltPerMetre);
    // Returns the text of the warning, or an empty string while it is hidden. isVisibleTo asks
    // whether the label would show if the dialog did, which matters because this dialog is not
    // opened.
    const auto warning = [this] {
        const auto *label = control<QLabel>("labelNeverFires");
        return label->isVisibleTo(&dialog) ? label->text() : QString();
    };
    dialog.setMeasuredUnit(emu_find(ZUnit::Tesla));
    dialog.setTrigger(trigger);
    EXPECT_EQ(warning(), "The levels measured in T do not convert into dBm: this trigger never fires.");

    auto *units = control<QComboBox>("comboValueUnit");
    // A/m describes a magnetic field as T does, so the two convert and the warning goes away
    // without an Apply.
    units->setCurrentIndex(units->findText("A/m"));
    EXPECT_EQ(warning(), "");
    // Switches the threshold to the only registered limit, whose unit V/m then counts instead of
    // the A/m of the plain value.
    control("radioLimit")->click();
    EXPECT_EQ(warning(), "The levels measured in T do not convert into V/m: this trigger never fires.");
    dialog.setMeasuredUnit(emu_find(ZUnit::VoltPerMetre));
    EXPECT_EQ(warning(), "");
    // Without a known unit of the measurement there is nothing to compare, so no warning is shown.
    dialog.setMeasuredUnit(nullptr);
    control("radioValue")->click();
    EXPECT_EQ(warning(), "");

    // It warns; what is applied is what it shows.
    dialog.setMeasuredUnit(emu_find(ZUnit::Tesla));
    units->setCurrentIndex(units->findText("dBm"));
    apply();
    EXPECT_EQ(trigger.measureUnit()->id, ZUnit::Dbm);
    // The static function judges a stored trigger and has to agree with the label, so that both
    // places give the same words.
    EXPECT_EQ(ZTriggerEditorDialog::neverFiresText(trigger, ZUnit::Tesla), warning());
}

// The list in the dialog is a working copy: adding, removing and clearing act on it alone until
// Apply carries it to the trigger.
TEST_F(TriggerEditor, ActionsReachTheTriggerOnlyOnApply)
{
    ModalResponder user;
    // Queues the handling of the inner dialog first and then presses the button that opens it. The
    // inner function copies the type and the text, so it does not depend on the arguments when it
    // is run later.
    const auto addAction = [&](TriggerActionType type, const QString &data) {
        user.operates<ZTriggerActionDialog>([=](ZTriggerActionDialog *actionDialog) {
            ZTriggerAction action;
            action.setType(type);
            action.setData(data);
            actionDialog->setAction(action);
            actionDialog->accept();
        });
        control("buttonAddAction")->click();
    };
    auto *list = control<QListWidget>("listWidget");

    dialog.setTrigger(trigger);
    addAction(TriggerActionType::Command, "beep");
    addAction(TriggerActionType::Message, "Too strong");
    control("buttonRemoveAction")->click();
    EXPECT_EQ(list->count(), 2) << "there is no current row";
    list->setCurrentRow(0);
    control("buttonRemoveAction")->click();
    // The list has lost "beep" and keeps "Too strong", yet the trigger still has no action at all
    // before the Apply below.
    EXPECT_TRUE(trigger.actions().isEmpty());
    apply();

    control("buttonClearActions")->click();
    EXPECT_EQ(list->count(), 0);
    // Cancel leaves the cleared list without effect on the trigger. Reset then loads the trigger
    // into the dialog again, which brings back the one applied action.
    pressStandardButton(&dialog, QDialogButtonBox::Cancel);
    pressStandardButton(&dialog, QDialogButtonBox::Reset);
    EXPECT_EQ(list->count(), 1);
    ASSERT_EQ(trigger.actions().size(), 1);
    EXPECT_EQ(trigger.actions().first().type(), TriggerActionType::Message);
    EXPECT_EQ(trigger.actions().first().data(), "Too strong");
}
