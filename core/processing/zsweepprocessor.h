#pragma once

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxinterface.h"
#include "core/processing/profiles/zprofile.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/ztrace.h"
#include "core/types/zcalibrationdata.h"
#include "core/types/zgeodata.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QObject>

#include <memory>

class ZGpsLoggerDevice;
class ZLevelCalibrationData;
class ZMarviloxVariablesCache;
class ZProfile;
class ZSweepProcessorPrivate;

/// The measurement pipeline of one analyser, which is bound with setDevice().
///
/// Each value that the device delivers is corrected (cable, preamplifier, attenuator, manual offset, level
/// calibration), freed of known spurs and images, placed into the traces and shown to the triggers. Values stay in
/// the device's unit; they carry the antenna gain that ZMeasurementValue::convertTo() needs.
///
/// A sweep ends when the next one begins. A *sweep group* is a run of sweeps with the same device settings: a change
/// of the settings empties the traces and starts the next group.
///
/// Everything runs on the processor's thread. A receiver of its signals may change settings or unbind the device,
/// but must use deleteLater() to destroy it.
///
/// Two signals share their names with protected functions. Connect to them as
/// `qOverload<>(&ZSweepProcessor::deviceChanged)` and
/// `qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData)`.
class ZMARVILOX_EXPORT ZSweepProcessor : public QObject, public ZMarviloxInterface
{
    Q_OBJECT
    Q_PROPERTY(int MaxBufferSize READ maxSweepBufferSize WRITE setMaxSweepBufferSize)

public:
    /// Recordings store the numbers, and the measurement server uses the names.
    /// On a low-frequency device every mode but SuppressionDisabled removes the spurs of that family.
    enum PeakSuppressionMode : int {
        Suppress10MHzPeaks = 0,
        Suppress20MHzPeaks = 1,
        SuppressNFPeaks = 2,
        SuppressCustomPeaks = 3,
        SuppressionDisabled = 4,
    };
    Q_ENUM(PeakSuppressionMode)

    /// The number of values in a sweep in time-domain mode.
    static constexpr int TimeDomainSweepLength = 51;

    explicit ZSweepProcessor(QObject *parent = nullptr);
    ~ZSweepProcessor() override;

    /// The variable cache of the device; null without a device.
    ZMarviloxVariablesCache *cache() const;
    /// Whether the device measures one frequency over time instead of sweeping; false without a device.
    bool isTimeDomainMode() const;

    /// The index of the newest value in the current sweep.
    int currentHeadPos() const;
    /// The id of the current sweep group; -1 until a device is bound.
    int currentSweepGroup() const;
    /// The number of sweeps finished in the current group.
    int currentSweepGroupCount() const;
    /// True until the first sweep of the current group has finished.
    bool isLearning() const;
    /// The smoothed rate of the values read from the device.
    int samplesPerSecond() const;
    /// The duration of the last finished sweep in milliseconds.
    int sweepTime() const;

    /// The finished sweeps of all groups, oldest first, as far as they fit maxSweepBufferSize().
    const QList<ZSweep> &sweeps() const;
    /// \a index must lie within sweeps().
    const ZSweep &sweep(int index) const;
    /// In mebibytes.
    int maxSweepBufferSize() const;

