#include "data/zcolorlookuptable.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/views/histogram/zgraphicshistogramlegendwidget.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"
#include "tests/graphics/views/viewfixture.h"

#include <QGraphicsView>
#include <QSignalSpy>

using testing::ElementsAre;
using Widget = ZGraphicsHistogramWidget;

namespace {

class Histogram : public ViewFixture<ZGraphicsHistogramScene>
{
protected:
    /// With a thousand colours for as many counts, a colour tells its count.
    Histogram()
    {
        scene.setBufferSize(1000);
        scene.setResolution(4);
    }

    QColor colorOf(int count) const { return scene.histogramWidget()->colorLookupTable()->at(1000 - count).rgb(); }
    QRect boundsOf(int count) { return colorBounds(frame(), colorOf(count), inside(), 0); }
    bool isBlank() { return colorCount(frame(), Qt::black, inside(), 0) == inside().width() * inside().height(); }

    /// The colour of the strongest cell around \a level, at this fraction of the range.
    QColor colorNear(double fraction, double level)
    {
        const QImage image = frame();
        const QPoint centre = at(fraction, -level / 100);
        for (int y = centre.y() - 6; y <= centre.y() + 6; ++y) {
            if (const QColor color = image.pixelColor(centre.x(), y); color != Qt::black)
                return color;
        }
        return Qt::black;
    }

    /// A steady carrier of -30 dBm from 20 to 30 % of the range, and one of \a rareLevel from 70 to 80 %.
    void announceCarriers(double rareLevel)
    {
        announce({-120, -120, -30, -30, -120, -120, -120, rareLevel, rareLevel, -120, -120});
    }
};

/// The display mode, and whether the scene has a view.
class HistogramModes : public Histogram, public testing::WithParamInterface<std::tuple<int, bool>>
{
};

} // namespace

TEST_P(HistogramModes, TurnsASteadyCarrierRedAndLetsARareOneFade)
{
    const auto [mode, onScreen] = GetParam();
    const QGraphicsView view(onScreen ? &scene : nullptr);
    scene.setBufferSize(5000);
    scene.setFadeoutMaxtime(0);
    scene.setDisplayMode(mode);
    // A fifth of the gain must outweigh the drain to the last.
    scene.setDrain(40);

    for (int i = 0; i < 150; ++i)
        announceCarriers(-120);
    announceCarriers(-50);
    EXPECT_LT(colorNear(0.25, -30).hue(), 5);
    EXPECT_NE(colorNear(0.25, -30), Qt::black);
    EXPECT_GT(colorNear(0.75, -50).hue(), 210);
    EXPECT_EQ(colorNear(0.25, -20), Qt::black);
    EXPECT_EQ(colorNear(0.25, -60) != Qt::black, mode == Widget::FilledMode);
    // The flank from 10 to 20 % of the range.
    EXPECT_EQ(colorNear(0.15, -75) != Qt::black, mode != Widget::PointsMode);

    for (int i = 0; i < 20; ++i)
        announceCarriers(-120);
    EXPECT_EQ(colorNear(0.75, -50), Qt::black);
    EXPECT_NE(colorNear(0.25, -30), Qt::black);
}

// A sweep with more points than the grid has columns puts several into each, and a carrier of one point vanished where
// it shared its column with a point of the noise before it, in about half of its places, in every mode.
TEST_P(HistogramModes, ShowsACarrierOfOnePointAmongMorePointsThanTheGridHasColumns)
{
    const auto [mode, onScreen] = GetParam();
    const QGraphicsView view(onScreen ? &scene : nullptr);
    scene.setDisplayMode(mode);

    // About eleven points to a column of four pixels; each carrier lies one point further into its column.
    constexpr int Points = 2001;
    ScriptedDevice::Levels levels(Points, -90);
    QList<int> carriers;
    for (int i = 1; i <= 12; ++i)
        carriers.append(i * 150 + i);
    for (const int index : carriers)
        levels[index] = -30;
    announce(levels);

    const QImage image = frame();
    const QRect inside = this->inside();
    for (const int index : carriers) {
        const QPoint centre = at(double(index) / (Points - 1), 0.3);
        const QRect around = QRect(centre - QPoint(6, 6), QSize(13, 13)).intersected(inside);
        EXPECT_LT(colorCount(image, Qt::black, around, 0), around.width() * around.height()) << index;
    }
    // Nothing but the noise between them.
    const QPoint between = at((carriers.at(0) + carriers.at(1)) / 2.0 / (Points - 1), 0.3);
    const QRect quiet(between - QPoint(6, 6), QSize(13, 13));
    EXPECT_EQ(colorCount(image, Qt::black, quiet, 0), quiet.width() * quiet.height());
}

