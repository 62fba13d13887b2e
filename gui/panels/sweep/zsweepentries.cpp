/*
 * Converts the sample time and sample count fields between text and values within their limits; an
 * unusable time gives nothing, an unusable count the default.
 */
#include "gui/panels/sweep/zsweepentries_p.h"

#include "core/device/zsettingbounds.h"
#include "core/util/znumbertext.h"

#include <algorithm>

namespace ZSweepEntries {

std::optional<float> sampleTime(QString text)
{
    text.remove(QLatin1String("ms")).replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> milliseconds = ZNumberText::toFinite(text);
    if (!milliseconds || *milliseconds <= 0)
        return std::nullopt;
    return float(std::min(*milliseconds, ZSettingBounds::MaximumSweepTimeMs));
}

QString sampleTimeText(float milliseconds)
{
    return QStringLiteral("%1 ms").arg(double(milliseconds));
}

int sampleCount(const QString &text)
{
    // "1280 (max)" gives 1280. Text without a leading number reads as 0 and becomes 51.
    return std::max(text.trimmed().section(QLatin1Char(' '), 0, 0).toInt(), DefaultSampleCount);
}

} // namespace ZSweepEntries
