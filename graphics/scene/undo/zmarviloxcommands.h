#pragma once

#include "core/device/zvariables.h"
#include "graphics/scene/undo/zcommandtarget.h"
#include "graphics/scene/undo/zundocommand.h"

class ZMarviloxDevice;
class ZProfile;
class ZSweepProcessor;

/// Undoable changes of the analyser itself. They never merge. Once the device, the processor or a profile that they
/// need is gone, they only run their children.
namespace ZMarviloxCommand {

/// Writes one variable, restarts the sweep if asked to, and then runs its children. It has no text of its own.
class ZGRAPHICS_EXPORT SetDeviceVariable : public ZUndoCommand
{
public:
    /// A negative \a oldValue stands for the value in the device's cache. When that is unknown, undo leaves the device
    /// alone.
    SetDeviceVariable(ZMarviloxDevice *device, vid_t vid, float newValue, float oldValue, bool restartSweep,
                      QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void write(float value);

    ZCommandTarget<ZMarviloxDevice> m_device;
    vid_t m_vid;
    float m_newValue;
    float m_oldValue;
    bool m_restartSweep;
};

/// Makes a profile, which may be null, that of the processor and applies its settings.
class ZGRAPHICS_EXPORT SetSweepProfile : public ZUndoCommand
{
public:
    SetSweepProfile(ZSweepProcessor *processor, ZProfile *profile, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    ZCommandTarget<ZSweepProcessor> m_processor;
    ZCommandTarget<ZProfile> m_oldProfile;
    ZCommandTarget<ZProfile> m_newProfile;
};

} // namespace ZMarviloxCommand
