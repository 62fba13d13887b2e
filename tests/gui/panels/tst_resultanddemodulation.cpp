/*
 * Checks two panels that work on a sweep processor: one shows the peak of a trace in a chosen
 * unit, the other tunes a simulated USB analyser and sets its demodulation. For the first, a
 * scripted device plays levels into the processor and the tests read the labels back as text; five
 * levels lie at 900, 925, 950, 975 and 1000 MHz, and the two end points do not count as peaks. For
 * the second, variables are compared on the analyser, and settle() has to run after a change
 * before both sides can be expected to agree.
 */
#include "core/processing/limits/zlimituserdefined.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/views/limits/zexposureevaluation.h"
#include "gui/panels/demodulation/zdemodcontrolwidget.h"
#include "gui/panels/result/zresultcontrolwidget.h"
#include "gui/widgets/frequency/zfrequencydial.h"
#include "gui/widgets/frequency/zfrequencyinputwindow.h"
#include "gui/widgets/frequency/zfrequencywidget.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/gui/panels/devicepanelfixture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>

namespace {

// Builds a table with two points, between which the gain runs linearly: slope(20, 0) gives 15 at
// 925 MHz and 5 at 975 MHz.
ZCalibrationData slope(double gainAt900Mhz, double gainAt1Ghz)
{
    ZCalibrationData table;
    table.addLevel(ZFrequency(900, ZFrequency::MHz), gainAt900Mhz);
    table.addLevel(ZFrequency(1000, ZFrequency::MHz), gainAt1Ghz);
    return table;
}

class ResultPanel : public DevicePanelFixture<ZResultControlWidget>
{
protected:
    ResultPanel()
    {
        // Without peak suppression the trace holds the levels just as they were played, which the
        // exact texts in the tests depend on.
        processor.setPeakSuppression(ZSweepProcessor::SuppressionDisabled);
        processor.setDevice(&device);
        panel.setTarget(&processor);
    }

    QString text(const char *name) const { return control<QLabel>(name)->text(); }
    QString peak() const { return text("labelResult") + " at " + text("labelFrequencyValue"); }

    // Joins value and unit of one table row; callers pass a unit's enumerator as the index, so the
    // rows have to stay in the order of ZUnit.
    QString row(int index) const
    {
        const auto *table = control<QTableWidget>("tableWidgetResult");
        return table->item(index, 0)->text() + ' ' + table->item(index, 1)->text();
    }

