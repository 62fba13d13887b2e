/*
 * Checks what spectrum markers draw in a view: labels, symbols, lines and the table that lists
 * them. A scripted device plays a sweep, a fixture adds markers to a trace, and the scene is then
 * rendered to an image to look for colours or recorded to read its texts. In the plain fixture,
 * point 30 of a sweep lies at 930 MHz and at 0.3 of the plot's width. The field fixture works in
 * V/m and kilohertz, and first has to bring the processor out of its learning phase.
 */
#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "tests/graphics/views/spectrum/spectrumview.h"
#include "tests/support/textrecorder.h"

#include <QSignalSpy>

using testing::ElementsAre;
using Marker = ZSpectrumMarker;

namespace {

class SpectrumMarkers : public SpectrumTest
{
protected:
    using SpectrumTest::SpectrumTest;

    // Without the overlays, the texts found in the plot are those of the markers, so a test can
    // expect an empty list.
    void SetUp() override { hideOverlays(); }

    // Replaces the options that the marker was made with. A Max marker finds its own frequency, so
    // the default of 0 will do for it.
    Marker *add(Marker::Type type, Marker::DisplayOptions options, double megahertz = 0)
    {
        Marker *marker = markers.addMarker(type, ZTrace::Current, mhz(megahertz));
        marker->setDisplayOptions(options);
        return marker;
    }

    QStringList labels() { return TextRecorder(scene).linesIn(plot()); }
    // Shows the table and leaves it shown. The table's rectangle is read after the recorder has
    // painted the scene, because painting is what places the table.
    QStringList tableRows()
    {
        scene.setMarkerListVisible(true);
        const TextRecorder recorder(scene);
        return recorder.linesIn(widget.mapRectToScene(widget.markerLegendRect().adjusted(-1, 0, 0, 0)));
    }
};

class FieldMarkers : public SpectrumMarkers
{
protected:
    FieldMarkers()
        : SpectrumMarkers(MarviloxDeviceType::NF)
    {
    }

    void SetUp() override
    {
        SpectrumMarkers::SetUp();
        device.setVariable(SV::Sensor, ZSensor::ElectricField);
        processor.setDisplayUnit(emu_find(ZUnit::VoltPerMetre));
        scene.setMeasureUnitById(ZUnit::VoltPerMetre);
    }

    // Repeats the sweep until the processor has finished learning, so the same levels may arrive
    // more than once. A failed ASSERT_TRUE leaves this method, but not the test that called it.
    void play(const ScriptedDevice::Levels &levels)
    {
        ASSERT_TRUE(eventually([&] {
            device.playFinished(levels);
            return !processor.isLearning();
        }));
    }
};

} // namespace

TEST_F(SpectrumMarkers, LabelFollowsTheDisplayOptions)
{
    device.playFinished(sweepWith({{30, -40}, {60, -55}}));
    Marker *peak = add(Marker::Max, {});
    Marker *fixed = add(Marker::Std, {}, 960);

    const struct
    {
        Marker::DisplayOptions options;
        QStringList texts;
    } cases[] = {
        {Marker::ShowSymbol | Marker::ShowLine, {}},
        {Marker::ShowValue, {"-40.00 dBm"}},
        {Marker::ShowValue | Marker::ShowLabel, {"Max 1: -40.00 dBm"}},
        {Marker::ShowLabel | Marker::LabelWithFrequency, {"Max 1: -40.00 dBm @ 930.000 MHz"}},
        {Marker::ShowNumber, {"1"}},
        {Marker::ShowNumber | Marker::ShowTextSymbol, {}},
    };
    for (const auto &c : cases) {
        peak->setDisplayOptions(c.options);
        EXPECT_EQ(labels(), c.texts) << int(c.options);
    }

    // The label turns into the difference from the reference: -40 - (-55) = 15 dB, headed by the
    // number of the reference marker, 2.
    peak->setDisplayOptions(Marker::ShowValue);
    peak->setReferenceMarker(fixed);
    EXPECT_EQ(labels(), QStringList("Δ2 +15.00 dB"));
    peak->setEnabled(false);
    EXPECT_EQ(labels(), QStringList());
}

