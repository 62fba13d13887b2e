#include "core/processing/limits/zlimituserdefined.h"
#include "core/processing/zsweepprocessor.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"

#include <QPainter>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using Corners = QVector<QPoint>;

ZFrequency mhz(double value)
{
    return {value, ZFrequency::MHz};
}

/// Points in dBm, given as megahertz and level.
ZSweep curve(const QVector<QPointF> &points)
{
    ZSweep sweep;
    for (const QPointF &point : points)
        sweep.append(ZMeasurementValue(point.y(), ZUnit::Dbm, mhz(point.x())));
    return sweep;
}

/// A graph of 400 x 200 pixels for 900 to 1000 MHz and -100 to 0 dBm.
class Traces : public testing::Test
{
protected:
    Traces() { bind(device); }
    ~Traces() override { ZSettings::clearSettings(); }

    void bind(ScriptedDevice &source)
    {
        processor.setDevice(&source);
        graph.resize(400, 200);
        graph.setProcessor(&processor);
        graph.setReference(-100);
        graph.setDynamic(100);
        graph.setNoise(-150);
        current.setProcessor(&processor);
    }

    /// The ends of the segments after a build, to the nearest pixel.
    Corners build(ZTraceInterface &trace, int first = 0, int last = -1)
    {
        trace.updateLines(&graph, first, last);
        Corners corners;
        for (const QLineF &line : trace.lineData()) {
            if (corners.isEmpty())
                corners << line.p1().toPoint();
            EXPECT_EQ(line.p1().toPoint(), corners.last());
            corners << line.p2().toPoint();
        }
        return corners;
    }

    Corners build(const ZSweep &sweep)
    {
        ZSpectrumReferenceTrace trace(sweep);
        return build(trace);
    }

    QImage render(ZTraceInterface &trace, bool smooth = false, bool filled = false)
    {
        trace.setLinePen(QColor(Qt::white));
        trace.updateLines(&graph, 0, -1);
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setTransform(graph.graphTransform());
        trace.paint(&painter, &graph, smooth, filled);
        return image;
    }

    ScriptedDevice device;
    ScriptedDevice lowFrequencyDevice{MarviloxDeviceType::NF};
    ZSweepProcessor processor;
    ZGraphicsRasterWidget graph;
    ZSpectrumProcessorTrace current{ZTrace::Current};
};

