/*
 * Owns the markers of a view and keeps their numbers, their order and their grouping by trace in
 * step. The same pointers stand in two places: d->traces groups them by trace, and d->all, rebuilt
 * from it, holds the display order and is what gets deleted. Whatever changes a marker's type or
 * trace must end in rebuildMarkerIndices(); until then the numbers and d->all are out of date.
 */
#include "data/markers/zspectrummarkerlist.h"
#include "data/zdatalogging_p.h"

#include "data/markers/zspectrummarkerlist_p.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace {

/// Sorts behind every numbered marker of the same type.
constexpr int NewestIndex = std::numeric_limits<int>::max();

/// The type that stands for a marker's family, which decides its place in the display order.
ZSpectrumMarker::Type family(const ZSpectrumMarker *marker)
{
    // Puts the obsolete types next to Max and Min in the display order. They are still numbered
    // apart, by their own type.
    switch (marker->type()) {
    case ZSpectrumMarker::pMax:
    case ZSpectrumMarker::fMax:
        return ZSpectrumMarker::Max;
    case ZSpectrumMarker::pMin:
    case ZSpectrumMarker::fMin:
        return ZSpectrumMarker::Min;
    default:
        return marker->type();
    }
}

bool checkType(ZSpectrumMarker::Type type)
{
    if (!ZSpectrumMarker::isValidType(type))
        qCDebug(lcData, "invalid marker type: %d", type);
    return ZSpectrumMarker::isValidType(type);
}

// Grows in whole steps and never shrinks, so adding single markers seldom resizes the buffer.
void growToHold(ZSpectrumMarkerListPrivate::Buffer &buffer, int count)
{
    while (buffer.size() < size_t(count))
        buffer.resize(buffer.size() + ZSpectrumMarkerListPrivate::BufferStep);
}

} // namespace

// The marker's trace must be set before, as it decides the group.
void ZSpectrumMarkerListPrivate::insert(ZSpectrumMarker *marker)
{
    traces[marker->trace()].append(marker);
    rebuildMarkerIndices();
}

// Searches every group and does not ask the marker for its trace. d->all still holds the marker
// afterwards, so the indices must be rebuilt before it is deleted.
void ZSpectrumMarkerListPrivate::take(ZSpectrumMarker *marker)
{
    for (auto markers = traces.begin(); markers != traces.end(); ++markers) {
        if (markers->removeOne(marker)) {
            // Empty groups go, so that hasTrace() tells whether a trace has markers. Erasing
            // invalidates the iterator, hence the return right after.
            if (markers->isEmpty())
                traces.erase(markers);
            return;
        }
    }
}

void ZSpectrumMarkerListPrivate::rebuildMarkerIndices()
{
    // The counts run on from trace to trace: with two Max markers on one trace and one on the
    // next, the indices are 0, 1 and 2.
    QMap<ZSpectrumMarker::Type, int> counts;
    all.clear();
    for (Markers &markers : traces) {
        // Sorting by the old index keeps the existing order while gaps close.
        std::stable_sort(markers.begin(), markers.end(), [](const ZSpectrumMarker *a, const ZSpectrumMarker *b) {
            return std::tuple(a->type(), a->index()) < std::tuple(b->type(), b->index());
        });
        for (ZSpectrumMarker *marker : std::as_const(markers))
            marker->setIndex(counts[marker->type()]++);
        all += markers;
    }
    // Must be stable, so that within a family the order by trace, type and index survives.
    std::stable_sort(all.begin(), all.end(),
                     [](const ZSpectrumMarker *a, const ZSpectrumMarker *b) { return family(a) < family(b); });

    growToHold(peaks, counts.value(ZSpectrumMarker::Max));
    growToHold(dips, counts.value(ZSpectrumMarker::Min));
}

ZSpectrumMarkerList::ZSpectrumMarkerList()
    : d(std::make_unique<ZSpectrumMarkerListPrivate>())
{
}

ZSpectrumMarkerList::~ZSpectrumMarkerList()
{
    qDeleteAll(d->all);
}

