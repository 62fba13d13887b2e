#include "core/processing/limits/zlimiticnirp.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "tests/report/recordingtext.h"
#include "tests/report/reportfixtures.h"
#include "tests/support/scenetest.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include <cmath>

#include <limits>
#include <tuple>

namespace {

class LimitPage : public ReportTest
{
protected:
    LimitPage()
    {
        ZDataManager *registry = ZDataManager::instance();
        registry->addInternalLimit(new ZLimitIcnirpPopulation(ZUnit::VoltPerMetre));
        EXPECT_TRUE(registry->addLimitFile(writeFile("limits.xml", R"(<data>
            <limit name="Decibels" begin="900000000" end="1000000000" measureunit="0">
                <section beginFrequency="900000000" endFrequency="1000000000" beginValue="5" endValue="5"/></limit>
            <limit name="Watts" begin="900000000" end="1000000000" measureunit="4">
                <section beginFrequency="900000000" endFrequency="1000000000" beginValue="2" endValue="2"/></limit>
            </data>)")));
    }

    ~LimitPage() override
    {
        document.reset();
        ZDataManager::instance()->clearLimitData();
    }

    QDomElement processLimits(const QByteArray &limits, const QList<SweepLevels> &sweeps = {sweepWith({{950, -30}})})
    {
        EXPECT_TRUE(load("<trt><limitpage>" + limits + "</limitpage></trt>"));
        return process(sweeps);
    }

    /// The rows without their dates.
    static QStringList peakRows(const QDomElement &body)
    {
        QStringList rows = tableRows(body);
        for (QString &row : rows)
            row = row.section('|', 0, 0) + '|' + row.section('|', 2);
        return rows;
    }

    ZGraphicsLimitScene *scene() const { return document->findChild<ZGraphicsLimitScene *>(); }
};

TEST_F(LimitPage, ListsTheFirstAndTheLastSweepAsUnsafeAndTheMarkersAgree)
{
    // A sweep takes at least a millisecond to replay, so this outlasts the processor's delayed boundary change.
    QList<SweepLevels> sweeps = {sweepWith({{920, 20}})};
    while (sweeps.size() < 299)
        sweeps.append(sweepWith({{950, -20}}));
    sweeps.append(sweepWith({{980, 20}}));

    ASSERT_TRUE(
        load(R"(<trt><limitpage><limit src="%LIMIT%"><list peaks="5" unique-frequencies="1"/></limit></limitpage>
        <spectrumpage width="300"><markerpage><scaling unit="9" scale="1"/>
            <marker type="fix" frequency="980000000" reflimit="%LIMIT%"/>
            <marker type="fix" frequency="920000000" reflimit="%LIMIT%"/></markerpage></spectrumpage></trt>)",
             {{"LIMIT", "ICNIRP 2010 Population E-Field"}}));
    const QStringList rows = tableRows(process(sweeps));
    ASSERT_EQ(rows.size(), 5) << rows.join('\n').toStdString();

    // 0.1 W at an isotropic antenna is sqrt(376.73 * 0.1 * 4 pi) * megahertz / 300 V/m.
    // The limit is 1.375 * sqrt(megahertz). Each sweep ends a second after it began.
    // With one peak a sweep, the exposure of its sweep beside each row is that of the row.
    const QString unsafe =
        "%1|3/1/24 %2 PM UTC|%3 MHz|20.0 dBm|%4 V/m [limit-unsafe]|%5 V/m|%6 % [limit-unsafe]|%6 % [limit-unsafe]";
    EXPECT_EQ(rows.at(0), unsafe.arg("1", "12:05:00", "980", "71.1", "43.0", "165.1"));
    EXPECT_EQ(rows.at(1), unsafe.arg("2", "12:00:01", "920", "66.7", "41.7", "160.0"));
    EXPECT_EQ(rows.at(2).section('|', 2),
              "950 MHz|-20.0 dBm|689.0 mV/m [limit-safe]|42.4 V/m|1.6 % [limit-safe]|1.6 % [limit-safe]");

    for (const int peak : {0, 1}) {
        const auto number = [&](int row, int cell) {
            return rows.at(row).section('|', cell, cell).section(' ', 0, 0).toDouble();
        };
        EXPECT_NEAR(number(3 + peak, 5), number(peak, 4), 0.051);
        EXPECT_NEAR(number(3 + peak, 7), number(peak, 5), 0.051);
        EXPECT_TRUE(rows.at(3 + peak).endsWith("[limit-unsafe]"));
    }
}

TEST_F(LimitPage, WritesTheCellsOfAPeak)
{
    // The decibel limit rates by power: 10^((level - 5) / 10). -50 dBm at 920 MHz is 66.72 V/m / 10^3.5 (see above)
    // against 41.71 V/m.
    const struct
    {
        const char *limit;
        int megahertz;
        double dbm;
        const char *cells;
    } cases[] = {
        {"Decibels", 950, 5,
         "1|950 MHz|5.0 dBm|5.0 dBm [limit-unsafe]|5.0 dBm|100.0 % [limit-unsafe]|100.0 % [limit-unsafe]"},
        {"Decibels", 950, 0, "1|950 MHz|0.0 dBm|0.0 dBm [limit-safe]|5.0 dBm|31.6 % [limit-safe]|31.6 % [limit-safe]"},
        {"Decibels", 950, 4.99826,
         "1|950 MHz|5.0 dBm|5.0 dBm [limit-safe]|5.0 dBm|99.96 % [limit-safe]|99.96 % [limit-safe]"},
        {"Decibels", 950, 5.00001,
         "1|950 MHz|5.0 dBm|5.0 dBm [limit-unsafe]|5.0 dBm|100.0002 % [limit-unsafe]|100.0002 % [limit-unsafe]"},
        {"Watts", 950, 30,
         "1|950 MHz|30.0 dBm|1000.0 mW [limit-safe]|2000.0 mW|50.0 % [limit-safe]|50.0 % [limit-safe]"},
        {"ICNIRP 2010 Population E-Field", 920, -50,
         "1|920 MHz|-50.0 dBm|21.1 mV/m [limit-safe]|41.7 V/m|0.051 % [limit-safe]|0.051 % [limit-safe]"},
    };
    for (const auto &c : cases) {
        const QByteArray limit = QByteArray("<limit src='") + c.limit + "'><list peaks='1'/></limit>";
        const QList<SweepLevels> sweeps = {sweepWith({{c.megahertz, c.dbm}}), sweepWith({{930, -70}})};
        EXPECT_EQ(peakRows(processLimits(limit, sweeps)), QStringList(c.cells)) << c.dbm;
    }
}

// Two carriers at 71 % of a limit of the field reach it together: the table must not read as within the limit.
TEST_F(LimitPage, ShowsBesideEachCarrierTheExposureOfItsSweep)
{
    // Against the power limit "Decibels" of 5 dBm, two carriers of 3.6 dBm are 10^(-1.4 / 10) = 72.4 % each, and
    // 144.9 % together. Of equal carriers the higher frequency comes first.
    const QByteArray limit = "<limit src='Decibels'><list peaks='5'/><options peaks='2'/></limit>";
    const QStringList rows =
        peakRows(processLimits(limit, {sweepWith({{920, 3.6}, {970, 3.6}}), sweepWith({{950, 0}})}));
    EXPECT_EQ(rows,
              QStringList({"1|970 MHz|3.6 dBm|3.6 dBm [limit-safe]|5.0 dBm|72.4 % [limit-safe]|144.9 % "
                           "[limit-unsafe]",
                           "2|920 MHz|3.6 dBm|3.6 dBm [limit-safe]|5.0 dBm|72.4 % [limit-safe]|144.9 % "
                           "[limit-unsafe]",
                           "3|950 MHz|0.0 dBm|0.0 dBm [limit-safe]|5.0 dBm|31.6 % [limit-safe]|31.6 % [limit-safe]"}));
    EXPECT_THAT(processLimits(limit, {sweepWith({{920, 3.6}})}).text().toStdString(),
                testing::HasSubstr("Each row is a single carrier. Beside it stands the exposure of its sweep: its 2 "
                                   "strongest peaks together, as the Current bar sums them."));
}

// Below 10 MHz the guidelines add the ratios of fields as they are, for the stimulation of nerves: the page says where
// a sweep's peaks there come to more so than its bars, which add their powers, show.
TEST_F(LimitPage, SaysWhereFieldsBelowTenMegahertzAddUpToMoreThanItsBars)
{
    ASSERT_TRUE(ZDataManager::instance()->addLimitFile(writeFile("field.xml", R"(<data>
        <limit name="Field" begin="1000000" end="30000000" measureunit="9">
            <section beginFrequency="1000000" endFrequency="30000000" beginValue="20" endValue="20"/></limit>
        </data>)")));
    // The sweep of sweepWith() with its frequencies divided by \a divisor: 9 to 10 MHz for 100, 18 to 20 MHz for 50.
    const auto processAt = [this](const QByteArray &limit, const SweepLevels &sweep, int divisor) {
        EXPECT_TRUE(load("<trt><limitpage>" + limit + "</limitpage></trt>"));
        QString text = QString::fromUtf8(recordingText({sweep}));
        for (const char *name : {"StartFrequency", "StopFrequency", "CenterFrequency", "SpanFrequency"}) {
            const QRegularExpression variable(QString("(name=\"%1\">)([0-9]+)<").arg(name));
            const QRegularExpressionMatch match = variable.match(text);
            text.replace(match.capturedStart(2), match.capturedLength(2),
                         QString::number(match.captured(2).toDouble() / divisor));
        }
        for (QRegularExpressionMatch hertz; (hertz = QRegularExpression("\\b([0-9]{9,10}); ").match(text)).hasMatch();)
            text.replace(hertz.capturedStart(1), hertz.capturedLength(1) + 1,
                         QString::number(hertz.captured(1).toLongLong() / divisor) + ';');
        QByteArray bytes = text.toUtf8();
        auto next = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&bytes), nullptr);
        EXPECT_TRUE(document->processData(next.get()));
        processor = std::move(next);
        EXPECT_EQ(awaitFinish(), 1);
        return render();
    };
    const auto notes = [](const QDomElement &body) {
        QStringList texts;
        for (const QDomElement &p : ZTrtObject::findElements(body, "p")) {
            if (p.attribute("class") == "limit-stimulation-note")
                texts.append(p.text());
        }
        return texts;
    };
    const QByteArray limit = "<limit src='Field'><list peaks='5'/><options peaks='2'/></limit>";
    const SweepLevels twoCarriers = sweepWith({{910, 30}, {950, 25}});

    // At 9.1 and 9.5 MHz: their Limit Ratios added are the note's first figure, and the Sweep Ratio beside them, which
    // adds their powers, its second.
    const QDomElement body = processAt(limit, twoCarriers, 100);
    const QStringList rows = peakRows(body);
    ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
    const auto percent = [&](int row, int cell) {
        return rows.at(row).section('|', cell, cell).section(' ', 0, 0).toDouble();
    };
    const QStringList said = notes(body);
    ASSERT_EQ(said.size(), 1);
    const QRegularExpression sentence(
        "^At or below 10 MHz the guidelines add the ratios of fields as they are, for the stimulation of nerves, where "
        "the bars add them in their powers: so added, the 2 peaks at or below 10 MHz of the sweep that ended at .+ UTC "
        "reach ([0-9.]+) % of the limit, where its Current is ([0-9.]+) %\\.$");
    const QRegularExpressionMatch match = sentence.match(said.first());
    ASSERT_TRUE(match.hasMatch()) << said.first().toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), percent(0, 5) + percent(1, 5), 0.11);
    EXPECT_DOUBLE_EQ(match.captured(2).toDouble(), percent(0, 6));
    EXPECT_NEAR(match.captured(2).toDouble(), std::hypot(percent(0, 5), percent(1, 5)), 0.11);

