#include "data/markers/zspectrummarkerlist_p.h"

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

constexpr int NoReference = -1;
constexpr int DefaultDisplayOptions = ZSpectrumMarker::ShowSymbol | ZSpectrumMarker::ShowTextSymbol;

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
    settings->beginWriteArray(MarkerArray, listcount());
    for (int position = 0; position < listcount(); ++position) {
        const ZSpectrumMarker *marker = at(position);
        settings->setArrayIndex(position);
        settings->setValue(EnabledKey, marker->isEnabled());
        settings->setValue(TypeKey, int(marker->type()));
        settings->setValue(TraceKey, marker->trace());
        settings->setValue(TargetFrequencyKey, marker->targetFrequency().intValue(ZFrequency::Hz));
        settings->setValue(DisplayOptionsKey, int(marker->displayOptions()));
        settings->setValue(ReferenceKey, indexOf(marker->referenceMarker()));
    }
    settings->endArray();
    settings->endGroup();
    d->setupName = name;
}

bool ZSpectrumMarkerList::loadSetup(QSettings *settings, const QString &name)
{
    QList<ZSpectrumMarker *> loaded; // By entry; null for a refused one.
    QList<int> references;

    settings->beginGroup(name);
    const int count = settings->beginReadArray(MarkerArray);
    if (count > MaxSetupEntries) {
        settings->endArray();
        settings->endGroup();
        return false;
    }
    for (int entry = 0; entry < count; ++entry) {
        settings->setArrayIndex(entry);
        loaded.append(addStoredMarker(*this, *settings));
        references.append(settings->value(ReferenceKey, NoReference).toInt());
    }
    settings->endArray();
    settings->endGroup();

    for (int entry = 0; entry < count; ++entry) {
        if (loaded.at(entry) && references.at(entry) != entry)
            loaded.at(entry)->setReferenceMarker(loaded.value(references.at(entry)));
    }
    if (name != QLatin1String(UnnamedSetup))
        d->setupName = name;
    return true;
}

QString ZSpectrumMarkerList::setupName() const
{
    return d->setupName;
}
