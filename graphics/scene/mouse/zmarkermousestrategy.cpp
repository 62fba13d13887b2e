/*
 * Turns mouse events into changes to the marker list of a spectrum widget. A press picks the
 * nearest marker, moves drag it along in frequency and from trace to trace, and the release
 * settles its place; without a grabbed marker, moves only update which one is hovered. The grabbed
 * and hovered markers are plain pointers into a list that others change too, so
 * forgetDeletedMarkers() has to run before they are used.
 */
#include "graphics/scene/mouse/zmarkermousestrategy.h"

#include "core/processing/ztrace.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace {

constexpr double GrabDistance = 30;
/// The share of the graph's height, at the top and at the bottom, that stands for a hold trace.
constexpr double HoldZone = 0.2;

QPointF graphPosition(const ZGraphicsSpectrumWidget &graph, const QPointF &scenePos)
{
    return graph.mapFromScene(scenePos) - graph.graphRect().topLeft();
}

ZFrequency frequencyAt(const ZGraphicsSpectrumWidget &graph, const QPointF &scenePos)
{
    return graph.getFrequencyAtPosition(graphPosition(graph, scenePos).x());
}

// Hidden hold traces give up their zones to the current sweep. In a graph 500 high with both
// shown, y below 100 means Maximum, y above 400 means Minimum, and 100 and 400 themselves mean
// Current.
int traceAt(const ZGraphicsSpectrumWidget &graph, const QPointF &scenePos)
{
    const double y = graphPosition(graph, scenePos).y();
    const double height = graph.graphRect().height();
    if (graph.isTraceEnabled(ZTrace::Maximum) && y < HoldZone * height)
        return ZTrace::Maximum;
    if (graph.isTraceEnabled(ZTrace::Minimum) && y > (1 - HoldZone) * height)
        return ZTrace::Minimum;
    return ZTrace::Current;
}

/// Like traceAt(), but the average stands in for a hidden current sweep.
int dropTraceAt(const ZGraphicsSpectrumWidget &graph, const QPointF &scenePos)
{
    const int trace = traceAt(graph, scenePos);
    // traceAt() returns a hold trace only if it is shown, so the replacement can affect Current
    // alone.
    return !graph.isTraceEnabled(trace) && graph.isTraceEnabled(ZTrace::Average) ? ZTrace::Average : trace;
}

void setLineShown(ZSpectrumMarker *marker, bool shown)
{
    marker->setDisplayOptions(marker->displayOptions().setFlag(ZSpectrumMarker::ShowLine, shown));
}

} // namespace

ZMarkerMouseStrategy::ZMarkerMouseStrategy(ZGraphicsScene * /*scene*/, ZGraphicsSpectrumWidget *widget, QObject *parent)
    : ZMouseStrategy(parent)
    , m_widget(widget)
{
}

// Takes back a line that was switched on for hovering, since the markers can outlive this
// strategy. Deleted markers are dropped first, because setHovered() writes to the old one. If the
// widget is gone, its list can't be asked and nothing is touched.
ZMarkerMouseStrategy::~ZMarkerMouseStrategy()
{
    if (!m_widget)
        return;
    forgetDeletedMarkers();
    setHovered(nullptr);
}

ZSpectrumMarker *ZMarkerMouseStrategy::markerAtScenePos(const QPointF &scenePos, bool onlyFixed) const
{
    if (!m_widget->isProcessorReady())
        return nullptr;

    const ZFrequencyMapping mapping = m_widget->graphMapping();
    const double x = graphPosition(*m_widget, scenePos).x();
    ZSpectrumMarker *nearest = nullptr;
    double nearestDistance = 0.0;

    const QList<ZSpectrumMarker *> markers = m_widget->markerList()->all();
    for (ZSpectrumMarker *marker : markers) {
        const bool fixed = marker->type() == ZSpectrumMarker::Std;
        if ((onlyFixed && !fixed) || !m_widget->isTraceEnabled(marker->trace()))
            continue;

        // A Std marker is found at the frequency it was set to, the others at the frequency of
        // their current reading.
        const ZFrequency frequency = fixed ? marker->targetFrequency() : marker->value().frequency;
        const double distance = std::abs(mapping.position(frequency) - x);
        // On a tie the earlier marker in the list wins. With markers at x 100 and 140 and the
        // pointer at 125, the distances are 25 and 15, so the second is chosen.
        if (!nearest || distance < nearestDistance) {
            nearest = marker;
            nearestDistance = distance;
        }
    }
    // A distance of exactly 30 still counts. Without a candidate the distance is still 0 and
    // nearest is null, so null is returned.
    return nearestDistance <= GrabDistance ? nearest : nullptr;
}