    /// The trace with this ZTrace::Id; the reference is good until the next value is processed.
    ///
    /// The current sweep stands in for an unknown id, for ZTrace::LastSweep until the group has two finished sweeps,
    /// and for an empty ZTrace::Companion. ZTrace::Average is kept up to date only after setEnableTraceAverage().
    const ZSweep &trace(int id) const;
    /// The trace with this ZTrace::Id as a file or a snapshot keeps it, with the start of the first and the stop of
    /// the last sweep that it holds. ZTrace::Current and ZTrace::LastSweep are the newest finished sweep of the group,
    /// as the running sweep overwrites the current one point by point; until the first has finished they are the
    /// running sweep. A held trace, or an average
    /// that takes in the running sweep, stops when the processor would stop that sweep now.
    ZSweep savedTrace(int id);
    /// The number of sweeps that the average and the dynamic maximum cover at most.
    unsigned traceAverageBufferMaximumSize() const;
    /// The number of sweeps that the average takes: those finished since it restarted, up to
    /// traceAverageBufferMaximumSize() and to what the buffer holds of them (see setMaxSweepBufferSize()).
    unsigned traceAverageBufferCurrentSize() const;
    /// The number of sweeps finished since the average restarted, up to traceAverageBufferMaximumSize(): more than
    /// traceAverageBufferCurrentSize() where the buffer holds fewer of them, as of long sweeps.
    unsigned traceAverageSweepsSinceRestart() const;
    /// Recomputes the average trace over the newest \a count sweeps since its restart, and returns it. In time-domain
    /// mode the running sweep counts too, and all points get one level.
    ZSweep calculateTraceAverageOver(unsigned count);

    const ZCalibrationData &antenna() const;
    const ZCalibrationData &probe() const;
    const ZCalibrationData &cable() const;
    const ZCalibrationData &preamlifier() const;
    const ZCalibrationData &attenuator() const;
    /// In dB.
    double manualCalibration() const;

    /// May be null.
    ZLevelCalibrationData *levelCalibration() const;
    /// Borrows \a data, unless the processor is its parent: then it is deleted when it is replaced.
    ///
    /// Where this changes the calibration that applies, the traces restart and correctionChanged() is emitted, as at a
    /// change of a table. So does setLevelCalibrationEnabled().
    void setLevelCalibration(ZLevelCalibrationData *data);
    /// Whether level calibration data is set and switched on. It never applies to a low-frequency device.
    bool levelCalibrationEnabled() const;
    void setLevelCalibrationEnabled(bool enabled);
    /// The name of the level calibration that applies, "unnamed" for one that no file has given its name, and empty
    /// where none applies. A recording's head names it.
    QString appliedLevelCalibrationName() const;

    /// The unit in which views show the traces. Binding a device sets it to the device's unit without a signal.
    /// Null also stands for the device's unit.
    const emu_entry *displayUnit() const;
    /// The level that stands for no signal in the display unit; 0 without a device.
    double displayZeroLevel() const;
    float imageSuppressionTolerance() const;

    PeakSuppressionMode peakSuppression() const;
    void setPeakSuppression(PeakSuppressionMode mode);
    /// Loads the table of the custom peak suppression and, with \a select, switches to SuppressCustomPeaks. False
    /// when the file cannot be read or holds no configuration; see ZPeakSuppressionCustom::reloadFromFile().
    bool setPeakSuppression(const QString &fileName, bool select);
    /// Whether a table of the custom peak suppression is loaded, without which SuppressCustomPeaks removes nothing.
    bool hasCustomPeakSuppression() const;
    /// The resolution bandwidths at which the custom table lists spurs for the device, rising; empty without either.
    QList<ZFrequency> customPeakSuppressionResolutions() const;
    /// A copy of \a sweep without the spurs that the custom table lists for the device's present settings, whatever
    /// the mode. It is unchanged without a device or a fitting table.
    ZSweep applyPeakSuppressionOnSweep(const ZSweep &sweep) const;
    /// The same for a sweep that was measured with other settings. \a sensor counts only for a low-frequency \a type.
    ZSweep applyPeakSuppressionOnSweep(const ZSweep &sweep, const ZFrequency &rbw, MarviloxDeviceType type,
                                       float zeroLevel, int sensor) const;

    /// Null when there is none, or when it has been deleted.
    ZProfile *profile() const;
    QString profileId() const;
    /// Makes \a profile the current one, after sending its settings to the device if \a apply is true. Null clears
    /// it. The profile is borrowed; make the processor its parent to have it deleted with the processor.
    /// The server of a network device is told the id, unless that holds a line end. A profile that a user chose is
    /// applied with ZProfile::Bounds::Kept.
    void setProfile(ZProfile *profile, bool apply, ZProfile::Bounds bounds = ZProfile::Bounds::AsWritten);

