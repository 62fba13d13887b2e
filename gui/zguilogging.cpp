/*
 * Defines the GUI's logging category, whose debug messages are off by default.
 */
#include "gui/zguilogging_p.h"

Q_LOGGING_CATEGORY(lcGui, "trq.gui", QtInfoMsg)