    // Fixes the number format, since the expected texts contain English separators, as in "2,236.1
    // μV".
    const ScopedLocale english{QLocale(QLocale::English)};
    ScriptedDevice device;
    // Declared after the device, and so destroyed before it.
    ZSweepProcessor processor;
};

TEST_F(ResultPanel, ShowsThePeakOfTheChosenTraceInEveryUnit)
{
    // The end points are the strongest here at -10 dBm and must still not be reported. The peak of
    // -40 dBm is 0.1 μW, which across 50 Ω is 2,236.1 μV or 66.99 dBμV; a current is not derived,
    // hence the dashes.
    device.playFinished({-10, -80, -40, -80, -10});
    EXPECT_EQ(peak(), "-40.00 dBm at 950 MHz");
    EXPECT_EQ(row(ZUnit::Ampere), "--- A");
    EXPECT_EQ(row(ZUnit::Volt), "2,236.1 μV");
    EXPECT_EQ(row(ZUnit::DbMicroVolt), "66.99 dBμV");

    panel.setResultScaleLevel(1);
    device.playFinished({-10, -57, -80, -80, -10});
    EXPECT_EQ(peak(), "-57.00 dBm at 925 MHz");
    EXPECT_EQ(row(ZUnit::Watt), "1.995 nW");

    // The language change must not lose the chosen trace. The sweep that follows has no carrier of
    // its own, so -40 dBm can only come from the maximum held since the first sweep.
    choose("comboBoxTrace", "Trace Maximum");
    sendLanguageChange(&panel);
    device.playFinished({-10, -80, -80, -80, -10});
    EXPECT_EQ(peak(), "-40.00 dBm at 950 MHz");

    // A hidden panel does not follow the sweeps: the -5 dBm at 975 MHz leaves its labels as they
    // were.
    panel.hide();
    device.playFinished({-10, -80, -80, -5, -10});
    EXPECT_EQ(peak(), "-40.00 dBm at 950 MHz");
    panel.show();
    click(control("showAllValues"));
    // With all values shown, the table takes the place of the single large result.
    EXPECT_EQ(usable("labelResult tableWidgetResult"), "tableWidgetResult");
}

// Where no sweep follows, as in a replay that has ended or paused, the figure shown is that of the trace, unit and
// sweep chosen now, not of those before.
TEST_F(ResultPanel, ShowsTheTraceChosenWithoutWaitingForASweep)
{
    device.playFinished({-10, -80, -40, -80, -10});
    device.playFinished({-10, -57, -80, -80, -10});
    EXPECT_EQ(peak(), "-57.00 dBm at 925 MHz");

    choose("comboBoxTrace", "Trace Maximum");
    EXPECT_EQ(peak(), "-40.00 dBm at 950 MHz");
    // Restarted from the last sweep, as by the Trace panel's Reset, it holds the peak before no more.
    processor.resetMaximum();
    EXPECT_EQ(peak(), "-57.00 dBm at 925 MHz");
    // Nothing has asked for the average before: it begins with the last sweep.
    choose("comboBoxTrace", "Trace Average");
    EXPECT_EQ(peak(), "-57.00 dBm at 925 MHz");
    // The maximum restarted above holds -57 dBm at 925 MHz, so the new -40 dBm at 975 MHz becomes
    // its peak, and the current sweep has the same one.
    device.playFinished({-10, -60, -80, -40, -10});
    choose("comboBoxTrace", "Trace Maximum");
    EXPECT_EQ(peak(), "-40.00 dBm at 975 MHz");
    choose("comboBoxTrace", "Trace Sweep");
    EXPECT_EQ(peak(), "-40.00 dBm at 975 MHz");

    choose("comboBoxUnit", "dBμV");
    EXPECT_EQ(peak(), "66.99 dBμV at 975 MHz");

    // Showing the panel again must bring it up to date without another sweep: -5 dBm plus 106.99
    // is 101.99 dBμV, shown with four digits as 102.0.
    panel.hide();
    device.playFinished({-10, -80, -80, -5, -10});
    panel.show();
    EXPECT_EQ(peak(), "102.0 dBμV at 975 MHz");

    // Nothing has been measured through a correction chosen since the last sweep.
    processor.setManualCalibration(3);
    EXPECT_EQ(peak(), "- at -");
    // Neither another trace nor hiding and showing may bring back a figure from before the
    // correction. The next sweep includes the 3 dB and reads 105.0 dBμV.
    choose("comboBoxTrace", "Trace Maximum");
    panel.hide();
    panel.show();
    EXPECT_EQ(peak(), "- at -");
    device.playFinished({-10, -80, -80, -5, -10});
    EXPECT_EQ(peak(), "105.0 dBμV at 975 MHz");
}

TEST_F(ResultPanel, FindsThePeakInTheDisplayUnit)
{
    // At 950 MHz an isotropic antenna delivers -40 dBm in a field of 0.069 V/m.
    choose("comboBoxUnit", "V/m");
    device.playFinished({-90, -80, -40, -80, -90});
    // Field strength goes with the root of the power, so 40 dB below the 6.890 V/m of 0 dBm is a
    // hundredth of it, about 68.9 mV/m.
    EXPECT_NEAR(text("labelResult").remove(" mV/m").toDouble(), 68.95, 0.1);

    // With 15 dBi at 925 MHz and 5 dBi at 975 MHz, the weaker signal is the stronger field.
    processor.setAntenna(slope(20, 0));
    processor.setAttenuator(slope(-3, -3));
    device.playFinished({-90, -40, -80, -45, -90});
    EXPECT_EQ(text("labelFrequencyValue"), "975 MHz");
    EXPECT_EQ(text("labelAntennaValue"), "5.00 dBi");
    EXPECT_EQ(text("labelAttenuatorValue"), "3.00 dB");
    EXPECT_EQ(text("labelCableValue"), "0.00 dB");

    // A flat top is no local maximum, and yet the peak.
    processor.setAttenuator({});
    ScriptedDevice flat;
    processor.setDevice(&flat);
    choose("comboBoxUnit", "W");
    // Nine points lie 12.5 MHz apart, so the flat top covers 950 and 962.5 MHz and its first point
    // is reported. The -70 dBm at 925 MHz is a true local maximum and must not win over it. -37
    // dBm is 199.5 nW.
    flat.playFinished({-90, -90, -70, -90, -37, -37, -90, -90, -90});
    EXPECT_EQ(peak(), "199.5 nW at 950 MHz");
}

// A replay whose antenna table is not installed here converts its levels through the gains recorded with its sweeps:
// the panel shows the gain that the result went through, where the missing table would give 0 dBi.
TEST_F(ResultPanel, ShowsTheAntennaGainThatTheResultWentThrough)
{
    // Registers an antenna database without entries, so the name Horn in the recording finds no
    // table and the 10 dBi can only come from the sweep itself.
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}});
    ZReplayProcessor replay(openRecording(R"(<TrqDataRecording><DeviceSettings><Class>ZHFMarviloxDevice</Class>
        <Variable name="StartFrequency">900</Variable><Variable name="StopFrequency">1000</Variable></DeviceSettings>
        <ProcessorSettings><CalibrationData type="antenna">Horn</CalibrationData><SuppressionMode>4</SuppressionMode>
        </ProcessorSettings><Sweep><Frequencies count="3">925000000; 950000000; 975000000; </Frequencies>
        <Values count="3" unit="0">-80; -40; -80; </Values><AntennaGain count="3">10; 10; 10; </AntennaGain></Sweep>
        </TrqDataRecording>)")
                                .release(),
                            nullptr, true);
    panel.setTarget(&replay);
    // The labels mean something only after the one recorded sweep has been processed, so the test
    // stops here otherwise.
    ASSERT_EQ(replay.processSweeps().size(), 1);
    EXPECT_EQ(text("labelFrequencyValue"), "950 MHz");
    EXPECT_EQ(text("labelAntennaValue"), "10.00 dBi");
}

