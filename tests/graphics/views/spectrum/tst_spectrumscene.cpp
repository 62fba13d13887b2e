/*
 * Drives a spectrum scene and its widget through a scripted device and a sweep processor, then
 * checks what comes out: getters on both sides, signal counts, legend and header texts, and
 * colours found in a rendered picture. The fixture holds one connected set of these objects; the
 * session tests build their own, so that state can pass from one processor, or one process, to the
 * next. In picture checks plotPoint takes fractions of the plot, counted from the left and from
 * the bottom. The plot runs from -100 to 0 unless a test changes it, so a level of -40 is expected
 * at 0.6.
 */
#include "core/processing/profiles/zprofile.h"
#include "data/channels/zchannelinfo.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/mouse/zzoommousestrategy.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"
#include "tests/graphics/views/spectrum/spectrumview.h"
#include "tests/report/recordingtext.h"

#include <QGraphicsTextItem>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>

using SpectrumScene = SpectrumTest;
using Widget = ZGraphicsSpectrumWidget;

TEST_F(SpectrumScene, MirrorsLevelsInBothDirections)
{
    // One change has to be announced once by the scene and once by the widget. A missing link
    // would show as zero, an echo between the two as a higher count.
    const QSignalSpy sceneSignals(&scene, &ZGraphicsScene::dynamicChanged);
    const QSignalSpy widgetSignals(&widget, &Widget::dynamicChanged);
    widget.setDynamic(80);
    EXPECT_EQ(scene.dynamic(), 80);
    EXPECT_EQ(sceneSignals.size(), 1);
    EXPECT_EQ(widgetSignals.size(), 1);

    // The bar counts hundredths with the sign turned, so 6000 stands for a reference of -60.
    widget.scrollBar()->setValue(6000);
    EXPECT_EQ(scene.reference(), -60);
    widget.setNoise(-110);
    EXPECT_EQ(scene.noise(), -110);
    widget.setFrequencyScalingLogarithmic(true);
    EXPECT_TRUE(scene.isFrequencyScalingLogarithmic());
    // The levels above went from the widget to the scene; this setting goes the other way.
    scene.setAutoAdjustLevel(true);
    EXPECT_TRUE(widget.isAutoAdjustLevel());

    // With a linear unit the reference stays at 0, so the bar has nothing to scroll.
    widget.setMeasureUnit(emu_find(ZUnit::Volt));
    EXPECT_FALSE(widget.scrollBar()->isEnabled());
    // The second value matters: the scene is at 0 by then and does not change, yet the widget
    // still has to fall back to 0 and not keep -6.
    for (const double negative : {-5.0, -6.0}) {
        widget.setReference(negative);
        EXPECT_EQ(scene.reference(), 0);
        EXPECT_EQ(widget.reference(), 0);
    }
}

TEST_F(SpectrumScene, NoiseLevelOfTheOldProcessorDoesNotReachTheNewOne)
{
    // The level that belongs to the fixture's processor. The noise level has to return to exactly
    // this value after the detour over another processor.
    const double zeroLevel = processor.displayZeroLevel();
    ScriptedDevice fieldMeter(MarviloxDeviceType::NF);
    ZSweepProcessor linear;
    linear.setDevice(&fieldMeter);
    scene.setProcessor(&linear);
    // If both processors gave the same level, the checks below would pass without any reset, so
    // the test stops here in that case.
    ASSERT_GT(scene.noise(), zeroLevel);

    scene.setProcessor(&processor);
    EXPECT_EQ(scene.noise(), zeroLevel);
    EXPECT_EQ(widget.noise(), zeroLevel);
}

