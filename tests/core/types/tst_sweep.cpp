/*
 * Covers ZSweep as a list of measured points: construction, copying, arithmetic, extremes,
 * interpolation, CSV export and the search for peaks and dips. Most tests build a sweep from bare
 * levels with sweepOf, run one operation, and reduce the result to numbers with levelsOf or to
 * text with csvOf. In such a sweep index i lies at 100 + i MHz, so a spacing in MHz is also a
 * distance in points. Of the two searches, extractPeaks fills arrays owned by the caller and
 * returns a count, while extractPeaks2 returns the lists of peaks and dips.
 */
#include "core/types/zsweep.h"

#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

#include <array>
#include <climits>
#include <cmath>

using namespace ZUnit;

namespace {

using Numbers = std::vector<double>;

constexpr ZFrequency mhz(int value)
{
    return {value, ZFrequency::MHz};
}

/// The levels in dBm, at 100 MHz, 101 MHz and so on.
ZSweep sweepOf(const Numbers &levels, int groupId = ZSweep::NoGroup)
{
    ZSweep sweep(groupId, ZSweep::DefaultBaseLevel);
    for (const double level : levels)
        sweep.append(ZMeasurementValue(level, Dbm, mhz(100 + sweep.size())));
    return sweep;
}

// A template so that sweeps, point lists and plain arrays can be compared alike.
template <typename Points>
Numbers levelsOf(const Points &points)
{
    Numbers levels;
    for (const ZMeasurementValue &point : points)
        levels.push_back(point.value);
    return levels;
}

QString csvOf(const ZSweep &sweep, ZFrequency::Unit frequencyUnit, const emu_entry *unit)
{
    QBuffer buffer;
    EXPECT_TRUE(sweep.exportCsv(&buffer, frequencyUnit, unit));
    // The buffer was handed over closed, so the export opens it and must also close it again.
    EXPECT_FALSE(buffer.isOpen());
    return QString::fromUtf8(buffer.data());
}

} // namespace

TEST(Sweep, IsFilledAtItsBaseLevel)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // Three points, 1 kHz apart from 100 MHz on, put the last one at 100 MHz + 2 · 1 kHz.
    const ZSweep sweep(4, -120, 3, ZFrequency("1 kHz"), mhz(100));
    EXPECT_EQ(levelsOf(sweep), Numbers(3, -120));
    EXPECT_EQ(sweep.last().frequency, ZFrequency("100.002 MHz"));
    EXPECT_GE(sweep.last().timestamp, before);
    EXPECT_EQ(sweep.groupId(), 4);

    // A negative count gives an empty sweep.
    EXPECT_TRUE(ZSweep(4, -120, -1, {}, {}).isEmpty());
    EXPECT_EQ(ZSweep().baseLevel(), -170);
    // A sweep made from a bare list of points does not inherit the base level of -120.
    EXPECT_EQ(ZSweep(sweep.mid(1)).baseLevel(), -200);
}

TEST(Sweep, CopiesChangeIndependently)
{
    ZGeoData position;
    position.latitude = 4807.0f;
    ZSweep original = sweepOf({1, 2}, 7);
    original.setGeoData(position);

    ZGeoData pressureOnly;
    // A pressure alone leaves a geo record empty, so attaching it has no effect.
    pressureOnly.pressure = 990.0f;
    ZSweep copy = original;
    copy.setGroupId(8);
    copy.setGeoData(pressureOnly);
    // The first level runs 1 + 3 = 4, · 4 = 16, - 2 = 14, / 2 = 7. The original must keep its own
    // levels, group and position throughout.
    copy = ((copy + 3) * 4 - 2) / 2;

    EXPECT_EQ(levelsOf(copy), (Numbers{7, 9}));
    EXPECT_EQ(copy.geoData().pressure, 0.0f) << "an empty record is not attached";
    EXPECT_EQ(levelsOf(original), (Numbers{1, 2}));
    EXPECT_EQ(original.groupId(), 7);
    EXPECT_EQ(original.geoData().latitude, 4807.0f);
}

