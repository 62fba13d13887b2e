/*
 * Converts the index of file names to and from a byte stream of records, each an id, a length and
 * a name with its closing zero byte. A record with the id None ends the stream.
 */
#include "core/device/files/zmarviloxfileindex.h"

#include "core/device/zmarviloxtypes.h"

#include <QDataStream>

namespace {

constexpr char EndMarker[] = "###EOF###";

QString decodeName(const QByteArray &bytes)
{
    // Invalid UTF-8 does not survive the round trip: a lone byte 0xE4 comes back different and is
    // read as Latin-1 instead.
    const QString name = QString::fromUtf8(bytes);
    return name.toUtf8() == bytes ? name : QString::fromLatin1(bytes);
}

} // namespace

QByteArray ZMarviloxFileIndex::serialize() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    for (auto entry = cbegin(); entry != cend(); ++entry)
        stream << entry.key() << entry.value().toUtf8().constData();
    stream << quint16(MarviloxFile::None) << EndMarker;
    return data;
}

void ZMarviloxFileIndex::unserialize(const QByteArray &data)
{
    QDataStream stream(data);
    while (!stream.atEnd()) {
        quint16 id = 0;
        quint32 length = 0;
        // The length counts the closing zero, so "Scan" has 5. A length beyond the remaining data
        // ends the reading, and the entries read so far stay.
        stream >> id >> length;
        if (stream.status() != QDataStream::Ok || length > stream.device()->bytesAvailable())
            return;

        const QByteArray terminatedName = stream.device()->read(length);
        if (id != MarviloxFile::None)
            insert(id, decodeName(terminatedName.constData()));
    }
}
