#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "data/zcolorlookuptable.h"
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/views/waterfall/zgraphicswaterfalllegendwidget.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"
#include "tests/graphics/views/viewfixture.h"

#include <QGraphicsView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimeZone>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int Hour = 3600;
constexpr int Day = 24 * Hour;

class Waterfall : public ViewFixture<ZGraphicsWaterfallScene>
{
protected:
    /// Each sweep has its carrier at as many percent of the range as its second says.
    void drift(int firstSecond, int lastSecond)
    {
        for (int second = firstSecond; second <= lastSecond; ++second)
            announce(carrier(second, 0), second);
    }

    QRect rowArea(int row) const
    {
        const int y = int(graph().top()) + row * waterfall.lineWidth() + waterfall.lineWidth() / 2;
        return {QPoint(inside().left(), y), QPoint(inside().right(), y)};
    }

    /// From the top row down, which of 101 values is red; -1 for none.
    QVector<int> carriers()
    {
        const QImage image = frame();
        QVector<int> indexes;
        for (int row = 0; row < waterfall.maxDisplayLines(); ++row) {
            const QRect red = colorBounds(image, Qt::red, rowArea(row));
            indexes.append(red.isNull() ? -1 : int((red.center().x() - graph().left()) * 101 / graph().width()));
        }
        return indexes;
    }

    QList<ZRasterItem *> timeTicks() const
    {
        for (const ZGenericRasterAxis *axis : waterfall.rasterAxes()) {
            if (qobject_cast<const ZManualRasterAxis *>(axis))
                return axis->items();
        }
        return {};
    }

    /// From the top down, each once.
    QStringList timeLabels() const
    {
        QStringList labels;
        for (const ZRasterItem *tick : timeTicks())
            labels.prepend(tick->label());
        labels.removeDuplicates();
        return labels;
    }

    QRgb tableColor(int index) const { return waterfall.colorLookupTable()->at(index).rgba(); }

    ZGraphicsWaterfallWidget &waterfall = *scene.waterfall();
};

} // namespace

TEST_F(Waterfall, DrawsAReplayedDriftAsADiagonalWithTheNewestOnTop)
{
    QList<ZSweep> recorded;
    for (int second = 0; second < 7; ++second)
        recorded.append(makeSweep(carrier(10 + 10 * second, 0), second, 900'000'000, 1'000'000));
    ZReplayDevice analyser("ZHFMarviloxDevice",
                           {{"StartFrequency", 900}, {"StopFrequency", 1000}, {"SpanFrequency", 100}}, 0, {}, {});
    ZReplayProcessor replay(&analyser, {}, recorded);
    bind(&replay);
    waterfall.setMaxDisplayLines(5);

    replay.processSweeps();
    waterfall.forceUpdate();
    EXPECT_THAT(carriers(), ElementsAre(70, 60, 50, 40, 30));
    EXPECT_THAT(timeLabels(), ElementsAre("12:00:06", "12:00:05", "12:00:04", "12:00:03", "12:00:02"));
    EXPECT_THAT(misplacedTexts(waterfall), IsEmpty());
    EXPECT_EQ(waterfall.cacheEntries(), 7);

    emit replay.reset();
    EXPECT_THAT(carriers(), ElementsAre(-1, -1, -1, -1, -1));
    EXPECT_EQ(timeLabels().size(), 1);
}

