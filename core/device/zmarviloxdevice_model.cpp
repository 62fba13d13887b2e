// What follows from a device's family, model and options.

#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxdevice.h"

#include <algorithm>
#include <initializer_list>

namespace {

namespace Model = MakerConstants::Model;

struct FeatureTexts
{
    ZMarviloxFeature feature;
    const char *number;
    const char *description;
};

constexpr FeatureTexts Features[] = {
    {ZMarviloxFeature::MemoryExpansion, "001", QT_TRANSLATE_NOOP("ZMarviloxDevice", "Memory Expansion 1 MB")},
    {ZMarviloxFeature::Tcxo, "002", QT_TRANSLATE_NOOP("ZMarviloxDevice", "0.5 ppm TCXO Time Base")},
    {ZMarviloxFeature::Preamplifier, "020", QT_TRANSLATE_NOOP("ZMarviloxDevice", "Internal Preamplifier")},
    {ZMarviloxFeature::BroadbandPowermeter, "20x", QT_TRANSLATE_NOOP("ZMarviloxDevice", "Broadband Powermeter")},
    {ZMarviloxFeature::DdcFilter, "005", QT_TRANSLATE_NOOP("ZMarviloxDevice", "12-Bit DDC Filter")},
    {ZMarviloxFeature::Sensor3D, "006", QT_TRANSLATE_NOOP("ZMarviloxDevice", "3D-Sensor")},
    {ZMarviloxFeature::Extension20MHz, "008", QT_TRANSLATE_NOOP("ZMarviloxDevice", "20 MHz Frequency Extension")},
    {ZMarviloxFeature::Sensor3D24Bit, "009", QT_TRANSLATE_NOOP("ZMarviloxDevice", "24 Bit Extension for 3D-Sensor")},
    {ZMarviloxFeature::Extension30MHz, "010", QT_TRANSLATE_NOOP("ZMarviloxDevice", "30 MHz Frequency Extension")},
    {ZMarviloxFeature::SignalAudioDetector, "015", QT_TRANSLATE_NOOP("ZMarviloxDevice", "Signal Audio Detector")},
    {ZMarviloxFeature::Extension9kHz, "900", QT_TRANSLATE_NOOP("ZMarviloxDevice", "9 kHz Frequency Extension")},
    {ZMarviloxFeature::HighFrequencySensitivity, "800",
     QT_TRANSLATE_NOOP("ZMarviloxDevice", "High frequency sensitivity")},
};

const FeatureTexts *findFeature(ZMarviloxFeature feature)
{
    for (const FeatureTexts &texts : Features) {
        if (texts.feature == feature)
            return &texts;
    }
    return nullptr;
}

/// The upper limit of a device whose model is not known.
constexpr ZFrequency Unlimited(100, ZFrequency::GHz);

/// Whether the model text, or the chip's description until that is read, names one of \a models.
bool isModel(const ZMarviloxDevice &device, std::initializer_list<const char *> models)
{
    const QStringList information = device.manufacturerInformation();
    const QString text = information.size() > MarviloxInfo::BoardRevision ? information.at(MarviloxInfo::Model)
                                                                          : device.chipinfo().description;
    return std::any_of(models.begin(), models.end(),
                       [&](const char *model) { return text.contains(QLatin1String(model)); });
}

bool isWideRangeModel(const ZMarviloxDevice &device)
{
    return isModel(device, {Model::WideRange, Model::WideRangeSecond, Model::WideRangeQeb, Model::WideRangeVariant});
}

ZFrequency maximumOfNF(const ZMarviloxDevice &device)
{
    if (device.hasFeature(ZMarviloxFeature::Extension30MHz))
        return {30, ZFrequency::MHz};
    if (device.hasFeature(ZMarviloxFeature::Extension20MHz))
        return {20, ZFrequency::MHz};
    return {1, ZFrequency::MHz};
}

ZFrequency maximumOfHFV4(const ZMarviloxDevice &device)
{
    if (isWideRangeModel(device))
        return {9400, ZFrequency::MHz};
    if (isModel(device, {Model::Range8GHz, Model::Range8GHzVariant}))
        return {8000, ZFrequency::MHz};
    return {6000, ZFrequency::MHz};
}

ZFrequency maximumOfHF(const ZMarviloxDevice &device)
{
    if (isModel(device, {Model::Range2500MHz}))
        return {2500, ZFrequency::MHz};
    if (isModel(device, {Model::Range4GHz}))
        return {4000, ZFrequency::MHz};
    if (isModel(device, {Model::Range6GHz}))
        return {6000, ZFrequency::MHz};
    return Unlimited;
}

QString withFamilyPrefix(const ZMarviloxDevice &device, const QString &model)
{
    if (device.isDeviceType(MarviloxDeviceType::NF))
        return QStringLiteral("%1-%2").arg(u"NF", model);
    if (device.isDeviceType(MarviloxDeviceType::HF))
        return QStringLiteral("%1-%2").arg(u"HF", model);
    return model;
}

} // namespace

QString ZMarviloxDevice::label() const
{
    const ZMarviloxChipInformation chip = chipinfo();
    if (isDeviceType(MarviloxDeviceType::Tcp))
        return chip.serial;

    const QStringList information = manufacturerInformation();
    QString text;
    if (!chip.serial.isEmpty() && !chip.serial.startsWith(u"Unit"))
        text += chip.serial + QLatin1String(": ");
    text += information.value(MarviloxInfo::SerialNumber);
    if (const QString model = information.value(MarviloxInfo::Model); !model.isEmpty())
        text += QStringLiteral(" (%1)").arg(withFamilyPrefix(*this, model));
    return text.isEmpty() ? chip.description : text;
}

ZFrequency ZMarviloxDevice::minimumDeviceFrequency() const
{
    if (isDeviceType(MarviloxDeviceType::NF))
        return {};
    if (isDeviceType(MarviloxDeviceType::V5))
        return {9, ZFrequency::kHz};
    if (isDeviceType(MarviloxDeviceType::HFV4)) {
        if (hasFeature(ZMarviloxFeature::Extension9kHz))
            return {9, ZFrequency::kHz};
        return {isWideRangeModel(*this) ? 1 : 10, ZFrequency::MHz};
    }
    if (isDeviceType(MarviloxDeviceType::HF))
        return {isModel(*this, {Model::LowBand}) ? 700 : 100, ZFrequency::MHz};
    return {};
}

ZFrequency ZMarviloxDevice::maximumDeviceFrequency() const
{
    if (isDeviceType(MarviloxDeviceType::V5))
        return {20, ZFrequency::GHz};
    if (isDeviceType(MarviloxDeviceType::NF))
        return maximumOfNF(*this);
    if (isDeviceType(MarviloxDeviceType::HFV4))
        return maximumOfHFV4(*this);
    if (isDeviceType(MarviloxDeviceType::HF))
        return maximumOfHF(*this);
    return Unlimited;
}

bool ZMarviloxDevice::hasFeature(ZMarviloxFeature feature) const
{
    return (features() & quint16(feature)) != 0;
}

QString ZMarviloxDevice::featureNumber(ZMarviloxFeature feature)
{
    const FeatureTexts *texts = findFeature(feature);
    return texts ? QLatin1String(texts->number) : QString();
}

QString ZMarviloxDevice::featureDescription(ZMarviloxFeature feature)
{
    const FeatureTexts *texts = findFeature(feature);
    return texts ? tr(texts->description) : QString();
}
