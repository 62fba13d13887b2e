/*
 * Checks the raster widget as a whole: how it shares its room between labels and plotting
 * rectangle, how zooming changes axes and mappings together, and which labels give way when they
 * would overlap. Most tests bind a scene to a scripted source, change one setting and read back
 * the axes, the position mappings and the texts that are shown; a few render an image or build a
 * bare widget. Labels and mappings are compared with each other, since a label that names another
 * value than the graph draws beside it would mislead. Tests that need another range bind the scene
 * to a source of their own.
 */
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/scene/axes/ztimerasteraxis.h"
#include "tests/graphics/scene/plainscene.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QScrollBar>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using testing::ElementsAre;

namespace {

// Keeps the order of shownTexts, so tests can compare whole lists, and holds just the labels that
// did not give way.
QStringList textsOf(const QGraphicsItem &item)
{
    QStringList texts;
    for (const ShownText &shown : shownTexts(item))
        texts.append(shown.text);
    return texts;
}

/// A bound scene that shows -100 to 0 dBm between 1 and 2 GHz.
class RasterWidget : public testing::Test
{
protected:
    RasterWidget()
    {
        // The reference is the lower end of the level axis and the dynamic its span, so -100 and
        // 100 give -100 to 0.
        scene.setProcessor(&source.processor);
        scene.setReference(-100);
        scene.setDynamic(100);
    }

    /// Each inner label must name the frequency or the level that the graph draws at its middle.
    void expectLabelsAgreeWithData() const
    {
        const QRectF area = graph.graphRect();
        int checked = 0;
        for (const ShownText &label : shownTexts(graph)) {
            bool isNumber = false;
            // Reads the text in the locale that wrote it, so that group separators as in "1,000"
            // are understood. Captions such as MHz are no numbers and drop out here.
            const double value = QLocale().toDouble(label.text, &isNumber);
            // The mappings count pixels from the top left corner of the plotting rectangle, not
            // from that of the widget.
            const QPointF middle = label.rect.center() - area.topLeft();
            const bool below = label.rect.top() >= area.bottom();
            // Labels that reach or cross an edge are left out, because an end label may be shifted
            // from its tick and its middle then names another value.
            if (isNumber && below && label.rect.left() > area.left() && label.rect.right() < area.right()) {
                const ZFrequency frequency(value, graph.frequencyAxis->frequencyUnit());
                EXPECT_NEAR(graph.getFrequencyPosition(frequency), middle.x(), 0.5) << value;
                ++checked;
            } else if (isNumber && !below && label.rect.top() > area.top() && label.rect.bottom() < area.bottom()) {
                EXPECT_NEAR(graph.getLevelPosition(value), middle.y(), 0.5) << value;
                ++checked;
            }
        }
        // Without a minimum the check would also pass when no label was found at all.
        EXPECT_GE(checked, 8);
    }

    ScriptedSource source{ZFrequency("1 GHz"), ZFrequency("2 GHz")};
    PlainScene scene;
    // Bound through the scene, so it must be declared after it.
    PlainGraph &graph = *scene.graph;
};

} // namespace

TEST_F(RasterWidget, LeavesRoomForItsLabelsAtAnySizeAndFont)
{
    for (const int pointSize : {9, 16}) {
        QFont font;
        font.setPointSize(pointSize);
        scene.setFont(font);
        // Lets events that the new font has queued arrive before anything is measured.
        QCoreApplication::processEvents();
        for (const QSizeF size : {QSizeF(320, 240), QSizeF(800, 500), QSizeF(1920, 1080)}) {
            scene.setSceneRect(QRectF(QPointF(), size));
            EXPECT_EQ(misplacedTexts(graph), QStringList()) << pointSize << " pt, " << size.width();
            EXPECT_GE(graph.padding(Orientation::Left), 80);
            // Labels take room at the left and the bottom alone; the plotting rectangle reaches
            // the top and right edges of the scene.
            EXPECT_EQ(graph.graphRect(),
                      QRectF(QPointF(), size)
                          .adjusted(graph.padding(Orientation::Left), 0, 0, -graph.padding(Orientation::Bottom)));
            // Where there is room, the ends are labelled too; where there is not, they give way to their neighbours.
            if (pointSize == 9 && size.width() >= 800)
                EXPECT_THAT(textsOf(graph), testing::IsSupersetOf({"1,000", "2,000", "MHz", "-100", "0", "dBm"}));
            else
                EXPECT_THAT(textsOf(graph), testing::IsSupersetOf({"MHz", "dBm"}));
        }
    }
}

