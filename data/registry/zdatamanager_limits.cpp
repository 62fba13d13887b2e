/*
 * Registers limits by the file they come from and finds them by name. The map of files is sorted,
 * and lookups walk it in that order, so the first limit of a name hides the later ones; after each
 * reading the hidden ones are worked out and reported. Limits that the program adds itself share
 * the map under a source name of their own. Limits are adopted before they are registered, so
 * taking one out of the map does not delete it.
 */
#include "data/registry/zdatamanager_p.h"

#include "core/processing/limits/zlimit.h"
#include "core/util/zfileutil.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

/// Sorts before the paths of files.
const QLatin1String InternalSource("(internal)");

} // namespace

// The file has to be in limitFiles already, or no names are collected. Files other than this one
// are searched too, since a limit read now can hide one that was loaded earlier.
QStringList ZDataManagerPrivate::shadowedLimits(const QString &fileName) const
{
    QStringList names;
    for (const ZLimit *limit : limitFiles.value(fileName)) {
        if (!names.contains(limit->name()))
            names.append(limit->name());
    }

    // A limit is looked up by its name, and the first of that name in the order of the files is found.
    QStringList texts;
    // Each name is followed through all files in lookup order. If a.lim holds X once and b.lim
    // holds it twice, a.lim becomes the first source and b.lim gives one text, not two.
    for (const QString &name : qAsConst(names)) {
        QString firstSource;
        for (auto file = limitFiles.cbegin(); file != limitFiles.cend(); ++file) {
            const auto count = int(std::count_if(file.value().cbegin(), file.value().cend(),
                                                 [&name](const ZLimit *limit) { return limit->name() == name; }));
            if (count == 0)
                continue;
            // The first file with the name holds the limit that lookups find. Only further limits
            // of the name within that same file are hidden there, hence the test for more than
            // one.
            if (firstSource.isEmpty()) {
                firstSource = file.key();
                if (count > 1) {
                    texts << ZDataManager::tr("The limits file '%1' holds %2 limits named '%3': only the first of them "
                                              "is rated against, as a limit is looked up by its name.")
                                 .arg(file.key())
                                 .arg(count)
                                 .arg(name);
                }
                continue;
            }
            const QString source = firstSource == InternalSource
                                     ? ZDataManager::tr("a limit built into the program")
                                     : ZDataManager::tr("the limit in the limits file '%1'").arg(firstSource);
            texts << ZDataManager::tr("The limit '%1' in the limits file '%2' is never rated against: %3 has its name, "
                                      "and a limit is looked up by its name.")
                         .arg(name, file.key(), source);
        }
    }
    return texts;
}

void ZDataManagerPrivate::reloadLimitFile(const QString &fileName, bool exists)
{
    if (exists) {
        // If the file cannot be read, the limits of its last good reading stay registered.
        readLimitFile(fileName, /*tellAgain=*/false);
    } else {
        forget(Role::Limits, fileName);
        limitFiles.remove(fileName);
    }
    emit q->limitDataChanged();
}

bool ZDataManager::addLimitFile(const QString &fileName)
{
    return d->readLimitFile(fileName, /*tellAgain=*/true);
}

// Returns false only when the file as a whole cannot be read. Limits that were refused or are
// hidden are reported, but the result is still true.
bool ZDataManagerPrivate::readLimitFile(const QString &fileName, bool tellAgain)
{
    QList<const ZLimit *> limits;
    QString message;
    QStringList refused;
    // Copied before forget() empties it. With tellAgain the list stays empty, so every text counts
    // as new.
    const QStringList toldBefore = tellAgain ? QStringList() : standingProblems.value({int(Role::Limits), fileName});
    forget(Role::Limits, fileName);
    if (!ZLimit::readAll(fileName, limits, &message, &refused)) {
        tell(Role::Limits, fileName, message);
        return false;
    }

    // The map holds bare pointers, and the insertion below drops the previous list of the file.
    // Adoption keeps the replaced limits alive for those who still point at them.
    for (const ZLimit *limit : qAsConst(limits))
        adopt(limit);
    // Replaces the earlier list, so a file read twice does not hold its limits twice. It must come
    // before shadowedLimits(), which looks into this map.
    limitFiles.insert(fileName, limits);
    q->watchFile(fileName);
    emit q->limitDataChanged();
    // A limit copied and not renamed would leave its copy, edited, out of every rating without a word.
    refused << shadowedLimits(fileName);
    if (refused.isEmpty())
        return true;
    QStringList fresh;
    for (const QString &text : qAsConst(refused)) {
        if (!toldBefore.contains(text))
            fresh << text;
    }
    // The full list is kept even if none of it is new, because the standing problems were cleared
    // before the reading.
    keep(Role::Limits, fileName, refused.join(QLatin1Char('\n')));
    if (!fresh.isEmpty())
        tell(Role::Limits, fileName, fresh.join(QLatin1Char('\n')));
    return true;
}

int ZDataManager::addLimitPath(const QString &path)
{
    // A path that is no folder, even one that does not exist, is passed on as a single file, and
    // its reading decides. The result counts the files read, not the limits.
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
    // The limits added by the program cannot be removed this way. A file that is not loaded gives
    // false too, without a signal.
    if (fileName == InternalSource || !d->limitFiles.remove(fileName))
        return false;
    d->forget(ZDataManagerPrivate::Role::Limits, fileName);
    // Has to follow the removal from the map, as a file stays watched while something registered
    // comes from it.
    d->releaseFile(fileName);
    emit limitDataChanged();
    return true;
}

// Hands the limit over to the registry, which keeps it from then on. Names are not compared: of
// two internal limits with one name, the one added first is found.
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
    // Empties the map in the same step that saves its keys, so nothing is registered any more when
    // the files are released. The internal limits go as well.
    const QStringList fileNames = std::exchange(d->limitFiles, {}).keys();
    d->forget(ZDataManagerPrivate::Role::Limits);
    for (const QString &fileName : fileNames)
        d->releaseFile(fileName);
    emit limitDataChanged();
}

QStringList ZDataManager::getLimitNames() const
{
    // A name that several limits share appears once for each of them, in lookup order.
    QStringList names;
    for (const QList<const ZLimit *> &limits : qAsConst(d->limitFiles)) {
        for (const ZLimit *limit : limits)
            names.append(limit->name());
    }
    return names;
}

const ZLimit *ZDataManager::getLimitForName(const QString &name) const
{
    // Must walk in the same order as shadowedLimits(), or its texts would name the wrong limit.
    // The name has to match exactly, and an unknown one gives nullptr.
    for (const QList<const ZLimit *> &limits : qAsConst(d->limitFiles)) {
        for (const ZLimit *limit : limits) {
            if (limit->name() == name)
                return limit;
        }
    }
    return nullptr;
}
