#pragma once

#include "tests/support/usb/simulatedperipheral.h"

#include <atomic>
#include <future>
#include <memory>
#include <thread>

/// Serves a peripheral to one TCP client on the loopback address. It has a thread of its own,
/// because opening a device blocks the test's.
class FakeNetworkBridge
{
    Q_DISABLE_COPY_MOVE(FakeNetworkBridge)

public:
    /// With a \a pieceSize the replies go out in pieces of that many bytes, a moment apart.
    explicit FakeNetworkBridge(std::shared_ptr<SimulatedPeripheral> peripheral, int pieceSize = 0);
    ~FakeNetworkBridge();

    quint16 port() const { return m_port; }
    /// Drops the connection and stops listening.
    void close();

private:
    void serve(std::promise<quint16> port);

    const std::shared_ptr<SimulatedPeripheral> m_peripheral;
    const int m_pieceSize;
    quint16 m_port = 0;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};
