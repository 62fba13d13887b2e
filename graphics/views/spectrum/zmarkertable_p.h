#pragma once

#include "data/markers/zspectrummarker.h"
#include "graphics/views/spectrum/zmarkerpixmaps_p.h"

#include <QCoreApplication>
#include <QPen>
#include <QStaticText>
#include <QVector>

#include <array>
#include <optional>

/// The table of markers in the top right corner of the spectrum graph.
///
/// It keeps the texts of its cells from frame to frame, and lays one out only when it changes.
class ZMarkerTable
{
    Q_DECLARE_TR_FUNCTIONS(ZGraphicsSpectrumWidget)

public:
    /// The width that the table takes, if the graph has it.
    static constexpr double Width = 400.0;

    /// One marker, in the order of the marker list. Every marker widens the columns.
    struct Entry
    {
        QStringList items; ///< By ZSpectrumMarker::LabelItem.
        ZMarkerPixmaps::Symbol symbol;
        QPen pen;
        bool enabled = true; ///< Whether it adds to the height of the table.
        bool listed = true;  ///< Whether it has a row.
    };

    struct Sum
    {
        QString value;
        QString unit;
        QPen pen;
    };

    explicit ZMarkerTable(const ZMarkerPixmaps &pixmaps);

    /// The height of one row in the font of \a fontHeight.
    static int rowHeight(int fontHeight);
    /// The height that the table takes with room for all of its rows, and the least that it takes to show one.
    static double fullHeight(int fontHeight, const QVector<Entry> &entries, bool hasSum);
    static double leastHeight(int fontHeight, bool hasSum);

    /// Draws into a graph of \a graphSize at the painter's origin, with the painter's font and, for the background,
    /// its brush. Returns the rectangle of the content, or nothing when not even one row has room.
    std::optional<QRectF> draw(QPainter &painter, const QSizeF &graphSize, const QVector<Entry> &entries,
                               const std::optional<Sum> &sum);

private:
    using Cells = std::array<QStaticText, ZSpectrumMarker::LabelItemCount>;

    void updateCells(const QPainter &painter, const QVector<Entry> &entries);
    void widenColumn(int column, double textWidth);
    int columnLeft(const QRectF &content, int column) const;
    void drawSum(QPainter &painter, const QRectF &content, const Sum &sum);
    void drawRow(QPainter &painter, const QRectF &content, int top, int position, const Entry &entry) const;

    const ZMarkerPixmaps &m_pixmaps;
    QVector<Cells> m_cells;
    QFont m_cellFont;
    std::array<int, ZSpectrumMarker::LabelItemCount> m_columnWidths = {};
};
