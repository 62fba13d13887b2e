// Binding, releasing and reopening the device, and what the device reports.

#include "core/device/zmarviloxfactory.h"
#include "core/server/zerrormail_p.h"
#include "core/server/zserverconfig.h"
#include "core/server/ztcpserver_p.h"

#include <utility>

namespace {

/// The file holds month, day, year and century in BCD.
QString calibrationDateText(const QByteArray &file)
{
    enum Byte { Month, Day, Year, Century, Size };
    if (file.size() < Size)
        return QStringLiteral("No calibration date found");

    const auto digits = [&file](Byte byte) { return QString::fromLatin1(file.mid(byte, 1).toHex()); };
    return QStringLiteral("%1.%2.%3%4").arg(digits(Day), digits(Month), digits(Century), digits(Year));
}

/// Null also when the factory answers with a device that is open, and so belongs to someone else.
std::unique_ptr<ZMarviloxDevice> openChip(ZMarviloxChipInformation chip)
{
    const QList<ZMarviloxDevice *> inUse = ZMarviloxFactory::openDevices();
    ZMarviloxDevice *device = ZMarviloxFactory::openDevice(std::move(chip));
    return std::unique_ptr<ZMarviloxDevice>(inUse.contains(device) ? nullptr : device);
}

/// What the clients, the error log and the error mail get when the analyser fails.
QString deviceErrorMessage(int errorCode, const QString &failure)
{
    return QStringLiteral("Marvilox device Error Code: %1 \n Message: %2 -> Shutting down Marvilox Networkserver")
        .arg(QString::number(errorCode), failure);
}

} // namespace

void ZTcpServerPrivate::wireDevice()
{
    const ZMarviloxDevice *device = served->device.get();
    const ZSweepProcessor *processor = served->processor.get();

    // The server gets each sweep before any connection does: see ZTcpServer::sweepPackage().
    served->connections << QObject::connect(processor, &ZSweepProcessor::sweepFinished, q, &ZTcpServer::sweepEnd)
                        << QObject::connect(processor, &ZSweepProcessor::trigger, q, &ZTcpServer::trigger)
                        << QObject::connect(device, &ZMarviloxDevice::error, q, &ZTcpServer::deviceError)
                        << QObject::connect(device, &ZMarviloxDevice::fileReadFinished, q,
                                            &ZTcpServer::onFileReadFinished);
    if (device->isInitialized())
        return;
    served->connections << QObject::connect(device, &ZMarviloxDevice::initializationFinished, q,
                                            &ZTcpServer::marviloxInit)
                        << QObject::connect(device, &ZMarviloxDevice::initializationError, q,
                                            &ZTcpServer::marviloxInitError);
}

void ZTcpServerPrivate::releaseDevice()
{
    reconnectRequest.reset();
    recording.release();
    if (!served)
        return;

    const std::shared_ptr<ZServedDevice> old = std::exchange(served, nullptr);
    old->released = true;
    old->connections.clear();
    connections.bind(nullptr, nullptr);
    old->processor->setDevice(nullptr);
    if (old->device->isSweeping())
        old->device->setSweeping(false);

    lastChip = old->device->chipinfo();
    releasedDevice = old->device.get();
}

void ZTcpServerPrivate::reopenDevice()
{
    // Opening runs the event loop.
    const QPointer<ZTcpServer> server = q;
    const bool canOpen = opener || lastChip;
    std::unique_ptr<ZMarviloxDevice> device;
    if (reconnectRequest && opener)
        device.reset(opener());
    else if (reconnectRequest && lastChip)
        device = openChip(*lastChip);
    if (!server)
        return;

    reopening = false;
    const std::optional<ReconnectRequest> request = std::exchange(reconnectRequest, std::nullopt);
    if (!request)
        return;
    if (!canOpen) {
        logs.eventLog().logError(QStringLiteral("No Marvilox device has been served, so there is none to reconnect"));
        return;
    }
    if (!device) {
        const QString failure = QStringLiteral("Couldn't reconnect the Marvilox device");
        failDevice(failure, deviceErrorMessage(MarviloxError::IoBackend, failure));
        return;
    }

    const QString description = device->chipinfo().description;
    q->connectDevice(device.release());
    if (server && served && request->clientId) {
        announce(QStringLiteral("SERVER:RECONNECT_MARVILOX"),
                 QStringLiteral("Client: %1 has reconnected device: %2").arg(*request->clientId).arg(description));
    }
}

