/*
 * Checks how a geo processor matches sweeps with recorded position fixes. Fixes go in through
 * addNmeaRecord, findWaypoint picks one for a time span, and assignWaypoints gives the sweeps
 * their positions. The two sweep tests read the outcome from the KML document, which they request
 * after assignWaypoints and processMeasurementData have run. The labels of the fixes show there
 * whose position won.
 */
#include "tests/data/geo/geofixtures.h"

#include <QDomDocument>
#include <QSignalSpy>

// A fix counts when it lies in the span or no further than the tolerance from an end, the limit
// included. Of those, the one closest to the middle wins, and of two equally close the later. From
// 2500 to 2600, the fix at 3000 is 400 past the end, so a tolerance of 400 finds it and 399 does
// not. From 3200 to 3800, both 3000 and 4000 are 500 from the middle, and 4000 is found.
TEST(Waypoints, FindsTheFixNearestToTheMiddleOfTheSpan)
{
    const QList<int> tenSeconds = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    QList<int> everyTwoSeconds; // From noon to 84 s after it.
    for (int ms = 0; ms <= 84000; ms += 2000)
        everyTwoSeconds.append(ms);
    // No case has a fix at -1 ms, so this can stand for a null result, whereas 0 is the time of a
    // real fix.
    constexpr int None = -1;
    const struct
    {
        QList<int> fixes;
        int start;
        int stop;
        int tolerance;
        int found;
    } cases[] = {
        {tenSeconds, 2900, 3100, 0, 3000},
        {tenSeconds, 3200, 3800, 300, 4000},
        {tenSeconds, 2500, 2600, 600, 3000},
        {tenSeconds, 2500, 2600, 400, 3000},
        {tenSeconds, 2500, 2600, 399, None},
        {tenSeconds, 3000, 3000, 0, 3000},
        {tenSeconds, 4000, 4000, 0, 4000},
        {tenSeconds, 8500, 9500, 0, 9000},
        {tenSeconds, -500, -100, 100, 0},
        {tenSeconds, 1500, 7500, 0, 5000},
        {tenSeconds, 9400, 9900, 399, None},
        {{5000}, 4000, 4500, 500, 5000},
        {{5000}, 4000, 4500, 499, None},
        {{1000, 2000}, 1500, 1600, 0, None},
        {{1000, 2000}, 1500, 1600, 500, 2000},
        {{1000, 2000}, 1400, 1600, 500, 2000},
        {{1000, 2000}, 1400, 1500, 500, 1000},
        {{}, 0, 1000, 1000, None},
        // The middle of 41.7 to 42.0 s is 41.85 s: 0.15 s from the fix at 42 s, 1.85 s from the one at 40 s.
        {everyTwoSeconds, 41700, 42000, 2000, 42000},
        {everyTwoSeconds, 41700, 42000, 0, 42000},
        {everyTwoSeconds, 40100, 40900, 2000, 40000},
        {everyTwoSeconds, 40500, 42500, 2000, 42000},
        {everyTwoSeconds, 42900, 43500, 1000, 44000},
        {everyTwoSeconds, 50500, 51000, 499, None},
    };
    for (const auto &c : cases) {
        FedGeoProcessor processor;
        for (const int ms : c.fixes)
            processor.addNmeaRecord(loggerFix(ms));
        const ZGeoData *fix = processor.findWaypoint(afterNoon(c.start), afterNoon(c.stop), c.tolerance);
        EXPECT_EQ(fix ? afterNoon(0).msecsTo(fix->time) : None, c.found)
            << c.start << " to " << c.stop << " ± " << c.tolerance;
    }
}

// Fixes arrive newest first, from 39 s down to 0 s, so each goes in ahead of those already there.
// After each one, all seconds so far are looked up again, which shows at what count a lookup
// starts to fail.
TEST(Waypoints, EveryFixIsFoundAndTheNewestOfATimeWins)
{
    FedGeoProcessor processor;
    for (int count = 1; count <= 40; ++count) {
        processor.addNmeaRecord(loggerFix(1000 * (40 - count), "old"));
        for (int second = 40 - count; second < 40; ++second)
            ASSERT_NE(processor.fixAt(1000 * second), nullptr) << second << " among " << count;
    }

    // This pointer is read again after two more fixes of the same time: they win the lookup, but
    // must neither overwrite nor move the old record.
    const ZGeoData *old = processor.fixAt(7000);
    processor.addNmeaRecord(loggerFix(7000, "newer"));
    processor.addNmeaRecord(loggerFix(7000, "newest"));
    EXPECT_EQ(processor.fixAt(7000)->label, "newest");
    EXPECT_EQ(old->label, "old");
}

