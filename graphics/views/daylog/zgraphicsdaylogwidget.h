#pragma once

#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/scene/zlevelrange.h"

#include <QTimeZone>

#include <utility>

class ZGraphicsDaylogWidgetPrivate;

/// Logs the maximum of each finished sweep, at most one for each second, and draws these levels over time, below a
/// ZTimeRasterAxis and beside a level axis.
///
/// The newest point lies at the right edge. Dragging with the left button moves the window; the first sweep after the
/// release brings it back.
class ZGRAPHICS_EXPORT ZGraphicsDaylogWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT
    Q_PROPERTY(QPen dataPen READ dataPen WRITE setDataPen)
    Q_PROPERTY(int seconds READ seconds WRITE setSeconds)
    Q_PROPERTY(bool filledGraph READ filledGraph WRITE setFilledGraph)

public:
    explicit ZGraphicsDaylogWidget(QGraphicsItem *parent = nullptr);
    ~ZGraphicsDaylogWidget() override;

    /// The length of the window; an hour at first.
    int seconds() const;
    QPen dataPen() const;
    /// Whether the area below the line is shaded, as it is at first.
    bool filledGraph() const;

    /// The log in the unscaled display unit, by the whole seconds since its first sweep. The time stamp of a point and
    /// its frequency in hertz repeat the key.
    const QMap<unsigned int, ZMeasurementValue> &dataPoints() const;
    /// Of the seconds of dataPoints() from the key \a first on, how many have the level of a sweep that holds points
    /// without a level, as a "nan" beside a carrier, and the frequencies of those points.
    std::pair<int, QList<ZFrequency>> secondsWithoutLevelsFrom(unsigned int first) const;
    /// The start of the first sweep, which the keys count from.
    QDateTime startTime() const;
    /// The range of those of the logged levels that are finite and not below \a noise.
    ZLevelRange levelRange(double noise) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

    /// The zone whose clocks the time axis shows; this computer's at first, and where \a zone is invalid.
    void setTimeZone(const QTimeZone &zone);

public slots:
    /// At least 1. Also for the present length, the newest point goes to the right edge.
    void setSeconds(int seconds);
    void setDataPen(const QPen &pen);
    void setFilledGraph(bool filled);
    void advance(int phase) override;
    /// Empties the log, as do the processor's reset() and another processor.
    void reset();

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

protected slots:
    /// Ignores a sweep that has no maximum, or that starts before the log.
    void sweepFinished(ZSweep &sweep);
    /// Makes the time axis show the window.
    void updateGrid();
    /// Converts the log, or empties it when the present unit does not convert to \a unit in one step.
    void setMeasureUnit(const emu_entry *unit) override;

private:
    const std::unique_ptr<ZGraphicsDaylogWidgetPrivate> d;
};
