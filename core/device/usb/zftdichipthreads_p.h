#pragma once

#include "core/device/usb/zftdichip_p.h"

/// Drains the USB port into the chip's read buffer.
class ZFtdiChipReader : public ZFtdiIoThread
{
    Q_OBJECT

public:
    using ZFtdiIoThread::ZFtdiIoThread;

protected:
    void run() override;

private:
    ZUsbStatus readAllBytes();
};

/// Empties the chip's write buffer into the USB port, with one write for all that has gathered.
class ZFtdiChipWriter : public ZFtdiIoThread
{
    Q_OBJECT

public:
    using ZFtdiIoThread::ZFtdiIoThread;

protected:
    void run() override;

private:
    void send(const QByteArray &block);
};
