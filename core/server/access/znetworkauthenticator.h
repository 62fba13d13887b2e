#pragma once

#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/zmarviloxglobal.h"

#include <QObject>
#include <QPointer>

class QSettings;

/// Checks a client's login line, "AUTHENTICATION:name&algorithm&digest", against the users of the server.
class ZMARVILOX_EXPORT ZNetworkAuthenticator : public QObject
{
    Q_OBJECT

public:
    explicit ZNetworkAuthenticator(QObject *parent = nullptr);

    /// Borrows \a manager. Without one every login is refused.
    void setAccessManager(ZNetworkServerAccessManager *manager);

    /// Marks the user as logged in and returns the user's role, even one that grants nothing. NoAuthentication when
    /// the line is refused; see lastError(). \a package has no line end. The algorithm field and \a settings are
    /// not looked at.
    ZTcpProtocols::AuthenticationState authenticate(const QString &package, const QSettings *settings = nullptr);

    /// The record that a check found last; null when there is none, or when its manager is gone.
    const ZNetworkServerUser *user() const;

    /// Why the last refused line was refused.
    ZTcpProtocols::AuthenticationError lastError() const { return m_lastError; }

private:
    ZTcpProtocols::AuthenticationState refuse(ZTcpProtocols::AuthenticationError error);

    QPointer<ZNetworkServerAccessManager> m_accessManager;
    ZNetworkServerUser *m_user = nullptr;
    ZTcpProtocols::AuthenticationError m_lastError = ZTcpProtocols::UnknownReason;
};
