/*
 * Reads calibration tables from files, keeps them in the registry's store and writes edits back.
 * What a reading leaves out is told through error() and kept among the standing problems, so that
 * reading a changed file again does not repeat it. An edit works on a copy of the file's tables,
 * saves that copy and changes the store only after the save has succeeded. Since a table is looked
 * up by its label, tables that share one are looked for once a file's tables are in the store.
 * Changes of the store are announced by calibrationDataChanged().
 */
#include "data/registry/zdatamanager_p.h"
#include "data/zdatalogging_p.h"

#include "core/util/zfileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>
#include <utility>

namespace {

using Objects = ZCalibrationStore::Objects;

// The labels stand at the same positions as their objects, which positionOf() relies on.
QStringList labelsOf(const Objects &objects)
{
    QStringList labels;
    for (const ZCalibrationData &object : objects)
        labels.append(object.label());
    return labels;
}

/// Of two objects with one label in a file, the later one is in effect.
int positionOf(const Objects &objects, const QString &label)
{
    // The result is -1 when no object has the label. For the labels A, B, A it is 2 for A.
    return labelsOf(objects).lastIndexOf(label);
}

// Takes out one object at most, the one in effect. From A, B, A it leaves A, B, so an earlier
// table of the same label then comes into effect within the file.
void removeLabel(Objects &objects, const QString &label)
{
    if (const int position = positionOf(objects, label); position >= 0)
        objects.removeAt(position);
}

// A replaced object keeps its place in the list, and so its place among others of its label. A new
// one goes to the end, where it is the later one.
void replaceOrAppend(Objects &objects, const ZCalibrationData &object)
{
    if (const int position = positionOf(objects, object.label()); position >= 0)
        objects.replace(position, object);
    else
        objects.append(object);
}

QString writeErrorText(const QString &file)
{
    return ZDataManager::tr("Could not write calibration data to file '%1'").arg(file);
}

} // namespace

