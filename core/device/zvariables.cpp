/*
 * Holds the constant table that describes the device variables, the lookups into it, and the
 * conversion of a variable's value to an integer. A row ties an id to the families that have the
 * variable, its two names, its flags and, for enumerated ones, the permitted values. Several
 * families reuse the same id, so a lookup by id may give another family's row, while a lookup by
 * name tells them apart. The lookups return pointers into the table, which last as long as the
 * program and are not to be freed, or null when nothing matches.
 */
#include "core/device/zvariables.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using Desc = device_variable_desc;

// The rows name their families with these masks, and existsOn() tests them. A mask must hold every
// bit of the type asked for.
constexpr MarviloxDeviceTypes NFOnly = MarviloxDeviceType::NF;
constexpr MarviloxDeviceTypes HFOnly = MarviloxDeviceType::HF;
constexpr MarviloxDeviceTypes V4Only = MarviloxDeviceType::HFV4;
constexpr MarviloxDeviceTypes HFAndV4 = HFOnly | V4Only;
constexpr MarviloxDeviceTypes V4AndV5 = V4Only | MarviloxDeviceType::V5;
// A row with this mask is absent on V5: VideoBandwidth has it, whereas ResolutionBandwidth is
// there for all.
constexpr MarviloxDeviceTypes BeforeV5 = NFOnly | HFAndV4;
constexpr MarviloxDeviceTypes All = BeforeV5 | MarviloxDeviceType::V5;

// Together with the absence of DeviceLocal this makes a row a setting for isSetting().
// StartFrequency qualifies; DisplayRange has both flags but is device-local, so it does not.
constexpr quint32 ReadWrite = Desc::Readable | Desc::Writable;

