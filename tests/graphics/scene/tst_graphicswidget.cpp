/*
 * Tests the widget that draws inside a scene: which setters emit signals, how levels are fitted
 * into the visible window, how units are labelled, and how frequencies map to pixels and back. A
 * bare widget is enough for most cases, while those that need a frequency range or a zero level
 * attach a scripted source. The mapping is checked on its own first and then through the widget,
 * which takes the range from its processor.
 */
#include "core/processing/profiles/zprofile.h"
#include "graphics/scene/mouse/zgraphicsrubberbanditem.h"
#include "tests/graphics/scene/plainscene.h"

#include <QSignalSpy>

TEST(GraphicsWidget, AnnouncesOnlyRealChanges)
{
    ZGraphicsWidget widget;
    EXPECT_FALSE(widget.rubberBand()->isVisible());
    const QSignalSpy reference(&widget, &ZGraphicsWidget::referenceChanged);
    const QSignalSpy unit(&widget, &ZGraphicsWidget::measureUnitChanged);
    const QSignalSpy noise(&widget, &ZGraphicsWidget::noiseChanged);

    widget.setReference(-80);
    widget.setReference(-80);
    // The widget starts out in dBm, so this is no change.
    widget.setMeasureUnit(emu_find(ZUnit::Dbm));
    EXPECT_EQ(reference.count(), 1);
    EXPECT_EQ(unit.count(), 0);

    ZSweepProcessor withoutDevice;
    widget.setProcessor(&withoutDevice);
    // Without a device there is no lower bound and -900 is stored; with one, the same call below
    // ends at the zero level.
    widget.setNoise(-900);
    EXPECT_EQ(widget.noise(), -900);

    ScriptedSource source;
    widget.setProcessor(&source.processor);
    widget.setNoise(-900);
    EXPECT_EQ(noise.last().first().toDouble(), source.device.zeroLevel());
}

TEST(GraphicsWidget, FitsLevelsIntoItsWindow)
{
    ZGraphicsWidget widget;
    widget.setReference(-100);
    widget.setDynamic(50);
    // The window runs from -100 to -50. Levels outside are moved to the nearer edge, so -40
    // becomes -50. A level below the noise drops to the bottom even when it lies inside the
    // window: with noise at -80, -90 becomes -100, while -80 itself stays.
    const struct
    {
        double noise, level, fitted;
    } cases[] = {{-120, -130, -100}, {-120, -110, -100}, {-120, -60, -60},
                 {-120, -40, -50},   {-80, -90, -100},   {-80, -80, -80}};
    for (const auto &c : cases) {
        widget.setNoise(c.noise);
        EXPECT_EQ(widget.fitToScope(c.level), c.fitted) << c.level;
    }

    // The number is clamped as it stands, 0 to -50, and not converted from volts. The expected
    // point is built without a gain, so the gain needs a check of its own.
    const ZMeasurementValue point = widget.fitToScope(ZMeasurementValue(0, ZUnit::Volt, ZFrequency("5 kHz"), 77, 3.5));
    EXPECT_EQ(point, ZMeasurementValue(-50, ZUnit::Dbm, ZFrequency("5 kHz")));
    EXPECT_EQ(point.antennaGain, 3.5);
}

TEST(GraphicsWidget, PrefixesOnlyLinearUnits)
{
    ZGraphicsWidget widget;
    // The scale for 0.002 is milli, which makes sense for V/m but not for a logarithmic unit.
    widget.setUnitScaling(emsi_find_scale(0.002, 1));
    EXPECT_EQ(widget.unitLabel(), "dBm");
    widget.setMeasureUnit(emu_find(ZUnit::VoltPerMetre));
    EXPECT_EQ(widget.unitLabel(), "mV/m");
    widget.setMeasureUnit(nullptr);
    EXPECT_EQ(widget.unitLabel(), "");
}

TEST(FrequencyMapping, MapsBothWays)
{
    // Positions span 300 pixels. Linear: 125 MHz is a quarter of the way from 100 to 200 MHz,
    // hence 75. Logarithmic: 1 kHz to 1 MHz has three decades of 100 pixels, so 10 kHz is at 100.
    // A start of 0 Hz has no logarithm; the axis then counts from 1 Hz, which puts 100 Hz at 200.
    const struct
    {
        const char *start, *stop;
        bool logarithmic;
        const char *frequency;
        double position;
    } cases[] = {
        {"100 MHz", "200 MHz", false, "125 MHz", 75},  {"100 MHz", "200 MHz", false, "100 MHz", 0},
        {"100 MHz", "200 MHz", false, "200 MHz", 300}, {"1 kHz", "1 MHz", true, "10 kHz", 100},
        {"0 Hz", "1 kHz", true, "100 Hz", 200},        {"0 Hz", "1 kHz", true, "0 Hz", 0},
        {"50 Hz", "51 Hz", false, "50.5 Hz", 150},
    };
    for (const auto &c : cases) {
        const ZFrequencyMapping mapping(ZFrequency(c.start), ZFrequency(c.stop), 300, c.logarithmic);
        EXPECT_NEAR(mapping.position(ZFrequency(c.frequency)), c.position, 1e-9) << c.frequency;
        EXPECT_NEAR(mapping.frequencyAt(c.position).floatValue(), ZFrequency(c.frequency).floatValue(), 1e-6);
        // Both directions are clamped to the range instead of extrapolating.
        EXPECT_EQ(mapping.position(ZFrequency("9 GHz")), 300);
        EXPECT_EQ(mapping.frequencyAt(-5), ZFrequency(c.start));
    }
}

TEST(GraphicsWidget, MapsTheRangeOfItsProcessor)
{
    const ZFrequency frequency("925 MHz");
    ZGraphicsWidget widget;
    ZSweepProcessor withoutDevice;
    for (ZSweepProcessor *processor : {static_cast<ZSweepProcessor *>(nullptr), &withoutDevice}) {
        widget.setProcessor(processor);
        EXPECT_EQ(widget.getFrequencyPosition(frequency, 1000), 0);
        EXPECT_EQ(widget.getFrequencyAtPosition(500, 1000), ZFrequency());
    }

    ScriptedSource sweeping;
    widget.setProcessor(&sweeping.processor);
    // The source sweeps 900 to 1000 MHz, so 925 MHz lies at a quarter of 1000 pixels.
    EXPECT_EQ(widget.getFrequencyPosition(frequency, 1000), 250);
    EXPECT_EQ(widget.getFrequencyAtPosition(250, 1000), frequency);

    ScriptedSource zeroSpan(ZFrequency("800 MHz"), ZFrequency("800 MHz"));
    widget.setProcessor(&zeroSpan.processor);
    // A range without width would mean dividing by zero; the position is the middle, whatever the
    // frequency.
    EXPECT_EQ(widget.getFrequencyPosition(frequency, 1000), 500);
}

TEST(GraphicsWidget, TitlesItsSceneWithProfileRangeAndDevice)
{
    ScriptedSource source;
    ZProfile profile("gsm", {}, {});
    // The label contains a place marker on purpose: filling in the title must not replace it with
    // the range or the device.
    profile.setLabel("GSM %2");
    source.processor.setProfile(&profile, false);
    PlainScene scene;
    scene.setProcessor(&source.processor);

    scene.graph->updateSceneTitle();
    EXPECT_EQ(scene.sceneTitle(), "GSM %2 (900 MHz - 1000 MHz) - " + source.device.label());

    source.processor.setDevice(nullptr);
    scene.graph->updateSceneTitle();
    EXPECT_EQ(scene.sceneTitle(), "");
}
