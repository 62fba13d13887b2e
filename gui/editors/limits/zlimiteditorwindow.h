#pragma once

#include "gui/zguiglobal.h"

#include <QMainWindow>
#include <QModelIndex>

#include <memory>

class ZLimitEditorWindowPrivate;

/// Edits a file of user-defined exposure limits. A *range* is one limit; its *levels* are its sections and points.
///
/// The window starts with the limits file that the application uses, and saves it as the user's copy. Once saved, that
/// copy is what the registry (ZDataManager) offers, in place of the file it had loaded before.
class ZGUI_EXPORT ZLimitEditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ZLimitEditorWindow(QWidget *parent = nullptr);
    ~ZLimitEditorWindow() override;

    /// Replaces what is being edited, without asking, and makes \a path the file that Save writes. A failure changes
    /// nothing; it is shown to the user, unless the file is just missing.
    bool loadLimitsFromFile(const QString &path);
    /// Shows the levels of \a range in the table; none for an invalid index.
    void setLevelViewRoot(const QModelIndex &range);
    /// Offers to save unsaved changes. True when there are none, or when they were saved or given up.
    bool checkSave();
    /// Saves to \a filename, and asks for a file when that is empty. As a slot, it would have no signal to match.
    void on_actionSaveAs_triggered(QString filename);

public slots:
    void on_actionAddRange_triggered();
    void on_actionDeleteRange_triggered();
    void on_actionAddLevel_triggered();
    void on_actionDeleteLevel_triggered();
    /// Like Save As, this leaves alone which file Save writes.
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSaveAs_triggered();
    void on_actionQuit_triggered();
    /// Whether picking another unit converts the levels.
    void on_checkRecalculate_toggled(bool checked);
    /// Shows the properties, the levels and the curve of \a currentRange, which may be invalid.
    void updateLevelList(const QModelIndex &currentRange);

signals:
    /// Not emitted when the user cancels the closing.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

protected slots:
    void syncUnitSuffix();
    /// Converts all levels of the range into the unit that was picked, or none: then the former unit returns.
    void recalculateValues();
    void buildGraphics();
    void modelDataChanged();
    void showError(const QString &msg);

private:
    friend class ZLimitEditorWindowPrivate;

    const std::unique_ptr<ZLimitEditorWindowPrivate> d;
};
