#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"

#include "core/util/zconnectiongroup.h"
#include "core/util/zzoneclock.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/views/colors/zheatcolors_p.h"
#include "graphics/views/waterfall/zconcurrentlinebuilder_p.h"
#include "graphics/views/zframes_p.h"

#include <QLocale>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr qint64 SecondsPerDay = 24 * 60 * 60;

/// The steps of the time labels, in seconds: round numbers of seconds, minutes and hours.
constexpr std::array<qint64, 18> TimeSteps = {1,   2,   5,    10,   15,   30,    60,    120,   300,
                                              600, 900, 1800, 3600, 7200, 10800, 21600, 43200, SecondsPerDay};

QString timeOfDay(const QDateTime &time, ZZoneClock &clock)
{
    return clock.shown(time).time().toString(Qt::ISODate);
}

/// Seconds since 1970 on the clock of the labels, so that round steps fall on round times of day.
double clockSeconds(const QDateTime &time, ZZoneClock &clock)
{
    constexpr double MillisecondsPerSecond = 1000.0;
    const qint64 ms = time.toMSecsSinceEpoch();
    return double(ms) / MillisecondsPerSecond + clock.offsetAt(ms);
}

struct TimeTick
{
    double row; ///< From the middle of the top row down, in rows.
    QString label;
};

/// Labels at round times, \a intervals or fewer over the rows, whose start times run from \a times' first, the
/// newest, down to its last. A time lies between the two rows that it falls between, so the labels come at even steps
/// however unevenly the sweeps came; where the times jump by more than a step, the first time after the jump is
/// labelled. From the oldest row up. Rows that span more than a day are labelled with their dates, which the time of
/// day alone, at midnight or noon, leaves alike.
QVector<TimeTick> roundTimeTicks(const QVector<double> &times, int intervals)
{
    const double span = times.constFirst() - times.constLast();
    const auto fits = [&](qint64 step) { return double(step) * std::max(intervals, 1) >= span; };
    const qint64 step = *std::find_if(TimeSteps.begin(), TimeSteps.end() - 1, fits);
    const QString dated = step >= SecondsPerDay ? QStringLiteral("d MMM") : QStringLiteral("d MMM hh:mm");
    const auto label = [&](double time) {
        if (span > double(SecondsPerDay))
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(qint64(std::floor(time)), Qt::UTC), dated);
        const qint64 second = (qint64(time) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
        return QTime(0, 0).addSecs(int(second)).toString(Qt::ISODate);
    };

    QVector<TimeTick> ticks;
    const int oldest = times.size() - 1;
    if (std::fmod(times.at(oldest), double(step)) == 0.0)
        ticks.append({double(oldest), label(times.at(oldest))});
    for (int row = oldest - 1; row >= 0; --row) {
        const double newer = times.at(row);
        const double older = times.at(row + 1);
        const double time = std::floor(newer / double(step)) * double(step);
        if (time > older)
            ticks.append({row + (newer - time) / (newer - older), label(time)});
    }
    return ticks;
}

} // namespace

class ZGraphicsWaterfallWidgetPrivate
{
public:
    explicit ZGraphicsWaterfallWidgetPrivate(ZGraphicsWaterfallWidget *q);

    ZSweepLineBuilder lineBuilder() const { return {*q, blur}; }
    void placeTimeTicks() const;
    /// Colours the lines that are shown and have no image yet.
    void colourShownLines();
    void paintLines(QPainter *painter) const;

    ZGraphicsWaterfallWidget *const q;
    ZColorLookupTable *const colors;
    ZGaussBlur blur{1};
    ZManualRasterAxis *timeAxis = nullptr; ///< Null when embedded.
    ZWaterfallCache cache;
    int sweepsTaken = 0;  ///< Since the last clear().
    int sharedStarts = 0; ///< Of those, the sweeps that took the place of a line of their start.
    ConcurrentLineBuilder rebuilder;
    ZConnectionGroup processorConnections;
    int cacheSize = 1000;
    qint64 cacheMemoryLimit = ZGraphicsWaterfallWidget::DefaultCacheMemoryLimit;
    bool dirty = true;
    /// Of the time labels. It keeps the zone's offset, which would otherwise be looked up for every row drawn.
    mutable ZZoneClock clock;
};

ZGraphicsWaterfallWidgetPrivate::ZGraphicsWaterfallWidgetPrivate(ZGraphicsWaterfallWidget *q)
    : q(q)
    , colors(createHeatColors(q, ZSweepLineBuilder::ColorCount))
    , rebuilder(
          &cache, [this] { return lineBuilder(); }, [q] { q->update(q->graphRect()); })
{
}

