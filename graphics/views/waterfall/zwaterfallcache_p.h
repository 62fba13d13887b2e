#pragma once

#include "core/types/zsweep.h"

#include <QImage>
#include <QList>
#include <QMap>

#include <memory>

/// One sweep of a waterfall.
struct WaterFallLine
{
    const ZSweep sweep; ///< Never empty. Being constant, it stays shared, and workers can read it.
    QImage image;       ///< For the GUI thread only; null until the line is first shown.
};

/// The lines of a waterfall by their start times, and the window of those that are shown.
///
/// What the lines take in memory is estimated from their numbers of points, and kept within a limit.
class ZWaterfallCache
{
public:
    using Line = std::shared_ptr<WaterFallLine>;

    /// A point as it took when each was allocated on its own, with the allocator's 16-byte granule and a pointer to
    /// it. A sweep's points now lie in one block and take less, but a memory limit keeps as many lines as it did.
    static constexpr qint64 BytesPerPoint =
        sizeof(void *) + (sizeof(ZMeasurementValue) + sizeof(void *) + 15) / 16 * 16;
    /// The record, its map node and the image's header.
    static constexpr qint64 BytesPerLine = 1024;

    /// The estimate for a line of \a points: the points, and two images of the widest line they make, as a rebuild
    /// renders the new image before the old one goes.
    static qint64 bytesFor(int points);

    int count() const { return m_lines.size(); }
    /// Whether a line begins at \a startTime, which a new one of that start would replace.
    bool holdsStart(const QDateTime &startTime) const { return m_lines.contains(startTime.toMSecsSinceEpoch()); }
    QList<Line> lines() const { return m_lines.values(); }
    /// The estimate for all lines.
    qint64 bytes() const { return m_bytes; }
    /// The number of points of the newest line; 0 without lines.
    int newestPointCount() const;

    /// Replaces a line with the same start time. The line enters the window only at an offset of 0.
    ///
    /// First the oldest lines go, those of a window that was scrolled to as well, until the new one fits into
    /// \a limitInBytes with the rest. A line that alone exceeds the limit is not kept, and false is returned.
    bool insert(const Line &line, qint64 limitInBytes);
    /// Drops the oldest lines until \a size are left, but none of a window that was scrolled to.
    void trim(int size);
    /// Drops the oldest lines, those of a window that was scrolled to as well, until the rest fit into \a limitInBytes.
    void fit(qint64 limitInBytes) { dropOldest(0, limitInBytes); }
    void clear();

    int windowSize() const { return m_windowSize; }
    void setWindowSize(int size);
    /// The number of lines that are newer than the window.
    int offset() const { return m_offset; }
    int maxOffset() const;
    void setOffset(int offset);

    int visibleCount() const { return m_visibleKeys.size(); }
    /// \a row 0 is the newest of the window.
    const WaterFallLine &visibleLine(int row) const;
    WaterFallLine &visibleLine(int row);

private:
    void recountOffset();
    void dropOldest(qint64 bytes, qint64 limitInBytes);
    QMap<qint64, Line>::iterator erase(QMap<qint64, Line>::iterator line);

    QMap<qint64, Line> m_lines;
    qint64 m_bytes = 0;
    QList<qint64> m_visibleKeys; ///< The top row comes last.
    int m_windowSize = 100;
    int m_offset = 0;
};
