/*
 * Moves profiles between the window and their files: storing, creating, deleting or resetting,
 * importing and exporting. The slots at the end put the questions to the user and set the order of
 * the steps, the helpers of the private class carry them out, and ZProfileStorage keeps files and
 * registry in step. Two kinds of object are in play: the window's own edited copy and the
 * registered profiles that the tree hands out, which are matched by id and not by address. A step
 * that fails reports it and ends the action, so questions and checks come before the first write.
 */
#include "gui/editors/profiles/zsimpleprofileeditorwindow_p.h"
#include "gui/zguilogging_p.h"

#include "core/types/zsettings.h"
#include "data/channels/zchannelinfo.h"
#include "data/registry/zdatamanager.h"
#include "data/zdesktopservices.h"
#include "gui/editors/profiles/zprofilestorage_p.h"
#include "gui/widgets/zunsavedchanges.h"

#include <QFile>
#include <QInputDialog>

namespace {

QString shownLabel(const ZProfile &profile)
{
    return profile.label(ZSettings::language());
}

// Puts a reason below the caller's text. A file that was refused on reading is named as such
// first, because that explains more than a plain write failure. An empty name that was not refused
// adds no reason, which is the case when there was no profile to write.
void reportWriteFailure(QMessageBox::Icon icon, const QString &title, const QString &text, const QString &fileName)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    if (ZDataManager::instance()->wasRefused(fileName)) {
        box.setInformativeText(
            ZSimpleProfileEditorWindow::tr("The file '%1' was refused when it was read, and is not written over.")
                .arg(fileName));
    } else if (!fileName.isEmpty()) {
        box.setInformativeText(ZSimpleProfileEditorWindow::tr("Could not write profile to file '%1'").arg(fileName));
    }
    box.exec();
}

} // namespace

// Returns true only if the edited copy was stored. saveProfile() also fails when no profile is
// loaded, so the warning falls back to the id "missing" and an empty file name instead of
// dereferencing null.
bool ZSimpleProfileEditorWindowPrivate::saveProfileOrWarn()
{
    if (q->saveProfile())
        return true;
    const QString id = profile ? profile->id() : QStringLiteral("missing");
    reportWriteFailure(QMessageBox::Warning, tr("Error while saving profile"),
                       tr("Error while applying changes to profile %1").arg(id),
                       profile ? ZProfileStorage::fileFor(*profile) : QString());
    return false;
}

// Returns true if the export may go on. The question is needed only when the edited copy has the
// id of the profile to be exported and holds changes; edits to another profile do not matter here.
// Discard loads the profile anew and lets the export go on, Apply does so only if the save
// succeeds, and any other answer stops it.
bool ZSimpleProfileEditorWindowPrivate::settleChangesForExport(const ZProfile &exported)
{
    if (!profile || profile->id() != exported.id() || !q->modified())
        return true;

    const ZUnsavedChanges::Answer answer = ZUnsavedChanges::ask(
        nullptr, tr("Apply Changes?"),
        tr("Profile %1 was modified and needs to be saved before it can be exported. Apply changes now?")
            .arg(shownLabel(exported)),
        QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == ZUnsavedChanges::Answer::Discard) {
        loadProfile(exported.id());
        return true;
    }
    if (answer != ZUnsavedChanges::Answer::Save)
        return false;
    if (q->saveProfile())
        return true;
    reportWriteFailure(QMessageBox::Information, tr("Save Error"),
                       tr("Profile %1 could not be saved, aborting export.").arg(shownLabel(exported)),
                       ZProfileStorage::fileFor(exported));
    return false;
}

