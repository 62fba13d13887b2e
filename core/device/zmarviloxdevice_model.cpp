// What follows from a device's family, model and options.

#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxdevice.h"

#include <algorithm>
#include <array>
#include <iterator>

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

/// One limit of the frequency range: the first row whose family, model and option the device has
/// gives it. A row without models holds for every model, one without an option for any options.
using Models = std::array<const char *, 4>;

struct RangeLimit
{
    MarviloxDeviceType family;
    Models models;
    ZMarviloxFeature option;
    ZFrequency frequency;
};

constexpr ZMarviloxFeature AnyOptions{};
constexpr Models AnyModel{};
constexpr Models WideRangeModels = {Model::WideRange, Model::WideRangeSecond, Model::WideRangeQeb,
                                    Model::WideRangeVariant};

// The fifth generation is also of HF V4, and HF V4 also of HF, so each comes before its elder.
constexpr RangeLimit Minimums[] = {
    {MarviloxDeviceType::V5, AnyModel, AnyOptions, {9, ZFrequency::kHz}},
    {MarviloxDeviceType::HFV4, AnyModel, ZMarviloxFeature::Extension9kHz, {9, ZFrequency::kHz}},
    {MarviloxDeviceType::HFV4, WideRangeModels, AnyOptions, {1, ZFrequency::MHz}},
    {MarviloxDeviceType::HFV4, AnyModel, AnyOptions, {10, ZFrequency::MHz}},
    {MarviloxDeviceType::HF, {Model::LowBand}, AnyOptions, {700, ZFrequency::MHz}},
    {MarviloxDeviceType::HF, AnyModel, AnyOptions, {100, ZFrequency::MHz}},
};

constexpr RangeLimit Maximums[] = {
    {MarviloxDeviceType::V5, AnyModel, AnyOptions, {20, ZFrequency::GHz}},
    {MarviloxDeviceType::NF, AnyModel, ZMarviloxFeature::Extension30MHz, {30, ZFrequency::MHz}},
    {MarviloxDeviceType::NF, AnyModel, ZMarviloxFeature::Extension20MHz, {20, ZFrequency::MHz}},
    {MarviloxDeviceType::NF, AnyModel, AnyOptions, {1, ZFrequency::MHz}},
    {MarviloxDeviceType::HFV4, WideRangeModels, AnyOptions, {9400, ZFrequency::MHz}},
    {MarviloxDeviceType::HFV4, {Model::Range8GHz, Model::Range8GHzVariant}, AnyOptions, {8000, ZFrequency::MHz}},
    {MarviloxDeviceType::HFV4, AnyModel, AnyOptions, {6000, ZFrequency::MHz}},
    {MarviloxDeviceType::HF, {Model::Range2500MHz}, AnyOptions, {2500, ZFrequency::MHz}},
    {MarviloxDeviceType::HF, {Model::Range4GHz}, AnyOptions, {4000, ZFrequency::MHz}},
    {MarviloxDeviceType::HF, {Model::Range6GHz}, AnyOptions, {6000, ZFrequency::MHz}},
};

/// Whether the model text, or the chip's description until that is read, names one of \a models.
bool isModel(const ZMarviloxDevice &device, const Models &models)
{
    const QStringList information = device.manufacturerInformation();
    const QString text = information.size() > MarviloxInfo::BoardRevision ? information.at(MarviloxInfo::Model)
                                                                          : device.chipinfo().description;
    return std::any_of(models.begin(), models.end(),
                       [&](const char *model) { return model && text.contains(QLatin1String(model)); });
}

bool holdsFor(const ZMarviloxDevice &device, const RangeLimit &row)
{
    return device.isDeviceType(row.family) && (!row.models.front() || isModel(device, row.models))
        && (row.option == AnyOptions || device.hasFeature(row.option));
}

template <std::size_t Size>
ZFrequency limitOf(const ZMarviloxDevice &device, const RangeLimit (&rows)[Size], ZFrequency otherwise)
{
    const auto row = std::find_if(std::begin(rows), std::end(rows),
                                  [&](const RangeLimit &limit) { return holdsFor(device, limit); });
    return row != std::end(rows) ? row->frequency : otherwise;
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
    return limitOf(*this, Minimums, {});
}

ZFrequency ZMarviloxDevice::maximumDeviceFrequency() const
{
    return limitOf(*this, Maximums, Unlimited);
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
