#pragma once

#include "core/zmarviloxglobal.h"

#include <QPointer>

class ZSweepProcessor;

/// Mixin of every object that works on one current sweep processor.
///
/// The processor is borrowed. Once it is destroyed processor() is null, without a call of processorChanged().
class ZMARVILOX_EXPORT ZSweepProcessorInterface
{
public:
    ZSweepProcessorInterface();
    virtual ~ZSweepProcessorInterface();

    /// Stores \a processor and then calls processorChanged(). The bound processor again does nothing.
    void setProcessor(ZSweepProcessor *processor);
    ZSweepProcessor *processor() const;
    /// Whether a processor is bound and has a device.
    bool isProcessorReady() const;

protected:
    /// Either may be null.
    virtual void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) = 0;

private:
    Q_DISABLE_COPY_MOVE(ZSweepProcessorInterface)

    QPointer<ZSweepProcessor> m_processor;
};