TEST_F(RasterWidget, ChoosesTickCountsAndDecimalsThatSuitIt)
{
    const struct
    {
        double width;
        int rasterCount;
    } widths[] = {{240, 3}, {300, 6}, {1000, 21}, {520, 11}};
    // The widths go up and down again, so the count must follow the present width and not the
    // largest one so far.
    for (const auto &c : widths) {
        scene.setSceneRect(0, 0, c.width, 400);
        EXPECT_EQ(graph.frequencyAxis->rasterCount(), c.rasterCount) << c.width;
    }
    EXPECT_EQ(graph.levelAxis->rasterCount(), 21);
    EXPECT_EQ(graph.frequencyAxis->displayPrecision(), 0);

    ScriptedSource narrow(ZFrequency("2400 MHz"), ZFrequency("2410 MHz"));
    scene.setProcessor(&narrow.processor);
    // A span of 10 MHz needs two decimals where the 1000 MHz before needed none.
    EXPECT_EQ(graph.frequencyAxis->displayPrecision(), 2);

    for (const auto &[dynamic, decimals] : {std::pair(9.5, 2), std::pair(50.0, 1), std::pair(100.0, 0)}) {
        scene.setDynamic(dynamic);
        EXPECT_EQ(graph.levelAxis->displayPrecision(), decimals) << dynamic;
    }
}

TEST_F(RasterWidget, LabelsTheFrequenciesOfOneScaleWithTheSameDecimals)
{
    const auto decimalsOf = [](const QString &text) {
        const int point = text.indexOf(QLocale().decimalPoint());
        // For "1,882.5" the point is at index 5 of 7 characters, which gives 7 - 5 - 1 = 1.
        // Without a point there are no decimals.
        return point < 0 ? 0 : int(text.size()) - point - 1;
    };
    const struct
    {
        const char *start;
        const char *stop;
        double width;
        int decimals;
    } cases[] = {
        {"1880 MHz", "1900 MHz", 520, 1},  // Steps of 2.5 MHz, of which every second is shown.
        {"1880 MHz", "1900 MHz", 1000, 1}, // Steps of 2 MHz.
        {"1880 MHz", "1900 MHz", 1600, 1},
        {"2400 MHz", "2410 MHz", 1600, 2},
    };
    for (const auto &c : cases) {
        ScriptedSource range{ZFrequency(c.start), ZFrequency(c.stop)};
        scene.setProcessor(&range.processor);
        scene.setSceneRect(0, 0, c.width, 400);

        QStringList frequencies;
        for (const ShownText &label : shownTexts(graph)) {
            // What lies below the plotting rectangle belongs to the frequency axis; its caption is
            // no frequency.
            if (label.rect.top() >= graph.graphRect().bottom() && label.text != "MHz")
                frequencies.append(label.text);
        }
        // Guards the loop below, which would pass on an empty list.
        ASSERT_GE(frequencies.size(), 5) << c.start << ", " << c.width;
        for (const QString &text : qAsConst(frequencies))
            EXPECT_EQ(decimalsOf(text), c.decimals) << text << " of " << frequencies.join(' ');
    }
}

