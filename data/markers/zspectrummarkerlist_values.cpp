/*
 * Gives markers their values from a sweep and answers questions about the sweeps last seen.
 * updateMarkerValues() first keeps the sweep and its range, then fills the shared peak and dip
 * buffers, and lets a TraceUpdate hand these out marker by marker. The frequency searches work
 * later on what was kept, while getMarkerSum() uses the values that the markers hold. Sweeps are
 * kept per trace, but start and stop exist once and belong to the latest sweep of any trace.
 */
#include "core/types/zsweep.h"
#include "data/markers/zspectrummarkerlist_p.h"
#include "data/zdatalogging_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int PeakSearchDepth = 20;

// Linear between two points: with -50 at 100 MHz and -40 at 102 MHz, a target of 100.5 MHz has a
// share of 0.25 and reads -47.5. The two frequencies must differ, which valueAt() ensures, and the
// unit is taken from the lower point.
ZMeasurementValue interpolate(const ZMeasurementValue &below, const ZMeasurementValue &above, const ZFrequency &target)
{
    const double share = (target - below.frequency) / (above.frequency - below.frequency);
    const auto between = [share](double from, double to) { return from + share * (to - from); };
    return {between(below.value, above.value), below.unit, target, quint32(between(below.timestamp, above.timestamp)),
            between(below.antennaGain, above.antennaGain)};
}

/// A trace that is being measured need not be sorted, so it is walked and not bisected.
ZMeasurementValue valueAt(const ZSweep::Points &values, const ZFrequency &target)
{
    for (int i = 1; i < values.size(); ++i) {
        const ZMeasurementValue &previous = values.at(i - 1);
        const ZMeasurementValue &current = values.at(i);
        if (target == previous.frequency)
            return previous;
        if (target == current.frequency)
            return current;
        // Only a rising pair can match. Where an unsorted trace jumps back in frequency, nothing
        // is interpolated across the jump.
        if (previous.frequency < target && target < current.frequency)
            return interpolate(previous, current, target);
    }
    return {};
}

/// Whether both give the same marker texts in every unit.
bool readsTheSame(const ZMeasurementValue &a, const ZMeasurementValue &b)
{
    // The timestamp is left out, so a peak that has merely been measured again does not count as a
    // change.
    return a.value == b.value && a.frequency == b.frequency && a.unit == b.unit && a.antennaGain == b.antennaGain;
}

/// Gives the markers of one trace their values from one sweep, and counts the values that it writes.
class TraceUpdate
{
public:
    // Keeps references only, so the list and the sweep must outlive the object. The ranks and the
    // count start at 0, so each sweep needs a new one.
    TraceUpdate(const ZSpectrumMarkerListPrivate &list, const ZSweep::Points &values)
        : m_list(list)
        , m_values(values)
    {
    }

    /// The markers have to come in the order of their trace.
    void update(ZSpectrumMarker &marker)
    {
        const bool targetIsOutside =
            marker.scope() == ZSpectrumMarker::FrequencyScope && isOutside(marker.targetFrequency());
        // Clears a value left from another range, before a new one is looked for. The count is of
        // writes, not of markers: one that loses an old peak here and is then given a new one
        // counts twice. A value that is already unset is not cleared again.
        if (!marker.value().isUnset() && (targetIsOutside || isOutside(marker.value().frequency)))
            write(marker, {});
        if (targetIsOutside)
            return;

        // Each Max marker takes the next peak and each Min marker the next dip, so the first Max
        // marker of the trace gets peaks[0] and the second peaks[1]. Disabled markers take their
        // rank too, so switching one off does not move the others.
        switch (marker.type()) {
        case ZSpectrumMarker::Max:
            follow(marker, m_list.peaks, m_peaksTaken++);
            break;
        case ZSpectrumMarker::Min:
            follow(marker, m_list.dips, m_dipsTaken++);
            break;
        case ZSpectrumMarker::Std:
        case ZSpectrumMarker::Cal:
            // Written on every sweep, without a comparison with the old value.
            write(marker, valueAt(m_values, marker.targetFrequency()));
            break;
        default:
            qCDebug(lcData, "unsupported marker type %d", marker.type());
        }
    }

    int changes() const { return m_changes; }

private:
    bool isOutside(const ZFrequency &frequency) const { return frequency < m_list.start || frequency > m_list.stop; }

    void follow(ZSpectrumMarker &marker, const ZSpectrumMarkerListPrivate::Buffer &extremes, size_t rank)
    {
        // A marker whose rank lies beyond the buffer is treated like one for which no peak was
        // found.
        const ZMeasurementValue extreme = rank < extremes.size() ? extremes[rank] : ZMeasurementValue();
        if (extreme.isUnset() || !readsTheSame(extreme, marker.value()))
            write(marker, extreme);
    }

    /// A level that is infinite is no more a reading than NaN is.
    void write(ZSpectrumMarker &marker, ZMeasurementValue value)
    {
        if (std::isinf(value.value))
            value.value = std::numeric_limits<double>::quiet_NaN();
        marker.setValue(value);
        ++m_changes;
    }

