/*
 * Hooks into Qt's message handler and category filter, records each message in the active capture
 * and passes it on to the handler installed before. Both hooks are plain functions without a
 * context argument, so they reach the capture through globals.
 */
#include "tests/support/logcapture.h"

#include <QLoggingCategory>
#include <QMutex>

namespace {

QBasicMutex mutex;
LogCapture *activeCapture = nullptr;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void enableOwnDebug(QLoggingCategory *category)
{
    // The earlier filter goes first, so that its settings hold for all else and cannot undo the
    // line below.
    previousFilter(category);
    if (qstrncmp(category->categoryName(), "trq.", 4) == 0)
        category->setEnabled(QtDebugMsg, true);
}

} // namespace

LogCapture::LogCapture(Debug debug)
    : m_debug(debug)
{
    {
        const QMutexLocker lock(&mutex);
        Q_ASSERT(!activeCapture);
        activeCapture = this;
        previousHandler = qInstallMessageHandler(handleMessage);
    }
    if (m_debug == Debug::On) {
        // The new filter runs before installFilter() returns the old one.
        previousFilter = QLoggingCategory::installFilter(nullptr);
        QLoggingCategory::installFilter(enableOwnDebug);
    }
}

LogCapture::~LogCapture()
{
    if (m_debug == Debug::On)
        QLoggingCategory::installFilter(previousFilter);
    const QMutexLocker lock(&mutex);
    qInstallMessageHandler(previousHandler);
    activeCapture = nullptr;
}

QStringList LogCapture::messages() const
{
    const QMutexLocker lock(&mutex);
    return m_messages;
}

QStringList LogCapture::warnings() const
{
    const QMutexLocker lock(&mutex);
    return m_warnings;
}

void LogCapture::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QMutexLocker lock(&mutex);
    // Null if another thread entered the handler before the destructor put the old one back, but
    // got the lock after it.
    if (activeCapture) {
        activeCapture->m_messages.append(message);
        // Critical and fatal messages count as warnings too.
        if (type != QtDebugMsg && type != QtInfoMsg)
            activeCapture->m_warnings.append(message);
    }
    previousHandler(type, context, message);
}
