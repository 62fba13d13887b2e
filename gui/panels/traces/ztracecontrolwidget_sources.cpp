#include "gui/panels/traces/ztracecontrolwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/limits/zlimit.h"
#include "core/processing/zsweepprocessor.h"
#include "core/recording/replay/zreferencesweep.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"
#include "data/zdesktopservices.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "gui/panels/traces/ztracefiles_p.h"
#include "gui/panels/trigger/ztriggereditordialog.h"
#include "gui/panels/zpanelfiles.h"
#include "gui/panels/ztracelevels.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {

/// Null when the user cancels.
const ZLimit *askForLimit()
{
    QInputDialog dialog;
    dialog.setLabelText({});
    dialog.setComboBoxItems(ZDataManager::instance()->getLimitNames());
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return ZDataManager::instance()->getLimitForName(dialog.textValue());
}

ZSpectrumTrace *createReferenceTrace(const ZSweep &sweep, const QString &fileName, QObject *parent)
{
    auto *trace = new ZSpectrumReferenceTrace(sweep, parent);
    if (sweep.userData().isEmpty())
        trace->setLinePen(ZSpectrumReferenceTrace::getNextPen());
    else if (const QColor color = ZTraceFiles::colorIn(sweep.userData()); color.isValid())
        trace->setLinePen(QPen(color));
    trace->setText(ZTraceControlWidget::tr("Reference %1").arg(QFileInfo(fileName).baseName()));
    trace->setFilename(fileName);
    trace->setActive(true);
    return trace;
}

/// Where @p sweep holds points without a level, as a damaged file does, a sentence that says where; empty otherwise.
/// The reference has a gap there, and a trigger made from it watches nothing there.
QString lackingLevelsText(const ZSweep &sweep, const QString &fileName)
{
    const QList<ZFrequency> lacking = sweep.frequenciesWithoutLevel();
    if (lacking.isEmpty())
        return {};
    //: %2 is a frequency such as "942 MHz", two such as "941.8 and 942.2 MHz", or "5 frequencies from 941.8 to 942.6
    //: MHz".
    return ZTraceControlWidget::tr("The sweep of '%1' holds points without a level (each reads as no number), at %2: "
                                   "the reference shows none there, and a trigger made from it watches nothing there.")
        .arg(fileName, ZFrequency::listText(lacking));
}

/**
 * A single-shot trigger for sweeps that go beyond a copy of \a trace: above it, or below a Min Hold. It watches the
 * current sweep, since a hold never falls below its own copy and would fire at once and never again.
 */
std::optional<ZTrigger> triggerFrom(const ZSpectrumTrace &trace)
{
    if (!ZTraceControlWidgetPrivate::givesTrigger(&trace))
        return std::nullopt;
    ZTrigger trigger;
    trigger.assignTrace(ZTrace::Current);
    if (const auto *processorTrace = qobject_cast<const ZSpectrumProcessorTrace *>(&trace))
        trigger.setMatchLessThan(processorTrace->traceId() == ZTrace::Minimum);
    trigger.setReference(trace.sweepData());
    trigger.setLabel(trace.text());
    return trigger;
}

} // namespace

bool ZTraceControlWidgetPrivate::checkFrequencyRange(const ZFrequency &begin, const ZFrequency &end) const
{
    if (begin == end || !graph->isProcessorReady())
        return true;

    const ZMarviloxVariablesCache *cache = graph->processor()->cache();
    const ZFrequency start = cache->frequency(SV::StartFrequency);
    const ZFrequency stop = cache->frequency(SV::StopFrequency);
    if (begin < stop && end > start)
        return true;

    const QString text =
        ZTraceControlWidget::tr(
            "Selected trace appears to be outside the current frequency range.\n"
            "The trace is defined from %1 to %2 while the current measurement operates on %3 to %4.\n\n"
            "Load the trace anyway (it will not be visible until parameters are adjusted)?")
            .arg(begin.formatString(), end.formatString(), start.formatString(), stop.formatString());
    return QMessageBox::question(nullptr, ZTraceControlWidget::tr("Out of Range"), text) == QMessageBox::Yes;
}

QString ZTraceControlWidgetPrivate::unshownUnitText(const QString &what, int unit) const
{
    const emu_entry *shown = graph->measureUnit();
    if (!shown || emconv_path(unit, shown->id).exists())
        return {};
    //: %1 is the limit or the sweep of a file, %2 its unit, such as "T", %3 the view's, such as "dBm".
    return ZTraceControlWidget::tr("%1 is in %2, which does not convert into the %3 that the view shows: it is not "
                                   "drawn while the view shows %3.")
        .arg(what, emu_name(unit), emu_name(shown->id));
}

void ZTraceControlWidget::on_buttonAddLimit_clicked()
{
    if (!d->graph)
        return;

    const auto isStillBound = d->graph.guard();
    const ZLimit *limit = askForLimit();
    if (!limit || !isStillBound())
        return;
    if (!d->checkFrequencyRange(limit->begin(), limit->end()) || !isStillBound())
        return;
    // A limit of a magnetic field in a view in dBm would be drawn nowhere, without a word.
    if (const QString unshown = d->unshownUnitText(tr("The limit '%1'").arg(limit->name()), limit->measureUnit());
        !unshown.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Limit"), unshown);
        if (!isStillBound())
            return;
    }

    auto *trace = new ZSpectrumLimitTrace(limit, d->graph.get());
    trace->setActive(true);
    addTrace(trace);
}

