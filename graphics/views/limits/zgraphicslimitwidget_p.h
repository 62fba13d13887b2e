#pragma once

#include "core/util/zconnectiongroup.h"
#include "graphics/scene/zlimitwatcher_p.h"
#include "graphics/scene/ztextplaces.h"
#include "graphics/views/limits/zgraphicslimitwidget.h"
#include "graphics/views/limits/zpercentscale.h"

#include <QBasicTimer>
#include <QBrush>
#include <QPointer>

#include <bitset>
#include <optional>
#include <set>
#include <utility>

class ZManualRasterAxis;

class ZGraphicsLimitWidgetPrivate
{
public:
    using LimitBarType = ZExposureEvaluation::LimitBarType;

    /// Of the percentages that the bars' labels show.
    static constexpr int PercentDecimals = 3;

    /// Whether the last sweep could be rated. One that could not has no percentages, not those of 0 %, and neither has
    /// a view without a limit.
    enum class Rating { Possible, OutOfRange, WrongUnit, NoLevel };

    explicit ZGraphicsLimitWidgetPrivate(ZGraphicsLimitWidget *widget);

    void useLimit(const ZLimit *newLimit);
    void setBarEnabled(LimitBarType bar, bool enabled, void (ZGraphicsLimitWidget::*changed)(bool));
    void evaluate(const ZSweep &sweep);
    bool isCountDownElapsed() const;

    // The axes and the drawing.
    void addAxes();
    void updatePercentAxis();
    void showLimitName();
    void fitTitle();
    void showCountDown(const QString &text);
    void updateRasterLabels();
    /// From top to bottom.
    QVector<LimitBarType> shownBars() const;
    QString valueText(LimitBarType bar) const;
    QString description(LimitBarType bar) const;
    void updateGradient();
    void drawBar(QPainter *painter, double value, int index) const;
    void drawLimitMarker(QPainter *painter) const;
    /// Why the last sweep could not be rated; empty when it could.
    QString message() const;
    /// Where the message is wanted; null without one.
    QRectF messageRect() const;
    void drawMessage(QPainter *painter) const;
    /// The plotting rectangle, with the letters of the texts over it taken.
    ZTextPlaces textPlaces() const;

    ZGraphicsLimitWidget *const q;
    QPointer<const ZLimit> limit;
    ZLimitWatcher limitWatcher;
    ZConnectionGroup processorConnections;

    ZExposureEvaluation evaluation;
    ZExposure::LimitValues limitValues; ///< Of the limit in use.
    QTimeZone zone;                     ///< Of the times of the bars; invalid for this computer's.
    Rating rating = Rating::Possible;
    int peakCount = 1;
    QTime countDown;
    QBasicTimer countDownTimer;

    QString title; ///< Plain text, in full.
    ZPercentScale scale;
    std::bitset<ZExposureEvaluation::BarCount> enabledBars;
    QBrush greenGradient;
    QBrush redGradient;
    bool dirty = true;
    bool keepsThroughBoundaryChanges = false;
    /// Of the points with a level that lay outside the range of the limit in sweeps that it rated, the lowest and the
    /// highest below its begin and above its end.
    std::optional<std::pair<ZFrequency, ZFrequency>> unratedBelow;
    std::optional<std::pair<ZFrequency, ZFrequency>> unratedAbove;

    /// The sweeps rated since the last reset, and of them those with points in the range of the limit that hold no
    /// level, as a damaged recording's "nan" beside a carrier, with the frequencies of those points.
    int ratedSweeps = 0;
    int ratedWithoutLevel = 0;
    std::set<ZFrequency> withoutLevelFrequencies;

    /// Takes in where \a sweep, which has points in the range of the limit, has points with a level outside it.
    void noteUnrated(const ZSweep &sweep);
    /// Takes in where \a sweep, which is rated, has points in the range of the limit without a level.
    void noteWithoutLevel(const ZSweep &sweep);

    // The raster widget owns the axes.
    ZGenericRasterAxis *percentAxis = nullptr;
    ZManualRasterAxis *valueAxis = nullptr;
    ZManualRasterAxis *textAxis = nullptr;
    ZManualRasterAxis *titleAxis = nullptr;
};
