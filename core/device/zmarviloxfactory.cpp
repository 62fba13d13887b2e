/*
 * Opens analysers over USB or TCP and finds out their family before handing them out. The USB path
 * looks for a matching open device first, then opens and configures a chip, wraps it in a generic
 * device, detects the type, registers the device and starts reading its files. The network path
 * wraps a connected socket instead and has no lookup, chip setup or progress events. A unique_ptr
 * holds the new device until the final release(), so an early return destroys it.
 */
#include "core/device/zmarviloxfactory.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/usb/zftdichip.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxprotocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

using namespace MakerConstants;

namespace {

using Chip = ZMarviloxChipInformation;
using Type = MarviloxDeviceType;

constexpr unsigned char LatencyMs = 1;
constexpr unsigned TransferSize = 8192;
constexpr unsigned BaudRate = 921'600;
constexpr int StopRequestTimeoutMs = 500;
constexpr int ProbeTimeoutMs = 1000;
constexpr int ConnectTimeoutMs = 3000;

void registerConnectEventType()
{
    // The static makes the registration run once; later calls assign the same number again.
    static const int registered = QEvent::registerEventType();
    ZMarviloxConnectEvent::eventType = registered;
}

/// Whether \a device is the one that \a wanted asks for, which may leave out all but the position
/// or the serial number.
bool matches(const ZMarviloxDevice &device, const Chip &wanted)
{
    const Chip open = device.chipinfo();
    if (open.isSameChip(wanted))
        return true;
    // An id of 0 in the wanted chip matches any id, so index 0 with both ids 0 fits a USB device
    // at position 0 whatever its product.
    if ((wanted.vendorId != 0 && wanted.vendorId != open.vendorId)
        || (wanted.productId != 0 && wanted.productId != open.productId))
        return false;
    if (wanted.index < 0)
        return open.serial == wanted.serial;
    // A device on the network makes up a position.
    return wanted.serial.isEmpty() && open.index == wanted.index && device.isDeviceType(Type::Usb);
}

ZMarviloxDevice *findOpenDevice(const Chip &wanted)
{
    for (ZMarviloxDevice *device : ZMarviloxFactory::openDevices()) {
        if (matches(*device, wanted))
            return device;
    }
    return nullptr;
}

std::unique_ptr<ZFtdiChip> createChip(const Chip &info)
{
    // A negative index selects by serial number, the same rule that matches() applies to open
    // devices.
    if (info.index < 0)
        return std::make_unique<ZFtdiChip>(info.serial, info.vendorId, info.productId);
    return std::make_unique<ZFtdiChip>(info.index, info.vendorId, info.productId);
}

/// A chip whose EEPROM cannot be read gets the benefit of the doubt.
bool isOfAnotherMaker(ZFtdiChip &chip)
{
    Chip info;
    // The product id is looked at only after a successful read, and only ids below the smallest
    // listed one are turned down.
    return chip.getDeviceInfo(&info)
        && info.productId < *std::min_element(_zorvane_usb_pid_list.begin(), _zorvane_usb_pid_list.end());
}

void configure(ZFtdiChip &chip)
{
    chip.setLatencyTime(LatencyMs);
    chip.setChars(0, 0, 0, 0);
    chip.setUSBParameters(TransferSize, TransferSize);
    chip.setBaudRate(BaudRate);

    // An earlier connection may have left the analyser sweeping. The purge must not take back the
    // requests that end this.
    chip.write(MarviloxProtocol::stopMeasuringRequest() + MarviloxProtocol::logoutRequest());
    // Gives the two requests up to 500 ms to leave before the purge empties both directions.
    chip.waitUntilSent(StopRequestTimeoutMs);
    chip.purge(true, true);
}

/// Unknown when the two detections contradict each other.
Type decideType(Type byVariables, Type byChip, bool overUsb)
{
    const auto namesFamily = [](Type type) { return type != Type::Unknown && type != Type::Any; };
    // The variables cannot tell a fifth-generation analyser, and only a real chip can.
    if (byChip == Type::V5)
        return overUsb ? byChip : byVariables;
    // A chip result without a family leaves the decision to the variables: HF with Any gives HF.
    if (byVariables == byChip || !namesFamily(byChip))
        return byVariables;
    if (!namesFamily(byVariables))
        return byChip;
    // Two different families are left here. HF from the variables and HFV4 from the chip settle on
    // HF, while NF against HF gives Unknown.
    return byVariables == Type::HF && byChip == Type::HFV4 ? Type::HF : Type::Unknown;
}

/// Gives the device its family, and tells whether it has one.
bool detectType(ZGenericMarviloxDevice &device, QObject *receiver)
{
    const QPointer<QObject> guardedReceiver(receiver);
    // The variables are queried only on a verified device; otherwise this side counts as Unknown
    // and does not contradict the chip.
    const Type byVariables = device.isVerified() ? device.checkTypeByVariables(ProbeTimeoutMs) : Type::Unknown;
    const Type byChip = device.checkTypeByChipinfo();
    ZMarviloxFactory::sendProgressEvent(guardedReceiver, ZMarviloxConnectEvent::TypeDetected);

    const Type type = decideType(byVariables, byChip, device.isDeviceType(Type::Usb));
    // Chip information alone does not set a type: an unverified device keeps the one it was
    // constructed with.
    if (device.isVerified() && type != Type::Unknown)
        device.setType(type);
    qCDebug(lcDevice, "marvilox ID: var=%d, info=%d, final=%d", int(byVariables), int(byChip), int(device.type()));
    return device.type() != Type::Unknown;
}

void startInitialization(ZGenericMarviloxDevice &device, QObject *receiver)
{
    if (device.isInitialized())
        ZMarviloxFactory::sendProgressEvent(receiver, ZMarviloxConnectEvent::AlreadyInitialized);
    else
        device.readInformationFiles();
    device.readFile(MarviloxFile::CalibrationDate);
}

} // namespace

