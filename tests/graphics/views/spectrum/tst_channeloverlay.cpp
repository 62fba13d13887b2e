/*
 * Checks where a channel overlay places its bars, how it colours them and what it writes on them.
 * The tests look at it in three ways: hover events and the resulting tool tip tell which bar lies
 * at a point, rendered images give colours and lines, and a recorded painter gives the drawn
 * texts. The overlay works on its own copy of the plan, so a test that edits the plan has to pass
 * it to setChannelInfo() again.
 */
#include "data/channels/zchannelinfo.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"
#include "tests/support/textrecorder.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>

namespace {

ZFrequency mhz(int value)
{
    return {value, ZFrequency::MHz};
}

ZChannelInfo *addChannel(ZChannelInfo &parent, const char *label, int begin, int end)
{
    auto *channel = new ZChannelInfo(&parent, ZChannelInfo::Channel, mhz(begin), mhz(end), label, true);
    parent.appendChild(channel);
    return channel;
}

/// An overlay of 1000 x 200 pixels, with a plan of 100 MHz in which B overlaps A.
class ChannelOverlay : public testing::Test
{
protected:
    ChannelOverlay()
    {
        // The scene takes ownership of the overlay, which is why nothing here deletes it.
        scene.addItem(overlay);
        overlay->resize(1000, 200);
        overlay->setChannelInfo(&plan);
    }

    QImage render(int scale = 1)
    {
        QImage image(QSize(1000, 200) * scale, QImage::Format_ARGB32);
        // On a transparent ground, an alpha of 0 proves that the overlay drew nothing at that
        // point.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.render(&painter, image.rect(), overlay->geometry());
        return image;
    }

    QString toolTipAt(int x, int y)
    {
        // Sent straight to the overlay, so the tool tip is up to date on return and no real mouse
        // is involved. The position is in the overlay's own coordinates.
        QGraphicsSceneHoverEvent event(QEvent::GraphicsSceneHoverMove);
        event.setPos(QPointF(x, y));
        scene.sendEvent(overlay, &event);
        return overlay->toolTip();
    }

    /// The label of the bar at this point; "-" when there is none.
    QString barAt(int x, int y)
    {
        const QString toolTip = toolTipAt(x, y);
        // Cuts the tool tip before the frequencies and keeps the last character, so "A (910 MHz -
        // 930 MHz)" gives "A". Labels looked up this way must therefore differ in their last
        // character.
        return toolTip.isEmpty() ? "-" : toolTip.section(" (", 0, 0).right(1);
    }

