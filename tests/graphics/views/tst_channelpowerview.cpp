#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/textrecorder.h"

#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTextDocumentFragment>

#include <gmock/gmock.h>

#include <cmath>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using Widget = ZGraphicsChannelPowerWidget;

namespace {

// The colours of the bars on black.
const QColor MaxHoldColor(175, 33, 33);
const QColor AverageColor(165, 132, 44);

constexpr int RowHeight = 20;

ZFrequency mhz(int megahertz)
{
    return {megahertz, ZFrequency::MHz};
}

ZChannelInfo *addRange(ZChannelInfo *parent, ZChannelInfo::RangeType type, int begin, int end, const QString &label)
{
    auto *node = new ZChannelInfo(parent, type, mhz(begin), mhz(end), label, true);
    parent->appendChild(node);
    return node;
}

/// Notes the ranges that it is asked to show.
struct Scene : ZGraphicsChannelPowerScene
{
    void adjustLevelUsingMinMax(double min, double max, bool force) override
    {
        ranges.append({min, max});
        ZGraphicsChannelPowerScene::adjustLevelUsingMinMax(min, max, force);
    }

    QList<QPair<double, double>> ranges;
};

/// An analyser with a point every 10 MHz from 900 to 1000 MHz, shown from -100 to 0 dBm, and a plan of two providers.
/// A view just opened on an analyser of its own, which measures without a profile.
struct OpenedView
{
    explicit OpenedView(const QRectF &rect)
    {
        source.setDevice(&analyser);
        scene.setSceneRect(rect);
        scene.setProcessor(&source);
    }

