// The server's traces, maximum record and triggers.

#include "core/device/zmarviloxvariablescache.h"
#include "tests/core/server/serverfixture.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using ServerSweeps = ServerFixture;

ZFrequency megahertz(int value)
{
    return {value, ZFrequency::MHz};
}

TEST_F(ServerSweeps, KeepsTheTracesAndTheHighestPoint)
{
    ScriptedDevice *device = serve<ScriptedDevice>();
    device->playFinished({-500, -500, -500});
    EXPECT_EQ(server.maximumRecord().level, -170);
    EXPECT_FALSE(server.maximumRecord().time.isValid());

    device = serve<ScriptedDevice>();
    device->playFinished({-90, -80.5, -100});
    device->playFinished({-90, -100.5, -80.5});
    EXPECT_THAT(levelsOf(server.trace(ZTrace::Current)), ElementsAre(-90, -100.5, -80.5));
    EXPECT_THAT(levelsOf(server.trace(ZTrace::Maximum)), ElementsAre(-90, -80.5, -80.5));
    EXPECT_THAT(levelsOf(server.trace(ZTrace::Minimum)), ElementsAre(-90, -100.5, -100));
    EXPECT_EQ(server.trace(ZTrace::Average).size(), 3);
    EXPECT_EQ(server.maximumRecord().level, -80.5);
    EXPECT_EQ(server.maximumRecord().frequency, megahertz(950));
    EXPECT_TRUE(server.maximumRecord().time.isValid());
    EXPECT_FALSE(server.maximumRecord().resetTime.isValid());

    server.resetMaxValues();
    EXPECT_FALSE(server.maximumRecord().time.isValid());
    EXPECT_TRUE(server.maximumRecord().resetTime.isValid());
    device->playFinished({-90, -95, -95});
    EXPECT_EQ(server.maximumRecord().level, -90);
    EXPECT_EQ(server.maximumRecord().frequency, megahertz(900));
}

TEST_F(ServerSweeps, TheHighestPointBeginsAnewWhereTheSensorChangesTheUnit)
{
    // 60 V/m of the electric field sensor, then levels in T: 60 T would be the highest point, and stay so.
    auto *device = serve<ScriptedDevice>(MarviloxDeviceType::NF);
    device->setVariable(SV::Sensor, float(ZSensor::ElectricField));
    device->playFinished({50, 60, 55});
    ASSERT_EQ(server.maximumRecord().unit, ZUnit::VoltPerMetre);
    EXPECT_EQ(server.maximumRecord().level, 60);
    EXPECT_FALSE(server.maximumRecord().resetTime.isValid());

    device->setVariable(SV::Sensor, float(ZSensor::MagneticX));
    ASSERT_EQ(device->measureUnit()->id, ZUnit::Tesla);
    device->playFinished({2e-6, 3e-6, 1e-6});
    EXPECT_EQ(server.maximumRecord().unit, ZUnit::Tesla);
    EXPECT_EQ(server.maximumRecord().level, 3e-6);
    EXPECT_EQ(server.maximumRecord().frequency, device->sweepOf({0, 0, 0}).at(1).frequency);
    EXPECT_TRUE(server.maximumRecord().resetTime.isValid());
    device->playFinished({1e-6, 2e-6, 1e-6});
    EXPECT_EQ(server.maximumRecord().level, 3e-6);
}

// A trigger keeps the unit that the analyser had when the file was read: after the sensor changed from the electric to
// the magnetic field it watched levels in T that never reach a threshold in V/m, without a word.
TEST_F(ServerSweeps, SaysInTheErrorLogWhereTheSensorChangesToAUnitThatATriggerCannotCompare)
{
    showDebugLines();
    auto *device = serve<ScriptedDevice>(MarviloxDeviceType::NF);
    device->setVariable(SV::Sensor, float(ZSensor::ElectricField));
    writeFile("config/triggers.ini",
              "[High]\nenabled=true\ntype=Max\nvalue=80\n[Low]\nenabled=true\ntype=Min\nvalue=1\n");
    server.triggerChanged();
    device->playFinished({50, 60, 55});
    const QString never = "Trigger %1 cannot fire while the analyser measures in T: its threshold is in V/m, which "
                          "those levels do not convert into";
    const auto count = [this](const QString &text) { return QString::fromStdString(errorLog()).count(text); };
    EXPECT_EQ(count("cannot fire"), 0);

    device->setVariable(SV::Sensor, float(ZSensor::MagneticX));
    device->playFinished({2e-6, 3e-6, 1e-6});
    device->playFinished({2e-6, 3e-6, 1e-6});
    EXPECT_EQ(count(never.arg("High")), 1);
    EXPECT_EQ(count(never.arg("Low")), 1);

    // Back in V/m they fire, and a trigger that has fired watches no more.
    device->setVariable(SV::Sensor, float(ZSensor::ElectricField));
    device->playFinished({50, 90, 0.5});
    EXPECT_EQ(count("DEBUG Trigger: "), 2);
    EXPECT_EQ(count("cannot fire"), 2);
    device->setVariable(SV::Sensor, float(ZSensor::MagneticX));
    device->playFinished({2e-6, 3e-6, 1e-6});
    EXPECT_EQ(count("cannot fire"), 2);

    // Read anew, the thresholds are in the unit of the analyser.
    server.triggerChanged();
    device->playFinished({2e-6, 3e-6, 1e-6});
    EXPECT_EQ(count("cannot fire"), 2);
    EXPECT_EQ(server.processor()->triggers().first().thresholdUnit(), ZUnit::Tesla);
}

