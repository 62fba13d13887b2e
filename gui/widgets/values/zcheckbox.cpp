/*
 * Sets the check state while the box's own signals are blocked.
 */
#include "gui/widgets/values/zcheckbox.h"

void ZCheckBox::setSilently(bool checked)
{
    const QSignalBlocker blocker(this);
    setChecked(checked);
}

#include "moc_zcheckbox.cpp"
