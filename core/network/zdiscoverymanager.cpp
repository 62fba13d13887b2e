/*
 * Sends discovery and URL requests over UDP and turns the replies into signals.
 * onUdpSocketReadyRead() empties the socket and emits packetReceived(), to which the object's own
 * dispatchPacket() is connected; that recognises a reply by its text and has it parsed into
 * deviceData() or deviceUrl(). getClientList() goes another way: it blocks on a temporary manager
 * whose slot is switched off, and collects only the senders.
 */
#include "core/network/zdiscoverymanager.h"

#include "core/network/zdatagrams_p.h"

#include <QNetworkProxy>
#include <QRandomGenerator>

namespace {

using DeviceType = ZorvaneNetworkDeviceType;

constexpr char UDP_DISCOVERY_CHALLENGE[] = "Zorvane Discovery ALL";
// Looked for in a copy of the packet in capitals, so the response texts must hold no small
// letters.
constexpr char UDP_DISCOVERY_RESPONSE[] = "ZORVANE DEVICE ";
constexpr char UDP_CONFIG_REQUEST[] = "Device Configuration URL";
constexpr char UDP_CONFIG_RESPONSE[] = " CONFIGURATION: ";
constexpr char UDP_STATUS_REQUEST[] = "Device Status URL";
constexpr char UDP_STATUS_RESPONSE[] = " STATUS: ";
constexpr char NoSuchPage[] = "N/A";

constexpr int FirstLocalPort = 50'000;
constexpr int LocalPortCount = 10'000;
constexpr int LongestAnswer = 511;

// Places between the semicolons of a device reply. A reply must reach SerialField; the field after
// it may be missing.
enum DeviceField { TypeField, ModelField, SerialField, MacAddressField };
enum UrlReplyWord { TypeWord, SerialWord };

// Unknown has no entry, so both lookups fall through to their last line for it.
constexpr struct
{
    DeviceType type;
    const char *name;
} TypeNames[] = {
    {DeviceType::All, "ALL"},
    {DeviceType::SekVOR, "SekVOR"},
    {DeviceType::JYD_V4, "JYD_V4"},
    {DeviceType::JYD_V5, "JYD_V5"},
};

constexpr struct
{
    ZorvaneDeviceUrlType type;
    const char *marker;
} UrlReplies[] = {
    {ZorvaneDeviceUrlType::Configuration, UDP_CONFIG_RESPONSE},
    {ZorvaneDeviceUrlType::Status, UDP_STATUS_RESPONSE},
};

void registerDiscoveryMetaTypes()
{
    qRegisterMetaType<QHostAddress>();
    qRegisterMetaType<ZorvaneNetworkDeviceType>();
    qRegisterMetaType<ZorvaneDeviceUrlType>();
}
Q_CONSTRUCTOR_FUNCTION(registerDiscoveryMetaTypes)

QByteArray upToNul(const QByteArray &bytes)
{
    // The conversion from a plain pointer stops at the first NUL.
    return bytes.constData();
}

} // namespace

ZDiscoveryManager::ZDiscoveryManager(QObject *parent)
    : QObject(parent)
    , m_socket(this)
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    ensureBound();
    connect(&m_socket, &QUdpSocket::readyRead, this, &ZDiscoveryManager::onUdpSocketReadyRead);
    // Connected before any outside receiver can be, so directly connected ones see
    // packetReceived() after the packet has been parsed.
    connect(this, &ZDiscoveryManager::packetReceived, this, &ZDiscoveryManager::dispatchPacket);
}

// Runs before each request too, so a bind that failed, perhaps on a port in use, is tried again
// with another random port.
void ZDiscoveryManager::ensureBound()
{
    // A socket for both protocols would report its senders as ::ffff:a.b.c.d.
    if (m_socket.state() != QAbstractSocket::BoundState)
        m_socket.bind(QHostAddress::AnyIPv4,
                      quint16(FirstLocalPort + QRandomGenerator::global()->bounded(LocalPortCount)));
}

void ZDiscoveryManager::requestClientList(ZorvaneNetworkDeviceType type, const QHostAddress &address, int port)
{
    // For JYD_V5 the text becomes "Zorvane Discovery JYD_V5"; for All it stays as it is.
    udpRequest(address, port,
               QByteArray(UDP_DISCOVERY_CHALLENGE).replace(nameForType(DeviceType::All), nameForType(type)));
}

