#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>

#include <optional>

class QUdpSocket;

/// The answers to a discovery request. A datagram that is empty or comes from port 0 is none.
namespace ZDatagrams {

/// Takes one pending datagram, cut to \a maxSize bytes.
std::optional<QNetworkDatagram> takeAnswer(QUdpSocket &socket, int maxSize);

/// The sender of every answer that arrives within \a timeoutMs, in order. Blocks without processing events.
QList<QHostAddress> collectSenders(QUdpSocket &socket, int timeoutMs);

} // namespace ZDatagrams
