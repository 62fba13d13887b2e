/*
 * Lists, saves, replays and deletes the files in a logger's memory, driven by the logger's
 * signals. A listing asks for pages of ids, then for one file's size at a time, and fills the
 * table on fileListFinished. A save lives in d->transfer, which is null at other times: sentences
 * or records are written to it until the announced size is reached, the logger falls silent or a
 * file source has delivered everything, and fileEndReached() then closes it. Message boxes and
 * pauses run the event loop, so code after them checks through QPointer whether the dialog and the
 * logger still exist.
 */
#include "gui/gps/zgpsfiledialog.h"
#include "ui_zgpsfiledialog.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/util/zconnectiongroup.h"
#include "core/util/zfileutil.h"
#include "core/util/zwait.h"
#include "data/zdesktopservices.h"
#include "gui/gps/zgpscsv_p.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace {

// The values are the column numbers of listFiles, so their order has to match the form.
enum Column { IdColumn, SizeColumn, DateColumn };

// The logger announces neither the end of a file nor that of a deletion.
constexpr int SilenceAtEndMs = 5000;
constexpr int DeletionTimeMs = 3000;

constexpr int BytesPerMinute = 400'000;
// Added to the progress for each CSV record, so that the bar moves on the scale of the file's
// size: 10 records count as 960 bytes.
constexpr int BytesPerRecord = 96;

// A file's size can include the beginning of a sentence that was never finished.
constexpr int LongestFragment = 80;

