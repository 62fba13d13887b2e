#include "core/device/engine/zframecutter.h"
#include "core/device/engine/zinformationfiles.h"
#include "core/device/engine/zmarviloxevents.h"
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/files/zmarviloxloggerdata.h"
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/usb/chip25lc640a.h"
#include "core/device/usb/zkprx4preamp.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/device/zproductrevision.h"
#include "core/types/zmeasurementvalue.h"
#include "data/geo/zgeodataprocessor.h"
#include "fuzz/fuzztargets.h"
#include "fuzz/mapcheck.h"
#include "fuzz/tempfile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::array Families = {MarviloxDeviceType::HF, MarviloxDeviceType::HFV4, MarviloxDeviceType::NF};

/// At most this many requests precede the frames; each takes two bytes.
constexpr int MostRequests = 8;
constexpr int RequestSize = 2;

/// What an analyser's chip would be, for a device that writes requests: it takes every byte, and never has any.
class SilentChip : public QIODevice
{
public:
    SilentChip() { open(QIODevice::ReadWrite); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return 0; }
    qint64 writeData(const char *, qint64 maxSize) override { return maxSize; }
};

/// One device for each family, for the life of the process: making one runs the handshake, which takes seconds when
/// nothing answers. As the handshake fails, no thread reads the chip, and a write waits for no reply.
ZGenericMarviloxDevice &deviceOf(MarviloxDeviceType family)
{
    static std::array<ZGenericMarviloxDevice *, Families.size()> devices = {};
    const auto slot = std::size_t(std::find(Families.begin(), Families.end(), family) - Families.begin());
    if (!devices[slot])
        devices[slot] = new ZGenericMarviloxDevice(new SilentChip, nullptr, family, false);
    return *devices[slot];
}

/// A request of the script: the low two bits of @p kind choose a read, a write, the sweep switched on or off, or the
/// sweep restarted; @p variable picks one of the family's variables, and the rest of @p kind is the value written.
void request(ZGenericMarviloxDevice &device, quint8 kind, quint8 variable)
{
    const QList<vid_t> vids = device.variables().values();
    const vid_t vid = vids.at(variable % vids.size());
    switch (kind % 4) {
    case 0:
        device.getVariable(vid);
        break;
    case 1:
        device.setVariable(vid, float(kind / 4));
        break;
    case 2:
        device.setSweeping(variable % 2 != 0);
        break;
    default:
        device.resetSweep();
        break;
    }
}

} // namespace

// The first byte chooses the family and the size of the pieces in which the frames arrive, as a USB chip splits a
// stream. The second byte counts the requests that follow, two bytes each, and the frames then take the road of every
// reply: an event to the device, which matches it with a request and decodes it.
//
// The device lives on from one input to the next; each input starts with no request unanswered, nothing cached, no
// value unread and, for NF, the electric field sensor. File transfers are left out, as they keep state on timers that
// only an event loop ends.
void FuzzTargets::usbFrames(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return;
    const auto head = quint8(bytes[0]);
    const MarviloxDeviceType family = Families[head % Families.size()];
    const int pieceSize = head / Families.size() + 1;

    ZGenericMarviloxDevice &device = deviceOf(family);
    device.setSweeping(false);
    // The unit of an NF device's values follows its sensor.
    if (family == MarviloxDeviceType::NF)
        device.setVariable(SV::Sensor, float(ZSensor::ElectricField));
    device.purge(true, false);
    device.cache()->clear();

    const int requests = std::min(quint8(bytes[1]) % (MostRequests + 1), (bytes.size() - 2) / RequestSize);
    int at = 2;
    for (int i = 0; i < requests; ++i, at += RequestSize)
        request(device, quint8(bytes[at]), quint8(bytes[at + 1]));

    // However the stream was split on its way, it is cut into the same frames.
    const auto framesOf = [](const QByteArray &stream, int size) {
        ZFrameCutter cut;
        QByteArrayList frames;
        for (int from = 0; from < stream.size(); from += size) {
            cut.append(stream.mid(from, size));
            while (const std::optional<ZFrameCutter::Frame> frame = cut.takeFrame())
                frames << (frame->type ? QByteArray(1, 'F') : QByteArray(1, 'B')) + frame->bytes;
        }
        return frames;
    };
    const QByteArray stream = bytes.mid(at);
    if (framesOf(stream, pieceSize) != framesOf(stream, int(stream.size()) + 1))
        qFatal("A stream of frames split otherwise is cut otherwise");

    ZFrameCutter cutter;
    for (; at < bytes.size(); at += pieceSize) {
        cutter.append(bytes.mid(at, pieceSize));
        postFrameEvents(cutter, &device);
        // All of them: a delivery to one receiver leaves the places of the events in the queue, which grows with
        // every input and slows each delivery after it.
        QCoreApplication::sendPostedEvents();
    }

    std::array<ZMeasurementValue, 64> values;
    while (device.readData(values.data(), int(values.size())) > 0) { }
}

// The memory of the preamplifier, as init() reads it from the chip: its first bytes, at most the size of the chip.
void FuzzTargets::preampMemory(const QByteArray &bytes)
{
    ZKPRX4Preamp::calTable(bytes.left(Chip25LC640A::Size)).valueAt(ZFrequency(1.0, ZFrequency::GHz));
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

// The index of the user's files as the file manager reads it, and writes it again when a file is added or deleted:
// what it writes reads back as it was read, the names of all other files included.
void FuzzTargets::fileIndex(const QByteArray &bytes)
{
    ZMarviloxFileIndex index;
    index.unserialize(bytes);
    ZMarviloxFileIndex again;
    again.unserialize(index.serialize());
    if (again != index)
        qFatal("A file index written again reads otherwise");
}

// A file of recorded sentences, replayed as the logger's own stream, and read as the desktop program's map export
// reads a track of sentences, with the map that it makes of them.
void FuzzTargets::gpsSentences(const QByteArray &bytes)
{
    const QString path = writeFuzzFile(bytes, QStringLiteral(".nmea"));
    {
        ZGpsLoggerDevice logger(nullptr, new QFile(path));
        logger.setStreaming(true);
    }
    ZGeoDataProcessor processor;
    processor.loadStoredNmeaContent(path, 0);
    checkMapOfFixes(processor, int(bytes.count('$')));
}
