/*
 * Defines the logging categories; QtInfoMsg as their lowest default level keeps debug lines silent
 * and lets information, warnings and worse through.
 */
#include "core/zmarviloxlogging_p.h"

Q_LOGGING_CATEGORY(lcTypes, "trq.types", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevice, "trq.device", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUsb, "trq.device.usb", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGps, "trq.device.gps", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNetwork, "trq.network", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProcessing, "trq.processing", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecording, "trq.recording", QtInfoMsg)
Q_LOGGING_CATEGORY(lcServer, "trq.server", QtInfoMsg)
