#include "graphics/views/histogram/zhitprojection_p.h"

#include "graphics/scene/zgraphicswidget.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// Rows are held to this distance: far outside any grid, and well inside an int.
constexpr double FarthestRow = 1e8;

} // namespace

ZHitProjection::ZHitProjection(const ZGraphicsWidget &graph, const QSize &size)
    : m_levels(graph)
    , m_mapping(graph.frequencyMapping(size.width()))
    , m_size(size)
{
}

int ZHitProjection::columnOf(const Points &points, int index) const
{
    if (m_mapping.isTimeDomain())
        return int(qint64(index) * m_size.width() / points.size());
    return int(m_mapping.position(points.at(index).frequency));
}

double ZHitProjection::rowOf(double level) const
{
    return qBound(-FarthestRow, m_size.height() - m_levels.heightOf(level, m_size.height()), FarthestRow);
}

std::vector<QRect> ZHitProjection::pointRuns(const Points &points) const
{
    std::vector<QRect> runs;
    int from = 0;
    for (int i = 0; i < points.size(); ++i) {
        const double level = m_levels.levelOf(points.at(i));
        const int to = columnOf(points, i);
        if (to > from && std::isfinite(level) && !(m_levels.isDecibel() && m_levels.isBelowNoise(level)))
            runs.emplace_back(from, int(rowOf(level)), to - from, 1);
        // Also for a point without a run, or a carrier would reach back over all the noise before it.
        from = to;
    }
    return runs;
}

/// Calls \a visit with each column, the row at which the line enters it, and how far the line falls within it.
template <typename Visit>
void ZHitProjection::walkLine(const Points &points, Visit visit) const
{
    int fromColumn = 0;
    std::optional<double> fromRow;
    for (int i = 0; i < points.size(); ++i) {
        const double level = m_levels.levelOf(points.at(i));
        const int column = columnOf(points, i);
        if (!std::isfinite(level) || (fromRow && (column == fromColumn || m_levels.isBelowNoise(level))))
            continue;

        const double row = rowOf(level);
        if (fromRow) {
            const double slope = (row - *fromRow) / std::max(column - fromColumn, 1);
            for (int x = fromColumn; x < column; ++x)
                visit(x, (x - fromColumn) * slope + *fromRow, slope);
        }
        fromColumn = column;
        fromRow = row;
    }
}

std::vector<QRect> ZHitProjection::lineRuns(const Points &points) const
{
    // A line has a run in about every column it crosses.
    std::vector<QRect> runs;
    runs.reserve(size_t(std::max(m_size.width(), 0)) + 1);
    walkLine(points, [&runs](int column, double row, double slope) {
        const bool steep = std::abs(slope) >= 1.0;
        const int top = int(steep ? std::min(row, row + slope) : row);
        const int end = steep ? int(std::max(row, row + slope) + 1.0) : top + 1;
        runs.emplace_back(column, top, 1, end - top);
    });
    return runs;
}

std::vector<QPoint> ZHitProjection::outline(const Points &points) const
{
    std::vector<QPoint> tops;
    tops.reserve(size_t(std::max(m_size.width(), 0)) + 1);
    walkLine(points, [&tops](int column, double row, double /*slope*/) { tops.emplace_back(column, int(row)); });
    return tops;
}
