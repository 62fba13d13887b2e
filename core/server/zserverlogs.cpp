#include "core/server/zserverlogs_p.h"

#include "core/server/connection/zserverconnection.h"
#include "core/server/zerrormail_p.h"
#include "core/server/zserverconfig.h"
#include "core/zmarviloxlogging_p.h"

#include <QNetworkInterface>
#include <QSettings>

namespace {

/// The last address of this host that is not tied to one link.
QString findOwnAddress()
{
    QString found;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.scopeId().isEmpty())
            found = address.toString();
    }
    return found;
}

/// Empty when the folder or the name is absent or switched off with a dash.
QString logPath(const QSettings &configuration, ZServerConfig::FileKeys keys)
{
    const QString off = QStringLiteral("-");
    const QString path = ZServerConfig::filePath(configuration, keys, off);
    return path.startsWith(off) || path.endsWith(off) ? QString() : path;
}

/// 0 when the key is absent, -1 when its value is no whole number above 0.
qint64 rotationSize(const QSettings &configuration)
{
    const QString text = ZServerConfig::text(configuration, ZServerConfig::LogRotationSize);
    if (text.isEmpty())
        return 0;
    bool valid = false;
    const qint64 bytes = text.trimmed().toLongLong(&valid);
    return valid && bytes > 0 ? bytes : -1;
}

} // namespace

ZServerLogs::ZServerLogs(QObject *parent)
    : m_eventLog(QString(), QString(), parent)
    , m_ownAddress(findOwnAddress())
{
    m_eventLog.start();
}

void ZServerLogs::configure(const QSettings &configuration)
{
    const qint64 rotation = rotationSize(configuration);
    m_eventLog.setRotationSize(rotation);
    m_eventLog.setLogFiles(logPath(configuration, ZServerConfig::DefaultLogFile),
                           logPath(configuration, ZServerConfig::ErrorLogFile));
    // A slip in the group or the key that names the error log leaves it without a file: what the file was read as
    // is then on the standard error, where it would otherwise be read nowhere.
    const auto tell = [this](const QString &text) {
        m_eventLog.logError(text);
        if (!m_eventLog.hasErrorLog())
            qCWarning(lcServer).noquote() << text;
    };
    if (rotation < 0) {
        tell(QStringLiteral("%1 is not a number of bytes above 0; the logs are begun anew at %2 bytes")
                 .arg(QLatin1String(ZServerConfig::LogRotationSize))
                 .arg(m_eventLog.rotationSize()));
    }
    for (const QString &slip : ZServerConfig::configurationSlips(configuration))
        tell(QStringLiteral("%1: %2").arg(configuration.fileName(), slip));
}

void ZServerLogs::logAbout(const ZServerConnection &client, const QString &text)
{
    if (client.isLoggedIn())
        m_eventLog.log(text);
    else
        m_eventLog.logLimited(text);
}

void ZServerLogs::logErrorAbout(const ZServerConnection &client, const QString &text)
{
    if (client.isLoggedIn())
        m_eventLog.logError(text);
    else
        m_eventLog.logErrorLimited(text);
}

void ZServerLogs::setMailProgram(const QString &path)
{
    m_mailProgram = path;
}

void ZServerLogs::reportFailure(const QString &message, const QString &folder)
{
    m_eventLog.logError(message);
    m_eventLog.flush();
    for (const QString &problem : ZErrorMail::send(m_mailProgram, folder, m_ownAddress, message))
        m_eventLog.logError(problem);
    m_eventLog.flush();
}
