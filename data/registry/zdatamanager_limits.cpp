#include "data/registry/zdatamanager_p.h"

#include "core/processing/limits/zlimit.h"
#include "core/util/zfileutil.h"

#include <QFileInfo>

#include <utility>

namespace {

/// Sorts before the paths of files.
const QLatin1String InternalSource("(internal)");

} // namespace

void ZDataManagerPrivate::reloadLimitFile(const QString &fileName, bool exists)
{
    if (exists)
        q->addLimitFile(fileName);
    else
        limitFiles.remove(fileName);
    emit q->limitDataChanged();
}

bool ZDataManager::addLimitFile(const QString &fileName)
{
    QList<const ZLimit *> limits;
    QString message;
    QStringList refused;
    if (!ZLimit::readAll(fileName, limits, &message, &refused)) {
        emit error(message);
        return false;
    }

    for (const ZLimit *limit : qAsConst(limits))
        d->adopt(limit);
    d->limitFiles.insert(fileName, limits);
    watchFile(fileName);
    emit limitDataChanged();
    if (!refused.isEmpty())
        emit error(refused.join(QLatin1Char('\n')));
    return true;
}

int ZDataManager::addLimitPath(const QString &path)
{
    const QStringList fileNames = QFileInfo(path).isDir() ? ZFileUtil::filesInTree(path) : QStringList(path);
    int count = 0;
    for (const QString &fileName : fileNames) {
        if (addLimitFile(fileName))
            ++count;
    }
    return count;
}

bool ZDataManager::removeLimitFile(const QString &fileName)
{
    if (fileName == InternalSource || !d->limitFiles.remove(fileName))
        return false;
    d->releaseFile(fileName);
    emit limitDataChanged();
    return true;
}

bool ZDataManager::addInternalLimit(const ZLimit *limit)
{
    if (!limit)
        return false;
    d->adopt(limit);
    d->limitFiles[InternalSource].append(limit);
    emit limitDataChanged();
    return true;
}

void ZDataManager::clearLimitData()
{
    const QStringList fileNames = std::exchange(d->limitFiles, {}).keys();
    for (const QString &fileName : fileNames)
        d->releaseFile(fileName);
    emit limitDataChanged();
}

QStringList ZDataManager::getLimitNames() const
{
    QStringList names;
    for (const QList<const ZLimit *> &limits : qAsConst(d->limitFiles)) {
        for (const ZLimit *limit : limits)
            names.append(limit->name());
    }
    return names;
}

const ZLimit *ZDataManager::getLimitForName(const QString &name) const
{
    for (const QList<const ZLimit *> &limits : qAsConst(d->limitFiles)) {
        for (const ZLimit *limit : limits) {
            if (limit->name() == name)
                return limit;
        }
    }
    return nullptr;
}
