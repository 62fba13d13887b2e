/*
 * Extends the target binding to the device behind the processor. The panel's callback runs for the
 * loss of either and for a change of device; the accessors look the device up afresh and fall back
 * to a neutral answer without one.
 */
#include "gui/panels/zprocessorbinding.h"

#include "core/device/zmarviloxvariablescache.h"

ZProcessorBinding::ZProcessorBinding(QObject *panel, const std::function<void()> &rebind)
    : ZTargetBinding(panel, rebind)
    , m_panel(panel)
    , m_rebind(rebind)
{
}

void ZProcessorBinding::reset(ZSweepProcessor *processor)
{
    // Must come first, as it clears all connections, including those added below. The device's
    // connection moves to a new device only when m_rebind leads to another reset().
    ZTargetBinding::reset(processor);
    if (processor)
        *this << QObject::connect(processor, qOverload<>(&ZSweepProcessor::deviceChanged), m_panel, m_rebind);
    if (device())
        *this << QObject::connect(device(), &QObject::destroyed, m_panel, m_rebind);
}

ZMarviloxDevice *ZProcessorBinding::device() const
{
    return get() ? get()->device() : nullptr;
}

bool ZProcessorBinding::isDeviceType(MarviloxDeviceType type) const
{
    return device() && device()->isDeviceType(type);
}

float ZProcessorBinding::variable(vid_t vid) const
{
    return device() && device()->hasVariable(vid) ? device()->cache()->value(vid) : UnknownVariableValue;
}

void ZProcessorBinding::setDisplayUnit(int unit) const
{
    if (get() && ZUnit::isValid(unit))
        get()->setDisplayUnit(emu_find(unit));
}

int ZProcessorBinding::displayUnit() const
{
    // The processor's own display unit wins; the device's measuring unit stands in when there is
    // none.
    const emu_entry *unit = get() ? get()->displayUnit() : nullptr;
    if (!unit && device())
        unit = device()->measureUnit();
    return unit ? unit->id : ZUnit::Invalid;
}
