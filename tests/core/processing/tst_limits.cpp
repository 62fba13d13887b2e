#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/limits/zlimituserdefined.h"
#include "tests/support/testutil.h"

#include <QScopeGuard>

#include <cmath>
#include <utility>

namespace {

using User = ZLimitUserdefined;

ZFrequency hz(double hertz)
{
    return {hertz, ZFrequency::Hz};
}

QList<ZFrequency> hertzList(std::initializer_list<double> hertz)
{
    QList<ZFrequency> frequencies;
    for (const double value : hertz)
        frequencies.append(hz(value));
    return frequencies;
}

struct Point
{
    double hertz;
    double value;
};

void expectCurve(const ZLimit &limit, std::initializer_list<Point> points)
{
    for (const Point &point : points) {
        EXPECT_NEAR(limit.value(hz(point.hertz)), point.value, point.value * 1e-6)
            << limit.name() << " at " << point.hertz << " Hz";
    }
}

} // namespace

TEST(UserLimit, EachLevelPointGovernsTheStretchBelowIt)
{
    User limit("levels", {}, hz(0), hz(1e9), ZUnit::VoltPerMetre);
    EXPECT_TRUE(std::isnan(limit.value(hz(100)))) << "a limit of nothing allows no level, nor every one";

    limit.addLevel(hz(200), 99, User::NoInterpolation);
    limit.addLevel(hz(20'000), 40, User::LogarithmicInterpolation);
    limit.addLevel(hz(100), 10, User::LinearInterpolation);
    limit.addLevel(hz(200), 20, User::LinearInterpolation);
    limit.addLevel(hz(30'000), 50, User::NoInterpolation);
    limit.addLevel(hz(40'000), 70, User::InterpolationMode(7));

    expectCurve(limit, {{50, 10},
                        {100, 10},
                        {150, 15},
                        {200, 20},
                        {2000, 30},
                        {20'000, 40},
                        {20'001, 50},
                        {30'000, 50},
                        {35'000, 70},
                        {40'000, 70},
                        {40'001, 70},
                        {1e9, 70}});

    // The defaults of the limits file, 0 Hz to 30 GHz, with points at 100 and 500 MHz: at 900 MHz the last one holds.
    User file("file", {}, hz(0), hz(30e9), ZUnit::VoltPerMetre);
    file.addLevel(hz(100e6), 10, User::NoInterpolation);
    file.addLevel(hz(500e6), 10, User::NoInterpolation);
    expectCurve(file, {{50e6, 10}, {900e6, 10}, {30e9, 10}});
}

TEST(UserLimit, HasNoValueBetweenItsSectionsWithoutLevelPoints)
{
    for (const int unit : {ZUnit::VoltPerMetre, ZUnit::Dbm}) {
        User limit("gap", {}, hz(2400e6), hz(2500e6), unit);
        limit.addSection(hz(2400e6), hz(2430e6), 10, 10, User::LinearInterpolation);
        limit.addSection(hz(2445e6), hz(2500e6), 20, 30, User::LinearInterpolation);

        expectCurve(limit, {{2400e6, 10}, {2430e6, 10}, {2445e6, 20}, {2472.5e6, 25}, {2500e6, 30}, {3e9, 30}});
        for (const double hertz : {2430.001e6, 2437e6, 2444.999e6})
            EXPECT_TRUE(std::isnan(limit.value(hz(hertz)))) << unit << " at " << hertz << " Hz";

        EXPECT_EQ(limit.stretchesWithoutValue(), (QList<std::pair<ZFrequency, ZFrequency>>{{hz(2430e6), hz(2445e6)}}));

        // A level point fills every gap.
        limit.addLevel(hz(2440e6), 15, User::NoInterpolation);
        expectCurve(limit, {{2437e6, 15}, {2444e6, 15}});
        EXPECT_TRUE(limit.stretchesWithoutValue().isEmpty());
    }
}

TEST(UserLimit, TheFirstSectionWinsOverLaterOnesAndOverLevels)
{
    User limit("sections", {}, hz(1000), hz(1e6), ZUnit::VoltPerMetre);
    limit.addLevel(hz(1e6), 77, User::NoInterpolation);
    limit.addSection(hz(1000), hz(2000), 5, 1, User::NoInterpolation);
    limit.addSection(hz(2000), hz(3000), 10, 20, User::LinearInterpolation);
    limit.addSection(hz(4000), hz(5000), 0, 8, User::InterpolationMode(3));
    limit.addSection(hz(1e4), hz(1e6), 30, 10, User::LogarithmicInterpolation);

    expectCurve(limit, {{1000, 1}, {2000, 1}, {2500, 15}, {3000, 20}, {3500, 77}, {4250, 2}, {1e5, 20}});
    // Outside its range the limit has the value of the nearer end.
    expectCurve(limit, {{10, 1}, {5e6, 10}});
}

// A section written from its end, as a file typed from a table that falls in frequency holds it, keeps its stretch:
// skipped, the levels beside it would rate there, and without levels nothing would.
TEST(UserLimit, ASectionWrittenFromItsEndHoldsTheStretchBetweenItsEnds)
{
    const struct
    {
        User::InterpolationMode mode;
        double at900;
    } cases[] = {{User::NoInterpolation, 10},
                 {User::LinearInterpolation, 15},
                 // 20 - 10 * log10(0.9) / log10(0.8)
                 {User::LogarithmicInterpolation, 15.278}};
    for (const auto &[mode, at900] : cases) {
        User backwards("backwards", {}, hz(700e6), hz(1.2e9), ZUnit::VoltPerMetre);
        backwards.addSection(hz(1e9), hz(800e6), 20, 10, mode);
        backwards.addLevel(hz(1.2e9), 61, User::NoInterpolation);

        EXPECT_NEAR(backwards.value(hz(900e6)), at900, 1e-3) << mode;
        const double begin = mode == User::NoInterpolation ? 10 : 20;
        expectCurve(backwards, {{1e9, begin}, {800e6, 10}, {750e6, 61}, {1.1e9, 61}});
    }

    // Alone in its limit, it is what the limit rates by.
    User alone("alone", {}, hz(800e6), hz(1e9), ZUnit::VoltPerMetre);
    alone.addSection(hz(1e9), hz(800e6), 20, 20, User::LinearInterpolation);
    expectCurve(alone, {{800e6, 20}, {942e6, 20}, {1e9, 20}});
}

TEST(UserLimit, StaysFiniteAtZeroHertzAndInASectionWithoutWidth)
{
    User limit("odd", {}, hz(0), hz(1e6), ZUnit::VoltPerMetre);
    limit.addSection(hz(0), hz(100), 10, 20, User::LogarithmicInterpolation);
    limit.addSection(hz(200), hz(200), 3, 4, User::LinearInterpolation);
    limit.addSection(hz(300), hz(300), 5, 6, User::LogarithmicInterpolation);

    expectCurve(limit, {{0, 10}, {25, 12.5}, {100, 20}, {200, 3}, {300, 5}});
}

TEST(UserLimit, ListsItsCornersAsTheyWereGiven)
{
    User limit("corners", {}, hz(0), hz(30e9), ZUnit::VoltPerMetre);
    limit.addLevel(hz(20), 1, User::NoInterpolation);
    limit.addLevel(hz(10), 1, User::NoInterpolation);
    limit.addSection(hz(5), hz(15), 1, 1, User::NoInterpolation);

    EXPECT_EQ(limit.checkPointFrequencies(), hertzList({0, 10, 20, 5, 15, 30e9}));
}

TEST(UserLimit, IsSampledInWholeStepsFromItsBegin)
{
    User limit("ramp", {}, hz(0), hz(25), ZUnit::Tesla);
    limit.addSection(hz(0), hz(25), 0, 50, User::LinearInterpolation);

    const ZSweep::Points expected = {{0, ZUnit::Tesla, hz(0)}, {20, ZUnit::Tesla, hz(10)}, {40, ZUnit::Tesla, hz(20)}};
    EXPECT_EQ(limit.generateSweepInterpolation(hz(10)), expected);
    EXPECT_EQ(limit.generateSweepInterpolation(hz(12.5)).size(), 3);
    EXPECT_TRUE(limit.generateSweepInterpolation(hz(0)).isEmpty());
    EXPECT_TRUE(limit.generateSweepInterpolation(hz(-1)).isEmpty());
}

TEST(LimitsFile, AppendsEveryLimitAndFillsInDefaults)
{
    const QString path = writeFile("limits.xml", R"(<anything>
        <limit name="Site" begin="10" end="6000000000" measureunit="15" color="#ff0000" description="attribute">
            <level frequency="5000000000" interpolation="1">30</level>
            <description>element</description>
            <section beginFrequency="10.5" endFrequency="20.5" beginValue="1" endValue="3"/>
            <section beginFrequency="30" endFrequency="40" beginValue="9" endValue="7" interpolation="0"/>
            <section beginFrequency="50" endFrequency="60" beginValue="nan" endValue="many"/>
            <level frequency="100">5</level>
            <level frequency="3000000000">10</level>
        </limit>
        <other name="ignored"/>
        <limit/>
        <limit description="attribute"><description/></limit>
        <limit description="attribute"/>
    </anything>)");

    QList<const ZLimit *> limits = {new ZLimitIcnirpPopulation(ZUnit::Tesla)};
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(limits); });
    ASSERT_TRUE(ZLimit::readAll(path, limits));
    ASSERT_EQ(limits.size(), 5);

    const ZLimit &site = *limits[1];
    EXPECT_EQ(site.name(), "Site");
    EXPECT_EQ(site.description(), "element");
    EXPECT_EQ(site.begin(), hz(10));
    EXPECT_EQ(site.end(), hz(6e9));
    EXPECT_EQ(site.measureUnit(), ZUnit::Tesla);
    EXPECT_EQ(site.color(), "#ff0000");
    EXPECT_FALSE(site.isInternal());
    expectCurve(site, {{15.5, 2}, {31, 7}, {55, 5}, {100, 5}, {1e9, 10}, {4e9, 20}});

    const ZLimit &bare = *limits[2];
    EXPECT_EQ(bare.name(), "Database ERROR");
    EXPECT_EQ(bare.checkPointFrequencies(), hertzList({0, 30e9}));
    EXPECT_EQ(bare.measureUnit(), ZUnit::VoltPerMetre);

    EXPECT_EQ(limits[3]->description(), "");
    EXPECT_EQ(limits[4]->description(), "attribute");
}

TEST(LimitsFile, LeavesOutLevelsAndSectionsWhoseValueIsNotFinite)
{
    const QString path = writeFile("limits.xml", R"(<data><limit measureunit="2">
        <level frequency="100">nan</level> <level frequency="200">2</level>
        <level frequency="300">inf</level> <level frequency="400">4</level>
        <section beginFrequency="500" endFrequency="600" beginValue="-inf" endValue="6"/>
        <section beginFrequency="650" endFrequency="660" beginValue="6" endValue="NaN"/>
        <level frequency="700"> -INF </level> <level frequency="1000">8</level>
    </limit></data>)");

    QList<const ZLimit *> limits;
    QStringList refused;
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(limits); });
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 1);
    expectCurve(*limits[0], {{100, 2}, {300, 4}, {550, 8}, {655, 8}, {700, 8}});
    EXPECT_EQ(limits[0]->checkPointFrequencies(), hertzList({0, 200, 400, 1000, 30e9}));
    // A value that a limit was meant to have is gone from its curve: the reader of a rating is to know.
    EXPECT_EQ(refused, QStringList(QString("The limit 'Database ERROR' in the limits file '%1' leaves out 5 values "
                                           "that are not finite, the first 'nan': its curve runs on from the points "
                                           "beside them.")
                                       .arg(path)));

    const QString one = writeFile("one.xml", R"(<data><limit name="One"><level frequency="100">2</level>
        <level frequency="200"> inf </level></limit></data>)");
    refused.clear();
    ASSERT_TRUE(ZLimit::readAll(one, limits, nullptr, &refused));
    EXPECT_EQ(refused, QStringList(QString("The limit 'One' in the limits file '%1' leaves out its value 'inf', which "
                                           "is not finite: its curve runs on from the points beside it.")
                                       .arg(one)));
}

// A slip in a hand-written limit, such as a decimal comma or a typographic minus, is no limit of 0: in decibels that
// would rate every level against 0 dBm, quietly.
TEST(LimitsFile, LeavesOutAValueThatIsNoNumberAndSaysSo)
{
    const QString path = writeFile("limits.xml", QString(R"(<data><limit name="Decibels" measureunit="0">
        <level frequency="100">30</level> <level frequency="200">40,5</level> <level frequency="300"></level>
        <section beginFrequency="400" endFrequency="500" beginValue="%120" endValue="20"/>
        <section beginFrequency="600" endFrequency="700" beginValue="10"/>
        <level frequency="1000">50</level>
    </limit></data>)")
                                                     .arg(QChar(0x2212))
                                                     .toUtf8());

    QList<const ZLimit *> limits;
    QStringList refused;
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(limits); });
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 1);
    // What the values left out governed, the points beside them do; an absent end value is 0, as it always was, and
    // is told: in decibels the section runs down to a limit of 0 dBm without a word otherwise.
    expectCurve(*limits[0], {{100, 30}, {150, 50}, {250, 50}, {450, 50}, {650, 5}, {1000, 50}});
    EXPECT_EQ(refused, QStringList({QString("The limit 'Decibels' in the limits file '%1' leaves out 3 values that are "
                                            "no number, the first '40,5': its curve runs on from the points beside "
                                            "them.")
                                        .arg(path),
                                    QString("The limit 'Decibels' in the limits file '%1' has a section without its "
                                            "endValue, which it reads as 0.")
                                        .arg(path)}));
}

namespace {

/// The limit 'Site' of 10 MHz to 6 GHz in \a unit (V/m) that \a sections make, read from a file of its own, and what
/// the reading tells of it.
/// The limits that a whole file gives, and what its reading tells.
struct FileReading
{
    explicit FileReading(const QByteArray &content)
        : path(writeFile("limits.xml", content))
        , read(ZLimit::readAll(path, limits, nullptr, &told))
    {
    }
    ~FileReading() { qDeleteAll(limits); }
    FileReading(const FileReading &) = delete;
    FileReading &operator=(const FileReading &) = delete;

    const QString path;
    QList<const ZLimit *> limits;
    QStringList told;
    const bool read;
};

struct SiteReading
{
    explicit SiteReading(const QString &sections, int unit = ZUnit::VoltPerMetre)
        : path(writeFile("limits.xml", QString(R"(<data><limit name="Site" begin="10000000" end="6000000000"
            measureunit="%2">%1</limit></data>)")
                                           .arg(sections)
                                           .arg(unit)
                                           .toUtf8()))
        , read(ZLimit::readAll(path, limits, nullptr, &told))
    {
    }
    ~SiteReading() { qDeleteAll(limits); }
    SiteReading(const SiteReading &) = delete;
    SiteReading &operator=(const SiteReading &) = delete;

    /// A sentence of the reading on the limit: its name and file, then \a what.
    QString said(const QString &what) const
    {
        return QString("The limit 'Site' in the limits file '%1' %2").arg(path, what);
    }

    const QString path;
    QList<const ZLimit *> limits;
    QStringList told;
    const bool read;
};

} // namespace

// A section written with its begin value alone ran down to 0 at its end: in dBµV/m a carrier near the end of the
// section was rated against a limit far below the one meant, without a word.
TEST(LimitsFile, TellsOfSectionsAndLevelsWithoutAllTheirFrequenciesAndValues)
{
    const SiteReading one(R"(<section beginFrequency="10000000" endFrequency="6000000000" beginValue="130"/>)",
                          ZUnit::DbMicroVoltPerMetre);
    ASSERT_EQ(one.limits.size(), 1);
    EXPECT_EQ(one.told, QStringList(one.said("has a section without its endValue, which it reads as 0.")));
    EXPECT_NEAR(one.limits.first()->value(ZFrequency(3005, ZFrequency::MHz)), 65, 1e-9) << "as it always was";
    const SiteReading two(R"(<section endFrequency="400000000" beginValue="30" endValue="30"/>
        <section beginFrequency="400000000" endFrequency="6000000000"/>)");
    EXPECT_EQ(two.limits.size(), 0) << "a limit of 0 V/m rates nothing";
    EXPECT_EQ(two.told, QStringList({two.said("has 2 sections without all of their frequencies and values, the first "
                                              "without its beginFrequency, which it reads as 0."),
                                     two.said("is left out: its value 0 V/m is not above 0.")}));
    const SiteReading whole(R"(<section beginFrequency="10000000" endFrequency="6000000000" beginValue="3"
        endValue="3"/>)");
    EXPECT_EQ(whole.told, QStringList());

    // A level point without its frequency lies at 0 Hz, not where it was meant.
    const SiteReading level(R"(<level frequency="900000000">41</level><level>61</level>)");
    EXPECT_EQ(level.told,
              QStringList(level.said("has a level point of 61 without its frequency, which it places at 0 Hz.")));
    EXPECT_DOUBLE_EQ(level.limits.first()->value(ZFrequency(450, ZFrequency::MHz)), 41) << "as it always was";
}

// A digit lost in a frequency of a section ("1000000" for "10000000") lets it reach outside the limit's range, which
// moved its slope, and so every value rated within the range, without a word and without a stretch left without one.
TEST(LimitsFile, TellsOfSectionsThatReachOutsideTheLimitsRange)
{
    const struct
    {
        const char *sections;
        const char *told;
        double valueAt400MHz;
    } cases[] = {
        {R"(<section beginFrequency="10000000" endFrequency="6000000000" beginValue="28" endValue="61"/>)", "",
         28 + 33 * 390.0 / 5990},
        {R"(<section beginFrequency="1000000" endFrequency="6000000000" beginValue="28" endValue="61"/>)",
         "has a section at 0.001–6 GHz that reaches outside the limit's own range, 0.01–6 GHz, as where a digit of "
         "one of its frequencies was lost: within the range it is rated as written.",
         28 + 33 * 399.0 / 5999},
        {R"(<section beginFrequency="1000000" endFrequency="400000000" beginValue="28" endValue="28"/>
            <section beginFrequency="400000000" endFrequency="60000000000" beginValue="28" endValue="61"/>)",
         "has 2 sections that reach outside the limit's own range, 0.01–6 GHz, the first at 1–400 MHz, as where a "
         "digit of one of their frequencies was lost: within the range they are rated as written.",
         28},
    };
    for (const auto &c : cases) {
        const SiteReading reading(c.sections);
        ASSERT_EQ(reading.limits.size(), 1) << c.sections;
        EXPECT_EQ(reading.told, QString(c.told).isEmpty() ? QStringList() : QStringList(reading.said(c.told)))
            << c.sections;
        EXPECT_NEAR(reading.limits.first()->value(ZFrequency(400, ZFrequency::MHz)), c.valueAt400MHz, 1e-9)
            << "as written: " << c.sections;
    }
}

// A level point copied and not changed took the place of the one that it was copied from without a word, and the
// curve ran through the other value there.
TEST(LimitsFile, TellsOfTwoLevelPointsAtOneFrequencyAndKeepsTheLater)
{
    const struct
    {
        const char *levels;
        QStringList told;
        double at900;
    } cases[] = {
        {R"(<level frequency="900000000">41</level><level frequency="900000000">41</level>)", {}, 41},
        {R"(<level frequency="900000000">41</level><level frequency="900000000">61</level>)",
         {"has two level points at 900000000 Hz: the later holds, and the earlier is left out."},
         61},
        {R"(<level frequency="900000000">41</level><level frequency="900000000" interpolation="1">41</level>)",
         {"has two level points at 900000000 Hz: the later holds, and the earlier is left out."},
         41},
        {R"(<level frequency="900000000">41</level><level frequency="900000000">4,1</level>)",
         {"leaves out its value '4,1', which is no number: its curve runs on from the points beside it."},
         41},
        {R"(<level frequency="900000000">41</level><level frequency="900000000">61</level>
            <level frequency="2e9">70</level><level frequency="2000000000">80</level>)",
         {"has two level points at each of 2 frequencies, the first 900000000 Hz: the later of each holds, and the "
          "earlier are left out."},
         61},
        // A digit lost from a frequency moved its point among the others, and the curve ran elsewhere unsaid; a list
        // written falling, or with a point copied at the end, runs as written.
        {R"(<level frequency="800000000">40</level><level frequency="1000000000">60</level>
            <level frequency="95000000">50</level><level frequency="2000000000">70</level>)",
         {"has level points whose frequencies neither rise nor fall (95000000 after 1000000000), as where a digit of "
          "one of them was changed: its curve runs through them in the order of their frequencies, and one may stand "
          "at another's."},
         60},
        {R"(<level frequency="2000000000">70</level><level frequency="1000000000">60</level>
            <level frequency="800000000" interpolation="1">40</level>)",
         {},
         60},
        {R"(<level frequency="800000000" interpolation="1">40</level><level frequency="1000000000">60</level>
            <level frequency="800000000" interpolation="1">40</level>)",
         {},
         60},
    };
    for (const auto &c : cases) {
        const SiteReading reading(c.levels);
        ASSERT_EQ(reading.limits.size(), 1) << c.levels;
        QStringList told;
        for (const QString &what : c.told)
            told << reading.said(what);
        EXPECT_EQ(reading.told, told) << c.levels;
        EXPECT_DOUBLE_EQ(reading.limits.first()->value(ZFrequency(900, ZFrequency::MHz)), c.at900) << c.levels;
    }
}

