#pragma once

#include "graphics/scene/undo/zmarviloxcommands.h"
#include "graphics/zgraphicsglobal.h"

/// One command for each setting that has a control of its own. As in SetDeviceVariable, a negative old value stands for
/// the one in the device's cache.
namespace ZMarviloxCommand {

/// The old value that stands for the cached one.
constexpr int CachedValue = -1;

/// The four frequencies are in the device's unit; see ZMarviloxDevice::hzToDevice().
class ZGRAPHICS_EXPORT SetStartFrequency : public SetDeviceVariable
{
public:
    SetStartFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetStopFrequency : public SetDeviceVariable
{
public:
    SetStopFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetCenterFrequency : public SetDeviceVariable
{
public:
    SetCenterFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetSpanFrequency : public SetDeviceVariable
{
public:
    SetSpanFrequency(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent = nullptr);
};

/// A position in ZMarviloxDevice::resolutionBandwidths().
class ZGRAPHICS_EXPORT SetResolutionBandwidth : public SetDeviceVariable
{
public:
    SetResolutionBandwidth(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// A position in ZMarviloxDevice::videoBandwidths().
class ZGRAPHICS_EXPORT SetVideoBandwidth : public SetDeviceVariable
{
public:
    SetVideoBandwidth(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// In milliseconds. Restarts the sweep.
class ZGRAPHICS_EXPORT SetSweepTime : public SetDeviceVariable
{
public:
    SetSweepTime(ZMarviloxDevice *device, float newValue, float oldValue, QUndoCommand *parent = nullptr);
};

/// From HF V4 on. Restarts the sweep.
class ZGRAPHICS_EXPORT SetSweepFrequencyPoints : public SetDeviceVariable
{
public:
    SetSweepFrequencyPoints(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// In decibels, as in ZMarviloxDevice::attenuators().
class ZGRAPHICS_EXPORT SetAttenuationFactor : public SetDeviceVariable
{
public:
    SetAttenuationFactor(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// NF only: a ZSensor::Code. Another value is written too, without a text.
class ZGRAPHICS_EXPORT SetSensor : public SetDeviceVariable
{
public:
    SetSensor(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// NF only: the number of axes less one.
class ZGRAPHICS_EXPORT SetSensorDimension : public SetDeviceVariable
{
public:
    SetSensorDimension(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// NF only: 0 for RMS, 1 for peak.
class ZGRAPHICS_EXPORT SetSampleProcessing : public SetDeviceVariable
{
public:
    SetSampleProcessing(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// From HF V4 on: 0 for RMS, 1 for peak.
class ZGRAPHICS_EXPORT SetDetectorMode : public SetDeviceVariable
{
public:
    SetDetectorMode(ZMarviloxDevice *device, int newValue, int oldValue, QUndoCommand *parent = nullptr);
};

/// HF before V4. Undo writes the opposite of \a enable.
class ZGRAPHICS_EXPORT SetPulseMode : public SetDeviceVariable
{
public:
    SetPulseMode(ZMarviloxDevice *device, bool enable, QUndoCommand *parent = nullptr);
};

/// From HF V4 on. Undo writes the opposite of \a enable.
class ZGRAPHICS_EXPORT SetPreampEnabled : public SetDeviceVariable
{
public:
    SetPreampEnabled(ZMarviloxDevice *device, bool enable, QUndoCommand *parent = nullptr);
};

} // namespace ZMarviloxCommand
