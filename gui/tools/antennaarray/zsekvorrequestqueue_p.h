#pragma once

#include "core/network/zsekvordevice.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>

/// Talks to an antenna array, one request at a time.
///
/// The client runs the event loop while it waits for the array, and anything can happen to a window then. So the calls
/// to the client are made from here, with no widget on the stack. They must use nothing but the client, which lives
/// until the last of them has returned.
class ZSekVorRequestQueue : public QObject
{
    Q_OBJECT

public:
    using Request = std::function<void(ZSekVorDevice &)>;

    using QObject::QObject;

    /// What was queued for the former client is still sent, but its answers are dropped. Null ends all asking.
    void setClient(std::unique_ptr<ZSekVorDevice> client);
    bool hasClient() const { return m_client != nullptr; }

    void send(Request request);

    /// Calls \a receive with what \a request returns.
    template <typename Question, typename Receiver>
    void ask(Question request, Receiver receive)
    {
        const auto answer = std::make_shared<std::invoke_result_t<Question, ZSekVorDevice &>>();
        enqueue({m_client, [request, answer](ZSekVorDevice &array) { *answer = request(array); },
                 [receive, answer] { receive(*answer); }});
    }

    /// Replaces a selection at the end of the queue, so that a slow array does not fall behind. Calls \a refused
    /// where the array did not take it: it did not answer in time, answered with an error, or lacks the port.
    void selectPort(int port, bool amplifier, std::function<void()> refused = {});
    bool hasQueuedSelection() const;

    /// Whether the array's answer is being waited for, further up the stack.
    bool isWaiting() const { return m_waiting; }
    bool isIdle() const { return !m_waiting && m_jobs.empty(); }

    /// Sends everything now. Does nothing while isWaiting().
    void flush();

signals:
    void idle();

private:
    struct Job
    {
        std::shared_ptr<ZSekVorDevice> client;
        Request request;
        std::function<void()> deliver = {};
        bool isSelection = false;
    };

    void enqueue(Job job);
    void scheduleNext();
    void runNext();

    std::shared_ptr<ZSekVorDevice> m_client;
    std::deque<Job> m_jobs;
    bool m_waiting = false;
};