TEST_F(RasterWidget, ZoomsItsAxesAndMappingsAlike)
{
    const QRectF area = graph.graphRect();
    QRectF seenByReceiver;
    // Reads the zoom inside the slot, so the test also demands that the new zoom is in place
    // before the signal is sent.
    QObject::connect(&graph, &ZGraphicsRasterWidget::zoomRectChanged, &graph,
                     [&] { seenByReceiver = graph.zoomedGraphRect(); });

    // The arguments are fractions of the plotting rectangle, left, top, right and bottom, with the
    // top at 0. Of 1000 to 2000 MHz, 0.25 to 0.5 is 1250 to 1500; of 0 down to -100 dBm, 0.2 to
    // 0.6 is -20 to -60.
    graph.zoomTo(0.25, 0.2, 0.5, 0.6);

    EXPECT_EQ(seenByReceiver,
              QRectF(area.left() + area.width() / 4, area.height() * 0.2, area.width() / 4, area.height() * 0.4));
    EXPECT_NEAR(graph.frequencyAxis->lowerBoundary(), 1250, 1e-6);
    EXPECT_NEAR(graph.frequencyAxis->upperBoundary(), 1500, 1e-6);
    EXPECT_NEAR(graph.levelAxis->lowerBoundary(), -60, 1e-6);
    EXPECT_NEAR(graph.levelAxis->upperBoundary(), -20, 1e-6);
    // With false the zoomed range is mapped, so half the width is 1250 + 125 = 1375 MHz; with true
    // the whole range is, which gives 1500 MHz.
    EXPECT_NEAR(graph.getFrequencyAtPosition(area.width() / 2, false).floatValue(), 1.375e9, 1e-3);
    EXPECT_NEAR(graph.getFrequencyAtPosition(area.width() / 2, true).floatValue(), 1.5e9, 1e-3);
    // (1300 - 1250) / 250 is a fifth of the width. The next frequency lies left of the zoom and is
    // held at the edge.
    EXPECT_NEAR(graph.getFrequencyPosition(ZFrequency("1.3 GHz"), false), area.width() / 5, 1e-6);
    EXPECT_EQ(graph.getFrequencyPosition(ZFrequency("1.1 GHz"), false), 0);
    // A quarter of the way down from -20 to -60 is -30.
    EXPECT_NEAR(graph.getLevelAtPosition(area.height() / 4), -30, 1e-6);
    // The transform takes points relative to the plotting rectangle and stretches the zoomed part
    // over all of it. Rounding to whole pixels absorbs the floating-point error.
    EXPECT_EQ(graph.graphTransform().mapRect(seenByReceiver.translated(-area.topLeft())).toRect(), area.toRect());
    expectLabelsAgreeWithData();

    // An empty rectangle ends the zoom, and that is signalled too.
    graph.setZoomRect(QRectF());
    EXPECT_EQ(seenByReceiver, area);
    EXPECT_EQ(graph.frequencyAxis->upperBoundary(), 2000);
    expectLabelsAgreeWithData();
}

TEST_F(RasterWidget, KeepsItsLabelsTrueInADeepZoom)
{
    // Leaves 3 MHz and 3 dB. Rounded to whole MHz, a label could be wrong by 0.5 of 3 MHz, a sixth
    // of the width, so the axes must add decimals.
    graph.zoomTo(0.5, 0.5, 0.503, 0.53);
    expectLabelsAgreeWithData();

    // The added decimals must go again with the zoom.
    graph.setZoomRect(QRectF());
    EXPECT_EQ(graph.frequencyAxis->displayPrecision(), 0);
    EXPECT_EQ(graph.levelAxis->displayPrecision(), 0);
}

TEST_F(RasterWidget, ZoomsLogarithmicallyOnALogarithmicScale)
{
    ScriptedSource decades(ZFrequency("1 MHz"), ZFrequency("1000 MHz"));
    scene.setProcessor(&decades.processor);
    scene.setFrequencyScalingLogarithmic(true);
    expectLabelsAgreeWithData();

    // 1 to 1000 MHz is three decades, each a third of the width, so the middle third is 10 to 100
    // MHz. There 20 MHz lies at log10(20 / 10), about 0.3 of the width.
    graph.zoomTo(1.0 / 3, 0, 2.0 / 3, 1);

    EXPECT_NEAR(graph.frequencyAxis->lowerBoundary(), 10, 1e-6);
    EXPECT_NEAR(graph.frequencyAxis->upperBoundary(), 100, 1e-6);
    EXPECT_NEAR(graph.getFrequencyPosition(ZFrequency("20 MHz")), graph.graphRect().width() * std::log10(2), 1e-6);
    expectLabelsAgreeWithData();
}

