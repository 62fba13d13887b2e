/*
 * Ends an event loop by a precise single-shot timer unless something else quits it first; a
 * negative time counts as zero.
 */
#include "core/util/zwait.h"

#include <QTimer>

namespace ZWait {

void run(QEventLoop &loop, int timeoutMs, QEventLoop::ProcessEventsFlags flags)
{
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(qMax(0, timeoutMs));
    loop.exec(flags);
}

void pause(int ms, QEventLoop::ProcessEventsFlags flags)
{
    QEventLoop loop;
    run(loop, ms, flags);
}

} // namespace ZWait
