// The window, and how a run begins and ends.

#include "gui/tools/recalibration/znfstaticrecal.h"
#include "gui/zguilogging_p.h"

#include "core/util/zwait.h"
#include "gui/tools/recalibration/znfstaticrecal_p.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace {

constexpr int GuardTimeMs = 10'000;
// Eleven such runs take 55 s per axis, so the three axes need 165 s, not counting the waits for
// the sensor.
constexpr int LoggingRunMs = 5000;

} // namespace

// The timers are members and also children of the window. The window's d is destroyed before its
// QObject part deletes the children, and by then the timers have left their parent.
ZNFStaticRecalPrivate::ZNFStaticRecalPrivate(ZNFStaticRecal *window)
    : q(window)
    , offsetFile(window)
    , guardTimer(window)
    , loggingTimer(window)
{
    guardTimer.setSingleShot(true);
    guardTimer.setInterval(GuardTimeMs);
    loggingTimer.setInterval(LoggingRunMs);

    // QStateMachine::start() takes effect only in the event loop. A start requested before that
    // stays pending, and this connection carries it out.
    connect(&machine, &QStateMachine::started, this, &ZNFStaticRecalPrivate::startIfReady);
    connect(&offsetFile, &ZStaticOffsetFile::removed, this, &ZNFStaticRecalPrivate::takeDeleteAnswer);
    connect(&offsetFile, &ZStaticOffsetFile::written, this, &ZNFStaticRecalPrivate::takeWriteAnswer);
    connect(&offsetFile, &ZStaticOffsetFile::restoreFinished, this, &ZNFStaticRecalPrivate::reportRestore);
}

// A null device gives false, which spares setDevice() a test of its own.
bool ZNFStaticRecalPrivate::hasStaticSensor(const ZMarviloxDevice *device)
{
    return device && device->isDeviceType(MarviloxDeviceType::NF) && device->hasFeature(ZMarviloxFeature::Sensor3D);
}

void ZNFStaticRecalPrivate::requestStart()
{
    startPending = true;
    startIfReady();
}

/// A run that began during a restore would find the file missing, and take that for the analyser's state.
void ZNFStaticRecalPrivate::startIfReady()
{
    // An unmet condition leaves the request pending; the machine's started() signal and
    // reportRestore() try again.
    if (!startPending || !machine.isRunning() || offsetFile.isRestoring())
        return;
    startPending = false;
    // The QPointer is null once a borrowed device has been destroyed, and the run then searches
    // for one as if none had been given.
    deviceGiven = deviceGiven && device;
    // Must be settled before startRun() is emitted, as the machine reads the initial state when it
    // enters Processing. A given device goes straight to Init.
    states[Processing]->setInitialState(states[deviceGiven ? Init : Connect]);
    emit startRun();
}

void ZNFStaticRecalPrivate::beginRun()
{
    failure.clear();
    ui.statusBar->clearMessage();
    offsetFile.reset(nullptr);
    if (deviceGiven)
        watchDevice();
}

void ZNFStaticRecalPrivate::watchDevice()
{
    // When destroyed() arrives, the QPointer to the device is already null, so stopDevice() does
    // not touch the dying object.
    const auto reportLoss = [this] { emit q->error(ZNFStaticRecal::tr("the device has been disconnected")); };
    offsetFile.reset(device);
    runConnections << connect(device, &ZMarviloxDevice::variableWritten, this,
                              &ZNFStaticRecalPrivate::variableConfirmed)
                   << connect(device, &ZMarviloxDevice::variableWritten, q, &ZNFStaticRecal::sensorWritten)
                   << connect(device, &ZMarviloxDevice::fileReadFinished, q, &ZNFStaticRecal::saveCalibrationValues)
                   << connect(device, &QObject::destroyed, this, reportLoss);
}

/// Stops a run as the user would, and waits until the old offsets are back.
void ZNFStaticRecalPrivate::abandonRun()
{
    // Cleared first: otherwise reportRestore() would begin the pending run as soon as the old
    // offsets are back.
    startPending = false;
    emit stopRun();
    // User input is held back meanwhile, so no click can request a new run, while timers and the
    // analyser's answers still get through.
    ZWait::until(
        &offsetFile, &ZStaticOffsetFile::restoreFinished, [this] { return !offsetFile.isRestoring(); },
        ZStaticOffsetFile::RestoreTimeoutMs, QEventLoop::ExcludeUserInputEvents);
}

