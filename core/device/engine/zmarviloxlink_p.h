#pragma once

#include "core/device/engine/zframecutter.h"
#include "core/zmarviloxglobal.h"

#include <QIODevice>
#include <QPointer>

#include <condition_variable>
#include <memory>
#include <mutex>

/// The byte stream between a device and its analyser: writes the requests, and posts what comes
/// back to the device as ZMarviloxReplyEvent and ZMarviloxErrorEvent.
///
/// A socket belongs to one thread, so it is read in the device's. Every other I/O device is read by
/// a thread of the link's own. All public functions are for the device's thread.
class ZMARVILOX_EXPORT ZMarviloxLink : public QObject
{
public:
    /// Without \a io nothing is ever written or received.
    ZMarviloxLink(QIODevice *io, QObject *device);
    ~ZMarviloxLink() override;

    /// Whether all of \a request was written.
    bool write(const QByteArray &request);

    /// Silences an analyser that an earlier connection left sweeping.
    void discardRunningStream();

    /// Runs the identification handshake. On success the acknowledgement and everything behind it
    /// is received; before the first success nothing is.
    bool identify();

    /// Waits, without running the event loop, until anything has been received since the last write.
    void waitForInput(int timeoutMs);

    void purge(bool rx, bool tx);

private:
    class ReaderThread;

    bool awaitAcknowledgement(QByteArray &received);
    void startReceiving();
    bool receive();
    void deliver(const QByteArray &bytes);

    const QPointer<QIODevice> m_io;
    QObject *const m_device;
    std::unique_ptr<ReaderThread> m_readerThread;
    QMetaObject::Connection m_socketReader;

    // Keeps writing and reading apart, and guards the members below.
    std::recursive_mutex m_ioMutex;
    std::condition_variable_any m_inputArrived;
    bool m_inputSinceWrite = false;
    ZFrameCutter m_cutter;
};
