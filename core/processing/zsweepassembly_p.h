#pragma once

#include "core/device/zmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztraceset_p.h"
#include "core/zmarviloxglobal.h"

#include <QElapsedTimer>

#include <optional>

class ZMarviloxVariablesCache;

/// Where each value of a device belongs: whether it lies in the range of the group, where sweeps begin and end, how
/// the three values of a three-axis point combine, and the raw sweep as it was delivered.
///
/// It decides and keeps count; stamping the sweeps, asking the device and announcing are up to its owner.
class ZMARVILOX_EXPORT ZSweepAssembly
{
public:
    static constexpr int AxisX = 0;
    static constexpr int AxisZ = 2;

    /// One value on its way through the pipeline, with the settings under which it is processed.
    struct Sample
    {
        ZMarviloxDevice *device = nullptr; ///< Good while the run is current.
        unsigned run = 0;
        ZMeasurementValue value;
        ZMeasurementValue companion; ///< The minimum delivered beside the value, if it isPresent().
        ZFrequency frequency;        ///< The value's, moved onto start or stop when it barely misses them.
        ZFrequency start;
        ZFrequency stop;
        bool lowFrequency = false;
        bool timeDomain = false;
        bool threeAxis = false;
        int axis = 0; ///< 0 to 2 for X to Z; 0 unless threeAxis.
    };

    enum class Admission {
        Admitted,
        Dropped,
        /// The value lies outside the range of the group: the settings must have been changed on the analyser.
        OutOfRange,
    };

    /// The settings of a device by which its values are placed.
    struct Settings
    {
        ZFrequency::Unit unit = ZFrequency::Hz; ///< Of the device's frequencies.
        bool lowFrequency = false;
        bool timeDomain = false;
        bool threeAxis = false;
        int firstAxisSensor = 0;
        ZFrequency start; ///< With an unknown bound replaced.
        ZFrequency stop;
        /// Where a float is too coarse for a frequency, the bounds widened to whole device units.
        ZFrequency coarseStart;
        ZFrequency coarseStop;
        /// Where the values of the time domain are placed.
        ZFrequency centre;
        /// Whether a value that barely misses the range is moved onto its edge.
        bool snapsToEdge = false;
    };

    static bool isTimeDomain(const ZMarviloxVariablesCache &cache, const ZFrequency &start, const ZFrequency &stop,
                             bool lowFrequency);
    /// Fills in the settings of the sample's device as they are now, and the frequencies by which the value is
    /// compared with them.
    static void readSettings(Sample &sample);
    static bool isInRange(const Sample &sample)
    {
        return sample.frequency >= sample.start && sample.frequency <= sample.stop;
    }
    /// Whether admit() would find every value of \a sweep within the range of \a device's present settings. In the
    /// time domain every value is.
    static bool coversSweep(const ZMarviloxDevice &device, const ZSweep &sweep);
    /// With its min/max detector a fourth-generation device delivers the distance to the minimum in place of the
    /// gain.
    static void extractCompanion(Sample &sample);

    /// Changes whenever the running sweep is abandoned or the device is replaced or destroyed.
    unsigned run() const { return m_run; }
    bool isCurrent(const Sample &sample) const { return sample.run == m_run; }
    /// The settings of the next device are read afresh, even where it has taken the place of the last in memory.
    void replaceDevice()
    {
        ++m_run;
        m_settingsSource.reset();
    }
    /// Drops the running sweep; the next begins at the next start of a sweep.
    void abandonSweep();
    /// Waits for the device to pass its start frequency again.
    void desynchronize() { m_synchronized = false; }
    /// The next value that is not at the start frequency finds out nothing about where the sweeps begin.
    void expectResynchronization() { m_resynchronizationPending = true; }
    bool isSynchronized() const { return m_synchronized; }

    const ZFrequency &groupStart() const { return m_groupStart; }
    void setGroupStart(const ZFrequency &start) { m_groupStart = start; }
    /// Of the sweep group, the range under whose settings the values are assembled.
    int groupId() const { return m_groupId; }
    /// Begins the next group, and returns its id.
    int restartGroup()
    {
        m_rawHeader = emptyTrace(++m_groupId);
        return m_groupId;
    }

    /// The index of the newest value in the current sweep.
    int headPosition() const { return m_headPosition; }
    bool isSweepRunning() const { return m_sweepRunning; }
    /// Of the last finished sweep, in milliseconds.
    int sweepTime() const { return m_sweepTime; }

