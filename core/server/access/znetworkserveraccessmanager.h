#pragma once

#include "core/server/access/znetworkserveruserdata.h"
#include "core/zmarviloxglobal.h"

#include <QObject>

class QSettings;

/// The users of the measurement server, and which of them are logged in.
///
/// A user is identified by name and password together, both compared exactly. An empty name or password identifies
/// nobody. The records that are handed out live as long as the manager: copy what must outlast a reload.
class ZMARVILOX_EXPORT ZNetworkServerAccessManager : public QObject
{
    Q_OBJECT

public:
    /// The results of loginUser() and logoutUser().
    enum Result : int {
        Unchanged = -1, ///< The user was logged in, or out, already.
        NotListed = 0,
        Changed = 1,
    };

    /// Reads the users file that \a settings name. If it cannot be read there are no users.
    explicit ZNetworkServerAccessManager(const QSettings *settings, QObject *parent = nullptr);

    bool userExists(const ZNetworkServerUser *user) const;
    bool userExists(const QString &name) const;

    /// The first record with the name and password of \a user, or null.
    ZNetworkServerUser *getUserInformation(const ZNetworkServerUser *user) const;

    /// \a user must be a record of this manager, not a copy. Returns a Result.
    int loginUser(ZNetworkServerUser *user);
    /// \a user may be a copy. Returns a Result.
    int logoutUser(const ZNetworkServerUser *user);
    /// False for a copy.
    bool isLoggedIn(const ZNetworkServerUser *user) const;

    /// Why blocks of the users file admit nobody; see ZNetworkServerUserData::refusals().
    const QStringList &refusals() const { return m_store.refusals(); }

    /// Adds a user to this manager only, not to the file. \a password is the digest; see ZNetworkServerUser::password.
    ZNetworkServerUser *addUser(const QString &name, const QString &password, ZTcpProtocols::AuthenticationState role);

private:
    ZNetworkServerUser *find(const ZNetworkServerUser *user) const;
    bool isOwnRecord(const ZNetworkServerUser *user) const;

    ZNetworkServerUserData m_store;
};
