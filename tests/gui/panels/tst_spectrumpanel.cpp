/*
 * Drives the spectrum control panel through its named child controls and checks the effect on the
 * bound scene, the sweep processor, the scripted device and the undo history. The SpectrumPanel
 * tests share those objects and a simulated user, whose answer to a dialog has to be queued before
 * the press that opens it. Sweeps played by the device pass through the processor into the traces,
 * and the results are read back as marker texts, trigger lists, notes or tuned frequencies.
 * Several tests change or destroy the scene or its processor, partly while a dialog is open. The
 * OccupiedBandwidth tests need no panel and hand points straight to the calculation.
 */
#include "core/types/zstoragelocation.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/mouse/zmousestrategy.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "gui/editors/markers/zmarkerdialog.h"
#include "gui/editors/markers/zmarkersetups.h"
#include "gui/panels/spectrum/zoccupiedbandwidth.h"
#include "tests/gui/panels/serverlogin.h"
#include "tests/gui/panels/spectrumpanelfixture.h"

#include <QDir>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>

namespace {

using Graph = ZGraphicsSpectrumWidget;
using Scene = ZGraphicsSpectrumScene;

// Adds readers that turn the state of the panel and its view into plain values, so that a test can
// compare a whole marker list or mouse mode with one string.
class SpectrumPanel : public SpectrumPanelFixture
{
protected:
    bool isChecked(const char *name) const { return control<QAbstractButton>(name)->isChecked(); }
    // The name comes from the meta-object, so a strategy class without Q_OBJECT would be reported
    // under the name of its base class.
    QString mouseStrategy() const { return scene->mouseStrategy()->metaObject()->className(); }

    /// Each marker as "name/trace", followed by its target in MHz if it has one.
    QString markers() const
    {
        QStringList texts;
        for (const ZSpectrumMarker *marker : graph()->markerList()->all()) {
            texts << QString("%1/%2").arg(marker->name()).arg(marker->trace());
            // A target of 0 Hz counts as null and prints no "@" part. A peak marker thus reads
            // "Max 1/0", and one placed at 976 MHz reads "Cal 1/0@976".
            if (!marker->targetFrequency().isNull())
                texts.last() += QString("@%1").arg(marker->targetFrequency().floatValue(ZFrequency::MHz));
        }
        return texts.join(", ");
    }

    // Goes through the real editor instead of inserting a trigger into the processor, so the
    // panel's own handling after the dialog is exercised too.
    void createTrigger(const QString &label)
    {
        // Queued first because the press returns only after the editor has closed. The label is
        // captured by value, as the lambda runs later, from within the dialog.
        userAppliesTrigger([label](QDialog *editor) { child<QLineEdit>(editor, "editLabel")->setText(label); });
        press("buttonCreateTrigger");
    }
};

} // namespace

TEST_F(SpectrumPanel, EachCheckBoxActsOnTheBoundViewOnly)
{
    // Each row pairs a control with a reader of the state it should change in a scene, and tells
    // whether the change belongs in the undo history. The readers take the scene as an argument so
    // that the same row can examine the bound and the unbound view.
    const struct
    {
        const char *name;
        std::function<bool(Scene *)> isOn;
        bool undoable;
    } boxes[] = {
        {"traceIndicator", [](Scene *s) { return s->spectrumWidget()->isIndicatorEnabled(); }, true},
        {"checkBoxSmoothLines", [](Scene *s) { return s->spectrumWidget()->isSmoothLines(); }, true},
        {"checkBoxSmoothLinesFilled", [](Scene *s) { return s->spectrumWidget()->isSmoothLinesFilled(); }, true},
        {"checkBoxSettings", &Scene::isSettingsOverlayVisible, false},
        {"checkBoxMarkerLegend", &Scene::isMarkerListVisible, false},
        {"checkBoxTraceLegend", [](Scene *s) { return s->spectrumWidget()->isTraceControlsVisible(); }, false},
        {"checkBoxProfileLabel", [](Scene *s) { return s->spectrumWidget()->isProfileLabelVisible(); }, false},
        {"radioButtonFreqLog10", &Scene::isFrequencyScalingLogarithmic, false},
    };
    Scene other;
    other.setProcessor(&processor);
    // Binds each scene once before anything is compared. The loop expects both to start alike: the
    // value read from the bound scene also serves as the expected value of the other.
    panel.setTarget(&other);
    panel.setTarget(scene.get());

    for (const auto &box : boxes) {
        const bool before = box.isOn(scene.get());
        // Cleared for each box, so that the count further down covers this one press and the undo
        // cannot reach back to an earlier row.
        history->clear();
        press(box.name);
        EXPECT_NE(box.isOn(scene.get()), before) << box.name;
        EXPECT_EQ(box.isOn(&other), before) << box.name;

        // Binding must load the box from the view and not write the box into the view: it shows
        // the old state for the other scene and the changed one after the return. The language
        // change must not reset it either.
        panel.setTarget(&other);
        EXPECT_EQ(isChecked(box.name), before) << box.name;
        panel.setTarget(scene.get());
        sendLanguageChange(&panel);
        EXPECT_NE(isChecked(box.name), before) << box.name;

        ASSERT_EQ(history->count(), box.undoable ? 1 : 0) << box.name;
        history->undo();
        // Undo on an empty history does nothing. An undoable box is therefore back at its old
        // state here, while one that is not undoable keeps the changed state, and both cases
        // satisfy the same comparison.
        EXPECT_EQ(isChecked(box.name) == before, box.undoable) << box.name;
    }
}

