/*
 * Checks that the widget's list of traces, the rows of its legend, the signals about added and
 * removed traces and the drawn lines stay in step. Traces come from several sides: built-in ones
 * with the processor, one for each trigger, and limits and references that are added to the
 * widget. The tests then take away a trace, a view, a trigger, a device or the processor and look
 * for leftovers. Built-in rows come first in the legend, so many checks skip them by position.
 */
#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "tests/graphics/views/spectrum/spectrumview.h"

#include <QAction>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using SpectrumTraceSet = SpectrumTest;
using Widget = ZGraphicsSpectrumWidget;

namespace {

// The order matters: a row number is used to click a check box, and the length of the list marks
// where added traces begin.
const QStringList StandardRows = {"Clear Write", "Max Hold", "Dyn. Max Hold", "Average", "Min Hold", "Shadow"};
// These rows follow the standard ones, and only while three axes are measured.
const QStringList AxisRows = {"NF 3D X-Axis", "NF 3D Y-Axis", "NF 3D Z-Axis"};

// Clicks where a user would. The row's rectangle is mapped from the list through its proxy into
// the scene and from there into the view, and 8 pixels from the left edge hits the box. The view
// has to be shown and the row has to exist.
void clickCheckBox(QGraphicsView &view, const Widget &widget, int row)
{
    const QListWidget *legend = widget.traceLegendWidget();
    const QRect item = legend->visualItemRect(legend->item(row));
    const QPointF box = legend->graphicsProxyWidget()->mapToScene(item.left() + 8, item.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(box));
}

} // namespace

TEST_F(SpectrumTraceSet, MaxHoldIsTickedWithTheMouseAndRestartedFromTheMenu)
{
    QGraphicsView view(&scene);
    view.resize(920, 520);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    scene.setSettingsOverlayVisible(false);
    // Limits the colour search to the right half, which holds the peak at 70 and keeps clear of
    // the legend.
    const QRectF besideLegend(plotPoint(0.5, 1), plotPoint(1, 0));

    device.playFinished(sweepWith({{70, -10}}));
    device.playFinished(sweepWith({{70, -30}}));
    // Max Hold starts from the sweep on display, -30, and not from the -10 that came before it was
    // ticked.
    clickCheckBox(view, widget, 1);
    EXPECT_EQ(widget.processorTraceMask(), 0b11U);

    // Both sweeps are lower than the held -30, so the line has to stay at 0.7 of the height.
    device.playFinished(sweepWith({{70, -50}}));
    device.playFinished(sweepWith({{70, -70}}));
    EXPECT_NEAR(find(render(), Qt::magenta, besideLegend).top(), plotPoint(0, 0.7).y(), 2);

    const QList<QAction *> actions = scene.contextMenu()->actions();
    const auto reset =
        std::find_if(actions.begin(), actions.end(), [](auto *a) { return a->text() == "Reset all traces"; });
    ASSERT_NE(reset, actions.end());
    (*reset)->trigger();
    // After the reset the hold begins again with the last sweep, -70. This lower one does not
    // replace it, so the top is at 0.3 and not at 0.2.
    device.playFinished(sweepWith({{70, -80}}));
    EXPECT_NEAR(find(render(), Qt::magenta, besideLegend).top(), plotPoint(0, 0.3).y(), 2);

    clickCheckBox(view, widget, 1);
    EXPECT_FALSE(widget.isTraceEnabled(ZTrace::Maximum));
}