    ScriptedDevice analyser;
    ZSweepProcessor source;
    Scene scene;
};

class ChannelPowerView : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZSettings::setValue("ZGraphicsSpectrumWidget/headPen", QPen(Qt::cyan)); }

    ChannelPowerView()
    {
        ZChannelInfo *north = addRange(&plan, ZChannelInfo::Provider, 910, 950, "North");
        addRange(north, ZChannelInfo::Channel, 915, 925, "N1");
        addRange(north, ZChannelInfo::Channel, 926, 929, "N2");
        addRange(&plan, ZChannelInfo::Provider, 960, 970, "<South>")->setData(ZChannelInfo::CommentColumn, "a<b\n%1");

        processor.setDevice(&device);
        scene.setSceneRect(0, 0, 1100, 600);
        scene.setProcessor(&processor);
        widget->setChannelInfo(&plan);
        showLevels(-100, 100);
    }

    /// As a user sets them, after which nothing adjusts them unasked.
    void showLevels(double reference, double dynamic)
    {
        scene.setAutoAdjustOnce(false);
        widget->setLevelFitPending(false);
        scene.setReference(reference);
        scene.setDynamic(dynamic);
    }

    /// North has -60, -30, -20, -40 and -70 dBm, South -50 and -80 dBm.
    static ScriptedDevice::Levels sweep(double offset = 0.0)
    {
        ScriptedDevice::Levels levels = {-90, -60, -30, -20, -40, -70, -50, -80, -90, -90, -90};
        for (double &level : levels)
            level += offset;
        return levels;
    }

    void play(double offset = 0.0) { device.playFinished(sweep(offset)); }

    /// Has the processor measure with a profile from 900 to 1000 MHz whose plan holds one provider, "Net", from 920 to
    /// 940 MHz.
    bool chooseProfileWithANet()
    {
        ZDataManager *registry = ZDataManager::instance();
        const QString file = writeFile("cell.profile", R"(<profile id="cell">
            <validdevice>hf</validdevice><label>Cell</label><begin>900 MHz</begin><end>1000 MHz</end>
            <overlaydata><Range label="Net" type="provider"><begin>920 MHz</begin><end>940 MHz</end></Range></overlaydata>
            </profile>)");
        if (!registry->addProfileFile(file, ZProfile::UserProfile))
            return false;
        registry->createChannelInfoFromProfiles();
        processor.setProfile(registry->getProfileForId("cell"), false);
        return true;
    }

    /// As the program starts: \a restored is restored from \a session first, then it gets the analyser and with it
    /// the profile's plan, and two sweeps follow.
    void restoreAndPlay(Scene &restored, QSettings &session)
    {
        restored.setSceneRect(scene.sceneRect());
        restored.restoreSession(&session);
        restored.setProcessor(&processor);
        play();
        play();
    }

    /// In the widget's coordinates.
    QPointF at(double megahertz, double level) const
    {
        const QRectF graph = widget->graphRect();
        return {graph.left() + graph.width() * (megahertz - 900) / 100,
                graph.bottom() - graph.height() * (level - scene.reference()) / scene.dynamic()};
    }

    QPointF inRow(double megahertz, int row) const
    {
        return {at(megahertz, 0).x(), widget->graphRect().bottom() - (row + 0.5) * RowHeight};
    }

    /// The tool tip as plain text, with " | " between its lines.
    QString tipAt(const QPointF &position)
    {
        QGraphicsSceneHoverEvent event(QEvent::GraphicsSceneHoverMove);
        event.setPos(position);
        scene.sendEvent(widget, &event);
        return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText().replace("\n", " | ");
    }

    /// Checks that \a color fills this range of frequencies and levels.
    void expectArea(const QColor &color, int begin, int end, double top, double bottom, double magnification = 1.0)
    {
        const auto pixels = [&](const QPointF &a, const QPointF &b) {
            return QRectF(widget->mapToScene(a) * magnification, widget->mapToScene(b) * magnification);
        };
        const QRectF expected = pixels(at(begin, top), at(end, bottom));
        const QRect column = pixels(at(begin - 2, 0), at(end + 2, -100)).toRect();
        const QRectF found = colorBounds(renderScene(scene, magnification), color, column, 2);
        EXPECT_LE((found.topLeft() - expected.topLeft()).manhattanLength(), 3 * magnification) << begin << " " << top;
        EXPECT_LE((found.bottomRight() - expected.bottomRight()).manhattanLength(), 3 * magnification)
            << end << " " << bottom;
    }

    /// The pixels of \a color in the column of the channel from \a begin to \a end MHz.
    int pixelsOf(const QColor &color, int begin, int end)
    {
        const QRect column =
            QRectF(widget->mapToScene(at(begin - 2, 0)), widget->mapToScene(at(end + 2, -100))).toRect();
        return colorCount(renderScene(scene), color, column, 2);
    }

    /// The level at which \a count rows end.
    double topOfRows(int count) const { return topOfRows(scene, count); }

    static double topOfRows(const Scene &scene, int count)
    {
        return scene.reference() + scene.dynamic() * count * RowHeight / scene.widget()->graphRect().height();
    }

    ScriptedDevice device;
    ZSweepProcessor processor;
    ZChannelInfo plan{nullptr, ZChannelInfo::Generic, mhz(905), mhz(995), "Band", true};
    Scene scene;
    Widget *const widget = scene.widget();
};

} // namespace

TEST_F(ChannelPowerView, BarsMatchHandValuesInAllModes)
{
    widget->setTraceEnabled(ZTrace::Average, false, false);
    play();

    const struct
    {
        Widget::ValueMode mode;
        double level;
        const char *tip;
    } cases[] = {
        {Widget::AbsolutePeaks, -20, "Band North | Max Hold: | -20.000 dBm @ 930 MHz"},
        {Widget::SimpleAverage, -44, "Band North | Max Hold: | -44.000 dBm @ 910 MHz - 950 MHz"},
        // (0.01 * -130 + 0.505 * -70 + 1 * -20) / 2.03
        {Widget::WeightedAverage, -27.906, "Band North | Max Hold: | -27.906 dBm @ 910 MHz - 950 MHz"},
        // (0.000001 + 0.001 + 0.01 + 0.0001 + 0.0000001) mW / 5
        {Widget::ChannelPower, -26.536, "Band North | Max Hold: | -26.536 dBm @ 910 MHz - 950 MHz"},
    };
    for (const auto &c : cases) {
        widget->setMode(c.mode);
        EXPECT_EQ(tipAt(at(930, -70)), c.tip);
        expectArea(MaxHoldColor, 910, 950, c.level, topOfRows(2));
    }
}

