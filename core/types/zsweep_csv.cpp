#include "core/types/zsweep.h"

#include "core/util/zfileutil.h"
#include "core/util/zscopedopen.h"

namespace {

constexpr int LinearDecimals = 15;
constexpr int DecibelDecimals = 3;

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
    const int decimals = unit && !unit->isLinear() ? DecibelDecimals : LinearDecimals;

    QString text = QStringLiteral("# Timestamp: %1\n# Frequency Unit: %2\n# Measure Unit: %3 (%4)\n\n")
                       .arg(sweep.startTime().toString(), QLatin1String(ZFrequency::suffixForUnit(frequencyUnit)),
                            emu_name(unitId), QString::number(unitId));
    for (const ZMeasurementValue &point : sweep) {
        text += frequencyText(point.frequency, frequencyUnit) + QLatin1Char(';')
              + QString::number(point.convertTo(unit).value, 'f', decimals) + QLatin1Char('\n');
    }
    return text + QLatin1Char('\n');
}

} // namespace

bool ZSweep::exportCsv(QIODevice *device, ZFrequency::Unit frequencyUnit, const emu_entry *unit) const
{
    const ZScopedOpen open(device, QIODevice::WriteOnly);
    return open && (isEmpty() || ZFileUtil::writeAll(*device, csvText(*this, frequencyUnit, unit).toUtf8()));
}
