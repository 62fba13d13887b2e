#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"

#include <QSignalBlocker>

/// For an axis that fits the decimals of its labels to the ticks it has laid out. Runs \a change, which lays the
/// ticks out or sets the decimals and then fits the labels, with the signals of \a axis blocked, and then emits
/// rasterChanged() once: a graph never sees the labels before they are fitted.
template <typename Change>
void relabelQuietly(ZGenericRasterAxis *axis, Change change)
{
    {
        const QSignalBlocker blocker(axis);
        change();
    }
    emit axis->rasterChanged();
}