/// The bounds of what was drawn in \a area.
QRect ink(const QImage &image, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

Corners above(const Corners &corners, int y)
{
    Corners result;
    std::copy_if(corners.begin(), corners.end(), std::back_inserter(result), [y](QPoint p) { return p.y() < y; });
    // A point on the border of two columns counts for both.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

} // namespace

TEST_F(Traces, PointsLieAtTheirFrequencyAndLevel)
{
    const struct
    {
        const char *what;
        QVector<QPointF> points;
        Corners expected;
    } cases[] = {
        {"levels are clamped", {{900, -50}, {925, -120}, {1000, 10}}, {{0, 100}, {100, 200}, {400, 0}}},
        {"unsorted", {{1000, -10}, {900, -50}, {950, -20}}, {{0, 100}, {200, 40}, {400, 20}}},
        // A line needs two, so a lone point is a dot, as a pair in one place is.
        {"one point", {{950, -50}}, {{200, 100}, {200, 100}}},
        {"one point beyond the range", {{1050, -50}}, {}},
        {"a first pair in one place", {{950, -40}, {950, -60}}, {{200, 100}, {200, 100}}},
        {"all below the range", {{100, -50}, {200, -50}}, {}},
        {"cut at both edges", {{0, 0}, {800, -80}, {1200, 0}, {2000, 0}}, {{0, 120}, {400, 80}}},
        {"cut at one edge", {{950, -90}, {1050, -10}}, {{200, 180}, {400, 100}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(build(curve(c.points)), c.expected) << c.what;

    // A measured point without a level lies at the bottom of a trace that the processor keeps.
    const std::pair<ScriptedDevice::Levels, Corners> measured[] = {
        {{-50, qQNaN(), -qInf()}, {{0, 100}, {200, 200}, {400, 200}}},
        {{-50, qInf(), -50}, {{0, 100}, {200, 200}, {400, 100}}},
    };
    for (const auto &[levels, expected] : measured) {
        device.playFinished(levels);
        EXPECT_EQ(build(current), expected);
    }
}

// A stored sweep whose file holds points without a level, as a damaged one does, was not measured there: a line to
// the bottom would show a deep notch beside the carrier.
TEST_F(Traces, AReferenceLeavesAGapWhereItsFileHoldsNoLevel)
{
    // -50 dBm at 900 and 925 MHz, -20 dBm at 975 and 1000 MHz: at x 0 to 100 and 300 to 400.
    const QRect gap(102, 0, 196, 200);
    for (const double lacking : {qQNaN(), qInf(), -qInf()}) {
        ZSpectrumReferenceTrace trace(curve({{900, -50}, {925, -50}, {950, lacking}, {975, -20}, {1000, -20}}));
        for (const bool smooth : {false, true}) {
            for (const bool filled : {false, true}) {
                const QImage image = render(trace, smooth, filled);
                EXPECT_TRUE(ink(image, gap).isEmpty()) << lacking << smooth << filled;
                EXPECT_NEAR(ink(image, {40, 0, 4, 200}).top(), 100, 1) << lacking << smooth << filled;
                EXPECT_NEAR(ink(image, {340, 0, 4, 200}).top(), 40, 1) << lacking << smooth << filled;
            }
        }
    }
}

// A limit or a stored sweep in a unit that the view's has no value for, as a limit in T in a view in dBm, lay along the
// bottom of the graph with its label, as if it stood at its lowest level.
TEST_F(Traces, ALimitOrAReferenceInAUnitThatTheViewHasNoValueForIsNotDrawn)
{
    ZSweep inTesla;
    for (const double megahertz : {900, 950, 1000})
        inTesla.append(ZMeasurementValue(2e-6, ZUnit::Tesla, mhz(megahertz)));
    ZSpectrumReferenceTrace reference(inTesla);
    ZLimitUserdefined limit("Flux", QString(), ZFrequency(), mhz(300'000), ZUnit::Tesla);
    limit.addSection({}, mhz(300'000), 2e-6, 2e-6, ZLimitUserdefined::LinearInterpolation);
    ZSpectrumLimitTrace curveOfLimit(&limit);
    curveOfLimit.setLabel("Flux");
    for (ZTraceInterface *trace : std::initializer_list<ZTraceInterface *>{&reference, &curveOfLimit}) {
        EXPECT_TRUE(build(*trace).isEmpty());
        for (const bool smooth : {false, true}) {
            for (const bool filled : {false, true})
                EXPECT_TRUE(ink(render(*trace, smooth, filled), QRect(0, 0, 400, 200)).isEmpty()) << smooth << filled;
        }
    }
    // In a unit that it converts into, it is drawn.
    graph.setMeasureUnit(emu_find(ZUnit::Gauss));
    graph.setReference(0);
    graph.setDynamic(0.1);
    EXPECT_FALSE(build(reference).isEmpty());
    EXPECT_FALSE(build(curveOfLimit).isEmpty());
}

// A sweep of a single point, as a replay of such sweeps plays them, has no line, and the graph stood empty; the pen
// alone would leave a pixel.
TEST_F(Traces, ALonePointIsADotThatCanBeSeen)
{
    for (const bool smooth : {false, true}) {
        for (const bool filled : {false, true}) {
            ZSpectrumReferenceTrace trace(curve({{950, -50}}));
            const QRect dot = ink(render(trace, smooth, filled), {0, 0, 400, 200});
            EXPECT_NEAR(dot.center().x(), 200, 1) << smooth << filled;
            EXPECT_NEAR(dot.center().y(), 100, 1) << smooth << filled;
            EXPECT_GE(dot.width(), 6) << smooth << filled;
            EXPECT_LE(dot.width(), 9) << smooth << filled;
        }
    }
}

TEST_F(Traces, FollowTheSettingsOfTheGraph)
{
    const ZSweep sweep = curve({{900, -90}, {std::sqrt(900.0 * 1000), -30}, {1000, -40}});
    graph.setNoise(-80);
    EXPECT_EQ(build(sweep), (Corners{{0, 160}, {195, 60}, {400, 80}}));

    graph.setFrequencyScalingLogarithmic(true);
    EXPECT_EQ(build(sweep), (Corners{{0, 160}, {200, 60}, {400, 80}}));

    // -30 dBm are 1 µW.
    graph.setMeasureUnit(emu_find(ZUnit::Watt));
    graph.setUnitScaling(emsi_find_scale(1e-6, 0.5));
    graph.setReference(0);
    graph.setDynamic(2);
    EXPECT_EQ(build(sweep), (Corners{{0, 200}, {200, 100}, {400, 190}}));

    graph.setDynamic(0);
    EXPECT_TRUE(build(sweep).isEmpty());
}

TEST_F(Traces, ADenseSweepKeepsItsPeaksInOnePointPerColumn)
{
    ScriptedDevice::Levels levels(2001, -90);
    levels[500] = -10;
    device.playFinished(levels);

    const Corners corners = build(current);
    EXPECT_EQ(corners.size(), 400);
    EXPECT_EQ(above(corners, 180), (Corners{{100, 20}}));

    // The next sweep gets as far as a new peak; the head may also be reported as one past the end.
    levels[500] = -90;
    levels[1000] = -30;
    device.deliver(device.sweepOf(levels).mid(1, 1100));
    EXPECT_EQ(above(build(current, 900, 1100), 180), (Corners{{100, 20}, {200, 60}}));
    EXPECT_EQ(above(build(current, 0, 2001), 180), (Corners{{200, 60}}));

    // At 2.5 times the range has 800 columns, and 40 % of them are in view.
    graph.setZoomRect({120, 0, 160, 200});
    const Corners zoomed = build(current);
    EXPECT_NEAR(zoomed.size(), 322, 2);
    EXPECT_LE(zoomed.first().x(), 120);
    EXPECT_GE(zoomed.last().x(), 280);
}

// A logarithmic scale spreads the few points of its low end over many columns and crowds many of its high end into
// one. A dense sweep kept the strongest of each share of its points, as on a linear scale, so that the first decade
// of 1 to 1000 MHz showed a point of every ten, and a carrier there was joined to points 2 MHz away on either side,
// drawn as wide as that.
TEST_F(Traces, ADenseSweepOnALogarithmicScaleKeepsEachPointOfItsLowEnd)
{
    device.setRange(mhz(1), mhz(1000));
    graph.setFrequencyScalingLogarithmic(true);
    // The points lie 0.24975 MHz apart: 4 MHz is the 13th, 750.25 MHz the 3001st.
    ScriptedDevice::Levels levels(4001, -90);
    levels[12] = -10;
    levels[3000] = -30;
    device.playFinished(levels);

    const Corners corners = build(current);
    // 1 to 10 MHz take the first third of the width, and their 37 points a corner each.
    EXPECT_EQ(std::count_if(corners.begin(), corners.end(), [](const QPoint &corner) { return corner.x() <= 133; }),
              37);
    const auto carrier = std::find(corners.begin(), corners.end(), QPoint(80, 20));
    ASSERT_NE(carrier, corners.end());
    // Its neighbours at 3.75 and 4.25 MHz.
    EXPECT_EQ(*(carrier - 1), QPoint(76, 180));
    EXPECT_EQ(*(carrier + 1), QPoint(84, 180));
    EXPECT_EQ(above(corners, 180), (Corners{{80, 20}, {383, 60}}));
    EXPECT_LE(corners.size(), 401);
}

// A sweep that joins ranges of other steps is dense in one and sparse in the other, and its points' places stood for
// columns as if it rose in one step: of 2000 points over 900 to 950 MHz and 21 over 950 to 1000 MHz, the sparse half
// was drawn through a point of every eleven, and a carrier at 975 MHz joined to points 12.5 MHz away.
TEST_F(Traces, ADenseSweepOfTwoStepsKeepsEachPointOfItsSparseRange)
{
    QVector<QPointF> points;
    for (int i = 0; i < 2000; ++i)
        points.append({900 + i * 0.025, -90});
    for (int i = 0; i <= 20; ++i)
        points.append({950 + i * 2.5, i == 10 ? -10.0 : -90.0});
    const Corners corners = build(curve(points));
    // 950 to 1000 MHz take the right half of the width, and their 21 points a corner each.
    EXPECT_EQ(std::count_if(corners.begin(), corners.end(), [](const QPoint &corner) { return corner.x() >= 200; }),
              21);
    const auto carrier = std::find(corners.begin(), corners.end(), QPoint(300, 20));
    ASSERT_NE(carrier, corners.end());
    EXPECT_EQ(*(carrier - 1), QPoint(290, 180));
    EXPECT_EQ(*(carrier + 1), QPoint(310, 180));
    EXPECT_LE(corners.size(), 401);
}

TEST_F(Traces, TimeDomainValuesAreSpreadInTheirOrder)
{
    ScriptedDevice zeroSpan;
    zeroSpan.setRange(mhz(950), mhz(950));
    bind(zeroSpan);

    zeroSpan.play({-10, -50, -20});
    ASSERT_TRUE(processor.isLearning());
    EXPECT_EQ(build(current), (Corners{{0, 20}, {8, 100}, {16, 40}}));
    EXPECT_EQ(build(curve({{950, -10}, {940, -50}, {950, -20}})), (Corners{{0, 20}, {200, 100}, {400, 40}}));
    processor.setDevice(nullptr);

    // Without a device the lines stay as they are.
    EXPECT_EQ(build(current).size(), 3);
}

TEST_F(Traces, ALimitCrossesASpanOfAFewHertzAtItsOwnLevel)
{
    lowFrequencyDevice.setRange({47.5, ZFrequency::Hz}, {51.5, ZFrequency::Hz});
    bind(lowFrequencyDevice);
    graph.setReference(0);
    processor.setTriggersEnabled(true);

    ZLimitUserdefined limit("Ramp", {}, {}, {100, ZFrequency::Hz}, ZUnit::Dbm);
    limit.addSection({}, {100, ZFrequency::Hz}, 0, 100, ZLimitUserdefined::LinearInterpolation);
    ZTrigger trigger;
    trigger.setLimit(&limit);
    ZSpectrumTriggerTrace trace(trigger);

    EXPECT_EQ(build(trace), (Corners{{0, 105}, {50, 104}, {150, 102}, {250, 100}, {350, 98}, {400, 97}}));
}

TEST_F(Traces, SmoothingNeverOvershootsAndFillingReachesTheBottom)
{
    ZSpectrumReferenceTrace trace(curve({{900, -80}, {920, -78}, {940, -21}, {960, -20}, {1000, -60}}));
    const QRect all(0, 0, 400, 200);

    const QImage smooth = render(trace, true);
    EXPECT_NE(smooth, render(trace));
    EXPECT_NEAR(ink(smooth, all).top(), 40, 1);
    EXPECT_NEAR(ink(smooth, all).bottom(), 160, 1);

    for (const bool smoothed : {false, true}) {
        const QRect filled = ink(render(trace, smoothed, true), {238, 0, 4, 200});
        EXPECT_NEAR(filled.top(), 40, 1);
        EXPECT_EQ(filled.bottom(), 199);
    }
}

TEST_F(Traces, PenAndLabelKeepTheirSizeAndStayInViewUnderAZoom)
{
    ZSpectrumReferenceTrace trace(curve({{900, -50}, {1000, -50}}));
    trace.setLabel("Site A");
    const QRect aboveTheLine(0, 0, 400, 98);
    const QRect label = ink(render(trace), aboveTheLine);
    ASSERT_FALSE(label.isEmpty());

    graph.setZoomRect({200, 90, 40, 20});
    const QImage zoomed = render(trace);
    EXPECT_EQ(ink(zoomed, aboveTheLine), label);
    const QRect line = ink(zoomed, {300, 0, 100, 200});
    EXPECT_EQ(line.width(), 100);
    EXPECT_LE(line.height(), 2);
    EXPECT_NEAR(line.top(), 100, 1);

    graph.setZoomRect({});
    ZSpectrumReferenceTrace atTheEdge(curve({{999, -50}, {1000, -50}}));
    atTheEdge.setLabel("Site A");
    const QRect moved = ink(render(atTheEdge), aboveTheLine);
    EXPECT_NEAR(moved.width(), label.width(), 1);
    EXPECT_GT(moved.right(), 390);
}

TEST_F(Traces, SwitchingAHoldOnRestartsIt)
{
    ZSpectrumProcessorTrace hold(ZTrace::Maximum);
    hold.setProcessor(&processor);
    device.playFinished({-10, -10, -10});
    device.playFinished({-50, -50, -50});
    ASSERT_EQ(hold.sweepData().at(1).value, -10);

    QStringList events;
    QObject::connect(&hold, &ZTraceInterface::resetTriggered, [&] { events << "reset"; });
    QObject::connect(&hold, &ZTraceInterface::activated, [&](bool on) { events << (on ? "on" : "off"); });
    hold.setActive(true);
    hold.setActive(true);
    EXPECT_EQ(hold.sweepData().at(1).value, -50);
    EXPECT_EQ(hold.checkState(), Qt::Checked);
    hold.setActive(false);
    EXPECT_EQ(events, (QStringList{"reset", "on", "off"}));

    EXPECT_FALSE(current.canReset());
    EXPECT_EQ(hold.key(), "PROC_1");
    EXPECT_EQ(ZSpectrumProcessorTrace(12).text(), "processor trace 12");
}

TEST_F(Traces, TheAverageIsComputedWhileItsTraceUsesIt)
{
    QVector<bool> states;
    const QObject context;
    QObject::connect(&processor, &ZSweepProcessor::traceAverageEnabledChanged, &context,
                     [&](bool enabled) { states << enabled; });
    {
        ZSpectrumProcessorTrace average(ZTrace::Average);
        average.setProcessor(&processor);
        EXPECT_EQ(states, QVector{true});
        average.setActive(true);
        average.setActive(false);
        average.setActive(true);
    }
    EXPECT_EQ(states, (QVector{true, false, true, false}));
}

TEST_F(Traces, ALegendRowFollowsThePenAndEitherMayGoFirst)
{
    ZSettings::setValue(ZTraceInterface::PenSizeKey, 3);
    auto trace = std::make_unique<ZSpectrumProcessorTrace>(ZTrace::Minimum);
    trace->setLinePen(QColor(Qt::red));
    EXPECT_EQ(trace->linePen().width(), 3);

    std::unique_ptr<QListWidgetItem> row(trace->createLegendItem());
    EXPECT_EQ(row->text(), "Min Hold");
    EXPECT_EQ(row->data(ZTraceInterface::KeyRole), trace->key());
    EXPECT_EQ(row->foreground().color(), Qt::red);

    row.reset(trace->createLegendItem());
    trace->setLinePen(QColor(Qt::green));
    EXPECT_EQ(row->foreground().color(), Qt::green);

    row.reset();
    trace->setLinePen(QColor(Qt::blue));
    row.reset(trace->createLegendItem());
    trace.reset();
    EXPECT_EQ(row->foreground().color(), Qt::blue);
}

TEST_F(Traces, RenamingReachesIntoTheLabel)
{
    ZSpectrumReferenceTrace trace({});
    QSignalSpy renamed(&trace, &ZTraceInterface::renamed);
    trace.setLabel("Roof at noon");
    for (const char *name : {"Roof", "", "Roof", "Yard"})
        trace.rename(name);

    EXPECT_EQ(trace.text(), "Yard");
    EXPECT_EQ(trace.label(), "Yard at noon");
    EXPECT_EQ(renamed.size(), 2);
}

TEST_F(Traces, ReferencePensRotateUnlessABrightOneIsStored)
{
    const auto key = [](int number) { return QString("ZGraphicsSpectrumWidget/refPen%1").arg(number); };
    int hue = ZSpectrumReferenceTrace::getNextPen().color().hsvHue();
    for (int i = 0; i < 6; ++i) {
        hue = (hue + 60) % 360;
        EXPECT_EQ(ZSpectrumReferenceTrace::getNextPen().color(), QColor::fromHsv(hue, 150, 200, 200));
    }

    for (int number = 1; number <= 5; ++number)
        ZSettings::setValue(key(number), QPen(QColor(number == 3 ? 49 : 50, 0, 0)));
    QVector<int> values;
    for (int i = 0; i < 5; ++i)
        values << ZSpectrumReferenceTrace::getNextPen().color().value();
    EXPECT_EQ(values.count(50), 4);
    EXPECT_EQ(values.count(200), 1);
    EXPECT_EQ(ZSettings::value(key(3)).value<QPen>().color().value(), 200);
}

TEST_F(Traces, ALimitShowsItsStepsAndVanishesWhenDeleted)
{
    auto limit = std::make_unique<ZLimitUserdefined>("Site", QString(), ZFrequency(), mhz(300'000), ZUnit::Dbm);
    limit->addSection({}, mhz(950), -60, -60, ZLimitUserdefined::LinearInterpolation);
    limit->addSection(mhz(950), mhz(300'000), -20, -20, ZLimitUserdefined::LinearInterpolation);
    ZSpectrumLimitTrace trace(limit.get());

    EXPECT_EQ(trace.text(), "Limit Site");
    EXPECT_EQ(trace.label(), "Site");
    EXPECT_EQ(trace.linePen().color(), Qt::cyan);
    EXPECT_LT(trace.sweepData().size(), 200);
    EXPECT_EQ(build(trace), (Corners{{0, 120}, {200, 120}, {200, 40}, {400, 40}}));

    QSignalSpy rebuild(&trace, &ZTraceInterface::resetTriggered);
    limit.reset();
    EXPECT_EQ(rebuild.size(), 1);
    EXPECT_EQ(trace.limit(), nullptr);
    EXPECT_EQ(trace.text(), "Limit: ---");
    EXPECT_TRUE(build(trace).isEmpty());
}

TEST_F(Traces, ALimitLeavesAGapBetweenItsSections)
{
    // -60 dBm up to 930 MHz and -20 dBm from 960 MHz, nothing between: at x 120 and 240.
    ZLimitUserdefined limit("Gapped", QString(), ZFrequency(), mhz(300'000), ZUnit::Dbm);
    limit.addSection({}, mhz(930), -60, -60, ZLimitUserdefined::LinearInterpolation);
    limit.addSection(mhz(960), mhz(300'000), -20, -20, ZLimitUserdefined::LinearInterpolation);
    ZSpectrumLimitTrace trace(&limit);

    const QRect gap(122, 0, 116, 200);
    for (const bool smooth : {false, true}) {
        for (const bool filled : {false, true}) {
            const QImage image = render(trace, smooth, filled);
            EXPECT_TRUE(ink(image, gap).isEmpty()) << smooth << filled;
            EXPECT_NEAR(ink(image, {300, 0, 4, 200}).top(), 40, 1) << smooth << filled;
            EXPECT_EQ(ink(image, {60, 0, 4, 200}).bottom(), filled ? 199 : 120) << smooth << filled;
        }
    }
}

TEST_F(Traces, ALimitOfTheRegistryFollowsItsName)
{
    ZDataManager *registry = ZDataManager::instance();
    const auto registerLimit = [&](double level) {
        auto *limit = new ZLimitUserdefined("Site", {}, mhz(800), mhz(1100), ZUnit::Dbm);
        limit->addSection(mhz(800), mhz(1100), level, level, ZLimitUserdefined::LinearInterpolation);
        registry->addInternalLimit(limit);
    };
    registerLimit(-50);
    ZSpectrumLimitTrace registered(registry->getLimitForName("Site"));
    const ZLimitUserdefined namesake("Site", {}, mhz(800), mhz(1100), ZUnit::Dbm);
    const ZSpectrumLimitTrace unregistered(&namesake);
    QSignalSpy renamed(&registered, &ZTraceInterface::renamed);

    registry->clearLimitData();
    EXPECT_TRUE(build(registered).isEmpty());
    registerLimit(-10);
    EXPECT_EQ(build(registered).value(0), QPoint(0, 20));
    EXPECT_EQ(renamed.size(), 2);
    EXPECT_EQ(unregistered.limit(), &namesake);
}

TEST_F(Traces, ATriggerShowsItsThresholdWhileTriggersAreOn)
{
    ZTrigger trigger;
    trigger.setValue(-30);
    ZSpectrumTriggerTrace trace(trigger);
    processor.setTriggersEnabled(true);
    EXPECT_EQ(build(trace), (Corners{{0, 60}, {400, 60}}));

    trigger.setMatchFrequency(true);
    trigger.setStartFrequency(mhz(925));
    trigger.setStopFrequency(mhz(950));
    EXPECT_EQ(build(trace, 1, 1), (Corners{{100, 60}, {200, 60}}));

    trigger.setReference(curve({{900, -10}, {1000, -20}}));
    EXPECT_EQ(build(trace), (Corners{{0, 20}, {400, 40}}));

    processor.setTriggersEnabled(false);
    EXPECT_TRUE(build(trace).isEmpty());
}

TEST_F(Traces, ATriggerShowsItsStateAndSurvivesAReset)
{
    ZTrigger trigger;
    trigger.setLabel("T%4");
    trigger.setValue(-30);
    ZSpectrumTriggerTrace trace(trigger);
    EXPECT_EQ(trace.text(), "Trigger T%4 (above)");
    EXPECT_EQ(trace.linePen().color(), Qt::gray);
    trigger.setEnabled(true);
    EXPECT_EQ(trace.linePen().color(), Qt::red);

    trigger.setRestartTimeout(3'600'000);
    ASSERT_TRUE(trigger.matchValue({-20, ZUnit::Dbm, mhz(950)}));
    trace.updateState();
    EXPECT_EQ(trace.linePen().color(), Qt::yellow);
    EXPECT_TRUE(trace.label().startsWith("Trigger T%4 (above): Hits 1 (restarting in 3")) << qPrintable(trace.label());

    trace.setActive(true);
    trigger.setRestartTimeout(0);
    trigger.setMatchLessThan(true);
    trace.updateState();
    EXPECT_TRUE(eventually([&] { return trace.linePen().color() == Qt::red; }));
    EXPECT_EQ(trace.label(), "Trigger T%4 (below): Hits 0");
}
