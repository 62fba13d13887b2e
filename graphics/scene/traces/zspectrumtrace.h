#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/traces/ztraceinterface.h"

#include <memory>

class ZSpectrumTracePrivate;

/// A trace that draws a sweep. Derived classes only say which.
///
/// A sweep with more points than the graph has pixel columns is reduced to the strongest point of each column.
/// updateLines() does nothing for a widget whose processor is not ready, and leaves no segments while the widget's
/// dynamic is not positive.
class ZGRAPHICS_EXPORT ZSpectrumTrace : public ZTraceInterface
{
    Q_OBJECT

public:
    explicit ZSpectrumTrace(QObject *parent = nullptr);
    ~ZSpectrumTrace() override;

    /// The points that are drawn. The reference is good until the trace or its source changes.
    virtual const ZSweep &sweepData() const = 0;
    /// What a file or a snapshot keeps of the trace: sweepData(), unless the source knows what it holds better.
    virtual ZSweep savedSweep() const { return sweepData(); }

public slots:
    void reset() override;

protected:
    void _updateLines(ZGraphicsRasterWidget *widget, int first, int last) override;

    /// Whether a point without a level (NaN or infinite) leaves a gap in the line. Otherwise it lies at the bottom, as
    /// a measured point does that has no level in the display unit. False unless overridden.
    virtual bool leavesGaps() const;

    /// For the traces that keep their points themselves; empty at first.
    const ZSweep &ownSweep() const;
    void setOwnSweep(const ZSweep &sweep);

private:
    const std::unique_ptr<ZSpectrumTracePrivate> d;
};

/// The order in which points are joined: by frequency, then by time stamp.
inline bool frequencyTimeCompareLessThan(const ZMeasurementValue &a, const ZMeasurementValue &b)
{
    return a.frequency < b.frequency || (a.frequency == b.frequency && a.timestamp < b.timestamp);
}
