/*
 * Smooths the number of arriving values into a rate; an interval ends only when a value is counted
 * after its time has passed.
 */
#include "core/processing/zsamplereader_p.h"

#include <chrono>

namespace {

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ZSampleReader::ZSampleReader(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds))
{
}

void ZSampleReader::startCounting()
{
    if (std::exchange(m_counting, true))
        return;
    m_intervalStart = m_clock();
}

void ZSampleReader::count(int count)
{
    m_count += count;
    const qint64 now = m_clock();
    if (now - m_intervalStart < RateIntervalMs)
        return;
    // Starting from 0, a first interval of 200 values gives 100, and a second one 150.
    m_samplesPerSecond = (std::exchange(m_count, 0) + m_samplesPerSecond) / 2;
    m_intervalStart = now;
}
