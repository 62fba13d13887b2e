#include "core/device/gps/zgpsloggerdevice_p.h"
#include "core/device/gps/znmeasentence_p.h"
#include "core/util/zfileutil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace {

constexpr int PollIntervalMs = 100;
constexpr int StopTimeoutMs = 5000;
constexpr int FileTimeoutMs = 300'000;

} // namespace

ZGpsLoggerDevice::IOThread::IOThread(ZGpsLoggerDevice *logger, QIODevice *io, QMutex *ioMutex)
    : ZThread(nullptr)
    , m_logger(logger)
    , m_io(io)
    , m_ioMutex(ioMutex)
{
}

ZGpsLoggerDevice::IOThread::~IOThread()
{
    stop();
}

void ZGpsLoggerDevice::IOThread::startReading(Priority priority)
{
    m_running = true;
    start(priority);
}

void ZGpsLoggerDevice::IOThread::requestStop()
{
    const QMutexLocker locker(&m_stopMutex);
    m_running = false;
    m_stopRequested.wakeAll();
}

void ZGpsLoggerDevice::IOThread::stop()
{
    requestStop();
    wait(StopTimeoutMs);
}

QList<QByteArray> ZGpsLoggerDevice::IOThread::fileSentences()
{
    if (!wait(FileTimeoutMs))
        return {};
    const QMutexLocker locker(m_ioMutex);
    return m_sentences;
}

void ZGpsLoggerDevice::IOThread::run()
{
    if (qobject_cast<QFile *>(m_io))
        readFile();
    else
        readStream();
}

void ZGpsLoggerDevice::IOThread::readFile()
{
    const QMutexLocker locker(m_ioMutex);
    QByteArray content = m_io->readAll();
    m_sentences = ZNmea::takeSentences(content);
    m_running = false;
}

void ZGpsLoggerDevice::IOThread::readStream()
{
    QByteArray stream;
    while (m_running) {
        const QByteArray received = readAvailable();
        if (received.isEmpty()) {
            waitForInput();
            continue;
        }

        stream += received;
        if (const QByteArray junk = ZNmea::takeJunk(stream); !junk.isEmpty())
            QCoreApplication::postEvent(m_logger, new ErrorEvent(junk));
        for (const QByteArray &sentence : ZNmea::takeSentences(stream))
            QCoreApplication::postEvent(m_logger, new SentenceEvent(sentence));
    }
}

void ZGpsLoggerDevice::IOThread::waitForInput()
{
    const QDeadlineTimer nextPoll(PollIntervalMs);
    if (m_io->waitForReadyRead(PollIntervalMs))
        return;

    // A source that cannot wait, such as a buffer, has returned at once.
    const QMutexLocker locker(&m_stopMutex);
    if (m_running)
        m_stopRequested.wait(&m_stopMutex, nextPoll);
}

QByteArray ZGpsLoggerDevice::IOThread::readAvailable()
{
    const QMutexLocker locker(m_ioMutex);
    return ZFileUtil::readAvailable(*m_io);
}
