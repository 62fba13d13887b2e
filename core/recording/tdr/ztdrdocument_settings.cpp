// Taking the head of a recording from a processor and its device.

#include "core/device/virtual/zswitchdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "core/recording/tdr/ztdrdocument_p.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace ZTdrFormat;

static_assert(ZTdrContent::NoSuppression == ZSweepProcessor::SuppressionDisabled);

namespace {

// In the order in which a device is tested. A fifth-generation device also answers to the fourth, and both to HF.
constexpr struct
{
    MarviloxDeviceType type;
    QLatin1String className;
} Families[] = {
    {MarviloxDeviceType::NF, DeviceClass::NF},
    {MarviloxDeviceType::HFV4, DeviceClass::HFV4},
    {MarviloxDeviceType::HF, DeviceClass::HF},
    {MarviloxDeviceType::V5, DeviceClass::V5},
};

/// The name from which replay rebuilds the device. Replay, network and preview devices go by the family they answer to.
QString deviceClassName(const ZMarviloxDevice &device)
{
    const auto *proxy = qobject_cast<const ZSwitchDevice *>(&device);
    const ZMarviloxDevice &analyser = proxy && proxy->master() ? *proxy->master() : device;
    for (const auto &family : Families) {
        if (family.className == QLatin1String(analyser.metaObject()->className()))
            return family.className;
    }
    for (const auto &family : Families) {
        if (device.isDeviceType(family.type))
            return family.className;
    }
    return DeviceClass::Generic;
}

void addDevice(ZTdrContent &content, const ZMarviloxDevice &device)
{
    constexpr int OptionBits = std::numeric_limits<quint16>::digits;
    const QStringList information = device.manufacturerInformation();

    content.settings.insert(Setting::Class, deviceClassName(device));
    if (information.size() > MarviloxInfo::SerialNumber) {
        content.settings.insert(Setting::Serial, information[MarviloxInfo::SerialNumber]);
        content.settings.insert(Setting::Model, information[MarviloxInfo::Model]);
    }
    content.settings.insert(
        Setting::Options,
        QString::number(device.features(), Setting::OptionsBase).rightJustified(OptionBits, QLatin1Char('0')));
    content.settings.insert(Setting::CalibratedFrequencyMax, device.calibratedFrequencyMaximum().toString());
    content.deviceInformation += information;
}

/**
 * Whether \a variable can be set to UnknownVariableValue, which the cache also holds for a value that the analyser did
 * not give. A frequency, a time, a bandwidth's position, a file or a switch is never -1, nor is a choice that its list
 * lacks: such a -1 is a setting the analyser lacks, and a replay would take it for one.
 */
bool mayBeUnknownValue(const device_variable_desc &variable)
{
    using Desc = device_variable_desc;
    for (const Desc::Flag never :
         {Desc::Frequency, Desc::Bandwidth, Desc::Switch, Desc::FileId, Desc::Milliseconds, Desc::Seconds}) {
        if (variable.hasFlag(never))
            return false;
    }
    if (!variable.hasFlag(Desc::Enumerated))
        return true;
    const QString unknown = QString::number(double(UnknownVariableValue)) + QLatin1Char(':');
    const QStringList choices = QString::fromLatin1(variable.enumValues).split(QLatin1Char(';'));
    return std::any_of(choices.begin(), choices.end(),
                       [&](const QString &choice) { return choice.startsWith(unknown); });
}

void addVariables(ZTdrContent &content, const ZMarviloxDevice &device)
{
    const ZMarviloxVariablesCache &cache = *device.cache();
    const QMap<QString, vid_t> &variables = device.variables();
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (!cache.hasValue(it.value()))
            continue;
        const float value = cache.value(it.value());
        const device_variable_desc *variable = find_vardesc(qUtf8Printable(it.key()));
        if (value == UnknownVariableValue && variable && !mayBeUnknownValue(*variable))
            continue;
        content.variables.insert(it.key(), value);
    }

    // A network client delivers one value for each point even from a three-axis sensor, and must be replayed so.
    if (device.isDeviceType(MarviloxDeviceType::Network) && device.isDeviceType(MarviloxDeviceType::NF))
        content.variables.insert(QStringLiteral("Dimension"), 0.0);
}

void addProcessor(ZTdrContent &content, const ZSweepProcessor &processor)
{
    content.calibrations.insert(CalibrationType::Antenna, processor.antenna());
    content.calibrations.insert(CalibrationType::Cable, processor.cable());
    content.calibrations.insert(CalibrationType::Preamplifier, processor.preamlifier());
    content.calibrations.insert(CalibrationType::Attenuator, processor.attenuator());
    content.calibrations.insert(CalibrationType::Probe, processor.probe());
    ZCalibrationData level;
    level.setLabel(processor.appliedLevelCalibrationName());
    content.calibrations.insert(CalibrationType::Level, level);
    content.manualCalibrationOffset = processor.manualCalibration();
    content.profile = processor.profileId();
    content.suppressionMode = processor.peakSuppression();
}

} // namespace

void ZTdrDocument::addSettings(ZSweepProcessor *processor)
{
    if (!d->writer || !processor || !processor->device())
        return;

    if (std::exchange(d->settingsWritten, false)) {
        d->content.settings.clear();
        d->content.deviceInformation.clear();
        d->content.variables.clear();
    }
    addDevice(d->content, *processor->device());
    addVariables(d->content, *processor->device());
    addProcessor(d->content, *processor);
}
