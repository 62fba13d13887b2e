// The two members of ZSweep that write and read a sweep file: a lone "Sweep" element of the recording format.

#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsweep.h"

#include <QFile>
#include <QIODevice>

#include <memory>

ZSweep::ZSweep(QIODevice *device, int index, QString *damage)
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
    const auto *file = qobject_cast<const QFile *>(device);
    const QString damageText = document->readDamageText(file ? file->fileName() : QStringLiteral("file"));
    if (damage)
        *damage = damageText;
    reserve(stored.size());
    for (ZMeasurementValue point : stored) {
        ++point.timestamp;
        append(point);
    }
    // Another program may write the points in another order; a reference, and a trigger made from it, look levels up
    // by rising frequency, as a replay plays them.
    sort();
    // Of a sweep whose levels were left out, its own user data, such as a trace's colour, tells nothing of why.
    setUserData(stored.isEmpty() ? damageText : stored.userData());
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
