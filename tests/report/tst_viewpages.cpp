// The waterfall, histogram, day log and channel power pages, and reports that are generated from all views.

#include "core/processing/limits/zlimiticnirp.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/daylog/zgraphicsdaylogwidget.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"
#include "report/pages/ztrtdaylogpage.h"
#include "tests/report/reportfixtures.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"

#include <QFile>
#include <QTimer>

#include <limits>

namespace {

constexpr int ToneMegahertz = 970;
constexpr double NoTone = -90;

/// 101 points from 900 to 1000 MHz: a ripple around -90 dBm, and the tone.
SweepLevels rippleWithTone(double level)
{
    SweepLevels levels;
    for (int i = 0; i <= 100; ++i)
        levels.append(-91 + i % 3);
    levels[ToneMegahertz - 900] = level;
    return levels;
}

/// The tone with a level beside it that is infinite, as a damaged recording can hold.
SweepLevels toneBesideInfinity(double level)
{
    SweepLevels levels = rippleWithTone(level);
    levels[ToneMegahertz - 900 + 1] = std::numeric_limits<double>::infinity();
    return levels;
}

QRect graphArea(const ZGraphicsRasterWidget *graph)
{
    return graph->mapRectToScene(graph->graphRect()).toRect();
}

/// The bounds of the pixels in \a area that differ.
QRect difference(const QImage &a, const QImage &b, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

double megahertzAt(int x, const QRect &area)
{
    return 900 + 100.0 * (x - area.left()) / area.width();
}

/// A live processor with a profile that has two providers, and another such profile.
class ViewPages : public ReportTest
{
protected:
    ViewPages()
    {
        const QString profile = R"(<profile id="%1"><label>%1</label><begin>900 MHz</begin><end>1000 MHz</end>
            <overlaydata><Range label="Low" type="provider"><begin>910 MHz</begin><end>930 MHz</end></Range>
            <Range label="High" type="provider"><begin>%2 MHz</begin><end>980 MHz</end></Range></overlaydata></profile>)";
        writeFile("profiles/own.profile", profile.arg("Own", "960").toUtf8());
        writeFile("profiles/other.profile", profile.arg("Other", "940").toUtf8());
        EXPECT_EQ(registry->addProfilePath("profiles", ZProfile::StandardProfile), 2);
        registry->createChannelInfoFromProfiles();
        registry->addInternalLimit(new ZLimitIcnirpPopulation(ZUnit::VoltPerMetre));

        live.setDevice(&device);
        live.setProfile(registry->getProfileForId("Own"), false);
    }

    ~ViewPages() override
    {
        document.reset();
        registry->clearLimitData();
    }

    /// Records \a count sweeps of the live processor's device, one a second, and opens that file.
    ZTdrDocument *record(int count, double toneLevel) { return record(count, rippleWithTone(toneLevel)); }
    ZTdrDocument *record(int count, const SweepLevels &levels)
    {
        QList<SweepLevels> sweeps;
        for (int i = 0; i < count; ++i)
            sweeps.append(levels);
        return record(sweeps);
    }
    /// Records a sweep of each of \a sweeps, one a second or at the \a seconds from the first, and opens that file.
    ZTdrDocument *record(const QList<SweepLevels> &sweeps, const QList<int> &seconds = {})
    {
        const QString fileName = QString("recording%1.tdr").arg(++m_recordings);
        ZTdrDocument writer;
        EXPECT_TRUE(writer.setOutputDevice(new QFile(fileName)));
        writer.addMetadata({{"Title", "Roof"}});
        writer.addSettings(&live);
        writer.startWriter();
        for (int second = 0; second < sweeps.size(); ++second) {
            ZSweep sweep = device.sweepOf(sweeps.at(second));
            sweep.setStartTime(QDateTime({2024, 3, 1}, {12, 0}).addSecs(seconds.value(second, second)));
            sweep.setStopTime(sweep.startTime().addMSecs(900));
            writer.writeSweep(sweep);
        }
        writer.closeWriter();

        QByteArray bytes = readFile(fileName);
        return ZTdrDocument::fromXml(&bytes);
    }

    /// Makes a report with the variables of \a recording, and returns the pictures in the order of the pages.
    QList<QImage> reportOf(const QByteArray &templateText, ZTdrDocument *recording)
    {
        auto next = std::make_unique<ZReplayProcessor>(recording, nullptr);
        QMap<QString, ZTrtVariable *> variables = ZTrtVariable::createDeviceVariables(next->device(), next.get());
        variables.insert(ZTrtVariable::createRecordingVariables(recording, next.get()));
        EXPECT_TRUE(load(templateText, ZTrtVariable::valuesOf(variables)));
        processor = std::move(next);

        const int earlier = finishes.size();
        EXPECT_TRUE(document->processData(processor.get()));
        EXPECT_TRUE(eventually([&] { return finishes.size() > earlier; }, 120'000));
        EXPECT_EQ(errors, QStringList());

        QList<QImage> pictures;
        for (const QDomElement &image : ZTrtObject::findElements(render(), "img"))
            pictures.append(images.value(image.attribute("src")));
        return pictures;
    }

    QImage pictureOf(const QByteArray &page, int sweeps, double toneLevel)
    {
        return reportOf("<trt>" + page + "</trt>", record(sweeps, toneLevel)).value(0);
    }

    /// The template for \a views after it has been loaded and saved.
    QByteArray templateOf(const QList<ZGraphicsScene *> &views)
    {
        EXPECT_TRUE(load(ZTrtDocument::createTemplateFromSceneSetup(views).toByteArray()));
        return saved();
    }

    template <typename Scene>
    Scene *scene() const
    {
        return document->findChild<Scene *>();
    }

    ZDataManager *const registry = ZDataManager::instance();
    ScriptedDevice device;
    ZSweepProcessor live;

private:
    int m_recordings = 0;
};

TEST_F(ViewPages, EveryViewShowsTheToneOfARecording)
{
    ZGraphicsSpectrumScene spectrum;
    ZGraphicsWaterfallScene waterfall;
    ZGraphicsHistogramScene histogram;
    ZGraphicsChannelPowerScene channels;
    ZGraphicsDaylogScene daylog;
    ZGraphicsLimitScene limits;
    const QList<ZGraphicsScene *> views = {&spectrum, &waterfall, &histogram, &channels, &daylog, &limits};
    for (ZGraphicsScene *view : views) {
        view->setProcessor(&live);
        view->setReference(-100);
        view->setDynamic(150);
    }
    histogram.setResolution(4);
    daylog.setSeconds(1000);
    limits.setLimitByName("ICNIRP 2010 Population E-Field");
    const QByteArray text = templateOf(views);

    // What the tone adds to a picture is the difference from that of the same recording without it.
    const QList<QImage> quiet = reportOf(text, record(500, NoTone));
    const QList<QImage> pictures = reportOf(text, record(500, 10));
    ASSERT_EQ(pictures.size(), 6);
    EXPECT_EQ(finishes.last(), 500);
    const QDomElement body = parseXml(report.toByteArray()).firstChildElement("body");
    EXPECT_EQ(body.childNodes().size(), 7);
    EXPECT_EQ(ZTrtObject::findElements(body, "h1").value(0).text(), "Roof");

    const QRect areas[] = {graphArea(scene<ZGraphicsSpectrumScene>()->spectrumWidget()),
                           graphArea(scene<ZGraphicsWaterfallScene>()->waterfall()),
                           graphArea(scene<ZGraphicsHistogramScene>()->histogramWidget()),
                           graphArea(scene<ZGraphicsChannelPowerScene>()->widget()),
                           graphArea(scene<ZGraphicsDaylogScene>()->daylogWidget())};
    const auto tone = [&](int page) { return difference(pictures.at(page), quiet.at(page), areas[page]); };
    for (const int page : {0, 1, 2, 3}) {
        const double reach = page == 3 ? 11 : 2; // The bars fill the channel from 960 to 980 MHz.
        EXPECT_NEAR(megahertzAt(tone(page).left(), areas[page]), ToneMegahertz, reach) << page;
        EXPECT_NEAR(megahertzAt(tone(page).right(), areas[page]), ToneMegahertz, reach) << page;
    }
    for (const int page : {0, 2, 3, 4})
        EXPECT_NEAR(50 - 150.0 * (tone(page).top() - areas[page].top()) / areas[page].height(), 10, 3) << page;
    EXPECT_GT(tone(1).height(), 0.9 * areas[1].height());
    EXPECT_NEAR(tone(4).left(), areas[4].center().x(), 5);
    EXPECT_NEAR(tone(4).right(), areas[4].right(), 3);

    // 10 dBm are 22.2 V/m, which is 52 % of the limit.
    EXPECT_GT(difference(pictures.at(5), quiet.at(5), pictures.at(5).rect()).width(), 300);
    EXPECT_EQ(tableRows(body).filter("MHz").value(0).section('|', 2),
              "970 MHz|10.0 dBm|22.2 V/m [limit-safe]|42.8 V/m|51.9 % [limit-safe]|51.9 % [limit-safe]");
}

TEST_F(ViewPages, KeepTheFixedAxesOfTheLiveViews)
{
    ZGraphicsSpectrumScene spectrum;
    ZGraphicsHistogramScene histogram;
    ZGraphicsChannelPowerScene channels;
    const QList<ZGraphicsScene *> views = {&spectrum, &histogram, &channels};
    for (ZGraphicsScene *view : views) {
        view->setProcessor(&live);
        view->setMeasureUnitById(ZUnit::VoltPerMetre);
        view->setUnitScaling(emsi_find_scale(0.01, 10));
        view->setReference(20);
        view->setDynamic(400);
    }
    const QByteArray text = templateOf(views);
    const QImage quiet = reportOf(text, record(10, NoTone)).value(1);
    const QImage picture = reportOf(text, record(10, -30)).value(1);

    const ZGraphicsRasterWidget *const graphs[] = {scene<ZGraphicsSpectrumScene>()->spectrumWidget(),
                                                   scene<ZGraphicsHistogramScene>()->histogramWidget(),
                                                   scene<ZGraphicsChannelPowerScene>()->widget()};
    for (const ZGraphicsRasterWidget *graph : graphs) {
        EXPECT_EQ(graph->unitLabel(), "mV/m");
        EXPECT_EQ(graph->reference(), 20);
        EXPECT_EQ(graph->dynamic(), 400);
    }

    // -30 dBm are 223 mV/m.
    const QRect area = graphArea(graphs[1]);
    const QPoint tone = difference(picture, quiet, area).center();
    EXPECT_NEAR(megahertzAt(tone.x(), area), ToneMegahertz, 1);
    EXPECT_NEAR(420 - 400.0 * (tone.y() - area.top()) / area.height(), 223, 4);
}

TEST_F(ViewPages, HistogramSurvivesALevelThatIsOnlyPartlyFixed)
{
    for (const char *scaling : {"", "reflevel='-95'", "dynamic='77'", "unit='9' scale='4'"}) {
        const QImage picture = pictureOf(QByteArray("<histogrampage width='400'><scaling ") + scaling
                                             + "/><options resolution='low' mode='lines'/></histogrampage>",
                                         10, -30);
        auto *histogram = scene<ZGraphicsHistogramScene>();
        EXPECT_EQ(histogram->gaussRadius(), 3);

        const QRect area = graphArea(histogram->histogramWidget()).adjusted(3, 3, -3, -3);
        const QRect upperPart = area.adjusted(0, 0, 0, -area.height() / 4);
        QImage blank = picture;
        blank.fill(picture.pixel(area.topLeft()));
        EXPECT_NEAR(megahertzAt(difference(picture, blank, upperPart).center().x(), area), ToneMegahertz, 2) << scaling;
    }
}

// The automatic level of a histogram is chosen from the first sweep. One whose points were all lost gave the window of
// no data, and the tone of every sweep after it lay above the picture.
TEST_F(ViewPages, HistogramTakesItsAutomaticLevelFromTheFirstSweepThatHoldsALevel)
{
    const QByteArray page = "<histogrampage width='400'><options mode='lines'/></histogrampage>";
    pictureOf(page, 3, -30);
    const ZGraphicsHistogramScene *clean = scene<ZGraphicsHistogramScene>();
    const std::pair window(clean->reference(), clean->dynamic());
    ASSERT_GT(window.first + window.second, -30);

    const SweepLevels lost(101, std::numeric_limits<double>::quiet_NaN());
    const QList<QList<SweepLevels>> recordings = {
        {lost, rippleWithTone(-30), rippleWithTone(-30), rippleWithTone(-30)},
        {lost, lost, rippleWithTone(-30), rippleWithTone(-30)},
    };
    for (const QList<SweepLevels> &sweeps : recordings) {
        reportOf("<trt>" + page + "</trt>", record(sweeps));
        const ZGraphicsHistogramScene *histogram = scene<ZGraphicsHistogramScene>();
        EXPECT_EQ(std::pair(histogram->reference(), histogram->dynamic()), window);
    }
}

// A "nan" at a carrier hits no cell, so that the carrier's column counted fewer sweeps than the rest, as if it had been
// off at times, without a word.
TEST_F(ViewPages, HistogramSaysWhereTheSweepsItCountsHoldPointsWithoutALevel)
{
    SweepLevels lost = rippleWithTone(-30);
    lost[ToneMegahertz - 900] = std::numeric_limits<double>::quiet_NaN();
    const SweepLevels tone = rippleWithTone(-30);
    const QString told = QString("In %1 of the %2 sweeps that the histogram counts, points without a level lie at %3: "
                                 "they hit no cell, so the picture counts fewer sweeps there than elsewhere.");
    const struct
    {
        const char *mode;
        QList<SweepLevels> sweeps;
        QString notice;
    } cases[] = {
        {"points", {tone, lost, tone}, told.arg(1).arg(3).arg("970 MHz")},
        {"lines", {lost, lost, tone, tone}, told.arg(2).arg(4).arg("970 MHz")},
        {"filled", {tone, tone}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        reportOf(QByteArray("<trt><histogrampage width='400'><options mode='") + c.mode + "'/></histogrampage></trt>",
                 record(c.sweeps));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("without a level"),
                  c.notice.isEmpty() ? QStringList() : QStringList(c.notice));
    }
}

// Levels above the window hit no cell, and a histogram whose level came from a weak first sweep, or was fixed too low,
// left out the strongest signals without a hint.
TEST_F(ViewPages, HistogramSaysWhereLevelsLieAboveItsPicture)
{
    const QString automatic = " Its level was chosen from the first sweep that holds one; a scaling with a reflevel "
                              "and a dynamic takes them in.";
    const SweepLevels weak(101, -120);
    const struct
    {
        const char *scaling;
        QList<SweepLevels> sweeps;
        QStringList notices;
    } cases[] = {
        {"", {rippleWithTone(-30), rippleWithTone(-30)}, {}},
        {"<scaling reflevel='-100' dynamic='80'/>", {rippleWithTone(-30), rippleWithTone(-30)}, {}},
        {"",
         {weak, rippleWithTone(-30), rippleWithTone(-25)},
         {"In 2 of the 3 sweeps that the histogram counts, levels lie above the top of its picture, -117.0 dBm, up to "
          "-25.0 dBm at 970 MHz: they hit no cell, and the picture does not show them."
          + automatic}},
        {"<scaling reflevel='-100' dynamic='40'/>",
         {rippleWithTone(-30), rippleWithTone(-30)},
         {"In each of the 2 sweeps that the histogram counts, levels lie above the top of its picture, -60.0 dBm, up "
          "to -30.0 dBm at 970 MHz: they hit no cell, and the picture does not show them. The reflevel and the "
          "dynamic of its scaling leave them out."}},
        // An infinite level was not measured, and lies above no picture.
        {"", {toneBesideInfinity(-30), toneBesideInfinity(-30)}, {}},
        {"<scaling reflevel='-100' dynamic='80'/>", {toneBesideInfinity(-30), rippleWithTone(-30)}, {}},
        {"<scaling reflevel='-100' dynamic='40'/>",
         {toneBesideInfinity(-30), rippleWithTone(-25)},
         {"In each of the 2 sweeps that the histogram counts, levels lie above the top of its picture, -60.0 dBm, up "
          "to -25.0 dBm at 970 MHz: they hit no cell, and the picture does not show them. The reflevel and the "
          "dynamic of its scaling leave them out."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scaling);
        reportOf(QByteArray("<trt><histogrampage width='400'>") + c.scaling
                     + "<options mode='lines'/></histogrampage></trt>",
                 record(c.sweeps));
        // The infinite level beside the tone is told as no level, on its own line.
        EXPECT_EQ(pageNotices(report.documentElement()).filter("above the top"), c.notices);
    }
}

// A level window fixed above every level of the sweeps, as one copied from the template of a stronger site, left the
// picture empty without a word, as if nothing had been measured there; one fixed below them drew every trace along its
// top edge.
TEST_F(ViewPages, EachPageWithALevelAxisSaysWhereEveryLevelLiesBelowOrAboveItsPicture)
{
    const auto below = [](const char *bottom, const char *highest) {
        return QString("Every level of the sweeps lies below the bottom of the picture, %1, up to %2 at 970 MHz: the "
                       "picture shows none of them. The reflevel and the dynamic of its scaling leave them out.")
            .arg(bottom, highest);
    };
    const auto above = [](const char *top) {
        return QString("Every level of the sweeps lies above the top of the picture, %1, down to -91.0 dBm at 900 MHz: "
                       "the picture shows each of them at its top edge. The reflevel and the dynamic of its scaling "
                       "leave them out.")
            .arg(top);
    };
    const struct
    {
        const char *page;
        QStringList notices;
    } cases[] = {
        {"<spectrumpage width='300'><scaling reflevel='-20' dynamic='40'/><trace type='max'/></spectrumpage>",
         {below("-20.0 dBm", "-30.0 dBm")}},
        {"<waterfallpage width='300'><scaling reflevel='-29.9' dynamic='40'/></waterfallpage>",
         {below("-29.9 dBm", "-30.0 dBm")}},
        {"<histogrampage width='300'><scaling reflevel='0' dynamic='40'/><options mode='lines'/></histogrampage>",
         {below("0.0 dBm", "-30.0 dBm")}},
        // -30 dBm at 970 MHz is a field of sqrt(4π · 1 µW · 376.73 Ω) / (3e8 m/s / 970 MHz) = 222.5 mV/m.
        {"<daylogpage width='300'><scaling unit='9' scale='-2' reflevel='300' dynamic='100'/></daylogpage>",
         {below("300.0 mV/m", "222.5 mV/m")}},
        // The tone lies in the picture, if only at its bottom; an automatic level fits the levels.
        {"<spectrumpage width='300'><scaling reflevel='-30.1' dynamic='40'/><trace type='max'/></spectrumpage>", {}},
        {"<daylogpage width='300'><scaling unit='9' scale='-2' reflevel='200' dynamic='100'/></daylogpage>", {}},
        {"<waterfallpage width='300'><scaling reflevel='50'/></waterfallpage>", {}},
        // A channel power page tells of its bars, which are no levels of points.
        {"<channelpowerpage width='300'><scaling reflevel='-20' dynamic='40'/></channelpowerpage>", {}},
        // Below the floor of the ripple, every level is drawn at the top edge; a histogram says where its own lie.
        {"<spectrumpage width='300'><scaling reflevel='-131' dynamic='40'/><trace type='max'/></spectrumpage>",
         {above("-91.0 dBm")}},
        {"<daylogpage width='300'><scaling reflevel='-200' dynamic='100'/></daylogpage>", {above("-100.0 dBm")}},
        {"<waterfallpage width='300'><scaling reflevel='-130' dynamic='40'/></waterfallpage>", {}},
        {"<histogrampage width='300'><scaling reflevel='-140' dynamic='40'/><options mode='lines'/></histogrampage>",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        reportOf(QByteArray("<trt>") + c.page + "</trt>", record({rippleWithTone(-30), rippleWithTone(-35)}));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("Every level of the sweeps"), c.notices);
    }
}

// The axes, the scale and the captions keep their size, so a picture whose width or height lost a digit (64 for 640)
// had no room left for the graph between them, and showed no level at all, without a word. The spectrum's graph keeps
// a least width of its own, and a narrower picture showed the start of its range alone, without the tone at 970 MHz.
TEST_F(ViewPages, EachPageSaysWhereItsPictureIsTooSmallForItsGraph)
{
    const QString noRoom = "The picture of %1 leaves its graph no room beside its axes: it shows no level. The width "
                           "and the height of the page give its size.";
    const QString cutOff = "The picture of %1 is smaller than its graph, which it cuts off at its edge: it does not "
                           "show the levels beyond. The width and the height of the page give its size.";
    const struct
    {
        const char *page;
        QStringList notices;
    } cases[] = {
        {"<spectrumpage width='64' height='64'><trace type='max'/></spectrumpage>", {noRoom.arg("64 × 64 pixels")}},
        {"<waterfallpage width='64' height='64'/>", {noRoom.arg("64 × 64 pixels")}},
        {"<histogrampage width='64' height='64'/>", {noRoom.arg("64 × 64 pixels")}},
        {"<daylogpage width='1000' height='20'/>", {noRoom.arg("1000 × 20 pixels")}},
        {"<channelpowerpage width='30' height='300'/>", {noRoom.arg("30 × 300 pixels")}},
        // The size is the template's, before the picture is turned.
        {"<waterfallpage width='64' height='64' landscape='yes'/>", {noRoom.arg("64 × 64 pixels")}},
        {"<spectrumpage width='150' height='150'><trace type='max'/></spectrumpage>", {cutOff.arg("150 × 150 pixels")}},
        // Small, but each shows the whole of its graph, if only a few pixels of it.
        {"<spectrumpage width='300' height='150'><trace type='max'/></spectrumpage>", {}},
        {"<histogrampage width='150' height='150'/>", {}},
        {"<daylogpage width='1000' height='90'/>", {}},
        {"<histogrampage width='300'/>", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        reportOf(QByteArray("<trt>") + c.page + "</trt>", record(3, -30));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("The picture of"), c.notices);
    }
}

// A quiet floor and a steady tone give lines one cell high in the points and the lines mode. The histogram counts at
// the size at which its picture is drawn, so that none is lost.
TEST_F(ViewPages, HistogramShowsTheFloorAndTheToneInEveryMode)
{
    for (const char *mode : {"points", "lines", "filled"}) {
        const QImage picture = pictureOf(QByteArray("<histogrampage width='1000' height='500'>"
                                                    "<scaling reflevel='-100' dynamic='100'/><options mode='")
                                             + mode + "' gauss='1'/></histogrampage>",
                                         20, -30);
        const QRect area = graphArea(scene<ZGraphicsHistogramScene>()->histogramWidget()).adjusted(3, 3, -3, -3);
        const QRgb background = picture.pixel(area.topLeft());
        const auto columnOf = [&](double megahertz) {
            return area.left() + int((megahertz - 900) / 100 * area.width());
        };
        const auto rowOf = [&](double dbm) { return area.top() + int(-dbm / 100 * area.height()); };
        const auto lit = [&](double fromMegahertz, double toMegahertz, double fromDbm, double toDbm) {
            for (int x = columnOf(fromMegahertz); x <= columnOf(toMegahertz); ++x) {
                for (int y = rowOf(toDbm); y <= rowOf(fromDbm); ++y) {
                    if (picture.pixel(x, y) != background)
                        return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(lit(915, 916, -93, -87)) << mode << ": the floor";
        EXPECT_TRUE(lit(940, 941, -93, -87)) << mode << ": the floor";
        EXPECT_TRUE(lit(968.5, 970.5, -32, -28)) << mode << ": the tone";
        EXPECT_FALSE(lit(915, 916, -50, -10)) << mode << ": nothing above the floor";
    }
}

// Each sweep drains every cell, so that a carrier of the first hours of a day's recording is gone from the picture by
// its end, and a burst a few sweeps after it; the page says after how many. At a raise and a drain of 500 and a ceiling
// of 5000, a cell hit once holds 1500 after the raise, empty after the drains of its sweep and two more; one hit by
// every sweep swings about the ceiling, up to 5734, which eleven more drains empty.
TEST_F(ViewPages, HistogramSaysAfterHowManySweepsALevelIsGoneFromItsPicture)
{
    const QString faded =
        "Each cell loses %1 with each sweep, so a level that a single sweep measured is gone from the "
        "picture %2, and one that every sweep measured %3: of the %4 sweeps that the histogram "
        "counts, it shows the newest, not all of them.";
    const QString fast = faded.arg("500", "2 sweeps later", "11 sweeps after the last of them");
    const SweepLevels floor = rippleWithTone(-91);
    const SweepLevels tone = rippleWithTone(-30);
    const auto times = [](int count, const SweepLevels &levels) {
        return QVector<SweepLevels>(count, levels).toList();
    };
    const struct
    {
        const char *options;
        QList<SweepLevels> sweeps;
        QString note;
        bool toneShown;
    } cases[] = {
        {"drain='500'", {tone, floor, floor}, fast.arg(3), false},
        {"drain='500'", {tone, floor}, {}, true},
        {"drain='500'", times(20, tone) + times(10, floor), fast.arg(30), true},
        {"drain='500'", times(20, tone) + times(11, floor), fast.arg(31), false},
        {"drain='0'", QList<SweepLevels>{tone} + times(30, floor), {}, true},
        {"", times(9, floor), faded.arg("80", "8 sweeps later", "66 sweeps after the last of them", "9"), false},
        {"", times(8, floor), {}, false},
        {"drain='500' mode='filled'", times(3, tone),
         "Each cell loses 500 with each sweep, as much as a sweep raises it by or more, so the picture shows no level "
         "that the sweeps measured.",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.options) + " of " + std::to_string(c.sweeps.size()));
        // The points, unless the case names a mode of its own.
        const QByteArray options =
            QByteArray(c.options).contains("mode=") ? QByteArray(c.options) : QByteArray("mode='points' ") + c.options;
        const QImage picture = reportOf(QByteArray("<trt><histogrampage width='1000' height='500'><scaling "
                                                   "reflevel='-100' dynamic='100'/><options gauss='1' ")
                                            + options + "/></histogrampage></trt>",
                                        record(c.sweeps))
                                   .value(0);
        QStringList notes;
        for (const QDomElement &p : ZTrtObject::findElements(report.documentElement(), "p")) {
            if (p.attribute("class") == "histogram-fade-note")
                notes.append(p.text());
        }
        EXPECT_EQ(notes, c.note.isEmpty() ? QStringList() : QStringList(c.note));

        const QRect area = graphArea(scene<ZGraphicsHistogramScene>()->histogramWidget()).adjusted(3, 3, -3, -3);
        const int x = area.left() + (ToneMegahertz - 900) * area.width() / 100;
        bool lit = false;
        for (int y = area.top() + 25 * area.height() / 100; y <= area.top() + 35 * area.height() / 100; ++y)
            lit = lit || picture.pixel(x, y) != picture.pixel(area.topLeft());
        EXPECT_EQ(lit, c.toneShown);
    }
}

TEST_F(ViewPages, WaterfallIsColouredForItsAutomaticLevel)
{
    const QByteArray options = "<options lines='5' gauss='2'/></waterfallpage>";
    const QImage automatic = pictureOf("<waterfallpage width='400'>" + options, 20, -30);
    const ZGraphicsWaterfallWidget *waterfall = scene<ZGraphicsWaterfallScene>()->waterfall();
    EXPECT_EQ(waterfall->maxDisplayLines(), 5);
    EXPECT_EQ(waterfall->cacheEntries(), 7);
    EXPECT_EQ(waterfall->gaussRadius(), 2);
    EXPECT_GT(waterfall->reference(), -120);

    const QString fixed = QString("<waterfallpage width='400'><scaling reflevel='%1' dynamic='%2'/>")
                              .arg(waterfall->reference())
                              .arg(waterfall->dynamic());
    EXPECT_EQ(pictureOf(fixed.toUtf8() + options, 20, -30), automatic);
}

TEST_F(ViewPages, WaterfallDropsOldLinesWhileItIsBound)
{
    ASSERT_TRUE(load("<trt><waterfallpage width='300'><options lines='3'/></waterfallpage></trt>"));
    auto *page = document->findChild<ZTrtScenePage *>();
    processor = replayOf(QVector<SweepLevels>(20, sweepWith({})).toList());
    page->setProcessor(processor.get());
    processor->processSweeps();

    const ZGraphicsWaterfallWidget *waterfall = scene<ZGraphicsWaterfallScene>()->waterfall();
    EXPECT_EQ(waterfall->cacheEntries(), 20);
    EXPECT_TRUE(eventually([&] { return waterfall->cacheEntries() == 5; }));

    page->setProcessor(nullptr);
    EXPECT_FALSE(page->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)->isActive());
}

// The line joins the levels on both sides of a pause, as while a trigger had stopped the measurement or a connection
// was lost, across a time in which nothing was measured.
TEST_F(ViewPages, DaylogSaysWhereTheSweepsPause)
{
    const QString once = "The sweeps pause once, for %1 after 3/1/24 %2 PM UTC: the line joins the levels on both "
                         "sides, across a time in which nothing was measured.";
    const struct
    {
        QList<int> seconds;
        const char *options;
        QStringList notices;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, "", {}},
        // A log of one second draws a dot alone, which its reader is to find.
        {{0},
         "",
         {"The day log holds the level of a single second, 3/1/24 12:00:00 PM UTC: it is the dot at the right edge of "
          "the picture, as a line needs two."}},
        {{0, 1, 2, 3, 4, 5, 14, 15}, "", {}},                      // Not longer than ten times the usual distance.
        {{0, 3, 6, 9, 69, 72}, "<options timeframe='3600'/>", {}}, // Not longer than a minute, in a log of an hour.
        // In a log of two minutes the same pause takes half of the picture.
        {{0, 3, 6, 9, 69, 72}, "", {once.arg("60 s", "12:00:09")}},
        {{0, 1, 2, 3, 18, 19, 20}, "", {once.arg("15 s", "12:00:03")}},
        {{0, 1, 2, 3, 125, 126}, "", {once.arg("2 min", "12:00:03")}},
        {{0, 1, 2, 3602, 3603, 7300, 7301},
         "",
         {"The sweeps pause 2 times, the longest for 61 min after 3/1/24 1:00:03 PM UTC: the line joins the levels on "
          "both sides of each, across a time in which nothing was measured."}},
    };
    for (const auto &c : cases) {
        QList<SweepLevels> sweeps;
        for (int i = 0; i < c.seconds.size(); ++i)
            sweeps.append(rippleWithTone(-30));
        reportOf(QByteArray("<trt><daylogpage width='400'>") + c.options + "</daylogpage></trt>",
                 record(sweeps, c.seconds));
        EXPECT_EQ(pageNotices(report.documentElement()), c.notices) << c.seconds.last() << c.options;
    }
}

// A "nan" at the carrier of a second's only sweep gave that second the level of the noise: the line fell as if the
// carrier had paused, without a word on the page.
TEST_F(ViewPages, DaylogSaysWhereTheLevelOfASecondComesFromASweepWithoutSomeLevels)
{
    SweepLevels lost = rippleWithTone(-30);
    lost[ToneMegahertz - 900] = std::numeric_limits<double>::quiet_NaN();
    const SweepLevels tone = rippleWithTone(-30);
    const SweepLevels none(tone.size(), std::numeric_limits<double>::quiet_NaN());
    const QString told = QString("In %1 of the %2 seconds that the day log shows, the sweep that gives the level holds "
                                 "points without a level, at %3 MHz: the level of each such second is that of its "
                                 "other points, and may lie below a signal that was there.");
    const struct
    {
        const char *name;
        QList<SweepLevels> sweeps;
        QList<int> seconds;
        QString notice;
    } cases[] = {
        {"the carrier of a second's sweep", {tone, lost, tone}, {0, 1, 2}, told.arg(1).arg(3).arg(ToneMegahertz)},
        // The second keeps the strongest of its sweeps, whichever came first.
        {"beside a whole sweep of its second", {tone, lost, tone}, {0, 1, 1}, ""},
        {"after a whole sweep of its second", {tone, tone, lost}, {0, 1, 1}, ""},
        // A sweep without a level gives its second none.
        {"a sweep without a level", {tone, none, tone}, {0, 1, 2}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reportOf("<trt><daylogpage width='400'/></trt>", record(c.sweeps, c.seconds));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("without a level"),
                  c.notice.isEmpty() ? QStringList() : QStringList(c.notice));
    }
}

// A frame that the template fixes shorter than the sweeps shows their end alone, under times of day that do not tell
// it from a recording of that length.
TEST_F(ViewPages, DaylogSaysWhereItsFrameShowsTheEndOfTheSweepsAlone)
{
    const struct
    {
        const char *options;
        QString note;
    } cases[] = {
        {"<options timeframe='5'/>",
         "The day log shows the last 5 s of the sweeps, which span 9 s: those before are not in it."},
        {"<options timeframe='9'/>", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        reportOf(QByteArray("<trt><daylogpage width='400'>") + c.options + "</daylogpage></trt>", record(10, -30));
        QStringList notes;
        for (const QDomElement &p : ZTrtObject::findElements(report.documentElement(), "p")) {
            if (p.attribute("class") == "daylog-frame-note")
                notes.append(p.text());
        }
        EXPECT_EQ(notes, c.note.isEmpty() ? QStringList() : QStringList(c.note));
    }
}

// The day log shows the highest level of each second, which lies above the floor of its sweep: a window fixed between
// the two filled the picture up to its top edge without a word, as if the top were the level measured. Nor did a frame
// that shows the end of the sweeps alone say that its seconds lie below the picture where earlier ones reach into it.
TEST_F(ViewPages, DaylogSaysWhereTheLevelsOfItsSecondsLieOutsideItsPicture)
{
    const QString above = "The highest level of every second that the day log shows lies above the top of the picture, "
                          "%1, down to %2 in the second of 3/1/24 %3 PM UTC: the picture shows each of them at its top "
                          "edge. The reflevel and the dynamic of its scaling leave them out.";
    const QString below =
        "The highest level of every second that the day log shows lies below the bottom of the "
        "picture, %1, up to %2 in the second of 3/1/24 %3 PM UTC: the picture shows none of them. The "
        "reflevel and the dynamic of its scaling leave them out.";
    const struct
    {
        const char *page;
        QStringList notices;
    } cases[] = {
        {"<scaling reflevel='-100' dynamic='40'/>", {above.arg("-60.0 dBm", "-50.0 dBm", "12:00:03")}},
        {"<scaling reflevel='-100' dynamic='50.1'/>", {}}, // The -50 dBm of a second lies below the top.
        {"<scaling reflevel='-100' dynamic='50'/>", {above.arg("-50.0 dBm", "-50.0 dBm", "12:00:03")}},
        // -50 dBm at 970 MHz is a field of sqrt(4π · 10 nW · 376.73 Ω) / (3e8 m/s / 970 MHz) = 22.2 mV/m.
        {"<scaling unit='9' scale='-2' reflevel='0' dynamic='20'/>", {above.arg("20.0 mV/m", "22.2 mV/m", "12:00:03")}},
        // A frame of 2 s shows the seconds from 1 to 3, whose highest is -35 dBm; the -30 dBm of the first lies before.
        {"<scaling reflevel='-20' dynamic='40'/><options timeframe='2'/>", {}},
        {"<scaling reflevel='-34' dynamic='40'/><options timeframe='2'/>",
         {below.arg("-34.0 dBm", "-35.0 dBm", "12:00:02")}},
        {"<scaling reflevel='-34' dynamic='40'/><options timeframe='3'/>", {}},
        {"<scaling reflevel='-34' dynamic='40'/>", {}},
        {"<options timeframe='2'/>", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        reportOf(
            QByteArray("<trt><daylogpage width='400'>") + c.page + "</daylogpage></trt>",
            record({rippleWithTone(-30), rippleWithTone(-40), rippleWithTone(-35), rippleWithTone(-50)}, {0, 1, 2, 3}));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("every second"), c.notices);
    }
}

TEST_F(ViewPages, DaylogCoversTheRecordingWithARoundTime)
{
    const std::pair<int, std::optional<int>> cases[] = {
        {-1, {}}, {0, {}}, {1, 60}, {61, 120}, {3600, 3600}, {5401, 7200}, {360'000, 432'000}, {7'776'001, {}},
    };
    for (const auto &[duration, timeFrame] : cases)
        EXPECT_EQ(ZTrtDaylogPage::timeFrameFor(duration), timeFrame) << duration;

    ASSERT_TRUE(load("<trt><daylogpage width='300'/></trt>"));
    process(QVector<SweepLevels>(61, sweepWith({})).toList());
    EXPECT_EQ(scene<ZGraphicsDaylogScene>()->seconds(), 120);
}

// A recording that was never closed, as after a crash, has no stop, and one whose start is garbled no start: the log
// showed the last hour, squeezing a minute into its right edge or leaving out all but the last hour of a longer one.
TEST_F(ViewPages, DaylogCoversTheSweepsOfARecordingWithoutALengthOfItsOwn)
{
    const auto withHead = [](int sweeps, const char *from, const char *to) {
        QByteArray text = recordingText(QVector<SweepLevels>(sweeps, sweepWith({})).toList());
        const int start = text.indexOf("<RecordingStarted>");
        text.replace(start, text.indexOf("</RecordingStarted>") - start, from);
        const int stop = text.lastIndexOf("<DocumentSettings>");
        return text.left(stop) + to;
    };
    const struct
    {
        const char *name;
        QByteArray text;
        int seconds;
    } cases[] = {
        {"never closed, a minute", withHead(61, "<RecordingStarted>2024-03-01T12:00:00", ""), 120},
        {"never closed, 81 minutes", withHead(4861, "<RecordingStarted>2024-03-01T12:00:00", ""), 5400},
        {"a start that is no time", withHead(61, "<RecordingStarted>2024-03-01T12.OO:00", "</TrqDataRecording>"), 120},
        // The sweeps outlast a stop that was set too early: the log shows them all.
        {"a stop too early",
         withHead(300, "<RecordingStarted>2024-03-01T12:00:00",
                  "<DocumentSettings><RecordingStopped>2024-03-01T12:00:30</RecordingStopped></DocumentSettings>"
                  "</TrqDataRecording>"),
         300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load("<trt><daylogpage width='300'/></trt>"));
        QByteArray text = c.text;
        auto next = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&text), nullptr);
        ASSERT_TRUE(document->processData(next.get()));
        processor = std::move(next);
        awaitFinish();
        render();
        EXPECT_EQ(scene<ZGraphicsDaylogScene>()->seconds(), c.seconds);
        EXPECT_EQ(pageNotices(report.documentElement()), QStringList());
    }

    // A watch of a hundred days, or a year garbled in one sweep, spans more than the longest frame: the log shows the
    // last 90 days, where it showed the last hour, and says so.
    QByteArray text = recordingText(QVector<SweepLevels>(3, sweepWith({})).toList());
    text.replace("<StartDate>2024-03-01T12:00:02.000</StartDate><StopDate>2024-03-01T12:00:03.000</StopDate>",
                 "<StartDate>2024-06-09T12:00:02.000</StartDate><StopDate>2024-06-09T12:00:03.000</StopDate>");
    text.replace("<RecordingStopped>2024-03-01T12:00:03.000", "<RecordingStopped>2024-06-09T12:00:03.000");
    ASSERT_TRUE(load("<trt><daylogpage width='300'/></trt>"));
    auto next = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&text), nullptr);
    ASSERT_TRUE(document->processData(next.get()));
    processor = std::move(next);
    awaitFinish();
    render();
    EXPECT_EQ(scene<ZGraphicsDaylogScene>()->seconds(), 90 * 24 * 3600);
    EXPECT_EQ(pageNotices(report.documentElement()),
              QStringList("The sweeps span 101 days, longer than the longest frame of the day log: it shows their last "
                          "90 days."));
}

TEST_F(ViewPages, ChannelPowerShowsTheNamedPlanOrElseThatOfTheProfile)
{
    const std::pair<const char *, const char *> cases[] = {{"", "Own"}, {"Other", "Other"}, {"Unknown", ""}};
    for (const auto &[name, plan] : cases) {
        pictureOf(QByteArray("<channelpowerpage width='300'><options mode='ACP' channelprofile='") + name
                      + "'><trace type='minimum' enabled='1'/></options><trace type='min' background='on'/>"
                        "</channelpowerpage>",
                  3, -30);
        const ZGraphicsChannelPowerWidget *widget = scene<ZGraphicsChannelPowerScene>()->widget();
        EXPECT_EQ(widget->channelInfo() ? widget->channelInfo()->label() : QString(), plan);
        EXPECT_EQ(widget->mode(), ZGraphicsChannelPowerWidget::ChannelPower);
        for (const int id : {ZTrace::Current, ZTrace::Maximum, ZTrace::Average, ZTrace::Minimum}) {
            EXPECT_EQ(widget->isTraceEnabled(id), id == ZTrace::Minimum);
            EXPECT_EQ(widget->isTraceLineEnabled(id), id == ZTrace::Minimum);
        }
    }
}

// A slip in the template is taken for something else, and the reader learns below the picture what was taken.
TEST_F(ViewPages, ChannelPowerSaysWhatOfItsTemplateItTookForAnother)
{
    const struct
    {
        const char *options;
        const char *type;
        QStringList notices;
    } cases[] = {
        {"mode='power'", "min", {"The channel power mode \"power\" is not known: the bars show the weighted average."}},
        {"mode=''", "min", {"The channel power mode \"\" is not known: the bars show the weighted average."}},
        // Read by its word "average", a slip of another mode would show other bars without a word.
        {"mode='wieghted average'",
         "min",
         {"The channel power mode \"wieghted average\" is read as the average; the nearest mode is \"weighted "
          "average\"."}},
        {"mode='Absolute Peak'", "min", {}},
        {"mode='ACP'", "current", {"The trace type \"current\" is not known: the maximum is shown in its place."}},
        // Emptied, it showed the maximum in place of the trace meant without a word.
        {"mode='ACP'", "", {"The trace type \"\" is not known: the maximum is shown in its place."}},
        {"channelprofile='Othre'",
         "avg",
         {"The channel plan \"Othre\" is not known here: no channels are shown. The nearest that is known is "
          "\"Other\"."}},
        {"mode='Channel average' channelprofile='Other'", "Maximum", {}},
        {"mode='ACP' enabled='x'", "avg", {}}, // An attribute of the options, not of a trace.
        {"mode='ACP' channelprofle='Other'",
         "avg",
         {"The attribute channelprofle of the options is not known here: what it was meant to set takes its default. "
          "The nearest that is known is channelprofile."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        pictureOf(QByteArray("<channelpowerpage width='300'><options ") + c.options + "/><trace type='" + c.type
                      + "' enabled='1'/><trace type='" + c.type + "' background='1'/></channelpowerpage>",
                  3, -30);
        EXPECT_EQ(pageNotices(report.documentElement()), c.notices);
    }

    pictureOf("<channelpowerpage width='300'><trace type='avg' enabled='ja'/><trace type='min' background='Nein'/>"
              "<trace type='max' enabled='On' background=''/><trace type='min' enabeld='1'/></channelpowerpage>",
              3, -30);
    EXPECT_EQ(pageNotices(report.documentElement()),
              QStringList({"The trace \"avg\" has enabled \"ja\", which is neither yes nor no: it is taken as no.",
                           "The trace \"min\" has background \"Nein\", which is neither yes nor no: it is taken as "
                           "no.",
                           "The trace \"max\" has background \"\", which is neither yes nor no: it is taken as no.",
                           "The attribute enabeld of the trace is not known here: what it was meant to set takes its "
                           "default. The nearest that is known is enabled."}));
}

// The rows of the plan are as high in a low picture as in a tall one, and the automatic level of the current trace left
// no room for them: the bars of a quiet provider stood behind them, as if nothing had been measured there.
TEST_F(ViewPages, ChannelPowerFitsItsAutomaticLevelAboveTheRowsOfThePlan)
{
    // The Max Hold's bars, translucent on paper.
    const QColor bar(255, 113, 113);
    for (const int height : {200, 300, 600}) {
        SCOPED_TRACE(height);
        const QImage picture =
            pictureOf(QString("<channelpowerpage width='400' height='%1'><trace type='max' enabled='1'/>"
                              "</channelpowerpage>")
                          .arg(height)
                          .toUtf8(),
                      3, -30);
        const QRect area = graphArea(scene<ZGraphicsChannelPowerScene>()->widget());
        // Beneath the middle of each provider, Low at the ripple of -90 dBm and High with the tone.
        for (const int megahertz : {920, 965}) {
            const int x = area.left() + area.width() * (megahertz - 900) / 100;
            EXPECT_GT(colorCount(picture, bar, QRect(x, area.top(), 1, area.height()), 12), 0) << megahertz;
        }
    }
}

// A trace written as on a spectrum page, without its switch, shows nothing here: an empty picture, without a word.
TEST_F(ViewPages, ChannelPowerSaysWhereNoTraceIsSwitchedOn)
{
    const QString none = "No trace of this page is switched on in its template, by enabled for its bars or background "
                         "for its curve: the picture shows no level.";
    const std::pair<const char *, QStringList> cases[] = {
        {"", {none}},
        {"<trace type='max'/><trace type='avg'/>", {none}},
        {"<trace type='max' enabled='no' background='0'/>", {none}},
        {"<trace type='max' enabled='yes'/>", {}},
        {"<trace type='max'/><trace type='avg' background='yes'/>", {}},
    };
    for (const auto &[traces, notices] : cases) {
        pictureOf(QByteArray("<channelpowerpage width='300'>") + traces + "</channelpowerpage>", 3, -30);
        EXPECT_EQ(pageNotices(report.documentElement()), notices) << traces;
    }
}

// A level window fixed above every bar, as one copied from the template of a stronger site, left the picture without a
// bar, as if nothing had been measured; one fixed below them drew each at full height, all alike. The bars are the
// highest level of each provider: -89 dBm of the ripple in Own Low, the tone in Own High.
TEST_F(ViewPages, ChannelPowerSaysWhereEveryBarLiesBelowItsRowOrAboveThePicture)
{
    // The rows take the foot of the picture, up to 4.7 dB above its bottom here.
    const QString below =
        "Every bar lies below the top of the rows that the bars stand on, 4.7 dBm, up to -30.0 dBm in "
        "Own High: the picture shows none of them. The reflevel and the dynamic of its scaling leave "
        "them out.";
    const QString above = "Every bar reaches above the top of the picture, -160.0 dBm, down to -89.0 dBm in Own Low: "
                          "the picture shows each of them at full height. The reflevel and the dynamic of its scaling "
                          "leave them out.";
    const struct
    {
        const char *scaling;
        QStringList notices;
    } cases[] = {
        {"<scaling reflevel='0' dynamic='40'/>", {below}},
        {"<scaling reflevel='-200' dynamic='40'/>", {above}},
        // The tone stands above the rows, the ripple's bars behind them.
        {"<scaling reflevel='-60' dynamic='40'/>", {}},
        {"<scaling reflevel='-100' dynamic='80'/>", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        pictureOf(QByteArray("<channelpowerpage width='300'>") + c.scaling
                      + "<options mode='absolute peaks'/><trace type='max' enabled='yes'/></channelpowerpage>",
                  3, -30);
        EXPECT_EQ(pageNotices(report.documentElement()).filter("Every bar"), c.notices) << c.scaling;
    }
}

// A channel without a bar looks like a quiet one, where nothing was measured at all: channels narrower than the
// distance between the points of the recording (1 MHz here), or points without a level. A provider beyond the
// measured frequencies is not in the picture.
// The average takes the newest twenty sweeps, as while measuring, and a waterfall a line for each of its newest, so
// that a day's recording would read as its last minute; a page that shows them says which sweeps they hold. The
// sweeps begin a second apart, at noon, and each takes 0.9 seconds.
TEST_F(ViewPages, EachPageThatShowsOnlyTheNewestSweepsSaysWhich)
{
    const QString newest =
        "The Average trace is the mean of the newest 20 sweeps alone, from 3/1/24 12:00:%1 PM UTC to "
        "3/1/24 12:00:%2 PM UTC: the average takes no more, as while measuring, and the sweeps "
        "before are not in it.";
    const QString average = "average-trace-note";
    const struct
    {
        QByteArray page;
        int sweeps;
        QString noteClass;
        QString note;
        bool clockStoodStill = false; ///< Every sweep begins at noon.
        int points = 0;               ///< Those of the ripple with the tone, unless given.
    } cases[] = {
        {"<spectrumpage width='300'><trace type='avg'/></spectrumpage>", 25, average, newest.arg("05", "24")},
        {"<spectrumpage width='300'><trace type='avg'/></spectrumpage>", 21, average, newest.arg("01", "20")},
        {"<spectrumpage width='300'><trace type='avg'/></spectrumpage>", 20, average, {}},
        {"<spectrumpage width='300'><trace type='avg'/></spectrumpage>", 25, average, newest.arg("00", "00"), true},
        // A marker on the average shows it.
        {"<spectrumpage width='300'><markerpage><marker trace='avg'/></markerpage></spectrumpage>", 22, average,
         newest.arg("02", "21")},
        {"<spectrumpage width='300'><trace type='avg' enabled='no'/><trace type='max'/></spectrumpage>",
         25,
         average,
         {}},
        {"<channelpowerpage width='300'><trace type='avg' enabled='yes'/></channelpowerpage>", 25, average,
         newest.arg("05", "24")},
        {"<channelpowerpage width='300'><trace type='avg' background='yes'/></channelpowerpage>", 25, average,
         newest.arg("05", "24")},
        {"<channelpowerpage width='300'><trace type='max' enabled='yes'/></channelpowerpage>", 25, average, {}},
        // 32 MiB hold 17 sweeps of 40 001 points, and an 18th as it ends.
        {"<spectrumpage width='300'><trace type='avg'/></spectrumpage>", 25, average,
         "The Average trace is the mean of the newest 18 sweeps alone, from 3/1/24 12:00:07 PM UTC to 3/1/24 12:00:24 "
         "PM UTC: a report holds no more of these sweeps of 40001 points, where the average would take 20, and the "
         "sweeps before are not in it.",
         false, 40'001},
        {"<waterfallpage width='300'><options lines='5'/></waterfallpage>", 8, "waterfall-lines-note",
         "The waterfall shows the newest 5 of the 8 sweeps, a line each, from 3/1/24 12:00:03 PM UTC to 3/1/24 "
         "12:00:07 PM UTC: the sweeps before are not in it."},
        {"<waterfallpage width='300'><options lines='5'/></waterfallpage>", 5, "waterfall-lines-note", {}},
        // A graph lower than its lines leaves the oldest below its edge: one of 80 pixels has room for 6 rows of 30.
        {"<waterfallpage width='300' height='80'><options lines='30'/></waterfallpage>", 30, "waterfall-lines-note",
         "The waterfall shows the newest 6 of the 30 sweeps, a line each, from 3/1/24 12:00:24 PM UTC to 3/1/24 "
         "12:00:29 PM UTC: the sweeps before are not in it."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString() + " of " + std::to_string(c.sweeps));
        const SweepLevels levels = c.points > 0 ? SweepLevels(c.points, -90) : rippleWithTone(-30);
        reportOf("<trt>" + c.page + "</trt>",
                 record(QVector<SweepLevels>(c.sweeps, levels).toList(),
                        c.clockStoodStill ? QList<int>(QVector<int>(c.sweeps, 0).toList()) : QList<int>()));
        QStringList notes;
        for (const QDomElement &p : ZTrtObject::findElements(report.documentElement(), "p")) {
            if (p.attribute("class") == c.noteClass)
                notes.append(p.text());
        }
        EXPECT_EQ(notes, c.note.isEmpty() ? QStringList() : QStringList(c.note));
    }
}

// A line of the waterfall stands for a start time, and a sweep of the same start takes its place, so that sweeps whose
// clock stood still would fill one line without a word.
TEST_F(ViewPages, WaterfallSaysWhereSweepsOfOneStartShareALine)
{
    const struct
    {
        QList<int> seconds;
        QString note;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0},
         "The waterfall shows 1 line for the 8 sweeps, from 3/1/24 12:00:00 PM UTC to 3/1/24 12:00:00 PM UTC: 7 of "
         "them "
         "began at the same time as a sweep before them and took its line."},
        {{0, 0, 1, 1, 2, 2, 3, 3},
         "The waterfall shows 2 lines for the 8 sweeps, from 3/1/24 12:00:02 PM UTC to 3/1/24 12:00:03 PM UTC: 4 of "
         "them "
         "began at the same time as a sweep before them and took its line, and the sweeps before the newest lines are "
         "not in it."},
        {{0, 1, 1},
         "The waterfall shows 2 lines for the 3 sweeps, from 3/1/24 12:00:00 PM UTC to 3/1/24 12:00:01 PM "
         "UTC: 1 of them began at the same time as a sweep before them and took its line."},
        {{0, 1}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds.size());
        reportOf("<trt><waterfallpage width='300'><options lines='2'/></waterfallpage></trt>",
                 record(QVector<SweepLevels>(c.seconds.size(), rippleWithTone(-30)).toList(), c.seconds));
        QStringList notes;
        for (const QDomElement &p : ZTrtObject::findElements(report.documentElement(), "p")) {
            if (p.attribute("class") == "waterfall-lines-note")
                notes.append(p.text());
        }
        EXPECT_EQ(notes, c.note.isEmpty() ? QStringList() : QStringList(c.note));
    }
}

// A "nan" at a carrier is drawn in the waterfall's lowest colour, as a level below the noise, without a word.
TEST_F(ViewPages, WaterfallSaysWhichOfItsLinesHoldPointsWithoutALevel)
{
    SweepLevels lost = rippleWithTone(-30);
    lost[ToneMegahertz - 900] = std::numeric_limits<double>::quiet_NaN();
    const SweepLevels tone = rippleWithTone(-30);
    const struct
    {
        const char *name;
        const char *lines;
        QList<SweepLevels> sweeps;
        QStringList notices;
    } cases[] = {
        {"one line",
         "24",
         {tone, lost, tone},
         {"1 of the 3 lines shown holds points without a level, at 970 MHz: it is drawn there in the lowest colour, as "
          "a level below the noise would be."}},
        {"two lines",
         "24",
         {lost, tone, lost},
         {"2 of the 3 lines shown hold points without a level, at 970 MHz: each is drawn there in the lowest colour, "
          "as a level below the noise would be."}},
        // A sweep older than the lines shown is in none of them.
        {"a sweep before the lines", "2", {lost, tone, tone}, {}},
        {"none", "24", {tone, tone}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reportOf(QByteArray("<trt><waterfallpage width='300'><options lines='") + c.lines + "'/></waterfallpage></trt>",
                 record(c.sweeps));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("without a level"), c.notices);
    }
}

TEST_F(ViewPages, ChannelPowerSaysWhichOfItsChannelsHoldNoMeasuredLevel)
{
    writeFile("plans/wide.profile", R"(<profile id="Wide"><label>Wide</label><begin>900 MHz</begin>
        <end>1100 MHz</end><overlaydata>
        <Range label="Low" type="provider"><begin>910 MHz</begin><end>930 MHz</end></Range>
        <Range label="Gap" type="provider"><begin>940.2 MHz</begin><end>940.6 MHz</end></Range>
        <Range label="High" type="provider"><begin>960 MHz</begin><end>980 MHz</end></Range>
        <Range label="Beyond" type="provider"><begin>1010 MHz</begin><end>1020 MHz</end></Range>
        </overlaydata></profile>)");
    writeFile("plans/fine.profile", R"(<profile id="Fine"><label>Fine</label><begin>900 MHz</begin>
        <end>1000 MHz</end><overlaydata><Range label="Band" type="direction"><begin>940 MHz</begin>
        <end>950 MHz</end><channels start="940.1 MHz" width="200 kHz" first="1" count="49"/></Range>
        </overlaydata></profile>)");
    ASSERT_EQ(registry->addProfilePath("plans", ZProfile::StandardProfile), 2);
    registry->createChannelInfoFromProfiles();
    const QString why = " One that is narrower than the distance between the measured points, or where they lack their "
                        "level, holds none.";
    SweepLevels lowLost = rippleWithTone(-30);
    for (int megahertz = 910; megahertz <= 930; ++megahertz)
        lowLost[megahertz - 900] = std::numeric_limits<double>::quiet_NaN();

    const struct
    {
        const char *plan;
        SweepLevels levels;
        QStringList notices;
    } cases[] = {
        {"Own", rippleWithTone(-30), {}},
        {"Wide",
         rippleWithTone(-30),
         {"Of the 3 providers in the picture, one holds no measured level and shows no bar: Wide Gap." + why}},
        {"Wide",
         lowLost,
         {"Of the 3 providers in the picture, 2 hold no measured level and show no bar: Wide Low to Gap." + why}},
        // Only every fifth channel holds a point.
        {"Fine",
         rippleWithTone(-30),
         {"Of the 49 channels in the picture, 40 hold no measured level and show no bar: Fine Band 1 to 4, Fine Band "
          "6 to 9, Fine Band 11 to 14 and 7 more stretches."
          + why}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plan);
        reportOf(QByteArray("<trt><channelpowerpage width='300'><options channelprofile='") + c.plan
                     + "'/><trace type='max' enabled='1'/></channelpowerpage></trt>",
                 record(3, c.levels));
        EXPECT_EQ(pageNotices(report.documentElement()), c.notices);
    }
    // Where no trace's bars are shown, no bar is missing.
    reportOf("<trt><channelpowerpage width='300'><options channelprofile='Wide'/><trace type='max' enabled='0' "
             "background='1'/></channelpowerpage></trt>",
             record(3, -30));
    EXPECT_EQ(pageNotices(report.documentElement()), QStringList());
}

// A band wider than the range measured, as a profile's over a range narrowed around one carrier, gives the entries at
// its edges bars of the part measured alone, which read as the level of the whole entry: the reader learns which.
TEST_F(ViewPages, ChannelPowerSaysWhichOfItsChannelsReachBeyondTheMeasuredRange)
{
    writeFile("edgeplans/edges.profile", R"(<profile id="Edges"><label>Edges</label><begin>800 MHz</begin>
        <end>1100 MHz</end><overlaydata>
        <Range label="Low" type="provider"><begin>890 MHz</begin><end>910 MHz</end></Range>
        <Range label="Inside" type="provider"><begin>900 MHz</begin><end>1000 MHz</end></Range>
        <Range label="High" type="provider"><begin>990 MHz</begin><end>1010 MHz</end></Range>
        </overlaydata></profile>)");
    writeFile("edgeplans/edge.profile", R"(<profile id="Edge"><label>Edge</label><begin>900 MHz</begin>
        <end>1100 MHz</end><overlaydata><Range label="Band" type="direction"><begin>990 MHz</begin>
        <end>1010 MHz</end><channels start="990 MHz" width="4 MHz" first="1" count="5"/></Range>
        </overlaydata></profile>)");
    ASSERT_EQ(registry->addProfilePath("edgeplans", ZProfile::StandardProfile), 2);
    registry->createChannelInfoFromProfiles();
    const struct
    {
        const char *plan;
        const char *traces;
        QStringList notices;
    } cases[] = {
        {"Edges",
         "<trace type='max' enabled='1'/>",
         {"The providers Edges Low and Edges High reach beyond the measured 900–1000 MHz: their bars hold the levels "
          "of the part measured alone, and a signal beyond it is in none of them."}},
        {"Edge",
         "<trace type='max' enabled='1'/>",
         {"The channel Edge Band 3 reaches beyond the measured 900–1000 MHz: its bars hold the levels of the part "
          "measured alone, and a signal beyond it is in none of them."}},
        // Without bars, no bar is short of its entry.
        {"Edges", "<trace type='max' enabled='0' background='1'/>", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plan);
        reportOf(QByteArray("<trt><channelpowerpage width='300'><options channelprofile='") + c.plan + "'/>" + c.traces
                     + "</channelpowerpage></trt>",
                 record(3, rippleWithTone(-30)));
        EXPECT_EQ(pageNotices(report.documentElement()), c.notices);
    }
}

// A "nan" at a carrier in every sweep leaves the Max Hold without a level there, and the bar of a wide entry held its
// shoulder or its noise, a figure that read as right.
TEST_F(ViewPages, ChannelPowerSaysWhichOfItsChannelsHoldPointsWithoutALevelBesideOthers)
{
    writeFile("holeplans/holes.profile", R"(<profile id="Holes"><label>Holes</label><begin>900 MHz</begin>
        <end>1000 MHz</end><overlaydata>
        <Range label="Wide" type="provider"><begin>920 MHz</begin><end>980 MHz</end></Range>
        <Range label="Low" type="provider"><begin>900 MHz</begin><end>915 MHz</end></Range>
        </overlaydata></profile>)");
    ASSERT_EQ(registry->addProfilePath("holeplans", ZProfile::StandardProfile), 1);
    registry->createChannelInfoFromProfiles();
    SweepLevels lost = rippleWithTone(-30);
    lost[ToneMegahertz - 900] = std::numeric_limits<double>::quiet_NaN();
    SweepLevels lowLost = rippleWithTone(-30);
    for (int megahertz = 900; megahertz <= 915; ++megahertz)
        lowLost[megahertz - 900] = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *name;
        QList<SweepLevels> sweeps;
        QStringList notices;
    } cases[] = {
        {"the carrier of every sweep",
         {lost, lost},
         {"The provider Holes Wide holds points without a level beside points with one, at 970 MHz: its bars hold "
          "the levels of the others alone, and a signal there is in none of them."}},
        // The hold keeps the carrier of the sweep that has it.
        {"the carrier of one sweep", {lost, rippleWithTone(-30)}, {}},
        // An entry without any level shows no bar, which the page says otherwise.
        {"every point of an entry", {lowLost}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reportOf("<trt><channelpowerpage width='300'><options channelprofile='Holes'/><trace type='max' "
                 "enabled='1'/></channelpowerpage></trt>",
                 record(c.sweeps));
        EXPECT_EQ(pageNotices(report.documentElement()).filter("beside points with one"), c.notices);
    }
}

// A trace or the options whose element's name is a slip would be left out without a word.
// A template made for another analyser can ask for a unit that the levels recorded have no value in, as a page in dBm
// of a magnetic sensor's levels in tesla: its picture would be empty without a word, and its table would read "-".
TEST_F(ViewPages, EachPageSaysWhereItsUnitHasNoValueForTheLevelsRecorded)
{
    const auto none = [](const char *unit) {
        return QString("Levels recorded in T do not convert into %1: the picture shows none of them.").arg(unit);
    };
    const struct
    {
        const char *page;
        const char *recordedUnit;
        QStringList notices;
    } cases[] = {
        {"<spectrumpage width='300'><scaling unit='0'/><trace type='max'/></spectrumpage>", "15", {none("dBm")}},
        {"<waterfallpage width='300'><scaling unit='9'/></waterfallpage>", "15", {none("V/m")}},
        {"<histogrampage width='300'><scaling unit='0'/></histogrampage>", "15", {none("dBm")}},
        {"<daylogpage width='300'><scaling unit='9'/></daylogpage>", "15", {none("V/m")}},
        {"<channelpowerpage width='300'><scaling unit='9'/></channelpowerpage>", "15", {none("V/m")}},
        {"<spectrumpage width='300'><markerpage><scaling unit='9'/><marker type='fix' frequency='950000000'>Centre"
         "</marker><marker type='fix' frequency='950000000' unit='16'>Own</marker></markerpage></spectrumpage>",
         "15",
         {none("dBm"),
          "The marker Centre has its level in T, which does not convert into V/m: the table shows it as none."}},
        // A page that names no unit draws in the analyser's, which a slip in the recorded unit leaves empty too.
        {"<daylogpage width='300'/>", "15", {none("dBm")}},
        {"<waterfallpage width='300'/>", "15", {none("dBm")}},
        // Where the levels convert, nothing is said.
        {"<spectrumpage width='300'><scaling unit='16'/><trace type='max'/></spectrumpage>", "15", {}},
        {"<daylogpage width='300'/>", "9", {}},
        {"<spectrumpage width='300'><scaling unit='15'/><markerpage><scaling unit='15'/><marker type='fix' "
         "frequency='950000000'/></markerpage></spectrumpage>",
         "0",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(load(QByteArray("<trt>") + c.page + "</trt>"));
        QByteArray text = recordingText(QVector<SweepLevels>(3, SweepLevels(11, 2e-6)).toList());
        text.replace("unit='0'", QByteArray("unit='") + c.recordedUnit + "'");
        auto next = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&text), nullptr);
        ASSERT_TRUE(document->processData(next.get()));
        processor = std::move(next);
        awaitFinish();
        render();
        EXPECT_EQ(pageNotices(report.documentElement()).filter(" convert into "), c.notices);
    }
}

TEST_F(ViewPages, EachPageWithAPictureSaysWhichOfItsElementsItLeavesOutForASlipInItsName)
{
    const auto leftOut = [](const char *tag, const char *nearest) {
        return QString("The element %1 is not known here, and the report leaves it out; the nearest that is known is "
                       "%2.")
            .arg(tag, nearest);
    };
    const std::pair<const char *, QStringList> pages[] = {
        {"<channelpowerpage width='300'><trcae type='avg'/><trace type='max' enabled='1'/><notes/></channelpowerpage>",
         {leftOut("trcae", "trace")}},
        {"<histogrampage width='300'><optoins max='5'/><scalng unit='0'/></histogrampage>",
         {leftOut("optoins", "options"), leftOut("scalng", "scaling")}},
        {"<waterfallpage width='300'><tilte>Night</tilte><options/></waterfallpage>", {leftOut("tilte", "title")}},
    };
    for (const auto &[page, notices] : pages) {
        SCOPED_TRACE(page);
        pictureOf(page, 3, -30);
        EXPECT_EQ(pageNotices(report.documentElement()), notices);
    }
}

// A number of a picture's options or scaling that is no number reads as its default, and one below what it can be as
// that or its least, and the reader learns so.
TEST_F(ViewPages, EachPageWithAPictureSaysWhichOfItsNumbersItTookForItsDefault)
{
    const auto defaulted = [](const char *attribute, const char *text, const char *element) {
        return QString("The %1 \"%2\" of the %3 is no number: the picture takes its default in its place.")
            .arg(attribute, text, element);
    };
    const std::pair<const char *, QStringList> pages[] = {
        {"<histogrampage width='300'><options max='5O' gauss='2' raise='auto'/></histogrampage>",
         {defaulted("max", "5O", "options")}},
        {"<waterfallpage width='300'><options lines='1OO'/><scaling reflevel='-11O' dynamic='auto'/></waterfallpage>",
         {defaulted("reflevel", "-11O", "scaling"), defaulted("lines", "1OO", "options")}},
        {"<daylogpage width='300'><options timeframe='1 h'/></daylogpage>", {defaulted("timeframe", "1 h", "options")}},
        {"<spectrumpage width='300'><scaling reflevel='-110' scale='3' dynamic='14O'/></spectrumpage>",
         {defaulted("dynamic", "14O", "scaling")}},
        {"<waterfallpage width='300' height='4OO'/>", {defaulted("height", "4OO", "waterfallpage")}},
        // So does one with a sign too many, or below what the picture can take, which takes its least.
        {"<waterfallpage width='-300' height='-200'><scaling dynamic='-120'/><options lines='-24' gauss='-2'/>"
         "</waterfallpage>",
         {QString("The width \"-300\" of the waterfallpage is below 0: the picture takes its default in its place."),
          QString("The height \"-200\" of the waterfallpage is below 0: the picture takes its default in its place."),
          QString("The dynamic \"-120\" of the scaling is below 0: the picture takes its default in its place."),
          QString("The lines \"-24\" of the options is below 0: the picture takes 0 in its place."),
          QString("The gauss \"-2\" of the options is below 0: the picture takes 0 in its place.")}},
        {"<daylogpage width='300'><options timeframe='-3600'/></daylogpage>",
         {QString("The timeframe \"-3600\" of the options is below 0: the picture takes its default in its place.")}},
        {"<daylogpage width='300'><options timeframe='0'/></daylogpage>", {}},
        {"<histogrampage width='300'><options max='0' drain='-10' raise='-1' gauss='2'/></histogrampage>",
         {QString("The raise \"-1\" of the options is below 0: the picture takes 0 in its place."),
          QString("The drain \"-10\" of the options is below 0: the picture takes 0 in its place."),
          QString("The max \"0\" of the options is below 1: the picture takes 1 in its place.")}},
        {"<waterfallpage width='0'><scaling dynamic='0.5'/><options lines='0' gauss='0'/></waterfallpage>", {}},
        // A number with a fraction is cut to its whole part, and the reader learns what was taken; below or above
        // what the picture can take, of that alone.
        {"<histogrampage width='300.5'><options max='5.5' drain='0.5' raise='1.5' gauss='2.5'/></histogrampage>",
         {QString("The width \"300.5\" of the histogrampage is no whole number: 300 is taken in its place."),
          QString("The raise \"1.5\" of the options is no whole number: 1 is taken in its place."),
          QString("The drain \"0.5\" of the options is no whole number: 0 is taken in its place."),
          QString("The gauss \"2.5\" of the options is no whole number: 2 is taken in its place."),
          QString("The max \"5.5\" of the options is no whole number: 5 is taken in its place.")}},
        {"<waterfallpage width='300'><options lines='24.5' gauss='1.5'/></waterfallpage>",
         {QString("The lines \"24.5\" of the options is no whole number: 24 is taken in its place."),
          QString("The gauss \"1.5\" of the options is no whole number: 1 is taken in its place.")}},
        {"<daylogpage width='300'><options timeframe='60.5'/></daylogpage>",
         {QString("The timeframe \"60.5\" of the options is no whole number: 60 is taken in its place.")}},
        {"<histogrampage width='0.5'><options max='0.5' gauss='-0.5'/></histogrampage>",
         {QString("The gauss \"-0.5\" of the options is below 0: the picture takes 0 in its place."),
          QString("The max \"0.5\" of the options is below 1: the picture takes 1 in its place.")}},
        // A digit too many drew a picture of another size than asked, without a word.
        {"<waterfallpage width='10000' height='8192'><options lines='200000'/></waterfallpage>",
         {QString("The width \"10000\" of the waterfallpage is above 8192: the picture takes 8192 in its place."),
          QString("The lines \"200000\" of the options is above 100000: the picture takes 100000 in its place.")}},
        {"<waterfallpage width='300'><options gauss='300'/></waterfallpage>",
         {QString("The gauss \"300\" of the options is above 248: the picture takes 248 in its place.")}},
        {"<histogrampage width='300'><options gauss='248.5'/></histogrampage>",
         {QString("The gauss \"248.5\" of the options is above 248: the picture takes 248 in its place.")}},
        {"<histogrampage width='300'><options gauss='248'/></histogrampage>", {}},
        {"<histogrampage width='300'><options resolution='75%' mode='bars'/></histogrampage>",
         {QString("The resolution \"75%\" of the options is none that is known here: the picture takes its default in "
                  "its place."),
          QString("The mode \"bars\" of the options is none that is known here: the picture takes its default in its "
                  "place.")}},
        {"<histogrampage width='300'><options resolution='50 %' mode='Lines'/></histogrampage>", {}},
        // A unit written by its name, or with a digit wrong, drew the levels in the recorded unit without a word.
        {"<spectrumpage width='300'><scaling unit='V/m'/></spectrumpage>",
         {QString("The unit \"V/m\" of the scaling is none that is known here: the picture takes its default in its "
                  "place.")}},
        {"<channelpowerpage width='300'><scaling unit='19' reflevel='-110'/><trace type='max' "
         "enabled='1'/></channelpowerpage>",
         {QString("The unit \"19\" of the scaling is none that is known here: the picture takes its default in its "
                  "place.")}},
        {"<waterfallpage width='300'><scaling unit='9.0'/></waterfallpage>", {}},
        {"<spectrumpage width='300'><scaling unit='9.5'/></spectrumpage>",
         {QString("The unit \"9.5\" of the scaling is no whole number: 9 is taken in its place.")}},
        {"<spectrumpage width='300'><scaling unit='19.5'/></spectrumpage>",
         {QString("The unit \"19.5\" of the scaling is none that is known here: the picture takes its default in its "
                  "place.")}},
        {"<spectrumpage width='300'><scaling unit='Auto'/></spectrumpage>", {}},
        // A capital drew the frequency axis linear, and a flag with a slip a picture upright or with plain lines.
        {"<histogrampage width='300' landscape='ja'><scaling mode='Log10'/></histogrampage>",
         {QString("The mode \"Log10\" of the scaling is none that is known here: the picture takes its default in its "
                  "place."),
          QString("The landscape \"ja\" of the histogrampage is neither yes nor no: the picture takes it as no.")}},
        {"<spectrumpage width='300'><options smooth='ja' filled='oui'/></spectrumpage>",
         {QString("The smooth \"ja\" of the options is neither yes nor no: the picture takes it as no."),
          QString("The filled \"oui\" of the options is neither yes nor no: the picture takes it as no.")}},
        {"<waterfallpage width='300' landscape=''/>",
         {QString("The landscape \"\" of the waterfallpage is neither yes nor no: the picture takes it as no.")}},
        {"<spectrumpage width='300' landscape='Off'><scaling mode='logarithmic'/><options smooth='1' filled='No'/>"
         "</spectrumpage>",
         {}},
        {"<daylogpage width='300'><scaling mode='Linear'/></daylogpage>", {}},
        {"<histogrampage width='300'><options Max='5' gaus='2'/></histogrampage>",
         {QString("The attribute Max of the options is not known here: what it was meant to set takes its default. "
                  "The nearest that is known is max."),
          QString("The attribute gaus of the options is not known here: what it was meant to set takes its default. "
                  "The nearest that is known is gauss.")}},
        {"<daylogpage widht='300' class='wide'/>",
         {QString("The attribute widht of the daylogpage is not known here: what it was meant to set takes its "
                  "default. The nearest that is known is width.")}},
        {"<daylogpage width='300'><options timeframes='60'/></daylogpage>",
         {QString("The attribute timeframes of the options is not known here: what it was meant to set takes its "
                  "default. The nearest that is known is timeframe.")}},
        {"<spectrumpage width='300'><options chanelprofile='Other' smooth='1'/></spectrumpage>",
         {QString("The attribute chanelprofile of the options is not known here: what it was meant to set takes its "
                  "default. The nearest that is known is channelprofile.")}},
        // A slip in an attribute's name: the level's reference would be chosen for it.
        {"<waterfallpage width='300'><scaling refelvel='-110' Unit='5'/><options line='50'/></waterfallpage>",
         {QString("The attribute Unit of the scaling is not known here: what it was meant to set takes its default. "
                  "The nearest that is known is unit."),
          QString("The attribute refelvel of the scaling is not known here: what it was meant to set takes its "
                  "default. The nearest that is known is reflevel."),
          QString("The attribute line of the options is not known here: what it was meant to set takes its default. "
                  "The nearest that is known is lines.")}},
    };
    for (const auto &[page, notices] : pages) {
        SCOPED_TRACE(page);
        pictureOf(page, 3, -30);
        EXPECT_EQ(pageNotices(report.documentElement()), notices);
    }
}

TEST_F(ViewPages, DescribeTheOptionsOfLiveViews)
{
    const auto optionsOf = [](ZGraphicsScene &view) {
        const QDomDocument generated = ZTrtDocument::createTemplateFromSceneSetup({&view});
        return canonical(generated.documentElement().lastChild().firstChildElement("options"));
    };

    ZGraphicsWaterfallScene waterfall;
    waterfall.setGaussRadius(5);
    EXPECT_EQ(optionsOf(waterfall), "<options gauss='5' lines='100'/>");

    ZGraphicsHistogramScene histogram;
    histogram.setDrain(7);
    histogram.setResolution(10);
    EXPECT_EQ(optionsOf(histogram), "<options drain='7' gauss='1' mode='points' resolution='verylow'/>");

    ZGraphicsChannelPowerScene channels;
    channels.setProcessor(&live);
    EXPECT_EQ(optionsOf(channels), "<options channelprofile='' mode='absolute peaks'/>");
    const ZChannelInfo *other = registry->getChannelInfoForProfile(QString("Other"));
    channels.widget()->setChannelInfo(other);
    pictureOf(canonical(parseXml(templateOf({&channels})).lastChild()).toUtf8(), 1, -30);
    EXPECT_EQ(scene<ZGraphicsChannelPowerScene>()->widget()->channelInfo()->label(), "Other");
}

TEST_F(ViewPages, SaveTheOptionsThatTheyHaveUnderstood)
{
    const struct
    {
        const char *tag;
        const char *read;
        const char *written;
    } cases[] = {
        {"waterfallpage", "", "gauss='8' lines='600'"},
        {"waterfallpage", "gauss='-2' lines='1e9'", "gauss='0' lines='100000'"},
        {"waterfallpage", "gauss='2.7' lines='%AA%'", "gauss='2' lines='%AA%'"},
        {"histogrampage", "resolution=' 50%' mode='lin' raise='nan'",
         "drain='80' gauss='3' max='5000' mode='filled' raise='500' resolution='full'"},
        {"histogrampage", "resolution='Very Low' mode='linear' raise='-1' drain='-1' max='0' gauss='%AA%'",
         "drain='0' gauss='%AA%' max='1' mode='lines' raise='0' resolution='verylow'"},
        {"histogrampage", "resolution='25 %' mode='Points' raise='1' drain='2' max='3' gauss='4'",
         "drain='2' gauss='4' max='3' mode='points' raise='1' resolution='low'"},
        {"daylogpage", "timeframe='-5'", "timeframe='auto'"},
        {"daylogpage", "timeframe='900.5'", "timeframe='900'"},
        {"daylogpage", "timeframe='%AA%'", "timeframe='%AA%'"},
        {"channelpowerpage", "mode='rms'", "channelprofile='' mode='weighted average'"},
        {"channelpowerpage", "mode='Channel average'", "channelprofile='' mode='agilent channelpower'"},
        {"channelpowerpage", "mode='peak avg' channelprofile=' P'", "channelprofile=' P' mode='average'"},
        {"channelpowerpage", "mode='max peak'", "channelprofile='' mode='absolute peaks'"},
    };
    for (const auto &c : cases) {
        const QString page = resaved(QString("<%1><options %2/><options/></%1>").arg(c.tag, c.read).toUtf8());
        const QList<QDomElement> options = ZTrtObject::findElements(parseXml(page.toUtf8()), "options");
        ASSERT_EQ(options.size(), 1);
        EXPECT_EQ(canonical(options.first()), QString("<options %1/>").arg(c.written));
    }

    EXPECT_EQ(resaved(R"(<channelpowerpage><pretext><trace type="min" enabled="1"/></pretext>
                  <trace enabled="yes"/><trace type="max" background="1"/><trace type="AVERAGE" enabled="2"/>
                  <trace type="end" enabled="%AA%"/></channelpowerpage>)"),
              canonical(R"(<channelpowerpage landscape="0"><pretext><trace type="min" enabled="1"/></pretext>
                  <scaling mode="linear"/><options mode="weighted average" channelprofile=""/>
                  <trace type="max" enabled="1" background="1"/><trace type="min" enabled="0" background="0"/>
                  <trace type="avg" enabled="1" background="0"/><trace type="end" enabled="0" background="0"/>
                  <trace type="end" enabled="%AA%"/></channelpowerpage>)"));
}

} // namespace
