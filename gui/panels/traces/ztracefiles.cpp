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
    return sweeps.value(sweeps.size() > 1 ? 1 : 0);
}

} // namespace

std::optional<ZSweep> ZTraceFiles::read(const QString &fileName, QStringList *notices)
{
    QFile file(fileName);
    return fileName.endsWith(QLatin1String(".tdr")) ? readRecording(file, notices) : ZSweep(&file, 0);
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
