/*
 * Feeds sweeps made by hand to a marker list and checks what its markers then show.
 * updateMarkerValues ranks the peaks and dips of one trace for the Max and Min markers on it, and
 * reads the level at the target of the Std and Cal markers. The peaks stay with the list after an
 * update, so the searches for a peak or centre frequency need an update first. Most results are
 * compared as label texts, which cover value, unit, frequency and reference at once.
 */
#include "core/types/zsweep.h"
#include "data/markers/zspectrummarkerlist.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

using Marker = ZSpectrumMarker;

namespace {

ZFrequency mhz(double megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

/// 100 to 200 MHz in steps of 1 MHz at -80 dBm, apart from the given levels.
ZSweep sweepWith(const QMap<int, double> &levels)
{
    // Point i lies at 100 + i MHz, so moved[55] in a test is the point at 155 MHz. The time stamp
    // is ten times the megahertz, which makes an interpolated one easy to foretell.
    ZSweep sweep;
    for (int megahertz = 100; megahertz <= 200; ++megahertz)
        sweep.append(ZMeasurementValue(levels.value(megahertz, -80), ZUnit::Dbm, mhz(megahertz), 10 * megahertz));
    return sweep;
}

class MarkerValues : public testing::Test
{
protected:
    // The result is the number of markers whose value changed, or -1 if the trace is invalid or
    // has no markers. The spacing is the least distance at which a second peak still counts.
    int update(const ZSweep &sweep, int trace = 0, double spacing = 0)
    {
        return list.updateMarkerValues(sweep, trace, mhz(100), mhz(200), ZUnit::Dbm, mhz(spacing));
    }

    QStringList labels() const
    {
        QStringList labels;
        for (const Marker *marker : list.all())
            labels << marker->label(true, emu_find(ZUnit::Dbm), nullptr);
        return labels;
    }

    // Google Test builds a new fixture for each test, so the list starts out empty.
    ZSpectrumMarkerList list;
    const ZSweep threePeaks = sweepWith({{120, -40}, {150, -20}, {180, -30}, {135, -90}, {165, -100}});
};

} // namespace

TEST_F(MarkerValues, MaxAndMinMarkersFollowTheExtremes)
{
    for (const Marker::Type type : {Marker::Max, Marker::Max, Marker::Max, Marker::Min})
        list.addMarker(type, 0);
    EXPECT_EQ(update(threePeaks), 4);
    EXPECT_EQ(labels(), (QStringList{"Max 1: -20.00 dBm @ 150.000 MHz", "Max 2: -30.00 dBm @ 180.000 MHz",
                                     "Max 3: -40.00 dBm @ 120.000 MHz", "Min 1: -100.00 dBm @ 165.000 MHz"}));
    EXPECT_EQ(update(threePeaks), 0);

    // The disabled Max 1 is still updated, as Max 2 needs it as its reference: -30 less -20 dBm is
    // -10 dB, and 180 less 155 MHz is +25 MHz. The count is 1 because the value of Max 2 itself
    // stays the same; only its label changes.
    list.at(1)->setReferenceMarker(list.at(0));
    list.at(0)->setEnabled(false);
    ZSweep moved = sweepWith({{120, -40}, {155, -20}, {180, -30}, {135, -90}, {165, -100}});
    EXPECT_EQ(update(moved), 1);
    EXPECT_EQ(labels().mid(0, 2),
              (QStringList{"Max 1: -20.00 dBm @ 155.000 MHz", "Max 2: -10.00 dB @ +25.000 MHz (Δ Max 1)"}));

    moved[55].antennaGain = 6;
    EXPECT_EQ(update(moved), 1);
    EXPECT_EQ(list.at(0)->value().antennaGain, 6) << "the same input level is now another field strength";

    // The peaks at 140 and 142 MHz are 2 MHz apart, less than the 3 MHz asked for, so only the
    // stronger one counts. The lowest dip is 141 MHz: the floor of -80 dBm, which runs out to both
    // ends, is none.
    update(sweepWith({{140, -25}, {141, -27}, {142, -26}}), 0, 3);
    EXPECT_EQ(labels(), (QStringList{"Max 1: -25.00 dBm @ 140.000 MHz", "Max 2: -", "Max 3: -",
                                     "Min 1: -27.00 dBm @ 141.000 MHz"}))
        << "the second peak is too close, and nothing is left over from the sweep before";
}

TEST_F(MarkerValues, AFlatTopAndAPeakBesideAnEndAreFound)
{
    // A clipped carrier from 920 to 930 MHz, and a weaker one at 950 MHz.
    ZSweep sweep;
    // The flat top spans two equal points, and the marker goes to the first, 920 MHz. It makes one
    // peak, not two, so Max 2 gets the weaker carrier.
    const double levels[] = {-90, -90, -30, -30, -90, -60, -90, -90};
    for (const double level : levels)
        sweep.append(ZMeasurementValue(level, ZUnit::Dbm, mhz(900 + 10 * sweep.size())));
    for (int i = 0; i < 3; ++i)
        list.addMarker(Marker::Max, 0);
    list.updateMarkerValues(sweep, 0, mhz(900), mhz(970), ZUnit::Dbm, {});
    EXPECT_EQ(labels(),
              (QStringList{"Max 1: -30.00 dBm @ 920.000 MHz", "Max 2: -60.00 dBm @ 950.000 MHz", "Max 3: -"}));

    // The second point stands out from the first as any other point from its neighbour.
    update(sweepWith({{101, -20}, {150, -30}}));
    EXPECT_EQ(labels(),
              (QStringList{"Max 1: -20.00 dBm @ 101.000 MHz", "Max 2: -30.00 dBm @ 150.000 MHz", "Max 3: -"}));
}

TEST_F(MarkerValues, ALevelThatIsNoNumberIsNoReading)
{
    const double infinite = std::numeric_limits<double>::infinity();
    for (const Marker::Type type : {Marker::Max, Marker::Min, Marker::Std, Marker::Std})
        list.addMarker(type, 0);
    // A point whose level is no number still gives the marker its frequency, so the labels show a
    // dash beside 150 MHz and beside 135 - 150 = -15 MHz.
    list.at(2)->setTargetFrequency(mhz(150));
    list.at(3)->setTargetFrequency(mhz(135));
    list.at(3)->setReferenceMarker(list.at(2));
    update(sweepWith({{120, -40}, {150, infinite}, {135, -infinite}, {165, qQNaN()}, {180, -30}}));
    // Nothing is known beyond the point that is no number, so the point after it is a dip of its own.
    EXPECT_EQ(labels(), (QStringList{"Max 1: -30.00 dBm @ 180.000 MHz", "Min 1: -80.00 dBm @ 166.000 MHz",
                                     "Std 1: - @ 150.000 MHz", "Std 2: - @ -15.000 MHz (Δ Std 1)"}));
}

// Max 2 is the first Max marker on trace 1, so it takes the strongest peak there and not the
// second, whatever its number in the list. Updating trace 1 leaves the marker on trace 0 alone.
TEST_F(MarkerValues, EachTraceRanksItsOwnPeaks)
{
    list.addMarker(Marker::Max, 0);
    list.addMarker(Marker::Max, 1);
    update(threePeaks, 0);
    update(sweepWith({{111, -11}, {190, -19}}), 1);
    EXPECT_EQ(labels(), (QStringList{"Max 1: -20.00 dBm @ 150.000 MHz", "Max 2: -11.00 dBm @ 111.000 MHz"}));
}

TEST_F(MarkerValues, FixedMarkersReadTheTraceAtTheirTarget)
{
    // The target lies a quarter of the way from 150 MHz at -20 dBm to 151 MHz at -80 dBm: -20 -
    // 0.25 * 60 = -35. The time stamp becomes 1502.5, cut to 1502, and the antenna gain 0.25 * 4 =
    // 1. The gain is checked by itself because comparing two values does not cover it.
    Marker *marker = list.addMarker(Marker::Std, 0, mhz(150.25));
    list.addMarker(Marker::Cal, 0, mhz(100));
    list.addMarker(Marker::Cal, 0, mhz(200));
    ZSweep sweep = threePeaks;
    sweep[51].antennaGain = 4;
    EXPECT_EQ(update(sweep), 3);
    EXPECT_EQ(marker->value(), ZMeasurementValue(-35, ZUnit::Dbm, mhz(150.25), 1502));
    EXPECT_EQ(marker->value().antennaGain, 1);
    EXPECT_EQ(list.at(1)->value(), sweep.constFirst());
    EXPECT_EQ(list.at(2)->value(), sweep.constLast());

    // The first 60 points end at 159 MHz, so the Cal marker at 200 MHz has nothing to read yet,
    // although its target is within the span.
    marker->setTargetFrequency(mhz(250));
    update(ZSweep(sweep.mid(0, 60)));
    EXPECT_EQ(labels(), (QStringList{"Std 1: -", "Cal 1: -80.00 dBm @ 100.000 MHz", "Cal 2: -"}))
        << "one target is outside the span, the other not yet measured";
}

TEST_F(MarkerValues, AnEmptySweepClearsAndABadTraceIsRefused)
{
    Marker *peak = list.addMarker(Marker::Max, 0);
    list.addMarker(Marker::Std, 0, mhz(150));
    update(threePeaks);
    update(ZSweep());
    EXPECT_EQ(labels(), (QStringList{"Max 1: -", "Std 1: -"}));

    list.changeMarkerTrace(peak, 10);
    EXPECT_EQ(update(threePeaks, 10), -1);
    EXPECT_EQ(update(threePeaks, -1), -1);
    EXPECT_EQ(list.findPeakFrequency(10, {}, Qt::LayoutDirectionAuto, true), ZFrequency());

    // Capturing starts after the invalid traces were tried, so the one message expected is that of
    // the update with a type it cannot serve.
    const LogCapture log;
    list.changeMarkerTrace(peak, 0);
    list.changeMarkerType(peak, Marker::pMax);
    update(threePeaks);
    EXPECT_EQ(log.messages(), QStringList("unsupported marker type 0"));
    EXPECT_TRUE(peak->value().isUnset());
}

TEST_F(MarkerValues, FindsTheStrongestPeakOnEitherSideEvenWithoutMarkers)
{
    EXPECT_EQ(list.findCenterFrequency(), ZFrequency());
    // No marker is on trace 2, hence the -1, but its peaks are kept and can be searched from here
    // on. Trace 0 was not updated and still has none.
    EXPECT_EQ(update(threePeaks, 2), -1);
    EXPECT_EQ(list.findCenterFrequency(), mhz(150));
    EXPECT_EQ(list.findPeakFrequency(0, {}, Qt::LayoutDirectionAuto, true), ZFrequency());

    const struct
    {
        // The search leaves out this frequency itself and takes the strongest peak on the given
        // side, not the nearest: from 190 MHz leftwards it is 150 and not 180. Without a
        // direction, the strongest other peak wins. A result of 0 means that there is none.
        double from;
        Qt::LayoutDirection direction;
        bool maximum;
        double found;
    } cases[] = {
        {110, Qt::LeftToRight, true, 150},         {150, Qt::LeftToRight, true, 180},
        {180, Qt::LeftToRight, true, 0},           {150, Qt::RightToLeft, true, 120},
        {190, Qt::RightToLeft, true, 150},         {0, Qt::LayoutDirectionAuto, true, 150},
        {150, Qt::LayoutDirectionAuto, true, 180}, {0, Qt::LayoutDirectionAuto, false, 165},
        {165, Qt::RightToLeft, false, 135},        {149, Qt::LeftToRight, true, 150},
        {151, Qt::RightToLeft, true, 150},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.findPeakFrequency(2, mhz(c.from), c.direction, c.maximum), mhz(c.found)) << c.from;
}

// Only enabled Max markers that have a value are added. Of the levels 3, 4, 50 and 60, the 50 is
// on the disabled marker and the 60 on the Min marker, which leaves sqrt(3² + 4²) = 5 for fields
// and 3 + 4 = 7 for powers. The sum takes the frequency of the first marker.
TEST_F(MarkerValues, FieldsAddAsSquaresAndPowersPlainly)
{
    for (const Marker::Type type : {Marker::Max, Marker::Max, Marker::Max, Marker::Max, Marker::Min})
        list.addMarker(type, 0);
    list.at(2)->setEnabled(false);

    const std::pair<ZUnit::Id, double> sums[] = {
        {ZUnit::VoltPerMetre, 5},
        {ZUnit::Tesla, 5},
        {ZUnit::WattPerSquareMetre, 7},
        {ZUnit::WattPerSquareCentimetre, 7},
        {ZUnit::Watt, 7},
    };
    for (const auto &[unit, sum] : sums) {
        for (const auto &[position, level] : {std::pair(0, 3), {1, 4}, {2, 50}, {4, 60}})
            list.at(position)->setValue(ZMeasurementValue(level, unit, mhz(100 + position)));
        EXPECT_EQ(list.getMarkerSum(0, emu_find(unit)), ZMeasurementValue(sum, unit, mhz(100))) << unit;
    }

    // Max 1 and Max 2 now read -20 and -30 dBm, which are 10 µW and 1 µW. Max 3 is still disabled,
    // and no peak is left for Max 4.
    update(threePeaks);
    EXPECT_NEAR(list.getMarkerSum(0, emu_find(ZUnit::Watt)).value, 10e-6 + 1e-6, 1e-12);
    EXPECT_TRUE(list.getMarkerSum(1, emu_find(ZUnit::Watt)).isUnset());

    const LogCapture log;
    EXPECT_TRUE(list.getMarkerSum(0, nullptr).isUnset());
    EXPECT_EQ(log.warnings(), QStringList("warning: converting to null-pointer unit is undefined"));
}
