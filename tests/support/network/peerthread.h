#pragma once

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <future>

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
        auto *call = new Call(function);
        const std::future<void> done = call->task.get_future();
        QCoreApplication::postEvent(m_context, call);
        done.wait();
    }

private:
    Q_DISABLE_COPY_MOVE(PeerThread)

    // ThreadSanitizer sees what an event and a future order, but not what a blocking connection does.
    struct Call : QEvent
    {
        explicit Call(const std::function<void()> &function)
            : QEvent(User)
            , task(function)
        {
        }

        std::packaged_task<void()> task;
    };

    struct Context : QObject
    {
        void customEvent(QEvent *event) override { static_cast<Call *>(event)->task(); }
    };

    QThread m_thread;
    QObject *const m_context = new Context;
};
