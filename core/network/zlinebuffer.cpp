/*
 * Collects received bytes and hands them out as lines. takeLine() only moves offsets forward;
 * append() then removes the used bytes in one go.
 */
#include "core/network/zlinebuffer_p.h"

#include "core/network/ztcpprotocols.h"

#include <utility>

bool ZLineBuffer::append(const QByteArray &bytes)
{
    const bool outgrown = !m_droppingLine && m_searched - m_lineStart > LongestLine;
    m_droppingLine = m_droppingLine || outgrown;

    // With "ab\ncd" searched to its end, 3 bytes go and m_searched falls from 5 to 2.
    const int finished = m_droppingLine ? m_searched : m_lineStart;
    m_bytes.remove(0, finished).append(bytes);
    m_searched -= finished;
    m_lineStart = 0;
    return !outgrown;
}

std::optional<QString> ZLineBuffer::takeLine()
{
    for (int end; (end = m_bytes.indexOf(ZTcpPackage::LineEnd, m_searched)) >= 0;) {
        m_searched = end + 1;
        const int start = std::exchange(m_lineStart, m_searched);
        // This line feed ends a dropped line, so the search goes on behind it.
        if (!std::exchange(m_droppingLine, false))
            return QString::fromLatin1(m_bytes.constData() + start, end - start);
    }
    m_searched = m_bytes.size();
    return std::nullopt;
}
