#include "core/server/zserverprofile_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/server/zserverconfig.h"

#include <QPointer>

namespace ZServerProfile {

std::unique_ptr<ZProfile> load(const QSettings &settings, const QString &fileName, const ZMarviloxDevice &device)
{
    const QString path = ZServerConfig::pathIn(settings, ZServerConfig::ProfilesFolder, fileName);
    std::unique_ptr<ZProfile> profile(ZProfile::fromFile(path));
    if (profile && profile->validDevice() != MarviloxDeviceType::Unknown
        && !device.isDeviceType(profile->validDevice()))
        profile.reset();
    return profile;
}

void apply(std::unique_ptr<ZProfile> profile, ZSweepProcessor &processor)
{
    ZProfile *current = processor.profile();
    const QPointer<ZProfile> replaced = current && current->parent() == &processor ? current : nullptr;

    if (profile)
        profile->setParent(&processor);
    processor.setProfile(profile.release(), true, ZProfile::Bounds::Kept);
    delete replaced.data();
}

} // namespace ZServerProfile
