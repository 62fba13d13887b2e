#pragma once

#include "ui_znfstaticrecal.h"

#include "core/device/zmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/util/zconnectiongroup.h"
#include "gui/tools/recalibration/znfstaticrecal.h"
#include "gui/tools/recalibration/zstaticoffsetfile_p.h"

#include <QPointer>
#include <QStateMachine>
#include <QTimer>

#include <array>

class ZNFStaticRecalPrivate : public QObject
{
    Q_OBJECT

public:
    static constexpr int RunsPerAxis = 11;
    static constexpr int FinishedProgress = 43;
    static constexpr char FailureStyle[] = "background-color: red;";

    /// The steps of a run lie between Connect and Finished, and are the children of Processing.
    enum State {
        Idle,
        Processing,
        Connect,
        StartFrequency,
        StopFrequency,
        Init,
        Backup,
        Delete,
        XLogging,
        YLogging,
        ZLogging,
        Upload,
        Finished,
        Quit,
        Close,
        Error,
        StateCount
    };

    explicit ZNFStaticRecalPrivate(ZNFStaticRecal *window);

    static bool hasStaticSensor(const ZMarviloxDevice *device);

    // The state machine.
    void createStates();
    void addTransitions();
    void addEntryActions();
    void assignProperties();
    /// Unlike QState::active(), this is true in the entry actions already.
    bool isIn(State state) const { return machine.configuration().contains(states[state]); }

    // Beginning and ending a run.
    void requestStart();
    void startIfReady();
    void beginRun();
    void watchDevice();
    void abandonRun();
    void reportRestore(bool success);
    void showStatus(const QString &text);

    // Its steps.
    void setZeroFrequency(vid_t vid);
    void selectAxis(char name, uint sensor);
    /// Ends the run unless \a sensor is the one that was asked for.
    bool checkSensor(double sensor);
    void takeDeleteAnswer(int status);
    void takeWriteAnswer(int status);

    ZNFStaticRecal *const q;
    Ui_ZNFStaticRecal ui;

    QPointer<ZMarviloxDevice> device;
    /// The same device, if the window has opened it.
    std::unique_ptr<ZMarviloxDevice> ownedDevice;
    /// It came from setDevice().
    bool deviceGiven = false;
    bool searching = false;
    ZSweepProcessor processor;
    ZStaticOffsetFile offsetFile;

    QTimer guardTimer;
    QTimer loggingTimer;
    bool startPending = false;
    /// Why the last run has failed, if it has.
    QString failure;

    uint currentSensor = 0;
    bool awaitingSensor = false;
    int runCounter = 0;
    std::array<std::array<double, RunsPerAxis>, std::tuple_size_v<ZStaticOffsetFile::Offsets>> runMaxima = {};
    ZSweep::Points recordedValues;
    ZStaticOffsetFile::Offsets newOffsets = {};

    QStateMachine machine;
    std::array<QState *, StateCount> states = {};
    ZConnectionGroup runConnections;

signals:
    // What drives the machine, besides the window's own signals.
    void startRun();
    void stopRun();
    void variableConfirmed();
    void oldOffsetsDeleted();
    void newOffsetsWritten();
};
