#pragma once

#include "gui/panels/ztargetbinding.h"
#include "gui/widgets/zcontrollerwidget.h"

/// The base of a panel that controls one kind of scene. It can control a \a Scene, its target() is the scene that it
/// is bound to, and a bound scene that is destroyed unbinds it through setTarget(nullptr). The panel binds in its
/// setTarget(), through m_scene. The header of a panel includes that of its scene, as target() converts it.
template <typename Scene>
class ZScenePanel : public ZControllerWidget
{
public:
    using ZControllerWidget::ZControllerWidget;

    bool canControl(QObject *object) const override { return qobject_cast<Scene *>(object); }
    QObject *target() const override { return m_scene.get(); }

protected:
    ZTargetBinding<Scene> m_scene{this, [this] { setTarget(nullptr); }};
};