TEST_F(SpectrumPanel, SetsTheAverageTheChannelsAndTheAxes)
{
    auto *average = control<QSpinBox>("spinAverageSweeps");
    average->stepUp();
    average->stepUp();
    EXPECT_EQ(processor.traceAverageBufferMaximumSize(), 22u);
    // The two steps from 20 to 22 share one history entry: a single undo leads back to 20, not to
    // 21.
    history->undo();
    EXPECT_EQ(average->value(), 20);

    graph()->setChannelInfoEnabled(true);
    control<QGroupBox>("groupBoxChannels")->setChecked(false);
    EXPECT_FALSE(graph()->isChannelInfoEnabled());
    graph()->setChannelInfoEnabled(true);
    control<QGroupBox>("groupBoxChannels")->setChecked(true);
    EXPECT_EQ(history->count(), 1);

    // Taken as a difference, so the test does not depend on how many axes the view has besides
    // these two.
    const int axes = graph()->rasterAxes().size();
    press("checkBoxFreqAxis");
    press("checkBoxValueAxis");
    EXPECT_EQ(graph()->rasterAxes().size(), axes - 2);
    press("checkBoxFreqAxis");
    EXPECT_EQ(graph()->rasterAxes().size(), axes - 1);
}

TEST_F(SpectrumPanel, ShowsTheChannelsAndAxesOfARestoredSession)
{
    const bool channels = graph()->isChannelInfoEnabled();
    ZGraphicsSpectrumScene saved;
    // Saves the opposite of the current state, since a panel that ignored the restored session
    // would otherwise pass unnoticed.
    saved.spectrumWidget()->setChannelInfoEnabled(!channels);
    for (ZGenericRasterAxis *axis : saved.spectrumWidget()->rasterAxes())
        saved.spectrumWidget()->setRasterAxisVisible(axis, false);
    {
        // The inner block destroys this QSettings before the next one opens the file, and its
        // destructor writes out what is still pending.
        QSettings session("session.ini", QSettings::IniFormat);
        saved.saveSession(&session);
    }
    QSettings session("session.ini", QSettings::IniFormat);
    scene->restoreSession(&session);
    ASSERT_TRUE(graph()->rasterAxes().isEmpty());

    EXPECT_EQ(control<QGroupBox>("groupBoxChannels")->isChecked(), !channels);
    EXPECT_FALSE(isChecked("checkBoxFreqAxis") || isChecked("checkBoxValueAxis"));
    // Updating the controls from a restored session must not look like a user's action, or the
    // user could undo steps never taken.
    EXPECT_EQ(history->count(), 0);
    press("checkBoxFreqAxis");
    press("checkBoxValueAxis");
    // With false the call lists the hidden axes, so zero means that both presses brought their
    // axis back and no other one stayed hidden.
    EXPECT_EQ(graph()->rasterAxes(false).size(), 0);
    control<QGroupBox>("groupBoxChannels")->setChecked(channels);
    EXPECT_EQ(graph()->isChannelInfoEnabled(), channels);
}

