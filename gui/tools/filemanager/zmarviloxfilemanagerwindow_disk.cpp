// Files on the computer: the text of one editor, and exports of the device's file system.

#include "gui/tools/filemanager/zmarviloxfilemanagerwindow_p.h"
#include "gui/zguilogging_p.h"

#include "core/util/zfileutil.h"
#include "data/zdesktopservices.h"
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"
#include "gui/tools/filemanager/zmarviloxfilesystemdialog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <utility>

namespace {

enum Direction : bool { Save = false, Open = true };

QString chooseTextFile(Direction direction, QWidget *parent, const QString &caption)
{
    return ZDesktopServices::getFilename(direction, parent, caption,
                                         ZDesktopServices::storageLocation(ZDesktopServices::DocumentsLocation),
                                         ZMarviloxFilemanagerWindow::tr("ASCII Files (*.txt)"));
}

QString chooseExportFile(Direction direction, QWidget *parent)
{
    return ZDesktopServices::getFilename(direction, parent, ZMarviloxFilemanagerWindow::tr("Filesystem Export"), {},
                                         ZMarviloxFilemanagerWindow::tr("Filesystem Export (*.fse)"));
}

// The error is checked after reading, because readAll() cannot report one itself. An empty file is
// a success with empty bytes; only a failure gives nullopt and sets the error text.
std::optional<QByteArray> readWholeFile(const QString &path, QString *errorText)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() == QFile::NoError)
        return bytes;
    *errorText = file.errorString();
    return std::nullopt;
}

} // namespace

void ZMarviloxFilemanagerWindow::on_actionSaveToDisk_triggered()
{
    const ZMarviloxFileEditorWidget *editor = d->requireActiveEditor();
    if (!editor)
        return;

    // Taken before the file dialog opens. The dialog runs an event loop in which the editor can be
    // closed, so the pointer is not used after it.
    const QString text = editor->file().text();
    const QString path = chooseTextFile(Save, this, tr("Save ASCII Export"));
    if (path.isEmpty())
        d->showStatus(tr("ASCII Export aborted"));
    else if (QString error; !ZFileUtil::saveAtomically(path, text.toUtf8(), &error))
        d->showError(tr("Failed to create output file: %1").arg(error));
}

void ZMarviloxFilemanagerWindow::on_actionLoadFromDisk_triggered()
{
    // Guarded, because the editor can be deleted while the file dialog is open. The pointer is
    // then null, and is tested again below.
    const QPointer<ZMarviloxFileEditorWidget> editor = d->requireActiveEditor();
    if (!editor)
        return;
    const QString path = chooseTextFile(Open, this, tr("Load ASCII Export"));
    if (path.isEmpty() || !editor)
        return;

    QString error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        d->showError(tr("Failed to open file: %1").arg(error));
        return;
    }
    // Starts from the current file, so that id, description and type stay and only the data
    // change. The unchanged copy is left alone, so the loaded text counts as an edit.
    ZMarviloxFile file = editor->file();
    // Latin-1 has one byte for each character: an ü ends up as the single byte 0xFC.
    file.data = ZFileUtil::decodeText(*bytes).toLatin1();
    editor->setFile(file);
}

void ZMarviloxFilemanagerWindow::on_actionExportFilesystem_triggered()
{
    // An empty list stands for a cancelled dialog as well as for an empty selection. The user has
    // been told in both cases.
    const QList<ushort> fileIds = d->askForExportedFiles();
    if (fileIds.isEmpty())
        return;
    const QString path = d->askForExportFile();
    // The device can go away while the dialogs are open, and bindDevice() then resets the
    // requests.
    if (path.isEmpty() || !d->requests)
        return;

    // Only a trial, before the slow reading begins. An earlier export stays until the new one is complete.
    if (QSaveFile trial(path); !trial.open(QIODevice::WriteOnly)) {
        d->showError(tr("Failed to open Export file: %1").arg(trial.errorString()));
        return;
    }

    // A queue that is not empty is what marks an export as running. It has to be filled before
    // updateUi(), which disables the window because of it, and before exportNextFile(), which
    // takes its first element unchecked.
    d->state.exportQueue = fileIds;
    d->state.exportFile = path;
    d->updateUi();
    d->exportNextFile();
}

