#include "core/network/znetworkdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "gui/tools/virtualarray/zmarviloxvirtualserverarray.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/network/privatenetwork.h"
#include "tests/support/serverclient.h"
#include "tests/support/widgettest.h"

#include <QCryptographicHash>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpServer>

#include <algorithm>
#include <numeric>

namespace {

constexpr quint16 FirstPort = 2308;

/// The libraries' own client, with the highest point of its last sweep.
struct Listener
{
    Listener(quint16 port, const QString &password)
    {
        QObject::connect(&device, &ZNetworkDevice::initializationFinished, &processor,
                         [this] { processor.setDevice(&device); });
        QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &processor, [this](const ZSweep &sweep) {
            peak = *std::max_element(sweep.begin(), sweep.end(),
                                     [](const auto &a, const auto &b) { return a.value < b.value; });
        });
        EXPECT_TRUE(device.connectHost("127.0.0.1", port));
        device.authenticate("zorvane", password);
    }

    bool seesSignal() const { return peak && peak->value > -60; }
    bool seesNoise() const { return peak && qAbs(peak->value + 150) <= 1; }

    ZNetworkDevice device;
    ZSweepProcessor processor;
    std::optional<ZMeasurementValue> peak;
};

QString logIn(quint16 port, const QByteArray &name, const QByteArray &password)
{
    const QByteArray digest = QCryptographicHash::hash(password, QCryptographicHash::Sha256).toHex();
    return ServerClient(port).ask("AUTHENTICATION:" + name + "&AD4&" + digest, "AUTHENTICATION");
}

class VirtualArray : public testing::Test
{
protected:
    VirtualArray() { window.setStepInterval(std::chrono::hours(1)); }

    void set(const char *field, int value) { child<QSpinBox>(&window, field)->setValue(value); }
    void press(const char *button) { click(child(&window, button)); }
    void step() { window.stepNow(); }

    void build(int width, int height)
    {
        set("editSizeHorizontal", width);
        set("editSizeVertical", height);
        press("buttonUpdate");
    }

    QString row(int id) const
    {
        QStringList texts;
        for (int column = 0; column < table->columnCount(); ++column)
            texts.append(table->item(id, column)->text());
        return texts.join(' ');
    }

    ZMarviloxVirtualServerArray window;
    QTableWidget *const table = child<QTableWidget>(&window, "tableWidget");
};

} // namespace

TEST_F(VirtualArray, ClientsSeeThePeakPassAndCanReturnAfterARestart)
{
    if (!inPrivateNetwork())
        return;
    const QString password = QString::fromUtf8("grün");
    window.setAccountPassword(password);
    build(3, 2);
    EXPECT_EQ(child<QSpinBox>(&window, "editSizeTotal")->value(), 6);
    EXPECT_EQ(row(5), "5 2 1 2313 off");
    press("buttonStart");
    EXPECT_EQ(row(5), "5 2 1 2313 on");
    EXPECT_FALSE(child(&window, "buttonUpdate")->isEnabled());

    std::vector<std::unique_ptr<Listener>> listeners;
    for (int id = 0; id < 6; ++id)
        listeners.push_back(std::make_unique<Listener>(FirstPort + id, password));
    for (const size_t lit : {3, 0, 1, 2, 4}) {
        step();
        const auto seesItsPart = [&](const auto &listener) {
            return listener == listeners[lit] ? listener->seesSignal() : listener->seesNoise();
        };
        ASSERT_TRUE(eventually([&] { return std::all_of(listeners.begin(), listeners.end(), seesItsPart); })) << lit;
        EXPECT_NEAR(listeners[lit]->peak->frequency.floatValue(), 934e6, 2e6);
    }

    press("buttonStop");
    EXPECT_EQ(row(5), "5 2 1 2313 off");
    press("buttonStart");
    EXPECT_EQ(logIn(FirstPort + 4, "zorvane", "wrong"), "AUTHENTICATION:0:1");
    const Listener returning(FirstPort + 4, password);
    EXPECT_TRUE(eventually([&] { return returning.seesSignal(); }));
}

