#pragma once

#include "core/server/recording/zrecordingcontroller.h"
#include "core/zmarviloxglobal.h"

#include <functional>
#include <memory>

/// The server's own recording, begun anew with a fresh controller for each start.
class ZMARVILOX_EXPORT ZServerRecording
{
public:
    using StopNotice = std::function<void(const QString &reason)>;
    using ContinueNotice = std::function<void(const QString &fileName, const QString &reason)>;

    /// Until the first start the controller records nothing.
    explicit ZServerRecording(ZTcpServer *server);

    /// Replaces the controller by one for \a processor and \a device, and starts it. \a stopped gets the reason when
    /// a file fails, \a continued the name of the file that follows a change of the range or the resolution.
    bool start(ZRecordingController::REC_MODE mode, ZSweepProcessor *processor, ZMarviloxDevice *device,
               QSettings *settings, StopNotice stopped, ContinueNotice continued);
    void stop();
    /// Stops the recording and lets go of the device and its processor. With a \a reason a running recording stops
    /// with that said to every client, as it cannot go on without them.
    void release(const QString &reason = {});
    void setSettings(QSettings *settings);

    const ZRecordingController &controller() const { return *m_controller; }
    ZRecordingController &controller() { return *m_controller; }

private:
    ZTcpServer *const m_server;
    std::unique_ptr<ZRecordingController> m_controller;
};
