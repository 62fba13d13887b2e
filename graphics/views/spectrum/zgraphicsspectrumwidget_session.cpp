#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "core/processing/limits/zlimit.h"
#include "core/processing/triggers/ztriggersetup.h"
#include "core/recording/replay/zreferencesweep.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

/// An added trace as sessions store it: "name:1" when it is shown, "name:0" when it is hidden.
struct TraceEntry
{
    static TraceEntry parse(const QString &text)
    {
        constexpr int StateLength = 2;
        if (text.size() < StateLength || text.at(text.size() - StateLength) != QLatin1Char(':'))
            return {text, true};
        return {text.chopped(StateLength), text.back() == QLatin1Char('1')};
    }

    QString toString() const { return name + QLatin1String(shown ? ":1" : ":0"); }

    QString name;
    bool shown = true;
};

/// Gives \a processor the triggers of \a setup, unless it has its own. \a notices receives those left out.
void insertTriggers(ZSweepProcessor &processor, const QString &setup, QStringList &notices)
{
    if (!processor.triggers().isEmpty())
        return;
    const auto findLimit = [](const QString &name) { return ZDataManager::instance()->getLimitForName(name); };
    QStringList leftOut;
    QStringList unread;
    for (const ZTrigger &trigger : ZTriggerSetup::fromText(setup, findLimit, &leftOut, &unread))
        processor.insertTrigger(trigger);
    // As on standard error alone, a damaged settings file would leave the user waiting for hits that cannot come.
    if (!unread.isEmpty()) {
        //: %1 lists what cannot be read, such as "entry 2 is no trigger with a threshold, {}".
        notices << ZGraphicsSpectrumWidget::tr("The triggers kept from the last run cannot all be read, and what "
                                               "cannot is left out: %1. Set those triggers again in the Spectrum "
                                               "panel.")
                       .arg(unread.join(QLatin1String("; ")));
    }
    // Such a trigger would watch a fixed level of 0 dBm in place of its limit.
    for (const QString &label : std::as_const(leftOut)) {
        notices << (label.isEmpty()
                        ? ZGraphicsSpectrumWidget::tr(
                            "A trigger on a limit that is not installed any more is left out.")
                        : ZGraphicsSpectrumWidget::tr("The trigger \"%1\" is left out: its limit is not installed any "
                                                      "more.")
                              .arg(label));
    }
}

/// The limit traces that the user added: a trigger's trace comes back with its trigger, and kept among these it would
/// come back as a limit, or be told at each start as a limit that is not installed any more.
QList<ZSpectrumLimitTrace *> addedLimitTraces(const ZSpectrumTraceList &traces)
{
    QList<ZSpectrumLimitTrace *> added = traces.listedOfType<ZSpectrumLimitTrace>();
    added.erase(std::remove_if(added.begin(), added.end(),
                               [](const auto *trace) { return qobject_cast<const ZSpectrumTriggerTrace *>(trace); }),
                added.end());
    return added;
}

constexpr uint maskBit(int traceId)
{
    return 1U << traceId;
}

} // namespace

uint ZGraphicsSpectrumWidget::processorTraceMask() const
{
    uint mask = 0;
    for (int id = 0; id < ZTrace::Count; ++id) {
        if (isTraceEnabled(id))
            mask |= maskBit(id);
    }
    return mask;
}

void ZGraphicsSpectrumWidget::setProcessorTraceMask(uint mask)
{
    for (int id = 0; id < ZTrace::Count; ++id) {
        if (ZSpectrumProcessorTrace *trace = d->traceList.offeredById(id))
            trace->setActive((mask & maskBit(id)) != 0);
    }
}

QStringList ZGraphicsSpectrumWidget::limitTraces() const
{
    QStringList entries;
    for (const ZSpectrumLimitTrace *trace : addedLimitTraces(d->traceList))
        entries.append(
            TraceEntry{trace->limit() ? trace->limit()->name() : trace->label(), trace->isActive()}.toString());
    return entries;
}

