// Binding, releasing and reopening the device, and what the device reports.

#include "core/server/zserverconfig.h"
#include "core/server/zserverdebug_p.h"
#include "core/server/ztcpserver_p.h"

#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"

#include <QDomDocument>
#include <QFileInfo>

#include <utility>

namespace {

/// What the clients, the error log and the error mail get when the analyser fails.
QString deviceErrorMessage(int errorCode, const QString &failure)
{
    // Both texts go in through one arg() call, so a "%1" inside the failure text is not taken for
    // a placeholder. That form of arg() takes strings only, hence QString::number().
    return QStringLiteral("Marvilox device Error Code: %1 \n Message: %2 -> Shutting down Marvilox Networkserver")
        .arg(QString::number(errorCode), failure);
}

} // namespace

// Needs a served device, so connectDevice() calls it after binding.serve(). The connections are
// handed to the binding with keep(), as marviloxInit() does with its own, and one added here
// should be too.
void ZTcpServerPrivate::wireDevice()
{
    const ZMarviloxDevice *device = binding.device();
    const ZSweepProcessor *processor = binding.processor();

    // The server gets each sweep before any connection does: see ZTcpServer::sweepPackage().
    binding.keep(QObject::connect(processor, &ZSweepProcessor::sweepFinished, q, &ZTcpServer::sweepEnd));
    binding.keep(QObject::connect(processor, &ZSweepProcessor::trigger, q, &ZTcpServer::trigger));
    binding.keep(QObject::connect(device, &ZMarviloxDevice::error, q, &ZTcpServer::deviceError));
    binding.keep(QObject::connect(device, &ZMarviloxDevice::fileReadFinished, q, &ZTcpServer::onFileReadFinished));
    // For an initialized device connectDevice() calls marviloxInit() itself, so the two signals
    // that lead there are left unconnected.
    if (device->isInitialized())
        return;
    binding.keep(QObject::connect(device, &ZMarviloxDevice::initializationFinished, q, &ZTcpServer::marviloxInit));
    binding.keep(QObject::connect(device, &ZMarviloxDevice::initializationError, q, &ZTcpServer::marviloxInitError));
}

// Ends the recording while the binding still has the device, then takes the device out of the
// binding. Without a served device it stops there, but a pending reconnect has been withdrawn all
// the same.
void ZTcpServerPrivate::releaseDevice(const QString &reason)
{
    binding.withdrawReconnect();
    recording.release(reason);
    const std::shared_ptr<const ZServedDevice> old = binding.release();
    if (!old)
        return;

    // The connections drop their device and processor before the binding lets go of them. The
    // local shared pointer keeps the old record alive until this method returns.
    connections.bind(nullptr, nullptr);
    binding.letGo(*old);
}

void ZTcpServerPrivate::reopenDevice()
{
    // Opening runs the event loop.
    const QPointer<ZTcpServer> server = q;
    // Asked before reopen(), because the state of the binding may change while the event loop runs
    // there.
    const bool canOpen = binding.canReopen();
    std::unique_ptr<ZMarviloxDevice> device = binding.reopen();
    if (!server)
        return;

    // Without a request there is nothing left to reopen for, and the unique pointer deletes a
    // device that was opened meanwhile.
    const std::optional<ZServerDeviceBinding::ReconnectRequest> request = binding.finishReopening();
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

    // Copied now, because connectDevice() takes the device over and may see it released before the
    // announcement is made.
    const QString description = device->chipinfo().description;
    // Has to precede connectDevice(): for an initialized device that call can run through to
    // currentMarviloxSetupCompleted(), which takes the sweep start.
    if (request->sweeping)
        binding.sweepAtNextSetup();
    q->connectDevice(device.release());
    // Reading the setup can release the device or end the server, so both are checked again. The
    // server comes first, as the binding is reached through it. Without a client id nothing is
    // announced.
    if (server && binding.served() && request->clientId) {
        announce(QStringLiteral("SERVER:RECONNECT_MARVILOX"),
                 QStringLiteral("Client: %1 has reconnected device: %2").arg(*request->clientId).arg(description));
    }
}

