#include "gui/editors/profiles/zfrequencyfield_p.h"

#include "gui/widgets/frequency/zfrequencywidget.h"

namespace {

constexpr QRgb HighlightColor = qRgba(200, 200, 200, 50);

} // namespace

void ZFrequencyField::attach(ZFrequencyWidget *widget, const Format &format, const QString &label)
{
    m_widget = widget;
    m_unitFollowsValue = format.unitFollowsValue;
    widget->setBackgroundColor(Qt::white);
    widget->setUnitColor(Qt::black);
    widget->setDigitColor(Qt::black);
    widget->setHighlightColor(QColor::fromRgba(HighlightColor));
    widget->setup(format.digits, ZFrequency(), format.maximum, format.decimals, ZFrequency::MHz);
    widget->setLabel(label);
    show({});
}

void ZFrequencyField::show(const ZFrequency &frequency)
{
    // The unit decides the resolution, so it comes first.
    if (m_unitFollowsValue)
        m_widget->setUnit(frequency.autoUnit());
    m_widget->setSilently(frequency);
    m_exact = frequency;
    m_shown = m_widget->frequency();
}

bool ZFrequencyField::isEdited() const
{
    return m_widget->frequency() != m_shown;
}

ZFrequency ZFrequencyField::value() const
{
    return isEdited() ? m_widget->frequency() : m_exact;
}
