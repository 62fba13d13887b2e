/*
 * Checks the matrix of level offsets, which has a row for each megahertz and a column for each
 * decibel. Pairs of a measurement and a reference, and tables of gains, are turned into offsets by
 * update(), and fill() then closes the gaps. The tests read the result through offset(), for a
 * single cell, or updateValue(), which interpolates between rows and corrects the value. Others
 * follow the state, whether the matrix is current, through its signals and through changes during
 * a running update.
 */
#include "core/processing/limits/zlimituserdefined.h"
#include "tests/core/processing/levelcalibrationfixture.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

TEST_F(LevelCalibration, FindsTheColumnOfALevel)
{
    const struct
    {
        double level;
        int column;
    } cases[] = {
        {-50.5, 149}, {-50.0, 149}, {-49.9, 150}, {-0.5, 199}, {0.0, 200},
        {98.9, 298},  {100.0, 299}, {1e300, 299}, {-199.0, 0}, {-std::numeric_limits<double>::infinity(), 0},
    };
    // The fraction is cut off towards zero. A negative level then counts from 199, any other from
    // 200, so that -0.5 and 0.0 do not share a column: -50.5 gives 199 - 50 = 149. Whatever lies
    // outside ends in column 0 or 299, infinity included.
    for (const auto &c : cases)
        EXPECT_EQ(Data::valKey(c.level), c.column) << c.level;
}

TEST_F(LevelCalibration, APairCoversItsRowsAndFiftyDecibelsToEitherSide)
{
    addFlatPair(100, 200, -50, -48);
    updateAll();

    for (const double megahertz : {100, 150, 200}) {
        // The reach is less than 50 dB, counted from where the column begins. -99.5 lies in the
        // column from -100, exactly 50 away, and gets nothing; -98.5 lies in the one from -99 and
        // gets the 2 dB. On the upper side the column from 0 is the first one left out.
        EXPECT_EQ(data.offset(mhz(megahertz), -99.5), 0.0f) << megahertz;
        EXPECT_EQ(data.offset(mhz(megahertz), -98.5), 2.0f) << megahertz;
        EXPECT_EQ(data.offset(mhz(megahertz), -0.5), 2.0f) << megahertz;
        EXPECT_EQ(data.offset(mhz(megahertz), 0.5), 0.0f) << megahertz;
    }
    EXPECT_EQ(data.offset(mhz(99), -50), 0.0f);
    EXPECT_EQ(data.offset(mhz(201), -50), 0.0f);
}

TEST_F(LevelCalibration, TheNearestPairHoldsAndTablesAreAddedOnTop)
{
    addFlatPair(100, 110, -60, -57);
    addFlatPair(100, 110, -20, -25);
    data.addCalibrationData(flatTable(105, 120, 1.5));
    // An empty table must neither fail nor widen the range of rows that is asked for below.
    data.addCalibrationData(ZCalibrationData());
    updateAll();

    // -39.5 lies in the column that begins at -40, 20 dB from both -60 and -20. One column higher
    // the second pair is nearer, with -25 + 20 = -5.
    EXPECT_EQ(data.offset(mhz(100), -39.5), 3.0f) << "as near to both: the earlier pair";
    EXPECT_EQ(data.offset(mhz(100), -38.5), -5.0f);
    // The pair's 3 dB and the table's 1.5 dB add up. At 120 MHz no pair reaches, and the table
    // applies alone, at any level.
    EXPECT_EQ(data.offset(mhz(105), -60), 4.5f);
    EXPECT_EQ(data.offset(mhz(120), 90), 1.5f);
    EXPECT_EQ(data.findMinFrequencyIndex(), 100);
    EXPECT_EQ(data.findMaxFrequencyIndex(), 120);

    data.clearCaldata();
    EXPECT_EQ(data.findMaxFrequencyIndex(), 110);
}

