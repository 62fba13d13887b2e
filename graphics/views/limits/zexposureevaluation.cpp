#include "graphics/views/limits/zexposureevaluation.h"

#include "core/processing/limits/zlimit.h"
#include "core/types/zpeakrule.h"
#include "core/types/zunits.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {

/// Below every real ratio, so that a point outside the range of the limit is no peak.
constexpr double RatioOutOfRange = -1.0;

/// The local maxima of \a ratios. An analyser that clips on a strong carrier gives a flat top, and a carrier at an end
/// of the limit's range rises to that end; neither may go unrated. So nothing lies beyond the ends of the range. NaN,
/// and a point where the limit has no value, are never a maximum.
std::vector<ZPeakRule::Peak> localMaxima(const std::vector<double> &ratios)
{
    std::vector<ZPeakRule::Peak> maxima;
    maxima.reserve(ratios.size() / 2 + 1);
    ZPeakRule::forEachPeak(ratios, ZPeakRule::Ends::CanBePeaks, [&](const ZPeakRule::Peak &peak) {
        if (peak.level >= 0.0)
            maxima.push_back(peak);
    });
    return maxima;
}

/// Rates \a point against \a allowed, the limit at its frequency in the limit's unit.
ZRatedPoint rateAgainst(const ZMeasurementValue &point, const ZLimit &limit, double allowed)
{
    const int unit = limit.measureUnit();
    const ZMeasurementValue converted = point.convertTo(unit);
    // A point keeps its own unit where the limit's does not exist, and a limit below 0 would rate the weakest point
    // as the worst.
    allowed = emconv_normalize(allowed, unit);
    // A level so high that its linear form is beyond any number, as a sign and a point lost from it in a file leave
    // it, lies above every limit: rated as none, a carrier would pass without a word.
    const bool hasLevel = std::isfinite(point.value) && (std::isfinite(converted.value) || converted.value > 0.0);
    if (!ZUnit::isValid(unit) || converted.unit != unit || !(allowed >= 0.0) || !hasLevel)
        return {point, qQNaN(), qQNaN()};
    return {point, converted.value, emconv_normalize(converted.value, unit) / allowed, emu_is_power(unit)};
}

/// Rates the points of a sweep against one limit, finding once what they share: the limit's unit, whether it is one
/// of decibels, and the way from the points' unit into it. ratio() is the ratio that rateAgainst() gives, to the bit.
class Rater
{
public:
    explicit Rater(const ZLimit &limit)
        : m_limit(limit)
        , m_unit(limit.measureUnit())
        , m_valid(ZUnit::isValid(m_unit))
        , m_path(ZUnit::Invalid, m_unit)
    {
        const emu_entry *entry = emu_find(m_unit);
        // A linear unit names no linear form of its own, and emconv_normalize() gives its values as they are.
        m_inDecibels = entry && entry->linearId != m_unit && ZUnit::isValid(entry->linearId);
    }

    double ratio(const ZMeasurementValue &point, double allowed)
    {
        // A limit in no known unit rates nothing, even a point that claims the same, and a probe's level takes the way
        // of a single point. Other units that do not convert, or that do not exist, have no way between them.
        if (!m_valid || point.isProbeValue())
            return rateAgainst(point, m_limit, allowed).ratio;
        if (point.unit != m_from) {
            m_path = emconv_path(point.unit, m_unit);
            m_from = point.unit;
        }
        double level = 0.0;
        const auto hertz = quint64(point.frequency.wholeHertz());
        if (m_path.convert(point.value, &level, ZUnit::InputImpedance, point.antennaGain, hertz) != EMCONV_OK)
            level = qQNaN();
        allowed = linear(allowed);
        const bool hasLevel = std::isfinite(point.value) && (std::isfinite(level) || level > 0.0);
        if (!(allowed >= 0.0) || !hasLevel)
            return qQNaN();
        return linear(level) / allowed;
    }

private:
    double linear(double value) const { return m_inDecibels ? emconv_normalize(value, m_unit) : value; }

