#pragma once

#include "data/markers/zspectrummarker.h"

#include <QBrush>
#include <QPen>
#include <QString>

#include <tuple>
#include <vector>

class ZGraphicsSpectrumWidget;

/// A snapshot of what a spectrum graph shows but is not told about: markers, pens, triggers and the sweep group change
/// without a signal. While two snapshots are equal, a frame without new values needs no repaint.
class ZSpectrumAppearance
{
public:
    ZSpectrumAppearance() = default;
    /// \a graph must have a processor.
    explicit ZSpectrumAppearance(const ZGraphicsSpectrumWidget &graph);

    bool operator==(const ZSpectrumAppearance &other) const;
    bool operator!=(const ZSpectrumAppearance &other) const { return !(*this == other); }

private:
    /// The pen, the label, and whether there are lines.
    using Trace = std::tuple<QPen, QString, bool>;
    /// The type, the trace, the target, the value, the options, whether it is enabled, and the reference marker.
    using Marker = std::tuple<ZSpectrumMarker::Type, int, ZFrequency, ZMeasurementValue,
                              ZSpectrumMarker::DisplayOptions, bool, const void *>;

    std::vector<Trace> m_traces;
    std::vector<Marker> m_markers;
    QBrush m_background;
    int m_sweepGroup = 0;
    bool m_markerListVisible = false;
    bool m_triggersEnabled = false;
};
