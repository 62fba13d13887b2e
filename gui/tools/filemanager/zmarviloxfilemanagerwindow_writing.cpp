// Writing and deleting files on the device.

#include "gui/tools/filemanager/zmarviloxfilemanagerwindow_p.h"

#include "core/device/files/marviloxfiletable.h"
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"

#include <algorithm>
#include <iterator>
#include <utility>

void ZMarviloxFilemanagerWindow::on_actionWriteToDevice_triggered()
{
    if (ZMarviloxFileEditorWidget *editor = d->requireActiveEditor())
        d->writeEditors({editor});
}

void ZMarviloxFilemanagerWindow::on_actionWriteAllToDevice_triggered()
{
    d->writeEditors(d->changedEditors());
}

void ZMarviloxFilemanagerWindow::on_actionDeleteFile_triggered()
{
    const ZMarviloxFileEditorWidget *editor = d->requireActiveEditor();
    if (!editor)
        return;
    if (!d->state.writeQueue.empty()) {
        d->showError(tr("You can't delete a file while files are being written to the MARVILOX!"));
        return;
    }

    const ZMarviloxFile file = editor->file();
    const ushort fileId = file.fileId;
    const QString question = tr("Do you really wan't to delete file %1 (%2) ?");
    if (d->ask(question.arg(file.description, QString::number(fileId))) && d->requests)
        d->requests->remove(fileId, [this, fileId](int status) { d->onFileDeleteFinished(fileId, status); });
}

// Nothing is deleted before the bytes of all the files are there.
bool ZMarviloxFilemanagerWindowPrivate::writeEditors(const QList<Editor *> &chosen)
{
    QVector<PendingWrite> writes;
    for (Editor *editor : chosen) {
        bool ok = false;
        writes.append({editor->file(), editor->file().serialize(&ok)});
        if (!ok) {
            showContentError(editor);
            return false;
        }
    }
    for (const PendingWrite &write : qAsConst(writes))
        enqueue(write);
    return true;
}

void ZMarviloxFilemanagerWindowPrivate::enqueue(PendingWrite write)
{
    const ushort fileId = write.file.fileId;
    state.writeQueue.push_back(std::move(write));
    startNextWrite(fileId);
}

auto ZMarviloxFilemanagerWindowPrivate::oldestWrite(ushort fileId) -> std::list<PendingWrite>::iterator
{
    return std::find_if(state.writeQueue.begin(), state.writeQueue.end(),
                        [fileId](const PendingWrite &write) { return write.file.fileId == fileId; });
}

// Two writes of one file must not overlap: after both deletes, the second content would be appended to the first.
void ZMarviloxFilemanagerWindowPrivate::startNextWrite(ushort fileId)
{
    const auto write = oldestWrite(fileId);
    if (write == state.writeQueue.end() || write->stage != PendingWrite::Waiting)
        return;
    if (write->isRollback || state.knownContent.contains(fileId)) {
        deleteForWrite(fileId);
        return;
    }

    // An imported file, or one that an editor has renumbered onto, has not been read.
    write->stage = PendingWrite::Saving;
    requests->read(fileId, [this, fileId](const QByteArray &data, int status) {
        if (status == MarviloxFileStatus::Ok)
            state.knownContent.insert(fileId, data);
        deleteForWrite(fileId);
    });
}

void ZMarviloxFilemanagerWindowPrivate::deleteForWrite(ushort fileId)
{
    oldestWrite(fileId)->stage = PendingWrite::Deleting;
    requests->remove(fileId, [this, fileId](int status) { onDeletedForWrite(fileId, status); });
}

// The delete fails for a new file, which is written all the same.
void ZMarviloxFilemanagerWindowPrivate::onDeletedForWrite(ushort fileId, int status)
{
    PendingWrite &write = *oldestWrite(fileId);
    write.deleteStatus = status;
    if (fileIndex.contains(fileId))
        write.formerName = fileIndex.value(fileId);
    if (status == MarviloxFileStatus::Ok && !write.isRollback)
        noteDeleted(fileId);

    if (!write.isRollback)
        enterInIndex(write.file);
    write.stage = PendingWrite::Writing;
    requests->write(fileId, write.bytes, [this, fileId](int result) { onFileWriteFinished(fileId, result); });
}

