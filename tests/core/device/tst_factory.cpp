/*
 * Runs the factory against simulated devices on a fake USB bus or behind a fake network bridge,
 * from the scan through identification and opening to measuring, unplugging and closing. Each test
 * sets up its bus first and attaches chips with or without a simulated device behind them. The
 * factory probes the chip, decides on a family and returns a device that the test owns through
 * DevicePointer. Results are then checked on both sides, at the device and in what the simulation
 * received.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/usb/zftdichip.h"
#include "core/device/usb/zkprx4preamp.h"
#include "core/device/usb/zmarviloxdevicelist.h"
#include "core/device/usb/zmarviloxidentification.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxfactory.h"
#include "core/util/zwait.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/fakenetworkbridge.h"
#include "tests/support/usb/simulatedanalyser.h"
#include "tests/support/usb/simulatedgpslogger.h"
#include "tests/support/usb/simulatedpreamp.h"

#include <QDir>
#include <QHostAddress>
#include <QSignalSpy>

#include <ctime>

using namespace MakerConstants;

namespace {

using Chip = ZMarviloxChipInformation;
using Type = MarviloxDeviceType;
using DevicePointer = std::unique_ptr<ZMarviloxDevice>;

class ProgressRecorder : public QObject
{
public:
    // The cast is sound because the type was compared first. The event still goes to the base
    // class, so the recorder otherwise behaves like a plain QObject.
    bool event(QEvent *event) override
    {
        if (event->type() == ZMarviloxConnectEvent::eventType)
            states << static_cast<ZMarviloxConnectEvent *>(event)->state();
        return QObject::event(event);
    }

    QList<int> states;
};

Type typeOf(const DevicePointer &device)
{
    // Null counts as Unknown, so a test that expects Unknown expects that nothing was opened. The
    // cast is unchecked and relies on the factory making descendants of ZGenericMarviloxDevice.
    return device ? static_cast<ZGenericMarviloxDevice &>(*device).type() : Type::Unknown;
}

QByteArray captured(const QDir &folder, const QString &pattern)
{
    const QStringList files = folder.entryList({pattern});
    EXPECT_EQ(files.size(), 1) << pattern;
    return readFile(folder.filePath(files.value(0)));
}

/// Takes values until one in \a unit comes.
ZMeasurementValue nextValueIn(ZMarviloxDevice &device, int unit)
{
    ZMeasurementValue value;
    EXPECT_TRUE(eventually([&] {
        // Takes out whatever is waiting and drops values in other units, such as those measured
        // before a sensor change took effect; then it reports failure so that eventually asks
        // again.
        while (device.readData(&value, 1) == 1) {
            if (value.unit == unit)
                return true;
        }
        return false;
    }));
    return value;
}

/// The share of one core that the process uses while its event loop runs. A spinning thread gets a
/// good part of a core even on a busy machine.
double processorLoad()
{
    constexpr int PeriodMs = 1000;
    // std::clock counts the processor time of the whole process, so a busy worker thread shows up
    // as well. 50 ms used in the 1000 ms give 0.05, which is below IdleLoad.
    const std::clock_t before = std::clock();
    ZWait::pause(PeriodMs);
    return 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC / PeriodMs;
}

constexpr double IdleLoad = 0.1;

} // namespace

TEST(Factory, OpensWhatAScanOfAMixedBusFinds)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::HFV4, 0x0804);
    const FakeUsbChip &analyserChip = bus.attach(analyser->chipSetup(), analyser);
    // No simulated device is given, so this chip can be opened but does not answer.
    const FakeUsbChip &muteChip = bus.attach({ClassicAnalyserPid, "MUTE", "Marvilox NF"});
    bus.attach(SimulatedGpsLogger::chipSetup(), std::make_shared<SimulatedGpsLogger>());
    bus.attach(SimulatedPreamp::chipSetup(), std::make_shared<SimulatedPreamp>());

    ZMarviloxDeviceList list;
    // The scan has to go on after its first find, or the other kinds of device would not be
    // listed.
    list.setStopAtFirstMatch(false);
    ASSERT_TRUE(list.fetch() && list.wait(40'000));
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ((QList<int>{list[0].kind, list[1].kind, list[2].kind, list[3].kind}),
              (QList<int>{Chip::Analyser, Chip::Analyser, Chip::GpsLogger, Chip::Preamplifier}));

    ProgressRecorder progress;
    EXPECT_EQ(ZMarviloxFactory::openDevice(list[0], false, &progress), nullptr)
        << "the chip names a family, but is mute";
    EXPECT_EQ(progress.states, (QList<int>{1, 2, 3, 4, 5, 7}));
    EXPECT_FALSE(muteChip.isOpen());
    EXPECT_TRUE(ZMarviloxFactory::openDevices().isEmpty());

    // The umlaut fits into Latin-1 and the euro sign does not, so a path squeezed through an 8-bit
    // encoding on its way would lead elsewhere.
    const QDir captures(QDir::current().filePath(QStringLiteral("captures-\u00fc\u20ac")));
    ASSERT_TRUE(captures.mkpath("."));
    ZMarviloxFactory::setFtdiIoDebugDirectory(captures.path());
    DevicePointer device(ZMarviloxFactory::openDevice(list[1], true));
    // Reset at once so that no later device is captured. The one just opened goes on writing its
    // files until it is closed.
    ZMarviloxFactory::setFtdiIoDebugDirectory({});
    ASSERT_EQ(typeOf(device), Type::HFV4);
    EXPECT_EQ(analyserChip.settings().mid(0, 5),
              (QStringList{"setLatency 1", "setSpecialCharacters 0 0 0 0", "setTransferSizes 8192 8192",
                           "setBaudRate 921600", "purge 1 1"}));

    // Initialization goes on after openDevice has returned; a spy set up here still catches the
    // signal, which must come exactly once.
    QSignalSpy initialized(device.get(), &ZMarviloxDevice::initializationFinished);
    ASSERT_TRUE(eventually([&] { return device->lastCalibrationDate().isValid(); }));
    EXPECT_EQ(initialized.size(), 1);
    EXPECT_EQ(device->features(), 0x0804);
    EXPECT_EQ(device->label(), "SIM1: 00042 (HF-SIM)");
    EXPECT_LT(processorLoad(), IdleLoad);

    // A device that is open is handed out again and not opened twice, whether asked for by chip
    // information, position or serial number. These pointers belong to the unique_ptr above and
    // must not be put into another.
    EXPECT_EQ(ZMarviloxFactory::openDevice(list[1]), device.get());
    EXPECT_EQ(ZMarviloxFactory::openDevice(0), device.get());
    EXPECT_EQ(ZMarviloxFactory::openDevice(QStringLiteral("SIM1")), device.get());
    EXPECT_EQ(ZMarviloxFactory::openDevices(), QList<ZMarviloxDevice *>{device.get()});

    // Closing ends the traffic and logs out, so the captures are compared after it: they must hold
    // each byte in both directions, including the farewell.
    device.reset();
    EXPECT_TRUE(ZMarviloxFactory::openDevices().isEmpty());
    EXPECT_TRUE(analyser->received().startsWith(QByteArray::fromHex("21 2000 00000000 02")));
    EXPECT_FALSE(analyser->isLoggedIn());
    EXPECT_EQ(captured(captures, "id0-write-*.dat"), analyser->received());
    EXPECT_EQ(captured(captures, "id0-read-*.dat"), analyser->delivered());

    EXPECT_TRUE(ZGpsLoggerDevice(list[2]).init());

    ZKPRX4Preamp preamp(list[3]);
    ASSERT_TRUE(preamp.init());
    EXPECT_EQ(preamp.calTable().valueAt(ZFrequency(11, ZFrequency::MHz)), 21.0);
}

TEST(Factory, DecidesTheFamilyFromVariablesAndChipTogether)
{
    const struct
    {
        Type answersAs;
        UsbPid pid;
        const char *description;
        // Unknown means that variables and chip contradict each other and nothing is opened: the
        // answers say HFV4, the description HF-D. An HF analyser with a V4 product id is opened by
        // its answers, whereas the V5 id outweighs answers that look like NF.
        Type opened;
    } cases[] = {
        {Type::NF, ClassicAnalyserPid, "Marvilox NF", Type::NF},
        {Type::HFV4, ClassicAnalyserPid, "Marvilox", Type::HFV4},
        {Type::HF, V4AnalyserPid, "Marvilox", Type::HF},
        {Type::HFV4, ClassicAnalyserPid, "Marvilox HF-D", Type::Unknown},
        {Type::NF, V5AnalyserPid, "Marvilox", Type::V5},
    };
    for (const auto &c : cases) {
        FakeUsbBus bus;
        const FakeUsbChip &chip =
            bus.attach({c.pid, "S", c.description}, std::make_shared<SimulatedAnalyser>(c.answersAs));
        // Declared after the bus and so destroyed before it, since closing the device still needs
        // its chip.
        const DevicePointer device(ZMarviloxFactory::openFirstMarvilox());
        EXPECT_EQ(typeOf(device), c.opened) << c.description << " answering as " << int(c.answersAs);
        EXPECT_EQ(chip.isOpen(), device != nullptr);
    }
}

TEST(Factory, GoesByTheChipWhenTheProbeTakesTooLong)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::NF);
    // So slow that the variable probe ends without a result, which the log shows as var=0. The
    // chip's description then settles the family.
    analyser->setReplyDelay(1500);
    bus.attach(analyser->chipSetup(), analyser);

    const LogCapture log;
    const DevicePointer device(ZMarviloxFactory::openDevice(QStringLiteral("SIM1")));
    EXPECT_EQ(typeOf(device), Type::NF);
    EXPECT_TRUE(log.contains("marvilox ID: var=0, info=2, final=2"));
}

TEST(Factory, GivesUpOnAbsentAndForeignChips)
{
    FakeUsbBus bus;
    ProgressRecorder progress;
    EXPECT_EQ(ZMarviloxFactory::openFirstMarvilox(&progress), nullptr);
    EXPECT_EQ(progress.states, (QList<int>{1, 2, 1, 2, 1, 2}));
    // One round of states 1 and 2 for each product id, in this order; a changed search order shows
    // up here.
    EXPECT_EQ(bus.productIdsAsked(), (QList<quint32>{ClassicAnalyserPid, V5AnalyserPid, V4AnalyserPid}));
    EXPECT_NE(ZMarviloxConnectEvent::eventType, QEvent::User);

    const FakeUsbChip &foreign = bus.attach({0x6001, "FT", "Serial cable"});
    EXPECT_EQ(ZMarviloxFactory::openDevice(bus.information(foreign)), nullptr);
    EXPECT_EQ(foreign.callCount("open"), 1);
    // A chip with a foreign product id may be opened to look at it, but nothing must be written to
    // a device that is not ours.
    EXPECT_EQ(foreign.peripheral().received(), "");
    EXPECT_FALSE(foreign.isOpen());
}

TEST(Factory, SilencesAnAnalyserLeftSweepingAndSurvivesItsUnplugging)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::HF);
    // Left as after a program that ended without stopping the sweep: the data already streaming in
    // must not disturb the probe, and opening has to switch it off.
    analyser->setVariable(SV::UsbMeasurementData, 1);
    FakeUsbChip &chip = bus.attach(analyser->chipSetup(), analyser);

    const DevicePointer device(ZMarviloxFactory::openFirstMarvilox());
    ASSERT_EQ(typeOf(device), Type::HF);
    EXPECT_EQ(analyser->variable(SV::UsbMeasurementData), 0.0F);

    device->setSweeping(true);
    EXPECT_EQ(nextValueIn(*device, ZUnit::Dbm).value, -80.0);
    chip.unplug();
    ASSERT_TRUE(eventually([&] { return device->lastError() == MarviloxError::IoBackend; }));
    EXPECT_EQ(device->lastBackendError(), ZFtdiError::IoError);
    EXPECT_EQ(device->errorString(), "input output error");
    // After the unplugging the reading side must come to rest and not try the dead chip over and
    // over.
    EXPECT_LT(processorLoad(), IdleLoad);
}

TEST(Factory, OpensAnAnalyserBehindABridgeThatSplitsFramesAndAddsJunk)
{
    const FakeUsbBus emptyBus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::NF);
    analyser->setSweepPoints(2);
    analyser->setVariable(SV::SweepTime, 200);
    analyser->setSignal([](double) { return 0.25F; });
    FakeNetworkBridge bridge(analyser, 5);

    DevicePointer device(ZMarviloxFactory::openDevice(QHostAddress(QHostAddress::LocalHost), bridge.port()));
    ASSERT_EQ(typeOf(device), Type::NF);
    EXPECT_TRUE(device->isDeviceType(Type::Tcp));
    EXPECT_EQ(ZMarviloxFactory::openDevices(), QList<ZMarviloxDevice *>{device.get()});
    EXPECT_EQ(ZMarviloxFactory::openDevice(0), nullptr) << "a position means a USB chip";
    ASSERT_TRUE(eventually([&] { return device->isInitialized(); }));

    // Set up after initialization, so errors from that phase are not counted in the exact
    // comparison below.
    QSignalSpy errors(device.get(), &ZMarviloxDevice::error);
    device->setSweeping(true);
    const ZMeasurementValue magnetic = nextValueIn(*device, ZUnit::Tesla);
    EXPECT_EQ(magnetic.value, 0.25);
    EXPECT_EQ(magnetic.frequency, ZFrequency(1, ZFrequency::kHz));

    // None of the three bytes begins a frame, so each is reported as error 13 and skipped. The
    // values that follow show that reading finds its way back to the frames.
    analyser->send(QByteArray::fromHex("7f ff 55"));
    device->setVariable(SV::Sensor, ZSensor::ElectricField);
    EXPECT_EQ(nextValueIn(*device, ZUnit::VoltPerMetre).value, 0.25);
    EXPECT_EQ(errors, (QList<QVariantList>{{13}, {13}, {13}}));

    bridge.close();
    EXPECT_LT(processorLoad(), IdleLoad);
    // Writing to the closed connection must return quietly, and reading gives the unknown value
    // instead of waiting for an answer that cannot come.
    device->setVariable(SV::Sensor, ZSensor::MagneticX);
    EXPECT_EQ(device->getVariable(SV::ReferenceLevel, 50), UnknownVariableValue);
    device.reset();

    const LogCapture log;
    EXPECT_EQ(ZMarviloxFactory::openDevice(QHostAddress(QHostAddress::LocalHost), bridge.port()), nullptr);
    EXPECT_TRUE(log.contains("failed to connect socket!"));
}

TEST(Identification, TellsTheFamilyByVariablesAndByChip)
{
    const struct
    {
        Type family;
        UsbPid pid;
        const char *description;
        // The result from the chip alone, which may differ from what the variables say. A text
        // that names no family gives Any, and the V5 product id with the description NF gives
        // Unknown.
        Type byInfo;
    } cases[] = {
        {Type::NF, ClassicAnalyserPid, "NF HF-D", Type::NF},
        {Type::HF, ClassicAnalyserPid, "Dummy", Type::Any},
        {Type::HFV4, ClassicAnalyserPid, "HF-JYD", Type::HFV4},
        {Type::HFV4, V5AnalyserPid, "NF", Type::Unknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        FakeUsbBus bus;
        bus.attach({c.pid, "S", c.description}, std::make_shared<SimulatedAnalyser>(c.family));
        ZMarviloxIdentification identification(new ZFtdiChip(0));
        EXPECT_EQ(identification.identifyByInfo(), c.byInfo);
        EXPECT_EQ(identification.identifyByVariable(), c.family);
        EXPECT_EQ(identification.identifyByVariable(), c.family) << "now from the cache";
    }

    ZGenericMarviloxDevice silent(nullptr, nullptr, Type::HF, false);
    // The device was made as HF, but without a connection no variable can be read, and its own
    // type must not be passed off as an answer.
    EXPECT_EQ(ZMarviloxIdentification(&silent).identifyByVariable(), Type::Unknown);
}
