/*
 * Decides which values a setting of a given device may take and words the reason for a refusal.
 * rangeOf() finds the limits, from constants, from the device's own lists or from the descriptor
 * table; allowed() tests a value against them and adds the checks that two limits cannot express.
 * Both find the descriptor row through descriptionOf(), so that they judge by the same family's
 * choices. Nothing is stored: each call asks the device afresh.
 */
#include "core/device/zsettingbounds.h"

#include "core/device/zmarviloxdevice.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ZSettingBounds {

namespace {

/// The row of \a vid in the family of \a device: one id stands for the detector of one family and the sensor of
/// another.
const device_variable_desc *descriptionOf(const ZMarviloxDevice &device, vid_t vid)
{
    // The name comes first because a lookup by id stops at the first row that shares it: id 10
    // would give PulseMode even for a device whose variable is DetectorMode.
    const QString name = device.variableName(vid);
    return name.isEmpty() ? find_vardesc(vid) : find_vardesc(qUtf8Printable(name));
}

/// The values of an enumerated setting, from its "0:RMS;1:Min/Max", or of a switch; none for another.
QList<double> choicesOf(const device_variable_desc &variable)
{
    if (variable.hasFlag(device_variable_desc::Switch))
        return {0, 1};
    if (!variable.hasFlag(device_variable_desc::Enumerated) || !variable.enumValues)
        return {};
    QList<double> values;
    const QStringList choices = QString::fromLatin1(variable.enumValues).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &choice : choices) {
        bool isNumber = false;
        // The number before the colon is the value: "-1:None;0:1m Standard Cable" gives -1 and 0.
        // An entry without a readable number is left out.
        const double value = choice.section(QLatin1Char(':'), 0, 0).toDouble(&isNumber);
        if (isNumber)
            values.append(value);
    }
    return values;
}

QString number(double value)
{
    // Twelve digits keep 10 GHz in hertz as 10000000000, where the default of six would print
    // 1e+10.
    return QString::number(value, 'g', 12);
}

} // namespace

QString Range::text() const
{
    return (lowestExcluded ? QStringLiteral("above %1 to %2%3") : QStringLiteral("%1 to %2%3"))
        .arg(number(lowest), number(highest), unit);
}

std::optional<Range> rangeOf(const ZMarviloxDevice &device, vid_t vid)
{
    const bool lowFrequency = device.isDeviceType(MarviloxDeviceType::NF);
    const ZFrequency maximum = lowFrequency ? LowFrequencyMaximum : HighFrequencyMaximum;
    const QString frequencyUnit = QLatin1Char(' ') + QLatin1String(ZFrequency::suffixForUnit(device.frequencyUnit()));
    // Five bandwidths give 0 to 4. An empty list gives 0 to 0 rather than a highest position of
    // -1.
    const auto positions = [](int count) { return Range{0, double(std::max(count - 1, 0)), false, {}}; };

    switch (vid) {
    case SV::StartFrequency:
    case SV::StopFrequency:
    case SV::CenterFrequency:
        return Range{0, double(device.hzToDevice(maximum)), false, frequencyUnit};
    case SV::SpanFrequency:
        // A span of 0 is refused, while the frequencies above may be 0.
        return Range{0, double(device.hzToDevice(maximum)), true, frequencyUnit};
    case SV::ResolutionBandwidth:
        return positions(int(device.resolutionBandwidths().size()));
    case SV::VideoBandwidth:
        return positions(int(device.videoBandwidths().size()));
    case SV::SweepTime:
        return Range{0, MaximumSweepTimeMs, true, QStringLiteral(" ms")};
    case SV::SweepFrequencyPoints:
        return Range{0, MaximumSweepPoints, false, {}};
    case SV::AttenuationFactor: {
        // From the code of the automatic attenuation to the family's largest attenuator: 200 for 20 dB is a slip.
        const QList<attsetup> attenuators = device.attenuators();
        // Without entries minmax_element() would return the end of the list, which must not be
        // dereferenced. The setting then has no range, and allowed() accepts any value for it.
        if (attenuators.isEmpty())
            return std::nullopt;
        const auto [lowest, highest] =
            std::minmax_element(attenuators.begin(), attenuators.end(),
                                [](const attsetup &one, const attsetup &other) { return one.value < other.value; });
        // Only the two ends count, so a value between two attenuators is within the range too.
        return Range{double(lowest->value), double(highest->value), false, QStringLiteral(" dB")};
    }
    default:
        break;
    }
    const device_variable_desc *variable = descriptionOf(device, vid);
    const QList<double> choices = variable ? choicesOf(*variable) : QList<double>();
    if (choices.isEmpty())
        return std::nullopt;
    const auto [lowest, highest] = std::minmax_element(choices.begin(), choices.end());
    return Range{*lowest, *highest, false, {}};
}

bool allowed(const ZMarviloxDevice &device, vid_t vid, double value, QString *reason)
{
    const std::optional<Range> range = rangeOf(device, vid);
    // No range means nothing to check here, not a refusal.
    if (!range)
        return true;
    const device_variable_desc *variable = descriptionOf(device, vid);
    const QList<double> choices = variable ? choicesOf(*variable) : QList<double>();
    const bool enumerated = !choices.isEmpty();
    const bool isChoice = !enumerated || choices.contains(value);
    // These three are positions or a count, so 2.5 is refused although it lies within 0 to 4.
    const bool whole = !(vid == SV::ResolutionBandwidth || vid == SV::VideoBandwidth || vid == SV::SweepFrequencyPoints)
                    || value == std::floor(value);
    // NaN fails both comparisons in contains() and is therefore refused by every range.
    if (range->contains(value) && isChoice && whole)
        return true;
    // The reason is written only on refusal; after an accepted value the caller's string is
    // unchanged.
    if (reason) {
        QStringList texts;
        for (const double choice : choices)
            texts << number(choice);
        *reason = enumerated ? QStringLiteral("one of %1").arg(texts.join(QStringLiteral(", "))) : range->text();
    }
    return false;
}

} // namespace ZSettingBounds
