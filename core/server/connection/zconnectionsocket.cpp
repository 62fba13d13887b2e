#include "core/server/connection/zconnectionsocket_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/server/connection/zcommandline_p.h"
#include "core/server/connection/zserverconnection.h"

#include <QPointer>
#include <QTcpSocket>

namespace {

/// Broadcasts go on even when sweeps are skipped, so there has to be a last limit.
constexpr qint64 FatalBacklogBytes = 2 * ZServerConnection::MaxBacklogBytes;

} // namespace

ZConnectionSocket::ZConnectionSocket(int descriptor, QObject *parent)
    : QObject(parent)
    , m_descriptor(descriptor)
    , m_framer(ZServerConnection::MaxLineBytes)
    , m_silenceTimer(this)
    , m_nextTurn(this)
{
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &ZConnectionSocket::inputFellSilent);
    m_nextTurn.setSingleShot(true);
    connect(&m_nextTurn, &QTimer::timeout, this, &ZConnectionSocket::serve);
}

void ZConnectionSocket::close()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->close();
    // The socket is still emitting the signal that brought the command; serve() disposes of it.
    if (isInTurn(m_state))
        m_socket->setParent(nullptr);
}

bool ZConnectionSocket::open()
{
    m_socket = new QTcpSocket(this);
    if (!m_socket->setSocketDescriptor(m_descriptor))
        return false;
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // While its commands wait, TCP then holds the client back.
    m_socket->setReadBufferSize(ZServerConnection::MaxLineBytes);

    connect(m_socket, &QTcpSocket::readyRead, this, &ZConnectionSocket::serve);
    connect(m_socket, &QTcpSocket::disconnected, this, &ZConnectionSocket::peerDisconnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ZConnectionSocket::resumeIfRelieved);
    advance(ZConnectionEvent::Opened);
    return true;
}

bool ZConnectionSocket::isCongested() const
{
    return m_socket->bytesToWrite() > ZServerConnection::MaxBacklogBytes;
}

void ZConnectionSocket::send(const QByteArray &bytes)
{
    if (isOverflowed(m_state))
        return;

    if (!m_socket || !m_socket->isWritable() || m_socket->state() == QAbstractSocket::UnconnectedState) {
        logError(QLatin1String("Error socket not open or not writable for data: ")
                 + ZCommandLine::withoutPassword(QString::fromLatin1(bytes)));
    } else if (m_socket->bytesToWrite() > FatalBacklogBytes) {
        advance(ZConnectionEvent::Overflowed);
        logError(QStringLiteral("Client %1 does not read its data").arg(m_descriptor));
        QMetaObject::invokeMethod(this, &ZConnectionSocket::endNeeded, Qt::QueuedConnection);
    } else {
        m_socket->write(bytes);
    }
}

/// Moves what the socket holds to the framer. False when there was nothing.
bool ZConnectionSocket::receive()
{
    if (m_socket->bytesAvailable() == 0)
        return false;
    const QByteArray bytes = m_socket->readAll();
    m_framer.append(bytes);
    emit bytesReceived(QString::fromLatin1(bytes)); // The conversion, too, ends at a NUL.
    if (bytes.contains('\0'))
        emit bytesDropped();
    return true;
}

std::optional<QString> ZConnectionSocket::nextLine()
{
    if (isCongested())
        return std::nullopt;
    while (!hasEnded()) {
        if (std::optional<QString> line = m_framer.takeLine())
            return line;

        if (m_framer.isOverlong()) {
            logError(QStringLiteral("Client %1 has sent an overlong line").arg(m_descriptor));
            // Told before or after a login alike: the connection ends either way.
            send(ZTcpProtocols::informationPackage(
                     QStringLiteral("Error: a line was longer than %1 bytes, and the connection is closed")
                         .arg(ZServerConnection::MaxLineBytes),
                     QString())
                     .toLatin1());
            emit endNeeded();
        } else if (!receive()) {
            if (!isDraining(m_state) || m_framer.isEmpty())
                break;
            m_framer.endLine();
        }
    }
    return std::nullopt;
}

void ZConnectionSocket::serve()
{
    if (isInTurn(m_state) || hasEnded())
        return;
    advance(ZConnectionEvent::TurnBegan);
    m_silenceTimer.stop();
    m_silence = Silence::None;
    m_nextTurn.stop();

    // A command may destroy the connection, and this part with it.
    const QPointer<ZConnectionSocket> alive = this;
    QTcpSocket *const emitter = m_socket;
    int served = 0;
    bool heldBack = false;
    for (; served < ZServerConnection::LinesPerTurn; ++served) {
        const std::optional<QString> line = nextLine();
        if (!line) {
            heldBack = isCongested();
            break;
        }
        emit lineReceived(*line);
        if (!alive) {
            emitter->deleteLater();
            return;
        }
    }
    // A client may close its side right after its last command, and Qt then drops what has not been sent.
    m_socket->flush();

    const bool more = served == ZServerConnection::LinesPerTurn && !hasEnded();
    advance(heldBack ? ZConnectionEvent::TurnHeldBack : ZConnectionEvent::TurnEnded);
    if (more)
        m_nextTurn.start(0);
    else
        afterTurn();
}

void ZConnectionSocket::afterTurn()
{
    if (m_state == ZConnectionState::Ended)
        finish();
    else if (isDraining(m_state))
        emit endNeeded();
    else if (m_state == ZConnectionState::HeldBack)
        resumeIfRelieved(); // The flush may have taken the backlog below the bound.
    else if (!m_framer.isEmpty())
        awaitSilence();
}

void ZConnectionSocket::resumeIfRelieved()
{
    if (m_state != ZConnectionState::HeldBack || isCongested())
        return;
    advance(ZConnectionEvent::Relieved);
    QMetaObject::invokeMethod(this, &ZConnectionSocket::serve, Qt::QueuedConnection);
}

void ZConnectionSocket::awaitSilence()
{
    m_silence = Silence::Awaited;
    m_silenceTimer.start(SilenceMs);
}

void ZConnectionSocket::inputFellSilent()
{
    // It may be the server that was held up. One more round of the event loop brings what has arrived meanwhile.
    if (m_silence == Silence::Awaited) {
        m_silence = Silence::Confirming;
        m_silenceTimer.start(0);
        return;
    }
    m_silence = Silence::None;
    m_framer.endLine();
    serve();
}

void ZConnectionSocket::peerDisconnected()
{
    // The last line of a client that has closed the connection counts without its line feed too.
    const bool peerClosed = m_socket->error() == QAbstractSocket::RemoteHostClosedError;
    if (peerClosed && (m_state == ZConnectionState::Waiting || m_state == ZConnectionState::HeldBack)) {
        advance(ZConnectionEvent::PeerClosed);
        serve();
    } else {
        emit endNeeded();
    }
}

bool ZConnectionSocket::end()
{
    if (hasEnded())
        return false;
    advance(ZConnectionEvent::End);
    if (m_socket)
        m_socket->flush();
    m_silenceTimer.stop();
    m_silence = Silence::None;
    m_nextTurn.stop();
    return true;
}

void ZConnectionSocket::finishUnlessInTurn()
{
    // Under a command that runs the event loop, deleteLater() would strike before the command has returned.
    if (m_state == ZConnectionState::Ended)
        finish();
}

void ZConnectionSocket::finish()
{
    emit finished();
}

void ZConnectionSocket::logError(const QString &text)
{
    emit errorLogged(text);
}

#include "moc_zconnectionsocket_p.cpp"
