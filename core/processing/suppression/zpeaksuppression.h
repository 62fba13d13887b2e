#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "core/types/zmeasurementvalue.h"
#include "core/zmarviloxglobal.h"

#include <vector>

/// Removes the spurious peaks that an analyser shows at known frequencies.
///
/// A suppressor sees the values of a sweep one by one, in rising frequency. It learns the noise level beside each
/// spur and replaces the values in the spur's window by noise at that level. A peak that exceeds the spur's threshold
/// is a real signal: what was replaced of it is written back into the processor's current sweep.
class ZMARVILOX_EXPORT ZPeakSuppression : public ZSweepProcessorInterface
{
public:
    static constexpr float DefaultSignalFactor = 1.0f;

    explicit ZPeakSuppression(ZSweepProcessor *processor);

    /// Examines the value at the processor's head position, and may change its level. Needs a processor with a device;
    /// otherwise nothing happens.
    virtual void updateData(ZMeasurementValue &value) = 0;
    /// Forgets the current window. Here it returns to the DefaultSignalFactor.
    virtual void reset();

    /// The scale on all thresholds, from ZMarviloxDevice::signalFactor().
    float signalFactor() const { return m_signalFactor; }
    void setSignalFactor(float factor) { m_signalFactor = factor; }

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    /// Gives \a level, that of a real signal, back to the value at \a position of the processor's current sweep, from
    /// which it had been replaced.
    void writeBack(int position, double level);

private:
    friend class ZCorrectionChain;

    struct WrittenBack
    {
        int position;
        double level;
    };

    float m_signalFactor = DefaultSignalFactor;
    /// Where the correction chain that owns the suppressor collects what is written back, for its owner to write.
    std::vector<WrittenBack> *m_writtenBack = nullptr;
};
