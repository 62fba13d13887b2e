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
    void sortSelection();

    ZSweep ownSweep{ZSweep::NoGroup, ZSweep::TraceBaseLevel};
    ZDisplayValueCache columns;
    int reducedCount = 0; ///< How many points the columns stand for; 0 while they are out of date.
    /// The points to be joined. They are valid only during a build; the member just keeps the allocation.
    ZTraceProjection::Points selection;
};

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