void ZTraceControlWidget::on_buttonAddReference_clicked()
{
    if (!d->graph)
        return;

    const auto isStillBound = d->graph.guard();
    const QString filter = tr("Reference Sweep File (%1);;TDR Recording (%2);;All Files (%3)")
                               .arg(QStringLiteral("*.sweep"), QStringLiteral("*.tdr"), QStringLiteral("*.*"));
    const QString fileName = ZDesktopServices::getFilename(true, nullptr, tr("Load Reference Sweep"), {}, filter);
    if (fileName.isEmpty())
        return;

    QStringList notices;
    const std::optional<ZSweep> sweep = ZReferenceSweep::read(fileName, &notices);
    if (!sweep) {
        QMessageBox::critical(nullptr, tr("File Error"),
                              tr("Could not open replay file '%1': %2").arg(fileName, ZTdrDocument::lastError()));
        return;
    }
    if (!isStillBound())
        return;
    // A file that holds no sweep, or one that could not be read, would otherwise add nothing without a word.
    if (sweep->isEmpty()) {
        const QString why = sweep->userData().trimmed();
        QMessageBox::critical(nullptr, tr("File Error"),
                              why.isEmpty()
                                  ? tr("The file '%1' holds no sweep.").arg(fileName)
                                  : tr("The file '%1' holds no sweep that could be read: %2").arg(fileName, why));
        return;
    }
    if (const QString lacking = lackingLevelsText(*sweep, fileName); !lacking.isEmpty())
        notices << lacking;
    if (const QString unshown = d->unshownUnitText(tr("The sweep of '%1'").arg(fileName), sweep->first().unit);
        !unshown.isEmpty())
        notices << unshown;
    // A recording's sweep goes through the tables that it names: one that is missing here changes its levels.
    if (!notices.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Reference Sweep"), notices.join(u'\n'));
        if (!isStillBound())
            return;
    }
    if (d->checkFrequencyRange(sweep->first().frequency, sweep->last().frequency) && isStillBound())
        addTrace(createReferenceTrace(*sweep, fileName, d->graph.get()));
}

void ZTraceControlWidget::on_buttonAddSnapshot_clicked()
{
    const ZSpectrumTrace *source = selectedTrace();
    if (!source || source->isStatic())
        return;
    if (ZPanel::refuseWithoutLevel(source->savedSweep(), source->text(), tr("a snapshot of it would show nothing.")))
        return;

    auto *snapshot = new ZSpectrumReferenceTrace(source->savedSweep(), d->graph.get());
    snapshot->setText(tr("Snapshot %1").arg(source->text()));
    snapshot->setLinePen(ZSpectrumReferenceTrace::getNextPen());
    snapshot->setActive(true);
    addTrace(snapshot);
}

void ZTraceControlWidget::on_buttonAddTrigger_clicked()
{
    const ZSpectrumTrace *trace = selectedTrace();
    if (!trace || !d->graph->isProcessorReady())
        return;

    const std::optional<ZTrigger> trigger = triggerFrom(*trace);
    if (!trigger) {
        QMessageBox::warning(nullptr, tr("Invalid trace"),
                             tr("Please select a static trace for creating a trigger (not Clear Write or Average)"));
        return;
    }
    // It would compare with nothing, and never fire.
    if (ZPanel::refuseWithoutLevel(
            trace->sweepData(), trace->text(),
            tr("a trigger made from it would never fire. Make it once the trace holds the levels "
               "to watch for.")))
        return;

    const auto isStillBound = d->graph.guard();
    const QPointer processor(d->graph->processor());
    ZTriggerEditorDialog editor;
    editor.adaptTo(*processor->device());
    editor.setTrigger(*trigger);
    if (editor.exec() != QDialog::Accepted || !isStillBound() || !processor || processor != d->graph->processor())
        return;

    // In this order, because only the insertion is announced.
    processor->setTriggersEnabled(true);
    processor->insertTrigger(editor.trigger);
}

void ZTraceControlWidget::on_buttonSaveTrace_clicked()
{
    const ZSpectrumTrace *trace = selectedTrace();
    if (!trace)
        return;

    const QString name = trace->text();
    const emu_entry *unit = d->graph->measureUnit();
    ZSweep sweep = trace->savedSweep();
    if (!trace->isStatic() && ZPanel::refuseWithoutLevel(sweep, name, tr("a file of it would hold no level.")))
        return;
    if (trace->isStatic())
        sweep.setUserData(ZTraceFiles::userDataFor(trace->linePen().color()));

    const QString filter =
        tr("Reference Sweep File (%1);;CSV Export (%2)").arg(QStringLiteral("*.sweep"), QStringLiteral("*.csv"));
    const QString fileName =
        ZDesktopServices::getFilename(false, nullptr, tr("Save Sweep as Reference"),
                                      QStringLiteral("%1.sweep").arg(ZFileUtil::safeFileName(name)), filter);
    if (!fileName.isEmpty())
        ZPanel::saveOrWarn(fileName, name,
                           [&](QIODevice &file) { return ZTraceFiles::write(file, fileName, sweep, unit); });
}
