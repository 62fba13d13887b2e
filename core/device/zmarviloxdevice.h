#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/device/zbandwidthtables.h"
#include "core/device/zmarviloxtypes.h"
#include "core/device/zvariables.h"
#include "core/types/zfrequency.h"
#include "core/types/zmeasurementvalue.h"
#include "core/types/zunits.h"
#include "core/zmarviloxglobal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <memory>

class QIODevice;
class ZGpsLoggerDevice;
class ZMarviloxDevicePrivate;
class ZMarviloxVariablesCache;

/// The interface to an analyser, real or not.
///
/// Requests return at once and are answered by signals, which reach every receiver, whoever asked.
/// A device without hardware may answer inside the call. A device is used from its own thread
/// only, and emits all its signals there.
class ZMARVILOX_EXPORT ZMarviloxDevice : public QObject
{
    Q_OBJECT

public:
    /// \a io may be null. The device adopts it when it has no parent, and closes it in the end;
    /// a TCP socket is then deleted whoever its parent is.
    explicit ZMarviloxDevice(QIODevice *io, QObject *parent = nullptr);
    ~ZMarviloxDevice() override;

    /// The variables that this device has, by their long names.
    virtual const QMap<QString, vid_t> &variables() const = 0;

    /// Convert from and to frequencyUnit(), rounding to the resolution of the device.
    virtual ZFrequency deviceToHz(float value) const = 0;
    virtual float hzToDevice(const ZFrequency &frequency) const = 0;

    /// The factor from hertz to frequencyUnit(), and the suffix of that unit.
    virtual double scaleHint() const;
    virtual QString scaleHintSuffix() const;

    /// The unit of the frequency variables.
    virtual ZFrequency::Unit frequencyUnit() const = 0;

    /// SV::ResolutionBandwidth and SV::VideoBandwidth are positions in these lists.
    virtual QList<rbwsetup> resolutionBandwidths() const = 0;
    virtual QList<rbwsetup> videoBandwidths() const = 0;
    virtual QList<attsetup> attenuators() const = 0;

    /// The wire value of the first bandwidth in the list that is not above \a bandwidth; 0 when
    /// there is none. It is not the position that setVariable() takes: see BandwidthIndex.
    virtual int resolutionBandwidthIndex(const ZFrequency &bandwidth) const;
    virtual int videoBandwidthIndex(const ZFrequency &bandwidth) const;

    /// The unit of the measured values. On a low-frequency device it follows the sensor.
    virtual const emu_entry *measureUnit() const = 0;

    /// Moves up to \a maxCount buffered values, oldest first, to \a values and returns how many.
    virtual int readData(ZMeasurementValue *values, int maxCount) = 0;

    /// The option code of the model's broadband power meter.
    virtual QString broadbandOptionName() const = 0;
    virtual int subRevision() const = 0;

    /// Drops buffered input (\a rx) and output (\a tx).
    virtual void purge(bool rx, bool tx) = 0;

    /// Restarts the sweep at the start frequency.
    virtual void resetSweep() = 0;

    /// Switches the stream of measured values. The base stores the flag and emits sweeping().
    virtual void setSweeping(bool enabled);
    virtual bool isSweeping() const;

    /// Whether io() is open; false without one.
    virtual bool isOpen() const;

    /// Whether the initialisation has concluded, successfully or not.
    virtual bool isInitialized() const = 0;

    /// Answered by fileDeleteFinished(), fileReadFinished() and fileWriteFinished().
    /// The analyser appends to an existing file: delete it first to replace it.
    virtual void deleteFile(quint16 fileId) = 0;
    virtual void readFile(quint16 fileId) = 0;
    virtual void writeFile(quint16 fileId, const QByteArray &data) = 0;

    /// The name to show for the device: "chip: serial number (family-model)".
    virtual QString label() const;

    /// The level, in measureUnit(), that stands for no signal.
    virtual double zeroLevel() const = 0;
    virtual ZFrequency calibratedFrequencyMaximum() const = 0;

    /// The range of the model with its options.
    virtual ZFrequency minimumDeviceFrequency() const;
    virtual ZFrequency maximumDeviceFrequency() const;

