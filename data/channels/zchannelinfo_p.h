#pragma once

#include "core/types/zfrequency.h"
#include "core/util/znumbertext.h"

#include <QString>

/// Reads a number without a suffix in @p unit, with a decimal comma or point as a frequency is read ("880,5"); anything
/// else is 0 Hz.
inline ZFrequency plainFrequency(const QString &number, ZFrequency::Unit unit)
{
    if (!ZNumberText::toFiniteWithAnyDecimalMark(number))
        return {};

    // Parsing the digits is exact, whereas a product of doubles can fall just short of the whole hertz.
    return ZFrequency(number.trimmed() + QLatin1Char(' ') + QLatin1String(ZFrequency::suffixForUnit(unit)));
}