TEST_F(ChannelPowerView, FieldStrengthsIncludeTheAntennaGainInAllModes)
{
    ZCalibrationData antenna;
    antenna.addLevel(mhz(100), 20);
    antenna.addLevel(mhz(2000), 20);
    processor.setAntenna(antenna);
    widget->selectChannelType(ZChannelInfo::ExpandedChannel);
    widget->setTraceEnabled(ZTrace::Average, false, false);
    play();

    scene.setMeasureUnitById(ZUnit::VoltPerMetre);
    scene.setUnitScaling(emsi_find_scale(0.05, 1));
    showLevels(0, 50);
    // N1 holds one point: sqrt(1 uW / 100 * 4 pi * (920 / 300)^2 / m^2 * 376.73 ohm) = 21.100 mV/m.
    for (const auto mode :
         {Widget::SimpleAverage, Widget::WeightedAverage, Widget::ChannelPower, Widget::AbsolutePeaks}) {
        widget->setMode(mode);
        EXPECT_EQ(tipAt(at(920, 21)).section(" @", 0, 0), "Band North N1 | Max Hold: | 21.100 mV/m") << mode;
        EXPECT_EQ(tipAt(at(920, 21.2)), "");
    }
    EXPECT_EQ(tipAt(at(928, 8)), "") << "N2 holds no point";
}

TEST_F(ChannelPowerView, StacksTheBarsOfAChannelAndLabelsWhatFits)
{
    play();
    play(-20);
    expectArea(MaxHoldColor, 910, 950, -20, -30);
    expectArea(AverageColor, 910, 950, -30, topOfRows(2));
    EXPECT_EQ(tipAt(at(930, -35)), "Band North | Average: | -30.000 dBm @ 930 MHz");
    EXPECT_THAT(TextRecorder(scene).texts(),
                IsSupersetOf({"Max Hold: -20.0 dBm", "Average: -30.0 dBm", "-50.0 dBm", "North", "Band"}));

    widget->setTraceEnabled(ZTrace::Minimum, true, false);
    EXPECT_EQ(tipAt(at(930, -91)), "Band North | Min Hold: | -90.000 dBm @ 950 MHz");
    widget->setTraceEnabled(ZTrace::Minimum, false, false);
    widget->setTraceEnabled(ZTrace::Average, false, false);
    expectArea(MaxHoldColor, 910, 950, -20, topOfRows(2));

    // Of two labels in one place the lower bar's is drawn.
    widget->setTraceEnabled(ZTrace::Current, true, false);
    play(-0.5);
    EXPECT_THAT(TextRecorder(scene).texts().filter("-20."), ElementsAre("Clear Write: -20.5 dBm"));

    scene.setSceneRect(0, 0, 700, 600);
    EXPECT_THAT(TextRecorder(scene).texts().filter("-50."), ElementsAre("-50.5"));
    scene.setSceneRect(0, 0, 300, 600);
    EXPECT_THAT(TextRecorder(scene).texts().filter("-50."), IsEmpty());
}

// A trace restarted from the current sweep, by the panel's Reset or another's, is shown so at once: in a replay that
// has ended no sweep follows.
TEST_F(ChannelPowerView, ShowsATraceRestartedWithoutASweep)
{
    widget->setTraceEnabled(ZTrace::Average, false, false);
    play();
    play(-20);
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("Max Hold: -20.0 dBm"));

    widget->resetTrace(ZTrace::Maximum);
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("Max Hold: -40.0 dBm"));
    expectArea(MaxHoldColor, 910, 950, -40, topOfRows(2));

    play();
    processor.resetMaximum();
    play(-30);
    processor.resetMaximum();
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("Max Hold: -50.0 dBm"));
}

// The labels are written when the view is painted; each painting shows the values of the latest sweep.
TEST_F(ChannelPowerView, LabelsTheBarsWithTheValuesOfTheLatestSweep)
{
    widget->setTraceEnabled(ZTrace::Maximum, false, false);
    widget->setTraceEnabled(ZTrace::Average, false, false);
    widget->setTraceEnabled(ZTrace::Current, true, false);
    const struct
    {
        double offset;
        const char *north;
        const char *south;
    } sweeps[] = {
        {0.0, "Clear Write: -20.0 dBm", "-50.0 dBm"},
        {-5.5, "Clear Write: -25.5 dBm", "-55.5 dBm"},
        {7.25, "Clear Write: -12.8 dBm", "-42.8 dBm"},
        {-1.0, "Clear Write: -21.0 dBm", "-51.0 dBm"},
    };
    for (const auto &sweep : sweeps) {
        SCOPED_TRACE(sweep.offset);
        play(sweep.offset);
        const QStringList texts = TextRecorder(scene).texts();
        EXPECT_TRUE(texts.contains(sweep.north)) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(sweep.south)) << texts.join(" | ").toStdString();
    }
}

