/*
 * Draws the lines, symbols, numbers, labels and table of the markers over the spectrum graph.
 * drawMarker() first turns each marker into a Placement and reserves room for its texts, then
 * paints from the last marker to the first and fits the table into the room that remains. A
 * Placement holds what place() decided about position, scale and visibility, so that the later
 * steps agree. Coordinates count from the graph's top left corner, except for m_tableRect, which
 * is moved by that corner. Units, scaling and range are asked of the graph at each drawing, while
 * pens and pixmaps are kept here.
 */
#include "graphics/views/spectrum/zmarkerpainter_p.h"

#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using Marker = ZSpectrumMarker;

constexpr int SymbolHeight = ZMarkerPixmaps::SymbolSize - 1;
/// From the tip of a symbol to its top left corner, and to the number that is written beside it.
constexpr QPointF SymbolOffset(-SymbolHeight / 2.0, -SymbolHeight);
constexpr QPointF NumberOffset = SymbolOffset + QPointF(12, -2);
/// From the tip of a symbol to the text of its label.
constexpr int LabelDistance = 30;

constexpr Marker::DisplayOptions LabelOptions =
    Marker::ShowTextSymbol | Marker::ShowValue | Marker::ShowLabel | Marker::LabelWithFrequency | Marker::ShowNumber;

/// Two decimals cannot show less, so such a level gets a prefix of its own that leaves at least PrefixThreshold.
constexpr double SmallestShownLevel = 0.01;
constexpr double PrefixThreshold = 10.0;

ZMarkerPixmaps::Kind symbolKind(Marker::Type type)
{
    // Without a default branch, compilers can warn about a new type that is missing here; the last
    // return serves values outside the listed ones.
    switch (type) {
    case Marker::pMax:
    case Marker::Max:
    case Marker::fMax:
    case Marker::Cal:
        return ZMarkerPixmaps::PeakSymbol;
    case Marker::pMin:
    case Marker::Min:
    case Marker::fMin:
        return ZMarkerPixmaps::DipSymbol;
    case Marker::Std:
        return ZMarkerPixmaps::FrequencySymbol;
    }
    return ZMarkerPixmaps::InactiveSymbol;
}

double factorOf(const emsi_unit *scaling)
{
    // No scaling counts as a factor of 1, so callers can divide without a check.
    return scaling ? double(scaling->scale) : 1.0;
}

/// Black, unless the text is too dark for that, as it is in reports.
QColor backgroundFor(const QColor &textColor)
{
    // value() is the largest of the red, green and blue parts, so a pure blue of 63 gets white
    // behind it and one of 64 black.
    constexpr int DarkestOnBlack = 64;
    return textColor.value() < DarkestOnBlack ? Qt::white : Qt::black;
}

} // namespace

ZMarkerPainter::ZMarkerPainter(const ZGraphicsSpectrumWidget &graph)
    : m_graph(graph)
    , m_table(m_pixmaps)
{
    m_markerPens[Marker::pMax] = m_markerPens[Marker::Max] = m_markerPens[Marker::Cal] = QPen(Qt::red);
    m_markerPens[Marker::pMin] = m_markerPens[Marker::Min] = QPen(Qt::gray);
    m_markerPens[Marker::fMax] = m_markerPens[Marker::fMin] = m_markerPens[Marker::Std] = QPen(Qt::green);
    // Must follow the pens, from which the symbols take their colours.
    preparePixmaps();
}

QPen ZMarkerPainter::pen(Marker::Type type) const
{
    return Marker::isValidType(type) ? m_markerPens.at(size_t(type)) : QPen();
}

bool ZMarkerPainter::setPen(Marker::Type type, const QPen &pen)
{
    // The type is checked first because at() throws on an index out of range. The exchange stores
    // the new pen and hands back the old one for the comparison.
    return Marker::isValidType(type) && std::exchange(m_markerPens.at(size_t(type)), pen) != pen;
}

void ZMarkerPainter::preparePixmaps()
{
    // Symbols know three colours only: a pen set for pMax or fMin alone changes the marker's line
    // but no symbol.
    m_pixmaps.setSymbolColors(pen(Marker::Max).color(), pen(Marker::Min).color(), pen(Marker::Std).color());
}

