/*
 * Ties the edited profile to the form: fills the widgets, tells which of them the user changed and
 * writes those back. Loading runs from showProfileData() through showRange() and showFamily() to
 * the group and bandwidth lists. On the way the baseline records what the widgets show, and label,
 * group and bandwidth count as edited only where they differ from it. They wait for
 * writeFormToProfile(), whereas updateFrequencies() passes a new range on to the profile, overlay
 * and preview at once.
 */
#include "gui/editors/profiles/zsimpleprofileeditorwindow_p.h"
#include "gui/zguilogging_p.h"

#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "gui/editors/profiles/zprofilefamily_p.h"
#include "gui/editors/profiles/zprofilestorage_p.h"

namespace {

constexpr ZFrequencyField::Format FrequencyFormat = {12, ZFrequency(100, ZFrequency::GHz), 6};

/// The bandwidth list begins with this item; the analyser's table follows.
constexpr int UnsetRbwItem = 0;
constexpr int FirstRbwItem = 1;

QString rbwSettingName()
{
    return QString::fromLatin1(find_vardesc(SV::ResolutionBandwidth)->name);
}

// The setting is a position in the analyser's bandwidth table, kept as a float, and not a
// bandwidth. A profile without it yields UnknownVariableValue.
float rbwSetting(const ZProfile &profile)
{
    return profile.settings().value(rbwSettingName(), UnknownVariableValue);
}

// Makes the profile's settings equal to the given map. With A and B in the profile and B and C in
// the map, A is cleared and B and C are set. The names are copied beforehand, because
// clearSetting() changes the settings while the loop runs.
void replaceSettings(ZProfile &profile, const QMap<QString, float> &settings)
{
    const QStringList names = profile.settings().keys();
    for (const QString &name : names) {
        if (!settings.contains(name))
            profile.clearSetting(name);
    }
    for (auto setting = settings.cbegin(); setting != settings.cend(); ++setting)
        profile.updateSetting(setting.key(), setting.value());
}

} // namespace

void ZSimpleProfileEditorWindowPrivate::setUpFrequencyFields()
{
    const auto attach = [this](ZFrequencyField &field, ZFrequencyWidget *widget, const QString &label) {
        field.attach(widget, FrequencyFormat, label);
        QObject::connect(widget, &ZFrequencyWidget::frequencyChanged, q,
                         &ZSimpleProfileEditorWindow::updateFrequencies);
    };
    attach(start, ui.editProfileStartFreq, tr("Start"));
    attach(stop, ui.editProfileStopFreq, tr("Stop"));
    attach(center, ui.editProfileCenterFreq, tr("Center"));
    attach(span, ui.editProfileSpanFreq, tr("Span"));
}

// Start and stop are used unless the centre page is asked for and one of its fields was edited. An
// untouched centre page therefore returns the limits as they are, without a detour through halving
// and adding. Centre 100 MHz with span 60 MHz gives 70 to 130 MHz. A start that would fall below
// ZFrequency() is raised to it while the stop stays, so the range is then narrower than the span
// entered.
auto ZSimpleProfileEditorWindowPrivate::rangeOnPage(const QWidget *page) const -> Range
{
    if (page != ui.pageCenterSpanFreq || (!center.isEdited() && !span.isEdited()))
        return {start.value(), stop.value()};
    const ZFrequency halfSpan = span.value() / 2.0;
    return {std::max(center.value() - halfSpan, ZFrequency()), center.value() + halfSpan};
}

// Fills the fields of both pages, so that they agree whichever is on top. A reversed range of 30
// to 10 MHz still gets its midpoint of 20 MHz as centre, but its span is held at ZFrequency()
// instead of turning negative.
void ZSimpleProfileEditorWindowPrivate::showRange(const Range &range)
{
    const ZFrequency width = range.stop - range.start;
    start.show(range.start);
    stop.show(range.stop);
    center.show(range.start + width / 2.0);
    span.show(std::max(width, ZFrequency()));
}

// The return for an equal type matters while loading too: showProfileData() checks a type button,
// whose toggled signal arrives here, and without it the profile would lose its group. On a real
// change the group is cleared, because the list offers only groups of the same family.
void ZSimpleProfileEditorWindowPrivate::changeDeviceType(MarviloxDeviceType type)
{
    if (!profile || profile->validDevice() == type)
        return;
    profile->setGroupId({});
    profile->setValidDevice(type);
    showFamily(type);
}