// Gives std::nullopt only when the file as a whole cannot be read. Points left out are told, but
// the tables are still returned without them. The store is not touched here: the caller decides
// whether the result is registered.
std::optional<Objects> ZDataManagerPrivate::readCalibrations(const QString &fileName, CalibrationType type)
{
    Objects objects;
    QStringList unread;
    QStringList unreadFrequencies;
    QStringList unreadNames;
    QStringList replaced;
    QStringList strayTexts;
    QStringList strayLevels;
    QStringList unordered;
    QString why;
    // Read again, as after an edit was saved into it, the file says only what it did not say before: it keeps what
    // could not be read, and a box for each edit would tell the same again.
    const QStringList toldBefore = standingProblems.value({int(Role::Calibration), fileName});
    // This has to come after the copy in toldBefore is taken, or there would be nothing left to
    // compare the new texts with.
    forget(Role::Calibration, fileName);
    if (!ZCalibrationData::readAll(fileName, objects, type, &unread, &unreadFrequencies, &unreadNames, &replaced, &why,
                                   &strayTexts, &strayLevels, &unordered)) {
        // A failure of the whole file is told at each reading, without a look at toldBefore.
        tell(Role::Calibration, fileName,
             ZDataManager::tr("Could not read calibration data from file '%1': %2").arg(fileName, why));
        return std::nullopt;
    }
    // Whole sentences are compared. If a file that left out two gains now leaves out three, the
    // number in the text differs and it is told again. A text that was told before is still kept,
    // because forget() has just dropped it.
    const auto tellOnce = [&](const QString &text) {
        if (toldBefore.contains(text))
            keep(Role::Calibration, fileName, text);
        else
            tell(Role::Calibration, fileName, text);
    };
    // Of one point left out, \a one tells it; of more, \a many tells how many and the first.
    const auto tellOf = [&](const QStringList &texts, const char *one, const char *many) {
        // The texts come as untranslated literals marked by QT_TRANSLATE_NOOP, so tr() can look
        // them up here. With one entry %2 is that entry; with more, %2 is their number and %3 the
        // first of them. All values go into a single arg() call, so a '%2' within a file name is
        // not filled in by mistake.
        if (texts.size() == 1)
            tellOnce(ZDataManager::tr(one).arg(fileName, texts.first()));
        else if (!texts.isEmpty())
            tellOnce(ZDataManager::tr(many).arg(fileName, QString::number(texts.size()), texts.first()));
    };
    // A gain taken for 0 dB would change every level measured through it, and nobody would see it.
    tellOf(unread,
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' leaves out a gain that is no number (%2): that "
                                             "point is missing from its table."),
           QT_TRANSLATE_NOOP("ZDataManager",
                             "The calibration file '%1' leaves out %2 gains that are no number, the first "
                             "%3: those points are missing from its tables."));
    // Left out, it would have the gain at its frequency drawn from the points beside it.
    tellOf(
        unreadFrequencies,
        QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' leaves out a point whose frequency is no number "
                                          "of hertz (%2): that point is missing from its table."),
        QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' leaves out %2 points whose frequency is no number "
                                          "of hertz, the first %3: those points are missing from its tables."));
    tellOf(unreadNames,
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' leaves out what a name with a slip holds (%2): "
                                             "it is missing from its tables."),
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' leaves out what %2 names with a slip hold, the "
                                             "first %3: they are missing from its tables."));
    // Its gain would be drawn from the points beside it, as for a point that was never written.
    tellOf(strayTexts,
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' holds a text between the levels of a table "
                                             "(%2), which nothing reads, as of a level that lost its '<': that point "
                                             "is missing from its table."),
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' holds %2 texts between the levels of its "
                                             "tables, which nothing reads, the first %3, as of levels that lost their "
                                             "'<': those points are missing from its tables."));
    // As where a table's end was written above the rows added last: their gains would be drawn from the points beside.
    tellOf(strayLevels,
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' holds a level outside its tables (%2), which "
                                             "nothing reads, as where a table's end was written above it: that point "
                                             "is missing from its table."),
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' holds %2 levels outside its tables, which "
                                             "nothing reads, the first %3, as where a table's end was written above "
                                             "them: those points are missing from their tables."));
    // The earlier gain, perhaps that of another frequency, is gone from the table.
    tellOf(replaced,
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' gives one frequency two gains (%2): its table "
                                             "holds the later, and the earlier is left out."),
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' gives %2 frequencies two gains, the first %3: "
                                             "its tables hold the later of each, and the earlier are left out."));
    // Read in the order of their frequencies, a gain moved by a digit changed reads as that of another frequency.
    tellOf(unordered,
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' holds a table whose frequencies neither rise "
                                             "nor fall (%2), as where a digit of one of them was changed: its gains "
                                             "are read in the order of their frequencies, and one may stand at "
                                             "another's."),
           QT_TRANSLATE_NOOP("ZDataManager", "The calibration file '%1' holds %2 tables whose frequencies neither rise "
                                             "nor fall, the first %3, as where a digit of one of them was changed: "
                                             "their gains are read in the order of their frequencies, and one may "
                                             "stand at another's."));
    return objects;
}

// Emits error() and returns false when the save fails. The store is left alone, so a caller can
// stop there and still have the tables as they were.
bool ZDataManagerPrivate::writeCalibrations(const QString &file, const Objects &objects,
                                            const QMap<QString, QString> &renamed)
{
    // Tables held in memory only have no file to write, which counts as success, so the callers go
    // on to update the store.
    if (file == ZCalibrationStore::memoryFile())
        return true;

    // The file may be the first in its folder. mkpath() makes the missing parents too, and does
    // nothing if the folder is there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!ZCalibrationData::saveOver(file, objects, renamed)) {
        qCDebug(lcData, "save failed: %s", qUtf8Printable(file));
        emit q->error(writeErrorText(file));
        return false;
    }
    // Watching starts after the save because QFileSystemWatcher cannot take a path that does not
    // exist yet.
    q->watchFile(file);
    return true;
}

bool ZDataManagerPrivate::deleteCalibrationFile(const QString &file)
{
    // A file that is already gone counts as deleted. Only one that is still there after the
    // attempt is a failure, and then the store keeps its tables.
    if (!QFile::remove(file) && QFile::exists(file)) {
        emit q->error(writeErrorText(file));
        return false;
    }
    forgetCalibrationFile(file);
    return true;
}

