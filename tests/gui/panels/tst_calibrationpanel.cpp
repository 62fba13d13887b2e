/*
 * Operates the calibration panel as a user would and checks what reaches the sweep processor
 * behind it. Tables, offset, suppression sources and matrix files are set through the controls,
 * then a scripted sweep is played and its corrected level is compared with a sum worked out by
 * hand. The registry of tables is shared by the whole process, so the fixture empties and refills
 * it for each test. Dialogs block the press that opens them, so their answers are queued with the
 * responder beforehand.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/zsweeprecorder.h"
#include "core/recording/ztdrrecorderbackend.h"
#include "core/types/zstoragelocation.h"
#include "data/registry/zdatamanager.h"
#include "gui/editors/calibration/zcalibrationeditorwindow.h"
#include "gui/editors/levelcalibration/zlevelcalibrationeditor.h"
#include "gui/panels/calibration/zcalibrationcontrolwidget.h"
#include "gui/panels/result/zresultcontrolwidget.h"
#include "gui/widgets/zgroupbox.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/gui/panels/devicepanelfixture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

using Table = ZCalibrationData;
using Levels = ScriptedDevice::Levels;

ZFrequency mhz(int value)
{
    return {value, ZFrequency::MHz};
}

// Registers a table with the same gain at both ends, so that every frequency between them reads
// that gain and the expected levels are plain sums.
void addTable(Table::CalibrationType type, const QString &label, double gain, int fromMhz = 1, int toMhz = 6000)
{
    Table table;
    table.setType(type);
    table.setLabel(label);
    table.addLevel(mhz(fromMhz), gain);
    table.addLevel(mhz(toMhz), gain);
    ZDataManager::instance()->addCalibrationData(table, "-");
}

// Returns the first top-level widget of the type, or null. A closed window is still found until it
// is deleted, so waiting for null means waiting for the deletion.
template <typename Window>
Window *openWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget))
            return window;
    }
    return nullptr;
}

class CalibrationPanel : public DevicePanelFixture<ZCalibrationControlWidget>
{
protected:
    CalibrationPanel()
    {
        ZDataManager::instance()->clearCalibrationData();
        // The gains all differ, so a level tells which tables were applied. The ranges matter too:
        // Horn begins at 700 MHz and Coil ends at 950 MHz, so neither covers all that some tests
        // tune to.
        addTable(Table::Antenna, "Horn", 10, 700);
        addTable(Table::Antenna, "Loop", 4, 1, 1500);
        addTable(Table::Probe, "Coil", 20, 1, 950);
        addTable(Table::Cable, "Long", -3);
        addTable(Table::Attenuator, "Pad", -20, 30);
        processor.setDevice(&device);
        panel.setTarget(&processor);
    }

    void press(const char *name) { control<QAbstractButton>(name)->click(); }

    /// What the processor makes of a peak of -40 dBm at 950 MHz.
    ZMeasurementValue measurePeak()
    {
        // The three points lie at 900, 950 and 1000 MHz, which puts the peak at index 1.
        device.playFinished({-80, -40, -80});
        return processor.trace(ZTrace::Current).at(1);
    }

    /// Records a peak of -40 dBm at 950 MHz with the processor's tables.
    void recordPeak(const QString &fileName)
    {
        ZSweepRecorder recorder;
        recorder.setProcessor(&processor);
        recorder.setBackend(new ZTdrRecorderBackend(fileName));
        recorder.start();
        // Exactly one sweep falls between start and stop, so a replay has the peak in its sweep 0
        // at index 1.
        device.playFinished({-80, -40, -80});
        recorder.stop();
    }

    // The texts of the checked buttons in the suppression group. Two sources on at once would show
    // up as two texts, and an empty string means that none is on.
    QString activeSources() const
    {
        QStringList texts;
        for (const QAbstractButton *button : control("grpNormalize")->findChildren<QAbstractButton *>()) {
            if (button->isChecked())
                texts << button->text();
        }
        return texts.join(' ');
    }

    /// A setup by which the analyser reads \a error dB too low from 900 to 1000 MHz.
    static void fillMatrix(ZLevelCalibrationData &data, double error)
    {
        data.init();
        // The first sweep is the reading, the second the true level. With an error of 3 the pair
        // is -40 and -37, so a measured -40 dBm is corrected to -37.
        data.addSweepPair(makeSweep({-40, -40, -40}), makeSweep({-40 + error, -40 + error, -40 + error}));
    }

    // Writes the setup without a computed matrix beside it, so loading it makes the panel rebuild
    // the matrix and ask about the cache first.
    static QString writeSetup(const QString &name, double error)
    {
        ZLevelCalibrationData data;
        fillMatrix(data, error);
        EXPECT_TRUE(data.storeComponents(name));
        return QFileInfo(name).absoluteFilePath();
    }

    // The panel belongs to the base class and is destroyed after these members, so it has to bear
    // the loss of its processor at the end of a test.
    ScriptedDevice device;
    ZSweepProcessor processor;
    ModalResponder user;
};

} // namespace

TEST_F(CalibrationPanel, TablesAndTheOffsetCorrectThePeak)
{
    ZResultControlWidget result;
    result.setTarget(&processor);
    result.show();
    const auto resultShows = [&](const QString &text) {
        const QList<QLabel *> labels = result.findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(), [&](QLabel *label) { return label->text().contains(text); });
    };

    EXPECT_EQ(offered("comboBoxAntenna"), "None Coil Horn Loop");
    choose("comboBoxCable", "Long");
    choose("comboBoxAttenuator", "Pad");
    // Gains are subtracted from the level: -40 + 3 for the cable and + 20 for the attenuator give
    // -17.
    EXPECT_DOUBLE_EQ(measurePeak().value, -17);

    const QSignalSpy offsets(&processor, &ZSweepProcessor::manualCalibrationChanged);
    typeInto(control("spinCalibration"), "1.25");
    EXPECT_EQ(processor.manualCalibration(), 1.25);
    // The slider counts in tenths and holds 12 for 1.25, but this rounding must not flow back into
    // the processor. Moved to -15 it sets -1.5, and -17 - 1.5 gives the -18.5 below.
    EXPECT_EQ(control<QSlider>("sliderCalibration")->value(), 12);
    const int changes = offsets.size();
    control<QSlider>("sliderCalibration")->setValue(-15);
    // Slider and spin box follow each other, and one move must still be announced only once.
    EXPECT_EQ(offsets.size(), changes + 1);
    EXPECT_DOUBLE_EQ(measurePeak().value, -18.5);
    EXPECT_TRUE(resultShows("-18.5"));

    // An antenna with 6 dB less gain needs twice the field for the same level.
    choose("comboBoxAntenna", "Horn");
    const double field = measurePeak().convertTo(ZUnit::VoltPerMetre).value;
    choose("comboBoxAntenna", "Loop");
    // Horn has a gain of 10 and Loop of 4, and a difference of 6 dB is a field ratio of 10^(6/20),
    // about 1.995.
    EXPECT_NEAR(measurePeak().convertTo(ZUnit::VoltPerMetre).value / field, 1.995, 0.001);
    // Calibration choices leave no entry in the undo history.
    EXPECT_EQ(history->count(), 0);
}

TEST_F(CalibrationPanel, MarksATableThatDoesNotCoverTheRange)
{
    const auto *group = control<ZGroupBox>("groupBoxAntenna");
    const auto tuneTo = [&](float start) {
        // The spy's wait() counts only signals that arrive after it is called, so this relies on
        // the new boundary reaching the processor through the event loop and not within
        // setVariable().
        QSignalSpy changed(&processor, &ZSweepProcessor::boundaryChanged);
        device.setVariable(SV::StartFrequency, start);
        ASSERT_TRUE(changed.wait(20'000));
    };

    choose("comboBoxAntenna", "Horn");
    // One MHz below the start of Horn's range is marked, while 700 MHz itself is covered, so the
    // limit is inclusive.
    tuneTo(699);
    EXPECT_EQ(group->toolTip(), "Calibration data is only available from 700 MHz to 6 GHz!");
    EXPECT_FALSE(group->image().isNull());
    tuneTo(700);
    EXPECT_EQ(group->toolTip(), "");
    EXPECT_TRUE(group->image().isNull());

    choose("comboBoxAntenna", "Coil");
    // Here it is the upper end that is not covered: the sweep runs to 1000 MHz and Coil ends at
    // 950. Its start of 1 MHz is printed as 1000 kHz.
    EXPECT_EQ(group->statusTip(), "Calibration data is only available from 1000 kHz to 950 MHz!");
    panel.setTarget(nullptr);
    EXPECT_TRUE(group->image().isNull());
}

TEST_F(CalibrationPanel, FollowsTheRegistryAndKeepsAProbe)
{
    choose("comboBoxAntenna", "Coil");
    choose("comboBoxCable", "Long");

    // A new antenna changes the list that also holds the probes. The selection has to survive
    // that, and Coil has to stay a probe in the processor.
    addTable(Table::Antenna, "Dipole", 2);
    EXPECT_EQ(chosen("comboBoxAntenna"), "Coil");
    EXPECT_EQ(processor.probe().label(), "Coil");

    // A table of the same type and name replaces the old one, and the processor that uses it must
    // get the new gain without another choice by the user.
    addTable(Table::Cable, "Long", -5);
    EXPECT_EQ(processor.cable().valueAt(mhz(950)), -5);
    // Removing the table in use also empties it in the processor, which would otherwise go on
    // correcting by a table that the box no longer shows.
    ZDataManager::instance()->removeCalibrationData("Long", Table::Cable, false);
    EXPECT_TRUE(processor.cable().level().isEmpty());
    EXPECT_EQ(chosen("comboBoxCable"), "None");
}

TEST_F(CalibrationPanel, HandsItsChoicesToTheNextProcessorUnlessThatHasItsOwn)
{
    choose("comboBoxAntenna", "Horn");
    choose("comboBoxCable", "Long");

    // This processor has a probe and an offset but no cable. It therefore takes over Long, but not
    // Horn, since antenna and probe share one box and Coil already fills that place.
    auto next = std::make_unique<ZSweepProcessor>();
    next->setProbe(ZDataManager::instance()->getCalibrationForName("Coil"));
    next->setManualCalibration(2.345);
    // A device is not a processor, so it is refused as a target.
    EXPECT_FALSE(panel.setTarget(&device));
    EXPECT_TRUE(panel.setTarget(next.get()));
    EXPECT_EQ(next->cable().label(), "Long");
    EXPECT_EQ(next->antenna().label(), "");
    EXPECT_EQ(next->probe().label(), "Coil");
    EXPECT_EQ(next->manualCalibration(), 2.345);

    // The former processor no longer drives the panel, so clearing its cable must not change the
    // box.
    processor.setCable({});
    EXPECT_EQ(chosen("comboBoxCable"), "Long");
    next.reset();
    EXPECT_EQ(panel.target(), nullptr);
    EXPECT_EQ(chosen("comboBoxCable"), "");
    // Without a processor the tables can still be chosen, but the offset, the suppression and the
    // noise calibration have nothing to act on.
    EXPECT_EQ(usable("comboBoxCable spinCalibration maximumSweepButton noiseCalibrationButton"), "comboBoxCable");

    ScriptedDevice lowFrequency(Family::NF);
    processor.setDevice(&lowFrequency);
    panel.setTarget(&processor);
    // Tables that begin above the range of this family are not offered: Horn from 700 MHz and Pad
    // from 30 MHz are missing, Coil and Loop from 1 MHz remain.
    EXPECT_EQ(offered("comboBoxAntenna"), "None Coil Loop");
    EXPECT_EQ(offered("comboBoxAttenuator"), "None");
    EXPECT_EQ(usable("spinCalibration noiseCalibrationButton"), "spinCalibration");
}

TEST_F(CalibrationPanel, AReplayKeepsItsOwnTables)
{
    // This table is not in the registry, so the panel has no item for it and later shows an empty
    // text.
    processor.setCable(flatTable("Theirs", -7));
    recordPeak("site.tdr");
    choose("comboBoxCable", "Long");

    ZTdrDocument::setCalibrationDatabases({{"cable", {flatTable("Theirs", -7)}}});
    ZReplayProcessor replay(openRecording(readFile("site.tdr")).release(), nullptr);
    panel.setTarget(&replay);
    // A change of the registry makes the panel renew its lists, and this must not push its own
    // cable into the replay.
    addTable(Table::Cable, "Short", -1);
    EXPECT_EQ(chosen("comboBoxCable"), "");
    EXPECT_EQ(replay.cable().label(), "Theirs");
    // -40 + 7 for the recorded cable. Long, chosen on the live processor, would give -37.
    EXPECT_DOUBLE_EQ(replay.processSweeps().value(0).value(1).value, -33);
}

TEST_F(CalibrationPanel, AReplayRecordedWithoutATableGetsNone)
{
    // Recorded before any choice is made, so the file holds the peak without a table.
    recordPeak("bare.tdr");
    choose("comboBoxCable", "Long");
    choose("comboBoxAntenna", "Horn");

    ZReplayProcessor replay(openRecording(readFile("bare.tdr")).release(), nullptr);
    panel.setTarget(&replay);
    EXPECT_EQ(chosen("comboBoxCable"), "None");
    EXPECT_EQ(replay.cable().label(), "");
    EXPECT_EQ(replay.antenna().label(), "");
    // A replay does not inherit the panel's choices as a live processor does. Had Long been handed
    // over, this would be -37.
    EXPECT_DOUBLE_EQ(replay.processSweeps().value(0).value(1).value, -40);

    // The user may still choose one.
    choose("comboBoxCable", "Long");
    EXPECT_EQ(replay.cable().label(), "Long");
}

TEST_F(CalibrationPanel, ExportsATableOrSaysWhyNot)
{
    user.clicks();
    press("buttonExportAntenna");
    // Coil is a probe listed among the antennas. Exporting it from here ends in the second
    // message, not in a file.
    choose("comboBoxAntenna", "Coil");
    user.clicks();
    press("buttonExportAntenna");

    choose("comboBoxAntenna", "Horn");
    user.choosesFile(QFileInfo("horn.csv").absoluteFilePath());
    press("buttonExportAntenna");
    const QByteArray exported = readFile("horn.csv");
    // Frequencies are exported in Hz, so Horn's start of 700 MHz appears with all its zeros.
    EXPECT_TRUE(exported.contains("700000000")) << exported.constData();
    {
        // Writing fails within this block. The export over the existing file must then report the
        // error and leave the earlier content whole, as compared below.
        const FullDisk full;
        user.choosesFile(QFileInfo("horn.csv").absoluteFilePath()).clicks();
        press("buttonExportAntenna");
    }
    EXPECT_EQ(readFile("horn.csv"), exported);

    ASSERT_EQ(user.boxes().size(), 3);
    EXPECT_EQ(user.boxes()[0].title, "No Item Selected");
    EXPECT_EQ(user.boxes()[1].title, "Empty Item Selected");
    EXPECT_EQ(user.boxes()[2].title, "Error while writing data");
}

TEST_F(CalibrationPanel, OneSuppressionSourceIsOnAtATime)
{
    // A source without any levels cannot be switched on, so the button goes back to unchecked.
    press("displaySweepButton");
    EXPECT_EQ(activeSources(), "") << "there is no sweep yet";

    // Plays a fresh sweep and counts the points left above the device's zero level, which is where
    // a suppressed point ends up. With no source on, all three remain.
    const auto survivors = [&] {
        device.play({-80, -60, -40});
        const Levels levels = levelsOf(processor.trace(ZTrace::Current));
        return std::count_if(levels.begin(), levels.end(), [&](double level) { return level > device.zeroLevel(); });
    };
    // These two sweeps leave a maximum hold of -80, -60, -80. Of the -80, -60, -40 played later
    // only the last point rises above it, so one survives, and the display sweep of -80 throughout
    // is a different source.
    device.playFinished({-80, -60, -80});
    device.playFinished({-80, -80, -80});

    press("displaySweepButton");
    press("maximumSweepButton");
    EXPECT_EQ(activeSources(), "Maximum");
    EXPECT_EQ(survivors(), 1);
    press("maximumSweepButton");
    EXPECT_EQ(activeSources(), "");
    EXPECT_EQ(survivors(), 3);

    press("displaySweepButton");
    EXPECT_EQ(activeSources(), "Sweep");
    // The suppressor is taken away behind the panel's back, and the button has to follow the
    // processor.
    processor.setImageSuppressor({});
    EXPECT_EQ(activeSources(), "");

    // After a change of the correction the holds begin without a level, and suppress nothing.
    processor.setManualCalibration(3);
    press("maximumSweepButton");
    EXPECT_EQ(activeSources(), "");
    EXPECT_EQ(survivors(), 3);
}

TEST_F(CalibrationPanel, OnlyAReferenceSweepInTheDevicesUnitSuppresses)
{
    const auto fileOf = [](const QString &name, const ZSweep &sweep) {
        QFile file(name);
        EXPECT_TRUE(sweep.serialize(&file));
        return QFileInfo(name).absoluteFilePath();
    };
    ZSweep volts = makeSweep({1, 1, 1});
    volts[0].unit = volts[1].unit = volts[2].unit = ZUnit::Volt;

    const double none = std::numeric_limits<double>::quiet_NaN();

    user.cancels();
    user.choosesFile(fileOf("volts.sweep", volts)).clicks();
    user.choosesFile(writeFile("broken.sweep", "no sweep")).clicks();
    user.choosesFile(fileOf("levelless.sweep", makeSweep({none, none, none}))).clicks();
    // Four attempts give only three messages, as the first file dialog is cancelled and that
    // passes in silence. No attempt may leave the button checked.
    for (int attempt = 0; attempt < 4; ++attempt) {
        press("referenceSweepButton");
        EXPECT_EQ(activeSources(), "") << attempt;
    }
    ASSERT_EQ(user.boxes().size(), 3);
    EXPECT_EQ(user.boxes()[0].text, "The selected Sweep is using a different measurement unit and will not be loaded.");
    EXPECT_EQ(user.boxes()[1].text, "The selected Sweep is empty and will not be loaded.");
    EXPECT_EQ(user.boxes()[2].text,
              "The selected Sweep is without a level (each reads as no number) and will not be loaded.");

    // The reference equals the sweep that measurePeak() plays, so even the peak does not rise
    // above it and falls to the zero level.
    user.choosesFile(fileOf("normal.sweep", makeSweep({-80, -40, -80})));
    press("referenceSweepButton");
    EXPECT_EQ(activeSources(), "Reference ...");
    EXPECT_EQ(measurePeak().value, device.zeroLevel());
}

TEST_F(CalibrationPanel, TheNoiseCalibrationStartsAfterTheOldOneIsDeleted)
{
    const ScriptedDevice::Write runProgram(SV::RunProgram, 96);
    device.forgetCalls();
    // Answered with No, there is nothing to wait for: the program starts within the press,
    // followed by a restart of the sweep.
    user.clicks(QMessageBox::No);
    press("noiseCalibrationButton");
    EXPECT_EQ(device.writes(), QList<ScriptedDevice::Write>({runProgram, {SV::UsbResetSweep, 1}}));

    UsbAnalyser usb(Family::HFV4);
    usb.hardware->setFile(MarviloxFile::AgcCorrection, "old");
    usb.hardware->setFile(MarviloxFile::NoiseCalibration, "old");
    panel.setTarget(&usb.processor);
    user.clicks(QMessageBox::Yes);
    press("noiseCalibrationButton");
    // The deletion is still running after the press. Until it is done the button is disabled, so
    // no second run can be asked for, and the program must not have been started.
    EXPECT_EQ(usable("noiseCalibrationButton"), "");
    EXPECT_FALSE(usb.hardware->variableWrites().contains(runProgram));
    ASSERT_TRUE(eventually([&] { return usb.hardware->variableWrites().contains(runProgram); }));
    EXPECT_FALSE(usb.hardware->file(MarviloxFile::AgcCorrection));
    EXPECT_FALSE(usb.hardware->file(MarviloxFile::NoiseCalibration));

    // Another device that is bound during the wait is not calibrated, and neither is the first.
    user.clicks(QMessageBox::Yes);
    press("noiseCalibrationButton");
    device.forgetCalls();
    panel.setTarget(&processor);
    ASSERT_TRUE(eventually([&] { return control("noiseCalibrationButton")->isEnabled(); }));
    // The button is enabled again, so the wait is over. Settling lets every request already sent
    // be answered, so a wrongly sent start would be counted by now, and the single one is from the
    // first run.
    usb.settle();
    EXPECT_FALSE(device.writes().contains(runProgram));
    EXPECT_EQ(usb.hardware->variableWrites().count(runProgram), 1);
}

TEST_F(CalibrationPanel, RebuildsAMatrixWithoutACacheAndKeepsItWhenAFileIsBroken)
{
    user.choosesFile(writeSetup("bench.xml", 3)).clicks();
    press("buttonLoadMatrix");
    EXPECT_EQ(user.boxes().last().title, "Outdated Cache");
    const auto *progress = panel.findChild<QProgressDialog *>();
    ASSERT_TRUE(progress);
    // The progress runs over the swept frequencies in MHz, not over a percentage.
    EXPECT_EQ(progress->minimum(), 900);
    EXPECT_EQ(progress->maximum(), 1000);
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(measurePeak().value, -37);

    user.choosesFile(writeFile("broken.xml", "<LevelCalibration>")).clicks();
    press("buttonLoadMatrix");
    EXPECT_EQ(user.boxes().last().title, "File Error");
    // A load that fails must leave the former matrix in force, both its name in the panel and its
    // correction of 3 dB.
    EXPECT_EQ(control<QLineEdit>("editMatrixFile")->text(), "bench");
    EXPECT_EQ(measurePeak().value, -37);

    // A level that is no number would leave the pair correcting by another figure there.
    QByteArray setup = readFile("bench.xml");
    // Puts a letter directly behind the opening Values tag. The file remains well-formed XML, so
    // only the check of the levels can notice the damage.
    setup.insert(setup.indexOf('>', setup.indexOf("<Values")) + 1, 'x');
    const QString damaged = writeFile("damaged.xml", setup);
    user.choosesFile(damaged).clicks();
    press("buttonLoadMatrix");
    EXPECT_EQ(user.boxes().last().text, "Error while loading matrix calibration setup from file " + damaged
                                            + ". The recording " + damaged
                                            + " is damaged: 1 level that is no number was read as no level.");
    EXPECT_EQ(control<QLineEdit>("editMatrixFile")->text(), "bench");
    EXPECT_EQ(measurePeak().value, -37);

    // Switching the matrix off brings back the uncorrected level.
    press("checkMatrix");
    EXPECT_EQ(measurePeak().value, -40);
}

TEST_F(CalibrationPanel, UsesACacheUnlessItIsOlderThanTheSetup)
{
    // The cache differs from the setup, to show which of the two is used.
    const QString setup = writeSetup("first.xml", 3);
    ZLevelCalibrationData cached;
    fillMatrix(cached, 5);
    // The matrix has to be computed over its whole range before it is written, as the cache holds
    // the result and not the pairs.
    cached.update(0, ZLevelCalibrationData::MAX_FREQ_INDEX);
    ASSERT_TRUE(cached.serializeMatrix(setup + ".cache"));
    user.choosesFile(setup);
    press("buttonLoadMatrix");
    // -40 + 5 comes from the cache. The setup itself would have given -37, which is what the
    // rebuild further down yields.
    EXPECT_EQ(measurePeak().value, -35);

    QFile cache(setup + ".cache");
    // A file time can only be set on an open file, and appending keeps the content that another
    // mode of writing would discard. One second older than the setup is enough to make the cache
    // outdated.
    ASSERT_TRUE(cache.open(QIODevice::Append));
    ASSERT_TRUE(cache.setFileTime(QFileInfo(setup).lastModified().addSecs(-1), QFile::FileModificationTime));
    user.choosesFile(setup).clicks();
    press("buttonLoadMatrix");
    EXPECT_EQ(measurePeak().value, -37);

    user.choosesFile(writeSetup("second.xml", -2)).clicks();
    press("buttonLoadMatrix");
    EXPECT_EQ(control<QLineEdit>("editMatrixFile")->text(), "second");
    EXPECT_EQ(measurePeak().value, -42);
}

TEST_F(CalibrationPanel, SurvivesTheLossOfItsProcessorDuringARebuild)
{
    auto doomed = std::make_unique<ZSweepProcessor>();
    auto *data = new ZLevelCalibrationData(doomed.get());
    doomed->setLevelCalibration(data);
    panel.setTarget(doomed.get());
    // Queued, so that the processor, and the data as its child, are deleted when the rebuild lets
    // events through and not in the middle of the data's own signal.
    QObject::connect(
        data, &ZLevelCalibrationData::updatingFrequency, &panel, [&] { doomed.reset(); }, Qt::QueuedConnection);

    user.choosesFile(writeSetup("bench.xml", 3)).clicks();
    press("buttonLoadMatrix");
    // The press has only just returned, so an empty pointer proves that the deletion happened
    // during the rebuild. The panel must then show no active matrix and leave no modal progress
    // dialog behind.
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(control<QCheckBox>("checkMatrix")->isChecked());
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(CalibrationPanel, WarnsOfSettingsThatTheMatrixWasNotMadeWith)
{
    auto *data = new ZLevelCalibrationData(&processor);
    processor.setLevelCalibration(data);
    // The matrix claims 250 ms and 200 MHz, which the device does not have. The bandwidth is
    // copied from the device and so is missing from the warning, and -1 leaves the last setting
    // unnamed.
    data->setParameters(250, processor.cache()->frequency(SV::ResolutionBandwidth), mhz(200), -1);

    user.clicks();
    press("checkMatrix");
    // The message only warns, and the correction is switched on all the same.
    EXPECT_TRUE(processor.levelCalibrationEnabled());
    EXPECT_TRUE(user.boxes().last().text.endsWith(
        "<ul><li>Sampletime: 250 ms</li><li>Frequency Span: 200 MHz</li></ul></html>"));
}

TEST_F(CalibrationPanel, WarnsOnceOfASettingChangedAwayFromTheMatrixWhileItIsOn)
{
    auto *data = new ZLevelCalibrationData(&processor);
    processor.setLevelCalibration(data);
    const ZMarviloxVariablesCache &cache = *processor.cache();
    device.setVariable(SV::SweepTime, 100);
    // All named settings are taken from the device as it is now, so switching the matrix on gives
    // no warning and any later one stems from a change.
    data->setParameters(100, cache.frequency(SV::ResolutionBandwidth), cache.frequency(SV::SpanFrequency), -1);
    // A setting that the matrix does not name may never be known, as the emulated analyser never reads its points.
    device.setAnswering(false);
    processor.cache()->invalidate(SV::SweepFrequencyPoints);
    press("checkMatrix");
    ASSERT_TRUE(processor.levelCalibrationEnabled());
    ASSERT_TRUE(user.boxes().isEmpty());

    // A profile's start, stop and span come as three changes, and give one warning; a setting of no bearing none.
    // The check waits for the end of a burst of changes: a box is waited for, and its absence for longer than that.
    const auto boxesShown = [&](int count) {
        EXPECT_TRUE(eventually([&] { return user.boxes().size() >= count; }));
        QTest::qWait(400);
        return user.boxes().size();
    };
    user.clicks();
    device.setVariable(SV::StartFrequency, 800);
    device.setVariable(SV::StopFrequency, 1000);
    device.setVariable(SV::SpanFrequency, 200);
    ASSERT_EQ(boxesShown(1), 1);
    EXPECT_EQ(user.boxes().last().title, "Parameter Mismatch");
    // The warning lists the values the matrix was made with, here a span of 100 MHz, not the 200
    // MHz just set.
    EXPECT_TRUE(user.boxes().last().text.endsWith("<ul><li>Frequency Span: 100 MHz</li></ul></html>"));
    // The attenuation is not among the matrix's settings, and the span is set to the value already
    // warned of, so neither brings a second box.
    device.setVariable(SV::AttenuationFactor, 10);
    device.setVariable(SV::SpanFrequency, 200);
    EXPECT_EQ(boxesShown(1), 1);

    user.clicks();
    device.setVariable(SV::SweepTime, 500);
    ASSERT_EQ(boxesShown(2), 2);
    EXPECT_TRUE(user.boxes().last().text.endsWith(
        "<ul><li>Sampletime: 100 ms</li><li>Frequency Span: 100 MHz</li></ul></html>"));

    // Back to the matrix's settings, and away again: a warning again. With the matrix off, none.
    device.setVariable(SV::SweepTime, 100);
    // Both settings match again. This gives no box itself, but it ends the known mismatch, so the
    // span of 150 below counts as a new one.
    device.setVariable(SV::SpanFrequency, 100);
    EXPECT_EQ(boxesShown(2), 2);
    user.clicks();
    device.setVariable(SV::SpanFrequency, 150);
    EXPECT_EQ(boxesShown(3), 3);
    press("checkMatrix");
    ASSERT_FALSE(processor.levelCalibrationEnabled());
    device.setVariable(SV::SpanFrequency, 120);
    EXPECT_EQ(boxesShown(3), 3);
}

TEST_F(CalibrationPanel, ClosingTheMatrixEditorSavesOnlyANamelessMatrixWithPairs)
{
    const QString path = ZStorageLocation::matrixCalibrationPath();
    const auto closeEditor = [] {
        openWindow<ZLevelCalibrationEditor>()->close();
        EXPECT_TRUE(eventually([] { return !openWindow<ZLevelCalibrationEditor>(); }));
    };
    const auto openAndClose = [&] {
        press("buttonOpenMatrixEditor");
        closeEditor();
    };
    // Stands for a matrix saved in an earlier session. A setup without pairs must not overwrite
    // it, and so the first editor, on empty data, leaves it alone.
    writeFile(path, "earlier work");
    ZLevelCalibrationData data;
    processor.setLevelCalibration(&data);
    openAndClose();
    EXPECT_EQ(readFile(path), "earlier work");

    // This editor has an empty setup of its own.
    processor.setLevelCalibration(nullptr);
    press("buttonOpenMatrixEditor");
    fillMatrix(data, 3);
    // The processor gets a filled matrix while the editor is open. On closing, the editor goes by
    // the setup it was opened with, which has no pairs, so nothing is saved.
    processor.setLevelCalibration(&data);
    closeEditor();
    EXPECT_EQ(readFile(path), "earlier work");

    {
        // Now the editor does hold a nameless matrix with pairs, but the save fails, and the
        // message has to name the file.
        const FullDisk full;
        user.clicks();
        openAndClose();
        EXPECT_TRUE(user.boxes().last().text.contains(path));
    }
    // With room on the disk the same closing succeeds. The file loads as a setup, and its base
    // name becomes the name in the panel.
    openAndClose();
    EXPECT_TRUE(ZLevelCalibrationData().loadComponents(path, false, false));
    EXPECT_EQ(control<QLineEdit>("editMatrixFile")->text(), "matrixcalibration");
}

TEST_F(CalibrationPanel, ItsEditorsDoNotPileUp)
{
    press("buttonEditor");
    openWindow<ZCalibrationEditorWindow>()->close();
    // Closing has to delete the editor, not just hide it, or each opening would leave another one
    // behind.
    EXPECT_TRUE(eventually([] { return !openWindow<ZCalibrationEditorWindow>(); }));

    auto other = std::make_unique<ZCalibrationControlWidget>();
    other->setTarget(&processor);
    child<QAbstractButton>(other.get(), "buttonOpenMatrixEditor")->click();
    ASSERT_TRUE(openWindow<ZLevelCalibrationEditor>());
    // Deleting the panel while its matrix editor is open must take the editor along.
    other.reset();
    EXPECT_TRUE(eventually([] { return !openWindow<ZLevelCalibrationEditor>(); }));
}

TEST_F(CalibrationPanel, ItsEditorsAreOrdinaryWindowsThatNameThemselves)
{
    press("buttonOpenMatrixEditor");
    press("buttonEditor");
    const QWidget *editors[] = {openWindow<ZLevelCalibrationEditor>(), openWindow<ZCalibrationEditorWindow>()};
    const char *titles[] = {"Matrix Calibration Editor", "Calibration Editor"};
    for (int index = 0; index < 2; ++index) {
        const QWidget *editor = editors[index];
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(editor->windowType(), Qt::Window);
        EXPECT_EQ(editor->windowTitle(), titles[index]);
    }
    for (const QWidget *editor : editors)
        const_cast<QWidget *>(editor)->close();
}

TEST_F(CalibrationPanel, NoneTakesATableBackOff)
{
    choose("comboBoxAntenna", "Horn");
    choose("comboBoxCable", "Long");
    // Only the cable shifts a level in dBm. An antenna counts when the level is converted to a
    // field strength.
    EXPECT_EQ(measurePeak().value, -40 + 3);

    // A table called "None" is still a table.
    addTable(Table::Cable, "None", -1);
    EXPECT_EQ(offered("comboBoxCable"), "None Long None");
    choose("comboBoxAntenna", "None");
    EXPECT_EQ(processor.antenna().label(), "");
    EXPECT_EQ(processor.probe().label(), "");
    EXPECT_EQ(chosen("comboBoxCable"), "Long");
    // choose() searches by text and would stop at the first None, at index 0, which means no
    // table. The table of that name is at index 2, so the items are picked by index here.
    auto *cables = control<QComboBox>("comboBoxCable");
    cables->setCurrentIndex(2);
    emit cables->activated(2);
    EXPECT_EQ(processor.cable().label(), "None");
    cables->setCurrentIndex(0);
    emit cables->activated(0);
    EXPECT_EQ(processor.cable().label(), "");
    // The table called None has a gain of -1 and would leave -39, so -40 shows that it is really
    // off.
    EXPECT_EQ(measurePeak().value, -40);
    EXPECT_EQ(cables->currentIndex(), 0);
}
