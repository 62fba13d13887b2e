/*
 * Accepts sweep processors as targets and reports the one that processor() returns.
 */
#include "gui/panels/zprocessorpanel.h"

#include "core/processing/zsweepprocessor.h"

bool ZProcessorPanel::canControl(QObject *object) const
{
    return qobject_cast<ZSweepProcessor *>(object);
}

QObject *ZProcessorPanel::target() const
{
    return processor();
}
