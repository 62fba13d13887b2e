/*
 * Leaves the layout of a record to QDataStream, which writes big-endian by default and puts the
 * length before the bytes of an array.
 */
#include "gui/tools/filemanager/zfilesystemexport.h"

#include "core/device/zmarviloxtypes.h"

#include <QDataStream>

namespace ZFilesystemExport {

QByteArray serialize(const QVector<Record> &records)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const Record &record : records)
        stream << record.fileId << record.content;
    return bytes;
}

std::optional<QVector<Record>> parse(const QByteArray &bytes)
{
    QVector<Record> records;
    QDataStream stream(bytes);
    while (!stream.atEnd()) {
        Record record;
        stream >> record.fileId >> record.content;
        // One bad record discards those already read too, whereas an empty input never gets here
        // and gives an empty list.
        if (stream.status() != QDataStream::Ok || record.fileId == MarviloxFile::None)
            return std::nullopt;
        records.append(record);
    }
    return records;
}

} // namespace ZFilesystemExport
