#include "gui/widgets/frequency/zfrequencyunit.h"

#include <QCoreApplication>

ZFrequency::Unit ZFrequencyUnit::defaultFor(MarviloxDeviceType family)
{
    return family == MarviloxDeviceType::NF ? ZFrequency::kHz : ZFrequency::MHz;
}

ZFrequencyUnit::ZFrequencyUnit(MarviloxDeviceType family)
    : m_unit(defaultFor(family))
{
}

void ZFrequencyUnit::setFamily(MarviloxDeviceType family)
{
    if (!m_picked)
        m_unit = defaultFor(family);
}

void ZFrequencyUnit::pick(ZFrequency::Unit unit)
{
    if (unit == ZFrequency::AutoUnit)
        return;
    m_unit = unit;
    m_picked = true;
}

ZFrequency ZFrequencyUnit::parse(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (ZFrequency::unitForSuffix(trimmed.toLatin1().constData()) != ZFrequency::AutoUnit)
        return ZFrequency(trimmed);
    return ZFrequency(trimmed + QLatin1Char(' ') + QLatin1String(ZFrequency::suffixForUnit(m_unit)));
}

QString ZFrequencyUnit::text(const ZFrequency &frequency) const
{
    // Without group separators, which the parser would take for a decimal point.
    return frequency.formatString(QStringLiteral("%1 %2"), m_unit);
}

QString ZFrequencyUnit::title(const QString &name) const
{
    return QCoreApplication::translate("ZFrequencyUnit", "%1 (%2)")
        .arg(name, QLatin1String(ZFrequency::suffixForUnit(m_unit)));
}