// Each slip would have been 0: a point at 0 Hz, a section from 0 Hz, a section without interpolation, a limit that
// ends at 0 Hz, a limit in dBm.
TEST(LimitsFile, ReadsAFrequencyUnitOrInterpolationThatIsNoNumberAsNoneAndSaysSo)
{
    const QString path = writeFile("limits.xml", R"(<data>
        <limit name="Points">
            <level frequency="100" interpolation="1">10</level> <level frequency="1 kHz">99</level>
            <level frequency="300">30</level> <level frequency=" 600 ">60</level>
            <section beginFrequency="400" endFrequency="500" beginValue="40" endValue="50" interpolation="lin"/>
            <section beginFrequency="7OO" endFrequency="800" beginValue="5" endValue="5"/>
        </limit>
        <limit name="Bounds" begin="1O" end="6 GHz"><level frequency="100">10</level><level frequency="200">20</level>
        </limit>
        <limit name="Unit" measureunit="V/m"><level frequency="x">10</level></limit>
    </data>)");

    QList<const ZLimit *> limits;
    QStringList refused;
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(limits); });
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 2);
    expectCurve(*limits[0], {{50, 10}, {100, 10}, {150, 30}, {450, 45}, {550, 60}, {650, 60}, {750, 60}});
    expectCurve(*limits[1], {{150, 20}, {1e9, 20}});
    EXPECT_EQ(limits[1]->begin(), hz(0));
    EXPECT_EQ(limits[1]->end(), hz(30e9));

    const auto said = [&](const QString &name, const QString &what) {
        return QString("The limit '%1' in the limits file '%2' %3").arg(name, path, what);
    };
    EXPECT_EQ(refused, QStringList({
                           said("Points", "leaves out 2 frequencies that are no number of hertz, the first '1 kHz', "
                                          "and their values: its curve runs on from the points beside them."),
                           said("Points", "has the interpolation 'lin', which is none of 0, 1 and 2: it is read as if "
                                          "it were missing."),
                           said("Bounds", "has the begin '1O', which is no number of hertz: it begins at 0 Hz, "
                                          "as a limit without a begin does."),
                           said("Bounds", "has the end '6 GHz', which is no number of hertz: it ends at 30 GHz, "
                                          "as a limit without an end does."),
                           said("Unit", "is left out: its unit 'V/m' is no number of a unit."),
                       }));

    // A number with decimals or an exponent is rounded to whole hertz where those are read, and a level's frequency
    // is no negative one.
    writeFile("limits.xml", R"(<data><limit name="L" end="2.5e3"><level frequency="1e3">1</level>
        <level frequency="1999.5" interpolation="1">2</level><level frequency="-5">9</level></limit></data>)");
    refused.clear();
    qDeleteAll(std::exchange(limits, {}));
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 1);
    EXPECT_EQ(limits[0]->end(), hz(2500));
    expectCurve(*limits[0], {{0, 1}, {1000, 1}, {1500, 1.5}, {3000, 2}});
    EXPECT_EQ(refused, QStringList(said("L", "leaves out the frequency '-5', which is no number of hertz, and its "
                                             "value: its curve runs on from the points beside it.")));

    // Nor is a section's, which held the stretch from 0 Hz with its values elsewhere; and an interpolation that is
    // none of the three, as a 20 for 2, is told as well, and read as if it were missing.
    writeFile("limits.xml", R"(<data><limit name="S">
        <section beginFrequency="-800" endFrequency="900" beginValue="30" endValue="40"/>
        <section beginFrequency="1000" endFrequency="10000" beginValue="10" endValue="20" interpolation="20"/>
        <level frequency="20000" interpolation="5">50</level></limit></data>)");
    refused.clear();
    qDeleteAll(std::exchange(limits, {}));
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 1);
    expectCurve(*limits[0], {{500, 50}, {5500, 15}, {15000, 50}, {20000, 50}});
    EXPECT_EQ(refused, QStringList({said("S", "leaves out the frequency '-800', which is no number of hertz, and its "
                                              "value: its curve runs on from the points beside it."),
                                    said("S", "has 2 interpolations that are none of 0, 1 and 2, the first '20': they "
                                              "are read as if they were missing.")}));

    // A begin above the end left every frequency outside the range, and nothing was rated: the range between the two
    // is read, and the reader learns of it.
    writeFile("limits.xml", R"(<data><limit name="R" begin="1000000000" end="800000000">
        <section beginFrequency="800000000" endFrequency="1000000000" beginValue="20" endValue="30"/></limit>
        <limit name="Above" begin="40000000000"><level frequency="35000000000">5</level></limit></data>)");
    refused.clear();
    qDeleteAll(std::exchange(limits, {}));
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 2);
    EXPECT_EQ(limits[0]->begin(), hz(800e6));
    EXPECT_EQ(limits[0]->end(), hz(1e9));
    expectCurve(*limits[0], {{700e6, 20}, {900e6, 25}, {1.1e9, 30}});
    EXPECT_EQ(limits[1]->begin(), hz(30e9));
    EXPECT_EQ(limits[1]->end(), hz(40e9));
    EXPECT_EQ(refused, QStringList({said("R", "begins at 1000000000 Hz, above its end: it is read from its end up to "
                                              "there, the range between the two."),
                                    said("Above", "begins at 40000000000 Hz, above its end: it is read from its end "
                                                  "up to there, the range between the two.")}));

    // So does a section: a digit too many in its begin took the stretch that it was written for, 900 to 950 MHz, from
    // it and gave it the level points' 8 V/m without a word.
    writeFile("limits.xml", R"(<data><limit name="Down" begin="800000000" end="1000000000">
        <section beginFrequency="800000000" endFrequency="900000000" beginValue="20" endValue="20"/>
        <section beginFrequency="9000000000" endFrequency="950000000" beginValue="20" endValue="10"/>
        <level frequency="960000000">8</level></limit>
        <limit name="Twice"><section beginFrequency="2000" endFrequency="1000" beginValue="1" endValue="2"/>
        <section beginFrequency="4000" endFrequency="3000" beginValue="1" endValue="2"/>
        <level frequency="1000">1</level></limit></data>)");
    refused.clear();
    qDeleteAll(std::exchange(limits, {}));
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 2);
    expectCurve(*limits[0], {{850e6, 20}, {942e6, 8}});
    EXPECT_EQ(refused,
              QStringList({said("Down", "has a section that begins at 9000000000 Hz, above its end: it is read "
                                        "from its end up to there."),
                           said("Twice", "has 2 sections that begin above their end, the first at 2000 Hz: "
                                         "each is read from its end up to there.")}));
}

