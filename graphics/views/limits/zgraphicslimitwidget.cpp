/*
 * Rates finished sweeps against an exposure limit and keeps the figures behind the percentage
 * bars. A sweep enters through sweepFinished(), which drops it without a limit or a ready
 * processor and once the countdown has elapsed; evaluate() then reduces it to peaks, adds these to
 * the evaluation and marks the picture as dirty, and advance() turns that mark into a repaint.
 * Beside the evaluation, tallies record what could not be rated, and the text methods turn them
 * into sentences for the user. reset() clears the evaluation and the tallies together, so that
 * they describe the same sweeps.
 */
#include "graphics/views/limits/zgraphicslimitwidget.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/limits/zlimit.h"
#include "core/util/zdisplaytext.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/limits/zgraphicslimitwidget_p.h"
#include "graphics/views/zframes_p.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Both the interval of the timer and the amount taken off at each tick; the countdown keeps pace
// with the clock because the two are the same.
constexpr int CountDownTickMs = 1000;

QString countDownText(QTime time)
{
    // Borrows tr() from the widget, since a free function has no translation context of its own.
    return ZGraphicsLimitWidget::tr("Auto-Stop Countdown: %1").arg(time.toString(Qt::TextDate));
}

} // namespace

ZGraphicsLimitWidgetPrivate::ZGraphicsLimitWidgetPrivate(ZGraphicsLimitWidget *widget)
    : q(widget)
{
    enabledBars.set();
}

// Shared by setLimit() and the watcher that supplies a successor. The limit values and the rating
// belong to the previous limit and have to go with it. reset() comes last, so that the labels it
// refreshes already see the new state. A null limit is accepted and stops the rating in
// sweepFinished().
void ZGraphicsLimitWidgetPrivate::useLimit(const ZLimit *newLimit)
{
    limit = newLimit;
    limitValues.forget();
    rating = Rating::Possible;
    showLimitName();
    q->reset();
}

// The caller passes the signal that belongs to the bar, and it is emitted on a real change alone,
// after the flag is set. The flag does not affect the evaluation: evaluate() adds to it whether or
// not a bar is enabled, so a bar switched on later has its history.
void ZGraphicsLimitWidgetPrivate::setBarEnabled(LimitBarType bar, bool enabled,
                                                void (ZGraphicsLimitWidget::*changed)(bool))
{
    if (enabledBars[bar] == enabled)
        return;
    enabledBars[bar] = enabled;
    emit(q->*changed)(enabled);
    updateRasterLabels();
}

// Needs a limit, a sweep with at least one point and a ready processor; sweepFinished() checks all
// three before calling.
void ZGraphicsLimitWidgetPrivate::evaluate(const ZSweep &sweep)
{
    // The range is tested first, so a sweep that is out of range and in the wrong unit is reported
    // as out of range. The first point stands for the unit of the whole sweep.
    if (!ZExposure::isInRange(sweep, *limit))
        rating = Rating::OutOfRange;
    else
        rating = ZExposure::unitMatches(sweep.first(), *limit) ? Rating::Possible : Rating::WrongUnit;

    const ZFrequency bandwidth = q->processor()->cache()->frequency(SV::ResolutionBandwidth);
    const QVector<ZRatedPoint> peaks = ZExposure::findPeaks(sweep, *limit, peakCount, bandwidth, &limitValues);
    if (peaks.isEmpty()) {
        // Every point in range had a level that could not be rated. Such a sweep measured nothing, so it takes away
        // nothing that the sweeps before it measured.
        if (rating == Rating::Possible)
            rating = Rating::NoLevel;
        // Returning here skips the tallies and addSweep(), so ratedSweeps counts just the sweeps
        // that gave a peak.
        updateRasterLabels();
        q->update();
        return;
    }

    noteUnrated(sweep);
    noteWithoutLevel(sweep);
    // Has to come before autoScale(), which reads the percentages that this sweep changes.
    evaluation.addSweep(peaks, sweep.stopTime());
    if (hasView(*q))
        updateRasterLabels();
    // The cast gives null without a scene or in a scene of another class, and the scale then stays
    // as it was set.
    if (const auto *scene = qobject_cast<ZGraphicsLimitScene *>(q->scene()); scene && scene->isAutoAdjustLevel())
        q->autoScale();
    // The repaint is left to advance(), so several sweeps between two of its calls cost a single
    // update.
    dirty = true;
}

