#include "graphics/views/histogram/zhitgrid_p.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

constexpr int FilledGainDivisor = 5;
constexpr int FullChannel = 255;
constexpr QRgb Opaque = 0xff000000;
constexpr QRgb Transparent = 0;

/// The shown count of a cell that is empty but still visible. No count equals it.
constexpr int Fading = -1;

/// The gain falls to half as the \a count approaches the ceiling. Its part from the drain keeps a cell that is hit by
/// every sweep rising, however small the raise.
template <int Divisor>
int raised(int count, const ZHitGrid::Rates &rates)
{
    if (count >= rates.ceiling)
        return count;

    const int room = rates.ceiling - count / 2;
    const double share = double(room) / rates.ceiling;
    const auto raise = qint64(rates.raise * share);
    const auto refill = qint64(2 * share * rates.drain);
    const qint64 gain = raise > 0 ? raise / Divisor + refill / Divisor : refill;
    return int(std::min<qint64>(count + gain, std::numeric_limits<int>::max()));
}

QRgb faded(QRgb color, double step)
{
    const double blue = qBlue(color) - step * FullChannel;
    return blue < 0.0 ? Transparent : qRgb(qRed(color), qGreen(color), qRound(blue));
}

} // namespace

void ZHitGrid::reset(const QSize &size, const QBrush &background)
{
    m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_counts.assign(size_t(m_picture.width()) * size_t(m_picture.height()), 0);
    m_shownCounts = m_counts;
    if (m_picture.isNull())
        return;

    m_picture.fill(Transparent);
    QPainter(&m_picture).fillRect(m_picture.rect(), background);
}

void ZHitGrid::raise(const std::vector<QRect> &runs, const Rates &rates)
{
    const QRect grid = m_picture.rect();
    for (const QRect &run : runs) {
        const QRect cells = run & grid;
        for (int y = cells.top(); y <= cells.bottom(); ++y) {
            int *const row = m_counts.data() + qsizetype(y) * grid.width();
            for (int x = cells.left(); x <= cells.right(); ++x)
                row[x] = raised<1>(row[x], rates);
        }
    }
}

void ZHitGrid::raiseDownwards(const std::vector<QPoint> &tops, const Rates &rates)
{
    // Row by row, as the cells lie in memory.
    const int width = m_picture.width();
    for (int y = 0; y < m_picture.height(); ++y) {
        int *const row = m_counts.data() + qsizetype(y) * width;
        for (const QPoint &top : tops) {
            if (top.y() <= y) {
                int &count = row[std::clamp(top.x(), 0, width - 1)];
                count = raised<FilledGainDivisor>(count, rates);
            }
        }
    }
}

void ZHitGrid::drain(const Rates &rates)
{
    const int drain = rates.drain;
    for (int &count : m_counts)
        count = std::max(count - drain, 0);
}

QRect ZHitGrid::recolor(const QVector<QRgb> &colors, const Rates &rates, double fadeStep)
{
    const int ceiling = rates.ceiling;
    const int lastColor = colors.size() - 1;
    const double colorsPerCount = double(colors.size()) / ceiling;
    const auto colorOf = [&](int count) {
        return colors.at(std::min(int(colorsPerCount * (ceiling - std::min(count, ceiling - 1))), lastColor)) | Opaque;
    };

    QRect changes;
    const int width = m_picture.width();
    for (int y = 0; y < m_picture.height(); ++y) {
        const int *const counts = m_counts.data() + qsizetype(y) * width;
        int *const shown = m_shownCounts.data() + qsizetype(y) * width;
        if (std::equal(counts, counts + width, shown))
            continue;

        auto *const pixels = reinterpret_cast<QRgb *>(m_picture.scanLine(y));
        int left = width;
        int right = 0;
        for (int x = 0; x < width; ++x) {
            const int count = counts[x];
            if (count == shown[x])
                continue;
            pixels[x] = count > 0 ? colorOf(count) : faded(pixels[x], fadeStep);
            shown[x] = count > 0 || pixels[x] == Transparent ? count : Fading;
            left = std::min(left, x);
            right = x;
        }
        changes |= QRect(QPoint(left, y), QPoint(right, y));
    }
    return changes;
}
