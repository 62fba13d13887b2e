/*
 * Lays out and paints the marker table, right-aligned at the top of the graph. draw() first
 * settles the frame, then has updateCells() refresh the cached texts and measure the columns, then
 * paints the sum and last the rows. The column widths are shared state that is rebuilt in each
 * draw(), so whatever widens a column has to come before the first text that is placed by
 * columnLeft().
 */
#include "graphics/views/spectrum/zmarkertable_p.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr int RowSpacing = 2;
constexpr int ColumnSpacing = 5;
constexpr int SpareHeight = 10;
constexpr int SideMargin = 4;
constexpr int TopMargin = 2;
constexpr int SymbolDrop = 3;
constexpr int BaselineRise = 3;
constexpr int FirstColumnLeft = 2 * ZMarkerPixmaps::TileSize;

} // namespace

ZMarkerTable::ZMarkerTable(const ZMarkerPixmaps &pixmaps)
    : m_pixmaps(pixmaps)
{
}

int ZMarkerTable::rowHeight(int fontHeight)
{
    return fontHeight + RowSpacing;
}

double ZMarkerTable::fullHeight(int fontHeight, const QVector<Entry> &entries, bool hasSum)
{
    const auto enabled = std::count_if(entries.begin(), entries.end(), [](const Entry &e) { return e.enabled; });
    // With a font height of 14 a row takes 16, so three enabled markers and a sum need 4 * 16 + 10
    // = 74.
    return double(enabled + (hasSum ? 1 : 0)) * rowHeight(fontHeight) + SpareHeight;
}

double ZMarkerTable::leastHeight(int fontHeight, bool hasSum)
{
    return (hasSum ? 2 : 1) * rowHeight(fontHeight) + SpareHeight;
}

std::optional<QRectF> ZMarkerTable::draw(QPainter &painter, const QSizeF &graphSize, const QVector<Entry> &entries,
                                         const std::optional<Sum> &sum)
{
    const int rowHeight = ZMarkerTable::rowHeight(painter.fontMetrics().height());
    const double height =
        std::min(fullHeight(painter.fontMetrics().height(), entries, sum.has_value()), graphSize.height());
    // This also covers an empty table: at a font height of 14, no enabled entry and no sum leave a
    // height of 10, less than the 16 of a row.
    if (height < rowHeight)
        return std::nullopt;

    const double width = std::min(Width, graphSize.width());
    const QRectF frame(graphSize.width() - width, 0.0, width, height);
    painter.setPen(Qt::white);
    painter.fillRect(frame, Qt::black);
    // drawRect() also fills with the painter's brush, which therefore lies over the black.
    painter.drawRect(frame);

    const QRectF content = frame.adjusted(SideMargin, TopMargin, -SideMargin, TopMargin);
    // The order matters: updateCells() resets the widths, and drawSum() may widen the value
    // column, which the rows must then follow.
    updateCells(painter, entries);
    if (sum)
        drawSum(painter, content, *sum);

    // In a graph 100 high with rows of 16, the sum leaves 100 - 25 = 75, which is enough for four
    // rows. An entry that is not listed leaves no gap, but still counts in the numbering.
    const double roomForRows = graphSize.height() - (sum ? rowHeight + SpareHeight - 1 : 0);
    int top = 0;
    for (int position = 0; position < entries.size() && top + rowHeight < roomForRows; ++position) {
        if (entries.at(position).listed) {
            drawRow(painter, content, top, position, entries.at(position));
            top += rowHeight;
        }
    }
    return content;
}

void ZMarkerTable::updateCells(const QPainter &painter, const QVector<Entry> &entries)
{
    // An unchanged text is not laid out again below, so a new font has to discard all cells or
    // they would keep the old one.
    if (std::exchange(m_cellFont, painter.font()) != painter.font())
        m_cells.clear();
    m_cells.resize(entries.size());
    m_columnWidths.fill(0);

    for (int position = 0; position < entries.size(); ++position) {
        for (int column = 0; column < ZSpectrumMarker::LabelItemCount; ++column) {
            QStaticText &cell = m_cells[position].at(size_t(column));
            // An item missing from a short list reads as an empty text.
            const QString text = entries.at(position).items.value(column);
            if (cell.text() != text) {
                cell.setTextFormat(Qt::PlainText);
                cell.setText(text);
                cell.prepare(painter.combinedTransform(), m_cellFont);
            }
            widenColumn(column, cell.size().width());
        }
    }
}

void ZMarkerTable::widenColumn(int column, double textWidth)
{
    int &width = m_columnWidths.at(size_t(column));
    // The fraction is cut off before the spacing is added: a text 41.7 wide asks for 46. A width
    // can only grow until the next updateCells().
    width = std::max(width, int(textWidth) + ColumnSpacing);
}

int ZMarkerTable::columnLeft(const QRectF &content, int column) const
{
    const int firstLeft = int(content.x()) + FirstColumnLeft;
    // Sums the widths of the columns before this one: with a first left edge of 634 and widths of
    // 46 and 30, column 2 starts at 710.
    return std::accumulate(m_columnWidths.begin(), m_columnWidths.begin() + column, firstLeft);
}

void ZMarkerTable::drawSum(QPainter &painter, const QRectF &content, const Sum &sum)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = int(content.bottom()) - metrics.height();
    widenColumn(ZSpectrumMarker::ValueItem, metrics.horizontalAdvance(sum.value));

    painter.setPen(sum.pen);
    painter.drawText(int(content.x()), baseline, tr("Sum"));
    painter.drawText(columnLeft(content, ZSpectrumMarker::ValueItem), baseline, sum.value);
    painter.drawText(columnLeft(content, ZSpectrumMarker::ValueUnitItem), baseline, sum.unit);
}

void ZMarkerTable::drawRow(QPainter &painter, const QRectF &content, int top, int position, const Entry &entry) const
{
    const QPoint corner(int(content.x()), int(content.y()) + top);
    m_pixmaps.drawSymbol(painter, corner + QPoint(0, SymbolDrop), entry.symbol);
    m_pixmaps.drawNumber(painter, corner + QPoint(ZMarkerPixmaps::TileSize, 0), position + 1);

    const QFontMetrics metrics = painter.fontMetrics();
    // Static text is placed by its top, so the ascent is taken off the wanted baseline. With a
    // height of 14 and an ascent of 11, the text starts level with the corner.
    const int textTop = corner.y() + metrics.height() - BaselineRise - metrics.ascent();
    painter.setPen(entry.pen);
    for (int column = 0; column < ZSpectrumMarker::LabelItemCount; ++column)
        painter.drawStaticText(columnLeft(content, column), textTop, m_cells.at(position).at(size_t(column)));
}
