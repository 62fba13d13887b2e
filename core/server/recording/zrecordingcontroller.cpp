#include "core/server/recording/zrecordingcontroller.h"

#include "core/processing/zsweepprocessor.h"
#include "core/recording/zrecordingparts.h"
#include "core/server/recording/zpartrecorder_p.h"
#include "core/server/recording/zrecordingschedule_p.h"
#include "core/server/zserverconfig.h"
#include "core/server/zservereventlog.h"
#include "core/server/zserverprofile_p.h"
#include "core/server/ztcpserver.h"
#include "core/util/zfileutil.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int PartDurationMs = 30 * 60 * 1000;
constexpr char TaskFileName[] = "recording-tasks.ini";

/// A file as the answers to the clients name it: with its folder, so that it can be found.
QString wholePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString runTagOf(const QTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("hh-mm-ss_zzz"));
}

/// Of a task's file named with a slip ("WLAN.profile", "wlan"), the profiles it is near, after \a why it is not
/// applied.
QString nearestProfileText(const QSettings &settings, const QString &file, const QString &why)
{
    if (why != QLatin1String(ZServerProfile::MissingFile))
        return {};
    QStringList nearest = ZServerProfile::nearestNames(settings, file);
    for (QString &name : nearest)
        name += QLatin1String(".profile");
    return nearest.isEmpty() ? QString()
                             : QStringLiteral("; the nearest is %1").arg(nearest.join(QLatin1String(" or ")));
}

} // namespace

class ZRecordingControllerPrivate
{
public:
    using State = ZRecordingController::State;
    using Deadline = ZRecordingController::Deadline;

    explicit ZRecordingControllerPrivate(ZRecordingController *controller);

    QTimer &timer(Deadline deadline);
    void arrive(Deadline deadline);
    void beginNextPart();
    void endTask();
    void logError(const QString &text) const;
    bool isReady() const;
    QString todaysFolder() const;
    QString unusedRunTag() const;

    bool openFile(const QString &fileName);
    bool initSingleModeRecording();
    void continueAfterChange(bool partHasSweeps, const QString &written);
    void continueAfterDeletion(const QString &path);
    void continueInNextPart(const QString &reason);
    void refuse(const QString &reason);

    bool readSchedule();
    bool startBatch();
    void startNextPass();
    bool initBatchModeRecording();
    void applyProfile(const QString &fileName);
    bool initRecorderForBatchMode(const QString &name);

    ZRecordingController *const q;
    QPointer<ZSweepProcessor> processor;
    QPointer<ZMarviloxDevice> device;
    ZTcpServer *server = nullptr;
    QSettings *settings = nullptr;

    ZPartRecorder recorder;
    ZRecordingParts parts;
    /// Each single shot; one runs for each deadline that is awaited.
    QTimer nextPart;
    QTimer taskEnd;
    QTimer batchStart;

    ZRecordingController::REC_MODE mode = ZRecordingController::NoRecording;
    State state = State::Stopped;
    QString runTag; ///< The time that the names of the files begin with.
    int partNumber = 0;

    ZRecordingSchedule schedule; ///< What is left of this pass; the running task comes first.
    QString runningTaskName;
    QString failure;
    bool starting = false;
    QDateTime delayStartTime;
    int delayInterval = 0;
};

ZRecordingControllerPrivate::ZRecordingControllerPrivate(ZRecordingController *controller)
    : q(controller)
    , recorder(controller)
    , parts(controller)
{
    for (const Deadline deadline : {Deadline::NextPart, Deadline::TaskEnd, Deadline::BatchStart}) {
        QTimer &waiting = timer(deadline);
        waiting.setSingleShot(true);
        waiting.setTimerType(Qt::PreciseTimer);
        QObject::connect(&waiting, &QTimer::timeout, q, [this, deadline] { arrive(deadline); });
    }
    nextPart.setInterval(PartDurationMs);
    QObject::connect(&recorder, &ZPartRecorder::failed, q, [this](const QString &path, const QString &reason) {
        logError(QStringLiteral("Local recorder cannot write %1: %2").arg(path, reason));
        failure = QStringLiteral("cannot write %1: %2").arg(wholePath(path), reason);
        // A start that fails is answered as such.
        if (!starting)
            emit q->failed(failure);
    });
    QObject::connect(&recorder, &ZPartRecorder::deleted, q,
                     [this](const QString &path) { continueAfterDeletion(path); });
    QObject::connect(&recorder, &ZPartRecorder::begun, &parts, &ZRecordingParts::beginPart);
    QObject::connect(&parts, &ZRecordingParts::settingsChanged, q, [this](bool partHasSweeps, const QString &written) {
        continueAfterChange(partHasSweeps, written);
    });
}

