#pragma once

#include "core/device/zvariables.h"
#include "core/network/ztcpprotocols.h"
#include "core/zmarviloxglobal.h"

#include <QObject>
#include <QStringList>
#include <QTcpSocket>

#include <memory>
#include <optional>

class QSettings;
class ZGeoData;
class ZMarviloxDevice;
class ZServerConnectionPrivate;
class ZSweep;
class ZSweepProcessor;
class ZTcpServer;
struct ZNetworkServerUser;

/// One client of the measurement server: reads its command lines, answers them, and sends it the sweeps and GPS records
/// of the server's processor. Until the client has logged in, no command has an effect and no data is sent.
///
/// It works in the slots that its socket, the processor and the device call on the server's thread, and never waits for
/// its socket. Give it the server and the settings, then call run(). It deletes itself when it has ended.
class ZMARVILOX_EXPORT ZServerConnection : public QObject
{
    Q_OBJECT

public:
    /// A client that sends a longer line is disconnected.
    static constexpr int MaxLineBytes = 64 * 1024;
    /// While more than this waits to be sent, the client gets no sweeps and GPS records, and its commands wait.
    static constexpr qint64 MaxBacklogBytes = 16 * 1024 * 1024;
    /// The lines of a client that are served before the event loop runs again, so that the device, the recording and
    /// the other clients keep their pace.
    static constexpr int LinesPerTurn = 16;
    /// A client that has sent this many lines without logging in is disconnected, and so is one that has not logged
    /// in after LoginTimeoutMs.
    static constexpr int MaxLinesBeforeLogin = 16;
    static constexpr int LoginTimeoutMs = 30'000;

    explicit ZServerConnection(int socketDescriptor, QObject *parent = nullptr);
    /// Closes the socket and finishes the client's recording. Emits nothing.
    ~ZServerConnection() override;

    /// Both are borrowed, and needed from run() on. The settings may be replaced at any time.
    void setServer(ZTcpServer *server);
    void setSettings(QSettings *settings);

    /// Borrows \a device and takes the command table of its family. Null keeps the table.
    void setDevice(ZMarviloxDevice *device);
    /// Borrows \a processor, which may be null, and follows it from now on. A change ends the client's recording.
    void setProcessor(ZSweepProcessor *processor);

    /// Takes over the descriptor and returns. If that fails, error() is emitted and the connection ends in the call.
    void run();

    /// The descriptor given at construction, which clients see as the id of this one.
    int socketId() const;
    /// Owned by the connection; null before run().
    QTcpSocket *socket() const;
    /// The role that the client has logged in with; NoAuthentication before that.
    ZTcpProtocols::AuthenticationState level() const;
    bool isLoggedIn() const;
    /// The connection's own copy, which outlasts a reload of the users; an empty record before a login.
    const ZNetworkServerUser &user() const;
    /// True from the end notice on. Any other inputData() is the client's own text, whatever it says.
    bool hasEnded() const;
    /// How long the client was given to log in, in milliseconds, while it has not; nothing after a login or the end.
    std::optional<int> loginWait() const;
    /// Lets the time for a login run out now, as it would after loginWait(). False, and nothing happens, while none is
    /// awaited.
    bool reachLoginDeadline();

public slots:
    /// Sends \a data as Latin-1 and adds nothing. A client that has stopped reading is disconnected once twice
    /// MaxBacklogBytes wait for it; that happens later, never inside the call.
    void write(const QString &data);
    /// Ends the connection and logs its user out. Further calls do nothing.
    void disconnectClient();

signals:
    /// The socket has refused the descriptor.
    void error(QTcpSocket::SocketError socketerror);
    /// What the client sends, passwords included, and at last the end notice "<socketId()> Client Disconnect".
    void inputData(const QString &data);
    /// The client asks for the analyser to be reopened. The receiver may run the event loop.
    void reconnectMarvilox();
    void eventLogDefault(const QString &msg);
    void eventLogError(const QString &msg);
    /// The connection has ended and no command of its client is under way, so deleteLater() is safe.
    void finished();

private slots:
    void commandInterpreter(const QString &data);
    int connectedDevices() const;
    int indexOfSingleDevice() const;

    void authenticateClient(const QString &data);
    void handleServerCommand(const QString &cmd);
    void handleProtocolSpecificCommands(const QString &cmd, int type);
    QStringList validateCommand(const QString &cmd) const;
    void handleMarviloxCommand(const QString &cmd, int type);

    void sweepEnd(ZSweep &sweep);
    void gpsData(const ZGeoData &geo);
    void boundaryChanged();
    QString tracePackage(const ZSweep &sweep) const;

    void variableRead(vid_t vid, float value);
    void fileReadFinished(ushort fileId, const QByteArray &data, int state);
    QStringList deviceFeatureList() const;

    bool startRecording(bool enable);
    QString recorderRunningMode() const;

private:
    friend class ZServerConnectionPrivate;

    const std::unique_ptr<ZServerConnectionPrivate> d;
};

/// The name that this class had before.
using ZServerThread [[deprecated("use ZServerConnection")]] = ZServerConnection;
