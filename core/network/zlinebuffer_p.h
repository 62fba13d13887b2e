#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Cuts a stream of Latin-1 bytes into lines, looking at each byte once. Only a line feed ends a line.
class ZLineBuffer
{
public:
    /// Far above the longest package, which is a device file in hexadecimal.
    static constexpr int LongestLine = 16 * 1024 * 1024;

    /// To be called when takeLine() has no more lines. False when the unfinished line has outgrown LongestLine; it is
    /// then dropped, up to its end.
    bool append(const QByteArray &bytes);

    /// The next complete line, without its line feed.
    std::optional<QString> takeLine();

    void clear() { *this = ZLineBuffer(); }

private:
    QByteArray m_bytes;
    int m_lineStart = 0;
    int m_searched = 0; ///< There is no line feed from m_lineStart up to here.
    bool m_droppingLine = false;
};