TEST_F(ResultPanel, FindsTheCarrierThatAMaxMarkerAndTheLimitViewFind)
{
    // The limit is flat at 0 dBm over the whole range, so the point rated highest is also the one
    // with the highest level, and the three searches can be compared.
    ZLimitUserdefined limit("Flat", {}, ZFrequency(), ZFrequency(30, ZFrequency::GHz), ZUnit::Dbm);
    limit.addSection(ZFrequency(), ZFrequency(30, ZFrequency::GHz), 0, 0, ZLimitUserdefined::LinearInterpolation);
    ZSpectrumMarkerList markers;
    markers.addMarker(ZSpectrumMarker::Max, ZTrace::Current);

    // The cases settle ties: of two separate carriers with equal level the later one wins, 975
    // over 925 MHz, while a flat top is reported at its first point, 950 MHz.
    const struct
    {
        const char *what;
        QVector<double> levels;
        const char *peak;
    } cases[] = {
        {"two carriers of one level", {-90, -40, -90, -40, -90}, "-40.00 dBm at 975 MHz"},
        {"a flat top", {-90, -90, -40, -40, -90}, "-40.00 dBm at 950 MHz"},
        {"beside the first point", {-90, -40, -60, -60, -90}, "-40.00 dBm at 925 MHz"},
    };
    for (const auto &c : cases) {
        device.playFinished(c.levels);
        EXPECT_EQ(peak(), c.peak) << c.what;

        const ZSweep &sweep = processor.trace(ZTrace::Current);
        markers.updateMarkerValues(sweep, ZTrace::Current, sweep.first().frequency, sweep.last().frequency, ZUnit::Dbm,
                                   {});
        // The panel offers its frequency only as text, so the other two results are formatted
        // before they are compared.
        EXPECT_EQ(markers.at(0)->value().frequency.formatString(), text("labelFrequencyValue")) << c.what;
        const QVector<ZRatedPoint> rated = ZExposure::findPeaks(sweep, limit, 1, {});
        // Taking the first element needs a list that is not empty, so a missing peak has to end
        // the test here.
        ASSERT_EQ(rated.size(), 1) << c.what;
        EXPECT_EQ(rated.first().point.frequency.formatString(), text("labelFrequencyValue")) << c.what;
    }
}

