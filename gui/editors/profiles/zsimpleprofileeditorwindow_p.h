#pragma once

#include "ui_zsimpleprofileeditorwindow.h"

#include "core/processing/profiles/zprofile.h"
#include "data/channels/zchannelinfomodel.h"
#include "gui/editors/profiles/zfrequencyfield_p.h"
#include "gui/editors/profiles/zprofileoverlay_p.h"
#include "gui/editors/profiles/zprofilesettingsdialog.h"
#include "gui/editors/profiles/zsimpleprofileeditorwindow.h"
#include "gui/editors/zeditorpreview.h"

#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

class ZSimpleProfileEditorWindowPrivate
{
    Q_DECLARE_TR_FUNCTIONS(ZSimpleProfileEditorWindow)

public:
    struct Range
    {
        ZFrequency start;
        ZFrequency stop;
    };

    /// What the controls showed for the profile's present values. Only a control that differs from it is written back.
    struct Baseline
    {
        QString language;
        QString label;
        int groupIndex = -1;
        int rbwIndex = -1;
    };

    explicit ZSimpleProfileEditorWindowPrivate(ZSimpleProfileEditorWindow *window);

    // Choosing a profile
    void setUpProfileTrees();
    void setUpPreview();
    static QString noProfileHint()
    {
        return ZSimpleProfileEditorWindow::tr("Pick a profile on the left to see its range and channels here");
    }
    MarviloxDeviceType pageFamily() const;
    ZProfileTreeWidget *profileTreeForType(MarviloxDeviceType type) const;
    ZProfileTreeWidget *currentProfileTree() const;
    /// Leaves no entry selected but that of \a id in \a tree, if it has one. The trees emit nothing.
    void markInTree(ZProfileTreeWidget *tree, const QString &id);
    /// Does what a click on the profile in the current tree does. An id that is not registered selects nothing.
    void selectProfile(const QString &id);
    /// Drops the working profile without a question, and reads the one that is registered for \a id, if any.
    void loadProfile(const QString &id);
    void updateProfileButtons();

    // The form
    void setUpFrequencyFields();
    Range rangeOnPage(const QWidget *page) const;
    ZFrequency getStartFreq() const { return rangeOnPage(ui.frequencyContainer->currentWidget()).start; }
    ZFrequency getStopFreq() const { return rangeOnPage(ui.frequencyContainer->currentWidget()).stop; }
    void showRange(const Range &range);
    void changeDeviceType(MarviloxDeviceType type);
    void showFamily(MarviloxDeviceType type);
    QString chosenGroupId() const;
    bool isLabelEdited() const;
    bool isGroupEdited() const;
    bool isRbwEdited() const;
    /// The name of the first part of the form that differs from the working profile, or null.
    const char *firstEditedField() const;
    void writeFormToProfile();

    // Files
    /// Like ZSimpleProfileEditorWindow::saveProfile(), but tells the user of a failure.
    bool saveProfileOrWarn();
    bool settleChangesForExport(const ZProfile &exported);
    static bool confirmDeletion(const ZProfile &registered);
    /// Moves the members of \a group, which is about to be deleted, one level up: no tree would list them otherwise.
    bool releaseMembers(const ZProfile &group);
    bool deleteProfile(ZProfile *registered);

    // The overlay
    void setUpOverlayTree();
    void showOverlay();
    /// The node of the tree's current row, or null. The top row counts only with \a includePlan.
    ZChannelInfo *selectedChannelInfo(bool includePlan) const;
    void updateOverlayButtons();
    /// Runs \a change, which may add and delete nodes, and shows the result.
    void changeOverlay(const std::function<void()> &change);
    void syncChannelInfoDisplay();

    ZSimpleProfileEditorWindow *const q;
    Ui_ZSimpleProfileEditorWindow ui;
    ZFrequencyField start;
    ZFrequencyField stop;
    ZFrequencyField center;
    ZFrequencyField span;
    Baseline baseline;

    /// The working copy and its overlay; both are null while no profile is shown.
    std::unique_ptr<ZProfile> profile;
    std::unique_ptr<ZProfileOverlay> overlay;
    /// The family that the working profile is edited for.
    MarviloxDeviceType family = MarviloxDeviceType::HF;
    /// The selected profile as the registry held it; also set when its file could not be read.
    QPointer<const ZProfile> selected;

    ZChannelInfoModel overlayModel;
    std::unique_ptr<ZEditorPreview> preview;
    ZProfileSettingsDialog settingsDialog;
    QTimer enableTimer;
};