// A filled column rises to where the line enters it, and the line enters the column of the last point at the end of
// the sweep, so that a carrier there stood at the height of the flank before it, half way up; the points that share
// the last column, as with more points than columns, were not counted in any mode.
TEST_P(HistogramModes, ReachesACarrierAtEitherEndOfTheSweep)
{
    const auto [mode, onScreen] = GetParam();
    const QGraphicsView view(onScreen ? &scene : nullptr);
    scene.setDisplayMode(mode);
    const auto reaches = [this](double fraction, double level) {
        const QImage image = frame();
        const QPoint centre = at(fraction, -level / 100);
        const QRect around = QRect(centre - QPoint(6, 1), QSize(13, 3)).intersected(inside());
        return colorCount(image, Qt::black, around, 0) < around.width() * around.height();
    };

    // The sweep of 1996 of 2001 points ends inside the range, so that the column of its end holds others.
    for (const auto &[points, taken] : {std::pair(101, 101), std::pair(2001, 2001), std::pair(2001, 1996)}) {
        SCOPED_TRACE(testing::Message() << taken << " of " << points);
        scene.histogramWidget()->reset();
        ScriptedDevice::Levels levels(points, -90);
        levels.first() = -30;
        levels[taken - 1] = -20;
        if (points > 101)
            levels[taken - 3] = -10;
        ZSweep sweep = device.sweepOf(levels);
        sweep.resize(taken);
        announce(sweep, afterNoon(0));
        const double end = double(taken - 1) / (points - 1);
        EXPECT_TRUE(reaches(0, -30));
        EXPECT_TRUE(reaches(end, -20));
        EXPECT_EQ(reaches(end, -10), points > 101);
        EXPECT_FALSE(reaches(0.5, -30));
    }
}

INSTANTIATE_TEST_SUITE_P(All, HistogramModes,
                         testing::Combine(testing::Values(Widget::LinesMode, Widget::PointsMode, Widget::FilledMode),
                                          testing::Bool()));

TEST_F(Histogram, RaisesAFullerCellLessAndDrainsOnceForEachSweep)
{
    // 500 + 160 - 80, then 580 + 0.71 * (500 + 160) - 80, and no further at the ceiling.
    for (int count : {580, 968, 999}) {
        announce({-50, -50});
        EXPECT_EQ(colorNear(0.5, -50), colorOf(count)) << count;
    }
    // From 968 + 258 + 82 - 80.
    for (int i = 0; i < 4; ++i)
        announce({-120, -120});
    EXPECT_EQ(colorNear(0.5, -50), colorOf(1228 - 4 * 80));

    scene.setDisplayMode(Widget::FilledMode);
    announce({-50, -50});
    const QRect filled = boundsOf(100 + 32 - 80);
    EXPECT_NEAR(filled.top(), at(0, 0.5).y(), 4);
    EXPECT_EQ(filled.bottomRight(), inside().bottomRight());
}

// Without a view the drains of many sweeps are applied together, each at the rate it was made at.
TEST_F(Histogram, DrainsEachSweepAtItsOwnRateAlsoWhenNothingIsShownBetween)
{
    const auto sweeps = [this](int count, std::initializer_list<double> levels) {
        for (int i = 0; i < count; ++i)
            announce(levels);
    };
    sweeps(1, {-50, -50});
    scene.setDrain(30);
    sweeps(2, {-120, -120});
    EXPECT_EQ(colorNear(0.5, -50), colorOf(580 - 2 * 30));

    scene.setDrain(200);
    sweeps(2, {-120, -120});
    scene.setDrain(0);
    sweeps(3, {-120, -120});
    EXPECT_EQ(colorNear(0.5, -50), colorOf(520 - 2 * 200));

    // Drained to 40 before it is hit again: 40 + 490 + 156 - 80, the gain of a cell at 40 of 1000.
    scene.setDrain(80);
    sweeps(1, {-120, -120});
    sweeps(1, {-50, -50});
    EXPECT_EQ(colorNear(0.5, -50), colorOf(606));

    scene.setDrain(500);
    sweeps(2, {-120, -120});
    EXPECT_TRUE(isBlank());
}

TEST_F(Histogram, FadesAnEmptiedCellOnlyOnScreen)
{
    const QGraphicsView view(&scene);
    scene.setFadeoutMaxtime(1'000'000);
    scene.setDrain(600);
    scene.setRaise(0);
    scene.setBufferSize(1'000'000);
    announce({-50, -50});

    // Each sweep takes at least a hundredth of the blue.
    for (int blue : {252, 249}) {
        announce({-120, -120});
        EXPECT_EQ(colorNear(0.5, -50).blue(), blue);
    }
    for (int i = 0; i < 100; ++i)
        announce({-120, -120});
    EXPECT_TRUE(isBlank());
}

