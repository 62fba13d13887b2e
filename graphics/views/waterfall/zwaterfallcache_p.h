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
    QImage image;       ///< For the GUI thread only.
};

/// The lines of a waterfall by their start times, and the window of those that are shown.
class ZWaterfallCache
{
public:
    using Line = std::shared_ptr<WaterFallLine>;

    int count() const { return m_lines.size(); }
    QList<Line> lines() const { return m_lines.values(); }

    /// Replaces a line with the same start time. The line enters the window only at an offset of 0.
    void insert(const Line &line);
    /// Drops the oldest lines until \a size are left, but none of a window that was scrolled to.
    void trim(int size);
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

private:
    void recountOffset();

    QMap<qint64, Line> m_lines;
    QList<qint64> m_visibleKeys; ///< The top row comes last.
    int m_windowSize = 100;
    int m_offset = 0;
};
