#pragma once

#include "core/server/connection/zconnectionstate_p.h"
#include "core/server/connection/zlineframer_p.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QByteArray;
class QTcpSocket;

/// The socket of a connection to the measurement server, and the turns in which the client's lines are served: a few
/// at a time, while what waits to be sent stays within bounds. It owns the connection's state, which only it changes.
///
/// Each line goes out with lineReceived(), whose receiver may run the event loop and may destroy the connection, and
/// so this part with it.
class ZConnectionSocket : public QObject
{
    Q_OBJECT

public:
    /// Some clients omit the line feed. After this long, what they have sent counts as a line.
    static constexpr int SilenceMs = 500;

    /// What is known of a line that the client has begun and not ended.
    enum class Silence {
        None,       ///< No line is begun, or the client is being served.
        Awaited,    ///< A line is begun: SilenceMs without more of it end it.
        Confirming, ///< SilenceMs have passed; one more round of the event loop brings what arrived meanwhile.
    };

    explicit ZConnectionSocket(int descriptor, QObject *parent = nullptr);

    /// Closes the socket, which then emits nothing more. The connection calls it first when it is destroyed.
    void close();

    /// Takes over the descriptor. False if the socket refuses it, and then socket() tells why.
    bool open();
    /// Null before open().
    QTcpSocket *socket() const { return m_socket; }

    ZConnectionState state() const { return m_state; }
    Silence silence() const { return m_silence; }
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

signals:
    /// A line of the client, without its line feed. The receiver may run the event loop and destroy this socket.
    void lineReceived(const QString &line);
    /// The bytes of the client as they came, up to a NUL.
    void bytesReceived(const QString &text);
    /// A NUL byte ended a line, and what followed it in the same read was dropped.
    void bytesDropped();
    /// The client has to go: it has sent an overlong line, stopped reading, or closed the connection. When send() finds
    /// it, it comes later, never inside the call.
    void endNeeded();
    void errorLogged(const QString &text);
    /// The connection has ended, and no line of the client is being served.
    void finished();

private:
    void advance(ZConnectionEvent event) { m_state = nextConnectionState(m_state, event); }
    bool receive();
    std::optional<QString> nextLine();
    void afterTurn();
    void awaitSilence();
    void resumeIfRelieved();
    void inputFellSilent();
    void peerDisconnected();
    void finish();
    void logError(const QString &text);

    const int m_descriptor;
    QTcpSocket *m_socket = nullptr;
    ZConnectionState m_state = ZConnectionState::Unopened; ///< Changed only by advance().
    Silence m_silence = Silence::None;
    ZLineFramer m_framer;
    QTimer m_silenceTimer;
    QTimer m_nextTurn; ///< Serves what is left once the others have had their turn.
};
