/*
 * Renders spectrum views to images or watches their repaints, and compares what is drawn with
 * positions worked out from the data. Scripted, replayed or preview devices feed a processor, the
 * view draws its traces, and the tests search the image for pure colours, such as yellow for the
 * current trace. Positions are fractions of the plot from its lower left corner, on axes from 900
 * to 1000 MHz and from -100 to 0 dBm unless a test sets others. In a sweep of 101 points, point 40
 * is thus at 940 MHz, or 0.4 of the width.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "data/registry/zdatamanager.h"
#include "tests/graphics/views/spectrum/spectrumview.h"
#include "tests/support/textrecorder.h"
#include "tests/support/widgettest.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QSignalSpy>

#include <cmath>

using SpectrumDrawing = SpectrumTest;

namespace {

/// The middle of the label of the tick with this value, in scene coordinates; null when there is none.
QPointF tickLabel(const ZGraphicsSpectrumWidget &widget, double value)
{
    for (const ShownText &label : shownTexts(widget)) {
        bool isNumber = false;
        if (QLocale().toDouble(label.text, &isNumber) == value && isNumber)
            return widget.mapToScene(label.rect.center());
    }
    return {};
}

/// The tip of the red symbol of a Max marker.
QPointF markerTip(const SpectrumView &view, const QImage &image)
{
    const QRectF symbol = view.find(image, Qt::red);
    // The symbol points down, so the tip is in the middle of its last row; bottom() lies just past
    // that row.
    return {symbol.center().x(), symbol.bottom() - 1};
}

/// Whether a grey line passes \a point at a distance of at most one pixel.
bool isOnGrid(const QImage &image, const QPointF &point, int scale)
{
    // Cuts out the 3 x 3 scene units around the point, scaled to pixels: at scale 2 the point (10,
    // 20) gives 6 x 6 pixels from (18, 38).
    const QImage near = image.copy(QRect(((point - QPointF(1, 1)) * scale).toPoint(), QSize(3, 3) * scale));
    // The diagonal meets each row and each column of the cut-out once, so it crosses a vertical as
    // well as a horizontal line.
    for (int i = 0; i < near.width(); ++i) {
        if (near.pixelColor(i, i) == QColor(Qt::darkGray))
            return true;
    }
    return false;
}

/// A window on a scene that notes what it repaints.
class RepaintWatcher : public QGraphicsView
{
public:
    explicit RepaintWatcher(QGraphicsScene *scene)
        : QGraphicsView(scene)
    {
        resize(scene->sceneRect().size().toSize() + QSize(20, 20));
        showActive(this);
    }

    /// The area, in scene coordinates, that is repainted because the scene advances.
    QRectF nextFrame()
    {
        // Repaints still pending are let through before the area is cleared, so that they are not
        // counted as part of this advance. The result is null when nothing was repainted.
        settle();
        m_repainted = {};
        scene()->advance();
        settle();
        return m_repainted;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        m_repainted |= mapToScene(event->rect()).boundingRect();
        QGraphicsView::paintEvent(event);
    }

private:
    /// An update takes a few turns of the event loop from the item to the viewport.
    static void settle()
    {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    }

    QRectF m_repainted;
};

} // namespace

TEST(SpectrumReplay, PeakMarkerAndGridAgreeAtEveryScale)
{
    const ZSweep recorded = ScriptedDevice().sweepOf(SpectrumView::sweepWith({{40, -40}}));
    const QMap<QString, double> settings = {{"StartFrequency", 900},
                                            {"StopFrequency", 1000},
                                            {"CenterFrequency", 950},
                                            {"SpanFrequency", 100},
                                            {"ResolutionBandwidth", 2}};
    ZReplayDevice device("ZHFV4MarviloxDevice", settings, 0, {}, {});
    ZReplayProcessor replay(&device, {}, {recorded, recorded});
    SpectrumView view;
    view.bind(&replay);
    view.hideOverlays();
    replay.processSweeps();
    const QPointF peak = view.plotPoint(0.4, 0.6);

    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        view.markers.clear();
        EXPECT_THAT(view.findTop(view.render(scale), Qt::yellow), IsNear(peak, 2));

        view.markers.addMarker(ZSpectrumMarker::Max, ZTrace::Current)->setDisplayOptions(ZSpectrumMarker::ShowSymbol);
        const QImage image = view.render(scale);
        EXPECT_THAT(markerTip(view, image), IsNear(peak, 1.5));
        // The vertical line through the peak is tested near the top and the horizontal one off to
        // the right. The third point combines the two coordinates that are not the peak's and must
        // be free of grey, which shows that isOnGrid() can tell a line from the space between.
        EXPECT_TRUE(isOnGrid(image, {peak.x(), view.plotPoint(0, 0.975).y()}, scale));
        EXPECT_TRUE(isOnGrid(image, {view.plotPoint(0.775, 0).x(), peak.y()}, scale));
        EXPECT_FALSE(isOnGrid(image, view.plotPoint(0.775, 0.975), scale));
    }
    EXPECT_NEAR(tickLabel(view.widget, 940).x(), peak.x(), 1);
    EXPECT_NEAR(tickLabel(view.widget, -40).y(), peak.y(), 1);
}

TEST(SpectrumZoom, LabelsMarkerAndTraceAgreeOnBothScales)
{
    ZDataManager::instance()->addLimitFile(SpectrumView::writeLimit("Site", -20));
    ScriptedDevice device;
    device.setRange(SpectrumView::mhz(100), SpectrumView::mhz(1100));
    ZSweepProcessor processor;
    processor.setDevice(&device);

    for (const bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic);
        SpectrumView view;
        view.bind(&processor);
        view.hideOverlays();
        view.scene.setFrequencyScalingLogarithmic(logarithmic);
        view.widget.setLimitTraces({"Site"});
        device.playFinished(SpectrumView::sweepWith({{30, -40}}));

        // From 20 to 70 % of the width, and from -80 to -30 dBm.
        view.widget.setZoomRect(
            view.widget.mapRectFromScene(QRectF(view.plotPoint(0.2, 0.7), view.plotPoint(0.7, 0.2))));
        // Point 30 lies at 400 MHz: (400 - 100) / 1000 = 0.3 on the linear scale and ln 4 / ln 11
        // = 0.578 on the logarithmic one.
        const double unzoomed = logarithmic ? std::log(4.0) / std::log(11.0) : 0.3;
        // The zoom keeps 0.2 to 0.7 of the width, so 0.3 moves to (0.3 - 0.2) / 0.5 = 0.2 and
        // 0.578 to about 0.756. Of the levels from -80 to -30 dBm, -40 is at 40 / 50 = 0.8.
        const QPointF peak = view.plotPoint((unzoomed - 0.2) / 0.5, 0.8);

        EXPECT_THAT(view.findTop(view.render(), Qt::yellow), IsNear(peak, 2));
        view.markers.addMarker(ZSpectrumMarker::Max, ZTrace::Current)->setDisplayOptions(ZSpectrumMarker::ShowSymbol);
        EXPECT_THAT(markerTip(view, view.render()), IsNear(peak, 1.5));
        EXPECT_NEAR(tickLabel(view.widget, 400).x(), peak.x(), 1.5);
        EXPECT_NEAR(tickLabel(view.widget, -40).y(), peak.y(), 1.5);

        // An empty rectangle ends the zoom. The limit at -20 dBm is 0.8 up from the bottom, and as
        // y grows downwards that is 0.2 of the height.
        view.widget.setZoomRect({});
        const QVector<QLineF> limit = view.widget.traces().last()->lineData();
        ASSERT_FALSE(limit.isEmpty());
        EXPECT_NEAR(limit.first().x1(), 0, 0.5);
        EXPECT_NEAR(limit.last().x2(), view.plot().width(), 0.5);
        EXPECT_NEAR(limit.last().y2(), view.plot().height() * 0.2, 0.5);
    }
}

TEST(SpectrumZoom, LastsThroughTheFirstSweepAfterANewCentre)
{
    ScriptedDevice device;
    ZSweepProcessor processor;
    processor.setDevice(&device);
    SpectrumView view;
    view.bind(&processor);
    device.playFinished(SpectrumView::sweepWith({}));

    QSignalSpy boundaries(&processor, &ZSweepProcessor::boundaryChanged);
    device.setVariable(SV::CenterFrequency, 960);
    ASSERT_TRUE(eventually([&] { return !boundaries.isEmpty(); }));
    // Zooms between the change of range and its first sweep, when the traces are empty; the sweep
    // that fills them again must not reset the zoom.
    view.widget.setZoomRect(view.widget.mapRectFromScene(QRectF(view.plotPoint(0.2, 0.7), view.plotPoint(0.7, 0.2))));
    const QRectF zoomed = view.widget.zoomedGraphRect();
    ASSERT_TRUE(view.widget.isZoomed());

    // As long as the sweeps before the change: the new range holds as many points.
    device.playFinished(SpectrumView::sweepWith({}));
    ASSERT_EQ(processor.trace(ZTrace::Current).size(), 101);
    EXPECT_TRUE(view.widget.isZoomed());
    EXPECT_EQ(view.widget.zoomedGraphRect(), zoomed);
}

TEST(SpectrumPreview, ShowsCarrierMaxHoldAndSettings)
{
    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    device.setNoiseLevel(-85, 4);
    device.setSignal(SpectrumView::mhz(940), -30, SpectrumView::mhz(10));
    ZSweepProcessor processor;
    processor.setDevice(&device);
    SpectrumView view;
    view.bind(&processor);
    view.widget.setTraceControlsVisible(false);
    view.widget.enableProcessorTrace(ZTrace::Maximum);
    device.setSweeping(true);
    ASSERT_TRUE(eventually([&] { return processor.currentSweepGroupCount() >= 6; }));

    const QString rbw = device.resolutionBandwidths().at(1).text;
    EXPECT_TRUE(eventually([&] { return view.scene.advance(), view.headerText().contains("Center : 950 MHz"); }));
    EXPECT_THAT(view.headerText().toStdString(), testing::HasSubstr("Span : 100 MHz"));
    EXPECT_THAT(view.headerText().toStdString(), testing::HasSubstr("RBW : " + rbw.toStdString()));
    EXPECT_THAT(view.headerText().toStdString(), testing::Not(testing::HasSubstr("-1"))) << "for what is not known";

    view.scene.setSettingsOverlayVisible(false);
    const QPointF carrier = view.findTop(view.render(), Qt::yellow);
    EXPECT_NEAR(carrier.x(), view.plotPoint(0.4, 0).x(), view.plot().width() * 0.02);
    EXPECT_NEAR(carrier.y(), view.plotPoint(0, 0.7).y(), view.plot().height() * 0.05);

    // Both copies are taken without an event in between, so they show the same state of the
    // processor although the device goes on sweeping.
    const QVector<QLineF> current = view.widget.traceById(ZTrace::Current)->lineData();
    const QVector<QLineF> maximum = view.widget.traceById(ZTrace::Maximum)->lineData();
    ASSERT_EQ(maximum.size(), current.size());
    EXPECT_NE(maximum, current);
    // A smaller y is higher on the screen, so the maximum has to lie on or above the current trace
    // at each point.
    for (int i = 0; i < current.size(); ++i)
        EXPECT_LE(maximum.at(i).y2(), current.at(i).y2()) << i;

    view.scene.setSettingsOverlayVisible(true);
    device.setVariable(SV::SweepTime, 300);
    device.setVariable(SV::AttenuationFactor, 20);
    EXPECT_TRUE(eventually([&] { return view.headerText().contains("300 ms") && view.headerText().contains("20 dB"); }))
        << view.headerText().toStdString();
}

TEST_F(SpectrumDrawing, RestartingTriggerGoesRedYellowRedWithoutNewValues)
{
    RepaintWatcher view(&scene);
    hideOverlays();
    widget.setProcessorTraceMask(0);
    processor.setTriggersEnabled(true);
    ZTrigger trigger;
    trigger.setValue(-50);
    trigger.setRestartTimeout(50);
    trigger.setEnabled(true);
    processor.insertTrigger(trigger);
    // Looks only near the right end at half height, where a trigger at -50 dBm runs; the peak at
    // 0.3 of the width is far from there.
    const auto lineIs = [&](const QColor &color) {
        const QRectF rightEnd(plotPoint(0.9, 0.51), plotPoint(0.95, 0.49));
        return !find(render(), color, rightEnd).isNull();
    };
    ASSERT_TRUE(eventually([&] { return lineIs(Qt::red); }));

    device.deliver(device.sweepOf(sweepWith({{30, -40}})));
    trigger.setRestartTimeout(600'000); // Long enough for the slowest machine to see the pause.
    EXPECT_TRUE(lineIs(Qt::yellow));
    EXPECT_THAT(widget.traces().last()->label().toStdString(), testing::HasSubstr("Hits 1"));

    // The handle shares its state with the trigger in the processor, so a timeout changed after
    // the insertion still counts.
    trigger.setRestartTimeout(1);
    ASSERT_TRUE(eventually([&] { return trigger.isEnabled(); }));
    EXPECT_TRUE(view.nextFrame().contains(plot()));
    EXPECT_TRUE(lineIs(Qt::red));

    processor.setTriggersEnabled(false);
    EXPECT_FALSE(lineIs(Qt::red));
}

TEST_F(SpectrumDrawing, RepaintsOnlyWhatHasChanged)
{
    RepaintWatcher view(&scene);
    hideOverlays();
    const ZSweep sweep = device.sweepOf(sweepWith({{44, -40}}));
    device.playFinished(sweepWith({}));
    // Points 0 to 40 of the next sweep. The advance below uses up the repaint they cause, so that
    // the frame after it has nothing to do.
    device.deliver(sweep.mid(0, 41));
    scene.advance();
    EXPECT_TRUE(view.nextFrame().isNull());

    device.deliver(sweep.mid(41, 5));
    const QRectF strip = view.nextFrame();
    // Points 41 to 45 are new, but the lines that join them to points 40 and 46 change too, so the
    // strip spans 0.40 to 0.46.
    EXPECT_TRUE(strip.contains(QRectF(plotPoint(0.40, 1), plotPoint(0.46, 0))));
    EXPECT_LT(strip.width(), plot().width() / 5);
    EXPECT_THAT(findTop(render(), Qt::yellow), IsNear(plotPoint(0.44, 0.6), 2));

    // The head ends up further right than before, but all points are new.
    device.deliver(sweep.mid(46));
    // The head moves from point 45 to 59. Repainting only that stretch would leave the points
    // before and after it stale, so the entire plot is due.
    device.deliver(sweep.mid(0, 60));
    EXPECT_TRUE(view.nextFrame().contains(plot()));

    // Neither of these tells the widget.
    ZSpectrumMarker *marker = markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(944));
    EXPECT_TRUE(view.nextFrame().contains(plot()));
    EXPECT_EQ(marker->value().value, -40);
    widget.traceById(ZTrace::Current)->setLinePen(QPen(Qt::green));
    EXPECT_TRUE(view.nextFrame().contains(plot()));
    EXPECT_TRUE(view.nextFrame().isNull());
}

TEST_F(SpectrumDrawing, IndicatorStandsAtTheNewestValue)
{
    hideOverlays();
    device.playFinished(sweepWith({}));
    device.deliver(device.sweepOf(sweepWith({})).mid(0, 26));
    EXPECT_TRUE(find(render(), Qt::cyan).isNull());

    widget.setEnableIndicator(true);
    const QRectF line = find(render(), Qt::cyan);
    EXPECT_THAT(line.center(), IsNear(plotPoint(0.25, 0.5), 1.5));
    EXPECT_NEAR(line.height(), plot().height(), 2);

    device.setRange(mhz(950), mhz(950));
    // The deliveries are made within the wait, as they are what moves the head on. With the span
    // at zero, the head position 25 is drawn at 25 / 51 = 0.49 of the width.
    ASSERT_TRUE(eventually([&] {
        device.deliver({ZMeasurementValue(-60, ZUnit::Dbm, mhz(950))});
        return processor.isLearning() && processor.currentHeadPos() == 25;
    }));
    EXPECT_NEAR(find(render(), Qt::cyan).center().x(), plotPoint(25.0 / 51, 0).x(), 1.5);
}

TEST_F(SpectrumDrawing, FirstLegendRowLiesOnTopAndFillingReachesTheBottom)
{
    hideOverlays();
    widget.enableProcessorTrace(ZTrace::Maximum);
    // All points are at -50 dBm, so the maximum and the current trace coincide and the yellow one
    // must cover the magenta one entirely.
    device.playFinished(sweepWith({}, -50, 2000));
    // From 0.45 down to 0.01 of the height, clear of the line at 0.5: yellow may show up here only
    // once the area is filled.
    const QRectF below(plotPoint(0.1, 0.45), plotPoint(0.9, 0.01));

    QImage image = render();
    EXPECT_TRUE(find(image, Qt::magenta).isNull());
    EXPECT_NEAR(find(image, Qt::yellow).width(), plot().width(), 2);
    EXPECT_TRUE(find(image, Qt::yellow, below).isNull());

    widget.setProcessorTraceMask(1);
    widget.setSmoothLinesFilled(true);
    EXPECT_NEAR(find(render(), Qt::yellow, below).height(), below.height(), 3);

    scene.setDynamic(0);
    EXPECT_TRUE(find(render(), Qt::yellow).isNull());
}

TEST_F(SpectrumDrawing, LabelsNeitherOverlapNorLeaveTheView)
{
    device.playFinished(sweepWith({{30, -40}}));
    for (const QSize size : {QSize(800, 500), QSize(1920, 1080), QSize(320, 240)}) {
        for (const bool logarithmic : {false, true}) {
            scene.setSceneRect(QRect({}, size));
            scene.setFrequencyScalingLogarithmic(logarithmic);
            EXPECT_EQ(misplacedTexts(widget), QStringList()) << size.width() << logarithmic;
            EXPECT_THAT(widget.traceLegendRect().topLeft(), IsNear(widget.graphRect().topLeft() + QPointF(2, 2), 0));
        }
    }
}

TEST_F(SpectrumDrawing, NoTextOverTheGraphCoversAnotherAtTheSizesThatTheProgramsAndReportsUse)
{
    // The strongest peak lies under the legend, a fixed marker under the corner of the table, the label of a limit
    // beside the legend's rows, and a plan of channels along the bottom; the profile label is on.
    ZDataManager *registry = ZDataManager::instance();
    ASSERT_TRUE(registry->addLimitFile(writeLimit("Site: A", -25)));
    widget.setLimitTraces({"Site: A:1"});
    ASSERT_TRUE(registry->addProfileFile(writeProfile("band", "GSM 900 uplink and downlink"), ZProfile::UserProfile));
    registry->createChannelInfoFromProfiles();
    processor.setProfile(registry->getProfileForId("band"), false);
    widget.setProfileLabelVisible(true);
    // Points 6, 97 and 50 are 906, 997 and 950 MHz, so the Max marker goes to -8 dBm at 906 and
    // the two fixed markers stand on the other points set here.
    device.playFinished(sweepWith({{6, -8}, {97, -15}, {50, -60}}));
    markers.addMarker(ZSpectrumMarker::Max, ZTrace::Current, {});
    markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(997));
    markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(950));

    // The spectrum view of the desktop program at 1366 x 768 and at 1920 x 1080, the report's pages of the examples,
    // of the documentation and of no size given, and a small graph.
    for (const QSize size :
         {QSize(452, 589), QSize(1030, 940), QSize(1000, 560), QSize(900, 600), QSize(1024, 1331), QSize(320, 240)}) {
        scene.setSceneRect(QRect({}, size));
        scene.advance();
        EXPECT_EQ(overlappingTexts(scene, plot()), QStringList()) << size.width() << " x " << size.height();
        const QStringList texts = TextRecorder(scene).texts();
        // Leaving texts out would also avoid overlaps, so the peak's level and the limit's name
        // must be there.
        EXPECT_TRUE(texts.contains("-8.00 dBm") && texts.contains("Site: A")) << size.width();
        // The smallest graph has no room for the table beside all the rest.
        if (size.width() > 320) {
            EXPECT_TRUE(plot().contains(widget.mapRectToScene(widget.markerLegendRect()))) << size.width();
        }
    }
}

TEST_F(SpectrumDrawing, CachedTextsAreUpToDateWithoutAnEventLoop)
{
    const auto change = [](SpectrumView &view) {
        view.scene.setReference(-90);
        view.widget.setFontColor(Qt::white);
        view.widget.enableProcessorTrace(ZTrace::Maximum);
        view.widget.traceById(ZTrace::Current)->rename("Live");
    };
    // Has no earlier drawing to reuse, so it serves as the reference for the view that has been
    // rendered before.
    SpectrumView neverRendered;
    neverRendered.bind(&processor);
    device.setVariable(SV::AttenuationFactor, 10);
    // Draws the texts once with the old settings; without an event loop, the next render has to
    // notice the changes by itself.
    render();

    device.setVariable(SV::AttenuationFactor, 20);
    device.setVariable(SV::SweepTime, 300);
    change(*this);
    change(neverRendered);
    EXPECT_TRUE(render() == neverRendered.render());
}
