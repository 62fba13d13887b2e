#pragma once

#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

class QSize;
class QWidget;

/// Removes the style sheets of \a widget and of all widgets below it.
ZGUI_EXPORT void clearStyle(QWidget *widget);

/// Closes the window \a window, through its closeEvent() and so with any question it asks there, on an Escape that
/// none of its widgets has used: an open cell editor or list still takes the key for itself.
ZGUI_EXPORT void closeOnEscape(QWidget *window);

/// The largest that the window \a window can be on the free area of its screen, without its frame.
ZGUI_EXPORT QSize screenSpaceFor(const QWidget *window);

/// Keeps the window \a window on the free area of its screen: one that has grown beyond it is made smaller, down to
/// its minimum size, and moved back onto it. For a window that is shown; it happens at the next turn of the event
/// loop, once the window's layout has taken in the sizes that have just changed.
ZGUI_EXPORT void keepOnScreen(QWidget *window);

/// The frequency that a field with so many \a decimals shows as \a number. Unlike ZFrequency(4.1, MHz), which
/// inherits the double's error, this gives exactly 4 100 000 Hz.
ZGUI_EXPORT ZFrequency frequencyFromField(double number, int decimals, ZFrequency::Unit unit);