    /// In the order of insertion.
    QList<ZTrigger> triggers() const;
    /// A trigger without a label gets its position, counted from 1.
    void insertTrigger(ZTrigger trigger);
    void removeTrigger(const ZTrigger &trigger);
    void removeAllTrigger();
    /// Off for a new processor.
    bool isTriggersEnabled() const;

public slots:
    /// Registers or withdraws a user of the average trace, which is computed while it has any. \a consumer serves
    /// only as a key; null stands for the processor itself.
    void setEnableTraceAverage(bool enabled, QObject *consumer = nullptr);
    /// A new size restarts the average.
    void setTraceAverageBufferSize(unsigned size);

    /// Each of these restarts its trace from the current sweep, and announces it with traceRestarted().
    void resetTraceAverage();
    void resetMaximum();
    void resetDynamicMaximum();
    void resetMinimum();

    /// Values that do not rise above \a normal by more than the tolerance become the device's zero level. An empty
    /// sweep switches this off, and so does a group whose range \a normal does not cover.
    void setImageSuppressor(const ZSweep &normal);
    /// In dB, or in percent for values in a linear unit.
    void setImageSuppressionTolerance(float tolerance);

    /// Each of these applies from the next value on, and restarts the average, the maxima and the minimum.
    void setAntenna(const ZCalibrationData &data);
    /// Where the probe's factor is positive, it replaces the antenna gain.
    void setProbe(const ZCalibrationData &data);
    void setCable(const ZCalibrationData &data);
    void setPreamplifier(const ZCalibrationData &data);
    void setAttenuator(const ZCalibrationData &data);
    void setManualCalibration(double db);

    /// Overwrites the level of one point of the current sweep; false when there is no such point.
    bool updateValue(int index, qreal value);
    void setDisplayUnit(const emu_entry *unit);
    void setTriggersEnabled(bool enabled);
    /// In mebibytes, at least 1. The next value trims the buffer.
    void setMaxSweepBufferSize(int size);

    /// Abandons the running sweep and waits for the start of the next. The traces stay, unless isLearning().
    void resetHeadData();
    /// Whether the cache holds every variable that the pipeline needs; the missing ones are requested. No values are
    /// read until it does. False without a device.
    bool ensureCached();

signals:
    /// The sweeps and values that these six pass by reference are good only during the emission; copies are cheap.
    void sweepStarted(ZSweep &sweep);
    void rawSweepStarted(ZSweep &sweep);
    void sweepFinished(ZSweep &sweep);
    /// The values as they were delivered, just before sweepFinished(). A three-axis sensor gives three for each point.
    void rawSweepFinished(ZSweep &sweep);
    /// A value has passed the whole pipeline and is in the traces.
    void measurementData(ZMeasurementValue &value);
    /// A value as it was delivered; twice for each axis value of a three-axis sensor.
    void rawMeasurementData(ZMeasurementValue &value);