TEST_F(SpectrumScene, AutomaticLevelCoversTheShownTracesWithinTheZoom)
{
    widget.enableProcessorTrace(ZTrace::Maximum);
    // The maximum trace keeps -30 from this sweep, while the current trace ends with -40 from the
    // next one. The result therefore tells which traces were counted.
    device.playFinished(sweepWith({{80, -30}}, -80));
    device.playFinished(sweepWith({{20, -60}, {80, -40}}, -80));
    // Packs the lower edge and the height of the plot into one value. With both traces the levels
    // run from -80 to -30, a span of 50: 10 below gives -90, and 10 + 50 + 70 gives 130.
    const auto adjusted = [&] {
        scene.adjustLevel();
        return QPointF(scene.reference(), scene.dynamic());
    };

    // A fifth of the range stays free below, and seven fifths above.
    EXPECT_EQ(adjusted(), QPointF(-90, 130));
    // Mask 1 leaves only the current trace, from -80 to -40: 40 / 5 = 8 below gives -88, and 8 +
    // 40 + 56 gives 104.
    widget.setProcessorTraceMask(1);
    EXPECT_EQ(adjusted(), QPointF(-88, 104));
    // The left half holds only the peak of -60 at 20, so the span shrinks to 20: 4 below gives
    // -84, and 4 + 20 + 28 gives 52. The zoom is set in widget coordinates, hence the mapping from
    // the scene.
    widget.setZoomRect(widget.mapRectFromScene(QRectF(plotPoint(0, 1), plotPoint(0.5, 0))));
    EXPECT_EQ(adjusted(), QPointF(-84, 52));
}

TEST_F(SpectrumScene, InstalledStrategyFeedsTheToolTip)
{
    // The signal is emitted by hand in place of a mouse move, so this covers the link from the
    // strategy to the tool tip, not the way a position becomes a frequency.
    emit scene.mouseStrategy()->mouseOverFrequency(mhz(98.5), -7.5);
    EXPECT_EQ(widget.toolTip(), "<table><tr><td>98.5 MHz</td></tr><tr><td>-7.50 dBm</td></tr></table>"
                                "<br/>You can use rubberband selection to zoom in.");

    // A strategy installed later has to be connected like the first one, or the tool tip would
    // keep its old text.
    scene.setMouseStrategy(new ZZoomMouseStrategy(&scene, &widget));
    scene.setMeasureUnitById(ZUnit::VoltPerMetre);
    // The scale only adds the prefix to the unit: 3.14159 counts as already scaled and is shown as
    // 3.14 mV/m.
    scene.setUnitScaling(emsi_find_scale(0.002, 1));
    emit scene.mouseStrategy()->mouseOverFrequency(mhz(6000), 3.14159);
    EXPECT_THAT(widget.toolTip().toStdString(), testing::HasSubstr("6 GHz</td></tr><tr><td> 3.14 mV/m<"));
}

TEST_F(SpectrumScene, CompactSceneIsABareGraph)
{
    // Both views hang on the same processor, so one sweep feeds the two of them.
    SpectrumView compact(true);
    compact.bind(&processor);
    device.playFinished(sweepWith({{30, -40}}));
    // The header comes with a delay. Waiting until the fixture's view has one makes the empty
    // header of the compact view a real result and not a matter of timing. The comma expression
    // advances the scene on each try and returns its second part.
    ASSERT_TRUE(eventually([&] { return scene.advance(), !headerText().isEmpty(); }));

    EXPECT_THAT(compact.findTop(compact.render(), Qt::yellow), IsNear(compact.plotPoint(0.3, 0.6), 2));
    EXPECT_EQ(compact.headerText(), QString());
    EXPECT_EQ(compact.plot().width(), 900);
    EXPECT_FALSE(compact.widget.isTraceControlsVisible());
    // This asks the fixture's own widget: a compact view next to it must not switch off its scroll
    // bar.
    EXPECT_TRUE(widget.isScrollBarEnabled());
    for (const ZGenericRasterAxis *axis : compact.widget.rasterAxes())
        EXPECT_TRUE(axis->label().isEmpty());

    // The factory looks the class up by its name as text. The caller owns the new scene, so the
    // pointer deletes it when the test ends.
    const std::unique_ptr<ZGraphicsScene> created(ZGraphicsSceneFactory::create("ZGraphicsSpectrumScene"));
    ASSERT_TRUE(qobject_cast<ZGraphicsSpectrumScene *>(created.get()));
    EXPECT_EQ(ZGraphicsSceneFactory::sceneInfoList().first().label, "Spectrum");
}

TEST_F(SpectrumScene, AsksForANewHeaderOnlyWhenItsContentCanHaveChanged)
{
    // The spy is not cleared, so the counts below add up over the whole test.
    const QSignalSpy requests(&widget, &Widget::updateSceneHeader);
    device.setVariable(SV::SpeakerVolume, 1);
    EXPECT_EQ(requests.size(), 0);
    device.setVariable(SV::BackgroundBBDetector, 1);
    EXPECT_EQ(requests.size(), 1);
    processor.setManualCalibration(3);
    EXPECT_EQ(requests.size(), 2);

    // Three equal sweeps together ask for one header. One request for each of them would bring the
    // count to 5.
    for (int i = 0; i < 3; ++i)
        device.playFinished(sweepWith({}));
    EXPECT_EQ(requests.size(), 3);
}

