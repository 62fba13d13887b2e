#pragma once

#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

/// What the analyser's information files tell, and whether they have concluded the initialisation.
///
/// The initialisation waits for the device information and the calibration table, and fails with
/// the first of the two that cannot be read.
class ZMARVILOX_EXPORT ZDeviceInformation
{
public:
    /// What a file that was read means to the device.
    enum class Outcome {
        ForCaller,   ///< The reader asked for it.
        Initialized, ///< It was the last that the initialisation waited for.
        Failed,      ///< It fails the initialisation.
        Awaiting,    ///< The initialisation waits for another file.
    };

    /// With \a byCaller, the opener asks for the information files, and the device gives up on
    /// none of them.
    explicit ZDeviceInformation(bool byCaller);

    bool isReadByCaller() const { return m_readByCaller; }
    bool isInitialized() const { return m_initialized; }

    /// Whether the initialisation is to fail, once it has waited too long.
    bool isOverdue() const { return !m_initialized && !m_readByCaller; }

    /// Takes in what a read of \a fileId brought with \a status.
    Outcome receive(quint16 fileId, const QByteArray &data, int status);

    /// The two files that conclude the initialisation.
    static bool decidesInitialization(quint16 fileId);

    quint16 features() const { return m_features; }
    const QStringList &manufacturerInformation() const { return m_manufacturerInformation; }
    ZFrequency calibratedFrequencyMaximum() const { return m_calibratedFrequencyMaximum; }
    QDate lastCalibrationDate() const { return m_lastCalibrationDate; }
    float signalFactor() const { return m_signalFactor; }

private:
    void parse(quint16 fileId, const QByteArray &data);
    Outcome conclude(quint16 fileId, int status);

    const bool m_readByCaller;
    bool m_initialized = false;
    bool m_calibrationFileReceived = false;
    bool m_infoFileReceived = false;

    quint16 m_features = 0;
    QStringList m_manufacturerInformation;
    ZFrequency m_calibratedFrequencyMaximum;
    QDate m_lastCalibrationDate;
    float m_signalFactor = 1.0F;
};
