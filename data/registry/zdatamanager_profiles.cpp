/*
 * Keeps the profiles in profilesById, one for each id, and moves them between there and their
 * files. A file that is read passes acceptProfile(), which refuses a bad channel plan, before
 * registerProfile() settles its flags, enters it in the map and has its file watched;
 * reloadProfile() sends a changed file the same way. Paths of refused files are kept in
 * refusedProfileFiles, which saveProfile() asks before it writes. Notices are told under a file's
 * absolute path, and earlier ones for that path are dropped first.
 */
#include "data/registry/zdatamanager_p.h"

#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr unsigned int FolderFlags = ZProfile::StandardProfile | ZProfile::UserProfile;
/// The flags that a profile gets from whoever registers it, not from its file.
constexpr unsigned int RegistrationFlags = FolderFlags | ZProfile::DerivedProfile;

// A profile goes back to its own file only if that file exists, lies outside the protected folder
// and the profile is not purely a shipped one. Otherwise it gets a file in the folder, named by
// its id.
QString fileToSaveTo(const ZProfile &profile, const QString &folder, const QString &protectedFolder)
{
    const QString source = profile.source();
    // With both folder flags set the masked value differs from StandardProfile, so a user's
    // profile that hides a shipped one is not taken for shipped.
    const bool shipped = (profile.flags() & FolderFlags) == ZProfile::StandardProfile;
    if (shipped || source.startsWith(protectedFolder) || !QFile::exists(source))
        return QDir(folder).absoluteFilePath(ZFileUtil::safeFileName(profile.id()) + QLatin1String(".profile"));
    return source;
}

} // namespace

// Returns null when the file cannot be read or its plan is refused; either way the reason has been
// told and nothing is left to delete.
ZProfile *ZDataManagerPrivate::readProfile(const QString &fileName)
{
    forget(Role::Profile, QFileInfo(fileName).absoluteFilePath());
    QString unreadable;
    ZProfile *profile = ZProfile::fromFile(fileName, &unreadable);
    if (!profile) {
        // As of a file edited by hand: what to mend in it is said.
        const QString why = !unreadable.isEmpty()
                              ? unreadable
                              : ZDataManager::tr("it holds no <profile> element with an id of its own");
        //: %1 is a file's path, %2 why it cannot be read.
        tell(Role::Profile, QFileInfo(fileName).absoluteFilePath(),
             ZDataManager::tr("Could not create profile from file '%1': %2").arg(fileName, why));
    }
    return profile && acceptProfile(profile) ? profile : nullptr;
}

// Takes over the profile on failure: a refused one is deleted here, so the caller must not use the
// pointer after false. Slips are told but do not keep a profile out.
bool ZDataManagerPrivate::acceptProfile(ZProfile *profile)
{
    const QString fileName = QFileInfo(profile->source()).absoluteFilePath();
    forget(Role::Profile, fileName);
    const QString refusal = ZChannelInfo::planRefusal(*profile);
    if (refusal.isEmpty()) {
        refusedProfileFiles.remove(fileName);
        if (const QStringList slips = profile->slips() + ZChannelInfo::planSlips(*profile); !slips.isEmpty()) {
            tell(Role::Profile, fileName,
                 ZDataManager::tr("The profile file '%1' is read other than written: %2.")
                     .arg(fileName, slips.join(QLatin1String("; "))));
        }
        return true;
    }

    refusedProfileFiles.insert(fileName);
    delete profile;
    tell(Role::Profile, fileName,
         ZDataManager::tr("The channel plan of the profile file '%1' is refused. %2").arg(fileName, refusal));
    return false;
}

ZProfile *ZDataManagerPrivate::profileFromFile(const QString &fileName) const
{
    for (ZProfile *profile : profilesById) {
        if (profile->source() == fileName)
            return profile;
    }
    return nullptr;
}

void ZDataManagerPrivate::registerProfile(ZProfile *profile, unsigned int flags)
{
    const ZProfile *replaced = profilesById.value(profile->id());
    // A profile of the user's takes the place of a shipped one by design; one file of the user's taking the place of
    // another, as a profile copied and not given an id of its own, leaves one of the two out of every list.
    const bool replacesShipped =
        (flags & ZProfile::UserProfile) && !(replaced && replaced->flags() & ZProfile::UserProfile);
    // Registering the same file again tells nothing, as the sources are equal. A shipped profile
    // that takes the place of a user's is told of.
    if (replaced && replaced->source() != profile->source() && !replacesShipped) {
        tell(Role::Profile, QFileInfo(profile->source()).absoluteFilePath(),
             ZDataManager::tr("The profile file '%1' has the id '%2' of the profile file '%3', and takes its "
                              "place: a profile is known by its id, and '%3' is not offered.")
                 .arg(profile->source(), profile->id(), replaced->source()));
    }
    // Hands the shipped mark on, so a user's profile in place of a shipped one ends with both
    // flags, also after further replacements.
    if (replaced && (flags & ZProfile::UserProfile))
        flags |= replaced->flags() & ZProfile::StandardProfile;
    profile->setFlags(profile->flags() | flags);

    adopt(profile);
    profilesById.insert(profile->id(), profile);
    q->watchFile(profile->source());
    if (replaced)
        releaseFile(replaced->source());
}

void ZDataManagerPrivate::unregisterProfile(const QString &id)
{
    if (const ZProfile *profile = profilesById.take(id)) {
        forget(Role::Profile, QFileInfo(profile->source()).absoluteFilePath());
        releaseFile(profile->source());
    }
}

