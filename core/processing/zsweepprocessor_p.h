#pragma once

#include <QTimer>

#include "core/processing/zboundarychange_p.h"
#include "core/processing/zcorrectionchain_p.h"
#include "core/processing/zsamplereader_p.h"
#include "core/processing/zsweepassembly_p.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztraceaccumulator_p.h"
#include "core/processing/ztriggerevaluator_p.h"
#include "core/util/zconnectiongroup.h"

#include <QDateTime>

#include <QPointer>
#include <QVarLengthArray>
#include <atomic>

#include <optional>

class ZNetworkDevice;

class ZSweepProcessorPrivate
{
public:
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

    /// One value on its way through the steps: the value with its settings, what a step found out for the steps
    /// after it, and what the steps have to tell.
    struct Pass
    {
        const ZMeasurementValue *delivered = nullptr; ///< As the device delivered it, for the raw sweep.
        Sample sample;
        Announcements news;
        bool synchronizing = false;   ///< The value was tested for the start of the sweeps.
        bool bordersRawSweep = false; ///< The X value of a three-axis point that ends or starts a sweep.
        bool finishing = false;       ///< The value ends the sweep, which has been archived.
        bool starting = false;        ///< The value starts a sweep.
        /// The corrected axes of a three-axis point; the assembly keeps them as delivered.
        std::optional<ZAxisValues> axes;
        /// The times given to the first copy of a sweep that begins or ends with this value, for all its copies.
        /// Hardly any value has them, and a QDateTime is not made without a call.
        std::optional<QDateTime> startStamp;
        std::optional<QDateTime> stopStamp;
    };

    /// One component's share of the work on a value. Returns false when the value goes no further.
    using StepFunction = bool (ZSweepProcessorPrivate::*)(Pass &pass);
    /// \a NeedsRunAfter tells whether the value goes no further once the receivers of what the step had to tell have
    /// ended its run.
    template <StepFunction Take, bool NeedsRunAfter = true>
    struct Step
    {
        static constexpr StepFunction take = Take;
        static constexpr bool needsRunAfter = NeedsRunAfter;
    };
    /// The steps in their order.
    template <typename... Steps>
    struct StepSequence
    {
    };

    explicit ZSweepProcessorPrivate(ZSweepProcessor *processor);

    // zsweepprocessor_groups.cpp
    void abandonSweep();
    /// Ends the running sweep of a server that sends no more for now. Values taken in the middle of a sweep keep
    /// it running, as the rest of it is still to be read.
    void finishServedSweep();
    void watchServedSweeps(const ZNetworkDevice &client);
    void abandonSilentSweep();
    void restartForNewSettings();
    void sensorChanged(float previous, float current);
    void dropUncoveredImageReference();
    void signalBoundaryChanged();
    void resumeSweeping();

    // zsweepprocessor_pipeline.cpp
    void readBufferedValues();
    /// The way of \a value while a device is bound.
    void processValue(const ZMeasurementValue &value);
    /// Takes the steps in turn, and announces what each had to tell before the next begins.
    template <typename... Steps>
    void takeSteps(StepSequence<Steps...>, Pass &pass);
    template <typename Step>
    bool takeStep(Pass &pass);
    bool isCurrent(const Sample &sample) const;
    /// Emits what the news of \a pass hold, and empties them.
    void announce(Pass &pass);
    void emitNews(Pass &pass);

    bool announceRawValue(Pass &pass);
    bool admit(Pass &pass);
    bool synchronize(Pass &pass);
    bool learnSweepStart(Pass &pass);
    bool extractCompanion(Pass &pass);
    bool finishRawSweepOfPoints(Pass &pass);
    bool restartRawSweepOfPoints(Pass &pass);
    bool appendAxisValue(Pass &pass);
    bool combineAxes(Pass &pass);
    bool archiveSweep(Pass &pass);
    bool archiveRunningSweep(Pass &pass);
    bool closeSweep(Pass &pass);
    bool startSweep(Pass &pass);
    bool announceSweepStart(Pass &pass);
    bool moveHead(Pass &pass);
    bool correct(Pass &pass);
    bool writeBackRealSignals(Pass &pass);
    bool keepRawValue(Pass &pass);
    bool suppressImage(Pass &pass);
    bool place(Pass &pass);

    void archiveSweep(bool withRawSweep, Pass &pass);
    void restartRawSweep(Pass &pass);
    ZSweep takeRawSweep(Pass &pass);
    void stampStart(Pass &pass, ZSweep &sweep);
    void stampFinish(Pass &pass, ZSweep &sweep);

    // zsweepprocessor_calibration.cpp
    void restartTraces();
    /// Sets the table, and restarts the traces where it differs from the one set.
    void replaceTable(ZCorrectionChain::Table table, const ZCalibrationData &data);
    void showUnitOf(const ZMarviloxDevice &device);

    // zsweepprocessor_suppression.cpp
    void followDeviceSpurs();
    void resetSuppressors();

    /// Counts the connections to the signals of each value, which are emitted only while there are any: their
    /// emission, even to nobody, took a tenth of the time of a value. So is the start of a sweep, which is handed out
    /// for a receiver to change, so that the sweep must be sorted again after it. \a change is 1 for a connection, -1
    /// for a disconnection. One of all signals at once names none, and is not counted: a count too high only emits in
    /// vain.
    void countReceivers(const QMetaMethod &signal, int change);

    ZSweepProcessor *const q;
    /// Connections may be made and dropped on other threads.
    std::atomic<int> rawValueReceivers = 0;
    std::atomic<int> valueReceivers = 0;
    std::atomic<int> sweepStartReceivers = 0;
    ZConnectionGroup deviceConnections;
    /// Ends a served sweep whose values have stopped coming; see watchServedSweeps().
    QTimer silenceGuard;
    qint64 lastSweepMs = 0; ///< How long the last finished sweep took.
    int abandonedSweeps = 0;
    ZConnectionGroup gpsConnections;

    ZBoundaryChange boundary;

    ZSampleReader reader;
    ZSweepAssembly assembly;
    ZCorrectionChain corrections;
    ZTraceAccumulator accumulator;
    ZTriggerEvaluator triggers;

    const emu_entry *displayUnit = nullptr;

    QPointer<ZProfile> profile;
    QString profileId;
};
