#pragma once

#include "core/types/zfrequency.h"

/// The number that a ZFrequencyWidget shows, as decimal digits. The digit at position k counts 10^k Hz.
class ZFrequencyDigits
{
public:
    static constexpr int MinimumCount = 4;
    static constexpr int MaximumCount = 12;

    static constexpr qint64 weight(int position) { return position <= 0 ? 1 : 10 * weight(position - 1); }

    /// Fits the range into \a count digits and onto the resolution of \a decimals in \a unit.
    void setup(int count, const ZFrequency &minimum, const ZFrequency &maximum, int decimals, ZFrequency::Unit unit);

    ZFrequency::Unit unit() const { return m_unit; }
    void setUnit(ZFrequency::Unit unit) { m_unit = unit; }

    /// The position that the last of the configured decimals has in \a unit.
    int lowestPositionIn(ZFrequency::Unit unit) const;
    /// Sets the resolution to the weight of \a position, and rounds the value down to it.
    void setLowestPosition(int position);

    qint64 hertz() const { return m_hertz; }
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    /// Holds the value within the range and rounds it down to the resolution.
    void setHertz(qint64 hertz);

    int count() const { return m_count; }
    int lowestPosition() const { return m_lowestPosition; }
    /// The digit that counts whole units.
    int pointPosition() const;
    /// The leading zeros begin here.
    int firstBlankPosition() const;
    /// Whether a separator stands to the right of this digit.
    bool hasSeparator(int position) const { return position > m_lowestPosition && position % GroupSize == 0; }
    int separatorCount() const { return (m_count - 1) / GroupSize - m_lowestPosition / GroupSize; }

    /// Negative for the digit that carries the sign of a negative value.
    int digit(int position) const;
    /// The value with one digit replaced.
    qint64 withDigit(int position, int digit) const;

private:
    static constexpr int GroupSize = 3;

    static int pointPositionIn(ZFrequency::Unit unit);
    qint64 roundedDown(qint64 hertz) const { return hertz - hertz % weight(m_lowestPosition); }

    int m_count = MaximumCount;
    int m_decimals = 0;
    int m_lowestPosition = 0;
    ZFrequency::Unit m_unit = ZFrequency::Hz;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
    qint64 m_hertz = 0;
};
