/*
 * Reads answers off a bound UDP socket, one pending datagram at a time or in a blocking loop until
 * a deadline.
 */
#include "core/network/zdatagrams_p.h"

#include <QDeadlineTimer>
#include <QUdpSocket>

std::optional<QNetworkDatagram> ZDatagrams::takeAnswer(QUdpSocket &socket, int maxSize)
{
    QNetworkDatagram datagram = socket.receiveDatagram(maxSize);
    if (datagram.data().isEmpty() || datagram.senderPort() <= 0)
        return std::nullopt;
    return datagram;
}

QList<QHostAddress> ZDatagrams::collectSenders(QUdpSocket &socket, int timeoutMs)
{
    QList<QHostAddress> senders;
    // A negative time would make the timer run for ever.
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::BoundState) {
        // One byte is enough to tell an answer from an empty datagram.
        if (!socket.hasPendingDatagrams())
            socket.waitForReadyRead(int(deadline.remainingTime()));
        else if (const std::optional<QNetworkDatagram> answer = takeAnswer(socket, 1))
            senders << answer->senderAddress();
    }
    return senders;
}
