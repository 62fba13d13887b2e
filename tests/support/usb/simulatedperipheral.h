#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

/// What stands behind a fake USB chip or a fake network bridge: it takes bytes and gives bytes.
/// This base never answers; a subclass does so in process().
///
/// It has no thread of its own: process() and the timers run in the threads of whoever carries the
/// bytes, always under lock(). All public functions may be called from any thread.
class SimulatedPeripheral
{
    Q_DISABLE_COPY_MOVE(SimulatedPeripheral)

public:
    SimulatedPeripheral() = default;
    virtual ~SimulatedPeripheral() = default;

    /// Holds back everything that send() is given from now on. The order is kept.
    void setReplyDelay(int msecs);
    /// While mute, it drops what it is sent and sends nothing.
    void setMute(bool mute);
    /// Sends \a bytes to the host: a reply, or junk from a test.
    void send(const QByteArray &bytes);

    /// Everything the host has sent.
    QByteArray received() const;
    /// Everything the host has taken.
    QByteArray delivered() const;

    // For the carrier of the bytes.
    void feed(const QByteArray &bytes);
    void waitForOutput(int msecs);
    void interruptWait();
    QByteArray takeOutput();
    void dropOutput();

protected:
    /// Handles the complete requests at the front of \a input and removes them.
    virtual void process(QByteArray &input);

    /// Runs \a action once \a msecs have passed and somebody is listening.
    void after(int msecs, std::function<void()> action);

    /// Recursive. The public functions of a subclass take it too.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(m_mutex); }

private:
    using Clock = std::chrono::steady_clock;

    void runDueTimers();

    mutable std::recursive_mutex m_mutex;
    std::condition_variable_any m_changed;
    std::multimap<Clock::time_point, std::function<void()>> m_timers;
    std::chrono::milliseconds m_replyDelay{0};
    Clock::time_point m_lastReplyDue;
    bool m_mute = false;
    bool m_interrupted = false;
    QByteArray m_input;
    QByteArray m_output;
    QByteArray m_received;
    QByteArray m_delivered;
};
