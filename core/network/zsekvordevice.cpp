#include "core/network/zsekvordevice.h"

#include "core/network/zdatagrams_p.h"
#include "core/util/zdomutil.h"
#include "core/util/zwait.h"

#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QUdpSocket>

#include <optional>

using namespace SekVorStatus;

namespace {

using StatusValues = QMap<QString, QVariant>;

constexpr char StatusPage[] = "status.xml";
constexpr char SelectPage[] = "select.cgi";
constexpr char RotationPage[] = "autorotate.cgi";
constexpr char AmplifierPage[] = "amplifier.cgi";
constexpr char DiscoveryRequest[] = "Discovery: Who is out there?\n";

constexpr int RequestTimeoutMs = 60'000;
constexpr int ElementDigits = 2;
constexpr QLatin1Char ListSeparator(';');

/// No array has more sectors or elements. Callers go through all ports, so a wild count must not reach them.
constexpr int LargestCount = 1000;

StatusValues defaultStatus()
{
    return {
        {Model, "Generic 16,4"}, {Serial, "N/A"},     {FirmwareDate, "N/A"},
        {Sectors, "16"},         {Elements, "4"},     {ElementLabels, "Antenna A;Antenna B;Antenna C;Antenna D"},
        {AntennaModels, ";;;"},  {DisabledPorts, ""},
    };
}

std::optional<StatusValues> parseStatus(const QByteArray &xml)
{
    QDomDocument document;
    if (!ZDomUtil::setContent(document, xml))
        return std::nullopt;
    const QDomNode response = document.elementsByTagName(QStringLiteral("response")).item(0);
    if (!response.hasChildNodes())
        return std::nullopt;

    StatusValues values;
    for (QDomElement child = response.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        values.insert(child.tagName(), child.text());
    return values;
}

/// QVariant::toInt() would cut a larger number to its lowest 32 bits.
std::optional<int> numberIn(const StatusValues &status, const char *name)
{
    bool isNumber = false;
    const int number = status.value(name).toString().toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

int countOf(const StatusValues &status, const char *name)
{
    const int count = numberIn(status, name).value_or(0);
    return count > 0 && count <= LargestCount ? count : 0;
}

/// A value that the array has never told reads 0, as the array starts at port 0; a text that is no number is none.
std::optional<int> indexOf(const StatusValues &status, const char *name)
{
    return status.contains(name) ? numberIn(status, name) : 0;
}

QStringList listOf(const StatusValues &status, const char *name)
{
    return status.value(name).toString().split(ListSeparator);
}

bool hasPort(const StatusValues &status, int sector, int element)
{
    return sector >= 0 && sector < countOf(status, Sectors) && element >= 0 && element < countOf(status, Elements);
}

QString portName(int sector, int element)
{
    return QStringLiteral("%1_%2").arg(sector).arg(element);
}

bool matchesPort(const QStringList &patterns, int sector, int element)
{
    return patterns.contains(portName(sector, element)) || patterns.contains(QStringLiteral("*_%1").arg(element))
        || patterns.contains(QStringLiteral("%1_*").arg(sector));
}

QString rotationQuery(bool on)
{
    return QStringLiteral("automode=%1").arg(int(on));
}

void bindForDiscovery(QUdpSocket &socket, const QHostAddress &address)
{
    // Both ends use the same port, on which another program of this host may be listening too.
    constexpr auto Mode = QAbstractSocket::ShareAddress;
    socket.setProxy(QNetworkProxy::NoProxy);
    // A socket for both protocols would report its senders as ::ffff:a.b.c.d, which are never the host's addresses.
    const bool specific = address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback();
    if (!specific || !socket.bind(address, ZSekVorDevice::DiscoveryPort, Mode))
        socket.bind(QHostAddress::AnyIPv4, ZSekVorDevice::DiscoveryPort, Mode);
}

} // namespace

ZSekVorDevice::ZSekVorDevice(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_port(port)
    , m_manager(new QNetworkAccessManager(this))
    , m_status(defaultStatus())
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

QList<QHostAddress> ZSekVorDevice::udpDiscovery(int timeoutMs, const QHostAddress &bindAddress)
{
    QUdpSocket socket;
    bindForDiscovery(socket, bindAddress);
    socket.writeDatagram(DiscoveryRequest, QHostAddress::Broadcast, DiscoveryPort);

    QList<QHostAddress> senders = ZDatagrams::collectSenders(socket, timeoutMs);
    // The host hears its own broadcast.
    for (const QHostAddress &own : QNetworkInterface::allAddresses())
        senders.removeAll(own);
    return senders;
}

QNetworkRequest ZSekVorDevice::makeRequest(const QString &name, const QString &query)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address.toString());
    url.setPort(m_port);
    url.setPath(QLatin1Char('/') + name);
    if (!query.isEmpty())
        url.setQuery(query, QUrl::TolerantMode);

    m_statusValid = false;
    ++m_requestCount;
    return QNetworkRequest(url);
}

bool ZSekVorDevice::waitForReply(QNetworkReply *reply, int timeoutMs)
{
    const QPointer<QNetworkReply> guarded = reply;
    const auto finished = [&] { return !guarded || guarded->isFinished(); };
    if (!finished())
        ZWait::forSignal(reply, &QNetworkReply::finished, timeoutMs);
    if (!finished()) {
        guarded->abort();
        return false;
    }
    return guarded && guarded->error() == QNetworkReply::NoError;
}

bool ZSekVorDevice::sendCommand(const char *name, const QString &query, int timeoutMs)
{
    // The reply belongs to the manager, so it is gone exactly when this client is.
    const QPointer<QNetworkReply> reply = m_manager->get(makeRequest(QLatin1String(name), query));
    const bool succeeded = waitForReply(reply, timeoutMs);
    if (!reply)
        return false;

    reply->deleteLater();
    // A read during the wait may have seen the array as it was before the command.
    m_statusValid = false;
    return succeeded;
}

bool ZSekVorDevice::updateStatusXml()
{
    const QPointer<QNetworkReply> reply = m_manager->get(makeRequest(QLatin1String(StatusPage)));
    const unsigned request = m_requestCount;
    const bool succeeded = waitForReply(reply, RequestTimeoutMs);
    if (!reply)
        return false;

    reply->deleteLater();
    const std::optional<Status> values = succeeded ? parseStatus(reply->readAll()) : std::nullopt;
    // During the wait another read may have fetched a newer status, or a command have outdated this one.
    if (values && !m_statusValid) {
        m_status.insert(*values);
        m_statusValid = request == m_requestCount;
    }
    return values.has_value();
}

/// A copy, so that an operation fetches once at most, and has no need of the client afterwards. It is empty when the
/// client has been deleted.
ZSekVorDevice::Status ZSekVorDevice::currentStatus()
{
    const QPointer<ZSekVorDevice> self = this;
    if (!m_statusValid)
        updateStatusXml();
    return self ? m_status : Status();
}

QVariant ZSekVorDevice::getObjectState(const QString &name)
{
    return currentStatus().value(name);
}

void ZSekVorDevice::overwriteStatusValue(const QString &name, const QString &value)
{
    m_status.insert(name, value);
}

bool ZSekVorDevice::testConnection(int timeoutMs)
{
    return sendCommand(RotationPage, rotationQuery(false), timeoutMs);
}

int ZSekVorDevice::getSectorCount()
{
    return countOf(currentStatus(), Sectors);
}

int ZSekVorDevice::getElementCount()
{
    return countOf(currentStatus(), Elements);
}

int ZSekVorDevice::getCurrentSector()
{
    return numberIn(currentStatus(), CurrentSector).value_or(0);
}

int ZSekVorDevice::getCurrentElement()
{
    return numberIn(currentStatus(), CurrentElement).value_or(0);
}

int ZSekVorDevice::getActivePort()
{
    const Status status = currentStatus();
    const std::optional<int> sector = indexOf(status, CurrentSector);
    const std::optional<int> element = indexOf(status, CurrentElement);
    if (!sector || !element || !hasPort(status, *sector, *element))
        return NoPort;
    return *element * countOf(status, Sectors) + *sector;
}

bool ZSekVorDevice::activatePort(int port, bool amplifier)
{
    const Status status = currentStatus();
    const int sectors = countOf(status, Sectors);
    return sectors > 0 && hasPort(status, port % sectors, port / sectors)
        && selectPort(port % sectors, port / sectors, amplifier);
}

bool ZSekVorDevice::activatePort(int sector, int element, bool amplifier)
{
    return hasPort(currentStatus(), sector, element) && selectPort(sector, element, amplifier);
}

bool ZSekVorDevice::selectPort(int sector, int element, bool amplifier)
{
    const QString query = QStringLiteral("element=%1&sector=%2&amp=%3")
                              .arg(element, ElementDigits, 10, QLatin1Char('0'))
                              .arg(sector)
                              .arg(int(amplifier));
    return sendCommand(SelectPage, query, RequestTimeoutMs);
}

QString ZSekVorDevice::getElementLabel(int element, int sector)
{
    if (element < 0)
        return {};

    const Status status = currentStatus();
    const QStringList labels = listOf(status, ElementLabels);
    int first = qMin(element, labels.size() - 1);
    const QString &label = labels.at(first);
    if (sector < 0)
        return label;

    while (first > 0 && labels.at(first - 1) == label)
        --first;
    const qint64 number = sector + qint64(element - first) * countOf(status, Sectors);
    return QStringLiteral("%1 %2").arg(label, QString::number(number));
}

bool ZSekVorDevice::setChopperMode(bool on)
{
    return sendCommand(RotationPage, rotationQuery(on), RequestTimeoutMs);
}

bool ZSekVorDevice::getChopperMode()
{
    return numberIn(currentStatus(), Chopper).value_or(1) != 0;
}

bool ZSekVorDevice::setAmplifierStatus(bool on)
{
    return sendCommand(AmplifierPage, QStringLiteral("amp=%1").arg(int(on)), RequestTimeoutMs);
}

bool ZSekVorDevice::getAmplifierStatus()
{
    return numberIn(currentStatus(), Amplifier).value_or(0) != 0;
}

QStringList ZSekVorDevice::getDisabledPorts()
{
    const Status status = currentStatus();
    const QStringList patterns = listOf(status, DisabledPorts);
    const int sectors = countOf(status, Sectors);
    const int elements = countOf(status, Elements);

    QStringList ports;
    for (int sector = 0; sector < sectors; ++sector) {
        for (int element = 0; element < elements; ++element) {
            if (matchesPort(patterns, sector, element))
                ports << portName(sector, element);
        }
    }
    return ports;
}

bool ZSekVorDevice::isPortDisabled(int sector, int element)
{
    const Status status = currentStatus();
    return hasPort(status, sector, element) && matchesPort(listOf(status, DisabledPorts), sector, element);
}

QDate ZSekVorDevice::firmwareVersion()
{
    return QDate::fromString(getObjectState(FirmwareDate).toString(), QStringLiteral("dd.MM.yyyy"));
}

#include "moc_zsekvordevice.cpp"
