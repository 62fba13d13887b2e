/*
 * Operates the control panels of the daylog, histogram, waterfall, channel power and limits views
 * and checks that they steer the view they are bound to and no other. The fixture keeps two views,
 * "bound" under the control of the panel and "other" beside it, and setTarget moves the panel
 * between them. Much of the work lies in tables of a widget, an input, a getter and the expected
 * value, which the helpers of the fixture run through. Further tests restore a saved session,
 * whole or with entries taken out, and compare view and controls afterwards. bindingHistory tests
 * the binding itself, up to the destruction of the scene.
 */
#include "data/channels/zchannelinfomodel.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/daylog/zgraphicsdaylogwidget.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"
#include "gui/panels/views/zchannelpowercontrolwidget.h"
#include "gui/panels/views/zdaylogcontrolwidget.h"
#include "gui/panels/views/zhistogramcontrolwidget.h"
#include "gui/panels/views/zlimitscontrolwidget.h"
#include "gui/panels/views/zspectogramlevelcontrolwidget.h"
#include "gui/panels/views/zwaterfallcontrolwidget.h"
#include "tests/gui/panels/viewpanelfixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

using Daylog = ZGraphicsDaylogScene;
using Histogram = ZGraphicsHistogramScene;
using Waterfall = ZGraphicsWaterfallScene;
using ChannelPower = ZGraphicsChannelPowerScene;
using ChannelGraph = ZGraphicsChannelPowerWidget;

using DaylogPanel = ViewPanelFixture<ZDaylogControlWidget, Daylog>;
using HistogramPanel = ViewPanelFixture<ZHistogramControlWidget, Histogram>;
using WaterfallPanel = ViewPanelFixture<ZWaterfallControlWidget, Waterfall>;

// The names asked for with usable(), which returns those a user can operate, in this order. The
// expected strings in the tests are therefore subsets of this list in the same order.
const QByteArray LevelControls = "spinBoxReference spinBoxDynamic spinBoxNoise sliderScaling sliderUnit "
                                 "spinBoxCompression buttonAdjustLevel checkBoxAutoAdjust";

/// Both views show a provider with two channels.
class ChannelPowerPanel : public ViewPanelFixture<ZChannelPowerControlWidget, ChannelPower>
{
protected:
    // Builds the channel plan: a provider from 910 to 990 MHz with channels from 915 to 945 and
    // from 955 to 985 MHz. The channels lie inside their provider and the provider is added first,
    // because it is the parent of the two.
    ChannelPowerPanel()
    {
        ZChannelInfo *provider = addRange(&plan, ZChannelInfo::Provider, 910, 990);
        addRange(provider, ZChannelInfo::Channel, 915, 945);
        addRange(provider, ZChannelInfo::Channel, 955, 985);
    }

    // Appends a range, given in MHz, below the parent and returns it, so that the result can serve
    // as the parent of the next level. The node is handed to the parent and not deleted here.
    static ZChannelInfo *addRange(ZChannelInfo *parent, ZChannelInfo::RangeType type, int begin, int end)
    {
        auto *node = new ZChannelInfo(parent, type, {begin, ZFrequency::MHz}, {end, ZFrequency::MHz}, "Range", true);
        parent->appendChild(node);
        return node;
    }

    // Gives a view the shared plan and switches off both ways in which it would fit its levels to
    // the first sweeps. Otherwise a test could not tell a level changed by the panel from one that
    // the view changed by itself.
    void prepare(ChannelPower &scene) override
    {
        scene.widget()->setChannelInfo(&plan);
        // The levels stay as they were set.
        scene.setAutoAdjustOnce(false);
        scene.widget()->setLevelFitPending(false);
    }

    // Plays three sweeps, so that the holds and the average have more than one sweep to work on.
    void measure() override
    {
        for (int i = 0; i < 3; ++i)
            device.playFinished(nextLevels());
    }

    ZChannelInfo plan;
};

/// The channel power panel has all of the level controls.
using LevelPanel = ChannelPowerPanel;