// A slip in the name of an element or attribute would read as if it were missing: a point of the curve left out
// without a word, a level at 0 Hz, a limit rated in V/m.
TEST(LimitsFile, LeavesOutWhatANameWithASlipHoldsAndSaysSo)
{
    const QString path = writeFile("limits.xml", R"(<data>
        <limit name="Points" color="red">
            <level frequency="100">10</level> <levle frequency="200">90</levle> <level frequency="300">30</level>
            <level frequncy="250">70</level> <Level frequency="150">80</Level> <note>roof</note>
            <section beginFrequency="400" endFrequency="500" beginValue="40" endValue="50"/>
            <section beginFrequency="500" endFrequency="600" beginvalue="99" endValue="80"/>
        </limit>
        <limit name="Once"><level frequency="100">10</level><levl frequency="200">0</levl></limit>
        <limit name="Unit" measurunit="5"><level frequency="100">10</level></limit>
        <Limit name="Capital"><level frequency="100">10</level></Limit>
        <notes/>
    </data>)");

    QList<const ZLimit *> limits;
    QStringList refused;
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(limits); });
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    ASSERT_EQ(limits.size(), 2);
    // Without them, as if they were not written: at 0 Hz the first level's, from 200 Hz on the next level's.
    expectCurve(*limits[0], {{0, 10}, {100, 10}, {150, 30}, {200, 30}, {450, 45}, {550, 30}, {700, 30}});
    expectCurve(*limits[1], {{100, 10}, {200, 10}});
    const auto said = [&](const QString &name, const QString &what) {
        return QString("The limit '%1' in the limits file '%2' %3").arg(name, path, what);
    };
    EXPECT_EQ(refused,
              QStringList({
                  QString("The limits file '%1' leaves out its element <Limit>, a slip of <limit>, and the limit "
                          "that it holds.")
                      .arg(path),
                  said("Points", "leaves out 4 elements whose names hold a slip, the first the element <levle>, a "
                                 "slip of <level>: its curve runs on from the points beside them."),
                  said("Once", "leaves out the element <levl>, a slip of <level>: its curve runs on from the points "
                               "beside it."),
                  said("Unit", "is left out: it has the attribute 'measurunit', a slip of 'measureunit', which it "
                               "would be read without."),
              }));
}

