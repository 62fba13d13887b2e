/*
 * Serves HTTP requests from a map of status values. Each connection carries one request: serve()
 * records its target, execute() changes the map or renders it as XML, and the socket is closed
 * after the reply. It all runs in the event loop of the thread that created the object, so a
 * client that blocks this thread gets no answer.
 */
#include "tests/support/network/fakeantennaarray.h"

#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <utility>

FakeAntennaArray::FakeAntennaArray(const QHostAddress &address, quint16 port)
    : status{
        {"model", "SekVor 8,2"}, {"serial", "SV-0042"},    {"fwversion", "05.03.2015"},
        {"options", "Preamp"},   {"sectors", "8"},         {"elements", "2"},
        {"disabled_ports", ""},  {"antenna_models", ";"},  {"element_labels", "Horizontal;Vertical"},
        {"current_sector", "0"}, {"current_element", "0"}, {"amplifier", "0"},
        {"chopper", "1"},
    }
{
    // Port 0 lets the system pick a free port, which port() then reports.
    EXPECT_TRUE(m_server.listen(address, port)) << qPrintable(m_server.errorString());
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        QTcpSocket *socket = m_server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
}

QStringList FakeAntennaArray::takeRequests()
{
    return std::exchange(m_requests, {});
}

void FakeAntennaArray::serve(QTcpSocket *socket)
{
    // A request may arrive in pieces. peek() leaves them in the buffer until the blank line that
    // ends the header is there.
    if (!socket->peek(socket->bytesAvailable()).endsWith("\r\n\r\n"))
        return;
    // "GET /amplifier.cgi?amp=1 HTTP/1.1" gives "/amplifier.cgi?amp=1".
    const QString target = socket->readAll().split(' ').value(1);
    m_requests << target;
    if (silent)
        return;

    // The body is built before the callback runs, so a change the callback makes to the status
    // shows only in later status documents.
    const QByteArray body = execute(QUrl(target));
    if (beforeAnswering)
        beforeAnswering(target);
    socket->write("HTTP/1.1 " + QByteArray::number(httpStatus) + " Status\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

QByteArray FakeAntennaArray::execute(const QUrl &url)
{
    if (url.path() == "/status.xml")
        return document.value_or(statusDocument());

    static const QMap<QString, QString> statusNames = {
        {"sector", "current_sector"}, {"element", "current_element"}, {"amp", "amplifier"}, {"automode", "chopper"}};
    // "amp=1" sets "amplifier" to "1". A key without an entry in the table is used as it stands,
    // and a value that is no number becomes "0".
    for (const auto &[key, value] : QUrlQuery(url).queryItems())
        status.insert(statusNames.value(key, key), QString::number(value.toInt()));
    return "OK";
}

QByteArray FakeAntennaArray::statusDocument() const
{
    QString xml = "<response>\n";
    for (auto entry = status.begin(); entry != status.end(); ++entry)
        xml += QString("<%1>%2</%1>\n").arg(entry.key(), entry.value().toHtmlEscaped());
    return (xml + "</response>\n").toUtf8();
}
