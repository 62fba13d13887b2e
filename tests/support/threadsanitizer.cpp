// Part of the test programs of the "threads" preset only.
//
// The installed Qt is not instrumented and locks with futexes, so ThreadSanitizer would take every
// access under a QMutex for a race. These definitions come before Qt's own, tell the sanitizer what
// each call orders, and pass it on.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFutureInterfaceBase>
#include <QFutureWatcherBase>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <qtconcurrentthreadengine.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace {

template <typename Result, typename... Arguments>
Result callQt(const char *symbol, Arguments... arguments)
{
    return reinterpret_cast<Result (*)(Arguments...)>(dlsym(RTLD_NEXT, symbol))(arguments...);
}

bool acquireIf(bool succeeded, void *object)
{
    if (succeeded)
        __tsan_acquire(object);
    return succeeded;
}

template <typename Timeout>
bool waitUnlocked(const char *symbol, QWaitCondition *condition, QMutex *mutex, Timeout timeout)
{
    __tsan_release(mutex);
    const bool woken = callQt<bool>(symbol, condition, mutex, timeout);
    __tsan_acquire(mutex);
    return woken;
}

bool onEventDelivery(void **receiverAndEvent)
{
    __tsan_acquire(receiverAndEvent[1]);
    return false;
}

[[maybe_unused]] const bool watchingEvents =
    QInternal::registerCallback(QInternal::EventNotifyCallback, onEventDelivery);

} // namespace

void QMutex::lock() noexcept
{
    callQt<void>("_ZN6QMutex4lockEv", this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) noexcept
{
    return acquireIf(callQt<bool>("_ZN6QMutex7tryLockEi", this, timeout), this);
}

void QMutex::unlock() noexcept
{
    __tsan_release(this);
    callQt<void>("_ZN6QMutex6unlockEv", this);
}

bool QWaitCondition::wait(QMutex *mutex, QDeadlineTimer deadline)
{
    return waitUnlocked("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer", this, mutex, deadline);
}

bool QWaitCondition::wait(QMutex *mutex, unsigned long time)
{
    return waitUnlocked("_ZN14QWaitCondition4waitEP6QMutexm", this, mutex, time);
}

void QThread::start(Priority priority)
{
    connect(
        this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    acquireIf(isFinished(), this);
    callQt<void>("_ZN7QThread5startENS_8PriorityE", this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    return acquireIf(callQt<bool>("_ZN7QThread4waitE14QDeadlineTimer", this, deadline), this);
}

bool QThread::wait(unsigned long time)
{
    return acquireIf(callQt<bool>("_ZN7QThread4waitEm", this, time), this);
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    __tsan_release(event);
    callQt<void>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi", receiver, event, priority);
}

// The pool passes a runnable to a worker through a queue under its own mutex, so what was written before the start is
// seen by the run. A worker that starts another worker of its engine passes on what it did so far. The sanitizer is
// told of the start here, and of the run where the run can be reached: in QtConcurrent's engines below.
void QThreadPool::start(QRunnable *runnable, int priority)
{
    __tsan_release(runnable);
    callQt<void>("_ZN11QThreadPool5startEP9QRunnablei", this, runnable, priority);
}

bool QThreadPool::tryStart(QRunnable *runnable)
{
    __tsan_release(runnable);
    return callQt<bool>("_ZN11QThreadPool8tryStartEP9QRunnable", this, runnable);
}

// The engines of QtConcurrent count their workers with atomics of their own, which the sanitizer cannot see. The last
// worker to leave reports the future finished and deletes the engine, which the others still read while they leave.
// So each run is counted under its future, behind a standard mutex, which the sanitizer does see, and the report waits
// until the other runs have returned: only a few instructions, as the engine has already let them go. Our vtables name
// ThreadEngineBase::run(), so this definition is the one that the pool, or a waiting thread that takes over a queued
// engine, calls.
namespace {

/// Never destroyed: the pool's threads outlive the static objects.
struct EngineRuns
{
    std::mutex mutex;
    std::condition_variable ended;
    std::map<const void *, int> counts; ///< By the mutex of their future.
};

EngineRuns &engineRuns()
{
    static auto *const runs = new EngineRuns;
    return *runs;
}

} // namespace

void QtConcurrent::ThreadEngineBase::run()
{
    __tsan_acquire(static_cast<QRunnable *>(this));
    const void *const future = futureInterface ? futureInterface->mutex() : nullptr;
    EngineRuns &runs = engineRuns();
    if (future) {
        const std::lock_guard<std::mutex> lock(runs.mutex);
        ++runs.counts[future];
    }
    callQt<void>("_ZN12QtConcurrent16ThreadEngineBase3runEv", this);
    if (future) {
        const std::lock_guard<std::mutex> lock(runs.mutex);
        if (--runs.counts[future] == 0)
            runs.counts.erase(future);
        runs.ended.notify_all();
    }
}

// A future's state lives behind its mutex, which all its copies share, so that names the future to the sanitizer. An
// engine reports its future finished from its last run; a wait returns only after the report, and so after every run.
void QFutureInterfaceBase::reportFinished()
{
    {
        EngineRuns &runs = engineRuns();
        std::unique_lock<std::mutex> lock(runs.mutex);
        runs.ended.wait(lock, [&] {
            const auto count = runs.counts.find(mutex());
            return count == runs.counts.end() || count->second <= 1;
        });
    }
    __tsan_release(mutex());
    callQt<void>("_ZN20QFutureInterfaceBase14reportFinishedEv", this);
}

void QFutureInterfaceBase::waitForFinished()
{
    callQt<void>("_ZN20QFutureInterfaceBase15waitForFinishedEv", this);
    __tsan_acquire(mutex());
}

void QFutureWatcherBase::waitForFinished()
{
    callQt<void>("_ZN18QFutureWatcherBase15waitForFinishedEv", this);
    __tsan_acquire(futureInterface().mutex());
}

// What stays out of sight: Qt's own memory and reference counts, the descriptors that wake its event loops, and the
// arguments of queued signals.
extern "C" Q_DECL_EXPORT const char *__tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so\n"
           "called_from_lib:libQt5Network.so\n"
           "called_from_lib:libglib-2.0.so\n"
           "race:QTypedArrayData*::deallocate\n"
           "race:QtMetaTypePrivate::QMetaTypeFunctionHelper\n";
}
