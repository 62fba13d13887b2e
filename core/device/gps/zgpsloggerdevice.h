#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/types/zgeodata.h"
#include "core/zmarviloxglobal.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class QIODevice;
class ZGpsLoggerDevicePrivate;

/// The settings of a GPS logger. Their values are integers; the logger decides which it accepts.
enum class ZGpsLoggerSetting {
    DATARATE = 0,   ///< Blocks of sensor data per second.
    FILTERFREQ = 1, ///< The filter frequency.
    FILTERDIV = 2,  ///< The filter divider.
    ACCRANGE = 3,   ///< The range of the accelerometer.
};

Q_DECLARE_METATYPE(ZGpsLoggerSetting)

/// The types of the events in which a logger's reader thread hands over sentences, and bytes that hold none.
extern ZMARVILOX_EXPORT const QEvent::Type ZGpsSentenceEventType;
extern ZMARVILOX_EXPORT const QEvent::Type ZGpsErrorEventType;

/**
 * The USB GPS and sensor logger: position, gyroscope, compass, tilt and air pressure, and a memory for recordings.
 *
 * It talks in text sentences: NMEA's GPRMC and GPGGA, and its own that begin with "$PZVN,". The same class replays a
 * file of recorded sentences, and records given to playGeoData(), with the signals of a real logger.
 *
 * All signals are emitted in the object's thread. init(), readCurrentPosition(), the parameter calls and a delayed
 * replay run the event loop while they wait.
 */
class ZMARVILOX_EXPORT ZGpsLoggerDevice : public QObject
{
    Q_OBJECT

public:
    /// The value of a parameter that the logger has not reported. Given to setParameter(), it asks for the value.
    static constexpr int UnknownParameter = -999;

    /// A parser accepts a sentence with 0 or more. With one of these it rejects it, and has changed nothing.
    enum ParseError : int {
        WrongSentenceType = -1,
        MissingLineEnd = -2,
        SentenceTooLong = -3, ///< More than 82 bytes.
        TooFewFields = -4,
        TooManyFields = -5,
    };

    /**
     * A logger that reads @p io; a QFile is replayed. It adopts an @p io without a parent, any other has to outlive
     * it. Without @p io it reads an empty buffer, which is all that playGeoData() needs.
     */
    explicit ZGpsLoggerDevice(QObject *parent = nullptr, QIODevice *io = nullptr);
    /// The logger behind a USB chip. Nothing is opened before init().
    explicit ZGpsLoggerDevice(const ZMarviloxChipInformation &chip, QObject *parent = nullptr);
    /// Stops the stream and closes the I/O device.
    ~ZGpsLoggerDevice() override;

    /**
     * Opens the source and starts reading it. A logger on USB is told to stop recording and is asked for its versions,
     * parameters and position; the result is whether it answered. Its chip opens only once, so a second call fails.
     */
    bool init();

    bool ioIsFile() const;
    bool ioIsFtdi() const;
    bool isStreaming() const;
    bool passthroughMode() const;
    ZMarviloxChipInformation chipinfo() const;
    /// The record of the latest gpsRecordRead(); empty before the first.
    ZGeoData lastRecord() const;

    /// The versions are -1 until the logger has identified itself.
    int hardwareVersion() const;
    int firmwareVersion() const;
    int protocolVersion() const;

    /**
     * Sets a parameter or, with UnknownParameter, asks for it. The logger answers both with parameterRead(). While the
     * value is not known the call waits for that, 100 ms at most.
     */
    void setParameter(ZGpsLoggerSetting key, const QVariant &value);
    /// What the logger reported last, or UnknownParameter.
    QVariant parameterValue(ZGpsLoggerSetting key) const;
    /// parameterValue(), as soon as it is known or after @p msTimeout.
    QVariant waitForParameterReply(ZGpsLoggerSetting key, int msTimeout);
    /// The parameter's name in sentences; empty for an unknown @p key.
    static QByteArray parameterKey(ZGpsLoggerSetting key);

    /// Posts the sentence of these fields, the type first, as if the logger had sent it. Adds "$", checksum and CR LF.
    void playSentence(const QStringList &fields);

