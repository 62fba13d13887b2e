/*
 * Checks the text header that a spectrum scene lays over its plot: which settings it lists, when
 * it warns and how it makes room on narrow scenes. A Bench chains a scripted device to a sweep
 * processor and that to a scene, then picks the header out of the scene's items. Tests change one
 * of these and read the header back as one string of cells. refreshed() forces a rebuild first,
 * whereas shown() only reads, so tests of the header's own delayed updates poll shown() until the
 * cells appear.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"

#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>

namespace {

class DatedDevice : public ScriptedDevice
{
public:
    using ScriptedDevice::ScriptedDevice;
    QDate lastCalibrationDate() const override { return calibrated; }

    QDate calibrated;
};

/// A wide spectrum scene on a device of one family.
struct Bench
{
    explicit Bench(MarviloxDeviceType family = MarviloxDeviceType::HFV4)
        : device(family)
    {
        device.setVariable(SV::SweepTime, 200);
        processor.setDevice(&device);
        scene.setSceneRect(0, 0, 2400, 600);
        scene.setProcessor(&processor);
        // Nothing but the cyan default text colour identifies the header here, so a second cyan
        // text item in the scene would make the choice depend on the order of items().
        for (QGraphicsItem *item : scene.items()) {
            auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
            if (text && text->defaultTextColor() == Qt::cyan)
                header = text;
        }
    }

    /// The text of the header, with "|" between the cells.
    QString shown() const { return header->toPlainText().replace("\n:", ":").replace('\n', '|') + '|'; }

    // Returns the text as of now: the widget's signal is emitted by hand and the scene advanced,
    // so no turn of the event loop is needed.
    QString refreshed()
    {
        emit scene.spectrumWidget()->updateSceneHeader();
        scene.advance();
        return shown();
    }

    // Members are destroyed in reverse order, so the scene goes before the processor it shows and
    // the processor before the device it reads. Keep this order.
    DatedDevice device;
    ZSweepProcessor processor;
    ZGraphicsSpectrumScene scene;
    QGraphicsTextItem *header = nullptr;
};

// Looks for each cell with its separators on both sides, so that "Samples: 0" does not match
// "Samples: 0 (51)". shown() prepares the text for this: "Span" and ": 100 MHz" on two lines
// become "Span: 100 MHz|". A failure names the first cell that is missing.
testing::AssertionResult holds(const QString &text, const QStringList &cells)
{
    for (const QString &cell : cells) {
        if (!text.contains('|' + cell + '|'))
            return testing::AssertionFailure() << qPrintable(cell) << " is not in " << qPrintable(text);
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(SettingsHeader, ShowsTheSettingsOfEachFamily)
{
    using Type = MarviloxDeviceType;
    // Each case is applied over the bench's defaults and lists only the cells it cares about. With
    // the default start of 900 MHz, a stop of 900 gives the centre (900 + 900) / 2 = 900 MHz and a
    // span of 0 Hz; RBW steps of 0.25 read as 250 kHz.
    const struct
    {
        Type family;
        QList<ScriptedDevice::Write> settings;
        QStringList cells;
    } cases[] = {
        {Type::HFV4,
         {{SV::AttenuationFactor, -10}, {SV::SweepFrequencyPoints, 2000}, {SV::VideoBandwidth, 99}},
         {"Center: 950 MHz", "Span: 100 MHz", "RBW: 1 MHz", "VBW: -", "Sampletime: 200 ms", "Samples: 0 (1,280)",
          "Attenuator: auto", "Preamplifier: Disabled", "Detector: RMS", "GPS: NOT CONNECTED", "Latitude: -"}},
        {Type::HFV4,
         {{SV::AttenuationFactor, 10}, {SV::DetectorMode, 1}, {SV::Preamplifier, 1}, {SV::SweepTime, 199}},
         {"Attenuator: 10 dB", "Detector: MinMax", "Preamplifier: Enabled", "Samples: 0 (51)",
          "Sampletime: 199 ms (Uncal)"}},
        // A recording that lacks the settings.
        {Type::HFV4,
         {{SV::SweepFrequencyPoints, UnknownVariableValue}, {SV::DetectorMode, UnknownVariableValue}},
         {"Samples: 0", "Detector: -"}},
        {Type::HF, {{SV::StopFrequency, 900}}, {"Center: 900 MHz", "Span: 0 Hz", "Samples: 0", "Detector: -"}},
        {Type::HF, {{SV::ReceiverConfiguration, 1}}, {"Center: -", "Span: -", "RBW: -", "Detector: Powermeter"}},
        {Type::V5, {{SV::RBWFrequencySteps, 0.25F}}, {"RBW: 250 kHz", "VBW: 250 kHz"}},
        {Type::NF, {{SV::Dimension, 2}, {SV::UnitScale, 1}}, {"Center: 950 kHz", "Detector: Magnetic 3D"}},
        {Type::NF, {{SV::Sensor, 4}}, {"Detector: Static Y"}},
        {Type::NF, {{SV::Dimension, 1}}, {"Detector: Magnetic XY"}},
        {Type::NF, {{SV::Sensor, 6}, {SV::Dimension, 2}}, {"Detector: Electric"}},
        {Type::NF, {{SV::Sensor, 9}}, {"Detector: -"}},
    };
    const ScopedLocale english(QLocale::English);
    for (const auto &c : cases) {
        Bench bench(c.family);
        for (const auto &[vid, value] : c.settings)
            bench.device.setVariable(vid, value);

        const QString text = bench.refreshed();
        EXPECT_TRUE(holds(text, c.cells));
        EXPECT_EQ(text.contains("VBW"), c.family != Type::NF);
        EXPECT_EQ(text.contains("Uncal"), !bench.header->toolTip().isEmpty());
    }
}

TEST(SettingsHeader, ShowsNothingOfAProcessorWithoutADevice)
{
    Bench bench;
    // Fills the header with real values first, so that the dashes below prove that they were
    // cleared.
    bench.refreshed();
    bench.processor.setDevice(nullptr);
    EXPECT_TRUE(holds(bench.refreshed(), {"Center: -", "VBW: -", "Antenna: -", "GPS: NOT CONNECTED"}));
}

TEST(SettingsHeader, ABurstOfChangesEndsWithTheLastOnShow)
{
    Bench bench;
    bench.refreshed();
    bench.device.setVariable(SV::AttenuationFactor, 10);
    bench.device.setVariable(SV::AttenuationFactor, 20);
    bench.device.setVariable(SV::Preamplifier, 1);

    // No event has been processed since the changes, so the text is still the old one. Calling
    // refreshed() here would force the rebuild that the test waits for.
    EXPECT_TRUE(holds(bench.shown(), {"Attenuator: 0 dB"}));
    EXPECT_TRUE(eventually([&] { return bool(holds(bench.shown(), {"Attenuator: 20 dB", "Preamplifier: Enabled"})); }));
}

TEST(SettingsHeader, WarnsOfAnOldCalibrationAndOfAUnitThatIgnoresTheAntenna)
{
    Bench bench;
    // 750 days is the last age without a warning and 751 the first with one. No antenna is set
    // yet, so the unit is not complained about either.
    bench.device.calibrated = QDate::currentDate().addDays(-750);
    EXPECT_FALSE(bench.refreshed().contains(QRegularExpression("OUTDATED|WRONG")));

    ZCalibrationData antenna;
    // The label looks like markup and must come out letter for letter; read as rich text, its tags
    // would be gone from the plain text.
    antenna.setLabel("<i>Horn</i>");
    bench.processor.setAntenna(antenna);
    bench.device.calibrated = QDate::currentDate().addDays(-751);
    EXPECT_TRUE(
        holds(bench.refreshed(), {"Antenna: <i>Horn</i>", "DEVICE CALIBRATION OUTDATED", "WRONG UNIT FOR ANTENNA"}));

    bench.processor.setDisplayUnit(emu_find(ZUnit::DbMicroVoltPerMetre));
    EXPECT_FALSE(bench.refreshed().contains("WRONG"));
}

TEST(SettingsHeader, TellsHowGoodThePositionIs)
{
    ZGpsLoggerDevice logger;
    Bench bench;
    bench.device.connectGpsDevice(&logger);
    EXPECT_TRUE(holds(bench.refreshed(), {"GPS: NO DATA", "Latitude: -"}));

    ZGeoData position;
    position.time = QDateTime({2024, 5, 1}, {12, 0}, Qt::UTC);
    // The coordinates are degrees and minutes in one number: 4807.5 is 48 degrees and 7.5 minutes,
    // thus 48 + 7.5 / 60 = 48.125, and 1130.0 is 11 degrees and 30 minutes, thus 11.5.
    position.latitude = 4807.5f;
    position.longitude = 1130.0f;
    for (const auto &[satellites, state] : {std::pair(3, "GPS: OUTDATED DATA"), std::pair(4, "GPS: ACTIVE")}) {
        position.satellites = quint8(satellites);
        logger.playGeoData(position);
        logger.playGeoData(position);
        ASSERT_TRUE(eventually([&] { return logger.lastRecord().satellites == position.satellites; }));
        EXPECT_TRUE(holds(bench.refreshed(), {state, "Latitude: 48.125 °", "Longitude: 11.5 °"}));
    }

    // The logger loses its fix: its record keeps the position and the satellites of the one before.
    logger.playSentence({"GPRMC", "120001", "V", "", "", "", "", "", "", "010524", "", "", "N"});
    // The record's time tells that the sentence has arrived, one second after the position at
    // 12:00:00; the satellite count cannot, as it stays at 4.
    ASSERT_TRUE(eventually([&] { return logger.lastRecord().time.time() == QTime(12, 0, 1); }));
    // With four satellites still on record, the count alone would read as ACTIVE; the header has
    // to heed the lost position too.
    EXPECT_EQ(logger.lastRecord().satellites, 4);
    EXPECT_TRUE(holds(bench.refreshed(), {"GPS: NO DATA", "Latitude: -"}));
    bench.device.connectGpsDevice(nullptr);
}

TEST(SettingsHeader, DropsColumnsToStayClearOfLegendAndMarkerTable)
{
    Bench bench;
    ZGraphicsSpectrumWidget *graph = bench.scene.spectrumWidget();
    const auto plot = [&] { return graph->mapRectToScene(graph->graphRect()); };
    bench.refreshed();
    EXPECT_NEAR(bench.header->sceneBoundingRect().center().x(), plot().center().x(), 1);
    EXPECT_EQ(bench.header->y(), plot().top());

    graph->markerList()->addMarker(ZSpectrumMarker::Max, ZTrace::Current);
    bench.device.playFinished({-80, -40, -80});
    QVector<int> columnCounts;
    bool tableMovedDown = false;
    // Down to where one column has room beside the legend.
    for (int width = 2400; width >= 550; width -= 50) {
        SCOPED_TRACE(width);
        bench.scene.setSceneRect(0, 0, width, 600);
        bench.scene.advance();
        // A column holds four rows with one colon each, so 16 colons make 4 columns. A hidden
        // header counts as 0.
        const int columns = bench.header->isVisible() ? bench.shown().count(':') / 4 : 0;
        if (!columnCounts.contains(columns))
            columnCounts << columns;
        ASSERT_GT(columns, 0) << "a marker hid the header";
        EXPECT_GE(bench.header->x(), plot().left() + graph->traceLegendRect().width());
        QImage image(width, 600, QImage::Format_ARGB32);
        QPainter painter(&image);
        bench.scene.render(&painter, image.rect(), bench.scene.sceneRect());
        painter.end();
        const QRectF table = graph->mapRectToScene(graph->markerLegendRect());
        // An empty table intersects nothing and would let the next check pass without proving
        // anything.
        ASSERT_FALSE(table.isEmpty());
        EXPECT_FALSE(table.intersects(bench.header->sceneBoundingRect()));
        if (table.top() > plot().center().y())
            tableMovedDown = true;
        else
            EXPECT_LE(bench.header->sceneBoundingRect().right(), plot().right() - 399.9);
    }
    // Where the header fits whole beside the table it keeps clear of the table's corner; else the table gives way.
    EXPECT_EQ(columnCounts.first(), 4);
    // Counts are noted in the order they first appear while the width shrinks, so they must fall;
    // read backwards they are ascending.
    EXPECT_TRUE(std::is_sorted(columnCounts.rbegin(), columnCounts.rend()));
    EXPECT_TRUE(tableMovedDown);

    bench.scene.setSceneRect(0, 0, 2400, 600);
    EXPECT_TRUE(bench.header->isVisible());
    bench.scene.setSettingsOverlayVisible(false);
    EXPECT_FALSE(bench.header->isVisible());
}

TEST(SettingsHeader, CountsTheSamplesAgainAfterAChangeThatEmptiedTheTraces)
{
    // The header is rebuilt while the traces are empty, and the sweeps that follow are as long as those before.
    enum Change { Device, Centre, Processor };
    const struct
    {
        const char *story;
        Change change;
    } cases[] = {{"another device", Device}, {"a new centre", Centre}, {"another processor", Processor}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.story);
        // This device and the processor below are declared before the bench and so destroyed after
        // it, since the bench may end up pointing to them.
        DatedDevice other;
        ZSweepProcessor next;
        Bench bench;
        const auto shows = [&](const char *cell) {
            return eventually([&] { return bool(holds(bench.shown(), {cell})); });
        };
        bench.device.playFinished({-80, -40, -80});
        ASSERT_TRUE(shows("Samples: 3 (51)")) << qPrintable(bench.shown());

        ScriptedDevice &measuring = c.change == Centre ? bench.device : other;
        ZSweepProcessor &processor = c.change == Processor ? next : bench.processor;
        if (c.change == Device) {
            bench.processor.setDevice(&other);
        } else if (c.change == Processor) {
            next.setDevice(&other);
            bench.scene.setProcessor(&next);
        } else {
            // The processor takes the new range a moment later.
            QSignalSpy boundaries(&bench.processor, &ZSweepProcessor::boundaryChanged);
            bench.device.setVariable(SV::CenterFrequency, 960);
            ASSERT_TRUE(eventually([&] { return !boundaries.isEmpty(); }));
        }
        // Waiting for 0 shows that the header was rebuilt in between; otherwise the 3 expected at
        // the end could be left over from the first sweep.
        ASSERT_TRUE(shows("Samples: 0 (51)")) << qPrintable(bench.shown());

        measuring.playFinished({-80, -40, -80});
        ASSERT_EQ(processor.trace(ZTrace::Current).size(), 3);
        EXPECT_TRUE(shows("Samples: 3 (51)")) << qPrintable(bench.shown());
    }
}

// The warnings spanned all four columns also where the header had dropped some: the empty columns that this added
// made it too wide for a narrow graph, and it was hidden, warnings and all.
TEST(SettingsHeader, KeepsItsWarningsWithinTheColumnsThatItShows)
{
    Bench bench;
    ZCalibrationData antenna;
    antenna.setLabel("Horn");
    bench.processor.setAntenna(antenna);
    bench.refreshed();
    for (const int width : {2400, 1000, 800, 600}) {
        SCOPED_TRACE(width);
        bench.scene.setSceneRect(0, 0, width, 600);
        bench.scene.advance();
        EXPECT_TRUE(bench.header->isVisible());
        const QString shown = bench.shown();
        const int warning = shown.indexOf("|WRONG UNIT FOR ANTENNA|");
        // The part looked at below includes the separator before the warning, so an empty cell
        // directly in front of it counts as well.
        ASSERT_GE(warning, 0) << qPrintable(shown);
        // Empty cells read as "||".
        EXPECT_FALSE(shown.left(warning + 1).contains("||")) << qPrintable(shown);
    }
}
