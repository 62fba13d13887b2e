#pragma once

#include "gui/panels/ztargetbinding.h"

#include <functional>

class ZGenericRasterAxis;
class ZGraphicsRasterWidget;

/// The controls that the panels of several views have in common.
namespace ZPanel {

using AxisFilter = std::function<bool(const ZGenericRasterAxis *)>;

/// Shows or hides the axes of \a graph that \a filter accepts. Does nothing without a graph.
ZGUI_EXPORT void setAxesVisible(ZGraphicsRasterWidget *graph, bool visible, const AxisFilter &filter);

/// The same for the axes of one class.
template <typename Axis>
void setAxesVisible(ZGraphicsRasterWidget *graph, bool visible)
{
    setAxesVisible(graph, visible, [](const ZGenericRasterAxis *axis) { return dynamic_cast<const Axis *>(axis); });
}

/// Ties an exclusive pair of buttons to the frequency scaling of the bound scene, both ways and without undo.
template <typename Scene>
void bindFrequencyScaling(ZTargetBinding<Scene> &binding, QAbstractButton *linear, QAbstractButton *logarithmic)
{
    Scene *scene = binding.get();
    const auto show = [=](bool isLogarithmic) { setSilently(isLogarithmic ? logarithmic : linear, true); };
    show(scene->isFrequencyScalingLogarithmic());
    binding << QObject::connect(scene, &Scene::freqLogScalingChanged, logarithmic, show);
    binding.applyOnEdit(scene, &Scene::setFrequencyScalingLogarithmic, logarithmic);
}

} // namespace ZPanel