TEST_F(SpectrumScene, ChannelPlanFollowsTheProfileUntilOneIsSet)
{
    ZDataManager *registry = ZDataManager::instance();
    ASSERT_TRUE(registry->addProfileFile(writeProfile("band", "Band"), ZProfile::UserProfile));
    registry->createChannelInfoFromProfiles();
    processor.setProfile(registry->getProfileForId("band"), false);
    const ZChannelInfo *shown = widget.channelInfo();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->label(), "Band");
    EXPECT_EQ(widget.channelOverlayWidget()->geometry(), widget.graphRect());
    EXPECT_TRUE(widget.channelOverlayWidget()->isVisible());

    // A new level or size may move the overlay but must leave the plan alone, so the pointer is
    // compared and not just the label.
    scene.setReference(-90);
    scene.setSceneRect(0, 0, 700, 400);
    EXPECT_EQ(widget.channelInfo(), shown) << "the plan was copied again";
    EXPECT_EQ(widget.channelOverlayWidget()->geometry(), widget.graphRect());

    // 920 to 940 MHz is 0.2 to 0.4 of a plot from 900 to 1000 MHz. Blue is the colour that the
    // picture checks below search for.
    auto own = std::make_unique<ZChannelInfo>(nullptr, ZChannelInfo::Generic, mhz(920), mhz(940), "Own", true);
    own->setData(ZChannelInfo::ColorColumn, QColor(Qt::blue));
    // As long as the data manager is in use, the profile's plan goes first and this one only
    // waits.
    widget.setChannelInfo(own.get());
    EXPECT_EQ(widget.channelInfo()->label(), "Band");
    // The plan is destroyed before it is shown for the first time, so the widget has to hold a
    // copy.
    own.reset();
    widget.useDataManager(false);
    widget.updateChannels();
    EXPECT_EQ(widget.channelInfo()->label(), "Own");

    // The bars follow the zoom, as the traces do.
    hideOverlays();
    EXPECT_NEAR(find(render(), Qt::blue).left(), plotPoint(0.2, 0).x(), 2);
    // The zoom shows 910 to 960 MHz, so the bar starts at 10 / 50 = 0.2 as before and ends at 30 /
    // 50 = 0.6 instead of 0.4. The right edge is what proves the zoom.
    widget.setZoomRect(widget.mapRectFromScene(QRectF(plotPoint(0.1, 1), plotPoint(0.6, 0))));
    const QRectF bar = find(render(), Qt::blue);
    EXPECT_NEAR(bar.left(), plotPoint(0.2, 0).x(), 2);
    EXPECT_NEAR(bar.right(), plotPoint(0.6, 0).x(), 2);

    widget.setChannelInfoEnabled(false);
    EXPECT_TRUE(find(render(), Qt::blue).isNull());
}

TEST_F(SpectrumScene, ProfileLabelIsCentredOverTheGraph)
{
    ASSERT_TRUE(ZDataManager::instance()->addProfileFile(writeProfile("band", "Band"), ZProfile::UserProfile));
    processor.setProfile(ZDataManager::instance()->getProfileForId("band"), false);
    EXPECT_FALSE(widget.isProfileLabelVisible());
    widget.setProfileLabelVisible(true);

    // The scene lists its topmost item first, so the label also has to lie above the other items.
    // The cast gives null for another kind of item, which the next line catches.
    const auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(scene.items().first());
    ASSERT_TRUE(label && label->isVisible());
    EXPECT_EQ(label->toPlainText(), "Band");
    EXPECT_NEAR(label->sceneBoundingRect().center().x(), plot().center().x(), 0.5);
}