TEST_F(ChannelPowerView, DrawsTheBarsAsARecordingOfThemDoes)
{
    // The outline of a bar in front of a higher one is drawn only where it shows; a recording keeps every outline.
    ZChannelInfo band{nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "Band", true};
    ZChannelInfo *provider = addRange(&band, ZChannelInfo::Provider, 900, 1000, "All");
    for (int i = 0; i < 37; ++i) {
        const ZFrequency begin = mhz(901) + ZFrequency(2.7 * i, ZFrequency::MHz);
        provider->appendChild(
            new ZChannelInfo(provider, ZChannelInfo::Channel, begin, begin + mhz(2), QString::number(i), true));
    }
    widget->setChannelInfo(&band);
    for (const double offset : {0.0, -7.0, 3.0}) {
        ScriptedDevice::Levels levels(181);
        for (int i = 0; i < levels.size(); ++i)
            levels[i] = -60 + offset + i * 37 % 23;
        device.playFinished(levels);
    }

    QPicture recording;
    QPainter recorder(&recording);
    scene.render(&recorder, scene.sceneRect(), scene.sceneRect());
    recorder.end();
    QImage replayed(scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    replayed.fill(Qt::black);
    QPainter player(&replayed);
    recording.play(&player);
    player.end();

    const QRect bars = widget->mapRectToScene(widget->graphRect()).toAlignedRect().adjusted(0, 0, 1, -3 * RowHeight);
    EXPECT_GT(colorCount(replayed, AverageColor, bars), 1000);
    EXPECT_TRUE(renderScene(scene).copy(bars) == replayed.copy(bars));
}

// Channels a pixel or two wide, as those of a GSM plan in a narrow view, showed their outlines alone: the bars of every
// trace in the one grey of the lines.
TEST_F(ChannelPowerView, ANarrowBarShowsTheColourOfItsTrace)
{
    ZChannelInfo narrow(nullptr, ZChannelInfo::Generic, mhz(905), mhz(995), "Narrow", true);
    for (int megahertz = 910; megahertz <= 990; megahertz += 10) {
        const ZFrequency centre = mhz(megahertz);
        narrow.appendChild(new ZChannelInfo(&narrow, ZChannelInfo::Channel, centre - ZFrequency(0.1, ZFrequency::MHz),
                                            centre + ZFrequency(0.1, ZFrequency::MHz), QString::number(megahertz),
                                            true));
    }
    widget->setChannelInfo(&narrow);
    widget->setTraceEnabled(ZTrace::Average, false, false);
    scene.setSceneRect(0, 0, 300, 600);
    play();

    // Each bar is about half a pixel wide.
    const QRect bars = widget->mapRectToScene(widget->graphRect()).toAlignedRect().adjusted(0, 0, 0, -3 * RowHeight);
    EXPECT_GT(colorCount(renderScene(scene), MaxHoldColor, bars), 100);
}

// A bar narrower than a pixel covered one pixel or none, as its edges fell, so that in a crowded plan the strongest
// channel could vanish beside its weaker neighbours, and the picture showed the peak tens of dB low. Here the
// channels are 0.2 MHz wide, about half a pixel, each with a point in its middle; ten of them hold -20 dBm, the
// rest -90 dBm.
TEST_F(ChannelPowerView, EveryBarOfACrowdedPlanShowsItsTop)
{
    ZChannelInfo crowded(nullptr, ZChannelInfo::Generic, mhz(905), mhz(995), "Crowded", true);
    constexpr int Channels = 440;
    for (int i = 0; i < Channels; ++i) {
        const ZFrequency begin = ZFrequency(905.1, ZFrequency::MHz) + ZFrequency(0.2, ZFrequency::MHz) * i;
        crowded.appendChild(new ZChannelInfo(&crowded, ZChannelInfo::Channel, begin,
                                             begin + ZFrequency(0.2, ZFrequency::MHz), QString::number(i), true));
    }
    widget->setChannelInfo(&crowded);
    widget->setTraceEnabled(ZTrace::Average, false, false);
    scene.setSceneRect(0, 0, 300, 600);
    // A point every 0.2 MHz from 900 to 1000 MHz.
    ScriptedDevice::Levels levels(501, -90);
    const QList<double> strong = {920.2, 931.4, 940.6, 947.8, 950.0, 953.2, 961.4, 969.6, 975.8, 983.0};
    for (const double megahertz : strong)
        levels[qRound((megahertz - 900) * 5)] = -20;
    device.playFinished(levels);

    const QImage picture = renderScene(scene);
    const double top = widget->mapToScene(at(950, -20)).y();
    for (const double megahertz : strong) {
        SCOPED_TRACE(megahertz);
        const double x = widget->mapToScene(at(megahertz, 0)).x();
        const QRect column(int(std::floor(x)) - 1, 0, 3, picture.height());
        EXPECT_LE(colorBounds(picture, MaxHoldColor, column, 2).top(), top + 2);
    }
}

TEST_F(ChannelPowerView, BarsStayWithinTheGraph)
{
    play(1e30);
    EXPECT_NE(tipAt(at(930, -1)), "");
    EXPECT_EQ(tipAt(at(930, 1)), "");

    scene.setDynamic(0);
    EXPECT_EQ(colorCount(renderScene(scene), AverageColor), 0);
}

TEST_F(ChannelPowerView, TraceLinesLieOverTheBars)
{
    widget->setTraceEnabled(ZTrace::Current, false, true);
    play();
    for (const double magnification : {1.0, 2.0}) {
        const QImage image = renderScene(scene, magnification);
        const auto isOnLine = [&](double megahertz, double level) {
            const QPoint pixel = (widget->mapToScene(at(megahertz, level)) * magnification).toPoint();
            constexpr int AntialiasingTolerance = 110;
            return colorCount(image, Qt::cyan, QRect(pixel - QPoint(2, 2), QSize(5, 5)), AntialiasingTolerance) > 0;
        };
        EXPECT_TRUE(isOnLine(930, -20) && isOnLine(940, -40) && isOnLine(915, -45)) << magnification;
    }

    widget->setTraceEnabled(ZTrace::Current, false, false);
    EXPECT_EQ(colorCount(renderScene(scene), Qt::cyan), 0);
    for (const int id : {-1, int(ZTrace::LastSweep), ZTrace::Count}) {
        widget->setTraceEnabled(id, true, true);
        widget->resetTrace(id);
        EXPECT_FALSE(widget->isTraceEnabled(id) || widget->isTraceLineEnabled(id)) << id;
    }

    play(-10);
    widget->resetTrace(ZTrace::Maximum);
    play(-10);
    EXPECT_EQ(tipAt(at(930, -25)), "");
}

TEST_F(ChannelPowerView, RowsNameTheirRangeAndShowTextsFromFilesAsTheyAre)
{
    play();
    EXPECT_EQ(tipAt(inRow(920, 2)), "Band North N1 (915 MHz - 925 MHz)");
    EXPECT_EQ(tipAt(inRow(965, 1)), "Band <South> (960 MHz - 970 MHz) | a<b | %1");
    EXPECT_EQ(tipAt(at(965, -60)).section(" | ", 0, 0), "Band <South>");
    EXPECT_EQ(tipAt(inRow(955, 1)), "");
}

TEST_F(ChannelPowerView, ChoosesTheEntriesThatGetBars)
{
    play();
    const auto barOwner = [&](double megahertz) { return tipAt(at(megahertz, -75)).section(" | ", 0, 0); };
    QList<int> types;
    QObject::connect(widget, &Widget::channelTypeChanged, [&](int type) { types << type; });

    ZChannelInfo channels(nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "Grid", true);
    using Key = ZChannelInfo::DefinitionKey;
    channels.setChannelDefinitions(
        {{{Key::Start, "905 MHz"}, {Key::Width, "10 MHz"}, {Key::First, 1}, {Key::Step, 1}, {Key::Count, 5}}});
    widget->setChannelInfo(&channels);
    EXPECT_THAT(types, ElementsAre(ZChannelInfo::ExpandedChannel));
    EXPECT_EQ(barOwner(930), "Grid 3");

    const ZChannelInfo *copy = widget->channelInfo();
    widget->setChannelInfo(&channels);
    EXPECT_EQ(widget->channelInfo(), copy);

    // With neither providers nor channels: the directions and the deepest level.
    ZChannelInfo plain(nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "Plain", true);
    addRange(&plain, ZChannelInfo::Direction, 905, 915, "Up");
    addRange(addRange(&plain, ZChannelInfo::Generic, 920, 950, "Group"), ZChannelInfo::Generic, 925, 935, "Leaf");
    widget->setChannelInfo(&plain);
    EXPECT_EQ(barOwner(910), "Plain Up");
    EXPECT_EQ(barOwner(930), "Plain Group Leaf");
    EXPECT_EQ(barOwner(940), "");

    // Providers that overlap get narrow bars.
    ZChannelInfo shared(nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "Band", true);
    addRange(&shared, ZChannelInfo::Provider, 910, 950, "North");
    addRange(&shared, ZChannelInfo::Provider, 940, 980, "Rival");
    widget->setChannelInfo(&shared);
    EXPECT_EQ(barOwner(918), "Band North");
    EXPECT_EQ(barOwner(935), "");

    widget->setChannelInfo(nullptr);
    widget->selectChannelType(ZChannelInfo::ExpandedChannel);
    EXPECT_EQ(barOwner(918), "");
}

TEST_F(ChannelPowerView, TakesThePlanOfTheProfileAndLetsGoOfTheProcessor)
{
    ASSERT_TRUE(chooseProfileWithANet());
    play();
    EXPECT_THAT(TextRecorder(scene).texts(), IsSupersetOf({"Net", "Average: -20.0 dBm"}));

    QSignalSpy averaging(&processor, &ZSweepProcessor::traceAverageEnabledChanged);
    scene.setProcessor(nullptr);
    EXPECT_THAT(TextRecorder(scene).texts(), Not(Contains("Net")));

    std::unique_ptr<ZGraphicsScene> other(ZGraphicsSceneFactory::create("ZGraphicsChannelPowerScene"));
    other->setSceneRect(scene.sceneRect());
    other->setProcessor(&processor);
    EXPECT_THAT(TextRecorder(*other).texts(), Contains("Net"));
    other.reset();
    EXPECT_THAT(averaging, ElementsAre(QVariantList{false}, QVariantList{true}, QVariantList{false}));
}

TEST_F(ChannelPowerView, SaysInTheGraphWhyItHasNoBars)
{
    const QString noPlan =
        "No channels or providers: choose a profile that has them, or add them in the profile editor";
    const QString outOfRange = "No channel or provider of the profile lies in this range";
    ZChannelInfo elsewhere(nullptr, ZChannelInfo::Generic, mhz(2000), mhz(2100), "Elsewhere", true);
    addRange(&elsewhere, ZChannelInfo::Provider, 2010, 2020, "Far");

    const struct
    {
        const ZChannelInfo *plan;
        QString hint;
    } cases[] = {{nullptr, noPlan}, {&elsewhere, outOfRange}, {&plan, ""}};
    for (const auto &c : cases) {
        widget->setChannelInfo(c.plan);
        play();
        // A hint may be wrapped.
        const QString texts = TextRecorder(scene).texts().join(' ').simplified();
        EXPECT_EQ(texts.contains(noPlan), c.hint == noPlan) << texts;
        EXPECT_EQ(texts.contains(outOfRange), c.hint == outOfRange) << texts;
    }
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("North"));

    // The grid line through the middle of the graph stops at the hint, which would otherwise be struck through.
    widget->setChannelInfo(nullptr);
    widget->setFontColor(Qt::green);
    showLevels(-100, 100);
    play();
    const QImage picture = renderScene(scene);
    const QRect graph = widget->mapRectToScene(widget->graphRect()).toRect();
    const QColor grid = widget->rasterLinePen().color();
    const int middle = graph.center().y();
    EXPECT_GT(colorCount(picture, grid, QRect(graph.left() + 2, middle - 3, 20, 6)), 0);
    EXPECT_EQ(colorCount(picture, grid, QRect(graph.center().x() - 100, middle - 3, 200, 6)), 0);
}

