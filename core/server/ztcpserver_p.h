#pragma once

#include "core/server/access/zloginthrottle.h"

#include "core/server/connection/zserverconnection.h"
#include "core/server/zservedsweeps_p.h"
#include "core/server/zserverconnections_p.h"
#include "core/server/zserverdevicebinding_p.h"
#include "core/server/zserverlogs_p.h"
#include "core/server/zserverrecording_p.h"
#include "core/server/ztcpserver.h"

#include <QSettings>

#include <memory>

/// What the components of the server share, and the steps that involve more than one of them. Each component owns its
/// state: the logs, the connections with the users they log in as, the device binding with the copies of its sweeps,
/// and the server's own recording. The configuration is shared by all of them. The source files of ZTcpServer run the
/// components' steps in order, and only they write to the clients. ztcpserver.cpp holds the configuration, listening
/// and shutdown; _clients.cpp the connections; _device.cpp and _setup.cpp the device binding, whose state only its own
/// operations change; _sweeps.cpp the sweeps, the triggers and the recording.
class ZTcpServerPrivate
{
public:
    explicit ZTcpServerPrivate(ZTcpServer *server);

    /// Tells every logged-in client what a client has done to the device.
    void announce(const QString &tag, const QString &text);

    /// Logs why blocks of the users file admit nobody.
    void logUserRefusals();

    void wireDevice();
    /// With a \a reason, a running recording is told to have stopped for it.
    void releaseDevice(const QString &reason = {});
    void reopenDevice();
    /// Logs, mails and broadcasts \a message, for the analyser has failed with \a failure, and shuts down.
    void failDevice(const QString &failure, const QString &message);
    /// Says in the error log of each trigger that levels in \a unit never reach.
    void checkTriggersCompare(int unit);

    ZTcpServer *const q;

    // The logs and the configuration come first, so that they outlive their users.
    ZServerLogs logs;
    std::unique_ptr<QSettings> configuration;

    ZServerConnections connections;
    ZLoginThrottle loginThrottle;
    bool shuttingDown = false;

    ZServerDeviceBinding binding;
    ZServedSweeps sweeps;
    /// The unit of the last sweep that the triggers were checked against, as its levels may cease to compare with them.
    int triggersCheckedUnit = ZUnit::Invalid;
    ZServerRecording recording;
};
