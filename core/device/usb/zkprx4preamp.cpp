/*
 * Fetches the calibration memory of a preamplifier through an FTDI chip in MPSSE mode. init()
 * reopens the chip, sets the mode and then asks for one byte after the other. The result stays in
 * m_memory, from which calTable() builds the gain table, so the table has no points before init()
 * has run. Without a device a QBuffer takes its place, and init() then returns false.
 */
#include "core/device/usb/zkprx4preamp.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/usb/chip25lc640a.h"
#include "core/device/usb/zftdichip.h"
#include "core/device/zmakerconstants.h"

#include <QBuffer>

namespace {

// The chip holds a part-filled packet back until its latency timer runs out. Every reply here is
// one byte, so a long latency would be paid anew for each address.
constexpr unsigned char LatencyMs = 1;
constexpr unsigned TransferSize = 4096;
constexpr unsigned WriteTimeoutMs = 5000;
constexpr int RepeatedResets = 3;
constexpr int ByteTimeoutMs = 2000;
constexpr int MaxTimeouts = 3;

void enterMpsseMode(ZFtdiChip &chip)
{
    chip.resetDevice();
    chip.setLatencyTime(LatencyMs);
    for (int i = 0; i < RepeatedResets; ++i)
        chip.resetDevice();
    chip.setUSBParameters(TransferSize, TransferSize);
    chip.setChars(0, 0, 0, 0);
    chip.setTimeouts(0, WriteTimeoutMs);
    chip.setLatencyTime(LatencyMs);
    chip.setFlowControl(ZUsb::RtsCts, 0, 0);
    chip.setBitMode(0, ZUsb::ResetMode);
    chip.setBitMode(0, ZUsb::MpsseMode);
    // Comes last, because the chip takes written bytes as commands only in MPSSE mode.
    chip.write(Chip25LC640A::setUp());
}

/// The whole memory, or the part before the first byte that did not come in time.
QByteArray readMemory(ZFtdiChip &chip)
{
    QByteArray memory;
    int firstGap = Chip25LC640A::Size;
    int timeouts = 0;
    // If byte 10 is lost, addresses 10, 11 and 12 each time out, as the copy stays one byte short.
    // The third time-out ends the loop with 12 bytes, of which the first 10 are returned.
    for (int address = 0; address < Chip25LC640A::Size && timeouts < MaxTimeouts; ++address) {
        chip.write(Chip25LC640A::select() + Chip25LC640A::readByte(quint16(address)));
        // A byte that was merely late arrives here too, and the copy catches up.
        while (memory.size() <= address && chip.waitForReadyRead(ByteTimeoutMs))
            memory += chip.readAll();
        if (memory.size() <= address) {
            ++timeouts;
            firstGap = qMin(firstGap, address);
        }
        chip.write(Chip25LC640A::deselect());
    }
    // Behind a lost byte all others would sit at the wrong address.
    return memory.size() < Chip25LC640A::Size ? memory.left(firstGap) : memory;
}

} // namespace

ZKPRX4Preamp::ZKPRX4Preamp(QObject *parent, QIODevice *device)
    : QObject(parent)
    , m_io(device ? device : new QBuffer)
    , m_chipInfo{-1,
                 QStringLiteral("00000"),
                 QStringLiteral("KPRX4 Preamplifier"),
                 MakerConstants::UsbVendorId,
                 MakerConstants::ClassicAnalyserPid,
                 ZMarviloxChipInformation::Preamplifier}
{
    if (!m_io->parent())
        m_io->setParent(this);
}

ZKPRX4Preamp::ZKPRX4Preamp(const ZMarviloxChipInformation &info, QObject *parent)
    : ZKPRX4Preamp(parent, new ZFtdiChip(info.index, info.vendorId, info.productId))
{
    m_chipInfo = info;
}

ZKPRX4Preamp::~ZKPRX4Preamp()
{
    // The pointer is null if another owner has already deleted the device. A child of this object
    // still exists here, since QObject deletes children later.
    if (m_io)
        m_io->close();
}

ZMarviloxChipInformation ZKPRX4Preamp::chipinfo() const
{
    return m_chipInfo;
}

bool ZKPRX4Preamp::init()
{
    // Cleared first, so that a failed opening leaves no table from an earlier run.
    m_memory.clear();
    auto *chip = qobject_cast<ZFtdiChip *>(m_io);
    // Opening afresh also drops what came too late for an earlier attempt.
    if (chip)
        chip->close();
    if (!chip || !chip->open(QIODevice::ReadWrite)) {
        qCDebug(lcUsb, "Could not open Preamp device (%d)", chip ? chip->lastError() : 0);
        return false;
    }

    enterMpsseMode(*chip);
    m_memory = readMemory(*chip);
    return m_memory.size() == Chip25LC640A::Size;
}

#include "moc_zkprx4preamp.cpp"
