// Device files, and the initialisation that reads the information files.

#include "core/device/engine/zgenericmarviloxdevice_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QTimer>

namespace {

constexpr int InitializationTimeoutMs = 10'000;

} // namespace

void ZGenericMarviloxDevice::readFile(quint16 fileId)
{
    if (!io() || fileId == MarviloxFile::None)
        return;
    // The time runs from the request, including any wait behind other transfers. The timer is not
    // stopped when the file arrives; triggerInitializationError() checks then whether anything is
    // overdue. With the private object as context, it cannot fire after the device is gone.
    if (ZDeviceInformation::decidesInitialization(fileId))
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

// The device information sees each file first and decides who hears of it. Only a result marked
// for the caller leaves as fileReadFinished(); while further files are awaited, nothing is
// emitted.
void ZGenericMarviloxDevicePrivate::receivedFile(quint16 fileId, const QByteArray &data, int status)
{
    switch (information.receive(fileId, data, status)) {
    case ZDeviceInformation::Outcome::ForCaller:
        emit q->fileReadFinished(fileId, data, status);
        break;
    case ZDeviceInformation::Outcome::Initialized:
        emit q->initializationFinished();
        break;
    case ZDeviceInformation::Outcome::Failed:
        emit q->initializationError(fileId, status);
        break;
    case ZDeviceInformation::Outcome::Awaiting:
        break;
    }
}

// File id None with status 0 tells a timeout from a failed file, which is reported with its own id
// and status.
void ZGenericMarviloxDevicePrivate::triggerInitializationError()
{
    if (!information.isOverdue())
        return;
    qCDebug(lcDevice, "DEVICE INITIALIZATION FAILED");
    emit q->initializationError(MarviloxFile::None, 0);
}

bool ZGenericMarviloxDevice::isInitialized() const
{
    return d->information.isInitialized();
}

ZFrequency ZGenericMarviloxDevice::calibratedFrequencyMaximum() const
{
    return d->information.calibratedFrequencyMaximum();
}

QStringList ZGenericMarviloxDevice::manufacturerInformation() const
{
    return d->information.manufacturerInformation();
}

quint16 ZGenericMarviloxDevice::features() const
{
    // For a V5 the answer is fixed, whatever the information files say.
    return isDeviceType(MarviloxDeviceType::V5) ? quint16(ZMarviloxFeature::Preamplifier) : d->information.features();
}

QDate ZGenericMarviloxDevice::lastCalibrationDate() const
{
    return d->information.lastCalibrationDate();
}

float ZGenericMarviloxDevice::signalFactor() const
{
    return d->information.signalFactor();
}
