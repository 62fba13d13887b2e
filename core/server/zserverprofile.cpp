/*
 * Reads profiles from the server's profile folder, suggests names close to one that was asked for,
 * and hands a profile to the sweep processor. A profile passes as a unique_ptr from load() to
 * apply(), where the processor becomes its QObject parent and so its owner. Nothing is kept
 * between calls; the folder comes from the settings each time.
 */
#include "core/server/zserverprofile_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/server/zserverconfig.h"
#include "core/util/znameslip.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace ZServerProfile {

std::unique_ptr<ZProfile> load(const QSettings &settings, const QString &fileName, const ZMarviloxDevice &device,
                               QString *why)
{
    const QString path = ZServerConfig::pathIn(settings, ZServerConfig::ProfilesFolder, fileName);
    QString unreadable;
    std::unique_ptr<ZProfile> profile(ZProfile::fromFile(path, &unreadable));
    // A file cut short or edited by hand is there: "does not exist" alone would send its reader looking for another.
    QString reason;
    // A profile that names no device type passes for every analyser; the families are compared
    // only when it names one.
    if (profile && profile->validDevice() != MarviloxDeviceType::Unknown
        && !device.isDeviceType(profile->validDevice())) {
        profile.reset();
        reason = QStringLiteral("it is meant for another family of analysers");
    } else if (!profile) {
        reason = !QFileInfo::exists(path) ? QString::fromLatin1(MissingFile)
               : unreadable.isEmpty()     ? QStringLiteral("it holds no profile")
                                          : QStringLiteral("it cannot be read: %1").arg(unreadable);
    }
    // Written on success too, as an empty text, so that no older reason is left with the caller.
    if (why)
        *why = reason;
    return profile;
}

QStringList nearestNames(const QSettings &settings, const QString &fileName)
{
    const QLatin1String suffix(".profile");
    QStringList names;
    const QDir folder(ZServerConfig::pathIn(settings, ZServerConfig::ProfilesFolder, QString()));
    for (const QString &file : folder.entryList({QStringLiteral("*.profile")}, QDir::Files))
        names << file.chopped(suffix.size());
    QString asked = fileName.endsWith(suffix) ? fileName.chopped(suffix.size()) : fileName;
    // A command names a profile without its suffix, and a task's file with it: each may be written the other way.
    if (asked.endsWith(suffix))
        asked.chop(suffix.size());
    // Asked for "wlan" with wlan.profile present, this returns "wlan", since the full file name
    // differs from what was asked. Asked for "wlan.profile" it does not, as that is no slip.
    if (names.contains(asked) && asked + suffix != fileName)
        return {asked};
    return ZNameSlip::nearest(asked, names);
}

void apply(std::unique_ptr<ZProfile> profile, ZSweepProcessor &processor)
{
    ZProfile *current = processor.profile();
    // Only a child of the processor is deleted here; a profile with another parent is not the
    // processor's to destroy. Should setProfile() destroy the old one itself, the QPointer turns
    // null and the delete does nothing.
    const QPointer<ZProfile> replaced = current && current->parent() == &processor ? current : nullptr;

    if (profile)
        profile->setParent(&processor);
    processor.setProfile(profile.release(), true, ZProfile::Bounds::Kept);
    delete replaced.data();
}

} // namespace ZServerProfile
