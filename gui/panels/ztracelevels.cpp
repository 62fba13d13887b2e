#include "gui/panels/ztracelevels.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace ZPanel {

bool holdsLevel(const ZSweep &trace)
{
    return std::any_of(trace.begin(), trace.end(),
                       [](const ZMeasurementValue &point) { return std::isfinite(point.value); });
}

bool refuseWithoutLevel(const ZSweep &trace, const QString &traceName, const QString &consequence)
{
    if (holdsLevel(trace))
        return false;
    //: %1 is the name of a trace, such as "Max Hold"; %2 says what would come of using it.
    QMessageBox::warning(nullptr, QCoreApplication::translate("ZPanel", "No level"),
                         QCoreApplication::translate("ZPanel", "%1 holds no level yet, as before its first sweep or "
                                                               "after a change of the correction: %2")
                             .arg(traceName, consequence));
    return true;
}

} // namespace ZPanel
