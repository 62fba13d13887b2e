#pragma once

#include "graphics/scene/undo/zsetvaluecommand.h"
#include "graphics/views/limits/zgraphicslimitscene.h"

/// Undoable changes of the exposure-limit view. A run of changes of one number on one scene is one step of the history;
/// the switches never merge. Undo restores the setting, not the evaluation that the change has cleared.
namespace ZLimitCommands {

class ZGRAPHICS_EXPORT SetTimeFrame : public ZSetValueCommand<ZGraphicsLimitScene, int>
{
public:
    SetTimeFrame(ZGraphicsLimitScene *target, int seconds, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetPeakCount : public ZSetValueCommand<ZGraphicsLimitScene, int>
{
public:
    SetPeakCount(ZGraphicsLimitScene *target, int count, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetScale : public ZSetValueCommand<ZGraphicsLimitScene, double>
{
public:
    SetScale(ZGraphicsLimitScene *target, double percent, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableLogarithmicScaling : public ZSetValueCommand<ZGraphicsLimitScene, bool>
{
public:
    SetEnableLogarithmicScaling(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableCurrent : public ZSetValueCommand<ZGraphicsLimitScene, bool>
{
public:
    SetEnableCurrent(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableAverage : public ZSetValueCommand<ZGraphicsLimitScene, bool>
{
public:
    SetEnableAverage(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableMaximumAverage : public ZSetValueCommand<ZGraphicsLimitScene, bool>
{
public:
    SetEnableMaximumAverage(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableMaximum : public ZSetValueCommand<ZGraphicsLimitScene, bool>
{
public:
    SetEnableMaximum(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableMaximumAbsolute : public ZSetValueCommand<ZGraphicsLimitScene, bool>
{
public:
    SetEnableMaximumAbsolute(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent = nullptr);
};

} // namespace ZLimitCommands
