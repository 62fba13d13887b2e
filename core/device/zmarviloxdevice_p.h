/*
 * Mutable state of one device: connection flags, last error and the objects it uses, where the
 * QPointer members become null once their object is destroyed.
 */
#pragma once

#include "core/device/zmarviloxtypes.h"

#include <QIODevice>
#include <QPointer>

class ZGpsLoggerDevice;
class ZMarviloxVariablesCache;

class ZMarviloxDevicePrivate
{
public:
    bool verified = false;
    bool sweeping = false;
    QPointer<QIODevice> io;
    ZMarviloxVariablesCache *cache = nullptr;
    int lastError = MarviloxError::NoError;
    int lastBackendError = 0;
    QString errorString;
    QPointer<ZGpsLoggerDevice> gpsDevice;
};