    /// Completes \a sample, which the device of the processor delivered. The settings are read again only where
    /// their source has changed since the value before; a receiver that changes a setting between two values, or
    /// while the value is announced raw, changes it for the next value.
    Admission admit(Sample &sample, ZMarviloxDevice *device);
    bool needsSynchronizing(const Sample &sample) const { return !m_synchronized && !sample.timeDomain; }
    /// Whether sweeps begin with \a sample; the answer is what the processor announces.
    bool synchronizeOn(const Sample &sample);
    /// Learns from a value that did not synchronize where the device begins its sweeps, and returns whether the
    /// value passes. \a askForStart tells whether the device should be asked for its start frequency.
    bool learnFromUnsynchronized(const Sample &sample, bool &askForStart);

    bool endsSweep(const Sample &sample) const
    {
        if (sample.timeDomain)
            return m_sweepRunning && m_headPosition == ZSweepProcessor::TimeDomainSweepLength - 1;
        return sample.frequency == sample.start && m_headPosition != 0;
    }
    bool startsSweep(const Sample &sample) const
    {
        return sample.timeDomain ? !m_sweepRunning : sample.frequency == sample.start;
    }
    /// The X value of a three-axis point that ends or starts a sweep ends or starts the raw sweep; it holds whole
    /// points, so it runs two values ahead of the processed sweep.
    bool bordersRawSweep(const Sample &sample) const
    {
        return sample.axis == AxisX && (endsSweep(sample) || startsSweep(sample));
    }
    /// An axis value belongs to a point only after the X value of it.
    bool acceptsAxisValue(const Sample &sample) const { return sample.axis == AxisX || m_rawCount > 0; }
    /// Keeps the axis value of \a sample. True for the last of a point, which then carries the magnitude.
    bool combineAxis(Sample &sample);
    const ZAxisValues &axisValues() const { return m_axisValues; }
    /// The magnitude of the newest whole point, as the spur suppressor of the family sees it.
    const ZMeasurementValue &axisMagnitude() const { return m_axisMagnitude; }

    void startSweep();
    void stepHead() { ++m_headPosition; }
    /// Moves the head onto \a frequency of \a points, the current sweep, allowing for lost and repeated values.
    /// False when the points of the device no longer fit those of the group.
    bool moveHeadTo(const ZFrequency &frequency, const ZSweep &points, bool learning);
    /// Returns the head to the start, where the next sweep begins.
    void endSweep();
    /// Keeps the time since the sweep started as that of the last finished sweep.
    void takeSweepTime() { m_sweepTime = int(m_sweepTimer.elapsed()); }

    bool hasRawPoints() const { return m_rawCount > 0; }
    void appendRaw(const ZMeasurementValue &value);
    /// Leaves out the axis values of a point that lacks some.
    void dropIncompleteRawPoint();
    /// Begins the raw sweep, whose header \a stamp, the processor's, stamps in place.
    template <typename Stamp>
    void restartRawSweep(Stamp &&stamp)
    {
        m_rawCount = 0;
        stamp(m_rawHeader);
    }
    /// The header of the raw sweep that began, which rawSweepStarted() passes on by reference.
    ZSweep &rawSweepHeader() { return m_rawHeader; }
    /// The raw sweep so far, to be stamped; the next starts empty.
    ZSweep takeRawSweep();

private:
    /// What the settings of a device are read from: its variables cache, which counts its changes, and its family,
    /// by which it converts the frequencies. A device keeps its kind, and a proxy clears its cache when it moves to
    /// another master.
    struct SettingsSource
    {
        static SettingsSource of(const ZMarviloxDevice &device);
        bool operator==(const SettingsSource &other) const;
        bool operator!=(const SettingsSource &other) const { return !(*this == other); }

        const ZMarviloxDevice *device = nullptr;
        const ZMarviloxVariablesCache *cache = nullptr;
        quint64 cacheChanges = 0;
        bool lowFrequency = false;
    };

    static Settings readSettings(const ZMarviloxDevice &device, const SettingsSource &source);
    /// The settings of \a device, read again only when their source has changed since they were last read.
    const Settings &settingsOf(const ZMarviloxDevice &device);

    unsigned m_run = 0;
    int m_groupId = ZSweep::NoGroup;
    std::optional<SettingsSource> m_settingsSource;
    Settings m_settings;
    bool m_synchronized = false;
    bool m_resynchronizationPending = false;
    ZFrequency m_lastUnsynchronizedFrequency;
    ZFrequency m_groupStart;

    bool m_sweepRunning = false;
    int m_headPosition = 0;
    QElapsedTimer m_sweepTimer;
    int m_sweepTime = 0;
    ZAxisValues m_axisValues;
    ZMeasurementValue m_axisMagnitude;

    /// The raw sweep is kept in two parts, so that the points of the last one can be overwritten.
    ZSweep m_rawHeader = emptyTrace();
    ZSweep::Points m_rawPoints;
    int m_rawCount = 0;
};
