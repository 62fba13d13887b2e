#include "core/types/zsweep.h"

#include "core/util/zfileutil.h"
#include "core/util/znumbertext.h"
#include "core/util/zscopedopen.h"

namespace {

constexpr int LinearDecimals = 15;
constexpr int DecibelDecimals = 3;
/// A linear level far below a unit, as a noise floor in W or W/cm², takes more decimals, so that it is not written as
/// 0.
constexpr int LinearDigits = 6;

/// In hertz, whole ones as they are and a fraction kept, as a point of a low-frequency analyser at 16.7 Hz has one.
QString frequencyText(const ZFrequency &frequency, ZFrequency::Unit unit)
{
    return unit == ZFrequency::Hz ? frequency.toString() : frequency.formatString(QStringLiteral("%1"), unit);
}

QString csvText(const ZSweep &sweep, ZFrequency::Unit frequencyUnit, const emu_entry *unit)
{
    if (!unit)
        unit = emu_find(sweep.first().unit);
    if (frequencyUnit == ZFrequency::AutoUnit)
        frequencyUnit = sweep.first().frequency.autoUnit();
    const int unitId = unit ? unit->id : sweep.first().unit;
    const bool isDecibel = unit && !unit->isLinear();

    QString text = QStringLiteral("# Timestamp: %1\n# Frequency Unit: %2\n# Measure Unit: %3 (%4)\n\n")
                       .arg(sweep.startTime().toString(), QLatin1String(ZFrequency::suffixForUnit(frequencyUnit)),
                            emu_name(unitId), QString::number(unitId));
    for (const ZMeasurementValue &point : sweep) {
        const double value = point.convertTo(unit).value;
        const int decimals =
            isDecibel ? DecibelDecimals : ZNumberText::fixedDecimals(value, LinearDecimals, LinearDigits);
        text += frequencyText(point.frequency, frequencyUnit) + QLatin1Char(';') + QString::number(value, 'f', decimals)
              + QLatin1Char('\n');
    }
    return text + QLatin1Char('\n');
}

} // namespace

bool ZSweep::exportCsv(QIODevice *device, ZFrequency::Unit frequencyUnit, const emu_entry *unit) const
{
    const ZScopedOpen open(device, QIODevice::WriteOnly);
    return open && (isEmpty() || ZFileUtil::writeAll(*device, csvText(*this, frequencyUnit, unit).toUtf8()));
}
