#include "core/recording/tdr/ztdrskimmer_p.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char ListOpening[] = "<Values count=";
constexpr char ListCharacters[] = "0123456789.e+-; ";

} // namespace

ZTdrSkimmer::ZTdrSkimmer(QIODevice *source)
    : m_source(source)
{
    QIODevice::open(ReadOnly | Unbuffered);
}

qint64 ZTdrSkimmer::readData(char *data, qint64 maxSize)
{
    // To deliver nothing would mean the end of the input.
    char *end = data;
    while (end == data) {
        const QByteArray piece = m_source->read(maxSize);
        if (piece.isEmpty())
            break;
        end = skim(piece, data);
    }
    return end - data;
}

// A start tag that lies across two pieces is missed. Its list is then passed on, which costs only time.
char *ZTdrSkimmer::skim(const QByteArray &piece, char *out)
{
    for (int from = 0; from < piece.size();) {
        if (m_inList)
            from += int(std::strspn(piece.constData() + from, ListCharacters));
        if (from == piece.size())
            break;

        const int tagStart = piece.indexOf(ListOpening, from);
        const int tagEnd = tagStart < 0 ? -1 : piece.indexOf('>', tagStart);
        m_inList = tagEnd >= 0;
        const int to = m_inList ? tagEnd + 1 : piece.size();
        out = std::copy(piece.begin() + from, piece.begin() + to, out);
        from = to;
    }
    return out;
}
