#pragma once

#include "graphics/scene/undo/zundocommand.h"

#include <QUndoStack>

#include <utility>

namespace ZPanel {

/// Creates a command and pushes it on the one undo stack, which runs it.
template <typename Command, typename... Arguments>
void push(Arguments &&...arguments)
{
    ZUndoCommand::undoStack()->push(new Command(std::forward<Arguments>(arguments)...));
}

/// While it lives, the commands that are pushed make up one entry of the history. Macros can be nested.
class UndoMacro
{
public:
    explicit UndoMacro(const QString &text) { ZUndoCommand::undoStack()->beginMacro(text); }
    ~UndoMacro() { ZUndoCommand::undoStack()->endMacro(); }

private:
    Q_DISABLE_COPY_MOVE(UndoMacro)
};

} // namespace ZPanel
