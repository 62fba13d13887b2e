/*
 * Feeds single sentences to the parsers of ZGpsLoggerDevice and checks what they return, write
 * into a record or announce by signal, with no device attached. nmeaSentence turns bare fields
 * into a sentence with a matching checksum, so a test that wants a wrong one alters the text
 * afterwards. One ZGeoData is carried through several calls where it matters what a later sentence
 * replaces and what it keeps. File and parameter answers need a Logger object and a spy set up
 * before parsing.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/simulatedgpslogger.h"

#include <QSignalSpy>

#include <cmath>

namespace {

using Logger = ZGpsLoggerDevice;
using Vector = ZGeoData::Vector;

QDateTime utc(const QDate &date, const QTime &time)
{
    return {date, time, Qt::UTC};
}

/// Parses a position sentence of either type.
int parsePosition(const QByteArray &sentence, ZGeoData *record)
{
    return sentence.startsWith("$GPGGA") ? Logger::parseSentenceGGA(sentence, record)
                                         : Logger::parseSentenceRMC(sentence, record);
}

} // namespace

TEST(GpsSentences, ChecksumIsTheExclusiveOrOfTheBytesBeforeTheStar)
{
    const struct
    {
        const char *sentence;
        // 'A' is 0x41 and 'j' is 0x6A, which gives 0x2B; text after the two digits is ignored.
        // "AB*3" has the right value but one digit. The bytes of "AA" cancel out to 0, so "zz"
        // would match if a failed conversion were taken for a 0.
        bool valid;
    } cases[] = {
        {"Aj*2B", true}, {"Aj*2b", true}, {"Aj*2Bxyz", true}, {"AB*03", true}, {"Aj*2C", false},
        {"AB*3", false}, {"Aj", false},   {"AA*zz", false},   {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Logger::validateNMEAchecksum(c.sentence), c.valid) << c.sentence;
}

TEST(GpsSentences, MalformedSentenceIsRejectedAndChangesNothing)
{
    const QByteArray start = "$GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,";
    // Pads the last field so that the carriage return stands at the given index. At 80 the
    // sentence has 82 bytes with its line end, the most that NMEA 0183 allows; at 81 it is a byte
    // too long.
    const auto endingAt = [&](int index) { return (start + ',').leftJustified(index, 'A') + "\r\n"; };
    const struct
    {
        QByteArray sentence;
        // Negative results tell the reason for a refusal: another type, no carriage return, too
        // long, too few fields, too many. The start has 11 commas; 12 are accepted and 13 are not.
        // A good sentence gives its length, here 82.
        int result;
    } cases[] = {
        {"$GPGLL,1,2\r\n", -1}, {start + ",A\n", -2},     {endingAt(81), -3},
        {start + "\r\n", -4},   {start + ",A,V\r\n", -5}, {endingAt(80), 82},
    };
    for (const auto &c : cases) {
        ZGeoData record;
        EXPECT_EQ(Logger::parseSentenceRMC(c.sentence, &record), c.result) << c.sentence.constData();
        // Works both ways: a refused sentence must leave the record untouched, and the accepted
        // one must leave a trace in it.
        EXPECT_EQ(record.isEmpty() && record.flags == 0, c.result < 0) << c.sentence.constData();
    }
}

TEST(GpsSentences, PositionSentencesFillTheRecordAndEmptyFieldsKeepIt)
{
    ZGeoData record;
    parsePosition(nmeaSentence("GPRMC,123519.25,A,3351.900,S,07039.300,W,22.4,84.4,290200,3.1,W,A"), &record);
    parsePosition(nmeaSentence("GPGGA,123518,,S,,W,1,08,0.9,545.4,M,46.9,M,,"), &record);

    EXPECT_EQ(record.time, utc({2000, 2, 29}, {12, 35, 19, 250})) << "an earlier GPGGA time is not taken";
    // The number stays in the degrees and minutes of the sentence, 33 degrees 51.9 minutes as
    // 3351.9, and S or W makes it negative. The GPGGA sentence had these letters without numbers,
    // which must not touch the position.
    EXPECT_EQ(record.latitude, -3351.9);
    EXPECT_EQ(record.longitude, -7039.3);
    EXPECT_EQ(record.speed, 22.4F);
    EXPECT_EQ(record.course, 84.4F);
    EXPECT_EQ(record.satellites, 8);
    EXPECT_EQ(record.elevation, 545.4F);
    EXPECT_TRUE(record.hasElevation);

    parsePosition(nmeaSentence("GPGGA,123520,4807.038,N,01131.000,E,1,,,,M,,M,,"), &record);
    // GPGGA has no date, so its later time of day joins the date that GPRMC gave.
    EXPECT_EQ(record.time, utc({2000, 2, 29}, {12, 35, 20}));
    EXPECT_EQ(record.latitude, 4807.038);
    EXPECT_EQ(record.longitude, 1131.0F);
    EXPECT_EQ(record.elevation, 545.4F);
    EXPECT_FALSE(record.hasElevation) << "the altitude kept is not this fix's";

    parsePosition(nmeaSentence("GPGGA,123520,4807.038,N,01131.000,E,1,,,600,M,,M,,"), &record);
    EXPECT_TRUE(record.hasElevation);
    // A garbled count is no count: 300 would be kept as 44.
    parsePosition(nmeaSentence("GPGGA,123520,4807.038,N,01131.000,E,1,300,,600,M,,M,,"), &record);
    EXPECT_EQ(record.satellites, 0);
    parsePosition(nmeaSentence("GPRMC,,V,,,,,,,010199,,,N"), &record);
    // The new date joins the time already kept. Two-digit years count from 2000, so 99 becomes
    // 2099.
    EXPECT_EQ(record.time, utc({2099, 1, 1}, {12, 35, 20}));
    EXPECT_EQ(record.speed, 22.4F);
    EXPECT_FALSE(record.hasElevation) << "GPRMC carries no altitude";
}

// A wrong checksum is a reason too: the sentence was garbled on its way, and a position a digit off lies elsewhere.
TEST(GpsSentences, OneReasonAgainstAPositionOutweighsItsOtherFields)
{
    enum Damage { None, Garbled, WithoutChecksum };
    const struct
    {
        const char *fields;
        bool valid;
        Damage damage = None;
    } cases[] = {
        {"GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,A", true},
        {"GPRMC,123519,V,4807.038,N,01131.000,E,22.4,84.4,230324,,,A", false},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,N", false},
        {"GPRMC,123519,A,48x7.038,N,01131.000,E,22.4,84.4,230324,,,A", false},
        {"GPRMC,123519,A,nan,N,01131.000,E,22.4,84.4,230324,,,A", false},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,fast,84.4,230324,,,A", false},
        {"GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,", true},
        {"GPGGA,123519,4807.038,N,011x1.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,high,M,46.9,M,,", false},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,N,,", false},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,O8,0.9,545.4,M,46.9,M,,", false},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,300,0.9,545.4,M,46.9,M,,", false},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,A", false, Garbled},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false, Garbled},
        // A receiver that knows no geoid separation leaves its fields empty, the unit before the checksum too.
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,", false, Garbled},
        // Without a checksum nothing tells that the sentence was garbled.
        {"GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,A", true, WithoutChecksum},
    };
    for (const auto &c : cases) {
        QByteArray sentence = nmeaSentence(c.fields);
        if (c.damage == Garbled)
            sentence.replace("4807", "4817");
        else if (c.damage == WithoutChecksum)
            sentence = sentence.left(sentence.indexOf('*')) + "\r\n";
        ZGeoData record;
        // Starts with the opposite of the expected flag, so that a parser which merely sets it, or
        // merely clears it, fails some of the cases.
        record.setFlag(ZGeoData::ValidFlags, ZGeoData::GpsSource, !c.valid);
        ASSERT_GE(parsePosition(sentence, &record), 0) << sentence.constData();
        const quint32 checksumRight = c.damage == None ? 0x400U : 0;
        // Bit 0 means received, bit 5 valid and bit 10 checksum right. An intact valid sentence
        // gives 0x421, a garbled one 0x01 and a valid one without a checksum 0x21.
        EXPECT_EQ(record.flags, (c.valid ? 0x21U : 0x01U) | checksumRight) << sentence.constData();
        if (c.damage != None) {
            EXPECT_EQ(std::lround(record.latitude), c.damage == Garbled ? 4817 : 4807) << "its values are kept";
        }
    }
}

TEST(GpsSentences, SensorSentencesFillTheirOwnVectorAndFlags)
{
    const auto parsed = [](const QByteArray &fields) {
        ZGeoData record;
        EXPECT_GE(Logger::parseSentenceDATA(nmeaSentence("PZVN,DATA," + fields), &record), 0);
        return record;
    };
    EXPECT_EQ(parsed("G,123519.5,8192,-2,3,A").gyro, (Vector{8192, -2, 3}));
    EXPECT_EQ(parsed("C,123519.5,8192,-2,3,A").compass, (Vector{8192, -2, 3}));
    // Tilt is divided by 8192, so -4096 becomes -0.5, whereas gyro and compass keep the raw
    // numbers.
    EXPECT_EQ(parsed("T,123519.5,8192,-4096,0,A").tilt, (Vector{1, -0.5, 0}));
    EXPECT_EQ(parsed("B,123519.5,950.5,,,A").pressure, 950.5F);
    EXPECT_EQ(parsed("B,123519.5,950.5,,,A").time.time(), QTime(12, 35, 19));

    // Received, valid and checksum are the bits 0, 5 and 10 above that of the source; status "X" is bit 15.
    const struct
    {
        const char *fields;
        // Gyro, compass, tilt and pressure are the sources 1 to 4, so a good gyro sentence gives
        // 0x421 << 1 = 0x842. Status N or an empty or unreadable value costs the valid bit, and an
        // unknown letter leaves no flag though the sentence is accepted.
        quint32 flags;
    } cases[] = {
        {"G,123519,1,2,3,A", 0x421U << 1}, {"C,123519,1,2,3,X", 0x8421U << 2},
        {"T,123519,1,2,3,N", 0x401U << 3}, {"T,123519,,2,3,A", 0x401U << 3},
        {"B,123519,950,,,A", 0x421U << 4}, {"B,123519,low,,,A", 0x401U << 4},
        {"D,123519,1,2,3,A", 0},           {"Q,123519,1,2,3,A", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.fields).flags, c.flags) << c.fields;

    // A compass reading garbled on its way would turn the heading.
    ZGeoData record;
    EXPECT_GE(Logger::parseSentenceDATA(nmeaSentence("PZVN,DATA,C,123519,1,2,3,A").replace(",2,", ",7,"), &record), 0);
    EXPECT_EQ(record.flags, 0x001U << 2);
    EXPECT_EQ(record.compass, (Vector{1, 7, 3}));
}

TEST(GpsSentences, SensorClockIsFlaggedFromFourSecondsOff)
{
    const struct
    {
        QTime recordTime;
        QByteArray sensorTime;
        bool off;
        // The sensor's time is taken even when it is flagged, but the date stays, also past
        // midnight: 23:59:59 to 00:00:01 counts as two seconds, not as almost a day. A sensor
        // clock that is behind is flagged too, and an empty time changes nothing.
        QTime timeAfter;
    } cases[] = {
        {{12, 0, 0}, "120003.9", false, {12, 0, 3}}, {{12, 0, 0}, "120004", true, {12, 0, 4}},
        {{12, 0, 0}, "115955", true, {11, 59, 55}},  {{23, 59, 59}, "000001", false, {0, 0, 1}},
        {{23, 59, 59}, "000004", true, {0, 0, 4}},   {{12, 0, 0}, "", false, {12, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sensorTime.constData());
        ZGeoData record;
        record.time = utc({2024, 3, 23}, c.recordTime);
        Logger::parseSentenceDATA(nmeaSentence("PZVN,DATA,C," + c.sensorTime + ",1,2,3,A"), &record);
        EXPECT_EQ(record.testFlag(ZGeoData::TimeOffsetFlags, ZGeoData::CompassSource), c.off);
        EXPECT_EQ(record.time, utc({2024, 3, 23}, c.timeAfter));
    }
}

TEST(GpsSentences, VersionsNeedTheRightChecksum)
{
    // The value -1 shows whether the parser wrote anything: the sentence with the wrong checksum
    // still returns its length, 20, but must leave the versions alone.
    int versions[] = {-1, -1, -1};
    const auto parse = [&](const QByteArray &sentence) {
        return Logger::parseSentenceID(sentence, &versions[0], &versions[1], &versions[2]);
    };
    EXPECT_EQ(parse("$PZVN,ID,2,13,7*00\r\n"), 20);
    EXPECT_EQ(versions[0], -1);
    parse(nmeaSentence("PZVN,ID,2,13,7"));
    EXPECT_EQ((QList<int>{versions[0], versions[1], versions[2]}), (QList<int>{2, 13, 7}));
}

TEST(GpsSentences, FileAnswersComeInSeveralLengths)
{
    Logger logger;
    QSignalSpy lists(&logger, &Logger::recordedFiles);
    logger.parseSentenceFILELIST(nmeaSentence("PZVN,FILELIST,9,1,2,,4"));
    logger.parseSentenceFILELIST(nmeaSentence("PZVN,FILELIST,,"));
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0][0].value<QList<int>>(), (QList<int>{1, 2, 4}));
    EXPECT_EQ(lists[0][1], 9);
    EXPECT_TRUE(lists[1][0].value<QList<int>>().isEmpty());
    EXPECT_EQ(lists[1][1], 0);

    const struct
    {
        QByteArray fields;
        // The second field is read as a date when it has the form of one, as in the third case,
        // and the size is then -1. A date without a time means midnight.
        int size;
        QDateTime date;
    } cases[] = {
        {"7,1024,05.03.14,12:30", 1024, QDateTime({2014, 3, 5}, {12, 30})},
        {"7,1024,05.03.14", 1024, QDateTime({2014, 3, 5}, {0, 0})},
        {"7,05.03.99", -1, QDateTime({2099, 3, 5}, {0, 0})},
        {"7", -1, {}},
    };
    for (const auto &c : cases) {
        QSignalSpy info(&logger, &Logger::fileInfo);
        logger.parseSentenceFILESTAT(nmeaSentence("PZVN,FILE,STAT," + c.fields));
        EXPECT_EQ(info.value(0), (QVariantList{7U, c.size, c.date})) << c.fields.constData();
    }
}

TEST(GpsSentences, OnlyNumbersForKnownParametersAreStored)
{
    Logger logger;
    QSignalSpy read(&logger, &Logger::parameterRead);
    // The unreadable value comes after the good one, so a parser that stored the result of a
    // failed conversion would overwrite the 8. All three sentences are accepted, yet one signal is
    // sent.
    for (const char *fields : {"PZVN,VAR,ACCRANGE,8", "PZVN,VAR,ACCRANGE,wide", "PZVN,VAR,COLOUR,3"})
        EXPECT_GE(logger.parseSentenceVAR(nmeaSentence(fields)), 0) << fields;

    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0][0].value<ZGpsLoggerSetting>(), ZGpsLoggerSetting::ACCRANGE);
    EXPECT_EQ(logger.parameterValue(ZGpsLoggerSetting::ACCRANGE), 8);
    EXPECT_EQ(logger.parameterValue(ZGpsLoggerSetting::DATARATE), -999);
}