// The places come by value, so what the markers take here does not reach the caller's copy.
void ZMarkerPainter::drawMarker(QPainter *painter, ZTextPlaces places)
{
    const ZFrequencyMapping mapping = m_graph.graphMapping();
    // Texts are measured with the painter's present font, so the font must stay the same until
    // drawLabel() has written them.
    const QFontMetrics metrics = painter->fontMetrics();
    QVector<Placement> placements;
    for (int position = 0; position < m_graph.markerList()->listcount(); ++position)
        placements.append(place(position, mapping, metrics.height()));

    // In the order of the list, so that a label keeps clear of those of the markers before it.
    QVector<QRectF> numbers;
    QVector<QRectF> labels;
    // A marker without a number or label still adds an empty rectangle, which keeps the indexes of
    // all three vectors equal. The number goes first, so that the label keeps clear of it.
    for (const Placement &placement : qAsConst(placements)) {
        numbers.append(placeNumber(metrics, placement, places));
        labels.append(placeLabel(metrics, placement, places));
    }

    painter->save();
    // Backwards, so that the first marker ends up on top.
    std::for_each(placements.crbegin(), placements.crend(), [&](const Placement &p) { drawPointer(*painter, p); });
    // A loop of its own, after all pointers, so that no line or symbol crosses a finished label.
    for (int i = placements.size() - 1; i >= 0; --i)
        drawLabel(*painter, placements.at(i), labels.at(i), numbers.at(i));
    if (m_tableVisible)
        drawTable(*painter, placements, places);
    painter->restore();
}

ZMarkerPainter::Placement ZMarkerPainter::place(int position, const ZFrequencyMapping &mapping, int fontHeight) const
{
    const Marker *marker = m_graph.markerList()->at(position);
    const ZMeasurementValue &value = marker->value();
    const Marker::DisplayOptions options = marker->displayOptions();
    const double level = value.convertTo(m_graph.measureUnit()).value;
    const auto isInRange = [&](const ZFrequency &f) { return f >= mapping.start() && f <= mapping.stop(); };

    Placement placement;
    placement.marker = marker;
    placement.number = position + 1;
    placement.tip = {mapping.position(value.frequency), levelPosition(level, fontHeight)};
    placement.scale = labelScale(level);
    placement.traceShown = m_graph.isTraceEnabled(marker->trace());
    placement.inRange = isInRange(value.frequency);
    // Equal ends leave no width to map a frequency onto. The range is not part of this flag:
    // drawPointer() checks it separately, and the texts of a marker outside it are still offered a
    // place.
    placement.inGraph = marker->isEnabled() && !value.isUnset() && mapping.start() != mapping.stop()
                     && (placement.traceShown || options.testFlag(Marker::ShowOnHiddenTrace));

    // Only a marker bound to a frequency is tested by its target. If a test fails, the symbol
    // keeps its default kind.
    const bool targetInRange = marker->scope() != Marker::FrequencyScope || isInRange(marker->targetFrequency());
    if (marker->isEnabled() && placement.traceShown && targetInRange)
        placement.symbol.kind = symbolKind(marker->type());
    placement.symbol.hollow = marker->referenceMarker() != nullptr;
    placement.symbol.baseLine = options.testFlag(Marker::AlternateSymbol);
    return placement;
}

double ZMarkerPainter::levelPosition(double level, int fontHeight) const
{
    // The noise level comes first, so that it also stands in for a level that is not a number.
    const double y = m_graph.getLevelPosition(std::max(m_graph.noise(), level) / factorOf(m_graph.unitScaling()));
    // The symbol stands above its tip, so a level at the top edge is pushed down. With a symbol 20
    // high and a font 14 high, the tip stays at least 23 below that edge. This limit is applied
    // last and wins over the bottom edge in a very low graph.
    const double headroom = SymbolHeight + std::max(SymbolHeight - fontHeight, 0) / 2.0;
    return std::max(std::min(y, m_graph.graphRect().height()), headroom);
}

const emsi_unit *ZMarkerPainter::labelScale(double level) const
{
    const emu_entry *unit = m_graph.measureUnit();
    // Units that are not linear get no prefix; factorOf() then gives 1.
    if (!unit || !unit->isLinear())
        return nullptr;
    const double magnitude = std::abs(level);
    const emsi_unit *axisScale = m_graph.unitScaling();
    // On an axis without prefix, 0.00005 would read 0.00, so a prefix is looked up, such as micro
    // for 50. On an axis in thousandths the same level is 0.05 and keeps the axis' prefix.
    return magnitude / factorOf(axisScale) < SmallestShownLevel ? emsi_find_scale(magnitude, PrefixThreshold)
                                                                : axisScale;
}

