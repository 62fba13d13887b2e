#pragma once

#include "graphics/scene/zgraphicsrasterwidget.h"

class ZColorLookupTable;
class ZGraphicsHistogramWidgetPrivate;

/// Shows how often each level occurs at each frequency. The graph is a grid of counters: a sweep raises those that it
/// passes through and drains all a little. Few hits are blue and many red, and a cell that has run empty fades out.
///
/// Whatever changes the meaning of a cell resets the counters: the levels, the unit, the frequency range and scale,
/// the processor and, in PointsMode, the number of values in a sweep. A resize only stretches the picture, but in a
/// scene with a view that has not drawn it yet the counters start anew at the new size of the graph.
///
/// In a scene without a view, only advance() colours the picture, and nothing fades.
class ZGRAPHICS_EXPORT ZGraphicsHistogramWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT
    Q_PROPERTY(int raise READ raise WRITE setRaise)
    Q_PROPERTY(int drain READ drain WRITE setDrain)
    Q_PROPERTY(int bufferSize READ bufferSize WRITE setBufferSize)
    Q_PROPERTY(int gaussRadius READ gaussRadius WRITE setGaussRadius)
    Q_PROPERTY(int displayMode READ displayMode WRITE setDisplayMode)
    Q_PROPERTY(int resolutionFactor READ resolutionFactor WRITE setResolutionFactor)
    Q_PROPERTY(int fadeoutMaxtime READ fadeoutMaxtime WRITE setFadeoutMaxtime)

public:
    /// Which cells a sweep hits. Sessions store the numbers.
    enum DisplayMode : int {
        LinesMode = 0,  ///< Those on the lines between its values.
        PointsMode = 1, ///< A level stretch for each value.
        FilledMode = 2, ///< Those on and below the lines, each with a fifth of the gain.
    };
    Q_ENUM(DisplayMode)

    explicit ZGraphicsHistogramWidget(QGraphicsItem *parent = nullptr);
    ~ZGraphicsHistogramWidget() override;

    /// Owned by the widget. Its dynamic is the buffer size, and its first colour stands for the most hits.
    ZColorLookupTable *colorLookupTable() const;

    /// What an empty cell gains by a hit, besides twice the drain; a fuller one gains less. 500 at first.
    int raise() const;
    /// What every cell loses with each sweep; 80 at first.
    int drain() const;
    /// The count from which a cell is raised no further; 5000 at first.
    int bufferSize() const;
    /// 1 at first, which does not blur.
    int gaussRadius() const;
    /// A DisplayMode; PointsMode at first.
    int displayMode() const;
    /// The side of a cell in pixels: 1, 2, 4 or 10; 2 at first.
    int resolutionFactor() const;
    /// The seconds that an emptied cell takes to fade; 3 at first.
    int fadeoutMaxtime() const;

    /// The sweeps counted since the last reset, and the levels among them above the top of the level window, which
    /// hit no cell, so that the picture does not show them.
    struct LevelsAbove
    {
        int sweeps = 0;       ///< Counted.
        int sweepsAbove = 0;  ///< With a level above the window.
        double highest = 0.0; ///< The highest of those levels, in the display unit without its prefix.
        ZFrequency frequency; ///< Where it lies.
    };
    LevelsAbove levelsAbove() const;
    /// The sweeps counted since the last reset that hold points without a level, as a "nan" beside a carrier, which hit
    /// no cell, so that the picture counts fewer sweeps there than elsewhere, and the frequencies of those points.
    struct LevelsMissing
    {
        int sweeps = 0;
        QList<ZFrequency> frequencies; ///< In rising order.
    };
    LevelsMissing levelsMissing() const;
    /// After how many sweeps a level is gone from the picture once no sweep measures it: one that a single sweep
    /// measured, or with \a steady one that every sweep measured. -1 where the cells do not drain.
    int sweepsToFade(bool steady) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

public slots:
    /// Starts with empty cells that fit the present size. Nothing happens without a processor.
    void reset();

    /// A negative number acts like 0 in these three.
    void setRaise(int raise);
    void setDrain(int drain);
    void setFadeoutMaxtime(int seconds);
    /// Held to 0 to ZGaussBlur::MaxRadius; shown after the next advance().
    void setGaussRadius(int radius);

    /// A change of these three resets the counters. The \a size is at least 1, and the \a factor is rounded up.
    void setBufferSize(int size);
    void setDisplayMode(int mode);
    void setResolutionFactor(int factor);

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    void advance(int phase) override;

protected slots:
    void sweepFinished(ZSweep &sweep);
    void measureUnitChanged();

private:
    const std::unique_ptr<ZGraphicsHistogramWidgetPrivate> d;
};
