/*
 * Helpers that wait for a condition, read and write files, build nested markup and limit file
 * sizes. A failed read or write is recorded as a test failure, but the function still returns.
 */
#include "tests/support/testutil.h"

#include "core/util/zwait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <csignal>

bool eventually(const std::function<bool()> &condition, int timeoutMs)
{
    constexpr int PollIntervalMs = 2;
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it gets one try even with a time-out of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        ZWait::pause(PollIntervalMs);
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read " << path;
    return file.readAll();
}

QString writeFile(const QString &path, const QByteArray &content)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) << "cannot write " << path;
    return info.absoluteFilePath();
}

QByteArray nestedElements(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

FullDisk::FullDisk(qint64 bytes)
{
    // By default this signal ends the process; when it is ignored, the write fails with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Only the soft limit changes, as an unprivileged process could not raise the hard one again.
    const rlimit limit = {rlim_t(bytes), m_previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
}
