#pragma once

#include "core/processing/zcorrectionchain_p.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztraceaccumulator_p.h"
#include "core/processing/ztriggerevaluator_p.h"
#include "core/util/zconnectiongroup.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>

class ZSweepProcessorPrivate
{
public:
    static constexpr int BoundaryDelayMs = 250;

    /// One value on its way through the pipeline, with the settings under which it is processed.
    struct Sample
    {
        ZMarviloxDevice *device = nullptr; ///< Good while isCurrent().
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

    explicit ZSweepProcessorPrivate(ZSweepProcessor *processor);

    // zsweepprocessor_groups.cpp
    void abandonSweep();
    void restartForNewSettings();
    void sensorChanged(float previous, float current);
    void dropUncoveredImageReference();
    void signalBoundaryChanged();
    void resumeSweeping();

    // zsweepprocessor_pipeline.cpp
    void readBufferedValues();
    void countSamples(int count);
    bool isCurrent(const Sample &sample) const;
    bool admit(Sample &sample);
    bool synchronize(const Sample &sample);
    bool combineAxes(Sample &sample);
    bool endsSweep(const Sample &sample) const;
    bool startsSweep(const Sample &sample) const;
    bool advanceHead(const Sample &sample);
    bool moveHeadTo(const ZFrequency &frequency);
    void startSweep(const Sample &sample);
    void finishSweep(bool withRawSweep);
    void appendRaw(const ZMeasurementValue &value);
    void restartRawSweep();
    ZSweep takeRawSweep();

    // zsweepprocessor_calibration.cpp
    void restartTraces();

    // zsweepprocessor_suppression.cpp
    void resetSuppressors();

    ZSweepProcessor *const q;
    ZConnectionGroup deviceConnections;
    ZConnectionGroup gpsConnections;

    int groupId = ZSweep::NoGroup;
    ZFrequency groupStartFrequency;
    QTimer boundaryTimer;
    bool wasSweeping = false; ///< When the pending boundary change began.

    /// Changes whenever the running sweep is abandoned or the device is replaced.
    unsigned run = 0;
    bool synchronized = false;
    bool resynchronizationPending = false;
    ZFrequency lastUnsynchronizedFrequency;
    bool sweepRunning = false;
    int headPosition = 0;
    ZAxisValues axisValues;
    ZMeasurementValue axisMagnitude;

    /// The raw sweep is kept in two parts, so that the points of the last one can be overwritten.
    ZSweep rawHeader = emptyTrace();
    ZSweep::Points rawPoints;
    int rawCount = 0;

    bool reading = false;
    bool moreToRead = false;
    QElapsedTimer sampleTimer;
    int sampleCount = 0;
    int samplesPerSecond = 0;
    QElapsedTimer sweepTimer;
    int sweepTime = 0;

    ZTraceAccumulator accumulator;

    ZCorrectionChain corrections;
    const emu_entry *displayUnit = nullptr;

    QPointer<ZProfile> profile;
    QString profileId;

    ZTriggerEvaluator triggers;
};
