/*
 * Binds a processor and tells the subclass when the binding changes.
 */
#include "core/processing/zsweepprocessorinterface.h"

#include "core/processing/zsweepprocessor.h"

ZSweepProcessorInterface::ZSweepProcessorInterface() = default;
ZSweepProcessorInterface::~ZSweepProcessorInterface() = default;

void ZSweepProcessorInterface::setProcessor(ZSweepProcessor *processor)
{
    // A processor destroyed in the meantime reads as null here, so setting null after that returns
    // early and processorChanged() is not called.
    ZSweepProcessor *previous = m_processor;
    if (processor == previous)
        return;
    m_processor = processor;
    processorChanged(previous, processor);
}

ZSweepProcessor *ZSweepProcessorInterface::processor() const
{
    return m_processor;
}

bool ZSweepProcessorInterface::isProcessorReady() const
{
    return m_processor && m_processor->device();
}
