#include "graphics/views/daylog/zgraphicsdaylogwidget.h"

#include "core/util/zconnectiongroup.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/scene/axes/ztimerasteraxis.h"
#include "graphics/views/daylog/zdaylog_p.h"
#include "graphics/views/daylog/zkeptcolumns_p.h"
#include "graphics/views/zframes_p.h"
#include "graphics/views/zlevelsnapshot_p.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr int DefaultSeconds = 3600;
constexpr int TimeIntervals = 6;
constexpr int SecondsPerDay = 24 * 60 * 60;
constexpr int LevelIntervals = 5;
constexpr int JoinedPointsPerPixel = 2;
constexpr int ShadeAlpha = 80;
/// A lone level, whose line has no length, is drawn as a dot of this radius in pixels.
constexpr double LoneLevelRadius = 4.5;
/// A level is drawn at most this many pixels outside the graph, where its lines are as good as vertical.
constexpr double FarthestOvershoot = 10000.0;

bool convertsDirectly(const emu_entry *from, const emu_entry *to)
{
    double converted = 0.0;
    return from && to && emconv4(1.0, from->id, &converted, to->id) == EMCONV_OK;
}

} // namespace

class ZGraphicsDaylogWidgetPrivate
{
public:
    explicit ZGraphicsDaylogWidgetPrivate(ZGraphicsDaylogWidget *q)
        : q(q)
    {
    }

    double xOf(unsigned int key, const QRectF &graph) const;
    QPolygonF visibleLine() const;
    QPolygonF outlineBelow(QPolygonF line) const;

    ZGraphicsDaylogWidget *const q;
    ZTimeRasterAxis *const timeAxis = new ZTimeRasterAxis(Qt::AlignTop | Qt::AlignJustify);
    ZDaylog log;
    ZKeptColumns keptColumns;
    ZConnectionGroup processorConnections;
    /// The key at the right edge. Unlike an offset in pixels, it shows the same times after a resize.
    double windowEnd = 0.0;
    int seconds = DefaultSeconds;
    std::optional<double> dragX; ///< Where the pointer was last, while the button is down.
    QPen dataPen = QPen(Qt::green);
    bool filledGraph = true;
    bool dirty = true;
};

double ZGraphicsDaylogWidgetPrivate::xOf(unsigned int key, const QRectF &graph) const
{
    return graph.right() - (windowEnd - key) * graph.width() / seconds;
}

/// The line joins about two points a pixel. Where a pixel stands for more seconds than that, each point is the
/// highest of the seconds of its step, at its own time, so that no spike is passed over. A line filled to the bottom
/// needs no lowest: the shade below the highest covers it. The steps begin at whole multiples of their length, so
/// that a step keeps its point while the window moves on.
QPolygonF ZGraphicsDaylogWidgetPrivate::visibleLine() const
{
    const QRectF graph = q->graphRect();
    const ZLevelSnapshot levels(*q);
    const std::vector<ZDaylog::Level> &points = log.levels();
    const double secondsPerStep = std::trunc(seconds / graph.width() / JoinedPointsPerPixel);
    const auto step = static_cast<unsigned int>(std::clamp(secondsPerStep, 1.0, double(UINT_MAX)));
    const auto placed = [&](const ZDaylog::Level &point) {
        const double height = qBound(-FarthestOvershoot, levels.heightOf(point.value, graph.height()),
                                     graph.height() + FarthestOvershoot);
        return QPointF(xOf(point.key, graph), graph.bottom() - height);
    };

    using Position = std::vector<ZDaylog::Level>::const_iterator;
    const auto end = points.end();
    const auto firstFrom = [](Position from, Position to, double key) {
        return std::lower_bound(from, to, key,
                                [](const ZDaylog::Level &level, double wanted) { return level.key < wanted; });
    };
    // The steps that lie wholly in the window are known; those at its edges are found here.
    const double windowStart = std::ceil(windowEnd - seconds);
    const std::vector<ZDaylog::Level> *known = step > 1 ? &log.highestPerStep(step) : nullptr;

    QPolygonF line;
    auto point = firstFrom(points.begin(), end, windowStart);
    while (point != end && point->key <= windowEnd) {
        const unsigned int stepIndex = point->key / step;
        const double stepBegin = double(point->key - point->key % step);
        const double stepEnd = stepBegin + step - 1;
        if (known && stepBegin >= windowStart && stepEnd <= windowEnd && stepIndex < known->size()) {
            if (const ZDaylog::Level &highest = (*known)[stepIndex]; !std::isnan(highest.value))
                line.append(placed(highest));
            // The keys are whole seconds, each once, so the next step begins at most a step's length further on.
            const auto ahead = std::min(std::distance(point, end), std::ptrdiff_t(step));
            point = firstFrom(point, point + ahead, stepEnd + 1);
            continue;
        }
        auto highest = end;
        for (; point != end && point->key <= std::min(stepEnd, windowEnd); ++point) {
            if (std::isfinite(point->value) && (highest == end || point->value > highest->value))
                highest = point;
        }
        if (highest != end)
            line.append(placed(*highest));
    }
    return line;
}

