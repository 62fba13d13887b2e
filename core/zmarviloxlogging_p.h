#pragma once

#include <QLoggingCategory>

// The library's diagnostics, one category for each area. Debug lines are off unless QT_LOGGING_RULES
// turns them on ("trq.*.debug=true"); warnings are on.

Q_DECLARE_LOGGING_CATEGORY(lcTypes)      // trq.types
Q_DECLARE_LOGGING_CATEGORY(lcDevice)     // trq.device
Q_DECLARE_LOGGING_CATEGORY(lcUsb)        // trq.device.usb
Q_DECLARE_LOGGING_CATEGORY(lcGps)        // trq.device.gps
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)    // trq.network
Q_DECLARE_LOGGING_CATEGORY(lcProcessing) // trq.processing
Q_DECLARE_LOGGING_CATEGORY(lcRecording)  // trq.recording
Q_DECLARE_LOGGING_CATEGORY(lcServer)     // trq.server
