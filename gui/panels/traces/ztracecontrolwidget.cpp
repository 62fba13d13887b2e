/*
 * Shows the traces of a spectrum graph as rows of a list and acts on the selected one. The rows
 * are the trace objects themselves, so they are taken out of the list and not deleted by it.
 * Adding and removing goes through commands on the graph, whose signals then update the list. The
 * buttons follow the current row and are all off while there is no graph.
 */
#include "gui/panels/traces/ztracecontrolwidget_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/types/zsettings.h"
#include "data/delegates/zremoveselectiondelegate.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"
#include "graphics/views/spectrum/zspectrumcommands.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

ZSpectrumTrace *traceOf(QListWidgetItem *row)
{
    // A null row, such as that of an empty selection, gives null.
    return dynamic_cast<ZSpectrumTrace *>(row);
}

void takeRow(QListWidgetItem *row)
{
    // takeItem() releases the row without deleting it, and a trace that is in no list is left
    // alone.
    if (QListWidget *list = row->listWidget())
        list->takeItem(list->row(row));
}

void offerAsStandardColor(const ZSpectrumProcessorTrace &trace, const QColor &color)
{
    // An empty key means there is no setting to store a colour under, so the user isn't asked.
    const QString key = ZSpectrumProcessorTrace::penSettingsKey(trace.traceId());
    if (key.isEmpty())
        return;

    const auto answer =
        QMessageBox::question(nullptr, ZTraceControlWidget::tr("Save color as standard"),
                              ZTraceControlWidget::tr("Save this color as standard for '%1'?").arg(trace.text()));
    if (answer == QMessageBox::Yes)
        ZSettings::setValue(key, QPen(color));
}

} // namespace

void ZTraceControlWidgetPrivate::takeAllRows()
{
    // clear() would delete the rows, which are the traces themselves.
    while (ui.traceList->count() > 0)
        ui.traceList->takeItem(0);
}

bool ZTraceControlWidgetPrivate::givesTrigger(const ZSpectrumTrace *trace)
{
    if (!trace || qobject_cast<const ZSpectrumTriggerTrace *>(trace))
        return false;
    const auto *live = qobject_cast<const ZSpectrumProcessorTrace *>(trace);
    // Traces that do not come live from the processor all qualify; of the live ones, only the
    // maximum and the minimum do.
    return !live || live->traceId() == ZTrace::Maximum || live->traceId() == ZTrace::Minimum;
}

void ZTraceControlWidgetPrivate::enableRowButtons(const ZSpectrumTrace *trace)
{
    // A trigger's row can be saved and removed, but not coloured or copied as a snapshot. Live
    // curves can't be removed, only static ones and triggers.
    const bool isTrigger = qobject_cast<const ZSpectrumTriggerTrace *>(trace);
    const bool isCurve = trace && !isTrigger;
    ui.buttonAddSnapshot->setEnabled(isCurve && !trace->isStatic());
    const bool givesOne = givesTrigger(trace);
    ui.buttonAddTrigger->setEnabled(givesOne);
    ui.buttonAddTrigger->setToolTip(isCurve && !givesOne ? ZTraceControlWidget::tr(
                                        "A trigger is made from Max Hold, Min Hold, a snapshot, a reference or a limit")
                                                         : QString());
    ui.buttonSaveTrace->setEnabled(trace);
    ui.buttonColorTrace->setEnabled(isCurve);
    ui.buttonResetTrace->setEnabled(trace && trace->canReset());
    ui.buttonRemoveTrace->setEnabled(isTrigger || (trace && trace->isStatic()));
}

ZTraceControlWidget::ZTraceControlWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZTraceControlWidgetPrivate>(this))
{
    d->ui.setupUi(this);
    d->ui.traceList->setItemDelegate(new ZRemoveSelectionDelegate(true, this));
    setSpectogram(nullptr);
}

ZTraceControlWidget::~ZTraceControlWidget()
{
    // Has to happen here: the list is destroyed later, with the other child widgets, and deletes
    // whatever rows it still holds.
    d->takeAllRows();
}

void ZTraceControlWidget::setSpectogram(ZGraphicsSpectrumWidget *widget)
{
    d->graph.reset(widget);
    d->takeAllRows();
    if (widget) {
        // The signals connected below report later changes only, so the traces already in the
        // graph are added by hand.
        for (ZSpectrumTrace *trace : widget->traces())
            traceAdded(trace);
        d->graph << connect(widget, &ZGraphicsSpectrumWidget::traceAdded, this, &ZTraceControlWidget::traceAdded)
                 << connect(widget, &ZGraphicsSpectrumWidget::traceRemoved, this, &ZTraceControlWidget::traceRemoved);
    }

    const QList<QToolButton *> buttons = findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        button->setEnabled(widget);
    d->ui.traceList->setCurrentRow(0);
    // Must come after the loop, which switches all buttons alike. It is called explicitly because
    // setCurrentRow() emits nothing when the current row does not change, as in an empty list.
    d->enableRowButtons(selectedTrace());
}