TEST_F(LevelCalibration, StoresOffsetsInHalfDecibelsWithinTheRangeOfACell)
{
    // Steps of 0.5 dB, cut towards zero: 0.7 becomes 0.5 and -1.2 becomes -1. An error of -0.7
    // would become -0.5, the value that marks an empty cell, and so reads as 0. Beyond the range
    // the nearest end is kept, 63.5 or -64.
    const struct
    {
        double error;
        float stored;
    } cases[] = {{0.3, 0.0f}, {0.7, 0.5f}, {-0.7, 0.0f}, {-1.2, -1.0f}, {70, 63.5f}, {-70, -64.0f}};
    for (const auto &c : cases) {
        // Without this the pair of the case before would win, as it is just as near and was added
        // earlier.
        data.clearReferenceData();
        addFlatPair(10, 11, -50, -50 + c.error);
        updateAll();
        EXPECT_EQ(data.offset(mhz(10), -50), c.stored) << c.error;
    }
}

TEST_F(LevelCalibration, APairSaysNothingBelowTheFirstPointOfEitherSweep)
{
    // The reference begins at 100.5 MHz, so row 100 lacks one side and row 101 is the first with
    // both. The next pair has it the other way round, with the measurement beginning late.
    data.addSweepPair(flat(100, 110, -50), flat(100.5, 110, -48));
    data.addSweepPair(flat(200.5, 210, -30), flat(200, 210, -28));
    updateAll();

    EXPECT_EQ(data.offset(mhz(100), -50), 0.0f);
    EXPECT_EQ(data.offset(mhz(101), -50), 2.0f);
    EXPECT_EQ(data.offset(mhz(200), -30), 0.0f);
}

TEST_F(LevelCalibration, ComparesPairsInDbm)
{
    // 21 microwatts are -16.8 dBm, and the value of the last level point holds above it.
    ZLimitUserdefined limit("generator", {}, mhz(50), mhz(300), ZUnit::Watt);
    limit.addLevel(mhz(105), 21e-6, ZLimitUserdefined::NoInterpolation);
    data.addSweepPair(flat(100, 110, 1e-10, ZUnit::Watt), limit);
    updateAll();

    // A limit is turned into a sweep of points when it is added, so the pair holds no limit but
    // its levels.
    EXPECT_EQ(data.referenceData().first().reference.size(), 501);
    // 1e-10 W are -70 dBm, and -16.8 + 70 = 53.2 dB, which is stored as 53.
    EXPECT_EQ(data.offset(mhz(102), -70), 53.0f);
    EXPECT_EQ(data.offset(mhz(108), -70), 53.0f);

    // Beside its only section a limit has no value, and the pair says nothing there.
    ZLimitUserdefined section("section", {}, mhz(50), mhz(300), ZUnit::Watt);
    section.addSection(mhz(50), mhz(105), 21e-6, 21e-6, ZLimitUserdefined::LinearInterpolation);
    data.clearReferenceData();
    data.addSweepPair(flat(100, 110, 1e-10, ZUnit::Watt), section);
    updateAll();
    EXPECT_EQ(data.offset(mhz(102), -70), 53.0f);
    EXPECT_EQ(data.offset(mhz(108), -70), 0.0f);
}

TEST_F(LevelCalibration, CorrectsAValueBetweenTwoRowsInItsOwnUnit)
{
    // Row 100 gets +2 dB and row 101 gets +6 dB.
    data.addSweepPair(flat(100, 101, -50), ZSweep({{-48, ZUnit::Dbm, mhz(100)}, {-44, ZUnit::Dbm, mhz(101)}}));
    updateAll();

    const struct
    {
        double megahertz;
        double corrected;
    } cases[] = {{99.9, -50}, {100, -48}, {100.25, -47}, {101, -44}, {101.1, -50}};
    // At 100.25 MHz the offset is 2 + 0.25 * 4 = 3 dB. At 99.9 and 101.1 MHz one of the two
    // neighbouring rows is empty, and the value is left alone instead of getting a share of the
    // other row.
    for (const auto &c : cases) {
        ZMeasurementValue value(-50, ZUnit::Dbm, mhz(c.megahertz));
        EXPECT_FLOAT_EQ(data.updateValue(value), c.corrected + 50) << c.megahertz;
        EXPECT_DOUBLE_EQ(value.value, c.corrected) << c.megahertz;
    }

    // 6 dB are a factor of 1.99526 in field strength, whatever the gain of the antenna.
    ZMeasurementValue field(0.002, ZUnit::VoltPerMetre, mhz(101), 0, 5.0);
    EXPECT_EQ(data.updateValue(field), 6.0f);
    EXPECT_NEAR(field.value, 0.00399052, 1e-7);
    EXPECT_EQ(field.unit, ZUnit::VoltPerMetre);
}

