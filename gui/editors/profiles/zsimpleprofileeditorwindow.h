#pragma once

#include "gui/zguiglobal.h"

#include <QFrame>

#include <memory>

class QModelIndex;
class ZProfile;
class ZSimpleProfileEditorWindowPrivate;

/// The window in which the user maintains the measurement profiles: their label, group, range, device settings and
/// channel overlay, with a preview of the overlay.
///
/// It edits a private copy of one profile at a time. Applying the changes writes a file into the user's profile folder
/// and registers it with ZDataManager; a shipped file is never written. What the user has not changed is kept as it was
/// read. If the registry holds no profiles, the window registers the shipped and the user's profile folder.
class ZGUI_EXPORT ZSimpleProfileEditorWindow : public QFrame
{
    Q_OBJECT

public:
    explicit ZSimpleProfileEditorWindow(QWidget *parent = nullptr);
    ~ZSimpleProfileEditorWindow() override;

    /// Shows the registered profile with this \a id, if there is one, after asking about unapplied changes.
    void setCurrentProfile(const QString &id);

signals:
    /// The window was closed. A close that the user cancels in view of unapplied changes emits nothing.
    void closed();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // Choosing a profile
    void onProfileSelected(ZProfile *profile);
    void on_profileListContainer_currentChanged(int index);
    void on_buttonDiscardChanges_clicked();
    bool checkSave(bool confirm = true);
    void clearProfile();
    void reloadProfileWidgets();
    void enable();

    // The form
    void showProfileData();
    void setupGroupProfiles();
    void setupRbwList();
    void updateFrequencies();
    bool modified() const;
    void on_frequencyContainer_currentChanged(int index);
    void on_buttonProfileSettings_clicked();
    void on_buttonProfileTypeHF_toggled(bool state);
    void on_buttonProfileTypeNF_toggled(bool state);

    // Files
    bool saveProfile();
    void on_buttonCreateProfile_clicked();
    void on_buttonApplyChanges_clicked();
    void on_buttonDeleteProfile_clicked();
    void on_buttonImportProfile_clicked();
    void on_buttonExportProfile_clicked();

    // The overlay
    void on_treeOverlayData_pressed(const QModelIndex &index);
    void on_treeOverlayData_doubleClicked(const QModelIndex &index);
    void on_buttonCreateOverlay_clicked();
    void on_buttonEditOverlay_clicked();
    void on_buttonDeleteOverlay_clicked();
    void on_buttonEditAutoChannels_clicked();
    void on_buttonClearOverlay_clicked();
    void on_buttonImportEFIS_clicked();

private:
    friend class ZSimpleProfileEditorWindowPrivate;
    const std::unique_ptr<ZSimpleProfileEditorWindowPrivate> d;
};
