#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"

class ZGraphicsHistogramWidget;

/// The histogram view: a ZGraphicsHistogramWidget, which explains the settings, below the legend of its colours.
///
/// A setter does nothing for the value that the widget has. Its signal repeats the argument, which the widget may
/// have rounded. Restoring a session emits the signals of the values that it keeps, changed or not.
class ZGRAPHICS_EXPORT ZGraphicsHistogramScene : public ZGraphicsLayoutScene
{
    Q_OBJECT

public:
    explicit ZGraphicsHistogramScene(QObject *parent = nullptr);

    /// Owned by the scene; never null.
    ZGraphicsHistogramWidget *histogramWidget() const { return m_histogram; }

    int raise() const;
    int drain() const;
    int bufferSize() const;
    int gaussRadius() const;
    /// A ZGraphicsHistogramWidget::DisplayMode.
    int displayMode() const;
    /// The widget's resolution factor.
    int resolution() const;
    int fadeoutMaxtime() const;

public slots:
    void setRaise(int raise);
    void setDrain(int drain);
    void setBufferSize(int size);
    void setGaussRadius(int radius);
    void setDisplayMode(int mode);
    void setResolution(int factor);
    void setFadeoutMaxtime(int seconds);
    /// Empties all cells.
    void reset();

signals:
    void raiseChanged(int raise);
    void drainChanged(int drain);
    void bufferSizeChanged(int size);
    void gaussRadiusChanged(int radius);
    void displayModeChanged(int mode);
    void resolutionChanged(int factor);
    void fadeoutMaxtimeChanged(int seconds);

private:
    using Getter = int (ZGraphicsHistogramWidget::*)() const;
    using Setter = void (ZGraphicsHistogramWidget::*)(int);
    using Signal = void (ZGraphicsHistogramScene::*)(int);

    void addLegend();
    /// Gives the widget @p value through @p set, and tells it through @p changed, unless @p get gives it already.
    void change(int value, Getter get, Setter set, Signal changed);

    ZGraphicsHistogramWidget *const m_histogram;
};