    const ZLimit &m_limit;
    const int m_unit;
    const bool m_valid;
    bool m_inDecibels = false;
    int m_from = ZUnit::Invalid;
    emconv_path m_path;
};

} // namespace

ZRatedPoint ZExposure::rate(const ZMeasurementValue &point, const ZLimit &limit)
{
    return rateAgainst(point, limit, limit.value(point.frequency));
}

double ZExposure::LimitValues::at(const ZLimit &limit, int index, const ZFrequency &frequency)
{
    if (index < 0)
        return limit.value(frequency);
    if (size_t(index) >= m_kept.size())
        m_kept.resize(size_t(index) + 1);
    Kept &kept = m_kept[size_t(index)];
    if (kept.limit != &limit || !(kept.frequency == frequency))
        kept = {frequency, &limit, limit.value(frequency)};
    return kept.value;
}

QVector<ZRatedPoint> ZExposure::findPeaks(const ZSweep::Points &points, const ZLimit &limit, int count,
                                          const ZFrequency &spacing, LimitValues *kept)
{
    QVector<ZRatedPoint> peaks;
    if (points.isEmpty() || count < 1)
        return peaks;

    const ZFrequency begin = limit.begin();
    const ZFrequency end = limit.end();
    const auto rangeEnd = std::find_if(points.begin(), points.end(), [&](const auto &p) { return p.frequency > end; });
    const auto rangeBegin = std::find_if(points.begin(), rangeEnd, [&](const auto &p) { return p.frequency >= begin; });
    const int first = int(rangeBegin - points.begin());

    std::vector<double> ratios;
    ratios.reserve(size_t(rangeEnd - rangeBegin));
    Rater rater(limit);
    for (auto point = rangeBegin; point != rangeEnd; ++point) {
        // A gap of the limit is as good as outside its range: the ratio that rises to its edge has its maximum there.
        const bool inRange = point->frequency >= begin && point->frequency <= end;
        const int index = int(point - points.begin());
        const double allowed =
            !inRange ? qQNaN() : (kept ? kept->at(limit, index, point->frequency) : limit.value(point->frequency));
        ratios.push_back(std::isnan(allowed) ? RatioOutOfRange : rater.ratio(*point, allowed));
    }

    // The highest first, and of equal ones the later. Peaks keep their distance, but no more than the span of the
    // sweep leaves room for. Noise has a maximum at every few points, and few of them are looked at: they are put in
    // order a batch at a time, which gives the order of a whole sort, as no two rank alike.
    std::vector<ZPeakRule::Peak> maxima = localMaxima(ratios);
    const auto ranksBefore = [](const ZPeakRule::Peak &a, const ZPeakRule::Peak &b) { return a.ranksBefore(b); };
    const auto batch = std::ptrdiff_t(4) * count + 4;
    auto ordered = maxima.begin();
    const ZFrequency widestSpacing = (points.last().frequency - points.first().frequency) / (2.0 * count + 2);
    const qint64 minimumHertz = std::min(spacing, widestSpacing).absIntValue(ZFrequency::Hz);
    for (auto next = maxima.begin(); next != maxima.end() && peaks.size() < count; ++next) {
        if (next == ordered) {
            ordered = next + std::min(batch, maxima.end() - next);
            std::partial_sort(next, ordered, maxima.end(), ranksBefore);
        }
        const ZPeakRule::Peak &maximum = *next;
        const ZMeasurementValue &point = points.at(first + int(maximum.index));
        const auto isTooClose = [&](const ZRatedPoint &other) {
            const auto [low, high] = std::minmax(point.frequency, other.point.frequency);
            return (high - low).wholeHertz() < minimumHertz;
        };
        if (std::none_of(peaks.cbegin(), peaks.cend(), isTooClose))
            peaks.append(rate(point, limit));
    }
    return peaks;
}

bool ZExposure::isInRange(const ZSweep::Points &points, const ZLimit &limit)
{
    return std::any_of(points.begin(), points.end(), [&](const ZMeasurementValue &point) {
        return point.frequency >= limit.begin() && point.frequency <= limit.end();
    });
}

