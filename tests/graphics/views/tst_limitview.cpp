#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/limits/zlimituserdefined.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/views/limits/zgraphicslimitwidget.h"
#include "graphics/views/limits/zlimitcommands.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/textrecorder.h"

#include <QGraphicsView>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTimeZone>
#include <QUndoStack>

#include <gmock/gmock.h>

#include <functional>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using Bar = ZExposureEvaluation;

namespace {

const QString OutOfRange = "Current Data not within defined Limit frequencies";
const QString NoLimit = "No limit chosen: choose one in the Limits panel";

ZFrequency mhz(int megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

QByteArray limitsFile(const QByteArray &name, int voltsPerMetre)
{
    return QString(R"(<data><limit name="%1" description="indoors" begin="1" end="6000000000" measureunit="9">
                      <section beginFrequency="1" endFrequency="6000000000" beginValue="%2" endValue="%2"/>
                      </limit></data>)")
        .arg(QString(name), QString::number(voltsPerMetre))
        .toUtf8();
}

/// An analyser that sweeps from 800 to 1000 MHz, rated against the ICNIRP field strengths for the public.
///
/// At 900 MHz these are 41.25 V/m, and 0 dBm from an isotropic antenna are 6.5274 V/m: 15.824 %.
class LimitView : public testing::Test
{
protected:
    LimitView()
    {
        device.setRange(mhz(800), mhz(1000));
        processor.setDevice(&device);
        scene.setSceneRect(0, 0, 900, 500);
        scene.setProcessor(&processor);
        scene.setLimit(&icnirp);
    }

    void playCarrier(double dbm) { device.playFinished({-90, -90, -90, -90, -90, dbm, -90, -90, -90, -90, -90}); }
    void playNoise() { device.playFinished(ScriptedDevice::Levels(11, -90)); }
    /// A sweep in a unit that does not convert into the limit's, so that it has no peak.
    void playCounts()
    {
        ZSweep counted = device.sweepOf({1, 1, 1, 5, 1, 1});
        for (ZMeasurementValue &point : counted)
            point.unit = ZUnit::Count;
        emit processor.sweepFinished(counted);
    }

    double percent(Bar::LimitBarType bar) const { return widget->evaluation().percent(bar); }

    /// The labels, without the times in parentheses.
    QStringList labels() const
    {
        QStringList texts;
        for (const ShownText &shown : shownTexts(*widget))
            texts.append(shown.text.section(" (", 0, 0));
        return texts;
    }

    /// The labels of the percent axis, from left to right, and where they stand.
    QList<ShownText> percentLabels() const
    {
        QList<ShownText> below;
        for (const ShownText &shown : shownTexts(*widget)) {
            if (shown.rect.top() >= widget->graphRect().bottom() - 1 && !shown.text.trimmed().isEmpty())
                below.append(shown);
        }
        std::sort(below.begin(), below.end(),
                  [](const ShownText &a, const ShownText &b) { return a.rect.left() < b.rect.left(); });
        return below;
    }

    /// The length of each bar as a percentage of the graph's width; negative for a red one.
    std::vector<int> drawnBars()
    {
        const QImage image = renderScene(scene);
        const QRectF graph = widget->mapRectToScene(widget->graphRect());
        std::vector<int> lengths;
        for (int i = 0; i < scene.enabledBars(); ++i) {
            const int y = int(graph.top() + (i + 0.9) * graph.height() / scene.enabledBars());
            int length = 0;
            for (int x = 0; x < image.width(); ++x) {
                if (const QRgb pixel = image.pixel(x, y); qBlue(pixel) == 0)
                    length += int(qGreen(pixel) >= 100) - int(qRed(pixel) >= 100);
            }
            lengths.push_back(qRound(100 * length / graph.width()));
        }
        return lengths;
    }

    ScriptedDevice device;
    ZSweepProcessor processor;
    const ZLimitIcnirpPopulation icnirp{ZUnit::VoltPerMetre};
    ZGraphicsLimitScene scene;
    ZGraphicsLimitWidget *const widget = scene.widget();
};

} // namespace

TEST_F(LimitView, WritesItsPercentsAndTimesInTheUsersLocale)
{
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    const QGraphicsView view(&scene);
    scene.setScale(200);
    playCarrier(20);
    playCarrier(0);

    std::vector<std::string> texts;
    for (const ShownText &shown : shownTexts(*widget))
        texts.push_back(shown.text.toStdString());
    // With the decimal separator of the percent axis, and the seconds of the sweep.
    EXPECT_THAT(texts, testing::Contains(testing::MatchesRegex(
                           R"(Current: 15,824 % \([0-9]{2}\.[0-9]{2}\.[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\))")));
    EXPECT_THAT(texts, testing::Contains("158,240 %"));

    // A report shows the time of the sweep on the clocks of the recording: five and a half hours on, in Kolkata.
    const auto currentTime = [this] {
        static const QRegularExpression time(R"(^Current: .*\((.*)\)$)");
        for (const ShownText &shown : shownTexts(*widget)) {
            const QRegularExpressionMatch match = time.match(shown.text);
            if (match.hasMatch())
                return QDateTime::fromString(match.captured(1), "dd.MM.yy HH:mm:ss");
        }
        return QDateTime();
    };
    const QDateTime utc = currentTime();
    ASSERT_TRUE(utc.isValid());
    widget->setTimeZone(QTimeZone("Asia/Kolkata"));
    EXPECT_EQ(currentTime(), utc.addSecs(5 * 3600 + 1800));
}

TEST_F(LimitView, RatesAKnownFieldAgainstIcnirp)
{
    const QGraphicsView view(&scene);
    scene.setScale(200);
    scene.setPeakReportCount(5, false);
    playCarrier(20);
    playCarrier(0);

    // sqrt((158.240^2 + 15.824^2) / 2) = 112.451
    EXPECT_THAT(labels(), IsSupersetOf({"Current: 15.824 %", "Average over 360 seconds: 112.451 %",
                                        "Maximum within 360 seconds: 158.240 %", "Absolute maximum: 158.240 %",
                                        "Maximum average over 360 seconds: 158.240 %", "15.824 %", "112.451 %"}));
    EXPECT_THAT(drawnBars(), ElementsAre(8, -56, -79, -79, -79));
    EXPECT_EQ(labels().filter(icnirp.name()).size(), 1);
    EXPECT_THAT(misplacedTexts(*widget), IsEmpty());

    const QRectF graph = widget->mapRectToScene(widget->graphRect());
    const QRect marker = colorBounds(renderScene(scene), Qt::white);
    EXPECT_EQ(marker.width(), 1);
    EXPECT_NEAR(marker.x(), graph.center().x(), 2);

    ASSERT_EQ(scene.listReportPeaks().size(), 2);
    const auto [point, ratio] = scene.listReportPeaks().constFirst();
    EXPECT_EQ(point.formatValueString(), "20.00 dBm");
    EXPECT_EQ(point.frequency, mhz(900));
    EXPECT_NEAR(ratio, 1.5824, 1e-5);

    // The display unit plays no part, but the antenna does.
    scene.setMeasureUnitById(ZUnit::Watt);
    ZCalibrationData antenna;
    antenna.addLevel(mhz(100), 20);
    antenna.addLevel(mhz(2000), 20);
    processor.setAntenna(antenna);
    playCarrier(0);
    EXPECT_NEAR(percent(Bar::Current), 1.5824, 1e-4);
}

TEST_F(LimitView, RatesAboveTheLastLevelPointOfALimitAgainstItsValue)
{
    // As the limits file gives a limit without a range: 0 Hz to 30 GHz, here with points at 100 and 500 MHz.
    ZLimitUserdefined levels("Levels", {}, mhz(0), mhz(30'000), ZUnit::VoltPerMetre);
    levels.addLevel(mhz(100), 10, ZLimitUserdefined::NoInterpolation);
    levels.addLevel(mhz(500), 10, ZLimitUserdefined::NoInterpolation);
    scene.setLimit(&levels);
    playCarrier(0);

    // 6.5274 V/m at 900 MHz
    EXPECT_NEAR(percent(Bar::Current), 65.274, 1e-3);
    EXPECT_NEAR(percent(Bar::AbsoluteMaximum), 65.274, 1e-3);
}

TEST_F(LimitView, FitsTheBarTextsIntoTheGraph)
{
    const QGraphicsView view(&scene);
    const struct
    {
        int width;
        int seconds;
        bool whole; ///< In one line or, where it is too long for one, in two.
    } cases[] = {
        {300, 360, false}, {500, 360, true}, {1000, 360, true}, {300, 86400, false}, {1000, 86400, true},
    };
    for (const auto &c : cases) {
        const QString row = QString("%1 px, %2 s").arg(c.width).arg(c.seconds);
        scene.setTimeFrame(c.seconds);
        playCarrier(20);
        scene.setSceneRect(0, 0, c.width, 300);

        const QString seconds = QString::number(c.seconds);
        const QStringList full = {"Current: 158.240 %", "Average over " + seconds + " seconds: 158.240 %",
                                  "Maximum within " + seconds + " seconds: 158.240 %", "Absolute maximum: 158.240 %",
                                  "Maximum average over " + seconds + " seconds: 158.240 %"};
        const QRectF graph = widget->graphRect();
        const QRectF bounds(QPointF(), widget->size());
        const QChar ellipsis(0x2026);
        QStringList barTexts;
        int shortened = 0;
        int wrapped = 0;
        for (ShownText shown : shownTexts(*widget)) {
            // Broken between words, so that their lines read as the text.
            wrapped += shown.text.contains('\n');
            shown.text.replace('\n', ' ');
            // The bar texts begin at the left edge of the graph, beside the middle of their bar.
            const bool beside = qAbs(shown.rect.left() - graph.left()) < 1;
            if (!beside || shown.rect.center().y() < graph.top() || shown.rect.center().y() > graph.bottom())
                continue;
            EXPECT_TRUE(bounds.contains(shown.rect)) << row << ": \"" << shown.text.toStdString() << "\" is cut off";
            if (shown.text.endsWith(ellipsis)) {
                // Shortened at the end, possibly within the time in parentheses.
                const QString kept = shown.text.chopped(1).trimmed();
                const QString expected = full.value(barTexts.size());
                EXPECT_TRUE(expected.startsWith(kept) || kept.startsWith(expected + " ("))
                    << row << ": " << shown.text.toStdString();
                ++shortened;
            }
            barTexts.append(shown.text.section(" (", 0, 0));
        }
        ASSERT_EQ(barTexts.size(), full.size()) << row;
        if (c.whole) {
            EXPECT_EQ(shortened, 0) << row;
            EXPECT_EQ(barTexts, full) << row;
            EXPECT_EQ(wrapped > 0, c.width < 1000) << row;
        } else {
            EXPECT_GT(shortened, 0) << row;
        }
        // The percentages are not lost with the ends of the texts.
        EXPECT_EQ(labels().count("158.240 %"), full.size()) << row;
    }
}

TEST_F(LimitView, NoTextOverTheGraphCoversAnotherAtTheSizesThatTheProgramsAndReportsUse)
{
    const auto faults = [this](const QSize &size) {
        scene.setSceneRect(QRect({}, size));
        scene.forceUpdate();
        return overlappingTexts(scene, widget->mapRectToScene(widget->graphRect()));
    };

    // 16.16 dBm are 15.824 % * 10^(16.16 / 20) = 101.70 % of the limit. On a scale of 400 % the marker of the limit
    // stands at a quarter of the width, within the text of the top bar; on one of 200 %, in the middle. Where the
    // bars are too low for the marker's text between their texts, the marker shows without it.
    playCarrier(16.16);
    EXPECT_NEAR(percent(Bar::Current), 101.70, 0.01);
    const struct
    {
        QSize size; ///< The desktop program's in tabs and in columns, a report's, small ones.
        double scale;
        bool markerText;
    } cases[] = {
        {{478, 627}, 200, true},   {{478, 627}, 400, true},  {{1030, 940}, 200, true},
        {{1030, 940}, 400, true},  {{340, 470}, 400, true},  {{1000, 250}, 200, true},
        {{1000, 250}, 400, false}, {{320, 240}, 200, false}, {{300, 300}, 400, false},
    };
    for (const auto &c : cases) {
        const QString row = QString("%1 x %2, %3 %").arg(c.size.width()).arg(c.size.height()).arg(c.scale);
        scene.setScale(c.scale);
        EXPECT_EQ(faults(c.size), QStringList()) << row;
        EXPECT_EQ(TextRecorder(scene).texts().contains("100 %"), c.markerText) << row;
    }

    ZLimitUserdefined narrow("Narrow", {}, mhz(100), mhz(799), ZUnit::VoltPerMetre);
    scene.setLimit(&narrow);
    playCarrier(0);
    for (const auto &c : cases) {
        EXPECT_EQ(faults(c.size), QStringList()) << c.size.width() << " x " << c.size.height();
        // In as many lines as it takes.
        EXPECT_TRUE(TextRecorder(scene).texts().join(' ').contains(OutOfRange)) << c.size.width();
    }

    // Without a limit the graph says where to choose one, between the bars' texts.
    scene.setLimit(nullptr);
    for (const auto &c : cases) {
        EXPECT_EQ(faults(c.size), QStringList()) << c.size.width() << " x " << c.size.height();
        EXPECT_TRUE(TextRecorder(scene).texts().join(' ').contains(NoLimit)) << c.size.width();
    }
}

TEST(LimitViewWithoutLimit, SaysSoFromTheStart)
{
    // A graph that was never given a limit, as a new one in the desktop program.
    ZGraphicsLimitScene scene;
    scene.setSceneRect(0, 0, 478, 627);
    QStringList titles;
    for (const ShownText &shown : shownTexts(*scene.widget()))
        titles.append(shown.text);
    EXPECT_THAT(titles, Contains("no limit selected"));
    EXPECT_TRUE(TextRecorder(scene).texts().join(' ').contains(NoLimit));
}

TEST_F(LimitView, PeaksKeepTheResolutionBandwidthApart)
{
    scene.setPeakCount(2);
    scene.setPeakReportCount(2, true);
    const auto secondPeak = [&](double spacingInBandwidths) {
        const ZFrequency step = processor.cache()->frequency(SV::ResolutionBandwidth) * (spacingInBandwidths / 2);
        ZSweep sweep;
        for (const double level : {-90, -90, 0, -90, -10, -90, -90, -90, -90, -90, -90, -90, -20, -90, -90, -90})
            sweep.append({level, ZUnit::Dbm, mhz(900) + step * sweep.size()});
        scene.reset();
        emit processor.sweepFinished(sweep);
        return scene.listReportPeaks().value(1).first.value;
    };
    EXPECT_EQ(secondPeak(1.1), -10);
    EXPECT_EQ(secondPeak(0.9), -20);
}

TEST_F(LimitView, ShowsTheChosenBarsOnTheChosenScaleWithoutAView)
{
    scene.setEnableCurrent(false);
    scene.setEnableMaximum(false);
    scene.setEnableMaximumAverage(false);
    playCarrier(10);
    playCarrier(-10);
    scene.forceUpdate();

    EXPECT_THAT(labels(), IsSupersetOf({"Average over 360 seconds: 35.560 %", "Absolute maximum: 50.040 %"}));
    EXPECT_THAT(labels().filter("Current"), IsEmpty());
    EXPECT_THAT(drawnBars(), ElementsAre(testing::AnyOf(35, 36), 50));
    EXPECT_EQ(colorCount(renderScene(scene), Qt::white), 0) << "the limit lies on the right edge";

    scene.setScale(1000);
    scene.setEnableLogarithmicScaling(true);
    EXPECT_THAT(drawnBars(), ElementsAre(52, 57)); // log10(35.56) / 3 and log10(50.04) / 3
    EXPECT_THAT(labels(), IsSupersetOf({"1", "10", "100", "1,000"}));

    scene.setEnableAverage(false);
    scene.setEnableMaximumAbsolute(false);
    EXPECT_THAT(labels().filter("%"), IsEmpty());
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("100 %"));
}

TEST_F(LimitView, PercentLabelsShowTheDecimalsOfTheirStep)
{
    // 1000 px give 20 intervals: steps of 2.5 % on a scale of 40, 0.25 % on one of 4, and 10 % on one of 100.
    scene.setSceneRect(0, 0, 1000, 250);
    const struct
    {
        double scale;
        QStringList labels;
    } cases[] = {
        {40,
         {"0.0", "2.5", "5.0", "7.5", "10.0", "12.5", "15.0", "17.5", "20.0", "22.5", "25.0", "27.5", "30.0", "32.5",
          "35.0", "37.5", "40.0"}},
        {4,
         {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25", "1.50", "1.75", "2.00", "2.25", "2.50", "2.75", "3.00",
          "3.25", "3.50", "3.75", "4.00"}},
        {100, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
    };
    for (const auto &c : cases) {
        scene.setScale(c.scale);
        QStringList texts;
        const QRectF graph = widget->graphRect();
        for (const ShownText &label : percentLabels()) {
            texts.append(label.text);
            // The ends keep within the graph; the others stand at their values.
            const double value = QLocale().toDouble(label.text);
            if (value > 0 && value < c.scale) {
                EXPECT_NEAR(label.rect.center().x(), graph.left() + value / c.scale * graph.width(), 0.5) << value;
            }
        }
        // An end that has no room beside its neighbour gives way to it.
        EXPECT_THAT(texts, testing::IsSubsetOf(c.labels)) << c.scale;
        EXPECT_THAT(texts, IsSupersetOf(c.labels.mid(1, c.labels.size() - 2))) << c.scale;
    }
}

TEST_F(LimitView, TheCountdownFreezesTheResults)
{
    scene.setPeakReportCount(1, true);
    QSignalSpy ticks(&scene, &ZGraphicsLimitScene::countDownTick);
    scene.setCountDown(QTime(0, 0, 1, 500));
    EXPECT_THAT(labels(), Contains("Auto-Stop Countdown: 00:00:01"));
    playCarrier(0);

    ASSERT_TRUE(eventually([&] { return ticks.size() == 2; }));
    EXPECT_EQ(ticks.last().first().toTime(), QTime(0, 0));
    playCarrier(20);
    playNoise();
    EXPECT_NEAR(percent(Bar::Current), 15.824, 1e-3);
    EXPECT_NEAR(percent(Bar::AbsoluteMaximum), 15.824, 1e-3);
    EXPECT_EQ(scene.listReportPeaks().size(), 1);
    EXPECT_THAT(labels(), Contains("Auto-Stop Countdown elapsed"));

    scene.setCountDown({});
    EXPECT_THAT(labels().filter("Countdown"), IsEmpty());
    playCarrier(20);
    EXPECT_NEAR(percent(Bar::Current), 158.240, 1e-3);
}

TEST_F(LimitView, SaysWhyASweepCannotBeRated)
{
    ZLimitUserdefined narrow("Narrow", {}, mhz(100), mhz(799), ZUnit::VoltPerMetre);
    scene.setLimit(&narrow);
    playCarrier(0);
    EXPECT_THAT(TextRecorder(scene).texts(), Contains(OutOfRange));
    EXPECT_THAT(drawnBars(), testing::Each(0));

    scene.setLimit(nullptr);
    EXPECT_THAT(TextRecorder(scene).texts(), Not(Contains(OutOfRange)));
    EXPECT_THAT(labels(), Contains("no limit selected"));
    EXPECT_THAT(TextRecorder(scene).texts(), Contains(NoLimit));
    EXPECT_THAT(drawnBars(), testing::Each(0));

    scene.setLimit(&icnirp);
    playCounts();
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("Wrong Measurement Unit for current Limit"));

    playCarrier(0);
    EXPECT_THAT(drawnBars(), testing::Each(16));
}

TEST_F(LimitView, ShowsNoPercentageForASweepThatCannotBeRated)
{
    ZLimitUserdefined unknownUnit("Unknown unit", {}, mhz(1), mhz(2000), 42);
    unknownUnit.addSection(mhz(1), mhz(2000), 10, 10, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined negative("Negative", {}, mhz(1), mhz(2000), ZUnit::VoltPerMetre);
    negative.addSection(mhz(1), mhz(2000), -5, -5, ZLimitUserdefined::LinearInterpolation);
    // The sweep has points at 900 and 920 MHz, and none between.
    ZLimitUserdefined between("Between", {}, mhz(905), mhz(915), ZUnit::VoltPerMetre);
    between.addSection(mhz(905), mhz(915), 10, 10, ZLimitUserdefined::LinearInterpolation);
    // And here the sweep lies in the range of the limit, but in a gap between its sections.
    ZLimitUserdefined gapped("Gapped", {}, mhz(800), mhz(1000), ZUnit::VoltPerMetre);
    gapped.addSection(mhz(801), mhz(809), 10, 10, ZLimitUserdefined::LinearInterpolation);
    gapped.addSection(mhz(991), mhz(999), 10, 10, ZLimitUserdefined::LinearInterpolation);

    const struct
    {
        const ZLimit &limit;
        std::function<void()> play;
        QString message;
    } cases[] = {
        {icnirp, [&] { playCounts(); }, "Wrong Measurement Unit for current Limit"},
        {unknownUnit, [&] { playCarrier(20); }, "Wrong Measurement Unit for current Limit"},
        {negative, [&] { playCarrier(20); }, "Current Data cannot be rated against this Limit"},
        {between, [&] { playCarrier(20); }, OutOfRange},
        {gapped, [&] { playCarrier(20); }, "Current Data cannot be rated against this Limit"},
    };
    scene.setPeakReportCount(5, false);
    for (const auto &c : cases) {
        scene.setLimit(&icnirp);
        playCarrier(20);
        scene.setLimit(&c.limit);
        c.play();
        scene.forceUpdate();
        EXPECT_THAT(TextRecorder(scene).texts(), Contains(c.message)) << c.limit.name();
        EXPECT_THAT(labels(), IsSupersetOf({"Current: -", "Average over 360 seconds: -", "Absolute maximum: -", "-"}))
            << c.limit.name();
        EXPECT_THAT(labels().filter(" %"), IsEmpty()) << c.limit.name();
        EXPECT_THAT(scene.listReportPeaks(), IsEmpty()) << c.limit.name();
        EXPECT_THAT(drawnBars(), testing::Each(0)) << c.limit.name();
    }

    // Nor is anything rated without a limit.
    scene.setLimit(nullptr);
    playCarrier(20);
    EXPECT_THAT(labels(), IsSupersetOf({"no limit selected", "Current: -", "Absolute maximum: -", "-"}));
    EXPECT_THAT(labels().filter(" %"), IsEmpty());
}

// Until a sweep is rated, before the first one and after each change that starts the evaluation anew, no exposure is
// known: a replay that has ended, or a slow sweep, would show 0 % of a field that is there.
TEST_F(LimitView, ShowsNoPercentageUntilASweepIsRatedAnew)
{
    const auto percentages = [&] {
        scene.forceUpdate();
        return labels().filter(" %");
    };
    EXPECT_THAT(percentages(), IsEmpty());
    EXPECT_THAT(labels(), IsSupersetOf({"Current: -", "Maximum average over 360 seconds: -"}));

    const struct
    {
        const char *change;
        std::function<void()> apply;
    } cases[] = {
        {"limit", [&] { scene.setLimit(&icnirp); }},
        {"reset", [&] { scene.reset(); }},
        {"time frame", [&] { scene.setTimeFrame(60); }},
        {"peak count", [&] { scene.setPeakCount(2); }},
        {"manual offset", [&] { processor.setManualCalibration(1.5); }},
    };
    for (const auto &c : cases) {
        playCarrier(0);
        ASSERT_FALSE(percentages().filter(QRegularExpression("^Current: [0-9]")).isEmpty()) << c.change;
        c.apply();
        EXPECT_THAT(percentages(), IsEmpty()) << c.change;
        EXPECT_THAT(labels(), Contains("Current: -")) << c.change;
    }
}

TEST_F(LimitView, StartsAnewOnlyWhenTheResultsNoLongerCompare)
{
    const struct
    {
        const char *change;
        std::function<void()> apply;
        bool clears;
    } cases[] = {
        {"reset", [&] { scene.reset(); }, true},
        {"limit", [&] { scene.setLimit(&icnirp); }, true},
        {"time frame", [&] { scene.setTimeFrame(60); }, true},
        {"same time frame", [&] { scene.setTimeFrame(60); }, false},
        {"peak count below 1", [&] { scene.setPeakCount(-3); }, false},
        {"boundaries", [&] { emit processor.boundaryChanged(); }, true},
        // A sweep in which nothing can be rated measured nothing, and takes nothing away.
        {"nothing rated", [&] { playCounts(); }, false},
        {"scale", [&] { scene.setScale(50); }, false},
        {"bars", [&] { scene.setEnableCurrent(false); }, false},
        {"colour", [&] { scene.setFontColor(Qt::red); }, false},
        // Last: the noise at the end of the range would be the second peak, and lower the Current.
        {"peak count", [&] { scene.setPeakCount(2); }, true},
    };
    for (const auto &c : cases) {
        playCarrier(0);
        c.apply();
        EXPECT_NEAR(percent(Bar::AbsoluteMaximum), c.clears ? 0 : 15.824, 1e-3) << c.change;
    }

    scene.reset();
    scene.setProcessor(nullptr);
    playCarrier(0);
    EXPECT_EQ(percent(Bar::Current), 0);
}

TEST_F(LimitView, StartsAnewWhenTheCorrectionChangesAndNotWhenTheSameIsSetAgain)
{
    const auto flat = [](const QString &label, double gain) {
        ZCalibrationData table;
        table.setLabel(label);
        table.setType(ZCalibrationData::Antenna);
        table.addLevel(ZFrequency(1, ZFrequency::MHz), gain);
        table.addLevel(ZFrequency(6, ZFrequency::GHz), gain);
        return table;
    };
    playCarrier(0);
    ASSERT_NEAR(percent(Bar::AbsoluteMaximum), 15.824, 1e-3);

    // Behind 6 dB more of antenna gain the field is 10^(-6/20) of that: 15.824 % * 0.50119 = 7.931 %. What was
    // measured without the antenna is no figure of the field that is there.
    processor.setAntenna(flat("Horn", 6));
    EXPECT_EQ(percent(Bar::AbsoluteMaximum), 0);
    playCarrier(0);
    for (const Bar::LimitBarType bar : {Bar::Current, Bar::Average, Bar::Maximum, Bar::AbsoluteMaximum})
        EXPECT_NEAR(percent(bar), 7.931, 1e-3) << bar;

    const struct
    {
        const char *change;
        std::function<void()> apply;
        bool clears;
    } cases[] = {
        {"the same antenna", [&] { processor.setAntenna(flat("Horn", 6)); }, false},
        {"another table of that name", [&] { processor.setAntenna(flat("Horn", 3)); }, true},
        {"a cable", [&] { processor.setCable(flat("5 m", -2)); }, true},
        {"the same cable", [&] { processor.setCable(flat("5 m", -2)); }, false},
        {"a manual offset", [&] { processor.setManualCalibration(1.5); }, true},
        {"the same offset", [&] { processor.setManualCalibration(1.5); }, false},
        {"no antenna", [&] { processor.setAntenna({}); }, true},
        {"a level calibration switched on",
         [&] {
             processor.setLevelCalibration(new ZLevelCalibrationData(&processor));
             processor.setLevelCalibrationEnabled(true);
         },
         true},
        {"the level calibration switched off", [&] { processor.setLevelCalibrationEnabled(false); }, true},
        {"off again", [&] { processor.setLevelCalibrationEnabled(false); }, false},
    };
    for (const auto &c : cases) {
        playCarrier(0);
        const double before = percent(Bar::AbsoluteMaximum);
        c.apply();
        EXPECT_EQ(percent(Bar::AbsoluteMaximum), c.clears ? 0 : before) << c.change;
    }
}

TEST_F(LimitView, TheAutomaticScaleFollowsTheLongestBar)
{
    QSignalSpy changes(&scene, &ZGraphicsLimitScene::scaleChanged);
    for (const double refused : {100.0, 0.0, -5.0, qQNaN(), qInf()})
        scene.setScale(refused);
    EXPECT_EQ(changes.size(), 0);

    scene.setAutoAdjustLevel(true);
    playCarrier(0);
    EXPECT_EQ(scene.scale(), 20);
    EXPECT_EQ(changes.size(), 1);

    // 10 V/m up to 850 MHz and 100 V/m above. 0 dBm are 5.947 V/m at 820 MHz, 59.47 %, and more, 7.108 V/m, at
    // 980 MHz, but only 7.11 %. The Maximum is the higher exposure, not that of the stronger field.
    ZLimitUserdefined stepped("Stepped", {}, mhz(1), mhz(2000), ZUnit::VoltPerMetre);
    stepped.addSection(mhz(1), mhz(850), 10, 10, ZLimitUserdefined::LinearInterpolation);
    stepped.addSection(mhz(850), mhz(2000), 100, 100, ZLimitUserdefined::LinearInterpolation);
    scene.setLimit(&stepped);
    device.playFinished({-90, 0, -90, -90, -90, -90, -90, -90, -90, -90, -90});
    device.playFinished({-90, -90, -90, -90, -90, -90, -90, -90, -90, 0, -90});
    EXPECT_EQ(scene.scale(), 70);
    scene.setEnableMaximumAbsolute(false);
    scene.autoScale();
    EXPECT_EQ(scene.scale(), 70);
    scene.setEnableMaximumAbsolute(true);

    // Two peaks at 900 and 960 MHz, of 158.240 % and 0.158 %, together sqrt(158.240^2 + 0.158^2) = 158.240 %.
    scene.setLimit(&icnirp);
    scene.setPeakCount(2);
    device.playFinished({-90, -90, -90, -90, -90, 20, -90, -90, -60, -90, -90});
    EXPECT_EQ(scene.scale(), 160);
    scene.setEnableMaximumAbsolute(false);
    scene.autoScale();
    EXPECT_EQ(scene.scale(), 160);

    // Where a limit is 0 the percentage is infinite.
    ZLimitUserdefined notched("Notched", {}, mhz(1), mhz(2000), ZUnit::VoltPerMetre);
    notched.addSection(mhz(890), mhz(910), 0, 0, ZLimitUserdefined::LinearInterpolation);
    notched.addSection(mhz(1), mhz(2000), 10, 10, ZLimitUserdefined::LinearInterpolation);
    scene.setLimit(&notched);
    playCarrier(0);
    EXPECT_THAT(drawnBars(), testing::Each(-100));
    EXPECT_EQ(scene.scale(), 160);
}

// With the Absolute maximum switched off, the scale followed the highest exposure within the time frame, and the bar of
// the highest Average, of a stronger field further back than the frame, ended at the edge, shorter than its figure.
TEST_F(LimitView, TheAutomaticScaleHoldsTheHighestAverageOfAFieldBeforeTheTimeFrame)
{
    scene.setAutoAdjustLevel(true);
    scene.setEnableMaximumAbsolute(false);
    scene.setTimeFrame(60);
    const QDateTime noon(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    const auto play = [&](double dbm, int second) {
        ZSweep sweep = device.sweepOf({-90, -90, -90, -90, -90, dbm, -90, -90, -90, -90, -90});
        sweep.setStartTime(noon.addSecs(second));
        sweep.setStopTime(noon.addSecs(second));
        emit processor.sweepFinished(sweep);
    };
    play(20, 0);  // 158.240 % at 900 MHz
    play(0, 120); // 15.824 %, two time frames later
    EXPECT_NEAR(percent(Bar::Maximum), 15.824, 0.001);
    EXPECT_NEAR(percent(Bar::MaximumAverage), 158.240, 0.001);
    EXPECT_EQ(scene.scale(), 160);

    // Without its bar, the scale follows the Maximum again.
    scene.setEnableMaximumAverage(false);
    scene.autoScale();
    EXPECT_EQ(scene.scale(), 20);
}

// The logarithmic scale begins at 1 %, and the exposures of weak fields, as the field gives them, left the picture
// without a bar, on an axis from 1 to 1 %, and without a word.
TEST_F(LimitView, SaysWhereTheLogarithmicScaleLeavesBarsWithoutALength)
{
    scene.setEnableLogarithmicScaling(true);
    EXPECT_EQ(widget->barsWithoutLengthText(), "") << "nothing rated yet";
    playCarrier(-30); // 15.824 % / sqrt(1000) = 0.500 % at 900 MHz
    EXPECT_EQ(widget->barsWithoutLengthText(),
              "On the logarithmic scale a bar of 1 % or less has no length, and every bar shown lies there, up to "
              "0.500 %: the picture shows none of them, where a linear scale would.");
    playCarrier(0);
    EXPECT_EQ(widget->barsWithoutLengthText(), "");
    playCarrier(-30);
    EXPECT_EQ(widget->barsWithoutLengthText(),
              "On the logarithmic scale a bar of 1 % or less has no length: one of the 5 bars shown lies there, at "
              "0.500 %, and the picture shows no bar for it.");
    scene.setEnableCurrent(false);
    EXPECT_EQ(widget->barsWithoutLengthText(), "");
    scene.setEnableCurrent(true);
    scene.setEnableLogarithmicScaling(false);
    EXPECT_EQ(widget->barsWithoutLengthText(), "");
}

TEST_F(LimitView, FollowsItsLimitThroughSessionsAndReloads)
{
    const QString name = "<b>Home</b>";
    const QString path = writeFile("limits.xml", limitsFile("&lt;b>Home&lt;/b>", 10));
    ASSERT_TRUE(ZDataManager::instance()->addLimitFile(path));

    QSettings session("session.ini", QSettings::IniFormat);
    const std::unique_ptr<ZGraphicsScene> saved(ZGraphicsSceneFactory::create("ZGraphicsLimitScene"));
    ASSERT_TRUE(saved && saved->setProperty("limitName", name));
    saved->saveSession(&session);
    scene.restoreSession(&session);
    playCarrier(0);
    EXPECT_NEAR(percent(Bar::Current), 65.274, 1e-3);
    EXPECT_THAT(labels(), Contains(name + " indoors"));

    QList<const ZLimit *> announced;
    QObject::connect(&scene, &ZGraphicsLimitScene::limitChanged, [&](const ZLimit *limit) { announced << limit; });
    ASSERT_TRUE(ZDataManager::instance()->addLimitFile(writeFile(path, limitsFile("&lt;b>Home&lt;/b>", 20))));
    playCarrier(0);
    EXPECT_NEAR(percent(Bar::AbsoluteMaximum), 32.637, 1e-3);
    const ZLimit *reloaded = scene.limit();

    ASSERT_TRUE(ZDataManager::instance()->addLimitFile(writeFile(path, limitsFile("Other", 20))));
    EXPECT_EQ(scene.limitName(), "");
    EXPECT_THAT(announced, ElementsAre(reloaded, nullptr));

    auto borrowed = std::make_unique<ZLimitIcnirpOccupational>(ZUnit::VoltPerMetre);
    scene.setLimit(borrowed.get());
    playCarrier(0);
    borrowed.reset();
    playCarrier(0);
    EXPECT_EQ(percent(Bar::Current), 0);
    EXPECT_THAT(labels(), Contains("no limit selected"));
}

TEST_F(LimitView, CommandsUndoTheirOwnSettingAndOnlyNumbersMerge)
{
    using namespace ZLimitCommands;
    QUndoStack stack;
    const auto settings = [&] {
        return QString("%1 s, %2 peaks, %3 %, switches %4%5%6%7%8%9")
            .arg(scene.timeFrame())
            .arg(scene.peakCount())
            .arg(scene.scale())
            .arg(scene.isLogarithmicScalingEnabled())
            .arg(scene.isEnabledCurrent())
            .arg(scene.isEnabledAverage())
            .arg(scene.isEnabledMaximum())
            .arg(scene.isEnabledMaximumAverage())
            .arg(scene.isEnabledMaximumAbsolute());
    };

    for (const int seconds : {10, 20, 30})
        stack.push(new SetTimeFrame(&scene, seconds));
    for (const int count : {2, 3})
        stack.push(new SetPeakCount(&scene, count));
    for (const double scale : {5.0, 50.0})
        stack.push(new SetScale(&scene, scale));
    stack.push(new SetEnableLogarithmicScaling(&scene, true));
    stack.push(new SetEnableCurrent(&scene, false));
    stack.push(new SetEnableAverage(&scene, false));
    stack.push(new SetEnableMaximum(&scene, false));
    stack.push(new SetEnableMaximumAverage(&scene, false));
    stack.push(new SetEnableMaximumAbsolute(&scene, false));
    stack.push(new SetEnableMaximumAbsolute(&scene, true));

    QStringList history;
    for (; stack.canUndo(); stack.undo())
        history.prepend(stack.undoText() + ": " + settings());
    EXPECT_EQ(settings(), "360 s, 1 peaks, 100 %, switches 011111");
    EXPECT_THAT(history, ElementsAre("Changed Timeframe: 30 s, 1 peaks, 100 %, switches 011111",
                                     "Changed Peak Count: 30 s, 3 peaks, 100 %, switches 011111",
                                     "Scaling: 30 s, 3 peaks, 50 %, switches 011111",
                                     "Logarithmic Scaling Enabled: 30 s, 3 peaks, 50 %, switches 111111",
                                     "Disabled Current: 30 s, 3 peaks, 50 %, switches 101111",
                                     "Disabled Average: 30 s, 3 peaks, 50 %, switches 100111",
                                     "Disabled Maximum: 30 s, 3 peaks, 50 %, switches 100011",
                                     "Disabled Maximum Average: 30 s, 3 peaks, 50 %, switches 100001",
                                     "Disabled Absolute Maximum: 30 s, 3 peaks, 50 %, switches 100000",
                                     "Enabled Absolute Maximum: 30 s, 3 peaks, 50 %, switches 100001"));
}
