#include "core/device/zmarviloxfamilies.h"

ZNFMarviloxDevice::ZNFMarviloxDevice(QIODevice *io, QObject *parent)
    : ZGenericMarviloxDevice(io, parent, MarviloxDeviceType::NF, true)
{
}

ZHFMarviloxDevice::ZHFMarviloxDevice(QIODevice *io, QObject *parent)
    : ZGenericMarviloxDevice(io, parent, MarviloxDeviceType::HF, true)
{
}

ZHFV4MarviloxDevice::ZHFV4MarviloxDevice(QIODevice *io, QObject *parent)
    : ZGenericMarviloxDevice(io, parent, MarviloxDeviceType::HFV4, true)
{
}

ZV5MarviloxDevice::ZV5MarviloxDevice(QIODevice *io, QObject *parent)
    : ZGenericMarviloxDevice(io, parent, MarviloxDeviceType::V5, true)
{
}

#include "moc_zmarviloxfamilies.cpp"