TEST_F(ResultPanel, ShowsDashesWithoutAUsablePoint)
{
    // Two points are both end points, which leaves nothing that could be a peak. Three dashes
    // stand for a sweep without a usable point, a single one for no sweep yet, as after the change
    // of device below.
    device.playFinished({-40, -40});
    EXPECT_EQ(peak(), "--- at ---");

    ScriptedDevice other;
    processor.setDevice(&other);
    EXPECT_EQ(peak(), "- at -");
    // The only inner point has a level of -999, which is not accepted as a peak either.
    other.playFinished({-40, -999, -40});
    EXPECT_EQ(peak(), "--- at ---");
    EXPECT_EQ(row(ZUnit::Dbm), "--- dBm");
}

TEST_F(ResultPanel, ALevelThatIsNoNumberIsNeverThePeak)
{
    const double infinite = std::numeric_limits<double>::infinity();
    // Infinity and NaN are passed over, so the weaker but finite -60 dBm is found; with nothing
    // finite between the ends there is no peak at all.
    device.playFinished({-10, infinite, -60, qQNaN(), -10});
    EXPECT_EQ(peak(), "-60.00 dBm at 950 MHz");
    device.playFinished({-10, infinite, qQNaN(), -infinite, -10});
    EXPECT_EQ(peak(), "--- at ---");

    // A level whose field strength is beyond any number, as a sign and a point lost from -93.8269 leave it, is the
    // peak, where the panel showed the next carrier without a word; in dBm it is the number that was recorded.
    choose("comboBoxUnit", "V/m");
    // The field strength would need a power of ten near 938269 / 20, about 46,900, while a double
    // ends near 1.8e308. It becomes infinite, although the level itself is finite and therefore
    // still takes part.
    device.playFinished({-90, -40, 938269, -80, -90});
    EXPECT_EQ(peak(), "inf V/m at 950 MHz");
    EXPECT_EQ(row(ZUnit::Dbm), "938,269.0 dBm");
}

TEST_F(ResultPanel, ListsTheUnitsOfTheSensor)
{
    EXPECT_EQ(control<QTableWidget>("tableWidgetResult")->rowCount(), 19);

    UsbAnalyser analyser(Family::NF, {}, {{SV::Sensor, ZSensor::ElectricField}});
    panel.setTarget(&analyser.processor);
    // Two of the sensors below share this list. The first unit of each list is the one expected to
    // be chosen after the sensor changes.
    const QString magnetic = "T G A/m dBA/m dBμA/m dBT dBμT Oe";
    const std::pair<int, QString> cases[] = {
        {ZSensor::ElectricField, "V/m dBVm dBμV/m"},
        {ZSensor::MagneticZ, magnetic},
        {ZSensor::Analog, "V T G V/m dBm dBV dBμV dBT dBVm Oe"},
        {ZSensor::StaticY, magnetic},
    };
    for (const auto &[sensor, units] : cases) {
        // The answer to this read names the old sensor, and arrives while the write is under way.
        analyser.device->cache()->invalidate(SV::Sensor);
        analyser.device->getVariable(SV::Sensor);
        analyser.device->setVariable(SV::Sensor, float(sensor));
        analyser.settle();
        EXPECT_EQ(offered("comboBoxUnit"), units);
        EXPECT_EQ(chosen("comboBoxUnit"), units.section(' ', 0, 0));
        // The processor has to have taken over the same unit, not just the combo box.
        EXPECT_EQ(chosen("comboBoxUnit"), emu_name(analyser.processor.displayUnit()->id));
    }
}