// A point below its limit's end tag, as where that tag was moved above the rows added last: the limit ran on from the
// points beside it, 20 V/m where 24.2 were written, without a word.
TEST(LimitsFile, TellsOfAPointOrALimitOutsideItsPlace)
{
    const FileReading file(R"(<data>
        <limit name="Points"><level frequency="800">10</level><level frequency="900">20</level></limit>
        <level frequency="1000">30</level>
        <limit name="Sections"><section beginFrequency="400" endFrequency="500" beginValue="40" endValue="50">
            <section beginFrequency="500" endFrequency="600" beginValue="50" endValue="50"/></section></limit>
        <group><limit name="Grouped"><level frequency="100">10</level></limit></group>
    </data>)");
    ASSERT_TRUE(file.read);
    ASSERT_EQ(file.limits.size(), 2);
    expectCurve(*file.limits[0], {{800, 10}, {900, 20}, {1000, 20}});
    const QString &path = file.path;
    const QStringList &refused = file.told;
    const QString outside = QString("The limits file '%1' holds a %2 outside its limits (%3, line %4), which nothing "
                                    "reads, as where a limit's end tag was written above it: that limit runs on from "
                                    "the points beside it.");
    EXPECT_EQ(refused.filter("outside its limits"),
              QStringList({outside.arg(path, "section", "500–600", "5"), outside.arg(path, "level", "1000", "3")}));
    EXPECT_EQ(refused.filter("inside <"),
              QStringList(QString("The limits file '%1' holds the limit 'Grouped' inside <group> (line 6), where "
                                  "nothing reads it: it is left out with its points.")
                              .arg(path)));
}

