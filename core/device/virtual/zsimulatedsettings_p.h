#pragma once

#include "core/device/zvariables.h"

#include <QMap>

/// The rules shared by the devices that keep variable values in place of an analyser.
namespace ZSimulatedSettings {

using Values = QMap<vid_t, float>;

constexpr int MaxSweepPoints = 100'000;

/// After @p changed was stored: derives centre and span from start and stop, or the other way round.
void linkRange(Values &values, vid_t changed);

/// The row that a list position or a wire value selects in a table of bandwidths; row 1 when it selects none.
int bandwidthRow(float index, int rowCount);

/// @p value truncated and held between the limits. NaN gives @p min.
int boundedInt(int min, double value, int max);

} // namespace ZSimulatedSettings