TEST_F(SpectrumMarkers, LineAndSymbolTakeThePenOfTheTypeWhileTheTraceIsShown)
{
    device.playFinished(sweepWith({{30, -40}}));
    Marker *marker = add(Marker::Max, Marker::ShowLine);
    // The line spans the height of the graph, so its centre lies halfway up.
    EXPECT_THAT(find(render(), Qt::red).center(), IsNear(plotPoint(0.3, 0.5), 1.5));

    const QSignalSpy penChanges(&widget, &ZGraphicsSpectrumWidget::markerPenChanged);
    widget.setProperty("maximumMarkerPen", QPen(Qt::blue));
    widget.setMaximumMarkerPen(QPen(Qt::blue));
    EXPECT_EQ(penChanges.size(), 3);
    marker->setDisplayOptions(Marker::ShowSymbol);
    EXPECT_NEAR(find(render(), Qt::blue).width(), 11, 1);

    // With its trace hidden the marker vanishes, unless ShowOnHiddenTrace keeps it, and then it is
    // not drawn in the blue of its type.
    widget.setProcessorTraceMask(0);
    const QImage withoutTrace = render();
    marker->setDisplayOptions(Marker::ShowSymbol | Marker::ShowOnHiddenTrace);
    EXPECT_NE(render(), withoutTrace);
    EXPECT_TRUE(find(render(), Qt::blue).isNull());
    markers.clear();
    EXPECT_EQ(render(), withoutTrace);
}

// On a scale of -100 to 0 dBm, the peak of 20 lies above the graph and the floor of -120 below it,
// so the symbols are held at the edges. The peak has no room for a label on its right, so the text
// is looked for on its left, between 0.8 and 0.95 of the width.
TEST_F(SpectrumMarkers, StayInsideTheGraph)
{
    device.playFinished(sweepWith({{98, 20}}, -120));
    add(Marker::Max, Marker::ShowSymbol | Marker::ShowValue);
    add(Marker::Std, Marker::ShowSymbol, 950);
    const QImage image = render();

    EXPECT_THAT(find(image, Qt::red).topLeft(), IsNear(plotPoint(0.98, 1) - QPointF(5, 0), 1.5));
    EXPECT_NEAR(find(image, Qt::green).bottom(), plot().bottom(), 1.5);
    EXPECT_EQ(TextRecorder(scene).linesIn({plotPoint(0.8, 1), plotPoint(0.95, 0.9)}), QStringList("20.00 dBm"));

    scene.setDynamic(0);
    EXPECT_NEAR(find(render(), Qt::red).bottom(), plot().bottom(), 1.5);
}

TEST_F(SpectrumMarkers, TableListsTheEnabledMarkers)
{
    device.playFinished(sweepWith({{30, 0.005}, {60, -55}}));
    add(Marker::Max, {});
    add(Marker::Max, {})->setEnabled(false);
    // 2000 MHz lies outside the sweep, so this marker keeps its row but shows a dash as its value.
    add(Marker::Std, {}, 2000);
    add(Marker::Cal, {}, 950);
    render();
    EXPECT_TRUE(widget.markerLegendRect().isNull());

    EXPECT_THAT(tableRows(), ElementsAre("Max 1 0.01 dBm @ 930.000 MHz", "Std 1 -"));
    const QRectF graph = widget.graphRect();
    const int rowHeight = QFontMetrics(QFont()).height() + 2;
    const QRectF table(graph.right() - 396, graph.top() + 2, 392, 3 * rowHeight + 10);
    EXPECT_EQ(widget.markerLegendRect(), table);

    // Hiding the table removes its texts but keeps the rectangle where it last stood.
    scene.setMarkerListVisible(false);
    EXPECT_EQ(labels(), QStringList());
    EXPECT_EQ(widget.markerLegendRect(), table);
}

