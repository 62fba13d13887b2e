#pragma once

#include "core/device/usb/zusbbackend.h"

/// Reaches real chips through libftdi1. On a machine without USB it finds nothing.
class ZLibFtdiBackend final : public ZUsbBackend
{
public:
    ZUsbStatus admitIds(quint16 vendorId, quint16 productId) override;
    ZUsbStatus list(quint16 vendorId, quint16 productId, QVector<ZUsbChannel> *channels) override;
    ZUsbStatus open(const ZUsbAddress &address, std::unique_ptr<ZUsbPort> *port) override;
};
