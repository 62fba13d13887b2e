#include "graphics/scene/axes/zlabellayout_p.h"

#include "graphics/scene/axes/zfrequencyrasteraxis.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace {

/// About the blank margin of a text item: so much of a label may reach past the plotting rectangle or the widget.
constexpr double LabelOffset = 4.5;

/// Side paddings of some width are all widened alike, so that graphs line up and stay put when their labels change.
constexpr double NarrowSidePadding = 25.0;
constexpr double CommonSidePadding = 80.0;

constexpr int MaxRememberedSizes = 1000;

/// Of the height of a line: so far apart the letters of two labels, one above the other, stay at least.
constexpr double StackedGap = 0.125;

enum Side { Left, Top, Right, Bottom, NoSide };

Side sideOf(const ZGenericRasterAxis &axis)
{
    const Qt::Alignment alignment = axis.alignment();
    if (alignment & Qt::AlignLeft)
        return Left;
    if (alignment & Qt::AlignRight)
        return Right;
    if (alignment & Qt::AlignTop)
        return Top;
    return alignment & Qt::AlignBottom ? Bottom : NoSide;
}

bool hasLabelsInside(const ZGenericRasterAxis &axis)
{
    return axis.alignment() & Qt::AlignCenter;
}

double widenedSidePadding(double padding)
{
    return padding > NarrowSidePadding ? std::max(padding, CommonSidePadding) : padding;
}

/// Moves a label of this \a extent that begins at \a begin so that it stays between \a low and \a high, but for
/// \a reach.
double justified(double begin, double extent, double low, double high, double reach)
{
    return std::max(std::min(begin, high - extent + reach), low - reach);
}

QPointF tickLabelOrigin(const ZGenericRasterAxis &axis, double position, const QSizeF &size, const QRectF &graph)
{
    const bool inside = hasLabelsInside(axis);
    const bool justify = axis.alignment() & Qt::AlignJustify;
    const double inkHeight = size.height() - LabelOffset;

    double x = graph.left() + position * graph.width() - size.width() / 2;
    double y = graph.bottom() - position * graph.height() - (inside ? inkHeight : size.height()) / 2;
    if (justify) {
        // Beside the plotting rectangle, the blank margin of a label may reach past its corners. Inside it, as on the
        // ramp of a colour legend that fills it from edge to edge, the letters would touch or cross its edges, and a
        // label moved there later would run into its neighbour, so the whole label stays inside.
        const double reach = inside ? 0.0 : LabelOffset;
        x = justified(x, size.width(), graph.left(), graph.right(), reach);
        y = justified(y, size.height(), graph.top(), graph.bottom(), reach);
    }

    switch (sideOf(axis)) {
    case Left:
        return {inside ? graph.left() : graph.left() - size.width(), y};
    case Right:
        return {inside ? graph.right() - size.width() : graph.right(), y};
    case Top:
        return {x, inside ? graph.top() : graph.top() - inkHeight};
    case Bottom:
        return {x, inside ? graph.bottom() - inkHeight : graph.bottom()};
    case NoSide:
        break;
    }
    return {};
}

bool isCentreFrequency(const ZGenericRasterAxis &axis, double position)
{
    return qobject_cast<const ZFrequencyRasterAxis *>(&axis) && float(position) == float(axis.length() / 2);
}

bool isAtEnd(const ZGenericRasterAxis &axis, double position)
{
    return position == 0.0 || position == axis.length();
}

/// Whether the label at \a position wins over the one before it, at \a previous. Otherwise the earlier one wins,
/// but beside the plotting rectangle a label at an end of the axis gives way to its neighbour: it is moved inwards
/// to stay within the graph, and would push out the tick beside it, which keeps the steps of the scale even.
bool takesPrecedence(const ZGenericRasterAxis &axis, double position, double previous)
{
    if (axis.isMovingRaster())
        return position < axis.length() / axis.items().size();
    // On the ramp of a colour legend the ends are what the colours run between, and stay.
    if (hasLabelsInside(axis))
        return position == axis.length();
    return isAtEnd(axis, previous) && !isAtEnd(axis, position);
}

} // namespace

void ZLabelLayout::setFont(const QFont &font)
{
    m_font = font;
    m_blankWidth = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    m_sizes.clear();
}

QFont ZLabelLayout::font(bool emphasised) const
{
    QFont font = m_font;
    if (emphasised) {
        font.setItalic(true);
        font.setWeight(QFont::Bold);
    }
    return font;
}

QSizeF ZLabelLayout::measure(const QString &text, bool emphasised)
{
    return measured(text, emphasised).size;
}

/// The letters of a line reach from its baseline up to the top of its tallest letter and down to the foot of its
/// lowest one, which for digits is much less than the height of the line.
const ZLabelLayout::Measured &ZLabelLayout::measured(const QString &text, bool emphasised)
{
    const QPair<QString, bool> key(text, emphasised);
    if (const auto known = m_sizes.constFind(key); known != m_sizes.constEnd())
        return *known;

    if (m_sizes.size() >= MaxRememberedSizes)
        m_sizes.clear();
    m_document.setDefaultFont(font(emphasised));
    m_document.setHtml(text);

    Measured measure;
    measure.size = m_document.size();
    const QFontMetricsF metrics(m_document.defaultFont());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF letters = metrics.tightBoundingRect(block.text().mid(line.textStart(), line.textLength()));
            if (letters.isEmpty())
                continue;
            const double baseline = layout->position().y() + line.y() + line.ascent();
            measure.letters |= QRectF(0.0, baseline + letters.top(), 1.0, letters.height());
        }
    }
    return *m_sizes.insert(key, measure);
}

