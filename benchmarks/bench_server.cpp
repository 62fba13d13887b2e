#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/server/connection/zserverconnection.h"
#include "core/server/ztcpserver.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/serverclient.h"
#include "tests/support/testutil.h"

#include <QEventLoop>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace {

constexpr int SweepPoints = 1000;

/// Clients that log in and count the lines of the sweeps they get, on a thread of their own.
class Audience : public QThread
{
public:
    Audience(quint16 port, QList<QByteArray> users)
        : m_port(port)
        , m_users(std::move(users))
    {
        start();
    }
    ~Audience() override
    {
        quit();
        wait();
    }

    std::atomic<int> logins = 0;
    std::atomic<qint64> sweepLines = 0;

protected:
    void run() override
    {
        std::vector<QTcpSocket> sockets(size_t(m_users.size()));
        for (int i = 0; i < m_users.size(); ++i) {
            QTcpSocket &socket = sockets[size_t(i)];
            connect(&socket, &QIODevice::readyRead, &socket, [this, &socket] { count(socket); });
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            socket.write(ServerUser::loginLine(m_users[i]) + '\n');
        }
        exec();
    }

private:
    void count(QTcpSocket &socket)
    {
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine();
            logins += line.startsWith("AUTHENTICATION:16");
            sweepLines += line.startsWith("ZSWEEP");
        }
    }

    const quint16 m_port;
    const QList<QByteArray> m_users;
};

/// From the device's values to the last byte handed to the network. The CPU column is the cost to the server's thread.
void ServerBroadcast(benchmark::State &state)
{
    const int clientCount = int(state.range(0));
    ZTcpServer server;
    auto *device = new ScriptedDevice;
    server.connectDevice(device);
    server.listen(QHostAddress::LocalHost);

    QList<QByteArray> users;
    for (int i = 0; i < clientCount; ++i) {
        users << "user" + QByteArray::number(i);
        server.accessManager()->addUser(users.last(), ServerUser::digest(users.last()), ZTcpProtocols::Readonly);
    }
    Audience audience(server.serverPort(), users);
    if (!eventually([&] { return audience.logins == clientCount; })) {
        state.SkipWithError("the clients could not log in");
        return;
    }

    QRandomGenerator random(1);
    ScriptedDevice::Levels levels(SweepPoints);
    for (double &level : levels)
        level = -100 + random.bounded(10.0);
    const ZSweep sweep = device->sweepOf(levels);
    device->deliver(sweep); // Each sweep finishes the one before.

    // A connection's socket belongs to a part of the connection that is no QObject child of the server. Without the
    // sockets the loop would time how fast the sweeps are queued, and a client would fall behind and skip some.
    QList<QTcpSocket *> sockets;
    for (const ZServerConnection *connection : server.findChildren<ZServerConnection *>()) {
        if (QTcpSocket *socket = connection->socket())
            sockets << socket;
    }
    if (sockets.size() != clientCount) {
        state.SkipWithError("the sockets of the clients could not be found");
        return;
    }
    const auto isSending = [](const QTcpSocket *socket) { return socket->bytesToWrite() > 0; };
    QEventLoop loop;
    for (auto _ : state) {
        device->deliver(sweep);
        while (std::any_of(sockets.begin(), sockets.end(), isSending))
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

    const qint64 expected = state.iterations() * clientCount * server.sweepPackage().count('\n');
    if (!eventually([&] { return audience.sweepLines == expected; }))
        state.SkipWithError("sweeps were lost");
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ServerBroadcast)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