TEST_F(SpectrumScene, StoredTraceEntriesOnlyAddWhatExists)
{
    ASSERT_TRUE(ZDataManager::instance()->addLimitFile(writeLimit("Site: A", -20)));
    // The legend name ends at the first dot, so this file becomes "quiet" and not "quiet.v2".
    const QString file = writeSweep("quiet.v2.sweep", device.sweepOf(sweepWith({})));

    // Files that give no sweep any more, as after being overwritten or cut short since they were loaded.
    const auto rewrite = [](const QString &name, const std::function<QByteArray(QByteArray)> &change) {
        // The old text has to be read before the file is emptied, as the change works on it. The
        // new text is flushed when the QFile goes out of scope.
        QFile written(name);
        EXPECT_TRUE(written.open(QIODevice::ReadWrite));
        const QByteArray text = change(written.readAll());
        written.resize(0);
        written.write(text);
        return name;
    };
    const QString cut = rewrite(writeSweep("cut.sweep", device.sweepOf(sweepWith({}))),
                                [](const QByteArray &text) { return text.left(text.indexOf("<Values")); });
    // Opening for reading and writing creates a file that does not exist, so this one needs no
    // sweep written first.
    const QString overwritten = rewrite("overwritten.tdr", [](const QByteArray &) { return "not a recording"; });

    // The second pass asks for the same entries again, which must give neither a second row nor a
    // second notice.
    for (int pass = 0; pass < 2; ++pass) {
        // An entry is split at its last colon, since the name can hold one too: "Site: A:2" is the
        // limit "Site: A" with the flag 2. That flag does not count as shown and comes back as 0,
        // and the later duplicate does not change it.
        widget.setLimitTraces({"Unknown:1", "", "Site: A:2", "Site: A:1"});
        // The second entry has no flag and is taken as shown, so it comes back with ":1".
        widget.setReferenceTraceFiles({"missing.sweep:1", file, cut + ":1", overwritten + ":1"});
    }
    EXPECT_EQ(widget.limitTraces(), QStringList("Site: A:0"));
    EXPECT_EQ(widget.referenceTraceFiles(), QStringList(file + ":1"));
    EXPECT_EQ(legendTexts().mid(6), QStringList({"Limit Site: A", "Reference quiet"}));
    // What is gone is told, once however often it was asked for; an empty entry names nothing.
    const QStringList told = widget.takeRestoreNotices();
    EXPECT_EQ(told.mid(0, 2), QStringList({"The limit \"Unknown\" is not shown: it is not installed any more.",
                                           "The reference missing.sweep is not shown: the file is gone."}));
    // The loop below reads fixed positions, so a wrong count has to stop the test first. Notices
    // stand in the order of asking, limits before files.
    ASSERT_EQ(told.size(), 4) << told.join('\n').toStdString();
    for (const auto &[index, name] : {std::pair{2, cut}, {3, overwritten}}) {
        EXPECT_TRUE(told.at(index).startsWith("The reference " + QDir::toNativeSeparators(name)
                                              + " is not shown: the file holds no sweep that could be read. "))
            << told.at(index).toStdString();
    }
    // Taking the notices also empties the list.
    EXPECT_TRUE(widget.takeRestoreNotices().isEmpty());
}

// A reference from a recording comes back, after the program starts again, as it was loaded: the recording's second
// sweep through the offset and the tables that it names, not its first as measured.
TEST_F(SpectrumScene, RestoresAReferenceFromARecordingThroughItsCalibration)
{
    QFile file("walk.tdr");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each sweep has its own peak, so the value tells which one was read: -30 from the second plus
    // the offset of 2 gives -28. The leading colons pick the free function, as the fixture has a
    // sweepWith of its own.
    file.write(recordingText({::sweepWith({{950, -40}}), ::sweepWith({{950, -30}}), ::sweepWith({{950, -20}})})
                   .replace("<ProcessorSettings>", "<ProcessorSettings><CalibrationManual>2</CalibrationManual>"));
    // Closing writes out what is still buffered, before the widget opens the file by its name.
    file.close();
    widget.setReferenceTraceFiles({QFileInfo(file).absoluteFilePath() + ":1"});

    const QList<ZSpectrumTrace *> &traces = widget.traces();
    const auto reference = std::find_if(traces.begin(), traces.end(), [](const ZSpectrumTrace *trace) {
        return qobject_cast<const ZSpectrumReferenceTrace *>(trace) != nullptr;
    });
    ASSERT_NE(reference, traces.end());
    const ZSweep restored = (*reference)->sweepData();
    // The peak at 950 MHz sits in the middle of eleven points, at index 5. The offset also lifts
    // the floor, from -90 to -88.
    ASSERT_EQ(restored.size(), 11);
    EXPECT_EQ(restored.at(5).value, -28);
    EXPECT_EQ(restored.at(0).value, -88);
}

