#pragma once

#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/views/limits/zexposureevaluation.h"

#include <QTime>
#include <QTimeZone>

#include <memory>

class ZGraphicsLimitWidgetPrivate;

/// Rates each finished sweep against an exposure limit, and shows the ZExposureEvaluation as up to five bars.
///
/// Levels are rated in the unit of the limit: the level window and the display unit play no part. The evaluation starts
/// anew with another limit, time frame or peak count, when the processor's boundaries change, and after a sweep without
/// a peak. A setter emits its signal only when the value changes.
///
/// scale(), setScale() and scaleChanged() are those of the bars, and hide the ones of QGraphicsObject.
class ZGRAPHICS_EXPORT ZGraphicsLimitWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT

public:
    explicit ZGraphicsLimitWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZGraphicsLimitWidget() override;

    /// Null when there is none; sweeps are ignored then.
    const ZLimit *limit() const;
    /// The seconds that Average and Maximum cover; 360 at first.
    int timeFrame() const;
    /// The number of peaks that are taken from each sweep; 1 at first.
    int peakCount() const;
    /// The percentage at which a bar fills the graph; 100 at first.
    double scale() const;
    /// A logarithmic scale begins at 1 %.
    bool isLogarithmicScalingEnabled() const;
    /// The time left; invalid while there is no countdown.
    QTime countDown() const;

    /// All five bars are shown at first.
    bool isEnabledCurrent() const;
    bool isEnabledAverage() const;
    bool isEnabledMaximum() const;
    bool isEnabledMaximumAverage() const;
    bool isEnabledMaximumAbsolute() const;
    int countEnabledBars() const;

    const ZExposureEvaluation &evaluation() const;
    /// The largest ratio first.
    const QList<ZReportPeak> &listReportPeaks() const;
    /// Beside each report peak, the exposure in per cent of the sweep it came from, as the Current bar sums it.
    const QList<double> &listReportSweepPercents() const;

    /// The length of the bar for \a value per cent, from 0 to the width of the plotting rectangle.
    double calculateValueXPosition(double value) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;
    /// Repaints after a sweep, if the scene has a view.
    void advance(int phase) override;

    /// The zone whose clocks the times of the bars show; this computer's at first, and where \a zone is invalid.
    void setTimeZone(const QTimeZone &zone);
    /// Whether the figures so far stay when the processor's boundary changes, as where a replay's sweeps change
    /// their points: a report rates every sweep of its recording. False at first, as a change of the range begins a
    /// new measurement.
    void setKeepsThroughBoundaryChanges(bool keeps);

public slots:
    /// Borrows \a limit, which may be null; see limitReplaced().
    void setLimit(const ZLimit *limit);
    /// Less than 0 counts as 0.
    void setTimeFrame(int seconds);
    /// Less than 1 counts as 1.
    void setPeakCount(int count);
    /// Ignores what is not a finite number above 0.
    void setScale(double percent);
    /// Sets a round scale just above the bars. It runs after each sweep while the scene adjusts its level
    /// automatically.
    void autoScale();
    void setEnableLogarithmicScaling(bool enabled);
    void setEnableCurrent(bool enabled);
    void setEnableAverage(bool enabled);
    void setEnableMaximum(bool enabled);
    void setEnableMaximumAverage(bool enabled);
    void setEnableMaximumAbsolute(bool enabled);
    /// See ZExposureEvaluation::setPeakReportCount().
    void setPeakReportCount(int count, bool unique);
    /// Counts down from \a time. At 00:00:00 sweeps are no longer taken in, so the results stand. An invalid \a time
    /// ends the countdown.
    void setCountDown(QTime time);
    /// Also brings the labels up to date, which follow the sweeps by themselves only while the scene has a view.
    void setFontColor(const QColor &color);
    /// Starts the evaluation anew.
    void reset();
    /// Where the sweeps rated since the last reset() held levels outside the range of the limit, which are not rated
    /// against it, as after a digit lost from the limit's end; empty where they held none.
    QString unratedText() const;
    /// Where sweeps rated since the last reset() held points without a level in the range of the limit, each rated by
    /// its other points: how many, and where. Empty where none did.
    QString withoutLevelText() const;
    /// Where the Average or the Maximum average bar, each labelled as over the time frame, is one of fewer seconds:
    /// the sweeps rated since the last reset(), or since a pause longer than the time frame, span less than it, or the
    /// highest average was reached before they spanned it. Empty where each bar shown is over the time frame.
    QStringList shortAverageTexts() const;
    /// Where the scale is logarithmic and bars shown lie at or below its start, 1 %, where a bar has no length: how
    /// many, and the highest. Empty where every bar shown has a length, or none is rated yet.
    QString barsWithoutLengthText() const;

signals:
    /// The limit was deleted, or the ZDataManager that it came from now holds another or none under its name.
    void limitReplaced(const ZLimit *limit);
    void timeFrameChanged(int timeFrame);
    void peakCountChanged(int peakCount);
    void scaleChanged(double scaleFactor);
    void logarithmicScalingEnabled(bool enabled);
    void currentEnabled(bool enabled);
    void averageEnabled(bool enabled);
    void maximumEnabled(bool enabled);
    void maximumAverageEnabled(bool enabled);
    void maximumAbsoluteEnabled(bool enabled);
    /// Once a second with the \a time left, down to 00:00:00.
    void countDownTick(QTime time);

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    void timerEvent(QTimerEvent *event) override;

protected slots:
    void sweepFinished(ZSweep &sweep);

private:
    friend class ZGraphicsLimitWidgetPrivate;

    const std::unique_ptr<ZGraphicsLimitWidgetPrivate> d;
};
