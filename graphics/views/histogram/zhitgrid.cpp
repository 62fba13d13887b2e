#include "graphics/views/histogram/zhitgrid_p.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

constexpr int FilledGainDivisor = 5;
/// The sweeps after which a cell that every sweep raises is taken to have come to the most it holds, where its gain
/// shrinks towards the drain without ever reaching the ceiling.
constexpr int MaxSettlingSweeps = 1'000'000;
/// At the ceiling it swings between a few counts, which these sweeps go through.
constexpr int SweepsAtTheCeiling = 1000;
/// A histogram raises thousands of cells with every sweep, so the raise of each count is looked up in a table up to
/// this ceiling; above it the table would cost more than it saves.
constexpr int MaxTabledCeiling = 1 << 16;
constexpr int FullChannel = 255;
constexpr QRgb Opaque = 0xff000000;
constexpr QRgb Transparent = 0;

/// The shown count of a cell that is empty but still visible. No count equals it.
constexpr int Fading = -1;

/// The gain falls to half as the \a count approaches the ceiling. Its part from the drain keeps a cell that is hit by
/// every sweep rising, however small the raise.
template <int Divisor>
Q_ALWAYS_INLINE int raised(int count, const ZHitGrid::Rates &rates)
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
    m_drainedAt.assign(m_counts.size(), 0);
    m_drains = 0;
    m_waitingDrain = 0;
    m_countedColumns.assign(size_t(m_picture.height()), {});
    m_shownCounts = m_counts;
    if (m_picture.isNull())
        return;

    m_picture.fill(Transparent);
    QPainter(&m_picture).fillRect(m_picture.rect(), background);
}

void ZHitGrid::raise(const std::vector<QRect> &runs, const Rates &rates)
{
    const std::vector<int> &table = tabledRaises<1>(m_lineRaises, rates);
    const auto tabled = unsigned(table.size());
    // All at hand: a write to a cell could otherwise be one to the grid's members.
    const int *const raises = table.data();
    const Settle settle = settler();
    int *const counts = m_counts.data();
    quint32 *const drains = m_drainedAt.data();
    CountedColumns *const counted = m_countedColumns.data();
    const auto raiseCell = [&](int &count, quint32 &drainedAt) {
        settle(count, drainedAt);
        count = unsigned(count) < tabled ? raises[count] : raised<1>(count, rates);
    };
    const int width = m_picture.width();
    const int height = m_picture.height();
    for (const QRect &run : runs) {
        // The cells of the run that lie in the grid, as run & grid has them.
        const int left = std::max(run.left(), 0);
        const int right = std::min(run.right(), width - 1);
        const int top = std::max(run.top(), 0);
        const int bottom = std::min(run.bottom(), height - 1);
        if (left > right)
            continue;
        // A line's runs are a column each, whose cells lie a row apart.
        if (left == right) {
            qsizetype cell = qsizetype(top) * width + left;
            for (int y = top; y <= bottom; ++y, cell += width) {
                counted[y].widen(left, left);
                raiseCell(counts[cell], drains[cell]);
            }
            continue;
        }
        for (int y = top; y <= bottom; ++y) {
            counted[y].widen(left, right);
            int *const row = counts + qsizetype(y) * width;
            quint32 *const drainedAt = drains + qsizetype(y) * width;
            for (int x = left; x <= right; ++x)
                raiseCell(row[x], drainedAt[x]);
        }
    }
}

template <int Divisor>
const std::vector<int> &ZHitGrid::tabledRaises(RaiseTable &table, const Rates &rates)
{
    if (rates == table.rates)
        return table.raises;

    table.rates = rates;
    table.raises.clear();
    if (rates.ceiling <= MaxTabledCeiling) {
        table.raises.resize(size_t(rates.ceiling));
        for (int count = 0; count < rates.ceiling; ++count)
            table.raises[size_t(count)] = raised<Divisor>(count, rates);
    }
    return table.raises;
}

