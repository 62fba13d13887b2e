/*
 * Converts measured levels between units and writes them as text. convertTo() sends ordinary
 * levels straight through emconv(); a value taken through a probe goes first through
 * convertProbeValue() to V, V/m or T, where the probe factor is applied to field strengths, and
 * from there to the target. scaledLevel() picks the prefix that formatValueString() prints.
 */
#include "core/types/zmeasurementvalue.h"
#include "core/zmarviloxlogging_p.h"

#include "core/types/zunitconverters.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

/// The voltage of 0 dBm over 50 ohm.
constexpr double VoltsAtZeroDbm = 0.22360679774997896;

constexpr double PrefixThreshold = 5.0;
/// The analysers measure in single precision, so that 5 mV/m can arrive as 4.9999999 mV/m, which still reaches the
/// threshold.
constexpr double ReachedPrefixThreshold = PrefixThreshold * (1.0 - std::numeric_limits<float>::epsilon());
constexpr int DecibelDecimals = 2;
constexpr int LinearDecimals = 3;

/// The unit by way of which a probe value reaches \a target; Invalid when the probe factor plays no part.
int probeUnitFor(int target)
{
    // Each unit returned here needs its own case in convertProbeValue(). The default there hands
    // the value back with the probe gain still on it, and convertTo() would then call itself
    // without end.
    switch (target) {
    case ZUnit::DbTesla:
    case ZUnit::DbMicroTesla:
    case ZUnit::Tesla:
    case ZUnit::Gauss:
        return ZUnit::Tesla;
    case ZUnit::DbVolt:
    case ZUnit::DbMicroVolt:
    case ZUnit::Volt:
        return ZUnit::Volt;
    case ZUnit::DbVoltPerMetre:
    case ZUnit::DbMicroVoltPerMetre:
    case ZUnit::VoltPerMetre:
        return ZUnit::VoltPerMetre;
    default:
        return ZUnit::Invalid;
    }
}

} // namespace

ZMeasurementValue ZMeasurementValue::convertTo(int target) const
{
    if (target == unit || !ZUnit::isValid(target))
        return *this;

    double gain = antennaGain;
    if (isProbeValue()) {
        if (const int probeUnit = probeUnitFor(target); probeUnit != ZUnit::Invalid)
            return convertProbeValue(probeUnit).convertTo(target);
        // antennaGain is the offset plus a probe factor here, not a gain, so it must not reach
        // emconv().
        gain = 0.0;
    }

    double level = 0.0;
    if (emconv(value, unit, &level, target, ZUnit::InputImpedance, gain, quint64(frequency.wholeHertz())) != EMCONV_OK)
        level = qQNaN();
    return {level, quint8(target), frequency, timestamp, gain};
}

ZMeasurementValue ZMeasurementValue::convertTo(const emu_entry *target) const
{
    if (target)
        return convertTo(target->id);
    qCWarning(lcTypes, "warning: converting to null-pointer unit is undefined");
    return *this;
}

ZMeasurementValue ZMeasurementValue::convertProbeValue(int target) const
{
    double dbm = value;
    if (unit == ZUnit::Volt)
        emconv_volt2dbm(value, &dbm, ZUnit::InputImpedance);

    const double probeFactor = antennaGain - ProbeGainOffset;
    const auto fieldFrom = [&](double level, quint8 decibelUnit) {
        // The correction grows by 20 dB per decade and is 0 at 1 MHz. With a probe factor of 30
        // dB, -60 dBm at 10 MHz gives -60 + 30 - 20 = -50 dBV/m, or -60 - 30 - 20 = -110 dBT.
        const double frequencyResponse = 20 * std::log10(frequency.floatValue(ZFrequency::MHz));
        // The new point carries no gain, so convertTo() does not come back here.
        return ZMeasurementValue(level - frequencyResponse, decibelUnit, frequency, timestamp).convertTo(target);
    };

    switch (target) {
    case ZUnit::Volt: {
        ZMeasurementValue voltage(std::pow(10.0, dbm / 20) * VoltsAtZeroDbm, ZUnit::Volt, frequency, timestamp);
        voltage.sensor = sensor;
        return voltage;
    }
    case ZUnit::VoltPerMetre:
        return fieldFrom(dbm + probeFactor, ZUnit::DbVoltPerMetre);
    case ZUnit::Tesla:
        return fieldFrom(dbm - probeFactor, ZUnit::DbTesla);
    default:
        return *this;
    }
}

ZScaledValue ZMeasurementValue::scaledLevel() const
{
    return emsi_auto_scale(value, emu_find(unit), ReachedPrefixThreshold);
}

QString ZMeasurementValue::formatValueString(bool localized) const
{
    const QLocale locale = localized ? QLocale() : QLocale::c();
    const emu_entry *entry = emu_find(unit);
    // An unknown unit has to leave here, as the entry is read below.
    if (!entry)
        return locale.toString(value);

    const ZScaledValue scaled = scaledLevel();
    const int decimals = entry->isLinear() ? LinearDecimals : DecibelDecimals;
    return locale.toString(scaled.value, 'f', decimals) + QLatin1Char(' ') + scaled.unitText;
}
