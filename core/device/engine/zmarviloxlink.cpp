/*
 * Writes requests to an I/O device and passes what comes back through a frame cutter to the device
 * object as events. Reading starts after identify() has seen the acknowledgement: on a socket
 * through its readyRead signal, otherwise in a reader thread. Both ways lead to receive() and on
 * to deliver(), which also wakes waitForInput(). One recursive mutex covers writes, reads and the
 * cutter, so a reader cannot take input in the middle of a handshake.
 */
#include "core/device/engine/zmarviloxlink_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/engine/zmarviloxevents.h"
#include "core/device/usb/zftdichip.h"
#include "core/device/zthread.h"
#include "core/util/zfileutil.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <atomic>

using namespace MarviloxProtocol;

namespace {

constexpr int MaxDiscardPasses = 100;
constexpr int IdentificationTimeoutMs = 3000;
constexpr int IdentificationRetryMs = 100;
constexpr int ReaderWaitMs = 100;
constexpr int ReaderStopTimeoutMs = 1500;

constexpr unsigned IdentificationChipReadTimeoutMs = 200;
constexpr unsigned ChipReadTimeoutMs = 1000;
constexpr unsigned ChipWriteTimeoutMs = 500;

// An I/O device that is closed, unplugged or unable to wait ends every wait at once. Sleeping out
// the rest keeps the loop around that wait from spinning.
void sleepUntil(const QDeadlineTimer &deadline)
{
    // A deadline that has passed leaves 0 ms. It must be a finite one, since remainingTime() gives
    // -1 for a deadline that never expires.
    QThread::msleep(ulong(deadline.remainingTime()));
}

} // namespace

class ZMarviloxLink::ReaderThread : public ZThread
{
public:
    ReaderThread(ZMarviloxLink &link, QIODevice &io)
        : m_link(link)
        , m_io(io)
    {
        setObjectName(QStringLiteral("Marvilox reader"));
    }

    ~ReaderThread() override
    {
        // The reader looks at the flag once per pass, so it may first finish a wait of
        // ReaderWaitMs and a read.
        m_running = false;
        wait(ReaderStopTimeoutMs);
    }

protected:
    void run() override
    {
        while (m_running) {
            const QDeadlineTimer period(ReaderWaitMs);
            // The wait is outside the mutex, so requests can be written meanwhile. If it gives up
            // after 5 ms without input, the remaining 95 ms are slept out below.
            m_io.waitForReadyRead(ReaderWaitMs);
            if (!m_link.receive())
                sleepUntil(period);
        }
    }

private:
    ZMarviloxLink &m_link;
    QIODevice &m_io;
    std::atomic<bool> m_running = true;
};

ZMarviloxLink::ZMarviloxLink(QIODevice *io, QObject *device)
    : m_io(io)
    , m_device(device)
{
}

ZMarviloxLink::~ZMarviloxLink()
{
    // The thread uses the other members.
    m_readerThread.reset();
}

bool ZMarviloxLink::write(const QByteArray &request)
{
    // identify() calls this with the mutex already held, which is why the mutex is recursive.
    const std::lock_guard lock(m_ioMutex);
    if (!m_io || !m_io->isWritable() || m_io->write(request) != request.size())
        return false;
    // Reset under the lock that receive() takes too. Otherwise a quick reply could be noted first
    // and then wiped out, and waitForInput() would wait in vain.
    m_inputSinceWrite = false;

    // A socket would keep the request until the event loop runs, and the last ones for ever.
    if (auto *socket = qobject_cast<QTcpSocket *>(m_io))
        socket->flush();
    return true;
}

void ZMarviloxLink::discardRunningStream()
{
    // The limit on passes ends the loop even if the analyser goes on sending. The stale bytes go
    // to the log and never reach the cutter.
    for (int pass = 0; pass < MaxDiscardPasses && m_io && m_io->bytesAvailable() > 0; ++pass) {
        write(stopMeasuringRequest());
        const QByteArray stale = ZFileUtil::readAvailable(*m_io);
        qCDebug(lcDevice, "dumping %i byte of data: %s", stale.size(), stale.toHex().constData());
        write(logoutRequest());
    }
}