void ZGraphicsWaterfallWidgetPrivate::placeTimeTicks() const
{
    const QSignalBlocker blocker(timeAxis);
    timeAxis->clearItems();

    const int lines = cache.visibleCount();
    if (lines == 0) {
        const ZSweep &current = q->processor()->trace(ZTrace::Current);
        timeAxis->setItem(0.0, 0.0,
                          timeOfDay(current.isEmpty() ? QDateTime::currentDateTime() : current.startTime(), clock));
        return;
    }

    // A row that holds no line yet gets no time: that of the oldest line would stand beside it.
    const int intervals = timeAxis->rasterCount();
    const double height = std::max(q->graphRect().height(), 0.0);
    const double lineWidth = q->lineWidth();
    QVector<double> times;
    for (int row = 0; row < lines && row * lineWidth < height; ++row)
        times.append(clockSeconds(cache.visibleLine(row).sweep.startTime(), clock));
    if (times.size() > 1 && height > 0.0) {
        const QVector<TimeTick> ticks = roundTimeTicks(times, intervals);
        if (ticks.size() > 1) {
            for (const TimeTick &tick : ticks) {
                const double y = (tick.row + 0.5) * lineWidth;
                if (y <= height)
                    timeAxis->setItem(1.0 - y / height, tick.row, tick.label);
            }
            return;
        }
    }

    // Rows that span too short a time for two round ones get the times of some of them.
    const double linesBottom = double(lines) * q->lineWidth();
    for (int i = 0; i <= intervals; ++i) {
        const double y = std::max(q->graphRect().height(), 0.0) * (intervals - i) / intervals;
        if (y > linesBottom)
            continue;
        const int row = std::min(int(y) / q->lineWidth(), lines - 1);
        timeAxis->setItem(double(i) / intervals, row, timeOfDay(cache.visibleLine(row).sweep.startTime(), clock));
    }
}

// A line is coloured when it is first shown rather than when its sweep comes: a report, or an analyser faster than the
// screen, finishes many sweeps that leave the window before it is painted. Every change of what colours a line colours
// anew those that have an image, so a line coloured late looks as it would have looked.
void ZGraphicsWaterfallWidgetPrivate::colourShownLines()
{
    std::optional<ZSweepLineBuilder> builder;
    for (int row = 0; row < cache.visibleCount(); ++row) {
        WaterFallLine &line = cache.visibleLine(row);
        if (!line.image.isNull())
            continue;
        if (!builder)
            builder = lineBuilder();
        line.image = builder->reducedImageOf(line.sweep);
    }
}

/// Each line lies at its own frequencies, so one from an earlier range is shifted or cut off.
void ZGraphicsWaterfallWidgetPrivate::paintLines(QPainter *painter) const
{
    const QRectF graph = q->graphRect();
    const ZFrequencyMapping range = q->frequencyMapping(graph.width());
    const ZFrequencyMapping toGraph(range.start(), range.stop(), graph.width(), range.isLogarithmic());
    const int height = q->lineWidth();

    for (int row = 0; row < cache.visibleCount() && row * height <= graph.height(); ++row) {
        const WaterFallLine &line = cache.visibleLine(row);
        const ZFrequency first = line.sweep.first().frequency;
        const ZFrequency last = line.sweep.last().frequency;

        QRectF source = line.image.rect();
        QRectF target(graph.left(), std::trunc(graph.top()) + row * height, graph.width(), height);
        if (!range.isTimeDomain() || first != last) {
            const ZFrequencyMapping toImage(first, last, source.width(), range.isLogarithmic());
            source.setLeft(toImage.position(range.start()));
            source.setRight(toImage.position(range.stop()));
            target.setLeft(graph.left() + toGraph.position(first));
            target.setRight(graph.left() + toGraph.position(last));
        }
        if (target.width() >= 1.0 && !source.isEmpty())
            painter->drawImage(target, line.image, source);
    }
}

