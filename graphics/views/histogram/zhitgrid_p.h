#pragma once

#include <QImage>
#include <QRect>
#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <vector>

/// The hit counters of a histogram, and their picture with one pixel for each. Row 0 is at the top.
class ZHitGrid
{
public:
    /// How the counters rise and fall. None is negative, and the ceiling is at least 1.
    struct Rates
    {
        int raise = 500;
        int drain = 80;
        int ceiling = 5000;

        bool operator==(const Rates &other) const
        {
            return raise == other.raise && drain == other.drain && ceiling == other.ceiling;
        }
    };

    /// Starts with empty cells on \a background.
    void reset(const QSize &size, const QBrush &background);
    QSize size() const { return m_picture.size(); }
    const QImage &picture() const { return m_picture; }

    /// Raises each cell of \a runs that lies in the grid.
    void raise(const std::vector<QRect> &runs, const Rates &rates);
    /// Raises each of \a tops and all cells below it, by a fifth as much.
    void raiseDownwards(const std::vector<QPoint> &tops, const Rates &rates);
    /// Lowers every count by the drain of \a rates, to 0 at the least. Repeated drains at one rate add up, so they are
    /// applied to a cell only when it is raised or coloured next: a cell waits for as many drains as were made since.
    void drain(const Rates &rates);

    /// After how many sweeps a cell is empty again once the sweeps no longer raise it: one that a single sweep raised
    /// from empty, or with \a steady one that every sweep raised until it held the most that such a cell holds. With
    /// \a downwards by raiseDownwards(), else by raise(). -1 where the cells do not drain.
    static int sweepsToEmpty(const Rates &rates, bool downwards, bool steady);

    /// Colours the cells whose counts have changed since the last call, from the first of \a colors at the ceiling to
    /// the last for one hit. An empty cell loses the fraction \a fadeStep of full blue with each call, and becomes
    /// transparent when it has less. Returns the bounds of the changes.
    QRect recolor(const QVector<QRgb> &colors, const Rates &rates, double fadeStep);

private:
    /// What a raise makes of each count below the ceiling, worked out once for the rates it was made for. Empty when
    /// the ceiling is too high for a table.
    struct RaiseTable
    {
        std::vector<int> raises;
        Rates rates{0, 0, 0};
    };
    /// The table of \a table's raises for \a rates, with the gain divided by \a Divisor.
    template <int Divisor>
    static const std::vector<int> &tabledRaises(RaiseTable &table, const Rates &rates);

    /// The columns of a row outside which every count is 0: a sweep's outline fills only the lower rows, and the
    /// drain need not visit the empty rest.
    struct CountedColumns
    {
        int first = 0;
        int end = 0;

        void widen(int left, int right)
        {
            first = end > first ? std::min(first, left) : left;
            end = std::max(end, right + 1);
        }
    };

    /// Applies the drains that a count has waited for since the drain that its cell of m_drainedAt numbers. A copy of
    /// the grid's drains, which the loops over many cells keep at hand.
    struct Settle
    {
        quint32 drains;
        int drain;

        void operator()(int &count, quint32 &drainedAt) const
        {
            // max(max(c - d, 0) - d, 0) is max(c - 2 d, 0): the drains add up exactly.
            if (const quint32 waited = drains - drainedAt; waited > 0) {
                count = int(std::max<qint64>(count - qint64(waited) * drain, 0));
                drainedAt = drains;
            }
        }
    };
    Settle settler() const { return {m_drains, m_waitingDrain}; }
    /// Applies the waiting drains to every counted cell, and narrows the counted columns to the counts that remain.
    /// Outside them every count is 0, which no drain changes.
    void settleAll();

    /// Each count as it was after the drain that the same cell of m_drainedAt numbers; settle() makes it current.
    std::vector<int> m_counts;
    std::vector<quint32> m_drainedAt;
    quint32 m_drains = 0;   ///< Since the grid was reset.
    int m_waitingDrain = 0; ///< The drain of the rates of all drains since the last settleAll().
    std::vector<CountedColumns> m_countedColumns;
    std::vector<int> m_shownCounts;
    QImage m_picture;
    RaiseTable m_lineRaises;   ///< For raise().
    RaiseTable m_filledRaises; ///< For raiseDownwards().
};
