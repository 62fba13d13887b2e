/*
 * Checks how the level axis is fitted to measured levels: its bottom (reference), its height
 * (dynamic) and, for linear units, its prefix. Levels are either passed straight to the scene or
 * come from sweeps played by a scripted device through the processor. The later tests cover which
 * levels count and what a change of unit does to the axis, both with a new sweep and before one.
 */
#include "tests/graphics/scene/plainscene.h"

#include <QSignalSpy>

#include <limits>

TEST(AutoLevel, ChoosesScalingReferenceAndDynamic)
{
    // The bottom lies a fifth of the span below the lowest level, the top 1.4 spans above the
    // highest. For -80 to -40 that is -80 - 8 = -88 and -40 + 56 = 16, a dynamic of 104. Unless
    // forced, an end that is still within tolerance stays: with the bottom kept at -90, the same
    // top of 16 needs 106. Linear axes do not go below 0.
    const struct
    {
        int unit;
        double min, max, referenceBefore, dynamicBefore;
        bool force;
        double reference, dynamic;
        const char *caption;
    } cases[] = {
        {ZUnit::Dbm, -80, -40, -120, 120, true, -88, 104, "dBm"},
        {ZUnit::Dbm, -40, -80, -120, 120, true, -88, 104, "dBm"},
        {ZUnit::Dbm, -80, -40, -120, 120, false, -88, 120, "dBm"}, // Far above the bottom.
        {ZUnit::Dbm, -80, -40, -90, 120, false, -90, 120, "dBm"},  // Within the tolerance.
        {ZUnit::Dbm, -80, -40, -80, 120, false, -88, 120, "dBm"},  // At the bottom.
        {ZUnit::Dbm, -80, -40, -90, 50, false, -90, 106, "dBm"},   // At the top.
        {ZUnit::Dbm, -80, -40, -90, 131, false, -90, 106, "dBm"},  // Far below the top.
        {ZUnit::Dbm, -50, -50, -120, 120, true, -51, 4, "dBm"},
        {ZUnit::Dbm, 1, 41, -120, 120, true, 0, 97, "dBm"},
        {ZUnit::VoltPerMetre, 0.002, 0.005, 0, 120, true, 1400, 7800, "μV/m"},
        {ZUnit::VoltPerMetre, 0.002, 0.004, 0, 120, true, 1600, 5200, "μV/m"}, // A fifth of 2000 is inexact.
        {ZUnit::VoltPerMetre, 1, 10, 0, 120, true, 0, 24, "V/m"},
        {ZUnit::VoltPerMetre, -30, -20, 0, 120, true, 0, 42, "V/m"},
        {ZUnit::VoltPerMetre, ZLevelRange::NoData, 0, 0, 120, true, 0, 240, "V/m"},
        // A lone level lies in the lower half of an axis from 0, whatever its prefix.
        {ZUnit::VoltPerMetre, 12.9e-6, 12.9e-6, 0, 120, true, 0, 35, "μV/m"},
        {ZUnit::VoltPerMetre, 12.9e-6, 12.9e-6, 0, 120, false, 0, 35, "μV/m"},
        {ZUnit::Tesla, 3, 3, 0, 120, true, 0, 8000, "mT"},
        {ZUnit::VoltPerMetre, 0, 0, 0, 120, true, 0, 2400, "mV/m"}, // None to widen by a third of.
    };
    ScriptedSource source;
    PlainScene scene;
    scene.setProcessor(&source.processor);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " from " << c.referenceBefore);
        // The scene is shared by the cases, so each one sets its whole starting state. The unit
        // comes first because changing it converts the axis and would alter a reference or dynamic
        // set before.
        source.processor.setDisplayUnit(emu_find(c.unit));
        scene.setUnitScaleById(0);
        scene.setReference(c.referenceBefore);
        scene.setDynamic(c.dynamicBefore);

        scene.adjustLevelUsingMinMax(c.min, c.max, c.force);

        EXPECT_EQ(scene.graph->reference(), c.reference);
        EXPECT_EQ(scene.graph->dynamic(), c.dynamic);
        // The micro sign and the Greek letter mu are different characters that look alike; this
        // normalisation turns both into mu.
        EXPECT_EQ(scene.graph->levelAxis->label().normalized(QString::NormalizationForm_KC), c.caption);
        EXPECT_EQ(scene.unitScaling() != nullptr, emu_find(c.unit)->isLinear());
    }
}

TEST(AutoLevel, PutsASingleValueInTheLowerHalf)
{
    ScriptedSource source;
    PlainScene scene;
    scene.setProcessor(&source.processor);
    // Just one of the two points is delivered, so the trace holds a single value.
    source.device.deliver({source.device.sweepOf({-40, -40}).first()});
    ASSERT_EQ(source.processor.trace(ZTrace::Current).size(), 1);
    scene.setMeasureUnitById(ZUnit::Volt);

    // The levels passed in decide, not the trace: 3 V reads 3000 on an axis from 0 to 8000 mV.
    scene.adjustLevelUsingMinMax(3, 3, true);

    EXPECT_EQ(scene.graph->unitLabel(), "mV");
    EXPECT_EQ(scene.reference(), 0);
    EXPECT_EQ(scene.dynamic(), 8000);
}

