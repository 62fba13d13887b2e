#pragma once

#include "core/zmarviloxglobal.h"

#include <QElapsedTimer>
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
/// Each file is bounded: a line that would take it beyond rotationSize() first has it renamed, with ".1" appended in
/// place of an older one, and a new file begun. So a log takes up at most twice that size. Lines that would wait in
/// excess of MaxQueuedLines are left out, and so are limited lines beyond their rate; at the next flush each log gets a
/// line that counts what it has lost.
///
/// Use it from the thread that created it. Its own thread, if started, has nothing to do.
class ZMARVILOX_EXPORT ZServerEventLog : public QThread
{
    Q_OBJECT

public:
    static constexpr qint64 DefaultRotationSize = 10 * 1024 * 1024;
    /// For each log, between two flushes.
    static constexpr int MaxQueuedLines = 10'000;
    /// Limited lines of both logs together: this many at once, and then as many as their rate has given since.
    static constexpr int LimitedBurstLines = 100;
    static constexpr int LimitedLinesPerSecond = 1;

    /// See setLogFiles().
    ZServerEventLog(const QString &defaultLogPath, const QString &errorLogPath, QObject *parent = nullptr);
    /// Writes the waiting lines.
    ~ZServerEventLog() override;

    /// Appends to these files from now on, creating them and their folders. An empty path gives that log no file.
    void setLogFiles(const QString &defaultLogPath, const QString &errorLogPath);

    /// In bytes; 0 or less gives DefaultRotationSize. A single line that is longer still is written whole.
    void setRotationSize(qint64 bytes);
    qint64 rotationSize() const;

    /// Debug lines are dropped unless this is 0, both when they are logged and when they are due to be written.
    int suppressDebug = 1;

public slots:
    void log(const QString &msg);
    void logError(const QString &msg);
    /// For the lines that anyone who can connect can cause, such as those of a client that has not logged in. They
    /// are held to the rate of LimitedBurstLines and LimitedLinesPerSecond.
    void logLimited(const QString &msg);
    void logErrorLimited(const QString &msg);

    /// Whether lines wait to be written.
    bool hasMessages() const;
    /// Whether the error log has a file that is open, so that what fails is read somewhere.
    bool hasErrorLog() const { return m_errorLog.file.isOpen(); }
    /// Writes the waiting lines at once.
    void flush();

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
        int overflowed = 0;   ///< Left out for want of room in the queue.
        int beyondLimit = 0;  ///< Limited lines left out for their rate.
        bool failing = false; ///< Whether the last write failed, which has been told.
    };

    void enqueue(const QString &msg, Channel &channel);
    void enqueueLimited(const QString &msg, Channel &channel);
    bool takeLimitedLine();
    QStringList takeLines(Channel &channel) const;
    void write(Channel &channel, const QList<QByteArray> &lines);
    /// Tells once, in the other log and on the standard error, that \a channel lost lines, until it writes again.
    void noteWrite(Channel &channel, bool written);
    void rotate(QFile &file);

    Channel m_errorLog;
    Channel m_defaultLog;
    QTimer m_flushTimer;
    qint64 m_rotationSize = DefaultRotationSize;
    double m_limitedLines = LimitedBurstLines; ///< What the rate allows now.
    QElapsedTimer m_sinceLimitedLine;
};
