#pragma once

#include "core/types/zsweep.h"
#include "graphics/zgraphicsglobal.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVector>

#include <array>
#include <deque>
#include <optional>
#include <vector>

class ZLimit;

/// A peak as it was measured, and its ratio to the limit; 1.0 is exactly at the limit. The time stamp of the peak is
/// the stop time of its sweep, in seconds since 1970.
using ZReportPeak = QPair<ZMeasurementValue, float>;

/// The order of report peaks: the largest ratio first.
inline bool compareReportPeaks(const ZReportPeak &a, const ZReportPeak &b)
{
    return a.second > b.second;
}

/// A measured point, rated against a limit.
struct ZRatedPoint
{
    ZMeasurementValue point; ///< As it was measured.
    double level = 0.0;      ///< In the unit of the limit.
    double ratio = 0.0;      ///< The level over the limit at its frequency, both in linear form.
    /// Whether the ratio is one of powers or power densities (W, W/m², dBm), rather than one of fields or voltages.
    bool ofPower = false;

    double percent() const { return 100.0 * ratio; }
};

/// Rates single sweeps against an exposure limit.
namespace ZExposure {

/// The level and the ratio are NaN when the units do not convert, also when the limit's unit does not exist, where
/// the limit is below 0 in a linear unit or has no value, and where the level is NaN or infinite. The ratio is infinite
/// where the limit is 0, and so are both where a level is a number whose linear form in the limit's unit is none.
ZGRAPHICS_EXPORT ZRatedPoint rate(const ZMeasurementValue &point, const ZLimit &limit);

/// The values of limits at the points of a sweep, kept for the sweeps after it, which have the same frequencies in a
/// recording or a measurement. A limit is asked again where the frequency at a place of the sweep, or the limit,
/// differs. Limits do not change once made; one that is deleted must be forgotten before another may take its address.
class ZGRAPHICS_EXPORT LimitValues
{
public:
    /// limit.value(frequency), for the point at \a index of the sweep.
    double at(const ZLimit &limit, int index, const ZFrequency &frequency);
    void forget() { m_kept.clear(); }

private:
    struct Kept
    {
        ZFrequency frequency;
        const ZLimit *limit = nullptr;
        double value = 0.0;
    };
    std::vector<Kept> m_kept;
};

/// The \a count highest local maxima of the ratio within the range of \a limit, highest first (of equal ones the
/// higher frequency) and \a spacing apart, the spacing capped as ZSweep::extractPeaks() caps it. As there, a flat top
/// is one maximum, at its first point (ZPeakRule); unlike there, a ratio that rises to an end of the range, or to a gap
/// between the sections of the limit, has its maximum at that end. There may be fewer: none when no point lies in the
/// range where the limit has a value, or none converts into the limit's unit. \a kept, where given, holds the values of
/// the limit for the sweeps after this one.
ZGRAPHICS_EXPORT QVector<ZRatedPoint> findPeaks(const ZSweep::Points &points, const ZLimit &limit, int count,
                                                const ZFrequency &spacing, LimitValues *kept = nullptr);

/// Whether any of \a points lies within the range of \a limit.
ZGRAPHICS_EXPORT bool isInRange(const ZSweep::Points &points, const ZLimit &limit);
/// Whether the unit of \a point converts into that of \a limit.
ZGRAPHICS_EXPORT bool unitMatches(const ZMeasurementValue &point, const ZLimit &limit);

} // namespace ZExposure

/// The exposure over a run of sweeps, in per cent of a limit, and the peaks for a report.
class ZGRAPHICS_EXPORT ZExposureEvaluation
{
public:
    /// The exposure of one sweep is that of its peaks together, as the ICNIRP guidelines sum several frequencies above
    /// 10 MHz: 100 × sqrt(Σ r²) of ratios r of fields, and 100 × Σ r of ratios of powers, which are the squares of
    /// those of fields. The linear sum of field ratios that they ask for below 10 MHz is no bar: stimulationSum()
    /// tells where it comes to more.
    enum LimitBarType : int {
        Current = 0, ///< The exposure of the last sweep.
        /// The mean exposure of the sweeps within the time frame, each sweep counted once however many peaks it has:
        /// the mean of the ratios of powers, and for fields the root of the mean square, which is the field of the
        /// mean power.
        Average = 1,
        /// The highest exposure of a sweep within the time frame, with the stop time of that sweep. It is never below
        /// Current or Average.
        Maximum = 2,
        MaximumAverage = 3,  ///< The highest Average so far.
        AbsoluteMaximum = 4, ///< The highest Current so far.
    };
    static constexpr int BarCount = 5;

    /// The six minutes over which the ICNIRP guidelines average.
    static constexpr int DefaultTimeFrame = 360;

    /// Takes in the \a peaks of a sweep that ended at \a stopTime. A sweep without any counts as no sweep.
    void addSweep(const QVector<ZRatedPoint> &peaks, const QDateTime &stopTime);
    /// Forgets all sweeps; the settings stay.
    void clear();

