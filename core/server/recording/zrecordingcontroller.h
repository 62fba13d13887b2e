#pragma once

#include "core/zmarviloxglobal.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSettings;
class ZMarviloxDevice;
class ZRecordingControllerPrivate;
class ZSweepProcessor;
class ZTcpServer;

/// The local recorder of the measurement server: records the processor's sweeps on the server's own disk, into one
/// folder for each day and a new TDR file every 30 minutes, and at every change of the range or the resolution.
///
/// It records either until it is stopped, or as the tasks in "recording-tasks.ini" say; docs/server.md describes that
/// file. Failures go to the server's error log and to failed(). A file that fails stops at once, and keeps what has
/// been written. After a successful start none ends the run: the next file is tried when it is due.
class ZMARVILOX_EXPORT ZRecordingController : public QObject
{
    Q_OBJECT

public:
    enum REC_MODE : qint32 {
        NoRecording = 0,
        SingleRecording = 1,
        BatchRecording = 2,
    };
    Q_ENUM(REC_MODE)

    /// Where a recording stands. Only the controller changes it.
    enum class State {
        Stopped,       ///< Nothing is recorded, nor waited for.
        AwaitingBatch, ///< A batch waits for its start time.
        Recording,     ///< A file is recorded, or a file that has failed waits for the next part.
        Pausing,       ///< A batch is in an "Idle" task.
    };
    Q_ENUM(State)

    /// The times that a recording waits for.
    enum class Deadline {
        NextPart,   ///< The running file has lasted half an hour, and the next begins; not at the end of a task.
        TaskEnd,    ///< The running task of a batch, or its pause, is over.
        BatchStart, ///< The first task of a batch is due.
    };
    Q_ENUM(Deadline)

    /// One group of the task file.
    struct tasks
    {
        QString group;
        QString name; ///< "Idle" makes the task a pause.
        QString file; ///< The profile, relative to the folder of the profiles.
        int duration = 0;
        QString unit; ///< "seconds", "hours" or "days"; any other text means minutes.
    };

    explicit ZRecordingController(QObject *parent = nullptr);

    /// The tasks of the last batch that was read and that do not run, each with its name and why.
    QStringList refusedTasks() const;
    /// Stops a running or waiting recording that cannot go on, and tells why through failed() and failure().
    void stopBecause(const QString &reason);
    /// Finishes the running file.
    ~ZRecordingController() override;

    /// All four are borrowed, and needed for a start. Another processor, or null, stops the recording.
    void setProcessor(ZSweepProcessor *processor);
    void setDevice(ZMarviloxDevice *device);
    void setServer(ZTcpServer *server);
    /// May be replaced at any time; the next file follows the new settings.
    void setSettings(QSettings *settings);

    /// Ends any earlier run and starts one, which sets the device sweeping. NoRecording does nothing and gives true.
    ///
    /// False, with mode() NoRecording, when the first file cannot be created, and for a batch without a task file,
    /// without tasks, with an invalid start time, or with a loop that takes no time.
    bool startRecording(ZRecordingController::REC_MODE mode);
    /// Ends either mode at once, in any state, and finishes the running file.
    void stopRecording();

    /// Whether a file is being recorded: false before a batch's start time and during a pause. A new file waits up to
    /// a second for the device to report its settings, and counts as started meanwhile.
    bool isStarted() const;
    REC_MODE mode() const;
    State state() const;

    /// How long the wait for \a deadline was when it began, in milliseconds; nothing while it is not awaited.
    std::optional<int> waitFor(Deadline deadline) const;
    /// Lets the time up to \a deadline pass at once: what is due then happens now, as it would have then. False, and
    /// nothing happens, while it is not awaited. It lets a test run half an hour, or a day of tasks, in a moment.
    bool reach(Deadline deadline);

    /// Why the last start has failed, or why the last file has stopped, for as long as no other is recorded and no
    /// stop or start is asked for; otherwise empty. After a failed start mode() is NoRecording.
    QString failure() const;

    /// The name of the last recording task that was started.
    QString batchProfilename() const;
    /// While a batch waits, the milliseconds from its request to delayStartTime(); otherwise 0.
    int delayInterval() const;
    /// When the first task of a batch is due. A time of day that has passed means tomorrow.
    QDateTime delayStartTime() const;

signals:
    /// A file of a recording that has started could not be written, and has stopped there. \a reason names it and says
    /// why; see failure().
    void failed(const QString &reason);
    /// The recording goes on in the file \a fileName, because \a reason: the range or the resolution has changed, and
    /// its head names the new settings, or the file before it has been deleted.
    void continued(const QString &fileName, const QString &reason);

private:
    friend class ZRecordingControllerPrivate;

    const std::unique_ptr<ZRecordingControllerPrivate> d;
};
