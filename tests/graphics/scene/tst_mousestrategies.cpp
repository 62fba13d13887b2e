/*
 * Drives the three mouse strategies of the spectrum view with real events on the window, so that
 * view, scene, strategy and graph all take part. The default strategy turns gestures into device
 * settings and levels and records them on the undo stack; the zoom strategy changes the visible
 * part of the graph; the marker strategy creates, moves and removes markers. Points are given as
 * fractions of the plotting rectangle, and the effects are read from the device cache, the scene,
 * the graph or the undo stack. That stack is shared, so the fixture empties it before and after
 * each test.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/mouse/zgraphicsrubberbanditem.h"
#include "graphics/scene/mouse/zmarkermousestrategy.h"
#include "graphics/scene/mouse/zspectrummousestrategy.h"
#include "graphics/scene/mouse/zzoommousestrategy.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/scene/undo/zundocommand.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/widgettest.h"

#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QTest>
#include <QUndoStack>

namespace {

ZFrequency mhz(int value)
{
    return {value, ZFrequency::MHz};
}

/// A spectrum view of 10 to 1000 MHz and -100 to 0 dBm, driven through its window.
class Mouse : public testing::Test
{
protected:
    Mouse()
    {
        // The stack outlives the fixture and may hold commands of an earlier test.
        history.clear();
        device.setRange(mhz(10), mhz(1000));
        processor.setDevice(&device);
        scene.setSceneRect(0, 0, 1200, 700);
        scene.setProcessor(&processor);
        device.playFinished({-70, -60, -30, -60, -70});
        // Set after attaching the processor, which applies the defaults of the device family.
        scene.setReference(-100);
        scene.setDynamic(100);
        // Slightly larger than the 1200 by 700 scene, so that it fits without scroll bars.
        view.resize(1220, 720);
        showActive(&view);
        scene.advance();
    }

    // Runs before the members are destroyed, so no command is left on the stack that refers to
    // them.
    ~Mouse() override { history.clear(); }

    /// The pixel at these fractions of the plotting rectangle.
    QPoint at(double x, double y) const
    {
        // The y axis points down. With the range and levels from the constructor, at(0.5, 0.8)
        // means 505 MHz and -80 dBm.
        const QRectF plot = graph->graphRect();
        return inView(plot.topLeft() + QPointF(x * plot.width(), y * plot.height()));
    }

    QPoint inView(const QPointF &position) const { return view.mapFromScene(graph->mapToScene(position)); }
    void press(QPoint point) { QTest::mousePress(view.viewport(), Qt::LeftButton, {}, point); }
    void release(QPoint point) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, point); }
    void hover(QPoint point) { moveMouse(view.viewport(), point); }
    void pull(QPoint point) { moveMouse(view.viewport(), point, Qt::LeftButton); }
    void rightClick(QPoint point) { QTest::mouseClick(view.viewport(), Qt::RightButton, {}, point); }

    void drag(QPoint from, QPoint to)
    {
        press(from);
        pull(to);
        release(to);
    }

    void doubleClick(QPoint point)
    {
        // As with a real mouse, a complete click goes before the double click, and the closing
        // release is sent separately.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
        release(point);
    }

    void wheel(QPoint point, int notches, Qt::KeyboardModifiers modifiers = {})
    {
        turnWheel(view.viewport(), point, notches * 120, modifiers);
    }

    void wheelSideways()
    {
        // Sent straight to the scene, so the position must be in scene coordinates.
        QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
        event.setScenePos(view.mapToScene(at(0.5, 0.5)));
        event.setOrientation(Qt::Horizontal);
        event.setDelta(120);
        QCoreApplication::sendEvent(&scene, &event);
    }

    float setting(vid_t vid) const { return device.cache()->value(vid); }

    /// Whether the graph is zoomed to these fractions of the plotting rectangle.
    testing::AssertionResult shows(const QRectF &expected) const
    {
        const QRectF plot = graph->graphRect();
        // Moves the zoomed rectangle to the origin and divides it by the plot size, which makes
        // the expectation independent of pixels.
        const QRectF zoom = QTransform::fromScale(1 / plot.width(), 1 / plot.height())
                                .mapRect(graph->zoomedGraphRect().translated(-plot.topLeft()));
        const QPointF errors[] = {zoom.topLeft() - expected.topLeft(), zoom.bottomRight() - expected.bottomRight()};
        // The errors of both corners are summed; 0.02 leaves room for rounding to whole pixels.
        if (errors[0].manhattanLength() + errors[1].manhattanLength() < 0.02)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
            << zoom.x() << ' ' << zoom.y() << ' ' << zoom.width() << ' ' << zoom.height();
    }

    QUndoStack &history = *ZUndoCommand::undoStack();
    // The order of these members matters: the view is destroyed first, then scene, processor and
    // device, so none of them outlives what it uses. The graph pointer needs the scene to exist
    // already.
    ScriptedDevice device;
    ZSweepProcessor processor;
    ZGraphicsSpectrumScene scene;
    ZGraphicsSpectrumWidget *graph = scene.spectrumWidget();
    QGraphicsView view{&scene};
};

class ZoomMouse : public Mouse
{
protected:
    ZoomMouse() { scene.setMouseStrategy(new ZZoomMouseStrategy(&scene, graph)); }
};

class MarkerMouse : public Mouse
{
protected:
    MarkerMouse() { scene.setMouseStrategy(new ZMarkerMouseStrategy(&scene, graph)); }

    static bool showsLine(const ZSpectrumMarker *marker)
    {
        return marker->displayOptions().testFlag(ZSpectrumMarker::ShowLine);
    }

    ZSpectrumMarkerList &markers = *graph->markerList();
};

} // namespace

TEST_F(Mouse, ABandTunesToWhatItCoversAndOneUndoRestoresRangeAndLevels)
{
    // The band covers the middle half of the axis. Linear: 10 + 0.25 * 990 = 257.5 MHz.
    // Logarithmic: 10 to 1000 MHz has two decades, so a quarter is half a decade, 10 * 10^0.5 =
    // 31.6 MHz. Zoomed: the visible part is 505 to 1000 MHz, and 505 + 0.25 * 495 = 628.75 MHz.
    const struct
    {
        const char *axis;
        bool logarithmic;
        bool zoomed;
        double start, stop;
    } cases[] = {
        {"linear", false, false, 257.5, 752.5},
        {"logarithmic", true, false, 31.6, 316.2},
        {"zoomed to the upper half", false, true, 628.75, 876.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.axis);
        scene.setFrequencyScalingLogarithmic(c.logarithmic);
        if (c.zoomed)
            graph->setZoomRect(graph->graphRect().adjusted(graph->graphRect().width() / 2, 0, 0, 0));

        // Dragged from right to left and upwards, yet start must come out below stop.
        drag(at(0.75, 0.8), at(0.25, 0.6));
        EXPECT_NEAR(setting(SV::StartFrequency), c.start, c.start / 200);
        EXPECT_NEAR(setting(SV::StopFrequency), c.stop, c.stop / 200);
        EXPECT_NE(scene.reference(), -100);
        EXPECT_FALSE(graph->rubberBand()->isVisible());
        // One command covers both range and levels. The undone command of the previous round is
        // discarded by the next push, so the index is 1 in every round.
        ASSERT_EQ(history.index(), 1);
        EXPECT_EQ(history.undoText(), "Rubberband Selection");

        history.undo();
        EXPECT_EQ(setting(SV::StartFrequency), 10);
        EXPECT_EQ(setting(SV::StopFrequency), 1000);
        EXPECT_EQ(scene.reference(), -100);
        EXPECT_EQ(scene.dynamic(), 100);
    }
}

TEST_F(Mouse, AShortDragNeedsALongPressAndCanBeCalledOff)
{
    const QPoint from = at(0.9, 0.8);
    const QPoint to = from + QPoint(60, 30);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, from);
    press(from);
    // The band appears only after the button has been held for a while, so the move is repeated
    // until it does.
    EXPECT_TRUE(eventually([&] {
        pull(to);
        return graph->rubberBand()->isVisible();
    }));

    // Lies 60 pixels right of the plot. Leaving the plot hides the band, and releasing out there
    // must not tune anything.
    const QPoint farOut = at(1, 0.9) + QPoint(60, 0);
    pull(farOut);
    EXPECT_FALSE(graph->rubberBand()->isVisible());
    release(farOut);
    EXPECT_EQ(history.count(), 0);
}

TEST_F(Mouse, ControlDragsABandAcrossTheWholeGraph)
{
    const auto dragWithControl = [&](QPoint to) {
        // The pull() helper carries no modifier, so the move with Control is built by hand.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        return graph->rubberBand()->rect();
    };
    press(at(0.5, 0.9));
    // The main direction of the drag decides: this one is mostly horizontal and gives full height,
    // the next mostly vertical and gives full width. The choice follows the pointer and can change
    // within one drag.
    EXPECT_EQ(dragWithControl(at(0.9, 0.8)).height(), graph->graphRect().height());
    EXPECT_EQ(dragWithControl(at(0.55, 0.2)).width(), graph->graphRect().width());
    release(at(0.55, 0.2));

    // A band of full width covers the current range, so the levels alone change.
    EXPECT_EQ(setting(SV::StartFrequency), 10);
    EXPECT_EQ(setting(SV::StopFrequency), 1000);
    EXPECT_NE(scene.reference(), -100);
}

TEST_F(Mouse, TheEdgesPanTheRangeAndStretchTheDynamic)
{
    // Ten pixels outside the plot, on the frequency axis below it or the level axis to its left.
    const QPoint below(0, 10);
    const QPoint beside(-10, 0);
    drag(at(0.6, 1) + below, at(0.4, 1) + below);
    // Dragging left by 0.2 of the width moves the range up by 0.2 * 990 = 198 MHz.
    EXPECT_NEAR(setting(SV::CenterFrequency), 505 + 198, 1.5);
    // Dragging right by 0.8 asks for 792 MHz less, which would put the start below zero. The range
    // stops at 0 to 990 MHz with its span intact, hence a centre of 495.
    drag(at(0.1, 1) + below, at(0.9, 1) + below);
    EXPECT_NEAR(setting(SV::CenterFrequency), 495, 0.01);

    // Upwards by a fifth of the height, which turns 100 dB into 120.
    drag(at(0, 0.8) + beside, at(0, 0.6) + beside);
    EXPECT_NEAR(scene.dynamic(), 120, 0.5);

    const auto *strategy = qobject_cast<ZSpectrumMouseStrategy *>(scene.mouseStrategy());
    press(at(0, 0.8) + beside);
    // The pointer is inside the plot now, but the drag began on the axis and keeps its grip until
    // the release.
    pull(at(0.5, 0.5));
    EXPECT_TRUE(strategy->isGrepVisible());
    release(at(0.5, 0.5));
    EXPECT_FALSE(strategy->isGrepVisible());
    EXPECT_EQ(history.count(), 3);
}

TEST_F(Mouse, ADoubleClickSelectsZeroSpanOrAsksForTheMarkerEditor)
{
    graph->markerList()->addMarker(ZSpectrumMarker::Max, ZTrace::Current);
    scene.advance();
    view.grab();
    int requests = 0;
    QObject::connect(graph, &ZGraphicsSpectrumWidget::openMarkerEditor, [&] { ++requests; });
    doubleClick(inView(graph->markerLegendRect().center()));
    EXPECT_EQ(requests, 1);

    // On a logarithmic axis the middle of 10 to 1000 MHz is their geometric mean, 100 MHz.
    scene.setFrequencyScalingLogarithmic(true);
    doubleClick(at(0.5, 0.7));
    EXPECT_NEAR(setting(SV::CenterFrequency), 100, 0.5);
    EXPECT_EQ(setting(SV::SpanFrequency), 0);
    // The double click on the legend must not have tuned anything, so there is one command and not
    // two.
    ASSERT_EQ(history.count(), 1);
    history.undo();
    EXPECT_EQ(setting(SV::StartFrequency), 10);
    EXPECT_EQ(setting(SV::StopFrequency), 1000);
}

TEST_F(Mouse, TheWheelMovesTheLevelsButLeavesSomeDynamic)
{
    // The window starts at -100. A plain notch shifts it by 1. With Control both ends move: -100
    // to -50 becomes -99 to -51, so the dynamic shrinks by 2. With Meta the top alone moves. In
    // the last two rows the step would leave a dynamic of 0, and nothing changes.
    const struct
    {
        double dynamicBefore;
        int notches;
        Qt::KeyboardModifier modifier;
        double reference, dynamic;
    } cases[] = {
        {50, 1, Qt::NoModifier, -99, 50},     {50, 1, Qt::ControlModifier, -99, 48},
        {50, -1, Qt::MetaModifier, -100, 49}, {2, 1, Qt::ControlModifier, -100, 2},
        {1, -1, Qt::MetaModifier, -100, 1},
    };
    for (const auto &c : cases) {
        scene.setReference(-100);
        scene.setDynamic(c.dynamicBefore);
        wheel(at(0.5, 0.7), c.notches, c.modifier);
        EXPECT_EQ(scene.reference(), c.reference);
        EXPECT_EQ(scene.dynamic(), c.dynamic);
    }

    wheelSideways();
    EXPECT_EQ(setting(SV::CenterFrequency), 506);
    EXPECT_EQ(history.undoText(), "Set Center Frequency");
}

TEST_F(Mouse, NothingIsTunedFromUnknownSettingsOrWithoutADevice)
{
    device.setAnswering(false);
    device.cache()->clear();
    // The first round has a device whose settings are unknown, the second has no device. Each
    // gesture here would otherwise tune, so an empty stack shows that none guessed a value.
    for (int round = 0; round < 2; ++round) {
        wheelSideways();
        drag(at(0.75, 0.8), at(0.25, 0.6));
        drag(at(0.6, 1) + QPoint(0, 10), at(0.4, 1) + QPoint(0, 10));
        doubleClick(at(0.5, 0.7));
        EXPECT_EQ(history.count(), 0);
        processor.setDevice(nullptr);
    }
}

TEST_F(Mouse, ADragStaysWithWhatItBeganOn)
{
    const QPoint onLegend = inView(graph->traceLegendRect().center());
    wheel(onLegend, 1);
    // Starts on the legend, so it draws no band in the plot, and after the release the legend must
    // not keep the mouse.
    drag(onLegend, at(0.8, 0.8));
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(scene.mouseGrabberItem(), nullptr);

    drag(at(0.8, 0.8), onLegend);
    EXPECT_EQ(history.count(), 1);
    EXPECT_FALSE(graph->rubberBand()->isVisible());

    // With the controls hidden the same pixel belongs to the graph, and the wheel now records a
    // change.
    graph->setTraceControlsVisible(false);
    wheel(onLegend, 1);
    EXPECT_EQ(history.count(), 2);
}

TEST_F(ZoomMouse, DragsZoomFurtherInAndARightClickEndsTheZoom)
{
    // Tall enough but just 40 pixels wide, which is too narrow for a zoom.
    drag(at(0.5, 0.5), at(0.5, 0.5) + QPoint(40, 200));
    EXPECT_FALSE(graph->isZoomed());

    drag(at(0.9, 0.9), at(0.5, 0.5));
    EXPECT_TRUE(shows({0.5, 0.5, 0.4, 0.4}));
    // Fractions now refer to the zoomed part: x runs from 0.5 + 0.25 * 0.4 = 0.6 over a width of
    // 0.5 * 0.4 = 0.2, and y from 0.5 + 0.5 * 0.4 = 0.7 over 0.25 * 0.4 = 0.1.
    drag(at(0.25, 0.5), at(0.75, 0.75));
    EXPECT_TRUE(shows({0.6, 0.7, 0.2, 0.1}));
    EXPECT_FALSE(graph->rubberBand()->isVisible());

    QPointF readOut;
    QObject::connect(scene.mouseStrategy(), &ZMouseStrategy::mouseOverFrequency,
                     [&](const ZFrequency &f, double level) {
                         readOut = {f.floatValue(ZFrequency::MHz), level};
                     });
    hover(at(0.5, 0.5));
    // The centre of the zoomed part is at 0.7 and 0.75 of the full plot: 10 + 0.7 * 990 = 703 MHz,
    // and -75 dBm.
    EXPECT_NEAR(readOut.x(), 703, 5);
    EXPECT_NEAR(readOut.y(), -75, 0.5);

    rightClick(at(0.5, 0.5));
    EXPECT_FALSE(graph->isZoomed());
    // Zooming tunes nothing and does not go on the undo stack.
    EXPECT_EQ(history.count(), 0);
}

TEST_F(ZoomMouse, DoubleClickAndWheelZoomAroundThePointer)
{
    // The release of this one goes to the context menu.
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, at(0.5, 0.5));
    QTest::mouseRelease(&view, Qt::RightButton);

    doubleClick(at(0.5, 0.5));
    EXPECT_TRUE(shows({0.25, 0.25, 0.5, 0.5}));

    // A notch divides the size by 1.5: 1/2, 1/3, 2/9. The part stays centred at one half, since
    // 7/18 + 1/9 = 1/2, even though the second notch is turned at 0.9.
    wheel(at(0.5, 0.5), 1);
    wheel(at(0.9, 0.9), 1);
    EXPECT_TRUE(shows({7.0 / 18, 7.0 / 18, 2.0 / 9, 2.0 / 9}));

    for (int i = 0; i < 8; ++i)
        wheel(at(0.5, 0.5), -1);
    EXPECT_FALSE(graph->isZoomed());
}

TEST_F(MarkerMouse, SetsDragsAndDeletesMarkers)
{
    for (const int trace : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::Average})
        graph->enableProcessorTrace(trace);

    // The height of the pointer picks the trace: near the top Maximum, near the bottom Minimum. In
    // the middle it is Average once Current has been made inactive.
    doubleClick(at(0.5, 0.1));
    ASSERT_EQ(markers.listcount(), 1);
    const ZSpectrumMarker *marker = markers.at(0);
    EXPECT_EQ(marker->type(), ZSpectrumMarker::Std);
    EXPECT_EQ(marker->trace(), ZTrace::Maximum);
    EXPECT_NEAR(marker->targetFrequency().floatValue(ZFrequency::MHz), 505, 1);

    // Pressing 28 pixels beside the marker still catches it, whereas the right click 33 pixels
    // away further down misses.
    drag(at(0.5, 0.5) + QPoint(28, 0), at(0.8, 0.9));
    EXPECT_EQ(marker->trace(), ZTrace::Minimum);
    EXPECT_NEAR(marker->targetFrequency().floatValue(ZFrequency::MHz), 802, 1);

    graph->traceById(ZTrace::Current)->setActive(false);
    drag(at(0.8, 0.9), at(0.8, 0.5));
    EXPECT_EQ(marker->trace(), ZTrace::Average);

    rightClick(at(0.8, 0.5) + QPoint(33, 0));
    ASSERT_EQ(markers.listcount(), 1);
    // Deletes the marker, so the pointer held above must not be used after this.
    rightClick(at(0.8, 0.5));
    EXPECT_TRUE(markers.isEmpty());
}

TEST_F(MarkerMouse, TheNearestShownMarkerHasItsLineWhileHovered)
{
    ZSpectrumMarker *left = markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(505));
    ZSpectrumMarker *right = markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(525));
    // Sits on a trace that is not enabled here, so the marker is not shown.
    const ZSpectrumMarker *hidden = markers.addMarker(ZSpectrumMarker::Std, ZTrace::Maximum, mhz(510));
    right->setDisplayOptions(ZSpectrumMarker::ShowLine);

    // Corresponds to about 510 MHz, right on the hidden marker. It must be skipped in favour of
    // the one at 505 MHz.
    hover(at(0.505, 0.5));
    EXPECT_TRUE(showsLine(left));
    EXPECT_FALSE(showsLine(hidden));
    hover(at(0.52, 0.5));
    EXPECT_FALSE(showsLine(left));
    hover(at(0.505, 0.5));
    // This marker had its line before any hovering, so moving away must restore that option
    // instead of clearing it.
    EXPECT_TRUE(showsLine(right));

    // The left marker is still hovered; a strategy that goes has to take back the line it lent.
    scene.setMouseStrategy(nullptr);
    EXPECT_FALSE(showsLine(left));
}

TEST_F(MarkerMouse, AMarkerMayBeDeletedInTheMiddleOfADrag)
{
    markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(505));
    const ZSpectrumMarker *other = markers.addMarker(ZSpectrumMarker::Std, ZTrace::Current, mhz(802));
    hover(at(0.5, 0.5));
    press(at(0.5, 0.5));
    // Removes the marker being dragged while the button is down. The strategy must forget it
    // before the next move.
    markers.removeMarker(markers.at(0));
    pull(at(0.7, 0.5));
    release(at(0.8, 0.5));

    // The rest of the drag must not take hold of another marker, even though it ends right on this
    // one. After the release the marker counts as hovered and shows its line.
    EXPECT_EQ(other->targetFrequency(), mhz(802));
    EXPECT_TRUE(showsLine(other));
}