// A section that lost its '<' is text between the limit's elements: its stretch took the value of the level beside it,
// without a word.
TEST(LimitsFile, TellsOfTextBetweenALimitsElements)
{
    const SiteReading lost(R"(<level frequency="10000000">41</level>
        section beginFrequency="10000000" endFrequency="900000000" beginValue="30" endValue="35"/>
        <section beginFrequency="900000000" endFrequency="6000000000" beginValue="35" endValue="35"/>)");
    ASSERT_EQ(lost.limits.size(), 1);
    EXPECT_EQ(lost.told, QStringList(lost.said("holds the text 'section beginFrequency=\"10000000\" "
                                               "endFrequency=\"900000000\" beginValue=\"30\" endValue=\"35\"/>' "
                                               "between its elements, which nothing reads, as of an element that lost "
                                               "its '<': its curve runs on from the points beside it.")));
    EXPECT_DOUBLE_EQ(lost.limits.first()->value(ZFrequency(450, ZFrequency::MHz)), 41) << "as it always was";

    const SiteReading two(R"(x<level frequency="10000000">41</level>y)");
    EXPECT_EQ(two.told, QStringList(two.said("holds 2 texts between its elements, which nothing reads, the first 'x', "
                                             "as of elements that lost their '<': its curve runs on from the points "
                                             "beside them.")));
}

