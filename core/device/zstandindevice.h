#pragma once

#include "core/device/zmarviloxdevice.h"

/**
 * A device that stands for another analyser, as a switch proxy stands for its master, a network client for the
 * model that the server serves and a replay for the recorded one. It describes that analyser: its variables,
 * frequencies, bandwidths, attenuators, unit and levels are those of describedDevice(). While it stands for none it
 * describes no analyser: no variables, frequencies in hertz, no bandwidths, attenuators or unit, and levels of 0.
 */
class ZMARVILOX_EXPORT ZStandInDevice : public ZMarviloxDevice
{
    Q_OBJECT

public:
    /// Takes no I/O device of its own.
    explicit ZStandInDevice(QObject *parent = nullptr);
    ~ZStandInDevice() override;

    const QMap<QString, vid_t> &variables() const override;
    ZFrequency deviceToHz(float value) const override;
    float hzToDevice(const ZFrequency &frequency) const override;
    ZFrequency::Unit frequencyUnit() const override;
    QList<rbwsetup> resolutionBandwidths() const override;
    QList<rbwsetup> videoBandwidths() const override;
    QList<attsetup> attenuators() const override;
    const emu_entry *measureUnit() const override;
    int subRevision() const override;
    double zeroLevel() const override;

protected:
    /// The analyser stood for; null while there is none.
    virtual const ZMarviloxDevice *describedDevice() const = 0;
};
