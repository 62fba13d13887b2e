/*
 * Parses the information files as they arrive and decides when the initialisation is over.
 * receive() first stores what a good file holds, then lets conclude() judge the two deciding files
 * by the flags that parse() has just set. Once concluded, well or badly, each further file is
 * still parsed but is only reported as the caller's.
 */
#include "core/device/engine/zdeviceinformation_p.h"

#include "core/device/engine/zinformationfiles.h"
#include "core/device/zmarviloxtypes.h"
#include "core/zmarviloxlogging_p.h"

ZDeviceInformation::ZDeviceInformation(bool byCaller)
    : m_readByCaller(byCaller)
{
}

bool ZDeviceInformation::decidesInitialization(quint16 fileId)
{
    return fileId == MarviloxFile::Calibration || fileId == MarviloxFile::DeviceInformation;
}

ZDeviceInformation::Outcome ZDeviceInformation::receive(quint16 fileId, const QByteArray &data, int status)
{
    // Must come before conclude(), which would otherwise miss the file that has just arrived and
    // keep waiting.
    if (status == MarviloxFileStatus::Ok)
        parse(fileId, data);

    if (!m_initialized && decidesInitialization(fileId))
        return conclude(fileId, status);
    return Outcome::ForCaller;
}

void ZDeviceInformation::parse(quint16 fileId, const QByteArray &data)
{
    switch (fileId) {
    case MarviloxFile::SignalFactor:
        // Data that yields no value leaves the earlier factor in place, at first 1.0.
        m_signalFactor = ZInformationFiles::signalFactor(data).value_or(m_signalFactor);
        break;
    case MarviloxFile::Calibration:
        m_calibratedFrequencyMaximum = ZInformationFiles::calibratedFrequencyMaximum(data);
        m_calibrationFileReceived = true;
        break;
    case MarviloxFile::DeviceInformation: {
        const ZInformationFiles::DeviceInformation information = ZInformationFiles::deviceInformation(data);
        m_features = information.features;
        m_manufacturerInformation = information.fields;
        m_infoFileReceived = true;
        break;
    }
    case MarviloxFile::CalibrationDate:
        m_lastCalibrationDate = ZInformationFiles::calibrationDate(data).value_or(m_lastCalibrationDate);
        break;
    default:
        break;
    }
}

ZDeviceInformation::Outcome ZDeviceInformation::conclude(quint16 fileId, int status)
{
    if (status != MarviloxFileStatus::Ok) {
        qCDebug(lcDevice, "DEVICE INITIALIZATION ERROR: file %d could not be read (%d)", fileId, status);
        // A failure concludes too: isInitialized() turns true, isOverdue() stays false, and the
        // other deciding file can no longer change the outcome.
        m_initialized = true;
        return Outcome::Failed;
    }
    // The two files may come in either order; the first gives Awaiting, the second Initialized.
    if (!m_calibrationFileReceived || !m_infoFileReceived)
        return Outcome::Awaiting;

    qCDebug(lcDevice, "DEVICE INITIALIZATION FINISHED for device %s (%s)",
            m_manufacturerInformation.value(MarviloxInfo::SerialNumber).toLatin1().constData(),
            m_manufacturerInformation.value(MarviloxInfo::Model).toLatin1().constData());
    m_initialized = true;
    return Outcome::Initialized;
}