TEST_F(LevelCalibration, LeavesAValueWithoutALevelAlone)
{
    data.addCalibrationData(flatTable(100, 110, 3));
    updateAll();

    // A negative power has no level in dBm and NaN has no column. The table would give 3 dB at any
    // level, so the 0 shows that both are turned away.
    ZMeasurementValue negative(-1, ZUnit::Watt, mhz(105));
    EXPECT_EQ(data.updateValue(negative), 0.0f);
    EXPECT_EQ(negative.value, -1);
    EXPECT_EQ(data.offset(mhz(105), std::nan("")), 0.0f);
}

TEST_F(LevelCalibration, FillsEmptyCellsFromTheSideAskedFor)
{
    // An offset of -0.5 dB is stored as an empty cell, so the middle pair leaves a gap between the other two.
    addFlatPair(10, 11, -90, -87);
    addFlatPair(10, 11, -50, -50.5);
    addFlatPair(10, 11, -10, -5);

    // FillDown carries the offset from the higher levels down into the gap, 5 dB from the pair at
    // -10, and FillUp carries the one from the lower levels up, 3 dB from the pair at -90. In the
    // combined modes the first direction has closed the gap before the second comes to it.
    const struct
    {
        Data::FillMode mode;
        float gap;
    } cases[] = {{Data::NoFill, 0},
                 {Data::FillDown, 5},
                 {Data::FillUp, 3},
                 {Data::FillDownThenUp, 5},
                 {Data::FillUpThenDown, 3}};
    for (const auto &c : cases) {
        // A new matrix for each mode, since fill() writes into the cells and would leave no gap
        // for the next.
        Data filled;
        filled.init();
        for (const Data::CalibrationReference &pair : data.referenceData())
            filled.addSweepPair(pair.measurement, pair.reference);
        filled.update(0, Data::MAX_FREQ_INDEX);
        // The end row is not included: row 11 keeps its gap until the next call. That one names no
        // mode and has to use the one stored here.
        filled.fill(10, 11, c.mode);

        EXPECT_EQ(filled.fillMode(), c.mode);
        EXPECT_EQ(filled.offset(mhz(10), -50), c.gap) << c.mode;
        EXPECT_EQ(filled.offset(mhz(11), -50), 0.0f) << c.mode;

        filled.fill(11, 12, Data::StoredFill);
        EXPECT_EQ(filled.offset(mhz(11), -50), c.gap) << c.mode;
        EXPECT_TRUE(filled.isCurrent());
    }
}