TEST_F(ChannelPowerView, FitsTheLevelToTheBarsOnce)
{
    play();
    scene.adjustLevelOnce();
    EXPECT_THAT(scene.ranges, IsEmpty());

    // The bars with half the height of three rows below them, and then the trace.
    const double margin = (topOfRows(3) + 100) / 2;
    play();
    play();
    ASSERT_EQ(scene.ranges.size(), 2);
    EXPECT_NEAR(scene.ranges[0].first, -50 - margin, 1e-9);
    EXPECT_EQ(scene.ranges[0].second, -20);
    EXPECT_EQ(scene.ranges[1], qMakePair(-90.0, -20.0));

    widget->setChannelInfo(nullptr);
    scene.adjustLevelOnce();
    play();
    play();
    EXPECT_EQ(scene.ranges.size(), 3) << "a view without bars is fitted once too";
}

TEST_F(ChannelPowerView, FollowsTheScrollBarAndTheFrequencyScale)
{
    EXPECT_EQ(widget->scrollBar()->value(), 10000);
    widget->scrollBar()->setValue(8000);
    EXPECT_EQ(scene.reference(), -80);

    ScriptedDevice wideDevice;
    wideDevice.setRange(mhz(10), mhz(1000));
    ZSweepProcessor wide;
    wide.setDevice(&wideDevice);
    scene.setProcessor(&wide);
    ZChannelInfo decade(nullptr, ZChannelInfo::Generic, mhz(100), mhz(1000), "Decade", true);
    widget->setChannelInfo(&decade);
    EXPECT_NE(tipAt(inRow(949, 0)), "");
    scene.setFrequencyScalingLogarithmic(true);
    EXPECT_EQ(tipAt(inRow(949, 0)), "") << "just left of the middle";
    EXPECT_NE(tipAt(inRow(951, 0)), "");
}

