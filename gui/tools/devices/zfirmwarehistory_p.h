#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

/// The content of MarviloxFile::History: "1.10=20140102-103000;_service=20140603-091500;...", oldest first.
/// A key that begins with '_' is a remark, any other a firmware version.
struct ZFirmwareHistory
{
    struct Entry
    {
        QString key;
        QDateTime time; ///< Invalid when the entry has no readable time.
    };

    static ZFirmwareHistory parse(const QByteArray &file);

    /// The newest version; empty when there is none.
    QString currentFirmware;
    /// Newest first, without the remarks made since the current firmware was installed.
    QVector<Entry> entries;
};
