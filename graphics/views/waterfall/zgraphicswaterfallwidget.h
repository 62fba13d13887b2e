#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

#include <QDateTime>
#include <QImage>
#include <QTimeZone>

class ZColorLookupTable;
class ZGraphicsWaterfallWidgetPrivate;

/// Shows each finished sweep as a line of colours, the newest on top, over a frequency axis and beside a time axis (a
/// ZManualRasterAxis). Its scroll bar moves through the cached lines, not through the levels.
///
/// The lines keep their values, and are coloured anew in the background when the levels, the unit, the colours or the
/// width change. A rendering outside a view waits for that.
class ZGRAPHICS_EXPORT ZGraphicsWaterfallWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT
    Q_PROPERTY(int gaussRadius READ gaussRadius WRITE setGaussRadius)
    Q_PROPERTY(int cacheSize READ cacheSize WRITE setCacheSize)
    Q_PROPERTY(int maxDisplayLines READ maxDisplayLines WRITE setMaxDisplayLines NOTIFY lineCountChanged)

public:
    /// An \a embedded waterfall has no axes.
    explicit ZGraphicsWaterfallWidget(bool embedded = false, QGraphicsItem *parent = nullptr);
    ~ZGraphicsWaterfallWidget() override;

    /// Owned by the widget. Its first colour stands for the highest levels.
    ZColorLookupTable *colorLookupTable() const;
    /// 1 at first, which does not blur.
    int gaussRadius() const;

    /// What the cached lines may take in memory at first, in bytes.
    static constexpr qint64 DefaultCacheMemoryLimit = 512LL * 1024 * 1024;

    /// The most lines that are kept; 1000 at first.
    int cacheSize() const;
    /// The most that the cached lines take in memory, in bytes, by an estimate from their numbers of points. A new
    /// line that would pass it pushes out the oldest, those scrolled to as well; one that alone would pass it is
    /// not kept.
    qint64 cacheMemoryLimit() const;
    /// The number of lines like the newest that the cache keeps: cacheSize(), or fewer where the memory runs out
    /// first. cacheSize() while there are none.
    int cacheCapacity() const;
    int cacheEntries() const;
    /// cacheEntries() as a fraction of cacheCapacity(). It can exceed 1 until the next advance().
    float cacheFillRate() const;
    /// The number of lines that are shown at once; 100 at first.
    int maxDisplayLines() const;
    /// The height of one line in pixels.
    int lineWidth() const;
    /// How many lines are newer than the top one. At 0 the view follows the sweeps; otherwise it stays on its lines.
    int offset() const;

    /// The lines shown and the sweeps that they come from, against the sweeps taken in since the last clear(): the
    /// view shows only the newest of these.
    struct Shown
    {
        int lines = 0;
        int sweeps = 0;       ///< Taken in.
        int sharedStarts = 0; ///< Of those, the sweeps that began at the start of a line, and took its place.
        QDateTime from;       ///< The start of the oldest line shown; invalid without lines.
        QDateTime to;         ///< The stop of the newest.
        /// The lines shown whose sweeps hold points without a level, as a "nan" at a carrier, which are drawn in the
        /// lowest colour, and the frequencies of those points.
        int linesWithoutLevel = 0;
        QList<ZFrequency> withoutLevelAt;
    };
    Shown shown() const;

    /// The zone whose clocks the time labels show; this computer's at first, and where \a zone is invalid.
    void setTimeZone(const QTimeZone &zone);

    /// Brings the colours, the labels and the cache up to date. Call it before rendering a scene that has no view.
    void forceUpdate();
    void updateScrollBar();

    /// The blurred image of \a values with the present settings: one row, with up to 500 pixels shared among fewer
    /// values than that, or else a pixel for each. Null for no values.
    QImage createSweepLine(const ZSweep::Points &values) const;
    /// Gives the pixels of the first row from \a from up to, but not including, \a to the colour of \a value.
    void setSweepLinePixel(const ZMeasurementValue &value, QImage &image, int from, int to) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

public slots:
    /// Held to 0 to ZGaussBlur::MaxRadius.
    void setGaussRadius(int radius);
    /// Drops all lines, as the processor's reset() does.
    void clear();
    /// At least 1. Surplus lines go at the first advance() after a sweep: the oldest, but none that were scrolled to.
    void setCacheSize(int newSize);
    /// At least 1. Lines beyond it go at once.
    void setCacheMemoryLimit(qint64 bytes);
    /// Held to what the cached lines allow.
    void setOffset(int newOffset);
    /// Held to 1 to cacheSize().
    void setMaxDisplayLines(int newLineCount);

signals:
    /// A line was added, or the cache was cleared.
    void cacheChanged();
    void lineCountChanged(int maxDisplayLines);

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

protected slots:
    /// A sweep that starts in the same millisecond as a cached one replaces it.
    void sweepFinished(ZSweep &sweep);
    void scrollValueChanged(int value) override;
    /// Labels the time axis with the start times of the lines beside its ticks.
    void updateScalarLabels();
    void boundaryChanged();
    /// Has all lines coloured anew. A burst of calls leads to one rebuild.
    void rebuildLines();
    void advance(int phase) override;

private:
    void showWindow();

    const std::unique_ptr<ZGraphicsWaterfallWidgetPrivate> d;
};
