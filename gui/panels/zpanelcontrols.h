#pragma once

#include "gui/widgets/zdoubleslider.h"
#include "gui/widgets/zdoublespinbox.h"
#include "gui/widgets/zspinbox.h"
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

inline void setSilently(ZSpinBox *box, int value)
{
    box->setSilently(value);
}

inline void setSilently(ZDoubleSpinBox *box, double value)
{
    box->setSilently(value);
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