void ZGraphicsSpectrumWidget::setLimitTraces(const QStringList &entries)
{
    for (const QString &text : entries) {
        const TraceEntry entry = TraceEntry::parse(text);
        const ZLimit *limit = ZDataManager::instance()->getLimitForName(entry.name);
        const QList<ZSpectrumLimitTrace *> present = addedLimitTraces(d->traceList);
        const auto showsLimit = [&](const auto *trace) {
            return trace->limit() && trace->limit()->name() == entry.name;
        };
        if (!limit && !entry.name.isEmpty())
            d->restoreNotices << tr("The limit \"%1\" is not shown: it is not installed any more.").arg(entry.name);
        if (!limit || std::any_of(present.begin(), present.end(), showsLimit))
            continue;

        auto *trace = new ZSpectrumLimitTrace(limit, this);
        addTrace(trace);
        trace->setActive(entry.shown);
    }
}

QStringList ZGraphicsSpectrumWidget::referenceTraceFiles() const
{
    QStringList entries;
    for (const ZSpectrumReferenceTrace *trace : d->traceList.listedOfType<ZSpectrumReferenceTrace>()) {
        if (!trace->filename().isEmpty())
            entries.append(TraceEntry{trace->filename(), trace->isActive()}.toString());
    }
    return entries;
}

void ZGraphicsSpectrumWidget::setReferenceTraceFiles(const QStringList &entries)
{
    for (const QString &text : entries) {
        const TraceEntry entry = TraceEntry::parse(text);
        const QList<ZSpectrumReferenceTrace *> present = d->traceList.listedOfType<ZSpectrumReferenceTrace>();
        const auto showsFile = [&](const auto *trace) { return trace->filename() == entry.name; };
        const QString shownName = QDir::toNativeSeparators(entry.name);
        const bool exists = QFile::exists(entry.name);
        if (!exists && !entry.name.isEmpty())
            d->restoreNotices << tr("The reference %1 is not shown: the file is gone.").arg(shownName);
        if (!exists || std::any_of(present.begin(), present.end(), showsFile))
            continue;

        // A recording's reference goes through its tables, as when it was loaded. A file overwritten or cut short
        // since then may give no sweep at all, which would be a trace that draws nothing without a word.
        QStringList damage;
        const std::optional<ZSweep> sweep = ZReferenceSweep::read(entry.name, &damage);
        if (!sweep || sweep->isEmpty()) {
            const QString why = !sweep ? ZTdrDocument::lastError()
                                       : (damage.isEmpty() ? sweep->userData().trimmed() : damage.join(u' '));
            d->restoreNotices << (why.isEmpty()
                                      ? tr("The reference %1 is not shown: the file holds no sweep.").arg(shownName)
                                      : tr("The reference %1 is not shown: the file holds no sweep that could be "
                                           "read. %2")
                                            .arg(shownName, why));
            continue;
        }
        auto *trace = new ZSpectrumReferenceTrace(*sweep, this);
        trace->setLinePen(ZSpectrumReferenceTrace::getNextPen());
        trace->setText(tr("Reference %1").arg(QFileInfo(entry.name).baseName()));
        trace->setFilename(entry.name);
        addTrace(trace);
        trace->setActive(entry.shown);
    }
}

QStringList ZGraphicsSpectrumWidget::takeRestoreNotices()
{
    QStringList notices = std::exchange(d->restoreNotices, {});
    notices.removeDuplicates();
    return notices;
}

void ZGraphicsSpectrumWidgetPrivate::handOverTriggers(const ZSweepProcessor *previous, ZSweepProcessor *current)
{
    if (previous)
        waitingTriggers = ZTriggerSetup::toText(previous->triggers());
    if (current)
        insertTriggers(*current, std::exchange(waitingTriggers, {}), restoreNotices);
}

QString ZGraphicsSpectrumWidget::triggerSetup() const
{
    return processor() ? ZTriggerSetup::toText(processor()->triggers()) : d->waitingTriggers;
}

void ZGraphicsSpectrumWidget::setTriggerSetup(const QString &setup)
{
    if (processor())
        insertTriggers(*processor(), setup, d->restoreNotices);
    else
        d->waitingTriggers = setup;
}
