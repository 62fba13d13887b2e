#pragma once

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zthread.h"

#include <QMap>
#include <QMutex>
#include <QWaitCondition>

#include <array>
#include <atomic>

class QFile;
class ZFtdiChip;

class ZGpsLoggerDevice::SentenceEvent : public QEvent
{
public:
    explicit SentenceEvent(const QByteArray &sentence)
        : QEvent(ZGpsSentenceEventType)
        , sentence(sentence)
    {
    }

    const QByteArray sentence; ///< From "$" to CR LF.
};

class ZGpsLoggerDevice::ErrorEvent : public QEvent
{
public:
    explicit ErrorEvent(const QByteArray &bytes)
        : QEvent(ZGpsErrorEventType)
        , bytes(bytes)
    {
    }

    const QByteArray bytes; ///< Received, but part of no sentence.
};

/// Cuts the source into sentences. Those of a file are collected for a replay, all others are posted to the logger.
class ZGpsLoggerDevice::IOThread : public ZThread
{
public:
    IOThread(ZGpsLoggerDevice *logger, QIODevice *io, QMutex *ioMutex);
    ~IOThread() override;

    void startReading(Priority priority);
    /// Whether the thread was started and has neither been asked to stop nor reached the end of its file.
    bool isReading() const { return m_running; }
    /// Returns at once; the thread ends after its current round.
    void requestStop();
    /// Waits for the thread to end.
    void stop();

    /// Waits until the file has been read. Empty when that takes too long.
    QList<QByteArray> fileSentences();

protected:
    void run() override;

private:
    void readFile();
    void readStream();
    void waitForInput();
    QByteArray readAvailable();

    ZGpsLoggerDevice *const m_logger;
    QIODevice *const m_io;
    QMutex *const m_ioMutex;
    QList<QByteArray> m_sentences;

    std::atomic_bool m_running = false;
    QMutex m_stopMutex;
    QWaitCondition m_stopRequested;
};

struct ZGpsLoggerParameter
{
    ZGpsLoggerSetting key;
    const char *name;
    int resetValue;
};

inline constexpr std::array<ZGpsLoggerParameter, 4> GpsLoggerParameters = {{
    {ZGpsLoggerSetting::DATARATE, "DATARATE", 1},
    {ZGpsLoggerSetting::FILTERFREQ, "FILTERFREQ", 0},
    {ZGpsLoggerSetting::FILTERDIV, "FILTERDIV", 27},
    {ZGpsLoggerSetting::ACCRANGE, "ACCRANGE", 4},
}};

class ZGpsLoggerDevicePrivate
{
public:
    using RecordParser = int (*)(const QByteArray &sentence, ZGeoData *record);

    ZGpsLoggerDevicePrivate(ZGpsLoggerDevice *q, QIODevice *io, const ZMarviloxChipInformation &chipInfo);

    QFile *file() const;
    ZFtdiChip *chip() const;

    bool initChip();
    bool configureChip();
    bool initSource();
    bool replayFile();

    void write(const QByteArray &bytes);
    void sendCommand(const QByteArray &command);
    void post(const QByteArray &sentence);

    void handleSentence(const QByteArray &received);
    int dispatch(const QByteArray &sentence);
    int dispatchProprietary(const QByteArray &subtype, const QByteArray &sentence);
    int completeRecord(RecordParser parse, const QByteArray &sentence);
    int updateSensors(const QByteArray &sentence);

    bool isParameterKnown(ZGpsLoggerSetting key) const;

    ZGpsLoggerDevice *const q;
    QIODevice *const io;
    ZMarviloxChipInformation chipInfo;

    bool streaming = false;
    bool responding = false;
    bool passthrough = false;
    int replayDelayUs = 0;

    int hardwareVersion = -1;
    int firmwareVersion = -1;
    int protocolVersion = -1;
    QMap<ZGpsLoggerSetting, QVariant> parameters;

    /// Guards the two records. It is never held while a signal is emitted, since a slot may run the event loop.
    mutable QMutex recordMutex;
    ZGeoData currentRecord;
    ZGeoData lastRecord;
    QDateTime lastPositionTime;

    QMutex ioMutex;
    ZGpsLoggerDevice::IOThread reader;
};
