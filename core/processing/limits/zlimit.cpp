/*
 * Gives limits their default answers and samples a curve into a sweep through the virtual begin(),
 * end(), value() and measureUnit().
 */
#include "core/processing/limits/zlimit.h"

#include <algorithm>

QString ZLimit::color() const
{
    return {};
}

bool ZLimit::isInternal() const
{
    return true;
}

QList<ZFrequency> ZLimit::checkPointFrequencies() const
{
    return {std::min(begin(), end()), std::max(begin(), end())};
}

ZSweep ZLimit::generateSweepInterpolation(const ZFrequency &step) const
{
    ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    // With such a step the loop below would never get past end().
    if (step <= ZFrequency())
        return sweep;

    const auto unit = static_cast<quint8>(measureUnit());
    const ZFrequency last = end();
    for (ZFrequency frequency = begin(); frequency <= last; frequency += step)
        sweep.append(ZMeasurementValue(value(frequency), unit, frequency));
    return sweep;
}

#include "moc_zlimit.cpp"
