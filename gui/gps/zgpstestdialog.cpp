/*
 * Runs the window around one logger, which is either a USB device or a replayed file. A scan ends
 * in connectGps and a chosen file in onLoadFileButtonClicked. Both create the logger and pass
 * through start, which subscribes to its signals before initialising it, and each record then
 * reaches updateData. Calls that run the event loop go through whileBusy, which locks the controls
 * and reports whether the window outlived the call. After such a call neither the window nor the
 * logger may be assumed to exist.
 */
#include "gui/gps/zgpstestdialog.h"

#include "data/zdesktopservices.h"
#include "gui/gps/zgpsfiledialog.h"
#include "gui/gps/zgpstestdialog_p.h"

#include <QFile>
#include <QMessageBox>

using Status = ZGpsTestDialogPrivate::Status;

namespace {

constexpr int NmeaWindowWidth = 640;

// Any pause at all keeps the window alive during a replay.
constexpr int ReplayDelayUs = 1;

} // namespace

void ZGpsTestDialogPrivate::setStatus(Status newStatus)
{
    status = newStatus;
    ui.labelStatus->setText(statusText());
}

QString ZGpsTestDialogPrivate::statusText() const
{
    switch (status) {
    case Status::NotConnected:
        return tr("not connected");
    case Status::Scanning:
        return tr("scanning for device");
    case Status::Connecting:
        // The logger is null when a status is translated without one, so the description falls
        // back to an empty string.
        return tr("connecting %1").arg(logger ? logger->chipinfo().description : QString());
    case Status::Ready:
        return tr("device ready");
    case Status::Waiting:
        return tr("waiting for data ...");
    case Status::Receiving:
        return tr("receiving data");
    case Status::Disconnecting:
        return tr("disconnecting device");
    case Status::LoadingFile:
        return tr("loading file");
    case Status::NotFound:
        return tr("no GPS logger found");
    }
    // Each Status returns above, so a new enumerator needs its own case.
    Q_UNREACHABLE();
}

void ZGpsTestDialogPrivate::updateControls()
{
    const bool streaming = ui.buttonStreaming->isChecked();
    // A loaded file leaves the text at "Connect Device", since only a logger on FTDI can be
    // disconnected by this button.
    ui.buttonConnect->setText(logger && logger->ioIsFtdi() ? tr("Disconnect Device") : tr("Connect Device"));
    ui.buttonStreaming->setText(tr("%1 Streaming").arg(streaming ? tr("Stop") : tr("Start")));

    // While the logger is at work, nothing may delete it. A replay can be stopped, though.
    ui.buttonConnect->setEnabled(!busy);
    ui.buttonLoadFile->setEnabled(!busy);
    ui.buttonFiles->setEnabled(logger && !busy);
    ui.buttonStreaming->setEnabled(logger && (!busy || streaming));
}

// With the clock invalid, the next record only starts it and sets the count back to zero. A pause
// between two streams therefore never lowers the displayed rate.
void ZGpsTestDialogPrivate::startAfresh()
{
    history.clear();
    rateClock.invalidate();
}