// The note depends on three numbers: the sweeps finished since the average began, the 20 it should
// take and the sweeps the buffer can still supply. It appears once the buffer supplies fewer than
// the average could use by then.
TEST_F(SpectrumPanel, SaysWhereTheBufferHoldsFewerSweepsThanTheAverageWouldTake)
{
    const auto *note = control<QLabel>("labelAverageShort");
    const ScriptedDevice::Levels sweep(10'001, -80);
    processor.setEnableTraceAverage(true);
    processor.setMaxSweepBufferSize(1); // Two of these sweeps, and a third at the moment it ends.
    for (int n = 0; n < 3; ++n)
        device.playFinished(sweep);
    EXPECT_TRUE(note->isHidden()) << "three of the twenty have finished, and the buffer holds them";

    // Five have finished now but three are held, so the average already lacks two, long before it
    // reaches its full size.
    for (int n = 0; n < 2; ++n)
        device.playFinished(sweep);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "At 10001 points the buffer holds no more than 3 sweeps: the Average takes the newest 3 of "
                            "the 5 since it began, and the Dyn. Max Hold no more of them.");
    // Makes 21 finished sweeps. From 20 on the shortfall is measured against the average's size,
    // and the wording changes from "of the 5 since it began" to "not 20".
    for (int n = 0; n < 16; ++n)
        device.playFinished(sweep);
    EXPECT_EQ(note->text(), "At 10001 points the buffer holds no more than 3 sweeps: the Average takes the newest 3, "
                            "not 20, and the Dyn. Max Hold no more of them.");

    // A larger buffer fills with the sweeps to come: those it dropped are gone.
    processor.setMaxSweepBufferSize(32);
    // The three sweeps still held plus these 16 make 19, one short of the average. The next one
    // closes the gap and hides the note.
    for (int n = 0; n < 16; ++n)
        device.playFinished(sweep);
    EXPECT_FALSE(note->isHidden()) << "it holds 19";
    device.playFinished(sweep);
    EXPECT_TRUE(note->isHidden()) << "it holds the newest twenty again";
}

TEST_F(SpectrumPanel, FollowsTheProcessorOfItsScene)
{
    press("radioMouseMarkers");
    EXPECT_EQ(mouseStrategy(), "ZMarkerMouseStrategy");

    // Declared before the processor that uses it, so that it is destroyed after it.
    ScriptedDevice recording;
    recording.pretendToBe(Family::Replay);
    auto replay = std::make_unique<ZSweepProcessor>();
    replay->setDevice(&recording);
    replay->setTraceAverageBufferSize(50);
    replay->setTriggersEnabled(true);
    replay->insertTrigger(ZTrigger());
    scene->setProcessor(replay.get());
    // The marker mode chosen for the live device does not carry over: a replay processor puts the
    // view into zoom mode.
    EXPECT_EQ(mouseStrategy(), "ZZoomMouseStrategy");
    EXPECT_EQ(control<QSpinBox>("spinAverageSweeps")->value(), 50);
    EXPECT_TRUE(control<QGroupBox>("groupBoxTrigger")->isChecked());
    // A trigger without a label is offered under its number.
    EXPECT_EQ(offered("comboTrigger"), "1");
    EXPECT_EQ(control<QListWidget>("traceList")->count(), graph()->traces().size());

    // The first binding sets the mode too, although the panel is still disabled.
    panel.setTarget(nullptr);
    scene->setProcessor(&processor);
    panel.setTarget(scene.get());
    EXPECT_EQ(mouseStrategy(), "ZSpectrumMouseStrategy");
    EXPECT_EQ(history->count(), 0);

    scene->setProcessor(replay.get());
    // Destroys the processor while the scene still refers to it. The presses that follow have no
    // expectation of their own: their handlers must simply cope with a scene that has no
    // processor.
    replay.reset();
    EXPECT_EQ(offered("comboTrigger"), "");
    for (const char *button : {"buttonMarkerSetup4", "buttonMarkerSetup5", "buttonAddTrigger", "buttonResetAll"})
        press(button);
    // Without a processor there is nothing to switch on, so the box must fall back to unchecked
    // instead of showing a state that nobody holds.
    control<QGroupBox>("groupBoxTrigger")->setChecked(true);
    EXPECT_FALSE(control<QGroupBox>("groupBoxTrigger")->isChecked());
}

