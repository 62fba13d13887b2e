/*
 * Lets the user pick a profile in one of two trees and edits a private copy of it. A selection
 * goes through onProfileSelected(): checkSave() settles pending changes, then loadProfile()
 * empties the window, reads a working copy from the registered profile's file, builds the overlay
 * from it and fills the form. The preview and the overlay model point into that working data, so
 * clearProfile() detaches them before it frees anything. The registry can exchange its objects
 * during a save, which is why profiles are handed on by id.
 */
#include "gui/editors/profiles/zsimpleprofileeditorwindow_p.h"

#include "core/types/zsettings.h"
#include "data/channels/zchannelinfo.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"
#include "gui/editors/profiles/zprofilestorage_p.h"
#include "gui/widgets/zunsavedchanges.h"
#include "gui/widgets/zwidgetutil.h"

#include <QCloseEvent>
#include <QFile>

namespace {

using Window = ZSimpleProfileEditorWindow;

/// How long the window takes no input after a profile was selected.
constexpr int SelectionPauseMs = 500;
// Milliseconds between two timed updates of the channels in the preview.
constexpr int OverlayRefreshMs = 500;

/// Keeps the form from shifting when \a button changes its text.
void reserveWidth(QToolButton *button, const QString &longestText)
{
    // The longest text stays on the button until the code that knows the state sets the right one.
    button->setText(longestText);
    button->setMinimumWidth(button->sizeHint().width());
}

/// A private copy of \a registered from its file; null, after a message, when that cannot be read.
std::unique_ptr<ZProfile> readWorkingCopy(const ZProfile &registered)
{
    const QString file = registered.source();
    QString unreadable;
    std::unique_ptr<ZProfile> copy(ZProfile::fromFile(file, &unreadable));
    // Tested before the copy, since a missing file also gives no copy and deserves the plainer
    // message.
    if (!QFile::exists(file)) {
        QMessageBox::critical(nullptr, ZSimpleProfileEditorWindow::tr("Profile not found"),
                              ZSimpleProfileEditorWindow::tr("Could not find definition file '%1' for profile '%2'")
                                  .arg(file, registered.id()));
    } else if (!copy) {
        // As one edited by hand since it was read: what to mend in it is said.
        const QString why = !unreadable.isEmpty()
                              ? unreadable
                              : ZSimpleProfileEditorWindow::tr("it holds no <profile> element with an id of its own");
        //: %1 is a file's path, %2 a profile's id, %3 why the file cannot be read.
        QMessageBox::critical(nullptr, ZSimpleProfileEditorWindow::tr("Profile failed to load"),
                              ZSimpleProfileEditorWindow::tr("Could not read definition file '%1' for profile '%2': %3")
                                  .arg(file, registered.id(), why));
    } else if (const QString refusal = ZChannelInfo::planRefusal(*copy); !refusal.isEmpty()) {
        // What the editor shows it would also save, and so write over the file.
        QMessageBox::critical(
            nullptr, ZSimpleProfileEditorWindow::tr("Profile failed to load"),
            ZSimpleProfileEditorWindow::tr("The channel plan of definition file '%1' for profile '%2' is refused. %3")
                .arg(file, registered.id(), refusal));
        // The file was readable, so without this the refused plan would be loaded like any other.
        copy.reset();
    }
    return copy;
}

} // namespace

ZSimpleProfileEditorWindowPrivate::ZSimpleProfileEditorWindowPrivate(ZSimpleProfileEditorWindow *window)
    : q(window)
{
}

void ZSimpleProfileEditorWindowPrivate::setUpProfileTrees()
{
    // Both trees have their filters before reloadProfileWidgets() fills them for the first time.
    // After that they are refilled whenever the registry reports a change.
    for (const MarviloxDeviceType type : {MarviloxDeviceType::HF, MarviloxDeviceType::NF}) {
        ZProfileTreeWidget *tree = profileTreeForType(type);
        tree->setDeviceFilter(type);
        tree->showHiddenProfiles(true);
        QObject::connect(tree, &ZProfileTreeWidget::profileSelected, q, &Window::onProfileSelected);
    }
    q->reloadProfileWidgets();
    QObject::connect(ZDataManager::instance(), &ZDataManager::profilesChanged, q, &Window::reloadProfileWidgets);
}

