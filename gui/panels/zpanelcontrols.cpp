/*
 * Sets controls from code while their signals are blocked, so that handlers of user edits do not
 * run. The blockers last until the function returns and then restore the former blocking state.
 */
#include "gui/panels/zpanelcontrols.h"

#include <QButtonGroup>

#include <vector>

namespace ZPanel {

namespace {

QList<QAbstractButton *> buttonsAffectedBy(QAbstractButton *button)
{
    if (button->group())
        return button->group()->buttons();
    // Auto-exclusive buttons exclude their siblings under the same parent, hence the direct
    // children. The list includes the button itself.
    if (button->autoExclusive() && button->parent())
        return button->parent()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    return {button};
}

} // namespace

void setSilently(QAbstractButton *button, bool checked)
{
    const QList<QAbstractButton *> buttons = buttonsAffectedBy(button);
    // Checking one radio button unchecks another, which would emit toggled(false), so all of them
    // are blocked before the change.
    const std::vector<QSignalBlocker> blockers(buttons.begin(), buttons.end());
    button->setChecked(checked);
}

void setSilently(QGroupBox *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void setSilently(QComboBox *box, int index)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

void setSilently(QAbstractSlider *slider, int value)
{
    const QSignalBlocker blocker(slider);
    // Qt clamps the value: a slider that ends at 10 shows 10 for 12, and the blocked signal keeps
    // that 10 from going back as an edit.
    slider->setValue(value);
}

void setSilently(QSpinBox *box, int value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

void setSilently(QDoubleSpinBox *box, double value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

void matchSlider(ZDoubleSlider *slider, const QDoubleSpinBox *box)
{
    const QSignalBlocker blocker(slider);
    // The range goes before the value, so that the value is not set against the old range.
    slider->setMaximum(box->maximum());
    slider->setMinimum(box->minimum());
    slider->setValue(box->value());
}

} // namespace ZPanel
