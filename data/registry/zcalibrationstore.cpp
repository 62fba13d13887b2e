/*
 * Keeps calibration objects per file, together with the files registered per type and an index by
 * label of the objects in effect. The maps by file and type are the source; the index is derived
 * from them and holds copies. Each change of the objects therefore ends in rebuildIndex(), which
 * lets hides() decide between rivals. Queries by label read the index, while queries by file also
 * see hidden objects.
 */
#include "data/registry/zcalibrationstore_p.h"

#include "core/types/zstoragelocation.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

using Entry = ZCalibrationStore::Entry;
using Type = ZCalibrationStore::Type;

// The closing slash keeps a neighbouring folder out: "/a/cal/" is no prefix of "/a/cal2/x.xml".
QString folderPrefix(ZStorageLocation::StorageType storage, Type type)
{
    return ZStorageLocation::calibrationPath(storage, type) + QLatin1Char('/');
}

bool isShippedFile(const QString &file, Type type)
{
    // The two folders are one when the program is installed in the user's folder.
    return file.startsWith(folderPrefix(ZStorageLocation::InstalledStorage, type))
        && !ZCalibrationStore::isUserFile(file, type);
}

// Origin counts before age: a user's entry with serial 2 hides a shipped one with serial 7, and
// not the reverse. Within one origin the higher serial wins, and on a tie the entry passed first.
bool hides(const Entry &entry, const Entry &other)
{
    return entry.shipped == other.shipped ? entry.serial >= other.serial : other.shipped;
}

} // namespace

QString ZCalibrationStore::keyOf(const QString &fileName)
{
    // The pseudo-file name has to pass unchanged, or it would become a path in the working
    // directory.
    return fileName == memoryFile() ? fileName : QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

bool ZCalibrationStore::isUserFile(const QString &file, Type type)
{
    return file.startsWith(folderPrefix(ZStorageLocation::UserStorage, type));
}

// Swaps the installed folder for the user's and keeps the rest of the path, subfolders included.
// Cutting by length is right because an entry is marked as shipped only if its file starts with
// that very prefix.
QString ZCalibrationStore::writableFile(const Entry &entry)
{
    if (!entry.shipped)
        return entry.file;
    const Type type = entry.object.type();
    return folderPrefix(ZStorageLocation::UserStorage, type)
         + entry.file.mid(folderPrefix(ZStorageLocation::InstalledStorage, type).size());
}

QList<Type> ZCalibrationStore::types(const QString &file) const
{
    QList<Type> result;
    for (auto it = calibrationTypeFiles.begin(); it != calibrationTypeFiles.end(); ++it) {
        // AnyType is skipped since it is the list of all files, not a type of its own.
        if (it.key() != ZCalibrationData::AnyType && it->contains(file))
            result.append(it.key());
    }
    return result;
}

ZCalibrationStore::Objects ZCalibrationStore::objects(const QString &file) const
{
    Objects result;
    // On a const map, operator[] returns an empty list for an unknown file and inserts nothing.
    for (const Entry &entry : calibrationFiles[file])
        result.append(entry.object);
    return result;
}

QStringList ZCalibrationStore::labels(Type type) const
{
    QStringList result;
    for (auto it = calibrationByLabel.begin(); it != calibrationByLabel.end(); ++it) {
        if (type == ZCalibrationData::AnyType || it->contains(type))
            result.append(it.key());
    }
    return result;
}

// The index holds at most one entry per type for a label. For AnyType the highest serial among
// them wins, whether shipped or not; on a tie the lowest type stays, as the comparison is strict.
std::optional<Entry> ZCalibrationStore::inEffect(const QString &label, Type type) const
{
    std::optional<Entry> latest;
    for (const Entry &entry : calibrationByLabel[label]) {
        const bool fits = type == ZCalibrationData::AnyType || entry.object.type() == type;
        if (fits && (!latest || entry.serial > latest->serial))
            latest = entry;
    }
    return latest;
}

QList<std::pair<Entry, Entry>> ZCalibrationStore::namesakes(const QString &file) const
{
    QList<std::pair<Entry, Entry>> pairs;
    const QList<Entry> entries = calibrationFiles.value(file);
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        const auto isNamesake = [&entry](const Entry &other) {
            return other.object.label() == entry.object.label() && other.object.type() == entry.object.type()
                && other.shipped == entry.shipped;
        };
        // Within the file, each is paired with the first of its label only.
        const auto earlier = std::find_if(entries.cbegin(), entries.cbegin() + i, isNamesake);
        // Only the first of its label goes on to the other files, or their pairs would be
        // repeated. If this file holds A three times and another file holds A once, the second and
        // third are paired with the first, and the first with the other file's.
        if (earlier != entries.cbegin() + i) {
            pairs.append({entry, *earlier});
            continue;
        }
        for (auto other = calibrationFiles.cbegin(); other != calibrationFiles.cend(); ++other) {
            if (other.key() == file || other.key() == memoryFile())
                continue;
            const auto namesake = std::find_if(other->cbegin(), other->cend(), isNamesake);
            if (namesake != other->cend())
                pairs.append({entry, *namesake});
        }
    }
    return pairs;
}

