#pragma once

#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

class QWidget;

/// Removes the style sheets of \a widget and of all widgets below it.
ZGUI_EXPORT void clearStyle(QWidget *widget);

/// The frequency that a field with so many \a decimals shows as \a number. Unlike ZFrequency(4.1, MHz), which
/// inherits the double's error, this gives exactly 4 100 000 Hz.
ZGUI_EXPORT ZFrequency frequencyFromField(double number, int decimals, ZFrequency::Unit unit);
