#pragma once

#include "core/processing/suppression/zpeaksuppression.h"
#include "core/processing/suppression/zspurwindow.h"

/// Suppresses the spurs of the high-frequency analysers, which lie at every whole multiple of one frequency.
///
/// The width of a spur follows the resolution bandwidth. A peak is a real signal from 45 dB above the noise up to
/// 800 MHz, from 35 dB up to 9.4 GHz, and at any height beyond.
class ZMARVILOX_EXPORT ZPeakSuppressionFixed : public ZPeakSuppression
{
public:
    ZPeakSuppressionFixed(ZSweepProcessor *processor, const ZFrequency &spacing);

    /// Keeps the signal factor and the learned level.
    void reset() override;

protected:
    void suppress(ZMeasurementValue &value) override;
    ZSpurWindow &spurWindow() { return m_window; }
    /// Remembers \a frequency and tells whether it is below the one before, as at the start of a sweep.
    bool wrapsTo(const ZFrequency &frequency);
    /// ZSpurWindow::judge() with the signal factor, writing back to the processor.
    bool judge(double value, double threshold, bool distinct, int minimumCount);

private:
    ZFrequency m_spacing;
    ZFrequency m_lastFrequency;
    ZSpurWindow m_window;
};
