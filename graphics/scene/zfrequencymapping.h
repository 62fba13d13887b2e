#pragma once

#include "core/types/zfrequency.h"
#include "graphics/zgraphicsglobal.h"

class ZSweepProcessor;

/// Maps the frequencies of a sweep to horizontal offsets from 0 to width(), and back.
///
/// It is a snapshot that refers to nothing: take one before a loop over many points, or hand it to a worker thread.
class ZGRAPHICS_EXPORT ZFrequencyMapping
{
public:
    /// A logarithmic scale takes lower frequencies as this many hertz.
    static constexpr double LogarithmicFloorHz = 1.0;

    /// Maps everything to 0 and to 0 Hz.
    ZFrequencyMapping() = default;
    ZFrequencyMapping(const ZFrequency &start, const ZFrequency &stop, double width, bool logarithmic);
    /// The present range of \a processor. Without a processor or a device it maps everything to 0 and to 0 Hz.
    static ZFrequencyMapping fromProcessor(const ZSweepProcessor *processor, double width, bool logarithmic);

    /// The mapping that stretches the part between the fractions \a from and \a to of the width over all of it.
    ZFrequencyMapping zoomed(double from, double to) const;

    /// The range of the sweep, whatever the zoom.
    ZFrequency start() const { return m_start; }
    ZFrequency stop() const { return m_stop; }
    double width() const { return m_width; }
    bool isLogarithmic() const { return m_logarithmic; }
    bool isTimeDomain() const { return m_timeDomain; }

    /// Frequencies outside the shown range give the nearer edge. In time-domain mode all lie in the middle.
    double position(const ZFrequency &frequency) const;
    /// Never outside the range of the sweep.
    ZFrequency frequencyAt(double position) const;

private:
    double unzoomedPosition(const ZFrequency &frequency) const;

    ZFrequency m_start;
    ZFrequency m_stop;
    double m_width = 0.0;
    double m_scaleStart = 0.0; // In hertz, or its logarithm.
    double m_scaleSpan = 0.0;
    double m_zoomOffset = 0.0;
    double m_zoomFraction = 1.0;
    bool m_logarithmic = false;
    bool m_timeDomain = false;
};
