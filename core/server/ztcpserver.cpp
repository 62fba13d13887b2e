// Configuration, listening and shutdown.

#include "core/server/ztcpserver.h"

#include "core/server/zserverconfig.h"
#include "core/server/ztcpserver_p.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QNetworkInterface>

#include <limits>
#include <utility>

namespace {

constexpr int ListenDelayMs = 1000;
constexpr int SetupDelayMs = 400;
constexpr int DrainTimeoutMs = 5000;

/// The last address of this host that is not tied to one link.
QString findOwnAddress()
{
    QString found;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.scopeId().isEmpty())
            found = address.toString();
    }
    return found;
}

/// Empty when the folder or the name is absent or switched off with a dash.
QString logPath(const QSettings &configuration, ZServerConfig::FileKeys keys)
{
    const QString off = QStringLiteral("-");
    const QString path = ZServerConfig::filePath(configuration, keys, off);
    return path.startsWith(off) || path.endsWith(off) ? QString() : path;
}

/// 0 when the key is absent, -1 when its value is no whole number above 0.
qint64 rotationSize(const QSettings &configuration)
{
    const QString text = ZServerConfig::text(configuration, ZServerConfig::LogRotationSize);
    if (text.isEmpty())
        return 0;
    bool valid = false;
    const qint64 bytes = text.trimmed().toLongLong(&valid);
    return valid && bytes > 0 ? bytes : -1;
}

void drainAndDisconnect(QTcpSocket &socket)
{
    const QDeadlineTimer deadline(DrainTimeoutMs);
    socket.flush();
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
    socket.disconnectFromHost();
}

} // namespace

ZTcpServerPrivate::ZTcpServerPrivate(ZTcpServer *server)
    : q(server)
    , eventLog(QString(), QString(), server)
    , configuration(std::make_unique<QSettings>(server))
    , ownAddress(findOwnAddress())
    , listenTimer(server)
    , environmentTimer(server)
    , recordingController(std::make_unique<ZRecordingController>(server))
{
    eventLog.start();
    readUsers();

    listenTimer.setSingleShot(true);
    listenTimer.setInterval(ListenDelayMs);
    QObject::connect(&listenTimer, &QTimer::timeout, q, &ZTcpServer::startListening);

    environmentTimer.setSingleShot(true);
    environmentTimer.setInterval(SetupDelayMs);
    QObject::connect(&environmentTimer, &QTimer::timeout, q, &ZTcpServer::initMarviloxEnvironment);
}

void ZTcpServerPrivate::listenAgain()
{
    if (!q->isListening())
        return;
    q->close();
    listenTimer.start();
}

void ZTcpServerPrivate::readUsers()
{
    accessManager = std::make_unique<ZNetworkServerAccessManager>(configuration.get(), q);
}

void ZTcpServerPrivate::closeClients()
{
    // A connection that ends leaves the list at once.
    const QList<ZServerThread *> listed = clients;
    for (ZServerThread *client : listed) {
        if (clients.contains(client) && client->socket())
            drainAndDisconnect(*client->socket());
    }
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
    d->clients.clear();
    qDeleteAll(findChildren<ZServerThread *>(QString(), Qt::FindDirectChildrenOnly));
}

bool ZTcpServer::loadConfigFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;

    const auto previous =
        std::exchange(d->configuration, std::make_unique<QSettings>(path, QSettings::IniFormat, this));
    for (ZServerThread *connection : findChildren<ZServerThread *>(QString(), Qt::FindDirectChildrenOnly))
        connection->setSettings(d->configuration.get());
    d->recordingController->setSettings(d->configuration.get());
    if (d->configuration->allKeys().isEmpty())
        return false;

    d->readUsers();
    const qint64 rotation = rotationSize(*d->configuration);
    d->eventLog.setRotationSize(rotation);
    d->eventLog.setLogFiles(logPath(*d->configuration, ZServerConfig::DefaultLogFile),
                            logPath(*d->configuration, ZServerConfig::ErrorLogFile));
    if (rotation < 0) {
        d->eventLog.logError(QStringLiteral("%1 is not a number of bytes above 0; the logs are begun anew at %2 bytes")
                                 .arg(QLatin1String(ZServerConfig::LogRotationSize))
                                 .arg(d->eventLog.rotationSize()));
    }
    return true;
}

void ZTcpServer::setServerAddress(const QString &address)
{
    const QHostAddress parsed(address);
    const QHostAddress wanted = parsed.isNull() ? QHostAddress(QHostAddress::LocalHost) : parsed;
    if (std::exchange(d->listenAddress, wanted) != wanted)
        d->listenAgain();
}

void ZTcpServer::setServerPort(int port)
{
    const int wanted = port > 0 ? port : DefaultPort;
    if (std::exchange(d->port, wanted) != wanted)
        d->listenAgain();
}

void ZTcpServer::startServer()
{
    d->listenTimer.start();
}

bool ZTcpServer::startListening()
{
    d->listenTimer.stop();
    if (isListening())
        return true;

    const QLatin1String prefix("bool ZTcpServer::startListening()");
    if (d->port > std::numeric_limits<quint16>::max() || !listen(d->listenAddress, quint16(d->port))) {
        d->eventLog.logError(prefix + QStringLiteral("Couldn't start server on port %1!").arg(d->port));
        return false;
    }
    d->eventLog.log(prefix + QStringLiteral("Server started on port %1...").arg(d->port));
    return true;
}

void ZTcpServer::setMailProgram(const QString &path)
{
    d->mailProgram = path;
}

void ZTcpServer::shutdown()
{
    // A socket that is waited for also delivers its input, which can be a request to shut down.
    if (std::exchange(d->shuttingDown, true))
        return;

    d->eventLog.log(QStringLiteral("Shutting down Marvilox Networkserver"));
    broadCast(ZTcpProtocols::informationPackage(QStringLiteral("Shutting down Server!")));
    broadCast(ZTcpProtocols::informationPackage(QStringLiteral("You will be disconnected now!")));
    // Clients that have stopped reading hold the shutdown for seconds each, and whoever ends the program may not wait
    // that long, so the file is completed first. A client can start a recording again while it is waited for; the
    // release of the device ends that one.
    d->recordingController->stopRecording();
    d->closeClients();

    disconnectDevice(nullptr);
    d->listenTimer.stop();
    d->environmentTimer.stop();

    const QLatin1String prefix("void ZTcpServer::shutdown()");
    d->eventLog.logError(prefix + QStringLiteral("#DEBUG# write queued messages to eventlog"));
    d->eventLog.hasMessages();
    d->eventLog.logError(prefix + QStringLiteral("#DEBUG# close application with signal"));

    close();
    d->shuttingDown = false;
    emit toggleShutdown();
}

ZNetworkServerAccessManager *ZTcpServer::accessManager() const
{
    return d->accessManager.get();
}

bool ZTcpServer::reloadUsers()
{
    d->eventLog.log(QStringLiteral("Reloading user database"));
    d->readUsers();
    return true;
}

ZServerEventLog *ZTcpServer::eventLog() const
{
    return &d->eventLog;
}

#include "moc_ztcpserver.cpp"
