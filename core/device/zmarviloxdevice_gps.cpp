#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxdevice_p.h"

ZGpsLoggerDevice *ZMarviloxDevice::gpsDevice() const
{
    return static_cast<ZGpsLoggerDevice *>(d->gpsDevice.data());
}

ZGpsLoggerDevice *ZMarviloxDevice::connectGpsDevice(ZGpsLoggerDevice *logger)
{
    const QPointer<ZGpsLoggerDevice> old = gpsDevice();
    if (logger == old)
        return logger;

    d->gpsDevice = logger;
    if (old)
        old->setStreaming(false);

    // Starting a logger runs the event loop, which neither it nor this device has to survive.
    const QPointer<ZMarviloxDevice> self = this;
    const QPointer<ZGpsLoggerDevice> current = logger;
    if (current)
        current->init();
    if (current)
        current->setStreaming(true);
    if (self)
        emit gpsDeviceChanged(current, old);
    return old;
}
