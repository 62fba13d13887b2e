/*
 * Loads small report templates holding a spectrum page, feeds them made-up sweeps and checks what
 * comes out: the rendered picture, the marker table, the notices printed below the picture, the
 * recorded errors and the template as it is saved again. The fixture fills the shared registry
 * with limits and a channel plan and writes a stored sweep before a test body runs. A test then
 * calls processPage, which loads the template and processes it, and afterwards reads the scene
 * that the document has built. The sweeps have eleven points from 900 to 1000 MHz, 10 MHz apart,
 * at -90 dBm where a test names no other level. One test goes the opposite way, from a live view
 * to a generated template, and the last drives a marker's cells without a page.
 */
#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/limits/zlimituserdefined.h"
#include "data/channels/zchannelinfo.h"
#include "data/markers/zspectrummarkerlist.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "report/pages/ztrtmarker.h"
#include "tests/report/recordingtext.h"
#include "tests/report/reportfixtures.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/textrecorder.h"

#include <QFile>
#include <QListWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

ZFrequency mhz(double value)
{
    return {value, ZFrequency::MHz};
}

// Expected numbers in the tests lean on this setup: the limits lie at 5 from 910 to 990 MHz, so
// they leave 10 MHz of the sweeps uncovered at either end, and the channel plan spans exactly the
// range of the sweeps. Changing a value here shifts expectations in tests far below.
class SpectrumPage : public ReportTest
{
protected:
    // GoogleTest builds a fresh fixture for each test, so the registry is filled again before
    // every body. The checks in here are EXPECT and not ASSERT, because a fatal assertion returns
    // from its function with a value that a constructor cannot give.
    SpectrumPage()
    {
        ZDataManager *registry = ZDataManager::instance();
        registry->addInternalLimit(new ZLimitIcnirpPopulation(ZUnit::VoltPerMetre));
        // Both limits have the measure unit 0, which the tables show as dBm. Flat is one section,
        // while Gapped has a hole from 930 to 950 MHz: a marker at 940 MHz lies inside the limit's
        // bounds and still meets no value, whereas one at 950 MHz meets the start of the second
        // section and reads 5.
        EXPECT_TRUE(registry->addLimitFile(writeFile("limits.xml", R"(<data>
            <limit name="Flat" begin="910000000" end="990000000" measureunit="0">
                <section beginFrequency="910000000" endFrequency="990000000" beginValue="5" endValue="5"/></limit>
            <limit name="Gapped" begin="910000000" end="990000000" measureunit="0">
                <section beginFrequency="910000000" endFrequency="930000000" beginValue="5" endValue="5"/>
                <section beginFrequency="950000000" endFrequency="990000000" beginValue="5" endValue="5"/></limit>
            </data>)")));
        // A limits file with an unknown unit is refused; the host may still hand over such a limit.
        auto *odd = new ZLimitUserdefined("Odd", {}, mhz(910), mhz(990), 77);
        // The section fills the whole range of the limit, so a marker at 950 MHz does find the
        // value 5 and the table can complain about the unit alone, not about the range.
        odd->addSection(mhz(910), mhz(990), 5, 5, ZLimitUserdefined::LinearInterpolation);
        registry->addInternalLimit(odd);

        auto *plan =
            new ZChannelInfo(registry->getChannelInfoRoot(), ZChannelInfo::Generic, mhz(900), mhz(1000), "Plan", true);
        // The channel covers 960 to 980 MHz, a fifth of the axis, and has its own color, so that
        // the first test can find its edges in the picture by that color.
        auto *channel = new ZChannelInfo(plan, ZChannelInfo::Channel, mhz(960), mhz(980), "Uplink", true);
        channel->setData(ZChannelInfo::ColorColumn, QColor(Qt::magenta));
        plan->appendChild(channel);
        registry->getChannelInfoRoot()->appendChild(plan);

        // The three equal levels make a flat line at -50, so its height in the picture is known at
        // whatever frequency a test looks. The extra dot in the name matters as well: the legend
        // must cut off the last suffix and keep "before.1".
        QFile file("before.1.sweep");
        EXPECT_TRUE(ScriptedDevice().sweepOf({-50, -50, -50}).serialize(&file));
    }

    // The document goes first, together with the scene that it holds, while the limits drawn in
    // that scene are still registered. The registry is shared by the tests, so the limits have to
    // be taken out here or the next fixture would add its own beside them.
    ~SpectrumPage() override
    {
        document.reset();
        ZDataManager::instance()->clearLimitData();
    }

    // Wraps the page in the root element, loads it and runs the report over the sweeps, in that
    // order; the element returned is the one that tableRows and pageNotices read. The default is a
    // single sweep with one peak of -30 dBm at 950 MHz. A failed load is noted with EXPECT, as a
    // fatal assertion cannot be used in a function that returns a value.
    QDomElement processPage(const QByteArray &page, const QList<SweepLevels> &sweeps = {sweepWith({{950, -30}})})
    {
        EXPECT_TRUE(load("<trt>" + page + "</trt>"));
        return process(sweeps);
    }

    // The search runs through the children of the document and gives null where there is no scene,
    // and graph() calls straight through the result. Use both after processPage, and ask again
    // after another run instead of keeping the pointer, as the tests below do.
    ZGraphicsSpectrumScene *scene() const { return document->findChild<ZGraphicsSpectrumScene *>(); }
    ZGraphicsSpectrumWidget *graph() const { return scene()->spectrumWidget(); }

    /// Where the picture shows a level at a frequency.
    QPoint pointOf(double megahertz, double level) const
    {
        // The horizontal axis is taken to span 900 to 1000 MHz, and the level is counted from the
        // reference upward while y grows downward, hence the subtraction from the bottom. With a
        // reference of -100 and a dynamic of 120, the level -60 at 945 MHz lies 45 percent from
        // the left and 40/120, a third, up. The result is used directly as a pixel of the picture,
        // so scene and picture must share one scale.
        const QRectF area = graph()->mapRectToScene(graph()->graphRect());
        return QPointF(area.left() + area.width() * (megahertz - 900) / 100,
                       area.bottom() - area.height() * (level - graph()->reference()) / graph()->dynamic())
            .toPoint();
    }

    static QRect around(const QPoint &point, int radius)
    {
        // A rectangle from a point to itself is one pixel in size, so the outcome is a square of 2
        // * radius + 1: a radius of 3 gives 7 by 7 pixels and one of 25 gives 51 by 51.
        return QRect(point, point).adjusted(-radius, -radius, radius, radius);
    }
};

// One page brings together what a template can ask for, and the picture is then probed at places
// where a single item is expected, so that a color found there can belong to nothing else.
TEST_F(SpectrumPage, DrawsTracesMarkersAndChannelsAsTheTemplateSays)
{
    const QByteArray page = R"(<spectrumpage width="800" height="600"><title>Roof</title>
        <scaling reflevel="-100" dynamic="120"/><options channelprofile="Plan"/>
        <trace type="end" enabled="no"/><trace type="MAX" color="red" legend="Strongest"/>
        <trace type="limit" src="Flat"/><trace type="static" src="before.1.sweep" color="#00ff00"/>
        <trace type="limit" src="Unknown"/>
        <markerpage><marker type="fix" frequency="920000000">Door</marker><marker/>
            <marker type="fix" frequency="990000000" list="0"/></markerpage></spectrumpage>)";
    // The second sweep is back at -90 at 950 MHz, and the first is at -90 at 920 MHz. Only a trace
    // that holds the maximum over both shows -30 and -70, which is what the two rows below expect.
    const QDomElement body = processPage(page, {sweepWith({{950, -30}}), sweepWith({{920, -70}})});
    EXPECT_EQ(errors, QStringList("could not find trace limit: Unknown"));
    // Rows follow the template, so Door comes first, but the numbers do not: the peak marker is
    // numbered before the fixed ones and gets 1. The marker at 990 MHz has list="0" and is absent
    // here, yet it uses up the number 3 and is looked for in the picture further down.
    EXPECT_EQ(tableRows(body),
              QStringList({"2|Door|fix|max|920.000 MHz|-70.000 dBm", "1|Max 1|max|max|950.000 MHz|-30.000 dBm"}));

    // This must be fatal: first() and firstKey() of an empty map have nothing to return.
    ASSERT_EQ(images.size(), 1);
    // The title of the page becomes the alternative text, and the source of the image is the key
    // under which the picture was stored.
    EXPECT_EQ(canonical(ZTrtObject::findElements(body, "img").value(0)),
              "<img alt='Roof' class='scene-graphic' src='" + images.firstKey() + "'/>");
    const QImage picture = images.first();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    // 945 MHz lies halfway between the points at 940 and 950 MHz, so the straight line from -90 to
    // -30 passes through -60 there. Probing the slope shows that the points are joined, and the
    // wide color tolerance allows for a smoothed line.
    EXPECT_GT(colorCount(picture, Qt::red, around(pointOf(945, -60), 3), 140), 0);
    // The limit is looked for at 5 dBm, which is 105/120 or 87.5 percent of the height. That is
    // well clear of the peak at -30, though both are probed near the same frequency.
    EXPECT_GT(colorCount(picture, Qt::blue, around(pointOf(950, 5), 3), 140), 0);
    // At 910 MHz the held maximum is at the floor of -90, so green at -50 can come from the stored
    // trace alone.
    EXPECT_GT(colorCount(picture, Qt::green, around(pointOf(910, -50), 3), 140), 0);
    // Magenta laid half transparent over white gives 255, 128, 255. The box around the pixels of
    // that color has to begin at 960 and end at 980 MHz, within 3 pixels.
    const QRect channel = colorBounds(picture, QColor(255, 128, 255), QRect(), 12);
    EXPECT_NEAR(channel.left(), pointOf(960, 0).x(), 3);
    EXPECT_NEAR(channel.right(), pointOf(980, 0).x(), 3);

    // The numbers are taken from the texts that the scene draws, not from pixels. The third lies
    // at -90, the floor, since neither sweep sets a level at 990 MHz: leaving a marker out of the
    // table does not take it out of the picture.
    const TextRecorder drawn(*scene());
    EXPECT_EQ(drawn.linesIn(around(pointOf(950, -30), 25)), QStringList("1"));
    EXPECT_EQ(drawn.linesIn(around(pointOf(920, -70), 25)), QStringList("2"));
    EXPECT_EQ(drawn.linesIn(around(pointOf(990, -90), 25)), QStringList("3"));

    const QListWidget *legend = graph()->traceLegendWidget();
    // A trace that is switched off keeps its row and loses its check mark. The second row shows
    // that type="MAX" was matched despite its capitals, and the last one that the stored trace is
    // listed after the built-in ones.
    EXPECT_EQ(legend->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(legend->item(1)->text(), "Strongest");
    EXPECT_EQ(legend->item(1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(legend->item(legend->count() - 1)->text(), "before.1");
    // Beneath the names a grid line is faint, so that it does not strike them through: most of its pixels there are
    // light, where beside the legend it is grey.
    const QRect box = graph()->mapRectToScene(graph()->traceLegendRect()).toRect();
    const QColor grid = graph()->rasterLinePen().color();
    // Walks down beside the legend until a strip one pixel high and 30 wide, starting 4 pixels to
    // the right of the box, has the grid color in all 30 pixels: that is a horizontal grid line.
    // The margin of 2 pixels keeps the frame of the legend out of the search.
    int line = box.top() + 2;
    while (line < box.bottom() - 2 && colorCount(picture, grid, QRect(box.right() + 4, line, 30, 1)) < 30)
        ++line;
    // Without a grid line at the height of the legend there would be no row to judge, and the
    // median below would be taken from an arbitrary one.
    ASSERT_LT(line, box.bottom() - 2);
    std::vector<int> shades;
    for (int x = box.left() + 2; x < box.right() - 2; ++x)
        shades.push_back(qGray(picture.pixel(x, line)));
    // The middle grey value is enough, so the shades are only partly sorted. The median ignores
    // the dark pixels of letters as long as they are the minority; an average would be pulled down
    // by them.
    std::nth_element(shades.begin(), shades.begin() + shades.size() / 2, shades.end());
    EXPECT_GT(shades[shades.size() / 2], 200);
}

// The levels that are no number are put in different sweeps, so that each kind of trace meets one
// both before and after a proper level.
TEST_F(SpectrumPage, ALevelThatIsNoNumberNeverBecomesAHeldLevelOrAMarkersValue)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    // At 940 MHz the four sweeps hold nothing, -20, -30 and nothing, so the maximum is -20, the
    // minimum -30 and the average -25 over the two that count. At 970 MHz they hold -90, plus
    // infinity, -90 and minus infinity, and the maximum stays at -90.
    const QDomElement body = processPage(
        R"(<spectrumpage width="300"><trace type="max"/><trace type="min"/><trace type="avg"/><markerpage>
            <marker/><marker type="fix" frequency="940000000" trace="min"/>
            <marker type="fix" frequency="940000000" trace="avg"/><marker type="fix" frequency="970000000"/>
            <marker type="fix" frequency="940000000" trace="end" reflimit="Flat"/></markerpage></spectrumpage>)",
        {sweepWith({{910, -60}, {940, Nan}}), sweepWith({{940, -20}, {970, Infinite}}), sweepWith({{940, -30}}),
         sweepWith({{940, Nan}, {970, -Infinite}})});
    // The rows keep the order of the template while the numbers go by trace: after the peak marker
    // with 1 come the fixed markers on end, max, avg and min with 2 to 5, and their default names
    // are counted the same way. The last sweep has no level at 940 MHz, so the marker on end shows
    // a dash; its limit is still printed, but there is no margin to compute.
    EXPECT_EQ(tableRows(body),
              QStringList({"1|Max 1|max|max|940.000 MHz|-20.000 dBm", "5|Std 4|fix|min|940.000 MHz|-30.000 dBm",
                           "4|Std 3|fix|avg|940.000 MHz|-25.000 dBm", "3|Std 2|fix|max|970.000 MHz|-90.000 dBm",
                           "2|Std 1|fix|end|940.000 MHz|-|Flat|5.000 dBm|-"}));
}

// Guards against state that piles up in a document that is processed more than once: doubled
// traces, doubled markers, or a color handed out anew.
TEST_F(SpectrumPage, ShowsTheSameInEveryRun)
{
    processPage(R"(<spectrumpage width="400" height="400"><trace type="avg"/><trace type="limit" src="Flat"/>
        <markerpage><marker/></markerpage></spectrumpage>)");
    // The image is copied out before the second run, because that run fills the collection again.
    const QImage first = images.first();
    const QColor color = graph()->traceById(ZTrace::Average)->linePen().color();
    const int traceCount = graph()->traces().size();

    // Calls process without loading, so the same document runs a second time. The sweep equals the
    // default of processPage, and therefore the two pictures can be compared pixel for pixel.
    process({sweepWith({{950, -30}})});
    EXPECT_EQ(graph()->traceById(ZTrace::Average)->linePen().color(), color);
    EXPECT_EQ(graph()->traces().size(), traceCount);
    EXPECT_EQ(graph()->markerList()->listcount(), 1);
    EXPECT_EQ(images.first(), first);
}

// A damaged file holds points without a level, which the trace does not show: its reader learns where.
TEST_F(SpectrumPage, DrawsAStoredTraceThatLacksLevelsAndSaysWhere)
{
    // The middle of three levels is "nan". The count still matches, so the file is complete, and
    // the two levels around the gap remain usable.
    writeFile("gap.sweep", "<Sweep><Frequencies count='3'>900000000; 950000000; 1000000000; </Frequencies>"
                           "<Values count='3' unit='0'>-60; nan; -50; </Values></Sweep>");
    const QDomElement body = processPage(R"(<spectrumpage width="300"><trace type="static" src="gap.sweep"/>
        </spectrumpage>)");
    // The gap does not cost the trace its place: it is still set in the view.
    EXPECT_EQ(graph()->referenceTraceFiles().size(), 1);
    EXPECT_EQ(pageNotices(body), QStringList("The stored trace \"gap.sweep\" holds points without a level (each reads "
                                             "as no number), at 950 MHz: it shows none there."));

    // One cut short is drawn over the points it has, and one whose levels do not fit its frequencies not at all.
    writeFile("cut.sweep", "<Sweep><Frequencies count='3'>900000000; 950000000; 1000000000; </Frequencies>"
                           "<Values count='2' unit='0'>-60; nan; </Values></Sweep>");
    // The two files differ in what they announce. The one above says two values and has two, for
    // three frequencies, and is read over those points; this one says three and has two, so its
    // levels cannot be matched to the frequencies.
    writeFile("unfit.sweep",
              "<Sweep><Userdata>trace-color: #ff0000; </Userdata><Frequencies count='3'>900000000; "
              "950000000; 1000000000; </Frequencies><Values count='3' unit='0'>-60; -50; </Values></Sweep>");
    const QDomElement damaged = processPage(R"(<spectrumpage width="300"><trace type="static" src="cut.sweep"/>
        <trace type="static" src="unfit.sweep"/></spectrumpage>)");
    // The ending after the colon tells whether the trace is switched on: 1 here, while "Flat:0"
    // further down stands for a limit that is off. The unfit file does not appear, as it was not
    // drawn.
    EXPECT_EQ(graph()->referenceTraceFiles(), QStringList("cut.sweep:1"));
    // Everything said of one stored trace is joined into one notice, so two traces give two
    // entries here although four things are told.
    EXPECT_EQ(pageNotices(damaged),
              QStringList({"The recording cut.sweep is damaged: 1 sweep cut short was read over the points it has. "
                           "The stored trace \"cut.sweep\" holds points without a level (each reads as no number), "
                           "at 950 MHz: it shows none there.",
                           "The stored trace \"unfit.sweep\" holds no sweep: it is not drawn. The recording "
                           "unfit.sweep is damaged: 1 sweep whose levels do not fit its frequencies was left out."}));

    // A frequency that lost a digit drew its level far from its place without a word; one written falling is whole.
    writeFile("garbled.sweep", "<Sweep><Frequencies count='3'>900000000; 95000000; 1000000000; </Frequencies>"
                               "<Values count='3' unit='0'>-60; -40; -50; </Values></Sweep>");
    // The counterpart to the garbled file: 1000, 950 and 900 MHz fall steadily, which is a valid
    // order and must give no notice. In the garbled one the middle frequency reads 95 MHz, below
    // both of its neighbors, so that list neither rises nor falls.
    writeFile("falling.sweep", "<Sweep><Frequencies count='3'>1000000000; 950000000; 900000000; </Frequencies>"
                               "<Values count='3' unit='0'>-50; -40; -60; </Values></Sweep>");
    const QDomElement unordered = processPage(R"(<spectrumpage width="300"><trace type="static" src="garbled.sweep"/>
        <trace type="static" src="falling.sweep"/></spectrumpage>)");
    // Being out of order does not keep a trace out of the picture: both files are listed as
    // switched on.
    EXPECT_EQ(graph()->referenceTraceFiles(), QStringList({"garbled.sweep:1", "falling.sweep:1"}));
    EXPECT_EQ(
        pageNotices(unordered),
        QStringList("The frequencies of the sweep of garbled.sweep neither rise nor fall, as where a digit of one "
                    "of them was garbled: each level is drawn at the frequency written beside it."));
}

// A recording stands in for a sweep file: the desktop program draws its second sweep through the tables and the offset
// that it names, and a report of the same template must show the same levels.
TEST_F(SpectrumPage, DrawsAStoredTraceFromARecordingThroughItsCalibration)
{
    // The three sweeps differ at 950 MHz, with -40, -30 and -20, so the level drawn tells which of
    // them was taken. The settings put into the recording add a manual offset of 2 and name a
    // cable table that is not installed.
    writeFile("walk.tdr",
              recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}}), sweepWith({{950, -20}})})
                  .replace("<ProcessorSettings>", "<ProcessorSettings><CalibrationManual>2</CalibrationManual>"
                                                  "<CalibrationData type='cable'>Lost cable</CalibrationData>"));
    const QDomElement body = processPage(R"(<spectrumpage width="300"><trace type="static" src="walk.tdr"/>
        </spectrumpage>)");
    // The view also holds its own traces, so the stored one is picked out by its class; the cast
    // gives null for a trace of another kind.
    const auto isReference = [](const ZSpectrumTrace *trace) {
        return qobject_cast<const ZSpectrumReferenceTrace *>(trace) != nullptr;
    };
    const QList<ZSpectrumTrace *> traces = graph()->traces();
    const auto reference = std::find_if(traces.begin(), traces.end(), isReference);
    // This has to stop the test, since the iterator is dereferenced in the next step.
    ASSERT_NE(reference, traces.end());
    const ZSweep drawn = (*reference)->sweepData();
    ASSERT_EQ(drawn.size(), 11);
    // Index 5 is 900 + 5 * 10 = 950 MHz, where the second sweep has -30 and the offset of 2 makes
    // it -28. The floor at index 0 moves likewise from -90 to -88. The missing cable table changes
    // neither value.
    EXPECT_EQ(drawn.at(5).value, -28);
    EXPECT_EQ(drawn.at(0).value, -88);
    EXPECT_EQ(pageNotices(body), QStringList("The cable table \"Lost cable\" that the recording names is not installed "
                                             "here: its levels are shown without that correction."));
}

