#pragma once

#include "core/processing/triggers/ztrigger.h"

#include <QList>
#include <QStringList>

class ZMarviloxDevice;

/// The content of the server's trigger file; docs/server.md has the format.
struct ZTriggerFile
{
    /// The file's numbers are in the units of \a device. A file that cannot be read is empty.
    static ZTriggerFile read(const QString &path, const ZMarviloxDevice &device);

    struct Skipped
    {
        QString group;
        QString reason; ///< For the error log.
    };

    QList<ZTrigger> triggers;
    /// The enabled groups whose thresholds are not numbers, or of the type "Point" and without a second threshold.
    QList<Skipped> skippedGroups;
    /// Why the file could not be read at all, as where it does not exist; empty where it could.
    QString unreadable;
    /// The keys of a trigger, or slips of them, before the first group, as under a first "Band1]" that lost its "[":
    /// no trigger reads them.
    QStringList keysOutsideGroups;
};
