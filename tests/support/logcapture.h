#pragma once

#include <QStringList>

/// Collects Qt's debug and warning messages, from all threads, while it lives. One at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QStringList messages() const;
    QStringList warnings() const;
    bool contains(const QString &text) const { return !messages().filter(text).isEmpty(); }

private:
    Q_DISABLE_COPY_MOVE(LogCapture)

    static void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_messages;
    QStringList m_warnings;
};
