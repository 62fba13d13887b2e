#pragma once

#include "core/types/zfrequency.h"
#include "gui/widgets/frequency/zfrequencyunit.h"

class ZFrequencyWidget;

/// A ZFrequencyWidget in a form. The widget rounds and limits what it shows; this keeps the exact frequency for as long
/// as the user leaves the widget alone. It shows the unit of the family, or the one that the user has picked in it.
class ZFrequencyField
{
public:
    struct Format
    {
        int digits;
        ZFrequency maximum;
        int decimals;
    };

    /// Sets up \a widget, which is borrowed, in black on white.
    void attach(ZFrequencyWidget *widget, const Format &format, const QString &label);

    /// Starts no announcement of the widget. Leaves the unit as it is.
    void show(const ZFrequency &frequency);
    /// Takes the unit of \a family, unless the user has picked one.
    void setFamily(MarviloxDeviceType family);
    ZFrequency::Unit unit() const { return m_unit.unit(); }
    bool isEdited() const;
    ZFrequency value() const;

private:
    ZFrequencyWidget *m_widget = nullptr;
    ZFrequencyUnit m_unit;
    ZFrequency m_exact;
    ZFrequency m_shown;
};
