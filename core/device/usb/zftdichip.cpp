#include "core/device/usb/zftdichip.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/usb/zftdichip_p.h"
#include "core/device/zmakerconstants.h"

#include <QDeadlineTimer>

#include <cstring>
#include <limits>

namespace {

constexpr int DeviceInfoLockTimeoutMs = 10'000;
constexpr int MaxDescriptionLength = 63;
constexpr int MaxSerialLength = 15;

QVector<quint16> productIdsToTry(quint16 productId)
{
    if (productId != 0)
        return {productId};
    return {MakerConstants::_zorvane_usb_pid_list.begin(), MakerConstants::_zorvane_usb_pid_list.end()};
}

/// Gives the status of the last attempt.
ZUsbStatus openPort(ZUsbAddress address, std::unique_ptr<ZUsbPort> *port)
{
    if (address.vendorId == 0)
        address.vendorId = MakerConstants::UsbVendorId;

    const auto backend = ZUsbBackend::instance();
    ZUsbStatus status = ZUsbStatus::DeviceNotFound;
    for (const quint16 productId : productIdsToTry(address.productId)) {
        address.productId = productId;
        backend->admitIds(address.vendorId, productId);
        status = backend->open(address, port);
        if (status == ZUsbStatus::Ok)
            break;
    }
    return status;
}

} // namespace

ZFtdiChip::ZFtdiChip(const QString &serial, unsigned short vendorId, unsigned short productId, QObject *parent)
    : QIODevice(parent)
    , d(std::make_unique<ZFtdiChipPrivate>(this, ZUsbAddress{vendorId, productId, false, -1, serial}))
{
}

ZFtdiChip::ZFtdiChip(int index, unsigned short vendorId, unsigned short productId, QObject *parent)
    : QIODevice(parent)
    , d(std::make_unique<ZFtdiChipPrivate>(this, ZUsbAddress{vendorId, productId, true, index, {}}))
{
}

ZFtdiChip::~ZFtdiChip()
{
    ZFtdiChip::close();
}

bool ZFtdiChip::isSequential() const
{
    return false;
}

bool ZFtdiChip::open(OpenMode mode)
{
    if (isOpen() || !d->check(openPort(d->address, &d->handle)))
        return false;

    d->createIOThreads(nullptr, nullptr);
    // QIODevice drops the read-ahead of a random-access device at every write.
    return QIODevice::open(mode | Unbuffered);
}

void ZFtdiChip::close()
{
    if (!isOpen())
        return;

    d->destroyIOThreads();
    QMutexLocker lock(&d->deviceMutex);
    const ZUsbStatus status = d->handle ? d->handle->close() : ZUsbStatus::Ok;
    if (status == ZUsbStatus::Ok)
        d->handle.reset();
    lock.unlock();

    if (status != ZUsbStatus::Ok) {
        d->createIOThreads(nullptr, nullptr);
        d->check(status);
        return;
    }
    QIODevice::close();
    d->clearBuffers(true, true);
    d->removeEmptyCaptures();
}

qint64 ZFtdiChip::bytesAvailable() const
{
    const QMutexLocker lock(&d->readMutex);
    return d->readBuffer.size();
}

qint64 ZFtdiChip::bytesToWrite() const
{
    const QMutexLocker lock(&d->writeMutex);
    return d->writeBuffer.size();
}

bool ZFtdiChip::waitForReadyRead(int msecs)
{
    return ZFtdiChipPrivate::waitForCondition(&d->readyReadMutex, &d->readyReadCondition, msecs,
                                              [this] { return bytesAvailable() > 0; });
}

bool ZFtdiChip::waitForBytesWritten(int msecs)
{
    return ZFtdiChipPrivate::waitForCondition(&d->bytesWrittenMutex, &d->bytesWrittenCondition, msecs);
}

bool ZFtdiChip::waitUntilSent(int msecs)
{
    const auto allSent = [this] {
        const QMutexLocker lock(&d->writeMutex);
        return d->writeBuffer.isEmpty() && !d->writeInProgress;
    };
    const QDeadlineTimer deadline(qMax(msecs, 0));
    const QMutexLocker lock(&d->bytesWrittenMutex);
    while (!allSent()) {
        if (!d->bytesWrittenCondition.wait(&d->bytesWrittenMutex, deadline))
            return allSent();
    }
    return true;
}

qint64 ZFtdiChip::readData(char *data, qint64 maxSize)
{
    const QMutexLocker lock(&d->readMutex);
    if (d->readBuffer.isEmpty())
        return isOpen() ? 0 : -1;

    const int count = int(qMin<qint64>(maxSize, d->readBuffer.size()));
    std::memcpy(data, d->readBuffer.constData(), size_t(count));
    d->readBuffer.remove(0, count);
    return count;
}

