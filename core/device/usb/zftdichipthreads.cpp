#include "core/device/usb/zftdichipthreads_p.h"

ZFtdiIoThread::ZFtdiIoThread(ZFtdiChipPrivate *chip)
    : m_chip(chip)
{
}

void ZFtdiChipReader::run()
{
    while (m_chip->readerRunning) {
        ZUsbStatus status = m_chip->handle->waitForData(ZFtdiChipPrivate::IoWaitMs);
        if (status == ZUsbStatus::Ok)
            status = readAllBytes();
        if (status != ZUsbStatus::Ok) {
            emit error(ZFtdiChipPrivate::errorCode(status));
            // An unplugged chip fails every call at once.
            m_chip->pause(ZFtdiChipPrivate::IoWaitMs);
        }
    }
}

ZUsbStatus ZFtdiChipReader::readAllBytes()
{
    // The lock is held until the bytes are in the buffer, so that none slips past a purge.
    const QMutexLocker lock(&m_chip->deviceMutex);
    QByteArray bytes;
    const ZUsbStatus status = m_chip->handle->read(&bytes);
    if (status == ZUsbStatus::Ok && !bytes.isEmpty()) {
        m_chip->appendReceived(bytes);
        emit readyRead();
    }
    return status;
}

void ZFtdiChipWriter::run()
{
    // One more round follows the order to end: a device's last words are "stop" and "log out".
    for (bool lastRound = false; !lastRound;) {
        lastRound = !m_chip->writerRunning;
        const QByteArray block = m_chip->takeWriteBuffer(ZFtdiChipPrivate::IoWaitMs);
        if (!block.isEmpty())
            send(block);
    }
}

void ZFtdiChipWriter::send(const QByteArray &block)
{
    qint64 written = 0;
    QMutexLocker lock(&m_chip->deviceMutex);
    ZUsbStatus status = m_chip->handle->write(block, &written);
    lock.unlock();

    if (status == ZUsbStatus::Ok && written < block.size())
        status = ZUsbStatus::WriteFailed;
    if (status != ZUsbStatus::Ok)
        emit error(ZFtdiChipPrivate::errorCode(status));
    emit bytesWritten(written);
    m_chip->finishWrite();
}

#include "moc_zftdichipthreads_p.cpp"
