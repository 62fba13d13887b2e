#include "core/recording/replay/zreferencesweep.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"

#include <QFile>

namespace {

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
    if (notices && !damage.isEmpty())
        *notices << damage;
    return sweep;
}

} // namespace

namespace ZReferenceSweep {

std::optional<ZSweep> read(const QString &fileName, QStringList *notices)
{
    QFile file(fileName);
    if (fileName.endsWith(QLatin1String(".tdr")))
        return readRecording(file, notices);
    QString damage;
    ZSweep sweep(&file, 0, &damage);
    if (notices && !damage.isEmpty())
        *notices << damage;
    return sweep;
}

} // namespace ZReferenceSweep