// If the file still exists but cannot be read or is refused, the old profile stays registered, so
// a slip in an edit does not take it out of the lists.
void ZDataManagerPrivate::reloadProfile(ZProfile *profile, bool exists)
{
    if (!exists) {
        // This clears the parent, so without the adoption below nothing would own the profile.
        q->removeProfile(profile);
        adopt(profile); // There is no caller to hand it to.
    } else if (ZProfile *successor = readProfile(profile->source())) {
        // Taken out first, so that registerProfile() finds a profile to replace only when the edit
        // gave this file an id that another one holds.
        profilesById.remove(profilesById.key(profile));
        // Modified is not among the flags carried over, since the successor is fresh from the
        // file.
        registerProfile(successor, profile->flags() & RegistrationFlags);
    }
    emit q->profilesChanged();
}

// Returns the number of files accepted: two files with one id count as two, though the later takes
// the place of the earlier.
int ZDataManager::addProfilePath(const QString &path, ZProfile::Flag flag)
{
    QList<std::pair<QString, QString>> unreadable;
    QList<ZProfile *> profiles = ZProfile::fromPath(path, &unreadable);
    // A profile file that cannot be read, as one edited by hand, would be missing from every list without a word.
    for (const auto &[file, why] : std::as_const(unreadable)) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        d->forget(ZDataManagerPrivate::Role::Profile, absolute);
        d->tell(ZDataManagerPrivate::Role::Profile, absolute,
                tr("The profile file '%1' cannot be read (%2): it is left out.").arg(file, why));
    }
    // The test deletes what it refuses. That needs remove_if to apply it just once to each
    // element, as it does, and erase to drop the leftover pointers without following them.
    profiles.erase(std::remove_if(profiles.begin(), profiles.end(),
                                  [this](ZProfile *profile) { return !d->acceptProfile(profile); }),
                   profiles.end());
    for (ZProfile *profile : profiles)
        d->registerProfile(profile, flag);
    if (!profiles.isEmpty())
        emit profilesChanged();
    return profiles.size();
}

bool ZDataManager::addProfileFile(const QString &fileName, ZProfile::Flag flag)
{
    ZProfile *profile = d->readProfile(fileName);
    if (!profile)
        return false;
    d->registerProfile(profile, flag);
    emit profilesChanged();
    return true;
}

// Nothing here deletes the profile; one that had the manager as its parent belongs to the caller
// afterwards.
void ZDataManager::removeProfile(ZProfile *profile)
{
    if (!profile)
        return;
    // It may have been given another id since it was registered.
    d->unregisterProfile(d->profilesById.key(profile, profile->id()));
    if (profile->parent() == this)
        profile->setParent(nullptr);
    emit profilesChanged();
}

void ZDataManager::clearProfiles()
{
    // The ids are copied first because unregisterProfile() takes entries out of the map.
    const QStringList ids = d->profilesById.keys();
    for (const QString &id : ids)
        d->unregisterProfile(id);
    d->toldPlanNames.clear();
    emit profilesChanged();
}

QList<ZProfile *> ZDataManager::getProfiles() const
{
    return d->profilesById.values();
}

ZProfile *ZDataManager::getProfileForId(const QString &id) const
{
    return d->profilesById.value(id);
}

// An empty text means there is nothing to tell. A near id is named only when there is exactly one;
// none or several give the plain notice.
QString ZDataManager::recordedProfileNotice(const QString &id) const
{
    if (id.isEmpty() || id.startsWith(QLatin1String(ZProfile::Value::def_id))
        || id.startsWith(QLatin1String(ZProfile::Value::init_id)) || d->profilesById.contains(id))
        return {};
    const QStringList nearest = ZNameSlip::nearest(id, d->profilesById.keys());
    //: %1 is the id of a profile, such as "gsm900"; %2 the nearest id of one that is installed.
    return nearest.size() == 1 ? tr("The recording was made with the profile \"%1\", which is not installed here; the "
                                    "nearest is \"%2\". No channel plan is shown for its sweeps.")
                                     .arg(id, nearest.first())
                               : tr("The recording was made with the profile \"%1\", which is not installed here: no "
                                    "channel plan is shown for its sweeps.")
                                     .arg(id);
}

// The first match wins. The inexact search ignores case and accepts a part, so "gsm" finds "GSM
// 900", and an empty label matches any profile.
ZProfile *ZDataManager::getProfileForLabel(const QString &label, bool exact) const
{
    for (ZProfile *profile : qAsConst(d->profilesById)) {
        if (exact ? profile->label() == label : profile->label().toUpper().contains(label.toUpper()))
            return profile;
    }
    return nullptr;
}

// False also stands for null and for a profile without changes; a refused or failed write is
// signalled through error() as well.
bool ZDataManager::saveProfile(ZProfile *profile, const QString &folder, const QString &protectedFolder)
{
    if (!profile || !profile->isModified())
        return false;

    const QString fileName = fileToSaveTo(*profile, folder, protectedFolder);
    // After a bad edit reloadProfile() keeps the old profile while the file holds the new text,
    // and saving would destroy that edit.
    if (wasRefused(fileName)) {
        emit error(tr("The profile file '%1' was refused when it was read, and is not written over.").arg(fileName));
        return false;
    }
    QDir().mkpath(QDir(folder).absolutePath());
    if (!profile->saveToFile(fileName)) {
        emit error(tr("Could not write profile to file '%1'").arg(fileName));
        return false;
    }
    // Cleared only after a successful write, so that a failed save can be tried again.
    profile->setFlags(profile->flags() & ~ZProfile::Modified);
    return true;
}

bool ZDataManager::saveProfile(const QString &id, const QString &folder, const QString &protectedFolder)
{
    return saveProfile(getProfileForId(id), folder, protectedFolder);
}

bool ZDataManager::wasRefused(const QString &fileName) const
{
    return d->refusedProfileFiles.contains(QFileInfo(fileName).absoluteFilePath());
}
