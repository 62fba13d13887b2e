/*
 * Carries out changes of the analyser for the undo history: one command writes a device variable,
 * the other exchanges the processor's profile. Both act on their target first and then call the
 * base class, which runs the child commands even when the target is gone.
 */
#include "graphics/scene/undo/zmarviloxcommands.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "core/processing/zsweepprocessor.h"

namespace ZMarviloxCommand {

// A negative old value is resolved here, once, so undo returns to what the cache held when the
// command was made: with -1 given and 3 cached, it writes 3.
SetDeviceVariable::SetDeviceVariable(ZMarviloxDevice *device, vid_t vid, float newValue, float oldValue,
                                     bool restartSweep, QUndoCommand *parent)
    : ZUndoCommand(parent)
    , m_device(device)
    , m_vid(vid)
    , m_newValue(newValue)
    , m_oldValue(device && oldValue < 0.0F ? device->cache()->value(vid) : oldValue)
    , m_restartSweep(restartSweep)
{
}

void SetDeviceVariable::redo()
{
    write(m_newValue);
    ZUndoCommand::redo();
}

void SetDeviceVariable::undo()
{
    if (m_oldValue != UnknownVariableValue)
        write(m_oldValue);
    ZUndoCommand::undo();
}

void SetDeviceVariable::write(float value)
{
    if (m_device)
        m_device->setVariable(m_vid, value);
    if (m_device && m_restartSweep)
        m_device->resetSweep();
}

SetSweepProfile::SetSweepProfile(ZSweepProcessor *processor, ZProfile *profile, QUndoCommand *parent)
    : ZUndoCommand(parent)
    , m_processor(processor)
    , m_newProfile(profile)
{
}

void SetSweepProfile::redo()
{
    // A null profile is a valid choice that clears the present one, so only a destroyed profile
    // stops the command.
    if (m_processor && !m_newProfile.isGone()) {
        setText(ZUndoCommand::tr("Set Profile %1").arg(m_newProfile ? m_newProfile->id() : ZUndoCommand::tr("(none)")));
        // Must be read before setProfile() replaces it; each redo records it afresh.
        m_oldProfile = m_processor->profile();
        m_processor->setProfile(m_newProfile.get(), true, ZProfile::Bounds::Kept);
    }
    ZUndoCommand::redo();
}

void SetSweepProfile::undo()
{
    if (m_processor && !m_oldProfile.isGone() && !m_newProfile.isGone())
        m_processor->setProfile(m_oldProfile.get(), true, ZProfile::Bounds::Kept);
    ZUndoCommand::undo();
}

} // namespace ZMarviloxCommand