void ZSimpleProfileEditorWindowPrivate::setUpPreview()
{
    preview = std::make_unique<ZEditorPreview>(MarviloxDeviceType::HFV4, ui.channelPreview);
    preview->hideControls();
    preview->setHint(noProfileHint());

    ZGraphicsSpectrumWidget *spectrum = preview->spectrum();
    const QList<ZGenericRasterAxis *> axes = spectrum->rasterAxes();
    for (ZGenericRasterAxis *axis : axes) {
        if (!dynamic_cast<ZFrequencyRasterAxis *>(axis))
            spectrum->setRasterAxisVisible(axis, false);
    }
    spectrum->setProfileLabelVisible(true);
    spectrum->setChannelInfoEnabled(true);
    spectrum->useDataManager(false);

    // As a child of the preview, the timer ends along with it.
    auto *refreshTimer = new QTimer(preview.get());
    QObject::connect(refreshTimer, &QTimer::timeout, spectrum->channelOverlayWidget(),
                     &ZGraphicsChannelWidget::updateChannels);
    refreshTimer->start(OverlayRefreshMs);
}

MarviloxDeviceType ZSimpleProfileEditorWindowPrivate::pageFamily() const
{
    // HF is the answer for any page but the NF one, and profileTreeForType() likewise treats every
    // type but NF as HF.
    return ui.profileListContainer->currentWidget() == ui.profilePageNF ? MarviloxDeviceType::NF
                                                                        : MarviloxDeviceType::HF;
}

ZProfileTreeWidget *ZSimpleProfileEditorWindowPrivate::profileTreeForType(MarviloxDeviceType type) const
{
    return type == MarviloxDeviceType::NF ? ui.treeProfilesNF : ui.treeProfilesHF;
}

ZProfileTreeWidget *ZSimpleProfileEditorWindowPrivate::currentProfileTree() const
{
    return profileTreeForType(pageFamily());
}

void ZSimpleProfileEditorWindowPrivate::markInTree(ZProfileTreeWidget *tree, const QString &id)
{
    // Both trees are cleared first, so that at most one of them shows a selection.
    ui.treeProfilesHF->setCurrentProfile(nullptr, false);
    ui.treeProfilesNF->setCurrentProfile(nullptr, false);

    ZProfile *registered = ZDataManager::instance()->getProfileForId(id);
    tree->setCurrentProfile(registered, false);
    // A tree that lacks the id settles for a similar one, which the Delete button would then take.
    if (tree->selectedProfile() != registered)
        tree->setCurrentProfile(nullptr, false);
}

void ZSimpleProfileEditorWindowPrivate::selectProfile(const QString &id)
{
    // The mark is set before the question about unsaved changes. If the user cancels there,
    // onProfileSelected() moves it back to the profile that is still open.
    markInTree(currentProfileTree(), id);
    q->onProfileSelected(ZDataManager::instance()->getProfileForId(id));
}

void ZSimpleProfileEditorWindowPrivate::loadProfile(const QString &id)
{
    q->setEnabled(false);
    // This frees the previous working copy with all its edits, so checkSave() must have been
    // passed before.
    q->clearProfile();

    // "selected" is the registered object and "profile" the copy that is edited. If the file
    // cannot be read, only the first is set: the form stays empty and disabled, but the profile
    // can still be exported and, if it is the user's, deleted.
    selected = ZDataManager::instance()->getProfileForId(id);
    if (std::unique_ptr<ZProfile> copy = selected ? readWorkingCopy(*selected) : nullptr) {
        profile = std::move(copy);
        overlay = std::make_unique<ZProfileOverlay>(*profile);
        q->showProfileData();
        showOverlay();
    }

    ui.mainArea->setEnabled(bool(profile));
    ui.groupOverlay->setEnabled(bool(profile));
    updateProfileButtons();
    // Runs also when nothing was loaded, or the window would stay disabled. Another selection
    // during the pause starts it afresh.
    enableTimer.start();
}

void ZSimpleProfileEditorWindowPrivate::updateProfileButtons()
{
    // A profile with only the user flag can be deleted. One with both flags replaces a shipped
    // profile, so the same button offers to restore that. With the standard flag alone the button
    // is disabled, as there is no user's file to remove.
    const unsigned int flags = selected ? selected->flags() : 0;
    ui.buttonDeleteProfile->setEnabled(flags & ZProfile::UserProfile);
    ui.buttonDeleteProfile->setText(flags & ZProfile::StandardProfile ? tr("Restore Standard Profile")
                                                                      : tr("Delete Profile"));
    ui.buttonExportProfile->setEnabled(selected);
}

ZSimpleProfileEditorWindow::ZSimpleProfileEditorWindow(QWidget *parent)
    : QFrame(parent)
    , d(std::make_unique<ZSimpleProfileEditorWindowPrivate>(this))
{
    d->ui.setupUi(this);
    d->ui.groupProfileDeviceType->hide();
    reserveWidth(d->ui.buttonDeleteProfile, tr("Restore Standard Profile"));
    reserveWidth(d->ui.buttonEditAutoChannels, tr("Create Channelgroups"));
    d->settingsDialog.setWindowModality(Qt::ApplicationModal);
    d->enableTimer.setSingleShot(true);
    d->enableTimer.setInterval(SelectionPauseMs);
    connect(&d->enableTimer, &QTimer::timeout, this, &Window::enable);

    // The registry has to be filled before the trees are loaded from it.
    ZProfileStorage::ensureRegistered();
    d->setUpPreview();
    d->setUpProfileTrees();
    d->setUpFrequencyFields();
    d->setUpOverlayTree();
    // Brings the window into its empty state. It comes after the set-up calls because
    // clearProfile() uses the preview, the overlay model and the frequency fields.
    onProfileSelected(nullptr);
    closeOnEscape(this);
}

