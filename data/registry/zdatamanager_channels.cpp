#include "data/registry/zdatamanager_p.h"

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

} // namespace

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
}
