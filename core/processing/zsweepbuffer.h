#pragma once

#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QList>

/// Finished sweeps, oldest first, bounded by their memory rather than by their number.
class ZMARVILOX_EXPORT ZSweepBuffer
{
public:
    /// What one point counts for in the estimate of the size.
    static constexpr qint64 BytesPerPoint = 48;
    static constexpr qint64 BytesPerMebibyte = 1024 * 1024;

    const QList<ZSweep> &sweeps() const { return m_sweeps; }
    /// Grows with every sweep appended or dropped, so that what is derived from the sweeps can tell it is stale.
    quint64 changeCount() const { return m_changeCount; }

    /// Appends a copy that shares the points of \a sweep.
    void append(const ZSweep &sweep);
    /// Appends a copy with points of its own, for a \a sweep that is about to be overwritten. Once the buffer is full
    /// this allocates none: it reuses those of the sweep that was dropped last, where nothing else still shares them.
    void appendDetached(const ZSweep &sweep);
    void clear();

    /// Drops the oldest sweeps while the estimated size, which takes the middle sweep for typical, exceeds
    /// \a limitInBytes. However the lengths are mixed, the true size ends at no more than twice the limit.
    void trim(qint64 limitInBytes);
    /// How many of the oldest sweeps trim() would drop for \a limitInBytes.
    int excessOver(qint64 limitInBytes) const;

private:
    /// Whether the sweeps from \a first on, \a pointCount points in all, exceed \a limitInBytes.
    bool exceeds(qint64 limitInBytes, int first, qint64 pointCount) const;

    QList<ZSweep> m_sweeps;
    qint64 m_pointCount = 0;
    quint64 m_changeCount = 0;
    /// The limit of the last trim() and the changeCount() after it: the same limit finds nothing more to drop.
    qint64 m_trimmedLimit = -1;
    quint64 m_trimmedChangeCount = 0;
    ZSweep::Points m_spare;
    /// Whether sweeps are appended detached, and so a dropped one is worth keeping for the next.
    bool m_recycles = false;
};
