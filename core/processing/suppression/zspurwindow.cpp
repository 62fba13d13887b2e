/*
 * Gathers the mean and the recorded values that judge() decides on, and draws the noise around the
 * level.
 */
#include "core/processing/suppression/zspurwindow.h"

#include <algorithm>

void ZSpurWindow::reset()
{
    m_inPeak = false;
    m_restored = false;
    m_mean = 0.0;
    m_sum = 0.0;
    m_count = 0;
    m_recorded.clear();
}

void ZSpurWindow::learn(double value)
{
    m_sum += value;
    m_mean = m_sum / ++m_count;
}

void ZSpurWindow::record(int position, double value, bool standsOut)
{
    m_inPeak = m_inPeak || standsOut;
    m_recorded.push_back({position, value});
}

double ZSpurWindow::linearNoise()
{
    constexpr int StepsPerLevel = 500;
    // The product comes first and is a double, so no integers are divided: a level of 2.0 and a
    // draw of 250 give 1.0.
    return std::max(m_level * m_noise.bounded(2 * StepsPerLevel) / StepsPerLevel, 0.0);
}

double ZSpurWindow::decibelNoise(double offset, double zeroLevel)
{
    if (m_level <= zeroLevel)
        return m_level;
    return m_level + offset + DecibelSpread / 2 - m_noise.bounded(DecibelSpread);
}
