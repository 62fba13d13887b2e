#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

/// The form of the GPS logger's sentences: "$", fields separated by commas, "*", two hexadecimal digits, CR LF.
namespace ZNmea {

constexpr char SentenceStart = '$';
constexpr char FieldSeparator = ',';
constexpr char ChecksumMark = '*';
constexpr char LineEnd[] = "\r\n";
constexpr int LineEndLength = 2;
constexpr int MaxSentenceLength = 82;

/// The logger's own sentences give the acceleration in these counts.
constexpr float TiltCountsPerG = 8192.0f;

/// Whether @p body, a sentence without "$" and CR LF, carries the right checksum.
bool hasValidChecksum(const QByteArray &body);

/// The whole sentence for the comma-separated @p fields.
QByteArray compose(const QByteArray &fields);

/// Removes the complete sentences, and the bytes between them, from the front of @p stream.
QList<QByteArray> takeSentences(QByteArray &stream);

/// When no sentence starts in @p stream but a line ends in it: returns all of it and removes the complete lines.
QByteArray takeJunk(QByteArray &stream);

/// A received sentence, checked against the form of its type and cut into fields.
class Sentence
{
public:
    /// The fields are what follows @p prefix.
    Sentence(const QByteArray &text, const char *prefix, int minFields, int maxFields);

    /// The length including CR LF, or a ZGpsLoggerDevice::ParseError.
    int result() const { return m_result; }
    bool isAccepted() const { return m_result >= 0; }

    /// Whether a checksum, or the mark of one, ends the sentence.
    bool hasChecksum() const { return m_body.contains(ChecksumMark); }
    bool hasValidChecksum() const { return ZNmea::hasValidChecksum(m_body); }

    int fieldCount() const { return m_fields.size(); }
    /// The field without the checksum; empty beyond the last one.
    QByteArray field(int index) const { return m_fields.value(index); }
    /// The field as a finite number.
    std::optional<double> number(int index) const;

private:
    int split(const QByteArray &text, const QByteArray &prefix, int minFields, int maxFields);

    QByteArray m_body;
    QList<QByteArray> m_fields;
    int m_result;
};

} // namespace ZNmea
