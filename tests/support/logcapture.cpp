#include "tests/support/logcapture.h"

#include <QMutex>

namespace {

QBasicMutex mutex;
LogCapture *activeCapture = nullptr;
QtMessageHandler previousHandler = nullptr;

} // namespace

LogCapture::LogCapture()
{
    const QMutexLocker lock(&mutex);
    Q_ASSERT(!activeCapture);
    activeCapture = this;
    previousHandler = qInstallMessageHandler(handleMessage);
}

LogCapture::~LogCapture()
{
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
    if (activeCapture) {
        activeCapture->m_messages.append(message);
        if (type != QtDebugMsg && type != QtInfoMsg)
            activeCapture->m_warnings.append(message);
    }
    previousHandler(type, context, message);
}