    /// A record of the device's GPS logger.
    void gpsData(const ZGeoData &record);
    /// Emitted whenever the average is computed, with the sweeps it took as traceAverageBufferCurrentSize().
    void traceAverageBufferStatus(int maxSize, int currentSize);
    void traceAverageBufferSizeChanged(int oldSize, int newSize);
    void traceAverageEnabledChanged(bool enabled);
    /// The trace \a traceId was restarted: from the current sweep by one of the resets above, or without a level at a
    /// change of the correction. What was read of it before, as its peak, is no longer in it.
    void traceRestarted(int traceId);
    /// False for each value that is dropped while waiting for the start of a sweep, true once it is found.
    void synchronizing(bool status);
    /// The range or the resolution has changed. Comes once, 250 ms after the last of a burst of changes, during
    /// which the device is paused.
    void boundaryChanged();
    /// A device was bound or unbound, or the switch that is bound moved to another analyser.
    void deviceChanged();
    void antennaChanged();
    void probeChanged();
    void cableChanged();
    void attenuatorChanged();
    void preamplifierChanged();
    void manualCalibrationChanged();
    /// Accompanies each of the six signals above.
    void calibrationChanged();
    /**
     * The correction of the levels has changed: another table, manual offset or level calibration was set, and the
     * traces have restarted. Setting what is set already changes nothing, and is not announced here.
     */
    void correctionChanged();
    void sweepProfileChanged();
    /// The peak suppression has been switched to another mode. Choosing the mode that is set announces nothing.
    void peakSuppressionChanged();
    /**
     * The values of a sweep from a server stopped coming for clearly longer than a sweep takes, so the sweep was left
     * out: it would have spanned the silence. \a count is the number left out since the processor was made.
     */
    void sweepAbandoned(int count);
    /**
     * A value of the device did not fit into the sweep that it came in, as after a change of the range on the analyser
     * itself: it lay outside the range, or before the start of the sweeps in a falling order. It is left out, the
     * sweep is abandoned, and the settings are asked for again. \a start and \a stop are the range that they named,
     * each negative where it was not known. A device whose values keep not fitting makes no sweep at all.
     */
    void valueOutsideRange(const ZMeasurementValue &value, const ZFrequency &start, const ZFrequency &stop);
    /// \a value is the point of the watched trace that matched. Carrying out the actions is up to the receiver.
    void trigger(const ZTrigger &trigger, const ZMeasurementValue &value);
    /// The list of triggers has changed, or a single-shot trigger has disabled itself.
    void triggerChanged();
    /// Emitted by the users of the processor, to start a new group without boundaryChanged().
    void reset();
    void displayUnitChanged(const emu_entry *unit);
    void imageSuppressionChanged(const ZSweep &normal);

protected:
    void deviceChanged(ZMarviloxDevice *previous, ZMarviloxDevice *current) override;
    /// The signals of each value are emitted only while something is connected to them.
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    /// Stamps a starting sweep with the current time. Called for the current, the companion and the raw sweep.
    virtual void updateSweepStart(ZSweep &sweep);
    /// Stamps an ending sweep with the current time and the position from a streaming GPS logger.
    virtual void updateSweepFinish(ZSweep &sweep);

    /// Runs one value through the pipeline; nothing happens without a device. Call ensureCached() before a run of
    /// values, and never call this from a receiver of the processor's signals.
    void processSweepData(const ZMeasurementValue &value);
    /// Says that sweeps begin with \a first. If that is not at the start frequency, the pipeline would otherwise spend
    /// the first two sweeps of a group on finding out.
    void expectSweepStart(const ZMeasurementValue &first);
    /// Whether every value of \a sweep lies within the range of the device's present settings, where the pipeline
    /// takes it; a value outside would end the group. False without a device.
    bool liesInRange(const ZSweep &sweep) const;
    /// Ends the running sweep, if there is one, without waiting for the next to begin. Points that it has not reached
    /// keep the values of the sweep before, unless setKeepsLevelsOfPointsNotReached() says otherwise.
    void finishRunningSweep();
    /// Drops a pending boundaryChanged(), and resumes the sweeping that was paused for it.
    void cancelBoundaryChange();
    /// Whether values keep the antenna gain they carry where neither an antenna nor a probe table is set; off at first.
    void setKeepsDeliveredAntennaGain(bool keeps);
    /// Whether the points that a finished sweep has not reached keep the levels of the sweep before, as those of a
    /// live sweep that lost values do; on at first. Off, they have no level in it.
    void setKeepsLevelsOfPointsNotReached(bool keeps);

protected slots:
    /// Reads and processes the values that the device has buffered.
    void measurementData();
    void variableChanged(vid_t vid, float previousValue, float currentValue);
    void gpsDeviceChanged(ZGpsLoggerDevice *current, ZGpsLoggerDevice *old);

private slots:
    unsigned advanceGroup(bool triggerBoundaryChange = false);
    void emitBoundaryChanged();

private:
    friend class ZSweepProcessorPrivate;

    const std::unique_ptr<ZSweepProcessorPrivate> d;
};