// Puts a panel through a fixed series of targets and returns the answers as one line. Each step
// gives what setTarget answered, then "bound" if a target is held and "enabled" if the panel can
// be used. "yes bound enabled" thus means accepted, held and usable, and a bare "no" means refused
// with nothing held.
template <typename Panel, typename Scene>
QString bindingHistory()
{
    Panel panel;
    QObject stranger;
    auto scene = std::make_unique<Scene>();
    QStringList steps;
    const auto note = [&](const QString &step) {
        steps << step + (panel.target() ? " bound" : "") + (panel.isEnabled() ? " enabled" : "");
        // The hint to create a view has to appear exactly while the panel is disabled, so it is
        // checked at every step and for every panel type.
        EXPECT_EQ(panel.toolTip().startsWith("Create a "), !panel.isEnabled());
    };
    const auto offer = [&](QObject *object) { note(panel.setTarget(object) ? "yes" : "no"); };

    // canControl refuses a foreign object and null for every panel, even for those whose setTarget
    // answers "yes" to one of them below.
    EXPECT_FALSE(panel.canControl(&stranger) || panel.canControl(nullptr));
    // The stranger is offered twice, once with nothing bound and once after the scene, because
    // several panels treat the two cases differently: some keep their scene and others let it go.
    offer(&stranger);
    offer(scene.get());
    offer(&stranger);
    offer(nullptr);
    // Binds the scene once more, since the null before may have released it. Only a bound panel
    // can show that it notices the end of its scene.
    panel.setTarget(scene.get());
    scene.reset();
    note("gone");

    // Nothing may reach the destroyed scene.
    ZUndoCommand::undoStack()->clear();
    // A disabled widget ignores click(), so the panel is enabled by force to let every control
    // below really act.
    panel.setEnabled(true);
    for (QAbstractButton *button : panel.template findChildren<QAbstractButton *>()) {
        if (button->objectName() != "buttonExecuteLimitEditor")
            button->click();
    }
    for (QSlider *slider : panel.template findChildren<QSlider *>())
        slider->triggerAction(QSlider::SliderToMaximum);
    for (QComboBox *box : panel.template findChildren<QComboBox *>())
        box->setCurrentIndex(1);
    // No control may have recorded a change, because there is no view left to which an undo could
    // apply it. The stack was emptied beforehand so that older entries do not count.
    EXPECT_EQ(ZUndoCommand::undoStack()->count(), 0);
    return steps.join(", ");
}

} // namespace

TEST(ViewPanels, AnswerAStrangerTheirSceneAStrangerNullAndTheEndOfTheScene)
{
    // The second pair of brackets is needed because the macro would otherwise split its arguments
    // at the comma in the template list. Offered a stranger while bound, this panel answers yes
    // and keeps its scene, whereas the histogram and the waterfall let theirs go.
    EXPECT_EQ((bindingHistory<ZDaylogControlWidget, Daylog>()), "no, yes bound enabled, yes bound enabled, no, gone");
    EXPECT_EQ((bindingHistory<ZHistogramControlWidget, Histogram>()), "no, yes bound enabled, no, no, gone");
    EXPECT_EQ((bindingHistory<ZWaterfallControlWidget, Waterfall>()), "no, yes bound enabled, no, no, gone");
    // This panel refuses the stranger but stays bound, and only null releases it, with a yes. The
    // channel power panel below is the one that stays enabled without any target.
    EXPECT_EQ((bindingHistory<ZLimitsControlWidget, ZGraphicsLimitScene>()),
              "no, yes bound enabled, no bound enabled, yes, gone");
    EXPECT_EQ((bindingHistory<ZChannelPowerControlWidget, ChannelPower>()),
              "no enabled, yes bound enabled, yes bound enabled, no enabled, gone enabled");
}

TEST_F(LevelPanel, ChangesOnlyTheBoundViewUndoably)
{
    // Each row names a control, its input, the getter and the value expected in the bound view.
    // The slider position -135 arrives as -140. Fitting the levels has no fixed result, so its row
    // only asks whether the dynamic is still 100 and expects that it is not.
    expectOnlyTheBoundViewToChange({
        {"spinBoxReference", -80, &ChannelPower::reference, -80, Undoable},
        {"sliderReference", -135, &ChannelPower::reference, -140, Undoable},
        {"spinBoxDynamic", 150, &ChannelPower::dynamic, 150, Undoable},
        {"sliderDynamic", 200, &ChannelPower::dynamic, 200, Undoable},
        {"checkBoxAutoAdjust", Click, &ChannelPower::isAutoAdjustLevel, true, Undoable},
        {"buttonAdjustLevel", Click, [](auto &scene) { return scene.dynamic() == 100; }, false, Undoable},
    });
    // After the table the controls show the initial levels again and not those of the fit, so they
    // follow the view when its levels go back.
    EXPECT_EQ(valueOf("spinBoxDynamic"), 100);
    EXPECT_EQ(valueOf("sliderReference"), -100);

    // Rounding would take the last position of this slider to 92 dBm.
    control<QSlider>("sliderNoise")->triggerAction(QSlider::SliderToMaximum);
    // The largest position has to stay reachable and stay inside the range: view and spin box both
    // end at 90 and not at the rounded 92.
    EXPECT_EQ(bound->noise(), 90);
    EXPECT_EQ(valueOf("spinBoxNoise"), 90);
}

