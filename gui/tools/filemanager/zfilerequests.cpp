/*
 * Stores a handler under its file id, passes the request to the device and gives the device's
 * answer to the handler that has waited longest for that id. Reads, writes and removals wait in
 * separate maps, so an answer of one kind never reaches a handler of another. The queued
 * connections deliver even an answer given inside the call only after the request has returned.
 */
#include "gui/tools/filemanager/zfilerequests_p.h"

#include "core/device/zmarviloxdevice.h"

#include <utility>

namespace {

/// Hands an answer to the oldest request for that file.
template <typename Handler, typename... Answer>
void deliver(std::multimap<ushort, Handler> &waiting, ushort fileId, const Answer &...answer)
{
    // A multimap keeps equal keys in the order in which they were inserted, so the first match is
    // the oldest. For an id that nobody waits for, this is a larger id or the end.
    const auto oldest = waiting.lower_bound(fileId);
    if (oldest == waiting.end() || oldest->first != fileId)
        return;

    // Out of the map before the call, since the handler may destroy this object or request the
    // same file again.
    const Handler handler = std::move(oldest->second);
    waiting.erase(oldest);
    if (handler)
        handler(answer...);
}

} // namespace

ZFileRequests::ZFileRequests(ZMarviloxDevice *device)
    : m_device(device)
{
    const auto onRead = [this](ushort id, const QByteArray &data, int status) { deliver(m_reads, id, data, status); };
    const auto onWritten = [this](ushort id, int status) { deliver(m_writes, id, status); };
    const auto onRemoved = [this](ushort id, int status) { deliver(m_removals, id, status); };
    connect(device, &ZMarviloxDevice::fileReadFinished, this, onRead, Qt::QueuedConnection);
    connect(device, &ZMarviloxDevice::fileWriteFinished, this, onWritten, Qt::QueuedConnection);
    connect(device, &ZMarviloxDevice::fileDeleteFinished, this, onRemoved, Qt::QueuedConnection);
}

void ZFileRequests::read(ushort fileId, ReadHandler handler)
{
    if (!m_device)
        return;
    m_reads.emplace(fileId, std::move(handler));
    m_device->readFile(fileId);
}

void ZFileRequests::write(ushort fileId, const QByteArray &data, StatusHandler handler)
{
    if (!m_device)
        return;
    m_writes.emplace(fileId, std::move(handler));
    m_device->writeFile(fileId, data);
}

void ZFileRequests::remove(ushort fileId, StatusHandler handler)
{
    if (!m_device)
        return;
    m_removals.emplace(fileId, std::move(handler));
    m_device->deleteFile(fileId);
}
