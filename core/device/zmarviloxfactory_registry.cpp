/*
 * Keeps the process-wide list of open devices, created on first use, which the factory's open
 * functions fill and deviceDestroyed() shrinks.
 */
#include "core/device/zmarviloxfactory.h"

#include <QGlobalStatic>

Q_GLOBAL_STATIC(QList<ZMarviloxDevice *>, g_open_devices)

const QList<ZMarviloxDevice *> &ZMarviloxFactory::openDevices()
{
    return *g_open_devices;
}

// The list holds plain pointers and owns none of them.
void ZMarviloxFactory::registerDevice(ZMarviloxDevice *device)
{
    g_open_devices->append(device);
}

void ZMarviloxFactory::deviceDestroyed(ZMarviloxDevice *device)
{
    // A device in static storage can outlive the list.
    if (g_open_devices.exists())
        g_open_devices->removeAll(device);
}
