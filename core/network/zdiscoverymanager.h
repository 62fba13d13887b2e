#pragma once

#include "core/zmarviloxglobal.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <QUrl>

/// The kinds of networked device that answer a discovery.
enum class ZorvaneNetworkDeviceType : int {
    All = 0, ///< Every kind, in a request.
    Unknown = 1,
    SekVOR = 2, ///< The sector-antenna array; see ZSekVorDevice.
    JYD_V4 = 3,
    JYD_V5 = 4,
};

/// The web pages of a networked device.
enum class ZorvaneDeviceUrlType : int {
    Configuration = 0,
    Status = 1,
};

/// Finds the maker's devices on the local IPv4 network, and asks them for the addresses of their web pages.
///
/// A request is one UDP datagram, as a rule to the broadcast address and DISCOVERY_PORT. Answers are reported as they
/// arrive, whatever was asked. Failures are not reported: they bring no answers.
class ZMARVILOX_EXPORT ZDiscoveryManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int DISCOVERY_PORT = 44014;

    /// Listens on a random port from 50000 to 59999.
    explicit ZDiscoveryManager(QObject *parent = nullptr);

    /// Answered by deviceData().
    void requestClientList(ZorvaneNetworkDeviceType type, const QHostAddress &address, int port);
    /// Answered by deviceUrl().
    void requestDeviceUrl(ZorvaneDeviceUrlType urlType, const QHostAddress &address, int port);
    void udpRequest(const QHostAddress &address, int port, const QByteArray &data);

    /// Emits deviceUrl() for the reply \a data, whose URL begins at \a urlStart.
    void processDeviceUrlPacket(const QHostAddress &client, const QByteArray &data, int urlStart,
                                ZorvaneDeviceUrlType urlType);

    /// The name on the wire; "Unknown" for a value that is no enumerator.
    static QByteArray nameForType(ZorvaneNetworkDeviceType type);
    /// Ignores the letter case.
    static ZorvaneNetworkDeviceType typeForName(const QByteArray &name);

    /// Sends one request and returns who answered anything at all, each address once, in order. Blocks for the whole
    /// of \a timeoutMs without processing events, and may be called from any thread.
    static QList<QHostAddress> getClientList(ZorvaneNetworkDeviceType type, int timeoutMs, const QHostAddress &address,
                                             int port);

signals:
    /// Every datagram, up to its first NUL and 511 bytes at most.
    void packetReceived(const QHostAddress &client, const QByteArray &data);
    /// \a macAddress is empty when the device does not tell it.
    void deviceData(const QHostAddress &client, ZorvaneNetworkDeviceType devType, const QString &model,
                    const QString &serial, const QString &macAddress);
    /// \a url is empty when the device has no such page.
    void deviceUrl(ZorvaneDeviceUrlType urlType, const QHostAddress &client, ZorvaneNetworkDeviceType devType,
                   const QString &serial, const QUrl &url);

private slots:
    void onUdpSocketReadyRead();
    void dispatchPacket(const QHostAddress &client, const QByteArray &data);

private:
    void ensureBound();
    void processDevicePacket(const QHostAddress &client, const QByteArray &data);

    QUdpSocket m_socket;
    bool m_synchronous = false; ///< getClientList() reads the socket itself.
};

Q_DECLARE_METATYPE(ZorvaneNetworkDeviceType)
Q_DECLARE_METATYPE(ZorvaneDeviceUrlType)
Q_DECLARE_METATYPE(QHostAddress)
