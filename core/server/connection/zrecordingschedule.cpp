#include "core/server/connection/zrecordingschedule_p.h"

#include "core/server/zserverconfig.h"

#include <QFile>
#include <QSettings>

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
    return 1min;
}

int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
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
    return QDateTime(time < now.time() ? now.date().addDays(1) : now.date(), time);
}

bool ZRecordingSchedule::finishTask()
{
    const Task finished = tasks.takeFirst();
    if (loop)
        return true;

    QSettings file(path, QSettings::IniFormat);
    file.remove(finished.group);
    file.sync();
    return file.status() == QSettings::NoError;
}
