#pragma once

#include "core/network/znetworkdevice.h"
#include "tests/core/network/scriptedserver.h"
#include "tests/support/testutil.h"

/// An analyser served by a scripted server, logged in with \a level: an HF V4 analyser sweeping 2460 to 2480 MHz.
struct ServerLogin
{
    explicit ServerLogin(ZTcpProtocols::AuthenticationState level)
    {
        server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:" + QByteArray::number(level) + '\n'});
        server.replyTo("MARV:INFO:SETUP",
                       {"DEVICE_SETUP:class:ZHFV4MarviloxDevice$features:4$freqCalibrated:6000.000 MHz$info:M4#2$"
                        "profile:$1:2460#2:2480#3:2#4:2#5:100#6:0#10:0#13:0#14:0#15:0#16:0#17:0#18:51#30:2470#31:20#"
                        "32:1#96:0.5\n"});
        EXPECT_TRUE(client.connectHost("127.0.0.1", server.port()));
        EXPECT_EQ(client.authenticate("ada", "secret"), level);
        EXPECT_TRUE(eventually([this] { return client.isInitialized(); }));
    }

    ScriptedServer server;
    ZNetworkDevice client;
};