void ZNFStaticRecalPrivate::reportRestore(bool success)
{
    if (success) {
        // The reason for a failure takes precedence over the news of the restore, which would
        // otherwise replace it in the status bar.
        ui.statusBar->showMessage(failure.isEmpty() ? ZNFStaticRecal::tr("Old calibration data restored") : failure);
        startIfReady();
        return;
    }

    // This may be the last copy of the offsets, so no new run must wipe it from the screen.
    startPending = false;
    const QString offsets = ZStaticOffsetFile::toText(offsetFile.backup());
    // In the log the offsets outlast the window.
    qCWarning(lcGui, "STATIC RECAL: could not restore old values: %s", qPrintable(offsets));
    ui.lineEdit->setStyleSheet(QLatin1String(FailureStyle));
    ui.lineEdit->setText(ZNFStaticRecal::tr("could not restore the old calibration"));
    ui.statusBar->showMessage(ZNFStaticRecal::tr("Old offsets: %1").arg(offsets));
}

void ZNFStaticRecalPrivate::showStatus(const QString &text)
{
    ui.statusBar->showMessage(text);
    ui.lineEdit->setText(text);
    // Shows a text that is too long for the field from its beginning.
    ui.lineEdit->setCursorPosition(0);
}

ZNFStaticRecal::ZNFStaticRecal(QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<ZNFStaticRecalPrivate>(this))
{
    d->ui.setupUi(this);
    d->ui.progressBar->setMaximum(ZNFStaticRecalPrivate::FinishedProgress);
    d->ui.lineEdit->setText(tr("Press '%1'").arg(d->ui.buttonStart->text()));

    connect(d->ui.buttonStart, &QPushButton::clicked, d.get(), &ZNFStaticRecalPrivate::requestStart);
    connect(&d->loggingTimer, &QTimer::timeout, this, &ZNFStaticRecal::storeMax);
    connect(&d->processor, &ZSweepProcessor::sweepFinished, this, &ZNFStaticRecal::recordSweep);
    // Slots run in the order of their connection, so the guard is stopped before startLogging() is
    // called.
    connect(this, &ZNFStaticRecal::sensorSet, &d->guardTimer, &QTimer::stop);
    connect(this, &ZNFStaticRecal::sensorSet, this, &ZNFStaticRecal::startLogging);
    connect(this, &ZNFStaticRecal::showDeviceDescription, d.get(), &ZNFStaticRecalPrivate::showStatus);
    // Kept in failure as well, because the restore that follows writes to the status bar and
    // reportRestore() then shows the reason again.
    connect(this, &ZNFStaticRecal::error, this, [this](const QString &text) {
        d->failure = text;
        d->showStatus(text);
    });

    d->createStates();
    d->addTransitions();
    d->addEntryActions();
    d->assignProperties();
    d->machine.start();
}

ZNFStaticRecal::~ZNFStaticRecal()
{
    // Covers a window that is destroyed without being closed. It has to happen here, while d and
    // the device are still alive to take the analyser's answer.
    d->abandonRun();
}

bool ZNFStaticRecal::setDevice(ZMarviloxDevice *device)
{
    // During a run or a restore the present device is still needed, so it cannot be exchanged.
    if (!d->hasStaticSensor(device) || d->isIn(ZNFStaticRecalPrivate::Processing) || d->offsetFile.isRestoring())
        return false;

    // The caller may hand back the device that the window itself has opened; resetting the pointer
    // then would delete the very device being set.
    if (device != d->ownedDevice.get())
        d->ownedDevice.reset();
    d->device = device;
    d->deviceGiven = true;
    emit showDeviceDescription(device->chipinfo().description);
    return true;
}

ZMarviloxDevice *ZNFStaticRecal::device() const
{
    return d->device;
}

bool ZNFStaticRecal::isWaiting(Wait wait) const
{
    switch (wait) {
    case Wait::LoggingRun:
        return d->loggingTimer.isActive();
    case Wait::Answer:
        return d->guardTimer.isActive();
    case Wait::Restore:
        break;
    }
    return d->offsetFile.isRestoring();
}

