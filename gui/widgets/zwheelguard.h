#pragma once

#include "gui/zguiglobal.h"

class QWidget;

/// Keeps the mouse wheel from changing a field that the user has not chosen.
///
/// In a form that scrolls, a wheel turned to scroll it would otherwise change every spin box, list or slider that
/// passes under the pointer. A guarded field changes by wheel only while it has the focus, which a click or the tab
/// key gives it; otherwise the wheel goes on to what holds the field, and scrolls that. A guarded field no longer takes
/// the focus by wheel.
namespace ZWheelGuard {

/// Guards \a field: a spin box, combo box, slider, item view, or any other widget that takes the focus by wheel.
ZGUI_EXPORT void guard(QWidget *field);

/// Guards each such field below \a form, in the form's own window. Fields added later are not guarded.
ZGUI_EXPORT void guardFields(QWidget *form);

/// Whether guardFields() would guard \a widget.
ZGUI_EXPORT bool isField(const QWidget *widget);

} // namespace ZWheelGuard
