/*
 * Decides for each measured value whether it lies on a multiple of the spacing, and replaces it by
 * the learned noise if its peak is judged a spur. suppress() first feeds the value to the spur
 * window and then asks judge(), which can also write back values recorded earlier. The window and
 * the last frequency carry over from value to value, so values must come in sweep order.
 */
#include "core/processing/suppression/zpeaksuppressionfixed.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr double InitialLevel = -170.0;
constexpr int MinimumNoiseCount = 3;

/// For each row of HF_RBW_TABLE.
constexpr std::array<int, 15> PeakWidthsInKilohertz = {0,   3800, 2400, 700, 600,  300,  300, 280,
                                                       280, 400,  300,  200, 6000, 3000, 2600};

struct Band
{
    ZFrequency top;
    double threshold;
};

// Must rise by top, because thresholdAt() takes the first band that reaches the frequency: 800 MHz
// gives 45, 3 GHz gives 35 and 10 GHz gives 0.
constexpr Band Bands[] = {
    {{800, ZFrequency::MHz}, 45.0},
    {{5000, ZFrequency::MHz}, 35.0},
    {{9400, ZFrequency::MHz}, 35.0},
};

double thresholdAt(const ZFrequency &frequency)
{
    for (const Band &band : Bands) {
        if (frequency <= band.top)
            return band.threshold;
    }
    return 0.0;
}

// Looks to both sides: with a spacing of 128 kHz, 250 kHz leaves 122 kHz, but the next multiple is
// only 6 kHz away. 0 Hz counts as a multiple as well.
qint64 hertzToNearestMultiple(const ZFrequency &frequency, const ZFrequency &spacing)
{
    const qint64 remainder = (frequency % spacing).wholeHertz();
    return std::min(remainder, spacing.wholeHertz() - remainder);
}

} // namespace

ZPeakSuppressionFixed::ZPeakSuppressionFixed(ZSweepProcessor *processor, const ZFrequency &spacing)
    : ZPeakSuppression(processor)
    , m_spacing(spacing)
    , m_window(InitialLevel)
{
}

void ZPeakSuppressionFixed::suppress(ZMeasurementValue &value)
{
    if (!isProcessorReady())
        return;

    const ZMarviloxVariablesCache *cache = processor()->cache();
    const ZFrequency span = cache->frequency(SV::SpanFrequency);
    const float rbwIndex = cache->value(SV::ResolutionBandwidth);
    const bool hasWidth = rbwIndex >= 0 && rbwIndex < PeakWidthsInKilohertz.size();
    if (!hasWidth)
        return;

    const ZFrequency width(PeakWidthsInKilohertz[size_t(rbwIndex)], ZFrequency::kHz);
    const qint64 distance = hertzToNearestMultiple(value.frequency, m_spacing);
    const bool wrapped = wrapsTo(value.frequency);
    if (wrapped)
        reset();

    // The first test keeps the multiple at 0 Hz from counting as a spur. Values just outside a
    // window teach the noise level; leaving a peak, or being far from any multiple, resets the
    // window instead.
    if (value.frequency > width && distance < width.wholeHertz() / 2)
        m_window.record(processor()->currentHeadPos(), value.value, value.value > m_window.level());
    else if (m_window.isInPeak() || distance > ZSpurWindow::NeighbourhoodInWidths * width.wholeHertz())
        reset();
    else
        m_window.learn(value.value);

    if (judge(value.value, thresholdAt(value.frequency), span > width && !wrapped, MinimumNoiseCount))
        value.value = m_window.decibelNoise(-ZSpurWindow::DecibelSpread / 2, processor()->device()->zeroLevel());
}

void ZPeakSuppressionFixed::reset()
{
    m_window.reset();
}

bool ZPeakSuppressionFixed::wrapsTo(const ZFrequency &frequency)
{
    // Overwrites the stored frequency, so call it once for each value.
    return frequency < std::exchange(m_lastFrequency, frequency);
}

bool ZPeakSuppressionFixed::judge(double value, double threshold, bool distinct, int minimumCount)
{
    return m_window.judge(value, threshold * signalFactor(), distinct, minimumCount,
                          [this](int position, double measured) { writeBack(position, measured); });
}
