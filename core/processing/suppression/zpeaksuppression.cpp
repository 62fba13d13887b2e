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

void ZPeakSuppression::writeBack(int position, double level)
{
    if (m_writtenBack)
        m_writtenBack->push_back({position, level});
    else if (ZSweepProcessor *owner = processor())
        owner->updateValue(position, level);
}