TEST_F(Waterfall, ShowsNoLineOfTheSourceBeforeAfterAnotherIsChosen)
{
    waterfall.setMaxDisplayLines(5);
    drift(10, 12);
    ZReplayDevice analyser("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"StopFrequency", 1000}}, 0, {}, {});
    ZReplayProcessor replay(&analyser, {}, {makeSweep(carrier(70, 0), 5, 900'000'000, 1'000'000)});
    // As a host lets go of one source before it opens the next.
    scene.setProcessor(nullptr);
    scene.setProcessor(&replay);
    replay.processSweeps();
    waterfall.forceUpdate();

    EXPECT_THAT(carriers(), ElementsAre(70, -1, -1, -1, -1));
    EXPECT_THAT(timeLabels(), ElementsAre("12:00:05"));
}

TEST_F(Waterfall, GivesATimeOnlyToTheRowsThatHoldALine)
{
    waterfall.setMaxDisplayLines(10);
    const struct
    {
        int lines;
        QStringList labels;
    } cases[] = {
        {1, {"12:00:00"}},
        {3, {"12:00:02", "12:00:01", "12:00:00"}},
        {10,
         {"12:00:09", "12:00:08", "12:00:07", "12:00:06", "12:00:05", "12:00:04", "12:00:03", "12:00:02", "12:00:01",
          "12:00:00"}},
    };
    for (const auto &c : cases) {
        scene.reset();
        drift(0, c.lines - 1);
        waterfall.forceUpdate();
        EXPECT_EQ(timeLabels(), c.labels) << c.lines;
        // Positions run from 0 at the bottom to 1 at the top.
        const double linesBottom = c.lines * waterfall.lineWidth();
        const QList<ZRasterItem *> ticks = timeTicks();
        for (const ZRasterItem *tick : ticks)
            EXPECT_LE((1.0 - tick->position()) * waterfall.graphRect().height(), linesBottom) << c.lines;
        EXPECT_THAT(misplacedTexts(waterfall), IsEmpty()) << c.lines;
    }
}

TEST_F(Waterfall, LabelsRoundTimesAtEvenStepsHoweverUnevenlyTheSweepsCame)
{
    const struct
    {
        QVector<int> seconds; ///< After noon, oldest first: one row each.
        QStringList labels;
    } cases[] = {
        {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18},
         {"12:00:18", "12:00:16", "12:00:14", "12:00:12", "12:00:10", "12:00:08", "12:00:06", "12:00:04", "12:00:02",
          "12:00:00"}},
        // 25 s over the ten intervals of the axis take steps of 5 s. Each time lies between the rows around it.
        {{0, 3, 4, 9, 11, 12, 17, 20, 24, 25},
         {"12:00:25", "12:00:20", "12:00:15", "12:00:10", "12:00:05", "12:00:00"}},
    };
    waterfall.setMaxDisplayLines(10);
    for (const auto &c : cases) {
        scene.reset();
        for (const int second : c.seconds)
            announce(carrier(second, 0), second);
        waterfall.forceUpdate();
        EXPECT_EQ(timeLabels(), c.labels);
        EXPECT_THAT(misplacedTexts(waterfall), IsEmpty());
    }

    // 12:00:05 lies four fifths of the way from the row of 12:00:09 down to that of 12:00:04, the rows 6 and 7 from
    // the top, and a tick stands at the middle of its row.
    const QList<ZRasterItem *> ticks = timeTicks();
    const auto five =
        std::find_if(ticks.begin(), ticks.end(), [](const ZRasterItem *tick) { return tick->label() == "12:00:05"; });
    ASSERT_NE(five, ticks.end());
    const double rowsDown = (1.0 - (*five)->position()) * waterfall.graphRect().height() / waterfall.lineWidth();
    EXPECT_NEAR(rowsDown, 6.8 + 0.5, 1e-6);
}

