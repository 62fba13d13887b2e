/*
 * Defines the category lcReport, whose debug messages are off by default.
 */
#include "report/zreportlogging_p.h"

Q_LOGGING_CATEGORY(lcReport, "trq.report", QtInfoMsg)
