#include "data/registry/zdatamanager_p.h"

#include <QFile>

namespace {

ZDataManager *processInstance = nullptr;

} // namespace

void ZDataManagerPrivate::adopt(const QObject *object)
{
    const_cast<QObject *>(object)->setParent(q);
}

void ZDataManagerPrivate::releaseFile(const QString &fileName)
{
    const bool inUse = calibrations.contains(fileName) || limitFiles.contains(fileName) || profileFromFile(fileName);
    if (!inUse && fileWatcher.files().contains(fileName))
        fileWatcher.removePath(fileName);
}

ZDataManager *ZDataManager::instance()
{
    if (!processInstance)
        processInstance = new ZDataManager;
    return processInstance;
}

ZDataManager::ZDataManager()
    : d(std::make_unique<ZDataManagerPrivate>(this))
{
    connect(&d->fileWatcher, &QFileSystemWatcher::fileChanged, this, &ZDataManager::updateFile);
}

ZDataManager::~ZDataManager()
{
    clearCalibrationData();
    clearLimitData();
    clearChannelInfoData();
    if (processInstance == this)
        processInstance = nullptr;
}

void ZDataManager::watchFile(const QString &fileName)
{
    if (!d->fileWatcher.files().contains(fileName))
        d->fileWatcher.addPath(fileName);
}

void ZDataManager::updateFile(const QString &fileName)
{
    // A watch follows the file that was replaced, not its name. It is renewed before reading, to miss no change.
    d->fileWatcher.removePath(fileName);
    const bool exists = QFile::exists(fileName);
    if (exists)
        watchFile(fileName);

    if (d->calibrations.contains(fileName))
        d->reloadCalibrationFile(fileName, exists);
    if (d->limitFiles.contains(fileName))
        d->reloadLimitFile(fileName, exists);
    if (ZProfile *profile = d->profileFromFile(fileName))
        d->reloadProfile(profile, exists);
}

#include "moc_zdatamanager.cpp"
