#include "core/device/zmarviloxdevice.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxdevice_p.h"
#include "core/device/zmarviloxfactory.h"
#include "core/device/zmarviloxvariablescache.h"

#include <QTcpSocket>

#include <algorithm>

namespace {

void registerDeviceMetaTypes()
{
    qRegisterMetaType<vid_t>("vid_t");
    qRegisterMetaType<MarviloxDeviceType>();
}
Q_CONSTRUCTOR_FUNCTION(registerDeviceMetaTypes)

int bandwidthIndex(const ZMarviloxDevice &device, const QList<rbwsetup> &bandwidths, const ZFrequency &wanted)
{
    const auto found = std::find_if(bandwidths.begin(), bandwidths.end(),
                                    [&](const rbwsetup &row) { return row.frequency <= wanted; });
    if (found == bandwidths.end())
        return 0;
    const int position = int(found - bandwidths.begin());
    return device.isDeviceType(MarviloxDeviceType::NF) ? position : BandwidthIndex::toWireValue(position);
}

} // namespace

ZMarviloxDevice::ZMarviloxDevice(QIODevice *io, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZMarviloxDevicePrivate>())
{
    d->io = io;
    if (io && !io->parent())
        io->setParent(this);

    d->cache = new ZMarviloxVariablesCache(this);
    d->cache->setDevice(this);

    connect(this, &ZMarviloxDevice::verificationFinished, this, &ZMarviloxDevice::onVerificationFinished);
}

ZMarviloxDevice::~ZMarviloxDevice()
{
    // The derived class is gone, so the cache must not ask it for anything any more.
    d->cache->setDevice(nullptr);

    if (qobject_cast<QTcpSocket *>(d->io))
        d->io->deleteLater();
    if (d->io)
        d->io->close();
    if (d->gpsDevice && !d->gpsDevice->parent())
        d->gpsDevice->deleteLater();
    ZMarviloxFactory::deviceDestroyed(this);
}

double ZMarviloxDevice::scaleHint() const
{
    return 1.0 / double(ZFrequency::factorForUnit(frequencyUnit()));
}

QString ZMarviloxDevice::scaleHintSuffix() const
{
    return QLatin1String(ZFrequency::suffixForUnit(frequencyUnit()));
}

int ZMarviloxDevice::resolutionBandwidthIndex(const ZFrequency &bandwidth) const
{
    return bandwidthIndex(*this, resolutionBandwidths(), bandwidth);
}

int ZMarviloxDevice::videoBandwidthIndex(const ZFrequency &bandwidth) const
{
    return bandwidthIndex(*this, videoBandwidths(), bandwidth);
}

void ZMarviloxDevice::setSweeping(bool enabled)
{
    d->sweeping = enabled;
    emit sweeping(enabled);
}

bool ZMarviloxDevice::isSweeping() const
{
    return d->sweeping;
}

bool ZMarviloxDevice::isOpen() const
{
    return d->io && d->io->isOpen();
}

bool ZMarviloxDevice::isDeviceType(MarviloxDeviceType) const
{
    return false;
}

QDate ZMarviloxDevice::lastCalibrationDate() const
{
    return {};
}

float ZMarviloxDevice::signalFactor() const
{
    return 1.0F;
}

void ZMarviloxDevice::emitVariableRead(vid_t vid, float value)
{
    followSweepingVariable(vid, value);
    emit variableRead(vid, value);
}

void ZMarviloxDevice::emitVariableWritten(vid_t vid, float value)
{
    followSweepingVariable(vid, value);
    emit variableWritten(vid, value);
}

void ZMarviloxDevice::followSweepingVariable(vid_t vid, float value)
{
    if (vid != SV::UsbMeasurementData || value == UnknownVariableValue)
        return;
    const bool enabled = value != 0.0F;
    if (enabled != d->sweeping)
        ZMarviloxDevice::setSweeping(enabled);
}

bool ZMarviloxDevice::verifyId()
{
    d->verified = true;
    return true;
}

void ZMarviloxDevice::logout()
{
    d->verified = false;
}

void ZMarviloxDevice::onVerificationFinished(bool verified)
{
    d->verified = verified;
}

bool ZMarviloxDevice::isVerified() const
{
    return d->verified;
}

QIODevice *ZMarviloxDevice::io() const
{
    return d->io;
}

ZMarviloxVariablesCache *ZMarviloxDevice::cache() const
{
    return d->cache;
}

QString ZMarviloxDevice::variableName(vid_t vid) const
{
    return variables().key(vid);
}

vid_t ZMarviloxDevice::variableId(const QString &name) const
{
    return variables().value(name);
}

bool ZMarviloxDevice::hasVariable(vid_t vid) const
{
    return hasVariable(variableName(vid));
}

bool ZMarviloxDevice::hasVariable(const QString &name) const
{
    return variables().contains(name);
}

int ZMarviloxDevice::lastError() const
{
    return d->lastError;
}

int ZMarviloxDevice::lastBackendError() const
{
    return d->lastBackendError;
}

QString ZMarviloxDevice::errorString() const
{
    return d->lastError == MarviloxError::IoBackend && d->io ? d->io->errorString() : d->errorString;
}

void ZMarviloxDevice::setLastError(int code)
{
    d->lastError = code;
    emit error(code);
}

void ZMarviloxDevice::setErrorString(const QString &text)
{
    d->errorString = text;
}

void ZMarviloxDevice::raiseError(int code)
{
    setErrorString(marvilox_error_desc(code));
    setLastError(code);
}

void ZMarviloxDevice::setLastBackendError(int backendCode)
{
    d->lastBackendError = backendCode;
    raiseError(MarviloxError::IoBackend);
}

ZGpsLoggerDevice *ZMarviloxDevice::gpsDevice() const
{
    return d->gpsDevice;
}

ZGpsLoggerDevice *ZMarviloxDevice::connectGpsDevice(ZGpsLoggerDevice *logger)
{
    const QPointer<ZGpsLoggerDevice> old = gpsDevice();
    if (logger == old)
        return logger;

    d->gpsDevice = logger;
    if (old)
        old->setStreaming(false);

    // Starting a logger runs the event loop, which neither it nor this device has to survive.
    const QPointer<ZMarviloxDevice> self = this;
    const QPointer<ZGpsLoggerDevice> current = logger;
    if (current)
        current->init();
    if (current)
        current->setStreaming(true);
    if (self)
        emit gpsDeviceChanged(current, old);
    return old;
}

#include "moc_zmarviloxdevice.cpp"