// The unit of the view decides which rows can be used: dBμV offers reference, dynamic and noise,
// V/m offers a scaling and a prefix instead. A change of language must neither undo that choice
// nor leave an old unit behind the numbers.
TEST_F(LevelPanel, OffersTheRowsOfTheUnitInAnyLanguage)
{
    bound->setMeasureUnitById(ZUnit::DbMicroVolt);
    EXPECT_EQ(usable(LevelControls),
              "spinBoxReference spinBoxDynamic spinBoxNoise buttonAdjustLevel checkBoxAutoAdjust");
    sendLanguageChange(&panel);
    // The reference of -100 dBm goes over into the new unit; 0 dBm are 107 dB above a microvolt.
    EXPECT_EQ(textOf("spinBoxReference"), "7 dBμV");
    EXPECT_TRUE(textOf("spinBoxNoise").endsWith(" dBμV"));

    bound->setMeasureUnitById(ZUnit::VoltPerMetre);
    EXPECT_EQ(usable(LevelControls), "sliderScaling sliderUnit buttonAdjustLevel checkBoxAutoAdjust");
    // In a linear unit the scale begins at zero, so this one slider sets the reference to 0 and
    // the dynamic to 300. That makes two entries in the history, while the choice of the prefix
    // makes none.
    operate("sliderScaling", 300);
    operate("sliderUnit", 13);
    EXPECT_EQ(bound->reference(), 0);
    EXPECT_EQ(bound->dynamic(), 300);
    // The position of the slider is an index into the table of prefixes, and the view points to
    // the entry itself, hence the comparison of addresses.
    EXPECT_EQ(bound->unitScaling(), &EMSI_TABLE_UNIT[13]);
    EXPECT_EQ(historyTexts(), QStringList({"Adjust Reference Level", "Adjust Dynamic"}));
    bound->setDynamic(0.25);
    sendLanguageChange(&panel);
    // Number and prefix are two labels read as one: 0.25 from the dynamic and "milli" from the
    // entry chosen above.
    EXPECT_EQ(textOf("labelScaling") + textOf("labelUnit"), "0.25milli");

    // One view's prefix must not stand beside another's number.
    other->setMeasureUnitById(ZUnit::VoltPerMetre);
    other->setDynamic(100);
    panel.setTarget(other.get());
    EXPECT_EQ(textOf("labelScaling") + textOf("labelUnit"), "100");
    other->setUnitScaleById(7);
    EXPECT_EQ(textOf("labelUnit"), "kilo");
    EXPECT_EQ(valueOf("sliderUnit"), 7);
    // Changing the prefix of the other view, whether by the view or through the panel, leaves the
    // choice of the first one as it was.
    EXPECT_EQ(bound->unitScaleId(), 13);
}

// The features given here do not include switching by unit. The rows then stay as they are when
// the view changes to V/m, and only the explicit call exchanges the dynamic for the scaling. The
// compression row is there in both states.
TEST_F(LevelPanel, KeepsItsRowsWithoutControlSwitching)
{
    auto *level = control<ZSpectogramLevelControlWidget>("levelControls");
    level->setFeatures(ZSpectogramLevelControlWidget::DynamicRow | ZSpectogramLevelControlWidget::CompressionRow);
    level->setSpectrogram(bound.get());
    bound->setMeasureUnitById(ZUnit::VoltPerMetre);
    EXPECT_EQ(usable(LevelControls), "spinBoxDynamic spinBoxCompression");
    level->switchToUnitScaling();
    EXPECT_EQ(usable(LevelControls), "sliderScaling sliderUnit spinBoxCompression");
}