// A template made for one band, used for a recording of another, marked no channel without a word.
TEST_F(SpectrumPage, SaysWhenItsChannelPlanLiesOutsideTheMeasuredFrequencies)
{
    ZChannelInfo *root = ZDataManager::instance()->getChannelInfoRoot();
    // The plan lies wholly above the sweeps, which end at 1000 MHz, and its one channel lies
    // inside the plan, so nothing of it can be marked.
    auto *far = new ZChannelInfo(root, ZChannelInfo::Generic, mhz(2400), mhz(2500), "Far", true);
    far->appendChild(new ZChannelInfo(far, ZChannelInfo::Channel, mhz(2412), mhz(2434), "1", true));
    root->appendChild(far);

    const QString dash = QChar(0x2013);
    // The lookup of a plan is exact about case: "Far" and "Plan" are found, while "plan" in the
    // last check is unknown and gets the nearest name as a hint. The notice gives both ranges, the
    // one of the plan and the measured one.
    EXPECT_EQ(pageNotices(processPage(R"(<spectrumpage width="300"><options channelprofile="Far"/></spectrumpage>)")),
              QStringList("The channel plan \"Far\" lies at 2400" + dash + "2500 MHz, outside the measured 900" + dash
                          + "1000 MHz: no channels are marked."));
    // A plan that reaches into the sweeps says nothing.
    EXPECT_EQ(pageNotices(processPage(R"(<spectrumpage width="300"><options channelprofile="Plan"/></spectrumpage>)",
                                      {sweepWith({{950, -30}}), sweepWith({{950, -30}})})),
              QStringList());
    // One named with a slip is told with the plan it is near.
    EXPECT_EQ(pageNotices(processPage(R"(<spectrumpage width="300"><options channelprofile="plan"/></spectrumpage>)")),
              QStringList("The channel plan \"plan\" is not known here: no channels are marked. The nearest that is "
                          "known is \"Plan\"."));
}

