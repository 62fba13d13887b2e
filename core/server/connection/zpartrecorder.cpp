/*
 * Prepares a recording into one file and starts it once the processor reports its values as
 * cached, or when the deadline passes. open() connects the recorder and begins the wait, which
 * lasts as long as m_deadline runs. Errors of the recorder end in fail(), which reports only the
 * first after each close().
 */
#include "core/server/connection/zpartrecorder_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/recording/ztdrrecorderbackend.h"

#include <QFile>

#include <utility>

namespace {

constexpr int SettingsTimeoutMs = 1000;

} // namespace

ZPartRecorder::ZPartRecorder(QObject *parent)
    : QObject(parent)
    , m_recorder(this)
    , m_deadline(this)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &ZPartRecorder::begin);
    connect(&m_recorder, &ZSweepRecorder::error, this, [this] { fail(m_recorder.errorString()); });
}

bool ZPartRecorder::open(const QString &path, ZSweepProcessor *processor)
{
    close();
    m_path = path;
    if (!checkCreatable())
        return false;

    m_recorder.setBackend(new ZTdrRecorderBackend(path));
    m_recorder.setProcessor(processor);

    // Queued, because one reply can make the cache drop other values, and the device may answer inside a request.
    for (const auto reply : {&ZMarviloxDevice::variableRead, &ZMarviloxDevice::variableWritten}) {
        m_deviceConnections << connect(processor->device(), reply, this, &ZPartRecorder::beginWhenCached,
                                       Qt::QueuedConnection);
    }
    m_deadline.start(SettingsTimeoutMs);
    // Tried at once, because with everything cached already there may be no reply to wait for.
    beginWhenCached();
    return isOpen();
}

void ZPartRecorder::close()
{
    stopWaiting();
    m_recorder.stop();
    m_recorder.setBackend(nullptr);
    m_recorder.setProcessor(nullptr);
    m_path.clear();
    m_failed = false;
}

bool ZPartRecorder::checkCreatable()
{
    // Opening for writing empties a file that exists, and the probe is then removed, so an earlier
    // recording at this path is gone.
    QFile probe(m_path);
    if (probe.open(QIODevice::WriteOnly))
        probe.remove();
    else
        fail(probe.errorString());
    return !m_failed;
}

void ZPartRecorder::beginWhenCached()
{
    // A reply already queued can still arrive after stopWaiting(); the stopped deadline then keeps
    // the recorder from being started again.
    if (m_deadline.isActive() && m_recorder.isProcessorReady() && m_recorder.processor()->ensureCached())
        begin();
}

void ZPartRecorder::begin()
{
    stopWaiting();
    m_recorder.start();
}

void ZPartRecorder::stopWaiting()
{
    m_deadline.stop();
    m_deviceConnections.clear();
}

void ZPartRecorder::fail(const QString &reason)
{
    // The flag is set before the recorder stops, so an error raised by stopping is not reported as
    // well.
    if (std::exchange(m_failed, true))
        return;
    // Nothing more goes into the file, so that it stays readable up to where it failed, even once there is room again.
    stopWaiting();
    m_recorder.stop();
    emit failed(m_path, reason);
}

#include "moc_zpartrecorder_p.cpp"
