// The client list, and what the server itself writes to its clients.

#include "core/server/access/znetworkserveruser.h"
#include "core/server/zserverdebug_p.h"
#include "core/server/ztcpserver_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QDebug>

namespace {

// Describes one client for the list that clientsList() sends, with its fields separated by "|".
QString clientEntry(const ZServerConnection &client, const QTcpSocket &asker)
{
    const QTcpSocket &socket = *client.socket();
    const ZNetworkServerUser &user = client.user();
    // All six texts go in with a single arg() call, so a "%1" within a user's name or comment
    // stays as it is; chained calls would replace it.
    QString entry = QStringLiteral("client:%1|port:%2|id:%3|User:%4|plevel:%5|comment:%6 ")
                        .arg(ZTcpProtocols::addressText(socket.peerAddress()), QString::number(socket.peerPort()),
                             QString::number(client.socketId()), user.name, ZTcpProtocols::authStateString(user.role),
                             user.comment);
    if (client.socketId() == asker.socketDescriptor())
        entry += QLatin1String(" (your client)");
    return entry;
}

} // namespace

// Reaches logged-in clients only. The text is logged once per recipient: three times for three of
// them, and not at all when nobody is logged in.
void ZTcpServerPrivate::announce(const QString &tag, const QString &text)
{
    const QString package = ZTcpProtocols::informationPackage(text, tag);
    for (ZServerConnection *client : connections.clients()) {
        if (!client->isLoggedIn())
            continue;
        logs.eventLog().log(text);
        client->write(package);
    }
}

void ZTcpServer::incomingConnection(qintptr socketDescriptor)
{
    d->logs.eventLog().logLimited(
        QStringLiteral("virtual void ZTcpServer::incomingConnection(qintptr)Connecting Client..."));

    // A child of the server, which is how loadConfigFile() and the destructor find connections
    // that have already left the client list.
    auto *client = new ZServerConnection(int(socketDescriptor), this);
    client->setServer(this);
    client->setSettings(d->configuration.get());
    // Device and processor are both null while no device is served.
    client->setDevice(device());
    client->setProcessor(processor());

    // Deferred to the event loop, because the connection is still emitting this signal when the
    // slot is called.
    connect(client, &ZServerConnection::finished, client, &QObject::deleteLater);
    connect(client, &ZServerConnection::error, this, &ZTcpServer::clientError);
    connect(client, &ZServerConnection::inputData, this, &ZTcpServer::inputData);
    connect(client, &ZServerConnection::reconnectMarvilox, this, &ZTcpServer::reconnectMarvilox);
    // The login is looked up for each text, so the same connection is held to the limited rate
    // before its client logs in and is free of it afterwards.
    connect(client, &ZServerConnection::eventLogDefault, &d->logs.eventLog(),
            [this, client](const QString &text) { d->logs.logAbout(*client, text); });
    connect(client, &ZServerConnection::eventLogError, &d->logs.eventLog(),
            [this, client](const QString &text) { d->logs.logErrorAbout(*client, text); });

    // Started first, so that a receiver of the signal finds a socket in every listed connection.
    d->connections.add(client);
    client->run();
    emit clientConnected();
}

void ZTcpServer::clientError(QTcpSocket::SocketError socketerror)
{
    d->logs.eventLog().logError(
        QStringLiteral("void ZTcpServer::clientError(QTcpSocket::SocketError)Client Socket Error: %1")
            .arg(int(socketerror)));
}

// Takes a connection off the list once it has ended, and ignores other input. It relies on
// sender(), so it works only when called through the signal; a direct call finds no client and
// does nothing.
void ZTcpServer::inputData(const QString & /*data*/)
{
    // A client can send the very text of the end notice, so the text proves nothing.
    auto *client = qobject_cast<ZServerConnection *>(sender());
    const int index = client && client->hasEnded() ? d->connections.indexOf(client) : -1;
    if (index < 0)
        return;

    d->logs.eventLog().logError(serverDebugLine(QStringLiteral("void ZTcpServer::inputData(QString)"),
                                                QStringLiteral("found client to disconnect at index: %1").arg(index)));
    // Cuts only the signals that go to the server. Those to the event log and to the connection's
    // own deleteLater() have other receivers and stay, so it can still log and delete itself.
    client->disconnect(this);
    d->connections.removeAt(index);
}

void ZTcpServer::broadCast(const QString &cmd)
{
    const QLatin1Char lineEnd(ZTcpPackage::LineEnd);
    // The line end is added only where it is missing, so a finished package is not followed by an
    // empty line.
    const QString text = cmd.endsWith(lineEnd) ? cmd : cmd + lineEnd;
    for (ZServerConnection *client : d->connections.clients()) {
        if (client->isLoggedIn() && client->socket()->isWritable())
            client->write(text);
    }
}

void ZTcpServer::clientsList(QTcpSocket *socket)
{
    QStringList entries;
    // Lists clients that have not logged in as well, unlike announce() and broadCast().
    for (const ZServerConnection *client : d->connections.clients())
        entries.append(clientEntry(*client, *socket));
    socket->write(
        ZTcpProtocols::informationPackage(entries.join(QLatin1Char(';')), QStringLiteral("SERVER:CLIENTS")).toLatin1());
}

void ZTcpServer::configurationList(QTcpSocket *socket)
{
    // "SERVER:CON" is the tag that clients expect.
    const QString text = QStringLiteral("Using port: %1").arg(d->connections.port());
    // The port is the one that was set; serverPort() would give 0 while the server is not
    // listening.
    socket->write(ZTcpProtocols::informationPackage(text, QStringLiteral("SERVER:CON")).toLatin1());
}

void ZTcpServer::commandList(QTcpSocket *socket)
{
    // Without a command table the package still goes out, with an empty text, so the client gets
    // an answer.
    QString text = d->binding.commands() ? d->binding.commands()->commandListFormatted() : QString();
    // Puts the whole list on one line: each line feed becomes an HTML line break and each tab a
    // blank.
    text.replace(QLatin1Char('\n'), QLatin1String("<br>")).replace(QLatin1Char('\t'), QLatin1Char(' '));

    const QString package = ZTcpProtocols::informationPackage(text, QStringLiteral("SERVER:COMMANDS"));
    qCDebug(lcServer) << "void ZTcpServer::commandList(QTcpSocket *) Send package to client: " << package;
    socket->write(package.toLatin1());
}