// A stored trace or a limit made for another band draws nothing in the picture, as if it had been left out.
TEST_F(SpectrumPage, SaysWhenAStoredTraceOrALimitLiesOutsideTheMeasuredFrequencies)
{
    // The limit uses dBm, the unit of the sweeps, so that the unit gives no cause for a notice and
    // the range is the sole one.
    auto *far = new ZLimitUserdefined("Far", {}, mhz(2400), mhz(2500), ZUnit::Dbm);
    far->addSection(mhz(2400), mhz(2500), 5, 5, ZLimitUserdefined::LinearInterpolation);
    ZDataManager::instance()->addInternalLimit(far);
    // The megahertz are widened to 64 bits before the multiplication, because 2500 * 1,000,000 is
    // 2,500,000,000 and exceeds the 2,147,483,647 that a 32-bit int can hold.
    const auto sweepAt = [](int firstMegahertz, int lastMegahertz) {
        return QString("<Sweep><Frequencies count='2'>%1; %2; </Frequencies><Values count='2' unit='0'>-60; -50; "
                       "</Values></Sweep>")
            .arg(qint64(firstMegahertz) * 1'000'000)
            .arg(qint64(lastMegahertz) * 1'000'000);
    };
    // Written from the higher to the lower frequency on purpose: the notice must still name the
    // range as 2400 to 2500 MHz.
    writeFile("wlan.sweep", sweepAt(2500, 2400).toUtf8());
    // Begins at 1000 MHz, exactly where the sweeps end. Sharing this one frequency counts as lying
    // inside, so no notice is expected for it.
    writeFile("edge.sweep", sweepAt(1000, 1100).toUtf8());

    const QString dash = QChar(0x2013);
    // Two of the five traces are told of. The last names the same distant file again but is
    // switched off, and a trace that was not to be shown needs no excuse for being absent.
    const QDomElement body = processPage(R"(<spectrumpage width="300"><trace type="static" src="wlan.sweep"/>
        <trace type="limit" src="Far"/><trace type="static" src="edge.sweep"/><trace type="limit" src="Flat"/>
        <trace type="static" src="wlan.sweep" enabled="no"/></spectrumpage>)");
    EXPECT_EQ(pageNotices(body),
              QStringList({"The stored trace \"wlan.sweep\" lies at 2400" + dash + "2500 MHz, outside the measured 900"
                               + dash + "1000 MHz: the picture does not show it.",
                           "The limit \"Far\" of a trace lies at 2400" + dash + "2500 MHz, outside the measured 900"
                               + dash + "1000 MHz: the picture does not show it."}));
}

