/*
 * Remembers the value last set or reported, against which reportEdit() checks each finished edit.
 */
#include "gui/widgets/values/zspinbox.h"

ZSpinBox::ZSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    connect(this, &QSpinBox::editingFinished, this, &ZSpinBox::reportEdit);
}

void ZSpinBox::setValue(int value)
{
    QSpinBox::setValue(value);
    // Read back rather than copied from the argument, because the base class limits it to the
    // range.
    m_lastValue = this->value();
}

void ZSpinBox::setSilently(int value)
{
    const QSignalBlocker blocker(this);
    setValue(value);
}

void ZSpinBox::reportEdit()
{
    const int edited = value();
    if (!m_firstEdit && edited == m_lastValue)
        return;
    emit valueEdited(edited, m_lastValue);
    m_lastValue = edited;
    m_firstEdit = false;
}

#include "moc_zspinbox.cpp"
