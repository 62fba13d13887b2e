/*
 * Keeps an exact frequency beside a widget that may show it rounded. show() stores both the given
 * value and what the widget then reports; the field counts as edited once the widget differs from
 * the latter, and only then does value() read the widget. attach() has to come first, because the
 * methods that use the widget do not check for null.
 */
#include "gui/editors/profiles/zfrequencyfield_p.h"

#include "gui/widgets/frequency/zfrequencywidget.h"

namespace {

constexpr QRgb HighlightColor = qRgba(200, 200, 200, 50);

} // namespace

void ZFrequencyField::attach(ZFrequencyWidget *widget, const Format &format, const QString &label)
{
    m_widget = widget;
    widget->setBackgroundColor(Qt::white);
    widget->setUnitColor(Qt::black);
    widget->setDigitColor(Qt::black);
    widget->setHighlightColor(QColor::fromRgba(HighlightColor));
    widget->setup(format.digits, ZFrequency(), format.maximum, format.decimals, m_unit.unit());
    widget->setLabel(label);
    // The lambda holds the address of this field, so an attached field must not be copied or moved
    // elsewhere.
    QObject::connect(widget, &ZFrequencyWidget::unitPicked, widget,
                     [this](ZFrequency::Unit unit) { m_unit.pick(unit); });
    show({});
}

void ZFrequencyField::setFamily(MarviloxDeviceType family)
{
    m_unit.setFamily(family);
    if (m_widget->unit() == m_unit.unit())
        return;
    // The unit decides the resolution, so the value is shown again in it.
    const ZFrequency exact = value();
    // Asked before the unit changes, because the widget may then report another frequency and look
    // edited. An edited value is not shown again.
    const bool edited = isEdited();
    m_widget->setUnit(m_unit.unit());
    if (!edited)
        show(exact);
}

void ZFrequencyField::show(const ZFrequency &frequency)
{
    m_widget->setSilently(frequency);
    m_exact = frequency;
    // Read back and not copied from the argument, or a frequency that the widget rounds would
    // count as an edit at once.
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
