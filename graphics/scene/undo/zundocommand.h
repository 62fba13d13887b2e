#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUndoCommand>

class QUndoStack;

/// The base of every undoable change of a view or a device, and the owner of their one history. GUI thread only.
///
/// Commands stay in the history after their targets have gone, so they hold them with ZCommandTarget. Their texts are
/// all translated with `ZUndoCommand::tr()`.
class ZGRAPHICS_EXPORT ZUndoCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(ZUndoCommand)

public:
    explicit ZUndoCommand(QUndoCommand *parent = nullptr);
    ~ZUndoCommand() override;

    /// Gives the command the id() of the kind \a name. The stack offers only neighbours of one kind for merging.
    void registerCommand(const QString &name);
    /// -1 without a kind. The ids depend on the order of first use, so they must not be stored.
    int id() const override;

    /// The names of the kinds, in the order of their ids.
    static QStringList registeredCommands();
    /// Lives until the process ends. Pushing a command runs it.
    static QUndoStack *undoStack();

protected:
    /// The translated word "Enable" or "Disable", for the text of a switch.
    static QString enableText(bool enable);

private:
    int m_commandIndex = -1;
};
