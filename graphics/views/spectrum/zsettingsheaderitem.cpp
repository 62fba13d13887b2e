#include "graphics/views/spectrum/zsettingsheaderitem_p.h"

#include "data/markers/zspectrummarkerlist.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/views/spectrum/zmarkertable_p.h"

#include <QGraphicsScene>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds RebuildPause{100};

} // namespace

ZSettingsHeaderItem::ZSettingsHeaderItem(const ZGraphicsSpectrumWidget *graph)
    : m_graph(graph)
{
    setDefaultTextColor(Qt::cyan);
    // The graph beneath is repainted with every frame, and drawing the table costs as much as a trace.
    setCacheMode(DeviceCoordinateCache);

    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_rebuildPending)
            rebuild();
    });
    m_pause.start(RebuildPause);
}

void ZSettingsHeaderItem::setSettingsOverlayVisible(bool visible)
{
    m_overlayVisible = visible;
    updateHeaderPosition();
}

void ZSettingsHeaderItem::updateHeaderItems()
{
    if (m_pause.isActive())
        m_rebuildPending = true;
    else
        rebuild();
}

void ZSettingsHeaderItem::updateHeaderHtml(int maxcol)
{
    const QString html = m_table.toHtml(maxcol < 0 ? ZSettingsTable::ColumnCount - 1 : maxcol, m_graph->processor());
    if (html == m_html)
        return;
    m_html = html;
    setHtml(html);
}

void ZSettingsHeaderItem::updateHeaderPosition()
{
    m_room = currentRoom();
    const double graphWidth = m_room.graph.width();
    const auto roomBeside = [&](double reserve) { return std::trunc(graphWidth - reserve - m_room.legendWidth); };

    // The header keeps clear of the marker table's corner while it is whole there. Else the table gives way: it
    // moves to the bottom corner, and the header drops columns only to stay clear of the legend.
    updateHeaderHtml(ZSettingsTable::ColumnCount - 1);
    const double reserve = boundingRect().width() < roomBeside(m_room.markerReserve) ? m_room.markerReserve : 0.0;
    const double available = roomBeside(reserve);
    for (int lastColumn = ZSettingsTable::ColumnCount - 1; lastColumn >= 0; --lastColumn) {
        updateHeaderHtml(lastColumn);
        if (boundingRect().width() < available)
            break;
    }

    const double width = boundingRect().width();
    const double centred = (graphWidth - width) / 2;
    const double clearOfMarkers = graphWidth - reserve - width;
    setPos(m_room.graph.topLeft() + QPointF(std::max(std::min(centred, clearOfMarkers), m_room.legendWidth), 0));
    setVisible(m_overlayVisible && width < available);
}

void ZSettingsHeaderItem::advance(int phase)
{
    if (phase == 0)
        return;
    if (m_rebuildPending && scene() && scene()->views().isEmpty())
        rebuild();
    else if (currentRoom() != m_room)
        updateHeaderPosition();
}

ZSettingsHeaderItem::Room ZSettingsHeaderItem::currentRoom() const
{
    const QList<ZSpectrumMarker *> markers = m_graph->markerList()->all();
    const bool hasMarker =
        std::any_of(markers.begin(), markers.end(), [](const ZSpectrumMarker *marker) { return marker->isEnabled(); });
    return {m_graph->mapRectToScene(m_graph->graphRect()),
            m_graph->isTraceControlsVisible() ? m_graph->traceLegendRect().width() : 0.0,
            hasMarker ? ZMarkerTable::Width : 0.0};
}

void ZSettingsHeaderItem::rebuild()
{
    // Reading may ask the device, whose answer can request the next rebuild from within this one.
    m_rebuildPending = false;
    m_pause.start(RebuildPause);

    m_table.read(m_graph->processor());
    setToolTip(m_table.toolTip());
    updateHeaderPosition();
}

#include "moc_zsettingsheaderitem_p.cpp"