// The order matters: a lookup by id finds the first of the rows that share it.
constexpr Desc VariablesDescriptionTable[] = {
    {SV::StartFrequency, All, "STARTFREQ", "StartFrequency", ReadWrite | Desc::Frequency},
    {SV::StopFrequency, All, "STOPFREQ", "StopFrequency", ReadWrite | Desc::Frequency},
    {SV::CenterFrequency, All, "CENTFREQ", "CenterFrequency", ReadWrite | Desc::Frequency},
    {SV::ResolutionBandwidth, All, "RESBANDW", "ResolutionBandwidth", ReadWrite | Desc::Bandwidth},
    {SV::VideoBandwidth, BeforeV5, "VIDBANDW", "VideoBandwidth", ReadWrite | Desc::Bandwidth},
    {SV::SweepTime, All, "SWEEPTIME", "SweepTime", ReadWrite | Desc::Milliseconds},
    {SV::AttenuationFactor, All, "ATTENFAC", "AttenuationFactor", ReadWrite},
    {SV::ReferenceLevel, All, "REFLEVEL", "ReferenceLevel", ReadWrite},
    {SV::DisplayRange, All, "DISPRANGE", "DisplayRange", ReadWrite | Desc::DeviceLocal},
    {SV::DisplayUnit, BeforeV5, "DISPUNIT", "DisplayUnit", ReadWrite | Desc::DeviceLocal},
    {SV::DemodulatorMode, BeforeV5, "DEMODMODE", "DemodulatorMode", ReadWrite | Desc::Enumerated,
     "0:Off;1:AM;2:FM;3:PM"},
    {SV::SpectrumProgram, BeforeV5, "SPECPROC", "SpectrumProgram", ReadWrite | Desc::FileId},
    {SV::SpanFrequency, All, "SPANFREQ", "SpanFrequency", ReadWrite | Desc::Frequency},
    {SV::UsbMeasurementData, All, "USBMEAS", "UsbMeasurementData", ReadWrite},
    {SV::UsbResetSweep, BeforeV5, "USBSWPRST", "UsbResetSweep", Desc::Writable | Desc::Switch},
    {SV::UsbSweepIdentification, BeforeV5, "USBSWPID", "UsbSweepIdentification", 0},
    {SV::LogFileID, BeforeV5, "LOGFILEID", "LogFileID", Desc::FileId | Desc::DeviceLocal},
    {SV::LogFileMaxSamples, BeforeV5, "LOGSAMPCNT", "LogFileMaxSamples", Desc::DeviceLocal},
    {SV::LogFileTimeInterval, BeforeV5, "LOGTIMEIVL", "LogFileTimeInterval", Desc::Seconds | Desc::DeviceLocal},
    {SV::PeakDisplayMode, BeforeV5, "PEAKDISP", "PeakDisplayMode", Desc::Enumerated | Desc::DeviceLocal,
     "0:Frequency First;1:Values First"},
    {SV::MinPowerMarker, BeforeV5, "MARKMINPK", "MinPowerMarker", Desc::DeviceLocal},
    {SV::ReportValueAtPixel, BeforeV5, "RDOUTIDX", "ReportValueAtPixel", Desc::DeviceLocal},
    {SV::MarkerCount, BeforeV5, "MARKCOUNT", "MarkerCount", Desc::DeviceLocal},
    {SV::RBWFrequencySteps, All, "RBWFSTEP", "RBWFrequencySteps", Desc::Readable | Desc::Frequency},
    {SV::AntennaGain, BeforeV5, "ANTGAIN", "AntennaGain", ReadWrite | Desc::DeviceLocal},
    {SV::Peak1Pow, BeforeV5, "PEAK1POW", "Peak1Pow", Desc::Readable | Desc::DeviceLocal},
    {SV::Peak2Pow, BeforeV5, "PEAK2POW", "Peak2Pow", Desc::Readable | Desc::DeviceLocal},
    {SV::Peak3Pow, BeforeV5, "PEAK3POW", "Peak3Pow", Desc::Readable | Desc::DeviceLocal},
    {SV::Peak1Frequency, BeforeV5, "PEAK1FREQ", "Peak1Frequency", Desc::Readable | Desc::Frequency | Desc::DeviceLocal},
    {SV::Peak2Frequency, BeforeV5, "PEAK2FREQ", "Peak2Frequency", Desc::Readable | Desc::Frequency | Desc::DeviceLocal},
    {SV::Peak3Frequency, BeforeV5, "PEAK3FREQ", "Peak3Frequency", Desc::Readable | Desc::Frequency | Desc::DeviceLocal},
    {SV::MaxPeakPow, BeforeV5, "MAXPEAKPOW", "MaxPeakPow", Desc::Readable | Desc::DeviceLocal},
    {SV::Beep, BeforeV5, "STDTONE", "Beep", Desc::Writable | Desc::Milliseconds},
    {SV::SpectrumDisplayMode, BeforeV5, "SPECDISP", "SpectrumDisplayMode", Desc::Enumerated | Desc::DeviceLocal,
     "0:Limits;1:Spectrum"},
    {SV::AntennaType, HFAndV4, "ANTTYPE", "AntennaType", ReadWrite | Desc::Enumerated,
     "-1:None;0:ANT-A;1:ANT-B;2:ANT-C;3:ANT-D;4:ANT-E;5:ANT-F"},
    {SV::CableType, HFAndV4, "CABLETYPE", "CableType", ReadWrite | Desc::Enumerated, "-1:None;0:1m Standard Cable"},
    {SV::ReceiverConfiguration, HFAndV4, "RECVCONF", "ReceiverConfiguration", ReadWrite | Desc::Enumerated,
     "0:Spectrum;1:Broadband"},
    {SV::PulseMode, HFOnly, "PULSEMODE", "PulseMode", ReadWrite | Desc::Switch},
    {SV::Sensor, NFOnly, "SENSMODE", "Sensor", ReadWrite | Desc::Enumerated,
     "0:Magnetic XY;1:Magnetic YZ;2:Magnetic ZX;3:Static XY;4:Static YZ;5:Static ZX;6:Electric;7:Analog"},
    {SV::Dimension, NFOnly, "DIMMODE", "Dimension", ReadWrite | Desc::Enumerated, "0:1D;1:2D;2:3D"},
    {SV::SampleProcessing, NFOnly, "SAMPPROC", "SampleProcessing", ReadWrite | Desc::Enumerated, "0:Peak;1:Min/Max"},
    {SV::UnitScale, NFOnly, "UNITSCALE", "UnitScale", Desc::DeviceLocal},
    {SV::MenuSelection, NFOnly, "MENUSEL", "MenuSelection", Desc::DeviceLocal},
    {SV::Preamplifier, V4AndV5, "PREAMPEN", "Preamplifier", ReadWrite | Desc::Switch},
    {SV::SweepFrequencyPoints, V4AndV5, "SWPFRQPTS", "SweepFrequencyPoints", ReadWrite},
    {SV::ReferenceOffset, V4Only, "REFOFFS", "ReferenceOffset", ReadWrite},
    {SV::DetectorMode, V4Only, "DETMODE", "DetectorMode", ReadWrite | Desc::Enumerated, "0:RMS;1:Min/Max"},
    {SV::LevelTone, V4Only, "LEVELTONE", "LevelTone", ReadWrite},
    {SV::SpeakerVolume, V4Only, "SPKVOLUME", "SpeakerVolume", ReadWrite},
    {SV::BackgroundBBDetector, V4Only, "BACKBBEN", "BackgroundBBDetector", ReadWrite | Desc::Switch},
    {SV::EnableCache, V4Only, "SWPDLYACC", "EnableCache", ReadWrite | Desc::Switch},
    {SV::DisableDisplay, V4Only, "DISPDIS", "DisableDisplay", ReadWrite | Desc::Switch},
    {SV::RunProgram, V4Only, "USBRUNPROG", "RunProgram", Desc::Writable | Desc::FileId},
};

} // namespace

