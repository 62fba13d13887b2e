/*
 * Gives a worker thread time to end when its object is destroyed, and terminates it by force only
 * after that.
 */
#include "core/device/zthread.h"
#include "core/zmarviloxlogging_p.h"

namespace {
constexpr unsigned long StopTimeoutMs = 10'000;
}

ZThread::ZThread(QObject *parent)
    : QThread(parent)
{
    setTerminationEnabled(true);
}

ZThread::~ZThread()
{
    if (wait(StopTimeoutMs))
        return;

    qCDebug(lcDevice, "%s: termination required", Q_FUNC_INFO);
    terminate();
    // terminate() need not take effect at once, so this waits again; destruction can thus block
    // for twice the timeout.
    if (wait(StopTimeoutMs))
        qCDebug(lcDevice, "%s: terminated", Q_FUNC_INFO);
    else
        qCDebug(lcDevice, "%s: thread may still be active as termination didn't happen yet!", Q_FUNC_INFO);
}

#include "moc_zthread.cpp"
