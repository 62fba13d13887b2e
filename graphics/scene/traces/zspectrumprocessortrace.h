#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "core/processing/ztrace.h"
#include "graphics/scene/traces/zspectrumtrace.h"

/// Shows one of the traces that the bound ZSweepProcessor keeps. Its key is "PROC_" and the id.
///
/// The Average trace registers as a user of the processor's average when it is bound or switched on, and withdraws
/// when it is unbound, switched off or deleted.
class ZGRAPHICS_EXPORT ZSpectrumProcessorTrace : public ZSpectrumTrace, public ZSweepProcessorInterface
{
    Q_OBJECT

public:
    /// \a traceId is a ZTrace::Id. The trace has its name, but no pen yet.
    explicit ZSpectrumProcessorTrace(int traceId, QObject *parent = nullptr);
    ~ZSpectrumProcessorTrace() override;

    /// The translated name of a trace, such as "Max Hold".
    static QString traceName(int traceId);
    /// The settings key that holds the user's QPen for a trace; empty for the companion and the three axes.
    static QString penSettingsKey(int traceId);

    int traceId() const { return m_traceId; }
    /// True for the maxima, the minimum and the average.
    bool canReset() const override;
    /// Empty without a processor.
    const ZSweep &sweepData() const override;
    /// ZSweepProcessor::savedTrace(): Clear Write as the newest finished sweep, and the times of what is held.
    ZSweep savedSweep() const override;

public slots:
    /// Restarts the processor's trace, where that can be done, and emits resetTriggered().
    void reset() override;

protected slots:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

private slots:
    void setAverageEnabled(bool enabled);

private:
    const int m_traceId;
};
