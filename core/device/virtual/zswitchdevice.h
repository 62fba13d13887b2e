#pragma once

#include "core/device/zstandindevice.h"

class ZSwitchDevicePrivate;

/**
 * A proxy in front of another device, its master, so that several users of one analyser can each keep their settings.
 *
 * Every proxy has its own copy of the variable values. While it is off it answers from that copy and keeps the changes
 * made to it. Switching it on writes the copy to the master; once the master has confirmed that, the proxy is active
 * and passes variables, sweeping and measured values through. Files, errors and all that describes the analyser pass
 * through in every state.
 *
 * A proxy never switches its siblings() off: that is left to the caller.
 */
class ZMARVILOX_EXPORT ZSwitchDevice : public ZStandInDevice
{
    Q_OBJECT

public:
    /// The proxy starts off. Without a master it has no variables, and file requests go unanswered.
    explicit ZSwitchDevice(ZMarviloxDevice *master);
    ~ZSwitchDevice() override;

    ZMarviloxDevice *master() const;
    /// Switched on, and with no write of that switch still unconfirmed.
    bool isActive() const;
    /// The other proxies of the master.
    QList<ZSwitchDevice *> siblings() const;

    /// Gives values only while active.
    int readData(ZMeasurementValue *values, int maxCount) override;
    QString broadbandOptionName() const override;
    /// These two reach the master from the moment the proxy is switched on.
    void purge(bool rx, bool tx) override;
    void resetSweep() override;
    /// The flag is the proxy's own, and reaches the master only when it is set while the proxy is active.
    void setSweeping(bool enabled) override;
    bool isSweeping() const override;
    bool isInitialized() const override;
    void deleteFile(quint16 fileId) override;
    void readFile(quint16 fileId) override;
    void writeFile(quint16 fileId, const QByteArray &data) override;
    /// The master's label behind the number of the proxy: "[2] label".
    QString label() const override;
    ZFrequency calibratedFrequencyMaximum() const override;
    ZFrequency minimumDeviceFrequency() const override;
    ZFrequency maximumDeviceFrequency() const override;
    QStringList manufacturerInformation() const override;
    quint16 features() const override;
    void getVariable(vid_t vid) override;
    float getVariable(vid_t vid, int timeoutMs) override;
    void setVariable(vid_t vid, float value) override;
    bool isDeviceType(MarviloxDeviceType type) const override;
    ZMarviloxChipInformation chipinfo() const override;

public slots:
    /**
     * Moves the proxy to @p device, or to its master if that is a proxy itself, and copies the values cached there.
     * The master becomes the parent; with null the caller owns the proxy. It stays on or off as it was, and a proxy
     * that is on and sweeping sets the new master sweeping. Then masterChanged() is emitted.
     */
    void setMaster(ZMarviloxDevice *device);
    /**
     * Switching on writes the readable and writable variables whose own value differs from the master's; a value that
     * the proxy does not know is taken from the master. Switching off takes over the master's values.
     *
     * Until the master has confirmed, switching off is ignored and switching on writes again.
     */
    void setActive(bool state);

signals:
    /// The proxy stands for another analyser, maybe of another family: whoever works on it reads all that describes
    /// it again, as for a new device.
    void masterChanged();

protected slots:
    void onMeasurementData();
    void onVariableRead(vid_t vid, float data);
    void onVariableWritten(vid_t vid, float data);

protected:
    /// The master.
    const ZMarviloxDevice *describedDevice() const override;

private:
    const std::unique_ptr<ZSwitchDevicePrivate> d;
};