TEST_F(ChannelPowerView, FitsTheLevelCloselyToTheFirstBarsOfAPlan)
{
    // North and South reach -20 and -50 dBm: a fifth of the 30 dB between them stays free above the highest bar, and
    // as much between the lowest and the top of the three rows.
    const struct
    {
        const char *name;
        int sweepsBeforeThePlan;
    } cases[] = {{"plan from the start", 0}, {"sweeps before the plan", 3}};
    for (const auto &c : cases) {
        OpenedView opened(scene.sceneRect());
        ScriptedDevice &analyser = opened.analyser;
        for (int i = 0; i < c.sweepsBeforeThePlan; ++i)
            analyser.playFinished(sweep());
        opened.scene.widget()->setChannelInfo(&plan);
        analyser.playFinished(sweep());
        analyser.playFinished(sweep());
        EXPECT_EQ(opened.scene.reference() + opened.scene.dynamic(), -14) << c.name;
        EXPECT_NEAR(topOfRows(opened.scene, 3), -56.5, 0.5) << c.name;

        // Then the window stays, as it does for any other graph without automatic level.
        analyser.playFinished(sweep(5));
        EXPECT_EQ(opened.scene.reference() + opened.scene.dynamic(), -14) << c.name;
    }
}

TEST_F(ChannelPowerView, FitsTheLevelAnewForANewPlanOrUnitButKeepsTheUsersForAnotherAnalyser)
{
    play();
    showLevels(-120, 50);

    // Another analyser in the same unit keeps the levels that the user set, and so does a sweep well above them.
    ScriptedDevice otherDevice;
    ZSweepProcessor other;
    other.setDevice(&otherDevice);
    scene.setProcessor(nullptr);
    scene.setProcessor(&other);
    for (int i = 0; i < 2; ++i)
        otherDevice.playFinished(sweep());
    EXPECT_EQ(scene.reference(), -120);
    EXPECT_EQ(scene.dynamic(), 50);

    // Two providers of -60 and -40 dBm on two rows.
    ZChannelInfo pair(nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "Pair", true);
    addRange(&pair, ZChannelInfo::Provider, 905, 915, "Low");
    addRange(&pair, ZChannelInfo::Provider, 935, 945, "High");
    scene.setProcessor(&processor);
    widget->setChannelInfo(&pair);
    play();
    play();
    EXPECT_EQ(scene.reference() + scene.dynamic(), -36);
    EXPECT_NEAR(topOfRows(2), -64.5, 0.5);

    // In dBuV on 50 ohm, 107 more.
    scene.setMeasureUnitById(ZUnit::DbMicroVolt);
    play();
    EXPECT_EQ(scene.reference() + scene.dynamic(), 71);
    EXPECT_NEAR(topOfRows(2), 42.5, 0.5);
}

