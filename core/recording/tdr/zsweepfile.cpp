// The two members of ZSweep that write and read a sweep file: a lone "Sweep" element of the recording format.

#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsweep.h"

#include <QCoreApplication>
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
    const QString name = file ? file->fileName() : QStringLiteral("file");
    const QString damageText = document->readDamageText(name);
    if (damage) {
        *damage = damageText;
        // Drawn in rising order, a level whose frequency lost or gained a digit stands far from its place, and its
        // place is drawn from the levels beside it, as a replay tells of a recording.
        int rises = 0;
        int falls = 0;
        for (int i = 1; i < stored.size(); ++i) {
            rises += stored.at(i).frequency > stored.at(i - 1).frequency ? 1 : 0;
            falls += stored.at(i).frequency < stored.at(i - 1).frequency ? 1 : 0;
        }
        if (rises > 0 && falls > 0) {
            //: %1 is the file's name.
            const QString unordered =
                QCoreApplication::translate("ZSweep", "The frequencies of the sweep of %1 neither rise nor fall, as "
                                                      "where a digit of one of them was garbled: each level is drawn "
                                                      "at the frequency written beside it.")
                    .arg(name);
            *damage = damage->isEmpty() ? unordered : *damage + QLatin1Char(' ') + unordered;
        }
    }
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
