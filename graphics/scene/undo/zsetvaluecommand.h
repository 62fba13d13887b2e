#pragma once

#include "graphics/scene/undo/zcommandtarget.h"
#include "graphics/scene/undo/zundocommand.h"

/// A command that sets one value of type \a V on a \a T, and then runs its children. Without its target it only runs
/// the children.
///
///     SetNoise::SetNoise(ZSpectrogramInterface *target, double noise, QUndoCommand *parent)
///         : ZSetValueCommand(target, &ZSpectrogramInterface::noise, &ZSpectrogramInterface::setNoise, noise, parent)
///     {
///         setText(ZUndoCommand::tr("Adjust Noise Level"));
///         registerMergingCommand(QStringLiteral("ZSpectrumControlWidget::SetNoise"));
///     }
template <typename T, typename V>
class ZSetValueCommand : public ZUndoCommand
{
public:
    using Getter = V (T::*)() const;
    using Setter = void (T::*)(V);

    /// Undo restores what \a getter answers now.
    ZSetValueCommand(T *target, Getter getter, Setter setter, V newValue, QUndoCommand *parent = nullptr)
        : ZSetValueCommand(target, setter, target ? (target->*getter)() : V(), newValue, parent)
    {
    }

    ZSetValueCommand(T *target, Setter setter, V oldValue, V newValue, QUndoCommand *parent = nullptr)
        : ZUndoCommand(parent)
        , m_target(target)
        , m_setter(setter)
        , m_oldValue(oldValue)
        , m_newValue(newValue)
    {
    }

    void redo() override
    {
        apply(m_newValue);
        ZUndoCommand::redo();
    }

    void undo() override
    {
        apply(m_oldValue);
        ZUndoCommand::undo();
    }

    bool mergeWith(const QUndoCommand *other) override
    {
        if (!m_merging || other->id() != id())
            return false;
        const auto *next = static_cast<const ZSetValueCommand *>(other);
        if (!m_target.isSameAs(next->m_target))
            return false;
        m_newValue = next->m_newValue;
        return true;
    }

protected:
    /// Like registerCommand(), and makes a run of such commands on one target a single step of the history. The kind
    /// \a name must belong to one class.
    void registerMergingCommand(const QString &name)
    {
        registerCommand(name);
        m_merging = true;
    }

    /// Null once it is gone.
    T *target() const { return m_target.get(); }
    const V &oldValue() const { return m_oldValue; }
    const V &newValue() const { return m_newValue; }

private:
    void apply(const V &value)
    {
        if (T *object = target(); object && m_setter)
            (object->*m_setter)(value);
    }

    ZCommandTarget<T> m_target;
    Setter m_setter;
    V m_oldValue;
    V m_newValue;
    bool m_merging = false;
};
