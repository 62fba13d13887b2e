#include "core/processing/zsweepprocessor_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zswitchdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/network/znetworkdevice.h"
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/profiles/zprofile.h"
#include "core/types/zstoragelocation.h"

#include <QDateTime>
#include <QMetaMethod>

namespace {

constexpr vid_t SweepVariables[] = {
    SV::StartFrequency,       SV::StopFrequency,       SV::SpanFrequency, SV::CenterFrequency,
    SV::VideoBandwidth,       SV::ResolutionBandwidth, SV::SweepTime,     SV::AttenuationFactor,
    SV::SweepFrequencyPoints, SV::Preamplifier,        SV::EnableCache,   SV::RBWFrequencySteps,
};
constexpr vid_t LowFrequencyVariables[] = {SV::SampleProcessing, SV::Dimension, SV::Sensor};
constexpr vid_t HighFrequencyVariables[] = {SV::DetectorMode, SV::ReceiverConfiguration};

/// Returns whether anything had to be requested.
template <size_t Count>
bool requestMissing(ZMarviloxDevice *device, const vid_t (&variables)[Count])
{
    bool requested = false;
    for (const vid_t vid : variables) {
        if (!device->cache()->hasValue(vid) && device->hasVariable(vid)) {
            device->getVariable(vid);
            requested = true;
        }
    }
    return requested;
}

/// Lets the server behind a network client, and through it the other clients, know the profile.
void announceProfile(ZMarviloxDevice *device, const QString &id)
{
    auto *client = qobject_cast<ZNetworkDevice *>(device);
    if (!client || !ZTcpProtocols::fitsOnOneLine(id))
        return;
    qCDebug(lcProcessing, "setting network profile: %s", id.toLatin1().constData());
    client->write(QStringLiteral("MARV:INFO:PROFILE %1\n").arg(id));
}

} // namespace

ZSweepProcessorPrivate::ZSweepProcessorPrivate(ZSweepProcessor *processor)
    : q(processor)
    , boundary(processor)
    , corrections(processor)
{
}

// Qt may call these with a lock of its own held, so they ask no QObject anything.
void ZSweepProcessorPrivate::countReceivers(const QMetaMethod &signal, int change)
{
    static const QMetaMethod rawValue = QMetaMethod::fromSignal(&ZSweepProcessor::rawMeasurementData);
    static const QMetaMethod value =
        QMetaMethod::fromSignal(qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData));
    static const QMetaMethod sweepStart = QMetaMethod::fromSignal(&ZSweepProcessor::sweepStarted);
    if (signal == rawValue)
        rawValueReceivers += change;
    else if (signal == value)
        valueReceivers += change;
    else if (signal == sweepStart)
        sweepStartReceivers += change;
}

void ZSweepProcessor::connectNotify(const QMetaMethod &signal)
{
    QObject::connectNotify(signal);
    d->countReceivers(signal, 1);
}

void ZSweepProcessor::disconnectNotify(const QMetaMethod &signal)
{
    QObject::disconnectNotify(signal);
    d->countReceivers(signal, -1);
}

ZSweepProcessor::ZSweepProcessor(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZSweepProcessorPrivate>(this))
{
    connect(&d->boundary.timer(), &QTimer::timeout, this, &ZSweepProcessor::emitBoundaryChanged);
    connect(this, &ZSweepProcessor::reset, this, [this] { advanceGroup(); });
    for (const auto changed : {&ZSweepProcessor::antennaChanged, &ZSweepProcessor::attenuatorChanged,
                               &ZSweepProcessor::cableChanged, &ZSweepProcessor::manualCalibrationChanged,
                               &ZSweepProcessor::preamplifierChanged, &ZSweepProcessor::probeChanged})
        connect(this, changed, this, &ZSweepProcessor::calibrationChanged);

    setPeakSuppression(ZStorageLocation::dataFilename(QStringLiteral("peak_suppression.xml"), true), false);
}

ZSweepProcessor::~ZSweepProcessor()
{
    if (d->profile && d->profile->parent() == this)
        delete d->profile;
}

ZMarviloxVariablesCache *ZSweepProcessor::cache() const
{
    const ZMarviloxDevice *current = device();
    return current ? current->cache() : nullptr;
}

int ZSweepProcessor::currentHeadPos() const
{
    return d->assembly.headPosition();
}

int ZSweepProcessor::currentSweepGroup() const
{
    return d->assembly.groupId();
}

int ZSweepProcessor::currentSweepGroupCount() const
{
    return d->accumulator.sweepCount();
}

bool ZSweepProcessor::isLearning() const
{
    return d->accumulator.isLearning();
}

int ZSweepProcessor::samplesPerSecond() const
{
    return d->reader.samplesPerSecond();
}