// No is the default button, so pressing Enter does not confirm. The event loop runs while the
// question is open, and callers must check their pointers again afterwards.
bool confirm(const QString &title, const QString &question)
{
    return QMessageBox::question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void warnNotSaved(const QString &reason)
{
    QMessageBox::warning(nullptr, ZGpsFileDialog::tr("File Not Saved"), reason);
}

/// A file source holds its sentences back until it is told to stream, and then delivers them within the call.
void replayIfFile(ZGpsLoggerDevice *logger)
{
    if (logger && logger->ioIsFile())
        logger->setStreaming(true);
}

/// One file on its way from the logger to the disk.
struct Transfer
{
    explicit Transfer(const QString &path)
        : output(path)
        , csv(path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
    {
    }

    void write(const QByteArray &bytes)
    {
        // The first error is kept and later bytes are dropped, while the transfer itself runs on
        // to its normal end.
        if (writeError.isEmpty() && !ZFileUtil::writeAll(output, bytes))
            writeError = output.errorString();
    }

    /// Empty when all went well.
    QString problem() const
    {
        const QString path = output.fileName();
        // Comes first because a file that could not be opened has a count of 0 as well, and would
        // otherwise be blamed on the logger.
        if (!writeError.isEmpty())
            return ZGpsFileDialog::tr("Could not write to file %1: %2").arg(path, writeError);
        if (count == 0)
            return ZGpsFileDialog::tr("The logger sent no data for file %1").arg(path);
        // For a size of 10,000 bytes, 9,920 received are enough and 9,919 are not. An unknown size
        // of -1 puts the limit below zero, so the test cannot fail.
        if (sizeIsBinding && sentenceBytes < size - LongestFragment) {
            return ZGpsFileDialog::tr("File %1 is incomplete: the logger stopped sending after %2 of %3 bytes")
                .arg(path, QString::number(sentenceBytes), QString::number(size));
        }
        return {};
    }

    QFile output;
    const bool csv;
    int size = 0;
    bool sizeIsBinding = false;
    // Counts the logger's own bytes in both formats, because only these compare with size; the CSV
    // text has a different length.
    int sentenceBytes = 0;
    int count = 0; // as shown to the user
    QString writeError;
    QProgressDialog progress{nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint};
    ZConnectionGroup connections;
};

} // namespace

class ZGpsFileDialogPrivate
{
public:
    Ui_ZGpsFileDialog ui;
    QPointer<ZGpsLoggerDevice> logger;
    QVector<ZGpsFileDialog::GpsFileInfo> files;
    // Files whose size is still to come. The first is the one asked for next.
    QList<uint> pendingIds;
    ZConnectionGroup pageConnection;
    ZConnectionGroup statsConnection;
    QTimer *endTimer = nullptr;
    std::unique_ptr<Transfer> transfer;
};

ZGpsFileDialog::ZGpsFileDialog(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<ZGpsFileDialogPrivate>())
{
    d->ui.setupUi(this);
    d->ui.listFiles->sortByColumn(IdColumn, Qt::AscendingOrder);
    connect(d->ui.buttonSave, &QPushButton::clicked, this, &ZGpsFileDialog::saveCurrentFile);
    connect(d->ui.buttonPlay, &QPushButton::clicked, this, &ZGpsFileDialog::dumpCurrentFile);
    connect(d->ui.buttonDelete, &QPushButton::clicked, this, &ZGpsFileDialog::deleteCurrentFile);
    connect(d->ui.buttonDeleteAll, &QPushButton::clicked, this, &ZGpsFileDialog::deleteAllFiles);
    connect(d->ui.buttonReload, &QPushButton::clicked, this, &ZGpsFileDialog::reloadFileList);
    connect(d->ui.buttonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &ZGpsFileDialog::fileListFinished, this, &ZGpsFileDialog::updateFilelistWidget);

    d->endTimer = new QTimer(this);
    d->endTimer->setInterval(SilenceAtEndMs);
    connect(d->endTimer, &QTimer::timeout, this, &ZGpsFileDialog::fileEndReached);

    // Leaves the controls disabled until a logger is set.
    setGpsDevice(nullptr);
}

ZGpsFileDialog::~ZGpsFileDialog()
{
    // The logger outlives the dialog, so a transfer cut short here must not leave it in
    // passthrough mode.
    if (d->transfer && d->logger)
        d->logger->setPassthroughMode(false);
}

void ZGpsFileDialog::setGpsDevice(ZGpsLoggerDevice *logger)
{
    // Has to run while d->logger is still the old one, since it switches off that logger's
    // passthrough mode.
    fileEndReached();
    d->files.clear();
    d->pendingIds.clear();
    d->pageConnection.clear();
    d->statsConnection.clear();
    d->logger = logger;

    const std::initializer_list<QWidget *> controls = {d->ui.listFiles,    d->ui.buttonSave,      d->ui.buttonPlay,
                                                       d->ui.buttonDelete, d->ui.buttonDeleteAll, d->ui.buttonReload};
    for (QWidget *control : controls)
        control->setEnabled(logger);
}

// Reads the table rather than d->files, whose order differs from the rows once the table is
// sorted. Without a current row the result has the id 0, which callers take as nothing to do.
ZGpsFileDialog::GpsFileInfo ZGpsFileDialog::currentFile() const
{
    const QModelIndex current = d->ui.listFiles->currentIndex();
    if (!current.isValid())
        return {};
    const auto cell = [&current](Column column) { return current.siblingAtColumn(column).data(Qt::EditRole); };
    return {cell(IdColumn).toUInt(), cell(SizeColumn).toInt(), cell(DateColumn).toDateTime()};
}

void ZGpsFileDialog::reloadFileList()
{
    if (!d->logger)
        return;
    d->ui.groupBox->setEnabled(false);
    d->files.clear();
    d->pendingIds.clear();

    // Cleared before connecting: a second connection left from an earlier reload would enter each
    // id twice.
    d->pageConnection.clear();
    d->pageConnection << connect(d->logger, &ZGpsLoggerDevice::recordedFiles, this,
                                 &ZGpsFileDialog::processFilelistUpdate);
    d->statsConnection.clear();
    d->statsConnection << connect(d->logger, &ZGpsLoggerDevice::fileInfo, this, &ZGpsFileDialog::updateFileStats);
    d->logger->listFiles(0);
}

void ZGpsFileDialog::saveCurrentFile()
{
    const GpsFileInfo file = currentFile();
    if (!d->logger || file.id == 0 || d->transfer)
        return;

    const QPointer<ZGpsFileDialog> self(this);
    // Taken before the dialogs open, because durationText() uses d->logger without checking it.
    const QString duration = durationText(file);
    const QString path =
        ZDesktopServices::getFilename(false, this, tr("Select filename for GPS data"), QDir::homePath(),
                                      QStringLiteral("NMEA sentences (*.txt);;CSV data (*.csv)"), nullptr);
    if (path.isEmpty())
        return;
    const QString question = tr("Do you want to store data from file %1%2 on the Logger to file %3 on your system?\n"
                                "This can take some time%4 and once started can not be canceled.")
                                 .arg(QString::number(file.id),
                                      file.size > 0 ? tr(" (%1 Bytes)").arg(file.size) : QString(), path, duration);
    // self is tested before d is touched, and beginTransfer() comes last because it opens the file
    // and needs a logger. It has to precede loadFile(), or the first sentences would find no
    // transfer to go to.
    if (!confirm(tr("Save file?"), question) || !self || !d->logger || !beginTransfer(file, path))
        return;

    const QPointer<ZGpsLoggerDevice> logger = d->logger;
    logger->loadFile(int(file.id));
    replayIfFile(logger);
    // A file source has delivered everything by now, so there is no silence to wait for. If
    // saveSentence() has already ended the transfer at its full size, this call does nothing.
    if (self && logger && logger->ioIsFile())
        fileEndReached();
}

void ZGpsFileDialog::dumpCurrentFile()
{
    const GpsFileInfo file = currentFile();
    if (!d->logger || file.id == 0)
        return;

    const QPointer<ZGpsFileDialog> self(this);
    const QPointer<ZGpsLoggerDevice> logger = d->logger;
    const QString question = tr("Do you want to display data from file %1%2 in the main window?\n"
                                "This can take some time%3 and once started can not be canceled.")
                                 .arg(QString::number(file.id),
                                      file.size > 0 ? tr("(%1 Bytes)").arg(file.size) : QString(), durationText(file));
    if (!confirm(tr("Display file?"), question) || !logger)
        return;
    logger->loadFile(int(file.id));
    // Closing comes before the replay, since a file source delivers its data within that call and
    // the data would otherwise precede finished(). From here on only the local logger pointer is
    // used, as closing may destroy the dialog.
    if (self)
        close();
    replayIfFile(logger);
}

void ZGpsFileDialog::deleteCurrentFile()
{
    const uint id = currentFile().id;
    const QPointer<ZGpsFileDialog> self(this);
    if (d->logger && id != 0
        && confirm(tr("Delete file?"), tr("Do you REALLY want to delete file %1 stored on the Logger device?").arg(id))
        && self)
        deleteFiles({id});
}

void ZGpsFileDialog::deleteAllFiles()
{
    // The ids are copied before the question is asked, so the number confirmed is the number of
    // files deleted.
    QList<uint> ids;
    for (const GpsFileInfo &file : qAsConst(d->files))
        ids.append(file.id);
    const QPointer<ZGpsFileDialog> self(this);
    if (d->logger
        && confirm(tr("Delete %1 files?").arg(ids.size()),
                   tr("Do you REALLY want to delete all %1 files stored on the Logger device?").arg(ids.size()))
        && self)
        deleteFiles(ids);
}

void ZGpsFileDialog::reject()
{
    // QDialog's close event goes through reject() as well, so this also keeps the window's close
    // button from ending a transfer.
    if (!d->transfer)
        QDialog::reject();
}

void ZGpsFileDialog::updateFilelistWidget()
{
    QTableWidget *table = d->ui.listFiles;
    table->setRowCount(0);
    // With sorting on, filling the sort column could move the row at once, and its remaining cells
    // would land in another file's row.
    table->setSortingEnabled(false);
    table->setRowCount(d->files.size());
    for (int row = 0; row < d->files.size(); ++row) {
        const auto setCell = [table, row](Column column, const QVariant &value) {
            auto *item = new QTableWidgetItem;
            // Keeps the value's type, so that ids and sizes sort as numbers: 9 before 10, where
            // text would put 10 first.
            item->setData(Qt::EditRole, value);
            table->setItem(row, column, item);
        };
        const GpsFileInfo &file = d->files.at(row);
        setCell(IdColumn, file.id);
        setCell(SizeColumn, file.size);
        setCell(DateColumn, file.date);
    }
    table->setSortingEnabled(true);
    table->sortByColumn(IdColumn, table->horizontalHeader()->sortIndicatorOrder());
    table->resizeColumnsToContents();

    d->ui.groupBox->setEnabled(true);
    d->ui.buttonDeleteAll->setEnabled(!d->files.isEmpty());
}

void ZGpsFileDialog::processFilelistUpdate(const QList<int> &list, int next)
{
    // One size request is outstanding at a time.
    for (const int id : list) {
        d->files.append({uint(id), -1, {}});
        d->pendingIds.append(uint(id));
        // Only the first id to wait is asked for here; updateFileStats() goes on from there. For
        // the ids 1, 2 and 3 this asks for 1, and its answer leads to the request for 2.
        if (d->logger && d->pendingIds.size() == 1)
            d->logger->getFileStats(id);
    }

    // A page ends with the id at which the next one begins, or with 0 when it is the last.
    if (d->logger && next != 0) {
        emit fileListProgress(next);
        d->logger->listFiles(next);
        return;
    }
    d->pageConnection.clear();
    // With no sizes outstanding, as for an empty memory, no further answer would come to finish
    // the listing and enable the controls again. Otherwise updateFileStats() emits the signal.
    if (d->pendingIds.isEmpty())
        emit fileListFinished();
}

void ZGpsFileDialog::updateFileStats(uint fileId, int size, const QDateTime &date)
{
    for (GpsFileInfo &file : d->files) {
        if (file.id == fileId)
            file = {fileId, size, date};
    }
    d->pendingIds.removeAll(fileId);

    if (d->pendingIds.isEmpty())
        emit fileListFinished();
    else if (d->logger)
        d->logger->getFileStats(int(d->pendingIds.first()));
}

void ZGpsFileDialog::saveSentence(const QByteArray &sentence, bool fromDevice)
{
    if (!fromDevice || !d->transfer)
        return;
    Transfer &transfer = *d->transfer;
    // Counted before the CSV case returns, because problem() needs the received bytes for both
    // formats.
    transfer.sentenceBytes += sentence.size();
    if (transfer.csv)
        return;

    transfer.write(sentence);
    // Worked out before reportProgress(), whose signal may reach code that ends the transfer and
    // leaves the reference dangling. Without the test for a known size, -1 would count as reached
    // with the first sentence.
    const bool complete = transfer.size > 0 && transfer.sentenceBytes >= transfer.size;
    reportProgress(sentence.size());
    if (complete)
        fileEndReached();
}

void ZGpsFileDialog::saveGpsRecord(const ZGeoData &record)
{
    if (!d->transfer)
        return;
    // The count is 0 only until the first record has been reported, so the header is written once,
    // and not at all when no record comes.
    if (d->transfer->count == 0)
        d->transfer->write(ZGpsCsv::header());
    d->transfer->write(ZGpsCsv::line(record));
    reportProgress(BytesPerRecord);
}

void ZGpsFileDialog::fileEndReached()
{
    if (!d->transfer)
        return;
    // Both texts need the transfer, which is gone before a message appears.
    const QString problem = d->transfer->problem();
    const QString summary =
        tr("Saved %1 bytes to file %2").arg(QString::number(d->transfer->count), d->transfer->output.fileName());

    d->endTimer->stop();
    // Destroying the transfer closes the file. It happens before the message box runs its event
    // loop, so that late sentences and repeated calls find no transfer and return.
    d->transfer.reset();
    if (d->logger)
        d->logger->setPassthroughMode(false);
    setEnabled(true);

    if (problem.isEmpty())
        QMessageBox::information(nullptr, tr("File Saved"), summary);
    else
        warnNotSaved(problem);
}

// setupUi() connects this slot by its name. The current item is null when the table is emptied,
// which disables the three buttons.
void ZGpsFileDialog::on_listFiles_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    for (QPushButton *button : {d->ui.buttonSave, d->ui.buttonPlay, d->ui.buttonDelete})
        button->setEnabled(current);
}

void ZGpsFileDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

// Needs a logger. The text is empty for a file source and for sizes up to 400,000 bytes; beyond
// that the division rounds down, so 1,000,000 bytes give 2 minutes.
QString ZGpsFileDialog::durationText(const GpsFileInfo &file) const
{
    if (file.size <= BytesPerMinute || d->logger->ioIsFile())
        return {};
    return tr(" (estimate %1 minutes)").arg(file.size / BytesPerMinute);
}

bool ZGpsFileDialog::beginTransfer(const GpsFileInfo &file, const QString &path)
{
    // Stays local until the file is open, so a failure leaves the dialog as it was.
    auto transfer = std::make_unique<Transfer>(path);
    if (!transfer->output.open(QIODevice::WriteOnly)) {
        transfer->writeError = transfer->output.errorString();
        const QString problem = transfer->problem();
        transfer.reset();
        warnNotSaved(problem);
        return false;
    }
    transfer->size = file.size;
    // A file on disk may hold anything between its sentences.
    transfer->sizeIsBinding = !d->logger->ioIsFile();

    d->logger->setPassthroughMode(!transfer->csv);
    // Connected for CSV too, where saveSentence() only counts the bytes.
    transfer->connections << connect(d->logger, &ZGpsLoggerDevice::sentenceTransmitted, this,
                                     &ZGpsFileDialog::saveSentence);
    if (transfer->csv)
        transfer->connections << connect(d->logger, &ZGpsLoggerDevice::gpsRecordRead, this,
                                         &ZGpsFileDialog::saveGpsRecord);

    // Not modal: a modal one would run the event loop in the middle of the logger's sentence handling.
    QProgressDialog &progress = transfer->progress;
    progress.setCancelButton(nullptr);
    // Keeps the bar from resetting itself when it reaches its maximum while sentences are still
    // arriving.
    progress.setAutoReset(false);
    // The maximum leaves out a possible fragment, as problem() does: 9,920 for 10,000 bytes. An
    // unknown size gives the range 0 to 0, which Qt shows as a busy indicator.
    progress.setRange(0, qMax(0, file.size - LongestFragment));
    progress.setLabelText(tr("Saving GPS data to %1 ...").arg(path));
    progress.setValue(0);
    progress.show();
    connect(this, &ZGpsFileDialog::bytesReceived, &progress, &QProgressDialog::setValue);

    d->transfer = std::move(transfer);
    // A late size answer would otherwise send the logger the next request, or enable the group
    // box, in the middle of the transfer.
    d->statsConnection.clear();
    setEnabled(false);
    // Started before any data arrives, so that a logger which sends nothing ends the transfer too.
    d->endTimer->start();
    return true;
}

