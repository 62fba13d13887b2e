#include "core/processing/suppression/zpeaksuppression.h"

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