// A stored sweep of a magnetic sensor, or one whose unit was garbled, and a limit of a flux density have no value in
// the page's dBm: they lay along its bottom, a limit with its label, without a word.
TEST_F(SpectrumPage, SaysWhenAStoredTraceOrALimitIsInAUnitThatThePageHasNoValueFor)
{
    // The limit covers the full range of the sweeps, so that it is refused for its unit and not
    // for its frequencies.
    auto *flux = new ZLimitUserdefined("Flux", {}, mhz(900), mhz(1000), ZUnit::Tesla);
    flux->addSection(mhz(900), mhz(1000), 2e-6, 2e-6, ZLimitUserdefined::LinearInterpolation);
    ZDataManager::instance()->addInternalLimit(flux);
    const auto sweepIn = [](int unit) {
        return QString("<Sweep><Frequencies count='2'>920000000; 980000000; </Frequencies><Values count='2' "
                       "unit='%1'>-60; -50; </Values></Sweep>")
            .arg(unit)
            .toUtf8();
    };
    // The two files share their frequencies and levels and differ in the unit. A level in dB of
    // tesla has no value in dBm, whereas a field strength in dB of microvolt per metre can be
    // converted and is therefore drawn without a notice.
    writeFile("garbled.sweep", sweepIn(ZUnit::DbTesla));
    writeFile("field.sweep", sweepIn(ZUnit::DbMicroVoltPerMetre));

    const QDomElement body = processPage(R"(<spectrumpage width="300"><scaling unit="0"/>
        <trace type="static" src="garbled.sweep"/><trace type="limit" src="Flux"/>
        <trace type="static" src="field.sweep"/><trace type="limit" src="Flat"/>
        <trace type="static" src="garbled.sweep" enabled="no"/></spectrumpage>)");
    // The page is set to unit 0, dBm, and the two items that cannot be converted are told in the
    // order of the template. The field strength, the limit in dBm and the trace that is switched
    // off give nothing.
    EXPECT_EQ(pageNotices(body),
              QStringList({"The stored trace \"garbled.sweep\" holds levels in dBT, which do not convert into dBm: the "
                           "picture does not show them.",
                           "The limit \"Flux\" of a trace is in T, which does not convert into dBm: the picture does "
                           "not show it."}));
}

// Switched off one by one, the traces leave an empty grid whose legend's clear boxes are the only word of why.
TEST_F(SpectrumPage, SaysWhenEveryTraceIsSwitchedOff)
{
    const QString off = "Every trace of this page is switched off in its template: the picture shows no level.";
    // The notice is due only when the template names traces and leaves none on. A limit or a
    // stored trace that is on is enough to silence it, and so is a page that names no trace, which
    // keeps its defaults.
    const struct
    {
        const char *traces;
        QStringList notices;
    } cases[] = {
        {R"(<trace type="end" enabled="no"/>)", {off}},
        {R"(<trace type="end" enabled="no"/><trace type="max" enabled="0"/><trace type="limit" src="Flat"
            enabled="no"/>)",
         {off}},
        {R"(<trace type="end" enabled="no"/><trace type="limit" src="Flat"/>)", {}},
        {R"(<trace type="end" enabled="no"/><trace type="static" src="before.1.sweep"/>)", {}},
        {"", {}},
        // A marker shows the trace that it reads.
        {R"(<trace type="end" enabled="no"/><markerpage><marker trace="end"/></markerpage>)", {}},
    };
    // The page runs anew for each row of the table. The traces are streamed into the message, as a
    // failure would otherwise not tell which row it came from.
    for (const auto &c : cases) {
        const QDomElement body =
            processPage(QByteArray(R"(<spectrumpage width="300">)") + c.traces + "</spectrumpage>");
        EXPECT_EQ(pageNotices(body), c.notices) << c.traces;
    }
}

// A legend with no room for every row scrolls, and a picture shows it from its first row: in one 200 pixels high, the
// names of three traces switched off, and none of the two curves shown.
TEST_F(SpectrumPage, ListsTheTracesShownFirstWhereItsLegendHasNoRoomForEveryRow)
{
    // The template puts min before avg, but the expected rows have Average before Min Hold: the
    // shown traces move up as a group and keep the legend's own order among themselves.
    const QByteArray traces = R"(<trace type="end" enabled="no"/><trace type="min"/><trace type="avg"/>)";
    // At 600 pixels there is room for the full legend and the usual order stands, with Clear Write
    // first although it is switched off. At 200 pixels the two traces that are on come first and
    // the others follow.
    const std::pair<int, QStringList> cases[] = {
        {200, {"Average", "Min Hold", "Clear Write"}},
        {600, {"Clear Write", "Max Hold", "Dyn. Max Hold"}},
    };
    for (const auto &[height, firstRows] : cases) {
        processPage(QString("<spectrumpage width='400' height='%1'>").arg(height).toUtf8() + traces
                    + "</spectrumpage>");
        const QListWidget *legend = graph()->traceLegendWidget();
        QStringList rows;
        for (int row = 0; row < 3; ++row)
            rows << legend->item(row)->text();
        EXPECT_EQ(rows, firstRows) << height;
    }
}

// Gathers the slips that a page can hold and compares the two channels side by side: the errors
// with their terse wording, and the notices for the reader of the report.
TEST_F(SpectrumPage, ReportsWhatItCannotShow)
{
    writeFile("broken.sweep", "no sweep");
    // The default sweep has one peak. The first marker takes it, so the two others find none and
    // get a notice for that besides the one for their limit.
    const QDomElement body = processPage(R"(<spectrumpage width="300"><options channelprofile="Lost"/>
        <trace type="static"/><trace type="static" src="lost.sweep"/><trace type="static" src="broken.sweep"/>
        <trace type="peak"/><trace type="limit" src="Flat"/><trace type="limit" src="Fl4t"/>
        <trace type="limit"/><trace type=""/><markerpage><marker reflimit="Flat"/><marker reflimit="Fl4t"/><marker reflimit="Fl4t"/></markerpage>
        </spectrumpage>)");
    // Limits added by the program are listed before those read from a file, although the fixture
    // registers Odd after the file.
    const QString known = "The limits known here: ICNIRP 2010 Population E-Field; Odd; Flat; Gapped.";
    const QString marker =
        "The limit \"Fl4t\" that a marker names is not known, so its value is not rated against it. ";
    // A limit that two markers name is told once.
    EXPECT_EQ(errors,
              QStringList({marker + known, "static trace defined without source data",
                           "could not find static trace 'lost.sweep'", "could not create trace with type 'static'",
                           "could not create trace with type 'max'", "could not find trace limit: Fl4t",
                           "limit trace defined without a limit", "could not create trace with type 'max'",
                           "could not find channel: Lost"}));
    EXPECT_EQ(graph()->referenceTraceFiles(), QStringList());
    // Only a limit that rates a value makes the report fail; it is counted once.
    EXPECT_EQ(document->unresolvedNames(), QStringList("Fl4t"));

    // The page says below its picture what it does not show, in the order of the template.
    EXPECT_EQ(pageNotices(body),
              QStringList({"A stored trace names no file: it is not drawn.",
                           "The stored trace \"lost.sweep\" is not found here: it is not drawn.",
                           "The stored trace \"broken.sweep\" holds no sweep: it is not drawn.",
                           "The trace type \"peak\" is not known: that trace is not drawn.",
                           "The limit \"Fl4t\" that a trace names is not known here: its curve is not drawn. The "
                           "nearest that is known is \"Flat\".",
                           "A limit trace names no limit in its src: its curve is not drawn.",
                           // Emptied, the type named the Max trace, which was said not to be in the view.
                           "A trace names no type: it is not drawn.",
                           "The channel plan \"Lost\" is not known here: no channels are marked.",
                           // Each row says "not known here"; the notice names the limit that was meant.
                           "The marker Max 2 names the limit \"Fl4t\", which is not known here: its value is not "
                           "rated against it. The nearest that is known is \"Flat\".",
                           "The marker Max 2 found no peak of its own in its trace and has no value.",
                           "The marker Max 3 names the limit \"Fl4t\", which is not known here: its value is not "
                           "rated against it. The nearest that is known is \"Flat\".",
                           "The marker Max 3 found no peak of its own in its trace and has no value."}));
    const QStringList rows = tableRows(body);
    // Fatal, because at() must not be called beyond the end of the list.
    ASSERT_EQ(rows.size(), 3);
    // The limit that is known is evaluated as usual beside the unknown ones: a slip in one marker
    // does not spoil the row of another.
    EXPECT_THAT(rows.at(0).toStdString(), testing::HasSubstr("|Flat|5.000 dBm|"));
    EXPECT_THAT(rows.at(1).toStdString(), testing::EndsWith("|Fl4t|not known here [limit-unknown]"));

    // Another template in the same document, without a slip, says nothing of the kind.
    const QDomElement clean =
        processPage(R"(<spectrumpage width="300"><trace type="limit" src="Flat"/></spectrumpage>)");
    EXPECT_EQ(pageNotices(clean), QStringList());
    EXPECT_EQ(document->unresolvedNames(), QStringList());
}