ZSpectrumMarker *ZSpectrumMarkerList::addMarker(ZSpectrumMarker::Type type, int trace, const ZFrequency &frequency)
{
    if (!ZTrace::isValid(trace)) {
        qCDebug(lcData, "invalid trace: %d", trace);
        return nullptr;
    }
    // Needed besides checkType(), which accepts the obsolete types as valid.
    if (ZSpectrumMarker::isObsoleteType(type)) {
        qCDebug(lcData, "obsolete marker type: %d", type);
        return nullptr;
    }
    if (!checkType(type))
        return nullptr;

    auto *marker = new ZSpectrumMarker(type);
    if (!frequency.isNull() && marker->scope() != ZSpectrumMarker::FrequencyScope)
        qCDebug(lcData, "setting frequency on non-frequency markers is undefined");
    marker->setTrace(trace);
    marker->setTargetFrequency(frequency);
    // The initial index of -1 would sort the new marker first and turn the present "Max 1" of its
    // trace into "Max 2".
    marker->setIndex(NewestIndex);
    d->insert(marker);
    return marker;
}

int ZSpectrumMarkerList::removeMarker(ZSpectrumMarker *marker)
{
    if (!containsMarker(marker))
        return -1;

    // Differences are read through these pointers, which would otherwise lead to a deleted marker.
    for (ZSpectrumMarker *other : std::as_const(d->all)) {
        if (other->referenceMarker() == marker)
            other->setReferenceMarker(nullptr);
    }
    d->take(marker);
    d->rebuildMarkerIndices();
    delete marker;
    return 0;
}

void ZSpectrumMarkerList::changeMarkerType(ZSpectrumMarker *marker, ZSpectrumMarker::Type type)
{
    if (!containsMarker(marker) || !checkType(type))
        return;

    marker->setType(type);
    // The old number belongs to another type; this puts the marker behind those of its new type on
    // the same trace.
    marker->setIndex(NewestIndex);
    d->rebuildMarkerIndices();
}

void ZSpectrumMarkerList::changeMarkerTrace(ZSpectrumMarker *marker, int trace)
{
    if (!containsMarker(marker))
        return;

    // Taken out before the trace changes, then filed under the new one. It keeps its old index,
    // which decides its place among markers of its type there.
    d->take(marker);
    marker->setTrace(trace);
    d->insert(marker);
}

void ZSpectrumMarkerList::clear()
{
    // Empties d->all before the markers are deleted. References need no reset, as all markers go
    // together.
    qDeleteAll(std::exchange(d->all, {}));
    d->traces.clear();
    d->peaks.resize(ZSpectrumMarkerListPrivate::BufferStep);
    d->dips.resize(ZSpectrumMarkerListPrivate::BufferStep);
    d->setupName.clear();
}

bool ZSpectrumMarkerList::isEmpty() const
{
    return d->all.isEmpty();
}

int ZSpectrumMarkerList::listcount() const
{
    return d->all.size();
}

ZSpectrumMarker *ZSpectrumMarkerList::at(int position) const
{
    // Null for a position outside the list.
    return d->all.value(position);
}

QList<ZSpectrumMarker *> ZSpectrumMarkerList::all() const
{
    return d->all;
}

int ZSpectrumMarkerList::indexOf(const ZSpectrumMarker *marker) const
{
    // Compares addresses without following them, so null or a marker of another list simply gives
    // -1.
    const auto found = std::find(d->all.cbegin(), d->all.cend(), marker);
    return found == d->all.cend() ? -1 : int(found - d->all.cbegin());
}

bool ZSpectrumMarkerList::containsMarker(const ZSpectrumMarker *marker) const
{
    return indexOf(marker) >= 0;
}

bool ZSpectrumMarkerList::hasTrace(int trace) const
{
    return d->traces.contains(trace);
}

const QList<ZSpectrumMarker *> *ZSpectrumMarkerList::trace(int trace) const
{
    // Looking up with constFind() adds no empty group. The returned pointer leads into the list's
    // own data, so it should not be kept across a change of the markers.
    const auto markers = d->traces.constFind(trace);
    return markers == d->traces.cend() ? nullptr : &*markers;
}