TEST(LimitsFile, LeavesOutALimitThatCannotRateAndSaysWhy)
{
    const QString path = writeFile("limits.xml", R"(<data>
        <limit name="Good"><section beginFrequency="1" endFrequency="2" beginValue="3" endValue="1"/></limit>
        <limit name="Sign slip"><section beginFrequency="1" endFrequency="2" beginValue="5" endValue="-5"/></limit>
        <limit name="Zero" measureunit="7"><level frequency="10">2</level><level frequency="20">0</level></limit>
        <limit name="Unreadable" measureunit="4"><level frequency="10">many</level></limit>
        <limit name="Unknown unit" measureunit="42"><level frequency="10">10</level></limit>
        <limit name="Below a milliwatt" measureunit="0"><level frequency="10">-30</level></limit>
        <limit name="Without values"/>
    </data>)");

    QList<const ZLimit *> limits;
    QStringList refused;
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(limits); });
    ASSERT_TRUE(ZLimit::readAll(path, limits, nullptr, &refused));
    QStringList names;
    for (const ZLimit *limit : qAsConst(limits))
        names.append(limit->name());
    // A value that is no number is left out, as one that is not finite, rather than taken for 0.
    EXPECT_EQ(names, QStringList({"Good", "Unreadable", "Below a milliwatt", "Without values"}));
    const auto said = [&](const QString &name, const QString &why) {
        return QString("The limit '%1' in the limits file '%2' is left out: %3.").arg(name, path, why);
    };
    // Where a limit that is kept has no value, nothing is rated against it: its reader is told where.
    const auto withoutValue = [&](const QString &name, const QString &where) {
        return QString("The limit '%1' in the limits file '%2' has no value %3: nothing there is rated against it.")
            .arg(name, path, where);
    };
    EXPECT_EQ(refused,
              QStringList({withoutValue("Good", "in 2 stretches, where no section or level point gives one, "
                                                "the first at 0–1 Hz"),
                           said("Sign slip", "its value -5 V/m is not above 0"),
                           said("Zero", "its value 0 A/m is not above 0"),
                           QString("The limit 'Unreadable' in the limits file '%1' leaves out its value "
                                   "'many', which is no number: its curve runs on from the points beside it.")
                               .arg(path),
                           withoutValue("Unreadable", "at 0–30 GHz, where no section or level point gives "
                                                      "one"),
                           said("Unknown unit", "its unit 42 does not exist"),
                           withoutValue("Without values", "at 0–30 GHz, where no section or level point gives one")}));

    // Without a list for them the refusals go unsaid, and the limits are left out all the same.
    qDeleteAll(std::exchange(limits, {}));
    ASSERT_TRUE(ZLimit::readAll(path, limits));
    EXPECT_EQ(limits.size(), 4);
}

