/*
 * Holds the process-wide registry instance, the collected problem texts and the reaction to
 * changed files. The watcher's signal leads to updateFile(), which passes the file to each kind of
 * data that uses it. Problems are kept by role and file, so that forget() can drop them
 * selectively.
 */
#include "data/registry/zdatamanager_p.h"

#include <QFile>

namespace {

ZDataManager *processInstance = nullptr;

} // namespace

// As a child of the registry the object is deleted with it. Setting a parent needs a non-const
// object, hence the cast.
void ZDataManagerPrivate::adopt(const QObject *object)
{
    const_cast<QObject *>(object)->setParent(q);
}

// Ends the watch only when no calibration, limit or profile uses the file any more, so the data
// has to be dropped before this call.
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
    // The clearing needs d, which is still whole in this body. Adopted objects go later, when the
    // QObject base deletes its children.
    clearCalibrationData();
    clearLimitData();
    clearChannelInfoData();
    if (processInstance == this)
        processInstance = nullptr;
}

void ZDataManagerPrivate::tell(Role role, const QString &file, const QString &text)
{
    // Kept before the signal, so that a slot that asks for standingProblems() already finds the
    // text.
    keep(role, file, text);
    emit q->error(text);
}

void ZDataManagerPrivate::keep(Role role, const QString &file, const QString &text)
{
    QStringList &kept = standingProblems[{int(role), file}];
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!kept.contains(line))
            kept << line;
    }
}

// An empty file name drops the problems of the role for all files.
void ZDataManagerPrivate::forget(Role role, const QString &file)
{
    for (auto entry = standingProblems.begin(); entry != standingProblems.end();) {
        if (entry.key().first == int(role) && (file.isEmpty() || entry.key().second == file))
            entry = standingProblems.erase(entry);
        else
            ++entry;
    }
}

QStringList ZDataManager::standingProblems() const
{
    QStringList problems;
    for (const QStringList &lines : std::as_const(d->standingProblems)) {
        for (const QString &line : lines) {
            if (!problems.contains(line))
                problems << line;
        }
    }
    for (const QString &namesake : std::as_const(d->namesakeProblems)) {
        if (!problems.contains(namesake))
            problems << namesake;
    }
    return problems;
}

void ZDataManager::tellProblemOf(const QString &fileName, const QString &text)
{
    d->tell(ZDataManagerPrivate::Role::Other, fileName, text);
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
    // Checked once, so that all reloads below act on the same answer. They are separate tests
    // because one file may serve several kinds of data.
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
