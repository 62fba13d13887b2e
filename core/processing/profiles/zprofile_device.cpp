/*
 * Turns a profile into device variables, then sends them or reports those out of bounds. Both
 * paths start from valuesFor(), which merges the range into the settings and drops what the device
 * lacks, so they judge the same set of variables.
 */
#include "core/processing/profiles/zprofile_p.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zsettingbounds.h"

namespace {

QString longName(vid_t vid)
{
    return QString::fromLatin1(find_vardesc(vid)->name);
}

} // namespace

QMap<QString, float> ZProfilePrivate::valuesFor(const ZMarviloxDevice &device) const
{
    QMap<QString, float> values = settings;
    // insert() replaces an entry of the same name, so the profile's begin wins over a start
    // frequency among its settings.
    if (!begin.isNull())
        values.insert(longName(SV::StartFrequency), device.hzToDevice(begin));
    if (!end.isNull())
        values.insert(longName(SV::StopFrequency), device.hzToDevice(end));
    if (device.isDeviceType(MarviloxDeviceType::V5))
        values.remove(longName(SV::SweepTime));
    // erase() already returns the next entry, so the iterator advances by hand only past entries
    // that stay.
    for (auto value = values.begin(); value != values.end();) {
        if (device.hasVariable(value.key()))
            ++value;
        else
            value = values.erase(value);
    }
    return values;
}

bool ZProfile::applySettings(ZMarviloxDevice *device, Bounds bounds) const
{
    if (!device || (d->validDevice != MarviloxDeviceType::Unknown && !device->isDeviceType(d->validDevice)))
        return false;

    QMap<QString, float> values = d->valuesFor(*device);
    // As written, a band whose end lies below its begin leaves the analyser without a sweep.
    if (bounds == Bounds::Kept && !d->begin.isNull() && !d->end.isNull() && d->end < d->begin) {
        // With a begin of 2 GHz and an end of 1 GHz, the start becomes 1 GHz and the stop 2 GHz,
        // before the bounds are checked.
        const QString start = longName(SV::StartFrequency);
        const QString stop = longName(SV::StopFrequency);
        // Without this check, operator[] would add a missing variable with the value 0, and it
        // would be sent.
        if (values.contains(start) && values.contains(stop))
            std::swap(values[start], values[stop]);
    }
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        const vid_t vid = device->variableId(value.key());
        if (bounds == Bounds::AsWritten || ZSettingBounds::allowed(*device, vid, value.value()))
            device->setVariable(vid, value.value());
    }
    // True even if the bounds held back some values; beyondBounds() names those.
    return true;
}

QStringList ZProfile::beyondBounds(const ZMarviloxDevice &device) const
{
    QStringList texts;
    const QMap<QString, float> values = d->valuesFor(device);
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        const vid_t vid = device.variableId(value.key());
        QString range;
        if (ZSettingBounds::allowed(device, vid, value.value(), &range))
            continue;
        // The range is what the profile names, where it gives the start or the stop.
        const bool bound =
            (vid == SV::StartFrequency && !d->begin.isNull()) || (vid == SV::StopFrequency && !d->end.isNull());
        const QString what =
            bound ? QLatin1String(vid == SV::StartFrequency ? "begin" : "end") : tr("setting %1").arg(value.key());
        const std::optional<ZSettingBounds::Range> bounds = ZSettingBounds::rangeOf(device, vid);
        const QString unit = bounds ? bounds->unit : QString();
        // Twelve digits keep a large value readable: 2400000000 would otherwise appear as 2.4e+09.
        texts << tr("its %1 \"%2%3\" is not a value that the analyser takes, which is %4: the analyser keeps its own")
                     .arg(what, QString::number(value.value(), 'g', 12), unit, range);
    }
    return texts;
}
