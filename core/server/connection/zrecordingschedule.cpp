/*
 * Reads a recording schedule from an INI file, works out when it starts and how long its tasks
 * last, and removes finished tasks from it. read() takes the control group for the loop and the
 * start, and each other group as a task. finishTask() then shortens the list from the front and,
 * without a loop, the file too.
 */
#include "core/server/connection/zrecordingschedule_p.h"

#include "core/server/zserverconfig.h"

#include <QFile>
#include <QSettings>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <limits>

using namespace std::chrono_literals;

namespace {

constexpr char ControlGroup[] = "control";

std::chrono::milliseconds lengthOf(const QString &unit)
{
    if (unit == QLatin1String("seconds"))
        return 1s;
    if (unit == QLatin1String("hours"))
        return 1h;
    if (unit == QLatin1String("days"))
        return 24h;
    // Any other unit, an empty one included, counts as minutes.
    return 1min;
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
        // When clocks go back from UTC+2 to UTC+1, 02:30 comes twice, at 00:30 and 01:30 UTC; both
        // pass this test, and the earlier one is kept.
        if (local.date() == date && local.time() == time && (!first.isValid() || moment < first))
            first = moment;
    }
    // When clocks go from UTC+1 to UTC+2 at 01:00 UTC, no moment shows 02:30. The search then runs
    // back from 01:30 UTC to the change itself, which the local clock shows as 03:00.
    if (!first.isValid())
        first = zone.previousTransition(reading.addSecs(-offsetBefore)).atUtc;
    return first.isValid() ? first.toLocalTime() : QDateTime(date, time);
}

ZRecordingSchedule::Task readTask(const QSettings &file)
{
    const auto text = [&file](const char *key) { return ZServerConfig::text(file, key); };
    return {file.group(), text("Name"), text("file"), clampedToInt(text("Duration").toLongLong()), text("unit")};
}

} // namespace

ZRecordingSchedule ZRecordingSchedule::read(const QString &path)
{
    ZRecordingSchedule schedule;
    schedule.path = path;

    QSettings file(path, QSettings::IniFormat);
    QStringList groups = file.childGroups();
    // Tasks run in the order of their group names as text, so "10" comes before "2".
    groups.sort(Qt::CaseSensitive);
    for (const QString &group : qAsConst(groups)) {
        file.beginGroup(group);
        if (group == QLatin1String(ControlGroup)) {
            schedule.loop = file.value(QStringLiteral("loop")).toBool();
            schedule.start = ZServerConfig::text(file, "start");
        } else {
            schedule.tasks << readTask(file);
        }
        file.endGroup();
    }
    return schedule;
}

int ZRecordingSchedule::duration_To_msec(int duration, const QString &unit)
{
    // The product is formed in 64 bits and then clamped: 30 days are 2592000000 ms, which becomes
    // 2147483647, a little under 25 days.
    return clampedToInt(duration * lengthOf(unit).count());
}

QString ZRecordingSchedule::defect() const
{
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
    // With a start of "08:00", 07:00 gives today and 09:15 tomorrow. Tomorrow is worked out
    // afresh, since a clock change can make the day longer or shorter than 24 hours.
    return today < now ? firstMomentAt(now.date().addDays(1), time) : today;
}

bool ZRecordingSchedule::finishTask()
{
    // The list must not be empty here. In a loop the file keeps the task.
    const Task finished = tasks.takeFirst();
    if (loop)
        return true;

    QSettings file(path, QSettings::IniFormat);
    file.remove(finished.group);
    // Writes the change now, so that the status below tells whether it reached the file.
    file.sync();
    return file.status() == QSettings::NoError;
}