int ZSweepProcessor::sweepTime() const
{
    return d->assembly.sweepTime();
}

const QList<ZSweep> &ZSweepProcessor::sweeps() const
{
    return d->accumulator.sweeps();
}

const ZSweep &ZSweepProcessor::sweep(int index) const
{
    return sweeps().at(index);
}

ZProfile *ZSweepProcessor::profile() const
{
    return d->profile;
}

QString ZSweepProcessor::profileId() const
{
    return d->profileId;
}

void ZSweepProcessor::setProfile(ZProfile *profile, bool apply, ZProfile::Bounds bounds)
{
    // A device may run the event loop while it takes the settings.
    const QPointer<ZProfile> guarded = profile;
    if (guarded && apply)
        guarded->applySettings(this, bounds);

    d->profile = guarded;
    d->profileId = guarded ? guarded->id() : QString();
    announceProfile(device(), d->profileId);
    emit sweepProfileChanged();
}

bool ZSweepProcessor::ensureCached()
{
    ZMarviloxDevice *current = device();
    if (!current)
        return false;

    const bool commonMissing = requestMissing(current, SweepVariables);
    const bool familyMissing = current->isDeviceType(MarviloxDeviceType::NF)
                                 ? requestMissing(current, LowFrequencyVariables)
                                 : requestMissing(current, HighFrequencyVariables);
    return !commonMissing && !familyMissing;
}

void ZSweepProcessor::deviceChanged(ZMarviloxDevice *, ZMarviloxDevice *current)
{
    d->assembly.replaceDevice();
    d->deviceConnections.clear();
    gpsDeviceChanged(current ? current->gpsDevice() : nullptr, nullptr);

    if (current) {
        d->deviceConnections << connect(current->cache(), &ZMarviloxVariablesCache::variableChanged, this,
                                        &ZSweepProcessor::variableChanged)
                             << connect(current, &ZMarviloxDevice::measurementData, this,
                                        qOverload<>(&ZSweepProcessor::measurementData))
                             << connect(current, &ZMarviloxDevice::gpsDeviceChanged, this,
                                        &ZSweepProcessor::gpsDeviceChanged)
                             // The values in hand then belong to no device.
                             << connect(current, &QObject::destroyed, this, [this] { d->assembly.replaceDevice(); });
        // A sweep from a server ends only with the first value of the next, which after a lost connection or a
        // stop of the analyser comes only once it is made again or sweeps: the sweep would seem to have lasted all
        // the while. A server sends whole sweeps, so the running one is complete. The stop is followed once the
        // values in hand have been taken, as it may be announced in the middle of them.
        if (const auto *client = qobject_cast<const ZNetworkDevice *>(current)) {
            d->watchServedSweeps(*client);
            d->deviceConnections << connect(client, &ZNetworkDevice::connectionLost, this,
                                            [this] { d->finishServedSweep(); })
                                 << connect(
                                        client, &ZMarviloxDevice::sweeping, this,
                                        [this, client](bool sweeping) {
                                            // A stop that sweeping has resumed from since ends nothing. The base
                                            // holds the last state announced; the client's own isSweeping() waits
                                            // for the server to confirm a stop that this client asked for.
                                            if (!sweeping && !client->ZMarviloxDevice::isSweeping())
                                                d->finishServedSweep();
                                        },
                                        Qt::QueuedConnection);
        }
        // A switch that moves to another analyser is bound again, as a new device is.
        if (const auto *proxy = qobject_cast<const ZSwitchDevice *>(current))
            d->deviceConnections << connect(proxy, &ZSwitchDevice::masterChanged, this, [this] {
                if (ZMarviloxDevice *same = device())
                    deviceChanged(same, same);
            });
        ensureCached();
        advanceGroup();
        d->followDeviceSpurs();
        d->showUnitOf(*current);
    }
    emit deviceChanged();
}

void ZSweepProcessor::gpsDeviceChanged(ZGpsLoggerDevice *current, ZGpsLoggerDevice *)
{
    d->gpsConnections.clear();
    if (current)
        d->gpsConnections << connect(current, &ZGpsLoggerDevice::gpsRecordRead, this, &ZSweepProcessor::gpsData);
}

void ZSweepProcessor::updateSweepStart(ZSweep &sweep)
{
    sweep.setStartTime(QDateTime::currentDateTime());
}

void ZSweepProcessor::updateSweepFinish(ZSweep &sweep)
{
    // The sweep object is reused, so without a logger it has to lose the position of an earlier sweep.
    const ZGpsLoggerDevice *logger = device() ? device()->gpsDevice() : nullptr;
    sweep.setGeoData(logger && logger->isStreaming() ? logger->lastRecord() : ZGeoData());
    sweep.setStopTime(QDateTime::currentDateTime());
}

#include "moc_zsweepprocessor.cpp"