// The two flags decide between three cases. Without StandardProfile the user is asked about a
// deletion; with StandardProfile and UserProfile together, about a reset to factory settings; with
// StandardProfile alone there is only a notice and the result is false. No is the default button,
// so a hasty Enter deletes nothing.
bool ZSimpleProfileEditorWindowPrivate::confirmDeletion(const ZProfile &registered)
{
    const QString label = shownLabel(registered);
    const auto confirm = [](const QString &title, const QString &question) {
        return QMessageBox::question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    if (!(registered.flags() & ZProfile::StandardProfile))
        return confirm(tr("Delete Profile"), tr("Delete Profile '%1' ?").arg(label));
    if (registered.flags() & ZProfile::UserProfile)
        return confirm(tr("Reset Profile"), tr("Reset Profile '%1' to factory settings?").arg(label));
    QMessageBox::information(nullptr, tr("Standard Profile"),
                             tr("'%1' is a standard profile and cannot be deleted.").arg(label));
    return false;
}

// Hands the members of a group to the group's own parent: if B lies in A, a member of B ends up in
// A. moveMembersUp() returns the file that failed, or an empty string on success.
bool ZSimpleProfileEditorWindowPrivate::releaseMembers(const ZProfile &group)
{
    if (const QString failedFile = ZProfileStorage::moveMembersUp(group); !failedFile.isEmpty()) {
        reportWriteFailure(QMessageBox::Critical, tr("File Error"),
                           tr("Could not move the profiles out of group '%1'").arg(shownLabel(group)), failedFile);
        return false;
    }
    // The edited copy is an object of its own and has to follow by hand, or it would still name
    // the group that is about to go. Its flags are put back afterwards, so that nothing
    // setGroupId() does to them stays.
    if (profile && profile->groupId() == group.id()) {
        const unsigned int flags = profile->flags();
        profile->setGroupId(group.groupId());
        profile->setFlags(flags);
    }
    return true;
}

bool ZSimpleProfileEditorWindowPrivate::deleteProfile(ZProfile *registered)
{
    // A missing file ends the deletion before anything has been changed, in particular before
    // members are moved out of the group.
    QFile file(registered->source());
    if (!file.exists()) {
        QMessageBox::critical(nullptr, tr("File not found"),
                              tr("Could not find definition file '%1' for profile '%2' to delete.")
                                  .arg(file.fileName(), shownLabel(*registered)));
        return false;
    }
    // A reset leaves the members in their group. Only a real deletion moves them up, and it does
    // so before the file is removed, so that a failed move leaves the group's file in place.
    const bool isReset = registered->flags() & ZProfile::StandardProfile;
    if (!isReset && !releaseMembers(*registered))
        return false;
    if (!file.remove()) {
        QMessageBox::critical(nullptr, tr("File Error"),
                              tr("Could not delete file '%1': %2").arg(file.fileName(), file.errorString()));
        return false;
    }

    // The edited copy is compared by id, as its address differs from that of the registered
    // object. It is dropped so that the form does not go on editing a deleted profile.
    if (profile && profile->id() == registered->id())
        q->clearProfile();
    ZProfileStorage::unregister(registered);
    return true;
}

// The form has to be written into the copy first, because storeProfile() sees only the profile and
// not the widgets. After a successful store the profile is loaded again by id, so that further
// editing starts from what was stored. If storing fails, the copy keeps the form's values and is
// not reloaded.
bool ZSimpleProfileEditorWindow::saveProfile()
{
    if (!d->profile) {
        qCCritical(lcGui, "attempting to save null profile");
        return false;
    }
    d->writeFormToProfile();
    if (!ZProfileStorage::storeProfile(*d->profile))
        return false;
    d->loadProfile(d->profile->id());
    return true;
}

void ZSimpleProfileEditorWindow::on_buttonCreateProfile_clicked()
{
    if (!checkSave())
        return;
    const QString name = QInputDialog::getText(nullptr, tr("Profile Name"), tr("Enter Profile Name:"),
                                               QLineEdit::Normal, tr("-- New Profile --"));
    // A cancelled dialog returns an empty string as well, so both cases end here without a new
    // profile.
    if (name.isEmpty())
        return;

    ZProfile created(ZProfileStorage::idForName(name), {}, {});
    created.setLabel(name);
    created.setValidDevice(d->pageFamily());
    // The profile on show becomes the group of the new one and passes on its range and device
    // type. With a profile A from 10 to 30 MHz on show, the new one starts as a member of A with
    // the same limits. The page's family set above stands only if no profile is loaded.
    if (const ZProfile *group = d->profile.get()) {
        created.setBegin(group->begin());
        created.setEnd(group->end());
        created.setValidDevice(group->validDevice());
        created.setGroupId(group->id());
    }
    if (!ZProfileStorage::storeProfile(created)) {
        reportWriteFailure(QMessageBox::Critical, tr("Could not create profile"),
                           tr("Error occured while creating profile '%1'").arg(created.id()),
                           ZProfileStorage::fileFor(created));
        return;
    }

    // Changes that are left have been discarded above, and are not asked about again.
    clearProfile();
    d->selectProfile(created.id());
}

void ZSimpleProfileEditorWindow::on_buttonApplyChanges_clicked()
{
    if (!d->saveProfileOrWarn())
        onProfileSelected(d->profile.get());
}

void ZSimpleProfileEditorWindow::on_buttonDeleteProfile_clicked()
{
    ZProfile *registered = d->currentProfileTree()->selectedProfile();
    if (registered && d->confirmDeletion(*registered) && d->deleteProfile(registered))
        d->selectProfile(registered->groupId());
}

void ZSimpleProfileEditorWindow::on_buttonImportProfile_clicked()
{
    const QString fileName = ZDesktopServices::getFilename(
        true, nullptr, tr("Import Filename"), {}, QStringLiteral("TRQ Marvilox Profile (*.profile);;All Files (*.*)"));
    if (fileName.isEmpty())
        return;
    QString unreadable;
    const std::unique_ptr<ZProfile> imported(ZProfile::fromFile(fileName, &unreadable));
    if (!imported) {
        // A refusal that says nothing of why leaves the user to guess what to mend in the file.
        const QString why =
            !unreadable.isEmpty() ? unreadable : tr("it holds no <profile> element with an id of its own");
        //: %1 is a file's path, %2 why it cannot be imported.
        QMessageBox::critical(nullptr, tr("Import Error"),
                              tr("Could not import profile from file %1: %2").arg(fileName, why));
        return;
    }
    // The plan is checked before anything is stored, so that a refused one never gets as far as
    // the registry.
    if (const QString refusal = ZChannelInfo::planRefusal(*imported); !refusal.isEmpty()) {
        QMessageBox::critical(nullptr, tr("Import Error"),
                              tr("The channel plan of the profile file %1 is refused. %2").arg(fileName, refusal));
        return;
    }

    // The id is settled first, because the test for a cycle below is made with the new id and not
    // with the one in the file.
    imported->setProfileID(ZProfileStorage::unusedId(imported->id()));
    const QString groupId = imported->groupId();
    // A group that is not registered, or that lies within the imported profile itself, is dropped
    // and the profile goes to the top level. A file that names group X, for instance, loses that
    // entry where no X is registered.
    if (!ZDataManager::instance()->getProfileForId(groupId) || ZProfileStorage::isWithinGroup(groupId, imported->id()))
        imported->setGroupId({});

    if (ZProfileStorage::storeProfile(*imported)) {
        QMessageBox::information(nullptr, tr("Profile Imported"),
                                 tr("Profile %1 imported into database.").arg(imported->label()));
    } else {
        reportWriteFailure(QMessageBox::Critical, tr("Import Error"),
                           tr("Error while adding profile %1 to database").arg(imported->label()),
                           ZProfileStorage::fileFor(*imported));
    }
    d->selectProfile(imported->id());
}

void ZSimpleProfileEditorWindow::on_buttonExportProfile_clicked()
{
    const ZProfile *chosen = d->currentProfileTree()->selectedProfile();
    if (!chosen || !d->settleChangesForExport(*chosen))
        return;
    // Applying the changes has put another object in its place.
    const ZProfile *exported = ZDataManager::instance()->getProfileForId(chosen->id());
    if (!exported)
        return;

    // The proposed file name is built from the id and not from the label shown to the user.
    const QString proposal = ZDesktopServices::storageLocation(ZDesktopServices::DocumentsLocation) + QLatin1Char('/')
                           + ZProfileStorage::fileNameForId(exported->id());
    const QString fileName = ZDesktopServices::getFilename(false, nullptr, tr("Selected Filename for Profile Export"),
                                                           proposal, tr("TRQ Profile File (*.profile)"));
    if (fileName.isEmpty())
        return;

    const QString label = shownLabel(*exported);
    if (exported->saveToFile(fileName)) {
        QMessageBox::information(nullptr, tr("Profile Exported"), tr("Profile %1 exported as %2").arg(label, fileName));
    } else {
        QMessageBox::critical(nullptr, tr("Profile Export Failed"),
                              tr("Error while exporting profile %1 to file %2").arg(label, fileName));
    }
}
