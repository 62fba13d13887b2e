#include "data/registry/zdatamanager_p.h"

#include "core/util/znameslip.h"

#include <QHash>

#include <utility>

namespace {

const QLatin1String ProfilesSource("(profiles)");

ZChannelInfo *findByName(ZChannelInfo *node, const QString &name)
{
    if (node->label() == name || node->name() == name)
        return node;
    for (int row = 0; row < node->childCount(); ++row) {
        if (ZChannelInfo *found = findByName(node->child(row), name))
            return found;
    }
    return nullptr;
}

void collectNames(const ZChannelInfo *node, QStringList &names)
{
    for (const QString &name : {node->label(), node->name()}) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    for (int row = 0; row < node->childCount(); ++row)
        collectNames(node->child(row), names);
}

} // namespace

QStringList ZDataManager::channelInfoNamesNear(const QString &name) const
{
    QStringList names;
    collectNames(getChannelInfoRoot(), names);
    return ZNameSlip::nearest(name, names);
}

void ZDataManager::clearChannelInfoData()
{
    qDeleteAll(std::exchange(d->channelInfoSources, {}));
    emit channelInfoDataChanged();
}

ZChannelInfo *ZDataManager::getChannelInfoRoot() const
{
    return d->channelInfoRoot.get();
}

ZChannelInfo *ZDataManager::getChannelInfoForName(const QString &name) const
{
    return findByName(getChannelInfoRoot(), name);
}

ZChannelInfo *ZDataManager::getChannelInfoForProfile(const ZProfile *profile) const
{
    if (!profile)
        return nullptr;
    const bool derived = profile->flags() & ZProfile::DerivedProfile;
    return getChannelInfoForProfile(derived ? profile->id().section(QLatin1Char(':'), 0, 0) : profile->id());
}

ZChannelInfo *ZDataManager::getChannelInfoForProfile(const QString &profileId) const
{
    const ZChannelInfo *plans = d->channelInfoSources.value(ProfilesSource);
    if (!plans || profileId.isEmpty())
        return nullptr;

    // The mirror copies of a plan carry its id too, and come before it.
    for (int row = plans->childCount() - 1; row >= 0; --row) {
        if (plans->child(row)->profileId() == profileId)
            return plans->child(row);
    }
    return nullptr;
}

void ZDataManager::createChannelInfoFromProfiles()
{
    if (std::exchange(d->profileChannelsConnected, true))
        clearChannelInfoData();
    else
        connect(this, &ZDataManager::profilesChanged, this, &ZDataManager::createChannelInfoFromProfiles);

    // A receiver of the clearing may have had the plans built already.
    delete d->channelInfoSources.take(ProfilesSource);

    auto *plans = new ZChannelInfo;
    d->channelInfoRoot->appendChild(plans);
    d->channelInfoSources.insert(ProfilesSource, plans);
    for (const ZProfile *profile : qAsConst(d->profilesById))
        ZChannelInfo::fromProfile(profile, plans, /*expandMirrors=*/true, /*expandDefinitions=*/false);
    emit channelInfoDataChanged();

    // A plan is looked up by its name, as a report's template names it: of two profiles whose plans have one name the
    // first is found, so a profile copied under another id and then edited would never be shown by that name. A plan
    // without ranges shows nothing either way, as those of the default profiles of each family.
    // Each is told once: the plans are built again at every change of a profile. It stays among the standing problems
    // while it holds, which a report says each time.
    d->forget(ZDataManagerPrivate::Role::ChannelPlans);
    QHash<QString, QString> firstId;
    QStringList texts;
    for (int row = 0; row < plans->childCount(); ++row) {
        const ZChannelInfo *plan = plans->child(row);
        if (plan->label().isEmpty())
            continue;
        const auto first = firstId.constFind(plan->label());
        if (first == firstId.cend()) {
            firstId.insert(plan->label(), plan->profileId());
            continue;
        }
        // A plan's mirror copies carry its id.
        const QString pair = plan->label() + QLatin1Char('\n') + plan->profileId() + QLatin1Char('\n') + first.value();
        if (first.value() == plan->profileId() || plan->childCount() == 0)
            continue;
        const ZProfile *found = d->profilesById.value(first.value());
        const ZProfile *hidden = d->profilesById.value(plan->profileId());
        const QString text = tr("The channel plan '%1' of the profile file '%2' is never found by its name: that of "
                                "the profile file '%3' has the name too, and a channel plan is looked up by its name.")
                                 .arg(plan->label(), hidden ? hidden->source() : plan->profileId(),
                                      found ? found->source() : first.value());
        d->keep(ZDataManagerPrivate::Role::ChannelPlans, {}, text);
        if (!std::exchange(d->toldPlanNames[pair], true))
            texts << text;
    }
    if (!texts.isEmpty())
        emit error(texts.join(QLatin1Char('\n')));
}
