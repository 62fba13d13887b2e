/*
 * Carries bytes between a host and a simulated device: feed() hands input to process(), and
 * replies and timed actions wait in a queue ordered by due time. There is no thread behind that
 * queue; it advances only when the host waits for, takes or drops output.
 */
#include "tests/support/usb/simulatedperipheral.h"

#include <utility>

using std::chrono::milliseconds;

namespace {

// ThreadSanitizer cannot follow the reference counts inside Qt, so no buffer is shared between threads.
QByteArray deepCopy(const QByteArray &bytes)
{
    return {bytes.constData(), bytes.size()};
}

} // namespace

void SimulatedPeripheral::setReplyDelay(int msecs)
{
    const auto guard = lock();
    m_replyDelay = milliseconds(msecs);
}

void SimulatedPeripheral::setMute(bool mute)
{
    const auto guard = lock();
    m_mute = mute;
}

void SimulatedPeripheral::send(const QByteArray &bytes)
{
    const auto guard = lock();
    if (m_mute)
        return;
    // Never due before the previous reply, so shortening the delay cannot reorder the output.
    // Replies may share a due time, so m_timers must accept equal keys.
    m_lastReplyDue = std::max(m_lastReplyDue, Clock::now() + m_replyDelay);
    m_timers.emplace(m_lastReplyDue, [this, bytes = deepCopy(bytes)] { m_output += bytes; });
    m_changed.notify_all();
}

QByteArray SimulatedPeripheral::received() const
{
    const auto guard = lock();
    return deepCopy(m_received);
}

QByteArray SimulatedPeripheral::delivered() const
{
    const auto guard = lock();
    return deepCopy(m_delivered);
}

void SimulatedPeripheral::feed(const QByteArray &bytes)
{
    const auto guard = lock();
    m_received += deepCopy(bytes);
    if (m_mute)
        return;
    m_input += deepCopy(bytes);
    process(m_input);
}

void SimulatedPeripheral::waitForOutput(int msecs)
{
    const Clock::time_point deadline = Clock::now() + milliseconds(msecs);
    auto guard = lock();
    runDueTimers();
    while (m_output.isEmpty() && !m_interrupted && Clock::now() < deadline) {
        const Clock::time_point wakeUp = m_timers.empty() ? deadline : std::min(deadline, m_timers.begin()->first);
        m_changed.wait_until(guard, wakeUp);
        runDueTimers();
    }
    // Cleared on every exit, so an interrupt ends one wait; if none is running, it ends the next.
    m_interrupted = false;
}

void SimulatedPeripheral::interruptWait()
{
    const auto guard = lock();
    m_interrupted = true;
    m_changed.notify_all();
}

QByteArray SimulatedPeripheral::takeOutput()
{
    const auto guard = lock();
    runDueTimers();
    m_delivered += deepCopy(m_output);
    return std::exchange(m_output, {});
}

void SimulatedPeripheral::dropOutput()
{
    const auto guard = lock();
    // Replies already due are dropped too, while later ones still arrive.
    runDueTimers();
    m_output.clear();
}

void SimulatedPeripheral::process(QByteArray &input)
{
    input.clear();
}

void SimulatedPeripheral::after(int msecs, std::function<void()> action)
{
    const auto guard = lock();
    m_timers.emplace(Clock::now() + milliseconds(msecs), std::move(action));
    // A waiting thread may be asleep beyond the new due time and has to work out its wake-up
    // again.
    m_changed.notify_all();
}

void SimulatedPeripheral::runDueTimers()
{
    // A timer that is set in here waits for the next round, or a quick one could go on for ever.
    const Clock::time_point now = Clock::now();
    while (!m_timers.empty() && m_timers.begin()->first <= now)
        m_timers.extract(m_timers.begin()).mapped()();
}