TEST_F(RasterWidget, BeginsALogarithmicScaleAtOneHertz)
{
    ScriptedSource fromZero(ZFrequency(), ZFrequency("1000 kHz"), MarviloxDeviceType::NF);
    scene.setProcessor(&fromZero.processor);
    scene.setFrequencyScalingLogarithmic(true);

    ASSERT_EQ(graph.frequencyAxis->label(), "kHz");
    // From 1 Hz to 1000 kHz there are six decades and 1 kHz is three up, hence the middle. Axis
    // and graph must agree on where the scale begins, although the range starts at 0.
    EXPECT_NEAR(graph.frequencyAxis->frequencyPosition(ZFrequency("1 kHz")), 0.5, 1e-9);
    EXPECT_NEAR(graph.getFrequencyPosition(ZFrequency("1 kHz")), graph.graphRect().width() / 2, 1e-6);
}

TEST_F(RasterWidget, ClampsAZoomIntoThePlottingRectangle)
{
    // Cut to 0.5 to 1 across and 0 to 1 down, so the levels keep their whole range.
    graph.zoomTo(0.5, -1, 2, 2);
    EXPECT_NEAR(graph.frequencyAxis->lowerBoundary(), 1500, 1e-6);
    EXPECT_EQ(graph.frequencyAxis->upperBoundary(), 2000);
    EXPECT_EQ(graph.levelAxis->lowerBoundary(), -100);

    // None of these is a zoom: the first lies beyond the 800 px of the scene, the second has a
    // negative width, the third is the whole rectangle. A real zoom comes before each, so that
    // there is something to end.
    for (const QRectF &none : {QRectF(900, 0, 50, 50), QRectF(300, 300, -50, 50), graph.graphRect()}) {
        graph.zoomTo(0.1, 0.1, 0.2, 0.2);
        graph.setZoomRect(none);
        EXPECT_FALSE(graph.isZoomed());
    }
}

TEST_F(RasterWidget, KeepsAZoomUntilItsAxisChanges)
{
    graph.zoomTo(0.25, 0.2, 0.5, 0.6);

    // The plotting rectangle grows.
    graph.setRasterAxisVisible(graph.levelAxis, false);
    EXPECT_EQ(graph.graphRect().left(), 0);
    // The zoom keeps its share of the range, not its pixels: the left edge still shows 1250 MHz in
    // the wider rectangle.
    EXPECT_NEAR(graph.getFrequencyAtPosition(0).floatValue(), 1.25e9, 1e-3);

    graph.setRasterAxisVisible(graph.levelAxis, true);
    EXPECT_FALSE(graph.isZoomed());

    graph.zoomTo(0.25, 0.2, 0.5, 0.6);
    // A new reference ends the zoom of the levels, which show their whole range of 100 dB again,
    // while the frequencies stay zoomed.
    scene.setReference(-90);
    EXPECT_EQ(graph.levelAxis->lowerBoundary(), -90);
    EXPECT_EQ(graph.levelAxis->upperBoundary(), 10);
    EXPECT_NEAR(graph.frequencyAxis->lowerBoundary(), 1250, 1e-6);

    scene.setSceneRect(0, 0, 900, 500);
    EXPECT_FALSE(graph.isZoomed());
    EXPECT_EQ(graph.frequencyAxis->lowerBoundary(), 1000);
}

TEST_F(RasterWidget, ShowsNoFrequenciesForABroadbandMeasurement)
{
    source.device.setVariable(SV::ReceiverConfiguration, 1);
    // The processor is the one already bound, so null comes between to make binding it a change.
    scene.setProcessor(nullptr);
    scene.setProcessor(&source.processor);
    // Zooming must not bring frequencies back where the axis has none to show.
    graph.zoomTo(0.25, 0.2, 0.5, 0.6);

    EXPECT_EQ(graph.frequencyAxis->label(), "Time Domain Mode (Broadband)");
    EXPECT_EQ(graph.frequencyAxis->lowerBoundary(), 0);
    EXPECT_EQ(graph.frequencyAxis->upperBoundary(), 0);
}

TEST_F(RasterWidget, SurvivesHavingNoRoomAndNoDynamic)
{
    // The labels at the left alone ask for 80 px, so no width is left to plot in, and a dynamic of
    // 0 leaves no span of levels. The mappings must still return an edge instead of dividing by
    // zero.
    scene.setSceneRect(0, 0, 20, 20);
    scene.setDynamic(0);
    graph.setZoomRect(QRectF(0, 0, 10, 10));

    EXPECT_FALSE(graph.isZoomed());
    EXPECT_EQ(graph.frequencyAxis->upperBoundary(), 2000);
    EXPECT_EQ(graph.getFrequencyPosition(ZFrequency("1.5 GHz")), 0);
    EXPECT_EQ(graph.getLevelPosition(-50), graph.graphRect().height());
    EXPECT_FALSE(renderScene(scene).isNull());
}

