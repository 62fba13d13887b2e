/*
 * Resolves the paths of data files by probing a fixed list of folders around the program. The
 * installed data folder comes from findPath(), and the other methods combine it with the user's
 * folder. Nothing is cached, so each call looks at the disk again where it has to search.
 */
#include "core/types/zstoragelocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QDir userDataFolder()
{
    return QStringLiteral("%1/TRQ/data").arg(QDir::homePath());
}

/// Relative entries start at the program's directory.
QStringList searchFolders()
{
    // The order is the priority, as findPath() stops at the first folder that holds the name.
    return {
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../trq"),
        QStringLiteral("../../../TRQ Spectrum Analyzer.app/Contents/MacOS"),
        QStringLiteral("../../../.."),
        QStringLiteral("../../../../../trq"),
        QStringLiteral("../share"),
        QStringLiteral("/opt/zorvane/share/"),
        QStringLiteral("/usr/local/share/zorvane/"),
        QDir::currentPath(),
    };
}

const char *calibrationFolder(ZCalibrationData::CalibrationType type)
{
    switch (type) {
    case ZCalibrationData::Preamplifier:
        return "preamplifier/";
    case ZCalibrationData::Antenna:
        return "antenna/";
    case ZCalibrationData::Cable:
        return "cable/";
    case ZCalibrationData::Attenuator:
        return "attenuator/";
    case ZCalibrationData::Probe:
        return "probe/";
    // Other types add no folder of their own; the doubled slash this gives is removed by
    // cleanPath() in configPath().
    default:
        return "/";
    }
}

} // namespace

QString ZStorageLocation::findPath(const QString &name)
{
    const QDir base(QCoreApplication::applicationDirPath());
    for (const QString &folder : searchFolders()) {
        // For an absolute entry such as "/opt/zorvane/share/", absoluteFilePath() ignores the
        // program's directory.
        QString candidate = base.absoluteFilePath(folder + QLatin1Char('/') + name);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return base.absoluteFilePath(name);
}

QString ZStorageLocation::dataFilename(const QString &name, bool fallback)
{
    const QString userPath = userDataFolder().absoluteFilePath(name);
    // Without fallback the disk is not checked, so the user's path is returned even when the file
    // has yet to be written.
    return fallback && !QFileInfo::exists(userPath) ? QDir(dataPath()).absoluteFilePath(name) : userPath;
}

QString ZStorageLocation::configPath(StorageType type, const QString &name)
{
    const QDir folder = type == UserStorage ? userDataFolder() : QDir(dataPath());
    return QDir::cleanPath(folder.absoluteFilePath(name));
}

QString ZStorageLocation::calibrationPath(StorageType type, ZCalibrationData::CalibrationType calibrationType)
{
    // cleanPath() also drops the trailing slash, so a caller adding a file name must put in a
    // separator.
    return configPath(type, QLatin1String("calibration/") + QLatin1String(calibrationFolder(calibrationType)));
}
