/*
 * Turns changes of a target's levels into undo steps. The commands for a single setting give a
 * getter and a setter to ZSetValueCommand and add only their texts and names, while the last two
 * keep the former state themselves. SetReferenceAndDynamic reads it when it is built, so it has to
 * be built before the levels change; AdjustLevel reads it at each redo, because its outcome
 * depends on the data at that time.
 */
#include "graphics/scene/zspectogramcommands.h"

namespace ZSpectogramCommand {

using Levels = ZSpectrogramInterface;

SetReference::SetReference(ZSpectrogramInterface *target, double reference, QUndoCommand *parent)
    : ZSetValueCommand(target, &Levels::reference, &Levels::setReference, reference, parent)
{
    setText(ZUndoCommand::tr("Adjust Reference Level"));
    registerMergingCommand(QStringLiteral("ZSpectrumControlWidget::SetReference"));
}

SetDynamic::SetDynamic(ZSpectrogramInterface *target, double dynamic, QUndoCommand *parent)
    : ZSetValueCommand(target, &Levels::dynamic, &Levels::setDynamic, dynamic, parent)
{
    setText(ZUndoCommand::tr("Adjust Dynamic"));
    registerMergingCommand(QStringLiteral("ZSpectrumControlWidget::SetDynamic"));
}

SetNoise::SetNoise(ZSpectrogramInterface *target, double noise, QUndoCommand *parent)
    : ZSetValueCommand(target, &Levels::noise, &Levels::setNoise, noise, parent)
{
    setText(ZUndoCommand::tr("Adjust Noise Level"));
    registerMergingCommand(QStringLiteral("ZSpectrumControlWidget::SetNoise"));
}

SetEnableAutoAdjustLevel::SetEnableAutoAdjustLevel(ZSpectrogramInterface *target, bool enable, QUndoCommand *parent)
    : ZSetValueCommand(target, &Levels::isAutoAdjustLevel, &Levels::setAutoAdjustLevel, enable, parent)
{
    setText(ZUndoCommand::tr("%1 Auto Level").arg(enableText(enable)));
}

SetReferenceAndDynamic::SetReferenceAndDynamic(ZSpectrogramInterface *target, double reference, double dynamic,
                                               QUndoCommand *parent)
    : ZUndoCommand(parent)
    , m_target(target)
    , m_new{reference, dynamic}
{
    // Without a target m_old keeps its zeros, which apply() then does not use.
    if (target)
        m_old = {target->reference(), target->dynamic()};
    setText(ZUndoCommand::tr("Adjust Reference and Dynamic"));
    registerCommand(QStringLiteral("ZSpectrumControlWidget::SetReferenceAndDynamic"));
}

void SetReferenceAndDynamic::redo()
{
    apply(m_new);
}

void SetReferenceAndDynamic::undo()
{
    apply(m_old);
}

void SetReferenceAndDynamic::apply(const Window &window)
{
    if (!m_target)
        return;
    m_target->setReference(window.reference);
    m_target->setDynamic(window.dynamic);
}

bool SetReferenceAndDynamic::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const SetReferenceAndDynamic *>(other);
    // Commands of another class, or for another target, remain steps of their own.
    if (!next || !m_target.isSameAs(next->m_target))
        return false;
    // m_old stays, so one undo goes back past the whole run: after -100 to -90 and -90 to -80, the
    // merged step sets -80 and its undo -100.
    m_new = next->m_new;
    return true;
}

AdjustLevel::AdjustLevel(ZSpectrogramInterface *target, QUndoCommand *parent)
    : ZUndoCommand(parent)
    , m_target(target)
{
    setText(ZUndoCommand::tr("Adjust Level"));
}

void AdjustLevel::redo()
{
    if (m_target) {
        // These have to be read before adjustLevel() changes them. A later redo overwrites them,
        // so undo returns to the levels just before the latest run.
        m_savedScaling = m_target->unitScaling();
        m_savedDynamic = m_target->dynamic();
        m_savedReference = m_target->reference();
        m_target->adjustLevel(true);
    }
    ZUndoCommand::redo();
}

void AdjustLevel::undo()
{
    if (m_target) {
        // The adjustment may have chosen another prefix, under which the saved numbers would be other levels.
        m_target->setUnitScaling(m_savedScaling);
        m_target->setDynamic(m_savedDynamic);
        m_target->setReference(m_savedReference);
    }
    ZUndoCommand::undo();
}

} // namespace ZSpectogramCommand
