/*
 * Runs a one-client TCP server in its own thread, which polls so that it notices m_running turning
 * false. The loop feeds received bytes to the peripheral and sends its output back.
 */
#include "tests/support/usb/fakenetworkbridge.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {
constexpr int PollMs = 1;
}

FakeNetworkBridge::FakeNetworkBridge(std::shared_ptr<SimulatedPeripheral> peripheral, int pieceSize)
    : m_peripheral(std::move(peripheral))
    , m_pieceSize(pieceSize)
{
    std::promise<quint16> port;
    std::future<quint16> listening = port.get_future();
    m_thread = std::thread(&FakeNetworkBridge::serve, this, std::move(port));
    // Blocks until serve() has tried to listen. The port is delivered even on failure, so this
    // cannot hang.
    m_port = listening.get();
}

FakeNetworkBridge::~FakeNetworkBridge()
{
    close();
}

void FakeNetworkBridge::close()
{
    m_running = false;
    // False after the first call, so the destructor may close again.
    if (m_thread.joinable())
        m_thread.join();
}

void FakeNetworkBridge::serve(std::promise<quint16> port)
{
    QTcpServer server;
    const bool listening = server.listen(QHostAddress::LocalHost);
    port.set_value(server.serverPort());
    while (listening && m_running && !server.hasPendingConnections())
        server.waitForNewConnection(PollMs);
    QTcpSocket *socket = server.nextPendingConnection();
    if (!socket)
        return;

    // Otherwise the system could merge small pieces into one packet.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray output;
    while (m_running && socket->state() == QAbstractSocket::ConnectedState) {
        socket->waitForReadyRead(PollMs);
        m_peripheral->feed(socket->readAll());
        output += m_peripheral->takeOutput();
        if (output.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        // With a piece size of 4, 10 bytes leave as 4, 4 and 2.
        const QByteArray piece = m_pieceSize > 0 ? output.left(m_pieceSize) : output;
        output.remove(0, piece.size());
        socket->write(piece);
        socket->flush();
    }
}