TEST_F(SpectrumPanel, UnbindsWhenItsSceneIsDestroyedEvenUnderADialog)
{
    // A target of the wrong kind is refused and leaves the existing binding as it was.
    EXPECT_FALSE(panel.setTarget(&processor));
    EXPECT_EQ(panel.target(), scene.get());
    device.playFinished({-80, -40, -80});
    press("buttonAddSnapshot");
    press("buttonMarkerSetup3");

    // The scene dies while the button's handler is still waiting for the dialog. Once the dialog
    // returns, that handler must not use a scene pointer it took beforehand.
    user.operates<ZMarkerDialog>([this](QDialog *) { scene.reset(); });
    press("buttonEditMarker");
    EXPECT_EQ(panel.target(), nullptr);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(panel.toolTip(), "Create a Spectrum View to enable this control");
    EXPECT_EQ(control<QListWidget>("traceList")->count(), 0);
    // Entries made for the destroyed scene may still be in the history, and undoing must not reach
    // into it.
    history->undo();
}

TEST_F(SpectrumPanel, TheWorkshopButtonDependsOnTheEnvironment)
{
    // The first two names each show the button. The third alone does not, and it hides the button
    // even where the first is set.
    const struct
    {
        QByteArrayList names;
        bool shown;
    } cases[] = {
        {{}, false},
        {{"ZORVANE DEVELOPER"}, true},
        {{"ZORVANE_WERKSTATT"}, true},
        {{"ZORVANE WERKSTATT"}, false},
        {{"ZORVANE DEVELOPER", "ZORVANE WERKSTATT"}, false},
    };
    for (const auto &c : cases) {
        for (const QByteArray &name : c.names)
            qputenv(name, "0");
        const ZSpectrumControlWidget fresh;
        // isHidden reads the button's own flag. isVisible would be false in all cases, because
        // this panel is never shown.
        EXPECT_EQ(!child(&fresh, "buttonCalMarkers")->isHidden(), c.shown) << c.names.join('+').constData();
        for (const QByteArray &name : c.names)
            qunsetenv(name);
    }

    press("buttonMarkerSetup1");
    // The outer two markers land on the edges of this range, 976 and 1251 MHz. The peak marker set
    // just before has to be gone.
    device.setRange({976, ZFrequency::MHz}, {1251, ZFrequency::MHz});
    press("buttonCalMarkers");
    EXPECT_EQ(markers(), "Cal 1/0@976, Cal 2/0@1201, Cal 3/0@1251");
}

TEST_F(SpectrumPanel, QuickSetupsReplaceTheMarkersOnTheFirstActiveTrace)
{
    // Bit n of the mask stands for trace n, so 0b110 leaves trace 0 out and trace 1 is the first
    // active one. With an empty mask the setups fall back to trace 0.
    graph()->setProcessorTraceMask(0b110);
    press("buttonMarkerSetup3");
    EXPECT_EQ(markers(), "Max 1/1, Max 2/1, Max 3/1, Max 4/1, Max 5/1");
    press("buttonMarkerSetup2");
    EXPECT_EQ(markers(), "Min 1/1");
    graph()->setProcessorTraceMask(0);
    press("buttonMarkerSetup1");
    EXPECT_EQ(markers(), "Max 1/0");

    control<QGroupBox>("groupBoxMarker")->setChecked(false);
    EXPECT_FALSE(graph()->markerList()->at(0)->isEnabled());
}

TEST_F(SpectrumPanel, CenterMaxTunesToTheSignalWithoutAnyMarker)
{
    // Pressed before any sweep and again on a flat one: neither offers a peak, so no tuning step
    // may enter the history.
    press("buttonMarkerSetup4");
    device.playFinished({-80, -80, -80, -80, -80});
    press("buttonMarkerSetup4");
    EXPECT_EQ(history->count(), 0) << "there is no peak";

    // The five points lie 25 MHz apart from 900 to 1000 MHz. The stronger peak, -30 at the fourth
    // point, is at 975 MHz, and the weaker one at 925 MHz must not win.
    device.playFinished({-80, -60, -80, -30, -80});
    press("buttonMarkerSetup4");
    EXPECT_EQ(historyTexts(), QStringList("Adjust Center Frequency"));
    EXPECT_EQ(device.cache()->value(SV::CenterFrequency), 975);
    // Tuning leaves no marker behind and does not count as a chosen marker setup.
    EXPECT_EQ(markers(), "");
    EXPECT_EQ(graph()->markerSetup(), "");
    history->undo();
    EXPECT_EQ(device.cache()->value(SV::CenterFrequency), 950);
}

