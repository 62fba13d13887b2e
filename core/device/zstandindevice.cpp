/*
 * Answers questions about an analyser by passing them on to the device that describedDevice()
 * returns. That device is asked for anew on each call and not kept, so the answers follow a change
 * of it at once. While it is null, each method returns a neutral value instead, so callers need
 * not check first.
 */
#include "core/device/zstandindevice.h"

// Nothing may call describedDevice() from here, directly or through an override: the derived class
// does not exist yet, and this class has no implementation of it.
ZStandInDevice::ZStandInDevice(QObject *parent)
    : ZMarviloxDevice(nullptr, parent)
{
}

ZStandInDevice::~ZStandInDevice() = default;

const QMap<QString, vid_t> &ZStandInDevice::variables() const
{
    // Static because a reference to it is returned, which must outlive the call.
    static const QMap<QString, vid_t> none;
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->variables() : none;
}

ZFrequency ZStandInDevice::deviceToHz(float value) const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->deviceToHz(value) : ZFrequency();
}

float ZStandInDevice::hzToDevice(const ZFrequency &frequency) const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->hzToDevice(frequency) : 0.0F;
}

ZFrequency::Unit ZStandInDevice::frequencyUnit() const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->frequencyUnit() : ZFrequency::Hz;
}

QList<rbwsetup> ZStandInDevice::resolutionBandwidths() const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->resolutionBandwidths() : QList<rbwsetup>();
}

QList<rbwsetup> ZStandInDevice::videoBandwidths() const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->videoBandwidths() : QList<rbwsetup>();
}

QList<attsetup> ZStandInDevice::attenuators() const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->attenuators() : QList<attsetup>();
}

const emu_entry *ZStandInDevice::measureUnit() const
{
    const ZMarviloxDevice *described = describedDevice();
    // Null here means that no analyser is described, so a caller has to test the unit before using
    // it.
    return described ? described->measureUnit() : nullptr;
}

int ZStandInDevice::subRevision() const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->subRevision() : 0;
}

double ZStandInDevice::zeroLevel() const
{
    const ZMarviloxDevice *described = describedDevice();
    return described ? described->zeroLevel() : 0.0;
}