// Needs a loaded profile. The family and the preview's device have to be set before the two lists
// are built: setupGroupProfiles() filters by the family, and setupRbwList() reads the table of the
// preview's device.
void ZSimpleProfileEditorWindowPrivate::showFamily(MarviloxDeviceType type)
{
    family = type;
    for (ZFrequencyField *field : {&start, &stop, &center, &span})
        field->setFamily(type);
    preview->setDeviceType(ZProfileFamily::model(type));
    preview->processor()->setProfile(profile.get(), true);
    preview->setRange(profile->begin(), profile->end());
    preview->spectrum()->traceById(ZTrace::Current)->setActive(false);
    preview->spectrum()->setChannelInfo(overlay->plan());
    preview->setHint(QString());
    preview->refresh();

    q->setupGroupProfiles();
    q->setupRbwList();
}

QString ZSimpleProfileEditorWindowPrivate::chosenGroupId() const
{
    // The default profiles stand for the top level.
    const QString id = ui.comboProfileGroup->currentData().toString();
    return id.startsWith(QLatin1String("default")) ? QString() : id;
}

bool ZSimpleProfileEditorWindowPrivate::isLabelEdited() const
{
    return ui.editProfileName->text() != baseline.label;
}

// Both conditions are needed. A group that is missing from the list leaves index -1, and the index
// test keeps it from being taken for a change to the top level. The id test covers a move to a
// default item by a profile that is at the top level already.
bool ZSimpleProfileEditorWindowPrivate::isGroupEdited() const
{
    return ui.comboProfileGroup->currentIndex() != baseline.groupIndex && chosenGroupId() != profile->groupId();
}

bool ZSimpleProfileEditorWindowPrivate::isRbwEdited() const
{
    return ui.comboProfileRBW->currentIndex() != baseline.rbwIndex;
}

// Returns a name for the log, or null if nothing was edited. Start and stop are compared with the
// profile and not with a baseline, since updateFrequencies() writes them there directly.
const char *ZSimpleProfileEditorWindowPrivate::firstEditedField() const
{
    if (isLabelEdited())
        return "Label";
    if (getStartFreq() != profile->begin())
        return "Start";
    if (getStopFreq() != profile->end())
        return "Stop";
    if (isRbwEdited())
        return "RBW";
    if (isGroupEdited())
        return "Group";
    return overlay->isEdited() ? "Channeldata" : nullptr;
}

// Writes only what was edited, so that values the form cannot show survive a save. The baseline
// moves along with each value, after which the field no longer counts as edited. Needs a loaded
// profile.
void ZSimpleProfileEditorWindowPrivate::writeFormToProfile()
{
    if (isLabelEdited()) {
        baseline.label = ui.editProfileName->text();
        profile->setLabel(baseline.label, baseline.language);
        // The label was set for the baseline's language. If label() without a language is still
        // empty, it gets the same text.
        if (profile->label().isEmpty())
            profile->setLabel(baseline.label);
    }
    if (isGroupEdited()) {
        baseline.groupIndex = ui.comboProfileGroup->currentIndex();
        profile->setGroupId(chosenGroupId());
    }
    if (isRbwEdited()) {
        baseline.rbwIndex = ui.comboProfileRBW->currentIndex();
        const int position = ui.comboProfileRBW->currentData().toInt();
        // The unset item carries no data, so its position reads as 0, which is also a valid place
        // in the table. The choice therefore goes by the item's index.
        if (baseline.rbwIndex == UnsetRbwItem)
            profile->clearSetting(rbwSettingName());
        else
            profile->updateSetting(rbwSettingName(), float(position));
    }
    // The range comes before the overlay, because updateFrequencies() may still change the
    // overlay's limits that writeTo() then stores.
    q->updateFrequencies();
    overlay->writeTo(*profile);
}

void ZSimpleProfileEditorWindow::showProfileData()
{
    if (!d->profile)
        return;
    const ZProfile &profile = *d->profile;

    d->ui.editProfileID->setText(profile.id());
    d->baseline.language = ZSettings::language();
    d->ui.editProfileName->setText(profile.label(d->baseline.language));
    // Read back from the widget, because a line edit may alter the text it is given; a comparison
    // with the profile's own label could then report an edit nobody made.
    d->baseline.label = d->ui.editProfileName->text();
    if (profile.validDevice() == MarviloxDeviceType::NF)
        d->ui.buttonProfileTypeNF->setChecked(true);
    else if (profile.validDevice() == MarviloxDeviceType::HF)
        d->ui.buttonProfileTypeHF->setChecked(true);

    d->showRange({profile.begin(), profile.end()});
    d->showFamily(ZProfileFamily::of(profile, d->pageFamily()));
}

