#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/limits/zlimituserdefined.h"
#include "core/types/zpeakrule.h"
#include "graphics/views/limits/zexposureevaluation.h"
#include "graphics/views/limits/zpercentscale.h"
#include "tests/support/testutil.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::Pointwise;
using Bar = ZExposureEvaluation;

namespace {

ZFrequency mhz(int megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

QDateTime second(int offset)
{
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + offset);
}

/// Field strengths at 100 MHz, 200 MHz and so on.
ZSweep::Points field(const std::vector<double> &voltsPerMetre)
{
    ZSweep::Points points;
    for (const double level : voltsPerMetre)
        points.append({level, ZUnit::VoltPerMetre, mhz(100 * (points.size() + 1))});
    return points;
}

/// 10 V/m from 100 to 500 MHz, and 100 V/m from there to 1000 MHz.
struct SteppedLimit : ZLimitUserdefined
{
    SteppedLimit()
        : ZLimitUserdefined("Stepped", {}, mhz(100), mhz(1000), ZUnit::VoltPerMetre)
    {
        addSection(mhz(100), mhz(500), 10, 10, LinearInterpolation);
        addSection(mhz(500), mhz(1000), 100, 100, LinearInterpolation);
    }
};

ZRatedPoint peak(double voltsPerMetre, int megahertz = 300)
{
    return ZExposure::rate({voltsPerMetre, ZUnit::VoltPerMetre, mhz(megahertz)}, SteppedLimit());
}

/// Current, Average, Maximum, MaximumAverage and AbsoluteMaximum.
auto hasBars(const std::vector<double> &expected)
{
    const auto percentages = [](const ZExposureEvaluation &evaluation) {
        std::vector<double> values;
        for (int bar = 0; bar < Bar::BarCount; ++bar)
            values.push_back(evaluation.percent(Bar::LimitBarType(bar)));
        return values;
    };
    return testing::ResultOf(percentages, Pointwise(DoubleNear(1e-3), expected));
}

/// The megahertz and the rounded percentage of each.
std::vector<std::pair<int, int>> listed(const QList<ZReportPeak> &peaks)
{
    std::vector<std::pair<int, int>> rows;
    for (const auto &[point, ratio] : peaks)
        rows.emplace_back(point.frequency.intValue(ZFrequency::MHz), qRound(100 * ratio));
    return rows;
}

} // namespace

