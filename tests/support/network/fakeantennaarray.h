#pragma once

#include <QMap>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <optional>

class QUrl;

/// The web server of a SekVor antenna array, in the test's own thread. Its commands change its status.
class FakeAntennaArray
{
public:
    explicit FakeAntennaArray(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);

    QHostAddress address() const { return m_server.serverAddress(); }
    quint16 port() const { return m_server.serverPort(); }

    /// The path and query of each request since the last call, such as "/amplifier.cgi?amp=1".
    QStringList takeRequests();

    /// What the status document holds: at first 8 sectors of 2 elements, port 0, the rotation on, the amplifier off.
    QMap<QString, QString> status;
    /// Sent in place of the status document.
    std::optional<QByteArray> document;
    int httpStatus = 200;
    /// Takes requests, but neither acts on them nor answers.
    bool silent = false;
    /// Called with each request's path and query once it has acted on it, before it answers. It may change
    /// `status` (to refuse a command) or run the event loop (a slow answer).
    std::function<void(const QString &request)> beforeAnswering;

private:
    void serve(QTcpSocket *socket);
    QByteArray execute(const QUrl &url);
    QByteArray statusDocument() const;

    QStringList m_requests;
    QTcpServer m_server;
};
