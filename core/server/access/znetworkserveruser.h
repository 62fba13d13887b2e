#pragma once

#include "core/network/ztcpprotocols.h"
#include "core/zmarviloxglobal.h"

#include <QString>

/// An account of the measurement server.
struct ZMARVILOX_EXPORT ZNetworkServerUser
{
    ZNetworkServerUser() = default;
    ZNetworkServerUser(const ZNetworkServerUser &other) = default;
    ~ZNetworkServerUser() = default;

    /// Copies the account. The target keeps its own #loggedIn.
    ZNetworkServerUser &operator=(const ZNetworkServerUser &other);

    /// Ignores #loggedIn.
    bool operator==(const ZNetworkServerUser &other) const;
    bool operator!=(const ZNetworkServerUser &other) const { return !(*this == other); }

    QString name;
    /// What a client must send: the SHA-256 digest of the password in lower-case hexadecimal. Never log it.
    QString password;
    QString comment;
    bool loggedIn = false;
    ZTcpProtocols::AuthenticationState role = ZTcpProtocols::Unknown;
};