TEST(Exposure, RatesLevelsInTheLinearFormOfTheLimitsUnit)
{
    const ZLimitIcnirpPopulation publicE(ZUnit::VoltPerMetre);
    const ZLimitIcnirpPopulation publicB(ZUnit::Tesla);
    const ZLimitIcnirpOccupational workH(ZUnit::AmperePerMetre);
    ZLimitUserdefined power("Power", {}, mhz(1), mhz(1000), ZUnit::Dbm);
    power.addSection(mhz(1), mhz(1000), -30, -30, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined amplitude("Amplitude", {}, mhz(1), mhz(1000), ZUnit::DbMicroVoltPerMetre);
    amplitude.addSection(mhz(1), mhz(1000), 120, 120, ZLimitUserdefined::LinearInterpolation);

    const struct
    {
        ZMeasurementValue point;
        const ZLimit &limit;
        double percent;
    } cases[] = {
        {{20.625, ZUnit::VoltPerMetre, mhz(900)}, publicE, 50}, // 1.375 * sqrt(900) = 41.25 V/m
        {{0, ZUnit::Dbm, mhz(900)}, publicE, 15.824},           // sqrt(1 mW * 4 pi / (1/3 m)^2 * 376.73) = 6.5274 V/m
        {{0, ZUnit::Dbm, mhz(900), 0, 20}, publicE, 1.5824},    // The same behind an antenna of 20 dBi.
        {{50e-6, ZUnit::Tesla, {50, ZFrequency::Hz}}, publicB, 25}, // 200 uT
        {{37.673, ZUnit::VoltPerMetre, mhz(100)}, workH, 62.5},     // 0.1 of 0.16 A/m
        {{-40, ZUnit::Dbm, mhz(100)}, power, 10},                   // 10 dB are a tenth of the power,
        {{0.1, ZUnit::VoltPerMetre, mhz(100)}, amplitude, 10},      // and 20 dB a tenth of the field.
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ZExposure::rate(c.point, c.limit).percent(), c.percent, 1e-3) << c.limit.name();
}

TEST(Exposure, ALimitThatCannotRateGivesNoRatio)
{
    // The unit 42 does not exist; 19 neither, although the point claims it.
    ZLimitUserdefined unknown("Unknown", {}, mhz(1), mhz(1000), 42);
    unknown.addSection(mhz(1), mhz(1000), 10, 10, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined claimed("Claimed", {}, mhz(1), mhz(1000), ZUnit::Count);
    claimed.addSection(mhz(1), mhz(1000), 10, 10, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined negative("Negative", {}, mhz(1), mhz(1000), ZUnit::VoltPerMetre);
    negative.addSection(mhz(1), mhz(1000), -5, -5, ZLimitUserdefined::LinearInterpolation);

    const struct
    {
        ZMeasurementValue point;
        const ZLimit &limit;
    } cases[] = {
        {{-40, ZUnit::Dbm, mhz(100)}, unknown},
        {{-40, 42, mhz(100)}, unknown},
        {{5, ZUnit::Count, mhz(100)}, claimed},
        {{1, ZUnit::VoltPerMetre, mhz(100)}, negative},
    };
    for (const auto &c : cases) {
        const ZRatedPoint rated = ZExposure::rate(c.point, c.limit);
        EXPECT_TRUE(std::isnan(rated.ratio)) << c.limit.name() << ": " << rated.ratio;
        EXPECT_TRUE(std::isnan(rated.level)) << c.limit.name() << ": " << rated.level;
        EXPECT_THAT(ZExposure::findPeaks(field({1, 2, 1}), c.limit, 1, {}), IsEmpty()) << c.limit.name();
        EXPECT_THAT(ZExposure::findPeaks({c.point}, c.limit, 1, {}), IsEmpty()) << c.limit.name();
    }
}

TEST(Exposure, ALevelThatIsNoNumberGivesNoRatioAndNoPeak)
{
    const SteppedLimit limit;
    for (const double level : {qQNaN(), qInf(), -qInf()}) {
        const ZRatedPoint rated = ZExposure::rate({level, ZUnit::VoltPerMetre, mhz(100)}, limit);
        EXPECT_TRUE(std::isnan(rated.ratio)) << level << ": " << rated.ratio;
        EXPECT_TRUE(std::isnan(rated.level)) << level << ": " << rated.level;
    }
}

// A level of 938 269 dBm, as a sign and a point lost from -93.8269 leave it in a file, has a field strength beyond
// any number; rated as none, the strongest carrier of the sweep would pass without a word.
TEST(Exposure, ALevelBeyondAnyNumberInTheLimitsUnitLiesAboveIt)
{
    const ZLimitIcnirpPopulation publicE(ZUnit::VoltPerMetre);
    const ZRatedPoint rated = ZExposure::rate({938269, ZUnit::Dbm, mhz(925)}, publicE);
    EXPECT_TRUE(std::isinf(rated.level) && rated.level > 0) << rated.level;
    EXPECT_TRUE(std::isinf(rated.ratio) && rated.ratio > 0) << rated.ratio;

    ZSweep::Points recorded;
    for (const auto &[level, megahertz] : {std::pair{-10.0, 900}, {938269.0, 925}, {-60.0, 950}})
        recorded.append({level, ZUnit::Dbm, mhz(megahertz)});
    const QVector<ZRatedPoint> peaks = ZExposure::findPeaks(recorded, publicE, 1, {});
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks.first().point.frequency, mhz(925));

    // A level as high that is still a number is rated as it always was, and one below any stays at none.
    EXPECT_TRUE(std::isfinite(ZExposure::rate({3000, ZUnit::Dbm, mhz(925)}, publicE).level));
    EXPECT_EQ(ZExposure::rate({-938269, ZUnit::Dbm, mhz(925)}, publicE).ratio, 0.0);
}

TEST(Exposure, ADamagedPointHidesNoCarrierBesideIt)
{
    // Nothing is known beyond a level that is no number, as nothing lies beyond an end of the limit's range: a point
    // beside it is a peak when it is higher than its other neighbour, and one with no number on both sides is one.
    const SteppedLimit limit;
    const struct
    {
        const char *sweep;
        std::vector<double> voltsPerMetre; // At 100, 200 ... MHz; 1 V/m is 10 % below 500 MHz.
        std::vector<double> peaks;         // Highest first, and of equal ones the higher frequency.
    } cases[] = {
        {"beside no number", {1, 5, qQNaN(), 2, 1}, {5, 2}},
        {"beside an infinite level", {1, qInf(), 1, 4, 1}, {4, 1}},
        {"beside the end and no number", {3, qQNaN(), 1, 2, 1}, {3, 2}},
        {"no number on both sides", {qQNaN(), 3, qQNaN(), 1, 2}, {3, 2}},
        {"lower than its other neighbour", {1, 4, 2, qQNaN(), 1}, {4, 1}},
        {"a flat top beside no number", {1, 3, 3, qQNaN(), 1}, {3, 1}},
        {"no level at all", {qQNaN(), qQNaN(), qInf()}, {}},
    };
    for (const auto &c : cases) {
        std::vector<double> found;
        for (const ZRatedPoint &rated : ZExposure::findPeaks(field(c.voltsPerMetre), limit, 5, {}))
            found.push_back(rated.point.value);
        EXPECT_EQ(found, c.peaks) << c.sweep;
    }

    // -10 dBm at 925 MHz without an antenna are 67.087 V/m / sqrt(1000) = 2.1215 V/m, and the public limit there is
    // 1.375 * sqrt(925) = 41.819 V/m: 5.073 %.
    const ZLimitIcnirpPopulation publicE(ZUnit::VoltPerMetre);
    ZSweep::Points recorded;
    for (const auto &[level, megahertz] : {std::pair{-60.0, 900}, {-10.0, 925}, {qQNaN(), 950}, {-40.0, 975}})
        recorded.append({level, ZUnit::Dbm, mhz(megahertz)});
    recorded.append({-70, ZUnit::Dbm, mhz(1000)});
    const QVector<ZRatedPoint> peaks = ZExposure::findPeaks(recorded, publicE, 1, {});
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks.first().point.frequency, mhz(925));
    EXPECT_NEAR(peaks.first().percent(), 5.073, 1e-3);
}

TEST(Exposure, NothingIsRatedInAGapBetweenTheSectionsOfALimit)
{
    // 10 V/m, or 10 dBm, from 2400 to 2430 and from 2450 to 2500 MHz.
    const auto gapped = [](int unit) {
        auto limit = std::make_unique<ZLimitUserdefined>("Gapped", QString(), mhz(2400), mhz(2500), unit);
        limit->addSection(mhz(2400), mhz(2430), 10, 10, ZLimitUserdefined::LinearInterpolation);
        limit->addSection(mhz(2450), mhz(2500), 10, 10, ZLimitUserdefined::LinearInterpolation);
        return limit;
    };
    const auto field = gapped(ZUnit::VoltPerMetre);
    const auto power = gapped(ZUnit::Dbm);
    for (const ZLimit *limit : {field.get(), power.get()}) {
        const auto unit = quint8(limit->measureUnit());
        EXPECT_TRUE(std::isnan(ZExposure::rate({20, unit, mhz(2437)}, *limit).ratio)) << limit->measureUnit();
        // 4 dBm against 10 dBm are 10^-0.6 of the power.
        EXPECT_NEAR(ZExposure::rate({4, unit, mhz(2430)}, *limit).percent(), unit == ZUnit::Dbm ? 25.119 : 40, 1e-3);

        // The strongest point lies in the gap. The ratio rises to the edge of the first section, which is a peak.
        ZSweep::Points points;
        const std::vector<double> levels = {1, 2, 3, 4, 50, 3, 2, 1, 1, 1, 1};
        for (size_t i = 0; i < levels.size(); ++i)
            points.append({levels[i], unit, mhz(2400 + 10 * int(i))});
        std::vector<int> found;
        for (const ZRatedPoint &rated : ZExposure::findPeaks(points, *limit, 3, {}))
            found.push_back(rated.point.frequency.intValue(ZFrequency::MHz));
        EXPECT_THAT(found, ElementsAre(2430, 2450)) << limit->measureUnit();

        const ZSweep::Points inGap = {{20, unit, mhz(2435)}, {30, unit, mhz(2440)}, {20, unit, mhz(2445)}};
        EXPECT_THAT(ZExposure::findPeaks(inGap, *limit, 3, {}), IsEmpty()) << limit->measureUnit();
    }
}

TEST(Exposure, PeaksAreThoseOfTheRatioWithinTheLimitsRange)
{
    const SteppedLimit limit;
    // 4 V/m is 40 %, 30 V/m only 30 %; the 500 V/m lie above the end of the limit.
    const ZSweep::Points points = field({1, 1, 4, 1, 1, 1, 30, 1, 20, 1, 1, 500, 1, 1});
    const auto levels = [&](int count) {
        std::vector<double> found;
        for (const ZRatedPoint &rated : ZExposure::findPeaks(points, limit, count, {}))
            found.push_back(rated.point.value);
        return found;
    };

    EXPECT_THAT(levels(1), ElementsAre(4));
    EXPECT_THAT(levels(INT_MAX), ElementsAre(4, 30, 20));

    ZSweep::Points counted = field({1, 2, 3, 2, 1});
    for (ZMeasurementValue &point : counted)
        point.unit = ZUnit::Count;
    EXPECT_THAT(ZExposure::findPeaks(counted, limit, 1, {}), IsEmpty()) << "a unit that does not convert";
}

// Noise has a local maximum at every other point. Where the highest ones lie too close to a peak to count, the next
// peaks are found among the many lower ones, in the order of their ratio.
TEST(Exposure, PeaksBeyondACrowdOfCloseMaximaComeInTheOrderOfTheirRatio)
{
    const SteppedLimit limit;
    ZSweep::Points points{{0.5, ZUnit::VoltPerMetre, mhz(100)}};
    // Twenty maxima from 9 to 9.95 V/m within 80 MHz, the highest last.
    for (int i = 0; i < 40; ++i)
        points.append({i % 2 == 0 ? 1.0 : 9.0 + 0.05 * (i / 2), ZUnit::VoltPerMetre, mhz(300 + 2 * i)});
    for (const auto &[megahertz, voltsPerMetre] :
         std::vector<std::pair<int, double>>{{450, 3}, {480, 0.1}, {600, 5}, {700, 0.1}, {800, 4}, {850, 0.1}})
        points.append({voltsPerMetre, ZUnit::VoltPerMetre, mhz(megahertz)});
    points.append({0.05, ZUnit::VoltPerMetre, mhz(900)});
    const auto frequencies = [&](int count) {
        std::vector<int> found;
        for (const ZRatedPoint &rated : ZExposure::findPeaks(points, limit, count, mhz(100)))
            found.push_back(int(rated.point.frequency.floatValue() / 1e6));
        return found;
    };

    // 3 V/m at 450 MHz is 30 %, 5 V/m at 600 MHz 5 %, 4 V/m at 800 MHz 4 %.
    EXPECT_THAT(frequencies(1), ElementsAre(378));
    EXPECT_THAT(frequencies(2), ElementsAre(378, 600));
    EXPECT_THAT(frequencies(3), ElementsAre(378, 600, 800));
}

// A view keeps the values of its limit from sweep to sweep. Where the frequencies move, a point falls out of the
// range, or another limit is used, the peaks are those that the limit itself gives.
TEST(Exposure, PeaksWithTheLimitsValuesKeptAreThoseOfTheLimit)
{
    const SteppedLimit stepped;
    ZLimitUserdefined halved("Halved", {}, mhz(100), mhz(1000), ZUnit::VoltPerMetre);
    halved.addSection(mhz(100), mhz(1000), 5, 5, ZLimitUserdefined::LinearInterpolation);
    const ZSweep::Points points = field({1, 1, 4, 1, 1, 1, 30, 1, 20, 1, 1, 500, 1, 1});
    ZSweep::Points moved = points;
    for (ZMeasurementValue &point : moved)
        point.frequency += mhz(250);
    const ZSweep::Points shorter = points.mid(2);

    const auto peaksOf = [](const QVector<ZRatedPoint> &rated) {
        std::vector<std::pair<double, double>> found;
        for (const ZRatedPoint &peak : rated)
            found.emplace_back(peak.point.frequency.floatValue(), peak.ratio);
        return found;
    };
    ZExposure::LimitValues kept;
    int sweep = 0;
    for (const auto &[sweepPoints, limit] : {std::pair<const ZSweep::Points &, const ZLimit &>{points, stepped},
                                             {points, stepped},
                                             {moved, stepped},
                                             {shorter, stepped},
                                             {points, halved},
                                             {points, stepped}}) {
        SCOPED_TRACE(sweep++);
        EXPECT_EQ(peaksOf(ZExposure::findPeaks(sweepPoints, limit, 3, {}, &kept)),
                  peaksOf(ZExposure::findPeaks(sweepPoints, limit, 3, {})));
    }
}

// A sweep is rated as a whole, with what its points share found once; its peaks must be those that rating each point
// alone gives, to the last bit of the ratio, whatever units, gains and damage the points bring.
TEST(Exposure, ASweepsPeaksAreThoseOfItsPointsRatedOneByOne)
{
    const ZLimitIcnirpPopulation publicE(ZUnit::VoltPerMetre);
    const ZLimitIcnirpPopulation publicB(ZUnit::Tesla);
    const ZLimitIcnirpOccupational workH(ZUnit::AmperePerMetre);
    ZLimitUserdefined power("Power", {}, mhz(1), mhz(1000), ZUnit::Dbm);
    power.addSection(mhz(1), mhz(1000), -30, -20, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined amplitude("Amplitude", {}, mhz(1), mhz(1000), ZUnit::DbMicroVoltPerMetre);
    amplitude.addSection(mhz(1), mhz(1000), 120, 100, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined density("Density", {}, mhz(1), mhz(1000), ZUnit::WattPerSquareMetre);
    density.addSection(mhz(1), mhz(1000), 2, 10, ZLimitUserdefined::LinearInterpolation);

    // Levels of a dozen kinds in turn, so that the unit changes from point to point and back.
    ZSweep::Points mixed;
    for (int i = 0; i < 96; ++i) {
        const double swing = std::sin(0.9 * i);
        ZMeasurementValue point{0.0, ZUnit::Dbm, mhz(100 + 8 * i)};
        switch (i % 12) {
        case 0:
            point.value = -30 + 8 * swing;
            break;
        case 1:
            point.value = -25 + 8 * swing;
            point.antennaGain = 3.5;
            break;
        case 2:
            point = {2 + swing, ZUnit::VoltPerMetre, point.frequency};
            break;
        case 3:
            point = {110 + 9 * swing, ZUnit::DbMicroVoltPerMetre, point.frequency};
            break;
        case 4:
            point = {1e-6 * (2 + swing), ZUnit::Watt, point.frequency, 0, -2};
            break;
        case 5:
            point.value = -40 + 5 * swing;
            point.antennaGain = ZMeasurementValue::ProbeGainOffset + 12;
            break;
        case 6:
            point = {0.01 * (2 + swing), ZUnit::AmperePerMetre, point.frequency};
            break;
        case 7:
            point = {3e-8 * (2 + swing), ZUnit::Tesla, point.frequency};
            break;
        case 8:
            point = {0.02 * (2 + swing), ZUnit::WattPerSquareMetre, point.frequency};
            break;
        case 9:
            point.value = i == 45 ? qQNaN() : i == 57 ? qInf() : -20 + swing;
            break;
        case 10:
            point = {-15 + swing, ZUnit::DbVoltPerMetre, point.frequency};
            break;
        default:
            point = {5, ZUnit::Count, point.frequency};
            break;
        }
        // No field between two points that cannot be rated: a peak of 0 % for a linear limit, none for one in dB.
        if (i == 69)
            point = {5, ZUnit::Count, point.frequency};
        if (i == 70)
            point = {0, ZUnit::VoltPerMetre, point.frequency};
        mixed.append(point);
    }
    // The common sweep: all in dBm behind one antenna.
    ZSweep::Points plain;
    for (int i = 0; i < 96; ++i)
        plain.append({-30 + 8 * std::sin(0.9 * i) + (i % 17 == 0 ? 25 : 0), ZUnit::Dbm, mhz(100 + 8 * i), 0, 2.5});

    const auto found = [](const QVector<ZRatedPoint> &peaks) {
        std::vector<std::pair<qint64, double>> rows;
        for (const ZRatedPoint &peak : peaks)
            rows.emplace_back(peak.point.frequency.wholeHertz(), peak.ratio);
        return rows;
    };
    for (const ZLimit *limit : {static_cast<const ZLimit *>(&publicE), static_cast<const ZLimit *>(&publicB),
                                static_cast<const ZLimit *>(&workH), static_cast<const ZLimit *>(&power),
                                static_cast<const ZLimit *>(&amplitude), static_cast<const ZLimit *>(&density)}) {
        for (const ZSweep::Points *points : {&mixed, &plain}) {
            SCOPED_TRACE(limit->name().toStdString() + (points == &mixed ? ", mixed" : ", plain"));
            std::vector<double> ratios;
            for (const ZMeasurementValue &point : *points)
                ratios.push_back(ZExposure::rate(point, *limit).ratio);
            std::vector<ZPeakRule::Peak> maxima;
            ZPeakRule::forEachPeak(ratios, ZPeakRule::Ends::CanBePeaks, [&](const ZPeakRule::Peak &peak) {
                if (peak.level >= 0.0)
                    maxima.push_back(peak);
            });
            std::sort(maxima.begin(), maxima.end(), [](const auto &a, const auto &b) { return a.ranksBefore(b); });
            std::vector<std::pair<qint64, double>> expected;
            for (const ZPeakRule::Peak &maximum : maxima)
                expected.emplace_back((*points)[int(maximum.index)].frequency.wholeHertz(), maximum.level);

            ASSERT_GE(expected.size(), 8u);
            EXPECT_EQ(found(ZExposure::findPeaks(*points, *limit, INT_MAX, {})), expected);
            ZExposure::LimitValues kept;
            ZExposure::findPeaks(*points, *limit, INT_MAX, {}, &kept);
            EXPECT_EQ(found(ZExposure::findPeaks(*points, *limit, INT_MAX, {}, &kept)), expected);
        }
    }
}

TEST(Exposure, AFlatTopOrARiseToAnEndOfTheRangeIsAPeak)
{
    // 10 V/m from 100 to 800 MHz, so that a percentage is ten times the field strength. The sweeps run on to 900 MHz.
    ZLimitUserdefined limit("Flat", {}, mhz(100), mhz(800), ZUnit::VoltPerMetre);
    limit.addSection(mhz(100), mhz(800), 10, 10, ZLimitUserdefined::LinearInterpolation);

    const struct
    {
        const char *sweep;
        std::vector<double> voltsPerMetre;      // At 100, 200 ... 900 MHz.
        std::vector<std::pair<int, int>> peaks; // Megahertz and per cent, highest first.
    } cases[] = {
        {"plain peaks", {1, 2, 3, 6, 3, 2, 4, 2, 9}, {{400, 60}, {700, 40}}},
        {"shoulders", {1, 4, 4, 6, 2, 2, 3, 1, 9}, {{400, 60}, {700, 30}}},
        {"flat top of two", {1, 2, 5, 5, 2, 3, 1, 1, 9}, {{300, 50}, {600, 30}}},
        {"flat top of three", {1, 2, 7, 7, 7, 2, 4, 3, 9}, {{300, 70}, {700, 40}}},
        {"maximum at the first point", {8, 2, 1, 3, 1, 1, 1, 1, 9}, {{100, 80}, {400, 30}}},
        {"peak beside the first point", {1, 5, 2, 1, 1, 1, 1, 1, 9}, {{200, 50}}},
        {"maximum at the last point", {1, 2, 1, 1, 2, 4, 6, 8, 9}, {{800, 80}, {200, 20}}},
        {"flat top at the last point", {1, 3, 1, 2, 2, 2, 6, 6, 9}, {{700, 60}, {200, 30}}},
        {"rising throughout", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {{800, 80}}},
        {"level throughout", {4, 4, 4, 4, 4, 4, 4, 4, 9}, {{100, 40}}},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<int, int>> found;
        for (const ZRatedPoint &rated : ZExposure::findPeaks(field(c.voltsPerMetre), limit, 3, {}))
            found.emplace_back(rated.point.frequency.intValue(ZFrequency::MHz), qRound(rated.percent()));
        EXPECT_EQ(found, c.peaks) << c.sweep;
    }
}

TEST(Exposure, BarsFollowTheSweepsWithinTheTimeFrame)
{
    ZExposureEvaluation evaluation;
    evaluation.setTimeFrame(10);

    evaluation.addSweep({peak(6)}, second(0));
    EXPECT_THAT(evaluation, hasBars({60, 60, 60, 60, 60}));

    evaluation.addSweep({peak(2)}, second(10));
    EXPECT_THAT(evaluation, hasBars({20, 44.721, 60, 60, 60})); // sqrt((60^2 + 20^2) / 2)
    EXPECT_EQ(evaluation.time(Bar::Current), second(10));
    EXPECT_EQ(evaluation.time(Bar::Maximum), second(0));

    // The first peak has expired. Every sweep counts once, however many peaks it has and however the sweeps are
    // spread over seconds: sqrt(40^2 + 30^2) = 50, and sqrt((20^2 + 50^2) / 2) = 38.079.
    evaluation.addSweep({peak(4), peak(3, 400)}, second(11));
    EXPECT_THAT(evaluation, hasBars({50, 38.079, 50, 60, 60}));
    EXPECT_EQ(evaluation.time(Bar::MaximumAverage), second(0));
    evaluation.addSweep({peak(9)}, second(11).addMSecs(500));
    EXPECT_THAT(evaluation, hasBars({90, 60.553, 90, 60.553, 90})); // sqrt((20^2 + 50^2 + 90^2) / 3)
    EXPECT_EQ(evaluation.time(Bar::MaximumAverage), second(11).addMSecs(500));
    EXPECT_EQ(evaluation.time(Bar::AbsoluteMaximum), second(11).addMSecs(500));

    // The clock is set back: what now lies in the future no longer counts.
    evaluation.addSweep({peak(1)}, second(10));
    EXPECT_THAT(evaluation, hasBars({10, 15.811, 20, 60.553, 90}));

    // A sweep in which nothing could be rated measured nothing: it takes nothing away, and counts in no average.
    evaluation.addSweep({}, second(12));
    EXPECT_THAT(evaluation, hasBars({10, 15.811, 20, 60.553, 90}));
    EXPECT_EQ(evaluation.time(Bar::Current), second(10));
    evaluation.addSweep({peak(1)}, second(12));
    EXPECT_THAT(evaluation, hasBars({10, 14.142, 20, 60.553, 90})); // sqrt((20^2 + 10^2 + 10^2) / 3)

    evaluation.clear();
    EXPECT_THAT(evaluation, hasBars({0, 0, 0, 0, 0}));
    EXPECT_FALSE(evaluation.time(Bar::Current).isValid());
}

// The labels of the averages name the time frame; a recording shorter than it, the first seconds of one, and the
// sweeps after a pause longer than it average fewer seconds, which the spans say.
TEST(Exposure, KnowsHowManySecondsTheAveragesCover)
{
    using Span = ZExposureEvaluation::Span;
    struct Step
    {
        std::vector<double> voltsPerMetre; ///< Of the peaks of the sweep at 300 MHz, 400 MHz and so on.
        QDateTime stop;
        Span average;
        Span maximumAverage;
    };
    const std::vector<Step> steps{
        {{6}, second(0), {0, false}, {0, false}}, // 60 %, Maximum average 60 %.
        {{2}, second(4), {4, false}, {0, false}}, // 44.721 %.
        {{9},
         second(7).addMSecs(900),
         {7, false},
         {7, false}},                             // sqrt((60^2 + 20^2 + 90^2) / 3) = 63.509 %, the highest.
        {{1}, second(30), {0, true}, {7, false}}, // 10 %, all alone within the time frame.
        {{1}, second(35), {5, true}, {7, false}},
        {{}, second(40), {5, true}, {7, false}}, // Nothing rated: no sweep.
        // The clock is set back before every sweep held: the averages begin anew, though after no pause.
        {{1}, second(-5), {0, false}, {7, false}},
        {{9, 9}, second(20), {0, true}, {0, true}}, // 127.279 %, alone within the time frame.
        {{1}, second(25), {5, true}, {0, true}},
        {{1}, second(26), {6, true}, {0, true}}, // A pause shorter than the time frame goes on.
    };
    ZExposureEvaluation evaluation;
    evaluation.setTimeFrame(10);
    EXPECT_FALSE(evaluation.hasSweep());
    for (const Step &step : steps) {
        QVector<ZRatedPoint> peaks;
        for (const double level : step.voltsPerMetre)
            peaks.append(peak(level, 300 + 100 * peaks.size()));
        evaluation.addSweep(peaks, step.stop);
        SCOPED_TRACE(step.stop.toString(Qt::ISODate).toStdString());
        EXPECT_TRUE(evaluation.hasSweep());
        EXPECT_EQ(evaluation.averageSpan().seconds, step.average.seconds);
        EXPECT_EQ(evaluation.averageSpan().afterPause, step.average.afterPause);
        EXPECT_EQ(evaluation.maximumAverageSpan().seconds, step.maximumAverage.seconds);
        EXPECT_EQ(evaluation.maximumAverageSpan().afterPause, step.maximumAverage.afterPause);
    }

    evaluation.clear();
    EXPECT_FALSE(evaluation.hasSweep());
    evaluation.addSweep({peak(1)}, second(100));
    EXPECT_EQ(evaluation.averageSpan(), (Span{0, false}));
    EXPECT_EQ(evaluation.maximumAverageSpan(), (Span{0, false}));
}

TEST(Exposure, TheExposureOfASweepIsThatOfAllItsPeaksTogether)
{
    // A carrier at the limit, and four weak ones at 1 % of it each: sqrt(100^2 + 4 * 1^2) = 100.020.
    ZExposureEvaluation evaluation;
    evaluation.addSweep({peak(10, 300), peak(0.1, 200), peak(0.1, 400), peak(1, 600), peak(1, 700)}, second(0));
    EXPECT_THAT(evaluation, hasBars({100.020, 100.020, 100.020, 100.020, 100.020}));

    // Two at 30 % and 40 %: sqrt(30^2 + 40^2) = 50. The Average is that of two sweeps, not of seven peaks:
    // sqrt((100.020^2 + 50^2) / 2) = 79.070.
    evaluation.addSweep({peak(3, 300), peak(4, 400)}, second(1));
    EXPECT_THAT(evaluation, hasBars({50, 79.070, 100.020, 100.020, 100.020}));

    // Ratios of powers are the squares of those of fields, and add up as they are: twice 1 W against 2 W is 100 %.
    // Their time average is the mean power: (100 + 50) / 2.
    ZLimitUserdefined power("Power", {}, mhz(1), mhz(1000), ZUnit::Watt);
    power.addSection(mhz(1), mhz(1000), 2, 2, ZLimitUserdefined::LinearInterpolation);
    const auto watts = [&](double level, int megahertz) {
        return ZExposure::rate({level, ZUnit::Watt, mhz(megahertz)}, power);
    };
    ZExposureEvaluation powers;
    powers.addSweep({watts(1, 100), watts(1, 200)}, second(0));
    EXPECT_THAT(powers, hasBars({100, 100, 100, 100, 100}));
    powers.addSweep({watts(1, 100)}, second(1));
    EXPECT_THAT(powers, hasBars({50, 75, 100, 100, 100}));
}

// Below 10 MHz the guidelines add the ratios of fields as they are: a mains field at 50 % of its limit and a harmonic
// at 30 % are 80 % together, where the bars, which add their powers, show sqrt(50^2 + 30^2) = 58.310 %.
TEST(Exposure, SaysWhereFieldsBelowTenMegahertzAddUpToMoreThanTheBarsShow)
{
    ZLimitUserdefined flux("Flux", {}, ZFrequency(1, ZFrequency::Hz), mhz(1000), ZUnit::Tesla);
    flux.addSection(ZFrequency(1, ZFrequency::Hz), mhz(1000), 200e-6, 200e-6, ZLimitUserdefined::LinearInterpolation);
    const auto tesla = [&](double level, const ZFrequency &frequency) {
        return ZExposure::rate({level, ZUnit::Tesla, frequency}, flux);
    };
    const ZFrequency mains(50, ZFrequency::Hz);
    const ZFrequency harmonic(150, ZFrequency::Hz);

    ZExposureEvaluation evaluation;
    evaluation.addSweep({tesla(100e-6, mains), tesla(60e-6, harmonic)}, second(0));
    EXPECT_THAT(evaluation, hasBars({58.310, 58.310, 58.310, 58.310, 58.310}));
    ASSERT_TRUE(evaluation.stimulationSum());
    EXPECT_NEAR(evaluation.stimulationSum()->percent, 80, 1e-3);
    EXPECT_NEAR(evaluation.stimulationSum()->current, 58.310, 1e-3);
    EXPECT_EQ(evaluation.stimulationSum()->peaks, 2);
    EXPECT_EQ(evaluation.stimulationSum()->time, second(0));

    // The highest of the sweeps is kept, and only the peaks at or below 10 MHz are added so: 60 % + 30 %, where the
    // Current is sqrt(60^2 + 30^2 + 10^2) = 67.823 %.
    evaluation.addSweep({tesla(20e-6, mains), tesla(20e-6, harmonic)}, second(1));
    evaluation.addSweep({tesla(120e-6, mains), tesla(60e-6, mhz(10)), tesla(20e-6, mhz(11))}, second(2));
    ASSERT_TRUE(evaluation.stimulationSum());
    EXPECT_NEAR(evaluation.stimulationSum()->percent, 90, 1e-3);
    EXPECT_EQ(evaluation.stimulationSum()->peaks, 2);
    EXPECT_NEAR(evaluation.stimulationSum()->current, 67.823, 1e-3);
    EXPECT_EQ(evaluation.stimulationSum()->time, second(2));
    // A sweep whose carrier above 10 MHz outweighs them says nothing more than its bars.
    evaluation.addSweep({tesla(200e-6, mains), tesla(100e-6, harmonic), tesla(400e-6, mhz(11))}, second(3));
    EXPECT_NEAR(evaluation.stimulationSum()->percent, 90, 1e-3);
    evaluation.clear();
    EXPECT_FALSE(evaluation.stimulationSum());

    // Nothing to say where both sums agree to the decimal shown: one peak below 10 MHz, peaks above it alone, a weak
    // second peak; nor of ratios of powers, which add up as they are anyway.
    ZLimitUserdefined power("Power", {}, ZFrequency(1, ZFrequency::Hz), mhz(1000), ZUnit::Watt);
    power.addSection(ZFrequency(1, ZFrequency::Hz), mhz(1000), 2, 2, ZLimitUserdefined::LinearInterpolation);
    const std::vector<QVector<ZRatedPoint>> agreeing = {
        {tesla(100e-6, mains), tesla(100e-6, mhz(20))},
        {tesla(100e-6, mhz(20)), tesla(60e-6, mhz(30))},
        {tesla(100e-6, mains), tesla(10e-9, harmonic)},
        {ZExposure::rate({1, ZUnit::Watt, mains}, power), ZExposure::rate({1, ZUnit::Watt, harmonic}, power)},
    };
    for (const QVector<ZRatedPoint> &peaks : agreeing) {
        ZExposureEvaluation other;
        other.addSweep(peaks, second(0));
        EXPECT_FALSE(other.stimulationSum()) << peaks.size() << " peaks, the first " << peaks.first().percent();
    }
}

TEST(Exposure, TheAverageIsThatOfThePowerInEveryUnit)
{
    // One sweep at the limit and one at nothing. For a power density that is half the power; for a field strength,
    // whose square is the power, the field of half the power: 100 % / sqrt(2).
    const struct
    {
        int unit;
        double average;
    } cases[] = {
        {ZUnit::WattPerSquareMetre, 50},
        {ZUnit::WattPerSquareCentimetre, 50},
        {ZUnit::Watt, 50},
        {ZUnit::Dbm, 50},
        {ZUnit::VoltPerMetre, 70.711},
        {ZUnit::AmperePerMetre, 70.711},
        {ZUnit::DbMicroVoltPerMetre, 70.711},
    };
    for (const auto &c : cases) {
        const emu_entry *unit = emu_find(c.unit);
        const double limitValue = unit->isLinear() ? 10 : 20;
        const double nothing = unit->isLinear() ? 0 : -300;
        ZLimitUserdefined limit("Limit", {}, mhz(1), mhz(1000), c.unit);
        limit.addSection(mhz(1), mhz(1000), limitValue, limitValue, ZLimitUserdefined::LinearInterpolation);
        const auto rated = [&](double level) { return ZExposure::rate({level, quint8(c.unit), mhz(100)}, limit); };

        ZExposureEvaluation evaluation;
        evaluation.addSweep({rated(limitValue)}, second(0));
        evaluation.addSweep({rated(nothing)}, second(1));
        EXPECT_THAT(evaluation, hasBars({0, c.average, 100, 100, 100})) << unit->name.toString();
    }
}

TEST(Exposure, MaximumIsTheHighestExposureOfASweepWithinTheTimeFrame)
{
    // 10 V/m below 500 MHz and 50 V/m above: 8 V/m at 300 MHz are 80 %, 20 V/m at 700 MHz only 40 %.
    ZLimitUserdefined stepped("Stepped", {}, mhz(100), mhz(1000), ZUnit::VoltPerMetre);
    stepped.addSection(mhz(100), mhz(500), 10, 10, ZLimitUserdefined::LinearInterpolation);
    stepped.addSection(mhz(500), mhz(1000), 50, 50, ZLimitUserdefined::LinearInterpolation);
    const auto rated = [&](double voltsPerMetre, int megahertz) {
        return ZExposure::rate({voltsPerMetre, ZUnit::VoltPerMetre, mhz(megahertz)}, stepped);
    };
    ZExposureEvaluation evaluation;
    evaluation.setTimeFrame(10);
    evaluation.addSweep({rated(8, 300)}, second(0).addMSecs(250));
    evaluation.addSweep({rated(20, 700)}, second(1));
    EXPECT_THAT(evaluation, hasBars({40, 63.246, 80, 80, 80})); // sqrt((80^2 + 40^2) / 2)
    EXPECT_EQ(evaluation.time(Bar::Maximum), second(0).addMSecs(250));

    // Several peaks of one sweep together: sqrt(80^2 + 30^2) = 85.440, and then 90 % from a weaker strongest field.
    evaluation.addSweep({peak(8, 300), peak(30, 800)}, second(2));
    EXPECT_NEAR(evaluation.percent(Bar::Maximum), 85.440, 1e-3);
    evaluation.addSweep({peak(9, 300)}, second(3));
    EXPECT_NEAR(evaluation.percent(Bar::Maximum), 90, 1e-3);
    EXPECT_EQ(evaluation.time(Bar::Maximum), second(3));

    // It falls when the sweeps before have left the time frame.
    evaluation.addSweep({rated(4, 300)}, second(14));
    EXPECT_THAT(evaluation, hasBars({40, 40, 40, 80, 90}));
    EXPECT_EQ(evaluation.time(Bar::Maximum), second(14));

    // A level of exactly 0 is a level like any other.
    ZLimitUserdefined power("Power", {}, mhz(1), mhz(1000), ZUnit::Dbm);
    power.addSection(mhz(1), mhz(1000), 10, 10, ZLimitUserdefined::LinearInterpolation);
    evaluation.clear();
    evaluation.addSweep({ZExposure::rate({0, ZUnit::Dbm, mhz(100)}, power)}, second(0));
    EXPECT_THAT(evaluation, hasBars({10, 10, 10, 10, 10}));
}

TEST(Exposure, AnExpiredPeakLeavesNothingInTheAverage)
{
    for (const double level : {1e12, qInf()}) {
        ZExposureEvaluation evaluation;
        evaluation.setTimeFrame(1);
        evaluation.addSweep({peak(level)}, second(0));
        evaluation.addSweep({peak(0.001)}, second(1));
        evaluation.addSweep({peak(0.001)}, second(2));
        EXPECT_DOUBLE_EQ(evaluation.percent(Bar::Average), 0.01) << level;
    }
}

TEST(Exposure, ReportPeaksAreTheLargestRatios)
{
    ZExposureEvaluation evaluation;
    const auto replay = [&](int count, bool unique) {
        evaluation.clear();
        evaluation.setPeakReportCount(count, unique);
        evaluation.addSweep({peak(3, 300), peak(40, 800)}, second(0));
        evaluation.addSweep({peak(5, 300), peak(40, 800), peak(10, 900)}, second(1));
        return listed(evaluation.reportPeaks());
    };

    EXPECT_THAT(replay(-1, true), IsEmpty());
    EXPECT_THAT(replay(4, false), ElementsAre(Pair(300, 50), Pair(800, 40), Pair(800, 40), Pair(300, 30)));
    EXPECT_THAT(replay(9, true), ElementsAre(Pair(300, 50), Pair(800, 40), Pair(900, 10)));
    EXPECT_EQ(evaluation.reportPeaks().at(0).first.timestamp, second(1).toSecsSinceEpoch());
    EXPECT_EQ(evaluation.reportPeaks().at(1).first.timestamp, second(0).toSecsSinceEpoch());

    evaluation.setPeakReportCount(1, true);
    EXPECT_THAT(listed(evaluation.reportPeaks()), ElementsAre(Pair(300, 50)));
}

TEST(Exposure, AFrequencyListedOnceKeepsItsHighestFieldWhateverUnitOrAntennaEachSweepMeasuredIn)
{
    // 5 V/m at 300 MHz are 50 % of the limit, 4 V/m (132.041 dBµV/m) 40 %: as numbers, 132.041 lies above 5.
    const auto inDbMicroVoltPerMetre = [](double voltsPerMetre) {
        return ZExposure::rate({20 * std::log10(voltsPerMetre * 1e6), ZUnit::DbMicroVoltPerMetre, mhz(300)},
                               SteppedLimit());
    };
    // Through an antenna of 10 dB, -20 dBm are a weaker field than -25 dBm without one.
    const auto inDbm = [](double dbm, double gain) {
        return ZExposure::rate({dbm, ZUnit::Dbm, mhz(300), 0, gain}, SteppedLimit());
    };
    ASSERT_LT(inDbm(-20, 10).ratio, inDbm(-25, 0).ratio);
    const struct
    {
        ZRatedPoint first;
        ZRatedPoint second;
        bool secondIsHigher;
    } cases[] = {
        {peak(5), inDbMicroVoltPerMetre(4), false},
        {inDbMicroVoltPerMetre(4), peak(5), true},
        {peak(4), inDbMicroVoltPerMetre(5), true},
        {inDbMicroVoltPerMetre(5), peak(4), false},
        {peak(4), peak(5), true},
        {inDbMicroVoltPerMetre(5), inDbMicroVoltPerMetre(4), false},
        {inDbm(-20, 10), inDbm(-25, 0), true},
        {inDbm(-25, 0), inDbm(-20, 10), false},
        {inDbm(-25, 0), inDbm(-20, 0), true},
    };
    for (const auto &c : cases) {
        ZExposureEvaluation evaluation;
        evaluation.setPeakReportCount(5, true);
        evaluation.addSweep({c.first}, second(0));
        evaluation.addSweep({c.second}, second(1));
        const ZRatedPoint &higher = c.secondIsHigher ? c.second : c.first;
        const std::string sweeps =
            std::to_string(c.first.point.value) + " then " + std::to_string(c.second.point.value);
        ASSERT_EQ(evaluation.reportPeaks().size(), 1) << sweeps;
        const auto &[point, ratio] = evaluation.reportPeaks().at(0);
        EXPECT_EQ(ratio, float(higher.ratio)) << sweeps;
        EXPECT_EQ(point.value, higher.point.value) << sweeps;
        EXPECT_EQ(point.timestamp, second(c.secondIsHigher ? 1 : 0).toSecsSinceEpoch()) << sweeps;
    }
}

TEST(PercentScale, PlacesValuesAndRoundsUp)
{
    const struct
    {
        ZPercentScale scale;
        double percent;
        double fraction;
    } places[] = {
        {{200, false}, 100, 0.5},  {{100, false}, 250, 1},      {{100, false}, qQNaN(), 0},
        {{100, false}, qInf(), 1}, {{1000, true}, 10, 1.0 / 3}, {{1000, true}, 100, 2.0 / 3},
        {{1000, true}, 0.5, 0},    {{0.5, true}, 200, 1},       {{0.5, true}, 0.1, 0},
    };
    for (const auto &c : places)
        EXPECT_DOUBLE_EQ(c.scale.fraction(c.percent), c.fraction) << c.percent << " of " << c.scale.fullScale;

    for (const auto &[percent, scale] : {std::pair{0.0, 1}, {9.99, 10}, {10, 20}, {19.5, 30}, {123.4, 130}})
        EXPECT_EQ(ZPercentScale::roundedAbove(percent), scale) << percent;
    for (const auto &[scale, decimals] : {std::pair{1000.0, 0}, {50, 0}, {10, 1}, {5, 1}, {1, 2}})
        EXPECT_EQ(ZPercentScale{scale}.decimals(), decimals) << scale;
}