// Works on the processor of the served device, so it must run after binding.serve().
void ZTcpServer::loadPeakSuppression(bool select)
{
    const QString path = ZServerConfig::filePath(*d->configuration, ZServerConfig::PeakSuppressionFile);
    // When the configuration names no file, a failed load is normal and is not logged.
    const bool named = !ZServerConfig::text(*d->configuration, ZServerConfig::PeakSuppressionFile.name).isEmpty();
    // A file named with a slip would leave the custom suppression without spurs, and its spurs shown as signals.
    if (!processor()->setPeakSuppression(path, select) && named) {
        // Where it is there, what is wrong with it is where to mend it.
        QString why = QStringLiteral("it does not exist") + ZFileUtil::nearestFilesText(path);
        // A missing file keeps the text set above. For an existing one readFile() gets the text to
        // fill in, and if the file reads well, the remaining reason is that it holds no spurs.
        if (QDomDocument document; QFileInfo::exists(path) && ZDomUtil::readFile(document, path, &why))
            why = QStringLiteral("it holds no spurs");
        d->logs.eventLog().logError(
            QStringLiteral("The peak suppression file %1 cannot be read (%2), so the custom peak suppression %3")
                .arg(QFileInfo(path).absoluteFilePath(), why,
                     processor()->hasCustomPeakSuppression() ? QStringLiteral("keeps the spurs read before")
                                                             : QStringLiteral("is off")));
    }
    // Checked whatever setPeakSuppression() returned, as a file can load and still contain slips.
    if (const QStringList slips = ZPeakSuppressionCustom::slipsInFile(path); !slips.isEmpty()) {
        d->logs.eventLog().logError(QStringLiteral("The peak suppression file %1 is read other than written: %2")
                                        .arg(path, slips.join(QLatin1String("; "))));
    }
}

void ZTcpServer::connectDevice(ZMarviloxDevice *device)
{
    // Returning before releaseDevice() matters: passing the device that is already served must not
    // tear it down.
    if (!device || d->binding.isKnown(device))
        return;

    // The old device goes before the new one is served, and signals are wired only after the
    // processor has been set up. An initialized device is then started here, any other by its
    // initializationFinished signal.
    d->releaseDevice();
    d->binding.serve(device);
    loadPeakSuppression(false);
    processor()->setEnableTraceAverage(true);
    if (ZServerCommands::tableType(*device) == MarviloxDeviceType::NF)
        device->setVariable(SV::Sensor, ZSensor::Analog);

    d->wireDevice();
    if (device->isInitialized())
        marviloxInit();
}