qint64 ZFtdiChip::writeData(const char *data, qint64 size)
{
    const QMutexLocker lock(&d->writeMutex);
    d->writeBuffer.append(data, int(size));
    d->writeCondition.wakeAll();
    return size;
}

bool ZFtdiChip::getDeviceInfo(ZMarviloxChipInformation *info)
{
    if (!d->deviceMutex.tryLock(DeviceInfoLockTimeoutMs))
        return false;
    ZUsbIdentity identity;
    const ZUsbStatus status = d->handle ? d->handle->readIdentity(&identity) : ZUsbStatus::InvalidHandle;
    d->deviceMutex.unlock();
    if (!d->check(status))
        return false;

    info->index = d->address.byIndex ? d->address.index : -1;
    info->serial = identity.serial;
    info->description = identity.description;
    info->vendorId = identity.vendorId;
    info->productId = identity.productId;
    return true;
}

bool ZFtdiChip::purge(bool tx, bool rx)
{
    return d->callPort([&](ZUsbPort &port) {
        d->clearBuffers(tx, rx);
        return port.purge(tx, rx);
    });
}

int ZFtdiChip::lastError() const
{
    return d->lastError;
}

bool ZFtdiChip::setVidPid(unsigned vendorId, unsigned productId)
{
    constexpr unsigned MaxId = std::numeric_limits<quint16>::max();
    return vendorId <= MaxId && productId <= MaxId
        && ZUsbBackend::instance()->admitIds(quint16(vendorId), quint16(productId)) == ZUsbStatus::Ok;
}

void ZFtdiChip::setIoMirroring(bool read, bool write)
{
    d->mirrorRead = read;
    d->mirrorWrite = write;
}

void ZFtdiChip::setIoMirrorLocation(const char *path)
{
    ZFtdiChipPrivate::setCaptureDirectory(QFile::decodeName(path));
}

bool ZFtdiChip::resetPort()
{
    qCWarning(lcUsb, "FT_ResetPort(...) is not available on this platform");
    return false;
}

bool ZFtdiChip::resetDevice()
{
    return d->applySetting([](ZUsbPort &port) { return port.reset(); });
}

bool ZFtdiChip::setTimeouts(unsigned readMs, unsigned writeMs)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setTimeouts(readMs, writeMs); });
}

bool ZFtdiChip::setResetPipeRetryCount(unsigned count)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setResetPipeRetryCount(count); });
}

bool ZFtdiChip::setFlowControl(unsigned short mode, unsigned char xon, unsigned char xoff)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setFlowControl(mode, xon, xoff); });
}

bool ZFtdiChip::setDataCharacteristics(unsigned char wordLength, unsigned char stopBits, unsigned char parity)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setDataCharacteristics(wordLength, stopBits, parity); });
}

bool ZFtdiChip::setBaudRate(unsigned baud)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setBaudRate(baud); });
}

bool ZFtdiChip::setChars(unsigned char eventChar, unsigned char eventEnabled, unsigned char errorChar,
                         unsigned char errorEnabled)
{
    return d->applySetting([=](ZUsbPort &port) {
        return port.setSpecialCharacters(eventChar, eventEnabled != 0, errorChar, errorEnabled != 0);
    });
}

bool ZFtdiChip::setUSBParameters(unsigned inSize, unsigned outSize)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setTransferSizes(inSize, outSize); });
}

bool ZFtdiChip::setLatencyTime(unsigned char ms)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setLatency(ms); });
}

bool ZFtdiChip::setBitMode(unsigned char mask, unsigned char mode)
{
    return d->applySetting([=](ZUsbPort &port) { return port.setBitMode(mask, mode); });
}

bool ZFtdiChip::readEE(unsigned wordOffset, unsigned short *value)
{
    return d->callPort([=](ZUsbPort &port) { return port.readEepromWord(wordOffset, value); });
}

bool ZFtdiChip::writeEE(unsigned wordOffset, unsigned short value)
{
    return d->callPort([=](ZUsbPort &port) { return port.writeEepromWord(wordOffset, value); });
}

bool ZFtdiChip::eraseEE()
{
    return d->callPort([](ZUsbPort &port) { return port.eraseEeprom(); });
}

bool ZFtdiChip::FTDI_EEPROM_Program(const char *description, const char *serial)
{
    return d->callPort([=](ZUsbPort &port) {
        ZUsbIdentity identity;
        if (const ZUsbStatus status = port.readIdentity(&identity); status != ZUsbStatus::Ok)
            return status;
        if (description)
            identity.description = QString::fromLatin1(description).left(MaxDescriptionLength);
        if (serial)
            identity.serial = QString::fromLatin1(serial).left(MaxSerialLength);
        return port.programStrings(identity.description, identity.serial);
    });
}

#include "moc_zftdichip.cpp"
