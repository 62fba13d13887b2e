#include "graphics/scene/traces/zspectrumtrace.h"

#include "core/processing/zsweepprocessor.h"
#include "data/zdisplayvaluecache.h"
#include "graphics/scene/traces/ztraceprojection_p.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

#include <algorithm>

class ZSpectrumTracePrivate
{
public:
    void selectAll(const ZSweep::Points &source);
    void selectColumns(const ZSweep::Points &source, int columnCount, int first, int last);
    void selectStrongestOfColumns(const ZSweep::Points &source, const ZTraceProjection &projection);
    void sortSelection();
    /// ZDisplayValueCache::isStepEven() of \a source, kept while it keeps its length and its ends.
    bool isStepEven(const ZSweep::Points &source);

    ZSweep ownSweep{ZSweep::NoGroup, ZSweep::TraceBaseLevel};
    ZDisplayValueCache columns;
    int reducedCount = 0; ///< How many points the columns stand for; 0 while they are out of date.
    /// The points to be joined. They are valid only during a build; the member just keeps the allocation.
    ZTraceProjection::Points selection;
    struct
    {
        int size = -1;
        ZFrequency first;
        ZFrequency last;
        bool even = true;
    } step; ///< Of the sweep whose step was checked last.
};

bool ZSpectrumTracePrivate::isStepEven(const ZSweep::Points &source)
{
    if (source.isEmpty())
        return true;
    if (step.size != source.size() || !(step.first == source.first().frequency)
        || !(step.last == source.last().frequency))
        step = {source.size(), source.first().frequency, source.last().frequency,
                ZDisplayValueCache::isStepEven(source)};
    return step.even;
}

void ZSpectrumTracePrivate::selectAll(const ZSweep::Points &source)
{
    reducedCount = 0;
    selection.clear();
    for (const ZMeasurementValue &point : source)
        selection.push_back(&point);
}

/// Renews the columns of the points from \a first to \a last; all of them when that range is empty.
void ZSpectrumTracePrivate::selectColumns(const ZSweep::Points &source, int columnCount, int first, int last)
{
    const int lastPoint = source.size() - 1;
    if (last < first || columns.count() != columnCount || reducedCount != source.size()) {
        columns.resize(columnCount);
        first = 0;
        last = lastPoint;
    }
    columns.update(source, std::clamp(first, 0, lastPoint), std::clamp(last, 0, lastPoint));
    reducedCount = source.size();

    selection.clear();
    for (int column = 0; column < columnCount; ++column)
        selection.push_back(&columns.at(column));
}

/// The strongest point of each column that the points' frequencies lie in, for a scale or a sweep on which the columns
/// are not those of the points' places: on a logarithmic scale, or in a sweep that joins ranges of other steps, a
/// column of the sparse part holds a point or none, and the strongest of as many places as one of the dense part
/// holds would stand for several of them, drawn elsewhere than it was measured.
void ZSpectrumTracePrivate::selectStrongestOfColumns(const ZSweep::Points &source, const ZTraceProjection &projection)
{
    reducedCount = 0;
    selection.clear();
    int keptColumn = 0;
    for (const ZMeasurementValue &point : source) {
        const int column = projection.columnOf(point.frequency);
        if (selection.empty() || column != keptColumn) {
            selection.push_back(&point);
            keptColumn = column;
            continue;
        }
        const ZMeasurementValue *&kept = selection.back();
        if (ZDisplayValueCache::replaces(point, *kept))
            kept = &point;
    }
}

void ZSpectrumTracePrivate::sortSelection()
{
    const auto lessThan = [](const ZMeasurementValue *a, const ZMeasurementValue *b) {
        return frequencyTimeCompareLessThan(*a, *b);
    };
    if (!std::is_sorted(selection.begin(), selection.end(), lessThan))
        std::stable_sort(selection.begin(), selection.end(), lessThan);
}

ZSpectrumTrace::ZSpectrumTrace(QObject *parent)
    : ZTraceInterface(parent)
    , d(std::make_unique<ZSpectrumTracePrivate>())
{
}

ZSpectrumTrace::~ZSpectrumTrace() = default;

void ZSpectrumTrace::reset()
{
    d->columns.resize(0);
    d->step.size = -1;
    ZTraceInterface::reset();
}

void ZSpectrumTrace::_updateLines(ZGraphicsRasterWidget *widget, int first, int last)
{
    if (!widget || !widget->isProcessorReady())
        return;

    const ZTraceProjection projection(*widget, !isStatic());
    lines().clear();
    if (!projection.isValid())
        return;

    const bool complete = first == 0 && last == -1;
    ZSweep::Points source = sweepData();
    if (isStatic() && complete && !projection.isTimeDomain())
        source = projection.visiblePart(source);

    if (source.size() < projection.columnCount()) {
        d->selectAll(source);
    } else if (projection.isLogarithmic() || (!projection.isTimeDomain() && !d->isStepEven(source))) {
        d->selectStrongestOfColumns(source, projection);
    } else {
        if (widget->processor()->isLearning())
            last = -1;
        d->selectColumns(source, int(projection.columnCount()), first, last);
    }
    if (!projection.isTimeDomain())
        d->sortSelection();
    projection.appendLines(d->selection, lines(), leavesGaps());
}

bool ZSpectrumTrace::leavesGaps() const
{
    return false;
}

const ZSweep &ZSpectrumTrace::ownSweep() const
{
    return d->ownSweep;
}

void ZSpectrumTrace::setOwnSweep(const ZSweep &sweep)
{
    d->ownSweep = sweep;
    lines().clear();
}

#include "moc_zspectrumtrace.cpp"
