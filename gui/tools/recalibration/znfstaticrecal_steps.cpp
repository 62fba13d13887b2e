// The steps of a run, in their order.

#include "gui/tools/recalibration/znfstaticrecal_p.h"
#include "gui/zguilogging_p.h"

#include "core/device/zmarviloxfactory.h"
#include "core/processing/profiles/zprofile.h"
#include "core/util/zwait.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace {

using Private = ZNFStaticRecalPrivate;

constexpr int SearchedChips = 3;
constexpr int InitializationTimeoutMs = 5000;

constexpr float SweepTimeMs = 100;
constexpr float Bandwidth3kHz = 7;

struct FoundDevice
{
    QPointer<ZMarviloxDevice> device;
    /// Null for a device that was open already, and so belongs to someone else.
    std::unique_ptr<ZMarviloxDevice> owner;
};

FoundDevice openDevice(int index)
{
    const QList<ZMarviloxDevice *> inUse = ZMarviloxFactory::openDevices();
    ZMarviloxDevice *device = ZMarviloxFactory::openDevice(index);
    return {device, std::unique_ptr<ZMarviloxDevice>(inUse.contains(device) ? nullptr : device)};
}

/// Runs the event loop.
FoundDevice findStaticSensor()
{
    for (int index = 0; index < SearchedChips; ++index) {
        FoundDevice found = openDevice(index);
        if (!found.device || !found.device->isDeviceType(MarviloxDeviceType::NF))
            continue;

        // The options are not known before that.
        ZWait::until(
            found.device.data(), &ZMarviloxDevice::initializationFinished,
            [&found] { return found.device->isInitialized(); }, InitializationTimeoutMs);
        if (Private::hasStaticSensor(found.device))
            return found;
    }
    return {};
}

} // namespace

void ZNFStaticRecal::connectDevice()
{
    if (!d->isIn(Private::Connect))
        return;
    d->runConnections.clear();
    d->processor.setDevice(nullptr);
    d->device = nullptr;
    d->ownedDevice.reset();
    d->guardTimer.start();

    // A run that is started during the search of a stopped one gets the result of that.
    if (std::exchange(d->searching, true))
        return;
    qCDebug(lcGui, "STATIC RECAL: connect device");
    repaint();

    const QPointer<QWidget> self = this;
    FoundDevice found = findStaticSensor();
    if (!self)
        return;
    d->searching = false;
    if (!d->isIn(Private::Connect))
        return;
    if (!found.device) {
        emit error(tr("no NF device with static sensor found"));
        return;
    }

    d->device = found.device;
    d->ownedDevice = std::move(found.owner);
    d->watchDevice();
    emit showDeviceDescription(d->device->chipinfo().description);
    emit deviceConnected(d->device);
}

void ZNFStaticRecalPrivate::setZeroFrequency(vid_t vid)
{
    device->setVariable(vid, device->hzToDevice(ZFrequency()));
}

void ZNFStaticRecal::setStartFrequency()
{
    d->setZeroFrequency(SV::StartFrequency);
}

void ZNFStaticRecal::setStopFrequency()
{
    d->setZeroFrequency(SV::StopFrequency);
}

void ZNFStaticRecal::setDeviceParameters()
{
    qCDebug(lcGui, "STATIC RECAL: set device parameters");
    // A profile takes 0 Hz for "leave it as it is" when that is its range, but not when it is a setting.
    const std::pair<vid_t, float> settings[] = {
        {SV::StartFrequency, 0},
        {SV::StopFrequency, 0},
        {SV::SweepTime, SweepTimeMs},
        {SV::Sensor, float(ZSensor::StaticX)},
        {SV::ResolutionBandwidth, Bandwidth3kHz},
        {SV::VideoBandwidth, 0},
        {SV::AttenuationFactor, 0},
    };
    ZProfile profile(QStringLiteral("_static_recal"), ZFrequency(), ZFrequency());
    profile.setValidDevice(MarviloxDeviceType::NF);
    for (const auto &[vid, value] : settings)
        profile.updateSetting(d->device->variableName(vid), value);

    d->currentSensor = ZSensor::StaticX;
    d->processor.setDevice(d->device);
    profile.applySettings(&d->processor);
}

bool ZNFStaticRecal::sensorWritten(vid_t sv, float val)
{
    if (sv != SV::Sensor)
        return false;
    // While an axis is logged, another sensor would falsify its offset.
    const bool logging = d->awaitingSensor || d->loggingTimer.isActive();
    if (logging ? !d->checkSensor(val) : val != float(d->currentSensor))
        return false;

    qCDebug(lcGui, "STATIC RECAL: sensor %u set", d->currentSensor);
    emit sensorSet(d->currentSensor);
    return true;
}

bool ZNFStaticRecalPrivate::checkSensor(double sensor)
{
    if (sensor == currentSensor)
        return true;
    emit q->error(ZNFStaticRecal::tr("wrong sensor setting: %1 (expected %2)").arg(sensor).arg(currentSensor));
    return false;
}