/// The closed outline of the area below \a line. The last level holds up to the right edge.
QPolygonF ZGraphicsDaylogWidgetPrivate::outlineBelow(QPolygonF line) const
{
    const QRectF graph = q->graphRect();
    const QPointF end(graph.right(), line.constLast().y());
    const QPointF foot(std::max(graph.left(), xOf(log.points().firstKey(), graph)), graph.bottom());
    line.prepend(foot);
    line << end << graph.bottomRight() << foot;
    return line;
}

ZGraphicsDaylogWidget::ZGraphicsDaylogWidget(QGraphicsItem *parent)
    : ZGraphicsRasterWidget(parent)
    , d(std::make_unique<ZGraphicsDaylogWidgetPrivate>(this))
{
    d->timeAxis->setPrecision(TimeIntervals);
    d->timeAxis->setRasterLinePen(QPen(Qt::gray));
    d->timeAxis->setAutoScalingEnabled(false);
    addRasterAxis(d->timeAxis);

    auto *levelAxis = new ZMeasurementRasterAxis(Qt::AlignLeft | Qt::AlignJustify);
    levelAxis->setDisplayRasterLines(false);
    levelAxis->setScalingMode(ZGenericRasterAxis::LinearDecadeScaling);
    levelAxis->setPrecision(LevelIntervals);
    addRasterAxis(levelAxis);
    syncMeasurementAxis();

    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsDaylogWidget::updateSceneTitle);
    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsDaylogWidget::updateScrollValue);
    setSeconds(DefaultSeconds);
}

ZGraphicsDaylogWidget::~ZGraphicsDaylogWidget() = default;

int ZGraphicsDaylogWidget::seconds() const
{
    return d->seconds;
}

void ZGraphicsDaylogWidget::setTimeZone(const QTimeZone &zone)
{
    d->timeAxis->setTimeZone(zone);
}

void ZGraphicsDaylogWidget::setSeconds(int seconds)
{
    d->seconds = std::max(seconds, 1);
    d->windowEnd = dataPoints().isEmpty() ? 0 : dataPoints().lastKey();
    // A window of days has its labels a day or hours apart, which the time of day alone leaves all alike.
    const int labelDistance = std::max(d->seconds / TimeIntervals, 1);
    d->timeAxis->setDateFormat(d->seconds <= SecondsPerDay      ? QStringLiteral("hh:mm:ss")
                               : labelDistance >= SecondsPerDay ? QStringLiteral("d MMM")
                                                                : QStringLiteral("d MMM hh:mm"));
    d->timeAxis->setDisplayPrecision(labelDistance);
    updateGrid();
}

QPen ZGraphicsDaylogWidget::dataPen() const
{
    return d->dataPen;
}

void ZGraphicsDaylogWidget::setDataPen(const QPen &pen)
{
    d->dataPen = pen;
    update();
}

bool ZGraphicsDaylogWidget::filledGraph() const
{
    return d->filledGraph;
}

void ZGraphicsDaylogWidget::setFilledGraph(bool filled)
{
    if (std::exchange(d->filledGraph, filled) != filled)
        update();
}

const QMap<unsigned int, ZMeasurementValue> &ZGraphicsDaylogWidget::dataPoints() const
{
    return d->log.points();
}

