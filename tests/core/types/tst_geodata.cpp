/*
 * Pins down when ZGeoData counts as empty, how it packs flags, converts raw sensor readings,
 * derives a heading and averages records. The helper sensorRecord supplies a record with just a
 * compass and a tilt reading, and the tests add the other fields they need. The heading is checked
 * first from the compass alone and then with tilt compensation, where the same field must give the
 * same angle in each tested attitude.
 */
#include "core/types/zgeodata.h"

#include "tests/support/testutil.h"

#include <QtMath>

namespace {

using Vector = ZGeoData::Vector;

ZGeoData sensorRecord(const Vector &compass, const Vector &tilt)
{
    ZGeoData record;
    record.compass = compass;
    record.tilt = tilt;
    return record;
}

} // namespace

TEST(GeoData, IsEmptyWithoutPositionTimeAndHorizontalTilt)
{
    // A compass reading, a pressure and a purely vertical tilt leave the record empty. Second 0 of
    // the epoch is still a valid time and -1 is still a longitude, so either one ends the
    // emptiness.
    ZGeoData record = sensorRecord({1, 2, 3}, {0, 0, 1});
    record.pressure = 1000.0f;
    EXPECT_TRUE(record.isEmpty());
    record.time = QDateTime::fromSecsSinceEpoch(0);
    EXPECT_FALSE(record.isEmpty());
    record.clear();
    EXPECT_TRUE(record.isEmpty());
    record.longitude = -1.0f;
    EXPECT_FALSE(record.isEmpty());
    EXPECT_FALSE(sensorRecord({}, {0, 1, 0}).isEmpty());
}

