#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/network/zdiscoverymanager.h"
#include "core/network/znetworkdevice.h"
#include "core/network/zsekvordevice.h"
#include "core/server/connection/zserverconnection.h"
#include "core/server/zservereventlog.h"
#include "core/server/ztcpserver.h"
#include "core/types/zmeasurementvalue.h"
#include "core/util/zwait.h"
#include "fuzz/fuzztargets.h"
#include "fuzz/tempfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>
#include <cstdio>
#include <memory>

namespace {

/// Longer than any exchange takes on a busy machine, and shorter than libFuzzer's time-out, so that a reader that
/// hangs is caught as such and a slow one is not.
constexpr int ExchangeTimeoutMs = 5000;

constexpr char UserName[] = "fuzz";
constexpr char Password[] = "fuzz-secret";

constexpr int PollIntervalMs = 2;

/// The sentinel after the input: once it arrives, the client has taken all before it.
constexpr char ClientSentinel[] = "ZINFO:fuzz-input-ends";

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qPrintable(path));
}

/// A server on loopback with an administrator and the preview analyser, in folders of this process.
class FuzzServer
{
public:
    FuzzServer()
    {
        const QString root = fuzzFolder() + QStringLiteral("/server");
        for (const char *folder : {"config", "log", "profiles", "recordings", "tasks"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        const QByteArray digest = QCryptographicHash::hash(Password, QCryptographicHash::Sha256).toHex();
        writeFile(root + QStringLiteral("/config/users.yml"),
                  QByteArray(UserName) + ":\n    password: " + digest + "\n    roles: [ROLE_ADMIN]\n");
        const QByteArray r = root.toUtf8();
        writeFile(root + QStringLiteral("/server.ini"),
                  "[pathes]\nusers=" + r + "/config\nconfigPath=" + r + "/config\ncalibrationDataPath=" + r
                      + "/config\ndefaultLog=" + r + "/log\nerrorLog=" + r + "/log\nrecordings=" + r
                      + "/recordings\ntmpPath=" + r + "/tasks\nprofiles=" + r
                      + "/profiles\n[files]\nusers_file=users.yml\ntrigger_file=triggers.ini\n"
                        "peak_supression_file=peaks.xml\ndefaultlog_file=default.log\nerrorlog_file=error.log\n");
        if (!m_server.loadConfigFile(root + QStringLiteral("/server.ini")))
            qFatal("The server refuses its configuration");
        m_server.setServerAddress(QStringLiteral("127.0.0.1"));
        m_loginLine = QByteArray("AUTHENTICATION:") + UserName + "&AD4&" + digest + '\n';
        m_digest = digest;
        m_logFolder = root + QStringLiteral("/log");
    }

    /// Fails where what the logs gained since the last call holds the administrator's digest, which a login line
    /// carries, or the password: a secret that a log keeps in the clear is one that everybody who reads it has.
    void checkLogs()
    {
        // The logs write their lines every few seconds; those of this input are written now.
        for (ZServerEventLog *log : m_server.findChildren<ZServerEventLog *>())
            log->flush();
        for (const QFileInfo &log : QDir(m_logFolder).entryInfoList(QDir::Files)) {
            QFile file(log.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            qint64 &read = m_logRead[log.filePath()];
            // A log that was begun again is read from its start.
            if (file.size() < read)
                read = 0;
            file.seek(read);
            const QByteArray gained = file.readAll();
            read += gained.size();
            if (gained.contains(m_digest) || gained.contains(Password)) {
                std::fprintf(stderr, "%s\n", gained.constData());
                qFatal("A log holds a secret of a login in the clear");
            }
        }
    }

    /// Brings back what the last input may have taken away: the device and the port.
    void restore()
    {
        if (!m_server.device())
            m_server.connectDevice(new ZPreviewMarviloxDevice(MarviloxDeviceType::HFV4));
        if (!m_server.isListening()) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            m_port = probe.serverPort();
            probe.close();
            m_server.setServerPort(m_port);
            if (!m_server.startListening())
                qFatal("The server does not listen");
        }
    }

    quint16 port() const { return m_port; }
    /// Whether a connection has not ended yet.
    bool hasClients() const { return !m_server.findChildren<ZServerConnection *>().isEmpty(); }
    const QByteArray &loginLine() const { return m_loginLine; }

private:
    ZTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_loginLine;
    QByteArray m_digest;
    QString m_logFolder;
    QHash<QString, qint64> m_logRead;
};

} // namespace

// The input as the lines of a client that has logged in as an administrator, and then closes the connection. The
// server carries out what it has received, and ends the connection.
namespace {

/// Sends \a bytes to the server as one client, after a login where \a loggedIn, and waits until it has done with them.
void sendToServer(const QByteArray &bytes, bool loggedIn)
{
    static FuzzServer server;
    server.restore();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    if (!client.waitForConnected(ExchangeTimeoutMs))
        qFatal("Cannot connect to the server");
    client.write(loggedIn ? server.loginLine() + bytes : bytes);
    client.disconnectFromHost();

    QElapsedTimer waited;
    waited.start();
    do
        ZWait::pause(PollIntervalMs);
    while (server.hasClients() && waited.elapsed() < ExchangeTimeoutMs);
    server.checkLogs();
}

} // namespace

void FuzzTargets::serverCommandLines(const QByteArray &bytes)
{
    sendToServer(bytes, true);
}

// The input as a stranger sends it, before any login: logins of its own among other lines.
void FuzzTargets::serverStrangerLines(const QByteArray &bytes)
{
    sendToServer(bytes, false);
}

// The input as the packages of a server, to a client that has connected.
void FuzzTargets::clientPackages(const QByteArray &bytes)
{
    static QTcpServer listener;
    if (!listener.isListening() && !listener.listen(QHostAddress::LocalHost))
        qFatal("Cannot listen on loopback");

    ZNetworkDevice device;
    bool ended = false;
    QObject::connect(&device, &ZNetworkDevice::statusMessage, &device, [&](const QString &message) {
        ended = ended || message.startsWith(QLatin1String(ClientSentinel));
    });
    if (!device.connectHost(QStringLiteral("127.0.0.1"), listener.serverPort())
        || !listener.waitForNewConnection(ExchangeTimeoutMs))
        qFatal("Cannot connect to the client");
    const std::unique_ptr<QTcpSocket> server(listener.nextPendingConnection());
    server->write(bytes + '\n' + ClientSentinel + '\n');
    server->flush();
    ZWait::until(
        &device, &ZNetworkDevice::statusMessage, [&] { return ended; }, ExchangeTimeoutMs);

    std::array<ZMeasurementValue, 64> values;
    while (device.readData(values.data(), int(values.size())) > 0) { }
}

namespace {

/// The longest answer that the discovery takes, as its socket reads it.
constexpr int LongestDiscoveryAnswer = 511;

/// The web server of an antenna array on loopback: it answers every request with the page it has been given.
class FuzzArray
{
public:
    FuzzArray()
    {
        if (!m_listener.listen(QHostAddress::LocalHost))
            qFatal("Cannot listen on loopback");
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] { answerPending(); });
    }

