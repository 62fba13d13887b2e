/*
 * Picks the format of a saved trace from its file name, and carries a trace's colour as text in a
 * sweep's user data.
 */
#include "gui/panels/traces/ztracefiles_p.h"

namespace {

const QLatin1String ColorPrefix("trace-color:");

} // namespace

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
    // The last matching entry wins; "trace-color: #ff0000; " splits into that entry and a blank
    // one, which is skipped.
    const QStringList entries = userData.split(QLatin1Char(';'));
    for (const QString &entry : entries) {
        if (entry.startsWith(ColorPrefix))
            color = QColor(entry.mid(ColorPrefix.size()).trimmed());
    }
    return color;
}
