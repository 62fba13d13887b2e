#pragma once

#include "graphics/scene/zgraphicsscene.h"
#include "gui/panels/ztargetbinding.h"

#include <functional>
#include <initializer_list>
#include <utility>

class ZGenericRasterAxis;
class ZGraphicsRasterWidget;

/// The controls that the panels of several views have in common.
namespace ZPanel {

using AxisFilter = std::function<bool(const ZGenericRasterAxis *)>;

/// Shows or hides the axes of \a graph that \a filter accepts. Does nothing without a graph.
ZGUI_EXPORT void setAxesVisible(ZGraphicsRasterWidget *graph, bool visible, const AxisFilter &filter);

/// Accepts the axes of one class.
template <typename Axis>
AxisFilter axesOf()
{
    return [](const ZGenericRasterAxis *axis) { return dynamic_cast<const Axis *>(axis) != nullptr; };
}

/// The same for the axes of one class.
template <typename Axis>
void setAxesVisible(ZGraphicsRasterWidget *graph, bool visible)
{
    setAxesVisible(graph, visible, axesOf<Axis>());
}

/// Whether none of the axes of \a graph that \a filter accepts is hidden.
ZGUI_EXPORT bool areAxesVisible(const ZGraphicsRasterWidget *graph, const AxisFilter &filter);

/// Checks \a box while areAxesVisible() for \a graph, an item of the bound scene, silently: now, and after each
/// session that the scene restores, which sets the axes without a signal.
template <typename Scene>
void mirrorAxesVisible(ZTargetBinding<Scene> &binding, const ZGraphicsRasterWidget *graph, QAbstractButton *box,
                       const AxisFilter &filter)
{
    binding.track(binding.get(), &ZGraphicsScene::sessionRestored,
                  [=] { setSilently(box, areAxesVisible(graph, filter)); });
}

/// The same for the axes of one class.
template <typename Axis, typename Scene>
void mirrorAxesVisible(ZTargetBinding<Scene> &binding, const ZGraphicsRasterWidget *graph, QAbstractButton *box)
{
    mirrorAxesVisible(binding, graph, box, axesOf<Axis>());
}

/// Ties exclusive buttons, each of which stands for a value, to a property of \a object, both ways and without undo. A
/// value without a button leaves them as they are.
template <typename Value, typename Scene, typename Object, typename Getter, typename Signal, typename Setter>
void linkChoice(ZTargetBinding<Scene> &binding, Object *object, Getter getter, Signal changed, Setter setter,
                std::initializer_list<std::pair<QAbstractButton *, Value>> choices)
{
    for (const auto &choice : choices) {
        binding.track(object, changed, [=] {
            if (std::invoke(getter, object) == choice.second)
                setSilently(choice.first, true);
        });
        binding.onEdit(
            [=](bool checked) {
                if (checked)
                    std::invoke(setter, object, choice.second);
            },
            choice.first);
    }
}

/// Ties an exclusive pair of buttons to the frequency scaling of the bound scene, both ways and without undo.
template <typename Scene>
void bindFrequencyScaling(ZTargetBinding<Scene> &binding, QAbstractButton *linear, QAbstractButton *logarithmic)
{
    linkChoice<bool>(binding, binding.get(), &Scene::isFrequencyScalingLogarithmic, &Scene::freqLogScalingChanged,
                     &Scene::setFrequencyScalingLogarithmic, {{linear, false}, {logarithmic, true}});
}

} // namespace ZPanel