// Remembers which measured frequencies lie outside the limit, as one span below it and one above.
// With a limit from 100 to 200 MHz, points at 80, 95, 150 and 210 MHz give 80 to 95 below and 210
// to 210 above. The spans grow from sweep to sweep until reset(). A point exactly on an end of the
// limit counts as inside.
void ZGraphicsLimitWidgetPrivate::noteUnrated(const ZSweep &sweep)
{
    // The points lie in rising frequency, and mostly all in the range.
    if (sweep.isEmpty() || (sweep.first().frequency >= limit->begin() && sweep.last().frequency <= limit->end()))
        return;
    // The first frequency opens a span of no width, (80, 80); a following 95 widens it to (80,
    // 95).
    const auto widen = [](std::optional<std::pair<ZFrequency, ZFrequency>> &span, const ZFrequency &frequency) {
        span = span ? std::pair(std::min(span->first, frequency), std::max(span->second, frequency))
                    : std::pair(frequency, frequency);
    };
    for (const ZMeasurementValue &point : sweep) {
        // A point without a finite level holds nothing that could have been left unrated.
        if (!std::isfinite(point.value))
            continue;
        if (point.frequency < limit->begin())
            widen(unratedBelow, point.frequency);
        else if (point.frequency > limit->end())
            widen(unratedAbove, point.frequency);
    }
}

// Counts sweeps and not points: one with three points lacking a level in range adds 1 to
// ratedWithoutLevel and up to three frequencies to the collection. Points outside the limit do not
// count, since they would not be rated anyway.
void ZGraphicsLimitWidgetPrivate::noteWithoutLevel(const ZSweep &sweep)
{
    ++ratedSweeps;
    bool lacks = false;
    for (const ZMeasurementValue &point : sweep) {
        if (!std::isfinite(point.value) && point.frequency >= limit->begin() && point.frequency <= limit->end()) {
            lacks = true;
            withoutLevelFrequencies.insert(point.frequency);
        }
    }
    ratedWithoutLevel += int(lacks);
}

// Without a countdown the time is invalid, which differs from midnight, so a countdown that was
// never set does not count as elapsed.
bool ZGraphicsLimitWidgetPrivate::isCountDownElapsed() const
{
    return countDown == QTime(0, 0);
}

ZGraphicsLimitWidget::ZGraphicsLimitWidget(QGraphicsItem *parent, Qt::WindowFlags flags)
    : ZGraphicsRasterWidget(parent, flags)
    , d(std::make_unique<ZGraphicsLimitWidgetPrivate>(this))
{
    // Gradient, title and labels are fitted to the rectangle of the graph, so a new rectangle
    // calls for all three again.
    connect(this, &ZGraphicsRasterWidget::graphRectChanged, this, [this] {
        d->updateGradient();
        d->fitTitle();
        d->updateRasterLabels();
    });
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsLimitWidget::updateSceneTitle);
    d->addAxes();
    // A graph that is never given a limit names that too, as one whose limit was taken away does.
    d->showLimitName();
    d->updateRasterLabels();
}

ZGraphicsLimitWidget::~ZGraphicsLimitWidget() = default;

const ZLimit *ZGraphicsLimitWidget::limit() const
{
    return d->limit;
}

// The caller gets no signal from here; limitReplaced() is kept for a successor, which the caller
// cannot know about. Both ways lead through useLimit(), so the evaluation starts over.
void ZGraphicsLimitWidget::setLimit(const ZLimit *limit)
{
    d->limitWatcher.watch(limit, [this](const ZLimit *successor) {
        // The successor is in use before the signal goes out, so a slot that asks for limit() gets
        // the new one.
        d->useLimit(successor);
        emit limitReplaced(successor);
    });
    d->useLimit(limit);
}

int ZGraphicsLimitWidget::timeFrame() const
{
    return d->evaluation.timeFrame();
}

void ZGraphicsLimitWidget::setTimeZone(const QTimeZone &zone)
{
    d->zone = zone;
    d->updateRasterLabels();
}

void ZGraphicsLimitWidget::setTimeFrame(int seconds)
{
    // Compares the value that would take effect: with a time frame of 0, a call with -5 changes
    // nothing and emits nothing.
    if (std::max(seconds, 0) == timeFrame())
        return;
    d->evaluation.setTimeFrame(seconds);
    d->updateRasterLabels();
    emit timeFrameChanged(timeFrame());
}