QList<ushort> ZMarviloxFilemanagerWindowPrivate::askForExportedFiles()
{
    ZMarviloxFilesystemDialog dialog(q);
    dialog.setWindowTitle(tr("Filesystem Export"));
    dialog.setDevice(q->device());
    dialog.fileTreeWidget()->setUserFileIndex(&fileIndex);
    // Also reached when the device is replaced meanwhile, since dismissDialogs() rejects this
    // dialog.
    if (dialog.exec() != QDialog::Accepted) {
        showStatus(tr("Filesystem Export aborted!"));
        return {};
    }

    QList<ushort> fileIds = dialog.selectedFileIds();
    if (fileIds.isEmpty())
        showError(tr("No MARVILOX file was selected. Filesystem Export aborted!"));
    return fileIds;
}

QString ZMarviloxFilemanagerWindowPrivate::askForExportFile()
{
    QString path = chooseExportFile(Save, q);
    if (path.isEmpty()) {
        showError(tr("No Export file was selected. Filesystem Export aborted!"));
        return {};
    }
    if (path.endsWith(QLatin1String("fse")))
        return path;

    // The file dialog has asked about the name without the suffix only.
    path += QLatin1String(".fse");
    // For the name "backup" the dialog has looked for "backup", but "backup.fse" is what will be
    // written.
    const QString question = tr("%1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(path));
    if (QFile::exists(path) && !ask(question)) {
        showStatus(tr("Filesystem Export aborted!"));
        return {};
    }
    return path;
}

void ZMarviloxFilemanagerWindowPrivate::exportNextFile()
{
    // The id stays in the queue until its answer is there, so the export counts as running during
    // the last read too. With the ids 5 and 9 the queue goes from 5, 9 to 9 and then to empty,
    // which leads to finishExport().
    const ushort fileId = state.exportQueue.first();
    requests->read(fileId, [this, fileId](const QByteArray &data, int status) {
        qCDebug(lcGui, "exporting %i status %i", fileId, status);
        // A file that cannot be read does not stop the export. Its number is kept for the closing
        // message.
        if (status == MarviloxFileStatus::Ok)
            state.exportedFiles.append({fileId, data});
        else
            state.skippedFiles.append(QString::number(fileId));

        state.exportQueue.removeFirst();
        if (state.exportQueue.isEmpty())
            finishExport();
        else
            exportNextFile();
    });
}

void ZMarviloxFilemanagerWindowPrivate::finishExport()
{
    // Both lists are emptied as they are taken, so that the next export does not begin with the
    // files of this one.
    const QByteArray bytes = ZFilesystemExport::serialize(std::exchange(state.exportedFiles, {}));
    const QString skipped = std::exchange(state.skippedFiles, {}).join(QLatin1String(", "));
    // The queue is empty by now, so this enables the window again. It comes before the message
    // boxes below, which block until the user answers.
    updateUi();
    startSearchIfWanted();

    if (QString error; !ZFileUtil::saveAtomically(state.exportFile, bytes, &error))
        showError(tr("Failed to write Export file: %1").arg(error));
    else if (skipped.isEmpty())
        showInformation(tr("Export finished"));
    else
        showInformation(tr("Export finished\nThese files could not be read and were skipped: %1").arg(skipped));
}

void ZMarviloxFilemanagerWindow::on_actionImportFilesystem_triggered()
{
    const QString path = chooseExportFile(Open, this);
    // The device may have gone while the dialog was open. Without requests nothing is queued.
    if (path.isEmpty() || !d->requests)
        return;

    QString error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        d->showError(tr("Failed to open inport file!\n%1").arg(error));
        return;
    }
    // The whole file is parsed before the first write is queued, so a damaged one changes nothing
    // on the device.
    const auto records = ZFilesystemExport::parse(*bytes);
    if (!records) {
        d->showError(tr("The import file is damaged. Nothing was written to the MARVILOX!"));
        return;
    }

    for (const auto &[fileId, content] : *records) {
        // A record has only an id and its content, so the description is made up from the id, such
        // as "Import File 300" for 300, and the content is passed on as raw data.
        const ZMarviloxFile file = {fileId, tr("Import File %1").arg(fileId), content, MarviloxFileType::RawData};
        d->enqueue({file, file.serialize()});
    }
}
