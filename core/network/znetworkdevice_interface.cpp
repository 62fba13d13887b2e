// How the client answers the device interface: from the template, from what it has received, or by asking the server.

#include "core/network/znetworkdevice_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/zmarviloxfamilies.h"
#include "core/device/zmarviloxvariablescache.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

/// After a query or a setting, the variable is not asked for again for this long.
constexpr int QuietPeriodMs = 500;
constexpr int SettingDecimals = 3;

} // namespace

QString ZNetworkDevice::templateClassName() const
{
    return d->templateDevice ? QLatin1String(d->templateDevice->metaObject()->className()) : QString();
}

QString ZNetworkDevice::setupClassName() const
{
    return d->setupClass;
}

bool ZNetworkDevice::isClassUnknown() const
{
    return d->classUnknown;
}

const ZMarviloxDevice *ZNetworkDevice::describedDevice() const
{
    return d->templateDevice;
}

const emu_entry *ZNetworkDevice::measureUnit() const
{
    if (isDeviceType(MarviloxDeviceType::NF))
        return ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(variableToInt(cache()->value(SV::Sensor)));
    return ZStandInDevice::measureUnit();
}

QString ZNetworkDevice::broadbandOptionName() const
{
    return d->templateDevice ? d->templateDevice->broadbandOptionName() : QString();
}

bool ZNetworkDevice::isDeviceType(MarviloxDeviceType type) const
{
    if (type == MarviloxDeviceType::Network)
        return true;
    return type != MarviloxDeviceType::Usb && d->templateDevice && d->templateDevice->isDeviceType(type);
}

bool ZNetworkDevice::isInitialized() const
{
    return d->templateDevice != nullptr;
}

ZFrequency ZNetworkDevice::calibratedFrequencyMaximum() const
{
    return d->calibratedMaximum;
}

QStringList ZNetworkDevice::manufacturerInformation() const
{
    return d->information;
}

quint16 ZNetworkDevice::features() const
{
    return d->features;
}

ZMarviloxChipInformation ZNetworkDevice::chipinfo() const
{
    return d->chipInformation;
}

int ZNetworkDevice::readData(ZMeasurementValue *values, int maxCount)
{
    if (d->authentication <= ZTcpProtocols::NoAuthentication)
        return -1;

    const int count = int(std::min(size_t(std::max(maxCount, 0)), d->values.size()));
    std::copy_n(d->values.begin(), count, values);
    d->values.erase(d->values.begin(), d->values.begin() + count);
    return count;
}

void ZNetworkDevice::purge(bool, bool)
{
    // The buffers of the link belong to the server, and to all its clients.
}

void ZNetworkDevice::resetSweep()
{
    if (d->mayWrite())
        setVariable(SV::UsbResetSweep, 1.0F);
}

void ZNetworkDevice::setSweeping(bool enabled)
{
    if (!d->mayWrite())
        return;
    setVariable(SV::UsbMeasurementData, enabled ? 1.0F : 0.0F);
    ZMarviloxDevice::setSweeping(enabled);
}

bool ZNetworkDevice::isSweeping() const
{
    return cache()->value(SV::UsbMeasurementData) > 0;
}

void ZNetworkDevice::deleteFile(quint16 fileId)
{
    if (d->mayWrite())
        emit fileDeleteFinished(fileId, MarviloxError::FileNotFound);
}

void ZNetworkDevice::readFile(quint16 fileId)
{
    if (d->mayRead())
        emit fileReadFinished(fileId, QByteArray(), MarviloxError::FileNotFound);
}

void ZNetworkDevice::writeFile(quint16 fileId, const QByteArray &)
{
    if (d->mayWrite())
        emit fileWriteFinished(fileId, MarviloxError::AccessViolation);
}

void ZNetworkDevice::getVariable(vid_t vid)
{
    const bool known = d->checkVariable(vid, Q_FUNC_INFO);
    if (!known && isInitialized())
        return;
    if (!known || !d->mayRead() || !d->requests.value(vid).quietPeriod.hasExpired()) {
        // The cache asks only once, and would wait for good for the answer to a query that was never sent.
        cache()->cancelQuery(vid);
        return;
    }

    const QString command = d->findCommand(vid, Q_FUNC_INFO);
    if (command.isEmpty())
        emitVariableRead(vid, d->setupValues.value(vid, UnknownVariableValue));
    else
        d->sendRequest(vid, command, QStringLiteral("?"));
}

float ZNetworkDevice::getVariable(vid_t vid, int timeoutMs)
{
    if (!d->checkVariable(vid, Q_FUNC_INFO) || !d->mayRead())
        return UnknownVariableValue;

    const auto answered = [&] { return d->requests.value(vid).answered; };
    // An answer that the cache has forgotten since has to be asked for again, however recent it is.
    if (answered() && !cache()->hasValue(vid))
        d->requests.remove(vid);

    const QPointer<ZNetworkDevice> self = this;
    getVariable(vid);
    if (self)
        d->readUntil(answered, timeoutMs);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return self ? cache()->value(vid) : UnknownVariableValue;
}

void ZNetworkDevice::setVariable(vid_t vid, float value)
{
    if (vid == SV::EnableCache || (vid == SV::SweepFrequencyPoints && isDeviceType(MarviloxDeviceType::NF))) {
        emit variableWritten(vid, value);
        return;
    }
    if (!d->checkVariable(vid, Q_FUNC_INFO) || !d->mayWrite() || vid == SV::DisableDisplay || vid == SV::SpeakerVolume)
        return;
    // Nothing would reach the analyser, and the setting shown would not be the one that it measures with.
    if (!isConnected()) {
        emit statusMessage(tr("The connection to the server is lost, so its analyser was not changed."));
        return;
    }

    if (cache()->hasValue(vid) && cache()->value(vid) == value)
        emitVariableWritten(vid, value);
    const QString command = d->findCommand(vid, Q_FUNC_INFO);
    if (!command.isEmpty())
        d->sendRequest(vid, command, QString::number(value, 'f', SettingDecimals));
}

bool ZNetworkDevicePrivate::checkVariable(vid_t vid, const char *caller) const
{
    const bool known = q->hasVariable(vid);
    if (!known)
        qCDebug(lcNetwork, "%s: variable %02x not found", caller, vid);
    return known;
}

QString ZNetworkDevicePrivate::findCommand(vid_t vid, const char *caller) const
{
    QString command = commands->commandStringByIdAndType(vid, ZServerCommands::MARVILOX_CONTROL);
    if (command.isEmpty())
        qCDebug(lcNetwork, "%s: no match for vid=%d", caller, vid);
    return command;
}

void ZNetworkDevicePrivate::sendRequest(vid_t vid, const QString &command, const QString &argument)
{
    requests.insert(vid, {QDeadlineTimer(QuietPeriodMs), false});
    q->write(QStringLiteral("%1 %2\n").arg(command, argument));
}