int ZGraphicsLimitWidget::peakCount() const
{
    return d->peakCount;
}

void ZGraphicsLimitWidget::setPeakCount(int count)
{
    count = std::max(count, 1);
    // Stores the count and compares it with the old one in one step.
    if (std::exchange(d->peakCount, count) == count)
        return;
    // Earlier sweeps were rated by another number of peaks, so their figures cannot stand beside
    // those to come.
    reset();
    emit peakCountChanged(count);
}

double ZGraphicsLimitWidget::scale() const
{
    return d->scale.fullScale;
}

void ZGraphicsLimitWidget::setScale(double percent)
{
    // The test for a finite number is needed on its own: comparisons with NaN are false, so the
    // other two conditions would let it through.
    if (!std::isfinite(percent) || percent <= 0.0 || percent == scale())
        return;
    d->scale.fullScale = percent;
    d->updatePercentAxis();
    emit scaleChanged(percent);
}

// Picks the longest bar and rounds the scale up from it. With Maximum at 40 % and an enabled
// MaximumAverage at 55 %, the second step raises the value to 55 before rounding. If
// AbsoluteMaximum is enabled, Maximum is not consulted.
void ZGraphicsLimitWidget::autoScale()
{
    const ZExposureEvaluation &bars = d->evaluation;
    double longest = 0.0;
    if (isEnabledMaximumAbsolute()) {
        longest = bars.percent(ZExposureEvaluation::AbsoluteMaximum);
    } else if (isEnabledMaximum()) {
        longest = bars.percent(ZExposureEvaluation::Maximum);
    } else {
        // These three count here even where their own bars are switched off.
        longest = std::max({bars.percent(ZExposureEvaluation::Current), bars.percent(ZExposureEvaluation::Average),
                            bars.percent(ZExposureEvaluation::MaximumAverage)});
    }
    // The highest Average so far can stand above the highest exposure within the time frame, where a stronger field
    // lies further back than the frame: fitted to the Maximum alone, its bar would end at the edge, shorter than its
    // figure.
    if (isEnabledMaximumAverage())
        longest = std::max(longest, bars.percent(ZExposureEvaluation::MaximumAverage));
    // A percentage that is not finite leaves the scale alone and never reaches the rounding.
    if (std::isfinite(longest))
        setScale(ZPercentScale::roundedAbove(longest));
}

bool ZGraphicsLimitWidget::isLogarithmicScalingEnabled() const
{
    return d->scale.logarithmic;
}

void ZGraphicsLimitWidget::setEnableLogarithmicScaling(bool enabled)
{
    if (std::exchange(d->scale.logarithmic, enabled) == enabled)
        return;
    d->updatePercentAxis();
    emit logarithmicScalingEnabled(enabled);
}

bool ZGraphicsLimitWidget::isEnabledCurrent() const
{
    return d->enabledBars[ZExposureEvaluation::Current];
}

void ZGraphicsLimitWidget::setEnableCurrent(bool enabled)
{
    d->setBarEnabled(ZExposureEvaluation::Current, enabled, &ZGraphicsLimitWidget::currentEnabled);
}

bool ZGraphicsLimitWidget::isEnabledAverage() const
{
    return d->enabledBars[ZExposureEvaluation::Average];
}

void ZGraphicsLimitWidget::setEnableAverage(bool enabled)
{
    d->setBarEnabled(ZExposureEvaluation::Average, enabled, &ZGraphicsLimitWidget::averageEnabled);
}

bool ZGraphicsLimitWidget::isEnabledMaximum() const
{
    return d->enabledBars[ZExposureEvaluation::Maximum];
}

void ZGraphicsLimitWidget::setEnableMaximum(bool enabled)
{
    d->setBarEnabled(ZExposureEvaluation::Maximum, enabled, &ZGraphicsLimitWidget::maximumEnabled);
}

bool ZGraphicsLimitWidget::isEnabledMaximumAverage() const
{
    return d->enabledBars[ZExposureEvaluation::MaximumAverage];
}

void ZGraphicsLimitWidget::setEnableMaximumAverage(bool enabled)
{
    d->setBarEnabled(ZExposureEvaluation::MaximumAverage, enabled, &ZGraphicsLimitWidget::maximumAverageEnabled);
}

