// Configuration, listening and shutdown.

#include "core/server/ztcpserver.h"
#include "core/server/zserverdebug_p.h"

#include "core/server/ztcpserver_p.h"

#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/server/zserverconfig.h"

#include <QFileInfo>

#include <limits>
#include <utility>

ZTcpServerPrivate::ZTcpServerPrivate(ZTcpServer *server)
    : q(server)
    , logs(server)
    , configuration(std::make_unique<QSettings>(server))
    , connections(server)
    , binding(server, [this] { q->initMarviloxEnvironment(); })
    , recording(server)
{
    connections.readUsers(*configuration);
}

void ZTcpServerPrivate::logUserRefusals()
{
    for (const QString &refusal : connections.users()->refusals())
        logs.eventLog().logError(refusal);
}

ZTcpServer::ZTcpServer(QObject *parent)
    : QTcpServer(parent)
    , d(std::make_unique<ZTcpServerPrivate>(this))
{
}

ZTcpServer::~ZTcpServer()
{
    d->releaseDevice();

    // The connections use the server, so they cannot be left to QObject. Some may have left the list already.
    d->connections.clear();
    qDeleteAll(findChildren<ZServerConnection *>(QString(), Qt::FindDirectChildrenOnly));
}

bool ZTcpServer::loadConfigFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;

    const auto previous =
        std::exchange(d->configuration, std::make_unique<QSettings>(path, QSettings::IniFormat, this));
    ZServerConfig::readAsWritten(*d->configuration);
    for (ZServerConnection *connection : findChildren<ZServerConnection *>(QString(), Qt::FindDirectChildrenOnly))
        connection->setSettings(d->configuration.get());
    d->recording.setSettings(d->configuration.get());
    if (d->configuration->allKeys().isEmpty())
        return false;

    d->connections.readUsers(*d->configuration);
    d->logs.configure(*d->configuration);
    d->logUserRefusals();
    return true;
}

void ZTcpServer::setServerAddress(const QString &address)
{
    const QHostAddress parsed(address);
    const QHostAddress wanted = parsed.isNull() ? QHostAddress(QHostAddress::LocalHost) : parsed;
    d->connections.setAddress(wanted);
}

void ZTcpServer::setServerPort(int port)
{
    const int wanted = port > 0 ? port : DefaultPort;
    d->connections.setPort(wanted);
}

void ZTcpServer::startServer()
{
    d->connections.listenLater();
}

bool ZTcpServer::startListening()
{
    d->connections.cancelListenLater();
    if (isListening())
        return true;

    const QLatin1String prefix("bool ZTcpServer::startListening()");
    const int port = d->connections.port();
    if (port > std::numeric_limits<quint16>::max() || !listen(d->connections.address(), quint16(port))) {
        d->logs.eventLog().logError(prefix + QStringLiteral("Couldn't start server on port %1!").arg(port));
        return false;
    }
    d->logs.eventLog().log(prefix + QStringLiteral("Server started on port %1...").arg(port));
    return true;
}

void ZTcpServer::setMailProgram(const QString &path)
{
    d->logs.setMailProgram(path);
}

void ZTcpServer::shutdown()
{
    // A socket that is waited for also delivers its input, which can be a request to shut down.
    if (std::exchange(d->shuttingDown, true))
        return;

    d->logs.eventLog().log(QStringLiteral("Shutting down Marvilox Networkserver"));
    broadCast(ZTcpProtocols::informationPackage(QStringLiteral("Shutting down Server!")));
    broadCast(ZTcpProtocols::informationPackage(QStringLiteral("You will be disconnected now!")));
    // Clients that have stopped reading hold the shutdown for seconds each, and whoever ends the program may not wait
    // that long, so the file is completed first. A client can start a recording again while it is waited for; the
    // release of the device ends that one.
    d->recording.stop();
    d->connections.closeAll();

    disconnectDevice(nullptr);
    d->connections.cancelListenLater();
    d->binding.cancelSetup();

    const QLatin1String prefix("void ZTcpServer::shutdown()");
    d->logs.eventLog().logError(serverDebugLine(prefix, QStringLiteral("write queued messages to eventlog")));
    d->logs.eventLog().flush();
    d->logs.eventLog().logError(serverDebugLine(prefix, QStringLiteral("close application with signal")));

    close();
    d->shuttingDown = false;
    emit toggleShutdown();
}

ZNetworkServerAccessManager *ZTcpServer::accessManager() const
{
    return d->connections.users();
}

ZLoginThrottle &ZTcpServer::loginThrottle() const
{
    return d->loginThrottle;
}

bool ZTcpServer::reloadUsers()
{
    d->logs.eventLog().log(QStringLiteral("Reloading user database"));
    d->connections.readUsers(*d->configuration);
    d->logUserRefusals();
    return true;
}

ZServerEventLog *ZTcpServer::eventLog() const
{
    return &d->logs.eventLog();
}

#include "moc_ztcpserver.cpp"