QTimer &ZRecordingControllerPrivate::timer(Deadline deadline)
{
    switch (deadline) {
    case Deadline::NextPart:
        return nextPart;
    case Deadline::TaskEnd:
        return taskEnd;
    case Deadline::BatchStart:
        break;
    }
    return batchStart;
}

void ZRecordingControllerPrivate::arrive(Deadline deadline)
{
    switch (deadline) {
    case Deadline::NextPart:
        beginNextPart();
        break;
    case Deadline::TaskEnd:
        endTask();
        break;
    case Deadline::BatchStart:
        delayInterval = 0;
        initBatchModeRecording();
        break;
    }
}

void ZRecordingControllerPrivate::beginNextPart()
{
    ++partNumber;
    if (mode == ZRecordingController::SingleRecording)
        initSingleModeRecording();
    else
        initRecorderForBatchMode(runningTaskName);
}

void ZRecordingControllerPrivate::endTask()
{
    nextPart.stop();
    recorder.close();
    if (!schedule.finishTask())
        logError(QStringLiteral("Local recorder cannot remove the finished task from %1").arg(schedule.path));

    runTag = unusedRunTag();
    if (!schedule.tasks.isEmpty()) {
        partNumber = 0;
        initBatchModeRecording();
    } else if (schedule.loop) {
        startNextPass();
    } else {
        q->stopRecording();
    }
}

void ZRecordingControllerPrivate::logError(const QString &text) const
{
    server->eventLog()->logError(text);
}

bool ZRecordingControllerPrivate::isReady() const
{
    return server && settings && device && processor && processor->device();
}

QString ZRecordingControllerPrivate::todaysFolder() const
{
    return ZServerConfig::pathIn(*settings, ZServerConfig::RecordingsFolder,
                                 QDate::currentDate().toString(Qt::ISODate));
}

/// The time of day, or a later millisecond where files of today begin with it already, so that a run never shares
/// its names with another, even with one begun in the same millisecond.
QString ZRecordingControllerPrivate::unusedRunTag() const
{
    const QDir folder(todaysFolder());
    QTime time = QTime::currentTime();
    while (!folder.entryList({runTagOf(time) + QLatin1String("-*")}, QDir::Files).isEmpty())
        time = time.addMSecs(1);
    return runTagOf(time);
}

bool ZRecordingControllerPrivate::openFile(const QString &fileName)
{
    if (!isReady())
        return false;

    const QString folder = todaysFolder();
    QDir().mkdir(folder); // If this fails, so does the file.
    failure.clear();
    parts.beginPart();
    if (!recorder.open(folder + QDir::separator() + ZFileUtil::safeFileName(fileName), processor))
        return false;

    if (device && !device->isSweeping())
        device->setSweeping(true);
    return recorder.isOpen();
}

/// Begins a file of a single recording.
bool ZRecordingControllerPrivate::initSingleModeRecording()
{
    state = State::Recording;
    nextPart.start();
    return openFile(QStringLiteral("%1-recording_part_%2.tdr").arg(runTag).arg(partNumber));
}

/// A file holds one range and one resolution, so a change of either ends it, and the recording goes on in the next.
void ZRecordingControllerPrivate::continueAfterChange(bool partHasSweeps, const QString &written)
{
    // A file that has failed, or a pause, is followed by a file under the new settings anyway.
    if (!recorder.isOpen())
        return;
    if (!partHasSweeps) {
        parts.beginPart();
        recorder.reopen();
        return;
    }

    continueInNextPart(written.isEmpty() ? QStringLiteral("the range or the resolution has changed")
                                         : QStringLiteral("%1 has changed").arg(written));
}