bool ZGraphicsLimitWidget::isEnabledMaximumAbsolute() const
{
    return d->enabledBars[ZExposureEvaluation::AbsoluteMaximum];
}

void ZGraphicsLimitWidget::setEnableMaximumAbsolute(bool enabled)
{
    d->setBarEnabled(ZExposureEvaluation::AbsoluteMaximum, enabled, &ZGraphicsLimitWidget::maximumAbsoluteEnabled);
}

int ZGraphicsLimitWidget::countEnabledBars() const
{
    return int(d->enabledBars.count());
}

// The reference shows the live evaluation, which later sweeps change and reset() clears; copy what
// has to last.
const ZExposureEvaluation &ZGraphicsLimitWidget::evaluation() const
{
    return d->evaluation;
}

const QList<ZReportPeak> &ZGraphicsLimitWidget::listReportPeaks() const
{
    return d->evaluation.reportPeaks();
}

const QList<double> &ZGraphicsLimitWidget::listReportSweepPercents() const
{
    return d->evaluation.reportSweepPercents();
}

void ZGraphicsLimitWidget::setPeakReportCount(int count, bool unique)
{
    d->evaluation.setPeakReportCount(count, unique);
}

QTime ZGraphicsLimitWidget::countDown() const
{
    return d->countDown;
}

// Replaces a running countdown, and the first tick follows one interval after this call. Setting a
// time emits no countDownTick(); only the timer does.
void ZGraphicsLimitWidget::setCountDown(QTime time)
{
    d->countDown = time;
    if (time.isValid()) {
        d->countDownTimer.start(CountDownTickMs, Qt::CoarseTimer, this);
        d->showCountDown(countDownText(time));
    } else {
        d->countDownTimer.stop();
        d->showCountDown({});
    }
}

void ZGraphicsLimitWidget::timerEvent(QTimerEvent *event)
{
    // Events of other timers are ignored. The timer keeps running at zero, where this test stops
    // further ticks.
    if (event->timerId() != d->countDownTimer.timerId() || d->isCountDownElapsed())
        return;
    // QTime wraps around, so a time with a fraction of a second would never reach zero.
    const int millisecondsLeft = std::max(d->countDown.msecsSinceStartOfDay() - CountDownTickMs, 0);
    // From 2.5 seconds the ticks leave 1.5, then 0.5, then 0, as the maximum replaces the -0.5
    // that the last subtraction gives.
    d->countDown = QTime::fromMSecsSinceStartOfDay(millisecondsLeft);
    d->showCountDown(countDownText(d->countDown));
    emit countDownTick(d->countDown);
}

// Starts the measurement over but keeps the limit, the rating, the scale settings and the
// countdown. The tallies must go together with the evaluation, since the texts set them against
// each other, such as ratedWithoutLevel against ratedSweeps.
void ZGraphicsLimitWidget::reset()
{
    d->evaluation.clear();
    d->unratedBelow = {};
    d->unratedAbove = {};
    d->ratedSweeps = 0;
    d->ratedWithoutLevel = 0;
    d->withoutLevelFrequencies.clear();
    d->updateRasterLabels();
}

QString ZGraphicsLimitWidget::unratedText() const
{
    QStringList spans;
    // The lower span comes first, so the sentence names the frequencies in rising order.
    for (const auto &span : {d->unratedBelow, d->unratedAbove}) {
        if (span)
            spans << ZFrequency::rangeText(span->first, span->second);
    }
    if (spans.isEmpty() || !d->limit)
        return {};
    //: %1 are frequencies, as "875–899.8 MHz" or "875–899.8 MHz and 6–6.5 GHz"; %2 is the range of the limit.
    return tr("The sweeps hold levels at %1, outside the range of the limit, %2: they are not rated against it.")
        .arg(spans.join(tr(" and ")), ZFrequency::rangeText(d->limit->begin(), d->limit->end()));
}