TEST(SpectrumSession, TheAverageAndTheTriggersGoOverToTheNextProcessor)
{
    ZDataManager::instance()->addLimitFile(SpectrumView::writeLimit("Site", -20));
    ScriptedDevice device;
    ZSweepProcessor live;
    live.setDevice(&device);
    SpectrumView view;
    view.bind(&live);
    view.widget.setAverageBufferSize(5);
    ZTrigger trigger;
    trigger.setLabel("watch");
    trigger.setLimit(ZDataManager::instance()->getLimitForName("Site"));
    trigger.setEnabled(true);
    live.insertTrigger(trigger);

    ScriptedDevice other;
    ZSweepProcessor next;
    next.setDevice(&other);
    // With no processor bound in between, the average and the triggers have to be kept on the
    // view's side until the next one arrives.
    view.scene.setProcessor(nullptr);
    view.scene.setProcessor(&next);

    EXPECT_EQ(next.traceAverageBufferMaximumSize(), 5U);
    ASSERT_EQ(next.triggers().size(), 1);
    EXPECT_NE(next.triggers()[0], trigger) << "the two processors share no trigger";
    EXPECT_EQ(next.triggers()[0].label(), "watch");
    EXPECT_TRUE(next.triggers()[0].enabledFlag());
    EXPECT_TRUE(std::any_of(view.widget.traces().begin(), view.widget.traces().end(),
                            [](const ZSpectrumTrace *t) { return t->label().contains("watch"); }));

    // One that has triggers of its own keeps them.
    ZSweepProcessor own;
    own.setDevice(&other);
    ZTrigger its;
    own.insertTrigger(its);
    view.scene.setProcessor(&own);
    EXPECT_EQ(own.triggers(), QList<ZTrigger>{its});
}