    // Nothing to say of the same carriers above 10 MHz, of one peak a sweep, or of a single carrier.
    EXPECT_EQ(notes(processAt(limit, twoCarriers, 50)), QStringList());
    EXPECT_EQ(notes(processAt("<limit src='Field'><list peaks='5'/></limit>", twoCarriers, 100)), QStringList());
    EXPECT_EQ(notes(processAt(limit, sweepWith({{910, 30}}), 100)), QStringList());
}

TEST_F(LimitPage, WritesItsNumbersAndTimesInTheUsersLocale)
{
    // Without group separators, which German writes as English writes the decimal point.
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray limits = "<limit src='Watts'><list peaks='1'/></limit>"
                              "<limit src='ICNIRP 2010 Population E-Field'><list peaks='2'/></limit>";
    const QString watt = "|950 MHz|30,0 dBm|";
    // -70 dBm at 930 MHz is 67.45 V/m / 10^4.5 (see above).
    EXPECT_EQ(tableRows(processLimits(limits, {sweepWith({{950, 30}}), sweepWith({{930, -70}})})),
              QStringList({"1|01.03.24 12:00:01 UTC" + watt
                               + "1000,0 mW [limit-safe]|2000,0 mW|50,0 % [limit-safe]|50,0 % "
                                 "[limit-safe]",
                           "1|01.03.24 12:00:01 UTC" + watt
                               + "217,9 V/m [limit-unsafe]|42,4 V/m|514,1 % [limit-unsafe]|514,1 % "
                                 "[limit-unsafe]",
                           "2|01.03.24 12:00:02 UTC|930 MHz|-70,0 dBm|2133,0 μV/m [limit-safe]|41,9 V/m|0,0051 % "
                           "[limit-safe]|0,0051 % [limit-safe]"}));
}

