/*
 * Captures what a sweep processor's device has last reported as a new hidden profile, and applies
 * a profile's settings through a processor. Capturing reads only the device's cache, so it sends
 * no query, and a variable without a usable cached value counts as not reported. The processor's
 * own profile, if there is one, is the base: it supplies the texts, family and channel plan, and
 * its settings decide which variables are captured.
 */
#include "core/processing/profiles/zprofile_p.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"

#include <QDateTime>

#include <optional>

namespace {

/// Whether -1 is one of the variable's own values, such as "no antenna", and not only the mark of a failed read.
bool allowsMinusOne(const device_variable_desc &variable)
{
    return QLatin1String(variable.enumValues).startsWith(QLatin1String("-1:"));
}

/// What the device has reported for a variable. It is not asked now.
std::optional<float> reportedValue(const ZMarviloxDevice &device, vid_t vid)
{
    const device_variable_desc *variable = find_vardesc(qUtf8Printable(device.variableName(vid)));
    if (!variable || !variable->hasFlag(device_variable_desc::Readable) || !device.cache()->hasValue(vid))
        return std::nullopt;

    const float value = device.cache()->value(vid);
    // A cached -1 is dropped as a failed read unless the variable's enumValues begin with "-1:",
    // in which case it is returned as a real choice.
    if (value == UnknownVariableValue && !allowsMinusOne(*variable))
        return std::nullopt;
    return value;
}

ZFrequency reportedFrequency(const ZMarviloxDevice &device, vid_t vid)
{
    const std::optional<float> value = reportedValue(device, vid);
    return value ? device.deviceToHz(*value) : ZFrequency();
}

} // namespace

ZProfile *ZProfile::fromProcessor(ZSweepProcessor *processor)
{
    const ZMarviloxDevice *device = processor ? processor->device() : nullptr;
    if (!device)
        return nullptr;

    const ZProfile *base = processor->profile();
    const QString id = QStringLiteral("%1:%2:%3")
                           .arg(base ? base->id() : Value::empty_id, device->label(),
                                QString::number(QDateTime::currentSecsSinceEpoch()));
    auto *profile =
        new ZProfile(id, reportedFrequency(*device, SV::StartFrequency), reportedFrequency(*device, SV::StopFrequency));

    ZProfilePrivate &capture = *profile->d;
    capture.flags |= Hidden;
    capture.source = QLatin1Char(':') + device->label();
    if (base) {
        capture.validDevice = base->d->validDevice;
        capture.settings = base->d->settings;
        capture.labels = base->d->labels;
        capture.descriptions = base->d->descriptions;
        // Goes through keepChannelData(), as a copied DOM node alone would not keep its document
        // alive.
        capture.keepChannelData(base->d->channelData);
    } else {
        capture.validDevice =
            device->isDeviceType(MarviloxDeviceType::NF) ? MarviloxDeviceType::NF : MarviloxDeviceType::HF;
    }

    const QMap<QString, vid_t> &variables = device->variables();
    for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable) {
        // With base settings A and B and a device reporting B and C, A keeps the base's value, B
        // goes to updateSetting() and C is left out. Without a base, every reported variable is
        // taken.
        if (base && !capture.settings.contains(variable.key()))
            continue;
        if (const std::optional<float> value = reportedValue(*device, variable.value()))
            profile->updateSetting(variable.key(), *value);
    }
    // The caller owns the profile.
    return profile;
}

bool ZProfile::applySettings(ZSweepProcessor *processor, Bounds bounds) const
{
    return processor && applySettings(processor->device(), bounds);
}