TEST(AutoLevel, CountsOnlyWhatIsShown)
{
    ScriptedSource source;
    PlainScene scene;
    scene.setProcessor(&source.processor);
    const QSignalSpy adjusted(&scene, &ZGraphicsScene::adjustLevelTriggered);
    source.device.playFinished({-100, -80, -70, -60, -120, -40});
    // An infinite level must be left out, or the span would be infinite too.
    source.processor.updateValue(2, std::numeric_limits<double>::infinity());
    // Drops the -120 but keeps the -100, which is at the limit. The span from -100 to -40 is 60,
    // so the axis runs from -100 - 12 = -112 to -40 + 84 = 44.
    scene.setNoise(-100);

    scene.adjustLevel();
    EXPECT_EQ(scene.reference(), -112);
    EXPECT_EQ(scene.dynamic(), 156);
    EXPECT_EQ(adjusted.count(), 1);

    // Cuts off the first and last point. What remains is -80 and -60, a span of 20: from -84 to
    // -32.
    scene.graph->zoomTo(0.1, 0, 0.9, 1);
    scene.adjustLevel();
    EXPECT_EQ(scene.reference(), -84);
    EXPECT_EQ(scene.dynamic(), 52);

    // No level reaches 0 now, so the axis falls back to one based on the device's zero level.
    scene.setNoise(0);
    scene.adjustLevel();
    EXPECT_EQ(scene.reference(), source.device.zeroLevel() - 20);
    EXPECT_EQ(scene.dynamic(), 260);
}

TEST(AutoLevel, ConvertsToTheDisplayUnitAfterItChanges)
{
    ScriptedSource source;
    PlainScene scene;
    scene.setProcessor(&source.processor);

    source.processor.setDisplayUnit(emu_find(ZUnit::Watt));
    // The finished sweep fits the axis without a call from here. In nanowatts the levels are 1000
    // and 1995.3: the bottom is 800.9, rounded down to 800, and the top 3388.7, rounded up to
    // 3389.
    source.device.playFinished({-30, -27, -30}); // 1 and 1.9953 microwatt

    EXPECT_EQ(scene.graph->unitLabel(), "nW");
    EXPECT_EQ(scene.reference(), 800);
    EXPECT_EQ(scene.dynamic(), 2589);
}

TEST(AutoLevel, AChangeOfUnitConvertsTheAxisUntilTheNextSweep)
{
    ScriptedSource source;
    PlainScene scene;
    scene.setProcessor(&source.processor);
    scene.setReference(-100);
    scene.setDynamic(100);

    // At 950 MHz and no antenna gain, a field of E dBuV/m gives P = E - 107 - (20 log 950 - 29.79) = E - 136.77 dBm,
    // and 36.77 dBuV/m are 68.9 uV/m.
    const struct
    {
        int unit;
        double bottom, top;
        double bottomTolerance, topTolerance;
    } steps[] = {
        {ZUnit::DbMicroVoltPerMetre, 36.77, 136.77, 0.02, 0.02},
        {ZUnit::VoltPerMetre, 68.9e-6, 6.89, 0.1e-6, 0.01},
        {ZUnit::Dbm, -100, 0, 0.02, 0.02},
    };
    // The steps build on each other: each converts the axis left by the one before, and the last
    // must arrive back at the start.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.unit);
        source.processor.setDisplayUnit(emu_find(step.unit));
        ASSERT_EQ(scene.measureUnitId(), step.unit);
        EXPECT_NEAR(scene.reference(), step.bottom, step.bottomTolerance);
        EXPECT_NEAR(scene.reference() + scene.dynamic(), step.top, step.topTolerance);
        EXPECT_EQ(scene.graph->reference(), scene.reference());
    }

    // An axis from 0 V/m has no bottom in decibels: the traces held give the axis, still before the next sweep.
    source.device.playFinished({-60, -40, -60});
    // The sweep has to be played before this, as the traces held are all the axis can be fitted
    // to.
    source.processor.setDisplayUnit(emu_find(ZUnit::VoltPerMetre));
    scene.setUnitScaling(emsi_find_scale(1e-3, 1));
    scene.setReference(0);
    scene.setDynamic(845);
    for (const int unit : {ZUnit::Dbm, ZUnit::DbMicroVoltPerMetre}) {
        SCOPED_TRACE(unit);
        source.processor.setDisplayUnit(emu_find(unit));
        // The peak of the sweep in the new unit: -40 dBm, or about -40 + 136.77 = 96.77 dBuV/m.
        const double peak = ZMeasurementValue(-40, ZUnit::Dbm, ZFrequency(950, ZFrequency::MHz)).convertTo(unit).value;
        EXPECT_LT(scene.reference(), peak);
        EXPECT_GT(scene.reference() + scene.dynamic(), peak);
        // Converting 0 V/m to decibels would give minus infinity, so a bounded dynamic shows that
        // the old bottom was not converted.
        EXPECT_LT(scene.dynamic(), 400);
        // Returns to an axis from 0 so that the second unit starts from the same difficulty.
        source.processor.setDisplayUnit(emu_find(ZUnit::VoltPerMetre));
        scene.setReference(0);
    }
}
