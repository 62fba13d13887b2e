#pragma once

#include "core/device/zstandindevice.h"
#include "core/types/zsweep.h"

class ZTdrDocument;

/**
 * Stands in for the analyser that made a recording.
 *
 * It answers from what the recording kept, and passes the questions that depend on the family to a template device
 * of the recorded class. It delivers no values (ZReplayProcessor feeds them) and has no files. Every answer comes
 * inside the call.
 */
class ZMARVILOX_EXPORT ZReplayDevice : public ZStandInDevice
{
    Q_OBJECT

public:
    /// Only reads @p document, which must not be null.
    explicit ZReplayDevice(const ZTdrDocument *document, QObject *parent = nullptr);
    /**
     * @p variables go by their long names; those that the family lacks are dropped. An unknown @p className gives a
     * device of no family.
     */
    ZReplayDevice(const QString &className, const QMap<QString, double> &variables, quint16 options,
                  const QStringList &information, const ZFrequency &calibratedMaximum, QObject *parent = nullptr);

    /// Whether the recorded \a value of the variable \a name is played. A bandwidth is a place in a list, a switch is
    /// on or off, and a choice is one of its values: one between two (".4" for "4") would be taken for the one below,
    /// as the first bandwidth, 50 MHz, which keeps a limit's peaks 50 MHz apart. It is none, as one beyond a list is.
    static bool isPlayed(const QString &name, double value);

    /// Freezes the values for good: a write is answered with the value held, and variables() lists only those.
    void lock();
    /// Where the recording gives neither its start nor its stop frequency, or not both, as their text was no number,
    /// takes them from \a first, the recording's first sweep, and fills in the centre and the span. The views would
    /// otherwise show another range, where the sweeps are not. Where the range that it names by start and stop, or
    /// by centre and span, is none or other than the other, the one nearest to \a first holds, and true is returned;
    /// so also where the recording lacks a value of its range and those it holds name different ranges.
    /// Before the device is bound.
    bool completeRangeFrom(const ZSweep &first);
    /// The values of the range that the recording names, with their names: "start 875 MHz, stop 96 MHz, …".
    QString recordedRangeText() const;
    /// Whether the recording names all four values of its range: start, stop, centre and span.
    bool recordsWholeRange() const;
    /// The start, stop, centre and span frequency that the device holds, by their long names.
    QMap<QString, float> rangeSettings() const;
    bool isLocked() const;

    /// See ZTdrDocument::recordingMetadata(); empty without a document.
    QMap<QString, QString> recordingMetadata() const;
    QString templateClassName() const;

    /// These two change nothing and return false.
    virtual bool setSerial(const QString &serial);
    virtual bool setDescription(const QString &description);
    /// The fields of chipinfo().
    virtual int id() const;
    virtual QString serial() const;
    virtual QString description() const;

    const QMap<QString, vid_t> &variables() const override;
    const emu_entry *measureUnit() const override;
    int readData(ZMeasurementValue *values, int maxCount) override;
    QString broadbandOptionName() const override;
    void purge(bool rx, bool tx) override;
    void resetSweep() override;
    bool isInitialized() const override;

    /// These fail with MarviloxError::FileNotFound, a write with MarviloxError::AccessViolation.
    void deleteFile(quint16 fileId) override;
    void readFile(quint16 fileId) override;
    void writeFile(quint16 fileId, const QByteArray &data) override;

    ZFrequency calibratedFrequencyMaximum() const override;
    /// The recorded start and stop frequency.
    ZFrequency minimumDeviceFrequency() const override;
    ZFrequency maximumDeviceFrequency() const override;
    QStringList manufacturerInformation() const override;
    quint16 features() const override;
    void getVariable(vid_t vid) override;
    float getVariable(vid_t vid, int timeoutMs) override;
    void setVariable(vid_t vid, float value) override;
    bool isDeviceType(MarviloxDeviceType type) const override;
    ZMarviloxChipInformation chipinfo() const override;

protected:
    /// A device of the recorded class that never communicates.
    const ZMarviloxDevice *describedDevice() const override;

private:
    void completeRange();
    float recordedBound(vid_t vid) const;
    bool settleRecordedRange(float lowest, float highest);
    bool settleCompletedRange(float lowest, float highest);
    void createDevice(const QString &className, const QMap<QString, double> &variables, quint16 options,
                      const QStringList &information, const ZFrequency &calibratedMaximum);

    ZMarviloxDevice *m_template = nullptr;
    ZMarviloxChipInformation m_chip;
    QMap<QString, vid_t> m_variables;
    QMap<vid_t, float> m_values;
    QMap<vid_t, float> m_recordedRange; ///< The start, stop, centre and span frequency as the recording holds them.
    QStringList m_information;
    QMap<QString, QString> m_metadata;
    ZFrequency m_calibratedMaximum;
    quint16 m_options = 0;
    bool m_locked = false;
};