TEST_F(RasterWidget, PaintsBackgroundsAndGridWhereTheDataLie)
{
    scene.setBackgroundColor(Qt::darkBlue);
    graph.setBackgroundBrushGraph(Qt::darkGreen);
    graph.setFontColor(Qt::yellow);
    graph.setRasterLinePen(QPen(Qt::red));
    // Horizontal lines would be red as well and spread the colour over the whole width of the
    // strip searched below.
    graph.levelAxis->setDisplayRasterLines(false);
    const QRectF area = graph.graphRect();

    for (const int scale : {1, 2}) {
        const QImage image = renderScene(scene, scale);
        const QRect nearOneTick(int(scale * (area.left() + area.width() * 0.4)) - 20, 20, 40, 300);
        const QRect line = colorBounds(image, Qt::red, nearOneTick);
        EXPECT_NEAR(line.left(), nearOneTick.left() + 20, 1);
        // The line grows with the scale, one pixel wide at 1 and two at 2, and runs unbroken
        // through the strip.
        EXPECT_EQ(line.size(), QSize(scale, 300));
        EXPECT_NEAR(colorBounds(image, Qt::darkGreen).left(), scale * area.left(), scale);
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::darkBlue));
        EXPECT_GT(colorCount(image, Qt::yellow, QRect(), 60), 50);
    }
}

TEST_F(RasterWidget, HidesAndShowsAxesByAlignment)
{
    graph.setRasterAxisVisible(graph.frequencyAxis, false);
    // The keys stand for the axes: 72 for the frequency axis, which was just hidden, and 9 for the
    // level axis.
    EXPECT_EQ(graph.getAxesVisibility(), (AxisVisibilityConfig{{9, true}, {72, false}}));
    EXPECT_EQ(graph.padding(Orientation::Bottom), 0);
    EXPECT_FALSE(textsOf(graph).contains("MHz"));

    ScriptedSource other;
    scene.setProcessor(&other.processor);
    // Names the level axis alone; the frequency axis, hidden until now, is shown again because it
    // is not listed.
    graph.setProperty("visibleAxes", QVariant::fromValue(AxisVisibilityConfig{{9, false}}));
    EXPECT_THAT(graph.rasterAxes(true), ElementsAre(graph.frequencyAxis));
    EXPECT_THAT(graph.rasterAxes(false), ElementsAre(graph.levelAxis));
    // The source was bound while this axis was hidden, yet the axis has its range.
    EXPECT_EQ(graph.frequencyAxis->lowerBoundary(), 900);
}

TEST_F(RasterWidget, ScrollBarMovesTheReferenceButNeverAnswersIt)
{
    QScrollBar *bar = graph.scrollBar();
    bar->setValue(150);
    // The bar counts hundredths with the sign reversed: 150 stands for -1.5.
    EXPECT_EQ(graph.reference(), -1.5);

    // The bar can hold just whole steps within its limits: -0.126 would be 12.6 and becomes 13,
    // and the other two stop at the ends of the bar. The reference must keep its exact value, so
    // the bar may not write its own back.
    for (const auto &[reference, value] : {std::pair(-0.126, 13), std::pair(1400.0, -10000), std::pair(-1e30, 17000)}) {
        graph.setReference(reference);
        EXPECT_EQ(bar->value(), value);
        EXPECT_EQ(graph.reference(), reference);
    }

    scene.setMeasureUnitById(ZUnit::Volt);
    EXPECT_FALSE(bar->isEnabled());
    scene.setMeasureUnitById(ZUnit::DbVolt);
    EXPECT_TRUE(bar->isEnabled());
}

TEST_F(RasterWidget, ScrollBarTakesItsRoomAtOnce)
{
    graph.setScrollBarEnabled(true);
    const int barWidth = graph.scrollBar()->width();
    EXPECT_LT(barWidth, 40);
    // Read without running the event loop: the graph must have moved aside by the time the call
    // returns.
    EXPECT_EQ(graph.sceneBoundingRect(), QRectF(barWidth, 0, 800 - barWidth, 500));

    graph.setScrollBarEnabled(false);
    EXPECT_EQ(graph.sceneBoundingRect(), scene.sceneRect());
}

