#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Cuts a stream of UTF-8 into lines, wherever the reads happen to end. A carriage return stays on its line.
class ZLineFramer
{
public:
    explicit ZLineFramer(int maxLineBytes);

    /// A NUL byte ends its line, and the rest of \a bytes is dropped.
    void append(const QByteArray &bytes);
    /// Makes a line of the bytes after the last line feed.
    void endLine();

    /// The next complete line, without its line feed. Empty lines are skipped. Nothing while isOverlong().
    std::optional<QString> takeLine();
    /// Whether the next line, complete or not, exceeds the limit.
    bool isOverlong() const;
    bool isEmpty() const { return m_position == m_buffer.size(); }

private:
    int nextLineLength() const;

    const int m_maxLineBytes;
    QByteArray m_buffer;
    int m_position = 0; ///< Where the next line begins.
};
