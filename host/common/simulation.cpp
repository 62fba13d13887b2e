/*
 * Builds a virtual analyser and sets its sweep, noise and signal, ready for a program to show.
 */
#include "host/common/simulation.h"

#include "core/types/zfrequency.h"

namespace Simulation {

std::unique_ptr<ZPreviewMarviloxDevice> makeAnalyser()
{
    const auto megahertz = [](int value) { return ZFrequency(value, ZFrequency::MHz); };
    constexpr int Bandwidth100kHz = 4;
    constexpr int SweepTimeMs = 100;

    auto device = std::make_unique<ZPreviewMarviloxDevice>(MarviloxDeviceType::HFV4);
    // The device keeps frequencies in a unit of its own, so they pass through hzToDevice() first.
    device->setVariable(SV::StopFrequency, device->hzToDevice(megahertz(2500)));
    device->setVariable(SV::StartFrequency, device->hzToDevice(megahertz(2400)));
    device->setVariable(SV::ResolutionBandwidth, Bandwidth100kHz);
    device->setVariable(SV::SweepTime, SweepTimeMs);
    device->setVariable(SV::AttenuationFactor, 0);
    device->setNoiseLevel(-85, 3);
    // Centred on 2437 MHz, the signal spans 2427 to 2447 MHz, inside the sweep.
    device->setSignal(megahertz(2437), -35, megahertz(20));
    return device;
}

} // namespace Simulation
