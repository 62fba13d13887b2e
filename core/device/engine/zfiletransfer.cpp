/*
 * Queues reads, writes and deletions of the analyser's files and runs them over the link, at most
 * one of each kind at a time. New, continued and finished transfers and the end of the read pause
 * all lead to sendDueRequests(), which sends what is due. Reads and writes wait there until the
 * maximum transfer size has been queried. The handle methods take in the replies, and either mark
 * a transfer due again or finish it with a signal. As a status names no file,
 * m_pendingFileRequests keeps the kinds in the order they were sent.
 */
#include "core/device/engine/zfiletransfer_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/engine/zmarviloxlink_p.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace MarviloxProtocol;

namespace {

/// The analyser needs this long after a read request before it takes another file request.
constexpr int ReadPauseMs = 120;

// A read request carries its offset as a quint16 count of words, so no chunk can start beyond word
// 65535.
constexpr int MaxReadOffsetWords = std::numeric_limits<quint16>::max();

} // namespace

ZFileTransfer::ZFileTransfer(ZMarviloxLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_readPause(this)
{
    m_readPause.setSingleShot(true);
    m_readPause.setTimerType(Qt::PreciseTimer);
    m_readPause.setInterval(ReadPauseMs);
    connect(&m_readPause, &QTimer::timeout, this, &ZFileTransfer::sendDueRequests);
}

void ZFileTransfer::read(quint16 fileId)
{
    enqueue({ReadFileRequest, fileId});
}

void ZFileTransfer::write(quint16 fileId, QByteArray data)
{
    // The analyser would take a byte beyond the last whole word for the next request.
    if (data.size() % WordSize != 0)
        data.append('\0');
    enqueue({WriteFileRequest, fileId, std::move(data)});
}

void ZFileTransfer::remove(quint16 fileId)
{
    enqueue({DeleteFileRequest, fileId});
}

void ZFileTransfer::enqueue(Transfer transfer)
{
    m_transfers.push_back(std::move(transfer));
    sendDueRequests();
}

// The oldest transfer of its kind runs, unless an older one of any kind concerns the same file.
ZFileTransfer::Transfer *ZFileTransfer::running(Kind kind)
{
    const auto oldest = std::find_if(m_transfers.begin(), m_transfers.end(),
                                     [kind](const Transfer &transfer) { return transfer.kind == kind; });
    if (oldest == m_transfers.end())
        return nullptr;
    // Keeps the order per file: with a read of file 5, a deletion of file 5 and a write of file 7
    // queued, the write runs beside the read, but the deletion waits.
    const bool blocked =
        std::any_of(m_transfers.begin(), oldest, [&](const Transfer &older) { return older.fileId == oldest->fileId; });
    return blocked ? nullptr : &*oldest;
}

ZFileTransfer::Transfer *ZFileTransfer::awaitingReply(Kind kind)
{
    Transfer *transfer = running(kind);
    return transfer && !transfer->requestDue ? transfer : nullptr;
}

void ZFileTransfer::sendDueRequests()
{
    // The pause holds back requests of every kind; its timeout calls this method again.
    if (m_readPause.isActive())
        return;

    // A deletion moves no data, so it need not wait for the transfer size.
    if (Transfer *removal = running(DeleteFileRequest); removal && removal->requestDue)
        sendRequest(*removal, frame(DeleteFileRequest, removal->fileId));
    if (Transfer *writing = running(WriteFileRequest); writing && writing->requestDue && isSizeKnownOrQuery())
        sendWriteChunk(*writing);

    // Last, because it starts the pause.
    if (Transfer *reading = running(ReadFileRequest); reading && reading->requestDue && isSizeKnownOrQuery())
        sendReadRequest(*reading);
}

bool ZFileTransfer::isSizeKnownOrQuery()
{
    // The flag keeps a write and a read that are both due from asking twice. It stays false if the
    // query could not be written, so the next call tries again.
    if (m_maxTransferSize == 0 && !m_sizeQueried) {
        m_sizeQueried = m_link.write(frame(MaxTransferSizeRequest));
        if (!m_sizeQueried)
            qCDebug(lcDevice, "%s: failed to write to the device", Q_FUNC_INFO);
    }
    return m_maxTransferSize > 0;
}

void ZFileTransfer::sendRequest(Transfer &transfer, const QByteArray &request)
{
    transfer.requestDue = false;
    // Only a request that went out is noted, since each status is matched with the oldest entry.
    if (m_link.write(request))
        m_pendingFileRequests.enqueue(transfer.kind);
}

void ZFileTransfer::sendWriteChunk(Transfer &transfer)
{
    const QByteArray chunk = transfer.data.left(m_maxTransferSize);
    // What remains is still unsent; once nothing remains, the next good status finishes the write.
    transfer.data.remove(0, chunk.size());
    sendRequest(transfer, frame(WriteFileRequest, transfer.fileId, quint8(chunk.size() / WordSize)) + chunk);
}

void ZFileTransfer::sendReadRequest(Transfer &transfer)
{
    // The offset is what has arrived so far: after two chunks of 64 words, the third request
    // starts at word 128.
    sendRequest(transfer, frame(ReadFileRequest, transfer.fileId, quint16(transfer.data.size() / WordSize)));
    m_readPause.start();
}

void ZFileTransfer::handleMaxTransferSize(int words)
{
    // A size that junk bytes spell would make the next full chunk look like the end of its file.
    if (!std::exchange(m_sizeQueried, false))
        return;

    // The analyser counts in words, while the chunks here are measured in bytes.
    m_maxTransferSize = words * WordSize;
    if (m_maxTransferSize > 0) {
        sendDueRequests();
        return;
    }

    // Ending a transfer asks for the size again on behalf of those that remain.
    Transfer *reading = running(ReadFileRequest);
    // One of the two is running, because only a due read or write asks for the size, and neither
    // can end before the answer.
    finish(reading ? reading : running(WriteFileRequest), MarviloxFileStatus::AccessError);
}

void ZFileTransfer::handleData(const QByteArray &chunk)
{
    Transfer *reading = awaitingReply(ReadFileRequest);
    if (!reading)
        return;

    reading->data += chunk;
    // A short chunk ends the file: at 128 bytes a chunk, 300 bytes come as 128, 128 and 44.
    if (chunk.size() < m_maxTransferSize)
        finish(reading, MarviloxFileStatus::Ok);
    else if (reading->data.size() / WordSize > MaxReadOffsetWords)
        finish(reading, MarviloxFileStatus::AccessError);
    else
        continueWith(*reading);
}

void ZFileTransfer::handleStatus(int status)
{
    if (m_pendingFileRequests.isEmpty()) {
        qCDebug(lcDevice, "%s: unexpected UST_FILESTAT received!", Q_FUNC_INFO);
        return;
    }
    // The entry is taken off even if no transfer awaits it, or later statuses would be matched
    // with the wrong kind.
    Transfer *transfer = awaitingReply(m_pendingFileRequests.dequeue());
    if (!transfer)
        return;

    const bool ok = status == MarviloxFileStatus::Ok;
    if (transfer->kind == ReadFileRequest) {
        // The data follows a good status. A file of whole chunks ends with the refusal of the next.
        if (!ok)
            finish(transfer, transfer->data.size() >= m_maxTransferSize ? MarviloxFileStatus::Ok : status);
    } else if (ok && !transfer->data.isEmpty()) {
        continueWith(*transfer);
    } else {
        finish(transfer, status);
    }
}

void ZFileTransfer::continueWith(Transfer &transfer)
{
    // If the pause is running, the mark stays until the timeout sends the request.
    transfer.requestDue = true;
    sendDueRequests();
}

void ZFileTransfer::finish(Transfer *transfer, int status)
{
    // Moved out before the erase, which invalidates the pointer; the signals below then need
    // nothing from the queue, and a receiver may start another transfer.
    const Transfer finished = std::move(*transfer);
    m_transfers.erase(m_transfers.begin() + (transfer - m_transfers.data()));
    sendDueRequests();

    if (finished.kind == ReadFileRequest)
        emit readFinished(finished.fileId, finished.data, status);
    else if (finished.kind == WriteFileRequest)
        emit writeFinished(finished.fileId, status);
    else
        emit deleteFinished(finished.fileId, status);
}

#include "moc_zfiletransfer_p.cpp"
