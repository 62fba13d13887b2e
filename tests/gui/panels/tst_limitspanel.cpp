/*
 * Drives a limits control panel that is bound to one of two exposure views, bound and other, and
 * checks that panel, view, stored session and undo history agree. A typical test operates a
 * control or sets a scene property, plays a sweep with one carrier, and compares the scene with
 * what the panel shows. Both views look up their limit by name in one registry singleton, so the
 * XML file with the limits has to be loaded before a view can take one. Ratings are percentages of
 * the limit: 6.890 V/m against 10 V/m gives 68.90 %.
 */
#include "data/registry/zdatamanager.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/limits/zgraphicslimitwidget.h"
#include "gui/editors/limits/zlimiteditorwindow.h"
#include "gui/panels/views/zlimitscontrolwidget.h"
#include "tests/gui/panels/viewpanelfixture.h"

#include <QApplication>
#include <QTest>
#include <QTimeEdit>

namespace {

using Scene = ZGraphicsLimitScene;

/// Both views rate against "Home".
class LimitsPanel : public ViewPanelFixture<ZLimitsControlWidget, Scene>
{
protected:
    LimitsPanel()
    {
        // The registry is a singleton that outlives a single test, so limits left there by an
        // earlier one go first; otherwise the combo box would offer more than Home and Work.
        registry->clearLimitData();
        EXPECT_TRUE(registry->addLimitFile(writeLimits({{"Home", 10}, {"Work", 40}})));
    }

    /// Flat limits in V/m.
    static QString writeLimits(const QList<QPair<QString, int>> &limits)
    {
        // Equal values at both ends of the single section make the limit flat from 1 Hz to 6 GHz,
        // so a rating depends on the level of the carrier and not on its frequency. The file name
        // is fixed: a second call replaces the contents, which TheViewFollowsTheLimitsFile relies
        // on.
        QString xml;
        for (const auto &[name, level] : limits) {
            xml += QString(R"(<limit name="%1" begin="1" end="6000000000" measureunit="9">
                <section beginFrequency="1" endFrequency="6000000000" beginValue="%2" endValue="%2"/></limit>)")
                       .arg(name, QString::number(level));
        }
        return writeFile("limits.xml", "<data>" + xml.toUtf8() + "</data>");
    }

    // Needs the registry to hold Home already, which the constructor sees to.
    void prepare(Scene &scene) override { scene.setLimitByName("Home"); }

    // Reads the rating from the evaluation rather than from the drawn bar, as a percentage of the
    // limit.
    static double current(const Scene &scene)
    {
        return scene.widget()->evaluation().percent(ZExposureEvaluation::Current);
    }

    /// 0 dBm at 950 MHz from an isotropic antenna are 6.890 V/m.
    void playCarrier() { device.playFinished({-90, -90, -90, 0, -90, -90, -90}); }

    ZDataManager *const registry = ZDataManager::instance();
};

} // namespace