// A "-" in the table is no reading of nothing: the reader learns below the picture why a marker has no value.
TEST_F(SpectrumPage, SaysWhyAMarkerHasNoValue)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    // The markers cover the reasons one by one: a peak search, a fixed frequency within the
    // sweeps, one above them, one below, and one that is left out of the table. The last is
    // outside as well but gives no notice, having no row that would need explaining.
    const QByteArray markers = R"(<spectrumpage width="300"><trace type="max"/><markerpage>
        <marker>peak</marker><marker type="fix" frequency="950000000">inside</marker>
        <marker type="fix" frequency="2000000000" reflimit="Flat">above</marker>
        <marker type="fix" frequency="800000000"/><marker type="fix" frequency="2000000000" list="0">unlisted</marker>
        </markerpage></spectrumpage>)";
    // In the second case 900 MHz holds the highest level left, -60, but it is the edge of the
    // sweep and does not count as a peak. In the third the notice about points without a level is
    // absent, since the trace has no levels at all and the markers' own notices say as much. The
    // marker without a text is called Std 3, as the third fixed one.
    const struct
    {
        const char *name;
        QList<SweepLevels> sweeps;
        QStringList notices;
    } cases[] = {
        {"levels",
         {sweepWith({{900, -60}, {950, -40}, {1000, -70}})},
         {"The marker above at 2000 MHz lies outside the measured 900–1000 MHz and has no value.",
          "The marker Std 3 at 800 MHz lies outside the measured 900–1000 MHz and has no value."}},
        {"a level that is no number where the peak was",
         {sweepWith({{900, -60}, {950, Nan}, {1000, -70}})},
         {"The marker peak found no peak of its own in its trace and has no value.",
          "The marker inside found no level at its frequency and has no value.",
          "The marker above at 2000 MHz lies outside the measured 900–1000 MHz and has no value.",
          "The marker Std 3 at 800 MHz lies outside the measured 900–1000 MHz and has no value.",
          "The trace max, which the marker \"peak\" searches, holds points without a level, at 950 MHz: nothing was "
          "measured there, so a signal there is in none of its values."}},
        {"no level at all",
         {SweepLevels(11, Nan), SweepLevels(11, Nan)},
         {"The marker peak found no peak of its own in its trace and has no value.",
          "The marker inside found no level at its frequency and has no value.",
          "The marker above at 2000 MHz lies outside the measured 900–1000 MHz and has no value.",
          "The marker Std 3 at 800 MHz lies outside the measured 900–1000 MHz and has no value."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pageNotices(processPage(markers, c.sweeps)), c.notices);
    }
    // These are matters for the reader of the report, not errors: across the three runs nothing
    // may be recorded as one.
    EXPECT_EQ(errors, QStringList());
}

// A "nan" at a carrier in every sweep leaves it out of the Max Hold: the strongest signal was then its shoulder or the
// noise, a figure that read as right.
TEST_F(SpectrumPage, SaysWhereTheTraceThatItsMarkersSearchHoldsPointsWithoutALevel)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    // Two markers search the maximum and one the minimum. The fixed marker reads a trace without
    // searching it and the unlisted one has no row, so neither may be named in the notices.
    const QByteArray markers = R"(<spectrumpage width="300"><trace type="max"/><trace type="min"/><markerpage>
        <marker>first</marker><marker>second</marker><marker type="min" trace="min">dip</marker>
        <marker type="fix" frequency="950000000" trace="avg">fixed</marker><marker list="0">unlisted</marker>
        </markerpage></spectrumpage>)";
    // The wording changes with the number of markers: "markers", "search" and "their" for two,
    // against "marker", "searches" and "its" for the one on the minimum.
    const QString inMax = "The trace max, which the markers \"first\" and \"second\" search, holds points without a "
                          "level, at %1: nothing was measured there, so a signal there is in none of their values.";
    const QString inMin = "The trace min, which the marker \"dip\" searches, holds points without a level, at %1: "
                          "nothing was measured there, so a signal there is in none of its values.";
    // In the first case the level is missing in both sweeps, so the holds have none either. In the
    // third the other sweep fills the gap with -30 and nothing is told. The second case lacks both
    // end points, which are listed with "and".
    const struct
    {
        const char *name;
        QList<SweepLevels> sweeps;
        QStringList notices;
    } cases[] = {
        {"the carrier of every sweep",
         {sweepWith({{950, Nan}, {960, -40}}), sweepWith({{950, Nan}, {960, -45}})},
         {inMax.arg("950 MHz"), inMin.arg("950 MHz")}},
        {"two points",
         {sweepWith({{900, Nan}, {950, -30}, {1000, Nan}})},
         {inMax.arg("900 and 1000 MHz"), inMin.arg("900 and 1000 MHz")}},
        // The holds keep the level of the sweeps that have one.
        {"the carrier of one sweep", {sweepWith({{950, Nan}}), sweepWith({{950, -30}})}, {}},
        {"none", {sweepWith({{950, -30}})}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Other notices may come as well, such as that of a second marker that finds no further
        // peak, so the comparison is narrowed to those with this phrase.
        EXPECT_EQ(pageNotices(processPage(markers, c.sweeps)).filter("without a level"), c.notices);
    }
}

// A stored trace named with a slip, as a letter in another case, is missing from the picture; the page names the file
// that was meant.
TEST_F(SpectrumPage, NamesTheFileThatAMissingStoredTraceIsASlipOf)
{
    // The content is of no use as a sweep and need not be: the file is there for its name alone,
    // which differs from the one in the template by a capital letter. "cellar.sweep" resembles no
    // file in the folder and gets no suggestion.
    writeFile("roof.sweep", "no sweep");
    const QDomElement body = processPage(R"(<spectrumpage width="300"><trace type="static" src="Roof.sweep"/>
        <trace type="static" src="cellar.sweep"/></spectrumpage>)");
    EXPECT_EQ(pageNotices(body),
              QStringList({"The stored trace \"Roof.sweep\" is not found here: it is not drawn. The "
                           "nearest file there is \"roof.sweep\".",
                           "The stored trace \"cellar.sweep\" is not found here: it is not drawn."}));
}

