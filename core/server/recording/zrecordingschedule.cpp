#include "core/server/recording/zrecordingschedule_p.h"

#include "core/server/zserverconfig.h"
#include "core/util/znameslip.h"

#include <QFile>
#include <QSettings>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr char ControlGroup[] = "control";
const QStringList ControlKeys = {QStringLiteral("loop"), QStringLiteral("start")};
const QStringList TaskKeys = {QStringLiteral("Name"), QStringLiteral("file"), QStringLiteral("Duration"),
                              QStringLiteral("unit")};

/// Whether \a group, which the file has entered, was meant as the control group: its name is a slip of it, and it
/// holds no duration, as a task does. Taken for a task, its start time and its loop would be lost.
bool isControlSlip(const QSettings &file, const QString &group)
{
    return !ZNameSlip::nearest(group, {QLatin1String(ControlGroup)}).isEmpty()
        && !file.contains(QStringLiteral("Duration"));
}

/// The units that a task's duration takes; a task without one counts minutes.
constexpr std::pair<const char *, std::chrono::milliseconds> Units[] = {
    {"seconds", 1s}, {"minutes", 1min}, {"hours", 1h}, {"days", 24h}, {"", 1min}};

std::optional<std::chrono::milliseconds> unitLength(const QString &unit)
{
    for (const auto &[name, length] : Units) {
        if (unit.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return length;
    }
    return std::nullopt;
}

std::chrono::milliseconds lengthOf(const QString &unit)
{
    return unitLength(unit).value_or(1min);
}

int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

/// The first moment at which the local clock shows \a time on \a date, or where a change to summer time skips it, the
/// moment at which the clock goes on.
QDateTime firstMomentAt(const QDate &date, const QTime &time)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime reading(date, time, Qt::UTC);
    // The offsets in force a day before and a day after take in every change of that day.
    const int offsetBefore = zone.offsetFromUtc(reading.addDays(-1));
    QDateTime first;
    for (const int offset : {offsetBefore, zone.offsetFromUtc(reading.addDays(1))}) {
        const QDateTime moment = reading.addSecs(-offset);
        const QDateTime local = moment.toTimeZone(zone);
        if (local.date() == date && local.time() == time && (!first.isValid() || moment < first))
            first = moment;
    }
    if (!first.isValid())
        first = zone.previousTransition(reading.addSecs(-offsetBefore)).atUtc;
    return first.isValid() ? first.toLocalTime() : QDateTime(date, time);
}

/// A slip in a task would record the wrong band or length under the task's own name: such a task is refused, with
/// the reason in \a refusal.
ZRecordingSchedule::Task readTask(const QSettings &file, QString *refusal)
{
    const auto text = [&file](const char *key) { return ZServerConfig::text(file, key); };
    const ZRecordingSchedule::Task task{file.group(), text("Name"), text("file"), 0, text("unit")};
    bool isNumber = false;
    const qint64 duration = text("Duration").toLongLong(&isNumber);
    // "Unit=hours" would record 10 minutes where 10 hours were meant, and "fiel=" the band the analyser has.
    if (const QString slip = ZServerConfig::keySlip(file, TaskKeys); !slip.isEmpty())
        *refusal = slip;
    else if (!isNumber || duration < 0)
        *refusal = QStringLiteral("its Duration \"%1\" is no whole number of 0 or more").arg(text("Duration"));
    else if (!unitLength(task.unit))
        *refusal = QStringLiteral("its unit \"%1\" is none of seconds, minutes, hours and days").arg(task.unit);
    else if (duration * lengthOf(task.unit).count() > std::numeric_limits<int>::max())
        *refusal = QStringLiteral("its Duration of %1 %2 is longer than a task can be").arg(duration).arg(task.unit);
    // "Name=idle" or "Name=Idel" without a file would record the band that the analyser has where a pause was meant.
    else if (task.file.isEmpty() && task.name != QLatin1String(ZRecordingSchedule::PauseName)
             && !ZNameSlip::nearest(task.name, {QLatin1String(ZRecordingSchedule::PauseName)}).isEmpty())
        *refusal = QStringLiteral("its Name \"%1\" is a slip of \"%2\", which makes a task a pause: without a file it "
                                  "would record the band that the analyser has")
                       .arg(task.name, QLatin1String(ZRecordingSchedule::PauseName));
    ZRecordingSchedule::Task read = task;
    read.duration = clampedToInt(duration);
    return read;
}

} // namespace