// A report read in another zone than the recording's shows the same instants, on the clocks where it was made.
TEST_F(LimitPage, ShowsItsTimesOnTheClocksOfTheRecordingWithTheirZone)
{
    const QByteArray limit = "<limit src='Watts'><list peaks='1'/></limit>";
    const struct
    {
        const char *recordingZone;
        const char *readingZone;
        const char *date;
    } cases[] = {
        // Noon of 1 March in Berlin is 11:00 UTC.
        {"Europe/Berlin", "UTC", "3/1/24 12:00:01 PM UTC+01:00"},
        {"Europe/Berlin", "Asia/Tokyo", "3/1/24 12:00:01 PM UTC+01:00"},
        // A recording that names no zone was made on the clocks of the computer that reads it.
        {"", "Asia/Tokyo", "3/1/24 12:00:01 PM UTC+09:00"},
        {"", "UTC", "3/1/24 12:00:01 PM UTC"},
    };
    for (const auto &c : cases) {
        const ScopedTimeZone reading(c.readingZone);
        timeZone = c.recordingZone;
        const QStringList rows = tableRows(processLimits(limit, {sweepWith({{950, 30}})}));
        ASSERT_EQ(rows.size(), 1) << c.readingZone;
        EXPECT_EQ(rows.at(0).section('|', 1, 1), c.date) << c.recordingZone << " read in " << c.readingZone;
    }
}

TEST_F(LimitPage, GivesEachLimitACaptionAPictureAndPerhapsATable)
{
    const QDomElement body = processLimits(R"(
        <limit src="Watts"><list peaks="3"/><check enabled="0"/><group><check type="TimeMax" enabled="no"/></group></limit>
        <group><limit src="Decibels" width="800" height="9px"/></group>
        <limit src="R&amp;D" width="99999" height="300"><list peaks="3"/></limit>)");

    QStringList parts;
    const QDomElement content = ZTrtObject::findElements(body, "h2").value(0).parentNode().toElement();
    for (QDomElement part = content.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
        const QSize size = images.value(part.attribute("src")).size();
        parts.append(part.tagName() == "img"  ? QString("%1x%2").arg(size.width()).arg(size.height())
                     : part.tagName() == "h2" ? part.text()
                                              : part.tagName());
    }
    // A limit that is not known is told, and its page says that it rated nothing; a height of "9px" is told as well,
    // and so is a width above the largest picture. Each known limit's averages cover the one second of the recording.
    EXPECT_EQ(parts, QStringList({"Watts", "1000x178", "p", "p", "table", "Decibels", "800x250", "p", "p", "R&D", "p",
                                  "8192x300", "p"}));
    EXPECT_EQ(images.size(), 3);
    EXPECT_EQ(errors,
              QStringList("The limit \"R&D\" that the template names is not known, so no exposure is rated "
                          "against it. The limits known here: ICNIRP 2010 Population E-Field; Decibels; Watts."));
}

