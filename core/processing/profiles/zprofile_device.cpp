#include "core/processing/profiles/zprofile_p.h"

#include "core/device/zmarviloxdevice.h"

namespace {

QString longName(vid_t vid)
{
    return QString::fromLatin1(find_vardesc(vid)->name);
}

} // namespace

bool ZProfile::applySettings(ZMarviloxDevice *device) const
{
    if (!device || (d->validDevice != MarviloxDeviceType::Unknown && !device->isDeviceType(d->validDevice)))
        return false;

    QMap<QString, float> values = d->settings;
    if (!d->begin.isNull())
        values.insert(longName(SV::StartFrequency), device->hzToDevice(d->begin));
    if (!d->end.isNull())
        values.insert(longName(SV::StopFrequency), device->hzToDevice(d->end));
    if (device->isDeviceType(MarviloxDeviceType::V5))
        values.remove(longName(SV::SweepTime));

    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        if (device->hasVariable(value.key()))
            device->setVariable(device->variableId(value.key()), value.value());
    }
    return true;
}