// A slip in a marker's template is taken for something else; the reader learns below the picture what was taken.
TEST_F(SpectrumPage, SaysWhatOfAMarkerItCouldNotRead)
{
    // A null notice marks input that has to be read without complaint: other capitals, spaces
    // around a number, a fraction of a hertz, the scales 27 and -23 at the ends of what still
    // selects a prefix, and tokens. The last row has an unreadable frequency on a peak marker,
    // which does not use one.
    const struct
    {
        const char *marker;
        const char *notice;
    } cases[] = {
        {R"(type="fix" frequency="950 MHz")",
         "The marker m names the frequency \"950 MHz\", which is no whole number of hertz: it is placed at 0 Hz."},
        {R"(type="fix" frequency="-5")",
         "The marker m names the frequency \"-5\", which is no whole number of hertz: it is placed at 0 Hz."},
        {R"(type="fix" frequency="950000000" trace="average")",
         "The marker m names the trace \"average\", which is not known: it reads the maximum."},
        {R"(type="minimum")", "The marker m names the type \"minimum\", which is not known: it marks a peak."},
        // Emptied, a fixed marker marked the peak in the row of its own name, and one of the average read the maximum.
        {R"(type="" frequency="950000000")", "The marker m names the type \"\", which is not known: it marks a peak."},
        {R"(type="fix" frequency="950000000" trace=" ")",
         "The marker m names the trace \" \", which is not known: it reads the maximum."},
        {R"(unit="V/m")", "The marker m names the unit \"V/m\", which is no unit number: its value is shown in dBm."},
        {R"(unit="19")", "The marker m names the unit 19, which is not known: its value is shown in the page's unit."},
        {R"(scale="kilo")",
         "The marker m names the scale \"kilo\", which is no number: its value takes the page's prefix."},
        {R"(unit="9" scale="40")",
         "The marker m names the scale 40, which selects no prefix: its value takes the page's prefix."},
        {R"(list="ja")",
         "The marker m names the list \"ja\", which is neither yes nor no: it has no row in the table."},
        // Emptied, it took the marker out of the table, where its absence keeps it there.
        {R"(list="")", "The marker m names the list \"\", which is neither yes nor no: it has no row in the table."},
        // A slip in an attribute's name would mark a peak, or read the maximum.
        {R"(tpye="min")", "The attribute tpye of the marker is not known here: what it was meant to set takes its "
                          "default. The nearest that is known is type."},
        {R"(type="max" Trace="avg")", "The attribute Trace of the marker is not known here: what it was meant to set "
                                      "takes its default. The nearest that is known is trace."},
        // A digit lost from "25" chose another prefix without a word.
        {R"(unit="9" scale="2.5")", "The scale \"2.5\" of the marker is no whole number: 2 is taken in its place."},
        // Its row said "not known here" of a limit with a slip, without the one meant.
        {R"(reflimit="ICNIRP 2010 Populaton E-Field")",
         "The marker m names the limit \"ICNIRP 2010 Populaton E-Field\", which is not known here: its value is not "
         "rated against it. The nearest that is known is \"ICNIRP 2010 Population E-Field\"."},
        // What is read as written says nothing; nor does a token, which is told as such where it names nothing.
        {R"(type="FIXED" frequency=" 950000000.5 " trace="Avg" unit="9" scale="auto" list="Off")", nullptr},
        {R"(type="Min" trace="end" unit="0" scale="-3" list="2")", nullptr},
        {R"(unit="9" scale="27")", nullptr},
        {R"(unit="9" scale="-23")", nullptr},
        {R"(type="fix" frequency="%LOST#%" trace="%LOST%")", nullptr},
        {R"(type="max" frequency="950 MHz")", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.marker);
        // A second marker without a slip stands beside the one under test, so a notice that named
        // the wrong marker, or both, would show up.
        const QDomElement body = processPage(QByteArray(R"(<spectrumpage width="300"><trace type="max"/><markerpage>
            <marker type="fix" frequency="950000000">clean</marker><marker )")
                                             + c.marker + ">m</marker></markerpage></spectrumpage>");
        // Only the slip is told: a fixed marker that is placed elsewhere is not said to lie outside as well.
        if (c.notice)
            EXPECT_EQ(pageNotices(body), QStringList(c.notice));
        else
            EXPECT_EQ(pageNotices(body).filter(" names "), QStringList());
    }

    // So does a slip in a trace's switch, and in the scaling of the table, which holds for every marker without its
    // own.
    const std::pair<const char *, QStringList> traces[] = {
        {R"(<trace type="avg" enabled="ja"/>)",
         {"The trace \"avg\" has enabled \"ja\", which is neither yes nor no: it is taken as no."}},
        {R"(<trace type="avg" enabled="Off"/><trace type="min" enabled="2"/>)", {}},
        {R"(<trace type="avg" enabled=""/>)",
         {"The trace \"avg\" has enabled \"\", which is neither yes nor no: it is taken as no."}},
        // A colour with a slip drew the trace in its own colour without a word.
        {R"(<trace type="max" color="re"/><trace type="avg" color="nan"/>)",
         {"The trace \"max\" has the color \"re\", which is no color: it is drawn in its own.",
          "The trace \"avg\" has the color \"nan\", which is no color: it is drawn in its own."}},
        {R"(<trace type="max" color="Red"/><trace type="avg" color="#00ff00"/><trace type="min" color="%INK%"/>)", {}},
        {R"(<trace tpye="avg"/>)",
         {"The attribute tpye of the trace is not known here: what it was meant to set takes its default. The nearest "
          "that is known is type."}},
    };
    for (const auto &[trace, notices] : traces) {
        SCOPED_TRACE(trace);
        EXPECT_EQ(pageNotices(processPage(QByteArray("<spectrumpage width=\"300\">") + trace + "</spectrumpage>")),
                  notices);
    }
    // For numbers two outcomes are told apart. A fraction is cut and the number used is named, as
    // 3 for "3.5", but "9.0" loses nothing and is not mentioned. With "40.5" the whole part
    // selects no prefix either, so the one notice is about that, with the value as it was written.
    const std::pair<const char *, QStringList> scalings[] = {
        {R"(unit="V/m")",
         {"The marker table names the unit \"V/m\", which is no unit number: each value is shown in the unit it was "
          "recorded in."}},
        {R"(unit="19" scale="kilo")",
         {"The marker table names the unit 19, which is not known: each value is shown in the unit it was recorded in.",
          "The marker table names the scale \"kilo\", which is no number: each value takes the prefix that shows it."}},
        // A unit with a fraction is cut to its whole part, and told.
        {R"(unit="9.7" scale="Auto")",
         {"The unit \"9.7\" of the scaling is no whole number: 9 is taken in its place."}},
        {R"(unit="9.0" scale="Auto")", {}},
        {R"(unit="Auto" scale="auto")", {}},
        {R"(unit="9" scale="-40")",
         {"The marker table names the scale -40, which selects no prefix: each value takes the prefix that shows it."}},
        {R"(unit="9" scale="3.5")", {"The scale \"3.5\" of the scaling is no whole number: 3 is taken in its place."}},
        {R"(unit="9" scale="40.5")",
         {"The marker table names the scale 40.5, which selects no prefix: each value takes the prefix that shows "
          "it."}},
        {R"(unit="9" sclae="3")",
         {"The attribute sclae of the scaling is not known here: what it was meant to set takes its default. The "
          "nearest that is known is scale."}},
    };
    for (const auto &[scaling, notices] : scalings) {
        SCOPED_TRACE(scaling);
        // The fixed marker gives the table a row for the scaling to act on, and at 950 MHz it has
        // a level, so no notice of its own gets mixed in.
        EXPECT_EQ(
            pageNotices(processPage(QByteArray(R"(<spectrumpage width="300"><markerpage><scaling )") + scaling
                                    + R"(/><marker type="fix" frequency="950000000"/></markerpage></spectrumpage>)")),
            notices);
    }
}

// A marker or a trace whose tag has a slip would be missing without a word; an element of another name is left alone.
TEST_F(SpectrumPage, SaysWhichOfItsElementsItLeavesOutForASlipInItsName)
{
    // The misspelled tags are spread over both levels, the page and its marker page, since each
    // has its own set of known names. "Marker" with a capital counts as a slip, because the names
    // of XML elements are case-sensitive; "notes", "p" and "table" resemble no known name closely
    // enough and pass in silence.
    const QDomElement body = processPage(R"(<spectrumpage width="300"><trcae type="avg"/><optoins smooth="yes"/>
        <trace type="max"/><notes>for another reader</notes><p>text</p><markerpage><makrer>swapped</makrer>
        <Marker>capital</Marker><scalng unit="9"/><marker>kept</marker><table/></markerpage></spectrumpage>)");
    const auto leftOut = [](const char *tag, const char *nearest) {
        return QString("The element %1 is not known here, and the report leaves it out; the nearest that is known is "
                       "%2.")
            .arg(tag, nearest);
    };
    EXPECT_EQ(pageNotices(body).filter("not known here"),
              QStringList({leftOut("trcae", "trace"), leftOut("optoins", "options"), leftOut("makrer", "marker"),
                           leftOut("Marker", "marker"), leftOut("scalng", "scaling")}));
    // Counting rows makes sure that a misspelled marker is really left out and not merely
    // reported.
    EXPECT_EQ(body.elementsByTagName("tr").size(), 2) << "the table's head and the marker that is written right";
}

TEST_F(SpectrumPage, SizesItsPicture)
{
    // Without a height it is 1.3 times the width: 1024 gives 1331 and 800 gives 1040. A height of
    // 0 counts as not given, a fraction is cut, "nan" falls back to the default width of 1024, and
    // a huge width is held at 8192. A height that is given is taken as it is, even 10.
    const std::pair<const char *, QSize> cases[] = {
        {"", {1024, 1331}},
        {"landscape='yes'", {716, 1024}},
        {"width='800.9' height='0'", {800, 1040}},
        {"width='nan' height='500'", {1024, 500}},
        {"width='1e12' height='10'", {8192, 10}},
    };
    for (const auto &[attributes, size] : cases) {
        processPage(QByteArray("<spectrumpage ") + attributes + "/>");
        EXPECT_EQ(images.first().size(), size) << attributes;
    }
}

// Each scaling in the loop leaves one bound open, a dynamic of 0 being the same as none. The range
// must then stretch to hold both the floor of -90 and the peak of -30, even against the bound that
// was given.
TEST_F(SpectrumPage, AdjustsTheLevelUnlessBothBoundsAreFixed)
{
    for (const char *scaling : {"reflevel='-20'", "reflevel='-20' dynamic='0'", "dynamic='5'"}) {
        processPage(QByteArray("<spectrumpage width='300'><scaling ") + scaling + "/></spectrumpage>");
        EXPECT_LT(graph()->reference(), -90) << scaling;
        EXPECT_GT(graph()->reference() + graph()->dynamic(), -30) << scaling;
    }

    // With both bounds given the narrow range of 2 stays, although the levels need not fit into
    // it.
    processPage("<spectrumpage width='300'><scaling unit='9' reflevel='0' dynamic='2'/></spectrumpage>");
    EXPECT_EQ(graph()->unitLabel(), "V/m");
    EXPECT_EQ(graph()->dynamic(), 2);
}

// Saving writes the page as it was understood, not as it was typed, so the expected form shows
// what each reading rule does with odd input.
TEST_F(SpectrumPage, SavesWhatItHasUnderstood)
{
    // Whole numbers lose their fraction, a negative dynamic and the unknown unit 19 are dropped,
    // and an empty marker page vanishes. Names are brought to one form, so "fixed" becomes "fix",
    // "Minimum" as a trace becomes "min" and "avg5" becomes "avg", while "minimum" as a marker
    // type is unknown and falls back to "max". A frequency survives on a fixed marker and is
    // dropped from the others. The trace inside the options moves out beside them with default
    // values.
    const std::pair<const char *, const char *> cases[] = {
        {"<spectrumpage width='auto'><markerpage/></spectrumpage>",
         R"(<spectrumpage width="auto" landscape="0"><scaling mode="linear"/><options smooth="0" filled="0"/>
            </spectrumpage>)"},
        {R"(<spectrumpage landscape="on" height="9.5"><options smooth="yes" filled="2" channelprofile="P">
              <trace src="dropped"/></options><scaling mode="log" unit="9.7" reflevel="0.1" dynamic="-5" scale="-2"/>
              <trace type="Static" enabled="no" label="l" legend="g" color="red"/>
              <markerpage><scaling scale="3.9" unit="19"/><marker type="minimum" trace="Minimum" unit="auto"/>
                <marker type="fixed" frequency="16.7" trace="current" scale="4" reflimit="L" list="no">a<b>b</b></marker>
                <marker type="MIN" frequency="2.4e9" trace="avg5" unit="19"/></markerpage></spectrumpage>)",
         R"(<spectrumpage landscape="1" height="9"><scaling mode="log10" unit="9" reflevel="0.1" scale="-2"/>
              <options smooth="1" filled="1" channelprofile="P"/><trace type="max" enabled="1"/>
              <trace type="static" enabled="0" label="l" legend="g" color="red" src=""/>
              <markerpage><scaling scale="3"/><marker type="max" trace="min" unit="0" list="1"/>
                <marker type="fix" frequency="16.7" trace="max" scale="4" reflimit="L" list="0">ab</marker>
                <marker type="min" trace="avg" list="1"/></markerpage></spectrumpage>)"},
        // These two are in the saved form already: tokens, and elements inside free markup.
        {R"(<spectrumpage landscape="%AA%" width="%BB#%"><scaling mode="%CC%" reflevel="-%DD%" unit="%EE%"/>
              <options smooth="%FF%" filled="0"/><trace type="%GG%" enabled="%HH%"/><markerpage>
              <scaling scale="%II%"/><marker type="fix" frequency="%JJ#%" trace="max" list="1" unit="%KK%"/>
            </markerpage></spectrumpage>)",
         nullptr},
        {R"(<spectrumpage landscape="0"><pretext><p><trace/></p></pretext><scaling mode="linear"/>
              <options smooth="0" filled="0"/><markerpage><posttext><trace/><marker/></posttext><scaling scale="auto"/>
            </markerpage></spectrumpage>)",
         nullptr},
    };
    // Both sides go through the canonical form, so layout and spacing in the literals do not
    // count. Where no second text is given, the page itself is the expectation, which means saving
    // must change nothing.
    for (const auto &[page, expected] : cases)
        EXPECT_EQ(resaved(page), canonical(expected ? expected : page));
}

