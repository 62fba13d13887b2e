#pragma once

#include <QString>

class ZProfile;

/// How edited profiles reach the user's profile folder and the registry. Nothing here shows a dialog, and the shipped
/// profile folder is only read.
namespace ZProfileStorage {

/// Registers the shipped profiles and then the user's, unless the registry holds profiles already.
void ensureRegistered();

/// An unused id made of the letters a to z in \a name: "Band 3 (LTE)" gives "band_lte".
QString idForName(const QString &name);
/// \a id or, if that is registered, the first of "id_1", "id_2", ... that is not.
QString unusedId(const QString &id);
/// Whether \a id is \a groupId, or is registered anywhere below it.
bool isWithinGroup(const QString &id, const QString &groupId);

/// The name of a file for the profile with this \a id. It is one path component, whatever the id.
QString fileNameForId(const QString &id);
/// The file that storeProfile() writes: the one in the user's folder that holds this profile's id, or else a new one.
QString fileFor(const ZProfile &profile);
/// Writes \a profile, registers its file and clears its Modified flag. The registry reads an object of its own. False
/// also for a file that the registry has refused.
bool storeProfile(ZProfile &profile);

/// Stores the profiles that have \a group as their group with the group of \a group in its place. Stops at the first
/// that cannot be stored, and returns its file; empty on success.
QString moveMembersUp(const ZProfile &group);
/// Takes the \a registered profile, whose file is gone, out of the registry. A shipped one that it replaced returns.
void unregister(ZProfile *registered);

} // namespace ZProfileStorage