TEST_F(LimitsPanel, ChangesOnlyTheBoundView)
{
    // Each row names a control, the value given to it or a click, the scene property to read and
    // the value expected there. Index 2 is Work because entry 0 stands for no limit and the names
    // follow it. The time frame is a whole number, so the slider at 7.5 gives 7.
    expectOnlyTheBoundViewToChange({
        {"comboBoxLimit", 2, [](auto &scene) { return scene.limitName() == "Work"; }, true},
        {"comboBoxLimit", 0, [](auto &scene) { return scene.limit() == nullptr; }, true},
        {"spinBoxTimeFrame", 45, &Scene::timeFrame, 45, Undoable},
        {"sliderTimeFrame", 7.5, &Scene::timeFrame, 7, Undoable},
        {"spinBoxNumMarker", 2, &Scene::peakCount, 2, Undoable},
        {"checkBoxCurrent", Click, &Scene::isEnabledCurrent, false, Undoable},
        {"checkBoxAverage", Click, &Scene::isEnabledAverage, false, Undoable},
        {"checkBoxMaximum", Click, &Scene::isEnabledMaximum, false, Undoable},
        {"checkBoxMaximumAverage", Click, &Scene::isEnabledMaximumAverage, false, Undoable},
        {"checkBoxMaximumAbsolute", Click, &Scene::isEnabledMaximumAbsolute, false, Undoable},
        {"spinBoxLinearScale", 1.05, &Scene::scale, 1.05, Undoable},
        {"sliderLinearScale", 1000, &Scene::scale, 1000, Undoable},
        {"checkBoxLogScaling", Click, &Scene::isLogarithmicScalingEnabled, true, Undoable},
        {"buttonAutoScale", Click, [](auto &scene) { return scene.scale() < 100; }, true},
        {"checkBoxEnableCountDown", Click, [](auto &scene) { return scene.countDown().isValid(); }, true},
        {"checkBoxValue1Axis", Click, [](auto &scene) { return visibleAxes(scene, Qt::AlignBottom); }, 0},
        {"checkBoxValue2Axis", Click, [](auto &scene) { return visibleAxes(scene, Qt::AlignLeft); }, 0},
    });
    expectALanguageChangeToChangeOnlyTexts();
    operate("buttonReset");
    // The reset must reach the bound view alone: its rating falls to 0 while the other view keeps
    // the one it had.
    EXPECT_EQ(current(*bound), 0);
    EXPECT_GT(current(*other), 0);

    // Under this language translated texts stand in brackets. The entry for no limit gets them,
    // while Home and Work are data from the limits file and must stay as written.
    const BracketLanguage language;
    EXPECT_EQ(offered("comboBoxLimit"), "[No limit selected] Home Work");
}

TEST_F(LimitsPanel, ShowsWhatARestoredSessionSet)
{
    const auto percentAxes = [](const Scene &scene) { return visibleAxes(scene, Qt::AlignBottom); };
    const auto nameAxes = [](const Scene &scene) { return visibleAxes(scene, Qt::AlignLeft); };
    // Each row sets one property on a scene, then names the getter and the value that must be
    // found after the restore. Switches are compared as 0 and 1, and a hidden axis as a count of 0
    // visible ones.
    expectARestoredSessionToShow({
        {"checkBoxValue1Axis", [](Scene &scene) { hideAxes(scene, Qt::AlignBottom); }, percentAxes, 0},
        {"checkBoxValue2Axis", [](Scene &scene) { hideAxes(scene, Qt::AlignLeft); }, nameAxes, 0},
        {"spinBoxTimeFrame", [](Scene &scene) { scene.setTimeFrame(45); }, &Scene::timeFrame, 45},
        {"spinBoxNumMarker", [](Scene &scene) { scene.setPeakCount(4); }, &Scene::peakCount, 4},
        {"checkBoxCurrent", [](Scene &scene) { scene.setEnableCurrent(false); }, &Scene::isEnabledCurrent, 0},
        {"checkBoxAverage", [](Scene &scene) { scene.setEnableAverage(false); }, &Scene::isEnabledAverage, 0},
        {"checkBoxMaximum", [](Scene &scene) { scene.setEnableMaximum(false); }, &Scene::isEnabledMaximum, 0},
        {"checkBoxMaximumAverage", [](Scene &scene) { scene.setEnableMaximumAverage(false); },
         &Scene::isEnabledMaximumAverage, 0},
        {"checkBoxMaximumAbsolute", [](Scene &scene) { scene.setEnableMaximumAbsolute(false); },
         &Scene::isEnabledMaximumAbsolute, 0},
        {"spinBoxLinearScale", [](Scene &scene) { scene.setScale(2.5); }, &Scene::scale, 2.5},
        {"checkBoxLogScaling", [](Scene &scene) { scene.setEnableLogarithmicScaling(true); },
         &Scene::isLogarithmicScalingEnabled, 1},
    });
}

