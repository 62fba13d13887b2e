// Part of the test programs of the "threads" preset only.
//
// The installed Qt is not instrumented and locks with futexes, so ThreadSanitizer would take every
// access under a QMutex for a race. These definitions come before Qt's own, tell the sanitizer what
// each call orders, and pass it on.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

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