// Rows days apart were all labelled "00:00:00", as a report of a long watch showed them, and rows hours apart across
// days had times that came twice.
TEST_F(Waterfall, DatesTheLabelsOfRowsThatSpanMoreThanADay)
{
    const struct
    {
        int step; ///< Between the sweeps, ten of them from noon.
        QStringList labels;
    } cases[] = {
        {2 * Day, {"19 Mar", "17 Mar", "15 Mar", "13 Mar", "11 Mar", "9 Mar", "7 Mar", "5 Mar", "3 Mar"}},
        {6 * Hour,
         {"3 Mar 18:00", "3 Mar 12:00", "3 Mar 06:00", "3 Mar 00:00", "2 Mar 18:00", "2 Mar 12:00", "2 Mar 06:00",
          "2 Mar 00:00", "1 Mar 18:00", "1 Mar 12:00"}},
        {Hour,
         {"21:00:00", "20:00:00", "19:00:00", "18:00:00", "17:00:00", "16:00:00", "15:00:00", "14:00:00", "13:00:00",
          "12:00:00"}},
    };
    waterfall.setMaxDisplayLines(10);
    for (const auto &c : cases) {
        scene.reset();
        for (int i = 0; i < 10; ++i)
            announce(carrier(10 * i, 0), i * c.step);
        waterfall.forceUpdate();
        EXPECT_EQ(timeLabels(), c.labels);
        EXPECT_THAT(misplacedTexts(waterfall), IsEmpty());
    }
}

// A report shows the times on the clocks of the recording, which may lie half an hour off those of the computer.
TEST_F(Waterfall, LabelsTheTimesOnTheClocksOfItsZone)
{
    waterfall.setMaxDisplayLines(10);
    for (int second = 0; second <= 18; second += 2)
        announce(carrier(second, 0), second);
    const QStringList noon = {"12:00:18", "12:00:16", "12:00:14", "12:00:12", "12:00:10",
                              "12:00:08", "12:00:06", "12:00:04", "12:00:02", "12:00:00"};
    QStringList kolkata = noon;
    kolkata.replaceInStrings("12:00:", "17:30:");

    waterfall.setTimeZone(QTimeZone("Asia/Kolkata"));
    waterfall.forceUpdate();
    EXPECT_EQ(timeLabels(), kolkata);
    waterfall.setTimeZone(QTimeZone());
    waterfall.forceUpdate();
    EXPECT_EQ(timeLabels(), noon);
}

TEST_F(Waterfall, LosesNoItemWhileTheSceneAdvancesAndItsTimeLabelsComeAndGo)
{
    waterfall.setMaxDisplayLines(10);
    // Ten labels a second apart, then a sweep 25 s after the last makes them two, 25 s apart.
    for (const int second : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 34}) {
        announce(carrier(second, 0), second);
        int destroyed = 0;
        const QObject watch;
        const QList<QGraphicsItem *> children = waterfall.childItems();
        for (QGraphicsItem *child : children) {
            if (QGraphicsObject *object = child->toGraphicsObject())
                QObject::connect(object, &QObject::destroyed, &watch, [&] { ++destroyed; });
        }
        scene.advance();
        EXPECT_EQ(destroyed, 0) << second;
    }
    EXPECT_THAT(timeLabels(), ElementsAre("12:00:30", "12:00:05"));
}

TEST_F(Waterfall, StaysOnTheLinesThatWereScrolledToWhileSweepsArrive)
{
    const QGraphicsView view(&scene);
    QScrollBar *bar = waterfall.scrollBar();
    waterfall.setMaxDisplayLines(3);
    waterfall.setCacheSize(8);
    drift(10, 17);
    EXPECT_EQ(bar->maximum(), 5);

    bar->setValue(3);
    EXPECT_THAT(carriers(), ElementsAre(14, 13, 12));
    drift(18, 19);
    EXPECT_THAT(carriers(), ElementsAre(14, 13, 12));
    EXPECT_EQ(bar->value(), 5);

    // Nothing older is left, so the lines after the window go.
    drift(20, 21);
    EXPECT_THAT(carriers(), ElementsAre(14, 13, 12));
    EXPECT_THAT(timeLabels(), ElementsAre("12:00:14", "12:00:13", "12:00:12"));
    EXPECT_EQ(waterfall.cacheFillRate(), 1.0F);
    bar->setValue(4);
    EXPECT_THAT(carriers(), ElementsAre(17, 14, 13));

    waterfall.setOffset(99);
    EXPECT_EQ(waterfall.offset(), 5);
    bar->setValue(0);
    drift(22, 22);
    EXPECT_THAT(carriers(), ElementsAre(22, 21, 20));
    EXPECT_EQ(scene.reference(), waterfall.reference());
}

