// Loading, saving and closing.

#include "gui/editors/limits/zlimiteditorwindow_p.h"

#include "core/types/zstoragelocation.h"
#include "data/registry/zdatamanager.h"
#include "data/zdesktopservices.h"
#include "gui/widgets/zunsavedchanges.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace {

// The patterns are inserted as arguments, which keeps them out of the text to be translated.
QString fileFilter()
{
    return ZLimitEditorWindow::tr("TRQ xmlfile (%1);;all files (%2)")
        .arg(QStringLiteral("*.xml"), QStringLiteral("*.*"));
}

} // namespace

void ZLimitEditorWindowPrivate::loadInitialFile()
{
    const QString path = ZStorageLocation::limitsPath();
    // Loading has made the file just read the target of Save. It is replaced by the path in the
    // data location, without falling back to another place.
    if (q->loadLimitsFromFile(path))
        filePath = ZStorageLocation::dataFilename(QFileInfo(path).fileName(), /*fallback=*/false);
}

void ZLimitEditorWindowPrivate::offerSavedLimits(const QString &saved, const QString &replaced)
{
    // The new file is loaded before the one it replaces is dropped, so that a view showing a limit finds it throughout.
    ZDataManager *registry = ZDataManager::instance();
    registry->addLimitFile(saved);
    // If the saved file is the one in use, removing it would drop the limits that were just added.
    if (QFileInfo(replaced) != QFileInfo(saved))
        registry->removeLimitFile(replaced);
}

bool ZLimitEditorWindow::loadLimitsFromFile(const QString &path)
{
    if (!QFileInfo::exists(path) || !d->model->loadFromFile(path))
        return false;

    // The current range belongs to the former contents, so it is given up before anything uses it
    // again.
    updateLevelList({});
    d->filePath = path;
    d->modified = false;
    return true;
}

bool ZLimitEditorWindow::checkSave()
{
    // Text still being typed has not reached the model, and modified would not tell of it.
    d->commitPendingEdits();
    if (!d->modified)
        return true;

    const QString question = tr("save current file?");
    // The window may be deleted while the question or the file dialog runs its event loop, so self
    // is tested before d is used.
    const QPointer<ZLimitEditorWindow> self = this;
    switch (ZUnsavedChanges::ask(this, question, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case ZUnsavedChanges::Answer::Save:
        on_actionSave_triggered();
        // A cancelled or failed save leaves modified set, which counts as not saved.
        return self && !d->modified;
    case ZUnsavedChanges::Answer::Discard:
        return true;
    case ZUnsavedChanges::Answer::Cancel:
        break;
    }
    return false;
}

void ZLimitEditorWindow::on_actionNew_triggered()
{
    if (!checkSave())
        return;
    // The current range is let go before its row is removed.
    d->ui.listRanges->setCurrentIndex({});
    d->model->setRowCount(0);
    d->modified = false;
}

void ZLimitEditorWindow::on_actionOpen_triggered()
{
    if (checkSave())
        loadLimitsFromFile(ZDesktopServices::getFilename(/*open=*/true, this, tr("open file"), {}, fileFilter()));
}

void ZLimitEditorWindow::on_actionSave_triggered()
{
    on_actionSaveAs_triggered(d->filePath);
}

void ZLimitEditorWindow::on_actionSaveAs_triggered()
{
    on_actionSaveAs_triggered(QString());
}

void ZLimitEditorWindow::on_actionSaveAs_triggered(QString filename)
{
    d->commitPendingEdits();
    if (filename.isEmpty())
        filename = ZDesktopServices::getFilename(/*open=*/false, this, tr("save file"), {}, fileFilter());
    // Read before saving, because the new file can change what limitsPath returns. The second call
    // below tells whether the saved file is now the one in use; a copy saved elsewhere leaves the
    // registry alone.
    const QString inUse = ZStorageLocation::limitsPath();
    if (filename.isEmpty() || !d->model->saveToFile(filename))
        return;

    d->modified = false;
    if (QFileInfo(filename) == QFileInfo(ZStorageLocation::limitsPath()))
        d->offerSavedLimits(filename, inUse);
}

void ZLimitEditorWindow::on_actionQuit_triggered()
{
    if (checkSave())
        close();
}

void ZLimitEditorWindow::closeEvent(QCloseEvent *event)
{
    // Cancelling the question or failing to save ignores the event, and the window stays open.
    event->setAccepted(checkSave());
    if (event->isAccepted())
        emit closed();
}

void ZLimitEditorWindow::showError(const QString &msg)
{
    QMessageBox::warning(nullptr, tr("Error"), msg);
}
