// Picking, editing and saving measurement profiles.

#include "gui/panels/sweep/zsweepcontrolwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "core/types/zstoragelocation.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/undo/zmarviloxcommands.h"
#include "gui/editors/profiles/zsimpleprofileeditorwindow.h"
#include "gui/panels/zdevicecontrols.h"
#include "gui/panels/zpanelfiles.h"

#include <QDir>
#include <QInputDialog>
#include <QRegularExpression>

#include <QSignalBlocker>
#include <utility>

namespace {

QString profileIdFor(const QString &label)
{
    static const QRegularExpression otherCharacter(QStringLiteral("[^a-z0-9]"));
    return label.toLower().replace(otherCharacter, QStringLiteral("_"));
}

/// The range of the processor's device and those of its settings that are known and can be written back, in a profile
/// that has no id yet. Null without a device.
std::unique_ptr<ZProfile> captureSettings(ZSweepProcessor *processor)
{
    const std::unique_ptr<ZProfile> capture(ZProfile::fromProcessor(processor));
    if (!capture)
        return nullptr;

    const ZMarviloxDevice *device = processor->device();
    auto profile = std::make_unique<ZProfile>(QString(), capture->begin(), capture->end());
    const QMap<QString, float> settings = capture->settings();
    for (auto setting = settings.cbegin(); setting != settings.cend(); ++setting) {
        const device_variable_desc *variable = find_vardesc(qUtf8Printable(setting.key()));
        if (variable && variable->isSetting() && device->cache()->hasValue(device->variableId(setting.key())))
            profile->updateSetting(setting.key(), setting.value());
    }
    return profile;
}

/// Saves \a profile under \a label in the user's folder, and returns the registry's copy. Null after a failure, which
/// has been reported.
ZProfile *saveUserProfile(ZProfile &profile, const QString &label)
{
    profile.setProfileID(profileIdFor(label));
    profile.setLabel(label);
    profile.setFlags(profile.flags() | ZProfile::UserProfile);

    const QDir folder(ZStorageLocation::profilesPath(ZStorageLocation::UserStorage));
    const QString fileName = folder.absoluteFilePath(profile.id() + QLatin1String(".profile"));
    ZDataManager *registry = ZDataManager::instance();
    if (registry->wasRefused(fileName) || !profile.saveToFile(fileName)) {
        ZPanel::warnOfFailedSave(fileName, label);
        return nullptr;
    }

    return registry->addProfileFile(fileName, ZProfile::UserProfile) ? registry->getProfileForId(profile.id())
                                                                     : nullptr;
}

} // namespace

void ZSweepControlWidget::updateProfiles(MarviloxDeviceType family)
{
    if (family != MarviloxDeviceType::Unknown)
        d->ui.profileWidget->setDeviceFilter(family);
    d->ui.profileWidget->reloadProfiles(ZDataManager::instance());
}

/// Whether the analyser sweeps the range of \a profile, to the nearest of its own units.
bool ZSweepControlWidgetPrivate::sweepsRangeOf(const ZProfile &profile) const
{
    if (!device())
        return false;
    const ZMarviloxVariablesCache *cache = device()->cache();
    const auto matches = [&](vid_t bound, const ZFrequency &edge) {
        return !cache->hasValue(bound) || qRound(device()->hzToDevice(edge)) == qRound(cache->value(bound));
    };
    return matches(SV::StartFrequency, profile.begin()) && matches(SV::StopFrequency, profile.end());
}

/// The list marks the profile in force, or none: one that was chosen before the range changed, or that another
/// analyser had, is not.
void ZSweepControlWidgetPrivate::markProfileInForce()
{
    ZProfile *profile = binding ? binding->profile() : nullptr;
    // The tree by itself would settle for an id that only contains this one.
    const Qt::MatchFlags exactly = Qt::MatchExactly | Qt::MatchRecursive;
    const bool inForce = profile && profile->isValid() && sweepsRangeOf(*profile)
                      && !ui.profileWidget->findItems(profile->id(), exactly, ZProfileTreeWidget::IdColumn).isEmpty();
    if (inForce) {
        ui.profileWidget->setCurrentProfile(profile, true);
    } else {
        // Marking none chooses none.
        const QSignalBlocker quiet(ui.profileWidget);
        ui.profileWidget->setCurrentProfile(nullptr, false);
    }
}

void ZSweepControlWidgetPrivate::sweepProfileChanged()
{
    markProfileInForce();
    q->displayMarviloxValues();
}

void ZSweepControlWidgetPrivate::onProfileEntrySelected(const QTreeWidgetItem *entry)
{
    if (!entry || !entry->flags().testFlag(Qt::ItemIsSelectable) || !device())
        return;
    ZProfile *profile = ZDataManager::instance()->getProfileForId(entry->text(ZProfileTreeWidget::IdColumn));
    // What the analyser does not take is left out, and it keeps its own there.
    if (const QStringList beyond = profile ? profile->beyondBounds(*device()) : QStringList(); !beyond.isEmpty()) {
        ZPanel::tellInStatusBar(q, ZSweepControlWidget::tr("The profile %1 holds what the analyser does not take: %2.")
                                       .arg(profile->label(), beyond.join(QLatin1String("; "))));
    }
    ZPanel::push<ZMarviloxCommand::SetSweepProfile>(binding.get(), profile);
}

void ZSweepControlWidget::on_buttonEditor_clicked()
{
    // An account that may not change the analyser edits the profiles on this computer only, and measures meanwhile.
    if (d->device() && d->openProfileEditors == 0 && ZPanel::settingsLockedReason(d->device()).isEmpty()) {
        d->device()->setSweeping(false);
        d->pausedForEditor = true;
    }

    auto *editor = new ZSimpleProfileEditorWindow;
    ++d->openProfileEditors;
    connect(editor, &ZSimpleProfileEditorWindow::closed, editor, &QObject::deleteLater);
    connect(editor, &ZSimpleProfileEditorWindow::closed, this, [this] { d->onEditorClosed(); });
    editor->show();
    if (const ZProfile *profile = d->ui.profileWidget->selectedProfile())
        editor->setCurrentProfile(profile->id());
}

void ZSweepControlWidgetPrivate::onEditorClosed()
{
    if (--openProfileEditors > 0)
        return;
    const bool paused = std::exchange(pausedForEditor, false);
    if (const QString locked = ZPanel::settingsLockedReason(device()); !locked.isEmpty()) {
        ZPanel::tellInStatusBar(q, locked);
        return;
    }
    if (!paused)
        return;
    onProfileEntrySelected(ui.profileWidget->currentItem());
    if (device())
        device()->setSweeping(true);
}

void ZSweepControlWidget::on_buttonSaveProfile_clicked()
{
    const std::unique_ptr<ZProfile> profile = captureSettings(processor());
    if (!profile)
        return;

    const QPointer<ZSweepControlWidget> self = this;
    const QPointer<ZMarviloxDevice> capturedDevice = d->device();
    const QString label = QInputDialog::getText(nullptr, tr("Profile Label"), tr("Enter a label for this profile:"));
    if (label.isEmpty())
        return;

    ZProfile *registered = saveUserProfile(*profile, label);
    if (registered && self && capturedDevice && capturedDevice == d->device())
        processor()->setProfile(registered, true);
}
