/*
 * Tests the life of a connection, from the handshake to the loss of the link, against simulated
 * hardware. The fixture's tests put a ScriptedAnalyser on a fake USB bus; it answers nothing but
 * the identification, so the tests send the other replies themselves and compare the request bytes
 * with expect(). Signal spies collect what the device reports, and reply() returns once the device
 * has handled all that was sent. The remaining tests do without the fixture and use a bare
 * QIODevice, a TCP socket and one simulated analyser per family.
 */
#include "core/device/engine/zmarviloxevents.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/device/zmarviloxvariablescache.h"
#include "tests/core/device/engine/enginerig.h"
#include "tests/support/logcapture.h"
#include "tests/support/usb/fakenetworkbridge.h"
#include "tests/support/usb/simulatedanalyser.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>

#include <atomic>

using namespace MarviloxProtocol;
using Type = MarviloxDeviceType;
using Connection = EngineRig;

namespace {

// Frequencies are counted in steps of 10 Hz: 940'000'000 stands for 9.4 GHz, which as a number of
// hertz would not fit into 32 bits.
QByteArray amplitude(quint32 time, quint32 tensOfHertz, float floor, float level)
{
    return frame(UST_AMPFREQDAT, time, tensOfHertz, floor, level);
}

/// Acknowledges whatever is written first, and ends every wait at once.
class ImpatientDevice : public QIODevice
{
public:
    bool isSequential() const override { return true; }
    // A sequential device must add the bytes that QIODevice holds in its own buffer, or they would
    // go unseen.
    qint64 bytesAvailable() const override { return m_input.size() + QIODevice::bytesAvailable(); }
    // Returns without sleeping, so a caller that relies on the wait to pause would loop at full
    // speed; the counter makes that visible.
    bool waitForReadyRead(int) override
    {
        ++waits;
        return false;
    }

    // Atomic, so that the test may read it while another thread is still waiting on the device.
    std::atomic<int> waits = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int size = int(qMin<qint64>(maxSize, m_input.size()));
        std::copy_n(m_input.constData(), size, data);
        m_input.remove(0, size);
        return size;
    }

    qint64 writeData(const char *, qint64 size) override
    {
        // The exchange empties m_greeting, so later writes add no input. No readyRead() is
        // emitted; a reader has to ask for the bytes.
        m_input += std::exchange(m_greeting, {});
        return size;
    }

private:
    QByteArray m_greeting = identificationReply();
    QByteArray m_input;
};

} // namespace

TEST_F(Connection, AcknowledgesOnceAndKeepsWhatFollowsTheHandshake)
{
    // Puts junk before the acknowledgement, and a measured value and a second acknowledgement
    // behind it. The junk must leave lastError() at 0, and the value must survive the handshake.
    analyser = std::make_shared<ScriptedAnalyser>(bytes("22 01 7f") + identificationReply() + amplitude(1, 5, 0, -3)
                                                  + identificationReply());
    device = std::make_unique<ZHFMarviloxDevice>(plugIn(bus, analyser, &hardware));
    QSignalSpy verifications(device.get(), &ZMarviloxDevice::verificationFinished);

    EXPECT_TRUE(device->isVerified() && device->isOpen() && device->isDeviceType(Type::Usb));
    EXPECT_EQ(device->chipinfo().kind, ZMarviloxChipInformation::Analyser);
    EXPECT_EQ(hardware->settings(), (QStringList{"setTimeouts 200 500", "setTimeouts 1000 500"}));
    EXPECT_EQ(awaitValues(*device, 1).front().value, -3);
    EXPECT_EQ(device->lastError(), 0);

    reply(identificationReply());
    // The greeting held two acknowledgements and the reply above adds a third, yet a single signal
    // is expected.
    EXPECT_EQ(takeEmissions(verifications), QStringList{"1"});
    expect(bytes("13"));

    device->setSweeping(true);
    device.reset();
    // Destroying a sweeping device must first switch the sweep off: the second request repeats the
    // first with the value zero. The analyser is shared with the fixture, so its record can still
    // be read.
    expect(bytes("21 2000 0000803f  21 2000 00000000  02"));
    EXPECT_FALSE(hardware->isOpen());
}

TEST_F(Connection, StopsAStreamLeftRunning)
{
    ZFtdiChip *chip = plugIn(bus, analyser);
    ASSERT_TRUE(chip->open(QIODevice::ReadWrite));
    analyser->send(bytes("22 33 44"));
    // The bytes must have reached the chip before the device takes it over; otherwise the dump
    // logged below could be shorter.
    ASSERT_TRUE(eventually([&] { return chip->bytesAvailable() == 3; }));

    const LogCapture log;
    device = std::make_unique<ZGenericMarviloxDevice>(chip, nullptr, Type::HF, false);
    // The stop request has to come before the identification, while the old stream may still be
    // running.
    EXPECT_TRUE(analyser->received().startsWith(bytes("21 2000 00000000  02") + identificationCommand() + '\0'));
    EXPECT_TRUE(log.contains("dumping 3 byte of data: 223344"));
    EXPECT_TRUE(device->isVerified());
}