bool ZNFStaticRecal::reach(Wait wait)
{
    if (!isWaiting(wait))
        return false;
    switch (wait) {
    case Wait::LoggingRun:
        // It runs on: each of its times ends a run.
        storeMax();
        break;
    case Wait::Answer:
        // The steps follow its time-out.
        d->guardTimer.stop();
        // QTimer::timeout() is a private signal and cannot be emitted from here, but it can be
        // called by name. The timer has been stopped, so it does not fire a second time for the
        // same wait.
        QMetaObject::invokeMethod(&d->guardTimer, "timeout");
        break;
    case Wait::Restore:
        d->offsetFile.reachRestoreTimeout();
        break;
    }
    return true;
}

void ZNFStaticRecal::setWaitLength(Wait wait, std::chrono::milliseconds length)
{
    if (wait == Wait::LoggingRun)
        d->loggingTimer.setInterval(length);
    else if (wait == Wait::Answer)
        d->guardTimer.setInterval(length);
}

void ZNFStaticRecal::startCalibration()
{
    // click() does nothing while the button is disabled.
    d->ui.buttonStart->click();
}

void ZNFStaticRecal::stopDevice()
{
    d->runConnections.clear();
    d->guardTimer.stop();
    d->loggingTimer.stop();
    d->awaitingSensor = false;
    d->processor.setDevice(nullptr);
    // The loss of the device may be what ended the run, hence the test.
    if (d->device)
        d->device->setSweeping(false);
}

void ZNFStaticRecal::restoreCalibrationData()
{
    const ZStaticOffsetFile::Offsets offsets = d->offsetFile.backup();
    qCDebug(lcGui, "STATIC RECAL: restore called (%g %p %d)", offsets.front(), static_cast<void *>(d->device.data()),
            int(d->isIn(ZNFStaticRecalPrivate::Finished)));
    // Without a backup there is nothing to write back, and the status bar keeps its text.
    if (!d->offsetFile.hasBackup())
        return;

    d->ui.statusBar->showMessage(tr("Restoring old calibration data"));
    qCDebug(lcGui, "STATIC RECAL: restoring old values: %s", qPrintable(ZStaticOffsetFile::toText(offsets)));
    // Only begins the restore; its outcome arrives later in reportRestore().
    d->offsetFile.restore();
}

void ZNFStaticRecal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);

    const QString text =
        tr("Recalibrating the Static Sensor will overwrite the default zero-level calibration with "
           "the noise level of the current environment. ")
        + tr("This operation will <b>destroy the original calibration</b> which can only be restored by sending the "
             "device to Zorvane for recalibration. ");
    // Created on the heap as a child: if the window is destroyed during exec(), the box goes with
    // it, where one on the stack would be deleted twice.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Information about Static Sensor Recalibration"), text,
                                QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setTextFormat(Qt::RichText);
    box->setAttribute(Qt::WA_DeleteOnClose);

    // A window that is closed while it is being shown stays on the screen.
    const QPointer<QWidget> self = this;
    // exec() runs an event loop in which the window may be destroyed, so self is tested before the
    // window is used again.
    if (box->exec() != QMessageBox::Ok && self)
        QTimer::singleShot(0, this, &QWidget::close);
}

void ZNFStaticRecal::closeEvent(QCloseEvent *event)
{
    // The wait in abandonRun() runs the event loop, and the window may be destroyed in it.
    const QPointer<QWidget> self = this;
    d->abandonRun();
    if (!self)
        return;

    // Without a device the machine runs on, so a window closed that way can be shown and started
    // again.
    if (d->device)
        d->machine.stop();
    // Only now, because the restore in abandonRun() still needs the open device.
    d->ownedDevice.reset();
    QMainWindow::closeEvent(event);
    // This is the signal, not QWidget::close(). It comes last, as nothing here uses the window
    // after its receivers have run.
    emit close();
}

void ZNFStaticRecal::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        // Already called once by the constructor, so assignProperties() has to bear being
        // repeated.
        d->assignProperties();
    }
}

#include "moc_znfstaticrecal.cpp"
#include "moc_znfstaticrecal_p.cpp"