// Bars of less than a line lay their texts over each other, and the axes leave out what does not fit: a picture of 120
// pixels showed three of the five bars' values, without the Average.
TEST_F(LimitPage, GrowsAPictureTooLowForItsBarsAndSaysSo)
{
    // Left of the graph stand the values alone.
    constexpr int ValueColumnWidth = 60;
    constexpr int InkGray = 200;
    const std::tuple<QByteArray, bool, int> cases[] = {
        {R"(<limit src="Watts" height="120"/>)", true, 5},
        // Too low for a graph to measure the bars by at all.
        {R"(<limit src="Watts" height="1"/>)", true, 5},
        {R"(<limit src="Watts" height="10"><check type="timeavg" enabled="no"/><check type="timemax" enabled="no"/>
            <check type="absavg" enabled="no"/><check type="absmax" enabled="no"/></limit>)",
         true, 1},
        {R"(<limit src="Watts" height="400"/>)", false, 5},
        {R"(<limit src="Watts"/>)", false, 5},
    };
    for (const auto &[limit, grows, bars] : cases) {
        SCOPED_TRACE(limit.constData());
        const QDomElement body = processLimits(limit);
        const QSize size = images.first().size();
        // Each bar shown has its value beside it, left of the graph: one run of rows with ink each.
        int values = 0;
        bool inked = false;
        for (int y = 0; y < size.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < ValueColumnWidth && !ink; ++x)
                ink = qGray(images.first().pixel(x, y)) < InkGray;
            values += int(ink && !inked);
            inked = ink;
        }
        EXPECT_EQ(values, bars);

        const QStringList grown = pageNotices(body).filter("leaves its bars less than a line each");
        ASSERT_EQ(grown.size(), int(grows));
        if (grows) {
            EXPECT_TRUE(grown.first().endsWith(QString("the picture takes %1 in its place.").arg(size.height())))
                << grown.first().toStdString();
        }
    }
}

// The values left of the bars keep their width, so a width that lost a digit (64 for 640) left the bars without any
// length, and the picture looked like one of fields too weak to show; the page said nothing.
TEST_F(LimitPage, SaysWhereItsWidthLeavesTheBarsNoRoom)
{
    const QString narrow = "The width %1 of the limit leaves its bars no room beside their labels: the picture shows "
                           "none of them.";
    const std::pair<QByteArray, QStringList> cases[] = {
        {R"(<limit src="Watts" width="64"/>)", {narrow.arg(64)}},
        {R"(<limit src="Watts" width="1"/>)", {narrow.arg(1)}},
        {R"(<limit src="Watts" width="300"/>)", {}},
        {R"(<limit src="Watts"/>)", {}},
    };
    for (const auto &[limit, notices] : cases) {
        SCOPED_TRACE(limit.constData());
        EXPECT_EQ(pageNotices(processLimits(limit)).filter("no room"), notices);
    }
}

TEST_F(LimitPage, SaysWhereEveryBarOfALimitIsSwitchedOff)
{
    const QString off = "Every bar of this limit is switched off in its template: the picture shows none.";
    const QByteArray allOff = R"(<check type="end" enabled="no"/><check type="timeavg" enabled="no"/>
        <check type="timemax" enabled="no"/><check type="absavg" enabled="no"/><check type="absmax" enabled="no"/>)";
    const std::pair<QByteArray, QStringList> cases[] = {
        {R"(<limit src="Watts">)" + allOff + "</limit>", {off}},
        // The table of peaks stays.
        {R"(<limit src="Watts"><list peaks="1"/>)" + allOff + "</limit>", {off}},
        {R"(<limit src="Watts">)" + allOff + R"(<check type="absmax" enabled="yes"/></limit>)", {}},
        {R"(<limit src="Watts"><check type="end" enabled="no"/></limit>)", {}},
    };
    for (const auto &[limit, notices] : cases) {
        const QDomElement body = processLimits(limit);
        EXPECT_EQ(pageNotices(body), notices) << limit.constData();
    }
}

