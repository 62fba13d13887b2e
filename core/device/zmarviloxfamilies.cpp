/*
 * Binds the generic device to one family per class by passing a fixed type to its constructor, and
 * creates devices without a connection from a stored class name. The last constructor argument is
 * true here, whereas the factory passes false and starts the reading itself.
 */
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

ZGenericMarviloxDevice *createTemplateDevice(const QString &className, QObject *parent)
{
    // Compares the whole name, case included, with the one in the meta-object, so renaming a class
    // also changes what is recognised here.
    const auto names = [&](const QMetaObject &type) { return className == QLatin1String(type.className()); };

    if (names(ZHFV4MarviloxDevice::staticMetaObject))
        return new ZHFV4MarviloxDevice(nullptr, parent);
    if (names(ZHFMarviloxDevice::staticMetaObject))
        return new ZHFMarviloxDevice(nullptr, parent);
    if (names(ZNFMarviloxDevice::staticMetaObject))
        return new ZNFMarviloxDevice(nullptr, parent);
    const auto type = names(ZV5MarviloxDevice::staticMetaObject) ? MarviloxDeviceType::V5 : MarviloxDeviceType::Unknown;
    return new ZGenericMarviloxDevice(nullptr, parent, type, true);
}

#include "moc_zmarviloxfamilies.cpp"
