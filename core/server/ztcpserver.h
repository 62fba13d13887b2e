#pragma once

#include "core/device/zvariables.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/ztrace.h"
#include "core/server/recording/zrecordingcontroller.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QDateTime>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

class ZMarviloxDevice;
class ZLoginThrottle;
class ZNetworkServerAccessManager;
class ZServerEventLog;
class ZSweepProcessor;
class ZTcpServerPrivate;

/// The measurement server: serves one analyser to any number of network clients. docs/server.md has the protocol and
/// the files.
///
///     ZTcpServer server;
///     server.loadConfigFile(path);
///     server.connectDevice(ZMarviloxFactory::openFirstMarvilox());
///     server.startListening();
///
/// Each client is served by a ZServerConnection, a child of the server. It leaves the client list when it sends its end
/// notice, and deletes itself. Everything runs on the thread that created the server.
///
/// Reading the device's setup and reopening the device run the event loop, so clients are served meanwhile.
class ZMARVILOX_EXPORT ZTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int DefaultPort = 2308;

    /// The highest point of all sweeps since resetMaxValues().
    struct MaximumRecord
    {
        static constexpr double NoLevel = -170.0;

        ZFrequency frequency;
        double level = NoLevel;    ///< In the unit of the sweeps.
        int unit = ZUnit::Invalid; ///< Of the level; ZUnit::Invalid until a point has been recorded.
        QDateTime time;            ///< Invalid until a point has been recorded.
        QDateTime resetTime;       ///< Invalid until the first reset.
    };

    /// Until loadConfigFile() the configuration is the application's default QSettings, and nothing is logged.
    explicit ZTcpServer(QObject *parent = nullptr);
    /// Finishes a running recording, and drops the clients without a notice.
    ~ZTcpServer() override;

    /// Takes the configuration from an INI file, reads the users anew and opens the logs. False when the file is
    /// missing, and when it has no keys: it is then in force, but users and logs stay as they were.
    bool loadConfigFile(const QString &path);

    /// A text that is no IP address gives the local host. At first the server listens on all addresses.
    ///
    /// After a change of address or port a listening server closes its port, keeps its clients, and listens again a
    /// second later.
    void setServerAddress(const QString &address);
    /// 0 or less gives DefaultPort.
    void setServerPort(int port);
    /// Calls startListening() in a second.
    void startServer();

    /// The program that sends the error mail; "/usr/sbin/ssmtp" at first. It gets the receiver as its argument and the
    /// message as its input.
    void setMailProgram(const QString &path);

    /// Tells the clients, ends the recording, disconnects the clients, waiting up to 5 s for each, releases the device,
    /// closes the port and emits toggleShutdown(). The server can then be given a device and started again.
    void shutdown();

    /// Replaced by loadConfigFile() and reloadUsers(), so do not keep it. Never null.
    ZNetworkServerAccessManager *accessManager() const;
    /// The failed logins of every address that has tried, for all connections.
    ZLoginThrottle &loginThrottle() const;
    /// Reads the users file anew. Clients keep the role they logged in with. Always true.
    bool reloadUsers();
    ZServerEventLog *eventLog() const;

    /// Takes over \a device and serves it, in place of any other; null does nothing. Its setup is announced once it is
    /// initialised, inside the call if it is already. Only the first device in the server's life is set sweeping.
    ///
    /// An error of the device is logged, mailed and sent to the clients, and shuts the server down.
    void connectDevice(ZMarviloxDevice *device);
    /// Makes a device afresh, or returns null. The caller owns what it returns.
    using DeviceOpener = std::function<ZMarviloxDevice *()>;
    /// How a client's reconnect opens the device anew, for one that has no USB chip of its own, such as the preview
    /// device. Without one, the USB chip of the last device is opened again.
    ///
    /// If that fails, the clients are told, and the server shuts down as for an error of the device.
    void setDeviceOpener(DeviceOpener opener);
    /// Ends the recording and destroys the device and its processor: inside the call, unless the device is emitting a
    /// signal to the server or being read. With a valid \a socket, all connections are told that its client did this.
    void disconnectDevice(QTcpSocket *socket);
    /// Both are null while no device is served.
    ZMarviloxDevice *device() const;
    ZSweepProcessor *processor() const;
    /// What went wrong, if the last device has made the server shut down; otherwise empty.
    QString deviceFailure() const;

    /// The entries of the device's history file and the text of its calibration date; empty until it has sent them.
    QStringList deviceHistory() const;
    QString calibrationDate() const;
    /// The unit of a variable, by its long name, after a blank: " MHz", " ms" or nothing.
    QString suffixByVariable(const QString &name) const;

    /// A label that the clients share through the setup announcement; call triggerDeviceSetup() after changing it.
    QString profileName() const;
    void setProfileName(const QString &name);

    /// ZTrace::Maximum, Minimum or Average as it stood when the last sweep ended, or that sweep for any other \a id.
    /// While the processor suppresses no peaks, those of its custom table are removed here.
    ZSweep trace(ZTrace::Id id) const;
    /// The lines that carry the sweep which the processor has finished last, formatted once for all clients. It is
    /// current by the time a connection receives ZSweepProcessor::sweepFinished(). Empty without a device.
    QByteArray sweepPackage() const;
    MaximumRecord maximumRecord() const;
    void resetMaxValues();
    /// Gives the processor the custom peak suppression file of the configuration, which it uses if \a select, and logs
    /// what of the file is read other than written.
    void loadPeakSuppression(bool select);

    /// Each of these writes one information package to \a socket.
    void clientsList(QTcpSocket *socket);
    void configurationList(QTcpSocket *socket);
    void commandList(QTcpSocket *socket);

    /// Replaces the processor's triggers with those of the trigger file. Each fires once, and is logged as a debug
    /// line. Where the file cannot be read, none is left, and the text that says so is logged and returned; it is
    /// empty otherwise.
    QString triggerChanged();

    /// Ends any local recording and starts another; false when that fails, with recorderFailure() saying why, or when
    /// there is no device. A file that cannot be written, and the next file after a change of the range or the
    /// resolution, are told to the clients.
    bool startLocalRecording(ZRecordingController::REC_MODE mode);
    void stopLocalRecording();
    /// The controller of the local recording, replaced at each start: its state and what it waits for.
    ZRecordingController &localRecorder();
    /// The state of the local recording; see ZRecordingController.
    bool recorderIsStarted() const;
    ZRecordingController::State recorderState() const;
    ZRecordingController::REC_MODE recorderMode() const;
    QString batchProfilename() const;
    /// Why the local recording has stopped, while it is not started since; see ZRecordingController::failure().
    QString recorderFailure() const;
    /// The tasks of the last batch read that do not run, each with its name and why.
    QStringList refusedRecordingTasks() const;
    int delayInterval() const;
    QDateTime delayStartTime() const;

public slots:
    /// Returns whether the server listens; see errorString() if not. There is no second attempt.
    bool startListening();
    /// Has the device's setup read and announced to the clients, 400 ms after the last of a burst of calls.
    void triggerDeviceSetup();

signals:
    void clientConnected();
    /// The server has shut down, whoever asked for it. Use deleteLater() to destroy it in response.
    void toggleShutdown();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private slots:
    void clientError(QTcpSocket::SocketError socketerror);
    void inputData(const QString &data);
    void broadCast(const QString &cmd);

    void marviloxInit();
    void marviloxInitError(ushort fileId, int errorCode);
    void reconnectMarvilox();
    void deviceError(int errorCode);
    void onFileReadFinished(ushort fid, const QByteArray &data, int status);
    void variableWritten(vid_t vid, float value);

    void initMarviloxEnvironment();
    void currentMarviloxSetupCompleted();

    void sweepEnd(ZSweep &sweep);
    void trigger(const ZTrigger &trigger, const ZMeasurementValue &mvalue);

private:
    friend class ZTcpServerPrivate;

    const std::unique_ptr<ZTcpServerPrivate> d;
};
