#include "core/device/virtual/zftdiemulatorthreads_p.h"

namespace {

constexpr int ReadyReadIntervalMs = 100;

} // namespace

void ZFtdiEmulatorReader::run()
{
    while (m_chip->readerRunning) {
        if (m_chip->q->bytesAvailable() > 0)
            emit readyRead();
        m_chip->pause(ReadyReadIntervalMs);
    }
}

ZFtdiEmulatorWriter::ZFtdiEmulatorWriter(ZFtdiChipPrivate *chip, std::atomic<bool> *purged)
    : ZFtdiIoThread(chip)
    , m_purged(purged)
{
}

void ZFtdiEmulatorWriter::run()
{
    m_sinceSweep.start();
    while (m_chip->writerRunning) {
        const QByteArray block = m_chip->takeWriteBuffer(idleTimeMs());
        if (m_purged->exchange(false))
            m_requests.clear();
        m_requests += block;
        serveRequests();

        if (!block.isEmpty()) {
            emit bytesWritten(block.size());
            m_chip->finishWrite();
        }
        sendSweepIfDue();
    }
}

int ZFtdiEmulatorWriter::idleTimeMs() const
{
    if (!m_analyser.isMeasuring())
        return ZFtdiChipPrivate::IoWaitMs;
    return int(qBound<qint64>(0, m_analyser.sweepIntervalMs() - m_sinceSweep.elapsed(), ZFtdiChipPrivate::IoWaitMs));
}

void ZFtdiEmulatorWriter::serveRequests()
{
    while (!m_requests.isEmpty()) {
        const ZEmulatedAnalyser::Answer answer = m_analyser.serve(m_requests);
        if (answer.error != ZFtdiError::NoError)
            emit error(answer.error);
        if (answer.length == 0)
            return;

        m_requests.remove(0, answer.length);
        if (!answer.reply.isEmpty())
            m_chip->appendReceived(answer.reply);
    }
}

void ZFtdiEmulatorWriter::sendSweepIfDue()
{
    if (!m_analyser.isMeasuring() || m_sinceSweep.elapsed() < m_analyser.sweepIntervalMs())
        return;
    m_sinceSweep.restart();
    m_chip->appendReceived(m_analyser.sweep());
}

#include "moc_zftdiemulatorthreads_p.cpp"
