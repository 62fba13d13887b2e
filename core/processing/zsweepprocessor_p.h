#pragma once

#include "core/processing/zcorrectionchain_p.h"
#include "core/processing/zsweepassembly_p.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztraceaccumulator_p.h"
#include "core/processing/ztriggerevaluator_p.h"
#include "core/util/zconnectiongroup.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVarLengthArray>

#include <optional>

class ZSweepProcessorPrivate
{
public:
    static constexpr int BoundaryDelayMs = 250;

    using Sample = ZSweepAssembly::Sample;

    /// What the steps for one value have to tell, in the order in which it happened. The sweeps and the value are
    /// announced by reference, as the signals pass them.
    struct Announcements
    {
        enum Kind : quint8 {
            RawValue,
            Synchronizing,
            RawSweepStarted,
            RawSweepFinished,
            SweepStarted,
            SweepFinished,
            AverageStatus,
            Hits, ///< The triggers are tested as their hits are announced.
            Value,
        };

        QVarLengthArray<Kind, 8> pending;
        bool synchronized = false;
        std::optional<ZSweep> rawSweep; ///< The raw sweep that finished.
        std::optional<ZSweep> sweep;    ///< The sweep that finished.
        ZTraceAccumulator::AverageStatus average;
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
    /// Emits what \a news holds and empties it. Returns whether the run of \a sample still exists.
    bool announce(Announcements &news, Sample &sample);
    bool admit(Sample &sample);
    bool synchronize(Sample &sample, Announcements &news);
    bool combineAxes(Sample &sample, Announcements &news);
    bool advanceHead(Sample &sample, Announcements &news);
    void startSweep(Sample &sample, Announcements &news);
    void finishSweep(bool withRawSweep, Announcements &news);
    void restartRawSweep(Announcements &news);
    ZSweep takeRawSweep();

    // zsweepprocessor_calibration.cpp
    void restartTraces();

    // zsweepprocessor_suppression.cpp
    void resetSuppressors();

    ZSweepProcessor *const q;
    ZConnectionGroup deviceConnections;
    ZConnectionGroup gpsConnections;

    int groupId = ZSweep::NoGroup;
    QTimer boundaryTimer;
    bool wasSweeping = false; ///< When the pending boundary change began.

    bool reading = false;
    bool moreToRead = false;
    QElapsedTimer sampleTimer;
    int sampleCount = 0;
    int samplesPerSecond = 0;

    ZSweepAssembly assembly;
    ZCorrectionChain corrections;
    ZTraceAccumulator accumulator;
    ZTriggerEvaluator triggers;

    const emu_entry *displayUnit = nullptr;

    QPointer<ZProfile> profile;
    QString profileId;
};