TEST(RasterWidgetScrollBar, WaitsForTheWidgetUnlessItIsCalledOff)
{
    ZGraphicsRasterWidget calledOff;
    ZGraphicsRasterWidget waiting;
    for (ZGraphicsRasterWidget *widget : {&calledOff, &waiting}) {
        widget->hide();
        widget->setScrollBarEnabled();
        widget->show();
        // Showing the widget is not enough; the bar is enabled later, once events are handled.
        EXPECT_FALSE(widget->isScrollBarEnabled());
    }
    // Comes before the event loop runs, while the request is still pending. This widget asked
    // first, so once the other has its bar, a request that was still alive would have shown here
    // too.
    calledOff.setScrollBarEnabled(false);

    EXPECT_TRUE(eventually([&] { return waiting.isScrollBarEnabled(); }));
    EXPECT_FALSE(calledOff.isScrollBarEnabled());
}

TEST(RasterWidgetLabels, InsideTheGraphTakeNoRoomAndZoomVertically)
{
    QGraphicsScene scene;
    // With this alignment the labels stand inside the plotting rectangle, which therefore starts
    // at the left edge.
    auto *graph = new PlainGraph(Qt::AlignLeft | Qt::AlignCenter | Qt::AlignJustify);
    scene.addItem(graph);
    graph->levelAxis->setLabel("");
    graph->resize(400, 300);
    EXPECT_EQ(graph->graphRect().left(), 0);

    graph->zoomTo(0.1, 0, 0.2, 0.5);
    // The upper half of the range from -170 to 0 remains.
    EXPECT_NEAR(graph->levelAxis->lowerBoundary(), -85, 1e-6);
    EXPECT_EQ(graph->levelAxis->upperBoundary(), 0);
}

TEST(RasterWidgetLabels, ThatOverlapGiveWayToTheEarlierAndAtTheEndsToTheirNeighbours)
{
    QGraphicsScene scene;
    auto *graph = new ZGraphicsRasterWidget;
    scene.addItem(graph);
    graph->resize(400, 400);
    auto *axis = new ZManualRasterAxis(Qt::AlignRight);
    graph->addRasterAxis(axis);

    // At a height of 400 px a distance of 0.01 is 4 px, so each pair overlaps. Within the axis the
    // earlier label stays, 0.5 before 0.51; at the ends the end label goes, 0 for 0.01 and 1 for
    // 0.99.
    for (const double position : {0.0, 0.01, 0.5, 0.51, 0.99, 1.0})
        axis->setItem(position, 0, QString::number(position));
    EXPECT_THAT(textsOf(*graph), ElementsAre("0.01", "0.5", "0.99"));

    axis->setLabel("Caption");
    // The caption comes last among the texts and is centred on the height of 400 px.
    EXPECT_NEAR(shownTexts(*graph).last().rect.center().y(), 200, 0.5);
    EXPECT_EQ(graph->padding(Orientation::Right), 80);
}

TEST(RasterWidgetLabels, OnAMovingAxisGiveWayToTheOneThatApproachesTheStart)
{
    QGraphicsScene scene;
    auto *graph = new ZGraphicsRasterWidget;
    scene.addItem(graph);
    graph->resize(800, 400);
    auto *axis = new ZTimeRasterAxis(Qt::AlignTop | Qt::AlignJustify);
    axis->setPrecision(2);
    axis->setDisplayPrecision(1200);
    axis->setDateFormat("hh:mm");
    // The ticks are 11:58, 12:00, 12:20, 12:40 and 12:48 over 800 px. The first two are 120 s or
    // 32 px apart, too near for both, and the start gives way; the last two are 128 px apart and
    // both stay.
    axis->setReferenceDateOffset(QDateTime(QDate(2020, 5, 1), QTime(11, 58)), 3000);
    graph->addRasterAxis(axis);

    EXPECT_THAT(textsOf(*graph), ElementsAre("12:00", "12:20", "12:40", "12:48"));
}

