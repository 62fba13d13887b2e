/*
 * Gives commands their ids and owns the history that they share. A kind is its position in a list
 * that only grows, so an id stays valid while the process runs.
 */
#include "graphics/scene/undo/zundocommand.h"

#include <QUndoStack>

namespace {

constexpr int FirstCommandId = 2000;

QStringList &commandKinds()
{
    static QStringList kinds;
    return kinds;
}

} // namespace

ZUndoCommand::ZUndoCommand(QUndoCommand *parent)
    : QUndoCommand(parent)
{
}

ZUndoCommand::~ZUndoCommand() = default;

void ZUndoCommand::registerCommand(const QString &name)
{
    QStringList &kinds = commandKinds();
    if (!kinds.contains(name))
        kinds.append(name);
    // The first kind registered gets index 0 and id 2000, the next 2001; a known name gets its
    // former index again.
    m_commandIndex = kinds.indexOf(name);
}

int ZUndoCommand::id() const
{
    return m_commandIndex < 0 ? -1 : FirstCommandId + m_commandIndex;
}

QStringList ZUndoCommand::registeredCommands()
{
    return commandKinds();
}

QUndoStack *ZUndoCommand::undoStack()
{
    // Never deleted: at exit the libraries that its commands come from may be gone.
    static auto *const stack = new QUndoStack;
    return stack;
}

QString ZUndoCommand::enableText(bool enable)
{
    return enable ? tr("Enable") : tr("Disable");
}