TEST(Sweep, AddsPointByPointAndGrowsToTheLongerOne)
{
    const ZSweep longer = sweepOf({1, 2, 3}, 1);
    ZSweep shorter = sweepOf({10, 1}, 2);
    // 1 W is 30 dBm, so the second sum is 2 + 30 = 32. Adding the bare numbers would give 3.
    shorter[1].unit = Watt;

    EXPECT_EQ(levelsOf(longer + shorter), (Numbers{11, 32, 3}));
    EXPECT_EQ((longer + shorter).groupId(), 1);

    ZSweep sum;
    sum += longer;
    // Adding a sweep to itself reads and writes the same points, and each must be doubled exactly
    // once.
    sum += sum;
    EXPECT_EQ(levelsOf(sum), (Numbers{2, 4, 6}));
    EXPECT_EQ(levelsOf(sweepOf({10}, 2) + longer), (Numbers{11, 2, 3}));
    // An empty sweep takes over the group of the first one added to it.
    EXPECT_EQ(sum.groupId(), 1);
}

TEST(Sweep, FindsItsFirstExtremesWithinTheBaseLevel)
{
    // -40 and -90 both occur twice, and the earlier point is expected. The strongest level, -10,
    // is passed over once its frequency is zero.
    ZSweep sweep = sweepOf({-10, -40, -90, -40, -90, qQNaN()});
    sweep[0].frequency = {};
    EXPECT_EQ(sweep.maximum(), sweep.at(1));
    EXPECT_EQ(sweep.minimum(), sweep.at(2));

    sweep[0].sensor = ZSensor::StaticZ;
    EXPECT_EQ(sweep.maximum(), sweep.at(0)) << "only the static sensor measures at 0 Hz";

    // A maximum has to lie above -170 and a minimum below 170. If no point qualifies, a default
    // value comes back.
    EXPECT_EQ(sweepOf({-170, -180}).maximum(), ZMeasurementValue());
    EXPECT_EQ(sweepOf({170, 180}).minimum(), ZMeasurementValue());

    // A level that is no number or infinite, as beside a carrier in a damaged recording, was not measured.
    const double inf = qInf();
    const ZSweep damaged = sweepOf({-60, -20, inf, -inf, qQNaN(), -80});
    EXPECT_EQ(damaged.maximum(), damaged.at(1));
    EXPECT_EQ(damaged.minimum(), damaged.at(5));
    EXPECT_EQ(sweepOf({inf, -inf, qQNaN()}).maximum(), ZMeasurementValue());
    EXPECT_EQ(sweepOf({inf, -inf, qQNaN()}).minimum(), ZMeasurementValue());
}

TEST(Sweep, InterpolatesOnceSorted)
{
    ZSweep sweep = sweepOf({-10, -20, -60});
    // Puts a second point at 101 MHz in front. Sorting must keep the order of equal frequencies,
    // so -40 stays ahead of -20.
    sweep.prepend(ZMeasurementValue(-40, Dbm, mhz(101)));
    sweep.sort();
    ASSERT_EQ(levelsOf(sweep), (Numbers{-10, -40, -20, -60}));

    // Midway between 100 and 101 MHz the level is (-10 - 40) / 2 = -25. Exactly at 101 MHz the
    // first of the two points counts, but above it the line starts from the second: -20 - 0.25 ·
    // 40 = -30. One hertz outside the sweep gives 0.
    const std::pair<const char *, double> cases[] = {
        {"99999999", 0},   {"100 M", -10}, {"100.5 M", -25}, {"101 M", -40},
        {"101.25 M", -30}, {"102 M", -60}, {"102000001", 0},
    };
    for (const auto &[frequency, level] : cases)
        EXPECT_EQ(sweep.valueForFrequency(ZFrequency(frequency)), level) << frequency;
    EXPECT_EQ(ZSweep().valueForFrequency({}), 0.0);
}

TEST(Sweep, ConvertsIntoEveryUnitOfferedForHighFrequencies)
{
    for (ZMeasurementValue point : sweepOf({-110, -45.5, 0, 20})) {
        point.antennaGain = 5.5;
        for (const int unit : {Dbm, Watt, DbMicroVolt, VoltPerMetre, AmperePerMetre, WattPerSquareMetre,
                               WattPerSquareCentimetre, DbMicroVoltPerMetre, Tesla, Gauss, Oersted})
            EXPECT_TRUE(std::isfinite(point.convertTo(unit).value)) << emu_name(unit);
        // The way back to dBm works only if the converted value still carries the antenna gain.
        // Without it the field units would be off by 5.5 dB.
        for (const int unit : {VoltPerMetre, WattPerSquareMetre, DbMicroVolt})
            EXPECT_NEAR(point.convertTo(unit).convertTo(Dbm).value, point.value, 1e-9) << emu_name(unit);
    }
}

