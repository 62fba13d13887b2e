/*
 * Tracks the current device through a guarded pointer and reports changes made by setDevice() to
 * the derived class.
 */
#include "core/device/zmarviloxinterface.h"

#include "core/device/zmarviloxdevice.h"

ZMarviloxInterface::ZMarviloxInterface() = default;

ZMarviloxInterface::~ZMarviloxInterface() = default;

void ZMarviloxInterface::setDevice(ZMarviloxDevice *device)
{
    // Null if the old device has been destroyed, so setting null after that returns without a
    // notification.
    ZMarviloxDevice *previous = m_currentDevice;
    if (device == previous)
        return;
    m_currentDevice = device;
    deviceChanged(previous, device);
}

ZMarviloxDevice *ZMarviloxInterface::device() const
{
    return m_currentDevice;
}
