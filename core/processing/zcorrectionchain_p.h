#pragma once

#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/processing/suppression/zpeaksuppressionfixednf.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztraceset_p.h"
#include "core/types/zcalibrationdata.h"
#include "core/zmarviloxglobal.h"

#include <QPointer>

#include <array>
#include <vector>

/// What stands between the field and the processed value: the signal path (antenna or probe, cable, preamplifier,
/// attenuator, manual offset), the level matrix, the known spurs and the images of a reference.
///
/// Apart from the spur suppressors, which follow a sweep value by value, the result is a function of the settings
/// and the value.
class ZMARVILOX_EXPORT ZCorrectionChain
{
public:
    enum Table { Antenna, Probe, Cable, Preamplifier, Attenuator };

    /// The level of a real signal that a spur suppressor gives back to a place of the current sweep.
    using WrittenBack = ZPeakSuppression::WrittenBack;

    /// The spur suppressors follow the device and the head of \a processor.
    explicit ZCorrectionChain(ZSweepProcessor *processor);

    const ZCalibrationData &table(Table table) const { return m_tables[table]; }
    /**
     * Whether a value keeps the antenna gain it was delivered with where neither an antenna nor a probe table gives
     * one: a recording whose antenna table is missing carries the gains it was measured through.
     */
    void setKeepsDeliveredGain(bool keeps) { m_keepsDeliveredGain = keeps; }
    void setTable(Table table, const ZCalibrationData &data);
    /// In dB.
    double manualCalibration() const { return m_manualCalibration; }
    void setManualCalibration(double db);

    /// May be null.
    ZLevelCalibrationData *levelCalibration() const;
    /// Borrows \a data.
    void setLevelCalibration(ZLevelCalibrationData *data);
    /// Whether level calibration data is set and switched on.
    bool levelCalibrationEnabled() const { return m_levelCalibrationEnabled && levelCalibration(); }
    void setLevelCalibrationEnabled(bool enabled) { m_levelCalibrationEnabled = enabled; }

    /// Takes the signal path out of \a value and, if it isPresent(), out of \a companion, and gives them the gain
    /// that converts them. \a frequency is that of the value within the range, and \a index its place in the sweep:
    /// the tables are looked up once for each place while its frequency stays. The built-in sensors of a
    /// low-frequency analyser have nothing between them and the receiver, and no level matrix.
    void correct(ZMeasurementValue &value, ZMeasurementValue &companion, const ZFrequency &frequency, int index,
                 bool lowFrequency);
    /// Corrects the axes of a three-axis point as their magnitude at \a index is, so that the corrected magnitude is
    /// still that of the corrected axes.
    void correctAxes(ZAxisValues &axes, const ZFrequency &frequency, int index, bool lowFrequency);

    ZSweepProcessor::PeakSuppressionMode peakSuppression() const { return m_suppressionMode; }
    void setPeakSuppression(ZSweepProcessor::PeakSuppressionMode mode) { m_suppressionMode = mode; }
    const ZPeakSuppressionCustom &customSuppressor() const { return m_suppressorCustom; }
    /// Replaces the spurs of the custom suppressor by those read from the open \a file, as
    /// ZPeakSuppressionCustom::reloadFromFile() does.
    bool loadCustomSpurs(QIODevice *file) { return m_suppressorCustom.reloadFromFile(file); }
    /// Lets the custom suppressor choose the spurs for the processor's device and sensor.
    void selectCustomSpurs() { m_suppressorCustom.selectConfig(); }
    /// Lets every suppressor forget its window and scale its thresholds by \a signalFactor.
    void resetSuppressors(float signalFactor);
    /// Replaces the spurs of \a device's family in \a value, which the suppressors see in the order of the sweep.
    /// \a axisMagnitude, if not null, is the magnitude of a three-axis point, which the low-frequency suppressor
    /// sees first.
    void suppressPeaks(ZMeasurementValue &value, ZMeasurementValue *axisMagnitude, const ZMarviloxDevice &device,
                       bool lowFrequency, bool timeDomain);
    /// What the suppressor gave back during the last suppressPeaks(), in that order, for the owner of the current
    /// sweep to write there.
    const std::vector<WrittenBack> &writtenBack() const;

    /// Empty while image suppression is off.
    const ZSweep &imageReference() const { return m_imageReference; }
    /// False when \a normal is the reference already.
    bool setImageReference(const ZSweep &normal);
    /// In dB, or in percent for values in a linear unit.
    float imageTolerance() const { return m_imageTolerance; }
    void setImageTolerance(float tolerance) { m_imageTolerance = tolerance; }
    /// Gives \a value the zero level of \a device if it does not rise above the reference by more than the tolerance.
    void suppressImage(ZMeasurementValue &value, const ZMarviloxDevice &device) const;

private:
    Q_DISABLE_COPY_MOVE(ZCorrectionChain)

    std::array<ZPeakSuppression *, 4> suppressors();
    /// The suppressor that sees the values of \a device, or null.
    ZPeakSuppression *suppressorFor(const ZMarviloxDevice &device, bool lowFrequency, bool timeDomain);

    /// The signal path at one place of the sweep, and the frequency and the path for which it was looked up.
    struct SignalPath
    {
        ZFrequency frequency;
        bool throughReceiverInput = false;
        bool known = false;
        double gain = 0.0;
        double decibels = 0.0;
    };

    const SignalPath &signalPathAt(int index, const ZFrequency &frequency, bool throughReceiverInput);
    SignalPath lookUp(const ZFrequency &frequency, bool throughReceiverInput) const;

    std::array<ZCalibrationData, 5> m_tables;
    double m_manualCalibration = 0.0;
    bool m_keepsDeliveredGain = false;
    std::vector<SignalPath> m_signalPaths;
    SignalPath m_unplaced;

    QPointer<ZLevelCalibrationData> m_levelCalibration;
    bool m_levelCalibrationEnabled = false;

    ZSweepProcessor::PeakSuppressionMode m_suppressionMode = ZSweepProcessor::SuppressionDisabled;
    ZPeakSuppressionFixed m_suppressor10MHz;
    ZPeakSuppressionFixed m_suppressor20MHz;
    ZPeakSuppressionFixedNF m_suppressorNF;
    ZPeakSuppressionCustom m_suppressorCustom;
    /// The one that the last suppressPeaks() used, or null.
    ZPeakSuppression *m_activeSuppressor = nullptr;

    ZSweep m_imageReference = emptyTrace();
    float m_imageTolerance = 0.0f;
};
