#pragma once

#include "core/server/recording/zrecordingcontroller.h"

#include <QList>

/// What the task file of a batch recording holds.
struct ZMARVILOX_EXPORT ZRecordingSchedule
{
    using Task = ZRecordingController::tasks;

    /// The name of a task that pauses.
    static constexpr char PauseName[] = "Idle";

    /// A file that is missing or unreadable has no tasks.
    static ZRecordingSchedule read(const QString &path);

    /// Clamped to what a timer takes.
    static int duration_To_msec(int duration, const QString &unit);

    /// Why the tasks cannot be run; empty when they can.
    QString defect() const;

    /// When the first task is due: \a now without a start time, else the next time the clock shows it. Where summer
    /// time skips that time, it is the first moment after ("02:30" starts at 03:00); where the time comes twice, as
    /// when summer time ends, its first occurrence. Invalid for a start time that is no "hh:mm".
    QDateTime firstStart(const QDateTime &now) const;

    /// Drops the first task. Unless the schedule loops it is deleted from the file too; false when that fails.
    bool finishTask();
    /// Takes \a task out of the tasks that run, and says why in refused.
    void refuseTask(const Task &task, const QString &reason);

    QString path;
    QList<Task> tasks; ///< In the order of their group names, by character code.
    /// The tasks that are not run, each with its name, its group and why: an unknown unit, a duration that is no
    /// number or out of range, a key with a slip, a profile that cannot be read.
    QStringList refused;
    QString start;
    bool loop = false;
    /// Why the control group cannot be read as written, which no task runs with: a loop that is neither true nor
    /// false, a key or the group's own name with a slip.
    QString controlSlip;
};
