#include "graphics/views/limits/zexposureevaluation.h"

#include "core/processing/limits/zlimit.h"

#include <algorithm>
#include <cmath>

namespace {

/// Below every real ratio, so that a point outside the range of the limit is no peak.
constexpr double RatioOutOfRange = -1.0;

double sumOfSquares(const QVector<ZRatedPoint> &peaks)
{
    double sum = 0.0;
    for (const ZRatedPoint &peak : peaks)
        sum += peak.percent() * peak.percent();
    return sum;
}

} // namespace

ZRatedPoint ZExposure::rate(const ZMeasurementValue &point, const ZLimit &limit)
{
    const int unit = limit.measureUnit();
    const double level = point.convertTo(unit).value;
    return {point, level, emconv_normalize(level, unit) / emconv_normalize(limit.value(point.frequency), unit)};
}

QVector<ZRatedPoint> ZExposure::findPeaks(const ZSweep::Points &points, const ZLimit &limit, int count,
                                          const ZFrequency &spacing)
{
    const ZFrequency begin = limit.begin();
    const ZFrequency end = limit.end();

    // The ratios pose as levels, and carry the index of their point as the time stamp.
    ZSweep::Points ratios;
    ratios.reserve(points.size());
    for (const ZMeasurementValue &point : points) {
        const bool inRange = point.frequency >= begin && point.frequency <= end;
        const double ratio = inRange ? rate(point, limit).ratio : RatioOutOfRange;
        ratios.append({ratio, ZUnit::Dbm, point.frequency, quint32(ratios.size())});
    }

    QVector<ZMeasurementValue> found(std::clamp(count, 0, points.size()));
    found.resize(ZSweep::extractPeaks(ratios, begin, end, found.data(), count, nullptr, 0, ZUnit::Dbm, spacing));

    QVector<ZRatedPoint> peaks;
    for (const ZMeasurementValue &ratio : std::as_const(found))
        peaks.append(rate(points.at(int(ratio.timestamp)), limit));
    return peaks;
}

bool ZExposure::isInRange(const ZSweep::Points &points, const ZLimit &limit)
{
    return points.first().frequency <= limit.end() && points.last().frequency >= limit.begin();
}

bool ZExposure::unitMatches(const ZMeasurementValue &point, const ZLimit &limit)
{
    double level = 0.0;
    const auto hertz = quint64(point.frequency.wholeHertz());
    return emconv(point.value, point.unit, &level, limit.measureUnit(), 0.0, 0.0, hertz) == EMCONV_OK;
}

void ZExposureEvaluation::addSweep(const QVector<ZRatedPoint> &peaks, const QDateTime &stopTime)
{
    if (peaks.isEmpty()) {
        clear();
        return;
    }

    const qint64 now = stopTime.toSecsSinceEpoch();
    updateTimeBuffer(peaks, now);

    setAndHold(Current, AbsoluteMaximum, {calculateCurrent(peaks), stopTime});
    setAndHold(Average, MaximumAverage, {calculateAverage(), stopTime});
    if (const Second &second = maximumValue(); second.highest.percent() != percent(Maximum))
        m_bars[Maximum] = {second.highest.percent(), QDateTime::fromSecsSinceEpoch(second.time)};

    for (const ZRatedPoint &peak : peaks)
        addReportPeak(peak, now);
    std::stable_sort(m_reportPeaks.begin(), m_reportPeaks.end(), compareReportPeaks);
    trimReportPeaks();
}

void ZExposureEvaluation::clear()
{
    m_bars.fill({});
    m_timeBuffer.clear();
    m_reportPeaks.clear();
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

void ZExposureEvaluation::updateTimeBuffer(const QVector<ZRatedPoint> &peaks, qint64 now)
{
    // Time runs backwards when the clock is set, or a replay is wound back.
    while (!m_timeBuffer.empty() && m_timeBuffer.back().time > now)
        m_timeBuffer.pop_back();
    while (!m_timeBuffer.empty() && now - m_timeBuffer.front().time > m_timeFrame)
        m_timeBuffer.pop_front();

    if (m_timeBuffer.empty() || m_timeBuffer.back().time != now)
        m_timeBuffer.push_back({now, 0, 0.0, peaks.first()});

    Second &second = m_timeBuffer.back();
    second.peakCount += peaks.size();
    second.sumOfSquares += sumOfSquares(peaks);
    for (const ZRatedPoint &peak : peaks) {
        if (peak.level > second.highest.level)
            second.highest = peak;
    }
}

double ZExposureEvaluation::calculateCurrent(const QVector<ZRatedPoint> &peaks)
{
    return std::sqrt(sumOfSquares(peaks) / peaks.size());
}

// A running sum would keep the rounding error of a strong peak, or an infinite ratio, after the peak has expired.
double ZExposureEvaluation::calculateAverage() const
{
    double sum = 0.0;
    qint64 count = 0;
    for (const Second &second : m_timeBuffer) {
        sum += second.sumOfSquares;
        count += second.peakCount;
    }
    return std::sqrt(sum / double(count));
}

/// The earliest second with the highest level.
const ZExposureEvaluation::Second &ZExposureEvaluation::maximumValue() const
{
    return *std::max_element(m_timeBuffer.begin(), m_timeBuffer.end(),
                             [](const Second &a, const Second &b) { return a.highest.level < b.highest.level; });
}

void ZExposureEvaluation::setAndHold(LimitBarType bar, LimitBarType holder, const Bar &value)
{
    m_bars[bar] = value;
    if (value.percent > percent(holder))
        m_bars[holder] = value;
}

void ZExposureEvaluation::addReportPeak(const ZRatedPoint &peak, qint64 now)
{
    if (m_uniqueReportPeaks) {
        const auto listed = std::find_if(m_reportPeaks.begin(), m_reportPeaks.end(), [&](const ZReportPeak &other) {
            return other.first.frequency == peak.point.frequency;
        });
        if (listed != m_reportPeaks.end()) {
            if (peak.point.value <= listed->first.value)
                return;
            m_reportPeaks.erase(listed);
        }
    }

    ZMeasurementValue stamped = peak.point;
    stamped.timestamp = quint32(now);
    m_reportPeaks.append({stamped, float(peak.ratio)});
}

void ZExposureEvaluation::trimReportPeaks()
{
    while (m_reportPeaks.size() > m_peakReportCount)
        m_reportPeaks.removeLast();
}