// A trace restarted from the current sweep elsewhere, as by another view's panel or a change of the correction, is
// drawn so, with its markers, also where no sweep follows.
TEST_F(SpectrumMarkers, FollowATraceRestartedBetweenSweeps)
{
    widget.enableProcessorTrace(ZTrace::Maximum);
    device.playFinished(sweepWith({{30, 0.005}, {60, -55}}));
    device.playFinished(sweepWith({{60, -55}}));
    markers.addMarker(Marker::Max, ZTrace::Maximum, {});
    render();
    EXPECT_THAT(tableRows(), ElementsAre("Max 1 0.01 dBm @ 930.000 MHz"));
    // Searches between -10 and -50 dBm around 930 MHz, which the trace crosses while it still
    // holds the peak of the first sweep.
    EXPECT_FALSE(find(render(), Qt::magenta, QRectF(plotPoint(0.29, 0.9), plotPoint(0.31, 0.5))).isNull());

    processor.resetMaximum();
    EXPECT_THAT(tableRows(), ElementsAre("Max 1 -55.00 dBm @ 960.000 MHz"));
    EXPECT_TRUE(find(render(), Qt::magenta, QRectF(plotPoint(0.29, 0.9), plotPoint(0.31, 0.5))).isNull());
}

TEST_F(SpectrumMarkers, HundredthMarkerIsNumberedInText)
{
    device.playFinished(sweepWith({}));
    // Numbers up to 99 leave no text for the recorder, so just the last two are found. The last
    // marker stands at 900 + 100 * 0.9 = 990 MHz, still within the sweep.
    for (int i = 0; i < 101; ++i)
        add(Marker::Std, Marker::ShowTextSymbol, 900 + i * 0.9);
    EXPECT_THAT(labels(), testing::UnorderedElementsAre("100", "101"));
}

TEST_F(FieldMarkers, AutomaticLevelKeepsPrefixAxisTraceAndSumInAgreement)
{
    play(sweepWith({{30, 0.004}, {60, 0.003}}, 0.002));
    add(Marker::Max, Marker::ShowSymbol);
    add(Marker::Max, {});
    widget.adjustLevel(true);

    // 2000 to 4000 µV/m, with a fifth of that range below and seven fifths above.
    EXPECT_EQ(widget.reference(), 1600);
    EXPECT_EQ(scene.reference(), 1600);
    // The scale begins at 2000 - 400 = 1600 and ends at 4000 + 2800 = 6800, which makes 5200.
    EXPECT_EQ(widget.dynamic(), 5200);
    const ZGenericRasterAxis *axis = widget.rasterAxes().last();
    EXPECT_EQ(axis->label(), "μV/m");
    EXPECT_EQ(axis->lowerBoundary(), 1600);

    const QPointF peak = plotPoint(0.3, 2400.0 / 5200);
    EXPECT_THAT(findTop(render(), Qt::yellow), IsNear(peak, 3));
    EXPECT_NEAR(find(render(), Qt::red).bottom() - 1, peak.y(), 1.5);
    // The sum is the root of the squares: 4000 and 3000 give 5000, not 7000.
    EXPECT_THAT(tableRows(), ElementsAre("Max 1 4,000.00 μV/m @ 930.000 kHz", testing::_, "Sum 5,000.00 μV/m"));
}

TEST_F(FieldMarkers, SumHasAPrefixOfItsOwn)
{
    scene.setAutoAdjustOnce(false);
    play(sweepWith({{30, 0.009}, {60, 0.008}}, 0.001));
    scene.setUnitScaling(nullptr);
    add(Marker::Max, {});
    add(Marker::Max, {});

    // The root of 0.009² + 0.008² is about 0.012 V/m, shown as 0.01 in a unit apart from that of
    // the rows.
    EXPECT_THAT(tableRows(), ElementsAre("Max 1 9,000.00 μV/m @ 930.000 kHz", testing::_, "Sum 0.01 V/m"));
}
