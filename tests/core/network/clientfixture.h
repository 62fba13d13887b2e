#pragma once

#include "core/device/zmarviloxvariablescache.h"
#include "core/network/znetworkdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/util/zwait.h"
#include "tests/core/network/scriptedserver.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testutil.h"

#include <gmock/gmock.h>

/// A network client with a scripted server, and a processor that can be bound to it.
class NetworkClient : public testing::Test
{
protected:
    using Levels = ScriptedDevice::Levels;

    static constexpr char HFV4Setup[] =
        "DEVICE_SETUP:class:ZHFV4MarviloxDevice$features:4$freqCalibrated:6000.000 MHz$info:M4#2$profile:$"
        "1:900#2:1000#3:2#4:2#5:100#6:0#10:0#13:0#14:0#15:0#16:0#17:0#18:51#30:950#31:100#32:1#96:0.5\n";
    static constexpr char HFSetup[] =
        "DEVICE_SETUP:class:ZHFMarviloxDevice$features:0$freqCalibrated:2500.000 MHz$info:na$profile:$"
        "1:900#2:1000#3:2#4:2#5:100#6:0#10:0#30:950#31:100#32:1#96:0.5\n";
    static constexpr char ThreeAxisSetup[] =
        "DEVICE_SETUP:class:ZNFMarviloxDevice$features:0$freqCalibrated:1000.000 kHz$info:na$profile:$"
        "1:900#2:1000#3:2#4:2#5:100#6:0#10:0#13:2#14:0#15:0#30:950#31:100#32:1#96:0.5\n";

    NetworkClient()
    {
        QObject::connect(&client, &ZNetworkDevice::statusMessage, [this](const QString &text) { messages << text; });
        QObject::connect(&processor, &ZSweepProcessor::sweepFinished, [this](ZSweep &sweep) { sweeps << sweep; });
    }

    /// Connects, logs in and takes \a setup, then forgets what has been said so far.
    void logIn(const QByteArray &setup = HFV4Setup,
               ZTcpProtocols::AuthenticationState level = ZTcpProtocols::Administrator)
    {
        server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:" + QByteArray::number(level) + '\n'});
        server.replyTo("MARV:INFO:SETUP", {setup});
        ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
        ASSERT_EQ(client.authenticate("ada", "secret"), level);
        ASSERT_TRUE(eventually([this] { return client.isInitialized(); }));
        sentLines();
        messages.clear();
    }

    /// Has the server send \a bytes, and waits until the client has handled them.
    void receive(const QByteArray &bytes)
    {
        server.send(bytes + "ZINFO:end\n");
        const auto ended = [this] { return messages.removeOne("ZINFO:end"); };
        ASSERT_TRUE(ZWait::until(&client, &ZNetworkDevice::statusMessage, ended, 20'000));
    }

    /// Everything that the client has sent since the last call.
    QByteArrayList sentLines()
    {
        client.write("end\n");
        QByteArrayList lines;
        EXPECT_TRUE(eventually([&] { return (lines += server.takeLines()).removeOne("end"); }));
        return lines;
    }

    /// The package of \a levels, spread evenly up to 1000 in the analyser's unit.
    QByteArray sweepOf(const Levels &levels, double start = 900) const
    {
        const ZFrequency::Unit unit = client.frequencyUnit();
        ZSweep sweep;
        for (int i = 0; i < levels.size(); ++i)
            sweep.append({levels[i], ZUnit::Dbm, ZFrequency(start + (1000 - start) * i / (levels.size() - 1), unit)});
        return ZTcpProtocols::sweepDataBytes(1, sweep, "1.0", unit);
    }

    /// Takes what waits in the client, when no processor does.
    ZSweep::Points takeValues()
    {
        ZSweep::Points values;
        for (ZMeasurementValue value; client.readData(&value, 1) == 1;)
            values << value;
        return values;
    }

    QStringList messages;
    QList<ZSweep> sweeps;
    ScriptedServer server;
    ZNetworkDevice client;
    ZSweepProcessor processor;
};