ZGpsTestDialog::ZGpsTestDialog(QWidget *parent)
    : QFrame(parent)
    , d(std::make_unique<ZGpsTestDialogPrivate>())
{
    d->ui.setupUi(this);
    d->setUpReadouts();
    d->clearReadouts();
    d->nmeaWindow.setWindowTitle(tr("NMEA Sentences"));
    d->nmeaWindow.setReadOnly(true);

    d->deviceList = new ZMarviloxDeviceList(this);
    d->deviceList->setDeviceFilter(new ZMarviloxDeviceFilter(true, true, false, true)); // GPS loggers only
    connect(d->deviceList, &ZMarviloxDeviceList::finished, this, &ZGpsTestDialog::connectGps);

    connect(d->ui.buttonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(d->ui.buttonConnect, &QPushButton::toggled, this, &ZGpsTestDialog::onConnectButtonToggled);
    connect(d->ui.buttonFiles, &QPushButton::clicked, this, &ZGpsTestDialog::onFileManagerButtonClicked);
    connect(d->ui.buttonNMEA, &QPushButton::clicked, this, &ZGpsTestDialog::onNmeaButtonClicked);
    connect(d->ui.buttonStreaming, &QPushButton::toggled, this, &ZGpsTestDialog::onSwitchStreamingButtonToggled);
    connect(d->ui.buttonLoadFile, &QPushButton::clicked, this, &ZGpsTestDialog::onLoadFileButtonClicked);
}

ZGpsTestDialog::~ZGpsTestDialog()
{
    // The list is a child widget's object and outlives d, so a scan that ends late must no longer
    // reach connectGps.
    disconnect(d->deviceList, nullptr, this, nullptr);
    disconnectGps();
}

void ZGpsTestDialog::disconnectGps()
{
    if (d->logger) {
        // Unchecking runs onSwitchStreamingButtonToggled, which tells the logger to stop. It
        // therefore has to come while the logger still exists.
        d->ui.buttonStreaming->setChecked(false);
        d->setStatus(Status::Disconnecting);
        d->loggerConnections.clear();
        // The QPointer becomes null by itself here, and updateControls below relies on that to
        // disable the buttons that need a logger.
        delete d->logger;
    }
    d->clearReadouts();
    d->setStatus(Status::NotConnected);
    d->updateControls();
}

void ZGpsTestDialog::onConnectButtonToggled(bool checked)
{
    if (!checked) {
        disconnectGps();
        return;
    }
    d->setStatus(Status::Scanning);
    // The result comes later through the list's finished signal, which calls connectGps.
    d->deviceList->fetch();
}

void ZGpsTestDialog::connectGps()
{
    // A scan can finish inside the event loop of a running whileBusy call. Going on would delete
    // the logger that is at work there.
    if (d->busy)
        return;
    disconnectGps();
    for (int i = 0; i < d->deviceList->count(); ++i) {
        const ZMarviloxChipInformation chip = d->deviceList->at(i);
        if (chip.kind != ZMarviloxChipInformation::GpsLogger)
            continue;

        d->logger = new ZGpsLoggerDevice(chip, this);
        // Set after the logger is created, because the text contains its chip description.
        d->setStatus(Status::Connecting);
        if (start(tr("%1 does not answer").arg(chip.description))) {
            d->setStatus(Status::Ready);
            // If the logger already streams, this runs the toggle slot, which changes the status
            // to Waiting. That is why Ready is set first.
            d->ui.buttonStreaming->setChecked(d->logger->isStreaming());
        }
        // Only the first logger is tried. After a failed start the window may be gone, so nothing
        // of it is touched on the way out.
        return;
    }
    // Released, the button scans again at the next press.
    d->ui.buttonConnect->setChecked(false);
    // Releasing the button above runs disconnectGps, which sets NotConnected, so this status has
    // to come last.
    d->setStatus(Status::NotFound);
}

void ZGpsTestDialog::onSwitchStreamingButtonToggled(bool checked)
{
    d->setStatus(checked ? Status::Waiting : Status::Ready);
    d->updateControls();
    if (!d->logger)
        return;

    d->startAfresh();
    if (checked)
        d->ui.labelProblem->clear();
    // A replay keeps setStreaming(true) running until it ends or is stopped, and the button is
    // released afterwards. Pressing the button meanwhile re-enters this slot with false and takes
    // this first branch, and the later release then changes nothing.
    if (!checked || !d->logger->ioIsFile())
        d->logger->setStreaming(checked);
    else if (whileBusy([this] { d->logger->setStreaming(true); }))
        d->ui.buttonStreaming->setChecked(false);
}

void ZGpsTestDialog::onNmeaButtonClicked()
{
    d->nmeaWindow.clear();
    d->nmeaWindow.setMinimumWidth(NmeaWindowWidth);
    d->nmeaWindow.show();
    d->nmeaWindow.raise();
}

void ZGpsTestDialog::nmeaSentence(const QByteArray &data, bool fromDevice)
{
    if (!d->nmeaWindow.isVisible())
        return;
    // The copy is needed because replace() works in place and the sentence is const.
    const QByteArray line = (fromDevice ? "<< " : ">> ") + QByteArray(data).replace("\r\n", "");
    d->nmeaWindow.appendPlainText(QString::fromLatin1(line.constData()));
}

void ZGpsTestDialog::onFileManagerButtonClicked()
{
    // This bypasses the button, which keeps its state, so that streaming can be resumed from it
    // after the dialog.
    if (d->logger)
        d->logger->setStreaming(false);
    d->loggerConnections.clear();

    ZGpsFileDialog files;
    files.setGpsDevice(d->logger);
    // A file that is to be displayed here arrives as soon as that dialog has closed.
    connect(&files, &QDialog::finished, this, &ZGpsTestDialog::listen);
    const bool alive = whileBusy([&files] {
        files.reloadFileList();
        files.exec();
    });
    // The dialog may have run for long, so both the window and the logger are checked again.
    if (alive && d->logger)
        d->logger->setStreaming(d->ui.buttonStreaming->isChecked());
}

void ZGpsTestDialog::onLoadFileButtonClicked()
{
    // Choosing a file runs an event loop in which this window can be destroyed.
    const QPointer<ZGpsTestDialog> self(this);
    const QString path = ZDesktopServices::getFilename(true, nullptr, tr("Load recorded GPS data"), QString(),
                                                       tr("NMEA sentences (*.txt)"), nullptr);
    if (path.isEmpty() || !self)
        return;
    // Done only after a file was chosen, so cancelling keeps the current logger.
    disconnectGps();

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        deviceError(tr("Could not read file %1: %2").arg(path, file->errorString()));
        return;
    }
    d->logger = new ZGpsLoggerDevice(this, file.release());
    d->logger->setReplayDelay(ReplayDelayUs);
    d->setStatus(Status::LoadingFile);
    start(tr("Could not read file %1").arg(path));
}