TEST_F(SpectrumTraceSet, RowsFollowTheirTraces)
{
    const QListWidget *legend = widget.traceLegendWidget();
    const QSignalSpy added(&widget, &Widget::traceAdded);
    const QSignalSpy removed(&widget, &Widget::traceRemoved);
    // The trace belongs to the test and not to the widget, which may only drop it from its lists.
    ZSpectrumReferenceTrace trace(device.sweepOf(sweepWith({})));
    trace.rename("Before");

    // Adding the same trace twice gives one row and one signal; removing it twice below is just as
    // harmless.
    widget.addTrace(&trace);
    widget.addTrace(&trace);
    trace.rename("After");
    EXPECT_EQ(legendTexts(), StandardRows + QStringList("After"));
    EXPECT_EQ(legend->item(6)->checkState(), Qt::Unchecked);
    trace.setActive(true);
    EXPECT_EQ(legend->item(6)->checkState(), Qt::Checked);
    EXPECT_FALSE(trace.lineData().isEmpty());

    widget.removeTrace(&trace);
    widget.removeTrace(&trace);
    // A built-in trace cannot be removed: its row stays and is only unticked, and no signal is
    // sent.
    widget.removeTrace(widget.traceById(ZTrace::Current));
    // The trace lives on after its removal, so a new pen must not bring its row back.
    trace.setLinePen(QPen(Qt::red));
    EXPECT_FALSE(trace.isActive());
    EXPECT_EQ(legendTexts(), StandardRows);
    EXPECT_EQ(legend->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(added.size(), 1);
    EXPECT_EQ(removed.size(), 1);
}

TEST_F(SpectrumTraceSet, TraceAndViewDieInEitherOrder)
{
    auto trace = std::make_unique<ZSpectrumReferenceTrace>(device.sweepOf(sweepWith({})));
    trace->setActive(true);
    {
        // Here the view dies first, with the trace still in its list. The changes that follow must
        // not reach it.
        SpectrumView other;
        other.bind(&processor);
        other.widget.addTrace(trace.get());
    }
    trace->setLinePen(QPen(Qt::blue));
    trace->rename("Snapshot");

    // The trace is still active, unlike after removeTrace, so it is drawn without being switched
    // on again.
    widget.addTrace(trace.get());
    EXPECT_FALSE(find(render(), Qt::blue).isNull());
    // Now the trace dies first, and the view has to drop both its row and its line.
    trace.reset();
    EXPECT_EQ(legendTexts(), StandardRows);
    EXPECT_TRUE(find(render(), Qt::blue).isNull());
}

TEST_F(SpectrumTraceSet, KeepsOneTraceForEachTrigger)
{
    const QSignalSpy removed(&widget, &Widget::traceRemoved);
    ZTrigger first;
    ZTrigger second;
    processor.insertTrigger(first);
    processor.insertTrigger(second);
    // The processor works with this same trigger and not with a snapshot, so a label set after the
    // insertion counts. The legend is brought up to date by the call that follows.
    second.setLabel("Door");
    widget.updateTriggerTraces();
    EXPECT_EQ(legendTexts().mid(6), QStringList({"Trigger 1 (above)", "Trigger Door (above)"}));

    processor.removeTrigger(first);
    EXPECT_EQ(legendTexts().mid(6), QStringList("Trigger Door (above)"));
    // The link works both ways: removing the trace of a trigger also removes the trigger from the
    // processor.
    widget.removeTrace(widget.traces().last());
    EXPECT_TRUE(processor.triggers().isEmpty());
    EXPECT_EQ(legendTexts(), StandardRows);
    EXPECT_EQ(removed.size(), 2);
}

TEST_F(SpectrumTraceSet, ListenersHearOfEveryTraceThatABindingDrops)
{
    // What a trace panel shows, which learns of the traces from these signals only.
    QList<ZSpectrumTrace *> announced;
    QObject::connect(&widget, &Widget::traceAdded, &widget, [&](ZSpectrumTrace *trace) { announced.append(trace); });
    QObject::connect(&widget, &Widget::traceRemoved, &widget,
                     [&](ZSpectrumTrace *trace) { announced.removeAll(trace); });
    // Built-in traces are not announced, so they are cut off before the comparison. Pointers are
    // compared, so one that is out of date would show.
    const auto added = [&] { return widget.traces().mid(StandardRows.size()); };
    ZSpectrumReferenceTrace reference(device.sweepOf(sweepWith({})));
    widget.addTrace(&reference);
    processor.insertTrigger(ZTrigger());
    ASSERT_EQ(added().size(), 2);
    EXPECT_EQ(announced, added());

    scene.setProcessor(nullptr);
    EXPECT_EQ(announced, added());
    scene.setProcessor(&processor);
    // The trigger lives in the processor and gets a trace again, while the reference went with the
    // old binding.
    ASSERT_EQ(added().size(), 1);
    EXPECT_EQ(announced, added());

    ZSweepProcessor other;
    other.setDevice(&device);
    scene.setProcessor(&other);
    EXPECT_EQ(announced, added());
}

TEST_F(SpectrumTraceSet, SurvivesReloadsDeviceSwapAndRebinding)
{
    ZDataManager *registry = ZDataManager::instance();
    ASSERT_TRUE(registry->addLimitFile(writeLimit("Site", -20)));
    ASSERT_TRUE(registry->addProfileFile(writeProfile("band", "Band"), ZProfile::UserProfile));
    registry->createChannelInfoFromProfiles();
    processor.setProfile(registry->getProfileForId("band"), false);
    processor.setTriggersEnabled(true);
    ZTrigger trigger;
    trigger.setLimit(registry->getLimitForName("Site"));
    widget.setLimitTraces({"Site:1"});
    processor.insertTrigger(trigger);
    widget.setChannelInfoEnabled(false);
    hideOverlays();
    const QStringList rows = StandardRows + QStringList({"Limit Site", "Trigger 1 (above)"});
    ASSERT_EQ(legendTexts(), rows);

    const QSignalSpy reloads(registry, &ZDataManager::limitDataChanged);
    // Only the file changes. The registry notices it later, and the line then has to move from 0.8
    // to 0.4 of the height.
    writeLimit("Site", -60);
    EXPECT_TRUE(eventually([&] { return qAbs(find(render(), Qt::blue).bottom() - plotPoint(0, 0.4).y()) < 2; }));

    const QSignalSpy newPlans(registry, &ZDataManager::channelInfoDataChanged);
    processor.profile()->setLabel("Renamed", "en");
    ASSERT_TRUE(registry->saveProfile(processor.profile(), ".", {}));
    // Saving the profile leads to new channel plans. Drawing after that shows whether the widget
    // has let go of the old ones.
    ASSERT_TRUE(eventually([&] { return !newPlans.isEmpty(); }));
    render();
    ASSERT_TRUE(widget.channelInfo());

    auto replacement = std::make_unique<ScriptedDevice>();
    processor.setDevice(replacement.get());
    const QSignalSpy headerUpdates(&widget, &Widget::updateSceneHeader);
    // The old device is still alive, so a connection left over from it would show here as a
    // request.
    device.setVariable(SV::AttenuationFactor, 10);
    EXPECT_TRUE(headerUpdates.isEmpty());
    replacement->setVariable(SV::AttenuationFactor, 10);
    EXPECT_EQ(headerUpdates.size(), 1);
    replacement->playFinished(sweepWith({}));
    EXPECT_FALSE(find(render(), Qt::yellow).isNull());
    EXPECT_EQ(legendTexts(), rows);

    // The device is destroyed while the processor still uses it, and its last sweep has to leave
    // the picture.
    replacement.reset();
    EXPECT_TRUE(find(render(), Qt::yellow).isNull());
    processor.setDevice(&device);

    scene.setProcessor(nullptr);
    EXPECT_EQ(legendTexts(), QStringList());
    scene.setProcessor(&processor);
    // The trigger returns with its processor, but the limit trace was dropped when the scene was
    // unbound.
    EXPECT_EQ(legendTexts(), StandardRows + QStringList("Trigger 1 (above)"));
    EXPECT_EQ(widget.traces().size(), 7);
    EXPECT_EQ(processor.triggers().size(), 1);
    render();
}

TEST(SpectrumAxisTraces, AreOfferedWhileThreeAxesAreMeasured)
{
    ScriptedDevice device(MarviloxDeviceType::NF);
    device.setVariable(SV::Sensor, ZSensor::StaticZ);
    device.setVariable(SV::Dimension, ThreeDimensions);
    ZSweepProcessor processor;
    processor.setDevice(&device);
    SpectrumView view;
    EXPECT_TRUE(view.widget.traces().isEmpty());
    view.bind(&processor);
    EXPECT_EQ(view.legendTexts(), StandardRows + AxisRows);
    view.widget.setProcessorTraceMask(~0U);
    // Bits without a trace are left out. That is bit 5 and those above 9; bits 6 to 8 are the
    // three axes.
    EXPECT_EQ(view.widget.processorTraceMask(), 0x3DFU);

    const QSignalSpy added(&view.widget, &Widget::traceAdded);
    const QSignalSpy removed(&view.widget, &Widget::traceRemoved);
    device.setVariable(SV::Sensor, ZSensor::ElectricField);
    ASSERT_TRUE(eventually([&] { return view.legendTexts() == StandardRows; }));
    EXPECT_EQ(removed.size(), 3);
    view.widget.setProcessorTraceMask(~0U);
    // Without the axes, 0x3DF loses bits 6 to 8 and becomes 0x21F.
    EXPECT_EQ(view.widget.processorTraceMask(), 0x21FU);
    // An axis trace can still be found by its id and keeps its pen while its row is gone.
    EXPECT_EQ(view.widget.traceById(ZTrace::AxisY)->linePen().color(), Qt::yellow);
    EXPECT_EQ(view.widget.traceById(ZTrace::Companion), nullptr);

    device.setVariable(SV::Sensor, ZSensor::MagneticX);
    ASSERT_TRUE(eventually([&] { return view.legendTexts() == StandardRows + AxisRows; }));
    EXPECT_EQ(added.size(), 3);
    view.widget.enableProcessorTrace(ZTrace::AxisX);
    device.playAxes({1e-6, 2e-6, 3e-6}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(view.widget.traceById(ZTrace::AxisX)->sweepData().size(), 3);

    ScriptedDevice highFrequency;
    // A change of device takes effect at once, whereas the sensor changes above have to be waited
    // for.
    processor.setDevice(&highFrequency);
    EXPECT_EQ(view.legendTexts(), StandardRows);
}

TEST(SpectrumDefaults, GiveEveryTraceAndMarkerADistinctPenThatStandsOut)
{
    QSettings defaults(TestEnvironment::sourcePath("host/desktop/default.conf"), QSettings::IniFormat);
    // The shipped defaults go into the settings that the whole program shares, so they are cleared
    // at the end to keep them from later tests.
    ZSettings::copySettings(&defaults, ZSettings::applicationSettings());
    ZGraphicsSpectrumScene scene;
    scene.applyProperties(ZSettings::applicationSettings());
    const Widget *widget = scene.spectrumWidget();

    QList<QPen> pens = {widget->maximumMarkerPen(), widget->minimumMarkerPen(), widget->manualMarkerPen()};
    // The ids of the six standard traces; the axes, 6 to 8, are left out.
    for (const int id : {0, 1, 2, 3, 4, 9})
        pens.append(widget->traceById(id)->linePen());
    QSet<QRgb> colors;
    for (const QPen &pen : qAsConst(pens)) {
        // qGray runs from 0 to 255, so each pen has to be more than 100 steps brighter than the
        // background.
        EXPECT_GT(qGray(pen.color().rgb()), qGray(scene.backgroundColor().rgb()) + 100)
            << pen.color().name().toStdString();
        colors.insert(pen.color().rgb());
    }
    // Equal colours fall together in the set, so nine pens have to leave nine entries.
    EXPECT_EQ(colors.size(), pens.size());
    EXPECT_NE(scene.backgroundBrush().style(), Qt::NoBrush);
    ZSettings::clearSettings();
}
