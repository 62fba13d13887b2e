#pragma once

#include "core/network/zservercommands.h"
#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/server/connection/zserverthread.h"
#include "core/server/zserveddevice_p.h"
#include "core/server/zserverconnections_p.h"
#include "core/server/zserverlogs_p.h"
#include "core/server/zserverrecording_p.h"
#include "core/server/ztcpserver.h"

#include <QSettings>
#include <QTimer>

#include <memory>
#include <optional>

class ZTcpServerPrivate
{
public:
    /// A client's wish to have the device reopened.
    struct ReconnectRequest
    {
        std::optional<int> clientId;
    };

    /// What the server keeps of the last finished sweep.
    struct SweepCopies
    {
        ZSweep current{ZSweep::NoGroup, ZSweep::TraceBaseLevel};
        ZSweep maximum = current;
        ZSweep minimum = current;
        ZSweep average = current;
    };

    explicit ZTcpServerPrivate(ZTcpServer *server);

    void readUsers();

    /// Tells every logged-in client what a client has done to the device.
    void announce(const QString &tag, const QString &text);

    void wireDevice();
    void releaseDevice();
    void reopenDevice();
    /// Logs, mails and broadcasts \a message, for the analyser has failed with \a failure, and shuts down.
    void failDevice(const QString &failure, const QString &message);
    void takeHistory(const QByteArray &file);

    ZTcpServer *const q;

    // The logs and the configuration come first, so that they outlive their users.
    ZServerLogs logs;
    std::unique_ptr<QSettings> configuration;
    std::unique_ptr<ZNetworkServerAccessManager> accessManager;
    QString mailProgram = QStringLiteral("/usr/sbin/ssmtp");
    const QString ownAddress;

    ZServerConnections connections;
    bool shuttingDown = false;

    /// Null without a device.
    std::shared_ptr<ZServedDevice> served;
    /// The device released last, for as long as a ZDeviceHold keeps it and its chip open.
    QPointer<ZMarviloxDevice> releasedDevice;
    std::optional<ZMarviloxChipInformation> lastChip;
    ZTcpServer::DeviceOpener opener;
    /// Withdrawn by a release that comes before the device is open again.
    std::optional<ReconnectRequest> reconnectRequest;
    bool reopening = false;
    QString deviceFailure;

    std::unique_ptr<ZServerCommands> commands;
    QStringList deviceHistory;
    QString calibrationDate;
    QString profileName;
    QTimer environmentTimer;
    bool firstSetup = true;

    /// As the processor delivered it, and its lines once a connection has asked for them.
    ZSweep finishedSweep;
    QByteArray sweepPackage;
    SweepCopies sweeps;
    ZTcpServer::MaximumRecord maximumRecord;

    ZServerRecording recording;
};
