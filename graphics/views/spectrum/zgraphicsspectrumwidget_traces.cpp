/*
 * Keeps the traces, their legend rows and the processor's triggers in step. A listed trace is
 * connected to the widget, so its own signals update its check mark, its row text and the graph.
 * Traces that the processor offers can only be switched off, while others leave the list and the
 * legend. Trigger traces and triggers follow each other in both directions, which is why
 * addTrace() and removeTrace() change the list before the processor.
 */
#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "graphics/scene/traces/zspectrumtriggertrace.h"

#include <QListWidget>

#include <algorithm>

namespace {

constexpr int DefaultAverageBufferSize = 20;

} // namespace

void ZGraphicsSpectrumWidgetPrivate::enlist(ZSpectrumTrace *trace)
{
    using Widget = ZGraphicsSpectrumWidget;

    // When destroyed() arrives, the derived parts of the trace are gone, so the pointer may serve
    // to find its entry but not to call the trace.
    const auto onDestroyed = [this, trace] {
        delist(trace);
        q->update(q->graphRect());
    };
    traceList.list(trace, {
                              QObject::connect(trace, &ZTraceInterface::renamed, q, &Widget::onTraceRenamed),
                              QObject::connect(trace, &ZTraceInterface::activated, q, &Widget::updateGraphArea),
                              QObject::connect(trace, &ZTraceInterface::activated, q, &Widget::onTraceActivated),
                              QObject::connect(trace, &ZTraceInterface::resetTriggered, q, &Widget::updateGraphArea),
                              QObject::connect(trace, &QObject::destroyed, q, onDestroyed),
                          });
    legendProxy->appendRow(*trace);
    frames.rebuildAll();
}

void ZGraphicsSpectrumWidgetPrivate::delist(ZSpectrumTrace *trace)
{
    traceList.unlist(trace);
    legendProxy->removeRow(trace);
}

void ZGraphicsSpectrumWidgetPrivate::delistAll()
{
    traceList.unlistAll();
    legendProxy->clear();
}

void ZGraphicsSpectrumWidgetPrivate::showTrigger(const ZTrigger &trigger)
{
    bool shown = false;
    for (ZSpectrumTriggerTrace *trace : traceList.listedOfType<ZSpectrumTriggerTrace>()) {
        if (trace->trigger() != trigger)
            continue;
        shown = true;
        trace->updateState();
        legendProxy->setRowText(trace, trace->text());
    }
    if (shown)
        return;

    auto *trace = new ZSpectrumTriggerTrace(trigger, q);
    // Set before the trace is listed, because addTrace() reads the state on entry and repaints for
    // an active trace.
    trace->setActive(true);
    q->addTrace(trace);
}

const QList<ZSpectrumTrace *> &ZGraphicsSpectrumWidget::traces() const
{
    return d->traceList.listed();
}

ZSpectrumTrace *ZGraphicsSpectrumWidget::traceById(int id) const
{
    return d->traceList.ownById(id);
}

bool ZGraphicsSpectrumWidget::isTraceEnabled(int id) const
{
    const ZSpectrumProcessorTrace *trace = d->traceList.offeredById(id);
    // An id that is not offered counts as switched off.
    return trace && trace->isActive();
}

void ZGraphicsSpectrumWidget::enableProcessorTrace(int trace_id)
{
    if (ZSpectrumProcessorTrace *trace = d->traceList.offeredById(trace_id))
        trace->setActive(true);
}

void ZGraphicsSpectrumWidget::addTrace(ZSpectrumTrace *trace)
{
    if (!trace || d->traceList.isListed(trace))
        return;

    const bool active = trace->isActive();
    d->enlist(trace);
    if (!d->traceList.isOffered(trace))
        emit traceAdded(trace);

    // removeTrace() takes the trigger from the processor, so a trigger trace that comes back, as by an undo, brings
    // it along. Listed first, the trace stands for it when the processor announces the change.
    const auto *triggerTrace = qobject_cast<ZSpectrumTriggerTrace *>(trace);
    // A trace made by showTrigger() stands for a trigger that the processor already has; without
    // this check it would be inserted a second time.
    if (triggerTrace && processor() && !processor()->triggers().contains(triggerTrace->trigger()))
        processor()->insertTrigger(triggerTrace->trigger());
    if (active)
        updateGraphArea();
}

