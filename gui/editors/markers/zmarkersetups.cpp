/*
 * Stores marker setups as groups of an INI file and reads them from the user's file or the shipped
 * one. A load takes the first file that has the name, the user's before the shipped, and records
 * in a set shared by the whole process whether the setup was refused. Storing consults that set
 * first, so a user's setup that could not be taken in is not replaced by what happens to be in the
 * list.
 */
#include "gui/editors/markers/zmarkersetups.h"

#include "core/types/zstoragelocation.h"
#include "data/markers/zspectrummarkerlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QSettings>

namespace {

constexpr char FileName[] = "markers.ini";

QString shippedFile()
{
    return ZStorageLocation::configPath(ZStorageLocation::InstalledStorage, QLatin1String(FileName));
}

/// The user's setups that were refused, by the path of the user's file and their name.
QSet<QString> &refusedSetups()
{
    // Built on first use and kept until the program ends; nothing of it is written to disk.
    static QSet<QString> refused;
    return refused;
}

// The path is part of the key, so a shipped setup and a user's setup of the same name are
// remembered separately.
QString setupKey(const QString &file, const QString &name)
{
    return file + QLatin1Char('\n') + name;
}

QStringList namesIn(const QString &file)
{
    // Only groups at the top level count as setups. A file that does not exist simply yields no
    // names.
    QStringList names = QSettings(file, QSettings::IniFormat).childGroups();
    names.removeAll(QLatin1String(ZSpectrumMarkerList::UnnamedSetup));
    return names;
}

} // namespace

QString ZMarkerSetups::userFile()
{
    return ZStorageLocation::dataFilename(QLatin1String(FileName), /*fallback=*/false);
}

QStringList ZMarkerSetups::userNames()
{
    return namesIn(userFile());
}

QStringList ZMarkerSetups::allNames()
{
    return namesIn(shippedFile()) + userNames();
}

bool ZMarkerSetups::isValidName(const QString &name)
{
    // QSettings takes either slash for the beginning of a subgroup.
    return !name.isEmpty() && name != QLatin1String(ZSpectrumMarkerList::UnnamedSetup)
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool ZMarkerSetups::store(ZSpectrumMarkerList &list, const QString &name)
{
    // Lasts until this setup is loaded from the user's file with success, or the program ends.
    if (wasRefused(name))
        return false;
    QSettings settings(userFile(), QSettings::IniFormat);
    list.storeSetup(&settings, name);
    // Writes at once, so that status() can report a failure. Left to the destructor, the writing
    // would come too late for the result.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool ZMarkerSetups::load(ZSpectrumMarkerList &list, const QString &name, QString *refusal, QString *slips)
{
    // Cleared before the search, so that no text from an earlier call survives when no setup is
    // found.
    if (slips)
        slips->clear();
    for (const QString &file : {userFile(), shippedFile()}) {
        QSettings settings(file, QSettings::IniFormat);
        if (!settings.childGroups().contains(name))
            continue;
        QStringList found;
        const bool loaded = list.loadSetup(&settings, name, &found);
        if (loaded) {
            // A setup that loads again, perhaps because its file was edited meanwhile, may be
            // written over again.
            refusedSetups().remove(setupKey(file, name));
            if (slips && !found.isEmpty()) {
                // Path, name and slips go into the message by a single arg() call, so a "%1"
                // within one of them is not taken for a placeholder.
                const QString where = QDir::toNativeSeparators(file);
                const QString what = found.join(QLatin1String("; "));
                // The markers that the program keeps for its next run are kept under a name that the user never gave.
                *slips = name == QLatin1String(ZSpectrumMarkerList::UnnamedSetup)
                           ? QCoreApplication::translate("ZMarkerSetups", "The markers kept from the last run in "
                                                                          "file '%1' are read other than written: %2.")
                                 .arg(where, what)
                           : QCoreApplication::translate("ZMarkerSetups", "The marker setup '%1' in file '%2' is read "
                                                                          "other than written: %3.")
                                 .arg(name, where, what);
            }
        } else {
            // Recorded even when the caller wants no message, since store() depends on it. For a
            // shipped setup the key holds the shipped path, which does not keep the user from
            // storing under that name.
            refusedSetups().insert(setupKey(file, name));
            // Written only here and not cleared beforehand, so a caller that tells a refusal by
            // its text has to pass an empty string.
            if (refusal) {
                *refusal = QCoreApplication::translate(
                               "ZMarkerSetups", "The marker setup '%1' in file '%2' is refused: it has more than %3 "
                                                "markers.")
                               .arg(name, QDir::toNativeSeparators(file),
                                    QString::number(ZSpectrumMarkerList::MaxSetupEntries));
            }
        }
        // The first file with the name decides: a refused setup of the user does not fall back to
        // the shipped one.
        return loaded;
    }
    return false;
}

bool ZMarkerSetups::wasRefused(const QString &name)
{
    // Asks the memory of earlier loads, not the file: a setup not yet loaded in this run counts as
    // not refused.
    return refusedSetups().contains(setupKey(userFile(), name));
}