ZSimpleProfileEditorWindow::~ZSimpleProfileEditorWindow()
{
    // Detaches the preview and the model while all members still exist, so the order in which
    // these are destroyed does not matter. Unsaved changes are not asked about here; closeEvent()
    // does that.
    clearProfile();
}

void ZSimpleProfileEditorWindow::setCurrentProfile(const QString &id)
{
    // An unknown id is ignored. Passing null on would close the open profile instead.
    if (ZProfile *profile = ZDataManager::instance()->getProfileForId(id))
        onProfileSelected(profile);
}

void ZSimpleProfileEditorWindow::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        // retranslateUi() puts the texts of the form back on the buttons, so those that depend on
        // the state have to be set again.
        d->updateProfileButtons();
        d->updateOverlayButtons();
    }
}

void ZSimpleProfileEditorWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    clearStyle(this);
    // With a large font the controls need more than the form asks for.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
}

void ZSimpleProfileEditorWindow::closeEvent(QCloseEvent *event)
{
    // Cancel and a failed save both keep the window open, and closed() is then not emitted.
    if (!checkSave()) {
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
    emit closed();
}

void ZSimpleProfileEditorWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    d->preview->refresh();
}

void ZSimpleProfileEditorWindow::onProfileSelected(ZProfile *profile)
{
    // Applying the changes can put another object in its place.
    const QString id = profile ? profile->id() : QString();
    // When the user cancels or saving fails, the tree already shows the new choice. The mark
    // returns to the open profile in the tree of its own family, which need not be on the visible
    // page.
    if (checkSave())
        d->loadProfile(id);
    else if (d->profile)
        d->markInTree(d->profileTreeForType(d->family), d->profile->id());
}

void ZSimpleProfileEditorWindow::on_profileListContainer_currentChanged(int)
{
    // The empty id means no profile: changing the page asks about pending changes and then leaves
    // the form empty until something is picked.
    d->selectProfile({});
}

void ZSimpleProfileEditorWindow::on_buttonDiscardChanges_clicked()
{
    // With the working copy gone, checkSave() finds nothing to ask about, and the selected profile
    // is read from its file again.
    clearProfile();
    onProfileSelected(d->currentProfileTree()->selectedProfile());
}

bool ZSimpleProfileEditorWindow::checkSave(bool confirm)
{
    // True means that the caller may go on and replace or close the profile. Without confirm,
    // changes are saved with no question.
    if (!modified())
        return true;
    if (!confirm)
        return saveProfile();

    const ZUnsavedChanges::Answer answer = ZUnsavedChanges::ask(
        nullptr, tr("Apply Changes?"),
        tr("Profile %1 was modified, apply changes?").arg(d->profile->label(ZSettings::language())),
        QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel);
    // Save lets the caller go on only if saving succeeds, Discard always does, and Cancel never.
    // Discard itself drops nothing; the edits go when the profile is cleared.
    return answer == ZUnsavedChanges::Answer::Save ? d->saveProfileOrWarn()
                                                   : answer == ZUnsavedChanges::Answer::Discard;
}

void ZSimpleProfileEditorWindow::clearProfile()
{
    // The model, the processor and the spectrum let go of the tree and the profile here. This has
    // to precede the two resets below, or they would be left with pointers to deleted objects.
    d->overlayModel.setModelRoot(nullptr);
    d->preview->processor()->setProfile(nullptr, true);
    d->preview->spectrum()->setChannelInfo(nullptr);
    d->preview->setHint(d->noProfileHint());
    d->overlay.reset();
    d->profile.reset();

    d->ui.editProfileID->clear();
    d->ui.editProfileName->clear();
    d->ui.comboProfileGroup->clear();
    d->ui.comboProfileRBW->clear();
    d->showRange({});
}

void ZSimpleProfileEditorWindow::reloadProfileWidgets()
{
    d->ui.treeProfilesHF->reloadProfiles(ZDataManager::instance());
    d->ui.treeProfilesNF->reloadProfiles(ZDataManager::instance());
}

void ZSimpleProfileEditorWindow::enable()
{
    // Ends the pause that loadProfile() began. The main area was disabled separately, so it stays
    // that way when no profile is open.
    setEnabled(true);
}

#include "moc_zsimpleprofileeditorwindow.cpp"