QString ZMarkerPainter::labelText(const Placement &placement) const
{
    const Marker &marker = *placement.marker;
    const Marker::DisplayOptions options = marker.displayOptions();
    const emu_entry *unit = m_graph.measureUnit();
    // ShowLabel goes before ShowValue, so a marker with both gets its label text, even if it has a
    // reference marker.
    if (options.testFlag(Marker::ShowLabel))
        return marker.label(options.testFlag(Marker::LabelWithFrequency), unit, placement.scale);
    if (!options.testFlag(Marker::ShowValue))
        return {};
    if (!marker.referenceMarker())
        return marker.valueAsString(unit, placement.scale, true);

    // Numbers start at 1, as in place(): a reference at index 2 reads "Δ3".
    const int referenceNumber = m_graph.markerList()->indexOf(marker.referenceMarker()) + 1;
    return QStringLiteral("Δ%1 %2").arg(referenceNumber).arg(marker.deltaAsString(unit, placement.scale, true));
}

QPen ZMarkerPainter::tracePen(int traceId) const
{
    const ZSpectrumTrace *trace = m_graph.traceById(traceId);
    return trace ? trace->linePen() : QPen(Qt::gray);
}

std::optional<ZMarkerTable::Sum> ZMarkerPainter::sum() const
{
    const emu_entry *unit = m_graph.measureUnit();
    if (!unit || !unit->isLinear())
        return std::nullopt;

    const ZSpectrumMarkerList &markers = *m_graph.markerList();
    for (int traceId = 0; traceId < ZTrace::Count; ++traceId) {
        if (!m_graph.isTraceEnabled(traceId))
            continue;
        const ZMeasurementValue total = markers.getMarkerSum(traceId, unit);
        // The first enabled trace with a sum wins: if traces 0 and 2 are enabled and 0 has none,
        // the sum of 2 is shown.
        if (total.isUnset())
            continue;
        const emsi_unit *scale = labelScale(total.value);
        // The first marker only lends its formatting; the value written is the total.
        return ZMarkerTable::Sum{markers.at(0)->valueAsString(total, unit, scale, false),
                                 emsi_apply_scale(total.value, unit, scale).unitText, tracePen(traceId)};
    }
    return std::nullopt;
}

void ZMarkerPainter::drawPointer(QPainter &painter, const Placement &placement) const
{
    if (!placement.inGraph || !placement.inRange)
        return;

    const Marker::DisplayOptions options = placement.marker->displayOptions();
    if (options.testFlag(Marker::ShowLine)) {
        // A marker that stays visible on a hidden trace shows a grey dashed line in place of its
        // own pen.
        QPen linePen = placement.traceShown ? pen(placement.marker->type()) : QPen(Qt::gray);
        linePen.setStyle(placement.traceShown ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(linePen);
        painter.drawLine(QLineF(placement.tip.x(), 0.0, placement.tip.x(), m_graph.graphRect().height()));
    }
    if (options.testFlag(Marker::ShowSymbol))
        m_pixmaps.drawSymbol(painter, placement.tip + SymbolOffset, placement.symbol);
}

QRectF ZMarkerPainter::placeNumber(const QFontMetrics &metrics, const Placement &placement, ZTextPlaces &places) const
{
    const Marker::DisplayOptions options = placement.marker->displayOptions();
    // With ShowTextSymbol, drawLabel() puts the number in a tile beside the label, so it needs no
    // place here.
    if (!placement.inGraph || !options.testFlag(Marker::ShowNumber) || options.testFlag(Marker::ShowTextSymbol))
        return {};
    // The number belongs beside its symbol, or nowhere.
    const QRectF wanted(placement.tip + NumberOffset,
                        QSizeF(metrics.horizontalAdvance(QString::number(placement.number)), metrics.height()));
    // find() only looks, while place() also takes. Asking first means that nothing is taken when
    // the only free spot lies elsewhere.
    return places.find({wanted}) == wanted ? places.place({wanted}) : QRectF();
}

QRectF ZMarkerPainter::placeLabel(const QFontMetrics &metrics, const Placement &placement, ZTextPlaces &places) const
{
    const Marker::DisplayOptions options = placement.marker->displayOptions();
    if (!placement.inGraph || !(options & LabelOptions))
        return {};

    // Centres the text on the symbol's height: with a symbol 20 high and a font 14 high, it
    // reaches from 17 to 3 above the tip.
    const int centring = (SymbolHeight - metrics.height()) / 2;
    const QRectF right(placement.tip + QPointF(LabelDistance, centring - SymbolHeight),
                       QSizeF(metrics.horizontalAdvance(labelText(placement)), metrics.height()));
    // On the left, the edge of the graph does not cut a reading short.
    QRectF left = right;
    // The text ends this far left of the tip: with a tile 16 wide, 30 - 16 = 14.
    left.moveRight(placement.tip.x() - (LabelDistance - ZMarkerPixmaps::TileSize));

    // The search includes the number's tile to the left of the text; afterwards the tile is cut
    // off again, as drawLabel() expects the box of the text alone.
    const double tile = options.testFlag(Marker::ShowTextSymbol) ? ZMarkerPixmaps::TileSize : 0.0;
    const QRectF found = places.place({right.adjusted(-tile, 0, 0, 0), left.adjusted(-tile, 0, 0, 0)});
    // A null rectangle is returned untouched, because adjusting it would give it a width and
    // drawLabel() would no longer see it as missing.
    return found.isNull() ? found : found.adjusted(tile, 0, 0, 0);
}

void ZMarkerPainter::drawLabel(QPainter &painter, const Placement &placement, const QRectF &box,
                               const QRectF &number) const
{
    if (!number.isNull()) {
        painter.setPen(m_graph.fontColor());
        // Drawn from a point, text stands on its baseline, hence the ascent is added to the top of
        // the box.
        painter.drawText(number.topLeft() + QPointF(0, painter.fontMetrics().ascent()),
                         QString::number(placement.number));
    }
    if (box.isNull())
        return;

    painter.setPen(m_graph.fontColor());
    // Hides the traces behind the text; the number tile is drawn outside this box.
    painter.fillRect(box, backgroundFor(m_graph.fontColor()));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
                     labelText(placement));
    if (placement.marker->displayOptions().testFlag(Marker::ShowTextSymbol))
        m_pixmaps.drawNumber(painter, QPoint(int(box.x()) - ZMarkerPixmaps::TileSize, int(box.y())), placement.number);
}