TEST_F(LimitsPanel, TakesASessionWithoutItsSettingsAsBefore)
{
    // These values differ from the ones expected of bound below, so a setting that still slipped
    // through the shortened session would be noticed.
    other->setLimitByName("Work");
    hideAxes(*other, Qt::AlignLeft);
    other->setTimeFrame(45);
    other->setPeakCount(4);
    other->setEnableAverage(false);
    other->setEnableMaximumAbsolute(false);
    other->setEnableLogarithmicScaling(true);
    other->setScale(2.5);
    restoreASessionWithout(ZGraphicsScene::SessionClassName,
                           {"timeFrame", "peakCount", "enabledCurrent", "enabledAverage", "enabledMaximum",
                            "enabledMaximumAverage", "enabledMaximumAbsolute", "logarithmicScaling", "scale"});
    // The limit name and the hidden left axis are not among the removed keys, so they still come
    // across. The nine removed keys leave bound at a time frame of 360, one peak, five bars,
    // linear scaling and a scale of 100.
    EXPECT_EQ(bound->limitName(), "Work");
    EXPECT_EQ(visibleAxes(*bound, Qt::AlignLeft), 0);
    EXPECT_EQ(bound->timeFrame(), 360);
    EXPECT_EQ(bound->peakCount(), 1);
    EXPECT_EQ(bound->enabledBars(), 5);
    EXPECT_FALSE(bound->isLogarithmicScalingEnabled());
    EXPECT_EQ(bound->scale(), 100);
    EXPECT_EQ(valueOf("spinBoxTimeFrame"), 360);
    EXPECT_EQ(valueOf("spinBoxLinearScale"), 100);
    EXPECT_TRUE(isChecked("checkBoxAverage") && !isChecked("checkBoxLogScaling"));
}

TEST_F(LimitsPanel, ARestoredManualScaleStaysAndAnAutomaticOneFollowsTheBars)
{
    // The carrier rates 68.90 % against "Home", which an automatic scale rounds up to 70 %.
    const struct
    {
        bool automatic;
        double expected;
    } cases[] = {{false, 2.5}, {true, 70}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.automatic);
        openViews();
        other->setAutoAdjustLevel(c.automatic);
        other->setScale(2.5);
        // Bound starts in the opposite mode, so what it does after the carrier can only come from
        // the flag in the session.
        bound->setAutoAdjustLevel(!c.automatic);
        {
            // The inner block ends the life of the writing QSettings, whose destructor stores
            // pending changes, before a second object reads the file.
            QSettings session("session.ini", QSettings::IniFormat);
            other->saveSession(&session);
        }
        QSettings session("session.ini", QSettings::IniFormat);
        bound->restoreSession(&session);
        // Restoring alone does not rescale, not even in automatic mode; the next sweep does. The
        // automatic case then goes from 2.5 to 70, the manual one stays at 2.5, and neither leaves
        // an entry in the undo history.
        EXPECT_EQ(bound->scale(), 2.5);
        playCarrier();
        EXPECT_NEAR(current(*bound), 68.90, 0.01);
        EXPECT_EQ(bound->scale(), c.expected);
        EXPECT_EQ(valueOf("spinBoxLinearScale"), c.expected);
        EXPECT_EQ(history->count(), 0);
    }
}