QMarginsF ZLabelLayout::paddings(const QList<ZGenericRasterAxis *> &axes)
{
    std::array<double, NoSide> room = {};
    for (const ZGenericRasterAxis *axis : axes) {
        const Side side = sideOf(*axis);
        if (side == NoSide)
            continue;

        const QList<ZRasterItem *> ticks = hasLabelsInside(*axis) ? QList<ZRasterItem *>() : axis->items();
        for (const ZRasterItem *tick : ticks) {
            const QSizeF size = measure(tick->label());
            const bool beside = side == Left || side == Right;
            room[side] = std::max(room[side], beside ? size.width() : size.height() - LabelOffset);
        }
        if (!axis->label().isEmpty())
            room[side] += measure(axis->label()).height() - LabelOffset;
    }
    return {widenedSidePadding(room[Left]), room[Top], widenedSidePadding(room[Right]), room[Bottom]};
}

QVector<ZPlacedLabel> ZLabelLayout::tickLabels(const ZGenericRasterAxis &axis, const QRectF &graph,
                                               const QRectF &bounds)
{
    QVector<ZPlacedLabel> kept;
    const QList<ZRasterItem *> ticks = axis.items();
    for (const ZRasterItem *tick : ticks) {
        ZPlacedLabel label;
        label.text = tick->label();
        label.axisPosition = tick->position();
        if (hasLabelsInside(axis))
            label.color = axis.rasterItemColor();
        place(label, axis, graph);
        if (keepWithin(label, axis, bounds) && makeRoom(kept, label, axis, graph))
            kept.append(label);
    }
    return kept;
}

void ZLabelLayout::place(ZPlacedLabel &label, const ZGenericRasterAxis &axis, const QRectF &graph)
{
    const QSizeF size = measure(label.text, label.emphasised);
    label.rect = QRectF(tickLabelOrigin(axis, label.axisPosition, size, graph), size);
}

/// A text item keeps a blank margin around its text, which may overlap that of another. Side by side, two texts that
/// are closer than a blank would read as one number, and a single blank still looks as if they touched, so they keep
/// two blanks apart. One above the other, only their letters count, as the line of a
/// label is much higher than its digits, but with a gap so that they never touch.
QRectF ZLabelLayout::drawnText(const ZPlacedLabel &label)
{
    const double margin = m_document.documentMargin();
    const double side = margin - m_blankWidth;
    const QRectF line = label.rect.marginsRemoved({side, margin, side, margin});
    const QRectF letters = measured(label.text, label.emphasised).letters;
    if (letters.isEmpty())
        return line;

    const double gap = StackedGap * QFontMetricsF(font(label.emphasised)).height() / 2;
    return {line.left(), label.rect.top() + letters.top() - gap, line.width(), letters.height() + 2 * gap};
}

bool ZLabelLayout::keepWithin(ZPlacedLabel &label, const ZGenericRasterAxis &axis, const QRectF &bounds) const
{
    if (bounds.isEmpty() || !(axis.alignment() & Qt::AlignJustify))
        return true;
    const double margin = m_document.documentMargin();
    const QRectF letters = label.rect.marginsRemoved({margin, margin, margin, margin});
    if (bounds.contains(letters))
        return true;

    const auto shift = [](double begin, double end, double low, double high) {
        return begin < low ? low - begin : end > high ? high - end : 0.0;
    };
    const Side side = sideOf(axis);
    if (side == Top || side == Bottom)
        label.rect.translate(shift(letters.left(), letters.right(), bounds.left(), bounds.right()), 0.0);
    else
        label.rect.translate(0.0, shift(letters.top(), letters.bottom(), bounds.top(), bounds.bottom()));
    return bounds.contains(label.rect.marginsRemoved({margin, margin, margin, margin}));
}

/// Drops the \a kept labels that must give way to \a label; false when it must give way itself. A centre frequency
/// that wins is emphasised, as it breaks the even run of the labels.
bool ZLabelLayout::makeRoom(QVector<ZPlacedLabel> &kept, ZPlacedLabel &label, const ZGenericRasterAxis &axis,
                            const QRectF &graph)
{
    const auto emphasiseCentre = [&](ZPlacedLabel &candidate) {
        if (!isCentreFrequency(axis, candidate.axisPosition))
            return false;
        candidate.emphasised = true;
        place(candidate, axis, graph);
        return true;
    };

    while (!kept.isEmpty() && drawnText(kept.constLast()).intersects(drawnText(label))) {
        const bool wins =
            emphasiseCentre(label)
            || (!emphasiseCentre(kept.last()) && takesPrecedence(axis, label.axisPosition, kept.last().axisPosition));
        if (!wins)
            return false;
        kept.removeLast();
    }
    return true;
}

ZPlacedLabel ZLabelLayout::caption(const ZGenericRasterAxis &axis, const QRectF &graph, const QMarginsF &paddings)
{
    constexpr double QuarterTurn = 90.0;

    ZPlacedLabel label;
    label.text = QStringLiteral("<b>%1</b>").arg(axis.label());
    const QSizeF size = measure(label.text);
    const QRectF outer = graph.marginsAdded(paddings);
    const QPointF centre = graph.center();
    const double halfLength = size.width() / 2;

    QPointF origin;
    switch (sideOf(axis)) {
    case Left:
        label.rotation = -QuarterTurn;
        origin = {outer.left(), centre.y() + halfLength};
        break;
    case Right:
        label.rotation = QuarterTurn;
        origin = {outer.right(), centre.y() - halfLength};
        break;
    case Top:
        origin = {centre.x() - halfLength, outer.top()};
        break;
    case Bottom:
        origin = {centre.x() - halfLength, outer.bottom() - size.height()};
        break;
    case NoSide:
        break;
    }
    label.rect = QRectF(origin, size);
    return label;
}