TEST_F(SpectrumPage, ReproducesALiveView)
{
    // The device, the processor and the view are declared in this order because the later ones are
    // given pointers to the earlier. Locals are destroyed in reverse, so the view goes before the
    // processor and the processor before the device.
    ScriptedDevice device;
    ZSweepProcessor live;
    live.setDevice(&device);
    ZGraphicsSpectrumScene view;
    view.setName("Live");
    view.setProcessor(&live);
    view.setMeasureUnitById(ZUnit::VoltPerMetre);
    view.setUnitScaling(emsi_find_scale(0.01, 10));
    view.setReference(0);
    view.setDynamic(300);

    ZGraphicsSpectrumWidget *widget = view.spectrumWidget();
    widget->setSmoothLines(true);
    widget->useDataManager(false);
    widget->setChannelInfo(ZDataManager::instance()->getChannelInfoForName("Plan"));
    widget->setChannelInfoEnabled(true);
    // The ending ":0" switches the limit off, and this has to survive the way through the
    // template: it is expected as enabled="0" and again as "Flat:0" in the rebuilt view.
    widget->setLimitTraces({"Flat:0"});
    widget->setReferenceTraceFiles({"before.1.sweep"});
    // The frequencies probe when a marker is tied to the range of the device. At 900.9 and 999.1
    // MHz it is 0.9 MHz from an edge and becomes a variable for the start or the stop, 950 MHz
    // becomes the center, and 901.1 MHz, 1.1 MHz away, stays a plain number.
    for (const double megahertz : {900.9, 999.1, 950.0, 901.1})
        widget->markerList()->addMarker(ZSpectrumMarker::Std, ZTrace::Maximum, mhz(megahertz));
    widget->markerList()->addMarker(ZSpectrumMarker::Max, ZTrace::DynamicMaximum);

    const QDomDocument generated = ZTrtDocument::createTemplateFromSceneSetup({&view});
    const QDomElement page = generated.documentElement().lastChildElement();
    QStringList traces;
    // Strings type, switch and source together: "limit0Flat" is the limit Flat switched off, and
    // "static1before.1.sweep" is the stored trace switched on.
    for (const QDomElement &trace : ZTrtObject::findElements(page, "trace"))
        traces.append(trace.attribute("type") + trace.attribute("enabled") + trace.attribute("src"));
    EXPECT_EQ(traces, QStringList({"end1", "max0", "avg0", "min0", "limit0Flat", "static1before.1.sweep"}));
    EXPECT_EQ(canonical(page.lastChild()), canonical(R"(<markerpage><title>Live Markers</title>
        <marker type="max" list="1">Max 1</marker>
        <marker type="fix" trace="max" list="1" frequency="%MARVILOX_FREQUENCY_START#%">Std 1</marker>
        <marker type="fix" trace="max" list="1" frequency="%MARVILOX_FREQUENCY_STOP#%">Std 2</marker>
        <marker type="fix" trace="max" list="1" frequency="%MARVILOX_FREQUENCY_CENTER#%">Std 3</marker>
        <marker type="fix" trace="max" list="1" frequency="901100000">Std 4</marker></markerpage>)"));

    // Nothing may get lost in an editor that loads and saves the template.
    ASSERT_TRUE(load(generated.toByteArray()));
    const QByteArray savedOnce = saved();
    // The template is saved twice because the first pass may still bring it into the saved form.
    // From then on nothing may change, and the tokens have to be the same as in the template that
    // was generated.
    const QByteArray savedTwice = saved();
    EXPECT_EQ(canonical(parseXml(savedTwice)), canonical(parseXml(savedOnce)));
    EXPECT_EQ(ZTrtObject::findVariableTokens(savedTwice), ZTrtObject::findVariableTokens(generated.toString()));

    // Loading with the variables of the device turns the tokens into numbers, which is why the
    // second and third fixed marker come out at 1000 and 950 MHz in the rows below.
    ASSERT_TRUE(load(savedTwice, ZTrtVariable::valuesOf(ZTrtVariable::createDeviceVariables(&device, &device))));
    // The filter drops the peak marker, so index 0 is Std 1. The values are in dBm although the
    // view shows a field strength, because the generated marker page sets no unit and the levels
    // then keep the one they were recorded in.
    const QStringList rows = tableRows(process({sweepWith({{950, -30}})})).filter("Std");
    EXPECT_EQ(rows.value(1), "3|Std 2|fix|max|1000.000 MHz|-90.000 dBm");
    EXPECT_EQ(rows.value(2), "4|Std 3|fix|max|950.000 MHz|-30.000 dBm");
    EXPECT_EQ(graph()->unitLabel(), "mV/m");
    EXPECT_EQ(graph()->reference(), 0);
    EXPECT_EQ(graph()->dynamic(), 300);
    EXPECT_TRUE(graph()->isSmoothLines());
    EXPECT_EQ(graph()->channelInfo()->label(), "Plan");
    EXPECT_EQ(graph()->limitTraces(), QStringList("Flat:0"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(SpectrumPage, MarksTheFirstAndTheLastSweepAsUnsafe)
{
    // The first sweep has its peak at 920 MHz and the 300th at 980 MHz, with 298 sweeps at the
    // floor between them. If the held maximum missed either end of the recording, one of the two
    // markers would be rated safe.
    QList<SweepLevels> sweeps = {sweepWith({{920, 20}})};
    while (sweeps.size() < 299)
        sweeps.append(sweepWith({}));
    sweeps.append(sweepWith({{980, 20}}));

    const QByteArray marker = "<marker type='fix' reflimit='ICNIRP 2010 Population E-Field' frequency=";
    const QStringList rows = tableRows(processPage("<spectrumpage width='300'><markerpage><scaling unit='9' scale='1'/>"
                                                       + marker + "'920000000'/>" + marker + "'950000000'/>" + marker
                                                       + "'980000000'/></markerpage></spectrumpage>",
                                                   sweeps));

    // 0.1 W at an isotropic antenna is sqrt(377 * 0.1 * 4 pi) / wavelength; the limit is 1.375 * sqrt(megahertz).
    ASSERT_EQ(rows.size(), 3);
    // Cuts off the first four columns, which are number, name, type and trace. The separators
    // become semicolons because a "|" in a regular expression would mean an alternative.
    const auto cells = [&](int row) { return rows.at(row).section('|', 4).replace('|', ';').toStdString(); };
    using testing::MatchesRegex;
    // 20 dBm is 0.1 W. At 920 MHz the wavelength is about 0.326 m, so the field is 21.77 / 0.326,
    // or about 66.8 V/m, against a limit of 1.375 * sqrt(920) = 41.706 V/m: the margin is about
    // -25.1. The digits that depend on rounding are left open, and the dots around the class stand
    // for its square brackets.
    EXPECT_THAT(cells(0),
                MatchesRegex(R"(920.000 MHz;66\.[78].. V/m;ICNIRP.*;41.706 V/m;-25\.... V/m .limit-unsafe.)"));
    EXPECT_THAT(cells(1), MatchesRegex(R"(950.000 MHz;0.000 V/m;ICNIRP.*;42.380 V/m;42.380 V/m .limit-safe.)"));
    EXPECT_THAT(cells(2),
                MatchesRegex(R"(980.000 MHz;71\.[01].. V/m;ICNIRP.*;43.044 V/m;-28\.... V/m .limit-unsafe.)"));
}

// Works on a marker alone, with a value set by hand, so that cases can be written down which are
// tedious to bring about with sweeps.
TEST_F(SpectrumPage, WritesTheCellsOfAMarker)
{
    const auto dbm = [](double level, double megahertz = 950) {
        return ZMeasurementValue(level, ZUnit::Dbm, mhz(megahertz));
    };
    // The scale is not the exponent of the prefix: -2 shows milliwatts and 3 still shows plain
    // watts. A margin of exactly 0 dB counts as safe, and -1 dB does not. At 991 MHz, beyond the
    // end of Flat at 990, the table says "out of range", whereas the hole in Gapped at 940 MHz
    // gives a dash.
    const struct
    {
        const char *attributes;
        ZMeasurementValue value;
        const char *cells;
    } cases[] = {
        {"", dbm(-30), "950.000 MHz|1000.000 nW"},
        {"scale='-2'", dbm(10), "950.000 MHz|10.000 mW"},
        {"scale='3'", dbm(40), "950.000 MHz|10.000 W"},
        // A scale beyond every prefix's, as with a digit too many, showed it as "0.000 YW".
        {"scale='40'", dbm(40), "950.000 MHz|10.000 W"},
        {"unit='0' scale='-2'", dbm(5), "950.000 MHz|5.000 dBm"},
        {"reflimit='Flat'", {}, "-|-"},
        // A limit that is not known is named with a word, whether or not the marker found a value.
        {"unit='0' reflimit='Unknown'", dbm(5), "950.000 MHz|5.000 dBm|Unknown|not known here [limit-unknown]"},
        {"reflimit='Unknown'", {}, "-|-|Unknown|not known here [limit-unknown]"},
        {"unit='0' reflimit='Flat'", dbm(5, 910), "910.000 MHz|5.000 dBm|Flat|5.000 dBm|0.000 dB [limit-safe]"},
        {"unit='0' reflimit='Flat'", dbm(6, 990), "990.000 MHz|6.000 dBm|Flat|5.000 dBm|-1.000 dB [limit-unsafe]"},
        {"unit='0' reflimit='Flat'", dbm(0), "950.000 MHz|0.000 dBm|Flat|5.000 dBm|5.000 dB [limit-safe]"},
        {"unit='0' reflimit='Flat'", dbm(6, 991), "991.000 MHz|6.000 dBm|Flat|out of range"},
        {"unit='0' reflimit='Flat'", dbm(NAN), "950.000 MHz|-|Flat|5.000 dBm|-"},
        // Between the sections there is no limit, not one of 0 dBm.
        {"unit='0' reflimit='Gapped'", dbm(1, 940), "940.000 MHz|1.000 dBm|Gapped|-|-"},
        {"unit='0' reflimit='Gapped'", dbm(6, 950), "950.000 MHz|6.000 dBm|Gapped|5.000 dBm|-1.000 dB [limit-unsafe]"},
        {"unit='0' reflimit='Odd'", dbm(1), "950.000 MHz|1.000 dBm|Odd|5.000 |incompatible unit"},
    };
    // The marker is created in the list before its content is generated, and its value is then set
    // directly, so no trace is read. The list is declared first and thus outlives the marker
    // object that worked with it.
    const auto cellsOf = [](const char *attributes, const ZMeasurementValue &value, const emu_entry *pageUnit) {
        ZSpectrumMarkerList list;
        ZTrtMarker marker;
        marker.setTemplate(parseXml(QByteArray("<marker ") + attributes + "/>"));
        marker.createSpectrumMarker(&list)->setValue(value);

        const QDomElement table = parseXml("<table><tr/></table>");
        QDomElement row = table.firstChildElement();
        // A QDomElement refers to its node instead of copying it, so the cells written into the
        // row turn up in the table that is read next.
        marker.generateContent(row, pageUnit, nullptr);
        return tableRows(table).value(0).section('|', 4);
    };
    // The page unit is watt here, so a marker without a unit of its own is converted: -30 dBm is
    // one millionth of a watt, shown as 1000.000 nW. A unit on the marker takes precedence, as the
    // rows with unit='0' show.
    for (const auto &c : cases)
        EXPECT_EQ(cellsOf(c.attributes, c.value, emu_find(ZUnit::Watt)), c.cells) << c.attributes;

    // A page without a unit, as a generated template has it, shows each value in the unit it was recorded in.
    EXPECT_EQ(cellsOf("", ZMeasurementValue(450e-9, ZUnit::Tesla, mhz(0.05)), nullptr), "50.000 kHz|450.000 nT");
    // The same -30 dBm as in the first row of the table above, now without a page unit: it stays
    // in dBm and is not turned into watts.
    EXPECT_EQ(cellsOf("", dbm(-30), nullptr), "950.000 MHz|-30.000 dBm");
}

} // namespace
