/*
 * Writes edited profiles to the user's folder and keeps the registry in step. storeProfile()
 * chooses the file through fileFor(), saves, and registers the file as a user profile;
 * moveMembersUp() uses it for each member of a group. The id functions ask the registry which ids
 * exist, so it has to be filled first, which ensureRegistered() does. unregister() is the way back
 * and lets a shipped profile return.
 */
#include "gui/editors/profiles/zprofilestorage_p.h"

#include "core/processing/profiles/zprofile.h"
#include "core/types/zstoragelocation.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace {

QString userFolder()
{
    return ZStorageLocation::profilesPath(ZStorageLocation::UserStorage);
}

QString shippedFolder()
{
    return ZStorageLocation::profilesPath(ZStorageLocation::InstalledStorage);
}

/// The first of "name", "name_1", "name_2", ... that is not taken.
template <typename IsTaken>
QString firstFreeName(const QString &name, IsTaken isTaken)
{
    QString candidate = name;
    // The number is added to the original name, so "band" and "band_1" being taken leads to
    // "band_2" and not to "band_1_1". The arg() with two texts fills both places in one pass, so a
    // "%2" within the name stays as it is.
    for (int counter = 1; isTaken(candidate); ++counter)
        candidate = QStringLiteral("%1_%2").arg(name, QString::number(counter));
    return candidate;
}

bool isUserFileOf(const QString &fileName, const QString &id)
{
    // cleanPath() resolves "..", so a path that leads out of the folder again does not match. The
    // added slash keeps out a sibling folder whose name merely begins the same.
    if (!QDir::cleanPath(fileName).startsWith(userFolder() + QLatin1Char('/')))
        return false;
    // The file is read anew because its name does not prove which id it holds at present.
    const std::unique_ptr<ZProfile> stored(ZProfile::fromFile(fileName));
    return stored && stored->id() == id;
}

void registerShipped(const QString &id)
{
    // These objects serve only to find the file with this id. The registry is given the path, so
    // they can be deleted afterwards.
    const QList<ZProfile *> shipped = ZProfile::fromPath(shippedFolder());
    for (const ZProfile *profile : shipped) {
        if (profile->id() == id)
            ZDataManager::instance()->addProfileFile(profile->source(), ZProfile::StandardProfile);
    }
    qDeleteAll(shipped);
}

} // namespace

void ZProfileStorage::ensureRegistered()
{
    ZDataManager *registry = ZDataManager::instance();
    if (!registry->getProfiles().isEmpty())
        return;
    registry->addProfilePath(shippedFolder(), ZProfile::StandardProfile);
    registry->addProfilePath(userFolder(), ZProfile::UserProfile);
}

QString ZProfileStorage::idForName(const QString &name)
{
    // "Band 3 (LTE)" becomes "band 3 (lte)" and splits into "band" and "lte". A name without any
    // such letter, like "123", leaves no words and gives "profile".
    static const QRegularExpression otherCharacters(QStringLiteral("[^a-z]+"));
    const QStringList words = name.toLower().split(otherCharacters, Qt::SkipEmptyParts);
    return unusedId(words.isEmpty() ? QStringLiteral("profile") : words.join(QLatin1Char('_')));
}

QString ZProfileStorage::unusedId(const QString &id)
{
    return firstFreeName(id, [](const QString &name) { return ZDataManager::instance()->getProfileForId(name); });
}

bool ZProfileStorage::isWithinGroup(const QString &id, const QString &groupId)
{
    QSet<QString> visited; // Files can name each other as their groups.
    // Climbs from the id through its groups. It ends at a profile without a group, at an
    // unregistered id or at one seen before. The id itself is compared first, so it counts as
    // within itself even when it is not registered.
    for (QString current = id; !current.isEmpty() && !visited.contains(current);) {
        if (current == groupId)
            return true;
        visited.insert(current);
        const ZProfile *profile = ZDataManager::instance()->getProfileForId(current);
        current = profile ? profile->groupId() : QString();
    }
    return false;
}

QString ZProfileStorage::fileNameForId(const QString &id)
{
    return ZFileUtil::safeFileName(id) + QLatin1String(".profile");
}

QString ZProfileStorage::fileFor(const ZProfile &profile)
{
    // The registered profile is asked first, then the one passed in. For a shipped profile without
    // a user's file both fail, and a new file in the user's folder is chosen.
    const ZProfile *registered = ZDataManager::instance()->getProfileForId(profile.id());
    for (const ZProfile *candidate : {registered, &profile}) {
        if (candidate && isUserFileOf(candidate->source(), profile.id()))
            return candidate->source();
    }

    const auto path = [](const QString &name) { return QDir(userFolder()).absoluteFilePath(fileNameForId(name)); };
    // The test is made on the final path, after the id has become a file name. Only the file gets
    // a number; the id in the profile stays.
    return path(firstFreeName(profile.id(), [&path](const QString &name) { return QFile::exists(path(name)); }));
}

bool ZProfileStorage::storeProfile(ZProfile &profile)
{
    const QString fileName = fileFor(profile);
    ZDataManager *registry = ZDataManager::instance();
    // The order matters: a refused file is not overwritten, and only a saved one is registered. If
    // registering fails, the file has been written but the profile keeps its Modified flag.
    if (registry->wasRefused(fileName) || !profile.saveToFile(fileName)
        || !registry->addProfileFile(fileName, ZProfile::UserProfile))
        return false;
    profile.setFlags(profile.flags() & ~ZProfile::Modified);
    return true;
}

QString ZProfileStorage::moveMembersUp(const ZProfile &group)
{
    const QList<ZProfile *> profiles = ZDataManager::instance()->getProfiles();
    for (const ZProfile *profile : profiles) {
        if (profile->groupId() != group.id())
            continue;
        // The change is made on a copy, so the registered member stays as it is if storing fails.
        // Members stored before a failure keep their new group.
        ZProfile member(profile->toElement());
        member.setGroupId(group.groupId());
        if (!storeProfile(member))
            return fileFor(member);
    }
    return {};
}

void ZProfileStorage::unregister(ZProfile *registered)
{
    ZDataManager *registry = ZDataManager::instance();
    // Removed first, so that its id is free when the shipped profile is registered below.
    registry->removeProfile(registered);
    // Others rely on a registered profile living as long as the registry.
    registered->setParent(registry);
    if (registered->flags() & ZProfile::StandardProfile)
        registerShipped(registered->id());
}