TEST_F(ChannelPowerView, KeepsTheLevelsOfARestoredSession)
{
    ASSERT_TRUE(chooseProfileWithANet());
    showLevels(-120, 50);
    QSettings session(QStringLiteral("session.ini"), QSettings::IniFormat);
    scene.saveSession(&session);

    Scene restored;
    restoreAndPlay(restored, session);
    EXPECT_THAT(TextRecorder(restored).texts(), Contains("Net"));
    EXPECT_EQ(restored.reference(), -120);
    EXPECT_EQ(restored.dynamic(), 50);
}

TEST_F(ChannelPowerView, FitsTheFirstBarsOfARestoredGraphThatHadNone)
{
    // Without a plan, the graph shows the analyser's defaults until it has bars; a restart does not make them the
    // user's.
    OpenedView opened(scene.sceneRect());
    opened.analyser.playFinished(sweep());
    QSettings session(QStringLiteral("session.ini"), QSettings::IniFormat);
    opened.scene.saveSession(&session);

    ASSERT_TRUE(chooseProfileWithANet());
    Scene restored;
    restoreAndPlay(restored, session);
    // Net reaches -20 dBm: a single bar spans 10 dB, and a fifth of that stays free above it.
    EXPECT_THAT(TextRecorder(restored).texts(), Contains("Net"));
    EXPECT_EQ(restored.reference() + restored.dynamic(), -18);
}

