/*
 * Gathers received bytes in one buffer and hands them out line by line. takeLine() only moves
 * m_position past a line; the next append() removes all consumed bytes at once, before it adds new
 * ones.
 */
#include "core/server/connection/zlineframer_p.h"

#include "core/network/ztcpprotocols.h"

#include <utility>

using ZTcpPackage::LineEnd;

ZLineFramer::ZLineFramer(int maxLineBytes)
    : m_maxLineBytes(maxLineBytes)
{
}

void ZLineFramer::append(const QByteArray &bytes)
{
    m_buffer.remove(0, std::exchange(m_position, 0));

    const int nul = bytes.indexOf('\0');
    if (nul < 0) {
        m_buffer += bytes;
    } else {
        m_buffer += bytes.left(nul);
        endLine();
    }
}

void ZLineFramer::endLine()
{
    m_buffer += LineEnd;
}

std::optional<QString> ZLineFramer::takeLine()
{
    while (!isEmpty() && m_buffer.at(m_position) == LineEnd)
        ++m_position;

    const int length = nextLineLength();
    // Reaching the end of the buffer means that the line feed is still to come: after "AB\nCD" is
    // read once, m_position is 3, and 3 + 2 equals the size of 5.
    if (length > m_maxLineBytes || m_position + length == m_buffer.size())
        return std::nullopt;

    // The protocol is Latin-1 both ways: every byte is a character.
    const QString line = QString::fromLatin1(m_buffer.constData() + m_position, length);
    m_position += length + 1;
    return line;
}

bool ZLineFramer::isOverlong() const
{
    return nextLineLength() > m_maxLineBytes;
}

int ZLineFramer::nextLineLength() const
{
    const int end = m_buffer.indexOf(LineEnd, m_position);
    return (end < 0 ? m_buffer.size() : end) - m_position;
}