// A slip in the template is taken for something else, and the reader learns below the picture what was taken.
TEST_F(LimitPage, SaysWhatOfItsTemplateItTookForAnother)
{
    const struct
    {
        const char *limit;
        QStringList notices;
        int rows;
    } cases[] = {
        {R"(<list peaks="five"/>)", {"The number of rows \"five\" is no number: the page has no table of peaks."}, 0},
        // So, without a word, did an emptied one.
        {R"(<list peaks="" unique-frequencies="yes"/>)",
         {"The number of rows \"\" is no number: the page has no table of peaks."},
         0},
        {R"(<list peaks="3" unique-frequencies="ja"/>)",
         {"The unique frequencies \"ja\" are neither yes nor no: a frequency may have more than one row."},
         2},
        {R"(<list peaks="3"/><options peaks="all"/>)",
         {"The peaks of a sweep \"all\" are no number: the Current bar rates the strongest peak of each sweep."},
         2},
        // A sign too many left the page without a table, and a full scale with a slip ended the picture at 100 %,
        // without a word.
        {R"(<list peaks="-3"/><options peaks="-2"/><scaling dynamic="aut"/>)",
         {"The number of rows \"-3\" is below 0: the page has no table of peaks.",
          "The peaks of a sweep \"-2\" are fewer than 1: the Current bar rates the strongest peak of each sweep.",
          "The full scale \"aut\" is neither a number nor auto: the picture goes up to 100 %."},
         0},
        {R"(<list peaks="Default"/><options peaks="default"/><scaling dynamic="Auto"/>)", {}, 0},
        {R"(<options peaks="5000"/>)",
         {"The peaks of a sweep \"5000\" are more than 1000: the Current bar rates the strongest 1000 of each sweep."},
         0},
        {R"(<options peaks="1000"/>)", {}, 0},
        {R"(<list peaks="0"/><options peaks="1"/><scaling dynamic="-5"/>)", {}, 0},
        {R"(<options timeframe="6 min"/>)",
         {"The time frame \"6 min\" is no number: the average and the maximum cover 360 seconds."},
         0},
        // A sign too many rated the average and the maximum of no time, under bars that named 0 seconds.
        {R"(<options timeframe="-360"/>)",
         {"The time frame \"-360\" is below 0: the average and the maximum cover 0 seconds."},
         0},
        {R"(<options timeframe="0"/>)", {}, 0},
        // A capital drew the bars on a linear scale, where a weak field's are too short to read.
        {R"(<scaling mode="Log10"/>)",
         {"The mode \"Log10\" of the scaling is none that is known here: the scale is linear."},
         0},
        {R"(<scaling mode="log"/>)", {}, 0},
        // A flag with a slip hid the bar without a word.
        {R"(<check type="timeavg" enabled="nein"/><check type="TimeMax" enabled="Off"/>)",
         {"The bar \"timeavg\" has enabled \"nein\", which is neither yes nor no: it is hidden."},
         0},
        // So did one emptied, where the flag's absence shows the bar, and an emptied unique frequencies.
        {R"(<list peaks="3" unique-frequencies=""/><check type="end" enabled=""/>)",
         {"The bar \"end\" has enabled \"\", which is neither yes nor no: it is hidden.",
          "The unique frequencies \"\" are neither yes nor no: a frequency may have more than one row."},
         2},
        {R"(<scaling mode="Linear"/>)", {}, 0},
        {R"(<check type="timemx" enabled="no"/><check type="absmx"/>)",
         {"The bar \"timemx\" is not known: the Current bar is hidden in its place.",
          "The bar \"absmx\" is not known: the Current bar is shown in its place."},
         0},
        // Emptied, the type hid the Current bar, where another was meant to be hidden.
        {R"(<check type="" enabled="no"/>)", {"The bar \"\" is not known: the Current bar is hidden in its place."}, 0},
        // What is read as written says nothing; nor does a token, which is told as such where it names nothing.
        {R"(<list peaks="2" unique-frequencies="Off"/><options peaks="2" timeframe="60"/><check type="TimeMax" enabled="no"/>)",
         {},
         2},
        // A number with a fraction, "2.5" rows for 25, is cut to its whole part: the reader learns what was taken.
        {R"(<list peaks="2.5"/><options peaks="1.5" timeframe="30.5"/>)",
         {"The peaks \"2.5\" of the list is no whole number: 2 is taken in its place.",
          "The timeframe \"30.5\" of the options is no whole number: 30 is taken in its place.",
          "The peaks \"1.5\" of the options is no whole number: 1 is taken in its place."},
         2},
        {R"(<list peaks="-0.5"/><options peaks="1000.5"/>)",
         {"The number of rows \"-0.5\" is below 0: the page has no table of peaks.",
          "The peaks of a sweep \"1000.5\" are more than 1000: the Current bar rates the strongest 1000 of each "
          "sweep."},
         0},
        {R"(<list peaks="%LOST%" unique-frequencies="%LOST%"/><check type="%LOST%"/>)", {}, 0},
        // An element whose name is a slip is left out, and told.
        {R"(<lsit peaks="3"/><chekc type="max"/><notes/>)",
         {"The element lsit is not known here, and the report leaves it out; the nearest that is known is list.",
          "The element chekc is not known here, and the report leaves it out; the nearest that is known is check."},
         0},
        // So is an attribute whose name is a slip: a "peak" would leave the page without a table of peaks.
        {R"(<list peak="3"/><options timefrme="60"/><check Type="max"/>)",
         {"The attribute peak of the list is not known here: what it was meant to set takes its default. The nearest "
          "that is known is peaks.",
          "The attribute timefrme of the options is not known here: what it was meant to set takes its default. The "
          "nearest that is known is timeframe.",
          "The attribute Type of the check is not known here: what it was meant to set takes its default. The nearest "
          "that is known is type."},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        const QDomElement body = processLimits(QByteArray("<limit src='Watts'>") + c.limit + "</limit>",
                                               {sweepWith({{930, 30}, {950, 31}}), sweepWith({{930, 32}})});
        EXPECT_EQ(pageNotices(body), c.notices);
        EXPECT_EQ(tableRows(body).size(), c.rows);
    }
    EXPECT_EQ(errors, QStringList());

    // A limit that names none rated nothing, without a word.
    for (const char *limit :
         {"<limit src=''><list peaks='3'/></limit>", "<limit><check type='TimeMax' enabled='no'/></limit>"}) {
        SCOPED_TRACE(limit);
        const QDomElement body = processLimits(limit);
        EXPECT_EQ(pageNotices(body),
                  QStringList("This limit names none in its src: no exposure was rated against it."));
        EXPECT_EQ(tableRows(body).size(), 0);
    }

    // A picture's size that is no number of pixels took the default size without a word.
    EXPECT_EQ(pageNotices(processLimits("<limit src='Watts' width='-800' height='25O'/>")),
              QStringList({"The width \"-800\" of the limit is no number of pixels: the picture takes its default in "
                           "its place.",
                           "The height \"25O\" of the limit is no number of pixels: the picture takes its default in "
                           "its place."}));
    EXPECT_EQ(pageNotices(processLimits("<limit src='Watts' width='800' height='0'/>")), QStringList());
    EXPECT_EQ(pageNotices(processLimits("<limit src='Watts' width='8193' height='8192'/>")),
              QStringList("The width \"8193\" of the limit is above 8192: the picture takes 8192 in its place."));

    // So is a limit of the page.
    EXPECT_EQ(pageNotices(processLimits("<limt src='Watts'/><limit src='Watts'/>")),
              QStringList("The element limt is not known here, and the report leaves it out; the nearest that is "
                          "known is limit."));
    // And a list or a check of a limit written beside it, in the page, where it would be left out without a word.
    EXPECT_EQ(pageNotices(processLimits("<list peaks='3'/><limit src='Watts'/><check type='absmax'/>")),
              QStringList({"The element list belongs in a limit, and the report leaves it out here.",
                           "The element check belongs in a limit, and the report leaves it out here."}));
}

TEST_F(LimitPage, ForgetsThePeaksOfTheRecordingBefore)
{
    const QByteArray limit = "<limit src='Watts'><list peaks='5'/><scaling dynamic='auto'/></limit>";
    processLimits(limit, {sweepWith({{950, 30}})});
    const QImage fresh = images.first();
    const QRect bars = colorBounds(fresh, QColor(0, 130, 0), QRect(), 70);
    EXPECT_GT(bars.width(), 400);

    processLimits(limit, {sweepWith({{930, 40}})});
    EXPECT_GE(scene()->scale(), 500);

    EXPECT_EQ(
        peakRows(process({sweepWith({{950, 30}})})),
        QStringList("1|950 MHz|30.0 dBm|1000.0 mW [limit-safe]|2000.0 mW|50.0 % [limit-safe]|50.0 % [limit-safe]"));
    EXPECT_EQ(images.first(), fresh);
}

TEST_F(LimitPage, RatesTheSweepsOfEveryGroupWhereTheirPointsChange)
{
    // An older recorder went on after a change of the settings: eleven points, then twenty-one in the same range.
    SweepLevels finer(21, -90.0);
    finer[10] = 20; // 950 MHz.
    const QByteArray limit = "<limit src='Watts'><list peaks='5'/></limit>";
    EXPECT_EQ(
        peakRows(processLimits(limit, {sweepWith({{950, 30}}), finer, finer})),
        QStringList({"1|950 MHz|30.0 dBm|1000.0 mW [limit-safe]|2000.0 mW|50.0 % [limit-safe]|50.0 % [limit-safe]",
                     "2|950 MHz|20.0 dBm|100.0 mW [limit-safe]|2000.0 mW|5.0 % [limit-safe]|5.0 % [limit-safe]",
                     "3|950 MHz|20.0 dBm|100.0 mW [limit-safe]|2000.0 mW|5.0 % [limit-safe]|5.0 % [limit-safe]"}));
}

// A digit lost from a limit's end leaves a carrier of the recording outside its range, where the bars do not rate it;
// the page says where the sweeps held levels that the limit could not rate, also of a sweep without one there.
TEST_F(LimitPage, SaysWhereTheSweepsHoldLevelsOutsideTheRangeOfTheLimit)
{
    ASSERT_TRUE(ZDataManager::instance()->addLimitFile(writeFile("narrow.xml", R"(<data>
        <limit name="Narrow" begin="920000000" end="940000000" measureunit="0">
            <section beginFrequency="920000000" endFrequency="940000000" beginValue="5" endValue="5"/></limit>
        </data>)")));
    SweepLevels below = sweepWith({{930, -20}});
    for (int i = 3; i < below.size(); ++i)
        below[i] = std::numeric_limits<double>::quiet_NaN();
    const QDomElement body =
        processLimits("<limit src='Narrow'><list peaks='5'/></limit>", {sweepWith({{930, -20}, {960, 0}}), below});
    const QString dash = QChar(0x2013);
    EXPECT_EQ(pageNotices(body).first(), "The sweeps hold levels at 900" + dash + "910 MHz and 950" + dash
                                             + "1000 MHz, outside the range of the limit, 920" + dash
                                             + "940 MHz: they are not rated against it.");
    // The carrier at 960 MHz, the strongest, is none of the peaks.
    const QStringList rows = peakRows(body);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().startsWith("1|930 MHz|")) << rows.first().toStdString();
    EXPECT_TRUE(rows.filter("960 MHz").isEmpty()) << rows.join('\n').toStdString();

    // Sweeps within the range are rated without a word.
    EXPECT_EQ(pageNotices(processLimits("<limit src='Watts'><list peaks='5'/></limit>")), QStringList());

    // Levels of a magnetic sensor have no value in V/m: the picture's "Wrong Measurement Unit" has a line beside it.
    ASSERT_TRUE(load("<trt><limitpage><limit src='ICNIRP 2010 Population E-Field'/></limitpage></trt>"));
    QByteArray recording = recordingText({sweepWith({{950, -30}})});
    recording.replace("unit='0'>", "unit='15'>");
    auto inTesla = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&recording), nullptr);
    ASSERT_TRUE(document->processData(inTesla.get()));
    processor = std::move(inTesla);
    awaitFinish();
    EXPECT_EQ(pageNotices(render()),
              QStringList("Levels recorded in T do not convert into V/m, the unit of the limit: they are not rated "
                          "against it."));
}

