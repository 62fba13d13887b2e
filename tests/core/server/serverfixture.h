#pragma once

#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/server/connection/zserverconnection.h"
#include "core/server/zservereventlog.h"
#include "core/server/ztcpserver.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/serverclient.h"
#include "tests/support/testutil.h"

#include <gmock/gmock.h>

#include <list>

/// A server that listens on loopback, with the files of writeServerFiles() and at first without a device.
///
///     ScriptedDevice *device = serve<ScriptedDevice>();
///     ServerClient &admin = logIn(ServerUser::Admin);
///     device->playFinished({-80, -40, -80});
///     admin.awaitLine("ZSWEEP");
class ServerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.loadConfigFile(writeServerFiles()));
        server.setServerAddress("127.0.0.1");

        // Another test can take the port between the probe and its use.
        for (int attempt = 0; attempt < 5 && !server.isListening(); ++attempt) {
            port = freePort();
            server.setServerPort(port);
            server.startListening();
        }
        ASSERT_TRUE(server.isListening());
    }

    /// Gives the server a new device, which the server owns.
    template <typename Device = ZPreviewMarviloxDevice>
    Device *serve(MarviloxDeviceType family = MarviloxDeviceType::HFV4)
    {
        auto *device = new Device(family);
        server.connectDevice(device);
        return device;
    }

    /// A client that the server has accepted. It lives as long as the fixture.
    ServerClient &connectClient()
    {
        bool accepted = false;
        const QObject context;
        QObject::connect(&server, &ZTcpServer::clientConnected, &context, [&] { accepted = true; });
        ServerClient &client = m_clients.emplace_back(port);
        EXPECT_TRUE(eventually([&] { return accepted; }));
        return client;
    }

    ServerClient &logIn(const QByteArray &user)
    {
        ServerClient &client = connectClient();
        EXPECT_THAT(client.logIn(user), testing::AnyOf("AUTHENTICATION:255", "AUTHENTICATION:16"));
        return client;
    }

    /// The server's end of \a client.
    ZServerConnection *connectionOf(ServerClient &client)
    {
        for (ZServerConnection *connection : server.findChildren<ZServerConnection *>()) {
            if (connection->socket()->peerPort() == client.socket().localPort())
                return connection;
        }
        return nullptr;
    }

    /// Sends to a client that does not read until the network is full and more than \a bytes are waiting.
    static void backUp(ZServerConnection &connection, qint64 bytes)
    {
        const QString filler = QString(1024 * 1024, 'x') + '\n';
        do {
            while (connection.socket()->bytesToWrite() <= bytes)
                connection.write(filler);
        } while (connection.socket()->flush());
    }

    void showDebugLines() { server.eventLog()->suppressDebug = 0; }

    /// All that has been logged so far.
    std::string defaultLog() { return logText("log/default.log"); }
    std::string errorLog() { return logText("log/error.log"); }

    ZTcpServer server;
    quint16 port = 0;

private:
    std::string logText(const QString &path)
    {
        server.eventLog()->flush();
        return readFile(path).toStdString();
    }

    std::list<ServerClient> m_clients;
};