void ZTcpServerPrivate::takeHistory(const QByteArray &file)
{
    if (file.isEmpty()) {
        const QString text = QStringLiteral("Marvilox history empty...");
        logs.eventLog().logError(text);
        deviceHistory.append(text);
        return;
    }
    // The text ends at the first zero byte.
    deviceHistory = QString::fromLatin1(file.constData()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void ZTcpServer::connectDevice(ZMarviloxDevice *device)
{
    if (!device || device == this->device() || device == d->releasedDevice)
        return;

    d->releaseDevice();
    d->deviceFailure.clear();
    d->served = std::make_shared<ZServedDevice>(device);
    processor()->setPeakSuppression(ZServerConfig::filePath(*d->configuration, ZServerConfig::PeakSuppressionFile),
                                    false);
    processor()->setEnableTraceAverage(true);

    const MarviloxDeviceType family = ZServerCommands::tableType(*device);
    d->commands = std::make_unique<ZServerCommands>(family);
    if (family == MarviloxDeviceType::NF)
        device->setVariable(SV::Sensor, ZSensor::Analog);

    d->wireDevice();
    if (device->isInitialized())
        marviloxInit();
}

void ZTcpServer::marviloxInit()
{
    const ZDeviceHold served(d->served, this);
    ZMarviloxDevice *device = served->device.get();
    served->connections << connect(device, &ZMarviloxDevice::variableWritten, this, &ZTcpServer::variableWritten,
                                   Qt::UniqueConnection);
    d->connections.bind(device, served->processor.get());
    served->bound = true;

    // A request can fail inside the call.
    for (const quint16 file : {MarviloxFile::CalibrationDate, MarviloxFile::History}) {
        device->readFile(file);
        if (served->released)
            return;
    }
    initMarviloxEnvironment();
}

void ZTcpServer::marviloxInitError(ushort fileId, int errorCode)
{
    // The device can be served without one of its files.
    if (fileId != MarviloxFile::None || errorCode != 0) {
        marviloxInit();
        return;
    }

    const ZDeviceHold served(d->served, this);
    d->deviceFailure = QStringLiteral("Generic communication error!");
    d->logs.eventLog().logError(QLatin1String("void ZTcpServer::marviloxInitError(quint16, int)") + d->deviceFailure);
    shutdown();
}

void ZTcpServer::deviceError(int errorCode)
{
    const ZDeviceHold served(d->served, this);
    served->connections.clear();

    const QString failure = served->device->errorString();
    d->failDevice(failure, deviceErrorMessage(errorCode, failure));
}

void ZTcpServerPrivate::failDevice(const QString &failure, const QString &message)
{
    deviceFailure = failure;
    logs.eventLog().logError(message);
    logs.eventLog().hasMessages();

    const QString folder =
        ZServerConfig::text(*configuration, ZServerConfig::ConfigFolder, QString::number(connections.port()));
    ZErrorMail::send(mailProgram, folder, ownAddress, message);
    q->broadCast(message);
    q->shutdown();
}

void ZTcpServer::setDeviceOpener(DeviceOpener opener)
{
    d->opener = std::move(opener);
}

void ZTcpServer::disconnectDevice(QTcpSocket *socket)
{
    if (d->served && socket && socket->isValid()) {
        d->announce(QStringLiteral("SERVER:DISCONNECT_DEVICE"),
                    QStringLiteral("Client: %1 has disconnected device: %2")
                        .arg(QString::number(socket->socketDescriptor()), device()->chipinfo().description));
    }
    d->releaseDevice();
}

void ZTcpServer::reconnectMarvilox()
{
    if (d->shuttingDown)
        return;

    ZTcpServerPrivate::ReconnectRequest request;
    if (const auto *client = qobject_cast<ZServerThread *>(sender()))
        request.clientId = client->socketId();

    d->releaseDevice();
    d->logs.eventLog().log(QStringLiteral("Reconnect Marvilox device"));
    d->reconnectRequest = request;
    if (std::exchange(d->reopening, true))
        return;

    // The chip cannot be opened until the old device has closed it, which is after destroyed().
    const auto reopen = [this] { d->reopenDevice(); };
    if (d->releasedDevice)
        connect(d->releasedDevice, &QObject::destroyed, this, reopen, Qt::QueuedConnection);
    else
        reopen();
}

void ZTcpServer::onFileReadFinished(ushort fid, const QByteArray &data, int /*status*/)
{
    if (fid == MarviloxFile::History)
        d->takeHistory(data);
    else if (fid == MarviloxFile::CalibrationDate)
        d->calibrationDate = calibrationDateText(data);
}

void ZTcpServer::variableWritten(vid_t vid, float value)
{
    d->logs.eventLog().log(QStringLiteral("#DEBUG# Variable written: %1 -> %2 ").arg(vid).arg(value));
    broadCast(ZTcpProtocols::variablePackage(device(), vid, value));
}

ZMarviloxDevice *ZTcpServer::device() const
{
    return d->served ? d->served->device.get() : nullptr;
}

ZSweepProcessor *ZTcpServer::processor() const
{
    return d->served ? d->served->processor.get() : nullptr;
}

QString ZTcpServer::deviceFailure() const
{
    return d->deviceFailure;
}

QStringList ZTcpServer::deviceHistory() const
{
    return d->deviceHistory;
}

QString ZTcpServer::calibrationDate() const
{
    return d->calibrationDate;
}

QString ZTcpServer::suffixByVariable(const QString &name) const
{
    if (name.endsWith(QLatin1String("Frequency")) && d->served)
        return QLatin1Char(' ') + device()->scaleHintSuffix();
    if (name == QLatin1String("SweepTime"))
        return QStringLiteral(" ms");
    return {};
}