    /// Whether the checksum of a sentence, given without "$" and CR LF, is there and right.
    static bool validateNMEAchecksum(const QByteArray &sentence);

    /**
     * The parsers take one sentence from "$" to CR LF and return its length or a ParseError. A wrong checksum only
     * clears the record's checksum flag; an empty field of a position sentence keeps the record's value. A GPRMC
     * sentence, and a GPGGA sentence without a number for the altitude, clear ZGeoData::hasElevation.
     */
    static int parseSentenceRMC(const QByteArray &sentence, ZGeoData *record);
    static int parseSentenceGGA(const QByteArray &sentence, ZGeoData *record);
    /// Returns 0 for a kind of data that is not one of the four sensors.
    static int parseSentenceDATA(const QByteArray &sentence, ZGeoData *record);
    /// Stores the versions only when the checksum is right.
    static int parseSentenceID(const QByteArray &sentence, int *hardware, int *firmware, int *protocol);
    /// Emits recordedFiles().
    int parseSentenceFILELIST(const QByteArray &sentence);
    /// Emits fileInfo().
    int parseSentenceFILESTAT(const QByteArray &sentence);
    /// Stores the value and emits parameterRead().
    int parseSentenceVAR(const QByteArray &sentence);

public slots:
    /**
     * Returns lastRecord() once it is at most @p maxAge seconds old, or after @p msTimeout milliseconds, when it may
     * be stale or empty. A logger that does not stream is asked for one position; a file is replayed first.
     */
    ZGeoData readCurrentPosition(int msTimeout = 500, int maxAge = 2000);
    /// Restarts the logger, with @p hard its flash memory too, and sets the parameters to their defaults.
    void reset(bool hard = false);
    /**
     * Returns isStreaming() afterwards. A file is replayed from its start within the call, so the result is false
     * once it has been played; a slot can end the replay by switching the stream off.
     */
    bool setStreaming(bool enabled = true);
    /// Tells the logger to stop recording to its memory.
    void stopLogging();
    /// Sends a command, adding "$" and CR LF where they are missing. A read-only source gets nothing.
    void writeSentence(const QByteArray &sentence);

    /// Stops the stream and has the logger send a stored file like live sentences. A file source is rewound.
    void loadFile(int fileId);
    /// The logger does not answer.
    void deleteFile(int fileId);
    /// Asks for a page of recordedFiles(). A file source lists itself as file 1.
    void listFiles(int startId = 0);
    /// Asks for fileInfo().
    void getFileStats(int fileId);

    /// While on, received sentences are reported by sentenceTransmitted() but not parsed.
    void setPassthroughMode(bool enabled);
    /// The pause after each replayed sentence of a file, in microseconds. Above 0 the event loop runs in between.
    void setReplayDelay(int delay = 0);
    /**
     * Plays the sentences that a logger would send for @p rec, and stops reading the I/O device. Once the event loop
     * runs they give four sensorDataUpdate() between two gpsRecordRead(), of which the second is complete.
     */
    void playGeoData(const ZGeoData &rec);

signals:
    /// A failed init(), an error that the logger reports, or received bytes that could not be parsed.
    void error(const QString &msg);
    /// Every command as its caller gave it, and every received or replayed sentence before it is parsed.
    void sentenceTransmitted(const QByteArray &sentence, bool fromDevice);
    /// After each GPRMC and GPGGA sentence. The flags are those gathered since the previous record.
    void gpsRecordRead(const ZGeoData &rec);
    /// After each sentence with sensor data, with the record as far as it is known.
    void sensorDataUpdate(const ZGeoData &rec);
    /// Up to eight file ids. Unless @p nextId is 0, listFiles() gives the next page for it.
    void recordedFiles(const QList<int> &files, int nextId);
    /// What the logger does not tell is -1 (the size, in bytes) or invalid (the date).
    void fileInfo(uint fileId, int size, const QDateTime &date);
    void parameterRead(ZGpsLoggerSetting key, const QVariant &value);

protected:
    bool event(QEvent *event) override;

private:
    class ErrorEvent;
    class IOThread;
    class SentenceEvent;
    friend class ZGpsLoggerDevicePrivate;

    const std::unique_ptr<ZGpsLoggerDevicePrivate> d;
};