std::optional<Objects> ZDataManagerPrivate::presentCalibrations(const QString &file, CalibrationType type)
{
    // A file that is loaded is not parsed again. QFileInfo::size() is 0 for a missing file as well
    // as for an empty one, so storing into a new file does not end in an error about reading it.
    if (calibrations.contains(file) || file == ZCalibrationStore::memoryFile() || QFileInfo(file).size() == 0)
        return calibrations.objects(file);
    // The file has content but is not loaded. Its tables are read first, so that the list written
    // back holds them beside the new one.
    return readCalibrations(file, type);
}

// Both adding and updating end here. The steps run from reading through changing a copy and
// writing to the store and the signal, and a failure before the store returns false with the
// registered tables unchanged.
bool ZDataManagerPrivate::storeCalibration(const ZCalibrationData &object, const QString &file, const QString &oldLabel)
{
    if (object.label().isEmpty()) {
        qCWarning(lcData, "%s: an object without a label could not be read back", Q_FUNC_INFO);
        return false;
    }
    // The present tables are needed because the whole list is written, not the one object. If they
    // cannot be read, nothing is written over the file.
    std::optional<Objects> objects = presentCalibrations(file, object.type());
    if (!objects)
        return false;

    // An empty old label, as from addCalibrationData(), or one equal to the new label is no
    // renaming.
    const bool renamed = !oldLabel.isEmpty() && oldLabel != object.label();
    // The old entry has to go, or the table would stay in the file under both labels. With the
    // tables A, C and A renamed to B, the list becomes C, B; if B was there already, it is
    // replaced at its place.
    if (renamed)
        removeLabel(*objects, oldLabel);
    replaceOrAppend(*objects, object);
    if (!writeCalibrations(file, *objects,
                           renamed ? QMap<QString, QString>{{oldLabel, object.label()}} : QMap<QString, QString>{}))
        return false;

    // Only the label just stored is passed on, where addCalibrationFile() passes all labels of the
    // file.
    calibrations.setObjects(file, object.type(), *objects, {object.label()});
    if (renamed)
        calibrations.removeShipped(oldLabel, object.type());
    emit q->calibrationDataChanged(object.type());
    return true;
}

// Drops all that the registry holds for the file: its problems, its pairs of equal labels, its
// tables and its watch. It emits no signal, so callers announce the change themselves.
void ZDataManagerPrivate::forgetCalibrationFile(const QString &file)
{
    forget(Role::Calibration, file);
    forgetNamesakesOf(file);
    calibrations.removeFile(file);
    // Last, because a file stays watched while something registered still comes from it. Before
    // the tables are removed, this would change nothing.
    releaseFile(file);
}

void ZDataManagerPrivate::reloadCalibrationFile(const QString &file, bool exists)
{
    // Taken before anything is forgotten, as the signals at the end need the types that the file
    // had.
    const QList<CalibrationType> types = calibrations.types(file);
    if (!exists) {
        // Runs even if no table of the file is registered, so problems of an earlier failed
        // reading go as well.
        forgetCalibrationFile(file);
    } else if (!types.isEmpty()) {
        // If the reading fails, the tables loaded before stay in the store. The pairs are looked
        // for after setObjects(), as they are found in the store.
        if (const std::optional<Objects> objects = readCalibrations(file, types.last())) {
            calibrations.setObjects(file, types.last(), *objects);
            tellNamesakes(file);
        }
    }
    for (const CalibrationType type : types)
        emit q->calibrationDataChanged(type);
}

// Returns the labels of all files together. A file that cannot be read adds none, and a label held
// by two files appears twice.
QStringList ZDataManager::addCalibrationPath(const QString &path, ZCalibrationData::CalibrationType type)
{
    const QStringList patterns = {QStringLiteral("*.xml"), QStringLiteral("*.caldata"), QStringLiteral("*.offsets")};
    QStringList labels;
    for (const QString &fileName : ZFileUtil::filesInTree(path, patterns))
        labels += addCalibrationFile(fileName, type);
    return labels;
}

QStringList ZDataManager::addCalibrationFile(const QString &fileName, ZCalibrationData::CalibrationType type)
{
    const std::optional<Objects> objects = d->readCalibrations(fileName, type);
    // The empty list is also what a readable file without tables gives; error() tells the failure.
    // Tables loaded from the file earlier stay.
    if (!objects)
        return {};

    // The store goes by the key of a file and not by the name as given, and the steps below use
    // that key.
    const QString file = ZCalibrationStore::keyOf(fileName);
    QStringList labels = labelsOf(*objects);
    d->calibrations.setObjects(file, type, *objects, labels);
    watchFile(file);
    emit calibrationDataChanged(type);
    // Comes after the tables are in the store, since both the pairs and the table in effect are
    // looked up there.
    d->tellNamesakes(file);
    return labels;
}

