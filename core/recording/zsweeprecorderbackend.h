#pragma once

#include "core/zmarviloxglobal.h"

#include <QString>

class QFile;
class ZSweep;
class ZSweepRecorder;

/**
 * The file format of a ZSweepRecorder.
 *
 * An operation that returns false gives the reason to setLastErrorString() first; the recorder then emits error().
 */
class ZMARVILOX_EXPORT ZSweepRecorderBackend
{
public:
    enum RecordingMode : int {
        RawSweeps = 0,       ///< The values as the device delivered them.
        ProcessedSweeps = 1, ///< The values after all corrections.
    };

    ZSweepRecorderBackend() = default;
    virtual ~ZSweepRecorderBackend();

    virtual RecordingMode recordingMode() const = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    /// No sweeps arrive during a pause. The base does nothing.
    virtual bool pause(bool enable);
    /// Whether the sweeps' GPS and sensor records are written. On for a new back end.
    virtual void setIncludeGpsData(bool include);
    virtual bool includeGpsData() const;
    virtual bool write(const ZSweep &sweep) = 0;
    /// Called by ZSweepRecorder::setBackend().
    virtual void setSweepRecorder(ZSweepRecorder *recorder);

protected:
    /// Null until the back end is given to a recorder.
    ZSweepRecorder *sweepRecorder() const { return m_recorder; }
    /// Leaves @p text and ZSweepRecorder::BackendError with the recorder.
    void setLastErrorString(const QString &text);
    /// setLastErrorString(), for a return statement: the result is false.
    bool fail(const QString &text);

    /// Empties @p file and opens it for text, unbuffered. Fails with the file's text, also if it is open already.
    bool openFile(QFile &file);
    /// Fails with the file's text if the system reports only now that data was lost, as network drives do.
    bool closeFile(QFile &file);

private:
    Q_DISABLE_COPY_MOVE(ZSweepRecorderBackend)

    ZSweepRecorder *m_recorder = nullptr;
    bool m_includeGpsData = true;
};