// A "nan" at the carrier of one sweep left that sweep rated by its noise, and the average over the time frame lower
// than the field was, where the page said nothing of it.
TEST_F(LimitPage, SaysWhereTheSweepsRatedHoldPointsWithoutALevelInTheRangeOfTheLimit)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    const SweepLevels carrier = sweepWith({{950, 30}});
    const SweepLevels lost = sweepWith({{950, none}});
    const SweepLevels allLost(11, none);
    const QString told = "Points without a level lie in the range of the limit in %1 of the %2 sweeps rated, at %3: "
                         "each such sweep is rated by its other points, so that its Current and the averages over it "
                         "take in nothing of a field there.";
    const struct
    {
        const char *name;
        QList<SweepLevels> sweeps;
        QString notice;
    } cases[] = {
        {"the carrier of one sweep", {carrier, lost, carrier}, told.arg("1", "3", "950 MHz")},
        {"two points",
         {carrier, sweepWith({{900, none}, {950, 30}, {1000, none}})},
         told.arg("1", "2", "900 and 1000 MHz")},
        // One without a level anywhere is not rated at all.
        {"a sweep without a level", {carrier, allLost, carrier}, ""},
        {"none", {carrier, carrier}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QDomElement body = processLimits("<limit src='Watts'><list peaks='5'/></limit>", c.sweeps);
        EXPECT_EQ(pageNotices(body).filter("without a level"),
                  c.notice.isEmpty() ? QStringList() : QStringList(c.notice));
    }
}