/// What went on into a deleted file is lost, so the recording goes on in a file of its own, as it would at a change.
void ZRecordingControllerPrivate::continueAfterDeletion(const QString &path)
{
    logError(QStringLiteral("Local recorder's file %1 has been deleted").arg(path));
    continueInNextPart(QStringLiteral("%1 has been deleted").arg(wholePath(path)));
}

void ZRecordingControllerPrivate::continueInNextPart(const QString &reason)
{
    ++partNumber;
    const bool opened = mode == ZRecordingController::SingleRecording ? initSingleModeRecording()
                                                                      : initRecorderForBatchMode(runningTaskName);
    if (opened)
        emit q->continued(QFileInfo(recorder.path()).fileName(), reason);
}

/// A start that fails says why, to the error log and through failure().
void ZRecordingControllerPrivate::refuse(const QString &reason)
{
    logError(QStringLiteral("Local recorder cannot run %1: %2").arg(schedule.path, reason));
    failure = QStringLiteral("cannot run %1: %2").arg(wholePath(schedule.path), reason);
}

bool ZRecordingControllerPrivate::readSchedule()
{
    schedule = ZRecordingSchedule::read(
        ZServerConfig::pathIn(*settings, ZServerConfig::TaskFolder, QLatin1String(TaskFileName)));
    // A profile that cannot be read would record the band of the task before under this task's name, and one that is
    // read other than written another band, or with the analyser's own setting.
    for (int i = schedule.tasks.size() - 1; i >= 0; --i) {
        const ZRecordingSchedule::Task task = schedule.tasks.at(i);
        if (task.name == QLatin1String(ZRecordingSchedule::PauseName) || task.file.isEmpty() || !isReady())
            continue;
        QString why;
        const std::unique_ptr<ZProfile> profile = ZServerProfile::load(*settings, task.file, *device, &why);
        const QStringList beyond = profile ? profile->beyondBounds(*device) : QStringList();
        if (profile && profile->slips().isEmpty() && beyond.isEmpty())
            continue;
        schedule.tasks.removeAt(i);
        if (!profile)
            schedule.refuseTask(task, QStringLiteral("its profile %1 cannot be applied: %2")
                                          .arg(task.file, why + nearestProfileText(*settings, task.file, why)));
        else if (!profile->slips().isEmpty())
            schedule.refuseTask(task, QStringLiteral("its profile %1 is read other than written: %2")
                                          .arg(task.file, profile->slips().join(QLatin1String("; "))));
        else
            schedule.refuseTask(task, QStringLiteral("its profile %1 holds what the analyser does not take: %2")
                                          .arg(task.file, beyond.join(QLatin1String("; "))));
    }
    for (const QString &refusal : std::as_const(schedule.refused))
        logError(QStringLiteral("Local recorder refuses %1 of %2").arg(refusal, schedule.path));
    const QString defect = schedule.defect();
    if (!defect.isEmpty())
        refuse(defect);
    return defect.isEmpty();
}

bool ZRecordingControllerPrivate::startBatch()
{
    if (!readSchedule())
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    delayStartTime = schedule.firstStart(now);
    if (!delayStartTime.isValid()) {
        refuse(QStringLiteral("its start time is invalid"));
        return false;
    }

    delayInterval = int(qMax<qint64>(0, now.msecsTo(delayStartTime)));
    if (delayInterval == 0)
        return initBatchModeRecording();
    state = State::AwaitingBatch;
    batchStart.start(delayInterval);
    return true;
}

void ZRecordingControllerPrivate::startNextPass()
{
    if (!readSchedule()) {
        q->stopRecording();
        return;
    }
    ++partNumber;
    initBatchModeRecording();
}

/// Starts the first task that is left. Its time runs even if its file fails.
bool ZRecordingControllerPrivate::initBatchModeRecording()
{
    const ZRecordingSchedule::Task task = schedule.tasks.constFirst();
    taskEnd.start(ZRecordingSchedule::duration_To_msec(task.duration, task.unit));
    if (task.name == QLatin1String(ZRecordingSchedule::PauseName)) {
        state = State::Pausing;
        return true;
    }
    state = State::Recording;

    applyProfile(task.file);
    // A device that fails under the profile makes the server stop the recording.
    return mode == ZRecordingController::BatchRecording && initRecorderForBatchMode(task.name);
}