TEST(OccupiedBandwidth, LeavesEqualSharesOnBothSides)
{
    // Each side may lose half of the power outside the percentage, and an edge is the point where
    // the sum from that side reaches this half. For 96 % of 100 W that is 2 W: 1 + 1 reaches it at
    // point 2, and from above at point 4. For 90 % it is 5 W, which both sides reach at point 3.
    // Without any power both edges are 0.
    const struct
    {
        QVector<double> watts;
        double percentage;
        int lower, upper;
    } cases[] = {
        {{1, 1, 96, 1, 1}, 96, 2, 4},
        {{1, 1, 96, 1, 1}, 90, 3, 3},
        {{0, 0, 0, 5}, 99, 4, 4},
        {{7}, 99, 1, 1},
        {{0, 0}, 99, 0, 0},
        {{}, 99, 0, 0},
        // A point without a level, as a damaged recording holds beside a carrier, carries no power.
        {{1, qQNaN(), 1, 96, 1, 1}, 96, 3, 5},
        {{1, 1, 96, qInf(), 1, 1}, 96, 2, 5},
    };
    for (const auto &c : cases) {
        ZSweep::Points points;
        // The frequency in hertz equals the position counted from 1, so the expected edges can be
        // read as point numbers.
        for (const double level : c.watts)
            points.append({level, ZUnit::Watt, ZFrequency(points.size() + 1, ZFrequency::Hz)});
        const auto band = ZOccupiedBandwidth::of(points, c.percentage);
        EXPECT_EQ(band.lowerEdge.intValue(), c.lower) << &c - cases;
        EXPECT_EQ(band.upperEdge.intValue(), c.upper) << &c - cases;
    }
}

TEST(OccupiedBandwidth, SharesThePowerOfAFieldStrength)
{
    // A tenfold field strength carries a hundredfold power: 1, 1, 100, 1, 1 of 104, and 4 % of it is outside.
    const struct
    {
        quint8 unit;
        QVector<double> levels;
    } cases[] = {
        {ZUnit::VoltPerMetre, {1, 1, 10, 1, 1}},
        {ZUnit::DbVoltPerMetre, {0, 0, 20, 0, 0}},
        {ZUnit::Tesla, {1e-6, 1e-6, 1e-5, 1e-6, 1e-6}},
        {ZUnit::Dbm, {30, 30, 50, 30, 30}},
    };
    for (const auto &c : cases) {
        ZSweep::Points points;
        for (const double level : c.levels)
            points.append({level, c.unit, ZFrequency(points.size() + 1, ZFrequency::Hz)});
        // The half share is 2 % of 104, or 2.08. The two outer points sum to 2 and stay below it,
        // so both edges fall on point 3. Adding the field strengths unsquared would give 0.28 of
        // 14, and the edges would move out to points 1 and 5.
        const auto band = ZOccupiedBandwidth::of(points, 96);
        EXPECT_EQ(band.lowerEdge.intValue(), 3) << int(c.unit);
        EXPECT_EQ(band.upperEdge.intValue(), 3) << int(c.unit);
    }
}

