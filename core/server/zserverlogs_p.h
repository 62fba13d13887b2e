#pragma once

#include "core/server/zservereventlog.h"
#include "core/zmarviloxglobal.h"

class QSettings;
class ZServerConnection;

/// The server's default and error log: where they are written, when they are begun anew, and how much of what a client
/// causes gets into them; and the mail that reports a failure of the analyser.
class ZMARVILOX_EXPORT ZServerLogs
{
public:
    /// Writes nothing until configure() names the files.
    explicit ZServerLogs(QObject *parent);

    /// Takes the files and the rotation size from \a configuration. An invalid size is logged, and the default used.
    void configure(const QSettings &configuration);

    /// What concerns a client that has not logged in is limited, since anyone who can connect can cause it.
    void logAbout(const ZServerConnection &client, const QString &text);
    void logErrorAbout(const ZServerConnection &client, const QString &text);

    void setMailProgram(const QString &path);
    /// Writes \a message to the error log at once, and mails it with the template in \a folder.
    void reportFailure(const QString &message, const QString &folder);

    ZServerEventLog &eventLog() { return m_eventLog; }

private:
    ZServerEventLog m_eventLog;
    QString m_mailProgram = QStringLiteral("/usr/sbin/ssmtp");
    const QString m_ownAddress;
};
