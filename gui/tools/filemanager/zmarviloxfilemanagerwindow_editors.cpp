// Opening, creating, checking, renaming and closing the editors.

#include "gui/tools/filemanager/zmarviloxfilemanagerwindow_p.h"

#include "core/device/files/marviloxfiletable.h"
#include "core/device/zmarviloxdevice.h"
#include "core/recording/pcode/zpcodescript.h"
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"

#include "gui/widgets/zunsavedchanges.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// Relies on addSubWindow() having made the sub-window the parent of the editor. Before that the
// result is null.
QMdiSubWindow *subWindowOf(const ZMarviloxFileEditorWidget *editor)
{
    return qobject_cast<QMdiSubWindow *>(editor->parentWidget());
}

/// A key that two actions claim triggers neither.
void releaseShortcut(const QMdiSubWindow *window, const QKeySequence &key)
{
    // The shortcuts are changed as a list, so that an action loses only this key and keeps its
    // others.
    for (QAction *action : window->systemMenu()->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        keys.removeAll(key);
        action->setShortcuts(keys);
    }
}

QFont editorFont()
{
    // The style hint leads Qt to a fixed-width font where no family of this name is installed.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void selectErrorLine(ZMarviloxFileEditorWidget *editor)
{
    // Assembles the source once more, only to learn where the error is.
    const QString source = editor->file().text();
    ZPcodeScript script(source);
    script.assemble();

    // Not LineUnderCursor, which is only a part of a line that is wrapped.
    QTextCursor cursor = editor->getTextCursor();
    // QTextCursor does not move to a position outside the text, so the value is limited first: in
    // a text of 40 characters, 55 becomes 40 and -1 becomes 0.
    cursor.setPosition(qBound(0, script.errorPosition(), source.size()));
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

} // namespace

void ZMarviloxFilemanagerWindow::on_treeWidget_fileItemClicked(QTreeWidgetItem *, ushort fileId)
{
    // An open file is only brought to the front. Reading it again would replace the user's edits,
    // because onFileReadFinished() puts the data into the editor that has the id.
    if (ZMarviloxFileEditorWidget *editor = d->findEditorWidget(fileId))
        d->activate(editor);
    else
        d->openFile(fileId);
}

void ZMarviloxFilemanagerWindow::on_actionReloadFile_triggered()
{
    const QPointer<ZMarviloxFileEditorWidget> editor = d->requireActiveEditor();
    // The editor is tested again after the question, since it can be closed while the box is open.
    if (editor && d->ask(tr("Changes to the file will be lost. Do you want to continue?")) && editor)
        d->openFile(editor->file().fileId);
}

void ZMarviloxFilemanagerWindow::on_actionNewFile_triggered()
{
    // Takes the lowest id that neither the index nor an editor uses. The editors have to be asked
    // too, because a new file is not entered in the index here: with First in the index and First
    // + 1 in an unwritten editor, the new file gets First + 2.
    for (ushort fileId = MarviloxUserFile::First; fileId <= MarviloxUserFile::Last; ++fileId) {
        if (d->fileIndex.contains(fileId) || d->findEditorWidget(fileId))
            continue;
        const ZMarviloxFile file = {
            fileId, ZMarviloxFile::defaultDescription(fileId), {}, MarviloxFileType::PcodeSource};
        // Created as changed: its unchanged copy stays empty, so the file can be written although
        // nobody has typed yet.
        d->createEditorWidget(file, true);
        d->ui.treeWidget->removeItem(fileId); // Left by a new file that was never written.
        d->ui.treeWidget->addPersonalItem(fileId, file.description);
        return;
    }
    d->showError(tr("All User-File-Ids are currently being in use. Creating new file failed!"));
}

void ZMarviloxFilemanagerWindow::on_actionCompileCode_triggered()
{
    ZMarviloxFileEditorWidget *editor = d->requireActiveEditor();
    if (!editor)
        return;
    // An empty result is taken as a failure, and showContentError() then looks for the line.
    if (ZPcodeScript(editor->file().text()).assemble().isEmpty())
        d->showContentError(editor);
    else
        d->showInformation(tr("Source code compiled successfully!"));
}

void ZMarviloxFilemanagerWindowPrivate::showContentError(Editor *editor)
{
    // The file at fault need not be in the active editor, so its editor comes to the front before
    // the message box blocks.
    activate(editor);
    const ZMarviloxFile file = editor->file();
    if (file.fileType == MarviloxFileType::PcodeSource) {
        selectErrorLine(editor);
        showError(tr("Failed to compile source code!"));
    } else if (file.fileType == MarviloxFileType::Hexadecimal) {
        showError(tr("File %1 must consist of pairs of hexadecimal digits!").arg(file.fileId));
    } else {
        showError(tr("File %1 can't be written, because logger data can't be edited!").arg(file.fileId));
    }
}

void ZMarviloxFilemanagerWindowPrivate::openFile(ushort fileId)
{
    // The index does not open in an editor; it is loaded again instead.
    if (fileId == MarviloxFile::Index) {
        loadIndex();
    } else if (requests) {
        // The answer comes through the callback, so the id is captured by value. Without a device
        // the call does nothing.
        requests->read(
            fileId, [this, fileId](const QByteArray &data, int status) { onFileReadFinished(fileId, data, status); });
    }
}

void ZMarviloxFilemanagerWindowPrivate::onFileReadFinished(ushort fileId, const QByteArray &data, int status)
{
    if (status == MarviloxFileStatus::NotFound) {
        // Keys and user files exist only once something has been stored in them: this is no failure.
        const marvilox_file_desc *known = lookup_file_desc(fileId);
        const QString name =
            known ? QCoreApplication::translate("FileNode", known->description) : tr("File %1").arg(fileId);
        // Both values are strings, so that one call of arg() replaces both markers and a percent
        // sign in the name is left alone.
        showInformation(
            tr("%1 holds no file: the analyser stores nothing under number %2.").arg(name, QString::number(fileId)));
        return;
    }
    if (status != MarviloxFileStatus::Ok) {
        showError(tr("Failed to read file %1 from MARVILOX!\nErrorcode %2").arg(fileId).arg(status));
        return;
    }

    // Keeps the bytes as the device sent them, before they are turned into a file for the editor.
    state.knownContent.insert(fileId, data);
    const bool lowFrequency = q->device()->isDeviceType(MarviloxDeviceType::NF);
    const ZMarviloxFile file = ZMarviloxFile::fromDevice(fileId, data, lowFrequency, fileIndex);
    // Searched only now, since the editor may have appeared during the read: after two quick
    // clicks on one file, the second answer finds the editor that the first one made.
    if (Editor *editor = findEditorWidget(fileId))
        editor->setFile(file);
    else
        createEditorWidget(file, false);
}

void ZMarviloxFilemanagerWindowPrivate::createEditorWidget(const ZMarviloxFile &file, bool changed)
{
    auto *editor = new Editor;
    editor->setTextFont(editorFont());
    editor->setFile(file);
    if (!changed)
        editor->setUnchanged();
    // System files keep their id and description; only the text can be edited.
    if (file.fileId < MarviloxUserFile::First)
        editor->setEditorMode(Editor::TextEditable);

    // Connected after the editor is filled, so that its own setup does not trigger these handlers
    // while it is not yet in the list.
    QObject::connect(editor, &Editor::changed, q, [this] { updateUi(); });
    QObject::connect(editor, &Editor::editorClosing, q,
                     [this, editor](QCloseEvent *event) { editorWidgetClosing(editor, event); });
    QObject::connect(editor, &Editor::fileIdEditingFinished, q,
                     [this, editor](ushort newId, ushort oldId) { fileIdEditingFinished(editor, newId, oldId); });
    QObject::connect(editor, &Editor::descriptionEditingFinished, q,
                     [this, editor] { descriptionEditingFinished(editor); });

    // Has to be in the list before activate() runs, because activeEditor() ignores an editor that
    // is not there, and updateUi() would leave its actions disabled.
    editors.append(editor);
    // The editor was made without a parent. From here on the sub-window owns it.
    QMdiSubWindow *window = ui.mdiArea->addSubWindow(editor);
    window->setWindowIcon(ui.actionNewFile->icon());
    releaseShortcut(window, ui.actionWriteToDevice->shortcut());
    editor->show();
    activate(editor);
}

ZMarviloxFileEditorWidget *ZMarviloxFilemanagerWindowPrivate::findEditorWidget(ushort fileId,
                                                                               const Editor *except) const
{
    // An editor whose id was just edited has the new id already and would find itself, so the
    // caller can exclude it.
    for (Editor *editor : editors) {
        if (editor != except && editor->file().fileId == fileId)
            return editor;
    }
    return nullptr;
}

// The area has no active sub-window while another window, such as a message box, has the focus.
ZMarviloxFileEditorWidget *ZMarviloxFilemanagerWindowPrivate::activeEditor() const
{
    const QMdiSubWindow *window = ui.mdiArea->currentSubWindow();
    Editor *editor = window ? qobject_cast<Editor *>(window->widget()) : nullptr;
    // An editor that has agreed to close leaves the list before its sub-window is gone, and must
    // not count as active any more. Null is not in the list either.
    return editors.contains(editor) ? editor : nullptr;
}

ZMarviloxFileEditorWidget *ZMarviloxFilemanagerWindowPrivate::requireActiveEditor()
{
    Editor *editor = activeEditor();
    if (!editor)
        showError(tr("No MARVILOX File is selected! Please activate an editor widget first."));
    return editor;
}

void ZMarviloxFilemanagerWindowPrivate::activate(Editor *editor)
{
    ui.mdiArea->setActiveSubWindow(subWindowOf(editor));
    editor->setFocus();
    updateUi();
}

void ZMarviloxFilemanagerWindowPrivate::discardEditor(Editor *editor)
{
    // Makes the editor count as unchanged, so that editorWidgetClosing() lets it go without a
    // question.
    editor->setUnchanged();
    subWindowOf(editor)->close();
}

void ZMarviloxFilemanagerWindowPrivate::editorWidgetClosing(Editor *editor, QCloseEvent *event)
{
    const QString question = tr("The file %1 was changed. Write it to the MARVILOX before the editor closes?");
    // An unchanged editor goes without a question. One that is being written stays open for now,
    // and closeWhatIsWritten() closes it once it is no longer changed.
    switch (editor->isChanged() ? settleChanges({editor}, question.arg(editor->file().description)) : Settled::MayGo) {
    case Settled::BeingWritten:
        closingWhenWritten.append(editor);
        [[fallthrough]];
    case Settled::Stays:
        event->ignore();
        return;
    case Settled::MayGo:
        break;
    }
    // An earlier attempt to close may have left entries here, even several for one editor.
    closingWhenWritten.removeAll(editor);
    editors.removeOne(editor);
    // The editor may live a little longer, and its signals must not reach the handlers once it is
    // out of the list.
    editor->disconnect(q);
    updateUi();
}

QList<ZMarviloxFileEditorWidget *> ZMarviloxFilemanagerWindowPrivate::changedEditors() const
{
    QList<Editor *> changed;
    std::copy_if(editors.cbegin(), editors.cend(), std::back_inserter(changed), std::mem_fn(&Editor::isChanged));
    return changed;
}

auto ZMarviloxFilemanagerWindowPrivate::settleChanges(const QList<Editor *> &changed, const QString &question)
    -> Settled
{
    switch (ZUnsavedChanges::ask(q, tr("Save Changes?"), question)) {
    // Only gives leave to close: the editors are not touched and still count as changed.
    case ZUnsavedChanges::Answer::Discard:
        return Settled::MayGo;
    case ZUnsavedChanges::Answer::Save:
        // Letting the editors go here would lose the edits that the user wants to keep.
        if (!requests) {
            showError(tr("The changed files cannot be written without a MARVILOX."));
            return Settled::Stays;
        }
        // When writeEditors() returns false there is nothing to wait for, so nothing may close.
        return writeEditors(changed) ? Settled::BeingWritten : Settled::Stays;
    case ZUnsavedChanges::Answer::Cancel:
        break;
    }
    return Settled::Stays;
}

void ZMarviloxFilemanagerWindowPrivate::closeWhatIsWritten(bool writeFailed)
{
    // One failed write calls off all closing that was waiting, so the text that is not on the
    // device stays open.
    if (writeFailed) {
        closingWhenWritten.clear();
        windowClosingWhenWritten = false;
        return;
    }
    // The list is emptied first, because close() leads to editorWidgetClosing(), which changes it
    // during the loop. Editors that are still changed are entered again and wait for the next
    // call; deleted ones drop out.
    for (const QPointer<Editor> &editor : std::exchange(closingWhenWritten, {})) {
        if (editor && editor->isChanged())
            closingWhenWritten.append(editor);
        else if (editor)
            subWindowOf(editor)->close();
    }
    if (windowClosingWhenWritten && state.writeQueue.empty()) {
        // Reset before close(), since closeEvent() can set it again. If the user has edited
        // something meanwhile, the window stays open and the wish to close it is forgotten.
        windowClosingWhenWritten = false;
        if (changedEditors().isEmpty())
            q->close();
    }
}

void ZMarviloxFilemanagerWindowPrivate::fileIdEditingFinished(Editor *editor, ushort newId, ushort oldId)
{
    // The editor shows the new id already, so a refusal has to put the old one back. setFileId()
    // does not report a user's edit, so this does not start over.
    if (vacate(newId, editor))
        renumber(editor, newId, oldId);
    else
        editor->setFileId(oldId);
}

// False when the user wants to keep what has that id now.
bool ZMarviloxFilemanagerWindowPrivate::vacate(ushort fileId, const Editor *successor)
{
    // Closing can ask the user about changes. If the other editor stays, even just until it is
    // written, the id is not free and the change is refused.
    while (const Editor *other = findEditorWidget(fileId, successor)) {
        if (!subWindowOf(other)->close())
            return false;
    }
    // Ids below First count as occupied whether the index names them or not.
    const bool occupied = fileIndex.contains(fileId) || fileId < MarviloxUserFile::First;
    if (occupied && !ask(tr("File ID %1 is occupied already! Do you wan't do overwrite it?").arg(fileId)))
        return false;

    // Disabling the window finishes an edit too, and then the index is not at hand.
    return requests && state.searchState != SearchState::LoadIndex;
}

void ZMarviloxFilemanagerWindowPrivate::renumber(Editor *editor, ushort newId, ushort oldId)
{
    // Only noted here, because entering the new id below can change the index again. One rewrite
    // at the end then covers both.
    if (fileIndex.remove(oldId) > 0)
        state.indexOutdated = true;
    // Only a user file is deleted under its former id; a system file stays on the device.
    if (oldId >= MarviloxUserFile::First) {
        ui.treeWidget->removeItem(oldId);
        // The requests are not null here, because vacate() has checked them just before.
        requests->remove(oldId, [this, oldId](int status) {
            // A new file has never been on the device.
            if (status == MarviloxFileStatus::Ok)
                noteDeleted(oldId);
            else if (status != MarviloxFileStatus::NotFound)
                showError(tr("Failed to delete file %1").arg(oldId));
        });
    }

    // A user id gets an entry in the index. A system id takes its description from the table
    // instead, and from then on only the text can be edited.
    if (newId >= MarviloxUserFile::First) {
        enterInIndex(editor->file());
    } else if (const marvilox_file_desc *known = lookup_file_desc(newId)) {
        editor->setEditorMode(Editor::TextEditable);
        editor->setDescription(QString::fromUtf8(known->description));
    }
    if (state.indexOutdated)
        rewriteIndex();
}

void ZMarviloxFilemanagerWindowPrivate::descriptionEditingFinished(const Editor *editor)
{
    const ZMarviloxFile file = editor->file();
    // The description is stored in the index, so a new one is written at once, without the text of
    // the file. A file that the index does not name yet, such as a new one, only changes its entry
    // in the tree.
    if (fileIndex.contains(file.fileId)) {
        enterInIndex(file);
        rewriteIndex();
    } else if (QTreeWidgetItem *item = ui.treeWidget->findItem(file.fileId)) {
        item->setText(0, file.description);
    }
}
