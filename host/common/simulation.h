#pragma once

#include "core/device/virtual/zpreviewmarviloxdevice.h"

#include <memory>

/// The simulated analyser that the programs offer in place of a real one, so that they show the same signal.
namespace Simulation {

/// A fourth-generation analyser that sees a WLAN access point on channel 6: a peak of -35 dBm at 2437 MHz, 20 MHz wide
/// at its base, over noise of -85 ± 3 dBm, swept from 2400 to 2500 MHz with a resolution bandwidth of 100 kHz.
std::unique_ptr<ZPreviewMarviloxDevice> makeAnalyser();

} // namespace Simulation
