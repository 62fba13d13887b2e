/*
 * Works out from the two heads and the pending requests how much a frame has to draw.
 */
#include "graphics/views/spectrum/zspectrumframestate_p.h"

bool ZSpectrumFrameState::hasMovedOn(int sweepSize) const
{
    // In a sweep of 501, heads 100 and 150 qualify; 150 and 20 do not, nor does a head of 501.
    return !m_sweepWrapped && m_lastHead < m_head && m_head < sweepSize;
}

bool ZSpectrumFrameState::isIdle(bool restyled) const
{
    return !restyled && !m_rebuildAll && !m_sweepWrapped && m_head == m_lastHead;
}

ZSpectrumFrameState::Lines ZSpectrumFrameState::lines(bool isStatic, bool hasLines) const
{
    // A finished sweep does not affect a static trace, which is built once and then kept.
    if (m_rebuildAll || (isStatic ? !hasLines : m_sweepWrapped))
        return Lines::Rebuild;
    return isStatic ? Lines::Keep : Lines::Extend;
}

ZSpectrumAppearance ZSpectrumFrameState::exchangeAppearance(ZSpectrumAppearance appearance)
{
    return std::exchange(m_appearance, std::move(appearance));
}

bool ZSpectrumFrameState::setSmoothLines(bool enabled)
{
    if (std::exchange(m_smoothLines, enabled) == enabled)
        return false;
    m_rebuildAll = true;
    return true;
}

bool ZSpectrumFrameState::setSmoothLinesFilled(bool enabled)
{
    if (std::exchange(m_smoothLinesFilled, enabled) == enabled)
        return false;
    m_rebuildAll = true;
    return true;
}
