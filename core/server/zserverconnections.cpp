/*
 * Keeps what a ZTcpServer listens on, the users it knows and the connections it has. A new address
 * or port is stored at once; if the server is listening, it is closed, and a single-shot timer
 * calls startListening() a second later. The list holds plain pointers and owns none of them, so
 * removing entries deletes no connection.
 */
#include "core/server/zserverconnections_p.h"

#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/server/connection/zserverconnection.h"
#include "core/server/ztcpserver.h"

#include <QDeadlineTimer>
#include <QSettings>

#include <utility>

namespace {

constexpr int ListenDelayMs = 1000;
constexpr int DrainTimeoutMs = 5000;

void drainAndDisconnect(QTcpSocket &socket)
{
    const QDeadlineTimer deadline(DrainTimeoutMs);
    socket.flush();
    // One wait can end with only a part of the data written, hence the loop. A single deadline
    // bounds all passes together, so a slow client costs about 5 seconds, not 5 seconds a pass.
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
    socket.disconnectFromHost();
}

} // namespace

// The timer is a member here and also a child of the server, so this object must be destroyed
// before the server deletes its children.
ZServerConnections::ZServerConnections(ZTcpServer *server)
    : m_server(server)
    , m_port(ZTcpServer::DefaultPort)
    , m_listenTimer(server)
{
    m_listenTimer.setSingleShot(true);
    m_listenTimer.setInterval(ListenDelayMs);
    QObject::connect(&m_listenTimer, &QTimer::timeout, server, &ZTcpServer::startListening);
}

ZServerConnections::~ZServerConnections() = default;

void ZServerConnections::readUsers(const QSettings &configuration)
{
    m_users = std::make_unique<ZNetworkServerAccessManager>(&configuration, m_server);
}

bool ZServerConnections::setAddress(const QHostAddress &address)
{
    if (std::exchange(m_address, address) == address)
        return false;
    listenAgain();
    return true;
}

bool ZServerConnections::setPort(int port)
{
    if (std::exchange(m_port, port) == port)
        return false;
    listenAgain();
    return true;
}

void ZServerConnections::listenLater()
{
    m_listenTimer.start();
}

void ZServerConnections::cancelListenLater()
{
    m_listenTimer.stop();
}

void ZServerConnections::listenAgain()
{
    // A second change made while the server is closed ends here and leaves the running timer
    // alone, so both share one restart.
    if (!m_server->isListening())
        return;
    m_server->close();
    m_listenTimer.start();
}

void ZServerConnections::add(ZServerConnection *client)
{
    m_clients.append(client);
}

int ZServerConnections::indexOf(ZServerConnection *client) const
{
    return m_clients.indexOf(client);
}

void ZServerConnections::removeAt(int index)
{
    m_clients.removeAt(index);
}

void ZServerConnections::clear()
{
    m_clients.clear();
}

void ZServerConnections::bind(ZMarviloxDevice *device, ZSweepProcessor *processor) const
{
    for (ZServerConnection *client : m_clients) {
        client->setDevice(device);
        client->setProcessor(processor);
    }
}

void ZServerConnections::closeAll()
{
    // A connection that ends leaves the list at once.
    const QList<ZServerConnection *> listed = m_clients;
    for (ZServerConnection *client : listed) {
        // The list is asked before the pointer is used, since ending an earlier connection may
        // have removed this one.
        if (m_clients.contains(client) && client->socket())
            drainAndDisconnect(*client->socket());
    }
}
