#include "core/device/usb/zftdichip_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/usb/zftdichipthreads_p.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>

#include <utility>

namespace {

constexpr unsigned long ThreadExitTimeoutMs = 10'000;
constexpr int ForeignThreadWarnings = 10;

/// Empty while capturing is off.
QString &debug_io_log_dir()
{
    static QString path;
    return path;
}

/// The serial number comes from the chip, so it must not be able to name another folder.
QString captureName(const ZUsbAddress &address)
{
    if (address.byIndex)
        return QStringLiteral("id%1").arg(address.index);
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(address.serial).replace(unsafe, QStringLiteral("_"));
}

void openCapture(QFile *file, bool wanted)
{
    if (file && wanted && !file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        qCWarning(lcUsb, "Cannot capture to %s: %s", qUtf8Printable(file->fileName()),
                  qUtf8Printable(file->errorString()));
}

void capture(QFile *file, bool wanted, const QByteArray &bytes)
{
    if (file && wanted && file->isOpen())
        file->write(bytes);
}

void wakeAll(QMutex *mutex, QWaitCondition *condition)
{
    const QMutexLocker lock(mutex);
    condition->wakeAll();
}

} // namespace

ZFtdiChipPrivate::ZFtdiChipPrivate(ZFtdiChip *chip, const ZUsbAddress &address)
    : q(chip)
    , address(address)
{
    createCaptureFiles();
}

ZFtdiChipPrivate::~ZFtdiChipPrivate()
{
    destroyIOThreads();
    removeEmptyCaptures();
}

void ZFtdiChipPrivate::createIOThreads(ZFtdiIoThread *newReader, ZFtdiIoThread *newWriter)
{
    reader.reset(newReader ? newReader : new ZFtdiChipReader(this));
    writer.reset(newWriter ? newWriter : new ZFtdiChipWriter(this));
    readerRunning = true;
    writerRunning = true;

    openCapture(readCapture.get(), mirrorRead);
    openCapture(writeCapture.get(), mirrorWrite);

    for (ZFtdiIoThread *thread : {writer.get(), reader.get()}) {
        connect(thread, &ZFtdiIoThread::readyRead, this, &ZFtdiChipPrivate::readyRead, Qt::QueuedConnection);
        connect(thread, &ZFtdiIoThread::bytesWritten, this, &ZFtdiChipPrivate::bytesWritten, Qt::QueuedConnection);
        connect(thread, &ZFtdiIoThread::error, this, &ZFtdiChipPrivate::setLastError, Qt::QueuedConnection);
        thread->start(ioThreadPriority);
    }
}

void ZFtdiChipPrivate::destroyIOThreads()
{
    readerRunning = false;
    writerRunning = false;
    if (handle)
        handle->interruptWait();
    wakeAll(&pauseMutex, &pauseCondition);
    wakeAll(&writeMutex, &writeCondition);

    if (reader && !reader->wait(ThreadExitTimeoutMs))
        qCDebug(lcUsb, "%s: reader thread didn't exit as expected!", Q_FUNC_INFO);
    reader.reset();
    if (writer && !writer->wait(ThreadExitTimeoutMs))
        qCDebug(lcUsb, "%s: writer thread didn't exit as expected!", Q_FUNC_INFO);
    writer.reset();

    for (QFile *file : {readCapture.get(), writeCapture.get()}) {
        if (file)
            file->close();
    }
}

void ZFtdiChipPrivate::setCaptureDirectory(const QString &path)
{
    debug_io_log_dir() = path;
}

void ZFtdiChipPrivate::createCaptureFiles()
{
    const QDir directory(debug_io_log_dir());
    if (!directory.isAbsolute() || directory.isRoot() || !directory.exists())
        return;

    const QString name = captureName(address);
    const QString time = QString::number(QDateTime::currentSecsSinceEpoch());
    readCapture = std::make_unique<QFile>(directory.filePath(QStringLiteral("%1-read-%2.dat").arg(name, time)));
    writeCapture = std::make_unique<QFile>(directory.filePath(QStringLiteral("%1-write-%2.dat").arg(name, time)));
}

void ZFtdiChipPrivate::removeEmptyCaptures()
{
    for (QFile *file : {readCapture.get(), writeCapture.get()}) {
        if (file && !file->isOpen() && file->exists() && file->size() == 0)
            file->remove();
    }
}

void ZFtdiChipPrivate::appendReceived(const QByteArray &bytes)
{
    {
        const QMutexLocker lock(&readMutex);
        capture(readCapture.get(), mirrorRead, bytes);
        readBuffer += bytes;
    }
    wakeAll(&readyReadMutex, &readyReadCondition);
}

void ZFtdiChipPrivate::pause(int msecs)
{
    waitForCondition(&pauseMutex, &pauseCondition, msecs, [this] { return !readerRunning; });
}

QByteArray ZFtdiChipPrivate::takeWriteBuffer(int msecs)
{
    QMutexLocker lock(&writeMutex);
    if (writeBuffer.isEmpty() && writerRunning)
        writeCondition.wait(&writeMutex, QDeadlineTimer(qMax(msecs, 0)));
    const QByteArray block = std::exchange(writeBuffer, {});
    writeInProgress = !block.isEmpty();
    lock.unlock();

    capture(writeCapture.get(), mirrorWrite, block);
    return block;
}

void ZFtdiChipPrivate::finishWrite()
{
    {
        const QMutexLocker lock(&writeMutex);
        writeInProgress = false;
    }
    wakeAll(&bytesWrittenMutex, &bytesWrittenCondition);
}

void ZFtdiChipPrivate::clearBuffers(bool tx, bool rx)
{
    if (rx) {
        const QMutexLocker lock(&readMutex);
        readBuffer.clear();
    }
    if (tx) {
        const QMutexLocker lock(&writeMutex);
        writeBuffer.clear();
    }
}

bool ZFtdiChipPrivate::waitForCondition(QMutex *mutex, QWaitCondition *condition, int msecs,
                                        const std::function<bool()> &alreadyMet)
{
    const QMutexLocker lock(mutex);
    if (alreadyMet && alreadyMet())
        return true;
    return msecs > 0 && condition->wait(mutex, QDeadlineTimer(msecs));
}

bool ZFtdiChipPrivate::callPort(const PortOperation &operation)
{
    QMutexLocker lock(&deviceMutex);
    const ZUsbStatus status = handle ? operation(*handle) : ZUsbStatus::InvalidHandle;
    // A slot on the error signal may use the chip.
    lock.unlock();
    return check(status);
}

bool ZFtdiChipPrivate::applySetting(const PortOperation &operation)
{
    return emulated || callPort(operation);
}

bool ZFtdiChipPrivate::check(ZUsbStatus status)
{
    if (status == ZUsbStatus::Ok)
        return true;
    setLastError(errorCode(status));
    return false;
}

ZFtdiError::Code ZFtdiChipPrivate::errorCode(ZUsbStatus status)
{
    return ZFtdiError::Code(translateError(unsigned(status)));
}

void ZFtdiChipPrivate::setLastError(int error)
{
    warnIfInForeignThread(Q_FUNC_INFO);
    lastError = error;
    q->setErrorString(ftdi_error_desc(error));
    emit q->error(error);
}

void ZFtdiChipPrivate::readyRead()
{
    warnIfInForeignThread(Q_FUNC_INFO);
    emit q->readyRead();
}

void ZFtdiChipPrivate::bytesWritten(qint64 count)
{
    warnIfInForeignThread(Q_FUNC_INFO);
    emit q->bytesWritten(count);
}

void ZFtdiChipPrivate::warnIfInForeignThread(const char *function) const
{
    if (QThread::currentThreadId() == ownerThread)
        return;
    for (int i = 0; i < ForeignThreadWarnings; ++i)
        qCDebug(lcUsb, "%s: SLOT EXECUTED WITHIN THE WRONG THREAD CONTEXT!!!", function);
}

#include "moc_zftdichip_p.cpp"
