#include "gui/panels/traces/ztracefiles_p.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"

#include <QFile>

namespace {

const QLatin1String ColorPrefix("trace-color:");

constexpr int LastReplayedSweep = 3;

std::optional<ZSweep> readRecording(QFile &file, QStringList *notices)
{
    ZTdrDocument *document = ZTdrDocument::fromXml(&file, true);
    if (!document)
        return std::nullopt;

    // The first sweep of a recording may be incomplete.
    ZReplayProcessor replay(document, nullptr);
    if (notices)
        *notices = replay.calibrationNotices();
    const QList<ZSweep> sweeps = replay.processSweeps(-1, LastReplayedSweep);
    ZSweep sweep = sweeps.value(sweeps.size() > 1 ? 1 : 0);
    // Sweeps left out, or one cut short, would leave the reference shorter than recorded or absent without a word.
    const QString damage = document->readDamageText(file.fileName());
    if (sweep.isEmpty())
        sweep.setUserData(damage);
    else if (notices && !damage.isEmpty())
        *notices << damage;
    return sweep;
}

} // namespace

std::optional<ZSweep> ZTraceFiles::read(const QString &fileName, QStringList *notices)
{
    QFile file(fileName);
    if (fileName.endsWith(QLatin1String(".tdr")))
        return readRecording(file, notices);
    QString damage;
    ZSweep sweep(&file, 0, &damage);
    if (notices && !sweep.isEmpty() && !damage.isEmpty())
        *notices << damage;
    return sweep;
}

bool ZTraceFiles::write(QIODevice &file, const QString &fileName, const ZSweep &sweep, const emu_entry *csvUnit)
{
    if (fileName.endsWith(QLatin1String("csv"), Qt::CaseInsensitive))
        return sweep.exportCsv(&file, ZFrequency::Hz, csvUnit);
    return sweep.serialize(&file);
}

QString ZTraceFiles::userDataFor(const QColor &color)
{
    return QStringLiteral("trace-color: %1; ").arg(color.name());
}

QColor ZTraceFiles::colorIn(const QString &userData)
{
    QColor color;
    const QStringList entries = userData.split(QLatin1Char(';'));
    for (const QString &entry : entries) {
        if (entry.startsWith(ColorPrefix))
            color = QColor(entry.mid(ColorPrefix.size()).trimmed());
    }
    return color;
}
