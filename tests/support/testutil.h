#pragma once

// What nearly every test needs.

#include "tests/support/printers.h"
#include "tests/support/testenvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

#include <ctime>

#include <sys/resource.h>

/// Runs the event loop until \a condition holds. The time-out is generous, for busy machines: it
/// only passes when the test fails.
[[nodiscard]] bool eventually(const std::function<bool()> &condition, int timeoutMs = 20'000);

/// The file's bytes; a file that cannot be read fails the test.
QByteArray readFile(const QString &path);

/// Writes the file, creating its folder, and returns its absolute path. Relative paths lie in the
/// test's own working directory.
QString writeFile(const QString &path, const QByteArray &content);

/// Elements nested @p depth deep, as a malicious file holds them. At the default depth a reader that recursed for
/// each level would overflow the stack.
QByteArray nestedElements(int depth = 100'000);

/// Another default locale while it lives.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    Q_DISABLE_COPY_MOVE(ScopedLocale)

    QLocale m_previous;
};

/// Another time zone of the process while it lives, such as "Europe/Berlin".
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    Q_DISABLE_COPY_MOVE(ScopedTimeZone)

    QByteArray m_previous;
};

/// While it lives, no file can grow beyond \a bytes. Unlike a read-only folder, this also stops root.
class FullDisk
{
public:
    explicit FullDisk(qint64 bytes = 0);
    ~FullDisk();

private:
    Q_DISABLE_COPY_MOVE(FullDisk)

    rlimit m_previous = {};
};
