// The commands of the category "MARVILOX:CTRL", and the replies of the device that answer them.

#include "core/server/connection/zserverconnection_p.h"
#include "core/server/zserverdebug_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/device/zsettingbounds.h"
#include "core/server/ztcpserver.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

/// The sweeps that the average covers after a client has switched sweeping on or off.
constexpr unsigned AverageSweeps = 20;

/// Nothing for a value that no finite float holds.
std::optional<float> variableValue(const ZCommandLine &line)
{
    const std::optional<double> value = line.number();
    if (!value || std::abs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

bool movesRange(vid_t vid)
{
    return vid == SV::StartFrequency || vid == SV::StopFrequency || vid == SV::CenterFrequency
        || vid == SV::SpanFrequency;
}

/// Where writing \a value to \a vid leaves the stop of the range at or below its start, as a slip in a digit of the
/// stop does: the analyser then sweeps no range, and no sweep comes, while every write is answered as done.
QString emptyRangeText(const ZMarviloxDevice &device, vid_t vid, float value)
{
    if (vid != SV::StartFrequency && vid != SV::StopFrequency)
        return {};
    const bool isStart = vid == SV::StartFrequency;
    const float other = device.cache()->value(isStart ? SV::StopFrequency : SV::StartFrequency);
    if (other == UnknownVariableValue)
        return {};
    const float start = isStart ? value : other;
    const float stop = isStart ? other : value;
    if (stop > start)
        return {};
    const auto text = [&device](float frequency) {
        return QStringLiteral("%1 %2").arg(QString::number(double(frequency)), device.scaleHintSuffix());
    };
    return QStringLiteral("Warning: the stop, %1, lies at or below the start, %2: the analyser sweeps no range, and no "
                          "sweep comes, until one of them is moved")
        .arg(text(stop), text(start));
}

/// Empty for a status that the protocol has no words for.
QString fileErrorTemplate(int status)
{
    switch (status) {
    case MarviloxFileStatus::NotFound:
        return ZServerConnection::tr("Failed to read file %1 from MARVILOX! Errorcode %2 (File not found)");
    case MarviloxFileStatus::FileSystemFull:
        return ZServerConnection::tr("Failed to read file %1 from MARVILOX! Errorcode %2 (File system full error)");
    case MarviloxFileStatus::AccessError:
        return ZServerConnection::tr("Failed to read file %1 from MARVILOX! Errorcode %2 (File system access error)");
    default:
        return {};
    }
}

} // namespace

void ZServerConnectionPrivate::handleControl(const ZCommandLine &line)
{
    log(serverDebugLine(QLatin1String("Incoming MARVILOX-CONTROL-COMMAND: ") + line.command));

    // An id that is no variable must not reach the device: any error of the device shuts the server down.
    const quint16 id = commandId(line.command, ZServerCommands::MARVILOX_CONTROL);
    if (id == ZServerCommands::NoCommand || !mayUse(line))
        return;

    const bool isFileRequest = id == ZServerCommands::readFileOperation();
    if (line.isRead()) {
        if (!isFileRequest)
            readVariable(id);
    } else if (const std::optional<float> value = variableValue(line)) {
        qCDebug(lcServer) << "void ZServerThread::handleMarviloxCommand(QString, int)"
                          << "Variable ID: " << id << " Value: " << QString::number(double(*value), 'f', 3);
        // A slip of a digit must not make the analyser sweep far beyond what it can, and record that.
        QString range;
        if (isFileRequest)
            requestFile(*value);
        else if (!ZSettingBounds::allowed(*device, id, double(*value), &range))
            answer(line.refusal(range), line.command);
        else {
            // Written all the same: a client that moves the range up sets the start first, and the stop next. The
            // warning is worked out before the write, after which the device may be gone.
            const QString empty = emptyRangeText(*device, id, *value);
            writeVariable(id, *value);
            if (!empty.isEmpty())
                answer(empty, line.command);
        }
    } else {
        answer(line.refusal(), line.command);
    }
}

void ZServerConnectionPrivate::followDevice()
{
    deviceConnections.clear();
    if (!device || link.hasEnded())
        return;
    deviceConnections << QObject::connect(device, &ZMarviloxDevice::variableRead, q, &ZServerConnection::variableRead)
                      << QObject::connect(device, &ZMarviloxDevice::fileReadFinished, q,
                                          &ZServerConnection::fileReadFinished);
}

void ZServerConnectionPrivate::readVariable(vid_t vid)
{
    forwardsVariables = true;
    device->getVariable(vid);
}

void ZServerConnectionPrivate::writeVariable(vid_t vid, float value)
{
    if (vid == SV::UsbResetSweep) {
        server->resetMaxValues();
        device->resetSweep();
        return;
    }
    if (vid == SV::UsbMeasurementData) {
        processor->setTraceAverageBufferSize(AverageSweeps);
        processor->setEnableTraceAverage(true);
        device->setSweeping(value != 0.0F);
        return;
    }

    if (movesRange(vid)) {
        server->triggerDeviceSetup();
        server->resetMaxValues();
    }
    const bool analogOnly = vid == SV::Sensor && device->isDeviceType(MarviloxDeviceType::NF)
                         && device->isDeviceType(MarviloxDeviceType::ExtendedRange);
    // In each case the device comes last: if it fails inside the call, the server has released it afterwards.
    device->setVariable(vid, analogOnly ? float(ZSensor::Analog) : value);
}

void ZServerConnectionPrivate::requestFile(float fileId)
{
    const int id = variableToInt(fileId);
    if (id <= MarviloxFile::None || id > std::numeric_limits<quint16>::max())
        return;
    requestedFiles << quint16(id);
    device->readFile(quint16(id));
}

void ZServerConnection::variableRead(vid_t vid, float value)
{
    if (!d->forwardsVariables)
        return;
    const QString package = ZTcpProtocols::variablePackage(d->device, vid, value);
    d->log(serverDebugLine(QStringLiteral("void ZServerThread::variableRead(vid_t, float)"), package));
    write(package);
}

void ZServerConnection::fileReadFinished(ushort fileId, const QByteArray &data, int state)
{
    if (!d->requestedFiles.removeOne(fileId))
        return;

    if (state == MarviloxFileStatus::Ok) {
        const QString key = QString::number(ZServerCommands::readFileOperation() + fileId);
        write(ZTcpProtocols::commandPackage(d->deviceIndex, ZTcpPackage::ValueByNumber, key,
                                            QString::fromLatin1(data.toHex()),
                                            QLatin1String(ZTcpPackage::DataVersion)));
    } else if (const QString text = fileErrorTemplate(state); !text.isEmpty()) {
        d->answer(text.arg(fileId).arg(state));
    }
}