// A channel measured without a level shows no bar: the level of an earlier sweep, or one held through the correction
// before, would stand as the trace's figure. A channel without points keeps its bars.
TEST_F(ChannelPowerView, ShowsNoBarWhereTheTraceHoldsNoLevel)
{
    widget->setTraceEnabled(ZTrace::Average, false, false);
    widget->setTraceEnabled(ZTrace::Current, true, false);
    play();
    play(-20);
    EXPECT_THAT(TextRecorder(scene).texts(), IsSupersetOf({"Max Hold: -20.0 dBm", "Clear Write: -40.0 dBm"}));

    processor.setManualCalibration(3);
    EXPECT_THAT(TextRecorder(scene).texts(), Not(Contains("Max Hold: -20.0 dBm")));
    EXPECT_THAT(TextRecorder(scene).texts(), Contains("Clear Write: -40.0 dBm"));
    // Where no bar shown has a level, the graph says so rather than stand empty.
    const QString noLevel = "The traces shown hold no level in these channels";
    EXPECT_FALSE(TextRecorder(scene).texts().join(' ').simplified().contains(noLevel));
    widget->setTraceEnabled(ZTrace::Current, false, false);
    EXPECT_TRUE(TextRecorder(scene).texts().join(' ').simplified().contains(noLevel));
    widget->setTraceEnabled(ZTrace::Current, true, false);
    EXPECT_FALSE(TextRecorder(scene).texts().join(' ').simplified().contains(noLevel));

    ScriptedDevice::Levels levels = sweep(-10);
    for (int i = 1; i <= 5; ++i)
        levels[i] = qQNaN();
    device.playFinished(levels);
    const QStringList texts = TextRecorder(scene).texts();
    EXPECT_TRUE(texts.filter("Max Hold").isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.filter("Clear Write").isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_THAT(texts, Contains("-57.0 dBm"));
    EXPECT_EQ(pixelsOf(MaxHoldColor, 910, 950), 0);

    play();
    play(-5);
    EXPECT_THAT(TextRecorder(scene).texts(), IsSupersetOf({"Max Hold: -17.0 dBm", "Clear Write: -22.0 dBm"}));
}