// The logarithmic scale begins at 1 %, and the exposures of weak fields left the picture without a bar, on an axis from
// 1 to 1 %, and without a word. -30 dBm at 950 MHz are 217.9 mV/m, 0.514 % of the limit there; 0 dBm 16.3 %. The
// sweeps stop a second apart.
TEST_F(LimitPage, SaysWhereItsLogarithmicScaleLeavesBarsWithoutALength)
{
    const QString every = "On the logarithmic scale a bar of 1 % or less has no length, and every bar shown lies "
                          "there, up to 0.514 %: the picture shows none of them, where a linear scale would.";
    const SweepLevels weak = sweepWith({{950, -30}});
    const SweepLevels strong = sweepWith({{950, 0}});
    const struct
    {
        QByteArray limit;
        QList<SweepLevels> sweeps;
        QStringList notices;
    } cases[] = {
        {"<scaling mode='log10'/>", {weak}, {every}},
        {"<scaling mode='linear'/>", {weak}, {}},
        {"<scaling mode='log10'/>",
         {strong, weak},
         {"On the logarithmic scale a bar of 1 % or less has no length: one of the 5 bars shown lies there, at "
          "0.514 %, and the picture shows no bar for it."}},
        {"<scaling mode='log10'/>", {weak, strong}, {}},
        {"<scaling mode='log10'/><options timeframe='1'/>",
         {strong, weak, weak},
         {"On the logarithmic scale a bar of 1 % or less has no length: 3 of the 5 bars shown lie there, up to "
          "0.514 %, and the picture shows no bar for them."}},
        {"<scaling mode='log10'/><options timeframe='1'/><check type='timeavg' enabled='no'/>"
         "<check type='timemax' enabled='no'/>",
         {strong, weak, weak},
         {"On the logarithmic scale a bar of 1 % or less has no length: one of the 3 bars shown lies there, at "
          "0.514 %, and the picture shows no bar for it."}},
    };
    for (const auto &c : cases) {
        const QDomElement body =
            processLimits("<limit src='ICNIRP 2010 Population E-Field'>" + c.limit + "</limit>", c.sweeps);
        EXPECT_EQ(pageNotices(body).filter("logarithmic"), c.notices) << c.limit.constData();
    }
}

// The bars' labels name the time frame, six minutes by default, where a short recording, its first seconds, or the
// sweeps after a pause, as a trigger makes, give an average of fewer seconds; the page says so below the picture. The
// sweeps stop a second apart, and those after a pause 20 seconds later.
TEST_F(LimitPage, SaysWhereItsAveragesCoverLessThanTheirTimeFrame)
{
    const SweepLevels weak = sweepWith({{950, -30}});
    const SweepLevels strong = sweepWith({{950, 0}});
    const QString averageOfOne = "The maximum average was reached 1 second after the first sweep rated, before a time "
                                 "frame of 2 seconds had been measured: it averages no more than 1 second.";
    const struct
    {
        QByteArray options;
        QList<SweepLevels> sweeps;
        QStringList notes;
        int pausedFrom = -1; ///< The first sweep after the pause.
    } cases[] = {
        {"",
         {weak, strong, weak},
         {"The sweeps rated span 2 seconds, less than the time frame of 360 seconds: the averages cover no more than 2 "
          "seconds."}},
        {"<options timeframe='2'/>",
         {weak, weak},
         {"The sweeps rated span 1 second, less than the time frame of 2 seconds: the averages cover no more than 1 "
          "second."}},
        {"<options timeframe='9'/>",
         {weak},
         {"The sweeps rated lie within one second, less than the time frame of 9 seconds: the averages are those of "
          "that second alone."}},
        {"<options timeframe='1'/>",
         {strong, weak, weak},
         {"The maximum average is that of the sweeps of the first second rated, before a time frame of 1 second had "
          "been measured."}},
        {"<options timeframe='2'/>", {weak, strong, weak}, {averageOfOne}},
        {"<options timeframe='10'/>",
         {weak, weak, weak, strong, weak},
         {"The last sweeps rated follow a pause longer than the time frame of 10 seconds, and span 1 second: the "
          "average covers no more than 1 second.",
          "The maximum average is that of the sweeps of one second after a pause longer than the time frame of 10 "
          "seconds."},
         3},
        {"<options timeframe='2'/>",
         {weak, strong, weak, weak},
         {"The last sweeps rated follow a pause longer than the time frame of 2 seconds, and lie within one second: "
          "the average is that of that second alone.",
          averageOfOne},
         3},
        {"<options timeframe='2'/><check type='absavg' enabled='no'/>",
         {weak, strong, weak, weak},
         {"The last sweeps rated follow a pause longer than the time frame of 2 seconds, and lie within one second: "
          "the average is that of that second alone."},
         3},
        {"<options timeframe='2'/><check type='timeavg' enabled='no'/>", {weak, strong, weak}, {averageOfOne}},
        // The highest average reached over a whole time frame, a pause shorter than it, and bars that show no
        // average, need no word.
        {"<options timeframe='1'/>", {weak, weak, strong}, {}},
        {"<options timeframe='22'/>", {weak, weak, weak, strong}, {}, 2},
        {"<options timeframe='0'/>", {strong, weak}, {}},
        {"<check type='timeavg' enabled='no'/><check type='absavg' enabled='no'/>", {weak, strong}, {}},
        {"<options timeframe='2'/><check type='absavg' enabled='no'/>", {weak, strong, weak}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.toStdString() + " paused before " + std::to_string(c.pausedFrom));
        ASSERT_TRUE(load("<trt><limitpage><limit src='Watts'>" + c.options + "</limit></limitpage></trt>"));
        QByteArray recording = recordingText(c.sweeps);
        if (c.pausedFrom >= 0) {
            // The times from that sweep's on, the recording's stop among them, each move on by the pause.
            qsizetype from = 0;
            for (int sweep = 0; sweep <= c.pausedFrom; ++sweep)
                from = recording.indexOf("<Sweep>", from + 1);
            QByteArray later = recording.mid(from);
            for (int second = int(c.sweeps.size()); second >= c.pausedFrom; --second) {
                const QDateTime time = QDateTime(QDate(2024, 3, 1), QTime(12, 0)).addSecs(second);
                later.replace(time.toString(Qt::ISODate).toUtf8(), time.addSecs(20).toString(Qt::ISODate).toUtf8());
            }
            recording = recording.left(from) + later;
        }
        auto replay = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&recording), nullptr);
        ASSERT_TRUE(document->processData(replay.get()));
        processor = std::move(replay);
        ASSERT_EQ(awaitFinish(), c.sweeps.size());
        const QDomElement body = render();

        QStringList notes;
        for (const QDomElement &p : ZTrtObject::findElements(body, "p")) {
            if (p.attribute("class") == "limit-average-note")
                notes.append(p.text());
        }
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(pageNotices(body), QStringList());
    }
}

