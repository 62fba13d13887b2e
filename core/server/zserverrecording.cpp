/*
 * Runs the server's recording through a controller that is replaced at each start, so that no
 * state of the previous recording carries over. The constructor already makes an idle one, so the
 * other methods can use the pointer without a null check.
 */
#include "core/server/zserverrecording_p.h"

#include "core/server/ztcpserver.h"

#include <utility>

ZServerRecording::ZServerRecording(ZTcpServer *server)
    : m_server(server)
    , m_controller(std::make_unique<ZRecordingController>(server))
{
}

bool ZServerRecording::start(ZRecordingController::REC_MODE mode, ZSweepProcessor *processor, ZMarviloxDevice *device,
                             QSettings *settings, StopNotice stopped, ContinueNotice continued)
{
    // Destroys the previous controller together with its connections, so a reference obtained from
    // controller() does not outlive a start.
    m_controller = std::make_unique<ZRecordingController>(m_server);
    QObject::connect(m_controller.get(), &ZRecordingController::failed, m_server, std::move(stopped));
    QObject::connect(m_controller.get(), &ZRecordingController::continued, m_server, std::move(continued));
    m_controller->setProcessor(processor);
    m_controller->setDevice(device);
    m_controller->setServer(m_server);
    m_controller->setSettings(settings);
    return m_controller->startRecording(mode);
}

void ZServerRecording::stop()
{
    m_controller->stopRecording();
}

void ZServerRecording::release(const QString &reason)
{
    // A recording that has stopped keeps saying why.
    const bool running = m_controller->mode() != ZRecordingController::NoRecording || m_controller->isStarted();
    if (!reason.isEmpty())
        m_controller->stopBecause(reason);
    else if (running)
        m_controller->stopRecording();
    // Cleared only after the stop, so that the controller still has its processor and device while
    // it ends the recording.
    m_controller->setProcessor(nullptr);
    m_controller->setDevice(nullptr);
}

void ZServerRecording::setSettings(QSettings *settings)
{
    m_controller->setSettings(settings);
}