namespace {

/// The kind of a table, in a sentence, by the number of its type.
QString kindOf(ZCalibrationData::CalibrationType type)
{
    // The order follows the numbers of the types: 0 gives "preamplifier" and 4 gives "probe". A
    // type put in between needs its entry at the same place.
    constexpr const char *Kinds[] = {
        QT_TRANSLATE_NOOP("ZDataManager", "preamplifier"), QT_TRANSLATE_NOOP("ZDataManager", "antenna"),
        QT_TRANSLATE_NOOP("ZDataManager", "cable"),        QT_TRANSLATE_NOOP("ZDataManager", "attenuator"),
        QT_TRANSLATE_NOOP("ZDataManager", "probe"),
    };
    // The test for a negative number has to come first, as the cast would turn it into a huge one.
    // A type of 5 is outside the five entries and gives "calibration".
    const bool known = type >= 0 && size_t(type) < std::size(Kinds);
    return known ? ZDataManager::tr(Kinds[type]) : ZDataManager::tr("calibration");
}

} // namespace

void ZDataManagerPrivate::forgetNamesakesOf(const QString &file)
{
    // A key is a list of type, label and both files, and contains() compares whole entries, so
    // "a.xml" does not match "data/a.xml". erase() returns the next position, which is why the
    // iterator advances only in the other branch. The pairs in toldNamesakes stay, so one that is
    // found again is not told again.
    for (auto kept = namesakeProblems.begin(); kept != namesakeProblems.end();) {
        if (kept.key().contains(file))
            kept = namesakeProblems.erase(kept);
        else
            ++kept;
    }
}

void ZDataManagerPrivate::tellNamesakes(const QString &file)
{
    // A table is found by its label, and of two the one read or stored last is in effect: a table copied and not
    // relabelled, then edited, would correct the levels or not by the order in which the files are read.
    // Each pair is told once: a file is read again at every change. It stays among the standing problems, which a
    // report says each time.
    forgetNamesakesOf(file);
    QStringList texts;
    for (const auto &[entry, namesake] : calibrations.namesakes(file)) {
        // A name of its own is needed for the object, since the texts below use its type and label
        // several times.
        const ZCalibrationData &object = entry.object;
        // The same pair, whichever of its files is read.
        const auto [one, other] = std::minmax(namesake.file, file);
        // The two files are sorted, so b.xml read beside a.xml gives the same key as a.xml read
        // beside b.xml. The type comes first, which clearCalibrationData() relies on.
        const QStringList key = {QString::number(object.type()), object.label(), one, other};
        const QString pair = key.join(QLatin1Char('\n'));
        const std::optional<ZCalibrationStore::Entry> inEffect = calibrations.inEffect(object.label(), object.type());
        const QString used = inEffect ? inEffect->file : file;
        const QString text =
            namesake.file == file
                ? ZDataManager::tr("The calibration file '%1' holds more than one %2 table labelled '%3': only the "
                                   "last of them corrects the levels, as a table is found by its label.")
                      .arg(file, kindOf(object.type()), object.label())
                : ZDataManager::tr("The calibration files '%1' and '%2' both hold the %3 table '%4': a table is "
                                   "found by its label, and only that of '%5' corrects the levels, the "
                                   "one read or stored last, which after a restart can be the other.")
                      .arg(namesake.file, file, kindOf(object.type()), object.label(), used);
        // Kept at every call, told or not, because the entries of this file were dropped at the
        // start.
        namesakeProblems.insert(key, text);
        // A missing entry of the hash starts as false, so the first time exchange() gives false
        // and the text goes out; after that it gives true.
        if (!std::exchange(toldNamesakes[pair], true))
            texts << text;
    }
    texts.removeDuplicates();
    // All new pairs go out in a single error(), one to a line, and not in a box for each.
    if (!texts.isEmpty())
        emit q->error(texts.join(QLatin1Char('\n')));
}

bool ZDataManager::addCalibrationData(const ZCalibrationData &object, const QString &fileName)
{
    // The empty old label means no renaming; a table of the same label in that file is replaced.
    return d->storeCalibration(object, ZCalibrationStore::keyOf(fileName), {});
}