void ZGpsTestDialog::updateData(const ZGeoData &data)
{
    // The position read once on connecting can come late, and it is no stream.
    if (d->ui.buttonStreaming->isChecked())
        d->setStatus(Status::Receiving);
    // Only a record that contains GPS data is judged, since one from other sensors alone has no
    // GPS checksum to show.
    if (data.testFlag(ZGeoData::ReceivedFlags, ZGeoData::GpsSource)
        && !data.testFlag(ZGeoData::ChecksumFlags, ZGeoData::GpsSource))
        d->ui.labelProblem->setText(tr("wrong checksum"));
    d->showRecord(data);
}

void ZGpsTestDialog::deviceError(const QString &errorMsg)
{
    QMessageBox::warning(nullptr, tr("DEVICE ERROR"), tr("DEVICE ERROR: %1").arg(errorMsg));
}

void ZGpsTestDialog::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // This resets every text to the one in the form, so those set by code are put back below.
    d->ui.retranslateUi(this);
    d->nmeaWindow.setWindowTitle(tr("NMEA Sentences"));
    d->translateReadouts();
    d->setStatus(d->status);
    d->updateControls();
}

/// Initialises the new logger. False when that failed, or this window is gone.
bool ZGpsTestDialog::start(const QString &failureText)
{
    d->startAfresh();
    // Listening starts before init(), so that sentences, errors and the position read during it
    // are shown.
    listen();
    bool initialized = false;
    if (!whileBusy([&] { initialized = d->logger->init(); }) || !d->logger)
        return false;
    if (!initialized) {
        // The window is brought to its final state before the message box runs an event loop.
        // After the box only the local result is used.
        disconnectGps();
        deviceError(failureText);
    }
    return initialized;
}

void ZGpsTestDialog::listen()
{
    // Cleared first, so that a repeated call does not leave a signal connected twice.
    d->loggerConnections.clear();
    if (!d->logger)
        return;
    // Every unknown sentence is an error to the logger, so these go to a label and not into a box.
    d->loggerConnections << connect(d->logger, &ZGpsLoggerDevice::error, d->ui.labelProblem, &QLabel::setText)
                         << connect(d->logger, &ZGpsLoggerDevice::sentenceTransmitted, this,
                                    &ZGpsTestDialog::nmeaSentence)
                         << connect(d->logger, &ZGpsLoggerDevice::gpsRecordRead, this, &ZGpsTestDialog::updateData);
}

/// Does work that runs the event loop. False when this window was destroyed meanwhile.
bool ZGpsTestDialog::whileBusy(const std::function<void()> &work)
{
    const QPointer<ZGpsTestDialog> self(this);
    // A count and not a flag, so that nested work keeps the controls locked until the outermost
    // call returns.
    ++d->busy;
    d->updateControls();
    work();
    // If the window is gone, d is gone too, so only the local pointer may be read before this
    // check.
    if (!self)
        return false;
    --d->busy;
    d->updateControls();
    return true;
}

#include "moc_zgpstestdialog.cpp"