TEST(Waypoints, ASweepKeepsItsOwnPositionUnlessTheFixKnowsMore)
{
    constexpr float Pressure = 950;
    FedGeoProcessor processor;
    // In turn: a full position is kept against a full fix, a plain one gives way to a full fix but
    // not to a plain one, and a sweep without any takes the fix. The fifth keeps its own with no
    // fix in reach, and the sixth has neither, so 5 of 6 are placed.
    const ZGeoData own[] = {
        loggerFix(0, "own, full", Pressure), loggerFix(0, "own"), loggerFix(0, "own"), {}, loggerFix(0, "own"), {},
    };
    for (int second = 0; second < 6; ++second)
        processor.addSweep(withPosition(makeSweep({-50, -60}, second), own[second]));
    processor.addNmeaRecord(loggerFix(0, "fix, full", Pressure));
    processor.addNmeaRecord(loggerFix(1000, "fix, full", Pressure));
    processor.addNmeaRecord(loggerFix(2000, "fix"));
    processor.addNmeaRecord(loggerFix(3000, "fix"));

    const QSignalSpy progress(&processor, &ZGeoDataProcessor::assigningSweepWaypoint);
    EXPECT_EQ(processor.assignWaypoints(100), 5);
    // Progress is signalled for the unplaced sweep too, with an index from 0 and the total.
    EXPECT_EQ(progress.size(), 6);
    EXPECT_EQ(progress.last(), (QVariantList{5, 6}));

    processor.processMeasurementData(nullptr);
    const std::unique_ptr<QDomDocument> kml(
        processor.toKml("", 0, true, false, false, ZGeoDataProcessor::LabelWithName, false, 0));
    EXPECT_EQ(placemarkTexts(*kml, "Average Values", "name").replaceInStrings(" Average", ""),
              (QStringList{"Measurement Waypoints", "own, full", "fix, full", "own", "fix", "own"}));
}

TEST(Waypoints, ASweepAtNoughtDegreesHasNoPositionOfItsOwn)
{
    // A logger without a fix records its void position, 0° N 0° E, with its time and its sensors.
    constexpr float Pressure = 950;
    // Time, pressure and course are set, so the entry is not recognisable by being empty
    // throughout. Nor may its pressure let it win over the plain fix.
    ZGeoData voidFix = loggerFix(0, "own, void", Pressure);
    voidFix.latitude = 0;
    voidFix.longitude = 0;
    voidFix.course = 90;
    FedGeoProcessor processor;
    processor.addSweep(withPosition(makeSweep({-50, -60}, 0), voidFix));
    processor.addSweep(withPosition(makeSweep({-50, -60}, 5), voidFix));
    ZGeoData fix = loggerFix(0, "fix");
    // NMEA joins degrees and minutes in one number: 4831 is 48° 31', or about 48.5167°.
    fix.latitude = 4831;
    processor.addNmeaRecord(fix);

    EXPECT_EQ(processor.assignWaypoints(100), 1) << "the sweep without a fix near it is not put at 0°";

    // The one near the fix is put there, and keeps its own time, name and sensors.
    processor.processMeasurementData(nullptr);
    const std::unique_ptr<QDomDocument> kml(
        processor.toKml("", 0, true, false, false, ZGeoDataProcessor::LabelWithName, false, 0));
    EXPECT_EQ(placemarkTexts(*kml, "Average Values", "name").replaceInStrings(" Average", ""),
              (QStringList{"Measurement Waypoints", "own, void"}));
    const QStringList coordinates = placemarkTexts(*kml, "Average Values", "coordinates");
    ASSERT_EQ(coordinates.size(), 1);
    // KML puts the longitude first, so section 1 is the latitude.
    EXPECT_NEAR(coordinates.first().section(',', 1, 1).toDouble(), ZGeoData::convertNmeaLatLonToDecimal(4831), 1e-6);
}
