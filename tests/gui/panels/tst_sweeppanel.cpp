/*
 * Drives the sweep control panel as a user would and checks three results together: what reaches
 * the analyser, what the fields show, and what the undo history records. The fixture holds one
 * processor that stands between panel and device, and most tests give it a scripted device that
 * logs its reads and writes. Other tests use a simulated USB analyser with delayed replies, a
 * network client or a replayed recording. A test registers its profiles, binds a device, operates
 * the controls by object name, then takes the logged writes, which empties the log for the next
 * step. Profiles live in a registry shared by the whole process, so the fixture clears it after
 * each test.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zbandwidthtables.h"
#include "core/processing/profiles/zprofile.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/types/zstoragelocation.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/editors/profiles/zsimpleprofileeditorwindow.h"
#include "gui/panels/sweep/zsweepcontrolwidget.h"
#include "gui/widgets/frequency/zfrequencywidget.h"
#include "gui/widgets/pickers/zprofiletreewidget.h"
#include "tests/gui/panels/devicepanelfixture.h"
#include "tests/gui/panels/serverlogin.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>

namespace {

using Writes = QList<ScriptedDevice::Write>;

ZFrequency megahertz(int value)
{
    return {value, ZFrequency::MHz};
}

/// Takes the status tips that a panel sends towards the main window's status bar.
class StatusTips : public QObject
{
public:
    // Keeps a reference to the caller's list, so the list must be declared before this object and
    // outlive it.
    explicit StatusTips(QStringList &tips)
        : m_tips(tips)
    {
    }

    // Records the tip and then hands the event on; the base class returns false, so the watched
    // widget still receives it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StatusTip)
            m_tips << static_cast<QStatusTipEvent *>(event)->tip();
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList &m_tips;
};

// The tests share the panel and the undo history of the base fixture, and add the profile tree,
// the processor and one scripted device at a time.
class SweepPanel : public DevicePanelFixture<ZSweepControlWidget>
{
protected:
    // The registry is a singleton and the user profiles are files on disk, so both would carry
    // over into the next test if they were left in place.
    ~SweepPanel() override
    {
        registry->clearProfiles();
        QDir(userProfiles).removeRecursively();
    }

    // Makes a fresh device the panel's target. It may be called several times in a test; each call
    // replaces the device before.
    ScriptedDevice &bindScripted(Family family)
    {
        auto device = std::make_unique<ScriptedDevice>(family);
        processor.setDevice(device.get());
        // The previous device is destroyed by this assignment, after the processor has already
        // moved to the new one, so the processor does not point to a deleted device.
        scripted = std::move(device);
        EXPECT_TRUE(panel.setTarget(&processor));
        // Binding makes the panel talk to the device. Dropping those calls lets a test compare the
        // whole list of writes with what its own actions caused.
        scripted->forgetCalls();
        return *scripted;
    }

    /// The writes to the scripted device since the last call, without those that start and stop the sweep.
    Writes takeWrites()
    {
        Writes writes;
        for (const auto &write : scripted->writes()) {
            if (write.first != SV::UsbMeasurementData && write.first != SV::UsbResetSweep)
                writes << write;
        }
        // This also forgets the logged reads and sweep resets, so a test that counts those has to
        // look at them before it takes the writes.
        scripted->forgetCalls();
        return writes;
    }

    /// Returns when the field has announced the value.
    void enter(const char *name, const ZFrequency &frequency)
    {
        auto *field = control<ZFrequencyWidget>(name);
        // The spy has to exist before the value is set, or an immediate announcement would be
        // missed. A later one is awaited, because the device is written to in response to it.
        QSignalSpy announced(field, &ZFrequencyWidget::frequencyChanged);
        field->setFrequency(frequency);
        ASSERT_TRUE(eventually([&] { return !announced.isEmpty(); }));
    }

    // Joins the fields in a fixed order: start, stop, centre and span in MHz, then resolution,
    // sample time and sample count. A range of 880 to 960 MHz thus begins "880|960|920|80|", which
    // lets tests check the range alone with startsWith().
    QString shownSettings() const
    {
        QStringList texts;
        for (const char *name : {"start", "stop", "center", "span"})
            texts << QString::number(control<ZFrequencyWidget>(name)->frequency().floatValue(ZFrequency::MHz));
        return (texts << chosen("resolution") << chosen("comboBoxSampleTime") << chosen("comboBoxSampleCount"))
            .join('|');
    }

    // Goes through a real file in the current directory, named after the id, because the registry
    // loads profiles from files. A second profile with the same id would overwrite the first one's
    // file.
    void addProfile(const QString &id, const QString &label, int startMhz, int stopMhz, unsigned flags = 0,
                    const QString &group = {})
    {
        ZProfile profile(id, megahertz(startMhz), megahertz(stopMhz));
        profile.setLabel(label);
        profile.setGroupId(group);
        // The flags are added to those that a new profile already has instead of replacing them.
        profile.setFlags(profile.flags() | flags);
        ASSERT_TRUE(profile.saveToFile(QDir().absoluteFilePath(id + ".profile")));
        ASSERT_TRUE(registry->addProfileFile(id + ".profile", ZProfile::StandardProfile));
    }

    void pickProfile(const QString &id)
    {
        // The search is recursive because profiles can sit below group entries, and goes by the id
        // column, as labels need not be unique.
        const auto found = tree->findItems(id, Qt::MatchExactly | Qt::MatchRecursive, ZProfileTreeWidget::IdColumn);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.first());
        // Making an item current just highlights it; the activation signal stands for the user's
        // double click or Enter, which applies the profile.
        emit tree->itemActivated(found.first(), 0);
    }

    bool isChecked(const char *name) const { return control<QAbstractButton>(name)->isChecked(); }

    ZDataManager *const registry = ZDataManager::instance();
    const QString userProfiles = ZStorageLocation::profilesPath(ZStorageLocation::UserStorage);
    // Looked up in the panel when the fixture is constructed, which works because the base class
    // and its panel are complete before these members are initialised.
    ZProfileTreeWidget *const tree = control<ZProfileTreeWidget>("profileWidget");
    // Declared before the processor, so it is destroyed after it: members go in reverse order, and
    // the processor holds a plain pointer to this device.
    std::unique_ptr<ScriptedDevice> scripted;
    ZSweepProcessor processor;
};

// The list is no record of what was chosen last: it marks the profile that the analyser sweeps, or none.
TEST_F(SweepPanel, MarksTheProfileInForceOrNone)
{
    addProfile("gsm", "GSM 900", 880, 960);
    addProfile("wlan", "WLAN 2.4 GHz", 2400, 2500);
    ScriptedDevice &device = bindScripted(Family::HFV4);
    processor.setProfile(registry->getProfileForId("gsm"), true);
    // The profile reaches the device with a delay, so the mark is checked after the start
    // frequency has arrived.
    ASSERT_TRUE(eventually([&] { return device.cache()->value(SV::StartFrequency) == 880; }));
    ASSERT_TRUE(tree->selectedProfile());
    EXPECT_EQ(tree->selectedProfile()->id(), "gsm");

    // The range is set by other means, as a server's is: the profile that was chosen is no longer in force.
    device.setVariable(SV::StartFrequency, 2400);
    device.setVariable(SV::StopFrequency, 2500);
    // The variables were changed behind the processor's back, so the signal that makes the panel
    // compare the range again is sent by hand.
    emit processor.boundaryChanged();
    EXPECT_EQ(tree->selectedProfile(), nullptr);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    // The processor still names the profile. The mark therefore has to come from comparing ranges
    // and not from this id.
    EXPECT_EQ(processor.profileId(), "gsm");
    EXPECT_EQ(history->count(), 0);

    // Another analyser that has a profile of another range marks none either.
    processor.setProfile(registry->getProfileForId("gsm"), false);
    bindScripted(Family::HFV4).setVariable(SV::StartFrequency, 100);
    emit processor.boundaryChanged();
    EXPECT_TRUE(tree->selectedItems().isEmpty());
}

// Every step is checked on the device, in the fields, in the trace and in the graph, because with
// delayed replies any of them could be left at an older state.
TEST_F(SweepPanel, UndoesAndRedoesEverySettingOfASlowDevice)
{
    addProfile("gsm", "GSM", 880, 960);
    UsbAnalyser analyser(Family::HFV4, {}, {{SV::SweepFrequencyPoints, 51}});
    // With delayed replies, new settings are made while earlier ones are still unanswered.
    analyser.hardware->setReplyDelay(30);
    ZGraphicsSpectrumScene scene;
    scene.setProcessor(&analyser.processor);
    analyser.device->setSweeping(true);
    panel.setTarget(&analyser.processor);

    // Times are in milliseconds and the bandwidth is an index into HF_RBW_TABLE, which is also the
    // value the device holds. Centre and span are derived: 800 and 1200 must show as 1000 and 400.
    const auto expectAllAt = [&](int start, int stop, int bandwidth, int time, int points) {
        // Lets the outstanding traffic finish first, since the variables below are read once and
        // not polled.
        analyser.settle();
        EXPECT_EQ(analyser.variable(SV::StartFrequency), start);
        EXPECT_EQ(analyser.variable(SV::StopFrequency), stop);
        EXPECT_EQ(analyser.variable(SV::SweepTime), time);
        EXPECT_EQ(analyser.variable(SV::SweepFrequencyPoints), points);
        EXPECT_EQ(analyser.variable(SV::ResolutionBandwidth), bandwidth);

        const QString expected = QString("%1|%2|%3|%4|%5|%6 ms|%7")
                                     .arg(start)
                                     .arg(stop)
                                     .arg((start + stop) / 2)
                                     .arg(stop - start)
                                     .arg(HF_RBW_TABLE.at(size_t(bandwidth)).text)
                                     .arg(time)
                                     .arg(points == 51 ? "51 (default)" : QString::number(points));
        EXPECT_TRUE(eventually([&] { return shownSettings() == expected; })) << qPrintable(shownSettings());
        // The trace must already have the new number of points and the new start; a sweep measured
        // with the old settings fails this and the loop waits for the next one.
        EXPECT_TRUE(eventually([&] {
            const ZSweep &trace = analyser.processor.trace(ZTrace::Current);
            const ZFrequencyMapping spectrum = scene.spectrumWidget()->graphMapping(true);
            return trace.size() == points && trace.first().frequency == megahertz(start)
                && spectrum.start() == megahertz(start) && spectrum.stop() == megahertz(stop);
        }));
    };

    expectAllAt(100, 500, 1, 50, 51);
    // The span of 400 MHz is kept, so a centre of 1000 MHz gives 800 to 1200. The span of 100 MHz
    // set next keeps that centre and gives 950 to 1050.
    enter("center", megahertz(1000));
    expectAllAt(800, 1200, 1, 50, 51);
    enter("span", megahertz(100));
    // Without waiting for the replies.
    choose("resolution", HF_RBW_TABLE[3].text);
    typeInto(control("comboBoxSampleTime"), "20 ms");
    typeInto(control("comboBoxSampleCount"), "100");
    expectAllAt(950, 1050, 3, 20, 100);
    // The profile holds nothing but a range, so bandwidth, time and sample count stay as they were
    // typed.
    pickProfile("gsm");
    expectAllAt(880, 960, 3, 20, 100);

    // One entry per user action, although a new centre or span moves several frequencies at once.
    EXPECT_EQ(historyTexts(), QStringList({"Adjust Center Frequency", "Adjust Span", "Switch Resolution Bandwidth",
                                           "Adjust Sweeptime", "Adjust Sample Points", "Set Profile gsm"}));
    // Undoes all six entries in one go, without a pause for replies between them; setting the
    // index to the count later redoes them the same way.
    history->setIndex(0);
    expectAllAt(100, 500, 1, 50, 51);
    EXPECT_EQ(analyser.processor.profile(), nullptr);
    history->setIndex(history->count());
    expectAllAt(880, 960, 3, 20, 100);

    // The second of these does not know its old value.
    choose("comboBoxSampleCount", "200");
    choose("comboBoxSampleCount", "500");
    history->undo();
    history->undo();
    expectAllAt(880, 960, 3, 20, 100);
    // None of the settings changed in this test can be negative, so a negative value would be a
    // marker for an unknown old value that undo had sent to the device.
    for (const auto &write : analyser.settingWrites())
        EXPECT_GE(write.second, 0) << "variable " << write.first;
}

TEST_F(SweepPanel, OffersWhatEachFamilyHasAndOutlivesItsDevices)
{
    // The usable controls are compared as one string, so the lists in the cases below must keep
    // this order.
    const QByteArray controls = "groupBoxRange groupBoxSensor detectorType videoresolution comboBoxSampleCount "
                                "checkBoxAccellerateSweep checkBoxPreamp checkBoxPulsemode checkBoxPep";
    const QString hfUnits = "dBm W dBμV V/m A/m W/m² W/cm² dBμV/m T G Oe dBVm dBT dBA/m V dBμT dBμA/m";
    const QString v4Controls =
        "groupBoxRange detectorType videoresolution comboBoxSampleCount checkBoxAccellerateSweep";
    const struct
    {
        Family family;
        QString usable;
        QString units;
        ZFrequency::Unit rangeUnit;
    } cases[] = {
        {Family::NF, "groupBoxRange groupBoxSensor detectorType", "T G A/m dBT dBμT Oe dBA/m dBμA/m", ZFrequency::kHz},
        {Family::HF, "groupBoxRange videoresolution checkBoxPulsemode", hfUnits, ZFrequency::MHz},
        {Family::HFV4, v4Controls, hfUnits, ZFrequency::MHz},
        // It has neither a video bandwidth nor a detector mode.
        {Family::V5, "groupBoxRange comboBoxSampleCount checkBoxAccellerateSweep checkBoxPreamp", hfUnits,
         ZFrequency::MHz},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.family));
        UsbAnalyser analyser(c.family, {}, {{SV::AttenuationFactor, 20}});
        analyser.settle();
        // Connecting a panel must read the analyser and change nothing on it, so the writes are
        // compared before and after.
        const auto writesBefore = analyser.settingWrites();
        ASSERT_TRUE(panel.setTarget(&analyser.processor));
        analyser.settle();

        EXPECT_EQ(panel.target(), analyser.device.get());
        EXPECT_EQ(usable(controls), c.usable);
        EXPECT_EQ(offered("comboBoxUnit"), c.units);
        // The first unit on offer is the one preselected: "T" for the NF family and "dBm" for the
        // others.
        EXPECT_EQ(chosen("comboBoxUnit"), c.units.section(' ', 0, 0));
        EXPECT_EQ(control<ZFrequencyWidget>("stop")->unit(), c.rangeUnit);
        EXPECT_EQ(chosen("attenuator"), "20 dB");
        EXPECT_FALSE(isChecked("checkBoxAccellerateSweep"));
        EXPECT_EQ(analyser.settingWrites(), writesBefore);
        EXPECT_EQ(history->count(), 0);

        // Leaves entries in the history, so that the device is destroyed while commands that refer
        // to it still exist.
        choose("attenuator", "10 dB");
        if (c.family == Family::NF)
            choose("comboBoxSensor", "Static Magnetic Field");
        // Destroys the device under the connected panel, which must let go of it by itself: nobody
        // calls setTarget() here.
        analyser.device.reset();
        EXPECT_FALSE(panel.isEnabled());
        EXPECT_EQ(panel.target(), nullptr);
        // Undoes the commands of a device that no longer exists, which must do no harm. Clearing
        // the history then restores the empty state that the next case expects.
        history->setIndex(0);
        history->clear();
    }

    ZReplayDevice recorded("ZHFV4MarviloxDevice", {{"StartFrequency", 700}, {"StopFrequency", 800}}, 0, {}, {});
    ZReplayProcessor replay(&recorded, {}, {});
    // A replay is accepted as a target and its settings are shown, yet the panel stays disabled,
    // so the return value says nothing about whether it can be used.
    EXPECT_TRUE(panel.setTarget(&replay));
    EXPECT_TRUE(eventually([&] { return shownSettings().startsWith("700|800|"); })) << qPrintable(shownSettings());
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(panel.toolTip(), "A recording is being replayed: its settings are shown and cannot be changed");
    EXPECT_EQ(history->count(), 0);

    // An object that is no processor is rejected and the earlier target stays. A null pointer, in
    // contrast, is accepted and empties the panel.
    EXPECT_FALSE(panel.setTarget(history));
    EXPECT_EQ(panel.target(), &recorded);
    EXPECT_TRUE(panel.setTarget(nullptr));
    EXPECT_EQ(offered("resolution"), "");
    EXPECT_EQ(panel.toolTip(), "Connect a device to enable this control");
}

TEST_F(SweepPanel, ShowsTheSamplesAndTheDetectorThatARecordingWasMeasuredWith)
{
    // Seven levels make a sweep of seven samples, which is where the "7" in the cases comes from.
    const ZSweep recorded = ScriptedDevice().sweepOf({-80, -70, -60, -50, -60, -70, -80});
    // A recorded sample count takes precedence over the length of the sweeps; without one, the
    // seven samples of the sweep are counted. A recording without a detector mode leaves that list
    // blank, and modes 1 and 2 both read "Min / Max".
    const struct
    {
        QMap<QString, double> settings;
        const char *samples;
        const char *detector;
    } cases[] = {
        {{}, "7", ""},
        {{{"SweepFrequencyPoints", 51}, {"DetectorMode", 0}}, "51 (default)", "RMS"},
        {{{"SweepFrequencyPoints", 200}, {"DetectorMode", 1}}, "200", "Min / Max"},
        {{{"DetectorMode", 2}}, "7", "Min / Max"},
    };
    for (const auto &c : cases) {
        QMap<QString, double> settings = c.settings;
        settings.insert({{"StartFrequency", 900},
                         {"StopFrequency", 1000},
                         {"CenterFrequency", 950},
                         {"SpanFrequency", 100},
                         {"ResolutionBandwidth", 2}});
        ZReplayDevice device("ZHFV4MarviloxDevice", settings, 0, {}, {});
        ZReplayProcessor replay(&device, {}, {recorded, recorded});
        ASSERT_TRUE(panel.setTarget(&replay));
        // The sample count of a recording that does not state it is known once its sweeps have
        // been processed, so this comes before the check.
        replay.processSweeps();
        EXPECT_TRUE(eventually([&] { return chosen("comboBoxSampleCount") == c.samples; }))
            << c.samples << " shown as " << qPrintable(chosen("comboBoxSampleCount"));
        EXPECT_EQ(chosen("detectorType"), c.detector);
        // The replay and its device end with this pass of the loop, so the panel is detached from
        // them first.
        panel.setTarget(nullptr);
    }
}

TEST_F(SweepPanel, KeepsTheSweepAboveZeroHertz)
{
    ScriptedDevice &device = bindScripted(Family::HFV4);
    // The device starts at 900 to 1000 MHz. Keeping the span of 100 MHz around 10 MHz would begin
    // at -40 MHz, so the span shrinks to twice the centre, 20 MHz. It is written first, because
    // the old span around the new centre would reach below zero.
    enter("center", megahertz(10));
    EXPECT_EQ(takeWrites(), Writes({{SV::SpanFrequency, 20}, {SV::CenterFrequency, 10}}));
    // Around 10 MHz, a span of 300 MHz would begin at -140 MHz. Here the entered span wins and the
    // centre rises to half of it, 150 MHz. The centre goes first, so that no intermediate range is
    // below zero.
    enter("span", megahertz(300));
    EXPECT_EQ(takeWrites(), Writes({{SV::CenterFrequency, 150}, {SV::SpanFrequency, 300}}));
    enter("start", megahertz(50));
    enter("stop", megahertz(70));
    EXPECT_EQ(takeWrites(), Writes({{SV::StartFrequency, 50}, {SV::StopFrequency, 70}}));
    // A correction of both values is a single entry, and its text differs from the "Adjust" of a
    // plain change.
    EXPECT_EQ(historyTexts(), QStringList({"Change Center Frequency", "Change Span Frequency", "Adjust Start Frequency",
                                           "Adjust Stop Frequency"}));
    // Undoing must bring back both values of each corrected pair, and so the original range.
    history->setIndex(0);
    EXPECT_TRUE(shownSettings().startsWith("900|1000|950|100|")) << qPrintable(shownSettings());

    // A centre that is not known yet is not a low one.
    device.setAnswering(false);
    device.cache()->invalidate(SV::CenterFrequency);
    // Discards the writes that undoing caused, which would otherwise be counted with those of the
    // next entry.
    takeWrites();
    enter("span", megahertz(50));
    // With the centre unknown, the span is sent as entered and no centre is made up for it.
    EXPECT_EQ(takeWrites(), Writes({{SV::SpanFrequency, 50}}));
}

// An entry can be finished by Return or by leaving the field, and doing both must not write it
// twice.
TEST_F(SweepPanel, TakesEachTypedEntryOnce)
{
    ScriptedDevice &device = bindScripted(Family::HFV4);
    const char *const time = "comboBoxSampleTime";
    const char *const count = "comboBoxSampleCount";
    // The cases build on each other: "250 ms" writes nothing because the case before it has set
    // 250. A time of 0 is not written, a comma counts as the decimal sign, and 70000 is limited to
    // 65535. A sample count of 20 is raised to 51.
    const struct
    {
        const char *field;
        QString typed;
        Qt::Key finalKey;
        Writes writes;
        QString shown;
    } cases[] = {
        {time, "250", Qt::Key_Return, {{SV::SweepTime, 250}}, "250 ms"},
        {time, "250 ms", Qt::Key_Return, {}, "250 ms"},
        {time, "0", Qt::Key_Return, {}, "0"},
        {time, "1,5", Qt::Key_Return, {{SV::SweepTime, 1.5}}, "1.5 ms"},
        {time, "70000", Qt::Key_Return, {{SV::SweepTime, 65535}}, "65535 ms"},
        {time, "100 ms", Qt::Key_Tab, {{SV::SweepTime, 100}}, "100 ms"},
        {count, "20", Qt::Key_Return, {{SV::SweepFrequencyPoints, 51}}, "51 (default)"},
        {count, "128", Qt::Key_Return, {{SV::SweepFrequencyPoints, 128}}, "128"},
        {count, "200", Qt::Key_Tab, {{SV::SweepFrequencyPoints, 200}}, "200"},
        {count, "1280", Qt::Key_Return, {{SV::SweepFrequencyPoints, 1280}}, "1280 (max)"},
    };
    // Typed values must not be added to the lists, so the items are compared at the end.
    const QString items = offered(time) + offered(count);
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        typeInto(control(c.field), c.typed, c.finalKey);
        // Leaves the field after the final key, the moment when an entry already taken with Return
        // could be sent again.
        tree->setFocus();
        // One restart of the sweep for each write and none when nothing was written. This must
        // come before takeWrites(), which forgets the count.
        EXPECT_EQ(device.sweepResets(), c.writes.size());
        EXPECT_EQ(takeWrites(), c.writes);
        EXPECT_EQ(chosen(c.field), c.shown);
    }
    EXPECT_EQ(offered(time) + offered(count), items);

    typeInto(control(time), "33");
    const QString before = shownSettings();
    takeWrites();
    // A language change renews the texts of the lists, which must neither lose the current values
    // nor look like a choice by the user.
    sendLanguageChange(&panel);
    EXPECT_EQ(shownSettings(), before);
    EXPECT_EQ(takeWrites(), Writes());

    // The panel is destroyed with an unfinished entry.
    typeInto(control(time), "44", Qt::Key_End);
}

TEST_F(SweepPanel, DisablesAListThatTheDeviceGivesNoValueFor)
{
    // The simulated analyser of the desktop program reports no video bandwidth. It measures with the RMS detector, and
    // says so.
    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    processor.setDevice(&device);
    ASSERT_TRUE(panel.setTarget(&processor));
    // Returns text, state and tool tip in one string, so a failure shows all three; an enabled
    // list has an empty tip.
    const auto shown = [this](const char *name) {
        const auto *box = control<QComboBox>(name);
        return QStringList{box->currentText(), box->isEnabled() ? "enabled" : "disabled", box->toolTip()}.join('|');
    };
    const QString notOffered = "|disabled|The analyser does not offer this setting";
    // Waits until another value has arrived. Before that, an empty list would not prove that the
    // device lacks the setting.
    ASSERT_TRUE(eventually([&] { return !chosen("resolution").isEmpty(); }));
    EXPECT_EQ(shown("videoresolution"), notOffered);
    EXPECT_EQ(shown("detectorType"), "RMS|enabled|");

    // Once the device has a value, the list shows it and takes a choice again.
    device.setVariable(SV::VideoBandwidth, 4);
    device.setVariable(SV::Sensor, 1);
    const QString videoBandwidth = QString::fromUtf8(HF_RBW_TABLE[4].text);
    EXPECT_TRUE(eventually([&] { return shown("videoresolution") == videoBandwidth + "|enabled|"; }))
        << qPrintable(shown("videoresolution"));
    EXPECT_TRUE(eventually([&] { return shown("detectorType") == "Min / Max|enabled|"; }))
        << qPrintable(shown("detectorType"));
}

// Checks for each control which variable it writes, with which value and under which history text,
// since families use different variables for the same control.
TEST_F(SweepPanel, EachControlWritesItsVariable)
{
    // Expects exactly one write since the last check. An empty history text means that the action
    // cannot be undone. Clearing the history makes each step independent of the one before.
    const auto expectWrite = [this](vid_t vid, float value, const QString &historyText) {
        EXPECT_EQ(takeWrites(), Writes({{vid, value}}));
        EXPECT_EQ(historyTexts().join('|'), historyText);
        history->clear();
    };

    bindScripted(Family::HFV4);
    // The number written is the position of the chosen text in the table, here 4.
    choose("videoresolution", HF_RBW_TABLE[4].text);
    expectWrite(SV::VideoBandwidth, 4, "Switch Video Bandwidth");
    // The automatic setting has no attenuation of its own and is written as -10.
    choose("attenuator", "Auto");
    expectWrite(SV::AttenuationFactor, -10, "Set Attenuation Factor");
    choose("detectorType", "Min / Max");
    expectWrite(SV::DetectorMode, 1, "Switch Detector Mode to Peak");
    click(control("checkBoxAccellerateSweep"));
    // Checked ahead of expectWrite(), which takes the writes and thereby resets this count.
    EXPECT_EQ(scripted->sweepResets(), 1);
    expectWrite(SV::EnableCache, 1, "");
    click(control("buttonInitCalibration"));
    expectWrite(SV::RunProgram, 98, "");
    choose("comboBoxUnit", "V/m");
    EXPECT_EQ(processor.displayUnit()->id, ZUnit::VoltPerMetre);
    // The chosen unit is kept by the processor, so it must reappear after the panel has been
    // detached and connected again.
    panel.setTarget(nullptr);
    panel.setTarget(&processor);
    EXPECT_EQ(chosen("comboBoxUnit"), "V/m");

    bindScripted(Family::HF);
    click(control("checkBoxPulsemode"));
    history->undo();
    EXPECT_FALSE(isChecked("checkBoxPulsemode"));
    // The first write is the click and the second its undo, which sends the old value to the
    // device and does not merely reset the box.
    EXPECT_EQ(takeWrites(), Writes({{SV::PulseMode, 1}, {SV::PulseMode, 0}}));
    history->redo();
    // On this family the button writes nothing: the one write expected below is that of the redo.
    click(control("buttonInitCalibration"));
    expectWrite(SV::PulseMode, 1, "Enable Pulse Mode");

    bindScripted(Family::NF);
    choose("detectorType", "Min / Max");
    // The same list writes SampleProcessing here, where the HFV4 device above received
    // DetectorMode.
    expectWrite(SV::SampleProcessing, 1, "Switch Detector Mode to Peak");
    click(control("radioButton3D"));
    expectWrite(SV::Dimension, 2, "Activate 3D Sensor");
    choose("comboBoxSensor", "Analog Input");
    expectWrite(SV::Sensor, 7, "Analog Input");
    // The analog input has no axes, so both buttons are unusable, and the unit follows the sensor
    // to "V".
    EXPECT_EQ(usable("radioButtonX radioButton3D"), "");
    EXPECT_EQ(chosen("comboBoxUnit"), "V");
}

TEST_F(SweepPanel, TheWheelChangesAFieldOnlyOnceTheUserHasChosenIt)
{
    bindScripted(Family::HFV4);
    // Turns the wheel by one notch, which Qt counts as 120, with the mouse over the field but
    // without giving it the focus.
    const auto wheelOver = [](QWidget *field) {
        moveMouse(field, field->rect().center());
        turnWheel(field, field->rect().center(), -120);
    };
    // Scrolling past these fields must not retune the analyser, so without the focus the wheel
    // changes neither display, device nor history.
    for (const char *name : {"comboBoxSampleTime", "resolution", "comboBoxSampleCount", "attenuator", "span"}) {
        QWidget *field = control(name);
        const QString shown = shownSettings();
        wheelOver(field);
        EXPECT_EQ(shownSettings(), shown) << name;
        EXPECT_TRUE(takeWrites().isEmpty()) << name;
        EXPECT_EQ(history->count(), 0) << name;
    }

    QWidget *sampleTime = control("comboBoxSampleTime");
    // The keyboard focus counts as the user's choice. From then on one notch is one change, one
    // write and one history entry.
    ASSERT_TRUE(tabTo(sampleTime));
    const QString before = chosen("comboBoxSampleTime");
    wheelOver(sampleTime);
    EXPECT_NE(chosen("comboBoxSampleTime"), before);
    EXPECT_EQ(takeWrites().size(), 1);
    EXPECT_EQ(history->count(), 1);
}

TEST_F(SweepPanel, ShowsAReadOnlyAccountWhyItMayNotChangeTheServersAnalyser)
{
    addProfile("gsm", "GSM 900", 880, 960);
    const char *const settings[] = {
        "profileWidget", "start",           "stop",       "center",      "span", "comboBoxSampleTime",
        "resolution",    "videoresolution", "attenuator", "detectorType"};
    // The administrator's pass is the counter-check: the same fields must be enabled and must not
    // carry the reason.
    for (const auto level : {ZTcpProtocols::Readonly, ZTcpProtocols::Administrator}) {
        ServerLogin login(level);
        ZNetworkDevice &client = login.client;
        processor.setDevice(&client);
        ASSERT_TRUE(panel.setTarget(&processor));

        const bool readOnly = level == ZTcpProtocols::Readonly;
        for (const char *name : settings) {
            QWidget *field = control(name);
            EXPECT_NE(field->isEnabled(), readOnly) << name;
            // The reason shows over the field, from its group.
            QString tip;
            // Climbs to the nearest widget that has a tip, which is the one Qt shows over the
            // field. The walk stops below the panel, so a tip on the panel itself would not count.
            for (const QWidget *holder = field; tip.isEmpty() && holder != &panel; holder = holder->parentWidget())
                tip = holder->toolTip();
            EXPECT_EQ(tip.contains("may only read"), readOnly) << name;
        }
        // The unit affects the display alone and not the server's analyser, so a read-only account
        // may change it.
        EXPECT_TRUE(control("comboBoxUnit")->isEnabled());
        EXPECT_EQ(control<ZFrequencyWidget>("span")->frequency(), ZFrequency(20, ZFrequency::MHz));

        if (readOnly) {
            // A click opens no entry window on the locked field, and the keys reach nothing either.
            click(control("span"));
            QTest::keyClicks(control("span"), "60");
            EXPECT_EQ(control<ZFrequencyWidget>("span")->frequency(), ZFrequency(20, ZFrequency::MHz));
            EXPECT_EQ(history->count(), 0);

            // The profile editor edits the profiles of this computer: it neither stops the server's analyser nor
            // sets the highlighted profile there when it closes.
            const auto gsm =
                tree->findItems("gsm", Qt::MatchExactly | Qt::MatchRecursive, ZProfileTreeWidget::IdColumn);
            ASSERT_EQ(gsm.size(), 1);
            {
                // Highlights the profile without the signals of the tree, so that nothing the tree
                // announces can apply it and anything that happens later comes from the editor.
                const QSignalBlocker quiet(tree);
                tree->setCurrentItem(gsm.first());
            }
            const bool sweeping = client.isSweeping();
            click(control("buttonEditor"));
            QWidget *editor = nullptr;
            // The editor is a window of its own and no child of the panel, so it is looked for
            // among the windows of the application.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (qobject_cast<ZSimpleProfileEditorWindow *>(window))
                    editor = window;
            }
            ASSERT_TRUE(editor);
            EXPECT_EQ(client.isSweeping(), sweeping);
            editor->close();
            EXPECT_EQ(client.isSweeping(), sweeping);
            EXPECT_EQ(history->count(), 0);
        }
        // Login and client end with this pass of the loop; the panel and then the processor, which
        // both outlive them, are detached first.
        panel.setTarget(nullptr);
        processor.setDevice(nullptr);
    }
}

// A digit too many in a profile's file would make the analyser sweep to 96.5 GHz, where no field can set it.
TEST_F(SweepPanel, LeavesOutOfAProfileWhatTheAnalyserDoesNotTakeAndSaysSo)
{
    addProfile("far", "Far", 880, 96500);
    UsbAnalyser analyser(Family::HFV4);
    panel.setTarget(&analyser.processor);
    analyser.settle();
    // The value the analyser has before the profile is picked, and which it must keep.
    const float stop = analyser.variable(SV::StopFrequency);

    QStringList tips;
    // Declared after the list it fills, so it is destroyed first; Qt then drops the event filter
    // by itself.
    StatusTips catcher(tips);
    panel.installEventFilter(&catcher);
    pickProfile("far");
    analyser.settle();
    // The profile is applied in part: its start of 880 MHz is within the limits and is taken,
    // while the end is left out.
    EXPECT_EQ(analyser.variable(SV::StartFrequency), 880);
    EXPECT_EQ(analyser.variable(SV::StopFrequency), stop);
    // Comparing with a list of one text also proves that the user is told once and not for each
    // attempt to write.
    EXPECT_EQ(tips, QStringList("The profile Far holds what the analyser does not take: its end \"96500 MHz\" is not a "
                                "value that the analyser takes, which is 0 to 10000 MHz: the analyser keeps its own."));
    // So does the undo and the redo.
    history->undo();
    history->redo();
    analyser.settle();
    EXPECT_EQ(analyser.variable(SV::StopFrequency), stop);
}

TEST_F(SweepPanel, StaticSensorModeStoresAndRestoresTheRange)
{
    bindScripted(Family::NF);
    // Choosing a single axis writes the dimension first and then the sensor, where 2 stands for Z.
    click(control("radioButtonZ"));
    EXPECT_EQ(takeWrites(), Writes({{SV::Dimension, 0}, {SV::Sensor, 2}}));

    // The static sensors follow the magnetic ones by three, so Z goes from 2 to 5 and the axis is
    // kept; Y, chosen below, gives 4. The static field has no frequency, hence the range of 0 to
    // 0.
    choose("comboBoxSensor", "Static Magnetic Field");
    EXPECT_EQ(takeWrites(), Writes({{SV::Sensor, 5}, {SV::StartFrequency, 0}, {SV::StopFrequency, 0}}));
    EXPECT_EQ(usable("groupBoxRange groupBoxBandwidth"), "");
    click(control("radioButtonY"));
    EXPECT_EQ(takeWrites(), Writes({{SV::Dimension, 0}, {SV::Sensor, 4}}));

    choose("comboBoxSensor", "Electric Field");
    // Leaving static mode writes back the range that was stored on entering it, even though the
    // axis has been changed in between.
    EXPECT_EQ(takeWrites(), Writes({{SV::Sensor, 6}, {SV::StartFrequency, 900}, {SV::StopFrequency, 1000}}));
    EXPECT_EQ(usable("groupBoxRange groupBoxBandwidth"), "groupBoxRange groupBoxBandwidth");
    EXPECT_EQ(offered("comboBoxUnit"), "V/m dBVm dBμV/m");
    EXPECT_EQ(historyTexts(), QStringList({"Z Axis Sensor", "Enable Static Sensor Mode", "Y Axis Sensor",
                                           "Disable Static Sensor Mode"}));

    // Undoes the last three of four entries, so what remains is the magnetic field on the Z axis.
    history->setIndex(1);
    EXPECT_EQ(chosen("comboBoxSensor"), "Magnetic Field");
    EXPECT_TRUE(isChecked("radioButtonZ"));
    // This family works in kHz while shownSettings() gives MHz, so 900 to 1000 reads as 0.9 to 1.
    EXPECT_TRUE(shownSettings().startsWith("0.9|1|"));
}

TEST_F(SweepPanel, UndoingTheStaticSensorModeEndsIt)
{
    bindScripted(Family::NF);
    choose("comboBoxSensor", "Static Magnetic Field");
    // Undo has to end the mode itself and not merely restore the sensor, or the second entry below
    // would not be recognised as one and would not set the range to 0 again.
    history->undo();
    EXPECT_EQ(chosen("comboBoxSensor"), "Magnetic Field");
    EXPECT_EQ(usable("groupBoxRange groupBoxBandwidth"), "groupBoxRange groupBoxBandwidth");
    takeWrites();
    choose("comboBoxSensor", "Static Magnetic Field");
    // No axis was chosen in this test, so the sensor is the first static one, 0 + 3.
    EXPECT_EQ(takeWrites(), Writes({{SV::Sensor, 3}, {SV::StartFrequency, 0}, {SV::StopFrequency, 0}}));
    EXPECT_EQ(usable("groupBoxRange groupBoxBandwidth"), "");

    // After undo and redo the mode must still hold the range from before it. If the redo stored
    // the current range wrongly, leaving would write something other than 900 and 1000.
    history->undo();
    history->redo();
    EXPECT_EQ(usable("groupBoxRange groupBoxBandwidth"), "");
    takeWrites();
    choose("comboBoxSensor", "Magnetic Field");
    EXPECT_EQ(takeWrites(), Writes({{SV::Sensor, 0}, {SV::StartFrequency, 900}, {SV::StopFrequency, 1000}}));
}

TEST_F(SweepPanel, SwitchesOnlyAnInstalledPreamplifierOnAndShowsRefusals)
{
    {
        UsbAnalyser analyser(Family::HFV4, {Feature::Preamplifier});
        // The analyser rejects this one setting, so the list must first accept the choice and then
        // fall back to what the device really has.
        analyser.hardware->refuseWrites(SV::AttenuationFactor);
        analyser.settle();
        panel.setTarget(&analyser.processor);
        const QString attenuation = chosen("attenuator");

        click(control("checkBoxPreamp"));
        analyser.settle();
        EXPECT_EQ(analyser.variable(SV::Preamplifier), 1);
        EXPECT_EQ(historyTexts(), QStringList("Enable Preamplifier"));
        choose("attenuator", "20 dB");
        EXPECT_TRUE(eventually([&] { return chosen("attenuator") == attenuation; }));
        // The refusal of one setting must not reset another that was accepted.
        EXPECT_TRUE(isChecked("checkBoxPreamp"));
    }
    // The analyser went out of scope with the block above while it was still the target, and the
    // panel must have noticed.
    EXPECT_FALSE(panel.isEnabled());
    history->clear();

    // The device claims that the preamplifier is on although none is installed. The panel switches
    // it off by itself, and as no user did this, the history stays empty.
    UsbAnalyser without(Family::HFV4, {}, {{SV::Preamplifier, 1}});
    panel.setTarget(&without.processor);
    EXPECT_TRUE(eventually([&] { return without.variable(SV::Preamplifier) == 0; }));
    EXPECT_FALSE(isChecked("checkBoxPreamp"));
    EXPECT_EQ(history->count(), 0);
}

TEST_F(SweepPanel, DoesNotFloodASilentDeviceWithRequests)
{
    ScriptedDevice &device = bindScripted(Family::HFV4);
    device.setAnswering(false);
    device.cache()->invalidate(SV::SweepTime);
    // Each message gives the panel an occasion to refresh while the sweep time is still unknown.
    // The 50 messages may lead to one request at most, not to one each.
    for (int level = 1; level <= 50; ++level)
        device.emitVariableRead(SV::DisplayRange, float(level));
    EXPECT_LE(device.reads().count(SV::SweepTime), 1);

    // The late answer must still be accepted, even though the panel has stopped asking.
    device.emitVariableRead(SV::SweepTime, 75);
    EXPECT_TRUE(eventually([&] { return chosen("comboBoxSampleTime") == "75 ms"; }));
}

TEST_F(SweepPanel, SavesTheSettingsAsAProfile)
{
    // Its label contains the name entered below, so a search for part of a label would confuse the
    // two.
    addProfile("aaa", "Not My Profile 2", 100, 200);
    ScriptedDevice &device = bindScripted(Family::HFV4);
    device.setVariable(SV::SweepTime, 30);
    // A value that is not known must be left out of the saved profile, as the check for
    // ReferenceLevel below shows.
    device.cache()->invalidate(SV::ReferenceLevel);

    ModalResponder user;
    user.cancels();
    click(control("buttonSaveProfile"));
    // Cancelling leaves no trace: not even the directory has been created.
    EXPECT_FALSE(QFileInfo::exists(userProfiles));

    user.enters("My Profile 2");
    click(control("buttonSaveProfile"));
    // The file name and the id come from the entered label, in lower case and with underscores for
    // spaces.
    const std::unique_ptr<ZProfile> saved(ZProfile::fromFile(userProfiles + "/my_profile_2.profile"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->label(), "My Profile 2");
    EXPECT_EQ(saved->begin(), megahertz(900));
    EXPECT_EQ(saved->settings().value("SweepTime"), 30);
    for (const char *name : {"ReferenceLevel", "RunProgram", "DisplayRange", "RBWFrequencySteps"})
        EXPECT_FALSE(saved->settings().contains(name)) << name;
    // The saved profile becomes the one in force and is marked in the tree. Saving changes nothing
    // on the device, so there is nothing to undo.
    EXPECT_EQ(processor.profileId(), "my_profile_2");
    EXPECT_EQ(tree->selectedProfile(), processor.profile());
    EXPECT_EQ(history->count(), 0);

    user.enters("Lost").clicks();
    {
        // Covers just the click, so that the write fails while the rest of the test can use the
        // disk.
        const FullDisk fullDisk;
        click(control("buttonSaveProfile"));
    }
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(user.boxes().first().text.endsWith("lost.profile"));
    // After a failed save the earlier profile stays in force.
    EXPECT_EQ(processor.profileId(), "my_profile_2");
}

TEST_F(SweepPanel, SavesNoProfileOverAFileThatWasRefused)
{
    const QByteArray refused = "<profile id='refused'><label>Refused</label><begin>100 MHz</begin><end>200 MHz</end>"
                               "<overlaydata><channels count='100001'/></overlaydata></profile>";
    // The file's name is the one that the label "Refused" leads to, so saving under that label
    // would hit this file.
    const QString file = writeFile(userProfiles + "/refused.profile", refused);
    EXPECT_EQ(registry->addProfilePath(userProfiles, ZProfile::UserProfile), 0);
    // The registry holds no such profile but remembers that it turned the file down, which is how
    // the panel can tell that the name is taken.
    ASSERT_TRUE(registry->wasRefused(file));
    bindScripted(Family::HFV4);

    ModalResponder user;
    user.enters("Refused").clicks();
    click(control("buttonSaveProfile"));
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(user.boxes().first().text.endsWith(file)) << user.boxes().first().text.toStdString();
    // The content must be unchanged to the last byte, since the user may still want to repair the
    // file.
    EXPECT_EQ(readFile(file), refused);
}

TEST_F(SweepPanel, PausesForTheProfileEditorAndThenAppliesTheProfile)
{
    // Builds a tree of three levels in which the upper two have no range of their own and serve as
    // groups.
    addProfile("mobile", "Mobile", 0, 0);
    addProfile("bands", "Bands", 0, 0, ZProfile::Hidden, "mobile");
    addProfile("gsm", "GSM", 880, 960, 0, "bands");
    ScriptedDevice &device = bindScripted(Family::HFV4);
    device.setSweeping(true);
    pickProfile("bands");
    // Activating a group sets nothing, as there is no range to sweep, and so leaves no entry.
    EXPECT_EQ(history->count(), 0);

    // Highlights the profile without activating it; it is the closing of the editor that applies
    // it.
    tree->setCurrentProfile(registry->getProfileForId("gsm"));
    click(control("buttonEditor"));
    EXPECT_FALSE(device.isSweeping());
    // Becomes null when the window is deleted, which the check below relies on.
    QPointer<QWidget> editor;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<ZSimpleProfileEditorWindow *>(window))
            editor = window;
    }
    ASSERT_TRUE(editor && editor->isVisible());

    editor->close();
    // Deferred deletions are not carried out by ordinary event processing at this point, so they
    // are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    EXPECT_TRUE(eventually([&] { return device.isSweeping(); }));
    EXPECT_EQ(historyTexts(), QStringList("Set Profile gsm"));
    EXPECT_TRUE(shownSettings().startsWith("880|960|"));
}

TEST_F(SweepPanel, StaysPausedUntilTheLastProfileEditorCloses)
{
    addProfile("gsm", "GSM", 880, 960);
    ScriptedDevice &device = bindScripted(Family::HFV4);
    device.setSweeping(true);
    tree->setCurrentProfile(registry->getProfileForId("gsm"));
    click(control("buttonEditor"));
    // A second click opens a second window instead of raising the first, so both have to be closed
    // before the sweep goes on.
    click(control("buttonEditor"));
    QList<QPointer<QWidget>> editors;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<ZSimpleProfileEditorWindow *>(window))
            editors.append(window);
    }
    ASSERT_EQ(editors.size(), 2);

    editors.first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing one of the two must neither resume the sweep nor apply the highlighted profile yet.
    EXPECT_FALSE(device.isSweeping());
    EXPECT_EQ(history->count(), 0);

    editors.last()->close();
    EXPECT_TRUE(eventually([&] { return device.isSweeping(); }));
    // The profile is applied once, with the last window, and not once for each editor.
    EXPECT_EQ(historyTexts(), QStringList("Set Profile gsm"));
}

} // namespace
