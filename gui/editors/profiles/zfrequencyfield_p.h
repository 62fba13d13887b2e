#pragma once

#include "core/types/zfrequency.h"

class ZFrequencyWidget;

/// A ZFrequencyWidget in a form. The widget rounds and limits what it shows; this keeps the exact frequency for as long
/// as the user leaves the widget alone.
class ZFrequencyField
{
public:
    struct Format
    {
        int digits;
        ZFrequency maximum;
        int decimals;
        bool unitFollowsValue; ///< Otherwise it is megahertz.
    };

    /// Sets up \a widget, which is borrowed, in black on white.
    void attach(ZFrequencyWidget *widget, const Format &format, const QString &label);

    /// Starts no announcement of the widget.
    void show(const ZFrequency &frequency);
    bool isEdited() const;
    ZFrequency value() const;

private:
    ZFrequencyWidget *m_widget = nullptr;
    bool m_unitFollowsValue = false;
    ZFrequency m_exact;
    ZFrequency m_shown;
};