TEST_F(SpectrumPanel, ObwMarksTheEdgesAndRemembersThePercentage)
{
    // In the ratio 1 : 10 : 1000 : 10 : 1.
    device.playFinished({-60, -50, -30, -50, -60});
    // Checks what the dialog proposes before entering a new value, which shows what the panel
    // remembered from the time before.
    const auto enter = [&](double proposed, double percentage) {
        user.operates<QInputDialog>([=](QInputDialog *dialog) {
            EXPECT_EQ(dialog->doubleValue(), proposed);
            dialog->setDoubleValue(percentage);
            dialog->accept();
        });
        press("buttonMarkerSetup5");
    };
    enter(99, 100);
    EXPECT_EQ(markers(), "Std 1/0@900, Std 2/0@1000");
    // The 100 entered before comes back as 99.9. For 99 % the half share is 0.5 % of 1022, about
    // 5.1: the outer point holds 1, and with the next the sum is 11, so the edges are at 925 and
    // 975 MHz.
    enter(99.9, 99);
    EXPECT_EQ(markers(), "Std 1/0@925, Std 2/0@975");

    user.cancels();
    press("buttonMarkerSetup5");
    EXPECT_EQ(markers(), "Std 1/0@925, Std 2/0@975");

    // A trace without a level has no band: the markers would give way to two at 0 Hz.
    graph()->enableProcessorTrace(ZTrace::Average);
    // Changing the correction empties the average, which leaves the enabled trace without levels
    // until another sweep finishes.
    processor.setManualCalibration(3);
    user.clicks();
    press("buttonMarkerSetup5");
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().first().text, "Average holds no level yet, as before its first sweep or after a change of "
                                         "the correction: no occupied bandwidth can be marked on it.");
    EXPECT_EQ(markers(), "Std 1/0@925, Std 2/0@975");
}

TEST_F(SpectrumPanel, MarkerSetupsComeBackByName)
{
    press("buttonMarkerSetup2");
    user.enters("Dip");
    press("buttonSaveMarker");

    press("buttonMarkerSetup1");
    user.operates<ZMarkerDialog>([](ZMarkerDialog *dialog) {
        // Both signals act at once, so the enabled trace and the new centre frequency remain
        // although the dialog is then rejected.
        emit dialog->traceSelected(ZTrace::Minimum);
        emit dialog->changeCenterFrequency({920, ZFrequency::MHz});
        dialog->reject();
    });
    graph()->requestMarkerEditor();
    EXPECT_TRUE(graph()->isTraceEnabled(ZTrace::Minimum));
    EXPECT_EQ(device.cache()->value(SV::CenterFrequency), 920);

    graph()->setMarkerSetup("Dip");
    EXPECT_EQ(markers(), "Min 1/0");
    // A name that is not known changes nothing, rather than clearing the markers.
    graph()->setMarkerSetup("Unknown");
    EXPECT_EQ(markers(), "Min 1/0");
    // "-" stands for the markers that belong to no named setup. Here these are the ones in place
    // before "Dip" was loaded.
    graph()->setMarkerSetup("-");
    EXPECT_EQ(markers(), "Max 1/0");
}

TEST_F(SpectrumPanel, KeptMarkersEditedByHandComeBackWithAWordOnWhatIsReadOtherThanWritten)
{
    writeFile(ZMarkerSetups::userFile(),
              "[-]\nMarker\\size=1\nMarker\\1\\Type=6\nMarker\\1\\TargetFrequency=942 MHz\n");
    user.clicks();
    graph()->setMarkerSetup("-");
    // The marker itself survives its unreadable target. It is read as 0 Hz, which is null, so the
    // text has no "@" part.
    EXPECT_EQ(markers(), "Std 1/0");
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().last().title, "Marker setup read other than written");
    EXPECT_EQ(user.boxes().last().text,
              "The markers kept from the last run in file '" + QDir::toNativeSeparators(ZMarkerSetups::userFile())
                  + R"(' are read other than written: Marker\1\TargetFrequency "942 MHz" is no whole number of )"
                    "hertz and is read as 0 Hz.");
}

TEST_F(SpectrumPanel, MarkersMadeAnyWayOutliveRestartAfterRestart)
{
    // Puts the markers on trace 1, so a restore that fell back to trace 0 would show in the
    // comparison.
    graph()->setProcessorTraceMask(0b110);
    press("buttonMarkerSetup3");
    const QString made = markers();

    // Each run of a host restores the session of the one before into a new view, and saves it again at its end.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        QSettings session("session.ini", QSettings::IniFormat);
        scene->saveSession(&session);
        session.sync();

        // The panel lets go of the old scene before the assignment below destroys it.
        panel.setTarget(nullptr);
        scene = std::make_unique<ZGraphicsSpectrumScene>();
        panel.setTarget(scene.get());
        // The session is restored before the scene has a processor, so the markers must also
        // survive the processor's arrival.
        scene->restoreSession(&session);
        scene->setProcessor(&processor);
        EXPECT_EQ(markers(), made);
    }
}

