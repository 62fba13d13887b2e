#pragma once

#include <QLoggingCategory>

// The library's diagnostics, one category for each area. Debug lines are off unless QT_LOGGING_RULES
// turns them on ("trq.*.debug=true"); warnings are on.

Q_DECLARE_LOGGING_CATEGORY(lcData) // trq.data
