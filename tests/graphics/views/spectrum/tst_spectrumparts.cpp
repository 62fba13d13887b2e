/*
 * Tests the parts that a spectrum view is built from, each by itself: the list of traces, the
 * legend, the states that decide what a frame or a channel plan has to redo, the profile label,
 * the binding to a processor and its device, and the marker painter. The states are driven by
 * plain calls and then asked for their decision. The binding is judged by counting the signals and
 * handler calls that one action causes, the painter by the texts and colours it leaves behind.
 * Several tests run through a table of cases, and where the cases share one object, their order
 * matters.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/zsweepprocessor.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/views/spectrum/zmarkerpainter_p.h"
#include "graphics/views/spectrum/zspectrumbinding_p.h"
#include "graphics/views/spectrum/zspectrumchannelstate_p.h"
#include "graphics/views/spectrum/zspectrumframestate_p.h"
#include "graphics/views/spectrum/zspectrumlegend_p.h"
#include "graphics/views/spectrum/zspectrumprofilelabel_p.h"
#include "graphics/views/spectrum/zspectrumtracelist_p.h"

#include "tests/graphics/views/spectrum/spectrumview.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"
#include "tests/support/textrecorder.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Offered traces keep the order in which they were offered, and a lookup answers null for an id
// that it does not find.
TEST(SpectrumTraceList, OffersTheAxisTracesAfterTheOthersAndEachOnce)
{
    ZSpectrumTraceList list;
    ZSpectrumProcessorTrace *current = list.createOffered(ZTrace::Current, QPen(Qt::yellow));
    ZSpectrumProcessorTrace *maximum = list.createOffered(ZTrace::Maximum, QPen(Qt::red));
    ZSpectrumProcessorTrace *x = list.createAxis(ZTrace::AxisX, QPen(Qt::red));
    ZSpectrumProcessorTrace *y = list.createAxis(ZTrace::AxisY, QPen(Qt::yellow));
    using Traces = QList<ZSpectrumProcessorTrace *>;

    EXPECT_EQ(list.offered(), Traces({current, maximum}));
    // An axis trace that is not offered is still the graph's own.
    EXPECT_EQ(list.offeredById(ZTrace::AxisX), nullptr);
    EXPECT_EQ(list.ownById(ZTrace::AxisX), x);
    EXPECT_TRUE(list.isOwn(x));
    EXPECT_EQ(list.ownById(ZTrace::Average), nullptr);

    list.offerAxes(true);
    list.offerAxes(true);
    EXPECT_EQ(list.offered(), Traces({current, maximum, x, y}));
    EXPECT_EQ(list.offeredById(ZTrace::AxisY), y);

    // A trace that is withdrawn and offered again goes to the end, so x now follows y. The second
    // offer changes nothing.
    list.withdraw(x);
    list.offer(x);
    list.offer(x);
    EXPECT_EQ(list.offered(), Traces({current, maximum, y, x}));

    // Takes back x too, although x was last offered by itself and not through offerAxes().
    list.offerAxes(false);
    EXPECT_EQ(list.offered(), Traces({current, maximum}));
    EXPECT_FALSE(list.isOffered(y));
}

TEST(SpectrumTraceList, EndsTheConnectionsOfATraceThatLeaves)
{
    ZSpectrumTraceList list;
    ZSpectrumReferenceTrace first{ZSweep()};
    ZSpectrumReferenceTrace second{ZSweep()};
    int renames = 0;
    const auto count = [&renames] { ++renames; };
    // The list receives the connections along with the trace and ends them when the trace leaves.
    // The traces live on the stack, so listing them must not make the list their owner.
    list.list(&first, {QObject::connect(&first, &QObject::objectNameChanged, count)});
    list.list(&second, {QObject::connect(&second, &QObject::objectNameChanged, count)});
    EXPECT_EQ(list.listed(), QList<ZSpectrumTrace *>({&first, &second}));

    list.unlist(&first);
    first.setObjectName(QStringLiteral("gone"));
    second.setObjectName(QStringLiteral("here"));
    // The one rename counted is that of second, as first was renamed after its connection had
    // ended.
    EXPECT_EQ(renames, 1);
    EXPECT_FALSE(list.isListed(&first));
    EXPECT_TRUE(list.isListed(&second));

    list.unlistAll();
    second.setObjectName(QStringLiteral("gone too"));
    EXPECT_EQ(renames, 1);
    EXPECT_TRUE(list.listed().isEmpty());
}

TEST(SpectrumTraceList, ANewBindingKeepsTheAddedTracesButNeverATrigger)
{
    ZSpectrumTraceList list;
    ZSpectrumProcessorTrace *current = list.createOffered(ZTrace::Current, QPen());
    ZSpectrumReferenceTrace reference{ZSweep()};
    ZSpectrumTriggerTrace trigger{ZTrigger()};
    for (ZSpectrumTrace *trace : std::initializer_list<ZSpectrumTrace *>{current, &reference, &trigger})
        list.list(trace);
    EXPECT_EQ(list.listedOfType<ZSpectrumTriggerTrace>(), QList<ZSpectrumTriggerTrace *>({&trigger}));

    using Traces = QList<ZSpectrumTrace *>;
    const struct
    {
        bool keepAdded;
        Traces kept;
        Traces dropped;
    } cases[] = {
        {true, {&reference}, {&trigger}},
        {false, {}, {&reference, &trigger}},
    };
    for (const auto &c : cases) {
        // Sorting does not unlist anything: the second case still finds both traces in the list
        // that the first one used. The graph's own trace, current, turns up in neither group.
        const ZSpectrumTraceList::Added added = list.sortAdded(c.keepAdded);
        EXPECT_EQ(added.kept, c.kept) << c.keepAdded;
        EXPECT_EQ(added.dropped, c.dropped) << c.keepAdded;
    }
}

namespace {

/// The text of each row, followed by "+" when it is checked.
QStringList legendRows(const ZSpectrumLegend &legend)
{
    QStringList rows;
    const QListWidget *list = legend.list();
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? "+" : "");
    return rows;
}

} // namespace

TEST(SpectrumLegend, ChangesTheRowOfTheTraceItIsToldOfAndNoOther)
{
    ZSpectrumLegend legend(nullptr);
    ZSpectrumReferenceTrace first{ZSweep()};
    ZSpectrumReferenceTrace second{ZSweep()};
    ZSpectrumReferenceTrace third{ZSweep()};
    ZSpectrumReferenceTrace unlisted{ZSweep()};
    for (ZSpectrumReferenceTrace *trace : {&first, &second, &third})
        legend.appendRow(*trace);
    legend.setRowText(&first, "Roof");
    legend.setRowText(&second, "Mast");
    legend.setRowText(&third, "Street");
    legend.setRowChecked(&second, true);
    // A trace without a row is ignored, and no row is made for it.
    legend.setRowText(&unlisted, "Nowhere");
    legend.setRowChecked(&unlisted, true);
    EXPECT_EQ(legendRows(legend), QStringList({"Roof", "Mast+", "Street"}));

    // Rows are found by their trace, not by where they stand.
    legend.removeRow(&first);
    // Without first, third has moved from row 2 to row 1 and second from row 1 to row 0, so a
    // remembered row number would now hit the wrong row or none.
    legend.setRowChecked(&third, true);
    legend.setRowChecked(&second, false);
    legend.setRowText(&first, "Gone");
    EXPECT_EQ(legendRows(legend), QStringList({"Mast", "Street+"}));

    // A row that the list has dropped by itself is not brought back, nor is another row changed in its place.
    delete legend.list()->takeItem(0);
    // takeItem() hands the item over to the caller, who has to delete it. Street now stands at row
    // 0, where Mast was, and must not take over its text or its check mark.
    legend.setRowText(&second, "Back");
    legend.setRowChecked(&second, true);
    EXPECT_EQ(legendRows(legend), QStringList({"Street+"}));

    legend.clear();
    legend.setRowText(&third, "Cleared");
    EXPECT_TRUE(legendRows(legend).isEmpty());
}

// The box is as high as its rows and frame, up to 200 and up to half the height of the graph, and
// at most 300 wide or as wide as the graph. An empty legend has no size but already takes its
// position, 2 inside the corner of the graph.
TEST(SpectrumLegend, FitsItsBoxToItsWholeRowsUpTo300By200AndHalfTheGraph)
{
    ZSpectrumLegend legend(nullptr);
    legend.placeIn(QRectF(10, 20, 1000, 1000));
    EXPECT_EQ(legend.size(), QSizeF(0, 0));
    EXPECT_EQ(legend.pos(), QPointF(12, 22));

    // The legend tells its rows apart by their traces, so a trace must keep its address while the
    // vector grows.
    std::vector<std::unique_ptr<ZSpectrumReferenceTrace>> traces;
    const auto append = [&](int count, const QString &text) {
        for (int i = 0; i < count; ++i) {
            traces.push_back(std::make_unique<ZSpectrumReferenceTrace>(ZSweep()));
            traces.back()->setText(text);
            legend.appendRow(*traces.back());
        }
    };
    // The box follows its rows without being placed again.
    append(2, QStringLiteral("Roof"));
    const QListWidget &list = *legend.list();
    const double row = list.sizeHintForRow(0);
    const double frame = 2 * list.frameWidth();
    ASSERT_GT(row, 0);
    // Makes sure that three rows stay well below the limit of 200, as the next checks expect the
    // box to show them in full.
    ASSERT_LT(8 * row + frame, 200) << "the font is too large for this test";
    EXPECT_EQ(legend.size().height(), 2 * row + frame);
    EXPECT_LT(legend.size().width(), 300);
    EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    append(1, QString(200, QLatin1Char('x')));
    EXPECT_EQ(legend.size(), QSizeF(300, 3 * row + frame));

    // Rows beyond the box scroll, and none is cut through its text.
    append(60, QStringLiteral("Mast"));
    // Rounds down to whole rows. With rows of 17 and a frame of 2, a limit of 200 leaves 198 / 17
    // = 11.6, so 11 rows fit and the height is 189.
    const auto wholeRows = [&](double height) { return frame + row * std::floor((height - frame) / row); };
    EXPECT_EQ(legend.size(), QSizeF(300, wholeRows(200)));
    EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Half the graph's height, 60, is now the tighter limit, and the width follows the graph down
    // to 250.
    legend.placeIn(QRectF(0, 0, 250, 120));
    EXPECT_EQ(legend.size(), QSizeF(250, wholeRows(60)));
}

// A request to rebuild beats everything else. Without one, a static trace keeps the lines it has,
// even after a wrap, while the lines of any other trace are extended until the sweep wraps and
// they have to start anew.
TEST(SpectrumFrameState, RebuildsLinesOnRequestAfterAWrapOrWhenAStaticTraceHasNone)
{
    using Lines = ZSpectrumFrameState::Lines;
    enum Event { Nothing, Wrapped, Rebuild };
    const struct
    {
        Event event;
        bool isStatic;
        bool hasLines;
        Lines lines;
    } cases[] = {
        {Nothing, false, true, Lines::Extend},  {Nothing, true, true, Lines::Keep},
        {Nothing, true, false, Lines::Rebuild}, {Wrapped, false, true, Lines::Rebuild},
        {Wrapped, true, true, Lines::Keep},     {Rebuild, true, true, Lines::Rebuild},
        {Rebuild, false, true, Lines::Rebuild},
    };
    for (const auto &c : cases) {
        // Each case needs a fresh state, because a wrap lasts until finish() and a request until
        // it is taken.
        ZSpectrumFrameState frames;
        if (c.event == Wrapped)
            frames.wrapSweep();
        if (c.event == Rebuild)
            frames.rebuildAll();
        EXPECT_EQ(frames.lines(c.isStatic, c.hasLines), c.lines) << c.event << c.isStatic << c.hasLines;
    }
}

// The reasons to draw end in different ways: a move of the head when the same position is reported
// again, a wrap with finish(), and a rebuild when takeRebuildAll() hands the request over, which
// it does once. Passing true to isIdle() makes even a new state count as busy.
TEST(SpectrumFrameState, IsIdleUntilTheHeadMovesASweepEndsOrARebuildIsAsked)
{
    ZSpectrumFrameState frames;
    EXPECT_TRUE(frames.isIdle(false));
    EXPECT_FALSE(frames.isIdle(true));

    // A move keeps the former head as lastHead(). After the first call the two are 0 and 5, after
    // the second 5 and 5, so nothing is left to draw.
    frames.moveHead(5);
    EXPECT_EQ(frames.lastHead(), 0);
    EXPECT_EQ(frames.head(), 5);
    EXPECT_FALSE(frames.isIdle(false));
    frames.moveHead(5);
    EXPECT_TRUE(frames.isIdle(false));

    frames.wrapSweep();
    EXPECT_FALSE(frames.isIdle(false));
    frames.finish();
    EXPECT_TRUE(frames.isIdle(false));

    frames.rebuildAll();
    EXPECT_FALSE(frames.isIdle(false));
    EXPECT_TRUE(frames.takeRebuildAll());
    EXPECT_FALSE(frames.takeRebuildAll());
    EXPECT_TRUE(frames.isIdle(false));
}

TEST(SpectrumFrameState, OnlyAHeadThatMovedOnWithinTheSweepLimitsTheRepaint)
{
    ZSpectrumFrameState frames;
    frames.moveHead(2);
    frames.moveHead(5);
    EXPECT_TRUE(frames.hasMovedOn(10));
    // At the end of the sweep, and past it.
    EXPECT_FALSE(frames.hasMovedOn(5));
    EXPECT_FALSE(frames.hasMovedOn(3));

    frames.wrapSweep();
    EXPECT_FALSE(frames.hasMovedOn(10));
    frames.finish();
    // finish() ends the wrap but leaves the head at 5, so the move to 1 goes backwards and does
    // not count as moving on.
    frames.moveHead(1);
    EXPECT_FALSE(frames.hasMovedOn(10));
}

TEST(SpectrumFrameState, ASettingThatChangesRebuildsEverythingAndOneThatStaysDoesNot)
{
    ZSpectrumFrameState frames;
    EXPECT_TRUE(frames.setSmoothLines(true));
    // Takes the request that the first change left behind. If it were still pending, the check
    // after the repeated value could not tell whether that value had asked for a rebuild.
    EXPECT_TRUE(frames.takeRebuildAll());
    EXPECT_FALSE(frames.setSmoothLines(true));
    EXPECT_FALSE(frames.rebuildsAll());
    EXPECT_TRUE(frames.setSmoothLinesFilled(true));
    EXPECT_TRUE(frames.rebuildsAll());
    EXPECT_TRUE(frames.smoothLines() && frames.smoothLinesFilled());

    EXPECT_TRUE(frames.setSweepLength(1001));
    EXPECT_FALSE(frames.setSweepLength(1001));
    EXPECT_TRUE(frames.setSweepLength(0));
}

TEST(SpectrumChannelState, TellsTheOverlayWhenToTakeThePlanAndWhenToLayItOut)
{
    using Refresh = ZSpectrumChannelState::Refresh;
    using Layout = ZSpectrumChannelState::Layout;
    const Layout wide(QRectF(0, 0, 800, 400), QRectF(0, 0, 800, 400), ZFrequency(100, ZFrequency::MHz),
                      ZFrequency(200, ZFrequency::MHz), false, false);
    // The copy differs from wide in its second rectangle alone, which is enough to call for a new
    // layout.
    Layout zoomed = wide;
    std::get<1>(zoomed) = QRectF(100, 0, 400, 400);

    ZSpectrumChannelState channels;
    EXPECT_EQ(channels.refresh(wide), Refresh::Layout);
    EXPECT_EQ(channels.refresh(wide), Refresh::None);
    EXPECT_EQ(channels.refresh(zoomed), Refresh::Layout);

    // A plan to take is laid out with it, and the request is used up.
    channels.planChanged();
    EXPECT_EQ(channels.refresh(wide), Refresh::Plan);
    // Taking the plan has also stored the layout passed with it, wide in place of zoomed, so the
    // same layout now needs nothing more.
    EXPECT_EQ(channels.refresh(wide), Refresh::None);

    channels.forgetLayout();
    EXPECT_EQ(channels.refresh(wide), Refresh::Layout);

    // Starting to follow the profile asks for nothing here, but ceasing to follow it calls for the
    // plan again. Setting false a second time is no change and leaves no request.
    channels.setFollowsProfile(true);
    EXPECT_EQ(channels.refresh(wide), Refresh::None);
    channels.setFollowsProfile(false);
    EXPECT_FALSE(channels.followsProfile());
    EXPECT_EQ(channels.refresh(wide), Refresh::Plan);
    channels.setFollowsProfile(false);
    EXPECT_EQ(channels.refresh(wide), Refresh::None);
}

TEST(SpectrumChannelState, KeepsItsOwnCopyOfAPlan)
{
    ZSpectrumChannelState channels;
    {
        ZChannelInfo plan;
        plan.setData(ZChannelInfo::NameColumn, QStringLiteral("Band III"));
        // The plan is destroyed at the end of this block, so what ownPlan() gives afterwards has
        // to be a copy held by the state.
        channels.setOwnPlan(&plan);
    }
    ASSERT_NE(channels.ownPlan(), nullptr);
    EXPECT_EQ(channels.ownPlan()->label(), QStringLiteral("Band III"));
    channels.setOwnPlan(nullptr);
    EXPECT_EQ(channels.ownPlan(), nullptr);

    EXPECT_TRUE(channels.isShown());
    // setShown() tells whether it changed anything. A new state is already shown, so true makes no
    // difference.
    EXPECT_FALSE(channels.setShown(true));
    EXPECT_TRUE(channels.setShown(false));
    EXPECT_FALSE(channels.isShown());
}

// Without a scene no item is made, and the other calls have to cope with that. With one, the scene
// owns the item and deletes it along with itself, so the label must then answer null instead of
// keeping the old pointer.
TEST(SpectrumProfileLabel, IsMadeHiddenOnceAndGoesWithTheScene)
{
    ZSpectrumProfileLabel label;
    label.create(nullptr);
    label.setText(QStringLiteral("Mobile"));
    label.setVisible(true);
    label.fit(100);
    EXPECT_EQ(label.item(), nullptr);
    EXPECT_FALSE(label.isVisible());

    auto scene = std::make_unique<QGraphicsScene>();
    label.create(scene.get());
    QGraphicsTextItem *item = label.item();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->font().pointSize(), ZSpectrumProfileLabel::PointSize);
    // A second call keeps the item, as the scene would otherwise hold two.
    label.create(scene.get());
    EXPECT_EQ(label.item(), item);
    EXPECT_EQ(scene->items().size(), 1);

    label.setVisible(true);
    EXPECT_TRUE(label.isVisible());
    scene.reset();
    EXPECT_EQ(label.item(), nullptr);
    EXPECT_FALSE(label.isVisible());
}

TEST(SpectrumProfileLabel, ShrinksFromItsFullSizeToFitButNotBelowEightPoints)
{
    QGraphicsScene scene;
    ZSpectrumProfileLabel label;
    label.create(&scene);
    label.setText(QStringLiteral("Mobile Networks"));
    QFont full = label.item()->font();
    full.setPointSizeF(ZSpectrumProfileLabel::PointSize);
    const double width = QFontMetricsF(full).horizontalAdvance(label.item()->toPlainText());
    // The margin lies on both sides of the text and does not scale with the font, so it is added
    // to the text's width separately.
    const double margins = 2 * label.item()->document()->documentMargin();
    const auto fittedSize = [&](double graphWidth) {
        label.fit(graphWidth);
        return label.item()->font().pointSizeF();
    };

    EXPECT_EQ(fittedSize(width + margins), 64);
    // The size follows the room left for the text: half the width gives 64 / 2 = 32. With a room
    // of 1 the result would be close to 0, and the minimum of 8 takes over.
    EXPECT_EQ(fittedSize(width / 2 + margins), 32);
    EXPECT_EQ(fittedSize(width / 3 + margins), 21); // 21.33 rounded down
    EXPECT_EQ(fittedSize(margins + 1), 8);
    // Each fit starts from the full size again.
    EXPECT_EQ(fittedSize(2 * width), 64);
}

namespace {

/// What a graph answers: requests for a new settings header, changes of the sweep's parameters (each of which asks
/// for a header too), and calls of the binding's handler for new channel plans.
struct Answers
{
    int headers = 0;
    int parameters = 0;
    int plans = 0;

    bool operator==(const Answers &other) const
    {
        return headers == other.headers && parameters == other.parameters && plans == other.plans;
    }
};

// Lets a failed EXPECT_EQ print the counts in words.
std::ostream &operator<<(std::ostream &stream, const Answers &answers)
{
    return stream << answers.headers << " headers, " << answers.parameters << " parameters, " << answers.plans
                  << " plans";
}

constexpr Answers None{0, 0, 0};
constexpr Answers Header{1, 0, 0};
constexpr Answers Plans{0, 0, 1};

/// A graph without a processor of its own, so that only the binding under test ties it to one.
struct BoundGraph
{
    /// As the graph binds its own processor.
    void bind(const ZSweepProcessor *processor)
    {
        binding.connectProcessor(processor, [this] { ++plans; });
        binding.connectDevice(processor);
    }

    // Takes the difference of two counts, so answers to earlier actions, or to the binding itself,
    // are left out. An answer that arrives later is missed unless the cause waits for it.
    Answers answersTo(const std::function<void()> &cause)
    {
        const Answers before = now();
        cause();
        const Answers after = now();
        return {after.headers - before.headers, after.parameters - before.parameters, after.plans - before.plans};
    }

    Answers now() const { return {int(headers.size()), int(parameters.size()), plans}; }

    // The binding and the spies refer to the graph and therefore stand after it: members are made
    // in this order and destroyed in reverse.
    ZGraphicsSpectrumWidget graph;
    ZSpectrumBinding binding{graph};
    QSignalSpy headers{&graph, &ZGraphicsSpectrumWidget::updateSceneHeader};
    QSignalSpy parameters{&graph, &ZGraphicsSpectrumWidget::sweepParametersChanged};
    int plans = 0;
};

void changePlans()
{
    // Acts on the shared instance, so the plans are cleared for everything in the process that
    // uses it.
    ZDataManager::instance()->clearChannelInfoData();
}

/// The graph is bound to a processor with a device.
class SpectrumBinding : public testing::Test
{
protected:
    SpectrumBinding()
    {
        // The device is set first, because the binding reaches it through the processor at the
        // moment of binding.
        processor.setDevice(&device);
        bound.bind(&processor);
    }

    // Destruction runs in reverse: the bound graph goes first, then the processor, then the device
    // that the processor was given.
    ScriptedDevice device;
    ZSweepProcessor processor;
    BoundGraph bound;
};

} // namespace

TEST_F(SpectrumBinding, TiesTheGraphToWhatTheProcessorAndItsDeviceReport)
{
    ZGpsLoggerDevice logger;
    // A new resolution changes the header at once, and the sweep's parameters once the processor announces it.
    const auto narrow = [&] {
        // Read before the change, so that the wait notices the announcement however soon it comes.
        // One header belongs to the variable and one to the parameters, which makes the expected
        // 2, 1, 0.
        const int parameters = bound.now().parameters;
        device.setVariable(SV::ResolutionBandwidth, 1);
        ASSERT_TRUE(eventually([&] { return bound.now().parameters > parameters; }));
    };
    ZGeoData position;
    position.time = QDateTime({2024, 5, 1}, {12, 0}, Qt::UTC);
    // The wait in receive ends when the logger's last record carries this number.
    position.satellites = 4;
    const auto receive = [&] {
        logger.playGeoData(position);
        ASSERT_TRUE(eventually([&] { return logger.lastRecord().satellites == position.satellites; }));
    };

    ScriptedDevice other;
    // The cases run one after another on the same objects. The position needs the logger that the
    // case before it connects, and the change of device comes last because earlier cases act on
    // the first device.
    const struct
    {
        const char *cause;
        std::function<void()> act;
        Answers answers;
    } cases[] = {
        {"a variable that the header shows", [&] { device.setVariable(SV::AttenuationFactor, 10); }, Header},
        {"another one", [&] { device.setVariable(SV::BackgroundBBDetector, 1); }, Header},
        {"a variable that the header leaves out", [&] { device.setVariable(SV::SpeakerVolume, 1); }, None},
        {"a resolution", narrow, {2, 1, 0}},
        {"a calibration", [&] { processor.setManualCalibration(3); }, Header},
        {"a unit", [&] { processor.setDisplayUnit(emu_find(ZUnit::Watt)); }, Header},
        {"a profile", [&] { processor.setProfile(nullptr, false); }, {1, 1, 0}},
        {"channel plans", changePlans, Plans},
        {"a GPS logger", [&] { device.connectGpsDevice(&logger); }, Header},
        // The logger reports a partial record before the whole one.
        {"a position", receive, {2, 0, 0}},
        {"a device", [&] { processor.setDevice(&other); }, {1, 1, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bound.answersTo(c.act), c.answers) << c.cause;
}

TEST_F(SpectrumBinding, DropsTheDeviceAndTheProcessorThatItLeaves)
{
    ScriptedDevice &first = device;
    ScriptedDevice second;
    processor.setDevice(&second);
    bound.binding.connectDevice(&processor);
    // The values in this test differ from the one last set on the same object, so silence means
    // that the connection is gone and not that nothing changed.
    EXPECT_EQ(bound.answersTo([&] { first.setVariable(SV::AttenuationFactor, 10); }), None);
    EXPECT_EQ(bound.answersTo([&] { second.setVariable(SV::AttenuationFactor, 10); }), Header);

    // Bound again and again, it answers each change once.
    ZSweepProcessor next;
    next.setDevice(&first);
    // Binding has to replace the former connections. If they added up, one calibration or
    // attenuation would count as 2 headers below.
    bound.bind(&next);
    bound.bind(&next);
    EXPECT_EQ(bound.answersTo([&] { processor.setManualCalibration(3); }), None);
    EXPECT_EQ(bound.answersTo([&] { second.setVariable(SV::AttenuationFactor, 20); }), None);
    EXPECT_EQ(bound.answersTo([&] { next.setManualCalibration(3); }), Header);
    EXPECT_EQ(bound.answersTo([&] { first.setVariable(SV::AttenuationFactor, 20); }), Header);
    EXPECT_EQ(bound.answersTo(changePlans), Plans);

    // Null ends all three ties: to the processor, to its device and to the handler for channel
    // plans.
    bound.bind(nullptr);
    EXPECT_EQ(bound.answersTo([&] { next.setManualCalibration(4); }), None);
    EXPECT_EQ(bound.answersTo([&] { first.setVariable(SV::AttenuationFactor, 30); }), None);
    EXPECT_EQ(bound.answersTo(changePlans), None);
}

TEST_F(SpectrumBinding, BindsAProcessorWithoutADeviceAndLetsGoOfTheDeviceItHad)
{
    processor.setDevice(nullptr);
    // There is no device to connect to, but the call still drops the old one. The connections to
    // the processor stay, as the calibration shows.
    bound.binding.connectDevice(&processor);
    EXPECT_EQ(bound.answersTo([&] { device.setVariable(SV::AttenuationFactor, 10); }), None);
    EXPECT_EQ(bound.answersTo([&] { processor.setManualCalibration(3); }), Header);

    ZSweepProcessor idle;
    bound.bind(&idle);
    EXPECT_EQ(bound.answersTo([&] { idle.setManualCalibration(3); }), Header);
    EXPECT_EQ(bound.answersTo([&] { processor.setManualCalibration(4); }), None);
}

namespace {

using Marker = ZSpectrumMarker;

/// A marker painter of its own over a graph that shows a sweep from 900 to 1000 MHz with a peak of -40 dBm at 930 MHz,
/// on a scale of -100 to 0 dBm. It paints on a device of the size of the plotting rectangle, whose top left corner is
/// the origin. Its table is hidden unless a test shows it.
class MarkerPainter : public SpectrumTest
{
protected:
    // Slack trims the rectangle of a text before it is tested for overlap. Tolerance allows for
    // rounding when positions are compared.
    static constexpr double Slack = 0.5;
    static constexpr double Tolerance = 1.5;

    void SetUp() override
    {
        hideOverlays();
        device.playFinished(sweepWith({{30, -40}}));
        render();
        graph = QRectF(QPointF(), widget.graphRect().size());
        // The table alone is 392 wide, and the cases need room beside the peak and above and below
        // the table.
        ASSERT_GT(graph.width(), 500);
        ASSERT_GT(graph.height(), 300);
        painter.setTableVisible(false);
    }

    /// The marker finds its value as the graph advances.
    Marker *add(Marker::Type type, Marker::DisplayOptions options, double megahertz = 0)
    {
        Marker *marker = markers.addMarker(type, ZTrace::Current, mhz(megahertz));
        marker->setDisplayOptions(options);
        render();
        return marker;
    }

    /// Where a marker at this frequency and level points to.
    QPointF tip(double megahertz, double level) const
    {
        // Level 0 is the top and y grows downwards, so 930 MHz at -40 dBm lies at 0.3 of the width
        // and 0.4 of the height.
        return {(megahertz - 900) / 100 * graph.width(), -level / 100 * graph.height()};
    }

    /// The texts that the painter draws while the texts in \a taken are there.
    std::unique_ptr<TextRecorder> draw(const QVector<QRectF> &taken = {})
    {
        // Drawing also sets fontHeight, which is 0 until then. Inside the lambda, the painter
        // named device hides the fixture's scripted device.
        return std::make_unique<TextRecorder>(graph.size().toSize(), [&](QPainter &device) {
            fontHeight = device.fontMetrics().height();
            painter.drawMarker(&device, places(taken));
        });
    }

    ZTextPlaces places(const QVector<QRectF> &taken) const
    {
        // Made anew for each drawing, so the places that one drawing takes do not count against
        // the next.
        ZTextPlaces places(graph);
        for (const QRectF &rect : taken)
            places.take(rect);
        return places;
    }

    /// Describes each of the \a texts that is not inside the graph or meets one of \a taken or another of them.
    QStringList misplaced(const TextRecorder &texts, const QVector<QRectF> &taken) const
    {
        QStringList faults;
        const QList<QRectF> rects = texts.rects();
        for (int i = 0; i < rects.size(); ++i) {
            // Trimmed on all sides, so that texts which merely touch are not reported.
            const QRectF letters = rects.at(i).adjusted(Slack, Slack, -Slack, -Slack);
            if (!graph.contains(letters))
                faults += QStringLiteral("\"%1\" leaves the graph").arg(texts.texts().at(i));
            // Looks at the texts after this one, not before it, so that two texts that meet are
            // reported once.
            for (const QRectF &other : taken + rects.mid(i + 1).toVector()) {
                if (letters.intersects(other))
                    faults += QStringLiteral("\"%1\" meets another text").arg(texts.texts().at(i));
            }
        }
        return faults;
    }

    ZMarkerPainter painter{widget};
    QRectF graph;
    int fontHeight = 0;
};

} // namespace

TEST_F(MarkerPainter, PutsALabelBesideItsSymbolOrWhereverItFindsRoomAndLeavesItOutWhereThereIsNone)
{
    add(Marker::Max, Marker::ShowSymbol | Marker::ShowValue);
    const QPointF peak = tip(930, -40);
    enum Side { Right, Left, Moved, Nowhere };
    const struct
    {
        const char *taken;
        QVector<QRectF> rects;
        Side side;
    } cases[] = {
        {"nothing", {}, Right},
        {"the right", {QRectF(peak.x() + 20, peak.y() - 40, 200, 60)}, Left},
        {"a band across", {QRectF(0, peak.y() - 40, graph.width(), 60)}, Moved},
        {"everything", {graph}, Nowhere},
    };
    // The usual place begins 30 right of the peak. The block from 20 to 220 right of it covers
    // that place and sends the label to the left, and the band across takes the left side as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taken);
        const auto texts = draw(c.rects);
        EXPECT_EQ(misplaced(*texts, c.rects), QStringList());
        // Nothing is drawn in this case, so there is no first rectangle to measure.
        if (c.side == Nowhere) {
            EXPECT_EQ(texts->texts(), QStringList());
            continue;
        }
        ASSERT_EQ(texts->texts(), QStringList("-40.00 dBm"));
        // Beside the symbol, which reaches 10 up from its tip, the label's middle is level with the symbol's.
        const QRectF label = texts->rects().constFirst();
        if (c.side == Right) {
            EXPECT_NEAR(label.left(), peak.x() + 30, Tolerance);
        } else if (c.side == Left) {
            EXPECT_NEAR(label.right(), peak.x() - 15, Tolerance);
        }
        if (c.side == Moved) {
            // The band reaches from 40 above the peak to 20 below it. A label clear of it has its
            // centre more than 35 above or 25 below the usual middle, which lies 5 above the peak.
            EXPECT_GT(qAbs(label.center().y() - (peak.y() - 5)), 20);
        } else {
            EXPECT_NEAR(label.center().y(), peak.y() - 5, Tolerance);
        }
    }
}

TEST_F(MarkerPainter, GivesTheFirstMarkerItsPlaceAndMovesTheLabelsOfTheOthersAside)
{
    add(Marker::Max, Marker::ShowValue);
    add(Marker::Std, Marker::ShowValue, 930);
    add(Marker::Std, Marker::ShowNumber, 930);
    const QPointF peak = tip(930, -40);

    // All three markers point to the same spot. Places are given out from the first marker on,
    // although drawing starts with the last, so the text at index 2 is the first marker's label
    // and holds the usual place.
    const auto texts = draw();
    EXPECT_EQ(misplaced(*texts, {}), QStringList());
    // The number goes beside the symbol, 7 right of its tip and 12 up, or nowhere. The last is drawn first, so that
    // the first ends up on top.
    ASSERT_EQ(texts->texts(), QStringList({"3", "-40.00 dBm", "-40.00 dBm"}));
    EXPECT_NEAR(texts->rects().at(0).left(), peak.x() + 7, Tolerance);
    EXPECT_NEAR(texts->rects().at(0).top(), peak.y() - 12, Tolerance);
    EXPECT_NEAR(texts->rects().at(2).left(), peak.x() + 30, Tolerance);
    EXPECT_NEAR(texts->rects().at(2).center().y(), peak.y() - 5, Tolerance);

    // A taken spot of 1 by 1 is enough to leave the number out, while both labels are still drawn.
    const QRectF numberPlace(peak + QPointF(7, -12), QSizeF(1, 1));
    EXPECT_EQ(draw({numberPlace})->texts(), QStringList({"-40.00 dBm", "-40.00 dBm"}));
}

TEST_F(MarkerPainter, PutsTheTableInTheTopOrBottomRightCornerWithAsManyRowsAsFit)
{
    add(Marker::Max, {});
    add(Marker::Std, {}, 950);
    add(Marker::Std, {}, 960);
    painter.setTableVisible(true);
    // Drawn once to learn fontHeight, from which the sizes below are worked out.
    draw();
    const int row = fontHeight + 2;
    // A table takes 10 more than its rows. With a font height of 15 a row is 17, so three rows
    // need 61 and two need 44.
    const double full = 3 * row + 10;
    const double right = graph.width() - 50;
    const double gap = 2 * row + 10;
    const QPointF corner = widget.graphRect().topLeft();

    // The table's rows lie 4 inside its frame and begin 2 below its top.
    const struct
    {
        const char *taken;
        QVector<QRectF> rects;
        double top;
        double height;
        int rows;
    } cases[] = {
        {"nothing", {}, 0, full, 3},
        {"the top right corner", {QRectF(right, 0, 50, 10)}, graph.height() - full, full, 3},
        {"both corners", {QRectF(right, 0, 50, 10), QRectF(right, graph.height() - 30, 50, 30)}, 10, full, 3},
        {"all but room for two rows", {QRectF(right, gap, 50, graph.height() - gap)}, 0, gap, 2},
    };
    // A block of 50 at the right edge is enough to stop the table, which spans from 396 to 4 short
    // of that edge. With both corners taken, the table slides down to the end of the upper block,
    // at 10. Where three rows do not fit, it shows two and still begins with Max.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taken);
        const auto texts = draw(c.rects);
        const QRectF table(graph.width() - 396, c.top + 2, 392, c.height);
        // tableRect() is in the widget's coordinates, while the texts are recorded from the
        // graph's own corner.
        EXPECT_EQ(painter.tableRect(), table.translated(corner));
        const QStringList rows = texts->linesIn(table);
        ASSERT_EQ(rows.size(), c.rows) << rows.join(", ").toStdString();
        EXPECT_TRUE(rows.first().startsWith("Max")) << rows.first().toStdString();
        EXPECT_TRUE(rows.last().startsWith("Std")) << rows.last().toStdString();
    }

    // Without room for one row, and while hidden, no table is drawn and the last place is kept.
    const QRectF last = painter.tableRect();
    EXPECT_EQ(draw({QRectF(right, 0, 50, graph.height())})->texts(), QStringList());
    painter.setTableVisible(false);
    EXPECT_EQ(draw()->texts(), QStringList());
    EXPECT_EQ(painter.tableRect(), last);
}

TEST_F(MarkerPainter, DrawsInThePensOfTheTypesWithinThePaintersOwnTransformAndLeavesItsState)
{
    // setPen() tells whether the pen changed. Red is what Max already has, and a type that does
    // not exist is refused, so pen() answers with a default pen for it.
    EXPECT_FALSE(painter.setPen(Marker::Max, QPen(Qt::red)));
    EXPECT_TRUE(painter.setPen(Marker::Max, QPen(Qt::blue)));
    EXPECT_FALSE(painter.setPen(Marker::Type(99), QPen(Qt::blue)));
    EXPECT_EQ(painter.pen(Marker::Type(99)), QPen());
    // Prepared after the pen has changed, as the symbol further down is expected in the new blue.
    painter.preparePixmaps();
    Marker *marker = add(Marker::Max, Marker::ShowLine | Marker::ShowValue);
    const QPointF peak = tip(930, -40);

    // Moved by 40 and 30, as a view or a report would move it.
    QImage image(graph.size().toSize() + QSize(40, 30), QImage::Format_RGB32);
    const auto paint = [&] {
        image.fill(Qt::black);
        QPainter device(&image);
        device.translate(40, 30);
        // Neither colour is the marker's blue, so a pen or brush left behind by the drawing would
        // fail the comparisons after it.
        device.setPen(Qt::yellow);
        device.setBrush(Qt::cyan);
        painter.drawMarker(&device, places({}));
        EXPECT_EQ(device.transform(), QTransform::fromTranslate(40, 30));
        EXPECT_EQ(device.pen(), QPen(Qt::yellow));
        EXPECT_EQ(device.brush(), QBrush(Qt::cyan));
    };
    paint();
    const QRect line = colorBounds(image, Qt::blue);
    // The shift is added to each expected position. The line begins exactly at the shifted top,
    // 30, and runs down the whole graph.
    EXPECT_NEAR(line.center().x(), 40 + peak.x(), Tolerance);
    EXPECT_EQ(line.top(), 30);
    EXPECT_NEAR(line.bottom(), 30 + graph.height(), Tolerance);

    // The symbol reaches from 5 left to 5 right of its tip, and 10 up.
    marker->setDisplayOptions(Marker::ShowSymbol);
    paint();
    const QRect symbol = colorBounds(image, Qt::blue);
    EXPECT_NEAR(symbol.center().x(), 40 + peak.x(), Tolerance);
    EXPECT_NEAR(symbol.bottom(), 30 + peak.y(), Tolerance);
    // The 10 above the tip and the row of the tip itself make 11.
    EXPECT_NEAR(symbol.height(), 11, Tolerance);
}