    quint16 port() const { return m_listener.serverPort(); }
    void setPage(const QByteArray &page) { m_page = page; }

private:
    void answerPending()
    {
        while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_requests.remove(socket);
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_requests[socket] += socket->readAll();
                if (!m_requests[socket].contains("\r\n\r\n"))
                    return;
                m_requests.remove(socket);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_listener;
    QByteArray m_page;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

} // namespace

// A datagram from any host, as the discovery's socket hands it on, and what the replies that it understands tell.
// The manager's own socket is bound but never read, as nothing here runs the event loop.
void FuzzTargets::discoveryReplies(const QByteArray &bytes)
{
    static ZDiscoveryManager manager;
    const QHostAddress sender(QStringLiteral("192.0.2.1"));
    QObject context;
    QStringList told;
    QObject::connect(&manager, &ZDiscoveryManager::deviceData, &context,
                     [&told](const QHostAddress &, ZorvaneNetworkDeviceType type, const QString &model,
                             const QString &serial, const QString &macAddress) {
                         told << QString::fromLatin1(ZDiscoveryManager::nameForType(type)) << model << serial
                              << macAddress;
                     });
    QObject::connect(
        &manager, &ZDiscoveryManager::deviceUrl, &context,
        [&told](ZorvaneDeviceUrlType, const QHostAddress &, ZorvaneNetworkDeviceType, const QString &serial,
                const QUrl &url) { told << serial << url.toString() << url.host() << QString::number(url.port()); });
    emit manager.packetReceived(sender, QByteArray(bytes.left(LongestDiscoveryAnswer).constData()));
}

// The status page of an antenna array, fetched over HTTP, and all that the control window asks of it.
void FuzzTargets::antennaArrayStatus(const QByteArray &bytes)
{
    // The window builds no grid of more ports than this.
    constexpr int MostPorts = 4096;

    static FuzzArray array;
    array.setPage(bytes);
    ZSekVorDevice device(QHostAddress::LocalHost, array.port());
    if (!device.updateStatusXml())
        return;

    for (const char *name : {SekVorStatus::Model, SekVorStatus::Serial, SekVorStatus::Options})
        device.getObjectState(QLatin1String(name)).toString();
    device.firmwareVersion();
    device.getChopperMode();
    device.getAmplifierStatus();
    device.getCurrentSector();
    device.getCurrentElement();
    const int sectors = device.getSectorCount();
    const int elements = device.getElementCount();
    if (sectors == 0 || elements == 0 || qint64(sectors) * elements > MostPorts)
        return;
    for (int element = 0; element < elements; ++element) {
        device.getElementLabel(element);
        device.getElementLabel(element, sectors - 1);
    }
    device.getDisabledPorts();
    device.isPortDisabled(sectors - 1, elements - 1);
    device.getActivePort();
}
