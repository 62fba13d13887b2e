/*
 * Sets up and tears down the window, ties it to a device and decides which controls are usable at
 * a given moment. The window class passes its events on to the private object, which holds the
 * editors, the file index, the state and the requests. Binding a device drops requests, state and
 * index together, so null requests mean that there is no device. The enabled actions are derived
 * from the state and the active editor, so updateUi() has to run after either changes. Closing
 * goes through settleChanges(), which can postpone it until the changed files are written.
 */
#include "gui/tools/filemanager/zmarviloxfilemanagerwindow_p.h"

#include "core/device/zmarviloxdevice.h"
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"
#include "gui/widgets/zemptyhint.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressDialog>

#include <algorithm>

namespace {

constexpr int MessageTimeoutMs = 30'000;

using Private = ZMarviloxFilemanagerWindowPrivate;

// A function and not a constant, so that changeEvent() gets the text in the new language when it
// calls this again.
QString emptyText()
{
    return ZMarviloxFilemanagerWindow::tr("Click a file in the list to open it here, or make one with New File.");
}

} // namespace

ZMarviloxFilemanagerWindow::ZMarviloxFilemanagerWindow(QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<ZMarviloxFilemanagerWindowPrivate>(this))
{
    // Creates the widgets that the lines below use. It also connects the on_ slots by name, so
    // renaming a widget or an action without its slot breaks the connection with no compile error.
    d->ui.setupUi(this);
    d->ui.splitter->setStretchFactor(d->ui.splitter->indexOf(d->ui.mdiArea), 1);
    d->ui.treeWidget->setUserFileIndex(&d->fileIndex);
    d->ui.treeWidget->rebuild();
    QMdiArea *editors = d->ui.mdiArea;
    d->emptyHint = new ZEmptyHint(
        editors, [editors] { return editors->subWindowList().isEmpty(); }, emptyText());
    d->createProgressDialog();
    d->updateUi();
}

ZMarviloxFilemanagerWindow::~ZMarviloxFilemanagerWindow()
{
    // Has to come first, while the requests still exist.
    d->handOverPendingWrites();

    // The children outlive the private data, and report their own end.
    d->ui.mdiArea->disconnect(this);
    // Each editor is disconnected before it is deleted, so that its last signals do not reach
    // handlers that use the private data. The list is a snapshot, so deleting does not disturb the
    // loop.
    for (ZMarviloxFileEditorWidget *editor : findChildren<ZMarviloxFileEditorWidget *>()) {
        editor->disconnect(this);
        delete editor;
    }
}

void ZMarviloxFilemanagerWindow::setEnableFirmwareMode(bool enabled)
{
    d->ui.treeWidget->setEnableFirmwareMode(enabled);
    d->updateUi();
}

void ZMarviloxFilemanagerWindow::deviceChanged(ZMarviloxDevice *, ZMarviloxDevice *current)
{
    d->bindDevice(current);
}

void ZMarviloxFilemanagerWindow::showEvent(QShowEvent *event)
{
    // bindDevice() does not read the index while the window is hidden, so showing it catches up.
    QMainWindow::showEvent(event);
    d->loadIndex();
}

void ZMarviloxFilemanagerWindow::closeEvent(QCloseEvent *event)
{
    const QList<ZMarviloxFileEditorWidget *> changed = d->changedEditors();
    const QString question =
        changed.size() == 1
            ? tr("The file %1 was changed. Write it to the MARVILOX before the window closes?")
                  .arg(changed.first()->file().description)
            : tr("%1 files were changed. Write them to the MARVILOX before the window closes?").arg(changed.size());
    // Without changed editors nobody is asked. When writing has begun, the event is ignored for
    // now, and closeWhatIsWritten() calls close() again later.
    switch (changed.isEmpty() ? Private::Settled::MayGo : d->settleChanges(changed, question)) {
    case Private::Settled::BeingWritten:
        d->windowClosingWhenWritten = true;
        [[fallthrough]];
    case Private::Settled::Stays:
        event->ignore();
        return;
    case Private::Settled::MayGo:
        break;
    }
    QMainWindow::closeEvent(event);
}

void ZMarviloxFilemanagerWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        d->retranslateProgressDialog();
        d->emptyHint->setText(emptyText());
    }
}

void ZMarviloxFilemanagerWindow::on_mdiArea_subWindowActivated(QMdiSubWindow *)
{
    d->updateUi();
}

