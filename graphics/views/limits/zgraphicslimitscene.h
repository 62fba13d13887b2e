#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"
#include "graphics/views/limits/zexposureevaluation.h"

#include <QTime>

#include <memory>

class ZGraphicsLimitScenePrivate;
class ZGraphicsLimitWidget;

/// The exposure-limit view. It passes its calls on to one ZGraphicsLimitWidget, which documents them.
///
/// Unlike the widget, a setter emits its signal after every call, with the value in effect; only scaleChanged() needs a
/// change. While the level is adjusted automatically, the scale follows the bars. A session keeps the name of the
/// limit, the visible axes and every setting of the properties below; restoring one emits the setters' signals. A
/// restored time frame, peak count or scale is brought into the range that the limits panel offers, so that the panel
/// shows what the view evaluates. The countdown and the evaluation start anew.
class ZGRAPHICS_EXPORT ZGraphicsLimitScene : public ZGraphicsLayoutScene
{
    Q_OBJECT
    Q_PROPERTY(QString limitName READ limitName WRITE setLimitByName)
    Q_PROPERTY(int timeFrame READ timeFrame WRITE setTimeFrame NOTIFY timeFrameChanged)
    Q_PROPERTY(int peakCount READ peakCount WRITE setPeakCount NOTIFY peakCountChanged)
    Q_PROPERTY(bool enabledCurrent READ isEnabledCurrent WRITE setEnableCurrent NOTIFY currentEnabled)
    Q_PROPERTY(bool enabledAverage READ isEnabledAverage WRITE setEnableAverage NOTIFY averageEnabled)
    Q_PROPERTY(bool enabledMaximum READ isEnabledMaximum WRITE setEnableMaximum NOTIFY maximumEnabled)
    Q_PROPERTY(bool enabledMaximumAverage READ isEnabledMaximumAverage WRITE setEnableMaximumAverage NOTIFY
                   maximumAverageEnabled)
    Q_PROPERTY(bool enabledMaximumAbsolute READ isEnabledMaximumAbsolute WRITE setEnableMaximumAbsolute NOTIFY
                   maximumAbsoluteEnabled)
    Q_PROPERTY(bool logarithmicScaling READ isLogarithmicScalingEnabled WRITE setEnableLogarithmicScaling NOTIFY
                   logarithmicScalingEnabled)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)

public:
    explicit ZGraphicsLimitScene(QObject *parent = nullptr);
    ~ZGraphicsLimitScene() override;

    /// The settings that a user can choose, in seconds, peaks and per cent of the limit.
    static constexpr int MinimumTimeFrame = 1;
    static constexpr int MaximumTimeFrame = 3600;
    static constexpr int MaximumPeakCount = 300;
    static constexpr double MinimumScale = 0.01;
    static constexpr double MaximumScale = 1000.0;

    /// Owned by the scene.
    ZGraphicsLimitWidget *widget() const;
    /// A limit named by setLimitByName() that is not installed any more.
    QStringList takeRestoreNotices() override;

    const ZLimit *limit() const;
    /// Empty without a limit.
    QString limitName() const;
    int timeFrame() const;
    int peakCount() const;
    double scale() const;
    bool isLogarithmicScalingEnabled() const;
    QTime countDown() const;
    QColor fontColor() const;

    bool isEnabledCurrent() const;
    bool isEnabledAverage() const;
    bool isEnabledMaximum() const;
    bool isEnabledMaximumAverage() const;
    bool isEnabledMaximumAbsolute() const;
    /// The number of bars that are shown.
    int enabledBars() const;

    /// The largest ratio first.
    QList<ZReportPeak> listReportPeaks() const;
    /// Beside each report peak, the exposure in per cent of the sweep it came from, as the Current bar sums it.
    QList<double> listReportSweepPercents() const;

public slots:
    void setLimit(const ZLimit *limit);
    /// Selects a limit of the ZDataManager, or none for an unknown \a name.
    void setLimitByName(const QString &name);
    void setTimeFrame(int seconds);
    void setPeakCount(int count);
    void setScale(double percent);
    void autoScale();
    void setEnableLogarithmicScaling(bool enabled);
    void setEnableCurrent(bool enabled);
    void setEnableAverage(bool enabled);
    void setEnableMaximum(bool enabled);
    void setEnableMaximumAverage(bool enabled);
    void setEnableMaximumAbsolute(bool enabled);
    void setCountDown(QTime time);
    void setPeakReportCount(int count, bool unique);
    void setFontColor(const QColor &color);
    void reset();
    /// Brings the labels up to date. Call it before rendering a scene that has no view.
    void forceUpdate();

signals:
    /// Also follows ZGraphicsLimitWidget::limitReplaced().
    void limitChanged(const ZLimit *limit);
    void timeFrameChanged(int timeFrame);
    void peakCountChanged(int peakCount);
    void scaleChanged(double scaleFactor);
    void logarithmicScalingEnabled(bool enabled);
    void currentEnabled(bool enabled);
    void averageEnabled(bool enabled);
    void maximumEnabled(bool enabled);
    void maximumAverageEnabled(bool enabled);
    void maximumAbsoluteEnabled(bool enabled);
    void countDownTick(QTime time);

private:
    const std::unique_ptr<ZGraphicsLimitScenePrivate> d;
};
