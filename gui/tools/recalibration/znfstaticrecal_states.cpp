// The state machine that leads through a run.

#include "gui/tools/recalibration/znfstaticrecal_p.h"

#include <QSignalTransition>

namespace {

using Private = ZNFStaticRecalPrivate;

constexpr std::array<const char *, Private::StateCount> StateNames = {
    "idle",      "processing", "connect",   "startFreq", "stopFreq", "init", "backup", "delete",
    "x-logging", "y-logging",  "z-logging", "upload",    "finished", "quit", "close",  "error",
};

struct StepDisplay
{
    Private::State state;
    int progress;
    const char *text;
};

constexpr StepDisplay StepDisplays[] = {
    {Private::Connect, 0, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Connecting to NF MARVILOX")},
    {Private::StartFrequency, 1, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Setting Frequency Parameters")},
    {Private::StopFrequency, 2, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Setting Frequency Parameters")},
    {Private::Init, 3, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Setting Calibration Parameters")},
    {Private::Backup, 2, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Saving Current Calibration Data")},
    {Private::Delete, 3, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Deleting Old Calibration")},
    {Private::XLogging, 4, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Logging X-Axis Calibration Data")},
    {Private::YLogging, 16, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Logging Y-Axis Calibration Data")},
    {Private::ZLogging, 28, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Logging Z-Axis Calibration Data")},
    {Private::Upload, 40, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Writing New Calibration")},
    {Private::Finished, Private::FinishedProgress, QT_TRANSLATE_NOOP("ZNFStaticRecal", "Calibration Finished")},
};

} // namespace

void ZNFStaticRecalPrivate::createStates()
{
    for (size_t state = 0; state < states.size(); ++state) {
        const bool isStep = state >= Connect && state <= Finished;
        states[state] = new QState(isStep ? states[Processing] : &machine);
        states[state]->setObjectName(QLatin1String(StateNames[state]));
    }
    states[Processing]->setInitialState(states[Connect]);
    machine.setInitialState(states[Idle]);
    machine.setErrorState(states[Error]);
}

void ZNFStaticRecalPrivate::addTransitions()
{
    const auto add = [this](State from, const auto *sender, auto signal, State to) {
        return states[from]->addTransition(sender, signal, states[to]);
    };

    add(Idle, this, &Private::startRun, Processing);
    add(Idle, ui.actionQuit, &QAction::triggered, Close);

    add(Connect, q, &ZNFStaticRecal::deviceConnected, StartFrequency);
    add(StartFrequency, this, &Private::variableConfirmed, StopFrequency);
    add(StopFrequency, this, &Private::variableConfirmed, Init);
    add(Init, q, &ZNFStaticRecal::sensorSet, Backup);
    add(Backup, q, &ZNFStaticRecal::backupProcessed, Delete);
    add(Delete, this, &Private::oldOffsetsDeleted, XLogging);
    add(XLogging, q, &ZNFStaticRecal::loggingFinished, YLogging);
    add(YLogging, q, &ZNFStaticRecal::loggingFinished, ZLogging);
    add(ZLogging, q, &ZNFStaticRecal::loggingFinished, Upload);
    add(Upload, this, &Private::newOffsetsWritten, Finished);

    add(Connect, &guardTimer, &QTimer::timeout, Error);
    for (const State state : {StartFrequency, StopFrequency, Init})
        add(state, &guardTimer, &QTimer::timeout, Connect);

    add(Processing, q, &ZNFStaticRecal::error, Error);
    for (const QSignalTransition *stop :
         {add(Processing, ui.actionQuit, &QAction::triggered, Quit), add(Processing, this, &Private::stopRun, Quit)}) {
        connect(stop, &QSignalTransition::triggered, q, [this] {
            ui.lineEdit->clear();
            q->restoreCalibrationData();
        });
    }

    states[Finished]->addTransition(states[Quit]);
    states[Quit]->addTransition(states[Idle]);
    states[Error]->addTransition(states[Idle]);
    states[Close]->addTransition(states[Idle]);
}

void ZNFStaticRecalPrivate::addEntryActions()
{
    using Window = ZNFStaticRecal;
    const std::pair<State, void (Window::*)()> actions[] = {
        {StartFrequency, &Window::setStartFrequency}, {StopFrequency, &Window::setStopFrequency},
        {Init, &Window::setDeviceParameters},         {Backup, &Window::backupCalibration},
        {Delete, &Window::deleteCalibration},         {XLogging, &Window::startXLogging},
        {YLogging, &Window::startYLogging},           {ZLogging, &Window::startZLogging},
        {Upload, &Window::updateCalibration},         {Error, &Window::restoreCalibrationData},
    };
    for (const auto &[state, action] : actions)
        connect(states[state], &QState::entered, q, action);

    // These two run the event loop, in which the machine has to go on and the window may be deleted.
    connect(states[Connect], &QState::entered, q, &Window::connectDevice, Qt::QueuedConnection);
    connect(states[Close], &QState::entered, q, &QWidget::close, Qt::QueuedConnection);

    connect(states[Processing], &QState::entered, this, &Private::beginRun);
    connect(states[Processing], &QState::exited, q, &Window::stopDevice);
}

void ZNFStaticRecalPrivate::assignProperties()
{
    for (const StepDisplay &step : StepDisplays) {
        states[step.state]->assignProperty(ui.progressBar, "value", step.progress);
        states[step.state]->assignProperty(ui.lineEdit, "text", ZNFStaticRecal::tr(step.text));
    }

    states[Idle]->assignProperty(ui.progressBar, "value", 0);
    states[Idle]->assignProperty(ui.buttonQuit, "text", ZNFStaticRecal::tr("Quit"));
    states[Idle]->assignProperty(ui.buttonStart, "enabled", true);

    states[Processing]->assignProperty(ui.lineEdit, "styleSheet", QString());
    states[Processing]->assignProperty(ui.buttonQuit, "text", ZNFStaticRecal::tr("Stop Calibration"));
    states[Processing]->assignProperty(ui.buttonStart, "enabled", false);

    states[Finished]->assignProperty(ui.lineEdit, "styleSheet", QStringLiteral("background-color: green"));
    states[Finished]->assignProperty(ui.buttonStart, "text", ZNFStaticRecal::tr("Repeat Calibration"));

    states[Error]->assignProperty(ui.lineEdit, "styleSheet", QLatin1String(FailureStyle));
}