void ZMarviloxFilemanagerWindowPrivate::bindDevice(ZMarviloxDevice *device)
{
    // The order matters: the pending writes are handed over while the former requests and state
    // still exist.
    handOverPendingWrites();
    dismissDialogs();
    requests.reset();
    state = {};
    fileIndex.clear();
    ui.treeWidget->rebuild();

    if (device) {
        requests = std::make_unique<ZFileRequests>(device);
        // The requests are the context, so this connection ends with them: after a change from
        // device A to B, the end of A no longer unbinds B.
        QObject::connect(device, &QObject::destroyed, requests.get(), [this] { bindDevice(nullptr); });

        // They would pass for the files of the new device.
        for (Editor *editor : QList<Editor *>(editors)) {
            // The loop runs over a copy, because closing an editor takes it out of the list.
            // Changed editors stay open with their edits.
            if (!editor->isChanged())
                discardEditor(editor);
        }
    }

    updateUi();
    if (q->isVisible())
        loadIndex();
}

// What the user is being asked concerns the former device.
void ZMarviloxFilemanagerWindowPrivate::dismissDialogs()
{
    // Rejecting ends the exec() of a dialog that is open, so code that waits for one has to check
    // afterwards whether the requests or its editor still exist.
    for (QDialog *dialog : q->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
        dialog->reject();
    progressDialog->reset();
}

bool ZMarviloxFilemanagerWindowPrivate::isIdle() const
{
    // Writes that are under way do not count here.
    return requests && state.searchState == SearchState::Idle && state.exportQueue.isEmpty();
}

void ZMarviloxFilemanagerWindowPrivate::updateUi()
{
    const bool idle = isIdle();
    // An export disables the whole window, a search only the tree and the actions that need the
    // device.
    q->setEnabled(requests && state.exportQueue.isEmpty());
    ui.treeWidget->setEnabled(idle);
    // A new name or id would put an incomplete index on the device.
    ui.mdiArea->setEnabled(state.searchState != SearchState::LoadIndex);
    for (QAction *action :
         {ui.actionNewFile, ui.actionSearchFiles, ui.actionExportFilesystem, ui.actionImportFilesystem})
        action->setEnabled(idle);

    const Editor *editor = activeEditor();
    // Without an editor an empty file stands in. Its values have no effect, since the actions that
    // use them test the editor too.
    const ZMarviloxFile file = editor ? editor->file() : ZMarviloxFile();
    const bool changed = editor && editor->isChanged();
    const bool deletable = file.fileId >= MarviloxUserFile::First || ui.treeWidget->isFirmwareModeEnabled();
    const bool anyChanged = std::any_of(editors.cbegin(), editors.cend(), std::mem_fn(&Editor::isChanged));

    ui.actionReloadFile->setEnabled(idle && changed);
    ui.actionDeleteFile->setEnabled(idle && editor && deletable);
    ui.actionWriteToDevice->setEnabled(idle && changed);
    ui.actionWriteAllToDevice->setEnabled(idle && editor && anyChanged);
    ui.actionCompileCode->setEnabled(editor && file.fileType == MarviloxFileType::PcodeSource);
    ui.actionSaveToDisk->setEnabled(editor != nullptr);
    ui.actionLoadFromDisk->setEnabled(editor != nullptr);
}

void ZMarviloxFilemanagerWindowPrivate::showStatus(const QString &text)
{
    ui.statusbar->showMessage(text);
}

void ZMarviloxFilemanagerWindowPrivate::showError(const QString &text)
{
    // Comes before the message box, which blocks: the text is then visible behind the box and
    // stays for a while after it.
    ui.statusbar->showMessage(text, MessageTimeoutMs);
    QMessageBox::critical(q, tr("Error"), text);
}

void ZMarviloxFilemanagerWindowPrivate::showInformation(const QString &text)
{
    ui.statusbar->showMessage(text, MessageTimeoutMs);
    QMessageBox::information(q, tr("Information"), text);
}

bool ZMarviloxFilemanagerWindowPrivate::ask(const QString &question)
{
    // Whatever is not Yes counts as no, including a box that dismissDialogs() has rejected.
    return QMessageBox::question(q, tr("Question"), question) == QMessageBox::Yes;
}

#include "moc_zmarviloxfilemanagerwindow.cpp"