TEST_F(LevelCalibration, AnnouncesEachRowAndEachChangeOfState)
{
    QStringList events;
    QObject context;
    QObject::connect(&data, &Data::stateChanged, &context,
                     [&](bool current) { events << (current ? "current" : "stale"); });
    QObject::connect(&data, &Data::updatingFrequency, &context, [&](ZFrequency row, ZFrequency from, ZFrequency to) {
        events << QString("%1 of %2..%3").arg(Data::freqKey(row)).arg(Data::freqKey(from)).arg(Data::freqKey(to));
    });
    // Hands out the events so far and empties the list, so each check sees only what came after
    // the one before.
    const auto takeEvents = [&] { return std::exchange(events, {}).join(", "); };

    addFlatPair(7, 8, -50, -48);
    updateAll();
    // The whole matrix was asked for, but the work is narrowed to the rows that the pair covers,
    // with 9 as the end that is not included.
    EXPECT_EQ(takeEvents(), "7 of 7..9, 8 of 7..9, current");

    // None of these changes anything: the sweep equals the one held, and the indexes 1 and -1 name
    // no pair. So the matrix must not become stale.
    data.replaceMeasurementData(0, flat(7, 8, -50));
    data.replaceReferenceData(1, flat(1, 2, 0));
    data.removeReferenceData(-1);
    EXPECT_EQ(takeEvents(), "");

    // The measurement ends at 8 MHz and the new reference begins there, which leaves one common
    // row.
    data.replaceReferenceData(0, flat(8, 9, -48));
    updateAll();
    EXPECT_EQ(takeEvents(), "stale, 8 of 8..9, current");

    data.clearAll();
    // Without components an empty matrix is up to date, so clearing ends in the current state.
    EXPECT_EQ(takeEvents(), "stale, current");
    EXPECT_EQ(data.offset(mhz(8), -50), 0.0f);
    EXPECT_TRUE(data.referenceData().isEmpty());
}

TEST_F(LevelCalibration, StaysInsideTheMatrix)
{
    data.addSweepPair(ZSweep(), ZSweep());
    // The two sweeps have no frequency in common. Neither this pair nor the empty one may take
    // part in the lowest index, 9998.
    data.addSweepPair(flat(10, 20, -50), flat(30, 40, -48));
    addFlatPair(9998, 12'000, -50, -48);
    EXPECT_EQ(data.findMinFrequencyIndex(), 9998);

    updateAll();
    // A range that runs backwards, and below those that reach past both ends, must not lead to
    // cells outside the matrix.
    data.update(500, -500);
    data.fill(-5, 20'000, Data::FillUp);
    data.clearMatrix(-5, 9999);

    EXPECT_EQ(data.offset(mhz(9998), -50), 0.0f);
    EXPECT_EQ(data.offset(mhz(-3), -50), 0.0f);
    ZMeasurementValue last(-50, ZUnit::Dbm, mhz(9999.5));
    // clearMatrix() leaves out its end row, so row 9999 still has 2 dB. No row follows it, and
    // halfway beyond it half of that is left.
    EXPECT_EQ(data.updateValue(last), 1.0f);
    ZMeasurementValue beyond(-50, ZUnit::Dbm, mhz(11'000));
    EXPECT_EQ(data.updateValue(beyond), 0.0f);
}

TEST_F(LevelCalibration, DoesNothingWithoutAMatrix)
{
    addFlatPair(100, 110, -50, -48);
    // Drops the matrix while the pair stays, so each call below meets components but no cells. The
    // fill mode is not stored either.
    data.purge();
    updateAll();
    data.fill(0, Data::MAX_FREQ_INDEX, Data::FillUp);
    data.clearMatrix(0, 10);

    ZMeasurementValue value(-50, ZUnit::Dbm, mhz(105));
    EXPECT_EQ(data.updateValue(value), 0.0f);
    EXPECT_EQ(data.fillMode(), Data::NoFill);
    EXPECT_FALSE(data.isCurrent());
}

TEST_F(LevelCalibration, AbandonsAnUpdateThatAnEventOvertakes)
{
    addFlatPair(100, 110, -50, -48);
    // A timer of 0 ms can fire only when events are processed, which happens inside update(). The
    // pair added there makes the rows reckoned so far outdated, so the update must not end by
    // calling the matrix current.
    QTimer::singleShot(0, &data, [&] { addFlatPair(100, 110, -20, -10); });
    updateAll();
    EXPECT_FALSE(data.isCurrent());

    QTimer::singleShot(0, &data, &Data::purge);
    updateAll();
    EXPECT_FALSE(data.isCurrent());

    const QPointer doomed(new Data);
    doomed->init();
    // Here the object itself goes away during its update(), which has to notice this after it has
    // processed events and return without touching a member.
    QTimer::singleShot(0, &data, [&] { delete doomed; });
    doomed->update(0, Data::MAX_FREQ_INDEX);
    EXPECT_FALSE(doomed);
}
