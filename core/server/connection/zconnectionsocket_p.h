#pragma once

#include "core/server/connection/zconnectionstate_p.h"
#include "core/server/connection/zlineframer_p.h"

#include <QTimer>

#include <optional>

class QByteArray;
class QTcpSocket;
class ZServerConnection;

/// The socket of a connection to the measurement server, and the turns in which the client's lines are served: a few
/// at a time, while what waits to be sent stays within bounds. It owns the connection's state, which only it changes.
///
/// Each line goes to the connection's command interpreter, which may run the event loop and may destroy the
/// connection, and so this part with it.
class ZConnectionSocket
{
public:
    ZConnectionSocket(ZServerConnection *connection, int descriptor);

    /// Closes the socket, which then emits nothing more. The connection calls it first when it is destroyed.
    void close();

    /// Takes over the descriptor. False if the socket refuses it, and then socket() tells why.
    bool open();
    /// Null before open().
    QTcpSocket *socket() const { return m_socket; }

    ZConnectionState state() const { return m_state; }
    bool hasEnded() const { return isEnded(m_state); }
    /// Whether more than ZServerConnection::MaxBacklogBytes wait to be sent. Only after open().
    bool isCongested() const;

    /// Writes \a bytes, unless the client has stopped reading; once twice the bound waits, the connection is ended,
    /// later, never inside the call.
    void send(const QByteArray &bytes);
    /// Serves the client's lines, those included that arrive while one of them runs the event loop.
    void serve();

    /// Moves to the end, sending what it can. False if the connection had ended already.
    bool end();
    /// Lets the connection go, unless a turn is under way: then that does so once it has returned.
    void finishUnlessInTurn();

private:
    void advance(ZConnectionEvent event) { m_state = nextConnectionState(m_state, event); }
    bool receive();
    std::optional<QString> nextLine();
    void afterTurn();
    void resumeIfRelieved();
    void inputFellSilent();
    void peerDisconnected();
    void finish();
    void logError(const QString &text) const;

    ZServerConnection *const m_connection;
    const int m_descriptor;
    QTcpSocket *m_socket = nullptr;
    ZConnectionState m_state = ZConnectionState::Unopened; ///< Changed only by advance().
    ZLineFramer m_framer;
    QTimer m_silenceTimer;
    QTimer m_nextTurn; ///< Serves what is left once the others have had their turn.
};