TEST_F(ServerSweeps, ALevelThatIsNoNumberIsNeverTheHighestPoint)
{
    ScriptedDevice *device = serve<ScriptedDevice>();
    device->playFinished({-90, -80.5, qQNaN()});
    device->playFinished({-90, std::numeric_limits<double>::infinity(), -100});
    EXPECT_EQ(server.maximumRecord().level, -80.5);
    EXPECT_EQ(server.maximumRecord().frequency, megahertz(950));
    EXPECT_THAT(levelsOf(server.trace(ZTrace::Maximum)), ElementsAre(-90, -80.5, -100));
}

TEST_F(ServerSweeps, RemovesTheListedSpursFromItsOwnCopiesOnly)
{
    auto *device = new ScriptedDevice(MarviloxDeviceType::HF);
    const QString bandwidth = device->cache()->frequency(SV::ResolutionBandwidth).formatString("%1 %2");
    writeFile("config/peaks.xml", QString(R"(<PeakSuppression><DeviceConfig class="hf"><Resolution frequency="%1">
                           <Suppress frequency="950 MHz" width="2 MHz" maxPeak="30"/>
                         </Resolution></DeviceConfig></PeakSuppression>)")
                                      .arg(bandwidth)
                                      .toLatin1());
    server.connectDevice(device);

    ScriptedDevice::Levels levels(101, -90);
    levels[50] = -75;
    device->playFinished(levels);
    EXPECT_LT(server.trace(ZTrace::Current).at(50).value, -85);
    EXPECT_LT(server.maximumRecord().level, -85);
    EXPECT_TRUE(server.sweepPackage().contains("#-75#"));
}

// Read as part of the value of a quote that no line closes, the triggers below it were gone without a word.
TEST_F(ServerSweeps, SkipsTheTriggersThatAQuoteLeftOpenTakes)
{
    serve<ScriptedDevice>();
    writeFile("config/triggers.ini", "[Band1]\nenabled=true\ntype=Point\nvalue=\"-80;-40\n"
                                     "[High]\nenabled=true\ntype=Max\nvalue=-20\n");
    server.triggerChanged();
    EXPECT_TRUE(server.processor()->triggers().isEmpty());
    EXPECT_THAT(errorLog(), HasSubstr(R"(Trigger Band1 skipped: its line "value="-80;-40" opens a quote that no line )"
                                      R"(closes, and the lines after it are read as part of its value)"));
    EXPECT_THAT(errorLog(), HasSubstr(R"(Trigger High skipped: its group is not read: the line "value="-80;-40" above )"
                                      R"(it opens a quote that no line closes)"));
}