    const ZSpectrumMarkerListPrivate &m_list;
    const ZSweep::Points &m_values;
    size_t m_peaksTaken = 0;
    size_t m_dipsTaken = 0;
    int m_changes = 0;
};

bool addsPlainly(const emu_entry &unit)
{
    return unit.isLinear() && emu_is_power(unit.id);
}

} // namespace

int ZSpectrumMarkerList::updateMarkerValues(const ZSweep::Points &values, int trace, const ZFrequency &start,
                                            const ZFrequency &stop, int unit, const ZFrequency &spacing)
{
    if (!ZTrace::isValid(trace))
        return -1;

    // Start and stop have to be set before the markers are updated, as TraceUpdate reads the range
    // from the list.
    d->lastValues[size_t(trace)] = values;
    d->start = start;
    d->stop = stop;

    // The parameter hides the method of the same name, hence the this.
    const QList<ZSpectrumMarker *> *markers = this->trace(trace);
    if (!markers)
        return -1;

    // The search leaves the entries alone for which it finds nothing.
    std::fill(d->peaks.begin(), d->peaks.end(), ZMeasurementValue());
    std::fill(d->dips.begin(), d->dips.end(), ZMeasurementValue());
    const auto followsExtreme = [](const ZSpectrumMarker *m) { return m->scope() == ZSpectrumMarker::TraceScope; };
    // Without a Max or Min marker the search is saved, and the buffers stay unset.
    if (std::any_of(markers->begin(), markers->end(), followsExtreme)) {
        ZSweep::extractPeaks(values, 1, values.size() - 1, d->peaks.data(), int(d->peaks.size()), d->dips.data(),
                             int(d->dips.size()), unit, spacing);
    }

    TraceUpdate traceUpdate(*d, values);
    for (ZSpectrumMarker *marker : *markers)
        traceUpdate.update(*marker);
    return traceUpdate.changes();
}

ZFrequency ZSpectrumMarkerList::findPeakFrequency(int trace, const ZFrequency &frequency, Qt::LayoutDirection direction,
                                                  bool maximum) const
{
    // The valid trace protects the array access, and the test for an empty sweep the calls of
    // first() and last() below.
    if (!ZTrace::isValid(trace) || d->lastValues[size_t(trace)].isEmpty())
        return {};

    const ZSweep::Points &values = d->lastValues[size_t(trace)];
    const ZFrequency from = direction == Qt::LeftToRight ? frequency : ZFrequency();
    // The extra 1 Hz puts the end of the range past the last point. For Qt::LayoutDirectionAuto
    // neither end depends on the given frequency.
    const ZFrequency to =
        direction == Qt::RightToLeft ? frequency : values.last().frequency + ZFrequency(1, ZFrequency::Hz);

    std::array<ZMeasurementValue, PeakSearchDepth> found;
    // Both outputs may share one array because one of the two sizes is 0.
    const int count = ZSweep::extractPeaks(values, from, to, found.data(), maximum ? PeakSearchDepth : 0, found.data(),
                                           maximum ? 0 : PeakSearchDepth, values.first().unit, ZFrequency());

    // The range already keeps the search to the wanted side.
    const auto end = found.begin() + count;
    // Passes over the point the caller is already at: asked from the highest peak in any
    // direction, the search gives the next one.
    const auto hit =
        std::find_if(found.begin(), end, [&](const ZMeasurementValue &point) { return point.frequency != frequency; });
    return hit == end ? ZFrequency() : hit->frequency;
}

ZFrequency ZSpectrumMarkerList::findCenterFrequency() const
{
    // A sweep from 88 to 108 MHz gives 98 MHz.
    return d->start + (d->stop - d->start) / 2.0;
}

ZMeasurementValue ZSpectrumMarkerList::getMarkerSum(int trace, const emu_entry *unit) const
{
    ZMeasurementValue sum;
    if (!unit)
        return sum.convertTo(unit); // Stays unset, and logs the warning about the missing unit.

    const QList<ZSpectrumMarker *> markers = d->traces.value(trace);
    double total = 0.0;
    for (const ZSpectrumMarker *marker : markers) {
        if (marker->type() != ZSpectrumMarker::Max || !marker->isEnabled() || marker->value().isUnset())
            continue;
        const ZMeasurementValue level = marker->value().convertTo(unit);
        if (!std::isfinite(level.value))
            continue;
        // The first level other than 0 lends the sum its unit, frequency and remaining fields; its
        // value is replaced at the end.
        if (sum.isUnset() && level.value != 0.0)
            sum = level;
        // Levels of 3 and 4 give 7 for a power, and otherwise 9 + 16 = 25, whose root is 5. The
        // choice here and the one after the loop must agree.
        total += addsPlainly(*unit) ? level.value : level.value * level.value;
    }
    sum.value = addsPlainly(*unit) ? total : std::sqrt(total);
    return sum;
}