TEST_F(Connection, GivesUpOnAMuteChipAndCanTryAgain)
{
    analyser->setMute(true);
    device = std::make_unique<ZHFMarviloxDevice>(plugIn(bus, analyser));
    EXPECT_FALSE(device->isVerified());
    EXPECT_EQ(device->lastError(), 6);
    EXPECT_EQ(device->errorString(), "MARVILOX verification process failed");
    EXPECT_TRUE(analyser->received().startsWith(identificationCommand()));
    EXPECT_LE(analyser->received().count(identificationCommand()), 32);

    analyser->setMute(false);
    analyser->setReplyDelay(250);
    QSignalSpy verifications(device.get(), &ZMarviloxDevice::verificationFinished);
    EXPECT_TRUE(device->verifyId());
    // Sends only the junk byte, so that all earlier answers are handled before the signals are
    // counted.
    reply({});
    EXPECT_EQ(takeEmissions(verifications), QStringList{"1"});
}

TEST_F(Connection, DecodesMeasuredValues)
{
    open(Type::HF);
    // Above the largest signed 32-bit number, 2'147'483'647, so a signed timestamp would turn
    // negative.
    const quint32 time = 4'000'000'000;
    reply(amplitude(time, 940'000'000, -95, -60) + amplitude(time, 1, -130, -60)
          + frame(UST_PHYFREQDAT, quint32(7), quint16(0x8006), quint32(167), 0.5F, 2.0F)
          + frame(UST_PHYFREQDAT, time + 100, quint16(0x7D07), quint32(500), 0.0F, 1e-6F));

    ZMeasurementValue values[5];
    // Reading no values must not use up any: the next two calls still get all four, one and then
    // three.
    EXPECT_EQ(device->readData(values, 0), 0);
    ASSERT_EQ(device->readData(values, 1), 1);
    ASSERT_EQ(device->readData(values + 1, 4), 3);

    // The device may move the first timestamp forward, so the others are checked relative to it.
    // They must keep rising: the second frame repeats the time and gets first + 1, the third
    // claims 7 and gets first + 2.
    const quint32 first = values[0].timestamp;
    EXPECT_GE(first, time);
    EXPECT_EQ(values[0], ZMeasurementValue(-60, ZUnit::Dbm, ZFrequency(9400, ZFrequency::MHz), first));
    EXPECT_EQ(values[1], ZMeasurementValue(-60, ZUnit::Dbm, ZFrequency(10, ZFrequency::Hz), first + 1));
    // This kind of frame counts in tenths of a hertz: 167 is 16.7 Hz, and the 500 of the next one
    // is 50 Hz.
    EXPECT_EQ(values[2], ZMeasurementValue(2, ZUnit::VoltPerMetre, ZFrequency(167, ZFrequency::dHz), first + 2));
    EXPECT_EQ(values[3],
              ZMeasurementValue(1e-6F, ZUnit::Tesla, ZFrequency(50, ZFrequency::Hz), qMax(time + 100, first + 3)));
    // 35 is the distance from the floor of -95 to the level of -60. For the second frame that
    // distance would be 70, but the result stops at 40.
    EXPECT_EQ(values[0].antennaGain, 35);
    EXPECT_EQ(values[1].antennaGain, 40) << "The zero level lies above this floor";
    EXPECT_EQ(values[2].sensor, 6);
}

TEST_F(Connection, ReportsJunkAndRepliesNobodyAskedFor)
{
    open(Type::HF);
    QSignalSpy errors(device.get(), &ZMarviloxDevice::error);
    const QByteArray value = amplitude(1, 5, 0, -3);

    // The value is cut after ten bytes. The errors before it must not cost the part already
    // received, which the rest completes below.
    analyser->send(bytes("7f 80 ff  00  21 00  20 00 00000000") + value.left(10));
    EXPECT_EQ(awaitEmissions(errors, 5), (QStringList{"13", "13", "13", "15", "15"}));
    analyser->send(value.mid(10));
    EXPECT_EQ(awaitValues(*device, 1).front().value, -3);

    const ReplyType unhandled = {0x70, 1, "unhandled"};
    ZMarviloxReplyEvent event(&unhandled, bytes("70"));
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the emission needs no waiting.
    QCoreApplication::sendEvent(device.get(), &event);
    EXPECT_EQ(takeEmissions(errors), QStringList{"14"});
    EXPECT_EQ(device->errorString(), "received a unknown reply from MARVILOX");
}