// A "nan" beside a carrier leaves its sweep rated by the noise around it: the maxima keep the carrier of the sweeps
// beside it, but the Current of that sweep and every average over it take in nothing of its field.
QString ZGraphicsLimitWidget::withoutLevelText() const
{
    // With 2 sweeps of 40 affected, the sentence speaks of 2 of the 40 sweeps rated; with none
    // there is nothing to say.
    if (d->ratedWithoutLevel == 0 || !d->limit)
        return {};
    //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz".
    return tr("Points without a level lie in the range of the limit in %1 of the %2 sweeps rated, at %3: each such "
              "sweep is rated by its other points, so that its Current and the averages over it take in nothing of "
              "a field there.")
        .arg(QString::number(d->ratedWithoutLevel), QString::number(d->ratedSweeps),
             ZFrequency::listText(
                 QList<ZFrequency>(d->withoutLevelFrequencies.cbegin(), d->withoutLevelFrequencies.cend())));
}

// Says where a shown average covers less than the time frame. One sentence serves both averages as
// long as the whole measurement is shorter than the frame; after that each gets its own, so the
// list holds none, one or two.
QStringList ZGraphicsLimitWidget::shortAverageTexts() const
{
    const ZExposureEvaluation &evaluation = d->evaluation;
    const bool average = d->enabledBars[ZExposureEvaluation::Average];
    const bool maximumAverage = d->enabledBars[ZExposureEvaluation::MaximumAverage];
    if (!d->limit || !evaluation.hasSweep() || !(average || maximumAverage))
        return {};
    const auto seconds = [](qint64 count) { return count == 1 ? tr("1 second") : tr("%1 seconds").arg(count); };
    const qint64 frame = evaluation.timeFrame();
    const QString frameText = seconds(frame);
    // A recording of a minute, the first sweeps of one, or those after a trigger paused it would otherwise each read
    // as six minutes' average.
    const ZExposureEvaluation::Span last = evaluation.averageSpan();
    // Without a pause before it, a short span holds all that was rated, so the maximum average
    // cannot cover more either. With a frame of 360 seconds and sweeps over 45, the sentence names
    // both numbers.
    if (last.seconds < frame && !last.afterPause) {
        // A span of 0 has its own wording, as an average over "0 seconds" would make no sense to a
        // reader.
        if (last.seconds == 0) {
            return {tr("The sweeps rated lie within one second, less than the time frame of %1: the averages are those "
                       "of that second alone.")
                        .arg(frameText)};
        }
        return {tr("The sweeps rated span %1, less than the time frame of %2: the averages cover no more than %1.")
                    .arg(seconds(last.seconds), frameText)};
    }

    QStringList texts;
    // A short span that gets this far follows a pause, which is why both wordings below mention
    // one.
    if (average && last.seconds < frame) {
        texts << (last.seconds == 0
                      ? tr("The last sweeps rated follow a pause longer than the time frame of %1, and lie within one "
                           "second: the average is that of that second alone.")
                            .arg(frameText)
                      : tr("The last sweeps rated follow a pause longer than the time frame of %2, and span %1: the "
                           "average covers no more than %1.")
                            .arg(seconds(last.seconds), frameText));
    }
    // The maximum average keeps the span it was reached with. If it was reached 20 seconds after
    // the first sweep, with a frame of 360, this remark stays even when the current average covers
    // a full frame.
    if (const ZExposureEvaluation::Span highest = evaluation.maximumAverageSpan();
        maximumAverage && highest.seconds < frame) {
        if (highest.afterPause) {
            texts << (highest.seconds == 0
                          ? tr("The maximum average is that of the sweeps of one second after a pause longer than the "
                               "time frame of %1.")
                                .arg(frameText)
                          : tr("The maximum average was reached %1 after a pause longer than the time frame of %2: it "
                               "averages no more than %1.")
                                .arg(seconds(highest.seconds), frameText));
        } else {
            texts << (highest.seconds == 0
                          ? tr("The maximum average is that of the sweeps of the first second rated, before a time "
                               "frame of %1 had been measured.")
                                .arg(frameText)
                          : tr("The maximum average was reached %1 after the first sweep rated, before a time frame of "
                               "%2 had been measured: it averages no more than %1.")
                                .arg(seconds(highest.seconds), frameText));
        }
    }
    return texts;
}