void ZRecordingControllerPrivate::applyProfile(const QString &fileName)
{
    if (!isReady())
        return;

    QString why;
    std::unique_ptr<ZProfile> profile = ZServerProfile::load(*settings, fileName, *device, &why);
    if (!profile && !fileName.isEmpty())
        logError(
            QStringLiteral("Local recorder cannot apply %1 (%2) and keeps the current settings").arg(fileName, why));
    ZServerProfile::apply(std::move(profile), *processor);
}

/// Begins a file of the running task.
bool ZRecordingControllerPrivate::initRecorderForBatchMode(const QString &name)
{
    runningTaskName = name;
    // Otherwise a task of a whole number of parts would end with an empty file.
    if (taskEnd.remainingTime() > nextPart.interval())
        nextPart.start();
    server->resetMaxValues();
    return openFile(QStringLiteral("%1-%2-recording_part_%3.tdr").arg(runTag, name, QString::number(partNumber)));
}

ZRecordingController::ZRecordingController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZRecordingControllerPrivate>(this))
{
}

ZRecordingController::~ZRecordingController() = default;

void ZRecordingController::setProcessor(ZSweepProcessor *processor)
{
    // A recording that has stopped already keeps the reason why.
    const bool running = d->mode != NoRecording || isStarted();
    if ((!processor || processor != d->processor) && running)
        stopRecording();
    d->processor = processor;
    d->parts.setProcessor(processor);
}

void ZRecordingController::setDevice(ZMarviloxDevice *device)
{
    d->device = device;
}

void ZRecordingController::setServer(ZTcpServer *server)
{
    d->server = server;
}

void ZRecordingController::setSettings(QSettings *settings)
{
    d->settings = settings;
}

bool ZRecordingController::startRecording(ZRecordingController::REC_MODE mode)
{
    if (mode != SingleRecording && mode != BatchRecording)
        return true;

    stopRecording();
    if (!d->isReady()) {
        d->failure = QStringLiteral("no analyser to record from");
        return false;
    }

    d->mode = mode;
    d->runTag = d->unusedRunTag();
    d->starting = true;
    const bool started = mode == SingleRecording ? d->initSingleModeRecording() : d->startBatch();
    d->starting = false;
    if (!started) {
        const QString reason = d->failure;
        stopRecording();
        d->failure = reason;
    }
    return started;
}

void ZRecordingController::stopRecording()
{
    d->mode = NoRecording;
    d->state = State::Stopped;
    for (const Deadline deadline : {Deadline::NextPart, Deadline::TaskEnd, Deadline::BatchStart})
        d->timer(deadline).stop();
    d->delayInterval = 0;
    d->partNumber = 0;
    d->recorder.close();
    d->failure.clear();
}

void ZRecordingController::stopBecause(const QString &reason)
{
    const bool running = d->mode != NoRecording || isStarted();
    stopRecording();
    if (!running)
        return;
    d->failure = reason;
    emit failed(reason);
}

bool ZRecordingController::isStarted() const
{
    return d->recorder.isOpen();
}

ZRecordingController::REC_MODE ZRecordingController::mode() const
{
    return d->mode;
}

ZRecordingController::State ZRecordingController::state() const
{
    return d->state;
}

std::optional<int> ZRecordingController::waitFor(Deadline deadline) const
{
    const QTimer &waiting = d->timer(deadline);
    return waiting.isActive() ? std::optional(waiting.interval()) : std::nullopt;
}

bool ZRecordingController::reach(Deadline deadline)
{
    QTimer &waiting = d->timer(deadline);
    if (!waiting.isActive())
        return false;
    waiting.stop();
    d->arrive(deadline);
    return true;
}

QString ZRecordingController::failure() const
{
    return d->failure;
}

QStringList ZRecordingController::refusedTasks() const
{
    return d->schedule.refused;
}

QString ZRecordingController::batchProfilename() const
{
    return d->runningTaskName;
}

int ZRecordingController::delayInterval() const
{
    return d->delayInterval;
}

QDateTime ZRecordingController::delayStartTime() const
{
    return d->delayStartTime;
}

#include "moc_zrecordingcontroller.cpp"