void ZTcpServer::marviloxInit()
{
    const ZDeviceHold served(d->binding.served(), this);
    ZMarviloxDevice *device = served->device.get();
    // This method also runs from marviloxInitError(), so it can run more than once for a device.
    // The unique connection keeps a written variable from being broadcast twice.
    d->binding.keep(
        connect(device, &ZMarviloxDevice::variableWritten, this, &ZTcpServer::variableWritten, Qt::UniqueConnection));
    // Binding the connections and marking it comes before initMarviloxEnvironment(), which returns
    // without reading anything unless the binding is bound.
    d->connections.bind(device, served->processor.get());
    d->binding.markBound();

    // A request can fail inside the call.
    for (const quint16 file : {MarviloxFile::CalibrationDate, MarviloxFile::History}) {
        device->readFile(file);
        // The hold keeps the record readable after a release, so this flag can be tested. Once it
        // is set, no member of the server may be touched.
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

    const ZDeviceHold served(d->binding.served(), this);
    d->binding.setFailure(QStringLiteral("Generic communication error!"));
    d->logs.eventLog().logError(QLatin1String("void ZTcpServer::marviloxInitError(quint16, int)")
                                + d->binding.failure());
    shutdown();
}

void ZTcpServer::deviceError(int errorCode)
{
    // Keeps the record in reach until failDevice() has returned, shutdown included.
    const ZDeviceHold served(d->binding.served(), this);
    d->binding.cutOff();

    const QString failure = served->device->errorString();
    d->failDevice(failure, deviceErrorMessage(errorCode, failure));
}

void ZTcpServerPrivate::failDevice(const QString &failure, const QString &message)
{
    // The failure is set first, so that deviceFailure() already gives it while the message goes
    // out. The broadcast has to precede the shutdown to reach the clients.
    binding.setFailure(failure);
    const QString folder =
        ZServerConfig::text(*configuration, ZServerConfig::ConfigFolder, QString::number(connections.port()));
    logs.reportFailure(message, folder);
    q->broadCast(message);
    q->shutdown();
}

void ZTcpServer::setDeviceOpener(DeviceOpener opener)
{
    d->binding.setOpener(std::move(opener));
}

void ZTcpServer::disconnectDevice(QTcpSocket *socket)
{
    // Without a valid socket the device is still released, only unannounced. The announcement
    // comes first because it reads the description from the served device.
    if (d->binding.served() && socket && socket->isValid()) {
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

    // Filled in before the release, after which the sweeping state can no longer be asked for. A
    // call that comes from no connection leaves the client id unset.
    ZServerDeviceBinding::ReconnectRequest request;
    if (const auto *client = qobject_cast<ZServerConnection *>(sender()))
        request.clientId = client->socketId();
    request.sweeping = device() && device()->isSweeping();

    // The recording holds the analyser that goes: it ends, and nobody may think it goes on.
    d->releaseDevice(QStringLiteral("the analyser was reconnected"));
    d->logs.eventLog().log(QStringLiteral("Reconnect Marvilox device"));
    if (d->binding.requestReconnect(request))
        return;

    // The chip cannot be opened until the old device has closed it, which is after destroyed().
    const auto reopen = [this] { d->reopenDevice(); };
    // The queued call lets the destructor finish before reopenDevice() runs, and having the server
    // as its context drops the call if the server goes first. With no device waiting to be
    // destroyed, reopening starts at once.
    if (ZMarviloxDevice *released = d->binding.releasedDevice())
        connect(released, &QObject::destroyed, this, reopen, Qt::QueuedConnection);
    else
        reopen();
}

void ZTcpServer::onFileReadFinished(ushort fid, const QByteArray &data, int /*status*/)
{
    // Answers to the two requests of marviloxInit() arrive here. Other files are ignored.
    if (fid == MarviloxFile::History) {
        const QString note = d->binding.takeHistory(data);
        if (!note.isEmpty())
            d->logs.eventLog().logError(note);
    } else if (fid == MarviloxFile::CalibrationDate) {
        d->binding.takeCalibrationDate(data);
    }
}

void ZTcpServer::variableWritten(vid_t vid, float value)
{
    d->logs.eventLog().log(serverDebugLine(QStringLiteral("Variable written: %1 -> %2 ").arg(vid).arg(value)));
    broadCast(ZTcpProtocols::variablePackage(device(), vid, value));
}

ZMarviloxDevice *ZTcpServer::device() const
{
    return d->binding.device();
}

ZSweepProcessor *ZTcpServer::processor() const
{
    return d->binding.processor();
}

QString ZTcpServer::deviceFailure() const
{
    return d->binding.failure();
}

QStringList ZTcpServer::deviceHistory() const
{
    return d->binding.history();
}

QString ZTcpServer::calibrationDate() const
{
    return d->binding.calibrationDate();
}

QString ZTcpServer::suffixByVariable(const QString &name) const
{
    // "StartFrequency" gets a space and the device's scale hint. Without a served device a
    // frequency falls through to the empty suffix, while "SweepTime" needs no device.
    if (name.endsWith(QLatin1String("Frequency")) && d->binding.served())
        return QLatin1Char(' ') + device()->scaleHintSuffix();
    if (name == QLatin1String("SweepTime"))
        return QStringLiteral(" ms");
    return {};
}