TEST_F(SpectrumPanel, TheTriggerSelectionFollowsTheTriggerAndNotItsLabel)
{
    control<QGroupBox>("groupBoxTrigger")->setChecked(true);
    EXPECT_TRUE(processor.isTriggersEnabled());
    createTrigger("A");
    createTrigger("A");
    // Two triggers share the label "A", and the second is selected. Creating "C" must not move the
    // selection, and the buttons must act on this trigger and not on the first with the same
    // label.
    control<QComboBox>("comboTrigger")->setCurrentIndex(1);
    createTrigger("C");
    // Copies of a ZTrigger share their state, so this list shows later what the buttons switch in
    // the processor.
    const QList<ZTrigger> triggers = processor.triggers();
    ASSERT_EQ(triggers.size(), 3);

    press("buttonDisableTrigger");
    EXPECT_TRUE(triggers[0].isEnabled());
    EXPECT_FALSE(triggers[1].isEnabled());
    press("buttonEnableTrigger");
    EXPECT_TRUE(triggers[1].isEnabled());

    user.cancels();
    press("buttonEditTrigger");
    EXPECT_EQ(processor.triggers(), triggers);
    userAppliesTrigger([](QDialog *editor) { child<QLineEdit>(editor, "editLabel")->setText("B"); });
    press("buttonEditTrigger");
    // The edited trigger moves to the end of the list and the selection goes with it: the Remove
    // press below takes away "B" without selecting it again.
    EXPECT_EQ(offered("comboTrigger"), "A C B");
    EXPECT_EQ(graph()->traces().last()->text(), "Trigger B (above)");

    press("buttonRemoveTrigger");
    EXPECT_EQ(offered("comboTrigger"), "A C");
    EXPECT_EQ(panel.currentTrigger(), triggers[0]);
}

// A trigger whose threshold the levels measured do not convert into never fires: the list marks it, also once the
// analyser has switched to another sensor.
TEST_F(SpectrumPanel, TheTriggerListMarksATriggerThatTheLevelsMeasuredNeverReach)
{
    ScriptedDevice lowFrequency(MarviloxDeviceType::NF);
    lowFrequency.setVariable(SV::Sensor, 6); // Electric, in V/m.
    processor.setDevice(&lowFrequency);
    control<QGroupBox>("groupBoxTrigger")->setChecked(true);
    const auto add = [this](const char *label, int unit) {
        ZTrigger trigger;
        trigger.setLabel(label);
        trigger.setMeasureUnit(emu_find(unit));
        processor.insertTrigger(trigger);
    };
    add("Power", ZUnit::Dbm);
    add("Flux", ZUnit::Tesla);
    auto *list = control<QComboBox>("comboTrigger");
    const auto tips = [list] {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->itemText(row) + ": " + list->itemData(row, Qt::ToolTipRole).toString();
        return texts;
    };
    // With levels in V/m neither trigger is marked. Dropping to teslas takes away the conversion
    // into dBm, and the existing rows must be marked without being inserted anew.
    EXPECT_EQ(tips(), QStringList({"Power: ", "Flux: "}));

    lowFrequency.setVariable(SV::Sensor, 1); // Magnetic, in T.
    ASSERT_EQ(processor.displayUnit()->id, ZUnit::Tesla);
    const QString never = "The levels measured in T do not convert into dBm: this trigger never fires.";
    EXPECT_EQ(tips(), QStringList({"Power: " + never, "Flux: "}));
    EXPECT_FALSE(list->itemIcon(0).isNull());
    EXPECT_TRUE(list->itemIcon(1).isNull());
    // Moves away and back because selecting the current row again gives no change signal. The tool
    // tip of the closed box follows the selected row.
    list->setCurrentIndex(1);
    list->setCurrentIndex(0);
    EXPECT_EQ(list->toolTip(), never);
    list->setCurrentIndex(1);
    EXPECT_EQ(list->toolTip(), "");
}