TEST_F(ResultPanel, CursorFollowsTheFrequencyOrAtZeroSpanEveryValue)
{
    // Sends a cursor value as the processor would and returns what the labels show. If the panel
    // ignores the value, the text of the previous call comes back.
    const auto cursorAfter = [this](double level, double megahertz) {
        ZMeasurementValue value(level, ZUnit::Dbm, ZFrequency(megahertz, ZFrequency::MHz));
        emit processor.measurementData(value);
        return text("editCursorValue") + " at " + text("editCursorFreq");
    };
    // The frequency is shown with as many decimals as the span calls for. At first both 950.25 and
    // 950.125 read as 950 MHz, so the second value counts as the same place and its level is
    // ignored; at a span of 10 MHz it reads 950.1 and is taken.
    EXPECT_EQ(cursorAfter(-50, 950.25), "-50.00 dBm at 950 MHz");
    EXPECT_EQ(cursorAfter(-60, 950.125), "-50.00 dBm at 950 MHz");
    device.setVariable(SV::SpanFrequency, 10);
    EXPECT_EQ(cursorAfter(-60, 950.125), "-60.00 dBm at 950.1 MHz");
    device.setVariable(SV::SpanFrequency, 1.5);
    EXPECT_EQ(cursorAfter(-60, 950.25), "-60.00 dBm at 950.25 MHz");
    // At zero span the frequency stays the same from value to value, so each one has to be shown
    // even though the frequency text does not change.
    device.setVariable(SV::SpanFrequency, 0);
    EXPECT_EQ(cursorAfter(-70, 950), "-70.00 dBm at 950.000 MHz");
    EXPECT_EQ(cursorAfter(-71, 950), "-71.00 dBm at 950.000 MHz");
    // No number is no level; an infinite one is told as such.
    EXPECT_EQ(cursorAfter(qQNaN(), 950), "--- at 950.000 MHz");
    EXPECT_EQ(cursorAfter(qInf(), 950), "inf dBm at 950.000 MHz");
}

TEST_F(ResultPanel, AsksForTheAverageOnlyWhileItShowsIt)
{
    QSignalSpy averaging(&processor, &ZSweepProcessor::traceAverageEnabledChanged);
    // Choosing the average, leaving it and choosing it again gives three changes. The loop ends on
    // the average so that the release of the target below has something to switch off.
    for (const char *trace : {"Trace Average", "Trace Sweep", "Trace Average"}) {
        choose("comboBoxTrace", trace);
        device.playFinished({-80, -40, -80});
    }
    EXPECT_EQ(averaging.size(), 3);

    // A refused target also releases the one before: the panel ends without a target, and the
    // processor is told to stop averaging. The demodulation panel keeps its old target in the same
    // situation.
    EXPECT_FALSE(panel.setTarget(history));
    EXPECT_EQ(panel.target(), nullptr);
    EXPECT_FALSE(panel.isEnabled());
    // Guards the call of last() below, which needs a recorded signal.
    ASSERT_EQ(averaging.size(), 4);
    EXPECT_FALSE(averaging.last().first().toBool());
}

TEST_F(ResultPanel, ResultFillsTheWidthOfThePanel)
{
    device.playFinished({-80, -40, -80});
    const QLabel *label = control<QLabel>("labelResult");
    for (const int width : {600, 350}) {
        // A minimum width would keep the panel from shrinking to 350, so it is lifted first. The
        // font has to grow and shrink with the panel for the text to fill between 80 and 90 % of
        // the box at both widths.
        panel.setMinimumWidth(0);
        panel.resize(width, 600);
        const double share =
            double(label->fontMetrics().horizontalAdvance(label->text())) / control("groupBoxResult")->width();
        EXPECT_LE(share, 0.9) << width;
        EXPECT_GT(share, 0.8) << width;
    }
}

class DemodulationPanel : public DevicePanelFixture<ZDemodControlWidget>
{
protected:
    using Writes = QVector<SimulatedAnalyser::VariableWrite>;

    // Binds the panel and lets the exchange with the simulated analyser finish, so that the
    // controls show its state when this returns.
    void bind(UsbAnalyser &analyser)
    {
        EXPECT_TRUE(panel.setTarget(&analyser.processor));
        analyser.settle();
    }

    // Text of the checked mode button, or an empty string if none is checked.
    QString mode() const
    {
        for (const QRadioButton *button : control("groupBox")->findChildren<QRadioButton *>()) {
            if (button->isChecked())
                return button->text();
        }
        return {};
    }

