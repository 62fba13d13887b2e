#pragma once

#include "gui/gps/zgpsmath_p.h"

#include <QDoubleSpinBox>

namespace ZGpsFields {

inline void show(QDoubleSpinBox *field, double value)
{
    field->setValue(qBound(field->minimum(), ZGpsMath::orZero(value), field->maximum()));
}

inline void setReadOnly(QAbstractSpinBox *field, bool readOnly)
{
    field->setReadOnly(readOnly);
    field->setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
}

} // namespace ZGpsFields
