#pragma once

#include "core/device/zmarviloxdevice.h"

class ZPreviewMarviloxDevicePrivate;

/**
 * A simulated analyser that needs no hardware: a noise floor, optionally with one test signal.
 *
 * It has the variables, units and tables of the family it is given, and keeps whatever values and files are written to
 * it. It is initialised from the start, and answers every request inside the call.
 *
 * While it sweeps it queues one whole sweep for each measurementData(): every 100 ms, or as SV::SweepTime says but
 * 20 ms apart at least. The points lie twice the resolution bandwidth apart, and there are 51 to 100000 of them; one
 * that falls on the stop frequency is given the start frequency. Values that stay unread for more than a sweep are
 * dropped.
 */
class ZMARVILOX_EXPORT ZPreviewMarviloxDevice : public ZMarviloxDevice
{
    Q_OBJECT

public:
    /// The sweep runs from 900 to 1000 in the frequency unit of the family, with the second bandwidth of its list.
    explicit ZPreviewMarviloxDevice(MarviloxDeviceType type, QObject *parent = nullptr);
    ~ZPreviewMarviloxDevice() override;

    /// Changes the family and forgets all files and values. Nothing is measured until they are set again.
    void setDeviceType(MarviloxDeviceType type);
    MarviloxDeviceType currentDeviceType() const;

    /// The noise is uniform within @p spread either side of @p level. At first that is 5 around zeroLevel().
    void setNoiseLevel(double level, double spread);
    /// Adds a triangle, @p width wide at its base, that lifts the noise to @p level at @p frequency.
    void setSignal(const ZFrequency &frequency, double level, const ZFrequency &width);
    void clearSignal();

    const QMap<QString, vid_t> &variables() const override;
    ZFrequency deviceToHz(float value) const override;
    float hzToDevice(const ZFrequency &frequency) const override;
    ZFrequency::Unit frequencyUnit() const override;
    QList<rbwsetup> resolutionBandwidths() const override;
    QList<rbwsetup> videoBandwidths() const override;
    QList<attsetup> attenuators() const override;
    const emu_entry *measureUnit() const override;
    int readData(ZMeasurementValue *values, int maxCount) override;
    QString broadbandOptionName() const override;
    int subRevision() const override;
    /// These two do nothing.
    void purge(bool rx, bool tx) override;
    void resetSweep() override;
    /// Switching off drops the unread values.
    void setSweeping(bool enabled) override;
    bool isInitialized() const override;
    void deleteFile(quint16 fileId) override;
    void readFile(quint16 fileId) override;
    void writeFile(quint16 fileId, const QByteArray &data) override;
    double zeroLevel() const override;
    ZFrequency calibratedFrequencyMaximum() const override;
    QStringList manufacturerInformation() const override;
    quint16 features() const override;
    void getVariable(vid_t vid) override;
    float getVariable(vid_t vid, int timeoutMs) override;
    /// Start and stop move centre and span along, and the other way round; only the variable given is announced.
    void setVariable(vid_t vid, float value) override;
    bool isDeviceType(MarviloxDeviceType type) const override;
    ZMarviloxChipInformation chipinfo() const override;

private slots:
    void generateData();

private:
    const std::unique_ptr<ZPreviewMarviloxDevicePrivate> d;
};
