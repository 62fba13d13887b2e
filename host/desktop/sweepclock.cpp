/*
 * Times the gap between sweeps and derives from it the limit past which the time since the last
 * sign of life counts as silence.
 */
#include "host/desktop/sweepclock.h"

#include <algorithm>

void SweepClock::restart()
{
    m_sweepTimeMs = -1;
    m_sinceSweep.start();
    m_sinceLife.start();
    m_beforeValue = m_sinceLife;
}

void SweepClock::sweepArrived()
{
    if (m_sinceSweep.isValid() && m_sweepTimeMs >= 0)
        m_sweepTimeMs = m_sinceSweep.elapsed();
    else if (m_sinceSweep.isValid())
        // The first sweep comes after a part of one: only the next gives the time.
        m_sweepTimeMs = 0;
    m_sinceSweep.start();
    m_sinceLife.start();
    m_beforeValue = m_sinceLife;
}

qint64 SweepClock::silenceMs() const
{
    if (!m_sinceLife.isValid())
        return 0;
    const qint64 quiet = m_sinceLife.elapsed();
    // Sweeps 2 s apart give a limit of 10 s; at 300 ms apart, 1.5 s is raised to 5 s.
    const qint64 limit = m_sweepTimeMs > 0 ? std::max(SilentSweeps * m_sweepTimeMs, MinimumSilenceMs) : FirstSilenceMs;
    return quiet >= limit ? quiet : 0;
}
