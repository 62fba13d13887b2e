/*
 * Collects incoming bytes and hands them out one frame at a time by moving an offset; bytes
 * already taken leave the buffer with the next append.
 */
#include "core/device/engine/zframecutter.h"

using namespace MarviloxProtocol;

void ZFrameCutter::append(const QByteArray &bytes)
{
    m_buffer.remove(0, m_offset);
    m_offset = 0;
    m_buffer += bytes;
}

std::optional<ZFrameCutter::Frame> ZFrameCutter::takeFrame()
{
    const int available = m_buffer.size() - m_offset;
    if (available == 0)
        return std::nullopt;

    const char *start = m_buffer.constData() + m_offset;
    const ReplyType *type = findReplyType(quint8(start[0]));
    int length = type ? type->length : 1;
    // The word count is the second byte, readable only once the fixed part is here.
    if (type && type->code == UST_FTREADDAT && available >= length)
        length += WordSize * quint8(start[1]);
    if (available < length)
        return std::nullopt;

    m_offset += length;
    return Frame{type, QByteArray(start, length)};
}

void ZFrameCutter::clear()
{
    m_buffer.clear();
    m_offset = 0;
}
