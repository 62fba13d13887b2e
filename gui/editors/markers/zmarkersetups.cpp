#include "gui/editors/markers/zmarkersetups.h"

#include "core/types/zstoragelocation.h"
#include "data/markers/zspectrummarkerlist.h"

#include <QSettings>

namespace {

constexpr char FileName[] = "markers.ini";

QString shippedFile()
{
    return ZStorageLocation::configPath(ZStorageLocation::InstalledStorage, QLatin1String(FileName));
}

QStringList namesIn(const QString &file)
{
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
    QSettings settings(userFile(), QSettings::IniFormat);
    list.storeSetup(&settings, name);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool ZMarkerSetups::load(ZSpectrumMarkerList &list, const QString &name)
{
    for (const QString &file : {userFile(), shippedFile()}) {
        QSettings settings(file, QSettings::IniFormat);
        if (settings.childGroups().contains(name)) {
            list.loadSetup(&settings, name);
            return true;
        }
    }
    return false;
}