TEST_F(VirtualArray, AReconnectGivesAServerAFreshDeviceThatTheSignalReaches)
{
    if (!inPrivateNetwork())
        return;
    window.setAccountPassword("secret");
    build(1, 1);
    press("buttonStart");
    ServerClient client(FirstPort);
    const QByteArray digest = QCryptographicHash::hash("secret", QCryptographicHash::Sha256).toHex();
    ASSERT_EQ(client.ask("AUTHENTICATION:zorvane&AD4&" + digest, "AUTHENTICATION"), "AUTHENTICATION:255");

    client.send("*RST");
    client.awaitLine("ZINFO:SERVER:RECONNECT_MARVILOX:");
    client.awaitLine("DEVICE_SETUP");
    client.send("MARV:CTRL:SWEEPING 1");
    step();
    const auto peak = [&] {
        const QStringList levels = client.awaitLine("ZSWEEP").section('$', 2, 2).split('#');
        return std::accumulate(levels.begin(), levels.end(), -200.0, [](double highest, const QString &level) {
            return std::max(highest, level.toDouble());
        });
    };
    EXPECT_TRUE(eventually([&] { return peak() > -60; }));
    EXPECT_EQ(row(0), "0 0 0 2308 on");
}

TEST_F(VirtualArray, AGridKeepsTheAccountThatItWasBuiltWith)
{
    if (!inPrivateNetwork())
        return;
    build(1, 1);
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("No password is set"));
    window.setAccountName("anna");
    window.setAccountPassword("secret");
    press("buttonStart");
    EXPECT_EQ(logIn(FirstPort, "zorvane", ""), "AUTHENTICATION:0:1");
    EXPECT_EQ(logIn(FirstPort, "anna", "secret"), "AUTHENTICATION:0:1");
    press("buttonStop");

    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, FirstPort));
    build(2, 1);
    EXPECT_EQ(window.statusBar()->currentMessage(), "");
    press("buttonStart");
    EXPECT_EQ(row(0), "0 0 0 2308 error: The bound address is already in use");
    EXPECT_EQ(logIn(FirstPort + 1, "anna", "secret"), "AUTHENTICATION:255");
    press("buttonStop");
}

// The servers never get to listen here, as the event loop does not run.
TEST_F(VirtualArray, TheSignalWindsThroughTheGridAndNeverLeavesIt)
{
    const struct
    {
        int width;
        int height;
        const char *path;
    } cases[] = {
        {3, 3, "0/1 1/2 2/2 0/0 1/0 2/0 1/1"},
        {1, 1, "0/0 0/0"},
        {1, 3, "0/2 0/0 0/1 0/2"},
        {2, 3, "1/2 0/0 1/0 0/1 1/2"},
    };
    for (const auto &c : cases) {
        build(c.width, c.height);
        const LogCapture log;
        for (int i = QString(c.path).count('/'); i > 0; --i)
            step();
        EXPECT_EQ(log.messages().join(' ').remove("enable signal -30.000000 at pos "), c.path);
    }
}

TEST_F(VirtualArray, RefusesFrequenciesThatDoNotFit)
{
    ModalResponder user;
    user.clicks().clicks();
    set("editStopFreq", 900);
    build(2, 2);
    set("editStopFreq", 1000);
    set("editSignalCenter", 899);
    build(2, 2);
    ASSERT_EQ(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes()[0].text, "ERROR: Stop frequency must be higher than start frequency");
    EXPECT_EQ(user.boxes()[1].text, "ERROR: signal center is outside measured frequency range");
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(child(&window, "buttonStart")->isEnabled());

    set("editSignalCenter", 900);
    build(2, 2);
    EXPECT_EQ(table->rowCount(), 4);
}
