/*
 * Runs the UDP discovery against a responder on the loopback interface: the requests it sends, the
 * signals it makes of an answer, and the two blocking searches that return addresses. The
 * responder replies to a request with its scripted datagrams, from a default address unless one is
 * given. The last test broadcasts to a fixed port, so it checks nothing outside a private network.
 */
#include "core/network/zdiscoverymanager.h"
#include "core/network/zsekvordevice.h"
#include "tests/support/network/privatenetwork.h"
#include "tests/support/network/udpresponder.h"
#include "tests/support/testutil.h"

#include <QElapsedTimer>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Type = ZorvaneNetworkDeviceType;

// Outlasts the latest scripted answer, which comes at 700.
constexpr int ListeningMs = 1500;

/// As texts, since QHostAddress takes ::ffff:127.0.0.2 for 127.0.0.2.
QStringList textsOf(const QList<QHostAddress> &addresses)
{
    QStringList texts;
    for (const QHostAddress &address : addresses)
        texts << address.toString();
    return texts;
}

/// What a manager reports of \a answer, one text for each signal.
QStringList reportsOf(const QByteArray &answer)
{
    // The empty datagram ahead of the answer must not count as a packet, hence the 1 expected
    // below.
    const UdpResponder device({{""}, {answer}});
    ZDiscoveryManager manager;
    QStringList reports;
    int packets = 0;
    QObject::connect(&manager, &ZDiscoveryManager::packetReceived, [&] { ++packets; });
    QObject::connect(
        &manager, &ZDiscoveryManager::deviceData,
        [&](const QHostAddress &client, Type type, const QString &model, const QString &serial, const QString &mac) {
            EXPECT_EQ(client.toString(), "127.0.0.2");
            reports << QStringList{"device", QString::number(int(type)), model, serial, mac}.join('|');
        });
    QObject::connect(
        &manager, &ZDiscoveryManager::deviceUrl,
        [&](ZorvaneDeviceUrlType page, const QHostAddress &, Type type, const QString &serial, const QUrl &url) {
            const QString name = page == ZorvaneDeviceUrlType::Status ? "status" : "configuration";
            reports << QStringList{name, QString::number(int(type)), serial, url.toString()}.join('|');
        });

    manager.udpRequest(QHostAddress::LocalHost, device.port(), "?");
    // Waits for the packet and not for a report, since some answers rightly give none.
    EXPECT_TRUE(eventually([&] { return packets > 0; }));
    EXPECT_EQ(packets, 1);
    return reports;
}

} // namespace

TEST(Discovery, RequestsNameTheKindOfDeviceOrPage)
{
    const UdpResponder device({});
    ZDiscoveryManager manager;
    // Type(7) lies outside the named kinds and is sent as "Unknown".
    for (const Type type : {Type::All, Type::SekVOR, Type::JYD_V5, Type(7)})
        manager.requestClientList(type, QHostAddress::LocalHost, device.port());
    for (const auto page : {ZorvaneDeviceUrlType::Configuration, ZorvaneDeviceUrlType::Status})
        manager.requestDeviceUrl(page, QHostAddress::LocalHost, device.port());

    ASSERT_TRUE(eventually([&] { return device.requests().size() == 6; }));
    EXPECT_THAT(device.requests(),
                ElementsAre("Zorvane Discovery ALL", "Zorvane Discovery SekVOR", "Zorvane Discovery JYD_V5",
                            "Zorvane Discovery Unknown", "Device Configuration URL", "Device Status URL"));
}

TEST(Discovery, AnswersAreKnownInAnyCaseAndReportedAsSent)
{
    // The 21 characters before the run of s and 490 of its 600 make 511, where an answer is cut
    // off. The answer with a NUL ends there for the reader and so lacks its serial number, like
    // the one before it; the explicit 26 keeps the bytes behind the NUL in the datagram. A missing
    // or unknown kind counts as type 1. In a page answer the second word is taken for the serial
    // number, even "STATUS:" or "DEVICE", and one text can give both signals.
    const struct
    {
        QByteArray answer;
        QStringList reports;
    } cases[] = {
        {"ZORVANE DEVICE JYD_V4;M1;42;00:11;more", {"device|3|M1|42|00:11"}},
        {"zorvane device sekvor;gr\xfcn;s1", {QString::fromUtf8("device|2|grün|s1|")}},
        {"ZORVANE DEVICE ;m;s", {"device|1|m|s|"}},
        {"ZORVANE DEVICE SekVOR;m", {}},
        {QByteArray("ZORVANE DEVICE SekVOR;m\0;s", 26), {}},
        {"ZORVANE DEVICE ALL;m;" + QByteArray(600, 's'), {"device|0|m|" + QString(490, 's') + '|'}},
        {"JYD_V5 42 Configuration: http://h/Setup", {"configuration|4|42|http://h/Setup"}},
        {"SekVOR 42 STATUS: N/A", {"status|2|42|"}},
        {" STATUS: ", {"status|1|STATUS:|"}},
        {"ZORVANE DEVICE x;m;s STATUS: u", {"device|1|m|s STATUS: u|", "status|1|DEVICE|u"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reportsOf(c.answer), c.reports) << c.answer.constData();
}

TEST(Discovery, TheClientListHoldsEachAddressThatAnsweredOnce)
{
    // A non-empty answer counts whatever its text, an empty one does not, and an address keeps the
    // place of its first answer.
    const UdpResponder devices({{"any", "127.0.0.3"}, {"", "127.0.0.4"}, {"text"}, {"again", "127.0.0.3"}});
    const auto list = [&](int timeoutMs) {
        return ZDiscoveryManager::getClientList(Type::SekVOR, timeoutMs, QHostAddress::LocalHost, devices.port());
    };
    EXPECT_THAT(textsOf(list(ListeningMs)), ElementsAre("127.0.0.3", "127.0.0.2"));
    EXPECT_THAT(list(-1), IsEmpty());
}

TEST(Discovery, TheBroadcastForArraysListensToTheEndAndSkipsTheHostItself)
{
    if (!inPrivateNetwork())
        return;

    const QString first = "127.0.0.2";
    // This search leaves out the host's own answer but keeps repeats, three from one address,
    // unlike getClientList(). The late answer shows that earlier ones do not end the listening.
    const UdpResponder arrays(
        {{"own", "127.0.0.1"}, {"a", first, 400}, {"a", first, 450}, {"a", first, 500}, {"late", "127.0.0.3", 700}},
        QHostAddress::Broadcast, ZSekVorDevice::DiscoveryPort);
    for (const char *bindAddress : {"", PrivateNetworkAddress, "198.51.100.1"}) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_THAT(textsOf(ZSekVorDevice::udpDiscovery(ListeningMs, QHostAddress(bindAddress))),
                    ElementsAre(first, first, first, "127.0.0.3"))
            << bindAddress;
        EXPECT_GE(clock.elapsed(), ListeningMs - 1);
    }
    EXPECT_THAT(arrays.requests(), testing::Each("Discovery: Who is out there?\n"));
}
