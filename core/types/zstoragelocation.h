#pragma once

#include "core/types/zcalibrationdata.h"

#include <QString>

/// Where the data files live: in the installed data folder, or in the user's own ("TRQ/data" in the home folder).
///
/// Nothing is created on disk, and a file that exists nowhere still gets a path.
class ZMARVILOX_EXPORT ZStorageLocation
{
public:
    enum StorageType : int { InstalledStorage = 0, UserStorage = 1 };

    /// Searches for an installed file or folder: around the program, in the installation prefixes, then in the current
    /// directory. The path is absolute but not cleaned. When nothing is found it lies in the program's directory.
    static QString findPath(const QString &name);
    /// The user's copy of a data file; with \a fallback, the installed one when the user has none.
    static QString dataFilename(const QString &name, bool fallback);
    /// The cleaned path of \a name in one store.
    static QString configPath(StorageType type, const QString &name);
    static QString calibrationPath(StorageType type, ZCalibrationData::CalibrationType calibrationType);

    static QString dataPath() { return findPath(QStringLiteral("data")); }
    static QString localesPath() { return findPath(QStringLiteral("locales")); }
    static QString matrixCalibrationPath() { return dataFilename(QStringLiteral("matrixcalibration.xml"), false); }
    static QString profilesPath(StorageType type) { return configPath(type, QStringLiteral("profiles/")); }
    static QString limitsPath() { return dataFilename(QStringLiteral("limits.xml"), true); }
};
