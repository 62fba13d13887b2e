/*
 * Checks the text packages in both directions: ZTcpProtocols writes them, ZTcpCmd and ZTcpSweep
 * read them back. Colons part the fields of a line, $ the sections of a payload and # the values
 * in a section, which is why the times inside are written with dashes or underscores. Long sweeps
 * travel as several numbered parts that merge() joins before points() reads them. Some tests
 * switch to the German locale, where a number written by locale would show a decimal comma.
 */
#include "core/network/ztcpprotocols.h"
#include "core/network/ztcpsweep.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Has to agree, field by field, with the record filled in AGpsRecordIsWrittenAndReadBack. The line
// break that the writer adds is not part of it.
constexpr char GpsLine[] =
    "GPSDATA:1.0:0001:Time$2026-03-14T09_26_53Z:Satellites$7:Latitude$-3352.0452:Longitude$15112.8447:"
    "Elevation$519.5:Course$84.4:Speed$0.5:Compass$-120#35#410:Tilt$12#-3#1010:Gyro$0#1#-2:"
    "Pressure$954.2";

QDateTime utc(int second, int millisecond = 0)
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26, second, millisecond), Qt::UTC);
}

QList<ZTcpSweep> partsOf(const QStringList &lines)
{
    QList<ZTcpSweep> parts;
    // The writer ends a line with a line break, which the parser is not to see.
    for (const QString &line : lines)
        parts << ZTcpSweep::parseString(line.chopped(1));
    return parts;
}

} // namespace

TEST(Packages, TextsAreWrittenAsGiven)
{
    // The text's own line break stays and another follows, and an empty category leaves out its
    // field. "%2" in the next case must not be taken for a placeholder.
    EXPECT_EQ(ZTcpProtocols::informationPackage("a:b\n", ""), "ZINFO:a:b\n\n");
    EXPECT_EQ(ZTcpProtocols::informationPackage("%2", "SERVER:CLIENTS"), "ZINFO:SERVER:CLIENTS:%2\n");
    EXPECT_EQ(ZTcpProtocols::commandPackage(7, 4, "2031", "0a0b", "1.0"), "ZCMD:1.0:0007:0004:2031:0a0b\n");
    // The padding to four places includes the sign, so -1 becomes -001. A longer number such as
    // 12345 is not cut.
    EXPECT_EQ(ZTcpProtocols::commandPackage(-1, 4, "0001", "5", "1.1"), "ZCMD:1.1:-001:0004:0001:5\n");
    EXPECT_EQ(ZTcpProtocols::commandPackage(12345, 10, "%5", "", "1.1"), "ZCMD:1.1:12345:0010:%5:\n");
    // The umlaut has to go out as the single Latin-1 byte f6, not as the two bytes of UTF-8.
    EXPECT_EQ(ZTcpProtocols::authenticationPackage(QString::fromUtf8("ö"), "b"), "AUTHENTICATION:\xf6#b\n");
    EXPECT_EQ(ZTcpProtocols::authErrorString(2), "Access denied: User is already logged in!");
    EXPECT_EQ(ZTcpProtocols::authErrorString(3), "");
    EXPECT_EQ(ZTcpProtocols::authStateString(ZTcpProtocols::Readonly), "Readonly");
}

TEST(Packages, AVariableIsReportedByNumberAndByNameWithItsUnit)
{
    const ScopedLocale german(QLocale::German);
    const ScriptedDevice hf;
    const ScriptedDevice nf(MarviloxDeviceType::NF);
    // Values have six significant digits, so 2400.1256 becomes 2400.13 and a million 1e+06.
    // Variable 50 has no unit and gets none; 999 has no name either, yet both lines are written,
    // the second with the name left empty.
    const struct
    {
        const ZMarviloxDevice &device;
        vid_t vid;
        float value;
        QString byNumber;
        QString byName;
    } cases[] = {
        {hf, 1, 2400.1256f, "0001:2400.13", "StartFrequency:2400.13 MHz"},
        {nf, 132, 0.5f, "0132:0.5", "Peak1Frequency:0.5 kHz"},
        {hf, 5, 1e6f, "0005:1e+06", "SweepTime:1e+06 ms"},
        {hf, 50, 3, "0050:3", "LogFileTimeInterval:3"},
        {hf, 999, -1, "0999:-1", ":-1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZTcpProtocols::variablePackage(&c.device, c.vid, c.value),
                  "ZCMD:1.1:0000:0004:" + c.byNumber + "\nZCMD:1.1:0000:0010:" + c.byName + '\n');
    }
}