int ZMarviloxConnectEvent::eventType = QEvent::User;

// Takes the event type at construction, so registerConnectEventType() has to run before the first
// event is built; sendProgressEvent() does not call it.
ZMarviloxConnectEvent::ZMarviloxConnectEvent(ConnectState state)
    : QEvent(QEvent::Type(eventType))
    , m_state(state)
{
}

ZMarviloxDevice *ZMarviloxFactory::openDevice(ZMarviloxChipInformation info, bool mirror, QObject *receiver)
{
    // The receiver can be deleted whenever the event loop runs.
    const QPointer<QObject> progress(receiver);
    registerConnectEventType();
    sendProgressEvent(progress, ZMarviloxConnectEvent::Started);
    // An already open device is returned as it is: the mirror flag is not applied to it, and
    // Started is the only event sent.
    if (ZMarviloxDevice *open = findOpenDevice(info))
        return open;

    std::unique_ptr<ZFtdiChip> chip = createChip(info);
    sendProgressEvent(progress, ZMarviloxConnectEvent::ChipCreated);
    chip->setIoMirroring(mirror, mirror);
    // The order matters, as the chip is asked for its device information only once it is open. On
    // either failure the unique_ptr destroys the chip.
    if (!chip->open(QIODevice::ReadWrite) || isOfAnotherMaker(*chip))
        return nullptr;
    sendProgressEvent(progress, ZMarviloxConnectEvent::ChipOpened);

    configure(*chip);
    sendProgressEvent(progress, ZMarviloxConnectEvent::ChipConfigured);

    auto device = std::make_unique<ZGenericMarviloxDevice>(chip.release(), nullptr, Type::Unknown, false);
    sendProgressEvent(progress, ZMarviloxConnectEvent::DeviceCreated);
    if (!detectType(*device, progress))
        return nullptr;

    // Registered before the initialization starts, because AlreadyInitialized is delivered
    // synchronously and its receiver may look the device up in openDevices().
    registerDevice(device.get());
    startInitialization(*device, progress);
    return device.release();
}

ZMarviloxDevice *ZMarviloxFactory::openDevice(int index)
{
    // Both ids are 0, which matches() takes as any vendor and any product.
    return openDevice(Chip{index, {}, {}, 0, 0, Chip::Analyser});
}

ZMarviloxDevice *ZMarviloxFactory::openDevice(const QString &serial)
{
    // The index of -1 makes matches() and createChip() go by the serial number.
    return openDevice(Chip{-1, serial, {}, 0, 0, Chip::Analyser});
}

ZMarviloxDevice *ZMarviloxFactory::openFirstMarvilox(QObject *receiver, bool mirror)
{
    const QPointer<QObject> progress(receiver);
    // Each round is a complete open attempt at position 0 of one product id, so the receiver can
    // get Started up to three times.
    for (const UsbPid pid : {ClassicAnalyserPid, V5AnalyserPid, V4AnalyserPid}) {
        if (ZMarviloxDevice *device =
                openDevice(Chip{0, {}, {}, UsbVendorId, quint16(pid), Chip::Analyser}, mirror, progress))
            return device;
    }
    return nullptr;
}

ZMarviloxDevice *ZMarviloxFactory::openDevice(const QHostAddress &host, unsigned short port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(host, port);
    // Blocks the calling thread for at most 3000 ms.
    if (!socket->waitForConnected(ConnectTimeoutMs)) {
        qCDebug(lcDevice, "failed to connect socket!");
        return nullptr;
    }
    // Switches off the merging of small packets, so that a request of a few bytes goes out at
    // once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    auto device = std::make_unique<ZGenericMarviloxDevice>(socket.release(), nullptr, Type::Unknown, false);
    // Without USB, decideType() ignores a chip result of V5 and uses the variables alone.
    if (!detectType(*device, nullptr))
        return nullptr;

    startInitialization(*device, nullptr);
    registerDevice(device.get());
    return device.release();
}

void ZMarviloxFactory::sendProgressEvent(QObject *receiver, int state)
{
    if (!receiver)
        return;
    // The event can live on the stack because sendEvent() delivers it before returning and does
    // not take ownership.
    ZMarviloxConnectEvent event{ZMarviloxConnectEvent::ConnectState(state)};
    QCoreApplication::sendEvent(receiver, &event);
}

void ZMarviloxFactory::setFtdiIoDebugDirectory(const QString &directory)
{
    // The encoded name is a temporary, so the pointer is valid only for the duration of this call.
    ZFtdiChip::setIoMirrorLocation(QFile::encodeName(directory).constData());
}
