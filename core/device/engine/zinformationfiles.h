#pragma once

#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <optional>

/// Decodes the files in which an analyser describes itself. Any bytes are safe to pass.
namespace ZInformationFiles {

/// From MarviloxFile::SignalFactor; nothing when the file holds no valid factor.
ZMARVILOX_EXPORT std::optional<float> signalFactor(const QByteArray &file);

/// From MarviloxFile::Calibration: the frequency at which the first calibrated range ends.
ZMARVILOX_EXPORT ZFrequency calibratedFrequencyMaximum(const QByteArray &file);

struct DeviceInformation
{
    quint16 features = 0; ///< ZMarviloxFeature bits.
    QStringList fields;   ///< See MarviloxInfo::Field.
};

/// From MarviloxFile::DeviceInformation; empty when the file lacks even the features word.
ZMARVILOX_EXPORT DeviceInformation deviceInformation(const QByteArray &file);

/// From MarviloxFile::CalibrationDate; nothing when its length or digits are out of range.
/// A day that does not exist, such as 30 February, gives an invalid date.
ZMARVILOX_EXPORT std::optional<QDate> calibrationDate(const QByteArray &file);

} // namespace ZInformationFiles
