/*
 * Binds an adopted device to a new processor, and has the last hold move its share into a queued
 * call, so that destruction waits for the event loop.
 */
#include "core/server/zserveddevice_p.h"

#include <QAbstractEventDispatcher>

#include <utility>

ZServedDevice::ZServedDevice(ZMarviloxDevice *adopted)
    : processor(std::make_unique<ZSweepProcessor>())
    , device(adopted)
{
    // The unique_ptr owns the device now; a parent left in place would delete it too.
    device->setParent(nullptr);
    processor->setPeakSuppression(ZSweepProcessor::SuppressionDisabled);
    processor->setDevice(adopted);
}

ZDeviceHold::ZDeviceHold(std::shared_ptr<const ZServedDevice> served, QObject *owner)
    : m_served(std::move(served))
    , m_owner(owner)
{
}

ZDeviceHold::~ZDeviceHold()
{
    if (m_served.use_count() != 1)
        return;

    QObject *context = m_owner ? m_owner.data() : QAbstractEventDispatcher::instance();
    const auto dropWithEvent = [served = std::move(m_served)] {};
    QMetaObject::invokeMethod(context, dropWithEvent, Qt::QueuedConnection);
}