void ZHitGrid::raiseDownwards(const std::vector<QPoint> &tops, const Rates &rates)
{
    const std::vector<int> &table = tabledRaises<FilledGainDivisor>(m_filledRaises, rates);
    const auto tabled = unsigned(table.size());
    const Settle settle = settler();
    const int width = m_picture.width();

    // The tops from the highest down, so that each row raises the columns whose tops lie on it or above it: a test of
    // every top in every row would branch on noise.
    std::vector<QPoint> highestFirst = tops;
    std::sort(highestFirst.begin(), highestFirst.end(), [](const QPoint &a, const QPoint &b) { return a.y() < b.y(); });
    std::vector<int> columns;
    columns.reserve(highestFirst.size());
    CountedColumns reached;
    auto nextTop = highestFirst.cbegin();

    // Row by row, as the cells lie in memory.
    for (int y = 0; y < m_picture.height(); ++y) {
        for (; nextTop != highestFirst.cend() && nextTop->y() <= y; ++nextTop) {
            columns.push_back(std::clamp(nextTop->x(), 0, width - 1));
            reached.widen(columns.back(), columns.back());
        }
        if (columns.empty())
            continue;

        m_countedColumns[size_t(y)].widen(reached.first, reached.end - 1);
        int *const row = m_counts.data() + qsizetype(y) * width;
        quint32 *const drainedAt = m_drainedAt.data() + qsizetype(y) * width;
        for (const int x : columns) {
            int &count = row[x];
            settle(count, drainedAt[x]);
            count = unsigned(count) < tabled ? table[size_t(count)] : raised<FilledGainDivisor>(count, rates);
        }
    }
}

int ZHitGrid::sweepsToEmpty(const Rates &rates, bool downwards, bool steady)
{
    if (rates.drain <= 0)
        return -1;
    const auto raise = [&](int count) {
        return downwards ? raised<FilledGainDivisor>(count, rates) : raised<1>(count, rates);
    };
    // Each sweep raises a cell, then drains it. One raised by every sweep rises to the ceiling, where it swings
    // between a drain below it and a gain above it; the highest it reaches after a raise is what is left to drain.
    int highest = raise(0);
    if (steady) {
        int count = 0;
        int aboveCeiling = 0;
        for (int sweep = 0; sweep < MaxSettlingSweeps && aboveCeiling < SweepsAtTheCeiling; ++sweep) {
            const int raisedCount = raise(count);
            highest = std::max(highest, raisedCount);
            aboveCeiling += int(raisedCount >= rates.ceiling);
            const int next = std::max(raisedCount - rates.drain, 0);
            if (next == count)
                break;
            count = next;
        }
    }
    // The sweep that raised it drains it once as well.
    return int((qint64(highest) + rates.drain - 1) / rates.drain) - 1;
}

void ZHitGrid::drain(const Rates &rates)
{
    // A drain at another rate needs the drains before it applied first, and so does a count that would wrap.
    if (rates.drain != m_waitingDrain) {
        settleAll();
        m_waitingDrain = rates.drain;
    }
    if (m_drains == std::numeric_limits<quint32>::max()) {
        settleAll();
        std::fill(m_drainedAt.begin(), m_drainedAt.end(), 0);
        m_drains = 0;
    }
    ++m_drains;
}

void ZHitGrid::settleAll()
{
    const Settle settle = settler();
    const int width = m_picture.width();
    for (size_t y = 0; y < m_countedColumns.size(); ++y) {
        CountedColumns &counted = m_countedColumns[y];
        int *const row = m_counts.data() + qsizetype(y) * width;
        quint32 *const drainedAt = m_drainedAt.data() + qsizetype(y) * width;
        const auto [from, to] = counted; // Copied: a write to a cell could otherwise be one to the bounds.
        for (int x = from; x < to; ++x)
            settle(row[x], drainedAt[x]);
        int first = from;
        while (first < to && row[first] == 0)
            ++first;
        int end = to;
        while (end > first && row[end - 1] == 0)
            --end;
        counted = first < end ? CountedColumns{first, end} : CountedColumns{};
    }
}

QRect ZHitGrid::recolor(const QVector<QRgb> &colors, const Rates &rates, double fadeStep)
{
    const int ceiling = rates.ceiling;
    const int lastColor = colors.size() - 1;
    const double colorsPerCount = double(colors.size()) / ceiling;
    const auto colorOf = [&](int count) {
        return colors.at(std::min(int(colorsPerCount * (ceiling - std::min(count, ceiling - 1))), lastColor)) | Opaque;
    };

    settleAll();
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
