/*
 * Answers who may log in and keeps the logged-in flags, on records held by the user store. Lookups
 * by credentials go through find(), which accepts copies, while loginUser() and isLoggedIn() also
 * demand the address of a stored record. A caller therefore fetches the record with
 * getUserInformation() before logging it in.
 */
#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/zmarviloxlogging_p.h"

#include "core/server/zserverconfig.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace {

QString usersFilePath(const QSettings &settings)
{
    QString path = ZServerConfig::filePath(settings, ZServerConfig::UsersFile);
    qCDebug(lcServer) << "USERS-FILE: " << path;
    return path;
}

} // namespace

// The settings are dereferenced while the store is built, so they must not be null.
ZNetworkServerAccessManager::ZNetworkServerAccessManager(const QSettings *settings, QObject *parent)
    : QObject(parent)
    , m_store(ZNetworkServerUserData::UsersFile, usersFilePath(*settings), this)
{
}

bool ZNetworkServerAccessManager::userExists(const ZNetworkServerUser *user) const
{
    return find(user) != nullptr;
}

bool ZNetworkServerAccessManager::userExists(const QString &name) const
{
    const QList<ZNetworkServerUser *> &users = m_store.users();
    // Compares the name alone, so it also finds a record without a password, which find() would
    // never return.
    return std::any_of(users.begin(), users.end(), [&](const ZNetworkServerUser *user) { return user->name == name; });
}

ZNetworkServerUser *ZNetworkServerAccessManager::getUserInformation(const ZNetworkServerUser *user) const
{
    qCDebug(lcServer, "%s", Q_FUNC_INFO);
    return find(user);
}

int ZNetworkServerAccessManager::loginUser(ZNetworkServerUser *user)
{
    if (!isOwnRecord(user))
        return NotListed;
    // The exchange yields the old flag: a first login finds false and returns Changed, a second
    // finds true and returns Unchanged.
    return std::exchange(user->loggedIn, true) ? Unchanged : Changed;
}

int ZNetworkServerAccessManager::logoutUser(const ZNetworkServerUser *user)
{
    // The flag is cleared on the stored record, since the argument may be a copy with a flag of
    // its own.
    ZNetworkServerUser *record = find(user);
    if (!record)
        return NotListed;
    return std::exchange(record->loggedIn, false) ? Changed : Unchanged;
}

bool ZNetworkServerAccessManager::isLoggedIn(const ZNetworkServerUser *user) const
{
    return isOwnRecord(user) && user->loggedIn;
}

ZNetworkServerUser *ZNetworkServerAccessManager::addUser(const QString &name, const QString &password,
                                                         ZTcpProtocols::AuthenticationState role)
{
    return m_store.createUser(name, password, role);
}

ZNetworkServerUser *ZNetworkServerAccessManager::find(const ZNetworkServerUser *user) const
{
    // A block that lacks its name or its password line must not be open to everyone.
    if (!user || user->name.isEmpty() || user->password.isEmpty())
        return nullptr;

    // Records may share a name and differ in password; each is then found by its own password.
    for (ZNetworkServerUser *record : m_store.users()) {
        if (record->name == user->name && record->password == user->password)
            return record;
    }
    return nullptr;
}

bool ZNetworkServerAccessManager::isOwnRecord(const ZNetworkServerUser *user) const
{
    const QList<ZNetworkServerUser *> &users = m_store.users();
    // The credentials are checked first, which also rejects null; the second search compares
    // addresses, so an equal copy fails.
    return userExists(user) && std::find(users.begin(), users.end(), user) != users.end();
}

#include "moc_znetworkserveraccessmanager.cpp"
