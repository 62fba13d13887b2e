#pragma once

#include "core/device/zmarviloxinterface.h"
#include "gui/zguiglobal.h"

#include <QMainWindow>

#include <memory>

class QMdiSubWindow;
class QTreeWidgetItem;
class ZMarviloxFilemanagerWindowPrivate;

/// Manages the files in an analyser: edits, writes and deletes them, searches for files that the index does not name,
/// and exports and imports them.
///
/// Give it its device with setDevice(); without one it is disabled. It reads the index of the user's files each time it
/// is shown, and searches the whole device when there is none. Writes that are under way when the device is replaced or
/// the window is destroyed are still handed to the device.
class ZGUI_EXPORT ZMarviloxFilemanagerWindow : public QMainWindow, public ZMarviloxInterface
{
    Q_OBJECT

public:
    explicit ZMarviloxFilemanagerWindow(QWidget *parent = nullptr);
    ~ZMarviloxFilemanagerWindow() override;

    /// Probes every file id, which takes minutes, and replaces the index with what it finds: the files lose their
    /// names, unless the user cancels. If the window is busy with the device, the search starts afterwards.
    void rebuildFileIndex();

public slots:
    /// Lists the firmware files too, and allows system files to be deleted.
    void setEnableFirmwareMode(bool enabled);

protected:
    void deviceChanged(ZMarviloxDevice *previous, ZMarviloxDevice *current) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    /// With changed editors, asks first whether to write them. Writing them closes the window once they are written.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_treeWidget_fileItemClicked(QTreeWidgetItem *item, ushort fileId);
    void on_mdiArea_subWindowActivated(QMdiSubWindow *window);
    void on_actionReloadFile_triggered();
    void on_actionNewFile_triggered();
    void on_actionSearchFiles_triggered();
    void on_actionDeleteFile_triggered();
    void on_actionCompileCode_triggered();
    void on_actionWriteToDevice_triggered();
    void on_actionWriteAllToDevice_triggered();
    void on_actionSaveToDisk_triggered();
    void on_actionLoadFromDisk_triggered();
    void on_actionExportFilesystem_triggered();
    void on_actionImportFilesystem_triggered();

private:
    const std::unique_ptr<ZMarviloxFilemanagerWindowPrivate> d;
};
