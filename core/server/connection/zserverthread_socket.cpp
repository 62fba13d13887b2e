// The bytes that a connection reads and writes, and the limits that keep one client from burdening the others.

#include "core/server/connection/zserverthread_p.h"

namespace {

/// Some clients omit the line feed. After this long, what they have sent counts as a line.
constexpr int SilenceMs = 500;

/// Broadcasts go on even when sweeps are skipped, so there has to be a last limit.
constexpr qint64 FatalBacklogBytes = 2 * ZServerThread::MaxBacklogBytes;

} // namespace

bool ZServerThreadPrivate::openSocket()
{
    socket = new QTcpSocket(q);
    if (!socket->setSocketDescriptor(socketId))
        return false;
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // While its commands wait, TCP then holds the client back.
    socket->setReadBufferSize(ZServerThread::MaxLineBytes);

    QObject::connect(socket, &QTcpSocket::readyRead, q, &ZServerThread::readyRead);
    QObject::connect(socket, &QTcpSocket::disconnected, q, [this] { socketDisconnected(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, q, [this] { resumeIfRelieved(); });
    return true;
}

void ZServerThreadPrivate::closeSocket()
{
    if (!socket)
        return;
    socket->disconnect(q);
    socket->close();
    // The socket is still emitting the signal that brought the command; serveInput() disposes of it.
    if (isInTurn(state))
        socket->setParent(nullptr);
}

bool ZServerThreadPrivate::isCongested() const
{
    return socket->bytesToWrite() > ZServerThread::MaxBacklogBytes;
}

void ZServerThread::write(const QString &data)
{
    d->send(data.toLatin1());
}

void ZServerThreadPrivate::answer(const QString &text, const QString &tag)
{
    q->write(ZTcpProtocols::informationPackage(text, tag));
}

void ZServerThreadPrivate::send(const QByteArray &bytes)
{
    if (isOverflowed(state))
        return;

    if (!socket || !socket->isWritable() || socket->state() == QAbstractSocket::UnconnectedState) {
        logError(QLatin1String("Error socket not open or not writable for data: ")
                 + ZCommandLine::withoutPassword(QString::fromLatin1(bytes)));
    } else if (socket->bytesToWrite() > FatalBacklogBytes) {
        advance(ZConnectionEvent::Overflowed);
        logError(QStringLiteral("Client %1 does not read its data").arg(socketId));
        QMetaObject::invokeMethod(q, &ZServerThread::disconnectClient, Qt::QueuedConnection);
    } else {
        socket->write(bytes);
    }
}

void ZServerThread::readyRead()
{
    d->serveInput();
}

/// Moves what the socket holds to the framer. False when there was nothing.
bool ZServerThreadPrivate::receive()
{
    if (socket->bytesAvailable() == 0)
        return false;
    const QByteArray bytes = socket->readAll();
    framer.append(bytes);
    emit q->inputData(QString::fromUtf8(bytes)); // The conversion, too, ends at a NUL.
    return true;
}

std::optional<QString> ZServerThreadPrivate::nextLine()
{
    if (isCongested())
        return std::nullopt;
    while (!isEnded(state)) {
        if (std::optional<QString> line = framer.takeLine())
            return line;

        if (framer.isOverlong()) {
            logError(QStringLiteral("Client %1 has sent an overlong line").arg(socketId));
            q->disconnectClient();
        } else if (!receive()) {
            if (!isDraining(state) || framer.isEmpty())
                break;
            framer.endLine();
        }
    }
    return std::nullopt;
}

/// Carries out the client's commands one after the other, those included that arrive while one runs the event loop.
void ZServerThreadPrivate::serveInput()
{
    if (isInTurn(state) || isEnded(state))
        return;
    advance(ZConnectionEvent::TurnBegan);
    silenceTimer.stop();
    nextTurn.stop();

    const QPointer<ZServerThread> alive = q;
    QTcpSocket *const emitter = socket;
    int served = 0;
    bool heldBack = false;
    for (; served < ZServerThread::LinesPerTurn; ++served) {
        const std::optional<QString> line = nextLine();
        if (!line) {
            heldBack = isCongested();
            break;
        }
        q->commandInterpreter(*line);
        if (!alive) {
            emitter->deleteLater();
            return;
        }
    }
    // A client may close its side right after its last command, and Qt then drops what has not been sent.
    socket->flush();

    const bool more = served == ZServerThread::LinesPerTurn && !isEnded(state);
    advance(heldBack ? ZConnectionEvent::TurnHeldBack : ZConnectionEvent::TurnEnded);
    if (more)
        nextTurn.start(0);
    else
        afterServing();
}

void ZServerThreadPrivate::afterServing()
{
    if (state == ZConnectionState::Ended)
        finish();
    else if (isDraining(state))
        q->disconnectClient();
    else if (state == ZConnectionState::HeldBack)
        resumeIfRelieved(); // The flush may have taken the backlog below the limit.
    else if (!framer.isEmpty())
        silenceTimer.start(SilenceMs);
}

void ZServerThreadPrivate::resumeIfRelieved()
{
    if (state != ZConnectionState::HeldBack || isCongested())
        return;
    advance(ZConnectionEvent::Relieved);
    QMetaObject::invokeMethod(q, &ZServerThread::readyRead, Qt::QueuedConnection);
}

void ZServerThreadPrivate::inputFellSilent()
{
    // It may be the server that was held up. One more round of the event loop brings what has arrived meanwhile.
    if (silenceTimer.interval() > 0) {
        silenceTimer.start(0);
        return;
    }
    framer.endLine();
    serveInput();
}

void ZServerThreadPrivate::socketDisconnected()
{
    // The last line of a client that has closed the connection counts without its line feed too.
    const bool peerClosed = socket->error() == QAbstractSocket::RemoteHostClosedError;
    if (peerClosed && (state == ZConnectionState::Waiting || state == ZConnectionState::HeldBack)) {
        advance(ZConnectionEvent::PeerClosed);
        serveInput();
    } else {
        q->disconnectClient();
    }
}