// A point's cells reach back to the point before it, and the first point's reached back to the edge of the range: a
// sweep that lacks its first points, or holds a single one, filled the part where nothing was measured with its first
// level.
TEST_F(Histogram, LetsTheFirstPointOfASweepReachNoFurtherBackThanItself)
{
    scene.setDisplayMode(Widget::PointsMode);
    for (const int first : {50, 100}) {
        SCOPED_TRACE(first);
        scene.histogramWidget()->reset();
        ZSweep sweep = device.sweepOf(ScriptedDevice::Levels(101, -50));
        sweep.remove(0, first);
        announce(sweep, afterNoon(0));
        const QRect hits = boundsOf(580);
        EXPECT_NEAR(hits.left(), at(first / 100.0, 0).x(), 5);
        EXPECT_NEAR(hits.center().y(), at(0, 0.5).y(), 4);
    }
}

TEST_F(Histogram, SkipsWhatIsNoSignalOrNoNumber)
{
    scene.setNoise(-80);
    announce({-90, -90, -90, -30, -90, qQNaN(), qInf(), 1e300, -1e300, -90, -90});
    const QRect hits = boundsOf(580);
    EXPECT_NEAR(hits.left(), at(0.2, 0).x(), 4);
    EXPECT_NEAR(hits.right(), at(0.3, 0).x(), 5);
    EXPECT_NEAR(hits.center().y(), at(0, 0.3).y(), 4);

    // A line bridges such values, and one to a huge level is vertical.
    scene.setDisplayMode(Widget::LinesMode);
    announce({qQNaN(), -50, -90, qInf(), -50, 1e300});
    const QRect line = boundsOf(580);
    EXPECT_NEAR(line.left(), at(0.2, 0).x(), 4);
    EXPECT_NEAR(line.right(), at(0.8, 0).x(), 5);
    EXPECT_EQ(line.top(), inside().top());
    EXPECT_NEAR(line.bottom(), at(0, 0.5).y(), 5);
}

TEST_F(Histogram, SpreadsTheTimeDomainEvenlyAndScalesALinearUnit)
{
    device.setRange({900, ZFrequency::MHz}, {900, ZFrequency::MHz});
    scene.setMeasureUnitById(ZUnit::Watt);
    scene.setAutoAdjustOnce(false);
    scene.setUnitScaling(emsi_find_scale(50e-6, 10));
    scene.setReference(0);
    scene.setDynamic(100);

    // -13 dBm are 50.1 microwatts.
    announce({0, 0, -13, 0});
    const QRect hits = boundsOf(580);
    EXPECT_NEAR(hits.left(), at(0.25, 0).x(), 4);
    EXPECT_NEAR(hits.right(), at(0.5, 0).x(), 5);
    EXPECT_NEAR(hits.center().y(), at(0, 0.5).y(), 4);
}

TEST_F(Histogram, StartsAnewOnlyWhenItsCellsChangeTheirMeaning)
{
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool resets;
    } cases[] = {
        {"resize", [&] { scene.setSceneRect(0, 0, 700, 400); }, false},
        {"rates", [&] { scene.setRaise(400), scene.setDrain(10), scene.setFadeoutMaxtime(1); }, false},
        {"same resolution", [&] { scene.setResolution(3); }, false},
        {"resolution", [&] { scene.setResolution(2); }, true},
        {"sweep size",
         [&] {
             announce({-120, -120, -120});
         },
         true},
        {"reference", [&] { scene.setReference(-101); }, true},
        {"dynamic", [&] { scene.setDynamic(101); }, true},
        {"scale", [&] { scene.setFrequencyScalingLogarithmic(true); }, true},
        {"range", [&] { emit processor.boundaryChanged(); }, true},
        {"buffer", [&] { scene.setBufferSize(2000); }, true},
        {"mode", [&] { scene.setDisplayMode(Widget::LinesMode); }, true},
        {"unit", [&] { scene.setMeasureUnitById(ZUnit::DbVolt); }, true},
    };
    for (const auto &c : cases) {
        announce({-50, -50});
        ASSERT_FALSE(isBlank()) << c.name;
        c.change();
        EXPECT_EQ(isBlank(), c.resets) << c.name;
    }
}