TEST(Packages, ACommandIsReadAsFarAsItGoes)
{
    ZTcpCmd command("ZCMD:1.1:-001:0004:2031:12:34");
    EXPECT_EQ(command.packageType(), "ZCMD");
    EXPECT_EQ(command.protocolVersion(), "1.1");
    EXPECT_EQ(command.deviceId(), -1);
    // The text ends at the next colon, so "12:34" gives "12".
    EXPECT_EQ(std::tuple(command.command, command.id, command.text), std::tuple(4, 2031, "12"));

    command.parseString("ZCMD:1.1:0001:0010:SweepTime");
    // The object is used again: the missing field has to clear the "12" of before, and a name in
    // the place of the number gives the id 0.
    EXPECT_EQ(std::tuple(command.command, command.id, command.text), std::tuple(10, 0, ""));
}

TEST(Packages, ASweepIsWrittenAndReadBack)
{
    const ScopedLocale german(QLocale::German);
    ZSweep sweep;
    sweep.setStartTime(utc(53, 589));
    sweep.setStopTime(utc(53, 790));
    const QString head = "ZSWEEP:1.0:0001:0001:0001:09-26-53.589 14.03.2026$09-26-53.790 14.03.2026$";
    // A sweep without points still makes one line, with its times and two empty sections.
    const QStringList empty = ZTcpProtocols::sweepDataPackage(1, sweep, "1.0", ZFrequency::MHz);
    EXPECT_THAT(empty, ElementsAre(head + "$\n"));
    EXPECT_THAT(ZTcpSweep::merge(partsOf(empty)).points(), IsEmpty());

    sweep.append({-85.25, ZUnit::Dbm, ZFrequency(2400, ZFrequency::MHz)});
    // Six significant digits leave 1.23457e-07 of this level, and as the line carries no unit for
    // levels, Tesla is read back as dBm. The frequency has six decimals in MHz, enough to keep its
    // last hertz.
    sweep.append({1.2345678e-7, ZUnit::Tesla, ZFrequency(2'400'500'001, ZFrequency::Hz)});
    const QStringList lines = ZTcpProtocols::sweepDataPackage(1, sweep, "1.0", ZFrequency::MHz);
    EXPECT_THAT(lines, ElementsAre(head + "-85.25#1.23457e-07$2400.000000 MHz#2400.500001 MHz\n"));

    const ZTcpSweep merged = ZTcpSweep::merge(partsOf(lines));
    EXPECT_EQ(merged.timestampSweepStart(), "09-26-53.589 14.03.2026");
    EXPECT_EQ(merged.timestampSweepStop(), "09-26-53.790 14.03.2026");
    EXPECT_THAT(merged.points(),
                ElementsAre(sweep.first(), ZMeasurementValue(1.23457e-7f, ZUnit::Dbm, sweep.last().frequency)));
}

TEST(Packages, ALongSweepIsCutEvery30000Characters)
{
    // Without times the payload has one character and 15 for each point ("1#" and "1.000000 MHz#"), and 14 more when
    // the first two points have the level -1.23456.
    const struct
    {
        int points;
        bool longLevels;
        QList<int> chunkSizes;
    } cases[] = {{1999, true, {30'000}}, {2000, false, {30'000, 1}}, {3999, true, {30'000, 30'000}}};
    // 1999 points make 1 + 29985 + 14 = 30000 characters, which fit one part exactly. 2000 short
    // ones make 30001, so the final "z" of "MHz" travels alone, and 3999 make 60000, two full
    // parts without an empty third.
    for (const auto &c : cases) {
        ZSweep sweep(0, 1.0f, c.points, {}, ZFrequency(1, ZFrequency::MHz));
        if (c.longLevels)
            sweep[0].value = sweep[1].value = -1.23456;
        const QStringList lines = ZTcpProtocols::sweepDataPackage(7, sweep, "1.0", ZFrequency::MHz);
        EXPECT_EQ(ZTcpProtocols::sweepDataBytes(7, sweep, "1.0", ZFrequency::MHz), lines.join("").toLatin1());

        const QList<ZTcpSweep> parts = partsOf(lines);
        ASSERT_EQ(parts.size(), c.chunkSizes.size());
        for (int i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].currentPartNumber(), i + 1);
            EXPECT_EQ(parts[i].maxParts(), parts.size());
            // Before merging, values() holds the whole payload of a part, since a cut can fall
            // anywhere, even within a number.
            EXPECT_EQ(parts[i].values().size(), c.chunkSizes[i]);
        }
        EXPECT_EQ(ZTcpSweep::merge(parts).points().size(), c.points);
    }
}

TEST(Packages, OnlyPartsOfOneSweepAreMerged)
{
    const ZTcpSweep first("ZSWEEP:1.0:0001:0001:0002:a$b$-1#");
    // Different protocol versions do not hinder merging. The payloads are joined before they are
    // split, so "-1#" and "-2" become "-1#-2"; the section after the frequencies is ignored, and
    // the part number is that of the last part.
    const ZTcpSweep merged = ZTcpSweep::merge({first, ZTcpSweep("ZSWEEP:2.0:0001:0002:0002:-2$1 Hz#2 Hz$more")});
    EXPECT_EQ(merged.values(), "-1#-2");
    EXPECT_EQ(merged.frequencies(), "1 Hz#2 Hz");
    EXPECT_EQ(merged.currentPartNumber(), 2);

    // Another device, another number of parts and a line without fields each leave the result
    // empty.
    for (const char *other : {"ZSWEEP:1.0:0002:0002:0002:-2$", "ZSWEEP:1.0:0001:0002:0003:-2$", "ZSWEEP"})
        EXPECT_EQ(ZTcpSweep::merge({first, ZTcpSweep(other)}).values(), "") << other;
    EXPECT_EQ(ZTcpSweep::merge({}).packageType(), "");
}

// A server of another make or locale can write what no level or frequency is; the user has to learn what.
TEST(Packages, ASweepThatCannotBeReadSaysWhy)
{
    // "nan" and "-inf" pass as levels, while an empty level between two # does not. An empty
    // section holds no values rather than one empty value, so the last payload has neither points
    // nor a fault.
    const struct
    {
        const char *payload;
        QString fault;
    } cases[] = {
        {"$$-85,25#-86$1 MHz#2 MHz", "the level \"-85,25\" is no number"},
        {"$$-85.25#$1 MHz#2 MHz", "the level \"\" is no number"},
        {"$$-85#-86$1 MHz#2 MHz x", "the frequency \"2 MHz x\" is no plain frequency"},
        {"$$-85#-86#-87$1 MHz#2 MHz", "the 3 levels and 2 frequencies differ in number"},
        {"$$-85#-86$", "the 2 levels and 0 frequencies differ in number"},
        {"$$-85#nan#-inf$1 MHz#2 MHz#3 MHz", ""},
        {"$$$", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload);
        QString fault;
        const QVector<ZMeasurementValue> points =
            ZTcpSweep::merge({ZTcpSweep(QString("ZSWEEP:1.0:0001:0001:0001:") + c.payload)}).points(&fault);
        EXPECT_EQ(fault, c.fault);
        // A fault leaves no points at all, not even those read before it.
        EXPECT_EQ(points.isEmpty(), !c.fault.isEmpty() || QString(c.payload) == "$$$");
    }
}

TEST(Packages, AGpsRecordIsWrittenAndReadBack)
{
    ZGeoData record;
    record.time = utc(53);
    record.satellites = 7;
    record.latitude = -3352.0452;
    record.longitude = 15112.8447;
    record.elevation = 519.5f;
    record.course = 84.4f;
    record.speed = 0.5f;
    record.compass = {-120, 35, 410};
    record.tilt = {12, -3, 1010};
    record.gyro = {0, 1, -2};
    record.pressure = 954.2f;

    const QString line = QString(GpsLine) + '\n';
    EXPECT_EQ(ZTcpProtocols::gpsDataPackage(1, record, "1.0"), line);
    EXPECT_EQ(ZTcpProtocols::gpsDataPackage(1, ZTcpSweep::parseGpsString(GpsLine), "1.0"), line);

    // A fix that the logger marks not valid keeps the position of the one before, where it was not measured.
    record.setFlag(ZGeoData::ReceivedFlags, ZGeoData::GpsSource);
    // With the received flag but not the valid one, the position is written as nan and the other
    // fields stay. Setting the valid flag brings the numbers back, so the record itself never lost
    // them.
    const QString withoutPosition = QString(line).replace("-3352.0452", "nan").replace("15112.8447", "nan");
    EXPECT_EQ(ZTcpProtocols::gpsDataPackage(1, record, "1.0"), withoutPosition);
    record.setFlag(ZGeoData::ValidFlags, ZGeoData::GpsSource);
    EXPECT_EQ(ZTcpProtocols::gpsDataPackage(1, record, "1.0"), line);

    // Nor is a fix that came without an altitude one at the altitude that its record keeps.
    record.hasElevation = false;
    const QString withoutAltitude = QString(line).replace("519.5", "nan");
    EXPECT_EQ(ZTcpProtocols::gpsDataPackage(1, record, "1.0"), withoutAltitude);
    const ZGeoData readBack = ZTcpSweep::parseGpsString(withoutAltitude.trimmed());
    EXPECT_FALSE(readBack.hasElevation);
    // The 0 means nothing without hasElevation, and writing the record again has to give nan and
    // not 0.
    EXPECT_EQ(readBack.elevation, 0.0f);
    EXPECT_EQ(ZTcpProtocols::gpsDataPackage(1, readBack, "1.0"), withoutAltitude);
}

TEST(Packages, AGpsLineIsReadLeniently)
{
    // Names have several spellings and the later one wins, so lat$abc puts NaN in the place of the
    // 5. What follows the last $ counts: lon$1$2 gives 2. A vector takes its first three
    // components and keeps its default when there are just two. The number of satellites wraps at
    // 256, so 300 is read as 44.
    const ZGeoData record = ZTcpSweep::parseGpsString(
        "gyroscope$1#2#3#4:Compass$1#2:SAT$300:Timestamp$2026-03-14T09_26_53Z:Latitude$5:lat$abc:Speed:lon$1$2:x$1");
    EXPECT_EQ(record.gyro, ZGeoData::Vector({1, 2, 3}));
    EXPECT_EQ(record.compass, ZGeoData::Vector());
    // One component that is missing or no finite number discards the whole vector, so no mixture
    // of measured and made-up axes comes out.
    for (const char *vector : {"Tilt$12#x#1010", "Tilt$12##1010", "Tilt$12#nan#1010", "Tilt$12#-3,5#1010"})
        EXPECT_EQ(ZTcpSweep::parseGpsString(vector).tilt, ZGeoData::Vector()) << vector;
    EXPECT_EQ(ZTcpSweep::parseGpsString("Tilt$12#-3.5#1010").tilt, ZGeoData::Vector({12, -3.5, 1010}));
    // Read as 09:26:05, a time with a digit lost would be another.
    EXPECT_TRUE(ZTcpSweep::parseGpsString("Time$2026-03-14T09_26_5Z").time.isNull());
    EXPECT_EQ(ZTcpSweep::parseGpsString("Time$2026-03-14T09_26_53.250Z").time, utc(53, 250));
    EXPECT_EQ(record.satellites, 44);
    EXPECT_EQ(record.time, utc(53));
    EXPECT_EQ(record.longitude, 2);
    EXPECT_EQ(record.flags, 0u);

    // Read as 0, a position or an altitude that is no number would be a place and a height that nobody measured.
    EXPECT_TRUE(std::isnan(record.latitude));
    // No altitude was sent here, which leaves the flag set, unlike an altitude that cannot be
    // read.
    EXPECT_TRUE(record.hasElevation);
    const struct
    {
        const char *line;
        bool hasLatitude;
        bool hasElevation;
    } cases[] = {
        {"Latitude$4807,04:Elevation$519,5", false, false},
        {"Latitude$:Elevation$", false, false},
        {"Latitude$4807.04:Elevation$inf", true, false},
        {"Latitude$4807.04:Elevation$-12.5", true, true},
    };
    for (const auto &c : cases) {
        const ZGeoData read = ZTcpSweep::parseGpsString(c.line);
        EXPECT_EQ(!std::isnan(read.latitude), c.hasLatitude) << c.line;
        EXPECT_EQ(read.hasElevation, c.hasElevation) << c.line;
        EXPECT_EQ(read.elevation, c.hasElevation ? -12.5f : 0.0f) << c.line;
    }

    // A record with nothing in it has to come back as empty, not as a measurement of zeros.
    EXPECT_TRUE(ZTcpSweep::parseGpsString(ZTcpProtocols::gpsDataPackage(1, {}, "1.0").trimmed()).isEmpty());
}