void ZDiscoveryManager::requestDeviceUrl(ZorvaneDeviceUrlType urlType, const QHostAddress &address, int port)
{
    udpRequest(address, port, urlType == ZorvaneDeviceUrlType::Status ? UDP_STATUS_REQUEST : UDP_CONFIG_REQUEST);
}

void ZDiscoveryManager::udpRequest(const QHostAddress &address, int port, const QByteArray &data)
{
    ensureBound();
    m_socket.writeDatagram(data, address, quint16(port));
}

QByteArray ZDiscoveryManager::nameForType(ZorvaneNetworkDeviceType type)
{
    for (const auto &entry : TypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return "Unknown";
}

ZorvaneNetworkDeviceType ZDiscoveryManager::typeForName(const QByteArray &name)
{
    for (const auto &entry : TypeNames) {
        if (name.compare(entry.name, Qt::CaseInsensitive) == 0)
            return entry.type;
    }
    return DeviceType::Unknown;
}

QList<QHostAddress> ZDiscoveryManager::getClientList(ZorvaneNetworkDeviceType type, int timeoutMs,
                                                     const QHostAddress &address, int port)
{
    ZDiscoveryManager manager;
    // Waiting on the socket emits readyRead(), and the slot would then take the datagrams before
    // collectSenders() sees them.
    manager.m_synchronous = true;
    manager.requestClientList(type, address, port);

    QList<QHostAddress> clients;
    for (const QHostAddress &sender : ZDatagrams::collectSenders(manager.m_socket, timeoutMs)) {
        if (!clients.contains(sender))
            clients << sender;
    }
    return clients;
}

void ZDiscoveryManager::onUdpSocketReadyRead()
{
    // Reads until nothing is pending, because the socket does not signal the next datagram while
    // one is left unread.
    while (!m_synchronous && m_socket.hasPendingDatagrams()) {
        if (const std::optional<QNetworkDatagram> answer = ZDatagrams::takeAnswer(m_socket, LongestAnswer))
            emit packetReceived(answer->senderAddress(), upToNul(answer->data()));
    }
}

void ZDiscoveryManager::dispatchPacket(const QHostAddress &client, const QByteArray &data)
{
    // Has the same length as data, so a position found here holds there too. The URL is cut from
    // data, which keeps its letter case.
    const QByteArray capitals = data.toUpper();
    if (capitals.startsWith(UDP_DISCOVERY_RESPONSE))
        processDevicePacket(client, data);

    for (const auto &reply : UrlReplies) {
        const int position = capitals.indexOf(reply.marker);
        // In "JYD_V5 123 STATUS: N/A" the marker begins at 10 and is 9 long, so the URL text
        // begins at 19.
        if (position >= 0)
            processDeviceUrlPacket(client, data, position + int(qstrlen(reply.marker)), reply.type);
    }
}

void ZDiscoveryManager::processDevicePacket(const QHostAddress &client, const QByteArray &data)
{
    const QByteArrayList fields = data.split(';');
    if (fields.size() <= SerialField)
        return;

    const auto text = [&](DeviceField field) { return QString::fromLatin1(fields.value(field)); };
    // The type is the last word of the first field: "ZORVANE DEVICE JYD_V4" gives JYD_V4.
    emit deviceData(client, typeForName(fields.at(TypeField).split(' ').constLast()), text(ModelField),
                    text(SerialField), text(MacAddressField));
}

void ZDiscoveryManager::processDeviceUrlPacket(const QHostAddress &client, const QByteArray &data, int urlStart,
                                               ZorvaneDeviceUrlType urlType)
{
    // Type and serial number are the first two words, wherever the URL begins. A missing word
    // reads as empty, which makes the type Unknown.
    const QByteArrayList words = data.split(' ');
    const QByteArray urlText = data.mid(urlStart);
    const QUrl url = urlText == NoSuchPage ? QUrl() : QUrl(QString::fromLatin1(urlText), QUrl::TolerantMode);
    emit deviceUrl(urlType, client, typeForName(words.value(TypeWord)), QString::fromLatin1(words.value(SerialWord)),
                   url);
}

#include "moc_zdiscoverymanager.cpp"
