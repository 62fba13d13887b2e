#include "core/device/engine/zframecutter.h"
#include "core/device/engine/zinformationfiles.h"
#include "core/device/engine/zmarviloxevents.h"
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/files/zmarviloxloggerdata.h"
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zproductrevision.h"
#include "core/types/zmeasurementvalue.h"
#include "fuzz/fuzztargets.h"
#include "fuzz/tempfile.h"

#include <QCoreApplication>
#include <QFile>

#include <array>

namespace {

constexpr std::array Families = {MarviloxDeviceType::HF, MarviloxDeviceType::HFV4, MarviloxDeviceType::NF};

} // namespace

// The first byte chooses the family and the size of the pieces in which the rest arrives, as a USB chip splits a
// stream. The frames then take the road of every reply: an event to the device, which decodes it.
void FuzzTargets::usbFrames(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const auto head = quint8(bytes[0]);
    const MarviloxDeviceType family = Families[head % Families.size()];
    const int pieceSize = head / Families.size() + 1;

    ZGenericMarviloxDevice device(nullptr, nullptr, family, false);
    ZFrameCutter cutter;
    for (int at = 1; at < bytes.size(); at += pieceSize) {
        cutter.append(bytes.mid(at, pieceSize));
        postFrameEvents(cutter, &device);
        QCoreApplication::sendPostedEvents(&device);
    }

    std::array<ZMeasurementValue, 64> values;
    while (device.readData(values.data(), int(values.size())) > 0) { }
}

// The same bytes as each of the files in which an analyser describes itself, as a logger file of both formats, and as
// the revision text of a device information.
void FuzzTargets::deviceFiles(const QByteArray &bytes)
{
    ZInformationFiles::signalFactor(bytes);
    ZInformationFiles::calibratedFrequencyMaximum(bytes);
    ZInformationFiles::deviceInformation(bytes);
    ZInformationFiles::calibrationDate(bytes);
    for (const auto format : {ZMarviloxLoggerData::HighFrequency, ZMarviloxLoggerData::LowFrequency})
        ZMarviloxLoggerData::fromBinary(bytes, format).toString();
    ZProductRevision::productRevision(QString::fromLatin1(bytes));
}

void FuzzTargets::fileIndex(const QByteArray &bytes)
{
    ZMarviloxFileIndex index;
    index.unserialize(bytes);
    index.serialize();
}

// A file of recorded sentences, replayed as the logger's own stream.
void FuzzTargets::gpsSentences(const QByteArray &bytes)
{
    ZGpsLoggerDevice logger(nullptr, new QFile(writeFuzzFile(bytes, QStringLiteral(".nmea"))));
    logger.setStreaming(true);
}
