/*
 * Splits a login line into its fields, looks the name and digest up with the access manager, and
 * marks the matching record as logged in. The role of that record is the result; refusals go
 * through refuse(), which stores the reason for lastError().
 */
#include "core/server/access/znetworkauthenticator.h"
#include "core/zmarviloxlogging_p.h"

#include <QDebug>

namespace {

enum Field { NameField, AlgorithmField, DigestField, FieldCount };

} // namespace

ZNetworkAuthenticator::ZNetworkAuthenticator(QObject *parent)
    : QObject(parent)
{
}

void ZNetworkAuthenticator::setAccessManager(ZNetworkServerAccessManager *manager)
{
    m_accessManager = manager;
    // The record belonged to the previous manager, so it must not be kept.
    m_user = nullptr;
}

ZTcpProtocols::AuthenticationState ZNetworkAuthenticator::authenticate(const QString &package,
                                                                       const QSettings * /*settings*/)
{
    const QString prefix = QLatin1String(ZTcpPackage::Authentication) + QLatin1Char(ZTcpPackage::FieldSeparator);
    const QString data = QString(package).remove(prefix);
    if (data.isEmpty()) {
        qCDebug(lcServer, "authentication data empty -> return");
        return refuse(ZTcpProtocols::UnknownReason);
    }

    // The first field of a malformed line can hold the digest, so it is not logged.
    const QStringList fields = data.split(QLatin1Char('&'));
    // Further fields after the digest are tolerated and ignored.
    if (fields.size() < FieldCount)
        return refuse(ZTcpProtocols::UnknownReason);
    qCDebug(lcServer) << "authenticate user" << fields[NameField];

    ZNetworkServerUser claimed;
    claimed.name = fields[NameField];
    claimed.password = fields[DigestField];
    if (!m_accessManager || !m_accessManager->userExists(&claimed))
        return refuse(ZTcpProtocols::InvalidCredentials);

    // loginUser() accepts only the manager's own record, not the local claim. It is stored before
    // the login, so user() returns it even if the account turns out to be logged in already.
    m_user = m_accessManager->getUserInformation(&claimed);
    if (m_accessManager->loginUser(m_user) != ZNetworkServerAccessManager::Changed)
        return refuse(ZTcpProtocols::AlreadyLoggedIn);
    return m_user->role;
}

const ZNetworkServerUser *ZNetworkAuthenticator::user() const
{
    // The QPointer turns null when the manager is destroyed, which hides a record that was deleted
    // with it.
    return m_accessManager ? m_user : nullptr;
}

ZTcpProtocols::AuthenticationState ZNetworkAuthenticator::refuse(ZTcpProtocols::AuthenticationError error)
{
    m_lastError = error;
    return ZTcpProtocols::NoAuthentication;
}

#include "moc_znetworkauthenticator.cpp"
