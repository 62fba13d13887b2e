/*
 * Carries a signal into the event loop through a pipe: the handler writes a byte, the notifier at
 * the read end wakes, and received() is emitted. The pipe belongs to the whole process, hence one
 * object at a time.
 */
#include "host/common/stopsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum PipeEnd { ReadEnd, WriteEnd };

/// A signal handler may do little more than write to a descriptor.
int wakeUpPipe[2] = {-1, -1};

void wakeUpEventLoop(int /*signal*/)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t written = write(wakeUpPipe[WriteEnd], "", 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

} // namespace

StopSignals::StopSignals()
{
    if (pipe(wakeUpPipe) != 0) {
        qErrnoWarning("Cannot catch SIGINT and SIGTERM");
        return;
    }
    for (const int descriptor : wakeUpPipe)
        fcntl(descriptor, F_SETFD, FD_CLOEXEC);

    auto *notifier = new QSocketNotifier(wakeUpPipe[ReadEnd], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        // The byte is never read, so the pipe stays readable and an enabled notifier would fire
        // again and again.
        notifier->setEnabled(false);
        emit received();
    });
    setHandler(wakeUpEventLoop);
}

StopSignals::~StopSignals()
{
    // The handlers go first, so that a later signal does not write to a closed pipe.
    setHandler(SIG_DFL);
    delete findChild<QSocketNotifier *>();
    for (const int descriptor : wakeUpPipe)
        close(descriptor);
}

#include "moc_stopsignals.cpp"
