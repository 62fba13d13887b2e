#include "core/server/zservereventlog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <utility>

namespace {

constexpr int FlushIntervalMs = 10'000;

bool reopen(QFile &file, const QString &path)
{
    file.close();
    if (path.isEmpty())
        return false;

    QDir().mkpath(QFileInfo(path).path());
    file.setFileName(path);
    return file.open(QIODevice::Append);
}

void append(QFile &file, const QByteArray &bytes)
{
    if (!file.isOpen() || bytes.isEmpty())
        return;
    file.write(bytes);
    file.flush();
}

} // namespace

ZServerEventLog::ZServerEventLog(const QString &defaultLogPath, const QString &errorLogPath, QObject *parent)
    : QThread(parent)
    , m_flushTimer(this)
{
    setLogFiles(defaultLogPath, errorLogPath);

    m_flushTimer.setSingleShot(true);
    m_flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_flushTimer, &QTimer::timeout, this, &ZServerEventLog::dequeueMessages);
    m_flushTimer.start(FlushIntervalMs);
}

ZServerEventLog::~ZServerEventLog()
{
    hasMessages();
    wait();
}

void ZServerEventLog::setLogFiles(const QString &defaultLogPath, const QString &errorLogPath)
{
    if (reopen(m_defaultLog.file, defaultLogPath))
        log(QStringLiteral("Default-Log started!"));
    if (reopen(m_errorLog.file, errorLogPath))
        logError(QStringLiteral("Error-Log started!"));
}

void ZServerEventLog::log(const QString &msg)
{
    enqueue(msg, m_defaultLog);
}

void ZServerEventLog::logError(const QString &msg)
{
    enqueue(msg, m_errorLog);
}

bool ZServerEventLog::hasMessages()
{
    if (m_errorLog.queue.isEmpty() && m_defaultLog.queue.isEmpty())
        return false;
    dequeueMessages();
    return true;
}

void ZServerEventLog::run() { }

void ZServerEventLog::dequeueMessages()
{
    QByteArray errors;
    for (const QString &line : takeLines(m_errorLog))
        errors += line.toLatin1() + '\n';
    append(m_errorLog.file, errors);
    append(m_defaultLog.file, takeLines(m_defaultLog).join(QString()).toLocal8Bit());

    m_flushTimer.start();
}

void ZServerEventLog::enqueue(const QString &msg, Channel &channel)
{
    // The line would be dropped, so it is not even built. It still makes the other log write.
    if (!channel.file.isOpen()) {
        hasMessages();
        return;
    }

    const QString time = QLocale::c().toString(QDateTime::currentDateTime(), u"yyyy.MM.ddThh:mm:ss.zzz");
    channel.queue.enqueue(time + QLatin1String(" >> ") + msg + QLatin1Char('\r'));
}

/// Empties the queue, and returns those of its lines that are to be written.
QStringList ZServerEventLog::takeLines(Channel &channel) const
{
    const QLatin1String debugMarker("#DEBUG#");

    QStringList lines;
    for (QString &line : std::exchange(channel.queue, {})) {
        if (!line.contains(debugMarker))
            lines.append(line);
        else if (suppressDebug == 0)
            lines.append(line.replace(debugMarker, QLatin1String("DEBUG")));
    }
    return lines;
}

#include "moc_zservereventlog.cpp"
