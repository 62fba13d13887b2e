#include "host/desktop/sweepclock.h"

#include <algorithm>

void SweepClock::restart()
{
    m_sweepTimeMs = -1;
    m_sinceLast.start();
}

void SweepClock::sweepArrived()
{
    if (m_sinceLast.isValid() && m_sweepTimeMs >= 0)
        m_sweepTimeMs = m_sinceLast.elapsed();
    else if (m_sinceLast.isValid())
        // The first sweep comes after a part of one: only the next gives the time.
        m_sweepTimeMs = 0;
    m_sinceLast.start();
}

qint64 SweepClock::silenceMs() const
{
    if (!m_sinceLast.isValid())
        return 0;
    const qint64 quiet = m_sinceLast.elapsed();
    const qint64 limit = m_sweepTimeMs > 0 ? std::max(SilentSweeps * m_sweepTimeMs, MinimumSilenceMs) : FirstSilenceMs;
    return quiet >= limit ? quiet : 0;
}