ZGraphicsWaterfallWidget::ZGraphicsWaterfallWidget(bool embedded, QGraphicsItem *parent)
    : ZGraphicsRasterWidget(parent)
    , d(std::make_unique<ZGraphicsWaterfallWidgetPrivate>(this))
{
    if (!embedded) {
        auto *frequencyAxis = new ZFrequencyRasterAxis(Qt::AlignBottom | Qt::AlignJustify);
        frequencyAxis->setDisplayRasterLines(false);
        addRasterAxis(frequencyAxis);
        syncFrequencyAxis();

        d->timeAxis = new ZManualRasterAxis(Qt::AlignLeft | Qt::AlignJustify);
        d->timeAxis->setDisplayRasterLines(false);
        d->timeAxis->setBoundaries(0, maxDisplayLines());
        d->timeAxis->setItem(1.0, maxDisplayLines(), timeOfDay(QDateTime::currentDateTime(), d->clock));
        addRasterAxis(d->timeAxis);
    }

    connect(d->colors, &ZColorLookupTable::colorsChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    connect(this, &ZGraphicsWidget::dynamicChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    connect(this, &ZGraphicsWidget::noiseChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    connect(this, &ZGraphicsWidget::unitScalingChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    connect(this, &ZGraphicsWidget::freqLogScalingChanged, this, &ZGraphicsWaterfallWidget::rebuildLines);
    // Squeezing a line that was reduced for a wider graph would drop narrow peaks.
    connect(this, &ZGraphicsRasterWidget::graphRectChanged, this, [this](const QRectF &oldRect, const QRectF &newRect) {
        if (int(oldRect.width()) != int(newRect.width()))
            rebuildLines();
    });

    updateScrollBar();
}

ZGraphicsWaterfallWidget::~ZGraphicsWaterfallWidget() = default;

ZColorLookupTable *ZGraphicsWaterfallWidget::colorLookupTable() const
{
    return d->colors;
}

int ZGraphicsWaterfallWidget::gaussRadius() const
{
    return d->blur.radius();
}

void ZGraphicsWaterfallWidget::setTimeZone(const QTimeZone &zone)
{
    d->clock = ZZoneClock(zone);
    d->dirty = true;
    update();
}

void ZGraphicsWaterfallWidget::setGaussRadius(int radius)
{
    d->blur.setRadius(radius);
    rebuildLines();
}

int ZGraphicsWaterfallWidget::cacheSize() const
{
    return d->cacheSize;
}

void ZGraphicsWaterfallWidget::setCacheSize(int newSize)
{
    d->cacheSize = std::max(newSize, 1);
    updateScrollBar();
}

qint64 ZGraphicsWaterfallWidget::cacheMemoryLimit() const
{
    return d->cacheMemoryLimit;
}

void ZGraphicsWaterfallWidget::setCacheMemoryLimit(qint64 bytes)
{
    d->cacheMemoryLimit = std::max<qint64>(bytes, 1);
    if (d->cache.bytes() <= d->cacheMemoryLimit)
        return;
    d->cache.fit(d->cacheMemoryLimit);
    showWindow();
    emit cacheChanged();
}

int ZGraphicsWaterfallWidget::cacheCapacity() const
{
    const int points = d->cache.newestPointCount();
    if (points == 0)
        return cacheSize();
    return int(std::min<qint64>(cacheSize(), cacheMemoryLimit() / ZWaterfallCache::bytesFor(points)));
}

int ZGraphicsWaterfallWidget::cacheEntries() const
{
    return d->cache.count();
}

float ZGraphicsWaterfallWidget::cacheFillRate() const
{
    const int capacity = cacheCapacity();
    return capacity > 0 ? float(cacheEntries()) / float(capacity) : 0.0F;
}

int ZGraphicsWaterfallWidget::maxDisplayLines() const
{
    return d->cache.windowSize();
}

void ZGraphicsWaterfallWidget::setMaxDisplayLines(int newLineCount)
{
    const int count = std::clamp(newLineCount, 1, cacheSize());
    if (count == maxDisplayLines())
        return;

    d->cache.setWindowSize(count);
    if (d->timeAxis)
        d->timeAxis->setBoundaries(0, count);
    showWindow();
    emit lineCountChanged(count);
}

int ZGraphicsWaterfallWidget::lineWidth() const
{
    return std::max(int(std::ceil(graphRect().height() / maxDisplayLines())), 1);
}

int ZGraphicsWaterfallWidget::offset() const
{
    return d->cache.offset();
}

void ZGraphicsWaterfallWidget::setOffset(int newOffset)
{
    d->cache.setOffset(newOffset);
    showWindow();
}

void ZGraphicsWaterfallWidget::scrollValueChanged(int value)
{
    setOffset(value);
}

void ZGraphicsWaterfallWidget::updateScrollBar()
{
    QScrollBar *bar = scrollBar();
    if (!bar)
        return;

    const QSignalBlocker blocker(bar);
    bar->setRange(0, d->cache.maxOffset());
    bar->setPageStep(maxDisplayLines());
    bar->setValue(offset());
}

ZGraphicsWaterfallWidget::Shown ZGraphicsWaterfallWidget::shown() const
{
    // A graph lower than its lines, as one of many lines in a small picture, leaves the oldest of them below its edge.
    const QRectF graph = graphRect();
    const double room = graph.bottom() - std::trunc(graph.top());
    const int rows = room > 0.0 ? int(std::ceil(room / lineWidth())) : 0;
    Shown shown{std::min(d->cache.visibleCount(), rows), d->sweepsTaken, d->sharedStarts, {}, {}, 0, {}};
    if (shown.lines > 0) {
        shown.from = d->cache.visibleLine(shown.lines - 1).sweep.startTime();
        shown.to = d->cache.visibleLine(0).sweep.stopTime();
    }
    std::set<ZFrequency> lacking;
    for (int line = 0; line < shown.lines; ++line) {
        bool lacks = false;
        for (const ZMeasurementValue &point : d->cache.visibleLine(line).sweep) {
            if (!std::isfinite(point.value)) {
                lacks = true;
                lacking.insert(point.frequency);
            }
        }
        shown.linesWithoutLevel += int(lacks);
    }
    shown.withoutLevelAt = QList<ZFrequency>(lacking.cbegin(), lacking.cend());
    return shown;
}

void ZGraphicsWaterfallWidget::clear()
{
    d->cache.clear();
    d->sweepsTaken = 0;
    d->sharedStarts = 0;
    showWindow();
    emit cacheChanged();
}

void ZGraphicsWaterfallWidget::showWindow()
{
    updateScrollBar();
    updateScalarLabels();
    update(graphRect());
}

void ZGraphicsWaterfallWidget::updateScalarLabels()
{
    if (!d->timeAxis || !isProcessorReady())
        return;
    d->placeTimeTicks();
    updateRasterItems();
}

void ZGraphicsWaterfallWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    d->processorConnections.clear();
    if (current) {
        // The lines of another source would stand among the new ones, with their own times.
        if (current != previous)
            clear();
        d->processorConnections << connect(current, &ZSweepProcessor::sweepFinished, this,
                                           &ZGraphicsWaterfallWidget::sweepFinished)
                                << connect(current, &ZSweepProcessor::boundaryChanged, this,
                                           &ZGraphicsWaterfallWidget::boundaryChanged)
                                << connect(current, &ZSweepProcessor::reset, this, &ZGraphicsWaterfallWidget::clear);
    }
    ZGraphicsRasterWidget::processorChanged(previous, current);
    update(graphRect());
}

void ZGraphicsWaterfallWidget::boundaryChanged()
{
    syncFrequencyAxis();
    // A line of the range before takes another share of the graph's columns in the new one.
    rebuildLines();
    update(graphRect());
}

void ZGraphicsWaterfallWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsRasterWidget::resizeEvent(event);
    updateScalarLabels();
}

void ZGraphicsWaterfallWidget::sweepFinished(ZSweep &sweep)
{
    if (sweep.isEmpty())
        return;

    ++d->sweepsTaken;
    // Sweeps whose clock stood still would otherwise fill one line, one over the other, without a word.
    d->sharedStarts += int(d->cache.holdsStart(sweep.startTime()));
    // The estimate, which counts the images that the line will have, is checked before the line is kept.
    if (ZWaterfallCache::bytesFor(sweep.size()) <= cacheMemoryLimit())
        d->cache.insert(std::make_shared<WaterFallLine>(WaterFallLine{sweep, QImage()}), cacheMemoryLimit());
    d->dirty = true;
    updateScrollBar();
    emit cacheChanged();
}

void ZGraphicsWaterfallWidget::advance(int phase)
{
    if (phase != AdvancePhase || !std::exchange(d->dirty, false))
        return;
    d->cache.trim(cacheSize());
    showWindow();
}

void ZGraphicsWaterfallWidget::forceUpdate()
{
    advance(AdvancePhase);
    updateGraphRect();
    updateScalarLabels();
    d->rebuilder.finish();
    update();
}

void ZGraphicsWaterfallWidget::rebuildLines()
{
    d->rebuilder.request();
}

QImage ZGraphicsWaterfallWidget::createSweepLine(const ZSweep::Points &values) const
{
    return d->lineBuilder().imageOf(values);
}

void ZGraphicsWaterfallWidget::setSweepLinePixel(const ZMeasurementValue &value, QImage &image, int from, int to) const
{
    const QRgb color = d->lineBuilder().colorOf(value);
    for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
        image.setPixel(x, 0, color);
}

void ZGraphicsWaterfallWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ZGraphicsRasterWidget::paint(painter, option, widget);
    if (!isProcessorReady() || graphRect().isEmpty() || dynamic() <= 0.0)
        return;

    // A viewport is painted again when the lines are ready; an image or a page is not.
    if (!widget)
        d->rebuilder.finish();
    d->colourShownLines();

    painter->save();
    painter->setClipRect(graphRect(), Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing, false);
    d->paintLines(painter);
    painter->restore();
}

#include "moc_zgraphicswaterfallwidget.cpp"