bool ZExposure::unitMatches(const ZMeasurementValue &point, const ZLimit &limit)
{
    double level = 0.0;
    const auto hertz = quint64(point.frequency.wholeHertz());
    return emconv(point.value, point.unit, &level, limit.measureUnit(), 0.0, 0.0, hertz) == EMCONV_OK;
}

void ZExposureEvaluation::addSweep(const QVector<ZRatedPoint> &peaks, const QDateTime &stopTime)
{
    // A sweep with no point that could be rated measured nothing, and wipes nothing.
    if (peaks.isEmpty())
        return;

    const qint64 now = stopTime.toSecsSinceEpoch();
    const bool ofPower = peaks.first().ofPower;
    const Bar current{calculateCurrent(peaks), stopTime};
    const bool first = !std::exchange(m_hasSweep, true);
    const qint64 previous = m_lastSecond;
    updateTimeBuffer(current, ofPower, now);
    m_lastSecond = now;
    // Nothing measured before lies within the time frame: the averages begin again at this sweep.
    if (m_timeBuffer.size() == 1 && m_timeBuffer.front().sweepCount == 1) {
        m_runStart = now;
        m_runAfterPause = !first && now > previous;
    }

    setAndHold(Current, AbsoluteMaximum, current);
    if (!ofPower)
        noteStimulationSum(peaks, current);
    const double average = calculateAverage(ofPower);
    if (first || average > percent(MaximumAverage))
        m_maximumAverageSpan = averageSpan();
    setAndHold(Average, MaximumAverage, {average, stopTime});
    m_bars[Maximum] = maximumValue().highest;

    for (const ZRatedPoint &peak : peaks)
        addReportPeak(peak, now, current.percent);
    sortReportPeaks();
    trimReportPeaks();
}

void ZExposureEvaluation::clear()
{
    m_bars.fill({});
    m_timeBuffer.clear();
    m_runStart = m_lastSecond = 0;
    m_runAfterPause = m_hasSweep = false;
    m_maximumAverageSpan = {};
    m_stimulationSum.reset();
    m_reportPeaks.clear();
    m_reportSweepPercents.clear();
}

void ZExposureEvaluation::setTimeFrame(int seconds)
{
    m_timeFrame = std::max(seconds, 0);
    clear();
}

void ZExposureEvaluation::setPeakReportCount(int count, bool unique)
{
    m_peakReportCount = std::max(count, 0);
    m_uniqueReportPeaks = unique;
    trimReportPeaks();
}

void ZExposureEvaluation::updateTimeBuffer(const Bar &sweep, bool ofPower, qint64 now)
{
    // Time runs backwards when the clock is set, or a replay is wound back.
    while (!m_timeBuffer.empty() && m_timeBuffer.back().time > now)
        m_timeBuffer.pop_back();
    while (!m_timeBuffer.empty() && now - m_timeBuffer.front().time > m_timeFrame)
        m_timeBuffer.pop_front();

    if (m_timeBuffer.empty() || m_timeBuffer.back().time != now)
        m_timeBuffer.push_back({now, 0, 0.0, sweep});

    Second &second = m_timeBuffer.back();
    ++second.sweepCount;
    second.sumOfPowers += ofPower ? sweep.percent : sweep.percent * sweep.percent;
    // Of equal exposures the earlier sweep keeps its time.
    if (sweep.percent > second.highest.percent || std::isnan(second.highest.percent))
        second.highest = sweep;
}

void ZExposureEvaluation::noteStimulationSum(const QVector<ZRatedPoint> &peaks, const Bar &current)
{
    // Half the last decimal that a ratio is shown with: a smaller difference would not show.
    constexpr double ShownDifference = 0.05;
    double sum = 0.0;
    int count = 0;
    for (const ZRatedPoint &peak : peaks) {
        if (peak.point.frequency <= StimulationBound && std::isfinite(peak.ratio)) {
            sum += peak.ratio;
            ++count;
        }
    }
    const double percent = 100.0 * sum;
    // A single peak is the same either way.
    if (count < 2 || !std::isfinite(current.percent) || !(percent - current.percent >= ShownDifference))
        return;
    if (!m_stimulationSum || percent > m_stimulationSum->percent)
        m_stimulationSum = StimulationSum{percent, current.percent, count, current.time};
}