void ZNFStaticRecal::backupCalibration()
{
    qCDebug(lcGui, "STATIC RECAL: retrieving old calibration");
    d->device->readFile(MarviloxFile::StaticSensorOffsets);
}

void ZNFStaticRecal::saveCalibrationValues(ushort fid, const QByteArray &data, int /*status*/)
{
    if (fid != MarviloxFile::StaticSensorOffsets || !d->isIn(Private::Backup))
        return;

    if (data.isEmpty()) {
        qCDebug(lcGui, "STATIC RECAL: no correction value found");
        emit backupProcessed(false);
    } else if (const auto offsets = ZStaticOffsetFile::decode(data)) {
        qCDebug(lcGui, "STATIC RECAL: backup values: %s", qPrintable(ZStaticOffsetFile::toText(*offsets)));
        d->offsetFile.setBackup(data);
        emit backupProcessed(true);
    } else {
        emit error(tr("invalid correction value read"));
    }
}

void ZNFStaticRecal::deleteCalibration()
{
    qCDebug(lcGui, "STATIC RECAL: delete old calibration file");
    d->offsetFile.remove();
}

void ZNFStaticRecalPrivate::takeDeleteAnswer(int status)
{
    if (!isIn(Delete))
        return;
    if (status == MarviloxFileStatus::Ok || !offsetFile.hasBackup())
        emit oldOffsetsDeleted();
    else
        emit q->error(ZNFStaticRecal::tr("could not delete the old calibration (status %1)").arg(status));
}

void ZNFStaticRecalPrivate::selectAxis(char name, uint sensor)
{
    qCDebug(lcGui, "STATIC RECAL: start %c Logging", name);
    currentSensor = sensor;
    awaitingSensor = true;
    device->setVariable(SV::Sensor, float(sensor));
}

void ZNFStaticRecal::startXLogging()
{
    d->selectAxis('X', ZSensor::StaticX);
}

void ZNFStaticRecal::startYLogging()
{
    d->selectAxis('Y', ZSensor::StaticY);
}

void ZNFStaticRecal::startZLogging()
{
    d->selectAxis('Z', ZSensor::StaticZ);
}

void ZNFStaticRecal::startLogging(uint sensor)
{
    if (!std::exchange(d->awaitingSensor, false) || !d->checkSensor(sensor))
        return;
    d->runCounter = 0;
    d->recordedValues.clear();
    d->device->setSweeping(true);
    d->loggingTimer.start();
}

void ZNFStaticRecal::recordSweep(ZSweep &data)
{
    qCDebug(lcGui, "STATIC RECAL: recording sweep with %d entries", data.size());
    d->recordedValues.append(data);
}

void ZNFStaticRecal::storeMax()
{
    const ZSweep::Points values = std::exchange(d->recordedValues, {});
    qCDebug(lcGui, "STATIC RECAL: store maximum of %d values", values.size());
    // A level that is no number or infinite is none: as the first it would be the maximum, and the offset written
    // into the analyser no number.
    std::optional<double> highest;
    for (const ZMeasurementValue &value : values) {
        if (std::isfinite(value.value) && (!highest || value.value > *highest))
            highest = value.value;
    }
    if (!highest) {
        emit error(tr("no measurement values recorded for logrun %1").arg(d->runCounter));
        return;
    }

    const double maximum = *highest;
    d->runMaxima[d->currentSensor - ZSensor::StaticX][size_t(d->runCounter++)] = maximum;
    qCDebug(lcGui, "STATIC RECAL: maximum value %g stored", maximum);
    d->ui.progressBar->setValue(d->ui.progressBar->value() + 1);
    if (d->runCounter < Private::RunsPerAxis)
        return;

    qCDebug(lcGui, "STATIC RECAL: loggingFinished %u", d->currentSensor);
    d->loggingTimer.stop();
    d->device->setSweeping(false);
    emit loggingFinished();
}

double ZNFStaticRecal::calcAverage(const double *runs)
{
    return std::accumulate(runs + 1, runs + Private::RunsPerAxis, 0.0) / (Private::RunsPerAxis - 1);
}

void ZNFStaticRecal::updateCalibration()
{
    for (size_t axis = 0; axis < d->newOffsets.size(); ++axis)
        d->newOffsets[axis] = calcAverage(d->runMaxima[axis].data());
    qCDebug(lcGui, "STATIC RECAL: storing offsets: %s", qPrintable(ZStaticOffsetFile::toText(d->newOffsets)));
    uploadCalibrationData();
}

void ZNFStaticRecal::uploadCalibrationData()
{
    qCDebug(lcGui, "STATIC RECAL: writing new calibration file");
    d->offsetFile.write(d->newOffsets);
}

void ZNFStaticRecalPrivate::takeWriteAnswer(int status)
{
    if (!isIn(Upload))
        return;
    if (status == MarviloxFileStatus::Ok)
        emit newOffsetsWritten();
    else
        emit q->error(ZNFStaticRecal::tr("could not write the new calibration (status %1)").arg(status));
}
