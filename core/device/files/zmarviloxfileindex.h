#pragma once

#include "core/zmarviloxglobal.h"

#include <QMap>
#include <QString>

/// The names of the user's files on an analyser, by file id: the content of MarviloxFile::Index.
///
/// The file is a sequence of entries, each a 16-bit id, a 32-bit length (both big-endian) and that many bytes: the
/// name and a terminating zero. The last entry has the id 0 and the name "###EOF###".
class ZMARVILOX_EXPORT ZMarviloxFileIndex : public QMap<quint16, QString>
{
public:
    /// The bytes of the index file, with the names in UTF-8.
    QByteArray serialize() const;

    /// Adds the entries in @p data, replacing those with the same id. An entry that is cut off is left out.
    /// A name that is not valid UTF-8 is read as Latin-1.
    void unserialize(const QByteArray &data);
};
