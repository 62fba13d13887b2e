/*
 * Talks to a server over its line-based TCP protocol and prepares the files it runs on. A client
 * gathers incoming lines in m_lines as they arrive, while m_next marks the first line that
 * awaitLine() has not yet passed. The login line and the users file take the password digest from
 * the same function, so they agree. Recordings can be listed and replayed afterwards to count
 * their sweeps.
 */
#include "tests/support/serverclient.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include <memory>

QByteArray ServerUser::password(const QByteArray &name)
{
    return name + "-secret";
}

QByteArray ServerUser::digest(const QByteArray &name)
{
    return QCryptographicHash::hash(password(name), QCryptographicHash::Sha256).toHex();
}

QByteArray ServerUser::loginLine(const QByteArray &name)
{
    return "AUTHENTICATION:" + name + "&AD4&" + digest(name);
}

// The text ends inside the user's entry, so a further indented line may follow it, as the comment
// for Viewer does in writeServerFiles().
QByteArray ServerUser::block(const QByteArray &name, const QByteArray &role)
{
    return name + ":\n    password: " + digest(name) + "\n    roles: [" + role + "]\n";
}

ServerClient::ServerClient(quint16 port)
{
    m_reader = QObject::connect(&m_socket, &QIODevice::readyRead, &m_socket, [this] {
        // A partial line stays in the socket until its newline arrives. One signal may bring
        // several lines, hence the loop.
        while (m_socket.canReadLine())
            m_lines.append(QString::fromLatin1(m_socket.readLine().chopped(1)));
    });
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(m_socket.waitForConnected()) << "port " << port;
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void ServerClient::send(const QByteArray &line)
{
    sendBytes(line + '\n');
}

void ServerClient::sendBytes(const QByteArray &bytes)
{
    m_socket.write(bytes);
    // Hands the bytes to the system now, without waiting for the event loop to run.
    m_socket.flush();
}

QString ServerClient::awaitLine(const QString &prefix)
{
    const auto found = [&] {
        // Lines passed over are gone for later calls: after waiting for the third line, the first
        // two can no longer be awaited, though lines() still lists them.
        while (m_next < m_lines.size() && !m_lines[m_next].startsWith(prefix))
            ++m_next;
        return m_next < m_lines.size();
    };
    // The wait also ends on a disconnect, to fail early. The second look tells the two cases
    // apart, so a line that came just before the close still counts.
    if (eventually([&] { return found() || !isConnected(); }) && found())
        return m_lines[m_next++];

    ADD_FAILURE() << "No line starts with " << prefix.toStdString() << (isConnected() ? "" : "; disconnected");
    return {};
}

QString ServerClient::ask(const QByteArray &line, const QString &prefix)
{
    // Skips all lines received so far, so that an older reply with the same prefix is not taken
    // for this one.
    m_next = m_lines.size();
    send(line);
    return awaitLine(prefix);
}

QString ServerClient::logIn(const QByteArray &name)
{
    return ask(ServerUser::loginLine(name), QStringLiteral("AUTHENTICATION:"));
}

void ServerClient::sync()
{
    const QString reply = QStringLiteral("ZINFO:*WAI:");
    // Counts replies instead of calling awaitLine(), which leaves m_next and the lines still to be
    // awaited untouched.
    const int before = lines(reply).size();
    send("*WAI");
    EXPECT_TRUE(eventually([&] { return lines(reply).size() > before; }));
}

bool ServerClient::awaitClose()
{
    return eventually([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; });
}

QStringList ServerClient::lines(const QString &prefix) const
{
    QStringList matching;
    for (const QString &line : m_lines) {
        if (line.startsWith(prefix))
            matching.append(line);
    }
    return matching;
}

void ServerClient::stopReading()
{
    QObject::disconnect(m_reader);
    // With nobody reading, the socket holds at most one byte and takes no more from the system, so
    // the sender's data backs up.
    m_socket.setReadBufferSize(1);
}

QString writeServerFiles()
{
    for (const char *folder : {"config", "log", "profiles", "recordings", "tasks"}) {
        // Deletes these folders under the current directory with all their content, so that
        // nothing from an earlier server remains.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    using namespace ServerUser;
    writeFile("config/users.yml", block(Admin, "ROLE_ADMIN") + block(SecondAdmin, "ROLE_ADMIN")
                                      + block(Viewer, "ROLE_USER_RO") + "    comment: Lobby\n"
                                      + block(SecondViewer, "ROLE_USER_RO"));

    return writeFile("server.ini", R"([pathes]
users=config
configPath=config
calibrationDataPath=config
defaultLog=log
errorLog=log
recordings=recordings
tmpPath=tasks
profiles=profiles

[files]
users_file=users.yml
trigger_file=triggers.ini
peak_supression_file=peaks.xml
defaultlog_file=default.log
errorlog_file=error.log
)");
}

QStringList serverRecordings(const QString &folder)
{
    QStringList paths;
    for (QDirIterator it(folder, {"*.tdr"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        paths.append(it.next());
    // The iterator gives no particular order, so sorting makes the result comparable.
    paths.sort();
    return paths;
}

int replayedSweepCount(const QString &path)
{
    QByteArray content = readFile(path);
    std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(&content));
    // A recording counts as complete only with a valid stop date and its closing tag at the end.
    // The result of -1 differs from 0, which means a complete recording without sweeps.
    if (!document || !document->recordingStopDate().isValid() || !content.trimmed().endsWith("</TrqDataRecording>"))
        return -1;
    return ZReplayProcessor(document.release(), nullptr).processSweeps().size();
}

namespace {

/// The lowest port that the system gives a connection for its own end, as Linux says it.
int lowestEphemeralPort()
{
    constexpr int LinuxDefault = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly))
        return LinuxDefault;
    bool isNumber = false;
    // The file holds two numbers, of which the first is the lower bound: "32768 60999" gives
    // 32768.
    const int lowest = QString::fromLatin1(range.readAll()).simplified().section(u' ', 0, 0).toInt(&isNumber);
    return isNumber ? lowest : LinuxDefault;
}

} // namespace

quint16 freePort()
{
    // A port that the system picks for a listener lies where it also picks the ends of connections, so that one that
    // another test opens in the meantime can take it before the server listens there. Below that range none does.
    constexpr int LowestTried = 1025;
    constexpr int Spread = 8000;
    // Seeded with the process id, so that test processes running side by side try different ports.
    // Being static, it continues its sequence from call to call.
    static QRandomGenerator random{quint32(QCoreApplication::applicationPid())};
    const int below = lowestEphemeralPort();
    // With a bound of 32768 the candidates are 24768 to 32767. With a bound of 9025 or less the
    // loop is skipped, as candidates could fall below LowestTried, and the system picks a port
    // instead.
    for (int tries = 0; tries < 100 && below - Spread > LowestTried; ++tries) {
        const int port = below - 1 - int(random.bounded(Spread));
        // Listening proves that the port is free, and the probe gives it up again when it goes out
        // of scope.
        if (QTcpServer probe; probe.listen(QHostAddress::LocalHost, quint16(port)))
            return quint16(port);
    }
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    return probe.serverPort();
}