TEST(GeoData, HasOneFlagForEachGroupAndSource)
{
    ZGeoData record;
    record.setFlag(ZGeoData::ValidFlags, ZGeoData::CompassSource, true, false);
    record.setFlag(ZGeoData::ConvertedFlags, ZGeoData::PressureSource, true, false);
    record.setFlag(ZGeoData::ValidFlags, ZGeoData::CompassSource, false, false);
    // Comparing the whole word also catches a compass bit left behind after being set and cleared.
    EXPECT_EQ(record.flags, 0x2000'0080u);

    // With the fourth argument true, the compass flag reads as unset although the third is true,
    // and the pressure flag in the other group survives.
    record.setFlag(ZGeoData::ValidFlags, ZGeoData::CompassSource, true, true);
    EXPECT_FALSE(record.testFlag(ZGeoData::ValidFlags, ZGeoData::CompassSource));
    EXPECT_TRUE(record.testFlag(ZGeoData::ConvertedFlags, ZGeoData::PressureSource));
}

TEST(GeoData, ConvertsToPhysicalUnits)
{
    // The compass scale is 1090 per gauss, so -545 gives -0.5. The gyro scale is 14.375, so -28.75
    // gives -2.
    ZGeoData record = sensorRecord({1090, -545, 0}, {-1, 0, 1});
    record.gyro = {14.375f, 0, -28.75f};
    record.pressure = 898.75f; // 1000 m in the standard atmosphere, where it is 8.5 °C.
    EXPECT_EQ(record.convertCompassToGauss(), (Vector{1, -0.5f, 0}));
    EXPECT_EQ(record.convertGyroToDegree(), (Vector{1, 0, -2}));
    EXPECT_NEAR(record.estimateAltitude(1013.25, 8.5), 1000, 1);
    // A tilt along x lands in the second component with its sign turned, and a tilt along y in the
    // first: x = -1 with z = 1 gives 45°.
    EXPECT_EQ(record.convertTiltToDegree(), (Vector{0, 45, 0}));
    EXPECT_EQ(sensorRecord({}, {0, 1, 1}).convertTiltToDegree(), (Vector{-45, 0, 0}));
    // Upside down reads as -180, not 180.
    EXPECT_EQ(sensorRecord({}, {0, 0, -1}).convertTiltToDegree(), (Vector{0, -180, 0}));

    // NMEA packs degrees and minutes into one number: 4807.038 is 48° and 7.038', and 7.038 / 60 =
    // 0.1173. The sign applies to the whole, so -1230 is -12.5°.
    for (const auto &[nmea, degrees] : {std::pair(4807.038, 48.1173), {-1230.0, -12.5}, {30.0, 0.5}}) {
        EXPECT_NEAR(ZGeoData::convertNmeaLatLonToDecimal(nmea), degrees, 1e-7);
        EXPECT_NEAR(ZGeoData::convertDecimalLatLonToNmea(degrees), nmea, 1e-7);
    }
}

TEST(GeoData, HeadingIsTurnedByHalfATurn)
{
    // The expected angle is atan2(y, x) + 180°, so a field along -x gives 360 and not 0.
    const std::pair<Vector, double> cases[] = {{{1, 0, 0}, 180}, {{0, 1, 0}, 270}, {{-1, 0, 0}, 360}, {{0, -1, 0}, 90}};
    for (const auto &[compass, heading] : cases)
        EXPECT_NEAR(sensorRecord(compass, {}).estimateHeading(false), heading, 1e-9);

    // Compensation needs both readings. Without a tilt or without a compass the result is NaN, not
    // a plausible angle.
    EXPECT_TRUE(std::isnan(sensorRecord({1, 0, 0}, {}).estimateHeading(true)));
    EXPECT_TRUE(std::isnan(sensorRecord({}, {0, 0, 1}).estimateHeading(true)));
}

TEST(GeoData, CompensatedHeadingDoesNotDependOnTheTilt)
{
    // A field of 20 µT to the north and 44 µT down, as the logger sees it level, rolled 30° and pitched 30°.
    const struct
    {
        // The readings have 10 counts per µT. Rolled by 30°, the vertical 440 splits into 440 ·
        // sin 30° = 220 and 440 · cos 30° = 381.05.
        Vector compass;
        Vector tilt;
        double heading;
    } worked[] = {
        {{200, 0, -440}, {0, 0, 1}, 180},
        {{200, -220, -381.05f}, {0, 0.5f, 0.866f}, 180},
        {{0, 200, -440}, {0, 0, 1}, 270},
        {{220, 200, -381.05f}, {-0.5f, 0, 0.866f}, 270},
        {{-220, 200, -381.05f}, {0.5f, 0, 0.866f}, 270},
    };
    for (const auto &c : worked)
        EXPECT_NEAR(sensorRecord(c.compass, c.tilt).estimateHeading(true), c.heading, 0.05) << c.heading;

    // The field points 45° off the x axis and steeply down. The logger is pitched, then rolled, and the field and
    // the up direction turn alike.
    const auto turned = [](const Vector &v, float p, float r) {
        // Pitch turns x and z first, then roll turns y and z. Field and up direction must go
        // through the same order of turns, or the angle between them changes.
        const Vector pitched = {v.x * std::cos(p) - v.z * std::sin(p), v.y, v.x * std::sin(p) + v.z * std::cos(p)};
        return Vector{pitched.x, pitched.y * std::cos(r) + pitched.z * std::sin(r),
                      pitched.z * std::cos(r) - pitched.y * std::sin(r)};
    };
    const Vector field = {200, 200, 450};
    for (const auto &[pitchDegrees, rollDegrees] :
         {std::pair(0.f, 0.f), {30.f, 40.f}, {-50.f, 20.f}, {35.f, 89.f}, {-10.f, -60.f}}) {
        const float p = qDegreesToRadians(pitchDegrees);
        const float r = qDegreesToRadians(rollDegrees);
        // atan2(200, 200) is 45°, and the half turn makes it 225° for each attitude, even at 89°
        // of roll, where hardly any tilt is left on z.
        EXPECT_NEAR(sensorRecord(turned(field, p, r), turned({0, 0, 1}, p, r)).estimateHeading(true), 225, 0.1)
            << pitchDegrees << " " << rollDegrees;
    }
}

TEST(GeoData, AveragesOntoAnEmptyRecord)
{
    const auto record = [](float n, const QDateTime &time) {
        ZGeoData result = sensorRecord({n, n, n}, {n, n, n});
        result.gyro = {n, 2 * n, 3 * n};
        result.latitude = result.longitude = result.speed = result.course = result.elevation = result.pressure = n;
        result.satellites = 9;
        result.time = time;
        return result;
    };
    const QDateTime noon({2020, 1, 1}, {12, 0}, Qt::UTC);

    // The empty record contributes nothing and is not counted in the divisor: (1 + 2 + 6) / 3 = 3.
    const ZGeoData mean = (ZGeoData() + record(1, noon) + record(2, noon.addSecs(2)) + record(6, {})) / 3;
    for (const double number :
         {mean.latitude, mean.longitude, double(mean.speed), double(mean.course), double(mean.elevation),
          double(mean.pressure), double(mean.compass.y), double(mean.tilt.z)})
        EXPECT_EQ(number, 3.0);
    EXPECT_EQ(mean.gyro, (Vector{3, 6, 9}));
    // The third record has no valid time, so the mean lies between the other two, at noon plus (0
    // + 2) / 2 seconds.
    EXPECT_EQ(mean.time, noon.addSecs(1));
    EXPECT_EQ(mean.time.timeSpec(), Qt::UTC);
    // A satellite count is not averaged: three records with 9 each still end at 0.
    EXPECT_EQ(mean.satellites, 0);
}
