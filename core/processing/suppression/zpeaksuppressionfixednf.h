#pragma once

#include "core/processing/suppression/zpeaksuppressionfixed.h"

/// Suppresses the spurs of the low-frequency analysers, whose values are in linear units.
///
/// Each kind of sensor has a few strong spurs at multiples of 1.6 MHz, and a comb of weak ones at multiples of
/// 128 kHz that shows only at narrow bandwidths.
class ZMARVILOX_EXPORT ZPeakSuppressionFixedNF : public ZPeakSuppressionFixed
{
public:
    explicit ZPeakSuppressionFixedNF(ZSweepProcessor *processor);

protected:
    void suppress(ZMeasurementValue &value) override;

private:
    /// Records \a value when a spur of \a table lies within half of \a window, and returns that spur's threshold.
    /// Returns 0 when there is none.
    double checkPeakTable(const ZMeasurementValue &value, int table, const ZFrequency &window);
};
