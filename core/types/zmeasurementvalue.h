#pragma once

#include "core/types/zfrequency.h"
#include "core/types/zunits.h"

namespace ZSensor {

/// The sensors of the low-frequency analysers, as their Sensor variable and their measured values name them.
enum Code : int {
    MagneticX = 0, ///< Also the code of a value that names no sensor.
    MagneticY = 1,
    MagneticZ = 2,
    StaticX = 3,
    StaticY = 4,
    StaticZ = 5,
    ElectricField = 6,
    Analog = 7,
};

/// Whether \a code is an axis of the static-field sensor, the only one that measures at 0 Hz.
constexpr bool isStatic(int code)
{
    return code >= StaticX && code <= StaticZ;
}

} // namespace ZSensor

/// One measured point: a level in a unit at a frequency, with what is needed to convert it into other units.
class ZMARVILOX_EXPORT ZMeasurementValue
{
public:
    /// An antennaGain above this marks a value measured through a probe; the excess is the probe factor in dB.
    static constexpr double ProbeGainOffset = 10000.0;

    constexpr ZMeasurementValue() = default;
    constexpr ZMeasurementValue(double value, quint8 unit, const ZFrequency &frequency, quint32 timestamp = 0,
                                double antennaGain = 0.0)
        : timestamp(timestamp)
        , unit(unit)
        , frequency(frequency)
        , value(value)
        , antennaGain(antennaGain)
    {
    }

    /// Whether this stands for "nothing measured", as a default-constructed point does.
    constexpr bool isUnset() const { return timestamp == 0 && frequency.isNull() && value == 0.0; }
    constexpr bool isProbeValue() const { return antennaGain > ProbeGainOffset; }

    /// This point in the unit with the id \a target, converted over 50 ohm with its own frequency and gain. The level
    /// is NaN when the units do not convert. The point's own unit and an unknown id give an exact copy; other results
    /// lose the sensor code.
    ZMeasurementValue convertTo(int target) const;
    /// A null \a target logs a warning and gives an exact copy.
    ZMeasurementValue convertTo(const emu_entry *target) const;
    /// Applies the probe factor to a level in dBm or V. Any \a target but V, V/m and T gives an exact copy.
    ZMeasurementValue convertProbeValue(int target) const;

    /// The level in its unit as every text shows it: a linear unit takes the largest prefix that leaves at least 5 of
    /// the level's magnitude (3 V/m as 3000 mV/m, -0.2 mV/m as -200 µV/m), a decibel unit none.
    ZScaledValue scaledLevel() const;
    /// The level with its unit, by scaledLevel(): "-45.30 dBm" with two decimals, "12.346 mV/m" with three; an unknown
    /// unit gives the bare number. With \a localized the number follows the user's locale.
    QString formatValueString(bool localized = true) const;

    /// Arithmetic changes only the level. Another point is converted into this point's unit first.
    ZMeasurementValue &operator+=(const ZMeasurementValue &other) { return *this += other.convertTo(unit).value; }
    ZMeasurementValue &operator-=(const ZMeasurementValue &other) { return *this -= other.convertTo(unit).value; }
    ZMeasurementValue &operator+=(double number) { return setLevel(value + number); }
    ZMeasurementValue &operator-=(double number) { return setLevel(value - number); }
    ZMeasurementValue &operator*=(double number) { return setLevel(value * number); }
    ZMeasurementValue &operator/=(double number) { return setLevel(value / number); }
    ZMeasurementValue operator+(const ZMeasurementValue &other) const { return ZMeasurementValue(*this) += other; }
    ZMeasurementValue operator-(const ZMeasurementValue &other) const { return ZMeasurementValue(*this) -= other; }
    ZMeasurementValue operator+(double number) const { return ZMeasurementValue(*this) += number; }
    ZMeasurementValue operator-(double number) const { return ZMeasurementValue(*this) -= number; }
    ZMeasurementValue operator*(double number) const { return ZMeasurementValue(*this) *= number; }
    ZMeasurementValue operator/(double number) const { return ZMeasurementValue(*this) /= number; }

    /// Sensor and antenna gain are not compared.
    bool operator==(const ZMeasurementValue &other) const
    {
        return value == other.value && frequency == other.frequency && timestamp == other.timestamp
            && unit == other.unit;
    }
    bool operator!=(const ZMeasurementValue &other) const { return !(*this == other); }

    quint32 timestamp = 0;    ///< As the device gives it.
    quint8 unit = ZUnit::Dbm; ///< A ZUnit::Id.
    quint8 sensor = 0;        ///< A ZSensor::Code.
    ZFrequency frequency;
    double value = 0.0;       ///< The level, in unit.
    double antennaGain = 0.0; ///< In dB, or ProbeGainOffset plus a probe factor.

private:
    ZMeasurementValue &setLevel(double level)
    {
        value = level;
        return *this;
    }
};

Q_DECLARE_TYPEINFO(ZMeasurementValue, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(ZMeasurementValue)

inline uint qHash(const ZMeasurementValue &point)
{
    return uint(point.frequency.wholeHertz()) + point.timestamp;
}

inline bool frequencyLessThan(const ZMeasurementValue &a, const ZMeasurementValue &b)
{
    return a.frequency < b.frequency;
}
