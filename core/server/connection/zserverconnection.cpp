/*
 * Runs the life of one client connection, from the socket descriptor to the deletion of the
 * object. The constructor ties the socket, the login timer and the recorder to the connection,
 * run() opens the socket and starts the timer, and authenticate() sets the level by which later
 * lines are let through. A failed login, one that comes too late, too many lines before it and a
 * socket that does not open all lead to disconnectClient(), which does its work once. The socket's
 * finished signal then has the object delete itself.
 */
#include "core/server/connection/zserverconnection_p.h"
#include "core/server/zserverdebug_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/server/access/zloginthrottle.h"
#include "core/server/access/znetworkauthenticator.h"
#include "core/server/ztcpserver.h"
#include "core/zmarviloxlogging_p.h"

#include <QHostAddress>
#include <QPointer>
#include <QTimer>

ZServerConnectionPrivate::ZServerConnectionPrivate(ZServerConnection *connection, int socketDescriptor)
    : q(connection)
    , socketId(socketDescriptor)
    , link(socketDescriptor)
    , commands(std::make_unique<ZServerCommands>(MarviloxDeviceType::HF))
    , loginTimer(connection)
    , recorder(connection)
{
    loginTimer.setSingleShot(true);
    loginTimer.setInterval(ZServerConnection::LoginTimeoutMs);
    QObject::connect(&loginTimer, &QTimer::timeout, q, [this] { loginTimedOut(); });

    QObject::connect(&link, &ZConnectionSocket::lineReceived, q, &ZServerConnection::commandInterpreter);
    QObject::connect(&link, &ZConnectionSocket::bytesReceived, q, &ZServerConnection::inputData);
    // What the socket drops is not passed over in silence. Before a login nothing is answered.
    QObject::connect(&link, &ZConnectionSocket::bytesDropped, q, [this] {
        if (q->isLoggedIn())
            answer(
                QStringLiteral("Error: a NUL byte ended the line, and what followed it in the same read was dropped"));
    });
    QObject::connect(&link, &ZConnectionSocket::endNeeded, q, &ZServerConnection::disconnectClient);
    QObject::connect(&link, &ZConnectionSocket::errorLogged, q, &ZServerConnection::eventLogError);
    QObject::connect(&link, &ZConnectionSocket::finished, q, [this] {
        emit q->finished();
        q->deleteLater();
    });
    QObject::connect(&recorder, &ZSweepRecorder::error, q, [this] {
        logError(QStringLiteral("Recording of client %1 failed: %2").arg(socketId).arg(recorder.errorString()));
    });
}

ZServerConnection::ZServerConnection(int socketDescriptor, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZServerConnectionPrivate>(this, socketDescriptor))
{
}

ZServerConnection::~ZServerConnection()
{
    d->link.close();
}

void ZServerConnection::setServer(ZTcpServer *server)
{
    d->server = server;
}

void ZServerConnection::setSettings(QSettings *settings)
{
    d->settings = settings;
}

void ZServerConnection::setDevice(ZMarviloxDevice *device)
{
    // A file is passed on to the client only if its number is in requestedFiles. Numbers asked of
    // the old device are forgotten, or a file of the same number read from the new one would pass
    // for the answer.
    if (device != d->device)
        d->requestedFiles.clear();
    d->device = device;
    if (device)
        d->commands = std::make_unique<ZServerCommands>(ZServerCommands::tableType(*device));
    d->followDevice();
}

void ZServerConnection::setProcessor(ZSweepProcessor *processor)
{
    // The same processor set again must not cut off a running recording. Null is not caught here,
    // so it goes through the steps below each time.
    if (processor && processor == d->processor)
        return;
    d->closeRecording();
    d->processor = processor;
    d->followProcessor();
}

void ZServerConnection::run()
{
    d->log(serverDebugLine(QStringLiteral("Starting thread for client with socket id: %1").arg(d->socketId)));
    if (!d->link.open()) {
        emit error(d->link.socket()->error());
        disconnectClient();
        return;
    }
    d->followProcessor();
    // The time to log in counts from here and not from the construction: 30,000 ms, in which a
    // wait set by the login throttle is included.
    d->loginTimer.start();
    d->log(QStringLiteral("Client Connected from: %1 Socket ID: %2 Port: %3")
               .arg(d->link.socket()->peerAddress().toString(), QString::number(d->socketId),
                    QString::number(d->link.socket()->peerPort())));
}

int ZServerConnection::socketId() const
{
    return d->socketId;
}

QTcpSocket *ZServerConnection::socket() const
{
    return d->link.socket();
}

ZTcpProtocols::AuthenticationState ZServerConnection::level() const
{
    return d->level;
}

bool ZServerConnection::isLoggedIn() const
{
    // Relies on NoAuthentication being the lowest level; mayUse() compares levels by rank in the
    // same way.
    return d->level > ZTcpProtocols::NoAuthentication;
}

const ZNetworkServerUser &ZServerConnection::user() const
{
    return d->user;
}

bool ZServerConnection::hasEnded() const
{
    return d->link.hasEnded();
}

std::optional<int> ZServerConnection::loginWait() const
{
    // Gives the whole span and not what is left of it: 30,000 also when 29 s have passed.
    return d->loginTimer.isActive() ? std::optional(d->loginTimer.interval()) : std::nullopt;
}

