#pragma once

#include "tests/support/network/peerthread.h"

#include <QByteArrayList>
#include <QHostAddress>
#include <QVector>

class QUdpSocket;

/// Plays the networked devices that answer a discovery request.
class UdpResponder
{
public:
    struct Answer
    {
        QByteArray data;
        /// On loopback, and yet not one of the host's own addresses.
        QString sender = QStringLiteral("127.0.0.2");
        int delayMs = 0;
    };

    /// Gives all \a answers to each request. For a broadcast, listen on QHostAddress::Broadcast in a private network.
    explicit UdpResponder(const QVector<Answer> &answers, const QHostAddress &address = QHostAddress::LocalHost,
                          quint16 port = 0);

    quint16 port() const { return m_port; }
    QByteArrayList requests() const;

private:
    void answerRequests(QUdpSocket *socket);

    const QVector<Answer> m_answers;
    quint16 m_port = 0;
    QByteArrayList m_requests;
    PeerThread m_thread;
};