    ZFrequencyDial *const dial = control<ZFrequencyDial>("wheelCenterFrequency");
    ZFrequencyWidget *const editor = control<ZFrequencyWidget>("editCenterFrequency");
};

TEST_F(DemodulationPanel, OffersWhatTheAnalyserHasAndChangesNothingByBinding)
{
    const QByteArray controls = "radioFM radioPM radioDetector radioStepsize1Hz sliderVolume labelTCXOwarning";
    // Each row gives the controls that remain usable and the state shown. All analysers report
    // mode 3, but those without PM show FM instead; with the audio detector present, the tone
    // level of 1 makes the mode Signal Detector.
    const struct
    {
        Family family;
        Feature feature;
        QString usable;
        QString mode;
        int step;
        qint64 centerHertz;
    } cases[] = {
        {Family::NF, {}, "radioFM radioStepsize1Hz", "FM", 1, 51'000},
        {Family::HF, {}, "radioFM labelTCXOwarning", "FM", 1000, 300'000'000},
        {Family::HFV4, Feature::Tcxo, "radioFM radioPM sliderVolume", "PM", 1000, 300'000'000},
        {Family::HFV4, Feature::SignalAudioDetector, "radioFM radioPM radioDetector sliderVolume labelTCXOwarning",
         "Signal Detector", 1000, 300'000'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.usable));
        UsbAnalyser analyser(c.family, {c.feature},
                             {{SV::DemodulatorMode, 3}, {SV::LevelTone, 1}, {SV::ReferenceLevel, -35}});
        analyser.settle();
        // Writes are counted from here, after the analyser has settled, so its own start does not
        // count as a change made by binding. The editor has the focus meanwhile, as binding could
        // otherwise go unnoticed when it alters a field in use.
        const Writes writesBefore = analyser.settingWrites();
        editor->setFocus();
        bind(analyser);

        EXPECT_EQ(usable(controls), c.usable);
        EXPECT_EQ(mode(), c.mode);
        EXPECT_EQ(dial->stepSize(), c.step);
        EXPECT_EQ(dial->frequency().intValue(), c.centerHertz);
        EXPECT_EQ(editor->frequency().intValue(), c.centerHertz);
        // One slider step is 10 dB and the fraction is cut off: -35 gives -3.
        EXPECT_EQ(control<QSlider>("sliderReflevel")->value(), -3);
        EXPECT_EQ(analyser.settingWrites(), writesBefore);
        EXPECT_EQ(history->count(), 0);
    }
    // The last analyser was destroyed with the loop body, which must leave the panel disabled.
    EXPECT_FALSE(panel.isEnabled());

    ScriptedDevice notUsb;
    ZSweepProcessor processor;
    processor.setDevice(&notUsb);
    // A processor without a USB analyser is accepted as a target, but the panel stays disabled. An
    // object that is no processor is refused, and the earlier target remains.
    EXPECT_TRUE(panel.setTarget(&processor));
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(panel.setTarget(history));
    EXPECT_EQ(panel.target(), &processor);
}