void ZMarkerPainter::drawTable(QPainter &painter, const QVector<Placement> &placements, const ZTextPlaces &places)
{
    QVector<ZMarkerTable::Entry> entries;
    entries.reserve(placements.size());
    for (const Placement &placement : placements) {
        const Marker &marker = *placement.marker;
        entries.append({marker.labelItems(m_graph.measureUnit(), placement.scale), placement.symbol,
                        tracePen(marker.trace()), marker.isEnabled(),
                        marker.isEnabled() && marker.type() != Marker::Cal});
    }

    // The top right corner; where that is taken, the bottom right one, below the levels of most signals; else as
    // near to either as there is room for all rows, or at least for one.
    const std::optional<ZMarkerTable::Sum> total = sum();
    const int fontHeight = painter.fontMetrics().height();
    const QRectF graphRect = m_graph.graphRect();
    const double width = std::min(ZMarkerTable::Width, graphRect.width());
    const double fullHeight =
        std::min(ZMarkerTable::fullHeight(fontHeight, entries, total.has_value()), graphRect.height());
    // Never more than the full height, so the second search cannot ask for more room than the
    // first.
    const double leastHeight = std::min(ZMarkerTable::leastHeight(fontHeight, total.has_value()), fullHeight);
    const auto corners = [&](double height) {
        const double left = graphRect.width() - width;
        return QVector<QRectF>{{left, 0.0, width, height}, {left, graphRect.height() - height, width, height}};
    };
    // find() takes nothing, and no text of the markers is placed after the table.
    QRectF frame = places.find(corners(fullHeight));
    if (frame.isNull())
        frame = places.find(corners(leastHeight));
    if (frame.isNull())
        return;

    painter.save();
    // Only the height is shifted; the table gets the whole width of the graph as its room.
    painter.translate(0.0, frame.top());
    painter.setBrush(m_graph.scene() ? m_graph.scene()->backgroundBrush() : QBrush());
    const QSizeF room(graphRect.width(), places.roomBelow(frame));
    // The content counts from the shifted origin. With the graph at (50, 20) and the frame's top
    // at 100, content at (400, 0) ends up at (450, 120), which markerLegendRect() reports.
    if (const std::optional<QRectF> content = m_table.draw(painter, room, entries, total))
        m_tableRect = content->translated(graphRect.topLeft() + QPointF(0.0, frame.top()));
    painter.restore();
}
