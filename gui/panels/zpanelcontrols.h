#pragma once

#include "gui/widgets/values/zdoubleslider.h"
#include "gui/widgets/values/zdoublespinbox.h"
#include "gui/widgets/values/zspinbox.h"
#include "gui/zguiglobal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>

/// One way to treat all the kinds of control that the panels have.
namespace ZPanel {

/// Shows a value without any signal, so that it is not taken for the user's choice. The button that an exclusive one
/// takes the check mark from stays silent too.
ZGUI_EXPORT void setSilently(QAbstractButton *button, bool checked);
ZGUI_EXPORT void setSilently(QGroupBox *box, bool checked);
ZGUI_EXPORT void setSilently(QComboBox *box, int index);
ZGUI_EXPORT void setSilently(QAbstractSlider *slider, int value);
ZGUI_EXPORT void setSilently(QSpinBox *box, int value);
ZGUI_EXPORT void setSilently(QDoubleSpinBox *box, double value);

inline void setSilently(ZDoubleSlider *slider, double value)
{
    slider->setSilently(value);
}

inline void setSilently(ZDoubleSlider *slider, int value)
{
    slider->setSilently(value);
}

inline void setSilently(ZSpinBox *box, int value)
{
    box->setSilently(value);
}

inline void setSilently(ZDoubleSpinBox *box, double value)
{
    box->setSilently(value);
}

/// Gives \a slider the range and the value of the spin box beside it, silently.
ZGUI_EXPORT void matchSlider(ZDoubleSlider *slider, const QDoubleSpinBox *box);

/// Like setSilently(), but leaves a control alone that has the value already. When it is the echo of the user's own
/// edit, that would rewrite a half-typed number, or pull a slider back from between two round values.
template <typename Control, typename Value>
void follow(Control *control, Value value)
{
    if constexpr (std::is_base_of_v<ZDoubleSlider, Control> || std::is_base_of_v<QAbstractSpinBox, Control>) {
        if (control->value() == value)
            return;
    }
    setSilently(control, value);
}

/// The signal that carries a control's new value, of the type that setSilently() takes.
template <typename Control>
constexpr auto editSignal()
{
    if constexpr (std::is_base_of_v<ZDoubleSlider, Control>)
        return &ZDoubleSlider::valueChanged;
    else if constexpr (std::is_base_of_v<QAbstractSlider, Control>)
        return &QAbstractSlider::valueChanged;
    else if constexpr (std::is_base_of_v<QDoubleSpinBox, Control>)
        return qOverload<double>(&QDoubleSpinBox::valueChanged);
    else if constexpr (std::is_base_of_v<QSpinBox, Control>)
        return qOverload<int>(&QSpinBox::valueChanged);
    else if constexpr (std::is_base_of_v<QComboBox, Control>)
        return qOverload<int>(&QComboBox::currentIndexChanged);
    else
        return &Control::toggled;
}

} // namespace ZPanel
