#include "core/device/virtual/zftdiemulator.h"

#include "core/device/virtual/zftdiemulatorthreads_p.h"

ZFtdiEmulator::ZFtdiEmulator(const ZMarviloxChipInformation &info, QObject *parent)
    : ZFtdiChip(info.serial, info.vendorId, info.productId, parent)
{
    d->address.index = info.index;
    d->emulated = true;
}

ZFtdiEmulator::~ZFtdiEmulator()
{
    ZFtdiChip::close();
}

bool ZFtdiEmulator::open(OpenMode mode)
{
    if (isOpen())
        return false;

    d->createIOThreads(new ZFtdiEmulatorReader(d.get()), new ZFtdiEmulatorWriter(d.get(), &m_requestsPurged));
    // There is no chip to open, so the chip's own open() is passed over.
    return QIODevice::open(mode | Unbuffered); // NOLINT(bugprone-parent-virtual-call)
}

bool ZFtdiEmulator::getDeviceInfo(ZMarviloxChipInformation *info)
{
    info->index = d->address.index;
    info->serial = d->address.serial;
    info->description = QStringLiteral("EMULATOR");
    info->vendorId = d->address.vendorId;
    info->productId = d->address.productId;
    info->kind = ZMarviloxChipInformation::Analyser;
    return true;
}

bool ZFtdiEmulator::purge(bool tx, bool rx)
{
    if (tx)
        m_requestsPurged = true;
    d->clearBuffers(tx, rx);
    return true;
}

#include "moc_zftdiemulator.cpp"