TEST_F(LimitsPanel, BringsAHandEditedSessionIntoTheRangeItShows)
{
    // The lambdas capture nothing, so they convert to plain function pointers, and the casts bring
    // whole and fractional properties to one type. Numbers out of range go to the nearest bound,
    // such as 99999 to 3600 or 1e-300 to 0.01, whereas a scale that is negative or no number falls
    // back to 100.
    const struct
    {
        const char *key;
        const char *stored;
        double (*property)(const Scene &);
        const char *control;
        double expected;
    } cases[] = {
        {"timeFrame", "0", [](const Scene &s) { return double(s.timeFrame()); }, "spinBoxTimeFrame", 1},
        {"timeFrame", "-5", [](const Scene &s) { return double(s.timeFrame()); }, "spinBoxTimeFrame", 1},
        {"timeFrame", "99999", [](const Scene &s) { return double(s.timeFrame()); }, "spinBoxTimeFrame", 3600},
        {"peakCount", "999999", [](const Scene &s) { return double(s.peakCount()); }, "spinBoxNumMarker", 300},
        {"peakCount", "0", [](const Scene &s) { return double(s.peakCount()); }, "spinBoxNumMarker", 1},
        {"scale", "1e308", [](const Scene &s) { return s.scale(); }, "spinBoxLinearScale", 1000},
        {"scale", "1e-300", [](const Scene &s) { return s.scale(); }, "spinBoxLinearScale", 0.01},
        {"scale", "nan", [](const Scene &s) { return s.scale(); }, "spinBoxLinearScale", 100},
        {"scale", "-1", [](const Scene &s) { return s.scale(); }, "spinBoxLinearScale", 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        openViews();
        // Automatic scaling is off on both sides, so the scale checked is the stored one after
        // limiting and not one worked out from the bars.
        bound->setAutoAdjustLevel(false);
        {
            QSettings session("session.ini", QSettings::IniFormat);
            other->setAutoAdjustLevel(false);
            other->saveSession(&session);
            // Replaces one key after the scene has saved itself, so the rest of the session stays
            // as written. The value goes in as text, as it would in an INI file edited by hand.
            session.setValue(QString(ZGraphicsScene::SessionClassName) + "/1/" + c.key, QString(c.stored));
        }
        QSettings session("session.ini", QSettings::IniFormat);
        bound->restoreSession(&session);
        EXPECT_EQ(c.property(*bound), c.expected);
        EXPECT_EQ(valueOf(c.control), c.expected);
        EXPECT_EQ(history->count(), 0);
    }
}

TEST_F(LimitsPanel, ShowsTheSettingsOfItsView)
{
    // The view gets its settings before it becomes the target, so the panel has to read them while
    // binding and cannot rely on change signals.
    other->setLimitByName("Work");
    other->setPeakCount(7);
    other->setEnableAverage(false);
    other->setCountDown(QTime(1, 0));
    panel.setTarget(other.get());
    EXPECT_EQ(chosen("comboBoxLimit"), "Work");
    EXPECT_EQ(valueOf("spinBoxNumMarker"), 7);
    EXPECT_TRUE(isChecked("checkBoxEnableCountDown") && !isChecked("checkBoxAverage"));
    EXPECT_EQ(textOf("timeEditCountDown"), "01:00:00");
    // An empty result means that the field cannot be used: the time is locked as long as a
    // countdown is set.
    EXPECT_EQ(usable("timeEditCountDown"), "");
    EXPECT_EQ(history->count(), 0);

    // The change from 7 to 3 and its undo both happen while other is the target, and the box has
    // to follow the undo back to 7.
    operate("spinBoxNumMarker", 3);
    history->undo();
    EXPECT_EQ(valueOf("spinBoxNumMarker"), 7);

    // Switching back must show the values of bound and leave the countdown of other in place.
    panel.setTarget(bound.get());
    EXPECT_EQ(chosen("comboBoxLimit"), "Home");
    EXPECT_EQ(textOf("timeEditCountDown"), "00:00:00");
    EXPECT_EQ(usable("timeEditCountDown"), "timeEditCountDown");
    EXPECT_TRUE(other->countDown().isValid());
}

TEST_F(LimitsPanel, SliderStepsAddUpToTheNextRoundValue)
{
    // Single steps must add up instead of being lost when the shown value is rounded: twenty page
    // steps down end at the round value 340.
    for (int i = 0; i < 20; ++i)
        control<QSlider>("sliderTimeFrame")->triggerAction(QSlider::SliderPageStepSub);
    EXPECT_EQ(bound->timeFrame(), 340);
}

// What a box shows is what the view uses: two arrow clicks give three peaks at once, as the time frame beside it.
TEST_F(LimitsPanel, TheNumberOfPeaksAppliesAtTheClick)
{
    QWidget *box = child(&panel, "spinBoxNumMarker");
    showActive(&panel);
    box->setFocus();
    for (int click = 0; click < 2; ++click)
        QTest::keyClick(box, Qt::Key_Up);
    // The focus must still be in the box here, or the value might have been taken over on leaving
    // it rather than at the key press.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(bound->peakCount(), 3);
    EXPECT_EQ(other->peakCount(), 1);
}

TEST_F(LimitsPanel, CountsDownFromTheTimeEntered)
{
    // The time has to be entered before the box is ticked, because the field is locked from then
    // on.
    control<QTimeEdit>("timeEditCountDown")->setTime(QTime(0, 0, 1));
    operate("checkBoxEnableCountDown");
    EXPECT_EQ(bound->countDown(), QTime(0, 0, 1));
    EXPECT_EQ(usable("timeEditCountDown"), "");
    // The checks below hold only once the second has run out, so the test stops here if that does
    // not happen. A carrier played after the end is no longer rated, hence the 0.
    ASSERT_TRUE(eventually([this] { return textOf("timeEditCountDown") == "00:00:00"; }));
    playCarrier();
    EXPECT_EQ(current(*bound), 0);

    // Unticking ends the countdown: the same carrier is rated again and the time can be edited.
    operate("checkBoxEnableCountDown");
    playCarrier();
    EXPECT_GT(current(*bound), 0);
    EXPECT_EQ(usable("timeEditCountDown"), "timeEditCountDown");
}

TEST_F(LimitsPanel, TheViewFollowsTheLimitsFile)
{
    // Rewrites the limits file and waits until the combo box offers the new names, since the
    // reload happens on its own some time later. The carrier is played afterwards so that the
    // rating is made against the new limit. A failed ASSERT leaves only this lambda, not the test.
    const auto rewrite = [this](const QList<QPair<QString, int>> &limits, const QString &names) {
        writeLimits(limits);
        ASSERT_TRUE(eventually([&] { return offered("comboBoxLimit") == "No limit selected " + names; }));
        playCarrier();
    };
    playCarrier();
    EXPECT_NEAR(current(*bound), 68.90, 0.01);

    // Home keeps its name but doubles from 10 to 20 V/m, so the choice stays and the rating halves
    // to 34.45 %.
    rewrite({{"Garden", 5}, {"Home", 20}}, "Garden Home");
    EXPECT_EQ(chosen("comboBoxLimit"), "Home");
    EXPECT_NEAR(current(*bound), 34.45, 0.01);

    rewrite({{"Garden", 5}}, "Garden");
    EXPECT_EQ(chosen("comboBoxLimit"), "No limit selected");
    EXPECT_EQ(bound->limit(), nullptr);

    // The name outlives the gap: once Home is back in the file it is chosen again without the
    // user, now at 40 V/m, which gives 17.22 %.
    rewrite({{"Home", 40}}, "Home");
    EXPECT_EQ(chosen("comboBoxLimit"), "Home");
    EXPECT_NEAR(current(*bound), 17.22, 0.01);
}

TEST_F(LimitsPanel, TakesTheLimitAlongWhenItIsDestroyed)
{
    // The temporary panel is destroyed at the end of this statement, and the view must not keep a
    // limit beyond that.
    ZLimitsControlWidget().setTarget(other.get());
    EXPECT_EQ(other->limit(), nullptr);
}

TEST_F(LimitsPanel, OpensAnEditorForEachClickWhichGoesWhenClosed)
{
    // Collects the open editors afresh at each call from the application's top-level windows; the
    // cast gives null for windows of other types, which are dropped. The result is a copy, so
    // closing editors while looping over it does not disturb the loop.
    const auto editors = [] {
        QWidgetList windows = QApplication::topLevelWidgets();
        const auto isOther = [](QWidget *window) { return !qobject_cast<ZLimitEditorWindow *>(window); };
        windows.erase(std::remove_if(windows.begin(), windows.end(), isOther), windows.end());
        return windows;
    };
    operate("buttonExecuteLimitEditor");
    operate("buttonExecuteLimitEditor");
    EXPECT_EQ(editors().size(), 2);
    for (QWidget *editor : editors())
        EXPECT_TRUE(editor->isVisible() && editor->close());
    // Closing only posts the deletion. Deferred deletes are not carried out without a return to
    // the event loop, so they are delivered by hand before the windows are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editors().isEmpty());
}
