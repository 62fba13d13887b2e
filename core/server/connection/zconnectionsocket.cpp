#include "core/server/connection/zconnectionsocket_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/server/connection/zcommandline_p.h"
#include "core/server/connection/zserverconnection.h"

#include <QPointer>

namespace {

/// Some clients omit the line feed. After this long, what they have sent counts as a line.
constexpr int SilenceMs = 500;

/// Broadcasts go on even when sweeps are skipped, so there has to be a last limit.
constexpr qint64 FatalBacklogBytes = 2 * ZServerConnection::MaxBacklogBytes;

} // namespace

ZConnectionSocket::ZConnectionSocket(ZServerConnection *connection, int descriptor)
    : m_connection(connection)
    , m_descriptor(descriptor)
    , m_framer(ZServerConnection::MaxLineBytes)
    , m_silenceTimer(connection)
    , m_nextTurn(connection)
{
    m_silenceTimer.setSingleShot(true);
    QObject::connect(&m_silenceTimer, &QTimer::timeout, connection, [this] { inputFellSilent(); });
    m_nextTurn.setSingleShot(true);
    QObject::connect(&m_nextTurn, &QTimer::timeout, connection, [this] { serve(); });
}

void ZConnectionSocket::close()
{
    if (!m_socket)
        return;
    m_socket->disconnect(m_connection);
    m_socket->close();
    // The socket is still emitting the signal that brought the command; serve() disposes of it.
    if (isInTurn(m_state))
        m_socket->setParent(nullptr);
}

bool ZConnectionSocket::open()
{
    m_socket = new QTcpSocket(m_connection);
    if (!m_socket->setSocketDescriptor(m_descriptor))
        return false;
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // While its commands wait, TCP then holds the client back.
    m_socket->setReadBufferSize(ZServerConnection::MaxLineBytes);

    QObject::connect(m_socket, &QTcpSocket::readyRead, m_connection, &ZServerConnection::readyRead);
    QObject::connect(m_socket, &QTcpSocket::disconnected, m_connection, [this] { peerDisconnected(); });
    QObject::connect(m_socket, &QTcpSocket::bytesWritten, m_connection, [this] { resumeIfRelieved(); });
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
        QMetaObject::invokeMethod(m_connection, &ZServerConnection::disconnectClient, Qt::QueuedConnection);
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
    emit m_connection->inputData(QString::fromLatin1(bytes)); // The conversion, too, ends at a NUL.
    // What the framer drops is not passed over in silence. Before a login nothing is answered.
    if (bytes.contains('\0') && m_connection->isLoggedIn()) {
        m_connection->write(ZTcpProtocols::informationPackage(
            QStringLiteral("Error: a NUL byte ended the line, and what followed it in the same read was dropped"),
            QString()));
    }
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
            m_connection->write(ZTcpProtocols::informationPackage(
                QStringLiteral("Error: a line was longer than %1 bytes, and the connection is closed")
                    .arg(ZServerConnection::MaxLineBytes),
                QString()));
            m_connection->disconnectClient();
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
    m_nextTurn.stop();

    // A command may destroy the connection, and this part with it.
    const QPointer<ZServerConnection> alive = m_connection;
    QTcpSocket *const emitter = m_socket;
    int served = 0;
    bool heldBack = false;
    for (; served < ZServerConnection::LinesPerTurn; ++served) {
        const std::optional<QString> line = nextLine();
        if (!line) {
            heldBack = isCongested();
            break;
        }
        m_connection->commandInterpreter(*line);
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
        m_connection->disconnectClient();
    else if (m_state == ZConnectionState::HeldBack)
        resumeIfRelieved(); // The flush may have taken the backlog below the bound.
    else if (!m_framer.isEmpty())
        m_silenceTimer.start(SilenceMs);
}

void ZConnectionSocket::resumeIfRelieved()
{
    if (m_state != ZConnectionState::HeldBack || isCongested())
        return;
    advance(ZConnectionEvent::Relieved);
    QMetaObject::invokeMethod(m_connection, &ZServerConnection::readyRead, Qt::QueuedConnection);
}

void ZConnectionSocket::inputFellSilent()
{
    // It may be the server that was held up. One more round of the event loop brings what has arrived meanwhile.
    if (m_silenceTimer.interval() > 0) {
        m_silenceTimer.start(0);
        return;
    }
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
        m_connection->disconnectClient();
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
    emit m_connection->finished();
    m_connection->deleteLater();
}

void ZConnectionSocket::logError(const QString &text) const
{
    emit m_connection->eventLogError(text);
}
