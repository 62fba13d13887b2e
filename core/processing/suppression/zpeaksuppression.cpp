/*
 * Runs each value through the derived class's suppress() and writes the levels it gives back into
 * the processor's sweep.
 */
#include "core/processing/suppression/zpeaksuppression.h"

#include "core/processing/zsweepprocessor.h"

ZPeakSuppression::ZPeakSuppression(ZSweepProcessor *processor)
{
    setProcessor(processor);
}

void ZPeakSuppression::reset()
{
    m_signalFactor = DefaultSignalFactor;
}

void ZPeakSuppression::processorChanged(ZSweepProcessor *, ZSweepProcessor *)
{
    reset();
}

void ZPeakSuppression::updateData(ZMeasurementValue &value)
{
    // What an examine() before gave back stays for its caller.
    const size_t kept = m_writtenBack.size();
    suppress(value);
    if (ZSweepProcessor *owner = processor()) {
        // With 2 entries kept and 3 added by suppress(), entries 2 to 4 are written and the list
        // shrinks to 2 again.
        for (size_t i = kept; i < m_writtenBack.size(); ++i)
            owner->updateValue(m_writtenBack[i].position, m_writtenBack[i].level);
    }
    m_writtenBack.resize(kept);
}

void ZPeakSuppression::writeBack(int position, double level)
{
    m_writtenBack.push_back({position, level});
}
