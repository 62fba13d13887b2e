/*
 * Collects lines for a default and an error log and writes them in batches. A line gets its time
 * and waits in the queue of its channel until dequeueMessages() empties both queues, every ten
 * seconds or on flush(); write() then appends them and rotates the file when it is full. Limited
 * lines must first pass a rate that both logs share. Although the class is a QThread, its run() is
 * empty and no lock guards the queues, so calls belong on the thread that the object lives in.
 */
#include "core/server/zservereventlog.h"

#include "core/server/zserverdebug_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

constexpr int FlushIntervalMs = 10'000;
constexpr char DebugMarker[] = "#DEBUG#";
// Rotation keeps one older file beside the current one, so a log takes about twice the rotation
// size on disk.
constexpr char RotatedSuffix[] = ".1";

bool reopen(QFile &file, const QString &path)
{
    file.close();
    if (path.isEmpty())
        return false;

    // Opening a file does not create its folder.
    QDir().mkpath(QFileInfo(path).path());
    file.setFileName(path);
    return file.open(QIODevice::Append);
}

} // namespace

QString serverDebugLine(const QString &where, const QString &text)
{
    if (where.isEmpty())
        qCDebug(lcServer).noquote() << text;
    else
        qCDebug(lcServer).noquote() << where << text;
    // The marker follows \a where directly: "start" and "ok" give "start#DEBUG# ok", which
    // takeLines() turns into "startDEBUG ok" for the file.
    return where + QLatin1String(DebugMarker) + QLatin1Char(' ') + text;
}

ZServerEventLog::ZServerEventLog(const QString &defaultLogPath, const QString &errorLogPath, QObject *parent)
    : QThread(parent)
    , m_flushTimer(this)
{
    setLogFiles(defaultLogPath, errorLogPath);
    m_sinceLimitedLine.start();

    m_flushTimer.setSingleShot(true);
    m_flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_flushTimer, &QTimer::timeout, this, &ZServerEventLog::dequeueMessages);
    // This also sets the interval that the later start() without an argument uses.
    m_flushTimer.start(FlushIntervalMs);
}

ZServerEventLog::~ZServerEventLog()
{
    flush();
    // A QThread must not be destroyed while it runs; if it was never started, this returns at
    // once.
    wait();
}

void ZServerEventLog::setLogFiles(const QString &defaultLogPath, const QString &errorLogPath)
{
    // Lines still queued are not written to the old file here but go to the new one; a flush()
    // beforehand puts them into the old.
    const bool defaultOpen = reopen(m_defaultLog.file, defaultLogPath);
    if (defaultOpen)
        log(QStringLiteral("Default-Log started!"));
    const bool errorOpen = reopen(m_errorLog.file, errorLogPath);
    if (errorOpen)
        logError(QStringLiteral("Error-Log started!"));

    // A log that cannot be written, in a folder without the right to write or on a full disk, would keep what the
    // server does or what fails from its reader without a word: the other log says so, and the standard error.
    const auto tell = [](const char *name, const QFile &file) {
        const QString text = QStringLiteral("The %1 %2 cannot be written (%3): nothing is logged there")
                                 .arg(QLatin1String(name), file.fileName(), file.errorString());
        qCWarning(lcServer).noquote() << text;
        return text;
    };
    // Told only now that both files have been reopened, since a line for a log that is still
    // closed would be dropped. An empty path means that the log is not wanted, and is no failure.
    if (!defaultOpen && !defaultLogPath.isEmpty())
        logError(tell("default log", m_defaultLog.file));
    if (!errorOpen && !errorLogPath.isEmpty())
        log(tell("error log", m_errorLog.file));
}

void ZServerEventLog::setRotationSize(qint64 bytes)
{
    m_rotationSize = bytes > 0 ? bytes : DefaultRotationSize;
}

qint64 ZServerEventLog::rotationSize() const
{
    return m_rotationSize;
}

void ZServerEventLog::log(const QString &msg)
{
    enqueue(msg, m_defaultLog);
}

void ZServerEventLog::logError(const QString &msg)
{
    enqueue(msg, m_errorLog);
}

void ZServerEventLog::logLimited(const QString &msg)
{
    enqueueLimited(msg, m_defaultLog);
}

void ZServerEventLog::logErrorLimited(const QString &msg)
{
    enqueueLimited(msg, m_errorLog);
}

bool ZServerEventLog::hasMessages() const
{
    return !m_errorLog.queue.isEmpty() || !m_defaultLog.queue.isEmpty();
}

void ZServerEventLog::flush()
{
    // Counts of left-out lines alone do not cause a write here; they wait for the timer.
    if (hasMessages())
        dequeueMessages();
}

void ZServerEventLog::run() { }

void ZServerEventLog::dequeueMessages()
{
    // The error log goes first: if its write fails, noteWrite() queues a line for the default log,
    // which is then written in this same round. In the other direction the line waits for the next
    // one.
    QList<QByteArray> errors;
    for (const QString &line : takeLines(m_errorLog))
        errors.append(line.toLatin1() + '\n');
    write(m_errorLog, errors);

    QList<QByteArray> lines;
    for (const QString &line : takeLines(m_defaultLog))
        lines.append(line.toLocal8Bit());
    write(m_defaultLog, lines);

    // The timer is single-shot, so without this the periodic writing would end after one round.
    m_flushTimer.start();
}

