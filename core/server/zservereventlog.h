#pragma once

#include "core/zmarviloxglobal.h"

#include <QFile>
#include <QQueue>
#include <QThread>
#include <QTimer>

/// The two log files of the measurement server: what happens, and what fails.
///
/// A text gets its time stamp at once and reaches the file within ten seconds. Lines of the default log end in CR and
/// have the locale's encoding; lines of the error log end in CR LF and are Latin-1. A text that contains "#DEBUG#" is
/// a debug line. A log without a file drops its lines, and failures to open or write are not reported.
///
/// Use it from the thread that created it. Its own thread, if started, has nothing to do.
class ZMARVILOX_EXPORT ZServerEventLog : public QThread
{
    Q_OBJECT

public:
    /// See setLogFiles().
    ZServerEventLog(const QString &defaultLogPath, const QString &errorLogPath, QObject *parent = nullptr);
    /// Writes the waiting lines.
    ~ZServerEventLog() override;

    /// Appends to these files from now on, creating them and their folders. An empty path gives that log no file.
    void setLogFiles(const QString &defaultLogPath, const QString &errorLogPath);

    /// Debug lines are dropped unless this is 0 when they are due to be written.
    int suppressDebug = 1;

public slots:
    void log(const QString &msg);
    void logError(const QString &msg);

    /// Writes the waiting lines at once, and tells whether there were any.
    bool hasMessages();

protected:
    void run() override;

private slots:
    void dequeueMessages();

private:
    /// A file and the lines that wait for it.
    struct Channel
    {
        QFile file;
        QQueue<QString> queue;
    };

    void enqueue(const QString &msg, Channel &channel);
    QStringList takeLines(Channel &channel) const;

    Channel m_errorLog;
    Channel m_defaultLog;
    QTimer m_flushTimer;
};