TEST(SweepCsv, RowsAreInTheUnitsTheHeaderNames)
{
    ZSweep sweep = sweepOf({-45.1234, 0});
    sweep[1].frequency = ZFrequency("100.1 MHz");
    sweep.setStartTime(QDateTime({2020, 3, 14}, {15, 9, 26}));
    const QString time = "# Timestamp: Sat Mar 14 15:09:26 2020\n";
    // A decimal comma from the locale must not reach the export.
    const ScopedLocale german(QLocale::German);

    EXPECT_EQ(csvOf(sweep, ZFrequency::Hz, nullptr),
              time + "# Frequency Unit: Hz\n# Measure Unit: dBm (0)\n\n100000000;-45.123\n100100000;0.000\n\n");
    // The automatic unit settles on MHz for the whole file, and 0 dBm becomes 106.990 dBµV.
    EXPECT_EQ(csvOf(sweep, ZFrequency::AutoUnit, emu_find(DbMicroVolt)),
              time + "# Frequency Unit: MHz\n# Measure Unit: dB\u03bcV (12)\n\n100;61.866\n100.1;106.990\n\n");
    EXPECT_TRUE(csvOf(sweep, ZFrequency::GHz, emu_find(Watt)).endsWith("\n0.1001;0.001000000000000\n\n"));
    // An empty sweep succeeds without writing even a header.
    EXPECT_EQ(csvOf(ZSweep(), ZFrequency::Hz, nullptr), "");
    // A low-frequency analyser's point at 16.7 Hz keeps its fraction, and whole hertz stay as they are.
    ZSweep low = sweep;
    low[0].frequency = ZFrequency(16.7, ZFrequency::Hz);
    low[1].frequency = ZFrequency(17, ZFrequency::Hz);
    EXPECT_TRUE(csvOf(low, ZFrequency::Hz, nullptr).endsWith("\n16.7;-45.123\n17;0.000\n\n"));

    const LogCapture log;
    // 99 matches no unit, so the level is written unconverted and a warning is logged, but the
    // export goes on.
    sweep[0].unit = 99;
    EXPECT_TRUE(csvOf(sweep, ZFrequency::Hz, nullptr).contains("\n100000000;-45.123"));
    EXPECT_TRUE(log.contains("null-pointer unit"));
}

// A noise floor of -130 dBm is 1e-16 W, and a field of 40 µV/m about 4e-16 W/cm²: in 15 decimals both read as 0.
TEST(SweepCsv, ALinearLevelFarBelowAUnitKeepsItsDigits)
{
    const ZSweep sweep = sweepOf({-130, -30});
    for (const int unit : {Watt, WattPerSquareCentimetre}) {
        // Without the blank lines, three header lines and two rows remain.
        const QStringList rows = csvOf(sweep, ZFrequency::Hz, emu_find(unit)).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), 5) << unit;
        for (int i = 0; i < 2; ++i) {
            const QString text = rows[3 + i].section(';', 1);
            const double expected = sweep[i].convertTo(emu_find(unit)).value;
            EXPECT_FALSE(text.contains('e')) << text.toStdString();
            // The ratio is compared because an absolute tolerance of 1e-5 would accept 0 for 1e-16
            // W.
            EXPECT_NEAR(text.toDouble() / expected, 1.0, 1e-5) << text.toStdString();
        }
    }
    // Where 15 decimals hold six digits, the text is as before.
    EXPECT_TRUE(csvOf(sweep, ZFrequency::Hz, emu_find(Watt)).endsWith(";0.000001000000000\n\n"));
}

TEST(SweepCsv, ReportsAFailedWrite)
{
    const ZSweep sweep = sweepOf({-1, -2});
    // The folder does not exist, so the export cannot open the file.
    QFile nowhere("missing/sweep.csv");
    EXPECT_FALSE(sweep.exportCsv(&nowhere));

    QFile file("sweep.csv");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Takes effect after the file is opened, so the failure arises while writing.
    const FullDisk full(10);
    EXPECT_FALSE(sweep.exportCsv(&file));
    // A device that the caller opened stays open, even after a failure.
    EXPECT_TRUE(file.isOpen());
}

