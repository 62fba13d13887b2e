#pragma once

#include "core/zmarviloxglobal.h"

#include <QPointer>

class ZMarviloxDevice;

/// The mixin of every object that works on one current device. It does not own the device.
class ZMARVILOX_EXPORT ZMarviloxInterface
{
public:
    ZMarviloxInterface();
    virtual ~ZMarviloxInterface();

    /// Makes \a device, which may be null, the current one and calls deviceChanged(). Nothing
    /// happens when it is the current one already.
    void setDevice(ZMarviloxDevice *device);

    /// The current device. Becomes null, without a call of deviceChanged(), when it is destroyed.
    ZMarviloxDevice *device() const;

protected:
    /// Called after device() has become \a current. Either pointer may be null.
    virtual void deviceChanged(ZMarviloxDevice *previous, ZMarviloxDevice *current) = 0;

private:
    Q_DISABLE_COPY_MOVE(ZMarviloxInterface)

    QPointer<ZMarviloxDevice> m_currentDevice;
};