TEST_F(Waterfall, KeepsItsLinesWithinTheirMemory)
{
    // A line of 99 999 points is estimated at 1024 + 99 999 * 56 + 2 * 99 999 * 4 = 6 400 960 bytes; 83 of them
    // fit into 512 MiB.
    EXPECT_EQ(waterfall.cacheMemoryLimit(), 512 * 1024 * 1024);
    EXPECT_EQ(waterfall.cacheCapacity(), 1000);
    announce(ScriptedDevice::Levels(99'999, -120));
    EXPECT_EQ(waterfall.cacheCapacity(), 83);
    scene.reset();

    // One of 101 points takes 1024 + 101 * 56 + 2 * 500 * 4 = 10 680 bytes, one of 1001 points 65 088, one of 2001
    // points 129 088.
    waterfall.setMaxDisplayLines(3);
    waterfall.setCacheMemoryLimit(100'000);
    drift(10, 21);
    EXPECT_EQ(waterfall.cacheEntries(), 9);
    EXPECT_EQ(waterfall.cacheCapacity(), 9);
    EXPECT_EQ(waterfall.cacheFillRate(), 1.0F);
    EXPECT_THAT(carriers(), ElementsAre(21, 20, 19));

    // The long line leaves room for three short ones, and the window that was scrolled to goes too.
    waterfall.setOffset(6);
    EXPECT_THAT(carriers(), ElementsAre(15, 14, 13));
    announce(carrier(300, 0, 1001), 22);
    EXPECT_EQ(waterfall.cacheEntries(), 4);
    EXPECT_EQ(waterfall.cacheCapacity(), 1);
    EXPECT_EQ(waterfall.offset(), 0);
    EXPECT_THAT(carriers(), ElementsAre(30, 21, 20));

    announce(carrier(300, 0, 2001), 23);
    EXPECT_EQ(waterfall.cacheEntries(), 4);
    EXPECT_THAT(carriers(), ElementsAre(30, 21, 20));

    // 65 088 and 10 680 bytes are left.
    const QSignalSpy changes(&waterfall, &ZGraphicsWaterfallWidget::cacheChanged);
    waterfall.setCacheMemoryLimit(80'000);
    EXPECT_EQ(waterfall.cacheEntries(), 2);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_THAT(carriers(), ElementsAre(30, 21, -1));
}

TEST_F(Waterfall, OrdersLinesByTheInstantAndReplacesARepeatedOne)
{
    // When the clocks go back, 02:10 follows 02:50.
    const QDate day(2024, 10, 27);
    const QDateTime summer(day, QTime(2, 50), Qt::OffsetFromUTC, 7200);
    const QDateTime winter(day, QTime(2, 10), Qt::OffsetFromUTC, 3600);
    waterfall.setMaxDisplayLines(3);
    announce(device.sweepOf(carrier(10, 0)), summer);
    announce(device.sweepOf(carrier(20, 0)), winter);
    announce(device.sweepOf(carrier(30, 0)), winter);
    announce(ZSweep(), winter.addSecs(1));
    EXPECT_THAT(carriers(), ElementsAre(30, 10, -1));
    waterfall.setOffset(0);
    EXPECT_THAT(carriers(), ElementsAre(30, 10, -1));
}

TEST_F(Waterfall, ColoursALevelByItsPlaceInTheWindow)
{
    const auto colorOf = [&](double level) { return waterfall.createSweepLine(device.sweepOf({level})).pixel(499, 0); };
    const std::pair<double, int> cases[] = {
        {-1e300, 199}, {-100, 199}, {-99.5, 199},   {-99, 198},    {-50, 100},
        {0, 0},        {1e300, 0},  {qQNaN(), 199}, {qInf(), 199},
    };
    for (const auto &[level, index] : cases)
        EXPECT_EQ(colorOf(level), tableColor(index)) << level;
    EXPECT_EQ(tableColor(100), qRgb(0, 255, 0));

    scene.setNoise(-40);
    EXPECT_EQ(colorOf(-50), tableColor(199));

    // -13 dBm are 50.1 microwatts, and a linear unit knows no noise.
    scene.setMeasureUnitById(ZUnit::Watt);
    scene.setUnitScaling(emsi_find_scale(50e-6, 10));
    scene.setReference(0);
    scene.setDynamic(100);
    scene.setNoise(70);
    EXPECT_EQ(colorOf(-13), tableColor(100));

    EXPECT_EQ(waterfall.createSweepLine(device.sweepOf(carrier(0, 0, 100))).size(), QSize(500, 1));
    EXPECT_EQ(waterfall.createSweepLine(device.sweepOf(carrier(0, 0, 300))).size(), QSize(300, 1));
}

TEST_F(Waterfall, KeepsANarrowPeakInPlaceThroughEveryRebuild)
{
    waterfall.setMaxDisplayLines(1);
    announce(carrier(7503, -50, 10'001));
    const auto expectPeak = [&](const QColor &color, double fraction) {
        const QRect peak = colorBounds(frame(), color, rowArea(0));
        EXPECT_NEAR(peak.center().x(), at(fraction, 0).x(), 2) << color.name().toStdString() << fraction;
    };
    expectPeak(Qt::green, 0.75);

    scene.setDynamic(50);
    expectPeak(Qt::red, 0.75);
    scene.setSceneRect(0, 0, 300, 500);
    expectPeak(Qt::red, 0.75);

    // The window goes over into the new unit: -100 to 0 dBm are 7 to 107 dB above a microvolt, and -50 dBm 57.
    scene.setDynamic(100);
    frame();
    scene.setMeasureUnitById(ZUnit::DbMicroVolt);
    expectPeak(Qt::green, 0.75);

    // The line stays at its 975 MHz when the range and the scale change.
    scene.setAutoAdjustOnce(false);
    device.setRange({950, ZFrequency::MHz}, {1050, ZFrequency::MHz});
    expectPeak(Qt::green, 0.25);

    scene.reset();
    device.setRange({1, ZFrequency::MHz}, {1000, ZFrequency::MHz});
    announce(carrier(499, -50, 1000));
    scene.setFrequencyScalingLogarithmic(true);
    expectPeak(Qt::green, std::log10(500.0) / 3);
}

// A logarithmic scale spreads the few points of its low end over many columns and crowds many of its high end into
// one. A dense sweep kept the strongest of each share of its points, as on a linear scale, so that a carrier at 4 MHz
// of a range from 1 to 1000 MHz was drawn on to where the strongest of the next share lay, at about 5.5 MHz.
TEST_F(Waterfall, DrawsANarrowPeakOfADenseSweepAsNarrowOnALogarithmicScale)
{
    waterfall.setMaxDisplayLines(1);
    scene.setGaussRadius(0);
    device.setRange({1, ZFrequency::MHz}, {1000, ZFrequency::MHz});
    scene.setFrequencyScalingLogarithmic(true);
    // The points lie 0.24975 MHz apart: 4 MHz is the 13th, whose colour reaches to the 14th, at 4.247 MHz.
    ScriptedDevice::Levels levels = carrier(12, -50, 4001);
    levels[3000] = -50;
    announce(levels);

    const QImage image = frame();
    const QRect low = colorBounds(image, Qt::green, rowArea(0).intersected(QRect(at(0, 0), at(0.5, 1))));
    EXPECT_NEAR(low.left(), at(std::log10(3.997) / 3, 0).x(), 1);
    EXPECT_NEAR(low.right(), at(std::log10(4.247) / 3, 0).x(), 2);
    // 750.25 MHz, among many points in its column.
    const QRect high = colorBounds(image, Qt::green, rowArea(0).intersected(QRect(at(0.5, 0), at(1, 1))));
    EXPECT_NEAR(high.center().x(), at(std::log10(750.25) / 3, 0).x(), 1);
    EXPECT_LE(high.width(), 2);
}

// A dense sweep keeps the strongest of its points for each column of the graph, and a line of a narrower range than the
// graph's, as those from before the range was widened, is squeezed into fewer columns, where the painter dropped some
// of them: a carrier of one point vanished from 4 of 10 places.
TEST_F(Waterfall, KeepsANarrowPeakOfALineFromANarrowerRangeAfterTheRangeIsWidened)
{
    waterfall.setMaxDisplayLines(1);
    scene.setGaussRadius(0);
    scene.setAutoAdjustOnce(false);
    for (int index = 3000; index < 3010; ++index) {
        SCOPED_TRACE(index);
        scene.reset();
        device.setRange({950, ZFrequency::MHz}, {1000, ZFrequency::MHz});
        announce(carrier(index, -50, 4001));
        frame();
        device.setRange({900, ZFrequency::MHz}, {1000, ZFrequency::MHz});
        // The points lie 12.5 kHz apart from 950 MHz. The lines are coloured anew in the background.
        QRect peak;
        EXPECT_TRUE(eventually([&] { return !(peak = colorBounds(frame(), Qt::green, rowArea(0))).isNull(); }));
        EXPECT_NEAR(peak.center().x(), at((50 + index * 0.0125) / 100, 0).x(), 1);
    }
}

// A sweep that joins ranges of other steps was drawn as if it rose in one step, by the places of its points: of 2000
// points over 900 to 950 MHz and 21 over 950 to 1000 MHz, the sparse half was squeezed into the last pixels, and a
// carrier at 975 MHz stood near 1000 MHz.
TEST_F(Waterfall, DrawsASweepOfTwoStepsAtTheFrequenciesOfItsPoints)
{
    waterfall.setMaxDisplayLines(1);
    scene.setGaussRadius(0);
    for (const int points : {2021, 221}) {
        SCOPED_TRACE(points);
        scene.reset();
        const int dense = points - 21;
        ZSweep sweep;
        for (int i = 0; i < dense; ++i)
            sweep.append(ZMeasurementValue(-120, ZUnit::Dbm, {900 + i * 50.0 / dense, ZFrequency::MHz}));
        for (int i = 0; i <= 20; ++i)
            sweep.append(ZMeasurementValue(i == 10 ? -50 : -120, ZUnit::Dbm, {950 + i * 2.5, ZFrequency::MHz}));
        announce(sweep, afterNoon(0));
        // The carrier's colour reaches from its point to the next, 2.5 MHz on.
        const QRect peak = colorBounds(frame(), Qt::green, rowArea(0));
        EXPECT_NEAR(peak.left(), at(0.75, 0).x(), 2);
        EXPECT_NEAR(peak.right(), at(0.775, 0).x(), 2);
    }
}

// A line is coloured when it is first shown, so one that was never shown takes the levels in force by then.
TEST_F(Waterfall, ColoursALineThatWasNeverShownWithTheLevelsOfWhenItIsShown)
{
    waterfall.setMaxDisplayLines(1);
    announce(carrier(25, -50), 0);
    announce(carrier(75, -50), 1);
    const auto peakAt = [&](const QColor &color) {
        const QRect peak = colorBounds(frame(), color, rowArea(0));
        return peak.isNull() ? -1.0 : (peak.center().x() - graph().left()) / graph().width();
    };
    EXPECT_NEAR(peakAt(Qt::green), 0.75, 0.02);

    scene.setDynamic(50);
    waterfall.setOffset(1);
    EXPECT_NEAR(peakAt(Qt::red), 0.25, 0.02);
    EXPECT_EQ(peakAt(Qt::green), -1.0);
}

TEST_F(Waterfall, RecoloursInTheBackgroundWhileTheCacheChanges)
{
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(800, 500);
    view.show();
    waterfall.setCacheSize(60);
    waterfall.setMaxDisplayLines(50);
    scene.setGaussRadius(20);
    const ScriptedDevice::Levels levels(1000, -50);

    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 40; ++i)
            announce(levels, round * 30 + i);
        scene.advance();
        for (int reference = -110; reference <= -100; ++reference) {
            scene.setReference(reference);
            QCoreApplication::processEvents();
        }
        if (round == 1)
            scene.reset();
    }

    scene.setDynamic(50);
    const QRect area = inside();
    EXPECT_TRUE(eventually(
        [&] { return colorCount(view.viewport()->grab().toImage(), Qt::red, area) == area.width() * area.height(); }));

    // The scene goes while the workers are busy.
    scene.setDynamic(100);
    QCoreApplication::processEvents();
}

TEST_F(Waterfall, HoldsItsSizesToWhatMakesSense)
{
    const QSignalSpy lineCounts(&waterfall, &ZGraphicsWaterfallWidget::lineCountChanged);
    for (int count : {100, 0, 5000})
        waterfall.setMaxDisplayLines(count);
    EXPECT_THAT(lineCounts, ElementsAre(QVariantList{1}, QVariantList{1000}));

    const QSignalSpy radii(&scene, &ZGraphicsWaterfallScene::gaussRadiusChanged);
    for (int radius : {1, -5, 8})
        scene.setGaussRadius(radius);
    EXPECT_THAT(radii, ElementsAre(QVariantList{0}, QVariantList{8}));

    waterfall.setCacheSize(-2);
    scene.setSceneRect(0, 0, 10, 10);
    drift(1, 3);
    frame();
    EXPECT_EQ(waterfall.cacheEntries(), 1);

    ZGraphicsWaterfallScene restored;
    restoreInto(&restored);
    EXPECT_EQ(restored.gaussRadius(), 8);
}

TEST_F(Waterfall, RestoresTheCacheSizeBeforeTheLineCountThatItHolds)
{
    // Above the sizes of a new waterfall, and below them.
    const struct
    {
        int cacheSize, lineCount;
    } cases[] = {{3000, 2000}, {40, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cacheSize);
        waterfall.setCacheSize(c.cacheSize);
        waterfall.setMaxDisplayLines(c.lineCount);
        ZGraphicsWaterfallScene restored;
        const QSignalSpy lineCounts(restored.waterfall(), &ZGraphicsWaterfallWidget::lineCountChanged);
        restoreInto(&restored);
        EXPECT_EQ(restored.waterfall()->cacheSize(), c.cacheSize);
        EXPECT_EQ(restored.waterfall()->maxDisplayLines(), c.lineCount);
        EXPECT_THAT(lineCounts, ElementsAre(QVariantList{c.lineCount}));
    }
}

TEST_F(Waterfall, HasALegendAndAxesUnlessEmbedded)
{
    const auto *legend = widgetIn<ZGraphicsWaterfallLegendWidget>(scene);
    ASSERT_TRUE(legend);
    scene.setMeasureUnitById(ZUnit::DbVolt);
    scene.setReference(-100);
    scene.setDynamic(60);
    EXPECT_EQ(legend->label(), "dBV");
    EXPECT_EQ(legend->rasterAxes().first()->lowerBoundary(), -100);
    EXPECT_EQ(legend->rasterAxes().first()->upperBoundary(), -40);

    ZGraphicsWaterfallScene embedded(nullptr, true);
    embedded.setProcessor(&processor);
    embedded.waterfall()->setMaxDisplayLines(1);
    announce({10, 10});
    EXPECT_EQ(colorBounds(renderScene(embedded), Qt::red), embedded.sceneRect().toRect());
}