TEST_F(SpectrumPanel, StartingTheSelectedTriggerResumesTheMeasurementThatItStopped)
{
    control<QGroupBox>("groupBoxTrigger")->setChecked(true);
    createTrigger("Door");
    // This copy shares its state with the processor's trigger, so the settings below take effect
    // there.
    ZTrigger trigger = processor.triggers().value(0);
    trigger.setValue(-50);
    trigger.setDisableSweep(true);
    trigger.setEnabled(true);
    // The -40 in the middle exceeds the threshold of -50: the trigger fires, stops the sweep and
    // disables itself.
    device.playFinished({-80, -40, -80});
    ASSERT_FALSE(device.isSweeping());
    ASSERT_FALSE(trigger.isEnabled());
    ASSERT_EQ(panel.currentTrigger(), trigger);

    press("buttonEnableTrigger");
    EXPECT_TRUE(device.isSweeping());
    EXPECT_TRUE(trigger.isEnabled());
    // Resuming must not start the traces afresh: the maximum still holds the levels from before
    // the stop.
    EXPECT_EQ(levelsOf(processor.trace(ZTrace::Maximum)), ScriptedDevice::Levels({-80, -40, -80}));
}

TEST_F(SpectrumPanel, TheMouseAndCenterMaxLeaveTheAnalyserOfAReadOnlyAccountAlone)
{
    ServerLogin login(ZTcpProtocols::Readonly);
    QMainWindow window;
    const QStatusBar *status = window.statusBar();
    // The refusal is shown in the status bar of the window around the panel, so the panel needs a
    // main window here.
    panel.setParent(&window);
    window.setCentralWidget(&panel);
    ZSweepProcessor served;
    served.setDevice(&login.client);
    scene->setProcessor(&served);
    EXPECT_FALSE(control("radioMouseDeviceZoom")->isEnabled());
    EXPECT_TRUE(control("radioMouseDeviceZoom")->toolTip().contains("may only read"));
    EXPECT_TRUE(isChecked("radioMouseSceneZoom"));
    EXPECT_EQ(mouseStrategy(), "ZZoomMouseStrategy");

    // Has a clear peak at 2465 MHz, away from the middle at 2470 MHz. Center Max would thus have
    // something to tune to, and its refusal is due to the account.
    ZSweep signal;
    for (const auto &[megahertz, level] :
         {std::pair(2460, -80.0), {2465, -30.0}, {2470, -80.0}, {2475, -60.0}, {2480, -80.0}})
        signal.append({level, ZUnit::Dbm, ZFrequency(megahertz, ZFrequency::MHz)});
    login.server.send(ZTcpProtocols::sweepDataBytes(1, signal, "1.0", ZFrequency::MHz).repeated(2));
    ASSERT_TRUE(eventually([&] { return served.trace(ZTrace::Current).size() == signal.size(); }));
    // Discards what the client has sent so far, so that the empty list expected below speaks for
    // the button press alone.
    login.server.takeLines();
    press("buttonMarkerSetup4");
    EXPECT_TRUE(status->currentMessage().contains("may only read"));
    EXPECT_EQ(history->count(), 0);
    EXPECT_TRUE(login.server.takeLines().isEmpty());

    // The window owns its central widget and would delete the panel, which belongs to the fixture.
    // The panel is taken back before the window goes out of scope.
    window.takeCentralWidget();
    panel.setParent(nullptr);
    // Replaces the local processor before it is destroyed, and shows that the restriction is
    // lifted again together with its explanation.
    scene->setProcessor(&processor);
    EXPECT_TRUE(control("radioMouseDeviceZoom")->isEnabled());
    EXPECT_TRUE(control("radioMouseDeviceZoom")->toolTip().isEmpty());
}

TEST_F(SpectrumPanel, TheTriggerButtonsWithoutATrigger)
{
    control<QGroupBox>("groupBoxTrigger")->setChecked(true);
    user.clicks();
    press("buttonEditTrigger");
    EXPECT_EQ(user.boxes().last().title, "No Trigger Selected");

    // Even with no trigger to disable, the button resumes a stopped measurement.
    device.setSweeping(false);
    press("buttonDisableTrigger");
    EXPECT_TRUE(device.isSweeping());

    // The processor is taken from the scene while the editor is open. The applied trigger must not
    // end up in the processor that was bound when the button was pressed.
    userAppliesTrigger([this](QDialog *) { scene->setProcessor(nullptr); });
    press("buttonCreateTrigger");
    EXPECT_TRUE(processor.triggers().isEmpty());

    user.clicks();
    panel.setAllTriggersEnabled(true);
    EXPECT_EQ(user.boxes().last().text, "No MARVILOX is connected to this spectrogram!");
}