TEST_F(DemodulationPanel, ModeVolumeAndFilterAreUndone)
{
    UsbAnalyser analyser(Family::HFV4, {Feature::SignalAudioDetector}, {{SV::SpeakerVolume, 0.5}});
    bind(analyser);
    // The detector and the demodulator exclude each other: choosing the detector sets the mode to
    // 0 and the tone level to 1, and choosing a mode sets the tone level back to 0.
    const struct
    {
        const char *button;
        float demodulator;
        float detector;
    } modes[] = {{"radioAM", 1, 0}, {"radioFM", 2, 0}, {"radioDetector", 0, 1}, {"radioPM", 3, 0}, {"radioOff", 0, 0}};
    for (const auto &m : modes) {
        click(control(m.button));
        analyser.settle();
        EXPECT_EQ(analyser.variable(SV::DemodulatorMode), m.demodulator) << m.button;
        EXPECT_EQ(analyser.variable(SV::LevelTone), m.detector) << m.button;
        EXPECT_TRUE(control<QRadioButton>(m.button)->isChecked()) << m.button;
    }
    control<QSlider>("sliderVolume")->setValue(75);
    control<QSlider>("sliderReflevel")->setValue(-5);
    choose("comboRBW", HF_RBW_TABLE[4].text);
    analyser.settle();
    EXPECT_EQ(analyser.variable(SV::SpeakerVolume), 0.75);
    EXPECT_EQ(analyser.variable(SV::ReferenceLevel), -50);
    EXPECT_EQ(analyser.variable(SV::ResolutionBandwidth), 4);
    // Five mode buttons, the volume, the reference level and the bandwidth make one entry each.
    EXPECT_EQ(history->count(), 8);

    // Index 2 leaves the first two entries applied, AM and then FM, so the three later settings
    // return to their starting values. The count must stay at 8: if controls that follow an undo
    // recorded changes of their own, the entries still to be redone would be lost.
    history->setIndex(2);
    analyser.settle();
    EXPECT_EQ(history->undoText(), "Selecting FM Demodulation");
    EXPECT_EQ(mode(), "FM");
    EXPECT_EQ(control<QSlider>("sliderVolume")->value(), 50);
    EXPECT_EQ(control<QSlider>("sliderReflevel")->value(), 0);
    EXPECT_EQ(chosen("comboRBW"), HF_RBW_TABLE[1].text);
    EXPECT_EQ(history->count(), 8);
}

TEST_F(DemodulationPanel, AWheelOverTheDialThatWasNotClickedShowsNoOtherCentre)
{
    UsbAnalyser analyser(Family::HFV4);
    bind(analyser);
    // The focus is put elsewhere on purpose, because a dial that has not been clicked must ignore
    // the wheel, both on the analyser and in what it shows.
    control("sliderVolume")->setFocus();
    turnWheel(dial, dial->rect().center(), -120);
    analyser.settle();
    EXPECT_EQ(history->count(), 0);
    EXPECT_FLOAT_EQ(analyser.variable(SV::CenterFrequency), 300);
    EXPECT_EQ(dial->frequency(), ZFrequency(300, ZFrequency::MHz));
    EXPECT_EQ(editor->frequency(), ZFrequency(300, ZFrequency::MHz));
}

TEST_F(DemodulationPanel, TunesWithTheDialAndTheEditor)
{
    UsbAnalyser analyser(Family::HFV4);
    bind(analyser);
    click(control("radioStepsize10kHz"));
    // The click gives the dial the focus it needs before it reacts to the wheel. One notch of -120
    // then adds one step of 10 kHz to 300 MHz.
    click(dial);
    turnWheel(dial, dial->rect().center(), -120);
    analyser.settle();
    EXPECT_FLOAT_EQ(analyser.variable(SV::CenterFrequency), 300.01F);

    // A report leaves the dial alone while the user holds it.
    analyser.device->setVariable(SV::CenterFrequency, 400);
    analyser.settle();
    EXPECT_EQ(dial->frequency(), ZFrequency(300'010, ZFrequency::kHz));

    // The input window is modal and runs inside the click on the editor, so the answer has to be
    // arranged beforehand.
    ModalResponder user;
    user.operates<ZFrequencyInputWindow>([&](ZFrequencyInputWindow *window) {
        showActive(window);
        window->setFrequency(ZFrequency(100, ZFrequency::MHz));
        window->accept();
    });
    click(editor);
    EXPECT_TRUE(eventually([&] { return analyser.variable(SV::CenterFrequency) == 100; }));
    // A span of 400 MHz around 100 MHz would begin below zero, so it is cut to twice the centre,
    // 200 MHz.
    EXPECT_EQ(analyser.variable(SV::SpanFrequency), 200);
    // The centre of 400 MHz set on the device itself is no action of the user and has no entry.
    EXPECT_EQ(historyTexts(), QStringList({"Adjust Center Frequency", "Change Center Frequency"}));

    // One undo brings back the span together with the centre, and it returns to the 400 MHz that
    // the device had reported, not to the 300.01 MHz last set with the dial.
    history->undo();
    analyser.settle();
    EXPECT_EQ(analyser.variable(SV::SpanFrequency), 400);
    EXPECT_EQ(editor->frequency(), ZFrequency(400, ZFrequency::MHz));
}

} // namespace
