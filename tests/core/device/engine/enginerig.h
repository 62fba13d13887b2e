#pragma once

#include "core/device/usb/zftdichip.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxprotocol.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/fakeusbbus.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <memory>
#include <vector>

/// The bytes of a hexadecimal text such as "21 00".
inline QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

/// Takes the emissions of \a spy, each as its arguments separated by blanks. Data shows as its size.
inline QStringList takeEmissions(QSignalSpy &spy)
{
    QStringList emissions;
    while (!spy.isEmpty()) {
        QStringList texts;
        for (const QVariant &argument : spy.takeFirst()) {
            const bool isData = argument.type() == QVariant::ByteArray;
            texts += isData ? QStringLiteral("[%1]").arg(argument.toByteArray().size())
                            : QString::number(argument.toDouble(), 'g', 7);
        }
        emissions += texts.join(u' ');
    }
    return emissions;
}

/// Waits for \a count emissions, then takes all.
inline QStringList awaitEmissions(QSignalSpy &spy, int count)
{
    EXPECT_TRUE(eventually([&] { return spy.size() >= count; })) << spy.signal().constData();
    return takeEmissions(spy);
}

/// Waits for \a count measured values.
inline std::vector<ZMeasurementValue> awaitValues(ZMarviloxDevice &device, int count)
{
    std::vector<ZMeasurementValue> values(count);
    int taken = 0;
    EXPECT_TRUE(eventually([&] {
        taken += device.readData(values.data() + taken, count - taken);
        return taken == count;
    }));
    return values;
}

/// An analyser that acknowledges the identification and leaves every other answer to the test.
class ScriptedAnalyser : public SimulatedPeripheral
{
public:
    explicit ScriptedAnalyser(QByteArray greeting = MarviloxProtocol::identificationReply())
        : m_greeting(std::move(greeting))
    {
    }

    /// Takes what has come since the handshake or the last call, once that is at least \a size bytes.
    QByteArray awaitRequests(int size)
    {
        EXPECT_TRUE(eventually([&] {
            const auto guard = lock();
            return m_requests.size() >= size;
        }));
        const auto guard = lock();
        return std::exchange(m_requests, {});
    }

protected:
    void process(QByteArray &input) override
    {
        m_requests += std::exchange(input, {});
        const QByteArray handshake = MarviloxProtocol::identificationCommand() + '\0';
        if (m_requests.contains(handshake)) {
            m_requests.clear();
            send(m_greeting);
        }
    }

private:
    const QByteArray m_greeting;
    QByteArray m_requests;
};

/// Plugs \a peripheral into \a bus and gives its chip, not yet open.
inline ZFtdiChip *plugIn(FakeUsbBus &bus, const std::shared_ptr<SimulatedPeripheral> &peripheral,
                         FakeUsbChip **hardware = nullptr)
{
    static int chips = 0;
    const QString serial = QStringLiteral("CHIP%1").arg(++chips);
    FakeUsbChip &chip = bus.attach({MakerConstants::ClassicAnalyserPid, serial, "Marvilox"}, peripheral);
    if (hardware)
        *hardware = &chip;
    return new ZFtdiChip(serial);
}

/// A device on a chip, with a ScriptedAnalyser behind it.
class EngineRig : public testing::Test
{
protected:
    void open(MarviloxDeviceType type)
    {
        device = std::make_unique<ZGenericMarviloxDevice>(plugIn(bus, analyser, &hardware), nullptr, type, false);
        ASSERT_TRUE(device->isVerified());
    }

    /// Expects exactly \a requests next.
    void expect(const QByteArray &requests)
    {
        EXPECT_EQ(analyser->awaitRequests(requests.size()).toHex(' '), requests.toHex(' '));
    }

    /// Sends \a replies and waits until the device has handled them, which a junk byte behind them shows.
    void reply(const QByteArray &replies)
    {
        QSignalSpy errors(device.get(), &ZMarviloxDevice::error);
        analyser->send(replies + bytes("7f"));
        ASSERT_TRUE(eventually([&] { return errors.contains({MarviloxError::UnexpectedData}); }));
    }

    FakeUsbBus bus;
    FakeUsbChip *hardware = nullptr;
    std::shared_ptr<ScriptedAnalyser> analyser = std::make_shared<ScriptedAnalyser>();
    std::unique_ptr<ZGenericMarviloxDevice> device;
};