TEST_F(Histogram, TakesTheSizeOfItsGraphUntilAViewHasShownIt)
{
    // A graph behind another tab: its view is not shown, and nothing has laid the scene out yet.
    QGraphicsView view(&scene);
    scene.setSceneRect(0, 0, 160, 120);
    scene.reset();
    announce({-50, -50});
    scene.setSceneRect(0, 0, 800, 500);
    announce({-50, -50});
    // One row of cells of four pixels, counted once.
    const QRect row = boundsOf(580);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_LE(row.height(), 5);

    // Once the view has drawn it, a resize keeps the hits, and the second sweep counts on.
    view.grab();
    scene.setSceneRect(0, 0, 700, 400);
    announce({-50, -50});
    EXPECT_FALSE(boundsOf(968).isEmpty());
}

TEST_F(Histogram, BlursWhatItHasCountedWithoutAnotherSweep)
{
    announce({-50, -50});
    const QRect sharp = boundsOf(580);
    const QPoint above(sharp.center().x(), sharp.top() - 2);
    EXPECT_EQ(frame().pixelColor(above), Qt::black);

    scene.setGaussRadius(2);
    EXPECT_EQ(frame().pixelColor(above).green(), colorOf(580).green() / 6);
    EXPECT_EQ(frame().pixelColor(sharp.center()).green(), colorOf(580).green() * 4 / 6);
}

TEST_F(Histogram, TakesAnySettingsAndRestoresThemWithItsLegend)
{
    const QSignalSpy resolutions(&scene, &ZGraphicsHistogramScene::resolutionChanged);
    QVector<int> factors;
    for (int factor : {0, 3, 4, 5, 2, 25}) {
        scene.setResolution(factor);
        factors.append(scene.resolution());
    }
    EXPECT_THAT(factors, ElementsAre(1, 4, 4, 10, 2, 10));
    EXPECT_EQ(resolutions.size(), 5);

    scene.setBufferSize(-7);
    EXPECT_EQ(scene.bufferSize(), 1);
    scene.setBufferSize(INT_MAX);
    for (int rate : {INT_MIN, INT_MAX}) {
        scene.setRaise(INT_MAX);
        scene.setDrain(rate);
        announce({-50, -50});
        announce({-50, -50});
    }
    scene.setSceneRect(0, 0, 10, 10);
    scene.setDisplayMode(Widget::FilledMode);
    announce({-50, -50});
    frame();

    scene.setBufferSize(2000);
    ZGraphicsHistogramScene restored;
    // Whatever shows the settings learns the restored ones.
    const QSignalSpy sizes(&restored, &ZGraphicsHistogramScene::bufferSizeChanged);
    const QSignalSpy modes(&restored, &ZGraphicsHistogramScene::displayModeChanged);
    restoreInto(&restored);
    EXPECT_THAT(sizes, ElementsAre(QVariantList{2000}));
    EXPECT_THAT(modes, ElementsAre(QVariantList{Widget::FilledMode}));
    EXPECT_EQ(restored.raise(), INT_MAX);
    EXPECT_EQ(restored.displayMode(), Widget::FilledMode);
    EXPECT_EQ(widgetIn<ZGraphicsHistogramLegendWidget>(restored)->rasterAxes().first()->upperBoundary(), 2000);
}

TEST_F(Histogram, EachSettingTellsItsOwnChangeOnceAndNothingForTheValueItHas)
{
    using Scene = ZGraphicsHistogramScene;
    const struct
    {
        const char *name;
        void (Scene::*set)(int);
        int (Scene::*get)() const;
        void (Scene::*changed)(int);
        int value;
    } cases[] = {
        {"raise", &Scene::setRaise, &Scene::raise, &Scene::raiseChanged, 123},
        {"drain", &Scene::setDrain, &Scene::drain, &Scene::drainChanged, 17},
        {"buffer size", &Scene::setBufferSize, &Scene::bufferSize, &Scene::bufferSizeChanged, 321},
        {"gauss radius", &Scene::setGaussRadius, &Scene::gaussRadius, &Scene::gaussRadiusChanged, 3},
        {"display mode", &Scene::setDisplayMode, &Scene::displayMode, &Scene::displayModeChanged, Widget::LinesMode},
        {"resolution", &Scene::setResolution, &Scene::resolution, &Scene::resolutionChanged, 2},
        {"fade-out time", &Scene::setFadeoutMaxtime, &Scene::fadeoutMaxtime, &Scene::fadeoutMaxtimeChanged, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE((scene.*c.get)(), c.value);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto &other : cases)
            spies.push_back(std::make_unique<QSignalSpy>(&scene, other.changed));

        (scene.*c.set)(c.value);
        (scene.*c.set)(c.value);
        EXPECT_EQ((scene.*c.get)(), c.value);
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(spies[i]->size(), &cases[i] == &c ? 1 : 0) << cases[i].name;
        EXPECT_THAT(*spies[size_t(&c - cases)], ElementsAre(QVariantList{c.value}));
    }
}