// Cuts off the fraction towards zero, so 2.9 gives 2 and -2.7 gives -2.
int variableToInt(float value)
{
    // Well inside the range of int, so that callers can add to the result.
    constexpr float Limit = 1e9F;
    // NaN has to be caught first, because clamp() would pass it through, and converting NaN or a
    // float beyond the range of int is undefined. NaN gives -1, while 4e9 and infinity both give
    // 1,000,000,000, which leaves room for more than another thousand million before an int
    // overflows.
    return int(std::isnan(value) ? UnknownVariableValue : std::clamp(value, -Limit, Limit));
}

// For the ids that families share, the row that stands first decides: 10 gives PulseMode, 13
// AntennaType, 14 CableType and 15 ReceiverConfiguration. Moving a row above another with the same
// id therefore changes what callers get.
const device_variable_desc *find_vardesc(vid_t id)
{
    for (const Desc &row : VariablesDescriptionTable) {
        if (row.id == id)
            return &row;
    }
    // Reached for id 0 as well, since no row has it.
    return nullptr;
}

// This is the way to the row of one family where an id is shared: "DetectorMode" and "Sensor" both
// have id 10 but are separate rows.
const device_variable_desc *find_vardesc(const char *name)
{
    for (const Desc &row : VariablesDescriptionTable) {
        // Either name will do, in any case: "detmode" and "DETECTORMODE" find the same row. A null
        // name matches nothing, as qstricmp() takes null and no row has a null name.
        if (qstricmp(row.name, name) == 0 || qstricmp(row.shortName, name) == 0)
            return &row;
    }
    return nullptr;
}

// Lets a caller walk the table without knowing its size, counting up from 0 until the result is
// null. Rows that share an id all turn up this way, unlike in a lookup by id.
const device_variable_desc *get_vardesc(int index)
{
    // The size is cast to int so that the comparison stays signed; the last valid index is one
    // less than the number of rows.
    if (index < 0 || index >= int(std::size(VariablesDescriptionTable)))
        return nullptr;
    return &VariablesDescriptionTable[index];
}
