/*
 * Turns a setting into an undoable command by choosing the variable to write, its old value and
 * whether the sweep starts anew, and hands these to SetDeviceVariable. The constructors do no more
 * than that and set a text; redo, undo and the writing itself are inherited. Whole numbers and
 * switches travel as float, the one type that the base stores. The text is fixed at construction,
 * in the language of that moment, and describes the new value even when the command is about to be
 * undone.
 */
#include "graphics/scene/undo/zdevicecommands.h"

#include "core/types/zmeasurementvalue.h"

namespace ZMarviloxCommand {

namespace {

// Named values for the restartSweep argument, which would be a bare bool at the call. With
// RestartSweep the sweep is reset after the write, on undo as well as on redo.
constexpr bool KeepSweep = false;
constexpr bool RestartSweep = true;

// A code without a case gives a null string, so its command still runs but has no name in the
// history.
QString sensorText(int sensor)
{
    switch (sensor) {
    case ZSensor::MagneticX:
        return ZUndoCommand::tr("Magnetic Field X");
    case ZSensor::MagneticY:
        return ZUndoCommand::tr("Magnetic Field Y");
    case ZSensor::MagneticZ:
        return ZUndoCommand::tr("Magnetic Field Z");
    case ZSensor::StaticX:
        return ZUndoCommand::tr("Static Magnetic Field X");
    case ZSensor::StaticY:
        return ZUndoCommand::tr("Static Magnetic Field Y");
    case ZSensor::StaticZ:
        return ZUndoCommand::tr("Static Magnetic Field Z");
    case ZSensor::ElectricField:
        return ZUndoCommand::tr("Electrical Field");
    case ZSensor::Analog:
        return ZUndoCommand::tr("Analog Input");
    default:
        return {};
    }
}

QString dimensionText(int dimension)
{
    // value() answers an empty string for a position outside the list, negative ones included,
    // where at() would assert. So 0 gives the 1D text, 2 the 3D one, and 3 none.
    const QStringList texts = {ZUndoCommand::tr("Activate 1D Sensor"), ZUndoCommand::tr("Activate 2D Sensor"),
                               ZUndoCommand::tr("Activate 3D Sensor")};
    return texts.value(dimension);
}

QString detectorText(int mode)
{
    // Any number but 0 reads as peak here, though the commands write the number itself: 2 would be
    // announced as peak and written as 2.
    return mode != 0 ? ZUndoCommand::tr("Switch Detector Mode to Peak")
                     : ZUndoCommand::tr("Switch Detector Mode to RMS");
}

} // namespace

SetStartFrequency::SetStartFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::StartFrequency, newValue, oldValue, KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Adjust Start Frequency"));
}

SetStopFrequency::SetStopFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::StopFrequency, newValue, oldValue, KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Adjust Stop Frequency"));
}

SetCenterFrequency::SetCenterFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::CenterFrequency, newValue, oldValue, KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Adjust Center Frequency"));
}

SetSpanFrequency::SetSpanFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::SpanFrequency, newValue, oldValue, KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Adjust Span"));
}

// The conversion keeps the special meaning of a negative old value: CachedValue, -1, arrives as
// -1.0F and still selects the cached position.
SetResolutionBandwidth::SetResolutionBandwidth(ZMarviloxDevice *device, int newValue, int oldValue,
                                               QUndoCommand *parent)
    : SetDeviceVariable(device, SV::ResolutionBandwidth, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Switch Resolution Bandwidth"));
}

SetVideoBandwidth::SetVideoBandwidth(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::VideoBandwidth, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Switch Video Bandwidth"));
}

SetSweepTime::SetSweepTime(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::SweepTime, newValue, oldValue, RestartSweep, parent)
{
    setText(ZUndoCommand::tr("Adjust Sweeptime"));
}

// A float holds whole numbers exactly up to 16777216, so a count below that is passed on
// unchanged.
SetSweepFrequencyPoints::SetSweepFrequencyPoints(ZMarviloxDevice *device, int newValue, int oldValue,
                                                 QUndoCommand *parent)
    : SetDeviceVariable(device, SV::SweepFrequencyPoints, float(newValue), float(oldValue), RestartSweep, parent)
{
    setText(ZUndoCommand::tr("Adjust Sample Points"));
}

SetAttenuationFactor::SetAttenuationFactor(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::AttenuationFactor, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(ZUndoCommand::tr("Set Attenuation Factor"));
}

SetSensor::SetSensor(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::Sensor, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(sensorText(newValue));
}

SetSensorDimension::SetSensorDimension(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::Dimension, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(dimensionText(newValue));
}

SetSampleProcessing::SetSampleProcessing(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::SampleProcessing, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(detectorText(newValue));
}

// Shares its texts with SetSampleProcessing but writes another variable, so the two cannot stand
// in for each other.
SetDetectorMode::SetDetectorMode(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::DetectorMode, float(newValue), float(oldValue), KeepSweep, parent)
{
    setText(detectorText(newValue));
}

// The old value is derived, not read: enabling writes 1 and undo writes 0, disabling the reverse.
// Neither is negative, so the cache is not asked, and undo restores the former state only if the
// command really changed it.
SetPulseMode::SetPulseMode(ZMarviloxDevice *device, bool enable, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::PulseMode, float(enable), float(!enable), KeepSweep, parent)
{
    setText(enable ? ZUndoCommand::tr("Enable Pulse Mode") : ZUndoCommand::tr("Disable Pulse Mode"));
}

SetPreampEnabled::SetPreampEnabled(ZMarviloxDevice *device, bool enable, QUndoCommand *parent)
    : SetDeviceVariable(device, SV::Preamplifier, float(enable), float(!enable), KeepSweep, parent)
{
    setText(enable ? ZUndoCommand::tr("Enable Preamplifier") : ZUndoCommand::tr("Disable Preamplifier"));
}

} // namespace ZMarviloxCommand