bool ZServerConnection::reachLoginDeadline()
{
    if (!d->loginTimer.isActive())
        return false;
    d->loginTimer.stop();
    d->loginTimedOut();
    return true;
}

int ZServerConnection::connectedDevices() const
{
    return d->device ? 1 : 0;
}

int ZServerConnection::indexOfSingleDevice() const
{
    return d->device ? ZTcpProtocols::deviceNumber(*d->device) : -1;
}

/// An address that has failed to log in waits before its next login is answered, the longer the more often it failed.
void ZServerConnection::authenticateClient(const QString &data)
{
    const int delay = d->server->loginThrottle().delayMs(d->peerText());
    if (delay <= 0) {
        d->authenticate(data);
        return;
    }
    const QPointer<ZServerConnection> self = this;
    QTimer::singleShot(delay, this, [self, data] {
        // The connection can end during the wait and still exist until its deletion. A login let
        // through then would have no logout, as disconnectClient() does nothing the second time.
        if (self && !self->d->link.hasEnded())
            self->d->authenticate(data);
    });
}

void ZServerConnectionPrivate::authenticate(const QString &data)
{
    const QLatin1String signature("void ZServerThread::authenticateClient(QString)");

    // A client may log in again on the same connection. The earlier user is logged out before the
    // record is emptied, since logOut() goes by the name in it; after a failed login the empty
    // name keeps disconnectClient() from logging anyone out.
    logOut();
    user = {};

    ZNetworkAuthenticator authenticator;
    authenticator.setAccessManager(server->accessManager());
    level = authenticator.authenticate(data, settings);

    QStringList reply = {QLatin1String(ZTcpPackage::Authentication), QString::number(level)};
    if (q->isLoggedIn()) {
        loginTimer.stop();
        user = *authenticator.user();
        server->loginThrottle().succeeded(peerText());
        log(QStringLiteral("Authentication for '%1' successful").arg(user.name));
    } else {
        reply << QString::number(authenticator.lastError());
        server->loginThrottle().failed(peerText());
        // The name that was tried and who tried it, never what was given as the password.
        logError(QStringLiteral("Login failed for \"%1\" from %2: %3")
                     .arg(ZCommandLine::loggableName(data), peerText(),
                          ZTcpProtocols::authErrorString(authenticator.lastError())));
        logError(serverDebugLine(signature, QLatin1String("Not authenticated: ")
                                                + ZTcpProtocols::authErrorString(authenticator.lastError())));
    }
    q->write(reply.join(QLatin1Char(ZTcpPackage::FieldSeparator)) + QLatin1Char(ZTcpPackage::LineEnd));

    // Comes after the reply, so that the error number is written first. One failed login ends the
    // connection; the next needs a new one, and its wait goes by the address.
    if (!q->isLoggedIn())
        q->disconnectClient();
    logError(serverDebugLine(signature, QStringLiteral("Authstate: %1").arg(level)));
}

QString ZServerConnectionPrivate::peerText() const
{
    return ZTcpProtocols::addressText(link.socket() ? link.socket()->peerAddress() : QHostAddress());
}

void ZServerConnectionPrivate::refuseLine()
{
    const QLatin1String denial("No authentication package received, access denied for client!");
    qCDebug(lcServer) << "void ZServerThread::commandInterpreter(QString)" << denial.data();
    logError(denial);
    if (++refusedLines < ZServerConnection::MaxLinesBeforeLogin)
        return;
    logError(QStringLiteral("Client %1 has sent %2 lines without logging in, and is disconnected")
                 .arg(socketId)
                 .arg(refusedLines));
    q->disconnectClient();
}

void ZServerConnectionPrivate::loginTimedOut()
{
    if (q->isLoggedIn())
        return;
    logError(QStringLiteral("Client %1 has not logged in within %2 s, and is disconnected")
                 .arg(socketId)
                 .arg(ZServerConnection::LoginTimeoutMs / 1000));
    q->disconnectClient();
}

void ZServerConnectionPrivate::logOut()
{
    // An empty name means that nobody is logged in. The record and the level stay as they are, so
    // the caller has to reset them where the connection goes on.
    if (!user.name.isEmpty())
        server->accessManager()->logoutUser(&user);
}

void ZServerConnection::disconnectClient()
{
    // True for the first call alone. A slot of inputData() below may call this method again, and
    // would otherwise repeat the notice and the logout.
    if (!d->link.end())
        return;

    d->log(QStringLiteral("Client %1 Disconnect").arg(d->socketId));
    d->loginTimer.stop();
    d->processorConnections.clear();
    d->deviceConnections.clear();

    const QString endNotice = QStringLiteral("%1 Client Disconnect").arg(d->socketId);
    emit inputData(endNotice);
    d->log(QLatin1String("void ZServerThread::disconnectClient()") + endNotice);

    d->logOut();
    d->closeRecording();

    // While a line of this client is being served, finished() has to wait, because the callers on
    // the stack still use the object.
    d->link.finishUnlessInTurn();
}

void ZServerConnection::write(const QString &data)
{
    d->send(data.toLatin1());
}

void ZServerConnectionPrivate::answer(const QString &text, const QString &tag)
{
    q->write(ZTcpProtocols::informationPackage(text, tag));
}

#include "moc_zserverconnection.cpp"
