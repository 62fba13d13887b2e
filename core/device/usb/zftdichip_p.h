#pragma once

#include "core/device/usb/zftdichip.h"
#include "core/device/zthread.h"

#include <QFile>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>

/// A thread that moves bytes between a chip's buffers and whatever stands behind them.
///
/// Its loop runs while the private part's readerRunning or writerRunning is set, and it never
/// sleeps but in ZFtdiChipPrivate::pause() and takeWriteBuffer(), so that closing is quick.
class ZFtdiIoThread : public ZThread
{
    Q_OBJECT

public:
    explicit ZFtdiIoThread(ZFtdiChipPrivate *chip);

signals:
    void readyRead();
    void bytesWritten(qint64 count);
    /// Carries a ZFtdiError::Code.
    void error(int code);

protected:
    ZFtdiChipPrivate *const m_chip;
};

/// The buffers, threads and capture files of a chip.
///
/// Locks are taken in the order deviceMutex, readMutex, writeMutex; readyReadMutex comes before
/// readMutex.
class ZFtdiChipPrivate : public QObject
{
    Q_OBJECT

public:
    /// The longest that an I/O thread waits in one piece.
    static constexpr int IoWaitMs = 250;

    ZFtdiChipPrivate(ZFtdiChip *chip, const ZUsbAddress &address);
    ~ZFtdiChipPrivate() override;

    /// Takes over the two threads, or creates the USB ones in place of null. Sets both running
    /// flags, opens the capture files and starts the threads.
    void createIOThreads(ZFtdiIoThread *newReader, ZFtdiIoThread *newWriter);
    /// Clears the running flags, wakes, awaits and deletes the threads, and closes the capture files.
    void destroyIOThreads();
    void removeEmptyCaptures();

    // For the reading side.
    /// Appends to the read buffer and the read capture, and wakes those in waitForReadyRead().
    void appendReceived(const QByteArray &bytes);
    /// Sleeps for \a msecs, or until the threads are told to end.
    void pause(int msecs);

    // For the writing side.
    /// Takes all of the write buffer and appends it to the write capture. While the buffer is empty
    /// and writerRunning is set, it first waits up to \a msecs. Follow a block with finishWrite().
    QByteArray takeWriteBuffer(int msecs);
    /// Wakes those in waitForBytesWritten() and waitUntilSent().
    void finishWrite();

    void clearBuffers(bool tx, bool rx);

    /// Waits up to \a msecs for \a condition, unless \a alreadyMet says under the lock that there
    /// is no need.
    static bool waitForCondition(QMutex *mutex, QWaitCondition *condition, int msecs,
                                 const std::function<bool()> &alreadyMet = {});

    using PortOperation = std::function<ZUsbStatus(ZUsbPort &)>;
    /// Runs \a operation under deviceMutex and records a failure.
    bool callPort(const PortOperation &operation);
    /// The same, but an emulated chip accepts every setting.
    bool applySetting(const PortOperation &operation);
    /// Records \a status unless it is Ok, and says whether it is.
    bool check(ZUsbStatus status);

    static ZFtdiError::Code errorCode(ZUsbStatus status);
    static void setCaptureDirectory(const QString &path);

    ZFtdiChip *const q;
    /// What to open. An id of 0 is left to open().
    ZUsbAddress address;
    /// Set by a subclass that has no USB device behind it.
    bool emulated = false;
    std::atomic<int> lastError{ZFtdiError::NoError};

    QMutex deviceMutex;
    /// Null while closed. It changes only while no I/O thread runs.
    std::unique_ptr<ZUsbPort> handle;

    mutable QMutex readMutex;
    QByteArray readBuffer;
    QMutex readyReadMutex;
    QWaitCondition readyReadCondition;

    mutable QMutex writeMutex;
    QByteArray writeBuffer;
    /// The writer has taken a block and not finished with it.
    bool writeInProgress = false;
    QWaitCondition writeCondition;
    QMutex bytesWrittenMutex;
    QWaitCondition bytesWrittenCondition;

    std::atomic<bool> readerRunning{false};
    std::atomic<bool> writerRunning{false};
    std::atomic<bool> mirrorRead{false};
    std::atomic<bool> mirrorWrite{false};

public slots:
    void setLastError(int error);

private slots:
    void readyRead();
    void bytesWritten(qint64 count);

private:
    void createCaptureFiles();
    void warnIfInForeignThread(const char *function) const;

    const Qt::HANDLE ownerThread = QThread::currentThreadId();
    const QThread::Priority ioThreadPriority = QThread::HighestPriority;
    std::unique_ptr<ZFtdiIoThread> reader;
    std::unique_ptr<ZFtdiIoThread> writer;
    QMutex pauseMutex;
    QWaitCondition pauseCondition;
    std::unique_ptr<QFile> readCapture;
    std::unique_ptr<QFile> writeCapture;
};