TEST_F(ServerSweeps, LoadsTheTriggerFileAndLogsEachHitOnce)
{
    showDebugLines();
    ScriptedDevice *device = serve<ScriptedDevice>();
    writeFile("config/triggers.ini", R"(Lost]
enabled=true
type=Max
value=-20
[Band1]
enabled=true
type=Point
centerfrq=2400
spanfrq=100
value="-80;-40"
[Dip]
enabled=1
type=Min
startfrq=900
stopfrq=950
value=-120.5
[Off]
enabled=false
[Other]
enabled=yes
type=Max
value=loud
[Lower]
enabled=on
type=min
value=-90
[No]
enabled=No
type=Max
value=-50
[Ja]
enabled=ja
type=Max
value=-50
[Spot]
enabled=true
type=Point
centerfrq=2400
value="-130;-10"
[Unquoted]
enabled=true
type=Point
value=-80;-40
[Comma]
enabled=true
type=Point
value="-80,5;-40"
[Three]
enabled=true
type=Point
value="-80;-4;0"
[Capital]
enabled=true
Type=Min
value=-90
[Typed]
enabeld=true
type=Max
value=-50
[Noted]
enabled=true
type=Max
value=-10
note=roof
#value=-90
[Blank]
enabled true
type=Max
value=-50
[Twice]
enabled=true
type=Min
value=-90
[Again]
enabled=true
type=Max
value=-30
value=-20
[Twice]
type=Max
value=-20
[Reversed]
enabled=true
type=Point
value="-40;-80"
)");
    const auto loaded = [this] {
        server.triggerChanged();
        QStringList texts;
        for (const ZTrigger &trigger : server.processor()->triggers()) {
            EXPECT_TRUE(trigger.isEnabled());
            texts << QString("%1 %2 %3 %4..%5")
                         .arg(trigger.label(), trigger.isMatchLessThan() ? "<=" : ">=")
                         .arg(trigger.value())
                         .arg(trigger.startFrequency().floatValue(ZFrequency::MHz))
                         .arg(trigger.stopFrequency().floatValue(ZFrequency::MHz));
        }
        return texts;
    };
    // A threshold that is no number is skipped, not taken for 0 dBm.
    const QStringList expected = {"Band1-min <= -80 2350..2450", "Band1-max >= -40 2350..2450",
                                  "Dip <= -120.5 900..950",      "Noted >= -10 0..0",
                                  "Spot-min <= -130 2400..0",    "Spot-max >= -10 2400..0"};
    EXPECT_EQ(loaded(), expected);
    EXPECT_THAT(errorLog(), HasSubstr("Trigger Unquoted skipped: its value must be two numbers in quotes"));
    EXPECT_THAT(errorLog(), HasSubstr("Trigger Comma skipped: its value must be two numbers in quotes"));
    EXPECT_THAT(errorLog(), HasSubstr("Trigger Three skipped: its value must be two numbers in quotes"));
    EXPECT_THAT(errorLog(), HasSubstr("Trigger Other skipped: its value must be a number"));
    // A slip in the type would watch the other way, and one in the switch could switch it on.
    EXPECT_THAT(errorLog(), HasSubstr(R"(Trigger Lower skipped: its type "min" is none of Point, Min and Max)"));
    EXPECT_THAT(errorLog(), HasSubstr(R"(Trigger Ja skipped: its enabled "ja" is neither true nor false)"));
    EXPECT_THAT(errorLog(), Not(HasSubstr("Trigger No ")));
    // So would a slip in the name of a key: "Type=Min" watch for levels at or above, "enabeld" leave it off.
    EXPECT_THAT(errorLog(),
                HasSubstr(R"(Trigger Capital skipped: its key "Type" is none that it reads; the nearest is "type")"));
    EXPECT_THAT(errorLog(), HasSubstr(R"(Trigger Typed skipped: its key "enabeld" is none that it reads; the nearest )"
                                      R"(is "enabled")"));

    // A first group that lost its "[" leaves its keys before every group, where no trigger reads them.
    EXPECT_THAT(errorLog(), HasSubstr(R"(/config/triggers.ini holds "enabled", "type", "value" before its first )"
                                      R"(group, where no trigger reads them)"));
    // Passed over, a line without its "=" would leave the trigger off.
    EXPECT_THAT(errorLog(), HasSubstr(R"(Trigger Blank skipped: its line "enabled true" is no "key=value", and would )"
                                      R"(be passed over)"));
    // A group copied and not renamed would watch with the type of the one and the threshold of the other.
    EXPECT_THAT(errorLog(), HasSubstr("Trigger Twice skipped: its group is written twice in the file, and the two "
                                      "would be read as one"));
    EXPECT_THAT(errorLog(),
                HasSubstr(R"(Trigger Again skipped: its key "value" is written twice, and only the last would count)"));
    // Its two thresholds the other way round would each fire on nearly every level.
    EXPECT_THAT(errorLog(),
                HasSubstr("Trigger Reversed skipped: its lower threshold -40 lies above its upper one, -80"));

    for (int i = 0; i < 3; ++i)
        device->playFinished({-60, -35.5, -60});
    const QString log = QString::fromStdString(errorLog());
    EXPECT_EQ(log.count("DEBUG Trigger: "), 1);
    EXPECT_THAT(log.toStdString(),
                HasSubstr("ZMeasurementValue)DEBUG Trigger: Band1-max Frq:950 MHz value: -35.5\r\n"));

    EXPECT_EQ(loaded(), expected);
    QFile::remove("config/triggers.ini");
    EXPECT_EQ(loaded(), QStringList());
}

} // namespace