bool ZGpsFileDialog::isAwaitingSilence() const
{
    return d->endTimer->isActive();
}

bool ZGpsFileDialog::endSilence()
{
    if (!d->endTimer->isActive())
        return false;
    d->endTimer->start(0);
    return true;
}

// Needs a transfer. The signal goes out last, as its receivers may end that transfer.
void ZGpsFileDialog::reportProgress(int bytes)
{
    d->transfer->count += bytes;
    d->endTimer->start();
    emit bytesReceived(d->transfer->count);
}

void ZGpsFileDialog::deleteFiles(const QList<uint> &ids)
{
    const QPointer<ZGpsFileDialog> self(this);
    d->ui.groupBox->setEnabled(false);
    for (const uint id : ids) {
        if (!d->logger)
            break;
        d->logger->deleteFile(int(id));
        // Gives the logger time for each deletion, so 12 files take about 36 s. User input is held
        // back, but other events still run and may remove the logger or this dialog, hence the
        // checks around the pause.
        ZWait::pause(DeletionTimeMs, QEventLoop::ExcludeUserInputEvents);
        if (!self)
            return;
    }
    d->ui.groupBox->setEnabled(true);
    // Asks the logger again instead of removing the ids from the table, so the list shows what it
    // really still holds.
    reloadFileList();
}

#include "moc_zgpsfiledialog.cpp"
