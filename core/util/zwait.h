#pragma once

#include "core/zmarviloxglobal.h"

#include <QEventLoop>

/// Waits that keep the thread's event loop running. Anything can happen meanwhile, so afterwards
/// check again what you borrowed, the calling object included.
namespace ZWait {

/// Runs \a loop until it is quit or \a timeoutMs have passed.
ZMARVILOX_EXPORT void run(QEventLoop &loop, int timeoutMs,
                          QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

/// Lets \a ms pass.
ZMARVILOX_EXPORT void pause(int ms, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

/// Waits until \a condition holds. It is tested at once and after each \a signal.
/// False when the time ran out or the sender was destroyed.
template <typename Sender, typename Signal, typename Condition>
bool until(const Sender *sender, Signal signal, Condition condition, int timeoutMs,
           QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    bool met = condition();
    if (met)
        return true;

    QEventLoop loop;
    QObject::connect(sender, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        met = met || condition();
        if (met)
            loop.quit();
    });
    run(loop, timeoutMs, flags);
    return met;
}

/// Waits for the next \a signal. False when the time ran out or the sender was destroyed.
template <typename Sender, typename Signal>
bool forSignal(const Sender *sender, Signal signal, int timeoutMs,
               QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    const auto emitted = [tests = 0]() mutable { return tests++ > 0; };
    return until(sender, signal, emitted, timeoutMs, flags);
}

} // namespace ZWait
