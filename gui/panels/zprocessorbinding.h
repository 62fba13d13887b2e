#pragma once

#include "core/processing/zsweepprocessor.h"
#include "gui/panels/ztargetbinding.h"

/// The binding of a panel that works on a sweep processor and on the device behind it.
class ZProcessorBinding : public ZTargetBinding<ZSweepProcessor>
{
public:
    /// \a rebind is called when the processor or its device is destroyed, and when the processor gets another device.
    ZProcessorBinding(QObject *panel, const std::function<void()> &rebind);

    void reset(ZSweepProcessor *processor = nullptr);

    /// Null without a processor, or when that has none.
    ZMarviloxDevice *device() const;
    /// False without a device.
    bool isDeviceType(MarviloxDeviceType type) const;
    /// What the device's cache says. UnknownVariableValue also when there is no device, or it lacks the variable.
    float variable(vid_t vid) const;

    /// Pushes `Command(device(), arguments...)`, if there is a device.
    template <typename Command, typename... Arguments>
    void pushToDevice(Arguments... arguments) const
    {
        if (ZMarviloxDevice *current = device())
            ZPanel::push<Command>(current, arguments...);
    }

    /// Sets the processor's display unit by its ZUnit::Id, without undo. An invalid id does nothing.
    void setDisplayUnit(int unit) const;
    /// The unit in which the processor's values are shown; ZUnit::Invalid when nothing says which.
    int displayUnit() const;

private:
    QObject *const m_panel;
    const std::function<void()> m_rebind;
};
