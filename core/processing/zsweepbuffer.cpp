#include "core/processing/zsweepbuffer.h"

void ZSweepBuffer::append(const ZSweep &sweep)
{
    m_sweeps.append(sweep);
    m_pointCount += sweep.size();
}

void ZSweepBuffer::clear()
{
    m_sweeps.clear();
    m_pointCount = 0;
}

void ZSweepBuffer::trim(qint64 limitInBytes)
{
    while (!m_sweeps.isEmpty() && exceeds(limitInBytes))
        m_pointCount -= m_sweeps.takeFirst().size();
}

bool ZSweepBuffer::exceeds(qint64 limitInBytes) const
{
    // The estimate alone would let thousands of long sweeps follow as many short ones.
    const qint64 estimatedPoints = qint64(m_sweeps.size()) * m_sweeps.at(m_sweeps.size() / 2).size();
    return estimatedPoints * BytesPerPoint > limitInBytes || m_pointCount * BytesPerPoint > 2 * limitInBytes;
}
