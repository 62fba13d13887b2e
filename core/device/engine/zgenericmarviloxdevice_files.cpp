// Device files, and the initialisation that reads the information files.

#include "core/device/engine/zgenericmarviloxdevice_p.h"
#include "core/device/engine/zinformationfiles.h"
#include "core/zmarviloxlogging_p.h"

#include <QTimer>

namespace {

constexpr int InitializationTimeoutMs = 10'000;

bool decidesInitialization(quint16 fileId)
{
    return fileId == MarviloxFile::Calibration || fileId == MarviloxFile::DeviceInformation;
}

} // namespace

void ZGenericMarviloxDevice::readFile(quint16 fileId)
{
    if (!io() || fileId == MarviloxFile::None)
        return;
    if (decidesInitialization(fileId))
        QTimer::singleShot(InitializationTimeoutMs, d.get(),
                           &ZGenericMarviloxDevicePrivate::triggerInitializationError);
    d->files.read(fileId);
}

void ZGenericMarviloxDevice::writeFile(quint16 fileId, const QByteArray &data)
{
    if (io() && fileId != MarviloxFile::None)
        d->files.write(fileId, data);
}

void ZGenericMarviloxDevice::deleteFile(quint16 fileId)
{
    if (io())
        d->files.remove(fileId);
}

void ZGenericMarviloxDevice::readInformationFiles()
{
    readFile(MarviloxFile::SignalFactor);
    readFile(MarviloxFile::DeviceInformation);
    readFile(MarviloxFile::Calibration);
}

void ZGenericMarviloxDevicePrivate::receivedFile(quint16 fileId, const QByteArray &data, int status)
{
    if (status == MarviloxFileStatus::Ok)
        parseInformationFile(fileId, data);

    if (!initialized && decidesInitialization(fileId))
        concludeInitialization(fileId, status);
    else
        emit q->fileReadFinished(fileId, data, status);
}

void ZGenericMarviloxDevicePrivate::parseInformationFile(quint16 fileId, const QByteArray &data)
{
    switch (fileId) {
    case MarviloxFile::SignalFactor:
        signalFactor = ZInformationFiles::signalFactor(data).value_or(signalFactor);
        break;
    case MarviloxFile::Calibration:
        calibratedFrequencyMaximum = ZInformationFiles::calibratedFrequencyMaximum(data);
        calibrationFileReceived = true;
        break;
    case MarviloxFile::DeviceInformation: {
        const ZInformationFiles::DeviceInformation information = ZInformationFiles::deviceInformation(data);
        features = information.features;
        manufacturerInformation = information.fields;
        infoFileReceived = true;
        break;
    }
    case MarviloxFile::CalibrationDate:
        lastCalibrationDate = ZInformationFiles::calibrationDate(data).value_or(lastCalibrationDate);
        break;
    default:
        break;
    }
}

void ZGenericMarviloxDevicePrivate::concludeInitialization(quint16 fileId, int status)
{
    if (status != MarviloxFileStatus::Ok) {
        qCDebug(lcDevice, "DEVICE INITIALIZATION ERROR: file %d could not be read (%d)", fileId, status);
        initialized = true;
        emit q->initializationError(fileId, status);
    } else if (calibrationFileReceived && infoFileReceived) {
        qCDebug(lcDevice, "DEVICE INITIALIZATION FINISHED for device %s (%s)",
                manufacturerInformation.value(MarviloxInfo::SerialNumber).toLatin1().constData(),
                manufacturerInformation.value(MarviloxInfo::Model).toLatin1().constData());
        initialized = true;
        emit q->initializationFinished();
    }
}

void ZGenericMarviloxDevicePrivate::triggerInitializationError()
{
    if (initialized || externalInitialization)
        return;
    qCDebug(lcDevice, "DEVICE INITIALIZATION FAILED");
    emit q->initializationError(MarviloxFile::None, 0);
}

bool ZGenericMarviloxDevice::isInitialized() const
{
    return d->initialized;
}

ZFrequency ZGenericMarviloxDevice::calibratedFrequencyMaximum() const
{
    return d->calibratedFrequencyMaximum;
}

QStringList ZGenericMarviloxDevice::manufacturerInformation() const
{
    return d->manufacturerInformation;
}

quint16 ZGenericMarviloxDevice::features() const
{
    return isDeviceType(MarviloxDeviceType::V5) ? quint16(ZMarviloxFeature::Preamplifier) : d->features;
}

QDate ZGenericMarviloxDevice::lastCalibrationDate() const
{
    return d->lastCalibrationDate;
}

float ZGenericMarviloxDevice::signalFactor() const
{
    return d->signalFactor;
}
