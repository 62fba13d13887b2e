// The two members of ZSweep that write and read a sweep file: a lone "Sweep" element of the recording format.

#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsweep.h"

#include <QIODevice>

#include <memory>

ZSweep::ZSweep(QIODevice *device, int index)
    : ZSweep(0, FileBaseLevel)
{
    const bool wasReadable = device && device->isReadable();
    if (!wasReadable && !(device && device->open(QIODevice::ReadOnly)))
        return;
    const std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(device, true));
    if (!wasReadable)
        device->close();
    if (!document) {
        setUserData(ZTdrDocument::lastError());
        return;
    }

    const ZSweep stored = document->sweepAt(index);
    reserve(stored.size());
    for (ZMeasurementValue point : stored) {
        ++point.timestamp;
        append(point);
    }
    // Another program may write the points in another order; a reference, and a trigger made from it, look levels up
    // by rising frequency, as a replay plays them.
    sort();
    setUserData(stored.userData());
    setStartTime(stored.startTime());
    setStopTime(stored.stopTime());
}

bool ZSweep::serialize(QIODevice *device) const
{
    ZTdrDocument document;
    const bool attached = document.setOutputDevice(device);
    document.writeSweep(*this, true, true);
    document.closeWriter();
    document.setOutputDevice(nullptr);
    return attached && !document.hasWriteError();
}
