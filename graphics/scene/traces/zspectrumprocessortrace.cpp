/*
 * Shows one of the traces that a ZSweepProcessor holds. A static table assigns each known trace id
 * its name and, where there is one, a pen key and the processor method that restarts it, so most
 * methods look the id up instead of branching by kind. Sweeps are read from the processor, with
 * ownSweep() as the substitute while there is none. The average is special: the processor has to
 * be told to enable it, so such a trace signs on and off there with its own address.
 */
#include "graphics/scene/traces/zspectrumprocessortrace.h"

#include "core/processing/zsweepprocessor.h"

#include <algorithm>

namespace {

struct TraceKind
{
    int id;
    const char *name;
    const char *penKey = nullptr;
    void (ZSweepProcessor::*restart)() = nullptr;
};

// The names are only marked for translation here; traceName() translates them when called, in the
// language then in use. Rows without a pen key or restart method leave these null.
constexpr TraceKind Kinds[] = {
    {ZTrace::Current, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Clear Write"), "ZGraphicsSpectrumWidget/headPen",
     &ZSweepProcessor::resetHeadData},
    {ZTrace::Maximum, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Max Hold"), "ZGraphicsSpectrumWidget/maximumPen",
     &ZSweepProcessor::resetMaximum},
    {ZTrace::Average, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Average"), "ZGraphicsSpectrumWidget/averagePen",
     &ZSweepProcessor::resetTraceAverage},
    {ZTrace::Minimum, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Min Hold"), "ZGraphicsSpectrumWidget/minimumPen",
     &ZSweepProcessor::resetMinimum},
    {ZTrace::LastSweep, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Shadow"), "ZGraphicsSpectrumWidget/shadowPen"},
    {ZTrace::Companion, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Clear Write (min)")},
    {ZTrace::AxisX, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "NF 3D X-Axis")},
    {ZTrace::AxisY, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "NF 3D Y-Axis")},
    {ZTrace::AxisZ, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "NF 3D Z-Axis")},
    {ZTrace::DynamicMaximum, QT_TRANSLATE_NOOP("ZSpectrumProcessorTrace", "Dyn. Max Hold"),
     "ZGraphicsSpectrumWidget/dynamicMaximumPen", &ZSweepProcessor::resetDynamicMaximum},
};

/// All null for an unknown id.
TraceKind kindOf(int traceId)
{
    const auto *kind =
        std::find_if(std::begin(Kinds), std::end(Kinds), [traceId](const TraceKind &k) { return k.id == traceId; });
    return kind != std::end(Kinds) ? *kind : TraceKind{traceId, nullptr};
}

} // namespace

ZSpectrumProcessorTrace::ZSpectrumProcessorTrace(int traceId, QObject *parent)
    : ZSpectrumTrace(parent)
    , m_traceId(traceId)
{
    setText(traceName(traceId));
    setData(KeyRole, QStringLiteral("PROC_%1").arg(traceId));
    if (traceId == ZTrace::Average)
        connect(this, &ZTraceInterface::activated, this, &ZSpectrumProcessorTrace::setAverageEnabled);
}

ZSpectrumProcessorTrace::~ZSpectrumProcessorTrace()
{
    // Withdraws the request made under this address before the object is gone.
    if (m_traceId == ZTrace::Average)
        setAverageEnabled(false);
}

QString ZSpectrumProcessorTrace::traceName(int traceId)
{
    const char *name = kindOf(traceId).name;
    return name ? tr(name) : tr("processor trace %1").arg(traceId);
}

QString ZSpectrumProcessorTrace::penSettingsKey(int traceId)
{
    // A null key yields a null string, so kinds without a stored pen give an empty key.
    return QString::fromLatin1(kindOf(traceId).penKey);
}

bool ZSpectrumProcessorTrace::canReset() const
{
    // Showing the current sweep must not interrupt it.
    return m_traceId != ZTrace::Current && kindOf(m_traceId).restart;
}

const ZSweep &ZSpectrumProcessorTrace::sweepData() const
{
    return processor() ? processor()->trace(m_traceId) : ownSweep();
}

ZSweep ZSpectrumProcessorTrace::savedSweep() const
{
    return processor() ? processor()->savedTrace(m_traceId) : ownSweep();
}

void ZSpectrumProcessorTrace::reset()
{
    const auto restart = kindOf(m_traceId).restart;
    if (processor() && restart)
        (processor()->*restart)();
    // Emitted even if nothing was restarted, as for a trace without a processor or for the shadow.
    emit resetTriggered();
}

void ZSpectrumProcessorTrace::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    // Lines built from the previous processor's sweep must not outlive the change.
    lines().clear();
    if (m_traceId != ZTrace::Average)
        return;
    // The request moves along with the trace: left behind, it would keep the average enabled for a
    // trace that no longer reads from that processor.
    if (previous)
        previous->setEnableTraceAverage(false, this);
    if (current)
        current->setEnableTraceAverage(true, this);
}

void ZSpectrumProcessorTrace::setAverageEnabled(bool enabled)
{
    if (processor())
        processor()->setEnableTraceAverage(enabled, this);
}

#include "moc_zspectrumprocessortrace.cpp"