bool ZMarviloxLink::identify()
{
    if (!m_io)
        return false;

    const QDeadlineTimer deadline(IdentificationTimeoutMs, Qt::PreciseTimer);
    auto *chip = qobject_cast<ZFtdiChip *>(m_io);
    if (chip)
        chip->setTimeouts(IdentificationChipReadTimeoutMs, ChipWriteTimeoutMs);

    // A reader that an earlier handshake started must not take the acknowledgement.
    std::unique_lock lock(m_ioMutex);
    const bool wasReadingSocket = disconnect(m_socketReader);

    QByteArray received;
    bool acknowledged = false;
    // Each failed try lasts at least about 100 ms, so the request goes out some 30 times at most
    // within the 3000 ms.
    do {
        if (write(identificationCommand()))
            write(frame(NopRequest));
        acknowledged = awaitAcknowledgement(received);
    } while (!acknowledged && !deadline.hasExpired());

    if (acknowledged) {
        // The acknowledgement must begin a new frame, so the remains of older input are dropped
        // before it is delivered.
        m_cutter.clear();
        deliver(received);
    }
    lock.unlock();

    if (acknowledged && chip)
        chip->setTimeouts(ChipReadTimeoutMs, ChipWriteTimeoutMs);
    // A failed repeat of the handshake must not leave a socket unread that was being read before.
    // A reader thread is still running in that case and needs no restart.
    if (acknowledged || wasReadingSocket)
        startReceiving();
    return acknowledged;
}

// Adds the input of one retry period to received, which on success starts with the acknowledgement.
bool ZMarviloxLink::awaitAcknowledgement(QByteArray &received)
{
    const QByteArray acknowledgement = identificationReply();
    const QDeadlineTimer period(IdentificationRetryMs);
    while (!period.hasExpired()) {
        m_io->waitForReadyRead(int(period.remainingTime()));
        const QByteArray bytes = ZFileUtil::readAvailable(*m_io);
        if (bytes.isEmpty())
            break;

        received += bytes;
        if (const int start = received.indexOf(acknowledgement); start >= 0) {
            received.remove(0, start);
            return true;
        }
        // An acknowledgement may be split between two reads. Of 4 bytes, at most 3 can have
        // arrived without a match, so a tail one byte shorter than the whole is enough.
        received = received.right(acknowledgement.size() - 1);
    }
    sleepUntil(period);
    return false;
}

void ZMarviloxLink::startReceiving()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(m_io)) {
        m_socketReader = connect(socket, &QIODevice::readyRead, this, &ZMarviloxLink::receive);
    } else if (!m_readerThread) {
        m_readerThread = std::make_unique<ReaderThread>(*this, *m_io);
        m_readerThread->start(QThread::HighPriority);
    }
}

void ZMarviloxLink::waitForInput(int timeoutMs)
{
    // The timed wait releases one level of the recursive mutex, so the caller must not hold it
    // already, or the reader could not deliver. On a socket, waitForReadyRead() emits readyRead,
    // and receive() then locks again in this same thread.
    std::unique_lock lock(m_ioMutex);
    if (m_readerThread)
        m_inputArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_inputSinceWrite; });
    else if (m_socketReader && !m_inputSinceWrite)
        m_io->waitForReadyRead(timeoutMs);
}

void ZMarviloxLink::purge(bool rx, bool tx)
{
    auto *chip = qobject_cast<ZFtdiChip *>(m_io);
    if (!chip) {
        qCDebug(lcDevice, "%s: purge() is not supported by the current IO device", Q_FUNC_INFO);
        return;
    }

    const std::lock_guard lock(m_ioMutex);
    chip->purge(tx, rx);

    // Completed with other bytes, the head of a frame whose tail is gone would give a false value.
    if (rx)
        m_cutter.clear();
}

bool ZMarviloxLink::receive()
{
    const std::lock_guard lock(m_ioMutex);
    const QByteArray bytes = ZFileUtil::readAvailable(*m_io);
    if (bytes.isEmpty())
        return false;
    deliver(bytes);
    return true;
}

void ZMarviloxLink::deliver(const QByteArray &bytes)
{
    m_cutter.append(bytes);
    postFrameEvents(m_cutter, m_device);
    m_inputSinceWrite = true;
    m_inputArrived.notify_all();
}
