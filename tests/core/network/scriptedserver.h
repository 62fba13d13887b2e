#pragma once

#include "tests/support/network/peerthread.h"

#include <QByteArrayList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

/// A measurement server that says exactly what the test tells it to, to its latest client.
class ScriptedServer
{
public:
    ScriptedServer()
    {
        m_thread.run([this] {
            auto *server = new QTcpServer(m_thread.context());
            server->listen(QHostAddress::LocalHost);
            m_port = server->serverPort();
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server] { accept(server); });
        });
    }

    quint16 port() const { return m_port; }

    /// Answers every line that begins with \a prefix. A moment passes between the \a pieces.
    void replyTo(const QByteArray &prefix, const QByteArrayList &pieces)
    {
        m_thread.run([&] { m_replies.insert(prefix, pieces); });
    }

    void send(const QByteArray &bytes)
    {
        m_thread.run([&] { write(bytes); });
    }

    /// Sends \a bytes and closes the connection.
    void hangUp(const QByteArray &bytes)
    {
        m_thread.run([&] {
            write(bytes);
            m_client->disconnectFromHost();
        });
    }

    /// The lines received since the last call, without their line feeds.
    QByteArrayList takeLines()
    {
        QByteArrayList lines;
        m_thread.run([&] { lines.swap(m_lines); });
        return lines;
    }

private:
    static constexpr int PauseMs = 20;

    void accept(QTcpServer *server)
    {
        m_client = server->nextPendingConnection();
        m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(m_client, &QTcpSocket::readyRead, server, [this] {
            while (m_client->canReadLine())
                handle(m_client->readLine().chopped(1));
        });
    }

    void handle(const QByteArray &line)
    {
        m_lines << line;
        for (auto reply = m_replies.cbegin(); reply != m_replies.cend(); ++reply) {
            for (int i = 0; line.startsWith(reply.key()) && i < reply->size(); ++i) {
                QThread::msleep(i > 0 ? PauseMs : 0);
                write(reply->at(i));
            }
        }
    }

    void write(const QByteArray &bytes)
    {
        m_client->write(bytes);
        m_client->flush();
    }

    quint16 m_port = 0;
    QTcpSocket *m_client = nullptr;
    QMap<QByteArray, QByteArrayList> m_replies;
    QByteArrayList m_lines;
    PeerThread m_thread;
};
