#pragma once

#include "core/device/zmarviloxprotocol.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QTimer>

#include <vector>

class ZMarviloxLink;

/// Reads, writes and deletes an analyser's files, chunk by chunk.
///
/// One transfer of each kind runs at a time, but never two on the same file. The others wait and
/// start in the order made. When a transfer is reported as finished, the next has been started.
class ZFileTransfer : public QObject
{
    Q_OBJECT

public:
    ZFileTransfer(ZMarviloxLink &link, QObject *parent);

    void read(quint16 fileId);
    void write(quint16 fileId, QByteArray data);
    void remove(quint16 fileId);

    void handleStatus(int status);
    void handleMaxTransferSize(int words);
    void handleData(const QByteArray &chunk);

signals:
    void readFinished(quint16 fileId, const QByteArray &data, int status);
    void writeFinished(quint16 fileId, int status);
    void deleteFinished(quint16 fileId, int status);

private:
    using Kind = MarviloxProtocol::RequestCode;

    struct Transfer
    {
        Kind kind;
        quint16 fileId;
        QByteArray data = {}; ///< Received so far, or still to be sent.
        bool requestDue = true;
    };

    void enqueue(Transfer transfer);
    Transfer *running(Kind kind);
    Transfer *awaitingReply(Kind kind);

    void sendDueRequests();
    bool isSizeKnownOrQuery();
    void sendRequest(Transfer &transfer, const QByteArray &request);
    void sendWriteChunk(Transfer &transfer);
    void sendReadRequest(Transfer &transfer);

    void continueWith(Transfer &transfer);
    void finish(Transfer *transfer, int status);

    ZMarviloxLink &m_link;
    std::vector<Transfer> m_transfers;  ///< Running and waiting, in the order made.
    QQueue<Kind> m_pendingFileRequests; ///< Sent and not yet answered with a status.
    int m_maxTransferSize = 0;
    bool m_sizeQueried = false;
    QTimer m_readPause;
};
