/*
 * Connects the calibration editor with the registry and the disk. It loads the calibration
 * folders, turns registry errors into return values, chooses file paths in the user's folder, and
 * reads and writes the exchanged files. Files to be stored belong in the user's folder of their
 * type, where imported XML is copied before the registry reads it. Operations that may fail are
 * run through registryErrorOf, since the registry reports errors by a signal.
 */
#include "gui/editors/calibration/zcalibrationfiles_p.h"

#include "core/types/zstoragelocation.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Given to each file stored in the user's folder, and also the mark by which an export is written
// as XML.
constexpr char Suffix[] = ".caldata";
constexpr char OtherSuffix[] = ".xml";

QDir userFolder(ZCalibrationFiles::Type type)
{
    return ZStorageLocation::calibrationPath(ZStorageLocation::UserStorage, type);
}

/// The path for \a baseName, in which '_' takes the place of what matches \a unwanted.
QString userPath(ZCalibrationFiles::Type type, QString baseName, const char *unwanted)
{
    // The pattern is a regular expression, and every match becomes its own '_': with " ", "My
    // cable 1" turns into "My_cable_1".
    baseName.replace(QRegularExpression(QLatin1String(unwanted)), QStringLiteral("_"));
    return userFolder(type).filePath(ZFileUtil::safeFileName(baseName + QLatin1String(Suffix)));
}

} // namespace

void ZCalibrationFiles::registerFolders()
{
    ZDataManager *registry = ZDataManager::instance();
    // A registry that already holds data is left alone, so opening another window does not load
    // the folders again.
    if (!registry->getCalibrationNames(ZCalibrationData::AnyType).isEmpty())
        return;

    for (const Type type : {Type::Antenna, Type::Attenuator, Type::Cable, Type::Preamplifier}) {
        for (const auto storage : {ZStorageLocation::InstalledStorage, ZStorageLocation::UserStorage})
            registry->addCalibrationPath(ZStorageLocation::calibrationPath(storage, type), type);
    }
}

QString ZCalibrationFiles::registryErrorOf(const std::function<void()> &operation)
{
    QString error;
    // Exists only for this call: when it is destroyed on return, the connection ends, and with it
    // the reference to the local error text.
    const QObject listener;
    // Only errors emitted while the operation runs are caught. Of several the last one is kept,
    // and an empty result means that none was reported.
    QObject::connect(ZDataManager::instance(), &ZDataManager::error, &listener,
                     [&error](const QString &text) { error = text; });
    operation();
    return error;
}

QString ZCalibrationFiles::pathForNew(const ZCalibrationData &object)
{
    return userPath(object.type(), object.label(), " ");
}

QString ZCalibrationFiles::pathForImport(const QString &csvFile, Type type)
{
    // Only the last suffix is dropped and dots are kept, so "horn.v2.csv" becomes
    // "horn.v2.caldata".
    return userPath(type, QFileInfo(csvFile).completeBaseName(), "[^A-Za-z0-9_.-]");
}

QString ZCalibrationFiles::pathForSum(const ZCalibrationData &object)
{
    // Tries "Horn_0", "Horn_1" and so on, and ends at the first name that no file has yet.
    for (int number = 0;; ++number) {
        const QString baseName = QStringLiteral("%1_%2").arg(object.label(), QString::number(number));
        QString path = userPath(object.type(), baseName, "[^A-Za-z0-9_-]");
        if (!QFileInfo::exists(path))
            return path;
    }
}

bool ZCalibrationFiles::isImportedAsXml(const QString &fileName)
{
    // Import accepts one suffix more than export does.
    return isExportedAsXml(fileName) || fileName.endsWith(QLatin1String(OtherSuffix));
}

bool ZCalibrationFiles::isExportedAsXml(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(Suffix));
}

QStringList ZCalibrationFiles::importFile(const QString &fileName, Type type, QString *why)
{
    const QDir folder = userFolder(type);
    const QString copy = folder.filePath(QFileInfo(fileName).fileName());
    // Gives the caller both signs of a failure, the empty list and, if asked for, the reason.
    const auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return QStringList();
    };
    // Checked up front to give a clear reason, as QFile::copy does not overwrite an existing file.
    if (QFileInfo::exists(copy)) {
        //: %1 is the path of a file in the user's folder of calibration data.
        return refuse(QCoreApplication::translate("ZCalibrationFiles",
                                                  "a file of its name is imported already, as %1: rename the file to "
                                                  "import it beside that one, or edit that one")
                          .arg(QDir::toNativeSeparators(copy)));
    }
    // The folder may not exist before the first import, so it is created first. The source is
    // declared here to have its error text at hand in the branch.
    if (QFile source(fileName); !QDir().mkpath(folder.path()) || !source.copy(copy)) {
        //: %1 is a folder, %2 why a file could not be copied into it.
        return refuse(QCoreApplication::translate("ZCalibrationFiles", "it could not be copied into %1: %2")
                          .arg(QDir::toNativeSeparators(folder.path()), source.errorString()));
    }
    // Edits go into the copy, also when the original came on a read-only medium.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);

    // The registry gets the path of the copy, not of the original, so later changes are stored in
    // the user's folder.
    QStringList labels = ZDataManager::instance()->addCalibrationFile(copy, type);
    if (labels.isEmpty()) {
        // A copy left behind would make the next attempt with a corrected file of this name fail
        // as already imported.
        QFile::remove(copy);
        // Where it is no XML the registry says where it breaks.
        refuse(QCoreApplication::translate("ZCalibrationFiles", "it holds no table with a label that could be read"));
    }
    return labels;
}

ZCalibrationData ZCalibrationFiles::readCsv(const QString &fileName, QStringList *unreadRows,
                                            QStringList *replacingRows, QStringList *shortRows, QString *factorHeading,
                                            QString *unorderedRows)
{
    QFile file(fileName);
    // The file is passed on unopened. Its name up to the first dot goes along as the label, so
    // "horn.v2.csv" offers "horn".
    return ZCalibrationData::fromCsv(&file, ZFrequency::AutoUnit, QFileInfo(fileName).baseName(), Type::NoType, ';',
                                     unreadRows, replacingRows, shortRows, factorHeading, unorderedRows);
}

bool ZCalibrationFiles::writeCsv(const ZCalibrationData &object, const QString &fileName, ZFrequency::Unit unit)
{
    // A negative result of the export is a failure; zero still counts as written.
    return ZFileUtil::saveAtomically(fileName, [&](QIODevice &file) { return object.exportAsCsv(&file, unit) >= 0; });
}