// A digit too many or too few in a section's frequency left a stretch of the range without a value, where the
// strongest carrier of a survey went unrated and the exposure read low, without a word.
TEST(LimitsFile, TellsWhereALimitHasNoValue)
{
    const struct
    {
        const char *sections;
        const char *told;
        const char *alsoTold = "";
        const char *reversed = nullptr; ///< The begin of a section that begins above its end.
    } cases[] = {
        {R"(<section beginFrequency="10000000" endFrequency="930000000" beginValue="28" endValue="28"/>
            <section beginFrequency="930000000" endFrequency="6000000000" beginValue="41" endValue="61"/>)",
         ""},
        {R"(<section beginFrequency="10000000" endFrequency="930000000" beginValue="28" endValue="28"/>
            <section beginFrequency="9300000000" endFrequency="6000000000" beginValue="41" endValue="61"/>)",
         "has no value at 0.93–6 GHz, where no section or level point gives one", "", "9300000000"},
        {R"(<section beginFrequency="10000000" endFrequency="2000000000" beginValue="28" endValue="28"/>
            <section beginFrequency="2000000000" endFrequency="600000000" beginValue="61" endValue="61"/>)",
         "has no value at 2–6 GHz, where no section or level point gives one",
         "has sections that give other values at 600–2000 MHz: there the one written first is rated against.",
         "2000000000"},
        {R"(<section beginFrequency="20000000" endFrequency="30000000" beginValue="28" endValue="28"/>
            <section beginFrequency="40000000" endFrequency="6000000000" beginValue="28" endValue="61"/>)",
         "has no value in 2 stretches, where no section or level point gives one, the first at 10–20 MHz"},
        {R"(<section beginFrequency="20000000" endFrequency="30000000" beginValue="28" endValue="28"/>
            <level frequency="6000000000">61</level>)",
         ""},
    };
    for (const auto &c : cases) {
        const SiteReading reading(c.sections);
        ASSERT_TRUE(reading.read);
        ASSERT_EQ(reading.limits.size(), 1) << c.sections;
        QStringList expected;
        if (!QString(c.told).isEmpty())
            expected << reading.said(QString(c.told) + ": nothing there is rated against it.");
        // The same slip that leaves a stretch without a value can lay one section over another.
        if (!QString(c.alsoTold).isEmpty())
            expected << reading.said(c.alsoTold);
        // And it is told where it lies.
        if (c.reversed) {
            expected << reading.said(
                QString("has a section that begins at %1 Hz, above its end: it is read from its end up to there.")
                    .arg(c.reversed));
        }
        EXPECT_EQ(reading.told, expected) << c.sections;
    }
}

// A section copied and then edited, for a stricter stretch within a band, was never rated against there: the one
// written first holds where sections overlap, and a carrier of the stretch read below the limit meant for it.
TEST(LimitsFile, TellsWhereItsSectionsOverlapWithOtherValues)
{
    const struct
    {
        const char *sections;
        const char *told;
        double valueAt150MHz;
    } cases[] = {
        // Bands that meet at a point, and a copy left as it was.
        {R"(<section beginFrequency="10000000" endFrequency="400000000" beginValue="28" endValue="28"/>
            <section beginFrequency="400000000" endFrequency="6000000000" beginValue="28" endValue="61"/>
            <section beginFrequency="10000000" endFrequency="400000000" beginValue="28" endValue="28"/>)",
         "", 28},
        {R"(<section beginFrequency="10000000" endFrequency="6000000000" beginValue="28" endValue="28"/>
            <section beginFrequency="100000000" endFrequency="200000000" beginValue="3" endValue="3"/>)",
         "has sections that give other values at 100–200 MHz: there the one written first is rated against", 28},
        {R"(<section beginFrequency="100000000" endFrequency="200000000" beginValue="3" endValue="3"/>
            <section beginFrequency="10000000" endFrequency="6000000000" beginValue="28" endValue="28"/>)",
         "has sections that give other values at 100–200 MHz: there the one written first is rated against", 3},
        // A slip in an end lays one band over the next, whose values agree only where they meet.
        {R"(<section beginFrequency="10000000" endFrequency="4000000000" beginValue="28" endValue="28"/>
            <section beginFrequency="400000000" endFrequency="6000000000" beginValue="28" endValue="61"/>
            <section beginFrequency="50000000" endFrequency="60000000" beginValue="28" endValue="20"/>)",
         "has sections that give other values in 2 stretches, the first at 50–60 MHz: in each the one written first "
         "is rated against",
         28},
    };
    for (const auto &c : cases) {
        const SiteReading reading(c.sections);
        ASSERT_TRUE(reading.read);
        ASSERT_EQ(reading.limits.size(), 1) << c.sections;
        const QStringList expected =
            QString(c.told).isEmpty() ? QStringList() : QStringList(reading.said(QString(c.told) + '.'));
        EXPECT_EQ(reading.told, expected) << c.sections;
        EXPECT_DOUBLE_EQ(reading.limits.first()->value(ZFrequency(150, ZFrequency::MHz)), c.valueAt150MHz)
            << c.sections;
    }
}

