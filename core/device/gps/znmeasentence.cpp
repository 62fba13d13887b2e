#include "core/device/gps/znmeasentence_p.h"

#include "core/device/gps/zgpsloggerdevice.h"

#include <cmath>
#include <functional>
#include <numeric>

namespace ZNmea {

namespace {

constexpr int ChecksumDigits = 2;

/// The exclusive or of all bytes, as two lower-case hexadecimal digits.
QByteArray checksum(const QByteArray &bytes)
{
    return QByteArray(1, std::accumulate(bytes.begin(), bytes.end(), '\0', std::bit_xor<char>())).toHex();
}

void removeCompleteLines(QByteArray &stream)
{
    const int lastLineEnd = stream.lastIndexOf(LineEnd);
    if (lastLineEnd >= 0)
        stream.remove(0, lastLineEnd + LineEndLength);
}

} // namespace

bool hasValidChecksum(const QByteArray &body)
{
    const int mark = body.indexOf(ChecksumMark);
    return mark >= 0 && body.mid(mark + 1, ChecksumDigits).toLower() == checksum(body.left(mark));
}

QByteArray compose(const QByteArray &fields)
{
    return SentenceStart + fields + ChecksumMark + checksum(fields) + LineEnd;
}

QList<QByteArray> takeSentences(QByteArray &stream)
{
    QList<QByteArray> sentences;
    int start = stream.indexOf(SentenceStart);
    while (start >= 0) {
        const int lineEnd = stream.indexOf(LineEnd, start);
        if (lineEnd < 0) {
            stream.remove(0, start);
            return sentences;
        }
        sentences.append(stream.mid(start, lineEnd + LineEndLength - start));
        start = stream.indexOf(SentenceStart, lineEnd);
    }
    removeCompleteLines(stream);
    return sentences;
}

QByteArray takeJunk(QByteArray &stream)
{
    if (stream.contains(SentenceStart) || !stream.contains(LineEnd))
        return {};

    QByteArray junk = stream;
    removeCompleteLines(stream);
    return junk;
}

Sentence::Sentence(const QByteArray &text, const char *prefix, int minFields, int maxFields)
    : m_result(split(text, prefix, minFields, maxFields))
{
}

int Sentence::split(const QByteArray &text, const QByteArray &prefix, int minFields, int maxFields)
{
    if (!text.startsWith(prefix))
        return ZGpsLoggerDevice::WrongSentenceType;
    const int lineEnd = text.indexOf(LineEnd);
    if (lineEnd < 0)
        return ZGpsLoggerDevice::MissingLineEnd;
    const int length = lineEnd + LineEndLength;
    if (length > MaxSentenceLength)
        return ZGpsLoggerDevice::SentenceTooLong;

    m_body = text.mid(1, lineEnd - 1);
    m_fields = text.mid(prefix.size(), lineEnd - prefix.size()).split(FieldSeparator);
    if (m_fields.size() < minFields)
        return ZGpsLoggerDevice::TooFewFields;
    if (m_fields.size() > maxFields)
        return ZGpsLoggerDevice::TooManyFields;

    if (const int mark = m_fields.last().indexOf(ChecksumMark); mark >= 0)
        m_fields.last().truncate(mark);
    return length;
}

std::optional<double> Sentence::number(int index) const
{
    bool ok = false;
    const double value = field(index).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace ZNmea
