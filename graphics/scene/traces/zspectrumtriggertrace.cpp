#include "graphics/scene/traces/zspectrumtriggertrace.h"

#include "core/processing/zsweepprocessor.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

namespace {

/// Where the line of a trigger without a frequency range ends.
constexpr ZFrequency HighestFrequency(10, ZFrequency::GHz);
constexpr qint64 MillisecondsPerSecond = 1000;

} // namespace

ZSpectrumTriggerTrace::ZSpectrumTriggerTrace(const ZTrigger &trigger, QObject *parent)
    : ZSpectrumLimitTrace(nullptr, parent)
    , m_trigger(trigger)
{
    updateState();
}

bool ZSpectrumTriggerTrace::canReset() const
{
    return true;
}

bool ZSpectrumTriggerTrace::isStatic() const
{
    return false;
}

QPen ZSpectrumTriggerTrace::linePen() const
{
    if (m_trigger.isEnabled())
        return QColor(Qt::red);
    return QColor(m_trigger.hitCount() > 0 ? Qt::yellow : Qt::gray);
}

const ZSweep &ZSpectrumTriggerTrace::sweepData() const
{
    return m_threshold;
}

void ZSpectrumTriggerTrace::reset()
{
    m_trigger.reset(m_trigger.enabledFlag());
    emit resetTriggered();
}

void ZSpectrumTriggerTrace::updateState()
{
    // The line shows what the trigger tests against, so it does not follow the registry.
    if (m_trigger.limit() != limit())
        sampleLimit(m_trigger.limit());
    m_threshold = currentThreshold();

    QString restartNote;
    if (const qint64 remaining = m_trigger.restartTimeoutRemaining(); remaining > 0)
        restartNote = tr(" (restarting in %1s)").arg((remaining + MillisecondsPerSecond / 2) / MillisecondsPerSecond);

    // In the words of the trigger editor, since "Maximum" and "Minimum" read like the traces.
    const QString direction = m_trigger.isMatchLessThan() ? tr("below") : tr("above");
    setLabel(tr("Trigger %1 (%2): Hits %3%4")
                 .arg(m_trigger.label(), direction, QString::number(m_trigger.hitCount()), restartNote));
    setText(tr("Trigger %1 (%2)").arg(m_trigger.label(), direction));

    // Setting a pen reads the settings, which is too much for every frame.
    if (ZTraceInterface::linePen().color() != Qt::gray)
        ZTraceInterface::setLinePen(QColor(Qt::gray));
}

void ZSpectrumTriggerTrace::_updateLines(ZGraphicsRasterWidget *widget, int /*first*/, int /*last*/)
{
    updateState();
    if (!widget || !widget->isProcessorReady())
        return;

    if (widget->processor()->isTriggersEnabled())
        ZSpectrumLimitTrace::_updateLines(widget, 0, -1);
    else
        lines().clear();
}

ZSweep ZSpectrumTriggerTrace::currentThreshold() const
{
    if (ZSweep reference = m_trigger.reference(); !reference.isEmpty())
        return reference;
    if (limit())
        return ownSweep();

    const emu_entry *unit = m_trigger.measureUnit();
    const auto pointAt = [&](const ZFrequency &frequency) {
        return ZMeasurementValue(m_trigger.value(), quint8(unit ? unit->id : ZUnit::Invalid), frequency);
    };
    if (m_trigger.isMatchFrequency())
        return ZSweep(ZSweep::Points{pointAt(m_trigger.startFrequency()), pointAt(m_trigger.stopFrequency())});
    return ZSweep(ZSweep::Points{pointAt({}), pointAt(HighestFrequency)});
}

#include "moc_zspectrumtriggertrace.cpp"