void ZGraphicsSpectrumWidget::removeTrace(ZSpectrumTrace *trace)
{
    if (!d->traceList.isListed(trace))
        return;

    // Done while the trace is still connected, so that its check mark and the graph follow. For an
    // offered trace this is all that happens: it stays listed and no signal tells of a removal.
    trace->setActive(false);
    if (d->traceList.isOffered(trace))
        return;

    // First, because the processor answers the loss of a trigger with a call of updateTriggerTraces().
    d->delist(trace);
    if (const auto *triggerTrace = qobject_cast<ZSpectrumTriggerTrace *>(trace); triggerTrace && processor())
        processor()->removeTrigger(triggerTrace->trigger());
    // The trace is not deleted here, so it can be added again.
    emit traceRemoved(trace);
}

void ZGraphicsSpectrumWidget::updateTriggerTraces()
{
    // Without a processor the list is empty, and every trigger trace is removed below.
    const QList<ZTrigger> triggers = processor() ? processor()->triggers() : QList<ZTrigger>();
    for (ZSpectrumTriggerTrace *trace : d->traceList.listedOfType<ZSpectrumTriggerTrace>()) {
        if (!triggers.contains(trace->trigger()))
            removeTrace(trace);
    }
    for (const ZTrigger &trigger : triggers)
        d->showTrigger(trigger);
    updateGraphArea();
}

void ZGraphicsSpectrumWidget::clearTrace(int trace_id)
{
    if (ZSpectrumProcessorTrace *trace = d->traceList.offeredById(trace_id))
        trace->reset();
}

void ZGraphicsSpectrumWidget::clearAllTraces()
{
    for (int id = 0; id < ZTrace::Count; ++id)
        clearTrace(id);
}

int ZGraphicsSpectrumWidget::traceAverageBufferSize() const
{
    if (processor())
        return int(processor()->traceAverageBufferMaximumSize());
    // The processor's own size comes first, then the user's choice, then the default: with no
    // processor and no choice the answer is 20.
    return d->chosenAverageBufferSize > 0 ? int(d->chosenAverageBufferSize) : DefaultAverageBufferSize;
}

void ZGraphicsSpectrumWidget::setAverageBufferSize(uint num)
{
    if (num == 0)
        return;
    // Stored before the check for a processor, so that a choice made without one is kept. The
    // signal below is left for a size that really changes in a processor.
    d->chosenAverageBufferSize = num;
    if (!processor() || num == processor()->traceAverageBufferMaximumSize())
        return;
    processor()->setTraceAverageBufferSize(num);
    emit averageBufferSizeChanged(int(num));
}

void ZGraphicsSpectrumWidget::restoreAverageBufferSize(const QVariant &kept)
{
    // A setting that was never stored is no error, so it leaves no notice.
    if (!kept.isValid())
        return;
    bool isNumber = false;
    const uint size = kept.toUInt(&isNumber);
    // A value that fails here changes nothing, so the notice below can name
    // traceAverageBufferSize() as the size still in use.
    if (isNumber && size >= MinimumAverageBufferSize && size <= MaximumAverageBufferSize) {
        setAverageBufferSize(size);
        return;
    }
    // Unquoted, a comma in the file makes a list of what stands around it.
    const QString written =
        kept.type() == QVariant::StringList ? kept.toStringList().join(QLatin1Char(',')) : kept.toString();
    //: %1 is the text that the settings file holds, %2 and %3 the bounds, %4 the sweeps averaged instead.
    d->restoreNotices << tr("The average kept for the spectrum, over \"%1\" sweeps, is no whole number from %2 to %3, "
                            "as the Spectrum panel takes it, so the average goes over %4 sweeps. Set it again in the "
                            "Spectrum panel.")
                             .arg(written, QString::number(MinimumAverageBufferSize),
                                  QString::number(MaximumAverageBufferSize), QString::number(traceAverageBufferSize()));
}

void ZGraphicsSpectrumWidget::updateTraceLegendItem(QListWidgetItem *item)
{
    const QString key = ZSpectrumLegend::keyOf(*item);
    const bool checked = item->checkState() == Qt::Checked;
    // Walks a copy, because setActive() emits signals and a receiver could change the list
    // meanwhile. Traces that share a key are switched together.
    for (ZSpectrumTrace *trace : QList<ZSpectrumTrace *>(d->traceList.listed())) {
        if (trace->key() == key)
            trace->setActive(checked);
    }
}

void ZGraphicsSpectrumWidget::onTraceActivated(bool enabled)
{
    // sender() is set only while a signal is being delivered, so this slot and onTraceRenamed()
    // must not be called directly.
    d->legendProxy->setRowChecked(sender(), enabled);
}

void ZGraphicsSpectrumWidget::onTraceRenamed(const QString &name)
{
    d->legendProxy->setRowText(sender(), name);
}