TEST_F(Connection, PurgeForgetsValuesRequestsAndACutFrame)
{
    open(Type::HF);
    QSignalSpy data(device.get(), &ZMarviloxDevice::measurementData);
    // Asking for a value that is not cached sends a request, which stays open because the analyser
    // does not answer.
    device->cache()->value(SV::SweepTime);
    device->setVariable(SV::ReferenceLevel, 0);
    expect(bytes("20 0500  21 0700 00000000"));
    analyser->send(amplitude(1, 5, 0, -3) + amplitude(2, 6, 0, -4).left(9));
    // Makes sure that the first value has arrived, so that purge() has something to discard.
    awaitEmissions(data, 1);

    device->purge(true, false);
    QSignalSpy errors(device.get(), &ZMarviloxDevice::error);
    // The answer to the request made before the purge now counts as unasked and gives 15; the 13
    // is the junk byte of reply(). If the nine bytes of the cut frame were still there, they would
    // swallow the start of this one.
    reply(bytes("21 00") + amplitude(3, 7, 0, -5));
    EXPECT_EQ(takeEmissions(errors), (QStringList{"15", "13"}));
    EXPECT_EQ(awaitValues(*device, 1).front().value, -5);

    // The request is sent again, which shows that the purge also dropped the note of the open one.
    device->cache()->value(SV::SweepTime);
    expect(bytes("20 0500"));
}

TEST_F(Connection, ReportsAnUnpluggedChipAndStaysUsable)
{
    open(Type::HF);
    hardware->unplug();
    device->setSweeping(true);
    device->readFile(MarviloxFile::Index);

    // The failed write is not reported by the calls themselves, so the test waits for the error to
    // appear.
    ASSERT_TRUE(eventually([&] { return device->lastError() == 3; }));
    EXPECT_EQ(device->lastBackendError(), 4);
    EXPECT_EQ(device->errorString(), "input output error");
    EXPECT_EQ(device->getVariable(SV::SweepTime, 20), -1);
}

TEST(ConnectionWithoutWaiting, DoesNotSpin)
{
    auto *io = new ImpatientDevice;
    QElapsedTimer clock;
    clock.start();
    const ZGenericMarviloxDevice device(io, nullptr, Type::HF, false);

    EXPECT_TRUE(device.isVerified());
    // Copied before the clock is read again, so that the limit covers at least the time in which
    // these waits happened.
    const int waits = io->waits;
    // Allows three waits and one more for each full 50 ms: after 200 ms the limit is 7.
    EXPECT_LE(waits, 3 + clock.elapsed() / 50);
}

TEST(TcpConnection, WorksInTheDevicesThreadAndOutlivesItsPeer)
{
    const auto analyser = std::make_shared<SimulatedAnalyser>(Type::NF);
    FakeNetworkBridge bridge(analyser);
    // Turns null when the socket is deleted, which shows at the end that the device owned it.
    const QPointer<QTcpSocket> socket = new QTcpSocket;
    socket->connectToHost("127.0.0.1", bridge.port());
    ASSERT_TRUE(socket->waitForConnected());

    const LogCapture log;
    auto device = std::make_unique<ZNFMarviloxDevice>(socket);
    EXPECT_TRUE(device->isDeviceType(Type::Tcp) && !device->isDeviceType(Type::Usb));
    EXPECT_EQ(device->label(), "TCPIP_127.0.0.1");
    EXPECT_EQ(device->chipinfo().description, "MARVILOX Network Device (127.0.0.1)");
    ASSERT_TRUE(eventually([&] { return device->isInitialized(); }));
    EXPECT_TRUE(device->verifyId());

    device->setVariable(SV::Sensor, ZSensor::ElectricField);
    device->setSweeping(true);
    EXPECT_EQ(awaitValues(*device, 1).front().unit, ZUnit::VoltPerMetre);

    bridge.close();
    // The calls below must meet a socket that already knows of the lost peer, or the write might
    // still be accepted.
    ASSERT_TRUE(eventually([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
    device->resetSweep();
    device->purge(true, false);
    EXPECT_TRUE(log.contains("failed write to USB"));
    EXPECT_TRUE(log.contains("purge() is not supported by the current IO device"));
    EXPECT_EQ(device->getVariable(SV::ReferenceLevel, 60'000), -1);

    device.reset();
    EXPECT_TRUE(socket.isNull());
    EXPECT_EQ(log.warnings(), QStringList());
}

TEST(TypeProbe, TellsTheFamilyFromTheAnswers)
{
    FakeUsbBus bus;
    for (const Type family : {Type::NF, Type::HF, Type::HFV4}) {
        const auto analyser = std::make_shared<SimulatedAnalyser>(family);
        // plugIn() numbers its chips, so each round opens its own analyser although the bus is
        // shared. The type is Unknown, so the family can come only from the answers.
        ZGenericMarviloxDevice device(plugIn(bus, analyser), nullptr, Type::Unknown, false);
        EXPECT_EQ(device.checkTypeByVariables(20'000), family);

        // Cached values decide without the analyser, and silence decides nothing.
        device.getVariable(SV::AntennaGain, 20'000);
        analyser->setMute(true);
        EXPECT_EQ(device.checkTypeByVariables(20'000), family);
        // The analyser has been mute since the check before; only the lost cache changes the
        // result.
        device.cache()->clear();
        EXPECT_EQ(device.checkTypeByVariables(20), Type::Unknown);
    }
}