bool ZDataManager::updateCalibrationData(const ZCalibrationData &object, const QString &oldLabel)
{
    // The table is looked up under the label it had before the edit, as the new one is not
    // registered yet. Without an old label the label is unchanged. If no such table is in effect,
    // the result is false and nothing is stored.
    const auto entry = d->calibrations.inEffect(oldLabel.isEmpty() ? object.label() : oldLabel, object.type());
    return entry && d->storeCalibration(object, ZCalibrationStore::writableFile(*entry), oldLabel);
}

// Removes the table in effect. Another of the same label, earlier in the file or in another file,
// is left where it is.
bool ZDataManager::removeCalibrationData(const QString &label, ZCalibrationData::CalibrationType type,
                                         bool removeFromFile)
{
    const auto entry = d->calibrations.inEffect(label, type);
    if (!entry)
        return false;

    // From here on the table's own type counts, as the one asked for may be AnyType.
    const ZCalibrationData::CalibrationType objectType = entry->object.type();
    // A copy is changed, so the store still has the table if the file cannot be written.
    Objects rest = d->calibrations.objects(entry->file);
    removeLabel(rest, label);

    // Both the caller's wish and a user's file are needed. Otherwise the table goes from the
    // registry alone, stays in its file and is there again when that is read.
    const bool onDisk = removeFromFile && ZCalibrationStore::isUserFile(entry->file, objectType);
    // A file whose last table is removed is deleted instead of being written without tables.
    if (onDisk && !(rest.isEmpty() ? d->deleteCalibrationFile(entry->file) : d->writeCalibrations(entry->file, rest)))
        return false;

    // deleteCalibrationFile() has already taken the file out of the store, and setting an empty
    // list would register it again.
    if (d->calibrations.contains(entry->file))
        d->calibrations.setObjects(entry->file, objectType, rest);
    d->calibrations.removeShipped(label, objectType);
    emit calibrationDataChanged(objectType);
    return true;
}

QString ZDataManager::calibrationFileFor(const QString &label, ZCalibrationData::CalibrationType type,
                                         bool *isUserFile) const
{
    const auto entry = d->calibrations.inEffect(label, type);
    // The pointer may be null. Otherwise it is set in every case, to false when no table is found.
    if (isUserFile)
        *isUserFile = entry && ZCalibrationStore::isUserFile(entry->file, entry->object.type());
    return entry ? entry->file : QString();
}

void ZDataManager::clearCalibrationData(ZCalibrationData::CalibrationType type)
{
    const bool removed = d->calibrations.removeAll(type);
    // The told pairs of all types are dropped, so those that still hold are told once more when
    // one of their files is read again.
    d->toldNamesakes.clear();
    for (auto kept = d->namesakeProblems.begin(); kept != d->namesakeProblems.end();) {
        // The first part of a key is the type's number as text, as tellNamesakes() writes it.
        if (type == ZCalibrationData::AnyType || kept.key().constFirst() == QString::number(type))
            kept = d->namesakeProblems.erase(kept);
        else
            ++kept;
    }
    for (const QString &file : d->calibrations.files(ZCalibrationData::AnyType)) {
        // All tables of the file count here, not only those of the cleared type: a file that still
        // holds another table stays registered and watched.
        if (d->calibrations.objects(file).isEmpty())
            d->forgetCalibrationFile(file);
    }
    // The signal carries the type as asked for, which can be AnyType.
    if (removed)
        emit calibrationDataChanged(type);
}

QStringList ZDataManager::getCalibrationNames(ZCalibrationData::CalibrationType type) const
{
    return d->calibrations.labels(type);
}

ZCalibrationData ZDataManager::getCalibrationForName(const QString &label, ZCalibrationData::CalibrationType type) const
{
    const auto entry = d->calibrations.inEffect(label, type);
    // An unknown label gives a default-constructed object and no error().
    return entry ? entry->object : ZCalibrationData();
}

QList<ZCalibrationData> ZDataManager::getCalibrationsForType(ZCalibrationData::CalibrationType type) const
{
    Objects objects;
    // Goes file by file, so tables that share a label are all in the list, while
    // getCalibrationForName() gives only the one in effect.
    for (const QString &file : d->calibrations.files(type))
        objects += d->calibrations.objects(file);
    return objects;
}
