#pragma once

namespace ZTrace {

/// The traces of a ZSweepProcessor. The ids are stored in sessions, so they never change.
enum Id : int {
    Current = 0, ///< The sweep being measured; each point keeps its last value until it is measured again.
    Maximum = 1,
    Average = 2,
    Minimum = 3,
    LastSweep = 4, ///< The newest finished sweep.
    Companion = 5, ///< The minima that fourth-generation devices deliver beside the measured values.
    AxisX = 6,     ///< The axes of a three-axis sensor, corrected as the magnitude is.
    AxisY = 7,
    AxisZ = 8,
    DynamicMaximum = 9, ///< The maximum over as many sweeps as the average covers.
};

constexpr int Count = 10;

constexpr bool isValid(int id)
{
    return id >= 0 && id < Count;
}

} // namespace ZTrace
