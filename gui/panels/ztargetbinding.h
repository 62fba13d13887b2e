#pragma once

#include "core/util/zconnectiongroup.h"
#include "gui/panels/zpanelcommands.h"
#include "gui/panels/zpanelcontrols.h"

#include <QPointer>

#include <functional>

/// All that ties a panel to the object it controls: a weak pointer, and the connections that end when the panel is
/// bound to another object, or when either of the two dies. A panel has one as a member:
///
///     ZTargetBinding<ZGraphicsLimitScene> m_scene{this, [this] { setTarget(nullptr); }};
///
/// and says in its setTarget() what belongs together:
///
///     m_scene.reset(scene);
///     if (scene)
///         m_scene.linkUndoably<SetScale>(scene, &Scene::scale, &Scene::scaleChanged, spinBox, slider);
///     setEnabled(scene);
///
/// Controls that are wired this way need no test for a target, and binding never changes the target. The objects that
/// they are wired to need not be the target itself: its graph widget will do, for instance.
template <typename Target>
class ZTargetBinding
{
public:
    /// \a onTargetDestroyed is the panel's chance to show itself unbound. By then the connections have ended and get()
    /// is null, and the old target must not be touched.
    explicit ZTargetBinding(QObject *panel, std::function<void()> onTargetDestroyed = {})
        : m_panel(panel)
        , m_onTargetDestroyed(std::move(onTargetDestroyed))
    {
    }

    /// Ends all connections and takes \a target, which may be null or the same again.
    void reset(Target *target = nullptr)
    {
        m_connections.clear();
        m_target = target;
        m_bound = target;
        if (target)
            *this << QObject::connect(target, &QObject::destroyed, m_panel, [this] { forgetTarget(); });
    }

    Target *get() const { return m_target; }
    Target *operator->() const { return m_target; }
    explicit operator bool() const { return !m_target.isNull(); }

    /// Whether the last reset() was given \a target. Use it to skip a needless rebinding: unlike a comparison with
    /// get(), it lets the unbinding from a destroyed target through.
    bool holds(const Target *target) const { return target ? target == m_target : !m_bound; }

    /// For use across a modal dialog: a function that tells whether the panel still exists and is still bound to the
    /// present target. Without a target it gives false.
    auto guard() const
    {
        return [this, panel = QPointer(m_panel), target = m_target] { return panel && target && target == m_target; };
    }

    /// Keeps any other connection until the next reset().
    ZTargetBinding &operator<<(QMetaObject::Connection connection)
    {
        m_connections << std::move(connection);
        return *this;
    }

    /// Shows what \a getter returns for \a source in the \a controls, silently: now, and after each \a changed.
    template <typename Source, typename Getter, typename Signal, typename... Controls>
    void mirror(Source *source, Getter getter, Signal changed, Controls *...controls)
    {
        track(source, changed, [=] { (ZPanel::follow(controls, std::invoke(getter, source)), ...); });
    }

    /// Calls \a show now, and after each \a changed of \a source.
    template <typename Source, typename Signal, typename Show>
    void track(Source *source, Signal changed, Show show)
    {
        show();
        *this << QObject::connect(source, changed, m_panel, show);
    }

    /// Calls \a handler with each new value of one of the \a controls.
    template <typename Handler, typename... Controls>
    void onEdit(Handler handler, Controls *...controls)
    {
        (*this << ... << QObject::connect(controls, ZPanel::editSignal<Controls>(), m_panel, handler));
    }

    /// Hands each new value of one of the \a controls to the \a setter of \a object.
    template <typename Object, typename Setter, typename... Controls>
    void applyOnEdit(Object *object, Setter setter, Controls *...controls)
    {
        (*this << ... << QObject::connect(controls, ZPanel::editSignal<Controls>(), object, setter));
    }

    /// Pushes `Command(object, value)` for each new value of one of the \a controls.
    template <typename Command, typename Object, typename... Controls>
    void pushOnEdit(Object *object, Controls *...controls)
    {
        applyOnEdit(
            object, [object](auto value) -> void { ZPanel::push<Command>(object, value); }, controls...);
    }

    /// Ties the \a controls to a property of \a object, both ways and without undo.
    template <typename Object, typename Getter, typename Signal, typename Setter, typename... Controls>
    void link(Object *object, Getter getter, Signal changed, Setter setter, Controls *...controls)
    {
        mirror(object, getter, changed, controls...);
        applyOnEdit(object, setter, controls...);
    }

    /// The same, with each edit pushed as a \a Command.
    template <typename Command, typename Object, typename Getter, typename Signal, typename... Controls>
    void linkUndoably(Object *object, Getter getter, Signal changed, Controls *...controls)
    {
        mirror(object, getter, changed, controls...);
        pushOnEdit<Command>(object, controls...);
    }

private:
    Q_DISABLE_COPY_MOVE(ZTargetBinding)

    void forgetTarget()
    {
        m_connections.clear();
        m_target.clear();
        if (m_onTargetDestroyed)
            m_onTargetDestroyed();
        m_bound = m_target;
    }

    QObject *const m_panel;
    const std::function<void()> m_onTargetDestroyed;
    QPointer<Target> m_target;
    bool m_bound = false;
    ZConnectionGroup m_connections;
};
