#pragma once

#include "core/device/zvariables.h"
#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QString>

#include <optional>

class ZMarviloxDevice;

/// What a setting of an analyser can be, as the desktop's panels bound it and the server refuses what lies beyond: a
/// slip of a digit must not make an analyser sweep 25 GHz, or wait for ever for a sweep of 4 billion points.
namespace ZSettingBounds {

/// The highest frequency that the range of a family takes.
constexpr ZFrequency HighFrequencyMaximum(10, ZFrequency::GHz);
constexpr ZFrequency LowFrequencyMaximum(30, ZFrequency::MHz);
/// The longest sample time, in milliseconds.
constexpr double MaximumSweepTimeMs = 65535;
/// The most points that a sweep may have.
constexpr double MaximumSweepPoints = 100'000;
/// The largest manual level offset either way, in dB, as the Calibration panel takes it: no correction of a
/// measurement is larger, so one beyond it is a slip.
constexpr double MaximumManualOffset = 150;

/// The values that a setting takes, both included, in the device's own units; the lowest may be excluded.
struct Range
{
    double lowest = 0;
    double highest = 0;
    bool lowestExcluded = false;
    QString unit; ///< As the range is to be named, with a leading blank: " MHz".

    bool contains(double value) const
    {
        return (lowestExcluded ? value > lowest : value >= lowest) && value <= highest;
    }
    /// "0 to 10000 MHz", or "above 0 to 65535 ms".
    QString text() const;
};

/// The range of \a vid on \a device; nothing for a setting that has none to keep to here. An enumerated setting has
/// the lowest and highest of its choices, and allowed() tells its values apart.
ZMARVILOX_EXPORT std::optional<Range> rangeOf(const ZMarviloxDevice &device, vid_t vid);

/// Whether \a value is one that \a device takes for \a vid. With a reason where it is not: the range, or the choices.
ZMARVILOX_EXPORT bool allowed(const ZMarviloxDevice &device, vid_t vid, double value, QString *reason = nullptr);

} // namespace ZSettingBounds