    // At 10 pixels per MHz, A covers x from 100 to 300, B from 200 to 400 and C from 500 to 600.
    // The plan must be declared before the channels that are added to it.
    ZChannelInfo plan{nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "R", true};
    ZChannelInfo *a = addChannel(plan, "A", 910, 930);
    ZChannelInfo *b = addChannel(plan, "B", 920, 940);
    ZChannelInfo *c = addChannel(plan, "C", 950, 960);
    QGraphicsScene scene;
    ZGraphicsChannelWidget *overlay = new ZGraphicsChannelWidget;
};

/// Premultiplying a translucent colour costs its last bits.
testing::AssertionResult isNear(const QColor &actual, const QColor &expected)
{
    // At alpha 120, for example, a component of 250 is stored as 118 and comes back as about 251.
    const auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
    if (close(actual.red(), expected.red()) && close(actual.green(), expected.green())
        && close(actual.blue(), expected.blue()) && close(actual.alpha(), expected.alpha()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << qPrintable(actual.name(QColor::HexArgb));
}

} // namespace

TEST_F(ChannelOverlay, StacksOverlappingChannelsInRows)
{
    const auto column = [&](const QVector<int> &heights) {
        QString bars;
        for (const int y : heights)
            bars += barAt(250, y);
        return bars;
    };
    // Rows are 20 pixels high and are counted from the bottom: R from 180, A from 160, B from 140,
    // which makes the 60 pixels of displayRect(). C overlaps neither A nor B and so shares the row
    // of A.
    EXPECT_EQ(column({190, 170, 150, 130}), "RAB-");
    EXPECT_EQ(barAt(550, 170), "C");
    EXPECT_EQ(barAt(450, 170), "-");
    EXPECT_EQ(overlay->displayRect(), QRectF(0, 140, 1000, 60));

    overlay->setChannelOrder(ZGraphicsChannelWidget::TopToBottom);
    EXPECT_EQ(column({10, 30, 50, 70}), "RAB-");
    overlay->setChannelHeight(ZGraphicsChannelWidget::FullHeight);
    // The three rows now share all 200 pixels, with borders near 67 and 133, so 70 and 130 both
    // hit A.
    EXPECT_EQ(column({60, 70, 130, 140}), "RAAB");

    overlay->setChannelInfo(nullptr);
    EXPECT_EQ(column({60, 70}), "--");
}

TEST_F(ChannelOverlay, FollowsTheRangeOfTheDevice)
{
    ScriptedDevice device;
    device.setRange(mhz(935), mhz(955));
    ZSweepProcessor processor;
    overlay->setProcessor(&processor);
    overlay->updateChannels();
    // A processor without a device leaves the plan's own range in force.
    EXPECT_EQ(barAt(250, 170), "A");

    processor.setDevice(&device);
    overlay->updateChannels();
    // The 20 MHz of the device now fill the width, at 50 pixels per MHz: B ends at 250 and C
    // begins at 750. A lies outside, yet B keeps its upper row.
    EXPECT_EQ(barAt(240, 150) + barAt(260, 150) + barAt(10, 170) + barAt(740, 170) + barAt(760, 170), "B---C");

    // A range without width has no scale to place bars by, so nothing may be drawn or hit.
    device.setRange(mhz(955), mhz(955));
    overlay->updateChannels();
    EXPECT_EQ(barAt(500, 170), "-");
    EXPECT_EQ(render().pixelColor(500, 170).alpha(), 0);
}

TEST_F(ChannelOverlay, FollowsTheZoomOfTheGraphItLiesOn)
{
    ScriptedDevice device;
    ZSweepProcessor processor;
    processor.setDevice(&device);
    auto *graph = new ZGraphicsRasterWidget;
    scene.addItem(graph);
    graph->resize(overlay->size());
    graph->setProcessor(&processor);
    overlay->setParentItem(graph);
    overlay->setProcessor(&processor);

    // Pixels 500 to 700 of the graph are 950 to 970 MHz. Spread over the full width, C ends at x =
    // 500, between the last two points.
    graph->setZoomRect({500, 0, 200, 200});
    overlay->updateChannels();
    EXPECT_EQ(barAt(250, 170) + barAt(490, 170) + barAt(510, 170), "CC-");
}

TEST_F(ChannelOverlay, KeepsAnExpandedCopyOfThePlan)
{
    {
        using Key = ZChannelInfo::DefinitionKey;
        ZChannelInfo grid(nullptr, ZChannelInfo::Generic, mhz(0), mhz(100), "G", true);
        grid.setChannelDefinitions(
            {{{Key::Start, "0 MHz"}, {Key::Width, "20 MHz"}, {Key::Count, 5}, {Key::First, 1}, {Key::Step, 1}}});
        overlay->setChannelInfo(&grid);
        // The definition stands for five channels, but they are created in the overlay's copy and
        // the plan passed in stays as it was. The plan is destroyed at the end of this block,
        // before the copy is read.
        EXPECT_EQ(grid.childCount(), 0);
    }
    const ZChannelInfo *copy = overlay->channelInfo();
    // Passing the overlay its own copy must not delete that copy before it has been read.
    overlay->setChannelInfo(copy);
    ASSERT_EQ(overlay->channelInfo(), copy);
    EXPECT_EQ(copy->childCount(), 5);
    // Channel 3 runs from 40 to 60 MHz, and x = 500 is 50 MHz.
    EXPECT_EQ(barAt(500, 170), "3");

    const ZChannelInfo point(nullptr, ZChannelInfo::Generic, mhz(5), mhz(5), "P", true);
    overlay->setChannelInfo(&point);
    // A plan without width yields no rows, which shows as a top of -1.
    EXPECT_EQ(overlay->displayRect().top(), -1);
}

TEST_F(ChannelOverlay, ColoursAreOwnGeneratedOrBlue)
{
    const QPoint inRoot(900, 190), inA(110, 170), inB(390, 150), inC(590, 170);
    QImage image = render();
    EXPECT_TRUE(isNear(image.pixelColor(inRoot), {0, 0, 255, 60}));
    EXPECT_TRUE(isNear(image.pixelColor(inB), {0, 0, 255, 120}));

    overlay->setDynamicColors(true);
    image = render(2);
    // The generated colours differ by +60, -75 and +90 from R to C and again from C to A: 30, 250,
    // 40 becomes 90, 175, 130 and then 150, 100, 220. The points are doubled to suit the render
    // scale.
    EXPECT_TRUE(isNear(image.pixelColor(inRoot * 2), {30, 250, 40, 120}));
    EXPECT_TRUE(isNear(image.pixelColor(inC * 2), {90, 175, 130, 120}));
    EXPECT_TRUE(isNear(image.pixelColor(inA * 2), {150, 100, 220, 120}));

    c->setData(ZChannelInfo::ColorColumn, QColor(Qt::red));
    overlay->setChannelInfo(&plan);
    overlay->setLimitLineColor(Qt::green);
    image = render();
    EXPECT_TRUE(isNear(image.pixelColor(inC), {255, 0, 0, 120}));
    // Dynamic colours are still switched on, yet A is expected in blue, at alpha 90, once C has a
    // colour of its own.
    EXPECT_TRUE(isNear(image.pixelColor(inA), {0, 0, 255, 90}));
    EXPECT_TRUE(isNear(image.pixelColor(500, 170), Qt::green));
}

TEST_F(ChannelOverlay, RangeLinesCrossTheGraphUnlessChannelsFillSeveralRows)
{
    // The point lies above the bars, on the line where C begins. While B needs a second channel
    // row, just the line of the whole plan, at x = 0, reaches this height.
    EXPECT_EQ(render().pixelColor(500, 50).alpha(), 0);
    EXPECT_GT(render().pixelColor(0, 50).alpha(), 0);

    // Without B, the remaining channels fit into one row and their lines cross the graph. The
    // pointer b must not be used after this.
    delete b;
    overlay->setChannelInfo(&plan);
    EXPECT_GT(render().pixelColor(500, 50).alpha(), 0);
}

TEST_F(ChannelOverlay, HighlightsTheMatchingChannel)
{
    // The point is in the middle of C but above its row, so cyan can come only from the highlight.
    const auto highlighted = [&] { return render().pixelColor(550, 140) == Qt::cyan; };
    overlay->selectChannelInfo(c);
    EXPECT_TRUE(highlighted());
    overlay->setDynamicColors(true);
    EXPECT_TRUE(highlighted());

    // The same range under another label does not count as a match.
    const ZChannelInfo other(nullptr, ZChannelInfo::Channel, mhz(950), mhz(960), "D", true);
    overlay->selectChannelInfo(&other);
    EXPECT_FALSE(highlighted());

    overlay->selectChannelInfo(c);
    // Setting a changed plan drops the highlight, although C is still part of it.
    addChannel(plan, "E", 980, 990);
    overlay->setChannelInfo(&plan);
    EXPECT_FALSE(highlighted());
}

TEST_F(ChannelOverlay, TheToolTipShowsTextsFromFilesLiterally)
{
    c->setData(ZChannelInfo::NameColumn, "<b>");
    c->setData(ZChannelInfo::CommentColumn, "Up & down\n<img src=x>");
    overlay->setChannelInfo(&plan);

    const QString toolTip = toolTipAt(550, 170);
    // The line break has to become a tag after the escaping, or it would show up as text itself.
    EXPECT_TRUE(toolTip.contains("&lt;b&gt; (950 MHz - 960 MHz)</p><p><i>Up &amp; down<br/>&lt;img src=x&gt;</i></p>"))
        << qPrintable(toolTip);
}

TEST_F(ChannelOverlay, EndsALabelThatIsWiderThanItsBarInAnEllipsis)
{
    ZChannelInfo named(nullptr, ZChannelInfo::Generic, mhz(900), mhz(1000), "GSM 900 (E-GSM uplink and downlink)",
                       true);
    const auto drawn = [&](int width) {
        overlay->resize(width, 200);
        // The plan is set again after the resize, so that the bars and their labels are laid out
        // for the new width.
        overlay->setChannelInfo(&named);
        // The bars reach the screen through an image, which would hide their texts.
        const TextRecorder recorder(
            QSize(width, 200), [&](QPainter &painter) { overlay->drawChannels(&painter, QRectF(0, 0, width, 200)); });
        const QStringList texts = recorder.texts();
        const auto label =
            std::find_if(texts.cbegin(), texts.cend(), [](const QString &t) { return t.startsWith("GSM"); });
        EXPECT_NE(label, texts.cend()) << width;
        return label == texts.cend() ? QString() : *label;
    };
    EXPECT_EQ(drawn(1000), "GSM 900 (E-GSM uplink and downlink)");
    const QString cut = drawn(150);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // What precedes the ellipsis must be the start of the full label, so the text is cut at its
    // end and not in the middle.
    EXPECT_TRUE(QString("GSM 900 (E-GSM uplink and downlink)").startsWith(cut.chopped(1))) << cut.toStdString();
    overlay->setChannelInfo(nullptr);
}
