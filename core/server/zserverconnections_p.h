#pragma once

#include "core/zmarviloxglobal.h"

#include <QHostAddress>
#include <QList>
#include <QTimer>

#include <memory>

class QSettings;
class QTcpSocket;
class ZMarviloxDevice;
class ZNetworkServerAccessManager;
class ZServerConnection;
class ZSweepProcessor;
class ZTcpServer;

/// The address the server listens on, the users its clients log in as, and the connections in the order in which they
/// came.
class ZMARVILOX_EXPORT ZServerConnections
{
public:
    /// Listens on every address of the default port, once the server's listening is started.
    explicit ZServerConnections(ZTcpServer *server);
    ~ZServerConnections();

    /// False when the address or the port was already the one asked for. Otherwise the server listens anew, if it
    /// listened.
    bool setAddress(const QHostAddress &address);
    bool setPort(int port);
    QHostAddress address() const { return m_address; }
    int port() const { return m_port; }
    /// Lets the server start listening after a delay, so that a program can finish its setup first.
    void listenLater();
    void cancelListenLater();

    /// Replaces the users by those of the users file that \a configuration names.
    void readUsers(const QSettings &configuration);
    /// Null until readUsers(), which replaces it.
    ZNetworkServerAccessManager *users() const { return m_users.get(); }

    /// Listed connections have a socket.
    const QList<ZServerConnection *> &clients() const { return m_clients; }
    void add(ZServerConnection *client);
    /// -1 when the connection is not listed.
    int indexOf(ZServerConnection *client) const;
    void removeAt(int index);
    /// Forgets every connection without ending it.
    void clear();

    /// Gives every connection the device and its processor; both may be null.
    void bind(ZMarviloxDevice *device, ZSweepProcessor *processor) const;
    /// Sends what each connection still has to send, waiting a bounded time for each, and ends it.
    void closeAll();

private:
    void listenAgain();

    ZTcpServer *const m_server;
    std::unique_ptr<ZNetworkServerAccessManager> m_users;
    int m_port;
    QHostAddress m_address = QHostAddress::Any;
    QTimer m_listenTimer;
    QList<ZServerConnection *> m_clients;
};