    /// The fields of the device's information file; see MarviloxInfo::Field.
    virtual QStringList manufacturerInformation() const = 0;

    /// The installed options as ZMarviloxFeature bits.
    virtual quint16 features() const = 0;

    /// Asks for a value. Answered by variableRead(), inside the call when the value is cached.
    virtual void getVariable(vid_t vid) = 0;

    /// Asks for a value and runs the event loop, without user input, until it is there.
    /// UnknownVariableValue after a failed read or \a timeoutMs milliseconds.
    virtual float getVariable(vid_t vid, int timeoutMs) = 0;

    /// Answered by variableWritten() with the value that the device took.
    virtual void setVariable(vid_t vid, float value) = 0;

    /// Whether the device is of this family or kind. The base answers false.
    virtual bool isDeviceType(MarviloxDeviceType type) const;
    virtual ZMarviloxChipInformation chipinfo() const = 0;

    /// Invalid when unknown.
    virtual QDate lastCalibrationDate() const;

    /// Scales the thresholds of the peak suppression.
    virtual float signalFactor() const;

    /// Emit variableRead() and variableWritten(). A value of SV::UsbMeasurementData other than
    /// UnknownVariableValue first updates isSweeping().
    virtual void emitVariableRead(vid_t vid, float value);
    virtual void emitVariableWritten(vid_t vid, float value);

    /// Runs the identification handshake and tells whether an analyser answered.
    virtual bool verifyId();
    virtual void logout();

    /// Owned by the device and never null.
    ZMarviloxVariablesCache *cache() const;

    /// Empty when the device has no such variable.
    QString variableName(vid_t vid) const;

    /// 0 when the device has no variable of this long name.
    vid_t variableId(const QString &name) const;
    bool hasVariable(vid_t vid) const;
    bool hasVariable(const QString &name) const;
    bool hasFeature(ZMarviloxFeature feature) const;

    /// The three-character option number and the translated name; empty for an unknown bit.
    static QString featureNumber(ZMarviloxFeature feature);
    static QString featureDescription(ZMarviloxFeature feature);

    /// A MarviloxError::Code. For IoBackend, lastBackendError() and errorString() are those of io().
    int lastError() const;
    int lastBackendError() const;
    QString errorString() const;

    /// Whether the device passed the identification handshake.
    bool isVerified() const;
    QIODevice *io() const;

    /// The attached GPS logger, or null.
    ZGpsLoggerDevice *gpsDevice() const;

    /// Attaches and starts \a logger, which may be null. Stops the logger attached so far and
    /// returns it. A logger without a parent is deleted with the device it is attached to.
    ZGpsLoggerDevice *connectGpsDevice(ZGpsLoggerDevice *logger);

signals:
    /// Values are waiting for readData().
    void measurementData();

    /// \a value is UnknownVariableValue when the request failed.
    void variableWritten(vid_t vid, float value);
    void variableRead(vid_t vid, float value);

    void sweeping(bool enabled);
    void verificationFinished(bool status);
    void initializationFinished();

    /// An information file could not be read; (0, 0) when the analyser did not answer in time.
    void initializationError(ushort fileId, int errorCode);

    /// \a statusCode is 0 on success; see MarviloxFileStatus.
    void fileReadFinished(ushort fileId, const QByteArray &data, int statusCode);
    void fileWriteFinished(ushort fileId, int statusCode);
    void fileDeleteFinished(ushort fileId, int statusCode);

    void error(int errorCode);
    void gpsDeviceChanged(ZGpsLoggerDevice *current, ZGpsLoggerDevice *old);

protected:
    /// Stores \a code and emits error(). The text is left alone.
    void setLastError(int code);
    void setErrorString(const QString &text);

    /// Stores the text of \a code, then calls setLastError().
    void raiseError(int code);

    /// Stores \a backendCode and raises MarviloxError::IoBackend.
    void setLastBackendError(int backendCode);

private slots:
    void onVerificationFinished(bool verified);

private:
    void followSweepingVariable(vid_t vid, float value);

    const std::unique_ptr<ZMarviloxDevicePrivate> d;
};
