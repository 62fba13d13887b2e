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

    Points shown = points;
    if (points.size() > m_columnCount) {
        ZDisplayValueCache columns(m_columnCount);
        columns.update(points, 0, points.size() - 1);
        shown = columns.data();
    }
    // QPainter stretches this format several times as fast.
    return render(shown, points.first().frequency, points.last().frequency)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ZSweepLineBuilder::render(const Points &points, const ZFrequency &first, const ZFrequency &last) const
{
    const int pixelsPerPoint = std::max(StretchedWidth / points.size(), 1);
    const int width = points.size() * pixelsPerPoint;
    const bool logarithmic = m_logarithmic && first < last;
    const ZFrequencyMapping mapping(first, last, width, logarithmic);
    const auto leftEdge = [&](int i) {
        return logarithmic && i < points.size() ? int(mapping.position(points.at(i).frequency)) : i * pixelsPerPoint;
    };

    // A logarithmic scale crowds several points into a pixel, and the strongest must not be lost there.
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