// Several emitters add up in their powers: two carriers at 71 % of a limit of the field reach it together, and so do
// two at 50 % of a limit of the power density.
double ZExposureEvaluation::calculateCurrent(const QVector<ZRatedPoint> &peaks)
{
    double sum = 0.0;
    for (const ZRatedPoint &peak : peaks)
        sum += peak.ofPower ? peak.ratio : peak.ratio * peak.ratio;
    return 100.0 * (peaks.first().ofPower ? sum : std::sqrt(sum));
}

// The time average is one of the power, which the ratios of powers are, and the squares of the ratios of fields.
// A running sum would keep the rounding error of a strong peak, or an infinite ratio, after the peak has expired.
double ZExposureEvaluation::calculateAverage(bool ofPower) const
{
    double sum = 0.0;
    qint64 count = 0;
    for (const Second &second : m_timeBuffer) {
        sum += second.sumOfPowers;
        count += second.sweepCount;
    }
    const double mean = sum / double(count);
    return ofPower ? mean : std::sqrt(mean);
}

/// The earliest second with the highest exposure.
const ZExposureEvaluation::Second &ZExposureEvaluation::maximumValue() const
{
    return *std::max_element(m_timeBuffer.begin(), m_timeBuffer.end(),
                             [](const Second &a, const Second &b) { return a.highest.percent < b.highest.percent; });
}

void ZExposureEvaluation::setAndHold(LimitBarType bar, LimitBarType holder, const Bar &value)
{
    m_bars[bar] = value;
    if (value.percent > percent(holder))
        m_bars[holder] = value;
}

void ZExposureEvaluation::addReportPeak(const ZRatedPoint &peak, qint64 now, double sweepPercent)
{
    if (m_uniqueReportPeaks) {
        const auto listed = std::find_if(m_reportPeaks.begin(), m_reportPeaks.end(), [&](const ZReportPeak &other) {
            return other.first.frequency == peak.point.frequency;
        });
        if (listed != m_reportPeaks.end()) {
            // Levels in two units (dBm and dBµV, as after the analyser began to measure in another), or measured
            // through two antenna gains, say nothing of each other as numbers: there the ratio, which rates both
            // fields against one limit, tells the higher.
            const ZMeasurementValue &held = listed->first;
            const bool sameGain = peak.point.antennaGain == held.antennaGain
                               || (std::isnan(peak.point.antennaGain) && std::isnan(held.antennaGain));
            const bool higher = peak.point.unit == held.unit && sameGain ? peak.point.value > held.value
                                                                         : float(peak.ratio) > listed->second;
            if (!higher)
                return;
            m_reportSweepPercents.removeAt(int(listed - m_reportPeaks.begin()));
            m_reportPeaks.erase(listed);
        }
    }

    ZMeasurementValue stamped = peak.point;
    stamped.timestamp = quint32(now);
    m_reportPeaks.append({stamped, float(peak.ratio)});
    m_reportSweepPercents.append(sweepPercent);
}

/// The largest ratio first, and of equal ones the earlier; each sweep's exposure stays beside its peak.
void ZExposureEvaluation::sortReportPeaks()
{
    std::vector<int> order(size_t(m_reportPeaks.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return compareReportPeaks(m_reportPeaks.at(a), m_reportPeaks.at(b)); });
    QList<ZReportPeak> peaks;
    QList<double> percents;
    for (const int index : order) {
        peaks.append(m_reportPeaks.at(index));
        percents.append(m_reportSweepPercents.at(index));
    }
    m_reportPeaks = peaks;
    m_reportSweepPercents = percents;
}

void ZExposureEvaluation::trimReportPeaks()
{
    while (m_reportPeaks.size() > m_peakReportCount) {
        m_reportPeaks.removeLast();
        m_reportSweepPercents.removeLast();
    }
}
