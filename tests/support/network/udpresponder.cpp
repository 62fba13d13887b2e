/*
 * Replies to each datagram with the whole list of answers, each sent after its own delay and from
 * its own address. The socket lives on the thread of m_thread and the requests are recorded there,
 * so requests() fetches its copy through that thread too.
 */
#include "tests/support/network/udpresponder.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

void send(const UdpResponder::Answer &answer, const QNetworkDatagram &request)
{
    // A fresh socket, bound to the answer's address and a port that the system picks, makes the
    // reply seem to come from another device.
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress(answer.sender))) << qPrintable(socket.errorString());
    socket.writeDatagram(answer.data, request.senderAddress(), quint16(request.senderPort()));
}

} // namespace

UdpResponder::UdpResponder(const QVector<Answer> &answers, const QHostAddress &address, quint16 port)
    : m_answers(answers)
{
    m_thread.run([&] {
        auto *socket = new QUdpSocket(m_thread.context());
        const auto mode = port ? QAbstractSocket::ShareAddress : QAbstractSocket::DefaultForPlatform;
        EXPECT_TRUE(socket->bind(address, port, mode)) << qPrintable(socket->errorString());
        m_port = socket->localPort();
        QObject::connect(socket, &QUdpSocket::readyRead, socket, [this, socket] { answerRequests(socket); });
    });
}

QByteArrayList UdpResponder::requests() const
{
    QByteArrayList requests;
    m_thread.run([&] { requests = m_requests; });
    return requests;
}

void UdpResponder::answerRequests(QUdpSocket *socket)
{
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram request = socket->receiveDatagram();
        m_requests << request.data();
        // With the socket as context, answers still waiting are dropped when it is destroyed.
        for (const Answer &answer : m_answers)
            QTimer::singleShot(answer.delayMs, socket, [answer, request] { send(answer, request); });
    }
}
