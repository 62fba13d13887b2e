#pragma once

#include "gui/zguiglobal.h"

#include <QByteArray>
#include <QVector>

#include <optional>

/// The ".fse" format, a copy of some files of an analyser.
///
/// It is nothing but a sequence of records: a 16-bit file id, a 32-bit length (both big-endian) and that many bytes.
/// The length 0xFFFFFFFF stands for no bytes too.
namespace ZFilesystemExport {

struct Record
{
    quint16 fileId = 0;
    QByteArray content;

    bool operator==(const Record &other) const { return fileId == other.fileId && content == other.content; }
};

ZGUI_EXPORT QByteArray serialize(const QVector<Record> &records);

/// Nothing at all when a record is cut short or has the id 0.
ZGUI_EXPORT std::optional<QVector<Record>> parse(const QByteArray &bytes);

} // namespace ZFilesystemExport