TEST(RasterWidgetLabels, KeepAndEmphasiseTheCentreFrequency)
{
    ScriptedSource source(ZFrequency("891 MHz"), ZFrequency("991 MHz"));
    PlainScene scene;
    // Set before the source is bound, so the axis has this mode when it receives its range.
    scene.graph->frequencyAxis->setScalingMode(ZGenericRasterAxis::LinearCenteredScaling);
    scene.setProcessor(&source.processor);

    QStringList emphasised;
    for (const QGraphicsItem *child : scene.graph->childItems()) {
        const auto *label = qgraphicsitem_cast<const QGraphicsTextItem *>(child);
        // The centre is known by a font that is both bold and italic; no other label may have it.
        if (label && label->font().italic() && label->font().bold())
            emphasised.append(label->toPlainText());
    }
    EXPECT_EQ(emphasised, QStringList{"941"});
    // The step at 940 lies one hundredth of the width from 941 and comes earlier, but the centre
    // has precedence.
    EXPECT_FALSE(textsOf(*scene.graph).contains("940"));
}

TEST(RasterWidgetLabels, GiveWayOnlyWhereTheirTextsWouldOverlap)
{
    // A text item keeps a blank margin of 4 px around its line, and an item at an end of the axis reaches 4.5 px past
    // the plotting rectangle, so the line of an end label stands half a line less half a pixel nearer to its
    // neighbour than the ticks are apart. One above the other, only the letters count: digits are much lower than
    // the line, whose boxes overlap long before the digits do.
    const QFontMetricsF metrics(ZGraphicsRasterWidget().font());
    const double line = metrics.height();
    const auto letters = [&](const QString &text) { return metrics.tightBoundingRect(text); };
    // The spacing at which an end label and its neighbour just touch. With a line of 16 px and
    // digits 9 px high it would be 8 - 0.5 + 9 = 16.5 px. Both ends are tried, and the larger
    // distance counts.
    const double touching =
        line / 2 - 0.5
        + std::max(letters("30").bottom() - letters("20").top(), letters("-100").bottom() - letters("-110").top());
    const QStringList all = {"-110", "-100", "-90", "-80", "-70", "-60", "-50", "-40",
                             "-30",  "-20",  "-10", "0",   "10",  "20",  "30"};
    const struct
    {
        double spacing; // Of the ticks, 10 dB apart.
        QStringList shown;
    } cases[] = {
        {1.5 * line + 3, all},
        {touching + line / 6, all}, // The lines overlap, the letters stay a sixth of a line apart.
        // The ends give way to their neighbours, and within, the earlier label wins.
        {touching - 1, {"-100", "-90", "-80", "-70", "-60", "-50", "-40", "-30", "-20", "-10", "0", "10", "20"}},
    };
    for (const auto &c : cases) {
        QGraphicsScene scene;
        auto *graph = new ZGraphicsRasterWidget;
        scene.addItem(graph);
        auto *axis = new ZGenericRasterAxis(Qt::AlignLeft | Qt::AlignJustify);
        axis->setAutoScalingEnabled(false);
        axis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
        axis->setBoundaries(-110, 30);
        axis->setPrecision(15);
        axis->setDisplayPrecision(0);
        graph->addRasterAxis(axis);
        // From -110 to 30 in steps of 10 there are 14 gaps between 15 ticks, so this height sets
        // their spacing.
        graph->resize(400, 14 * c.spacing);
        // The expected lists hold for exactly this spacing, so there is no point in going on
        // without it.
        ASSERT_NEAR(graph->graphRect().height(), 14 * c.spacing, 0.5);

        EXPECT_EQ(textsOf(*graph), c.shown) << c.spacing << " px";
        const QList<ShownText> shown = shownTexts(*graph);
        const auto drawn = [&](const ShownText &label) {
            // The tight box is relative to the baseline, which lies the margin of 4 px and the
            // ascent below the top of the item.
            return letters(label.text).translated(label.rect.topLeft() + QPointF(4, 4 + metrics.ascent()));
        };
        // The labels are in order along the axis, so comparing neighbours is enough.
        for (int i = 1; i < shown.size(); ++i) {
            EXPECT_FALSE(drawn(shown[i - 1]).intersects(drawn(shown[i])))
                << shown[i - 1].text.toStdString() << " and " << shown[i].text.toStdString();
        }
    }
}
