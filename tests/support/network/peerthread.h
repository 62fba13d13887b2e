#pragma once

#include <QThread>

#include <functional>

/// A thread for the sockets of a simulated peer, which has to answer while the test's own thread is blocked.
class PeerThread
{
public:
    PeerThread()
    {
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
    }
    ~PeerThread()
    {
        m_thread.quit();
        m_thread.wait();
    }

    /// Lives in the thread, and is deleted there in the end: the parent for the peer's objects.
    QObject *context() const { return m_context; }

    /// Runs \a function in the thread and waits for it.
    void run(const std::function<void()> &function) const
    {
        QMetaObject::invokeMethod(m_context, function, Qt::BlockingQueuedConnection);
    }

private:
    Q_DISABLE_COPY_MOVE(PeerThread)

    QThread m_thread;
    QObject *const m_context = new QObject;
};
