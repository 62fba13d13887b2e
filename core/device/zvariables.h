#pragma once

#include "core/device/zmarviloxtypes.h"

/// The id of a device variable. No variable has the id 0.
using vid_t = quint16;

/// The variable ids under their long names. 10, 13, 14 and 15 differ in meaning by family.
namespace SV {
constexpr vid_t StartFrequency = 1;
constexpr vid_t StopFrequency = 2;
constexpr vid_t ResolutionBandwidth = 3; ///< A position in resolutionBandwidths().
constexpr vid_t VideoBandwidth = 4;      ///< A position in videoBandwidths().
constexpr vid_t SweepTime = 5;           ///< Milliseconds.
constexpr vid_t AttenuationFactor = 6;   ///< Decibels, or AutomaticAttenuation.
constexpr vid_t ReferenceLevel = 7;
constexpr vid_t DisplayRange = 8;
constexpr vid_t DisplayUnit = 9;
constexpr vid_t PulseMode = 10;    ///< HF
constexpr vid_t Sensor = 10;       ///< NF; a ZSensor::Code.
constexpr vid_t DetectorMode = 10; ///< HF V4
constexpr vid_t DemodulatorMode = 11;
constexpr vid_t SpectrumProgram = 12;
constexpr vid_t AntennaType = 13;           ///< HF and HF V4
constexpr vid_t Dimension = 13;             ///< NF
constexpr vid_t CableType = 14;             ///< HF and HF V4
constexpr vid_t SampleProcessing = 14;      ///< NF
constexpr vid_t ReceiverConfiguration = 15; ///< HF and HF V4
constexpr vid_t UnitScale = 15;             ///< NF
constexpr vid_t Preamplifier = 16;
constexpr vid_t EnableCache = 17;
constexpr vid_t SweepFrequencyPoints = 18;
constexpr vid_t ReferenceOffset = 19;
constexpr vid_t CenterFrequency = 30;
constexpr vid_t SpanFrequency = 31;
constexpr vid_t UsbMeasurementData = 32; ///< Above 0 while the device sweeps.
constexpr vid_t UsbResetSweep = 33;
constexpr vid_t UsbSweepIdentification = 34;
constexpr vid_t RunProgram = 35;
constexpr vid_t LogFileID = 48;
constexpr vid_t LogFileMaxSamples = 49;
constexpr vid_t LogFileTimeInterval = 50;
constexpr vid_t SpectrumDisplayMode = 65;
constexpr vid_t PeakDisplayMode = 66;
constexpr vid_t MinPowerMarker = 67;
constexpr vid_t ReportValueAtPixel = 68;
constexpr vid_t MarkerCount = 69;
constexpr vid_t LevelTone = 70;
constexpr vid_t BackgroundBBDetector = 71;
constexpr vid_t DisableDisplay = 72;
constexpr vid_t SpeakerVolume = 73;
constexpr vid_t RBWFrequencySteps = 96;
constexpr vid_t AntennaGain = 97;
constexpr vid_t Peak1Pow = 128;
constexpr vid_t Peak2Pow = 129;
constexpr vid_t Peak3Pow = 130;
constexpr vid_t Peak1Frequency = 132;
constexpr vid_t Peak2Frequency = 133;
constexpr vid_t Peak3Frequency = 134;
constexpr vid_t MaxPeakPow = 144;
constexpr vid_t Beep = 192;
constexpr vid_t MenuSelection = 193;
} // namespace SV

/// The values of SV::DemodulatorMode.
enum Demodulator : int { DemodulatorOff = 0, AmDemodulator = 1, FmDemodulator = 2, PmDemodulator = 3 };

/// The values of SV::LevelTone.
enum SignalDetector : int { DetectorOff = 0, DetectorOn = 1 };

/// The value of SV::Dimension that selects all three axes.
constexpr float ThreeDimensions = 2.0F;

/// What stands for the value of a variable that is not known yet, or whose read or write failed.
constexpr float UnknownVariableValue = -1.0F;

/// The integer part of a variable's value, for any value that a device may send: it saturates, and
/// NaN gives that of UnknownVariableValue.
ZMARVILOX_EXPORT int variableToInt(float value);

/// One row of the constant variable descriptor table.
struct device_variable_desc
{
    enum Flag : quint32 {
        Readable = 0x1,
        Writable = 0x2,
        Frequency = 0x4, ///< In the device's frequency unit; see ZMarviloxDevice::deviceToHz().
        Bandwidth = 0x8, ///< A position in one of the device's bandwidth lists.
        Switch = 0x10,   ///< On or off.
        FileId = 0x20,
        Milliseconds = 0x40,
        Seconds = 0x80,
        Enumerated = 0x100,   ///< enumValues lists the allowed values.
        DeviceLocal = 0x1000, ///< Concerns only the analyser's own display, logger or menus.
    };

    vid_t id;
    MarviloxDeviceTypes typeMask; ///< The families that have the variable.
    const char *shortName;        ///< "STARTFREQ"
    const char *name;             ///< "StartFrequency", the key in ZMarviloxDevice::variables()
    quint32 flags;
    const char *enumValues = nullptr; ///< "0:Off;1:AM"; null unless Enumerated.

    constexpr bool hasFlag(Flag flag) const { return (flags & flag) != 0; }

    /// Readable, writable and not device-local: a setting that can be saved and restored.
    constexpr bool isSetting() const { return (flags & (Readable | Writable | DeviceLocal)) == (Readable | Writable); }

    /// Whether typeMask holds every bit of \a type.
    constexpr bool existsOn(MarviloxDeviceType type) const { return (typeMask & type) == MarviloxDeviceTypes(type); }
};

/// The first row with this id, whatever its family; null when there is none. For the row of one
/// family, look up the name that ZMarviloxDevice::variableName() gives.
ZMARVILOX_EXPORT const device_variable_desc *find_vardesc(vid_t id);

/// The row with this long or short name, ignoring case; null when there is none.
ZMARVILOX_EXPORT const device_variable_desc *find_vardesc(const char *name);

/// The row at \a index, counted from 0; null outside the table.
ZMARVILOX_EXPORT const device_variable_desc *get_vardesc(int index);