// A level whose field strength is beyond any number, as a sign and a point lost from it in a file leave it, is listed
// above the limit, and the marker on it shows it so, where the carrier was left out of both without a word.
TEST_F(LimitPage, RatesALevelBeyondAnyNumberAboveTheLimit)
{
    ASSERT_TRUE(load(R"(<trt><limitpage><limit src="ICNIRP 2010 Population E-Field"><list peaks="5"/></limit>
        </limitpage><spectrumpage width="300"><markerpage><scaling unit="9" scale="1"/>
            <marker reflimit="ICNIRP 2010 Population E-Field"/></markerpage></spectrumpage></trt>)"));
    const QStringList rows = peakRows(process({sweepWith({{920, -20}, {950, 938269}}), sweepWith({{920, -20}})}));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().section('|', 1),
              "950 MHz|938269.0 dBm|inf V/m [limit-unsafe]|42.4 V/m|inf % [limit-unsafe]|inf % [limit-unsafe]");
    const QStringList markers = rows.filter("|max|");
    ASSERT_EQ(markers.size(), 1) << rows.join('\n').toStdString();
    EXPECT_THAT(markers.first().toStdString(),
                testing::EndsWith("950.000 MHz|inf V/m|ICNIRP 2010 Population E-Field|42.380 V/m|-inf V/m "
                                  "[limit-unsafe]"));
}

TEST_F(LimitPage, SavesWhatItHasUnderstood)
{
    const std::pair<const char *, const char *> cases[] = {
        {"<limitpage><limit src='X'/><limit width='5'/></limitpage>",
         R"(<limitpage><limit src="X"><list peaks="0" unique-frequencies="0"/><scaling dynamic="100" mode="linear"/>
              <options timeframe="360" peaks="1"/></limit></limitpage>)"},
        {R"(<limitpage><limit width="800" height="auto"><check type="peak"/><check type="AbsAvg" enabled=""/>
              <options timeframe="-4" peaks="1e9"/><scaling dynamic="Auto" mode="logarithmic"/>
              <list peaks="2.9" unique-frequencies="yes"/></limit></limitpage>)",
         R"(<limitpage><limit width="800"><list peaks="2" unique-frequencies="1"/><scaling dynamic="auto" mode="log10"/>
              <options timeframe="0" peaks="1000"/><check type="end" enabled="1"/><check type="absavg" enabled="0"/>
            </limit></limitpage>)"},
        // In the saved form already: tokens, and a limit inside free markup.
        {R"(<limitpage><pretext><limit src="X"/></pretext><limit src="%AA%" width="%BB%">
              <list peaks="%CC%" unique-frequencies="0"/><scaling dynamic="%DD%" mode="linear"/>
              <options timeframe="%EE%" peaks="1"/><check type="%FF%" enabled="1"/></limit></limitpage>)",
         nullptr},
    };
    for (const auto &[page, expected] : cases)
        EXPECT_EQ(resaved(page), canonical(expected ? expected : page));
}

TEST_F(LimitPage, ReproducesALiveView)
{
    ZGraphicsLimitScene view;
    view.setName("Live");
    const auto generated = [&] { return ZTrtDocument::createTemplateFromSceneSetup({&view}); };
    EXPECT_EQ(canonical(generated().documentElement().lastChild()),
              "<limitpage><title>Live</title><limit/></limitpage>");

    view.setLimitByName("Watts");
    view.setScale(0.1);
    view.setEnableLogarithmicScaling(true);
    view.setTimeFrame(60);
    view.setPeakCount(3);
    view.setEnableCurrent(false);
    view.setEnableMaximumAverage(false);
    const QDomDocument described = generated();
    EXPECT_EQ(canonical(described.documentElement().lastChild()), canonical(R"(<limitpage><title>Live</title>
        <limit src="Watts"><check type="absavg" enabled="0"/><check type="absmax" enabled="1"/>
          <check type="end" enabled="0"/><check type="timeavg" enabled="1"/><check type="timemax" enabled="1"/>
          <scaling mode="log10" dynamic="0.1"/><options timeframe="60" peaks="3"/>
          <list peaks="10" unique-frequencies="1"/></limit></limitpage>)"));

    ASSERT_TRUE(load(described.toByteArray()));
    EXPECT_EQ(tableRows(process({sweepWith({{930, 0}, {970, 10}})})).filter("MHz").size(), 2);
    EXPECT_EQ(scene()->scale(), 0.1);
    EXPECT_EQ(scene()->timeFrame(), 60);
    EXPECT_TRUE(scene()->isLogarithmicScalingEnabled());
    EXPECT_FALSE(scene()->isEnabledCurrent());
    EXPECT_FALSE(scene()->isEnabledMaximumAverage());
    EXPECT_EQ(scene()->enabledBars(), 3);
}

} // namespace
