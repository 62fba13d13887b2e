#include "core/processing/zsweepbuffer.h"

#include <algorithm>
#include <utility>

void ZSweepBuffer::append(const ZSweep &sweep)
{
    m_sweeps.append(sweep);
    m_pointCount += sweep.size();
    ++m_changeCount;
}

void ZSweepBuffer::appendDetached(const ZSweep &sweep)
{
    m_recycles = true;
    ZSweep::Points points = std::exchange(m_spare, {});
    // A spare that is still shared would be copied whole before it is overwritten.
    if (points.size() == sweep.size() && points.isDetached()) {
        std::copy(sweep.begin(), sweep.end(), points.begin());
    } else {
        // Made whole and then copied into, as appending one point after the other costs a call each. A copy of the
        // sweep detached would take the room that the sweep grew to, and the buffer holds many.
        ZSweep::Points fresh(sweep.size());
        std::copy(sweep.begin(), sweep.end(), fresh.begin());
        points = std::move(fresh);
    }

    ZSweep copy = sweep;
    copy.swap(points);
    append(copy);
}

void ZSweepBuffer::clear()
{
    m_spare.clear();
    m_sweeps.clear();
    m_pointCount = 0;
    ++m_changeCount;
}

void ZSweepBuffer::trim(qint64 limitInBytes)
{
    // The processor trims at every value, and the buffer changes only once a sweep.
    if (limitInBytes == m_trimmedLimit && m_changeCount == m_trimmedChangeCount)
        return;
    for (int excess = excessOver(limitInBytes); excess > 0; --excess) {
        const ZSweep dropped = m_sweeps.takeFirst();
        m_pointCount -= dropped.size();
        // A buffer that shares the sweeps of another keeps none: its spare would stop the other's from being reused.
        if (m_recycles)
            m_spare = dropped;
        ++m_changeCount;
    }
    m_trimmedLimit = limitInBytes;
    m_trimmedChangeCount = m_changeCount;
}

int ZSweepBuffer::excessOver(qint64 limitInBytes) const
{
    int first = 0;
    qint64 pointCount = m_pointCount;
    while (first < m_sweeps.size() && exceeds(limitInBytes, first, pointCount))
        pointCount -= m_sweeps.at(first++).size();
    return first;
}

bool ZSweepBuffer::exceeds(qint64 limitInBytes, int first, qint64 pointCount) const
{
    // The estimate alone would let thousands of long sweeps follow as many short ones.
    const int count = m_sweeps.size() - first;
    const qint64 estimatedPoints = qint64(count) * m_sweeps.at(first + count / 2).size();
    return estimatedPoints * BytesPerPoint > limitInBytes || pointCount * BytesPerPoint > 2 * limitInBytes;
}