TEST(LimitsFile, SaysWhyItCannotBeReadAndAppendsNothing)
{
    QList<const ZLimit *> limits;
    QString error;

    EXPECT_FALSE(ZLimit::readAll("missing %2.xml", limits, &error));
    EXPECT_EQ(error, "Error while opening limits file 'missing %2.xml': No such file or directory");

    writeFile("cut.xml", "<data>\n<limit/>\n<limit>");
    EXPECT_FALSE(ZLimit::readAll("cut.xml", limits, &error));
    EXPECT_TRUE(error.startsWith("Error while parsing limits file 'cut.xml': ")) << error;
    EXPECT_TRUE(error.contains(" @ line 3, col ")) << error;

    EXPECT_FALSE(ZLimit::readAll("cut.xml", limits, nullptr));
    writeFile("deep.xml", "<data><limit/>" + nestedElements() + "</data>");
    EXPECT_FALSE(ZLimit::readAll("deep.xml", limits, &error));
    EXPECT_TRUE(error.contains(" @ line 1, col ")) << error;
    EXPECT_TRUE(limits.isEmpty());
}

// One point in each band of the published tables.
TEST(Icnirp, GivesTheReferenceLevelsForTheGeneralPublic)
{
    expectCurve(ZLimitIcnirpPopulation(ZUnit::VoltPerMetre), {{10, 5000},
                                                              {50, 5000},
                                                              {1e3, 250},
                                                              {50e3, 83},
                                                              {200e3, 87},
                                                              {4e6, 43.5},
                                                              {100e6, 28},
                                                              {900e6, 41.25},
                                                              {2.4e9, 61}});
    expectCurve(ZLimitIcnirpPopulation(ZUnit::AmperePerMetre), {{2, 8000},
                                                                {10, 400},
                                                                {50, 160},
                                                                {2e3, 32},
                                                                {50e3, 21},
                                                                {120e3, 5},
                                                                {2e6, 0.365},
                                                                {100e6, 0.073},
                                                                {900e6, 0.111},
                                                                {2.4e9, 0.16}});
    expectCurve(ZLimitIcnirpPopulation(ZUnit::Tesla), {{2, 0.01},
                                                       {10, 500e-6},
                                                       {50, 200e-6},
                                                       {2e3, 40e-6},
                                                       {50e3, 27e-6},
                                                       {120e3, 6.25e-6},
                                                       {2e6, 0.46e-6},
                                                       {100e6, 0.092e-6},
                                                       {900e6, 0.138e-6},
                                                       {2.4e9, 0.2e-6}});
}

TEST(Icnirp, GivesTheReferenceLevelsForOccupationalExposure)
{
    expectCurve(
        ZLimitIcnirpOccupational(ZUnit::VoltPerMetre),
        {{10, 20'000}, {50, 10'000}, {50e3, 170}, {200e3, 610}, {2e6, 305}, {100e6, 61}, {900e6, 90}, {2.4e9, 137}});
    expectCurve(ZLimitIcnirpOccupational(ZUnit::AmperePerMetre), {{2, 40'750},
                                                                  {10, 2000},
                                                                  {50, 800},
                                                                  {2e3, 120},
                                                                  {50e3, 80},
                                                                  {2e6, 0.8},
                                                                  {100e6, 0.16},
                                                                  {900e6, 0.24},
                                                                  {2.4e9, 0.36}});
    expectCurve(ZLimitIcnirpOccupational(ZUnit::Tesla), {{2, 0.05},
                                                         {10, 2500e-6},
                                                         {50, 1000e-6},
                                                         {2e3, 150e-6},
                                                         {50e3, 100e-6},
                                                         {2e6, 1e-6},
                                                         {100e6, 0.2e-6},
                                                         {900e6, 0.3e-6},
                                                         {2.4e9, 0.45e-6}});
}

TEST(Icnirp, PutsTheEdgeOfAJumpIntoTheRightBand)
{
    expectCurve(ZLimitIcnirpPopulation(ZUnit::VoltPerMetre),
                {{0.5, 0}, {1, 5000}, {3e3, 250.0 / 3}, {3000.5, 83}, {100e3, 83}, {100'001, 87}, {400e6, 28}});
    expectCurve(ZLimitIcnirpPopulation(ZUnit::Tesla),
                {{0.5, 0}, {1, 0.04}, {3e3, 80e-6 / 3}, {3001, 27e-6}, {2e9, 0.2057183e-6}, {2e9 + 1, 0.2e-6}});
    expectCurve(ZLimitIcnirpOccupational(ZUnit::AmperePerMetre), {{8, 2500}, {100e3, 80}});
}

TEST(Icnirp, NamesItsQuantityAndLabelsItWithTheRightUnit)
{
    EXPECT_EQ(ZLimitIcnirpPopulation(ZUnit::Tesla).name(), "ICNIRP 2010 Population B-Field");
    EXPECT_EQ(ZLimitIcnirpOccupational(ZUnit::AmperePerMetre).name(), "ICNIRP 2010 Occupational H-Field");
    EXPECT_EQ(ZLimitIcnirpOccupational(ZUnit::AmperePerMetre).measureUnit(), ZUnit::AmperePerMetre);

    const ZLimitIcnirpPopulation other(ZUnit::DbVoltPerMetre);
    EXPECT_EQ(other.name(), "ICNIRP 2010 Population E-Field");
    EXPECT_EQ(other.value(hz(100e6)), 28.0);
    EXPECT_EQ(other.measureUnit(), ZUnit::VoltPerMetre);
    EXPECT_TRUE(other.isInternal());
}

TEST(Icnirp, ListsTheCornersOfAllThreeCurves)
{
    EXPECT_EQ(ZLimitIcnirpPopulation(ZUnit::Tesla).checkPointFrequencies(),
              hertzList({1, 1, 8, 25, 50, 400, 3e3, 100e3, 150e3, 1e6, 10e6, 400e6, 2e9, 30e9}));
    EXPECT_EQ(ZLimitIcnirpOccupational(ZUnit::VoltPerMetre).checkPointFrequencies(),
              hertzList({1, 1, 8, 25, 300, 3e3, 100e3, 1e6, 10e6, 400e6, 2e9, 30e9}));
}
