#include "graphics/scene/axes/zlabellayout_p.h"

#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zrasteritem.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// About the blank margin of a text item: so much of a label may reach past the plotting rectangle or the widget.
constexpr double LabelOffset = 4.5;

/// Side paddings of some width are all widened alike, so that graphs line up and stay put when their labels change.
constexpr double NarrowSidePadding = 25.0;
constexpr double CommonSidePadding = 80.0;

constexpr int MaxRememberedSizes = 1000;

/// The steps of a scale that read as round numbers, times a power of ten.
constexpr std::array<double, 4> RoundMantissas = {1.0, 2.0, 2.5, 5.0};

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

/// A tick that is not one of the even steps of the scale: an end of a scale whose steps do not run to its ends, or
/// the middle of a centred one.
bool isExtraTick(const ZGenericRasterAxis &axis, double position)
{
    const ZGenericRasterAxis::ScalingMode mode = axis.scalingMode();
    return (mode != ZGenericRasterAxis::LinearEqualScaling && isAtEnd(axis, position))
        || (mode == ZGenericRasterAxis::LinearCenteredScaling && position == axis.length() / 2);
}

bool isEven(const QVector<double> &values)
{
    constexpr double Tolerance = 1e-9;
    const double step = values.size() > 1 ? values.at(1) - values.at(0) : 0.0;
    for (int i = 2; i < values.size(); ++i) {
        if (std::abs(values.at(i) - values.at(i - 1) - step) > Tolerance * std::abs(step))
            return false;
    }
    return true;
}

/// Whether \a step is 1, 2, 2.5 or 5 times a power of ten.
bool isRoundStep(double step)
{
    constexpr double Tolerance = 1e-9;
    if (!(step > 0.0))
        return false;
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    return std::any_of(RoundMantissas.begin(), RoundMantissas.end(), [&](double round) {
        return std::abs(mantissa - round) < Tolerance || std::abs(mantissa - 10.0 * round) < Tolerance;
    });
}

bool isMultipleOf(double value, double step)
{
    constexpr double Tolerance = 1e-6;
    const double ratio = value / step;
    return std::abs(ratio - std::round(ratio)) < Tolerance;
}

/// The ticks of a linear scale that lie at even steps in both place and value, in their order; empty for any other
/// scale, where leaving labels out cannot break an even run.
QVector<int> evenRun(const ZGenericRasterAxis &axis, const QList<ZRasterItem *> &ticks)
{
    constexpr int ShortestRun = 3;
    const ZGenericRasterAxis::ScalingMode mode = axis.scalingMode();
    const bool linear = mode == ZGenericRasterAxis::LinearEqualScaling
                     || mode == ZGenericRasterAxis::LinearDecadeScaling
                     || mode == ZGenericRasterAxis::LinearCenteredScaling;
    if (!linear || axis.isMovingRaster())
        return {};

    QVector<int> run;
    QVector<double> positions;
    QVector<double> values;
    for (int i = 0; i < ticks.size(); ++i) {
        if (isExtraTick(axis, ticks.at(i)->position()))
            continue;
        run.append(i);
        positions.append(ticks.at(i)->position());
        values.append(ticks.at(i)->value());
    }
    if (run.size() < ShortestRun || !isEven(positions) || !isEven(values))
        return {};
    return run;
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

/// Where the labels of an even run cannot all be shown, leaving out the ones that overlap would space the others
/// unevenly, so only every second, fourth, fifth... label of the run is shown, as few as leave out none of those.
/// Their steps stay round numbers where those of the run are, and the labels fall on their multiples. The ends and
/// the middle of the scale stay as they are, and so the labels beside them may still give way.
QVector<ZPlacedLabel> ZLabelLayout::tickLabels(const ZGenericRasterAxis &axis, const QRectF &graph,
                                               const QRectF &bounds)
{
    const QList<ZRasterItem *> ticks = axis.items();
    const QVector<ZPlacedLabel> all = labelsOf(axis, ticks, graph, bounds);
    const QVector<int> run = evenRun(axis, ticks);
    if (run.isEmpty() || keepsRun(axis, ticks, all))
        return all;

    const double step = ticks.at(run.at(1))->value() - ticks.at(run.at(0))->value();
    const bool round = isRoundStep(std::abs(step));
    const int intervals = run.size() - 1;
    // A run from end to end keeps both.
    const bool endToEnd =
        isAtEnd(axis, ticks.at(run.constFirst())->position()) && isAtEnd(axis, ticks.at(run.constLast())->position());
    for (int stride = 2; stride <= intervals; ++stride) {
        const double coarse = stride * step;
        if ((round && !isRoundStep(std::abs(coarse))) || (endToEnd && intervals % stride != 0))
            continue;
        int phase = 0;
        while (!endToEnd && phase < stride && !isMultipleOf(ticks.at(run.at(phase))->value(), coarse))
            ++phase;
        if (phase == stride)
            phase = 0;

        QList<ZRasterItem *> shown;
        for (int i = 0, next = 0; i < ticks.size(); ++i) {
            const bool inRun = next < run.size() && run.at(next) == i;
            if (!inRun || next % stride == phase)
                shown.append(ticks.at(i));
            next += inRun;
        }
        QVector<ZPlacedLabel> kept = labelsOf(axis, shown, graph, bounds);
        if (keepsRun(axis, shown, kept))
            return kept;
    }
    return all;
}

/// Every label of \a ticks that is not an end or the middle of the scale, nor beside one, is among \a kept.
bool ZLabelLayout::keepsRun(const ZGenericRasterAxis &axis, const QList<ZRasterItem *> &ticks,
                            const QVector<ZPlacedLabel> &kept)
{
    const auto isExtra = [&](int i) {
        return i >= 0 && i < ticks.size() && isExtraTick(axis, ticks.at(i)->position());
    };
    const auto isKept = [&](double position) {
        return std::any_of(kept.begin(), kept.end(),
                           [&](const ZPlacedLabel &label) { return label.axisPosition == position; });
    };
    for (int i = 0; i < ticks.size(); ++i) {
        if (isExtra(i) || isExtra(i - 1) || isExtra(i + 1) || ticks.at(i)->label().isEmpty())
            continue;
        if (!isKept(ticks.at(i)->position()))
            return false;
    }
    return true;
}

QVector<ZPlacedLabel> ZLabelLayout::labelsOf(const ZGenericRasterAxis &axis, const QList<ZRasterItem *> &ticks,
                                             const QRectF &graph, const QRectF &bounds)
{
    QVector<ZPlacedLabel> kept;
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
