#include "graphics/views/waterfall/zsweeplinebuilder_p.h"

#include "data/zcolorlookuptable.h"
#include "data/zdisplayvaluecache.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int LowestColor = ZSweepLineBuilder::ColorCount - 1;

} // namespace

ZSweepLineBuilder::ZSweepLineBuilder(const ZGraphicsWaterfallWidget &graph, const ZGaussBlur &blur)
    : m_levels(graph)
    , m_colors(graph.colorLookupTable()->rgbTable())
    , m_blur(blur)
    , m_columnCount(int(graph.graphRect().width()))
    , m_logarithmic(graph.isFrequencyScalingLogarithmic())
{
    const ZFrequencyMapping range = graph.frequencyMapping(graph.graphRect().width());
    m_rangeStart = range.start();
    m_rangeStop = range.stop();
}

int ZSweepLineBuilder::columnsOf(const ZFrequency &first, const ZFrequency &last) const
{
    if (!(m_rangeStart < m_rangeStop) || !(first < last))
        return m_columnCount;
    double share = (last - first) / (m_rangeStop - m_rangeStart);
    if (m_logarithmic) {
        const auto scaled = [](const ZFrequency &frequency) {
            return std::log10(std::max(frequency.floatValue(), ZFrequencyMapping::LogarithmicFloorHz));
        };
        // A range wholly below the scale's floor has no width on it.
        const double span = scaled(m_rangeStop) - scaled(m_rangeStart);
        if (!(span > 0.0))
            return m_columnCount;
        share = (scaled(last) - scaled(first)) / span;
    }
    constexpr double MostColumns = 1 << 20;
    return std::max(int(std::ceil(std::min(share * m_columnCount, MostColumns))), 1);
}

int ZSweepLineBuilder::colorIndexOf(const ZMeasurementValue &point) const
{
    const double level = m_levels.levelOf(point);
    const double steps = m_levels.heightOf(level, ColorCount);
    if (!std::isfinite(level) || std::isnan(steps) || (m_levels.isDecibel() && m_levels.isBelowNoise(level)))
        return LowestColor;
    return ColorCount - int(std::clamp<double>(steps, 1, ColorCount));
}

QRgb ZSweepLineBuilder::colorAt(int index) const
{
    return m_colors.at(std::min(index, m_colors.size() - 1));
}

QRgb ZSweepLineBuilder::colorOf(const ZMeasurementValue &point) const
{
    return colorAt(colorIndexOf(point));
}

QImage ZSweepLineBuilder::imageOf(const Points &points) const
{
    return points.isEmpty() ? QImage() : render(points, points.first().frequency, points.last().frequency);
}

QImage ZSweepLineBuilder::reducedImageOf(const Points &points) const
{
    if (m_columnCount < 1)
        return {};

    // QPainter stretches this format several times as fast.
    constexpr QImage::Format Painted = QImage::Format_ARGB32_Premultiplied;
    const ZFrequency &first = points.first().frequency;
    const ZFrequency &last = points.last().frequency;
    // A line of a narrower range than the graph's is squeezed into fewer columns, where the painter would drop some of
    // the strongest points kept for the graph's width.
    const int columns = columnsOf(first, last);
    if (points.size() <= columns)
        return render(points, first, last).convertToFormat(Painted);
    // On a logarithmic scale a column at the low end holds a point or none, and one at the high end many: the columns
    // are those of the points' frequencies, not of their places in the sweep, whose strongest in a share of the places
    // would be drawn across the low end.
    if ((m_logarithmic && first < last) || !ZDisplayValueCache::isStepEven(points))
        return render(points, first, last, columns).convertToFormat(Painted);

    ZDisplayValueCache strongest(columns);
    strongest.update(points, 0, points.size() - 1);
    return render(strongest.data(), first, last).convertToFormat(Painted);
}

QImage ZSweepLineBuilder::render(const Points &points, const ZFrequency &first, const ZFrequency &last,
                                 std::optional<int> columns) const
{
    const int pixelsPerPoint = std::max(StretchedWidth / points.size(), 1);
    const int width = columns.value_or(points.size() * pixelsPerPoint);
    const bool logarithmic = m_logarithmic && first < last;
    const ZFrequencyMapping mapping(first, last, width, logarithmic);
    // The place of a point stands for its frequency where the sweep rises in one step, as analysers sweep it.
    const bool byFrequency = logarithmic || (first < last && !ZDisplayValueCache::isStepEven(points));
    const auto leftEdge = [&](int i) {
        if (i >= points.size())
            return width;
        return byFrequency ? int(mapping.position(points.at(i).frequency)) : i * pixelsPerPoint;
    };

    // A logarithmic scale, or a sweep of other steps, crowds several points into a pixel, and the strongest must not
    // be lost there.
    std::vector<int> colors(width, LowestColor);
    for (int i = 0; i < points.size(); ++i) {
        const int color = colorIndexOf(points.at(i));
        const int from = std::min(leftEdge(i), width - 1);
        const int to = std::max(leftEdge(i + 1), from + 1);
        for (int x = from; x < to; ++x)
            colors[x] = std::min(colors[x], color);
    }

    QImage image(width, 1, QImage::Format_ARGB32);
    std::transform(colors.begin(), colors.end(), reinterpret_cast<QRgb *>(image.bits()),
                   [this](int index) { return colorAt(index); });
    m_blur.apply(&image);
    return image;
}
