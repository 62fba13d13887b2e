/*
 * Builds the undo commands for the settings of a limit scene. Each constructor hands
 * ZSetValueCommand the scene, a getter and setter pair for one property and the new value, then
 * sets the text of the command and registers it under a string. The numeric settings register as
 * merging commands, the on/off switches as plain ones.
 */
#include "graphics/views/limits/zlimitcommands.h"

namespace ZLimitCommands {

namespace {

using Scene = ZGraphicsLimitScene;

// Translated in the context of ZUndoCommand, like the command texts that it is inserted into.
QString stateText(bool enabled)
{
    return enabled ? ZUndoCommand::tr("Enabled") : ZUndoCommand::tr("Disabled");
}

} // namespace

// The seconds go to the base as given, with no range check here.
SetTimeFrame::SetTimeFrame(ZGraphicsLimitScene *target, int seconds, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::timeFrame, &Scene::setTimeFrame, seconds, parent)
{
    setText(ZUndoCommand::tr("Changed Timeframe"));
    registerMergingCommand(QStringLiteral("ZLimitCommands::SetTimeFrame"));
}

SetPeakCount::SetPeakCount(ZGraphicsLimitScene *target, int count, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::peakCount, &Scene::setPeakCount, count, parent)
{
    setText(ZUndoCommand::tr("Changed Peak Count"));
    registerMergingCommand(QStringLiteral("ZLimitCommands::SetPeakCount"));
}

// The only command here whose value is a double, a percentage.
SetScale::SetScale(ZGraphicsLimitScene *target, double percent, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::scale, &Scene::setScale, percent, parent)
{
    setText(ZUndoCommand::tr("Scaling"));
    registerMergingCommand(QStringLiteral("ZLimitCommands::SetScale"));
}

SetEnableLogarithmicScaling::SetEnableLogarithmicScaling(ZGraphicsLimitScene *target, bool enabled,
                                                         QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::isLogarithmicScalingEnabled, &Scene::setEnableLogarithmicScaling, enabled,
                       parent)
{
    // The text is composed once, from the new value: enabling gives "Logarithmic Scaling Enabled",
    // and undoing the command does not reword it.
    setText(ZUndoCommand::tr("Logarithmic Scaling %1").arg(stateText(enabled)));
    registerCommand(QStringLiteral("ZLimitCommands::SetEnableLogarithmicScale"));
}

SetEnableCurrent::SetEnableCurrent(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::isEnabledCurrent, &Scene::setEnableCurrent, enabled, parent)
{
    // The state comes first here, as in "Disabled Current"; the placeholder lets a translation
    // order the words differently.
    setText(ZUndoCommand::tr("%1 Current").arg(stateText(enabled)));
    registerCommand(QStringLiteral("ZLimitCommands::SetEnableCurrent"));
}

SetEnableAverage::SetEnableAverage(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::isEnabledAverage, &Scene::setEnableAverage, enabled, parent)
{
    setText(ZUndoCommand::tr("%1 Average").arg(stateText(enabled)));
    registerCommand(QStringLiteral("ZLimitCommands::SetEnableAverage"));
}

SetEnableMaximumAverage::SetEnableMaximumAverage(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::isEnabledMaximumAverage, &Scene::setEnableMaximumAverage, enabled, parent)
{
    setText(ZUndoCommand::tr("%1 Maximum Average").arg(stateText(enabled)));
    registerCommand(QStringLiteral("ZLimitCommands::SetEnableMaximumAverage"));
}

// Getter and setter must belong to the same bar. Maximum, Maximum Average and Absolute Maximum are
// separate switches, all of them bool, so a mixed-up pair could go unnoticed by the compiler.
SetEnableMaximum::SetEnableMaximum(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::isEnabledMaximum, &Scene::setEnableMaximum, enabled, parent)
{
    setText(ZUndoCommand::tr("%1 Maximum").arg(stateText(enabled)));
    registerCommand(QStringLiteral("ZLimitCommands::SetEnableMaximum"));
}

SetEnableMaximumAbsolute::SetEnableMaximumAbsolute(ZGraphicsLimitScene *target, bool enabled, QUndoCommand *parent)
    : ZSetValueCommand(target, &Scene::isEnabledMaximumAbsolute, &Scene::setEnableMaximumAbsolute, enabled, parent)
{
    // The text says "Absolute Maximum" where the accessors say MaximumAbsolute; both mean the same
    // bar.
    setText(ZUndoCommand::tr("%1 Absolute Maximum").arg(stateText(enabled)));
    registerCommand(QStringLiteral("ZLimitCommands::SetEnableMaximum Absolute"));
}

} // namespace ZLimitCommands
