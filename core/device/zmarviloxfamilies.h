#pragma once

#include "core/device/zgenericmarviloxdevice.h"

// The engine fixed to one family. Each reads its information files by itself. Recordings store
// the class names, so they must not change.

/// A low-frequency analyser.
class ZMARVILOX_EXPORT ZNFMarviloxDevice : public ZGenericMarviloxDevice
{
    Q_OBJECT

public:
    explicit ZNFMarviloxDevice(QIODevice *io, QObject *parent = nullptr);
};

/// A high-frequency analyser before the fourth generation.
class ZMARVILOX_EXPORT ZHFMarviloxDevice : public ZGenericMarviloxDevice
{
    Q_OBJECT

public:
    explicit ZHFMarviloxDevice(QIODevice *io, QObject *parent = nullptr);
};

/// A high-frequency analyser of the fourth generation.
class ZMARVILOX_EXPORT ZHFV4MarviloxDevice : public ZGenericMarviloxDevice
{
    Q_OBJECT

public:
    explicit ZHFV4MarviloxDevice(QIODevice *io, QObject *parent = nullptr);
};

/// A high-frequency analyser of the fifth generation.
class ZMARVILOX_EXPORT ZV5MarviloxDevice : public ZGenericMarviloxDevice
{
    Q_OBJECT

public:
    explicit ZV5MarviloxDevice(QIODevice *io, QObject *parent = nullptr);
};

/// A device that never communicates, and supplies the tables and conversions of the class that a recording or a server
/// names. The fifth generation, and any other name, give a ZGenericMarviloxDevice; the latter is of no family.
ZMARVILOX_EXPORT ZGenericMarviloxDevice *createTemplateDevice(const QString &className, QObject *parent);