TEST_F(DaylogPanel, ChangesOnlyTheBoundView)
{
    // The position in the list of spans stands for a number of seconds: entry 1 is 360 s and entry
    // 11 is 86 400 s, a whole day. Rows without the last mark are not expected to be undoable.
    expectOnlyTheBoundViewToChange({
        {"timespan", 1, &Daylog::seconds, 360},
        {"timespan", 11, &Daylog::seconds, 86'400},
        {"checkFilled", Click, &Daylog::filledGraph, false},
        {"checkBoxTimeAxis", Click, horizontalAxes, 0},
        {"checkBoxValueAxis", Click, verticalAxes, 0},
        {"spinBoxDynamic", 150, &Daylog::dynamic, 150, Undoable},
    });
    // The last views are new, and the box shows their axis again.
    operate("checkBoxValueAxis");
    EXPECT_EQ(verticalAxes(*bound), 0);
    operate("checkBoxValueAxis");
    EXPECT_EQ(verticalAxes(*bound), 1);
    // Clears the collected points of the bound view. The other view received the same sweeps and
    // has to keep its own.
    operate("buttonReset");
    EXPECT_TRUE(bound->daylogWidget()->dataPoints().isEmpty());
    EXPECT_FALSE(other->daylogWidget()->dataPoints().isEmpty());

    expectALanguageChangeToChangeOnlyTexts();
    // Setting the texts of the list anew could select another entry and so change the span; one
    // hour has to remain.
    EXPECT_EQ(bound->seconds(), 3600);
}

TEST_F(DaylogPanel, ShowsWhatARestoredSessionSet)
{
    // Each row has a control, a change made to the view before saving, the getter to compare and
    // the value the control has to show. For a list that value is the position of the entry, so 21
    // 600 seconds are expected as 7.
    expectARestoredSessionToShow({
        {"checkBoxTimeAxis", hideHorizontalAxes, horizontalAxes, 0},
        {"checkBoxValueAxis", hideVerticalAxes, verticalAxes, 0},
        // The entry "6 Hours".
        {"timespan", [](Daylog &scene) { scene.setSeconds(21'600); }, &Daylog::seconds, 7},
        {"checkFilled", [](Daylog &scene) { scene.setFilledGraph(false); }, &Daylog::filledGraph, 0},
    });
}

// Takes two entries out of the saved session. What is still in it is restored, as the hidden axis
// shows, and the rest has to fall back to one hour and a filled graph instead of zero or false.
TEST_F(DaylogPanel, TakesASessionWithoutSpanAndShadingAsBefore)
{
    other->setSeconds(21'600);
    other->setFilledGraph(false);
    hideVerticalAxes(*other);
    restoreASessionWithout("ZGraphicsDaylogWidget", {"seconds", "filledGraph"});
    EXPECT_EQ(verticalAxes(*bound), 0);
    EXPECT_EQ(bound->seconds(), 3600);
    EXPECT_TRUE(bound->filledGraph());
    EXPECT_EQ(chosen("timespan"), "1 Hour");
    EXPECT_TRUE(isChecked("checkFilled"));
}

// A view may have a span that no entry matches exactly, such as 3659 s or 120 s. The list then
// shows a neighbouring entry, and selecting it must not write the value of that entry back into
// the view.
TEST_F(DaylogPanel, ShowsTheSpanOfItsViewWithoutChangingIt)
{
    const QPair<int, QString> cases[] = {
        {3659, "1 Hour"}, {120, "1 Minute"}, {720, "12 Minuten"}, {57'600, "16 Hours"}};
    for (const auto &[seconds, entry] : cases) {
        other->setSeconds(seconds);
        panel.setTarget(other.get());
        EXPECT_EQ(chosen("timespan"), entry);
        EXPECT_EQ(other->seconds(), seconds);
    }
    // The bound view at the start was left by the first setTarget and must not receive any of the
    // spans.
    EXPECT_EQ(bound->seconds(), 3600);
}

TEST_F(HistogramPanel, ChangesOnlyTheBoundView)
{
    // Spin box and slider of a quantity are tested with different values, so neither passes on the
    // strength of the other. The resolution differs between control and view: position 3 is the
    // entry "10%" and means a factor of 10.
    expectOnlyTheBoundViewToChange({
        {"spinBoxRaise", 900, &Histogram::raise, 900},
        {"sliderRaise", 10, &Histogram::raise, 10},
        {"spinBoxDrain", 400, &Histogram::drain, 400},
        {"sliderDrain", 0, &Histogram::drain, 0},
        {"spinBoxBufferSize", 900, &Histogram::bufferSize, 900},
        {"sliderBufferSize", 2000, &Histogram::bufferSize, 2000},
        {"spinBoxGaussRadius", 3, &Histogram::gaussRadius, 3},
        {"sliderGaussRadius", 5, &Histogram::gaussRadius, 5},
        {"comboBoxResolution", 3, &Histogram::resolution, 10},
        {"radioButtonLineMode", Click, &Histogram::displayMode, ZGraphicsHistogramWidget::LinesMode},
        {"radioButtonFilledMode", Click, &Histogram::displayMode, ZGraphicsHistogramWidget::FilledMode},
        {"radioButtonFreqLog10", Click, &Histogram::isFrequencyScalingLogarithmic, true},
        {"checkBoxFreqAxis", Click, horizontalAxes, 0},
        {"checkBoxValueAxis", Click, verticalAxes, 0},
        {"spinBoxNoise", -50, &Histogram::noise, -50, Undoable},
    });
    // Checked outside the table: the bound view takes 20 and the other keeps its initial 3.
    operate("spinBoxFadingTime", 20);
    EXPECT_EQ(bound->fadeoutMaxtime(), 20);
    EXPECT_EQ(other->fadeoutMaxtime(), 3);
    expectALanguageChangeToChangeOnlyTexts();

    // Takes a picture before the reset, because an empty histogram shows only as a difference in
    // what is drawn.
    const QImage filled = frame(*bound);
    operate("buttonReset");
    EXPECT_TRUE(frame(*bound) != filled);
}

TEST_F(HistogramPanel, FollowsItsViewAndEndsTheBlurForAFinerGrid)
{
    EXPECT_EQ(offered("comboBoxResolution"), "100% 50% 25% 10%");
    // Everything is set on the other view before the panel is bound to it, so the controls have to
    // read the state on binding and cannot rely on being told of changes.
    other->setResolution(4);
    other->setGaussRadius(3);
    other->setDisplayMode(ZGraphicsHistogramWidget::FilledMode);
    other->setFrequencyScalingLogarithmic(true);
    panel.setTarget(other.get());
    EXPECT_EQ(chosen("comboBoxResolution"), "25%");
    EXPECT_EQ(valueOf("sliderGaussRadius"), 3);
    EXPECT_TRUE(isChecked("radioButtonFilledMode") && isChecked("radioButtonFreqLog10"));
    EXPECT_EQ(bound->displayMode(), ZGraphicsHistogramWidget::PointsMode);
    EXPECT_FALSE(bound->isFrequencyScalingLogarithmic());

    // From a factor of 4 to 10 the grid becomes coarser and the blur radius stays at 3. From 10 to
    // 2 it becomes finer, and the radius goes down to 1.
    choose("comboBoxResolution", "10%");
    EXPECT_EQ(other->gaussRadius(), 3);
    choose("comboBoxResolution", "50%");
    EXPECT_EQ(other->gaussRadius(), 1);
    EXPECT_EQ(other->resolution(), 2);

    // An arrow key checks a radio button without pressing it.
    control("radioButtonFilledMode")->setFocus();
    QTest::keyClick(control("radioButtonFilledMode"), Qt::Key_Left);
    // Leaving this button with the arrow key gives the mode of its neighbour, so the panel must
    // react to the change of the checked state and not only to a click.
    EXPECT_EQ(other->displayMode(), ZGraphicsHistogramWidget::LinesMode);
    operate("radioButtonFreqLinear");
    EXPECT_FALSE(other->isFrequencyScalingLogarithmic());
}

TEST_F(HistogramPanel, ShowsWhatARestoredSessionSet)
{
    // The row of a radio button has one more name, the button that stands for the initial mode.
    // Every value differs from that of a new view, for example 7 against 3 for the fading time, so
    // a value that was not restored is noticed.
    expectARestoredSessionToShow({
        {"spinBoxBufferSize", [](Histogram &scene) { scene.setBufferSize(47); }, &Histogram::bufferSize, 47},
        {"spinBoxRaise", [](Histogram &scene) { scene.setRaise(900); }, &Histogram::raise, 900},
        {"spinBoxDrain", [](Histogram &scene) { scene.setDrain(400); }, &Histogram::drain, 400},
        {"spinBoxGaussRadius", [](Histogram &scene) { scene.setGaussRadius(4); }, &Histogram::gaussRadius, 4},
        {"radioButtonFilledMode", [](Histogram &scene) { scene.setDisplayMode(ZGraphicsHistogramWidget::FilledMode); },
         &Histogram::displayMode, 1, "radioButtonPointMode"},
        {"checkBoxFreqAxis", hideHorizontalAxes, horizontalAxes, 0},
        {"checkBoxValueAxis", hideVerticalAxes, verticalAxes, 0},
        // The entry "10%".
        {"comboBoxResolution", [](Histogram &scene) { scene.setResolution(10); }, &Histogram::resolution, 3},
        {"spinBoxFadingTime", [](Histogram &scene) { scene.setFadeoutMaxtime(7); }, &Histogram::fadeoutMaxtime, 7},
    });
}

TEST_F(HistogramPanel, TakesASessionWithoutResolutionAndFadingAsBefore)
{
    other->setRaise(900);
    other->setResolution(10);
    other->setFadeoutMaxtime(7);
    // The raise stays in the session and comes back as 900, which shows that the session was read.
    // The two values taken out end at a factor of 2, shown as "50%", and a fading time of 3.
    restoreASessionWithout("ZGraphicsHistogramWidget", {"resolutionFactor", "fadeoutMaxtime"});
    EXPECT_EQ(bound->raise(), 900);
    EXPECT_EQ(bound->resolution(), 2);
    EXPECT_EQ(bound->fadeoutMaxtime(), 3);
    EXPECT_EQ(chosen("comboBoxResolution"), "50%");
    EXPECT_EQ(valueOf("spinBoxFadingTime"), 3);
}

TEST_F(WaterfallPanel, ShowsWhatARestoredSessionSet)
{
    // These two values belong to the waterfall inside the scene, so the tables need a function
    // where a member of the scene would do for the others.
    const auto lines = [](const Waterfall &scene) { return scene.waterfall()->maxDisplayLines(); };
    const auto cache = [](const Waterfall &scene) { return scene.waterfall()->cacheSize(); };
    // Time runs down the waterfall, so here the time axis counts among the vertical axes, while in
    // the daylog it is a horizontal one.
    expectARestoredSessionToShow({
        {"spinBoxGaussRadius", [](Waterfall &scene) { scene.setGaussRadius(12); }, &Waterfall::gaussRadius, 12},
        {"checkBoxFreqAxis", hideHorizontalAxes, horizontalAxes, 0},
        {"checkBoxTimeAxis", hideVerticalAxes, verticalAxes, 0},
        {"spinBoxLineCount", [](Waterfall &scene) { scene.waterfall()->setMaxDisplayLines(250); }, lines, 250},
        {"editCacheSize", [](Waterfall &scene) { scene.waterfall()->setCacheSize(300); }, cache, 300},
    });
}

TEST_F(WaterfallPanel, TakesASessionWithoutLineCountAndCacheSizeAsBefore)
{
    other->setGaussRadius(12);
    other->waterfall()->setCacheSize(300);
    other->waterfall()->setMaxDisplayLines(250);
    // Without the two entries the view has to take 1000 lines of cache and 100 displayed lines,
    // and the controls have to agree with that. The radius of 12 is still in the session and is
    // restored.
    restoreASessionWithout("ZGraphicsWaterfallWidget", {"cacheSize", "maxDisplayLines"});
    EXPECT_EQ(bound->gaussRadius(), 12);
    EXPECT_EQ(bound->waterfall()->cacheSize(), 1000);
    EXPECT_EQ(bound->waterfall()->maxDisplayLines(), 100);
    EXPECT_EQ(valueOf("editCacheSize"), 1000);
    EXPECT_EQ(valueOf("spinBoxLineCount"), 100);
}

TEST_F(WaterfallPanel, ChangesOnlyTheBoundView)
{
    const auto lines = [](const Waterfall &scene) { return scene.waterfall()->maxDisplayLines(); };
    expectOnlyTheBoundViewToChange({
        {"spinBoxGaussRadius", 12, &Waterfall::gaussRadius, 12},
        {"sliderGaussRadius", 30, &Waterfall::gaussRadius, 30},
        {"spinBoxLineCount", 20, lines, 20},
        {"sliderLineCount", 10, lines, 10},
        {"radioButtonFreqLog10", Click, &Waterfall::isFrequencyScalingLogarithmic, true},
        {"checkBoxFreqAxis", Click, horizontalAxes, 0},
        {"checkBoxTimeAxis", Click, verticalAxes, 0},
        {"sliderNoise", -48, &Waterfall::noise, -50, Undoable},
    });
    // This panel has no automatic adjustment and no rows for a linear unit, so the answer is
    // shorter than for the channel power panel.
    EXPECT_EQ(usable(LevelControls), "spinBoxReference spinBoxDynamic spinBoxNoise buttonAdjustLevel");
    expectALanguageChangeToChangeOnlyTexts();
}

// Resizing the cache can discard lines, so a number that is still being typed must not be applied:
// on the way to 500 the field reads 5 and 50. Lines displayed and lines cached are also bound
// together.
TEST_F(WaterfallPanel, ShowsTheCacheAndResizesItOnlyAfterTheLastDigit)
{
    const auto *bar = control<QProgressBar>("cacheFillStatus");
    const auto fill = [bar] { return QString("%1/%2").arg(bar->value()).arg(bar->maximum()); };
    measure();
    EXPECT_EQ(fill(), "4/1000");

    // Types 500 digit by digit without finishing the entry. The cache stays at 1000 until Return
    // is pressed, and the four lines in it survive the change.
    typeInto(control("editCacheSize"), "50", Qt::Key_0);
    EXPECT_EQ(bound->waterfall()->cacheSize(), 1000);
    QTest::keyClick(control("editCacheSize"), Qt::Key_Return);
    EXPECT_EQ(fill(), "4/500");
    operate("sliderLineCount", 800);
    // No more lines can be displayed than are cached, so 800 ends at 500 in both controls.
    EXPECT_EQ(valueOf("sliderLineCount"), 500);
    EXPECT_EQ(valueOf("spinBoxLineCount"), 500);

    // An entry of 0 becomes a cache of one line, so the bar never gets an empty range and the next
    // sweeps still leave their last line.
    operate("editCacheSize", 0);
    measure();
    EXPECT_EQ(fill(), "1/1");
    operate("resetButton");
    EXPECT_EQ(fill(), "0/1");
    panel.setTarget(other.get());
    // The other view has been collecting all along, four lines from each of the two calls of
    // measure(), and was spared the reset and the new size.
    EXPECT_EQ(fill(), "8/1000");
    EXPECT_EQ(valueOf("editCacheSize"), 1000);
}

TEST_F(WaterfallPanel, ShowsHowManyLinesOfThePresentSweepsFit)
{
    // A line of 11 points is estimated at 1024 + 11 * 56 + 2 * 500 * 4 = 5 640 bytes, so 185 fit into a mebibyte.
    const auto *bar = control<QProgressBar>("cacheFillStatus");
    const auto fill = [bar] { return QString("%1/%2").arg(bar->value()).arg(bar->maximum()); };
    // The limit is set before any sweep arrives. How many lines fit is known only from the size of
    // a real line, so the bar can show 185 only after measure().
    bound->waterfall()->setCacheMemoryLimit(1024 * 1024);
    measure();
    EXPECT_EQ(fill(), "4/185");
    const QString fit = "185 lines of the present sweeps fit into the cache (1 MiB at most).";
    EXPECT_EQ(bar->toolTip(), fit);
    EXPECT_EQ(control("editCacheSize")->toolTip(), fit);

    // The smaller of the two bounds counts: 100 lines wanted against 185 that fit. The text
    // follows the result and not the memory limit alone.
    operate("editCacheSize", 100);
    EXPECT_EQ(fill(), "4/100");
    EXPECT_EQ(bar->toolTip(), "100 lines of the present sweeps fit into the cache (1 MiB at most).");
}

TEST_F(ChannelPowerPanel, ChangesOnlyTheBoundView)
{
    // Makes a getter for one trace, so that the rows below need only its number. Each trace has
    // two independent switches, one for its bars and one for its line.
    const auto bars = [](int id) { return [id](auto &scene) { return scene.widget()->isTraceEnabled(id); }; };
    const auto line = [](int id) { return [id](auto &scene) { return scene.widget()->isTraceLineEnabled(id); }; };
    // Turned into a number so that the mode can be compared with the plain values of the table.
    const auto mode = [](auto &scene) { return int(scene.widget()->mode()); };
    const auto type = [](auto &scene) { return int(scene.widget()->currentChannelType()); };
    // A click reverses the present state, so the expected values also tell the initial ones: the
    // bars of maximum and average are on, those of current and minimum off, and all lines are off.
    expectOnlyTheBoundViewToChange({
        {"radioDisplayChannels", Click, type, ZChannelInfo::ExpandedChannel},
        {"checkTraceMax", Click, bars(ZTrace::Maximum), false},
        {"checkTraceCurrent", Click, bars(ZTrace::Current), true},
        {"checkTraceAverage", Click, bars(ZTrace::Average), false},
        {"checkTraceMin", Click, bars(ZTrace::Minimum), true},
        {"checkBackgroundMax", Click, line(ZTrace::Maximum), true},
        {"checkBackgroundCurrent", Click, line(ZTrace::Current), true},
        {"checkBackgroundAverage", Click, line(ZTrace::Average), true},
        {"checkBackgroundMin", Click, line(ZTrace::Minimum), true},
        {"radioModeAverage", Click, mode, ChannelGraph::SimpleAverage},
        {"radioModeWeighted", Click, mode, ChannelGraph::WeightedAverage},
        {"radioModeAgilent", Click, mode, ChannelGraph::ChannelPower},
        {"checkBoxFreqAxis", Click, horizontalAxes, 0},
        {"checkBoxValueAxis", Click, verticalAxes, 0},
    });
    EXPECT_FALSE(control<QLabel>("label")->pixmap(Qt::ReturnByValue).isNull());
    expectALanguageChangeToChangeOnlyTexts();
}

TEST_F(ChannelPowerPanel, ShowsWhatARestoredSessionSet)
{
    const auto bars = [](int id) { return [id](auto &scene) { return scene.widget()->isTraceEnabled(id); }; };
    const auto line = [](int id) { return [id](auto &scene) { return scene.widget()->isTraceLineEnabled(id); }; };
    const auto mode = [](auto &scene) { return int(scene.widget()->mode()); };
    const auto type = [](auto &scene) { return int(scene.widget()->currentChannelType()); };
    // Bars and line of a trace can only be set together, so each row states both although it
    // checks one. The values are copied, because the returned function runs after this one has
    // ended.
    const auto switchTrace = [](int id, bool barsEnabled, bool lineEnabled) {
        return [=](ChannelPower &scene) { scene.widget()->setTraceEnabled(id, barsEnabled, lineEnabled); };
    };
    expectARestoredSessionToShow({
        {"checkBoxFreqAxis", hideHorizontalAxes, horizontalAxes, 0},
        {"checkBoxValueAxis", hideVerticalAxes, verticalAxes, 0},
        {"radioDisplayChannels",
         [](ChannelPower &scene) { scene.widget()->selectChannelType(ZChannelInfo::ExpandedChannel); }, type, 1,
         "radioDisplayProviders"},
        {"checkTraceMax", switchTrace(ZTrace::Maximum, false, false), bars(ZTrace::Maximum), 0},
        {"checkTraceCurrent", switchTrace(ZTrace::Current, true, false), bars(ZTrace::Current), 1},
        {"checkBackgroundAverage", switchTrace(ZTrace::Average, true, true), line(ZTrace::Average), 1},
        {"checkBackgroundMin", switchTrace(ZTrace::Minimum, false, true), line(ZTrace::Minimum), 1},
        {"radioModeWeighted", [](ChannelPower &scene) { scene.widget()->setMode(ChannelGraph::WeightedAverage); }, mode,
         1, "radioModePeaks"},
    });
}

TEST_F(ChannelPowerPanel, TakesASessionWithoutChannelTypeTracesAndModeAsBefore)
{
    hideVerticalAxes(*other);
    other->widget()->selectChannelType(ZChannelInfo::ExpandedChannel);
    other->widget()->setTraceEnabled(ZTrace::Current, true, true);
    other->widget()->setMode(ChannelGraph::ChannelPower);
    // Taking out three entries leaves the axes in the session, and the hidden one is restored. The
    // rest comes up as in a new view: providers, peaks, and bars for maximum and average only.
    restoreASessionWithout("ZGraphicsChannelPowerWidget", {"channelTypeId", "traceSwitches", "modeId"});
    const ChannelGraph *graph = bound->widget();
    EXPECT_EQ(verticalAxes(*bound), 0);
    EXPECT_EQ(graph->currentChannelType(), ZChannelInfo::Provider);
    EXPECT_EQ(graph->mode(), ChannelGraph::AbsolutePeaks);
    EXPECT_FALSE(graph->isTraceEnabled(ZTrace::Current) || graph->isTraceLineEnabled(ZTrace::Current));
    EXPECT_TRUE(graph->isTraceEnabled(ZTrace::Maximum) && graph->isTraceEnabled(ZTrace::Average));
    EXPECT_TRUE(isChecked("radioDisplayProviders") && isChecked("radioModePeaks"));
    EXPECT_FALSE(isChecked("checkTraceCurrent") || isChecked("checkBackgroundCurrent"));
}

// Each pass sends an outlier in the middle point, then a level sweep, and resets one trace. Only a
// trace that really started again can read -50 there; without the reset the maximum, for example,
// would stay at -10.
TEST_F(ChannelPowerPanel, RestartsOnlyTheTraceOfTheButtonsRow)
{
    const struct
    {
        const char *button;
        int trace;
        double extreme;
    } cases[] = {
        {"buttonResetMax", ZTrace::Maximum, -10},
        {"buttonResetMin", ZTrace::Minimum, -90},
        {"buttonResetAverage", ZTrace::Average, -20},
    };
    for (const auto &c : cases) {
        device.playFinished({-50, c.extreme, -50});
        device.playFinished({-50, -50, -50});
        operate(c.button);
        device.playFinished({-50, -50, -50});
        // Asks repeatedly until the value is reached, since the trace need not be up to date the
        // moment the sweep has been played.
        EXPECT_TRUE(eventually([&] { return qFuzzyCompare(levelsOf(processor.trace(c.trace)).value(1), -50); }))
            << c.button;
    }
    // The maximum was reset in the first pass and has since seen -50, -90 and -20, so it must read
    // -20. Had one of the later buttons restarted it as well, the -20 would be gone.
    EXPECT_EQ(levelsOf(processor.trace(ZTrace::Maximum)).value(1), -20);
}

TEST_F(ChannelPowerPanel, FollowsItsViewAndTheRegistry)
{
    other->widget()->setMode(ChannelGraph::WeightedAverage);
    other->widget()->setTraceEnabled(ZTrace::Maximum, false, true);
    panel.setTarget(other.get());
    // The controls read all three states from the new target on binding. They must not write the
    // old ones into it, nor its states into the view left behind.
    EXPECT_TRUE(isChecked("radioModeWeighted") && isChecked("checkBackgroundMax") && !isChecked("checkTraceMax"));
    EXPECT_EQ(bound->widget()->mode(), ChannelGraph::AbsolutePeaks);

    ZChannelInfo withoutProviders;
    addRange(&withoutProviders, ZChannelInfo::Channel, 915, 945);
    // This plan has a channel at its top level and no provider. Showing providers would leave the
    // view empty, so the choice moves to the channels.
    other->widget()->setChannelInfo(&withoutProviders);
    EXPECT_TRUE(isChecked("radioDisplayChannels"));

    ZDataManager::instance()->createChannelInfoFromProfiles();
    // A persistent index follows its row in the model and becomes invalid when the row is removed,
    // so it shows later that the model has noticed the clearing.
    const QPersistentModelIndex plans = panel.findChild<ZChannelInfoModel *>()->index(0, 0);
    // Without a row to begin with, the check after the clearing would pass for no reason.
    ASSERT_TRUE(plans.isValid());
    ZDataManager::instance()->clearChannelInfoData();
    EXPECT_FALSE(plans.isValid());
    // Clearing the registry takes the plan away from the view under the control of the panel. The
    // first view is no longer its target and keeps the plan of the fixture.
    EXPECT_EQ(other->widget()->channelInfo(), nullptr);
    EXPECT_NE(bound->widget()->channelInfo(), nullptr);
}
