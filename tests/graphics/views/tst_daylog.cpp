#include "graphics/scene/axes/ztimerasteraxis.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/daylog/zgraphicsdaylogwidget.h"
#include "tests/graphics/views/viewfixture.h"

#include <QGraphicsView>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

namespace {

class Daylog : public ViewFixture<ZGraphicsDaylogScene>
{
protected:
    /// The maximum lies at 950 MHz.
    void log(int second, double dbm) { announce({-160, dbm, -160}, second); }

    QString window() const
    {
        const auto *axis = qobject_cast<ZTimeRasterAxis *>(daylog.rasterAxes().first());
        return axis->firstDate().toString("hh:mm:ss") + " - " + axis->lastDate().toString("hh:mm:ss");
    }

    QStringList labels() const
    {
        QStringList texts;
        for (const ShownText &shown : shownTexts(daylog))
            texts.append(shown.text);
        return texts;
    }

    /// The bounds of the antialiased line within \a area.
    QRect lineIn(const QRect &area) { return colorBounds(frame(), Qt::green, area, 127); }

    ZGraphicsDaylogWidget &daylog = *scene.daylogWidget();
};

/// A window that shows a view of a scene away from its corner, as the desktop program does.
class SceneWindow
{
public:
    static constexpr QPoint ViewPosition{30, 20};

    explicit SceneWindow(QGraphicsScene &scene)
        : m_view(&scene, &m_window)
    {
        const QSize size = scene.sceneRect().size().toSize();
        m_window.resize(size + QSize(100, 100));
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setGeometry(QRect(ViewPosition, size));
        m_window.show();
    }