void ZMarviloxFilemanagerWindowPrivate::onFileWriteFinished(ushort fileId, int status)
{
    const auto position = oldestWrite(fileId);
    const PendingWrite write = std::move(*position);
    state.writeQueue.erase(position);
    startNextWrite(fileId);

    const bool written = status == MarviloxFileStatus::Ok;
    if (written) {
        state.knownContent.insert(fileId, write.bytes);
        if (fileId >= MarviloxUserFile::First)
            rewriteIndex();
    }
    if (write.isRollback) {
        if (!written)
            showError(tr("File %1 could not be put back as it was, and may be damaged on the MARVILOX!").arg(fileId));
        return;
    }

    if (!written) {
        rollBack(write);
        closeWhatIsWritten(true);
        showError(tr("Failed to write file %1 to MARVILOX:\nerror %2").arg(fileId).arg(status));
        return;
    }
    if (Editor *editor = findEditorWidget(fileId); editor && editor->file() == write.file) {
        editor->setUnchanged();
        updateUi();
    }
    if (fileId != MarviloxFile::Index)
        showStatus(tr("File %1 written successfully!").arg(fileId));
    closeWhatIsWritten(false);
}

// The former content is gone by now, and there may be half of the new one in its place.
void ZMarviloxFilemanagerWindowPrivate::rollBack(const PendingWrite &failed)
{
    const ushort fileId = failed.file.fileId;
    if (oldestWrite(fileId) != state.writeQueue.end())
        return;

    if (failed.deleteStatus == MarviloxFileStatus::NotFound) {
        requests->remove(fileId);
        fileIndex.remove(fileId);
    } else if (failed.deleteStatus == MarviloxFileStatus::Ok && state.knownContent.contains(fileId)) {
        if (failed.formerName)
            fileIndex.insert(fileId, *failed.formerName);
        else
            fileIndex.remove(fileId);
        state.indexOutdated = true;
        enqueue({failed.file, state.knownContent.value(fileId), true});
    }
}

// Without anybody to wait for the answers, files that have been deleted to be written anew would be lost. The device
// keeps the order of the requests for one file.
void ZMarviloxFilemanagerWindowPrivate::handOverPendingWrites()
{
    for (const PendingWrite &write : std::exchange(state.writeQueue, {})) {
        if (write.stage == PendingWrite::Waiting || write.stage == PendingWrite::Saving)
            requests->remove(write.file.fileId);
        if (write.stage != PendingWrite::Writing)
            requests->write(write.file.fileId, write.bytes);
        if (!write.isRollback)
            enterInIndex(write.file);
    }
    if (state.indexOutdated)
        rewriteIndex();
}

void ZMarviloxFilemanagerWindowPrivate::onFileDeleteFinished(ushort fileId, int status)
{
    if (status != MarviloxFileStatus::Ok) {
        showError(tr("Failed to delete file %1").arg(fileId));
        return;
    }

    noteDeleted(fileId);
    state.knownContent.remove(fileId);
    if (fileId >= MarviloxUserFile::First && !lookup_file_desc(fileId))
        ui.treeWidget->removeItem(fileId);
    if (Editor *editor = findEditorWidget(fileId))
        discardEditor(editor);
}

void ZMarviloxFilemanagerWindowPrivate::noteDeleted(ushort fileId)
{
    if (fileIndex.remove(fileId) > 0)
        rewriteIndex();
    if (fileId != MarviloxFile::Index)
        showStatus(tr("File %1 deleted successfully").arg(fileId));
}

void ZMarviloxFilemanagerWindowPrivate::enterInIndex(const ZMarviloxFile &file)
{
    if (file.fileId < MarviloxUserFile::First)
        return;
    fileIndex.insert(file.fileId, file.description);
    state.indexOutdated = true;
}

void ZMarviloxFilemanagerWindowPrivate::rewriteIndex(ZFileRequests::StatusHandler whenWritten)
{
    state.indexOutdated = false;
    requests->remove(MarviloxFile::Index);
    requests->write(MarviloxFile::Index, fileIndex.serialize(), std::move(whenWritten));
    ui.treeWidget->rebuild();
}
