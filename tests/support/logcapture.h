#pragma once

#include <QStringList>

/// Collects Qt's debug and warning messages, from all threads, while it lives. One at a time.
///
/// The debug lines of TRQ's own categories ("trq.*"), off by default, are switched on while it lives, unless it is
/// asked to see what a user sees.
class LogCapture
{
public:
    enum class Debug { On, AsConfigured };

    explicit LogCapture(Debug debug = Debug::On);
    ~LogCapture();

    QStringList messages() const;
    QStringList warnings() const;
    bool contains(const QString &text) const { return !messages().filter(text).isEmpty(); }

private:
    Q_DISABLE_COPY_MOVE(LogCapture)

    static void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    const Debug m_debug;
    QStringList m_messages;
    QStringList m_warnings;
};
