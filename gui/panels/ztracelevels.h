#pragma once

#include "core/types/zsweep.h"
#include "gui/zguiglobal.h"

#include <QString>

namespace ZPanel {

/// Whether a point of \a trace holds a level, one that is a finite number. A hold begins without one after a change of
/// the correction, a trace holds none before its first sweep, and a damaged file may hold none.
ZGUI_EXPORT bool holdsLevel(const ZSweep &trace);

/// Whether \a trace, which the user knows as \a traceName, holds no level; the user is then told so in a warning, and
/// \a consequence, what would come of using it, where it would show, hold, watch or correct nothing.
ZGUI_EXPORT bool refuseWithoutLevel(const ZSweep &trace, const QString &traceName, const QString &consequence);

} // namespace ZPanel
