#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QObject>

#include <memory>

class ZSweepRecorderBackend;
class ZSweepRecorderPrivate;

/**
 * Records the sweeps of the processor that is bound with setProcessor(), through an exchangeable back end.
 *
 * An operation that fails emits error() and leaves the state as it was. That holds for stop() too, although the
 * file back ends have closed their file by then: stopping once more succeeds. Binding another processor stops the
 * recording. Destroying the recorder finishes the file.
 *
 * A sweep that cannot be written, as on a full disk, ends the recording instead: the back end is stopped, so its file
 * keeps what was written before, the state is Stopped, and then error() is emitted once, with errorCode() and
 * errorString() telling why the write failed, followed by stopped(). Receivers of either signal already see
 * isStopped(). Later sweeps are ignored without a word until start() is called again.
 */
class ZMARVILOX_EXPORT ZSweepRecorder : public QObject, public ZSweepProcessorInterface
{
    Q_OBJECT

public:
    enum ErrorCode : int {
        NoError = 0,
        NoBackendError = 2,
        BackendError = 3, ///< errorString() is the back end's own text.
    };

    explicit ZSweepRecorder(QObject *parent = nullptr);
    ~ZSweepRecorder() override;

    /// Takes over @p backend, which may be null, and deletes the previous one. That ends a running recording.
    void setBackend(ZSweepRecorderBackend *backend);
    ZSweepRecorderBackend *backend() const;

    /// Exactly one of the three is true.
    bool isStarted() const;
    bool isStopped() const;
    bool isPaused() const;

    /// The ErrorCode and the text of the last error. Success clears neither.
    int errorCode() const;
    QString errorString() const;
    void setLastErrorCode(int code);
    void setLastErrorString(const QString &text);

    /// The unit in which processed values are written; it follows the processor's display unit. Never null.
    const emu_entry *measureUnit() const;

    /// Hands @p sweep to the back end, whatever the state and the back end's recording mode. A failure ends a running
    /// or paused recording as a failed sweep does.
    void writeSweep(const ZSweep &sweep);

public slots:
    void start();
    void stop();
    /// The file stays open during a pause.
    void pause(bool enable);
    /// Null stands for the unit of the processor's device, or for dBm without one.
    void setMeasureUnit(const emu_entry *unit);

signals:
    /// See errorCode() and errorString().
    void error();
    void started();
    void stopped();
    void paused(bool enable);

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

protected slots:
    void sweepFinished(ZSweep &sweep);
    void rawSweepFinished(ZSweep &sweep);

private:
    bool evalBackend();
    bool check(bool succeeded);
    void abandon();
    void recordSweep(const ZSweep &sweep, int recordingMode);

    const std::unique_ptr<ZSweepRecorderPrivate> d;
};