void ZSimpleProfileEditorWindow::setupGroupProfiles()
{
    QComboBox *combo = d->ui.comboProfileGroup;
    combo->clear();
    if (!d->profile)
        return;

    const QList<ZProfile *> profiles = ZDataManager::instance()->getProfiles();
    for (const ZProfile *group : profiles) {
        // A profile that lies below itself appears in no tree.
        const bool wouldFormCycle = ZProfileStorage::isWithinGroup(group->id(), d->profile->id());
        if (ZProfileFamily::of(*group, d->family) == d->family && !wouldFormCycle)
            combo->addItem(group->label(ZSettings::language()), group->id());
    }
    // Sorting moves the items, so the index is looked up only afterwards. It is -1 if the
    // profile's group is not in the list.
    combo->model()->sort(0);
    d->baseline.groupIndex = combo->findData(d->profile->groupId());
    combo->setCurrentIndex(d->baseline.groupIndex);
}

void ZSimpleProfileEditorWindow::setupRbwList()
{
    QComboBox *combo = d->ui.comboProfileRBW;
    combo->clear();
    if (!d->profile)
        return;

    combo->addItem(tr("(unset)"));
    // The analyser's table has its special filters behind the others; the list goes from the widest to the narrowest.
    const QList<rbwsetup> bandwidths = d->preview->device()->resolutionBandwidths();
    for (const int position : positionsByWidth(bandwidths))
        combo->addItem(QString::fromUtf8(bandwidths.at(position).text), position);

    // A position outside the table, or one not found, selects the unset item. As this becomes the
    // baseline, the stored setting stays until the user picks another item. The search goes by the
    // item's data, since sorting by width separates list index and table position.
    const int position = variableToInt(rbwSetting(*d->profile));
    const int item = position >= 0 && position < bandwidths.size() ? combo->findData(position) : -1;
    d->baseline.rbwIndex = item >= FirstRbwItem ? item : UnsetRbwItem;
    combo->setCurrentIndex(d->baseline.rbwIndex);
}

// Returns early if the range is already the profile's, so that repeated signals and the call from
// writeFormToProfile() cause no needless work.
void ZSimpleProfileEditorWindow::updateFrequencies()
{
    const ZFrequency start = d->getStartFreq();
    const ZFrequency stop = d->getStopFreq();
    if (!d->profile || (start == d->profile->begin() && stop == d->profile->end()))
        return;

    d->profile->setBegin(start);
    d->profile->setEnd(stop);
    d->overlay->setRange(start, stop);
    // The same again, for the tree to hear of it.
    d->overlayModel.setData(d->overlayModel.index(0, ZChannelInfo::StartFrequencyColumn), QVariant::fromValue(start));
    d->overlayModel.setData(d->overlayModel.index(0, ZChannelInfo::StopFrequencyColumn), QVariant::fromValue(stop));

    d->preview->setRange(start, stop);
    d->preview->spectrum()->setChannelInfo(d->overlay->plan());
}

bool ZSimpleProfileEditorWindow::modified() const
{
    if (!d->profile)
        return false;
    // Asked first, because values already written into the profile no longer differ from the
    // form's baseline.
    if (d->profile->isModified())
        return true;
    const char *field = d->firstEditedField();
    if (field)
        qCDebug(lcGui, "%s was modified", field);
    return field;
}

void ZSimpleProfileEditorWindow::on_frequencyContainer_currentChanged(int)
{
    // The container already shows the new page when the signal arrives, so the range is taken from
    // the other one. Moving to the centre page with 10 to 30 MHz entered shows centre 20 MHz and
    // span 20 MHz.
    const bool cameFromStartStop = d->ui.frequencyContainer->currentWidget() == d->ui.pageCenterSpanFreq;
    d->showRange(d->rangeOnPage(cameFromStartStop ? d->ui.pageStartStopFreq : d->ui.pageCenterSpanFreq));
}

void ZSimpleProfileEditorWindow::on_buttonProfileSettings_clicked()
{
    if (!d->profile)
        return;
    // The dialog runs its own event loop, in which the profile may be destroyed. The QPointer then
    // turns null and the values are dropped.
    const QPointer<ZProfile> profile = d->profile.get();
    d->settingsDialog.setDefaultFamily(d->family);
    d->settingsDialog.setProfile(profile);
    if (d->settingsDialog.exec() != QDialog::Accepted || !profile)
        return;

    const float formerRbw = rbwSetting(*profile);
    replaceSettings(*profile, d->settingsDialog.getValues());
    // Rebuilding the list resets its selection and baseline, so it is done only if the bandwidth
    // changed; otherwise a choice not yet applied would be lost.
    if (rbwSetting(*profile) != formerRbw)
        setupRbwList();
}

void ZSimpleProfileEditorWindow::on_buttonProfileTypeHF_toggled(bool state)
{
    // Switching the type toggles both buttons, and only the one that was switched on acts.
    if (state)
        d->changeDeviceType(MarviloxDeviceType::HF);
}

void ZSimpleProfileEditorWindow::on_buttonProfileTypeNF_toggled(bool state)
{
    if (state)
        d->changeDeviceType(MarviloxDeviceType::NF);
}
