#pragma once

#include "data/markers/zspectrummarker.h"
#include "graphics/scene/ztextplaces.h"
#include "graphics/views/spectrum/zmarkerpixmaps_p.h"
#include "graphics/views/spectrum/zmarkertable_p.h"
#include "graphics/zgraphicsglobal.h"

#include <QPen>
#include <QRectF>

#include <array>
#include <optional>

class ZFrequencyMapping;
class ZGraphicsSpectrumWidget;

/// Draws the markers of a spectrum graph: their lines, symbols and labels, and their table.
class ZGRAPHICS_EXPORT ZMarkerPainter
{
public:
    explicit ZMarkerPainter(const ZGraphicsSpectrumWidget &graph);

    /// A default pen for an unknown type.
    QPen pen(ZSpectrumMarker::Type type) const;
    /// Returns whether the pen has changed. The symbols follow with the next preparePixmaps().
    bool setPen(ZSpectrumMarker::Type type, const QPen &pen);
    void preparePixmaps();
    /// Whether the table is drawn, from the next repaint on.
    bool isTableVisible() const { return m_tableVisible; }
    void setTableVisible(bool visible) { m_tableVisible = visible; }

    /// The painter's origin is the top left corner of the plotting rectangle. Its state is preserved.
    ///
    /// The labels, and then the table, keep clear of the texts in \a places and of each other. A label that finds no
    /// room is left out, and the table shows as many rows as fit.
    void drawMarker(QPainter *painter, ZTextPlaces places);
    /// Where the table was last drawn, in the graph's item coordinates.
    QRectF tableRect() const { return m_tableRect; }

private:
    /// A marker as it appears in the present frame.
    struct Placement
    {
        const ZSpectrumMarker *marker = nullptr;
        int number = 0;
        QPointF tip;
        ZMarkerPixmaps::Symbol symbol;
        const emsi_unit *scale = nullptr;
        bool traceShown = false;
        bool inRange = false;
        bool inGraph = false; ///< Whether anything of it may be drawn outside the table.
    };

    Placement place(int position, const ZFrequencyMapping &mapping, int fontHeight) const;
    double levelPosition(double level, int fontHeight) const;
    const emsi_unit *labelScale(double level) const;
    QString labelText(const Placement &placement) const;
    QPen tracePen(int traceId) const;
    std::optional<ZMarkerTable::Sum> sum() const;

    /// Where the label goes, its number excluded; null for none.
    QRectF placeLabel(const QFontMetrics &metrics, const Placement &placement, ZTextPlaces &places) const;
    /// Where the number beside the symbol goes; null for none.
    QRectF placeNumber(const QFontMetrics &metrics, const Placement &placement, ZTextPlaces &places) const;

    void drawPointer(QPainter &painter, const Placement &placement) const;
    void drawLabel(QPainter &painter, const Placement &placement, const QRectF &box, const QRectF &number) const;
    void drawTable(QPainter &painter, const QVector<Placement> &placements, const ZTextPlaces &places);

    const ZGraphicsSpectrumWidget &m_graph;
    std::array<QPen, ZSpectrumMarker::Cal + 1> m_markerPens;
    ZMarkerPixmaps m_pixmaps;
    ZMarkerTable m_table;
    QRectF m_tableRect;
    bool m_tableVisible = true;
};
