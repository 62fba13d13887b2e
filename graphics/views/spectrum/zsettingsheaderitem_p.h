#pragma once

#include "graphics/views/spectrum/zsettingstable_p.h"

#include <QGraphicsTextItem>
#include <QTimer>

class ZGraphicsSpectrumWidget;

/// The table of the analyser's settings over the top edge of a spectrum graph. It is a top-level item of the graph's
/// scene, and reads from the graph's processor. The scene's slots of the same names forward to it.
class ZSettingsHeaderItem : public QGraphicsTextItem
{
    Q_OBJECT

public:
    /// \a graph must be there whenever a function is called or the event loop runs.
    explicit ZSettingsHeaderItem(const ZGraphicsSpectrumWidget *graph);

    /// Whether the header is shown when there is room for it; on at first.
    bool isSettingsOverlayVisible() const { return m_overlayVisible; }
    /// Also places the header.
    void setSettingsOverlayVisible(bool visible);

    /// Reads the settings and places the header. Further requests within 100 ms are served together at their end.
    void updateHeaderItems();
    /// Shows the columns 0 to \a maxcol; all when that is negative.
    void updateHeaderHtml(int maxcol = -1);
    /// Drops columns until the header fits between legend and marker table, and shows or hides it.
    void updateHeaderPosition();

    /// Follows the graph, its legend and its markers. In a scene without a view it also serves a waiting request at
    /// once, because whoever renders that scene need not run the event loop.
    void advance(int phase) override;

private:
    /// What the header has to fit into, in scene coordinates.
    struct Room
    {
        QRectF graph;
        double legendWidth = 0.0;
        double markerReserve = 0.0;

        bool operator!=(const Room &other) const
        {
            return graph != other.graph || legendWidth != other.legendWidth || markerReserve != other.markerReserve;
        }
    };

    Room currentRoom() const;
    void rebuild();

    const ZGraphicsSpectrumWidget *const m_graph;
    ZSettingsTable m_table;
    QString m_html;
    Room m_room;
    QTimer m_pause;
    bool m_rebuildPending = false;
    bool m_overlayVisible = true;
};
