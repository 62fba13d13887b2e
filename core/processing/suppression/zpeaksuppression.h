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

    /// The level of a real signal that is given back to a place of the processor's current sweep.
    struct WrittenBack
    {
        int position;
        double level;
    };

    explicit ZPeakSuppression(ZSweepProcessor *processor);

    /// Examines the value at the processor's head position, and may change its level. What it gives back of a real
    /// signal is written into the processor's current sweep at once, as ZSweepProcessor::updateValue() writes. Needs a
    /// processor with a device; otherwise nothing happens.
    void updateData(ZMeasurementValue &value);
    /// Examines the value as updateData() does, but only adds what it gives back to writtenBack(), for a caller that
    /// writes it into the sweep, and into what is derived from it, itself.
    void examine(ZMeasurementValue &value) { suppress(value); }
    /// What examine() gave back since clearWrittenBack(), in that order.
    const std::vector<WrittenBack> &writtenBack() const { return m_writtenBack; }
    void clearWrittenBack() { m_writtenBack.clear(); }
    /// Forgets the current window. Here it returns to the DefaultSignalFactor.
    virtual void reset();

    /// The scale on all thresholds, from ZMarviloxDevice::signalFactor().
    float signalFactor() const { return m_signalFactor; }
    void setSignalFactor(float factor) { m_signalFactor = factor; }

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    /// The work of updateData() and examine().
    virtual void suppress(ZMeasurementValue &value) = 0;
    /// Keeps \a level, that of a real signal, for the value at \a position of the processor's current sweep, from which
    /// it had been replaced.
    void writeBack(int position, double level);

private:
    float m_signalFactor = DefaultSignalFactor;
    std::vector<WrittenBack> m_writtenBack;
};