// The logarithmic scale begins at 1 %, and exposures far below the limit, as the field gives them, would leave the
// picture without a bar, on an axis from 1 to 1 % where all of them lie there.
QString ZGraphicsLimitWidget::barsWithoutLengthText() const
{
    // Counts the shown bars that the logarithmic axis cannot draw. Bars at 0.36, 0.12 and 40 %
    // give a count of 2 and a highest of 0.36, so the last sentence reports 2 of 3 bars.
    const ZExposureEvaluation &evaluation = d->evaluation;
    if (!d->scale.logarithmic || !d->limit || d->rating != ZGraphicsLimitWidgetPrivate::Rating::Possible
        || !evaluation.hasSweep())
        return {};
    const QVector<ZExposureEvaluation::LimitBarType> shown = d->shownBars();
    int without = 0;
    double highest = 0.0;
    for (const ZExposureEvaluation::LimitBarType bar : shown) {
        const double percent = evaluation.percent(bar);
        // A bar exactly at the lower boundary ends where the axis begins, so it counts as well; a
        // figure that is not finite does not.
        if (std::isfinite(percent) && percent <= d->scale.lowerBoundary()) {
            ++without;
            highest = std::max(highest, percent);
        }
    }
    if (without == 0)
        return {};
    const QString highestText = ZDisplayText::number(highest, ZGraphicsLimitWidgetPrivate::PercentDecimals);
    // Tested before the case of a single bar, so that one shown bar without a length is described
    // as every bar and not as one of one.
    if (without == shown.size()) {
        //: %1 is the highest of the bars, such as "0.360".
        return tr("On the logarithmic scale a bar of 1 % or less has no length, and every bar shown lies there, up to "
                  "%1 %: the picture shows none of them, where a linear scale would.")
            .arg(highestText);
    }
    if (without == 1) {
        //: %1 is the number of bars shown, %2 the percentage of the one without a length.
        return tr("On the logarithmic scale a bar of 1 % or less has no length: one of the %1 bars shown lies there, "
                  "at %2 %, and the picture shows no bar for it.")
            .arg(QString::number(shown.size()), highestText);
    }
    //: %1 is the number of bars without a length, %2 that of the bars shown, %3 the highest of the first.
    return tr("On the logarithmic scale a bar of 1 % or less has no length: %1 of the %2 bars shown lie there, up to "
              "%3 %, and the picture shows no bar for them.")
        .arg(QString::number(without), QString::number(shown.size()), highestText);
}

// Affects changes of the boundary alone; a new correction still resets the evaluation.
void ZGraphicsLimitWidget::setKeepsThroughBoundaryChanges(bool keeps)
{
    d->keepsThroughBoundaryChanges = keeps;
}

void ZGraphicsLimitWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    // The list holds the connections to one processor at a time, so it is emptied before those to
    // the new one are added. Without a new processor it stays empty.
    d->processorConnections.clear();
    if (current) {
        d->processorConnections
            << connect(current, &ZSweepProcessor::sweepFinished, this, &ZGraphicsLimitWidget::sweepFinished)
            << connect(current, &ZSweepProcessor::boundaryChanged, this,
                       [this] {
                           // The flag is read at each change, so setting it also works for a
                           // processor that is already connected.
                           if (!d->keepsThroughBoundaryChanges)
                               reset();
                       })
            // A figure measured under another correction is not one of the field that is there now.
            << connect(current, &ZSweepProcessor::correctionChanged, this, &ZGraphicsLimitWidget::reset)
            << connect(current, &ZSweepProcessor::boundaryChanged, this, &ZGraphicsLimitWidget::updateSceneTitle)
            << connect(current, &ZSweepProcessor::sweepProfileChanged, this, &ZGraphicsLimitWidget::updateSceneTitle);
    }
    updateSceneTitle();
    ZGraphicsRasterWidget::processorChanged(previous, current);
}

void ZGraphicsLimitWidget::sweepFinished(ZSweep &sweep)
{
    if (!d->limit || sweep.isEmpty() || !isProcessorReady())
        return;
    // After the countdown has elapsed, finished sweeps no longer reach the evaluation, and its
    // figures stay as they were at that point.
    if (d->isCountDownElapsed())
        d->showCountDown(tr("Auto-Stop Countdown elapsed"));
    else
        d->evaluate(sweep);
}

void ZGraphicsLimitWidget::advance(int phase)
{
    // The order of the conditions matters: the mark is cleared only in the right phase and with a
    // view, so a change made while there is no view still leads to a repaint later.
    if (phase == AdvancePhase && hasView(*this) && std::exchange(d->dirty, false))
        update();
}

#include "moc_zgraphicslimitwidget.cpp"
