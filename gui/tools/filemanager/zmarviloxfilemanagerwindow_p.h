#pragma once

#include "gui/tools/filemanager/zmarviloxfilemanagerwindow.h"
#include "ui_zmarviloxfilemanagerwindow.h"

#include "core/device/files/zmarviloxfileindex.h"
#include "gui/tools/filemanager/zfilerequests_p.h"
#include "gui/tools/filemanager/zfilesystemexport.h"
#include "gui/tools/filemanager/zmarviloxfile.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <list>
#include <optional>

class QProgressDialog;
class ZEmptyHint;
class ZMarviloxFileEditorWidget;

class ZMarviloxFilemanagerWindowPrivate
{
    Q_DECLARE_TR_FUNCTIONS(ZMarviloxFilemanagerWindow)

public:
    using Editor = ZMarviloxFileEditorWidget;

    enum class SearchState {
        Idle,
        LoadIndex,
        ProbeLoggerFiles, ///< Follows each load of the index, because the logger does not enter its files there.
        SearchLoggerRange,
        SearchUserRange,
        SearchUpperRange,
        SearchCancelled,
    };

    /// The analyser appends to an existing file, so each write begins with a delete. A file whose content is not known
    /// is read first, so that a failed write can put it back.
    struct PendingWrite
    {
        enum Stage { Waiting, Saving, Deleting, Writing };

        ZMarviloxFile file;
        QByteArray bytes;
        bool isRollback = false;
        Stage stage = Waiting;
        int deleteStatus = MarviloxFileStatus::Ok;
        /// The name that the index gave the file before.
        std::optional<QString> formerName = std::nullopt;
    };

    /// What belongs to one device, and goes with it.
    struct DeviceState
    {
        SearchState searchState = SearchState::Idle;
        bool searchWanted = false;
        ZMarviloxFileIndex foundFiles;

        /// Whether the index is due to be written.
        bool indexOutdated = false;
        /// In the order queued, until the write is answered. Only the oldest for each file is under way.
        std::list<PendingWrite> writeQueue;
        /// The bytes last read for an editor or written, to put back when a write fails.
        QHash<ushort, QByteArray> knownContent;

        QList<ushort> exportQueue;
        QString exportFile;
        QVector<ZFilesystemExport::Record> exportedFiles;
        QStringList skippedFiles;
    };

    explicit ZMarviloxFilemanagerWindowPrivate(ZMarviloxFilemanagerWindow *window)
        : q(window)
    {
    }

    // The window

    void bindDevice(ZMarviloxDevice *device);
    void dismissDialogs();
    bool isIdle() const;
    void updateUi();
    void showStatus(const QString &text);
    void showError(const QString &text);
    void showInformation(const QString &text);
    bool ask(const QString &question);

    // Editors

    void openFile(ushort fileId);
    void onFileReadFinished(ushort fileId, const QByteArray &data, int status);
    void createEditorWidget(const ZMarviloxFile &file, bool changed);
    Editor *findEditorWidget(ushort fileId, const Editor *except = nullptr) const;
    Editor *activeEditor() const;
    /// Tells the user when there is none.
    Editor *requireActiveEditor();
    void activate(Editor *editor);
    void discardEditor(Editor *editor);
    void editorWidgetClosing(Editor *editor, QCloseEvent *event);
    QList<Editor *> changedEditors() const;
    enum class Settled { MayGo, Stays, BeingWritten };
    /// Asks what becomes of the changes in \a changed, which \a question names.
    Settled settleChanges(const QList<Editor *> &changed, const QString &question);
    /// Closes what waits for its files to be written, once they are. After a failed write nothing waits any more.
    void closeWhatIsWritten(bool writeFailed);
    void fileIdEditingFinished(Editor *editor, ushort newId, ushort oldId);
    bool vacate(ushort fileId, const Editor *successor);
    void renumber(Editor *editor, ushort newId, ushort oldId);
    void descriptionEditingFinished(const Editor *editor);
    /// Tells the user why the file of \a editor gives no bytes.
    void showContentError(Editor *editor);

    // Writing and deleting

    /// False when a file gives no bytes, and the user has been told why; nothing is written then.
    bool writeEditors(const QList<Editor *> &chosen);
    void enqueue(PendingWrite write);
    std::list<PendingWrite>::iterator oldestWrite(ushort fileId);
    void startNextWrite(ushort fileId);
    void deleteForWrite(ushort fileId);
    void onDeletedForWrite(ushort fileId, int status);
    void onFileWriteFinished(ushort fileId, int status);
    void rollBack(const PendingWrite &failed);
    void handOverPendingWrites();
    void onFileDeleteFinished(ushort fileId, int status);
    void noteDeleted(ushort fileId);
    void enterInIndex(const ZMarviloxFile &file);
    /// Failures are not reported.
    void rewriteIndex(ZFileRequests::StatusHandler whenWritten = {});

    // The index and the search

    void createProgressDialog();
    void retranslateProgressDialog();
    void setSearchState(SearchState searchState);
    void loadIndex();
    void onIndexRead(const QByteArray &data, int status);
    void startSearch();
    void startSearchIfWanted();
    void probe(ushort fileId);
    void noteFoundFile(ushort fileId);
    void continueLoggerProbe(ushort fileId);
    void continueSearch(ushort fileId);
    void cancelSearch();
    void storeSearchResult();

    // Export

    /// Empty when the user has given up, and has been told so.
    QList<ushort> askForExportedFiles();
    QString askForExportFile();
    void exportNextFile();
    void finishExport();

    ZMarviloxFilemanagerWindow *const q;
    Ui_ZMarviloxFilemanagerWindow ui;
    ZEmptyHint *emptyHint = nullptr;
    QProgressDialog *progressDialog = nullptr;
    /// In the order of their creation. A closed one leaves at once, though it is deleted later.
    QList<Editor *> editors;
    /// Those whose closing waits for their file to be written.
    QList<QPointer<Editor>> closingWhenWritten;
    bool windowClosingWhenWritten = false;

    ZMarviloxFileIndex fileIndex;
    /// Null without a device.
    std::unique_ptr<ZFileRequests> requests;
    DeviceState state;
};
