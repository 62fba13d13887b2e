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
    // A sweep with more points than the grid has columns puts several into one, and a point whose run has no width
    // hits a cell of its own there, or a carrier of one point between those of the noise would vanish. A cell is hit
    // once for each sweep, whichever points share it.
    std::vector<int> sharedRows;
    const auto addShared = [&](int at, std::optional<int> runRow) {
        // A point at the edge of the range, alone there, lies in the last column.
        const int column = std::min(at, std::max(m_size.width() - 1, 0));
        std::sort(sharedRows.begin(), sharedRows.end());
        sharedRows.erase(std::unique(sharedRows.begin(), sharedRows.end()), sharedRows.end());
        for (const int row : sharedRows) {
            if (row != runRow)
                runs.emplace_back(column, row, 1, 1);
        }
        sharedRows.clear();
    };
    // The first point has none before it: its run is its own column, not the stretch from the edge of the range, as
    // a sweep that lacks its first points or holds one alone would have it.
    int from = points.isEmpty() ? 0 : columnOf(points, 0);
    for (int i = 0; i < points.size(); ++i) {
        const double level = m_levels.levelOf(points.at(i));
        const int to = columnOf(points, i);
        if (std::isfinite(level) && !(m_levels.isDecibel() && m_levels.isBelowNoise(level))) {
            const int row = int(rowOf(level));
            if (to > from) {
                runs.emplace_back(from, row, to - from, 1);
                addShared(from, row);
            } else {
                sharedRows.push_back(row);
            }
        } else if (to > from) {
            addShared(from, std::nullopt);
        }
        // Also for a point without a run, or a carrier would reach back over all the noise before it.
        from = to;
    }
    addShared(from, std::nullopt);
    return runs;
}

/// Calls \a visit with each column, the row at which the line enters it, how far the line falls within it, and the
/// rows that the other points of the column reach, where it has more than one. The column of the last point, which no
/// segment leaves, is returned instead.
template <typename Visit>
std::optional<ZHitProjection::LineEnd> ZHitProjection::walkLine(const Points &points, Visit visit) const
{
    int fromColumn = 0;
    std::optional<double> fromRow;
    // A sweep with more points than the grid has columns puts several into one: the line leaves it from the first, and
    // reaches the highest and the lowest of the others there, or a carrier of one point beside the noise would vanish.
    std::optional<Reach> shared;
    for (int i = 0; i < points.size(); ++i) {
        const double level = m_levels.levelOf(points.at(i));
        const int column = columnOf(points, i);
        if (!std::isfinite(level) || (fromRow && m_levels.isBelowNoise(level)))
            continue;

        const double row = rowOf(level);
        if (fromRow && column == fromColumn) {
            shared = shared ? Reach{std::min(shared->top, row), std::max(shared->bottom, row)} : Reach{row, row};
            continue;
        }
        if (fromRow) {
            const double slope = (row - *fromRow) / std::max(column - fromColumn, 1);
            for (int x = fromColumn; x < column; ++x)
                visit(x, (x - fromColumn) * slope + *fromRow, slope, x == fromColumn ? shared : std::nullopt);
        }
        fromColumn = column;
        fromRow = row;
        shared.reset();
    }
    if (!fromRow)
        return std::nullopt;
    const Reach reach =
        shared ? Reach{std::min(shared->top, *fromRow), std::max(shared->bottom, *fromRow)} : Reach{*fromRow, *fromRow};
    return LineEnd{fromColumn, *fromRow, reach, shared.has_value()};
}

int ZHitProjection::lastColumnOf(const LineEnd &end) const
{
    return std::clamp(end.column, 0, std::max(m_size.width() - 1, 0));
}

std::vector<QRect> ZHitProjection::lineRuns(const Points &points) const
{
    // A line has a run in about every column it crosses.
    std::vector<QRect> runs;
    runs.reserve(size_t(std::max(m_size.width(), 0)) + 1);
    const std::optional<LineEnd> line =
        walkLine(points, [&runs](int column, double row, double slope, const std::optional<Reach> &shared) {
            const bool steep = std::abs(slope) >= 1.0;
            int top = int(steep ? std::min(row, row + slope) : row);
            int end = steep ? int(std::max(row, row + slope) + 1.0) : top + 1;
            if (shared) {
                top = std::min(top, int(shared->top));
                end = std::max(end, int(shared->bottom) + 1);
            }
            runs.emplace_back(column, top, 1, end - top);
        });
    // The line reaches the last point through the column before it, but not the others that share its column.
    if (line && line->shared) {
        const int column = lastColumnOf(*line);
        const QRect reach(column, int(line->reach.top), 1, int(line->reach.bottom) + 1 - int(line->reach.top));
        if (!runs.empty() && runs.back().x() == column)
            runs.back() = runs.back().united(reach);
        else
            runs.push_back(reach);
    }
    return runs;
}

std::vector<QPoint> ZHitProjection::outline(const Points &points) const
{
    std::vector<QPoint> tops;
    tops.reserve(size_t(std::max(m_size.width(), 0)) + 1);
    const std::optional<LineEnd> line =
        walkLine(points, [&tops](int column, double row, double /*slope*/, const std::optional<Reach> &shared) {
            tops.emplace_back(column, shared ? std::min(int(row), int(shared->top)) : int(row));
        });
    // A column is filled from where the line enters it, and the line enters the last point's column at the end, or
    // not at all where that lies at the edge: a carrier at the end of the sweep would stand at the height of the flank
    // before it.
    if (line) {
        const int column = lastColumnOf(*line);
        const int top = int(line->reach.top);
        if (!tops.empty() && tops.back().x() == column)
            tops.back().setY(std::min(tops.back().y(), top));
        else
            tops.emplace_back(column, top);
    }
    return tops;
}
