#pragma once

#include "core/device/zmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/util/zconnectiongroup.h"

#include <QMap>
#include <QPointer>

#include <memory>

/// The server's device with its processor, and the state that ends with them. It is shared with every ZDeviceHold.
/// Only ZServerDeviceBinding changes it; everyone else gets it const.
struct ZServedDevice
{
    /// Takes over \a adopted and binds a new processor to it.
    explicit ZServedDevice(ZMarviloxDevice *adopted);

    // The device is destroyed first.
    const std::unique_ptr<ZSweepProcessor> processor;
    const std::unique_ptr<ZMarviloxDevice> device;

    /// From the signals of both to the server.
    ZConnectionGroup connections;
    /// Set when the server has let go. Whoever still holds the device must stop using it.
    bool released = false;

    /// The clients have been given the device, and only from then on is its setup announced.
    bool bound = false;
    bool readingEnvironment = false;
    /// The variables as they were read for the last setup announcement.
    QMap<vid_t, float> environment;
};

/// Keeps a served device alive through one of its signals, or through a call that runs the event loop.
///
/// The server can release its device, and be destroyed itself, in the middle of either. deleteLater() would not help,
/// since it takes effect inside a nested wait. The last hold leaves the device to the next pass of the event loop, by
/// when the device's own functions have returned too.
class ZDeviceHold
{
public:
    /// If \a owner is destroyed before that pass, the device goes with it.
    ZDeviceHold(std::shared_ptr<const ZServedDevice> served, QObject *owner);
    ~ZDeviceHold();

    const ZServedDevice *operator->() const { return m_served.get(); }

private:
    Q_DISABLE_COPY_MOVE(ZDeviceHold)

    std::shared_ptr<const ZServedDevice> m_served;
    const QPointer<QObject> m_owner;
};
