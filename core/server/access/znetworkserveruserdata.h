#pragma once

#include "core/server/access/znetworkserveruser.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QObject>
#include <QStringList>

/// The accounts of the measurement server, read once from a users file or an inline list.
///
/// A users file looks like YAML, but has no comments, quotes or escapes, and a value ends at a second colon:
///
///     alice:
///         password: <digest>
///         comment: Laboratory
///         roles: [ROLE_ADMIN]
///
/// The other role is ROLE_USER_RO. A block without "roles" is dropped.
class ZMARVILOX_EXPORT ZNetworkServerUserData : public QObject
{
    Q_OBJECT

public:
    /// What the source text is. Any other value gives an empty store.
    enum StorageType : int {
        UsersFile = 0,  ///< The path of a users file.
        InlineList = 4, ///< "name:password[:role number];...". An entry without a role is an administrator.
    };

    ZNetworkServerUserData(StorageType type, const QString &source, QObject *parent = nullptr);
    ~ZNetworkServerUserData() override;

    /// Appends the users of the file; none when it cannot be read.
    void readYaml(const QString &path);

    /// Appends a user, whether or not there is one of this name.
    ZNetworkServerUser *createUser(const QString &name, const QString &password,
                                   ZTcpProtocols::AuthenticationState role);

    /// In the order in which they were added. The records live as long as the store.
    const QList<ZNetworkServerUser *> &users() const { return m_users; }
    /// For each block of the users file that admits nobody, a sentence that says why: a login as that user would be
    /// refused as if its password were wrong; and for each name that more than one block admits. It names no password
    /// and no digest.
    const QStringList &refusals() const { return m_refusals; }

private:
    void readInlineList(const QString &list);

    QList<ZNetworkServerUser *> m_users;
    QStringList m_refusals;
};
