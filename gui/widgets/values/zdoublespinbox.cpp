/*
 * Keeps the last value beside the shown one, so that reportEdit() can tell a real edit from a mere
 * loss of focus and report both values.
 */
#include "gui/widgets/values/zdoublespinbox.h"

ZDoubleSpinBox::ZDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    connect(this, &QDoubleSpinBox::editingFinished, this, &ZDoubleSpinBox::reportEdit);
}

QString ZDoubleSpinBox::textFromValue(double value) const
{
    QString text = QDoubleSpinBox::textFromValue(value);
    const int point = text.indexOf(QLocale().decimalPoint());
    if (m_dynamicPrecision && point >= 0) {
        // In "2.000" the point is at 1, so the text is cut to three characters at the least,
        // "2.0".
        const int lengthWithOneDecimal = point + 2;
        while (text.size() > lengthWithOneDecimal && text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

void ZDoubleSpinBox::setValue(double value)
{
    // Must be read before the base class replaces it.
    m_lastValue = this->value();
    QDoubleSpinBox::setValue(value);
}

void ZDoubleSpinBox::setSilently(double value)
{
    const QSignalBlocker blocker(this);
    setValue(value);
}

void ZDoubleSpinBox::reportEdit()
{
    const double edited = value();
    // The first edit passes even if the value is unchanged.
    if (!m_firstEdit && qFuzzyCompare(edited, m_lastValue))
        return;
    emit valueEdited(edited, m_lastValue);
    m_lastValue = edited;
    m_firstEdit = false;
}

#include "moc_zdoublespinbox.cpp"
