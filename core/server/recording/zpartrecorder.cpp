#include "core/server/recording/zpartrecorder_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/recording/zrecordingparts.h"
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
    m_path = ZRecordingParts::unusedPath(path);
    if (!checkCreatable())
        return false;

    m_recorder.setBackend(new ZTdrRecorderBackend(path));
    m_recorder.setProcessor(processor);
    // After the recorder's own connection, so that the sweep has been written when the file is looked for.
    m_sweepConnections << connect(processor, &ZSweepProcessor::sweepFinished, this, &ZPartRecorder::checkStillThere);

    // Queued, because one reply can make the cache drop other values, and the device may answer inside a request.
    for (const auto reply : {&ZMarviloxDevice::variableRead, &ZMarviloxDevice::variableWritten}) {
        m_deviceConnections << connect(processor->device(), reply, this, &ZPartRecorder::beginWhenCached,
                                       Qt::QueuedConnection);
    }
    m_deadline.start(SettingsTimeoutMs);
    beginWhenCached();
    return isOpen();
}

bool ZPartRecorder::reopen()
{
    const QString path = m_path;
    ZSweepProcessor *const processor = m_recorder.processor();
    const bool begun = m_begun;
    close();
    // Only a file of this recorder can have been begun under this name, and it holds no sweep.
    if (begun)
        QFile::remove(path);
    return processor && open(path, processor);
}

void ZPartRecorder::close()
{
    stopWaiting();
    m_sweepConnections.clear();
    m_recorder.stop();
    m_recorder.setBackend(nullptr);
    m_recorder.setProcessor(nullptr);
    m_path.clear();
    m_begun = false;
    m_failed = false;
}

bool ZPartRecorder::checkCreatable()
{
    // Created only if it is not there, so that a file that has come into being since is not emptied.
    QFile probe(m_path);
    if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        probe.remove();
    else
        fail(probe.errorString());
    return !m_failed;
}

void ZPartRecorder::beginWhenCached()
{
    if (m_deadline.isActive() && m_recorder.isProcessorReady() && m_recorder.processor()->ensureCached())
        begin();
}

void ZPartRecorder::begin()
{
    stopWaiting();
    m_recorder.start();
    m_begun = m_recorder.isStarted();
    // A file whose head could not be written holds nothing that a reader could use.
    if (!m_begun)
        QFile::remove(m_path);
    else
        emit begun();
}

void ZPartRecorder::stopWaiting()
{
    m_deadline.stop();
    m_deviceConnections.clear();
}

void ZPartRecorder::checkStillThere()
{
    if (!m_begun || m_failed || QFile::exists(m_path))
        return;
    m_sweepConnections.clear();
    emit deleted(m_path);
}

void ZPartRecorder::fail(const QString &reason)
{
    if (std::exchange(m_failed, true))
        return;
    // Nothing more goes into the file, so that it stays readable up to where it failed, even once there is room again.
    stopWaiting();
    m_recorder.stop();
    emit failed(m_path, reason);
}

#include "moc_zpartrecorder_p.cpp"