void ZMarkerMouseStrategy::doubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_widget->isProcessorReady())
        return;
    m_widget->markerList()->addMarker(ZSpectrumMarker::Std, traceAt(*m_widget, event->scenePos()),
                                      frequencyAt(*m_widget, event->scenePos()));
}

void ZMarkerMouseStrategy::moveEvent(QGraphicsSceneMouseEvent *event)
{
    forgetDeletedMarkers();
    // The hovered marker stays the same during a drag, even when the pointer passes closer to
    // another one.
    if (!m_grabbed) {
        setHovered(markerAtScenePos(event->scenePos(), false));
    } else if (m_widget->isProcessorReady()) {
        m_grabbed->setTargetFrequency(frequencyAt(*m_widget, event->scenePos()));
        moveToTrace(m_grabbed, traceAt(*m_widget, event->scenePos()));
    }
    m_widget->update();
}

void ZMarkerMouseStrategy::pressEvent(QGraphicsSceneMouseEvent *event)
{
    // No cleanup is needed before this, as the search reads the list afresh and replaces the old
    // pointer.
    m_grabbed = markerAtScenePos(event->scenePos(), false);
    if (m_grabbed && event->button() == Qt::RightButton) {
        m_widget->markerList()->removeMarker(m_grabbed);
        // The removed marker may be both grabbed and hovered. Both pointers must be cleared before
        // the next event follows them.
        forgetDeletedMarkers();
        m_widget->update();
    }
}

void ZMarkerMouseStrategy::releaseEvent(QGraphicsSceneMouseEvent *event)
{
    forgetDeletedMarkers();
    if (m_grabbed && m_widget->isProcessorReady()) {
        // On release, markers of other types keep their target frequency and can only change
        // trace.
        if (m_grabbed->type() == ZSpectrumMarker::Std)
            m_grabbed->setTargetFrequency(frequencyAt(*m_widget, event->scenePos()));
        // While dragging, the marker may sit on a hidden current sweep; dropping it there puts it
        // on the average if that is shown.
        moveToTrace(m_grabbed, dropTraceAt(*m_widget, event->scenePos()));
    }
    m_grabbed = nullptr;
    // With nothing grabbed any more, this looks up the hovered marker at once instead of waiting
    // for the next move, and repaints.
    moveEvent(event);
}

void ZMarkerMouseStrategy::wheelEvent(QGraphicsSceneWheelEvent * /*event*/)
{
    // The wheel has no meaning for markers.
}

bool ZMarkerMouseStrategy::consumesEvent(QGraphicsSceneMouseEvent * /*event*/)
{
    return true;
}

/// The marker editor deletes markers without notice.
void ZMarkerMouseStrategy::forgetDeletedMarkers()
{
    // The loop goes over the addresses of the two members so that it can clear them. The pointers
    // may dangle here, so they are only looked up in the list and not followed.
    for (ZSpectrumMarker **marker : {&m_grabbed, &m_hovered}) {
        if (!m_widget->markerList()->containsMarker(*marker))
            *marker = nullptr;
    }
}

void ZMarkerMouseStrategy::setHovered(ZSpectrumMarker *marker)
{
    if (marker == m_hovered)
        return;
    if (m_hovered && m_lineSwitchedOn)
        setLineShown(m_hovered, false);

    m_hovered = marker;
    // Remembers whether the line was off before, so that leaving a marker whose line was already
    // on does not hide it.
    m_lineSwitchedOn = marker && !marker->displayOptions().testFlag(ZSpectrumMarker::ShowLine);
    if (m_lineSwitchedOn)
        setLineShown(marker, true);
}

void ZMarkerMouseStrategy::moveToTrace(ZSpectrumMarker *marker, int trace)
{
    // Moves arrive in quick succession, and most stay on the same trace; the list is only told of
    // a real change.
    if (marker->trace() != trace)
        m_widget->markerList()->changeMarkerTrace(marker, trace);
}

#include "moc_zmarkermousestrategy.cpp"