    /// Repaints the view and returns what the window shows of it, or a null image if the window is not shown.
    QImage frame()
    {
        if (!QTest::qWaitForWindowExposed(&m_window))
            return {};
        m_view.viewport()->repaint();
        const QRect shown(ViewPosition, m_view.size());
        return m_window.screen()
            ->grabWindow(m_window.winId(), shown.x(), shown.y(), shown.width(), shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    QWidget m_window;
    QGraphicsView m_view;
};

} // namespace

TEST_F(Daylog, ConvertsTwoHoursOfMaximaAndShowsThePastWhenDragged)
{
    for (int second = 0; second <= 7200; second += 5)
        log(second, second == 3000 ? 0 : -20);
    const QGraphicsView view(&scene);
    scene.advance();
    EXPECT_EQ(window(), "13:00:00 - 14:00:00");

    // At 950 MHz, 0 dBm from an isotropic antenna are 6.890 V/m.
    processor.setDisplayUnit(emu_find(ZUnit::VoltPerMetre));
    ASSERT_EQ(daylog.dataPoints().size(), 1441);
    const ZMeasurementValue peak = daylog.dataPoints().value(3000);
    EXPECT_NEAR(peak.value, 6.890, 1e-3);
    EXPECT_EQ(peak.timestamp, 3000U);
    EXPECT_NEAR(daylog.dataPoints().last().value, 0.6890, 1e-4);

    scene.setAutoAdjustOnce(false);
    scene.setReference(0);
    scene.setDynamic(10);
    const double halfWidth = graph().width() / 2;
    SceneMouse mouse(&scene);
    mouse.press(at(0.25, 0.5)).moveTo(QPointF(at(0.25, 0.2)) + QPointF(halfWidth, 0));
    log(7205, -20);
    EXPECT_EQ(window(), "12:30:00 - 13:30:00");
    EXPECT_THAT(labels(), IsSupersetOf({"12:30:00", "12:50:00", "13:10:00", "V/m"}));
    EXPECT_THAT(misplacedTexts(daylog), IsEmpty());
    const QRect spike = lineIn(QRect(inside().topLeft(), at(0.9, 0.5)));
    EXPECT_NEAR(spike.center().x(), at(1.0 / 3, 0).x(), 2);
    EXPECT_NEAR(spike.top(), at(0, 1 - 0.689).y(), 3);

    mouse.release();
    log(7210, -20);
    EXPECT_EQ(window(), "13:00:10 - 14:00:10");

    processor.setDisplayUnit(emu_find(ZUnit::Dbm));
    EXPECT_EQ(daylog.dataPoints().value(3000).value, 0.0);
    processor.setDisplayUnit(emu_find(ZUnit::Gauss));
    EXPECT_THAT(daylog.dataPoints().keys(), IsEmpty());
}

TEST_F(Daylog, KeepsTheHighestMaximumOfEachSecond)
{
    announce({-200, -200}, 5);
    log(10, -50);
    announce(device.sweepOf({-40, -45}), afterNoon(10'900));
    announce(ZSweep(), afterNoon(11'000));
    // A sweep before the first, as after a clock was set back, begins the log at its second.
    log(9, -10);
    log(12, 0);
    // A spike at the start of a second, and the quiet after it.
    announce(device.sweepOf({-20, -90}), afterNoon(13'100));
    announce(device.sweepOf({-60, -90}), afterNoon(13'600));
    log(13, -30);
    // A level that is infinite, as beside a carrier in a damaged recording, was not measured: it neither stands for
    // its second nor keeps out a stronger sweep later in that second.
    announce(device.sweepOf({-35, qInf(), -90}), afterNoon(14'100));
    announce(device.sweepOf({-25, -90}), afterNoon(14'600));
    EXPECT_THAT(daylog.dataPoints().keys(), ElementsAre(0, 1, 3, 4, 5));
    EXPECT_THAT(levelsOf(daylog.dataPoints().values()), ElementsAre(-10, -40, 0, -20, -25));

    // So also in another unit.
    processor.setDisplayUnit(emu_find(ZUnit::Watt));
    EXPECT_NEAR(daylog.dataPoints().value(4).value, 1e-5, 1e-12);
    processor.setDisplayUnit(emu_find(ZUnit::Dbm));

    emit processor.reset();
    log(3, -30);
    EXPECT_THAT(daylog.dataPoints().keys(), ElementsAre(0));
    scene.advance();
    EXPECT_EQ(window(), "11:00:03 - 12:00:03");

    scene.setProcessor(nullptr);
    log(4, -30);
    scene.adjustLevel();
    EXPECT_THAT(daylog.dataPoints().keys(), IsEmpty());
}

TEST_F(Daylog, KeepsTheStrongestFieldOfASweepInTheUnitOfAField)
{
    // -10 dBm at 2 GHz are 24 dB more field than -8 dBm at 100 MHz; -25 dBm without an antenna more than -20 dBm
    // through a gain of 10 dB.
    const auto at = [](double dbm, int megahertz, double gain = 0.0) {
        return ZMeasurementValue(dbm, ZUnit::Dbm, ZFrequency(megahertz, ZFrequency::MHz), 0, gain);
    };
    const auto sweepOf = [](std::initializer_list<ZMeasurementValue> points) {
        ZSweep sweep;
        for (const ZMeasurementValue &point : points)
            sweep.append(point);
        return sweep;
    };
    const struct
    {
        ZSweep sweep;
        ZMeasurementValue strongest;
    } cases[] = {
        {sweepOf({at(-8, 100), at(-10, 2000)}), at(-10, 2000)},
        {sweepOf({at(-20, 950, 10), at(-25, 951)}), at(-25, 951)},
        {sweepOf({at(-10, 2000), at(-8, 100)}), at(-10, 2000)},
        {sweepOf({at(-8, 2000), at(-10, 100)}), at(-8, 2000)},
    };
    for (const auto &c : cases) {
        const ZMeasurementValue maximum = c.sweep.maximum();
        for (const int unit : {ZUnit::VoltPerMetre, ZUnit::DbMicroVoltPerMetre, ZUnit::Dbm, ZUnit::Watt}) {
            processor.setDisplayUnit(emu_find(ZUnit::Dbm));
            emit processor.reset();
            processor.setDisplayUnit(emu_find(unit));
            announce(c.sweep, afterNoon(0));
            const bool ofField = unit == ZUnit::VoltPerMetre || unit == ZUnit::DbMicroVoltPerMetre;
            const ZMeasurementValue expected = (ofField ? c.strongest : maximum).convertTo(unit);
            ASSERT_EQ(daylog.dataPoints().size(), 1) << unit;
            EXPECT_EQ(daylog.dataPoints().first().value, expected.value) << unit << " at " << maximum.value;

            // A log shown in a field's unit and then in dBm shows the highest level in dBm; one shown in dBm keeps
            // only that, which a field's unit then shows.
            const int other = ofField ? ZUnit::Dbm : ZUnit::VoltPerMetre;
            processor.setDisplayUnit(emu_find(other));
            EXPECT_EQ(daylog.dataPoints().first().value, maximum.convertTo(other).value) << unit << " then " << other;
        }
    }
}

TEST_F(Daylog, DrawsUpToTheRightEdgeAtAnySizeAndShadesBelow)
{
    const QSignalSpy lengths(&scene, &ZGraphicsDaylogScene::secondsChanged);
    for (int seconds : {3600, -5, 60, 60})
        scene.setSeconds(seconds);
    EXPECT_THAT(lengths, ElementsAre(QVariantList{1.0}, QVariantList{60.0}));

    // A sweep without a level that is finite, as a damaged recording can hold, leaves its second without a point.
    for (int second = 0; second <= 30; ++second) {
        if (second == 15)
            announce({qInf(), qInf(), -qInf()}, second);
        else
            log(second, -25);
    }
    scene.setSceneRect(0, 0, 1000, 400);
    const auto shaded = [&](double x, double y) {
        return colorCount(frame(), QColor(0, 80, 0), QRect(at(x, y), QSize(4, 4))) > 0;
    };
    EXPECT_TRUE(shaded(0.6, 0.3));
    EXPECT_FALSE(shaded(0.6, 0.2));
    EXPECT_FALSE(shaded(0.4, 0.9));

    scene.setFilledGraph(false);
    EXPECT_FALSE(shaded(0.6, 0.3));
    const QRect line = lineIn(scene.sceneRect().toRect());
    EXPECT_NEAR(line.left(), at(0.5, 0).x(), 2);
    EXPECT_NEAR(line.right(), at(1, 0).x(), 2);
    EXPECT_NEAR(line.top(), at(0, 0.25).y(), 1);
    EXPECT_LE(line.height(), 2);

    // A level far above the window leaves the labels alone.
    log(31, 1e300);
    EXPECT_NEAR(lineIn(scene.sceneRect().toRect()).top(), at(0, 0).y(), 1);
}

// The newest level lies at the right edge, so that a log of one sweep, as of a recording of one, had a line of no
// length, and its picture looked as if nothing had been measured.
TEST_F(Daylog, DrawsALoneLevelAsADot)
{
    scene.setSceneRect(0, 0, 1000, 400);
    scene.setSeconds(60);
    log(0, -25);
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "a line");
        scene.setFilledGraph(filled);
        const QRect dot = lineIn(scene.sceneRect().toRect());
        EXPECT_GE(dot.width(), 3);
        EXPECT_NEAR(dot.right(), at(1, 0).x(), 2);
    }

    // With a second level the line has a length, and no dot is drawn.
    log(30, -25);
    scene.setFilledGraph(false);
    const QRect line = lineIn(scene.sceneRect().toRect());
    EXPECT_NEAR(line.left(), at(0.5, 0).x(), 2);
    EXPECT_LE(line.height(), 2);
}

TEST_F(Daylog, DrawsASpikeOfOneSecondInADayShown)
{
    // A day on a graph of about 750 pixels: each pixel stands for more than a minute. The floor is logged every 10 s.
    scene.setSeconds(24 * 3600);
    for (const int spikeAt : {1001, 1002, 43'207, 86'393}) {
        for (const bool filled : {true, false}) {
            SCOPED_TRACE(testing::Message() << spikeAt << (filled ? " filled" : " line"));
            scene.reset();
            scene.setFilledGraph(filled);
            for (int second = 0; second <= 24 * 3600; second += 10) {
                log(second, -80);
                if (spikeAt / 10 == second / 10)
                    log(spikeAt, -20);
            }
            const auto spikeTop = [&](int second) {
                const double x = second / (24.0 * 3600);
                return lineIn(QRect(at(x, 0) - QPoint(3, 0), at(x, 1) + QPoint(3, 0))).top();
            };
            EXPECT_NEAR(spikeTop(spikeAt), at(0, 0.2).y(), 2);
            EXPECT_NEAR(lineIn(QRect(at(0.6, 0), at(0.7, 1))).top(), at(0, 0.8).y(), 2) << "the floor";

            // A second that was drawn before rises, and the newest sweep brings the window back.
            log(50'000, -10);
            log(24 * 3600, -80);
            EXPECT_NEAR(spikeTop(50'000), at(0, 0.1).y(), 2);
        }
    }
}

// Labels a day or hours apart all read "00:00:00" by the time of day alone, as a report of a long watch showed them.
TEST_F(Daylog, DatesItsTimeLabelsInAWindowOfDays)
{
    const QRegularExpression clock("^[0-9]{2}:[0-9]{2}:[0-9]{2}$");
    const struct
    {
        int seconds;
        QRegularExpression label;
    } cases[] = {
        {3600, clock},
        {24 * 3600, clock},
        {2 * 24 * 3600, QRegularExpression("^[0-9]{1,2} [A-Za-z]{3} [0-9]{2}:[0-9]{2}$")},
        {30 * 24 * 3600, QRegularExpression("^[0-9]{1,2} [A-Za-z]{3}$")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        scene.reset();
        scene.setSeconds(c.seconds);
        for (int second = 0; second <= c.seconds; second += c.seconds / 100)
            log(second, -20);
        QStringList times;
        for (const QString &label : labels()) {
            if (label.contains(':') || label.contains(QRegularExpression("[A-Za-z]{3}")))
                times << label;
        }
        times.removeAll("dBm");
        EXPECT_GE(times.size(), 4) << times.join(", ").toStdString();
        for (const QString &time : std::as_const(times))
            EXPECT_TRUE(c.label.match(time).hasMatch()) << time.toStdString();
    }
}

TEST_F(Daylog, DrawsAMaximumThatArrivesAfterLaterOnes)
{
    scene.setSeconds(60);
    for (int second = 0; second <= 30; ++second) {
        if (second != 10)
            log(second, -25);
    }
    log(10, -5);
    log(31, -25);
    ASSERT_THAT(daylog.dataPoints().keys(), testing::Contains(10));

    // The window ends at 31 s, so 10 s lies 39 of its 60 seconds from the left.
    const QRect flat = lineIn(QRect(at(0.52, 0), at(0.6, 1)));
    const QRect spike = lineIn(QRect(at(0.6, 0), at(0.7, 1)));
    EXPECT_NEAR(spike.center().x(), at(39.0 / 60, 0).x(), 2);
    EXPECT_LT(spike.top(), flat.top() - 20);
}

// After a clock was set back, the sweeps come with times before the first of the log: each is drawn at its time, as
// the report's notice of such times says, and the window follows the newest, or keeps to its times while dragged.
TEST_F(Daylog, DrawsTheSweepsBeforeTheFirstAfterAClockWasSetBack)
{
    scene.setSeconds(60);
    for (int second = 20; second <= 30; ++second)
        log(second, -25);
    log(5, -5);
    scene.advance();
    EXPECT_EQ(window(), "11:59:05 - 12:00:05");
    EXPECT_EQ(daylog.startTime(), afterNoon(5000));
    ASSERT_EQ(daylog.dataPoints().size(), 12);
    EXPECT_EQ(daylog.dataPoints().firstKey(), 0U);
    EXPECT_EQ(daylog.dataPoints().first().timestamp, 0U);
    EXPECT_EQ(daylog.dataPoints().lastKey(), 25U);
    EXPECT_EQ(daylog.dataPoints().last().frequency, ZFrequency(25, ZFrequency::Hz));

    // Seen from 31 s, 5 s lies 34 of the window's 60 seconds from the left.
    log(31, -25);
    scene.advance();
    EXPECT_EQ(window(), "11:59:31 - 12:00:31");
    EXPECT_NEAR(lineIn(inside()).left(), at(34.0 / 60, 0).x(), 2);
    const QRect spike = lineIn(QRect(at(0.55, 0), at(0.58, 1)));
    const QRect flat = lineIn(QRect(at(0.85, 0), at(0.95, 1)));
    EXPECT_LT(spike.top(), flat.top() - 20);

    SceneMouse mouse(&scene);
    mouse.press(at(0.5, 0.5)).moveTo(at(0.75, 0.5));
    scene.advance();
    const QString dragged = window();
    log(2, -25);
    scene.advance();
    EXPECT_EQ(window(), dragged);
    mouse.release();
    log(32, -25);
    scene.advance();
    EXPECT_EQ(window(), "11:59:32 - 12:00:32");
    EXPECT_EQ(daylog.dataPoints().size(), 15);
}

TEST_F(Daylog, DrawsEachFrameAsFromScratchWhileTheNewestMaximumChanges)
{
    // Several sweeps a second raise the newest maximum, and the frames between them keep most of the line.
    std::vector<std::pair<int, double>> logged;
    const auto logNoisy = [&](int second, double dbm) {
        log(second, dbm);
        logged.emplace_back(second, dbm);
    };
    const auto fromScratch = [&](bool inWindow) {
        ZSweepProcessor source;
        ZGraphicsDaylogScene fresh;
        fresh.setSceneRect(scene.sceneRect());
        fresh.setProcessor(&source);
        fresh.setReference(scene.reference());
        fresh.setDynamic(scene.dynamic());
        fresh.setSeconds(scene.seconds());
        fresh.setFilledGraph(scene.filledGraph());
        fresh.setBackgroundColor(scene.backgroundColor());
        for (const auto &[second, dbm] : logged) {
            ZSweep sweep = device.sweepOf({-160, dbm, -160});
            sweep.setStartTime(afterNoon(1000LL * second));
            emit source.sweepFinished(sweep);
        }
        fresh.advance();
        return inWindow ? SceneWindow(fresh).frame() : renderScene(fresh);
    };
    // The plot and the column and row after it, which the line reaches. The time labels are left out: after the window
    // has moved, their text lies a fraction of a pixel apart from that of a new view.
    const auto plot = [&](const QImage &image) { return image.copy(graph().toAlignedRect().adjusted(0, 0, 1, 1)); };

    const struct
    {
        int seconds;
        bool inWindow;
    } cases[] = {{60, false}, {3600, false}, {600, true}};
    for (const auto &[seconds, inWindow] : cases) {
        SCOPED_TRACE(seconds);
        scene.setFilledGraph(true);
        scene.setSeconds(seconds);
        for (int second = 0; second <= seconds; ++second)
            logNoisy(second, -30 + (second * 7 % 11));
        std::optional<SceneWindow> window;
        if (inWindow)
            window.emplace(scene);
        const auto kept = [&] {
            scene.advance();
            return window ? window->frame() : renderScene(scene);
        };
        const std::function<void()> changes[] = {
            [&] { logNoisy(seconds, -20); },     [&] { logNoisy(seconds, -45); },
            [&] { logNoisy(seconds, -1); },      [&] { scene.setBackgroundColor(Qt::darkBlue); },
            [&] { logNoisy(seconds, -30); },     [&] { scene.setFilledGraph(false); },
            [&] { logNoisy(seconds, -25); },     [&] { logNoisy(seconds + 1, -35); },
            [&] { logNoisy(seconds + 1, -33); },
        };
        ASSERT_FALSE(kept().isNull());
        ASSERT_TRUE(plot(kept()) == plot(fromScratch(inWindow)));
        for (size_t i = 0; i < std::size(changes); ++i) {
            changes[i]();
            ASSERT_TRUE(kept() == kept()) << i;
            EXPECT_TRUE(plot(kept()) == plot(fromScratch(inWindow))) << i;
        }
        scene.setBackgroundColor(Qt::black);
        scene.reset();
        logged.clear();
    }
}

// A recording of a second logs one level. In a linear unit 1 V/m above -50 dBm (21.79 mV/m at 950 MHz) put it on the
// floor of an axis of 2.4 V/m.
TEST_F(Daylog, ShowsTheLevelOfASingleSecondInALinearUnitInTheLowerHalf)
{
    processor.setDisplayUnit(emu_find(ZUnit::VoltPerMetre));
    scene.setAutoAdjustLevel(true);
    log(0, -50);
    log(0, -60);
    scene.adjustLevel();
    EXPECT_EQ(scene.unitScaling()->symbol, QStringLiteral("m"));
    EXPECT_EQ(scene.reference(), 0);
    EXPECT_EQ(scene.dynamic(), 59); // Twice four thirds of 21.79, whole.
}

TEST_F(Daylog, FitsTheLevelToTheWholeLogIncludingTheNewestSweep)
{
    // A fifth of the range stays free below the levels, and seven fifths above.
    const auto axis = [&] { return qMakePair(scene.reference(), scene.reference() + scene.dynamic()); };
    scene.setSeconds(60);
    scene.setNoise(-100);
    log(0, -60);
    log(1, -110);
    log(2, qInf());
    scene.setAutoAdjustLevel(true);
    log(1000, -50);
    EXPECT_EQ(axis(), qMakePair(-62.0, -36.0));

    const struct
    {
        int second;
        double dbm;
        double noise;
        QPair<double, double> axis;
    } steps[] = {
        {1000, -45, -100, {-63, -24}}, // Raises the maximum.
        {1000, -70, -100, {-63, -24}}, // A weaker sweep of the same second changes nothing.
        {0, -55, -100, {-57, -31}},    // Raises the minimum.
        {1001, -60, -120, {-123, 46}}, // Brings in what was noise.
    };
    for (const auto &step : steps) {
        scene.setNoise(step.noise);
        log(step.second, step.dbm);
        scene.adjustLevel();
        EXPECT_EQ(axis(), step.axis) << step.second;
    }
}