    /// 0 until the first sweep.
    double percent(LimitBarType bar) const { return m_bars[bar].percent; }
    /// When the percentage was reached; invalid until the first sweep.
    QDateTime time(LimitBarType bar) const { return m_bars[bar].time; }

    /// The seconds that an average covers, where they are fewer than the time frame.
    struct Span
    {
        /// The whole seconds from the first sweep that the average takes in to the last.
        qint64 seconds = 0;
        /// Whether that first sweep followed a pause longer than the time frame, rather than being the first since
        /// clear() or since the clock was set back before the sweeps that the average held.
        bool afterPause = false;

        bool operator==(const Span &other) const { return seconds == other.seconds && afterPause == other.afterPause; }
    };
    /// Of the Average: from the first sweep since clear(), or since a pause longer than the time frame, to the last.
    /// 0 seconds until the first sweep.
    Span averageSpan() const { return {m_lastSecond - m_runStart, m_runAfterPause}; }
    /// averageSpan() when the Maximum average was reached: below the time frame, that average is one of fewer seconds,
    /// at the first sweep of just that sweep.
    Span maximumAverageSpan() const { return m_maximumAverageSpan; }
    /// Whether a sweep was taken in since clear().
    bool hasSweep() const { return m_hasSweep; }

    /// The age, in whole seconds, up to which a peak counts for Average and Maximum.
    int timeFrame() const { return m_timeFrame; }
    /// Clears the evaluation. Less than 0 counts as 0.
    void setTimeFrame(int seconds);

    /// The largest ratio first. Each is a single carrier: the sweep it came from may hold others.
    const QList<ZReportPeak> &reportPeaks() const { return m_reportPeaks; }
    /// For each of reportPeaks(), in per cent, the exposure of the sweep it came from: all its peaks together, as
    /// Current sums them. Two carriers at 71 % of a limit of the field are 100.4 % together.
    const QList<double> &reportSweepPercents() const { return m_reportSweepPercents; }
    /// Keeps at most \a count report peaks, which is none at first. With \a unique, a frequency is listed once, with
    /// its highest level; of levels in two units or through two antenna gains, the one of the larger ratio.
    void setPeakReportCount(int count, bool unique);

    /// The highest frequency at which the guidelines add the ratios of fields as they are, for the stimulation of
    /// nerves.
    static constexpr ZFrequency StimulationBound{10, ZFrequency::MHz};
    /// A sweep whose peaks at or below StimulationBound, their ratios of fields added as they are, come to more than
    /// its Current, which adds them in their powers.
    struct StimulationSum
    {
        double percent = 0.0; ///< The peaks at or below StimulationBound, added as they are.
        double current = 0.0; ///< The Current of that sweep.
        int peaks = 0;        ///< How many of its peaks lie at or below StimulationBound.
        QDateTime time;       ///< When that sweep ended.
    };
    /// Of the sweeps since clear(), the one whose sum of that kind is the highest, where it is visibly more than the
    /// sweep's Current: a mains field and its harmonics would otherwise read as further within the limit than the
    /// guidelines have them. None against a limit of a power, whose ratios add up as they are anyway.
    const std::optional<StimulationSum> &stimulationSum() const { return m_stimulationSum; }

private:
    struct Bar
    {
        double percent = 0.0;
        QDateTime time;
    };

    /// The sweeps of one second. They expire together, so the work for a sweep does not grow with the sweep rate.
    struct Second
    {
        qint64 time = 0;
        qint64 sweepCount = 0;
        /// Of their exposures in per cent, as the average adds them up: as they are for powers, squared for fields.
        double sumOfPowers = 0.0;
        Bar highest; ///< The highest exposure of a sweep, and the stop time of that sweep.
    };

    void updateTimeBuffer(const Bar &sweep, bool ofPower, qint64 now);
    static double calculateCurrent(const QVector<ZRatedPoint> &peaks);
    void noteStimulationSum(const QVector<ZRatedPoint> &peaks, const Bar &current);
    double calculateAverage(bool ofPower) const;
    const Second &maximumValue() const;
    void setAndHold(LimitBarType bar, LimitBarType holder, const Bar &value);
    void addReportPeak(const ZRatedPoint &peak, qint64 now, double sweepPercent);
    void sortReportPeaks();
    void trimReportPeaks();

    std::array<Bar, BarCount> m_bars;
    std::deque<Second> m_timeBuffer; // Oldest first.
    QList<ZReportPeak> m_reportPeaks;
    QList<double> m_reportSweepPercents; ///< Beside m_reportPeaks.
    qint64 m_runStart = 0;
    qint64 m_lastSecond = 0;
    bool m_runAfterPause = false;
    Span m_maximumAverageSpan;
    std::optional<StimulationSum> m_stimulationSum;
    bool m_hasSweep = false;
    int m_timeFrame = DefaultTimeFrame;
    int m_peakReportCount = 0;
    bool m_uniqueReportPeaks = true;
};