TEST(Peaks, CarriersComeStrongestFirstAndNotchesDeepestFirst)
{
    // The fixed seed repeats the same noise floor, from -90 up to -86 dBm, on each run.
    QRandomGenerator noise(1);
    Numbers levels(201);
    for (double &level : levels)
        level = -90 + noise.bounded(4.0);
    levels[30] = -50;
    levels[100] = -30;
    levels[103] = -35; // A side lobe.
    levels[170] = -40;
    levels[60] = -110;
    levels[101] = -125;
    levels[104] = -120;
    const ZSweep sweep = sweepOf(levels);

    std::array<ZMeasurementValue, 3> peaks;
    std::array<ZMeasurementValue, 2> dips;
    // Five MHz are five points here. The side lobe at 103 is stronger than two of the reported
    // peaks, but lies just 3 MHz from the carrier at 100. The notch at 104 falls to the deeper one
    // at 101 in the same way. Peaks and dips do not displace each other, as 100 and 101 show. The
    // return value counts both kinds, 3 + 2.
    EXPECT_EQ(ZSweep::extractPeaks(sweep, 0, INT_MAX, peaks.data(), 3, dips.data(), 2, Dbm, mhz(5)), 5);
    EXPECT_EQ(levelsOf(peaks), (Numbers{-30, -40, -50}));
    EXPECT_EQ(levelsOf(dips), (Numbers{-125, -110}));

    const QStringList rows = csvOf(sweep, ZFrequency::Hz, nullptr).split('\n').filter(";");
    ASSERT_EQ(rows.size(), 201);
    EXPECT_EQ(rows[100], "200000000;-30.000");
}

TEST(Peaks, AWeakCarrierIsFoundBesideTheRippleOfAWideOne)
{
    // Fifty equal crests from 2 to 100 MHz, and one lower peak at 300 MHz.
    ZSweep sweep(ZSweep::NoGroup, -90, 400, ZFrequency(1, ZFrequency::MHz));
    // The crests are equally strong and close together, so taking the three strongest before
    // applying the spacing would leave no place for the one at 300 MHz.
    for (int i = 2; i <= 100; i += 2)
        sweep[i].value = -20;
    sweep[300].value = -70;

    const auto peaks = ZSweep::extractPeaks2(sweep, 0, 399, 3, 0, ZUnit::Dbm, ZFrequency(150, ZFrequency::MHz)).first;
    // Of equal crests the last one, at 100 MHz, is kept, and 300 MHz is 200 MHz away from it,
    // beyond the required 150.
    EXPECT_EQ(peaks, (ZSweep::Points{sweep.at(100), sweep.at(300)}));
}

TEST(Peaks, AreRunsThatStandOutFromBothNeighbours)
{
    const struct
    {
        const char *what;
        Numbers levels;
        // In MHz. Peaks at indices 2 and 4 both survive a spacing of 2, while 3 leaves just the
        // stronger.
        int spacing;
        Numbers peaks;
        Numbers dips;
    } cases[] = {
        {"point 1 counts like any other", {0, 9, 1, 5, 2}, 0, {9, 5}, {1}},
        {"the ends are only neighbours", {9, 1, 5, 1, 9}, 0, {5}, {1, 1}},
        {"three points", {0, 9, 0}, 0, {9}, {}},
        {"two points", {0, 9}, 0, {}, {}},
        {"a flat top", {0, 1, 3, 3, 1}, 0, {3}, {}},
        {"a flat bottom", {5, 4, 1, 1, 1, 4, 5}, 0, {}, {1}},
        {"a flat top that runs into the end", {0, 1, 3, 3}, 0, {}, {}},
        {"a step is no peak", {0, 1, 3, 3, 5, 2}, 0, {5}, {}},
        {"exactly the spacing apart", {0, 0, 4, 1, 5, 0}, 2, {5, 4}, {1}},
        {"closer than the spacing", {0, 0, 4, 1, 5, 0}, 3, {5}, {1}},
        {"failed conversions", {0, 0, qQNaN(), 0, 5, 0}, 0, {5}, {0}},
        {"infinite levels", {0, 0, qInf(), 0, 0, 5, 0, -qInf(), 0}, 0, {5}, {0, 0}},
        {"a carrier beside a failed conversion", {-10, 20, qQNaN(), 10, -20}, 0, {20, 10}, {}},
        {"between two failed conversions", {0, qQNaN(), 7, qQNaN(), 0}, 0, {7}, {7}},
    };
    for (const auto &c : cases) {
        // A stop index beyond the last point is allowed. In these cases a NaN or infinite
        // neighbour counts as lower for a peak and as higher for a dip, which is why the 7 between
        // two NaNs is reported as both.
        const auto [peaks, dips] = ZSweep::extractPeaks2(sweepOf(c.levels), 0, 99, 5, 5, Dbm, mhz(c.spacing));
        EXPECT_EQ(levelsOf(peaks), c.peaks) << c.what;
        EXPECT_EQ(levelsOf(dips), c.dips) << c.what;
    }
}