ZRecordingSchedule ZRecordingSchedule::read(const QString &path)
{
    ZRecordingSchedule schedule;
    schedule.path = path;

    // Read as it is, it would have no tasks.
    if (schedule.controlSlip = ZServerConfig::wideEncodingDefect(path); !schedule.controlSlip.isEmpty())
        return schedule;
    QSettings file(path, QSettings::IniFormat);
    ZServerConfig::readAsWritten(file);
    const ZServerConfig::IniDefects defects(file);
    // A task's key before the first group, as under "task1]" that lost its "[", belongs to no task: the task would
    // never run, and the batch is not started.
    for (const QString &key : file.childKeys()) {
        if (ZServerConfig::isCommentedOut(key))
            continue;
        if (TaskKeys.contains(key) || ControlKeys.contains(key)
            || !ZNameSlip::nearest(key, TaskKeys + ControlKeys).isEmpty()) {
            schedule.controlSlip =
                QStringLiteral("its key \"%1\" stands before the first group, where nothing reads it").arg(key);
            break;
        }
    }
    QStringList groups = defects.groupsOf(file);
    groups.sort(Qt::CaseSensitive);
    for (const QString &group : qAsConst(groups)) {
        file.beginGroup(group);
        // A task copied and not renamed would record one task's band for the other's length, under either name, and
        // one whose "unithours" is passed over for minutes.
        const QString defect = defects.of(group);
        if (group == QLatin1String(ControlGroup)) {
            const QString loop = ZServerConfig::text(file, "loop");
            const std::optional<bool> loops = ZServerConfig::switchOf(loop);
            schedule.loop = loops.value_or(false);
            if (!defect.isEmpty())
                schedule.controlSlip = QStringLiteral("[%1]: %2").arg(ZServerConfig::shownName(group), defect);
            else if (!loops)
                schedule.controlSlip = QStringLiteral("its loop \"%1\" is neither true nor false").arg(loop);
            else if (const QString slip = ZServerConfig::keySlip(file, ControlKeys); !slip.isEmpty())
                schedule.controlSlip = QStringLiteral("[%1]: %2").arg(ZServerConfig::shownName(group), slip);
            schedule.start = ZServerConfig::text(file, "start");
        } else if (isControlSlip(file, group)) {
            schedule.controlSlip = QStringLiteral("its group [%1] is none that it reads; the nearest is [%2]")
                                       .arg(ZServerConfig::shownName(group), QLatin1String(ControlGroup));
        } else {
            QString refusal;
            const Task task = readTask(file, &refusal);
            if (!defect.isEmpty())
                refusal = defect;
            if (refusal.isEmpty())
                schedule.tasks << task;
            else
                schedule.refuseTask(task, refusal);
        }
        file.endGroup();
    }
    return schedule;
}

void ZRecordingSchedule::refuseTask(const Task &task, const QString &reason)
{
    // A name that a quote left open holds the lines after it.
    refused << QStringLiteral("task \"%1\" [%2]: %3")
                   .arg(task.name.section(QLatin1Char('\n'), 0, 0), ZServerConfig::shownName(task.group), reason);
}

int ZRecordingSchedule::duration_To_msec(int duration, const QString &unit)
{
    return clampedToInt(duration * lengthOf(unit).count());
}

QString ZRecordingSchedule::defect() const
{
    if (!controlSlip.isEmpty())
        return controlSlip;
    if (tasks.isEmpty())
        return QFile::exists(path) ? QStringLiteral("it has no tasks") : QStringLiteral("it does not exist");

    const auto takesTime = [](const Task &task) { return task.duration > 0; };
    if (loop && std::none_of(tasks.cbegin(), tasks.cend(), takesTime))
        return QStringLiteral("its loop takes no time");
    return {};
}

QDateTime ZRecordingSchedule::firstStart(const QDateTime &now) const
{
    if (start.isEmpty())
        return now;

    const QTime time = QTime::fromString(start, QStringLiteral("hh:mm"));
    if (!time.isValid())
        return {};
    const QDateTime today = firstMomentAt(now.date(), time);
    return today < now ? firstMomentAt(now.date().addDays(1), time) : today;
}

bool ZRecordingSchedule::finishTask()
{
    const Task finished = tasks.takeFirst();
    if (loop)
        return true;

    // Through QSettings, a group that the file writes twice, refused for it, would be written back as one task.
    return ZServerConfig::removeGroup(path, finished.group);
}