/// Runs itself a second time, so that nothing but the files carries the session over.
TEST(SpectrumSession, ComesBackInANewProcess)
{
    const char *const sessionVariable = "TRQ_TEST_SESSION";
    // This runs in both processes, because the limit has to be installed before a session that
    // names it is restored.
    ZDataManager::instance()->addLimitFile(SpectrumView::writeLimit("Site", -20));
    ScriptedDevice device;
    ZSweepProcessor processor;
    processor.setDevice(&device);

    // The first process finds no variable, saves a session, starts the second and returns. The
    // second skips this block and restores, which also keeps it from starting a third.
    if (!qEnvironmentVariableIsSet(sessionVariable)) {
        SpectrumView view;
        view.bind(&processor);
        view.scene.setAutoAdjustLevel(true);
        view.widget.setLimitTraces({"Site:1"});
        view.widget.setReferenceTraceFiles(
            {SpectrumView::writeSweep("quiet.sweep", device.sweepOf(SpectrumView::sweepWith({}))) + ":0"});
        view.widget.setRasterAxisVisible(view.widget.rasterAxes().first(), false);
        view.widget.setProcessorTraceMask(0b110);
        view.widget.setSmoothLines(true);
        view.widget.setAverageBufferSize(5);
        ZTrigger atLimit;
        atLimit.setLabel("above the site limit");
        atLimit.setLimit(ZDataManager::instance()->getLimitForName("Site"));
        atLimit.assignTrace(ZTrace::Maximum);
        atLimit.setDisableSweep(true);
        atLimit.setEnabled(true);
        ZTriggerAction message;
        message.setType(TriggerActionType::Message);
        // The semicolon has a meaning of its own in an INI file, so this text also tests that it
        // is quoted.
        message.setData("Too high; see 2.5 V/m");
        atLimit.addAction(message);
        processor.insertTrigger(atLimit);
        // The opposite of the first trigger in most respects: a level instead of a limit, no
        // label, and not enabled.
        ZTrigger belowLevel;
        belowLevel.setValue(-72.25);
        belowLevel.setMeasureUnit(emu_find(ZUnit::DbMicroVoltPerMetre));
        belowLevel.setMatchLessThan(true);
        belowLevel.setMatchFrequency(true);
        belowLevel.setStartFrequency({925, ZFrequency::MHz});
        belowLevel.setStopFrequency({960, ZFrequency::MHz});
        belowLevel.setRestartTimeout(1500);
        processor.insertTrigger(belowLevel);
        QSettings session(writeFile("session.ini", {}), QSettings::IniFormat);
        view.scene.saveSession(&session);
        // The settings have to be on disk before the other process opens them.
        session.sync();

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(sessionVariable, session.fileName());
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=SpectrumSession.ComesBackInANewProcess"});
        ASSERT_TRUE(second.waitForFinished(120'000));
        // The exit code alone is not enough: a filter that matches no test also ends with 0, but
        // then reports 0 tests as passed.
        EXPECT_THAT(second.readAll().toStdString(), testing::HasSubstr("[  PASSED  ] 1 test"));
        EXPECT_EQ(second.exitCode(), 0);
        return;
    }

    QSettings session(qEnvironmentVariable(sessionVariable), QSettings::IniFormat);
    SpectrumView view;
    // Nothing is bound yet, so what belongs to a processor has to wait until the next line. That
    // processor has no triggers of its own which would take precedence.
    view.scene.restoreSession(&session);
    view.scene.setProcessor(&processor);
    view.hideOverlays();

    EXPECT_EQ(view.legendTexts().mid(5), QStringList({"Shadow", "Limit Site", "Reference quiet",
                                                      "Trigger above the site limit (above)", "Trigger 2 (below)"}));
    // Index 7 is the reference, after six built-in traces and the limit. It was saved as hidden,
    // yet its 101 points have to be loaded.
    EXPECT_FALSE(view.widget.traces().at(7)->isActive());
    EXPECT_EQ(view.widget.traces().at(7)->sweepData().size(), 101);
    EXPECT_TRUE(view.widget.isAutoAdjustLevel());
    EXPECT_EQ(view.widget.getAxesVisibility(), (AxisVisibilityConfig{{9, true}, {72, false}}));
    EXPECT_EQ(view.widget.processorTraceMask(), 0b110U);
    EXPECT_TRUE(view.widget.isSmoothLines());
    EXPECT_EQ(processor.traceAverageBufferMaximumSize(), 5U);
    const QList<ZTrigger> triggers = processor.triggers();
    ASSERT_EQ(triggers.size(), 2);
    EXPECT_EQ(triggers[0].label(), "above the site limit");
    EXPECT_EQ(triggers[0].limit(), ZDataManager::instance()->getLimitForName("Site"));
    EXPECT_EQ(triggers[0].assignedTrace(), ZTrace::Maximum);
    EXPECT_TRUE(triggers[0].isDisableSweep());
    EXPECT_TRUE(triggers[0].enabledFlag());
    EXPECT_TRUE(triggers[0].isSingleShot());
    ASSERT_EQ(triggers[0].actions().size(), 1);
    EXPECT_EQ(triggers[0].actions()[0].type(), TriggerActionType::Message);
    EXPECT_EQ(triggers[0].actions()[0].data(), "Too high; see 2.5 V/m");
    // A trigger saved without a label goes by its place in the list.
    EXPECT_EQ(triggers[1].label(), "2");
    EXPECT_EQ(triggers[1].value(), -72.25);
    EXPECT_EQ(triggers[1].measureUnit(), emu_find(ZUnit::DbMicroVoltPerMetre));
    EXPECT_TRUE(triggers[1].isMatchLessThan());
    EXPECT_TRUE(triggers[1].isMatchFrequency());
    EXPECT_EQ(triggers[1].startFrequency(), ZFrequency(925, ZFrequency::MHz));
    EXPECT_EQ(triggers[1].stopFrequency(), ZFrequency(960, ZFrequency::MHz));
    EXPECT_EQ(triggers[1].restartTimeout(), 1500);
    EXPECT_FALSE(triggers[1].enabledFlag());
    // The limit of -20 lies at 0.8 of the height.
    EXPECT_NEAR(view.find(view.render(), Qt::blue).bottom(), view.plotPoint(0, 0.8).y(), 2);

    // Only the file is written, with no call to the registry. The change is noticed some time
    // later, so the picture is polled until the limit has gone from it.
    SpectrumView::writeLimit("Another", -20);
    EXPECT_TRUE(eventually([&] { return view.find(view.render(), Qt::blue).isNull(); }));
}