TEST(Peaks, AFlatTopIsOnePeakAtItsFirstPoint)
{
    // A carrier that the analyser clips, between 920 and 930 MHz, and a weaker one at 950 MHz.
    ZSweep sweep;
    // The points are 10 MHz apart, so indices 2 and 3 form the clipped top and index 5 the weaker
    // carrier.
    const Numbers levels = {-90, -90, -30, -30, -90, -60, -90, -90};
    for (size_t i = 0; i < levels.size(); ++i)
        sweep.append(ZMeasurementValue(levels[i], Dbm, mhz(900 + 10 * int(i))));
    const ZSweep::Points peaks = ZSweep::extractPeaks2(sweep, 1, 7, 3, 0, Dbm, {}).first;
    EXPECT_EQ(peaks, (ZSweep::Points{sweep.at(2), sweep.at(5)}));

    // The range takes the peaks whose first point lies in it, and looks beyond it for their neighbours.
    EXPECT_EQ(ZSweep::extractPeaks2(sweep, 2, 2, 3, 0, Dbm, {}).first, ZSweep::Points{sweep.at(2)});
    // The clipped top reaches into this range with index 3, but its first point lies before it, so
    // it is not reported.
    EXPECT_EQ(ZSweep::extractPeaks2(sweep, 3, 7, 3, 0, Dbm, {}).first, ZSweep::Points{sweep.at(5)});
}

TEST(Peaks, AreRankedInTheGivenUnitAndReturnedAsStored)
{
    ZSweep sweep = sweepOf({-90, -90, -40, -90, -40, -90});
    // With 10 dB more gain, the same power at the input means a weaker field. The two points tie
    // in dBm, but in V/m the one without gain is stronger.
    sweep[4].antennaGain = 10;
    const auto strongest = [&](int unit) { return ZSweep::extractPeaks2(sweep, 0, 5, 1, 0, unit, {}).first.value(0); };
    EXPECT_EQ(strongest(Dbm), sweep.at(4)) << "of equal peaks the later one";
    // The result still equals the stored point in dBm, as the unit is used for ranking alone.
    EXPECT_EQ(strongest(VoltPerMetre), sweep.at(2));
}

TEST(Peaks, AreFoundInAFrequencyRangeWithACappedSpacing)
{
    // The span of 12 MHz caps the spacing of two peaks at 2 MHz.
    const ZSweep sweep = sweepOf({0, 0, 9, 0, 5, 0, 6, 0, 8, 0, 0, 0, 0});
    std::array<ZMeasurementValue, 2> peaks;
    // With a null array and a count of 0, no dips are asked for.
    const auto search = [&](const ZSweep &points, int start, int stop) {
        return ZSweep::extractPeaks(points, mhz(start), mhz(stop), peaks.data(), 2, nullptr, 0, Dbm, mhz(1000));
    };
    // The range holds 5 at 104 MHz and 6 at 106 MHz, exactly the capped 2 MHz apart. With the
    // requested 1000 MHz just one would remain.
    EXPECT_EQ(search(sweep, 103, 107), 2);
    EXPECT_EQ(search(sweep, 200, 300), 0);
    EXPECT_EQ(search(sweep, 10, 20), 0);
    EXPECT_EQ(search(ZSweep(), 100, 200), 0);
    // The searches without a result must leave the caller's array alone, so it still holds the
    // peaks of the first one.
    EXPECT_EQ(levelsOf(peaks), (Numbers{6, 5}));
}
