#pragma once

#include <QStringList>
#include <QTcpSocket>

/// The accounts that writeServerFiles() lists. Each password is the name followed by "-secret".
namespace ServerUser {
constexpr char Admin[] = "admin";
constexpr char SecondAdmin[] = "operator";
constexpr char Viewer[] = "viewer"; ///< Read-only, with the comment "Lobby".
constexpr char SecondViewer[] = "guest";

QByteArray password(const QByteArray &name);
QByteArray digest(const QByteArray &name);
/// The login line, without its line feed.
QByteArray loginLine(const QByteArray &name);
/// The user's block of a users file.
QByteArray block(const QByteArray &name, const QByteArray &role);
} // namespace ServerUser

/// A client of the measurement server that speaks its text protocol over loopback, as a user's script would.
/// Its waits run the event loop, so the server can be in the same thread. One that times out fails the test.
class ServerClient
{
public:
    /// Returns when it is connected.
    explicit ServerClient(quint16 port);

    /// Sends \a line and a line feed.
    void send(const QByteArray &line);
    /// Sends exactly \a bytes, at once.
    void sendBytes(const QByteArray &bytes);

    /// Waits for the next line that starts with \a prefix, passing over all others, and returns it without its line
    /// feed. The next wait goes on from there.
    QString awaitLine(const QString &prefix);
    /// Passes over all that has arrived, sends \a line and waits for a line that starts with \a prefix.
    QString ask(const QByteArray &line, const QString &prefix = QStringLiteral("ZINFO:"));
    /// Returns the server's answer, such as "AUTHENTICATION:255".
    QString logIn(const QByteArray &name);
    /// Returns once the server has handled all that this logged-in client has sent, and its replies have arrived.
    void sync();
    [[nodiscard]] bool awaitClose();

    /// All complete lines so far that start with \a prefix, including those passed over.
    QStringList lines(const QString &prefix = QString()) const;
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    /// From now on takes nothing from the network, like a client that hangs.
    void stopReading();
    QTcpSocket &socket() { return m_socket; }

private:
    Q_DISABLE_COPY_MOVE(ServerClient)

    QStringList m_lines;
    int m_next = 0;
    QTcpSocket m_socket;
    QMetaObject::Connection m_reader;
};

/// Writes a server's configuration and its users file into the working directory, and returns the path of the former.
/// It names config/users.yml, config/triggers.ini, config/peaks.xml, log/default.log and log/error.log, and the folders
/// recordings/, tasks/ and profiles/, which start empty. The files of the error mail belong into config/.
QString writeServerFiles();

/// The files in the day folders under \a folder, sorted.
QStringList serverRecordings(const QString &folder = QStringLiteral("recordings"));

/// The number of sweeps that replaying the recording gives; -1 unless it is complete and was closed in order.
int replayedSweepCount(const QString &path);

/// A loopback port that was free a moment ago, and that no connection of this machine takes for its own end.
quint16 freePort();