void ZServerEventLog::enqueue(const QString &msg, Channel &channel)
{
    // The line would be dropped, so it is not even built. It still makes the other log write.
    if (!channel.file.isOpen()) {
        flush();
        return;
    }
    if (suppressDebug != 0 && msg.contains(QLatin1String(DebugMarker)))
        return;
    // When the queue is full the new line is dropped and the older ones stay, which bounds the
    // memory between two writes.
    if (channel.queue.size() >= MaxQueuedLines) {
        ++channel.overflowed;
        return;
    }

    // The time is that of the event, not of the write, which can come seconds later.
    const QString time = QLocale::c().toString(QDateTime::currentDateTime(), u"yyyy.MM.ddThh:mm:ss.zzz");
    channel.queue.enqueue(time + QLatin1String(" >> ") + msg + QLatin1Char('\r'));
}

void ZServerEventLog::enqueueLimited(const QString &msg, Channel &channel)
{
    // A line that enqueue() drops does not count against the rate.
    const bool isFree = !channel.file.isOpen() || (suppressDebug != 0 && msg.contains(QLatin1String(DebugMarker)));
    if (isFree || takeLimitedLine())
        enqueue(msg, channel);
    else
        ++channel.beyondLimit;
}

/// Whether the rate allows one more limited line now.
bool ZServerEventLog::takeLimitedLine()
{
    // Time earns lines, and fractions are kept: at 2 lines a second, 750 ms would earn 1.5, of
    // which one is spent and 0.5 stays for the next call. What is earned is added before the
    // check, because restart() has already set the clock back. The cap limits the burst after a
    // long silence.
    const double earned = double(m_sinceLimitedLine.restart()) * LimitedLinesPerSecond / 1000.0;
    m_limitedLines = std::min<double>(LimitedBurstLines, m_limitedLines + earned);
    if (m_limitedLines < 1.0)
        return false;
    m_limitedLines -= 1.0;
    return true;
}

/// Empties the queue, and returns those of its lines that are to be written, and the count of those left out.
QStringList ZServerEventLog::takeLines(Channel &channel) const
{
    const QLatin1String debugMarker(DebugMarker);

    QStringList lines;
    for (QString &line : std::exchange(channel.queue, {})) {
        if (!line.contains(debugMarker))
            lines.append(line);
        else if (suppressDebug == 0)
            lines.append(line.replace(debugMarker, QLatin1String("DEBUG")));
    }

    const QString time = QLocale::c().toString(QDateTime::currentDateTime(), u"yyyy.MM.ddThh:mm:ss.zzz");
    // Adds one line for a count above zero, such as "12 lines left out: too many were waiting",
    // and resets it, so that each round reports only its own losses.
    const auto count = [&](int &leftOut, const char *why) {
        if (leftOut > 0) {
            lines.append(
                QStringLiteral("%1 >> %2 lines left out: %3\r").arg(time).arg(leftOut).arg(QLatin1String(why)));
            leftOut = 0;
        }
    };
    count(channel.overflowed, "too many were waiting");
    count(channel.beyondLimit, "beyond the rate of lines that clients which have not logged in may cause");
    return lines;
}

void ZServerEventLog::write(Channel &channel, const QList<QByteArray> &lines)
{
    QFile &file = channel.file;
    if (!file.isOpen() || lines.isEmpty())
        return;

    QByteArray chunk;
    qint64 size = file.size();
    bool written = true;
    for (const QByteArray &line : lines) {
        // The size counts the file and the chunk not yet written. With a limit of 100 and a file
        // of 80, a line of 15 makes 95; one of 10 would make 105, so the chunk is written, the
        // file rotated, and the line begins the new one. An empty file takes a line of any length,
        // as rotating it would gain nothing.
        if (size > 0 && size + line.size() > m_rotationSize) {
            written = file.write(chunk) == chunk.size() && file.flush() && written;
            chunk.clear();
            rotate(file);
            size = file.size();
        }
        chunk += line;
        size += line.size();
    }
    // The earlier result stands last in the condition, so that this chunk is written even if one
    // before it failed.
    written = file.write(chunk) == chunk.size() && file.flush() && written;
    noteWrite(channel, written);
}

void ZServerEventLog::noteWrite(Channel &channel, bool written)
{
    // On a full disk the log would end without a word, and with it what fails.
    if (written) {
        channel.failing = false;
        return;
    }
    // Only the first failure in a row is reported; a write that succeeds arms the report again.
    if (std::exchange(channel.failing, true))
        return;
    const bool isError = &channel == &m_errorLog;
    const QString text = QStringLiteral("The %1 %2 cannot be written (%3): its lines are lost until it can be again")
                             .arg(isError ? QLatin1String("error log") : QLatin1String("default log"),
                                  channel.file.fileName(), channel.file.errorString());
    qCWarning(lcServer).noquote() << text;
    // On a closed log enqueue() would call flush() in the middle of this write, so it is called
    // only for an open one.
    if (Channel &other = isError ? m_defaultLog : m_errorLog; other.file.isOpen())
        enqueue(text, other);
}

void ZServerEventLog::rotate(QFile &file)
{
    const QString path = file.fileName();
    const QString rotated = path + QLatin1String(RotatedSuffix);
    file.close();
    // QFile::rename() does not overwrite, so the older file has to go first.
    QFile::remove(rotated);
    // If the name cannot be given away, the file starts again all the same, so that the bound holds.
    const bool renamed = QFile::rename(path, rotated);
    file.open(renamed ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate);
}

#include "moc_zservereventlog.cpp"
