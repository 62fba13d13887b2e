#pragma once

#include "gui/gps/zgpsmath_p.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace ZGpsFields {

/// What a read-out shows for a value that the logger did not mark valid: a number there would be taken for a reading.
inline QString noValueText()
{
    return QStringLiteral("-");
}

/// Shows \a value within the field's range, or "-" unless it is \a valid. The "-" stands at the field's minimum, and
/// only while it is shown, so that a valid value at the minimum shows as the number it is.
template <typename Field, typename Value>
void showWithin(Field *field, Value value, bool valid)
{
    field->setSpecialValueText(valid ? QString() : noValueText());
    field->setValue(valid ? qBound(field->minimum(), value, field->maximum()) : field->minimum());
}

inline void show(QDoubleSpinBox *field, double value, bool valid = true)
{
    showWithin(field, ZGpsMath::orZero(value), valid);
}

inline void show(QSpinBox *field, int value, bool valid = true)
{
    showWithin(field, value, valid);
}

/// A field made editable while it shows "-" starts from 0: the "-" stands at the minimum, which is no value to edit.
inline void setReadOnly(QAbstractSpinBox *field, bool readOnly)
{
    field->setReadOnly(readOnly);
    field->setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    if (readOnly || field->specialValueText().isEmpty())
        return;
    field->setSpecialValueText(QString());
    if (auto *number = qobject_cast<QDoubleSpinBox *>(field))
        number->setValue(0);
    else if (auto *count = qobject_cast<QSpinBox *>(field))
        count->setValue(0);
}

} // namespace ZGpsFields
