#pragma once

#include "core/device/zmarviloxdevice.h"

class ZGenericMarviloxDevicePrivate;
class ZMarviloxErrorEvent;
class ZMarviloxReplyEvent;

/// The protocol engine behind every real analyser, whatever its family and whatever carries its
/// bytes: an FTDI chip, the emulator or a TCP socket.
///
/// Without an I/O device it sends nothing and only serves the tables and conversions of its family.
class ZMARVILOX_EXPORT ZGenericMarviloxDevice : public ZMarviloxDevice
{
    Q_OBJECT

public:
    /// Opens \a io if need be and identifies the analyser. That blocks for half a second, or for
    /// three when nothing answers; isVerified() tells which. An \a io with a parent of its own must
    /// outlive the device.
    ///
    /// With \a readInfoFiles the device asks for its information files once the event loop runs.
    /// Otherwise the caller does, with readInformationFiles().
    ZGenericMarviloxDevice(QIODevice *io, QObject *parent, MarviloxDeviceType type, bool readInfoFiles);

    /// Stops the sweep and logs out.
    ~ZGenericMarviloxDevice() override;

    /// Selects the variables, bandwidths and encodings of a family.
    void setType(MarviloxDeviceType type);
    MarviloxDeviceType type() const;

    /// Tells the family from the variables that the analyser answers, running the event loop
    /// meanwhile: NF, HF, HFV4, or Unknown after \a timeoutMs milliseconds.
    MarviloxDeviceType checkTypeByVariables(int timeoutMs);

    /// Tells the family from the chip's product id and description: Any for an analyser of unknown
    /// family, Unknown for a chip that is no analyser.
    MarviloxDeviceType checkTypeByChipinfo() const;

    /// Asks for signal factor, device information and calibration table. The latter two conclude
    /// the initialisation with initializationFinished() or initializationError().
    void readInformationFiles();

    /// The unit in which a ZSensor::Code measures: V/m, V or T.
    static const emu_entry *NFsensorIndex2MeasureUnit(int sensor);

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

    /// With \a rx, unread values and unanswered variable requests are forgotten as well.
    void purge(bool rx, bool tx) override;
    void resetSweep() override;
    void setSweeping(bool enabled) override;
    bool isInitialized() const override;

    /// One read, one write and one delete run side by side. Requests of one kind, and requests for
    /// one file, run in the order made. Data of odd length is written with a zero byte appended.
    void deleteFile(quint16 fileId) override;
    void readFile(quint16 fileId) override;
    void writeFile(quint16 fileId, const QByteArray &data) override;

    double zeroLevel() const override;
    ZFrequency calibratedFrequencyMaximum() const override;
    QStringList manufacturerInformation() const override;
    quint16 features() const override;
    void getVariable(vid_t vid) override;
    float getVariable(vid_t vid, int timeoutMs) override;

    /// Keeps frequencies inside the range of the model. While earlier writes are unanswered it
    /// first gives the analyser up to 50 ms for each to catch up.
    void setVariable(vid_t vid, float value) override;
    bool isDeviceType(MarviloxDeviceType type) const override;
    ZMarviloxChipInformation chipinfo() const override;
    QDate lastCalibrationDate() const override;
    float signalFactor() const override;

    /// These two take bandwidths as wire values and announce them as list positions.
    void emitVariableRead(vid_t vid, float value) override;
    void emitVariableWritten(vid_t vid, float value) override;
    bool verifyId() override;
    void logout() override;

    bool event(QEvent *event) override;

protected:
    /// Handle a reply frame and a byte that starts none. True consumes the event.
    virtual bool marviloxReplyEvent(ZMarviloxReplyEvent *event);
    virtual bool marviloxErrorEvent(ZMarviloxErrorEvent *event);

protected slots:
    virtual void ioBackendError(int code);

private:
    friend class ZGenericMarviloxDevicePrivate;

    const std::unique_ptr<ZGenericMarviloxDevicePrivate> d;
};
