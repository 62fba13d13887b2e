/*
 * Copies the styling of the active traces, the markers and a few settings of a graph into plain
 * values, so that two frames can be compared by value.
 */
#include "graphics/views/spectrum/zspectrumappearance_p.h"

#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

ZSpectrumAppearance::ZSpectrumAppearance(const ZGraphicsSpectrumWidget &graph)
    : m_background(graph.backgroundBrushGraph())
    , m_sweepGroup(graph.processor()->currentSweepGroup())
    , m_markerListVisible(graph.isMarkerListVisible())
    , m_triggersEnabled(graph.processor()->isTriggersEnabled())
{
    // Inactive traces leave no entry. Of the lines only their presence counts: going from none to
    // some is a change, going from 10 to 11 is not.
    for (ZSpectrumTrace *trace : graph.traces()) {
        if (trace->isActive())
            m_traces.emplace_back(trace->linePen(), trace->label(), !trace->lineData().isEmpty());
    }

    // The reference marker is kept as a bare address, to be compared and not followed.
    const QList<ZSpectrumMarker *> markers = graph.markerList()->all();
    for (const ZSpectrumMarker *marker : markers) {
        m_markers.emplace_back(marker->type(), marker->trace(), marker->targetFrequency(), marker->value(),
                               marker->displayOptions(), marker->isEnabled(), marker->referenceMarker());
    }
}

bool ZSpectrumAppearance::operator==(const ZSpectrumAppearance &other) const
{
    return m_traces == other.m_traces && m_markers == other.m_markers && m_background == other.m_background
        && m_sweepGroup == other.m_sweepGroup && m_markerListVisible == other.m_markerListVisible
        && m_triggersEnabled == other.m_triggersEnabled;
}
