/*
 * Copies and compares accounts by name, password, comment and role, so assigning to a logged-in
 * record does not log it out.
 */
#include "core/server/access/znetworkserveruser.h"

ZNetworkServerUser &ZNetworkServerUser::operator=(const ZNetworkServerUser &other)
{
    name = other.name;
    password = other.password;
    comment = other.comment;
    role = other.role;
    return *this;
}

bool ZNetworkServerUser::operator==(const ZNetworkServerUser &other) const
{
    return name == other.name && password == other.password && comment == other.comment && role == other.role;
}
