#include "gui/widgets/frequency/zfrequencydigits_p.h"

void ZFrequencyDigits::setup(int count, const ZFrequency &minimum, const ZFrequency &maximum, int decimals,
                             ZFrequency::Unit unit)
{
    m_count = qBound(MinimumCount, count, MaximumCount);
    m_decimals = decimals;
    m_unit = unit;
    m_lowestPosition = lowestPositionIn(unit);

    const qint64 capacity = weight(m_count);
    m_maximum = roundedDown(maximum.absIntValue() >= capacity ? capacity - 1 : maximum.intValue());
    m_minimum = roundedDown(minimum.absIntValue() >= capacity ? 1 : minimum.intValue());
    setHertz(m_hertz);
}

int ZFrequencyDigits::lowestPositionIn(ZFrequency::Unit unit) const
{
    return qBound(0, pointPositionIn(unit) - m_decimals, m_count - 1);
}

void ZFrequencyDigits::setLowestPosition(int position)
{
    m_lowestPosition = position;
    setHertz(m_hertz);
}

void ZFrequencyDigits::setHertz(qint64 hertz)
{
    m_hertz = roundedDown(qBound(m_minimum, hertz, m_maximum));
}

int ZFrequencyDigits::pointPosition() const
{
    return pointPositionIn(m_unit);
}

int ZFrequencyDigits::firstBlankPosition() const
{
    int position = m_count;
    while (position - 1 > pointPosition() && qAbs(m_hertz) < weight(position - 1))
        --position;
    return position;
}

int ZFrequencyDigits::digit(int position) const
{
    const int digit = int(qAbs(m_hertz) / weight(position) % 10);
    return m_hertz < 0 && position == firstBlankPosition() - 1 ? -digit : digit;
}

qint64 ZFrequencyDigits::withDigit(int position, int digit) const
{
    const qint64 change = (digit - qAbs(this->digit(position))) * weight(position);
    return m_hertz < 0 ? m_hertz - change : m_hertz + change;
}

int ZFrequencyDigits::pointPositionIn(ZFrequency::Unit unit)
{
    return GroupSize * qMax(0, unit - ZFrequency::Hz);
}
