#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/zfrequencymapping.h"
#include "graphics/views/zlevelsnapshot_p.h"

#include <QList>
#include <QRect>

#include <optional>
#include <vector>

class ZGraphicsWidget;

/// Finds the cells of a ZHitGrid that a sweep hits. They may lie outside the grid. Levels that are not finite hit none.
class ZHitProjection
{
public:
    using Points = ZSweep::Points;

    /// The grid of this \a size covers the frequency range and the level window of \a graph.
    ZHitProjection(const ZGraphicsWidget &graph, const QSize &size);

    /// For each point, the cells of its row between the point before it and itself.
    std::vector<QRect> pointRuns(const Points &points) const;
    /// For each column, the cells that the line through the points crosses.
    std::vector<QRect> lineRuns(const Points &points) const;
    /// For each column, the cell in which that line enters it.
    std::vector<QPoint> outline(const Points &points) const;

private:
    /// The rows between which points lie, the top one first.
    struct Reach
    {
        double top;
        double bottom;
    };

    /// Where a line ends: the last point's column and row, and the rows that it and the others of its column reach.
    struct LineEnd
    {
        int column;
        double row;
        Reach reach;
        bool shared; ///< Whether other points share its column.
    };

    template <typename Visit>
    std::optional<LineEnd> walkLine(const Points &points, Visit visit) const;
    /// The column of \a end within the grid.
    int lastColumnOf(const LineEnd &end) const;
    int columnOf(const Points &points, int index) const;
    double rowOf(double level) const;

    ZLevelSnapshot m_levels;
    ZFrequencyMapping m_mapping;
    QSize m_size;
};