ZSpectrumTrace *ZTraceControlWidget::selectedTrace() const
{
    return traceOf(d->ui.traceList->currentItem());
}

void ZTraceControlWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

void ZTraceControlWidget::addTrace(ZSpectrumTrace *trace)
{
    // Only the command is pushed here. The row appears once the graph emits traceAdded().
    if (trace && d->graph)
        ZPanel::push<ZSpectrumCommand::AddTrace>(d->graph.get(), trace);
}

void ZTraceControlWidget::removeTrace(ZSpectrumTrace *trace)
{
    if (trace && d->graph)
        ZPanel::push<ZSpectrumCommand::RemoveTrace>(d->graph.get(), trace);
}

void ZTraceControlWidget::traceAdded(ZSpectrumTrace *trace)
{
    // A trace reported twice keeps its place; taking and adding it again would move it to the end.
    if (trace->listWidget() == d->ui.traceList)
        return;
    // A row knows of one list only, so any other would be left with it after its deletion.
    takeRow(trace);
    d->ui.traceList->addItem(trace);
}

void ZTraceControlWidget::traceRemoved(ZSpectrumTrace *trace)
{
    takeRow(trace);
}

void ZTraceControlWidget::on_traceList_currentItemChanged(QListWidgetItem *current, QListWidgetItem * /*previous*/)
{
    d->enableRowButtons(traceOf(current));
}

void ZTraceControlWidget::on_traceList_itemChanged(QListWidgetItem *item)
{
    // itemChanged() also fires for changes of text or colour, and then the unchanged check state
    // is simply passed on again. A partly checked row counts as active.
    if (ZSpectrumTrace *trace = traceOf(item))
        trace->setActive(item->checkState() != Qt::Unchecked);
}

void ZTraceControlWidget::on_buttonRenameTrace_clicked()
{
    // The dialog runs an event loop in which the trace may be deleted, so the pointer is tested
    // again afterwards. Cancelling returns an empty name, which changes nothing.
    const QPointer trace(selectedTrace());
    if (!trace)
        return;

    const QString name =
        QInputDialog::getText(this, tr("Enter new trace name"),
                              tr("Enter new trace name for trace <b>%1</b>:").arg(trace->text().toHtmlEscaped()));
    if (trace && !name.isEmpty())
        trace->rename(name);
}

void ZTraceControlWidget::on_buttonColorTrace_clicked()
{
    const QPointer trace(selectedTrace());
    if (!trace)
        return;

    const QColor color =
        QColorDialog::getColor(trace->linePen().color(), this, tr("Choose new color for %1").arg(trace->label()));
    // A cancelled dialog returns an invalid colour.
    if (!trace || !color.isValid())
        return;

    trace->setLinePen(QPen(color));
    // The colour is already applied, so declining the question keeps it for this trace alone. Only
    // traces of the processor have a standard colour to save.
    if (const auto *processorTrace = qobject_cast<ZSpectrumProcessorTrace *>(trace))
        offerAsStandardColor(*processorTrace, color);
}

void ZTraceControlWidget::on_buttonResetTrace_clicked()
{
    if (ZSpectrumTrace *trace = selectedTrace(); trace && trace->canReset())
        trace->reset();
}

void ZTraceControlWidget::on_buttonResetAll_clicked()
{
    for (int row = 0; row < d->ui.traceList->count(); ++row) {
        // The cast needs no null test, because rows enter the list only through traceAdded() and
        // so are traces.
        if (ZSpectrumTrace *trace = traceOf(d->ui.traceList->item(row)); trace->canReset())
            trace->reset();
    }
}

void ZTraceControlWidget::on_buttonRemoveTrace_clicked()
{
    ZSpectrumTrace *trace = selectedTrace();
    if (!trace)
        return;

    // Deactivated first, while the trace is still certain to exist. A curve then goes through the
    // undo command, whereas a trigger belongs to the processor and is removed there.
    trace->setActive(false);
    const auto *triggerTrace = qobject_cast<ZSpectrumTriggerTrace *>(trace);
    if (!triggerTrace)
        removeTrace(trace);
    else if (ZSweepProcessor *processor = d->graph->processor())
        processor->removeTrigger(triggerTrace->trigger());
}

#include "moc_ztracecontrolwidget.cpp"
