#pragma once

#include "core/types/zsweep.h"
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/views/zlevelsnapshot_p.h"

#include <QImage>
#include <QList>
#include <QVector>

#include <optional>

class ZGraphicsWaterfallWidget;

/// Turns sweeps into the lines of a waterfall. It holds copies of all that it needs, so it can work on any thread.
class ZSweepLineBuilder
{
public:
    using Points = ZSweep::Points;

    /// The colours of a waterfall's table, from that of the highest levels to that of the lowest.
    static constexpr int ColorCount = 200;
    /// Fewer points share up to this many pixels, so that the blur softens their edges without merging them.
    static constexpr int StretchedWidth = 500;

    ZSweepLineBuilder(const ZGraphicsWaterfallWidget &graph, const ZGaussBlur &blur);

    QRgb colorOf(const ZMeasurementValue &point) const;
    /// One row that reaches from the frequency of the first of \a points to that of the last; null for none.
    QImage imageOf(const Points &points) const;
    /// The same with at most one point, the strongest, for each column of the graph, and ready for painting.
    QImage reducedImageOf(const Points &points) const;

private:
    /// How many columns of the graph a line from \a first to \a last covers at its present range, in view or not.
    int columnsOf(const ZFrequency &first, const ZFrequency &last) const;
    int colorIndexOf(const ZMeasurementValue &point) const;
    QRgb colorAt(int index) const;
    /// A row of \a columns pixels, or of so many for each point that fewer of them share StretchedWidth.
    QImage render(const Points &points, const ZFrequency &first, const ZFrequency &last,
                  std::optional<int> columns = std::nullopt) const;

    ZLevelSnapshot m_levels;
    QVector<QRgb> m_colors;
    ZGaussBlur m_blur;
    int m_columnCount;
    bool m_logarithmic;
    ZFrequency m_rangeStart; ///< The graph's range, over m_columnCount.
    ZFrequency m_rangeStop;
};