std::pair<int, QList<ZFrequency>> ZGraphicsDaylogWidget::secondsWithoutLevelsFrom(unsigned int first) const
{
    const QMap<unsigned int, ZDaylog::Measured> &measured = d->log.measured();
    int seconds = 0;
    std::set<ZFrequency> frequencies;
    for (auto second = measured.lowerBound(first); second != measured.cend(); ++second) {
        if (second->lacking.empty())
            continue;
        ++seconds;
        frequencies.insert(second->lacking.cbegin(), second->lacking.cend());
    }
    return {seconds, QList<ZFrequency>(frequencies.cbegin(), frequencies.cend())};
}

QDateTime ZGraphicsDaylogWidget::startTime() const
{
    return d->log.startTime();
}

ZLevelRange ZGraphicsDaylogWidget::levelRange(double noise) const
{
    return d->log.levelRange(noise);
}

void ZGraphicsDaylogWidget::reset()
{
    d->log.clear();
    d->windowEnd = 0.0;
    updateGrid();
}

void ZGraphicsDaylogWidget::setMeasureUnit(const emu_entry *unit)
{
    if (unit == measureUnit())
        return;

    if (convertsDirectly(measureUnit(), unit))
        d->log.convertTo(unit);
    else
        reset();
    ZGraphicsRasterWidget::setMeasureUnit(unit);
    updateGrid();
}

void ZGraphicsDaylogWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    d->processorConnections.clear();
    if (current) {
        d->processorConnections
            << connect(current, &ZSweepProcessor::boundaryChanged, this, &ZGraphicsDaylogWidget::updateSceneTitle)
            << connect(current, &ZSweepProcessor::sweepProfileChanged, this, &ZGraphicsDaylogWidget::updateSceneTitle)
            << connect(current, &ZSweepProcessor::sweepFinished, this, &ZGraphicsDaylogWidget::sweepFinished)
            << connect(current, &ZSweepProcessor::reset, this, &ZGraphicsDaylogWidget::reset);
    }
    ZGraphicsRasterWidget::processorChanged(previous, current);
    reset();
    updateSceneTitle();
}

void ZGraphicsDaylogWidget::sweepFinished(ZSweep &sweep)
{
    unsigned int moved = 0;
    const std::optional<unsigned int> key = d->log.add(sweep, measureUnit(), &moved);
    if (!key)
        return;

    // A window dragged to the past keeps to its times where the keys move on.
    d->windowEnd = d->dragX ? d->windowEnd + moved : *key;
    d->dirty = true;
    if (hasView(*this))
        updateGrid();
}

void ZGraphicsDaylogWidget::advance(int phase)
{
    if (phase == AdvancePhase && std::exchange(d->dirty, false))
        updateGrid();
}

void ZGraphicsDaylogWidget::updateGrid()
{
    d->timeAxis->setReferenceDateOffset(d->log.startTime().addSecs(qint64(d->windowEnd - d->seconds)), d->seconds);
    update();
}

void ZGraphicsDaylogWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsRasterWidget::resizeEvent(event);
    updateGrid();
}

void ZGraphicsDaylogWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        d->dragX = event->pos().x();
    else
        ZGraphicsRasterWidget::mousePressEvent(event);
}

void ZGraphicsDaylogWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d->dragX || graphRect().isEmpty())
        return;

    const double x = event->pos().x();
    d->windowEnd -= (x - std::exchange(*d->dragX, x)) * d->seconds / graphRect().width();
    updateGrid();
}

void ZGraphicsDaylogWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        d->dragX.reset();
}

void ZGraphicsDaylogWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    if (graphRect().isEmpty() || dynamic() <= 0.0)
        return;
    QPolygonF line = d->visibleLine();
    if (line.isEmpty())
        return;

    painter->save();
    painter->setClipRect(graphRect().adjusted(0, 0, 1, 1), Qt::IntersectClip);
    QColor shade;
    int newest = line.size() - 1;
    // The newest level lies at the right edge: alone, as in a log of one sweep, its line has no length, and the picture
    // would look as if nothing had been measured.
    const bool isLone = line.size() == 1;
    const QPointF lone = line.constFirst();
    if (d->filledGraph) {
        shade = d->dataPen.color();
        shade.setAlpha(ShadeAlpha);
        line = d->outlineBelow(line);
        ++newest;
    }
    d->keptColumns.paint(painter, graphRect(), line, newest, d->dataPen, shade);
    if (isLone) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(d->dataPen.color());
        painter->drawEllipse(lone, LoneLevelRadius, LoneLevelRadius);
    }
    painter->restore();
}

#include "moc_zgraphicsdaylogwidget.cpp"