void ZCalibrationStore::setObjects(const QString &file, Type type, const Objects &objects, const QStringList &renewed)
{
    // A file that is already registered keeps its place, so reloading does not change the order.
    for (const Type key : {type, ZCalibrationData::AnyType}) {
        if (QStringList &registered = calibrationTypeFiles[key]; !registered.contains(file))
            registered.append(file);
    }

    QList<Entry> &entries = calibrationFiles[file];
    // Remembers the rank of each label before the entries are cleared. Where a label occurs twice,
    // the serial of its last entry is kept.
    QHash<QString, quint64> serials;
    for (const Entry &entry : qAsConst(entries))
        serials.insert(entry.object.label(), entry.serial);
    for (const QString &label : renewed)
        serials.remove(label);

    entries.clear();
    // One new serial serves the whole call. If A had serial 3 and the last serial was 7, A keeps 3
    // and a new B gets 8; with A among the renewed labels, both get 8.
    ++m_lastSerial;
    for (const ZCalibrationData &object : objects)
        entries.append({object, file, isShippedFile(file, object.type()), serials.value(object.label(), m_lastSerial)});
    rebuildIndex();
}

template <typename Predicate>
bool ZCalibrationStore::removeIf(Predicate matches)
{
    bool removed = false;
    for (QList<Entry> &entries : calibrationFiles) {
        // remove_if() moves the entries that stay to the front, so its result differs from the end
        // only if something matched. The map keeps the file even when its list becomes empty.
        const auto newEnd = std::remove_if(entries.begin(), entries.end(), matches);
        removed = removed || newEnd != entries.end();
        entries.erase(newEnd, entries.end());
    }
    rebuildIndex();
    return removed;
}

void ZCalibrationStore::removeShipped(const QString &label, Type type)
{
    removeIf([&](const Entry &entry) {
        return entry.shipped && entry.object.label() == label && entry.object.type() == type;
    });
}

bool ZCalibrationStore::removeAll(Type type)
{
    return removeIf(
        [type](const Entry &entry) { return type == ZCalibrationData::AnyType || entry.object.type() == type; });
}

void ZCalibrationStore::removeFile(const QString &file)
{
    for (QStringList &registered : calibrationTypeFiles)
        registered.removeOne(file);
    // The registration goes in any case, but the index changes only if the file held objects. An
    // unknown file yields an empty list here.
    if (!calibrationFiles.take(file).isEmpty())
        rebuildIndex();
}

void ZCalibrationStore::rebuildIndex()
{
    calibrationByLabel.clear();
    for (const QList<Entry> &entries : qAsConst(calibrationFiles)) {
        for (const Entry &entry : entries) {
            QMap<Type, Entry> &byType = calibrationByLabel[entry.object.label()];
            const auto rival = byType.constFind(entry.object.type());
            // Equal serials occur only within one file, since each setObjects() call draws a new
            // one. There the later entry replaces the earlier, because hides() accepts a tie.
            if (rival == byType.constEnd() || hides(entry, *rival))
                byType.insert(entry.object.type(), entry);
        }
    }
}
