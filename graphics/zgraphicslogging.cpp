/*
 * Defines the logging category of the graphics code, with info as its lowest level by default.
 */
#include "graphics/zgraphicslogging_p.h"

Q_LOGGING_CATEGORY(lcGraphics, "trq.graphics", QtInfoMsg)
