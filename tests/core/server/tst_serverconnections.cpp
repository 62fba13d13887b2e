/*
 * Runs ZServerConnections against loopback sockets, first as the keeper of a server's port and
 * address, then as the list of its clients. In the first test a change stops a listening server at
 * once and listening resumes later, so immediate checks alternate with eventually(). In the
 * second, Acceptor collects socket descriptors, Reader threads drain the far ends, and closeAll()
 * must have sent the backlog of the clients still listed by the time it returns. The readers need
 * their own threads because closeAll() occupies the test's thread.
 */
#include "core/server/connection/zserverconnection.h"
#include "core/server/zserverconnections_p.h"
#include "core/server/ztcpserver.h"
#include "tests/support/serverclient.h"
#include "tests/support/testutil.h"

#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <thread>
#include <vector>

namespace {

constexpr int ReadTimeoutMs = 10'000;

// Tells whether a delayed listen is pending. The search stops at direct children, so timers deeper
// in the server's object tree do not count.
bool aDirectTimerRuns(const ZTcpServer &server)
{
    const QList<QTimer *> timers = server.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); });
}

TEST(ServerConnections, ListensAnewAfterAChangeOnlyIfTheServerListened)
{
    // The server listens where its own configuration says: on loopback.
    ZTcpServer server;
    server.setServerAddress("127.0.0.1");
    // Another process can take the port between freePort() and startListening(), so up to five
    // ports are tried.
    for (int attempt = 0; attempt < 5 && !server.isListening(); ++attempt) {
        server.setServerPort(freePort());
        server.startListening();
    }
    ASSERT_TRUE(server.isListening());

    ZServerConnections connections(&server);
    EXPECT_EQ(connections.port(), ZTcpServer::DefaultPort);
    EXPECT_EQ(connections.address(), QHostAddress(QHostAddress::Any));

    // Setting the value already held returns false, and neither interrupts listening nor starts a
    // timer.
    EXPECT_FALSE(connections.setPort(ZTcpServer::DefaultPort));
    EXPECT_FALSE(connections.setAddress(QHostAddress::Any));
    EXPECT_TRUE(server.isListening());
    EXPECT_FALSE(aDirectTimerRuns(server));

    EXPECT_TRUE(connections.setPort(4000));
    EXPECT_EQ(connections.port(), 4000);
    EXPECT_FALSE(server.isListening());
    ASSERT_TRUE(eventually([&] { return server.isListening(); }));

    EXPECT_TRUE(connections.setAddress(QHostAddress::LocalHost));
    EXPECT_EQ(connections.address(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_FALSE(server.isListening());
    // Cancelling leaves the server stopped, which is the state the next block starts from.
    connections.cancelListenLater();
    EXPECT_FALSE(aDirectTimerRuns(server));

    // A server that does not listen is left so.
    EXPECT_TRUE(connections.setPort(4001));
    EXPECT_TRUE(connections.setAddress(QHostAddress::LocalHostIPv6));
    EXPECT_FALSE(aDirectTimerRuns(server));
    EXPECT_FALSE(server.isListening());

    connections.listenLater();
    ASSERT_TRUE(eventually([&] { return server.isListening(); }));
}

/// Takes the connections from the network as the server does, and leaves them to the test.
class Acceptor : public QTcpServer
{
public:
    QList<qintptr> descriptors;

protected:
    void incomingConnection(qintptr descriptor) override { descriptors.append(descriptor); }
};

/// A client on a thread of its own, which reads everything until the server ends the connection, so that the server
/// can send it more than the network holds while the test's thread waits.
class Reader
{
public:
    explicit Reader(quint16 port)
        : m_thread([this, port] { read(port); })
    {
    }
    ~Reader() { join(); }

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    /// Valid after join().
    qint64 received() const { return m_received; }
    /// False when the reader gave up waiting.
    bool endedByTheServer() const { return m_endedByTheServer; }

private:
    Q_DISABLE_COPY_MOVE(Reader)

    void read(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(ReadTimeoutMs))
            return;
        // waitForReadyRead() returns false both on a timeout and on a disconnect. The socket's
        // state after the loop tells the two apart.
        while (socket.waitForReadyRead(ReadTimeoutMs))
            m_received += socket.readAll().size();
        m_received += socket.readAll().size();
        m_endedByTheServer = socket.state() == QAbstractSocket::UnconnectedState;
    }

    std::atomic<qint64> m_received{0};
    std::atomic<bool> m_endedByTheServer{false};
    // Declared last because members are initialised in this order: the thread starts in the
    // constructor and writes to both atomics, which must exist by then.
    std::thread m_thread;
};

TEST(ServerConnections, SendsEachListedConnectionWhatItHasLeftAndEndsIt)
{
    // More than the network holds between the two ends.
    constexpr int Backlog = 8 * 1024 * 1024;
    constexpr int Count = 3;

    std::list<Reader> readers;
    Acceptor acceptor;
    ASSERT_TRUE(acceptor.listen(QHostAddress::LocalHost));
    ZTcpServer server;
    QSettings settings(writeServerFiles(), QSettings::IniFormat);
    ZServerConnections connections(&server);

    QList<QPointer<ZServerConnection>> clients;
    for (int i = 0; i < Count; ++i) {
        readers.emplace_back(acceptor.serverPort());
        ASSERT_TRUE(eventually([&] { return acceptor.descriptors.size() == i + 1; }));
        auto *client = new ZServerConnection(int(acceptor.descriptors.last()), &server);
        client->setServer(&server);
        client->setSettings(&settings);
        client->run();
        connections.add(client);
        clients.append(client);
    }
    EXPECT_EQ(connections.indexOf(clients[2]), 2);

    // The second ends while the first is sent its rest, and leaves the list.
    ZServerConnection *const leaving = clients[1];
    // Runs inside closeAll(), so the list shrinks while it is being worked through. The signal can
    // come more than once, hence the look-up before the removal.
    QObject::connect(clients[0]->socket(), &QAbstractSocket::stateChanged, &server, [&] {
        if (connections.indexOf(leaving) >= 0)
            connections.removeAt(connections.indexOf(leaving));
    });
    // Guarded pointers taken beforehand, so the sockets can be examined after closeAll() without
    // going through their clients.
    const QList<QPointer<QTcpSocket>> sockets = {clients[0]->socket(), clients[1]->socket(), clients[2]->socket()};
    for (ZServerConnection *client : clients)
        client->write(QString(Backlog, QLatin1Char('x')));

    connections.closeAll();
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(sockets[i]);
        EXPECT_EQ(sockets[i]->bytesToWrite(), 0);
        EXPECT_EQ(sockets[i]->state(), QAbstractSocket::UnconnectedState);
    }
    ASSERT_TRUE(sockets[1]);
    // A client taken off the list is not closed with the others: it stays connected with bytes
    // unsent.
    EXPECT_EQ(sockets[1]->state(), QAbstractSocket::ConnectedState);
    EXPECT_GT(sockets[1]->bytesToWrite(), 0);
    EXPECT_THAT(connections.clients(), testing::ElementsAre(clients[0].data(), clients[2].data()));

    // Ends the second connection, so that its reader stops without running into its timeout.
    delete leaving;
    std::vector<qint64> received;
    for (Reader &reader : readers) {
        reader.join();
        // The value -1 marks a reader that gave up waiting, which keeps it distinct from one that
        // was closed after receiving nothing.
        received.push_back(reader.endedByTheServer() ? reader.received() : -1);
    }
    EXPECT_EQ(received[0], Backlog);
    EXPECT_EQ(received[2], Backlog);
    EXPECT_GE(received[1], 0);
}

} // namespace
