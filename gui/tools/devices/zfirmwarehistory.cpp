/*
 * Walks the entries from last to first and turns each into a key and a time, so the list comes out
 * newest first.
 */
#include "gui/tools/devices/zfirmwarehistory_p.h"

#include <QStringList>

ZFirmwareHistory ZFirmwareHistory::parse(const QByteArray &file)
{
    const QStringList entries = QString::fromLatin1(file.constData()).split(u';', Qt::SkipEmptyParts);

    ZFirmwareHistory history;
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const QString key = entry->section(u'=', 0, 0).trimmed();
        if (key.isEmpty())
            continue;
        // The first plain key from the end is the newest version; clearing drops only the remarks
        // newer than it.
        if (history.currentFirmware.isEmpty() && !entry->startsWith(u'_')) {
            history.currentFirmware = key;
            history.entries.clear();
        }
        history.entries.append(
            {key, QDateTime::fromString(entry->section(u'=', -1), QStringLiteral("yyyyMMdd-hhmmss"))});
    }
    return history;
}
