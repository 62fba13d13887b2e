/*
 * Writes the markers of a list as an array of entries into a group of the settings, and reads them
 * back. Storing relies on an entry's number being the marker's position in the list, so that a
 * reference can be saved as a position. Loading goes over the entries twice: the first pass
 * creates the markers through addMarker() and collects notes on what was read other than written,
 * the second joins the references. The reading helpers work relative to the array entry that the
 * settings object stands at, so loadSetup() has to select it before calling them.
 */
#include "data/markers/zspectrummarkerlist_p.h"

#include "core/util/znameslip.h"

#include <QCoreApplication>
#include <QSettings>

#include <utility>

namespace {

constexpr char MarkerArray[] = "Marker";
constexpr char EnabledKey[] = "Enabled";
constexpr char TypeKey[] = "Type";
constexpr char TraceKey[] = "Trace";
constexpr char TargetFrequencyKey[] = "TargetFrequency";
constexpr char DisplayOptionsKey[] = "DisplayOptions";
constexpr char ReferenceKey[] = "ReferenceMarkerIndex";

// The same value that indexOf() returns for a marker outside the list, since storeSetup() writes
// that result unchanged.
constexpr int NoReference = -1;
constexpr int DefaultDisplayOptions = ZSpectrumMarker::ShowSymbol | ZSpectrumMarker::ShowTextSymbol;

// Free functions have no tr() of their own, so the class name is passed as the context; another
// name here would miss the translations filed under it.
QString translate(const char *text)
{
    return QCoreApplication::translate("ZSpectrumMarkerList", text);
}

/// The key of an entry as a file shows it: the array counts its entries from 1.
QString entryKey(int entry, const QString &key = QString())
{
    QString text = QStringLiteral("%1\\%2").arg(QLatin1String(MarkerArray)).arg(entry + 1);
    if (!key.isEmpty())
        text += QLatin1Char('\\') + key;
    return text;
}

/// \a value as the file writes it. QSettings reads a value with a comma, as "942,5", as a list of the items between.
QString writtenText(const QVariant &value)
{
    // Joining the items again lets a note show "942,5"; toString() gives an empty text for a list
    // of two.
    return value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

/// What of the stored \a entry is read other than written: numbers that are none, an "Enabled" that is neither true
/// nor false, and keys whose names are slips of those read.
void noteSlips(const QSettings &entry, int position, QStringList &slips)
{
    const QStringList keys = entry.childKeys();
    for (const char *key : {TypeKey, TraceKey, TargetFrequencyKey, DisplayOptionsKey, ReferenceKey}) {
        // An absent key is no slip, because addStoredMarker() has a default for it.
        if (!keys.contains(QLatin1String(key)))
            continue;
        const QVariant value = entry.value(key);
        bool whole = false;
        // This compares addresses, not texts. It works because the loop takes its pointers from
        // the very arrays it is compared with. Frequencies are tested as 64-bit numbers, in the
        // way addStoredMarker() reads them, since an int would already fail above about 2.1 GHz.
        if (key == TargetFrequencyKey)
            value.toLongLong(&whole);
        else
            value.toInt(&whole);
        if (whole)
            continue;
        const QString written = entryKey(position, QLatin1String(key));
        if (key == TargetFrequencyKey) {
            slips << translate("%1 \"%2\" is no whole number of hertz and is read as 0 Hz")
                         .arg(written, writtenText(value));
        } else if (key == ReferenceKey && position != 0) {
            // A reference read as 0 leads to the first entry. The first entry would then refer to
            // itself, which loadSetup() passes over, so it gets the plain text of the last branch.
            slips << translate("%1 \"%2\" is no whole number and is read as 0: the marker shows its difference to %3")
                         .arg(written, writtenText(value), entryKey(0));
        } else {
            slips << translate("%1 \"%2\" is no whole number and is read as 0").arg(written, writtenText(value));
        }
    }
    if (keys.contains(QLatin1String(EnabledKey))) {
        const QVariant value = entry.value(EnabledKey);
        const QString text = value.toString().trimmed().toLower();
        // QVariant reads a text as true unless it is empty, "0" or "false". "no" would therefore
        // switch the marker on, which is why the note names the outcome as well.
        if (value.type() != QVariant::Bool && !QStringList({"true", "false", "1", "0"}).contains(text)) {
            slips << translate("%1 \"%2\" is neither true nor false and is read as %3")
                         .arg(entryKey(position, QLatin1String(EnabledKey)), writtenText(value),
                              value.toBool() ? QLatin1String("true") : QLatin1String("false"));
        }
    }
    const QStringList known = {EnabledKey, TypeKey, TraceKey, TargetFrequencyKey, DisplayOptionsKey, ReferenceKey};
    for (const QString &key : keys) {
        // A key for which nearest() offers nothing passes without a note.
        if (const QStringList nearest = ZNameSlip::nearest(key, known); !nearest.isEmpty()) {
            slips << translate("%1 is no key that is read and is left out; the nearest is %2")
                         .arg(entryKey(position, key), nearest.join(QLatin1String(" or ")));
        }
    }
}

/// Why addMarker() refuses the stored \a entry.
QString refusal(const QSettings &entry, int position)
{
    // The defaults have to match those in addStoredMarker(), or the note would name other values
    // than those refused. The trace is tested first, so an entry with a wrong trace and a wrong
    // type is reported for its trace.
    const int type = entry.value(TypeKey, int(ZSpectrumMarker::Max)).toInt();
    const int trace = entry.value(TraceKey, int(ZTrace::Current)).toInt();
    if (!ZTrace::isValid(trace)) {
        return translate("%1 is left out: its trace %2 is none of 0 to %3")
            .arg(entryKey(position))
            .arg(trace)
            .arg(ZTrace::Count - 1);
    }
    if (ZSpectrumMarker::isObsoleteType(type))
        return translate("%1 is left out: no marker is of its type %2 any more").arg(entryKey(position)).arg(type);
    // What remains is an unknown type. This holds because the function is called just for entries
    // that addMarker() has refused.
    return translate("%1 is left out: its type %2 is none of a marker").arg(entryKey(position)).arg(type);
}

// Missing keys give an enabled Max marker on the trace ZTrace::Current, at 0 Hz and with its
// symbols shown. The reference is not set here, as it may name an entry that has no marker yet.
// Returns null for a refused entry.
ZSpectrumMarker *addStoredMarker(ZSpectrumMarkerList &list, const QSettings &entry)
{
    const auto type = ZSpectrumMarker::Type(entry.value(TypeKey, int(ZSpectrumMarker::Max)).toInt());
    const ZFrequency target(entry.value(TargetFrequencyKey, 0).toLongLong(), ZFrequency::Hz);
    ZSpectrumMarker *marker = list.addMarker(type, entry.value(TraceKey, int(ZTrace::Current)).toInt(), target);
    if (marker) {
        marker->setDisplayOptions(QFlag(entry.value(DisplayOptionsKey, DefaultDisplayOptions).toInt()));
        marker->setEnabled(entry.value(EnabledKey, true).toBool());
    }
    return marker;
}

} // namespace

void ZSpectrumMarkerList::storeSetup(QSettings *settings, const QString &name)
{
    settings->beginGroup(name);
    // Without a group of its own, emptying the group would take all other setups with it.
    settings->remove(settings->group().isEmpty() ? QString(MarkerArray) : QString());
    // With the size given up front, an empty list is stored too, with a size of 0.
    settings->beginWriteArray(MarkerArray, listcount());
    for (int position = 0; position < listcount(); ++position) {
        const ZSpectrumMarker *marker = at(position);
        settings->setArrayIndex(position);
        settings->setValue(EnabledKey, marker->isEnabled());
        settings->setValue(TypeKey, int(marker->type()));
        settings->setValue(TraceKey, marker->trace());
        settings->setValue(TargetFrequencyKey, marker->targetFrequency().intValue(ZFrequency::Hz));
        settings->setValue(DisplayOptionsKey, int(marker->displayOptions()));
        // Positions count from 0 but the keys in the store from 1: a marker that refers to the
        // second one stores 1, which means the entry Marker\2. Without a reference in this list,
        // -1 is stored.
        settings->setValue(ReferenceKey, indexOf(marker->referenceMarker()));
    }
    settings->endArray();
    settings->endGroup();
    d->setupName = name;
}

// Markers are looked up by entry and not by their position in the list, because the list may hold
// others already and sorts the new ones in among them.
bool ZSpectrumMarkerList::loadSetup(QSettings *settings, const QString &name, QStringList *slips)
{
    QStringList found;
    QList<ZSpectrumMarker *> loaded; // By entry; null for a refused one.
    QList<int> references;

    settings->beginGroup(name);
    // Without its size an array reads as empty, however many entries the file holds.
    settings->beginGroup(MarkerArray);
    // The entries show up as child groups named by their numbers. An array with neither size nor
    // entries is simply empty and earns no note.
    const bool namesNoSize = !settings->contains(QStringLiteral("size")) && !settings->childGroups().isEmpty();
    settings->endGroup();
    if (namesNoSize) {
        found << translate("%1 holds entries but no %1\\size, as in a file cut short, and none of them is read")
                     .arg(QLatin1String(MarkerArray));
    }
    const int count = settings->beginReadArray(MarkerArray);
    // Tested before the first marker is added, so that the list stays untouched. Array and group
    // are both closed first, which returns the settings object to the group it came with; the
    // notes are dropped.
    if (count > MaxSetupEntries) {
        settings->endArray();
        settings->endGroup();
        return false;
    }
    // The program writes every key; an entry of none lies beyond the end of a file cut short, or of one whose size was
    // raised by hand.
    QList<int> keyless;
    for (int entry = 0; entry < count; ++entry) {
        settings->setArrayIndex(entry);
        if (settings->childKeys().isEmpty())
            keyless << entry;
        noteSlips(*settings, entry, found);
        loaded.append(addStoredMarker(*this, *settings));
        if (!loaded.constLast())
            found << refusal(*settings, entry);
        // Refused entries add a reference as well, so that both lists keep one item per entry.
        references.append(settings->value(ReferenceKey, NoReference).toInt());
    }
    settings->endArray();
    settings->endGroup();
    if (keyless.size() == 1) {
        found << translate("%1 holds no key, as in a file cut short, and is read as a Max marker of the Clear Write "
                           "trace")
                     .arg(entryKey(keyless.first()));
    } else if (!keyless.isEmpty()) {
        found << translate("%1 entries, the first %2, hold no key, as in a file cut short, and are read as Max markers "
                           "of the Clear Write trace")
                     .arg(keyless.size())
                     .arg(entryKey(keyless.first()));
    }

    for (int entry = 0; entry < count; ++entry) {
        const int reference = references.at(entry);
        // Refused entries have no marker to set, and a reference to the entry itself is dropped.
        if (!loaded.at(entry) || reference == entry)
            continue;
        // value() gives null for -1, for a number past the last entry and for a refused entry, so
        // none of these needs a test before the call.
        loaded.at(entry)->setReferenceMarker(loaded.value(reference));
        // It would show its own value where the difference to another was meant.
        if (reference < NoReference) {
            // The raw number is shown, since entryKey() would turn -5 into Marker\-4. A reference
            // of 7 in a setup of three entries goes to the other branch and is shown as Marker\8.
            found << translate("%1 %2 names no entry, and the marker shows its own value")
                         .arg(entryKey(entry, QLatin1String(ReferenceKey)))
                         .arg(reference);
        } else if (reference != NoReference && !loaded.value(reference)) {
            found << translate("%1 refers to %2, which makes no marker, and shows its own value")
                         .arg(entryKey(entry, QLatin1String(ReferenceKey)), entryKey(reference));
        }
    }
    // The caller's list is replaced, not extended, and it is left as it was when the setup is
    // refused.
    if (slips)
        *slips = found;
    if (name != QLatin1String(UnnamedSetup))
        d->setupName = name;
    return true;
}

QString ZSpectrumMarkerList::setupName() const
{
    return d->setupName;
}
