/*
 * Works out ticks, positions and labels for each kind of axis and compares them with expected
 * results, without painting anything. Settings go in through setters or, for frequency and level
 * axes, from a scripted source or a widget; the ticks come back through items(), which the helpers
 * turn into vectors. The order of calls matters: a signal spy is made after the preparing calls so
 * that it counts just what follows, and a caption is emptied before the axis is set up.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/scene/axes/ztimerasteraxis.h"
#include "tests/graphics/scene/plainscene.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gmock/gmock.h>

#include <limits>

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

using Axis = ZGenericRasterAxis;

// Takes a pointer to a getter, so one loop serves values, labels and positions. The order of
// items() is kept, and the comparisons rely on it.
template <typename Value>
std::vector<Value> collect(const Axis &axis, Value (ZRasterItem::*property)() const)
{
    std::vector<Value> result;
    for (const ZRasterItem *tick : axis.items())
        result.push_back((tick->*property)());
    return result;
}

std::vector<double> values(const Axis &axis)
{
    return collect(axis, &ZRasterItem::value);
}

std::vector<QString> labels(const Axis &axis)
{
    return collect(axis, &ZRasterItem::label);
}

} // namespace

// The linear decade mode takes a round step that keeps within the number of intervals: 0 to 100
// with 9 intervals gets steps of 20, as steps of 10 would make 10. The lower boundary is a tick of
// its own, and the steps begin at that boundary rounded towards zero: 3 with steps of 10 gives 3,
// 0, 10, and -170 with steps of 20 gives -170, -160. A lower boundary on a step therefore appears
// twice.
TEST(RasterAxis, LaysOutTheTicksOfEachMode)
{
    const struct
    {
        Axis::ScalingMode mode;
        double lower, upper;
        int intervals;
        // In the centred mode the middle is the extra tick, so -50 to 50 holds 0 twice, while the
        // ends get no tick unless a step falls on them.
        std::vector<double> ticks;
        double smallestStep = 0.0;
    } cases[] = {
        {Axis::LinearEqualScaling, -170, 0, 5, {-170, -136, -102, -68, -34, 0}},
        {Axis::LinearDecadeScaling, 0, 100, 9, {0, 0, 20, 40, 60, 80, 100}},
        {Axis::LinearDecadeScaling, -170, 0, 10, {-170, -160, -140, -120, -100, -80, -60, -40, -20, 0}},
        {Axis::LinearDecadeScaling, 3, 100, 10, {3, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {Axis::LinearDecadeScaling, 0, 11, 5, {0, 0, 2.5, 5, 7.5, 10, 11}},
        {Axis::LinearDecadeScaling, 0, 0.001, 2, {0, 0, 0.0005, 0.001}},
        {Axis::LinearDecadeScaling, 9e9, 9e9 + 7, 5, {9e9, 9e9, 9e9 + 2, 9e9 + 4, 9e9 + 6, 9e9 + 7}},
        {Axis::LinearDecadeScaling, 7, 7, 10, {7}},
        // Counts step at whole numbers: 2.5 is no count, and steps finer than 1 would repeat them.
        {Axis::LinearDecadeScaling, 0, 11, 5, {0, 0, 5, 10, 11}, 1},
        {Axis::LinearDecadeScaling, 0, 45, 20, {0, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45}, 1},
        {Axis::LinearDecadeScaling, 0, 5, 30, {0, 0, 1, 2, 3, 4, 5}, 1},
        {Axis::LinearDecadeScaling, 0, 1, 10, {0, 0, 1}, 1},
        {Axis::LinearCenteredScaling, -5, 5, 40, {-5, -4, -3, -2, -1, 0, 0, 1, 2, 3, 4, 5}, 1},
        {Axis::LinearCenteredScaling, -50, 50, 10, {-40, -20, 0, 0, 20, 40}},
        {Axis::LinearCenteredScaling, 9e9, 9e9 + 7, 5, {9e9, 9e9 + 2, 9e9 + 3.5, 9e9 + 4, 9e9 + 6}},
        {Axis::LogEqualScaling, 1, 1e4, 4, {1, 10, 100, 1e3, 1e4}},
        {Axis::LogDecadeScaling, 10, 1e6, 10, {10, 50, 100, 500, 1e3, 5e3, 1e4, 5e4, 1e5, 5e5, 1e6}},
        {Axis::LogDecadeScaling, 1, 10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Axis::LogDecadeScaling, 1, 100, 10, {1, 2, 3, 5, 7, 10, 20, 30, 50, 70, 100}},
        {Axis::LogDecadeScaling, 1, 1e6, 2, {1, 10, 1e6}},
        {Axis::LogDecadeScaling, 950, 1250, 30, {950, 960, 970, 980, 990, 1000, 1100, 1200, 1250}},
        {Axis::LogDecadeScaling, 0.5, 100, 5, {0.5, 0, 20, 40, 60, 80, 100}},
    };
    for (const auto &c : cases) {
        Axis axis(Qt::AlignBottom);
        axis.setScalingMode(c.mode);
        axis.setPrecision(c.intervals);
        axis.setSmallestStep(c.smallestStep);
        axis.setBoundaries(c.lower, c.upper);
        // Pointwise also fails when the numbers of ticks differ. Near 9e9 neighbouring doubles are
        // about 1.9e-6 apart, so there the tolerance demands the exact value.
        EXPECT_THAT(values(axis), Pointwise(DoubleNear(1e-6), c.ticks)) << c.lower << ".." << c.upper;
    }
}

TEST(RasterAxis, MapsValuesToPositionsAndBack)
{
    Axis axis(Qt::AlignLeft);
    axis.setScalingMode(Axis::LinearDecadeScaling);
    axis.setPrecision(4);
    axis.setBoundaries(10, 110);
    // The span is 100, so 50 lies at (50 - 10) / 100 = 0.4 and 100 at 0.9. The tick at 0 lies
    // below the range and is held at position 0.
    EXPECT_THAT(collect(axis, &ZRasterItem::position), ElementsAre(0, 0, 0.4, 0.9, 1));
    EXPECT_EQ(axis.valueAtPosition(0.25), 35);
    EXPECT_EQ(axis.valuePosition(500), 1);
    EXPECT_EQ(axis.valueAtPosition(-1), 10);

    // An empty range has no span to divide by, so its single tick goes to the middle.
    axis.setBoundaries(5, 5);
    EXPECT_THAT(collect(axis, &ZRasterItem::position), ElementsAre(0.5));

    axis.setScalingMode(Axis::LogDecadeScaling);
    // Zero has no logarithm, so the scale then begins at 1 and both rounds agree: of four decades,
    // 100 is two up and 0.75 is three up.
    for (const double lower : {1.0, 0.0}) {
        axis.setBoundaries(lower, 1e4);
        EXPECT_DOUBLE_EQ(axis.valuePosition(100), 0.5);
        EXPECT_DOUBLE_EQ(axis.valueAtPosition(0.75), 1000);
    }
}

TEST(RasterAxis, IgnoresSenselessAndRepeatedSettings)
{
    Axis axis(Qt::AlignLeft);
    axis.setBoundaries(0, 9);
    // Made after the first setBoundaries, whose own signal would otherwise be counted.
    const QSignalSpy changed(&axis, &Axis::rasterChanged);

    axis.setBoundaries(0, 9);
    axis.setBoundaries(5, 1);
    axis.setBoundaries(0, std::numeric_limits<double>::infinity());
    axis.setBoundaries(std::numeric_limits<double>::quiet_NaN(), 1);
    axis.setPrecision(0);
    // The axis has 9 intervals from the start, so this is a repetition, not a change.
    axis.setPrecision(9);

    EXPECT_EQ(changed.count(), 0);
    EXPECT_THAT(values(axis), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
}

TEST(RasterAxis, LabelsItsTicksInTheUsersLocale)
{
    const ScopedLocale german{QLocale(QLocale::German)};
    Axis axis(Qt::AlignLeft);
    axis.setPrecision(2);
    axis.setBoundaries(0, 2501);
    EXPECT_THAT(labels(axis), ElementsAre("0,000", "1.250,500", "2.501,000"));

    // Relabels the ticks that are already there; the boundaries need not be set again.
    axis.setDisplayPrecision(1);
    EXPECT_THAT(labels(axis), ElementsAre("0,0", "1.250,5", "2.501,0"));
}

// Steps are written with the decimals that were set. An end that lies off the steps gets as many
// as its value needs, so 20.5 keeps its digit beside 20 and 40.
TEST(FrequencyAxis, GivesItsEndsTheDecimalsOfItsStepsOrMoreWhereTheyNeedThem)
{
    const struct
    {
        Axis::ScalingMode mode;
        int intervals;
        int decimals;
        double lower;
        double upper;
        std::vector<QString> labels;
    } cases[] = {
        {Axis::LinearDecadeScaling, 4, 0, 20.5, 83.125, {"20.5", "20", "40", "60", "80", "83.125"}},
        // Ends on the steps read as steps.
        {Axis::LinearDecadeScaling, 4, 2, 2400, 2410, {"2,400.00", "2,400.00", "2,405.00", "2,410.00"}},
        {Axis::LinearDecadeScaling,
         11,
         1,
         1880,
         1900,
         {"1,880.0", "1,880.0", "1,882.0", "1,884.0", "1,886.0", "1,888.0", "1,890.0", "1,892.0", "1,894.0", "1,896.0",
          "1,898.0", "1,900.0"}},
        {Axis::LinearDecadeScaling,
         4,
         1,
         1880.25,
         1899.75,
         {"1,880.25", "1,880.0", "1,885.0", "1,890.0", "1,895.0", "1,899.75"}},
        {Axis::LogDecadeScaling, 9, 1, 1, 2.75, {"1.0", "1.5", "2.0", "2.5", "2.75"}},
    };
    for (const auto &c : cases) {
        ZFrequencyRasterAxis axis(Qt::AlignBottom);
        axis.setScalingMode(c.mode);
        axis.setPrecision(c.intervals);
        axis.setDisplayPrecision(c.decimals);
        const QSignalSpy changed(&axis, &Axis::rasterChanged);
        axis.setBoundaries(c.lower, c.upper);
        EXPECT_EQ(labels(axis), c.labels) << c.lower << " to " << c.upper;
        // One change of the range gives one signal, although ticks and labels both change.
        EXPECT_EQ(changed.count(), 1);

        // A graph sets the decimals after the boundaries, as they depend on the span.
        ZFrequencyRasterAxis later(Qt::AlignBottom);
        later.setScalingMode(c.mode);
        later.setPrecision(c.intervals);
        later.setBoundaries(c.lower, c.upper);
        later.setDisplayPrecision(c.decimals);
        EXPECT_EQ(labels(later), c.labels) << c.lower << " to " << c.upper;
    }
}

TEST(FrequencyAxis, LabelsItsDecadesExactlyDownToOneHertz)
{
    ZFrequencyRasterAxis axis(Qt::AlignBottom);
    axis.setFrequencyUnit(ZFrequency::kHz);
    axis.setScalingMode(Axis::LogDecadeScaling);
    axis.setDisplayPrecision(0);

    // In kHz, 1 Hz is 0.001. With no decimals 0.01 would read 0, so each label keeps the digits
    // its value needs.
    axis.setBoundaries(0, 1000);
    EXPECT_THAT(labels(axis), ElementsAre("0", "0.01", "0.1", "1", "10", "100", "1,000"));

    axis.setBoundaries(1, 2.75);
    EXPECT_THAT(labels(axis), ElementsAre("1", "1.5", "2", "2.5", "2.75"));
}

TEST(FrequencyAxis, TakesAUnitThatSuitsTheCentre)
{
    const struct
    {
        MarviloxDeviceType family;
        const char *start, *stop, *caption;
        // In the unit of the caption: 1 to 3 MHz has its centre at 2 MHz and is shown in kHz,
        // hence 3000.
        double upper;
    } cases[] = {
        {MarviloxDeviceType::HFV4, "2400 MHz", "2480 MHz", "MHz", 2480},
        {MarviloxDeviceType::HFV4, "1 MHz", "3 MHz", "kHz", 3000},
        {MarviloxDeviceType::HFV4, "11 GHz", "13 GHz", "GHz", 13},
        {MarviloxDeviceType::NF, "45 Hz", "65 Hz", "Hz", 65},
        {MarviloxDeviceType::NF, "20 kHz", "30 kHz", "kHz", 30},
        {MarviloxDeviceType::HFV4, "900 MHz", "900 MHz", "Time Domain Mode (Zero-Span)", 900},
    };
    for (const auto &c : cases) {
        ScriptedSource source(ZFrequency(c.start), ZFrequency(c.stop), c.family);
        ZFrequencyRasterAxis axis(Qt::AlignBottom);
        axis.setupFromProcessor(&source.processor);
        EXPECT_EQ(axis.label(), c.caption) << c.start;
        EXPECT_NEAR(axis.upperBoundary(), c.upper, 1e-3) << c.start;
    }
}

// After a change of the range the processor asks for it again; until the answers come, start and stop are not known,
// which read alike, as a measurement over time.
TEST(FrequencyAxis, KeepsItsRangeWhileTheRangeIsAskedForAgain)
{
    ScriptedSource source(ZFrequency("11 GHz"), ZFrequency("13 GHz"));
    ZFrequencyRasterAxis axis(Qt::AlignBottom);
    axis.setupFromProcessor(&source.processor);
    ASSERT_EQ(axis.label(), "GHz");

    // Silenced before the cache is cleared, so that no answer can fill it again.
    source.device.setAnswering(false);
    source.device.cache()->clear();
    axis.setupFromProcessor(&source.processor);
    EXPECT_EQ(axis.label(), "GHz");
    EXPECT_EQ(axis.lowerBoundary(), 11);
    EXPECT_EQ(axis.upperBoundary(), 13);

    source.device.setAnswering(true);
    // The new range also changes the unit, so the boundaries go from 11 and 13 in GHz to numbers
    // in MHz.
    source.device.setVariable(SV::StartFrequency, 2400);
    source.device.setVariable(SV::StopFrequency, 2500);
    source.device.cache()->clear();
    axis.setupFromProcessor(&source.processor);
    EXPECT_EQ(axis.label(), "MHz");
    EXPECT_EQ(axis.upperBoundary(), 2500);
}

TEST(FrequencyAxis, KeepsItsUnitWhenItHasNoCaption)
{
    ScriptedSource source;
    ZFrequencyRasterAxis axis(Qt::AlignBottom);
    axis.setLabel("");

    axis.setupFromProcessor(&source.processor);

    EXPECT_EQ(axis.label(), "");
    // Still in Hz: without a caption nothing would tell the reader of another unit.
    EXPECT_EQ(axis.lowerBoundary(), 900e6);
    EXPECT_EQ(axis.frequencyAtPosition(0.5), ZFrequency("950 MHz"));
}

TEST(LevelAxis, ShowsTheUnitUnlessItsCaptionWasEmptied)
{
    ZGraphicsWidget widget;
    ZMeasurementRasterAxis captioned(Qt::AlignLeft);
    ZMeasurementRasterAxis bare(Qt::AlignLeft);
    bare.setLabel("");

    // The invalid unit stands between two real ones, so the axis must also recover from it.
    for (const int unit : {ZUnit::Dbm, ZUnit::Invalid, ZUnit::Volt}) {
        widget.setMeasureUnit(emu_find(unit));
        captioned.setupFromScene(&widget);
        bare.setupFromScene(&widget);
        EXPECT_EQ(captioned.label(), emu_name(unit));
        EXPECT_EQ(bare.label(), "");
    }
    EXPECT_EQ(bare.lowerBoundary(), -170);
    EXPECT_EQ(bare.upperBoundary(), 0);
}

// The hour is cut into one part more than the precision, here four of 900 s, and each inner tick
// is rounded down to the granularity: 12:18:20 becomes 12:10:00 and 13:03:20 becomes 13:00:00. The
// ends keep their exact times.
TEST(TimeAxis, PutsItsInnerTicksAtMultiplesOfTheGranularity)
{
    const QDateTime start(QDate(2020, 5, 1), QTime(12, 3, 20, 750));
    ZTimeRasterAxis axis(Qt::AlignTop);
    axis.setPrecision(3);
    axis.setDisplayPrecision(600);

    axis.setReferenceDateOffset(start, 3600);
    EXPECT_THAT(labels(axis), ElementsAre("12:03:20", "12:10:00", "12:30:00", "12:40:00", "13:00:00", "13:03:20"));
    // From 12:03:20 to 12:10:00 is 400 s; the 750 ms of the start do not count.
    EXPECT_DOUBLE_EQ(axis.items().at(1)->position(), 400.0 / 3600);
    // On the clocks of a zone five and a half hours ahead, the same instants.
    axis.setTimeZone(QTimeZone("Asia/Kolkata"));
    // The start is in local time, so a shift of 5:30 presumes that local time is UTC.
    EXPECT_THAT(labels(axis), ElementsAre("17:33:20", "17:40:00", "18:00:00", "18:10:00", "18:30:00", "18:33:20"));
    axis.setTimeZone(QTimeZone());
    EXPECT_EQ(labels(axis).front(), "12:03:20");

    // An end before the start is ignored and the hour stays. A granularity of 0 then leaves the
    // quarter hours unrounded.
    axis.setReferenceDates(start, start.addSecs(-1));
    axis.setDisplayPrecision(0);
    axis.setDateFormat("mm");
    EXPECT_THAT(labels(axis), ElementsAre("03", "18", "33", "48", "03", "03"));
}

TEST(ManualAxis, KeepsTheTicksThatWerePlaced)
{
    ZManualRasterAxis axis(Qt::AlignLeft);
    // Position, value and text are independent here: 42 lies outside the boundaries set next, yet
    // the tick stays at 0.5.
    axis.setItem(0.5, 42, "x");
    axis.setBoundaries(0, 5);
    axis.setPrecision(3);
    EXPECT_THAT(labels(axis), ElementsAre("x"));
    EXPECT_EQ(axis.items().first()->position(), 0.5);

    // Setting the decimals writes the label anew from the value, which replaces the text given by
    // hand.
    axis.setDisplayPrecision(1);
    EXPECT_THAT(labels(axis), ElementsAre("42.0"));

    axis.clearItems();
    EXPECT_TRUE(axis.items().isEmpty());
}
