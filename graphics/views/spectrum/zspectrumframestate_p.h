#pragma once

#include "graphics/views/spectrum/zspectrumappearance_p.h"
#include "graphics/zgraphicsglobal.h"

#include <utility>

/// What a spectrum graph remembers from one frame to the next: how far the processor had got, whether a sweep has
/// finished or everything is to be rebuilt since, what the graph looked like, and how its lines are drawn.
class ZGRAPHICS_EXPORT ZSpectrumFrameState
{
public:
    /// What a shown trace does with its lines in a frame.
    enum class Lines {
        Keep,    ///< They stand.
        Rebuild, ///< All of them are built anew.
        Extend,  ///< Those from the last head to the head are.
    };

    /// The next frame rebuilds every shown trace and repaints the whole graph.
    void rebuildAll() { m_rebuildAll = true; }
    bool rebuildsAll() const { return m_rebuildAll; }
    /// Returns whether the frame rebuilds everything, and clears the request.
    bool takeRebuildAll() { return std::exchange(m_rebuildAll, false); }

    /// A sweep has finished since the last frame.
    void wrapSweep() { m_sweepWrapped = true; }
    bool hasWrapped() const { return m_sweepWrapped; }
    /// Returns whether the length of the sweeps differs from the one before.
    bool setSweepLength(int length) { return std::exchange(m_sweepLength, length) != length; }
    /// For a new processor, device or range: their traces start empty, and the settings header counts the samples as
    /// they are then. takeRecount() is true once after this, so that the first sweep to finish is counted again, also
    /// one as long as the sweeps before.
    void forgetSampleCount() { m_samplesCounted = false; }
    bool takeRecount() { return !std::exchange(m_samplesCounted, true); }

    /// The head becomes the last head.
    void moveHead(int head) { m_lastHead = std::exchange(m_head, head); }
    int head() const { return m_head; }
    int lastHead() const { return m_lastHead; }
    /// Whether the head has moved on within the same sweep, so that only the values between the heads are new.
    bool hasMovedOn(int sweepSize) const;

    /// Whether the frame has nothing to draw.
    bool isIdle(bool restyled) const;
    Lines lines(bool isStatic, bool hasLines) const;
    /// Takes the appearance of this frame and returns that of the last.
    ZSpectrumAppearance exchangeAppearance(ZSpectrumAppearance appearance);
    const ZSpectrumAppearance &appearance() const { return m_appearance; }
    /// Ends a frame that was drawn.
    void finish() { m_sweepWrapped = false; }

    bool smoothLines() const { return m_smoothLines; }
    bool smoothLinesFilled() const { return m_smoothLinesFilled; }
    /// These two return whether the setting has changed, and then rebuild everything.
    bool setSmoothLines(bool enabled);
    bool setSmoothLinesFilled(bool enabled);

private:
    bool m_rebuildAll = false;
    bool m_sweepWrapped = false;
    int m_lastHead = 0;
    int m_head = 0;
    int m_sweepLength = 0;
    bool m_samplesCounted = true;
    ZSpectrumAppearance m_appearance; ///< As of the last frame.
    bool m_smoothLines = false;
    bool m_smoothLinesFilled = false;
};
