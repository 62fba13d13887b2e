#pragma once

#include <QObject>

#include <utility>
#include <vector>

/// Signal connections that end together: when their owner binds to another object, or dies.
///
///     m_processorConnections.clear();
///     m_processorConnections << connect(processor, ...) << connect(processor, ...);
class ZConnectionGroup
{
public:
    ZConnectionGroup() = default;
    ~ZConnectionGroup() { clear(); }

    ZConnectionGroup &operator<<(QMetaObject::Connection connection)
    {
        m_connections.push_back(std::move(connection));
        return *this;
    }

    /// Disconnects them all. Senders and receivers may be gone already.
    void clear()
    {
        for (const QMetaObject::Connection &connection : std::exchange(m_connections, {}))
            QObject::disconnect(connection);
    }

    bool isEmpty() const { return m_connections.empty(); }

private:
    Q_DISABLE_COPY_MOVE(ZConnectionGroup)

    std::vector<QMetaObject::Connection> m_connections;
};
