/*
 * Runs a ZNetworkDevice, and in some tests a ZSweepProcessor behind it, against a server that
 * sends exactly the bytes a test gives it. A connection goes through a fixed order: connect, log
 * in, receive the setup that describes the analyser, then take sweeps, readings and texts, and the
 * tests interrupt, repeat or damage these steps. The fixture gathers status messages and finished
 * sweeps in lists that the tests compare and clear. Since receive() returns only after an end
 * marker has been handled, the checks that follow it see the full effect of the bytes before it.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/recording/zrecordingparts.h"
#include "tests/core/network/clientfixture.h"

#include <QSignalSpy>
#include <QTest>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

/// The SHA-256 digest of "abc", from FIPS 180-2.
constexpr char DigestOfAbc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Falls from \a first in steps of 0.25 and starts over after 200 levels, so from -40 it runs to
// -89.75. Quarters are exact in binary, which lets the received levels be compared for equality.
ScriptedDevice::Levels manyLevels(int count, double first)
{
    ScriptedDevice::Levels levels;
    for (int i = 0; i < count; ++i)
        levels << first - (i % 200) * 0.25;
    return levels;
}

} // namespace

TEST_F(NetworkClient, LogsInWithADigestAndWaitsForTheWholeReply)
{
    // The pieces arrive some milliseconds apart, so the level 255 comes as "2" and "55". A client
    // that read before the line feed would take it for level 2.
    server.replyTo("AUTHENTICATION:", {"ZINFO:hello\n", "AUTHENTICATION:2", "55\n"});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    // Before the login there is nothing to read from, which is reported as an error and not as 0
    // values.
    EXPECT_EQ(client.readData(nullptr, 0), -1);

    // A line feed in the name would start a second command, and an ampersand would forge the
    // fields that follow the name. Such names are refused before anything is sent, so the state
    // stays Unknown and not denied.
    for (const char *name : {"a\nSERVER:SHUTDOWN", "a\r", "a&AD0&x"})
        EXPECT_EQ(client.authenticate(name, "abc"), ZTcpProtocols::NoAuthentication) << name;
    EXPECT_EQ(client.authenticationState(), ZTcpProtocols::Unknown);

    EXPECT_EQ(client.authenticate(QString::fromUtf8("jörg%2"), "abc"), ZTcpProtocols::Administrator);
    // Just one login has gone out, with the name in Latin-1 and its "%2" untouched, and the client
    // has asked for the setup by itself.
    EXPECT_THAT(sentLines(), ElementsAre(QByteArray("AUTHENTICATION:j\xf6rg%2&AD4&") + DigestOfAbc, "MARV:INFO:SETUP"));
    EXPECT_THAT(messages, ElementsAre("Connected", "ZINFO:hello"));
    EXPECT_FALSE(client.isReadOnly());
}

// A character that Latin-1 lacks went as '?': "€uro" logged in as "?uro" and as "łuro" would.
TEST_F(NetworkClient, SendsNoLoginThatLatin1CannotCarry)
{
    // The server would grant any login, so a refusal below can only come from the client.
    server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:255\n"});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    messages.clear();
    const struct
    {
        const char *name;
        const char *password;
        const char *fault;
    } cases[] = {
        {"ada", "\u20acuro",
         "The password holds \"\u20ac\", which a login cannot carry: the server compares the digest of the password's "
         "Latin-1 bytes, and Latin-1 has no such character. Choose a password without it."},
        {"ada", "key\U0001F511",
         "The password holds \"\U0001F511\", which a login cannot carry: the server compares the digest of the "
         "password's Latin-1 bytes, and Latin-1 has no such character. Choose a password without it."},
        {"\u0141ukasz", "abc",
         "The user name holds \"\u0141\", which a login cannot carry, as it is sent in Latin-1, which has no such "
         "character."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password);
        // The fault quotes the first character that cannot be carried as a whole, even the key
        // sign, which takes two UTF-16 units in a QString. The same text then arrives as the
        // status message.
        EXPECT_EQ(ZNetworkDevice::loginFault(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.fault);
        EXPECT_EQ(client.authenticate(QString::fromUtf8(c.name), QString::fromUtf8(c.password)),
                  ZTcpProtocols::NoAuthentication);
        EXPECT_THAT(messages, ElementsAre(c.fault));
        messages.clear();
    }
    EXPECT_THAT(sentLines(), IsEmpty());
    EXPECT_EQ(ZNetworkDevice::loginFault(QString::fromUtf8("j\u00f6rg"), QString::fromUtf8("\u00e4\u00ff")), "")
        << "all of Latin-1 is carried";
}

TEST_F(NetworkClient, ALateLoginReplyStillCounts)
{
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    // No reply is scripted, so this runs into its time-out. That is no refusal: the state stays
    // Unknown and no message about a denied access appears.
    EXPECT_EQ(client.authenticate("ada", "abc"), ZTcpProtocols::NoAuthentication);
    EXPECT_EQ(client.authenticationState(), ZTcpProtocols::Unknown);
    EXPECT_THAT(messages, ElementsAre("Connected"));

    // The reply is handled whenever it comes, even though authenticate() has long returned.
    receive("AUTHENTICATION:16\n");
    EXPECT_TRUE(client.isReadOnly());
}

TEST_F(NetworkClient, ReportsRefusalsAndStartsCleanOnTheNextConnection)
{
    // The server listens on another loopback address, so this connection is refused.
    EXPECT_FALSE(client.connectHost("127.0.0.2", server.port()));
    // Without a connection the login fails at once and adds no message of its own, as the size
    // checked next shows.
    EXPECT_EQ(client.authenticate("ada", "abc"), ZTcpProtocols::NoAuthentication);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THAT(messages.takeFirst().toStdString(), StartsWith("The connection was refused by the peer."));

    server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:0:1\n"});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    EXPECT_EQ(client.authenticate("ada", "wrong"), ZTcpProtocols::NoAuthentication);
    // Only the login: after a denial the client does not ask for the setup.
    EXPECT_EQ(sentLines().size(), 1);
    // The second line never gets its line feed. It must neither be reported nor stay in the
    // buffer, where it would run into the first line of the next connection.
    server.hangUp("ZINFO:bye\nZINFO:half a li");
    ASSERT_TRUE(eventually([&] { return messages.size() >= 4; }));
    EXPECT_THAT(messages, ElementsAre("Connected", "Access denied: Unknown user or password invalid!", "ZINFO:bye",
                                      "The remote host closed the connection."));
    EXPECT_FALSE(client.isInitialized());

    // Succeeds only if nothing of the denied login or of the half line is left.
    logIn();
}

TEST_F(NetworkClient, TheFirstSetupFixesTheAnalyserAndLaterOnesBringProfileAndValues)
{
    // The spies must exist before the login, as the first setup already arrives during it.
    QSignalSpy initialized(&client, &ZNetworkDevice::initializationFinished);
    QSignalSpy profiles(&client, &ZNetworkDevice::profileChanged);
    // Mixes what is valid with what must be passed over: a key in capitals, an unknown key and one
    // without a value, then an unknown variable, one with two values and one with none. Variables
    // may come by number or by name. A colon inside the info or the profile belongs to the value.
    logIn("DEVICE_SETUP:CLASS:ZNFMarviloxDevice$features:5$freqCalibrated:30000.000 kHz$other:1$bare"
          "$info:A##M\xfcller: lab 2$profile:gsm:900$1:100#Sensor:7#Nothing:1#2:3:4#5\n");

    EXPECT_EQ(client.templateClassName(), "ZNFMarviloxDevice");
    EXPECT_EQ(client.features(), 5);
    EXPECT_EQ(client.calibratedFrequencyMaximum(), ZFrequency(30, ZFrequency::MHz));
    EXPECT_THAT(client.manufacturerInformation(), ElementsAre("A", "", QString::fromUtf8("Müller: lab 2")));
    EXPECT_EQ(client.chipinfo().description, "network_A");
    EXPECT_EQ(client.profileId(), "gsm:900");
    EXPECT_EQ(client.cache()->frequency(SV::StartFrequency), ZFrequency(100, ZFrequency::kHz));
    // "2:3:4" is malformed and dropped as a whole; neither 3 nor 4 is taken for the stop
    // frequency.
    EXPECT_FALSE(client.cache()->hasValue(SV::StopFrequency));
    EXPECT_EQ(client.measureUnit()->id, ZUnit::Volt);
    EXPECT_TRUE(client.isDeviceType(MarviloxDeviceType::Network));
    EXPECT_TRUE(client.isDeviceType(MarviloxDeviceType::NF));
    EXPECT_FALSE(client.isDeviceType(MarviloxDeviceType::Usb));

    // On the same connection the class and the features of a further setup are ignored, but its
    // profile and its values count: sensor 6 changes the unit from volt to volt per metre.
    receive("DEVICE_SETUP:class:ZHFMarviloxDevice$features:1$profile:p2$10:6\n");
    EXPECT_EQ(client.templateClassName(), "ZNFMarviloxDevice");
    EXPECT_EQ(client.features(), 5);
    EXPECT_EQ(client.measureUnit()->id, ZUnit::VoltPerMetre);
    EXPECT_EQ(profiles, QList<QVariantList>({{"gsm:900"}, {"p2"}}));
    EXPECT_EQ(initialized.size(), 2);
}

TEST_F(NetworkClient, BeforeTheSetupItIsEmptyAndKeepsSweepsForTheRightUnit)
{
    // No setup is scripted, so the client is logged in without knowing the analyser.
    server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:16\n"});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    ASSERT_EQ(client.authenticate("ada", "abc"), ZTcpProtocols::Readonly);
    QSignalSpy reads(&client, &ZNetworkDevice::variableRead);
    // The reading is lost, as there is no analyser whose variable it could set. The sweep is held
    // back, as its unit depends on the sensor in the setup.
    receive("ZCMD:1.1:0001:0004:0001:100\nZSWEEP:1.0:0001:0001:0001:$$0.5#0.25$1 kHz#2 kHz\n");

    EXPECT_THAT(reads, IsEmpty());
    EXPECT_THAT(client.variables(), IsEmpty());
    EXPECT_EQ(client.measureUnit(), nullptr);
    EXPECT_EQ(client.templateClassName(), "");
    EXPECT_EQ(client.cache()->frequency(SV::SpanFrequency), ZFrequency());
    EXPECT_EQ(client.cache()->frequency(SV::ResolutionBandwidth), ZFrequency());
    EXPECT_FALSE(client.isDeviceType(MarviloxDeviceType::NF));

    receive("DEVICE_SETUP:class:ZNFMarviloxDevice$10:6\n");
    const ZSweep::Points values = takeValues();
    ASSERT_EQ(levelsOf(values), Levels({0.5, 0.25}));
    EXPECT_EQ(values[1].unit, ZUnit::VoltPerMetre);
    // The values of one sweep get consecutive timestamps, even those that were held back.
    EXPECT_EQ(values[1].timestamp, values[0].timestamp + 1);

    sentLines();
    // The setup did not bring the span, so asking the cache for it makes the client request it
    // from the server.
    client.cache()->value(SV::SpanFrequency);
    EXPECT_THAT(sentLines(), ElementsAre("MARVILOX:CTRL:SPAN ?"));
}

// A server started again, or one whose analyser another client has changed while this one was away, may measure in
// another unit: the sweeps that come from the login on were given the unit of before, and went on into a recording
// whose head named the settings of before.
TEST_F(NetworkClient, AfterALoginAgainItKeepsSweepsUntilTheSetupSaysWhatTheyWereMeasuredWith)
{
    logIn("DEVICE_SETUP:class:ZNFMarviloxDevice$10:6\n");
    receive(sweepOf({0.5, 0.25}));
    ASSERT_EQ(takeValues().constFirst().unit, ZUnit::VoltPerMetre);

    server.hangUp("");
    ASSERT_TRUE(eventually([this] { return !client.isConnected(); }));
    // With no pieces the request for the setup stays unanswered, and the test itself decides when
    // the setup arrives.
    server.replyTo("MARV:INFO:SETUP", {});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    ASSERT_EQ(client.authenticate("ada", "secret"), ZTcpProtocols::Administrator);
    QSignalSpy initialized(&client, &ZNetworkDevice::initializationFinished);
    QSignalSpy announced(&client, &ZNetworkDevice::measurementData);
    receive(sweepOf({0.125, 0.0625}));
    EXPECT_THAT(takeValues(), IsEmpty());
    EXPECT_EQ(announced.count(), 0);

    // The analyser now measures its analog input, in volts, and the sweeps come after those who follow the settings.
    int announcedAtSetup = -1;
    // Notes how many values had been announced when the setup was first reported as done. It must
    // be 0: whoever follows the settings has to know them before the held sweep arrives.
    QObject::connect(&client, &ZNetworkDevice::initializationFinished, [&] {
        if (announcedAtSetup < 0)
            announcedAtSetup = announced.count();
    });
    receive("DEVICE_SETUP:class:ZNFMarviloxDevice$10:7\n");
    EXPECT_EQ(initialized.count(), 1);
    EXPECT_EQ(announcedAtSetup, 0);
    EXPECT_EQ(announced.count(), 2);
    const ZSweep::Points held = takeValues();
    ASSERT_EQ(levelsOf(held), Levels({0.125, 0.0625}));
    EXPECT_EQ(held[0].unit, ZUnit::Volt);
    EXPECT_EQ(held[1].unit, ZUnit::Volt);

    // Later sweeps come at once, and so does a later setup's.
    receive(sweepOf({1, 2}));
    EXPECT_EQ(takeValues().size(), 2);
    receive("DEVICE_SETUP:class:ZNFMarviloxDevice$10:6\n" + sweepOf({3, 4}));
    EXPECT_EQ(takeValues().constFirst().unit, ZUnit::VoltPerMetre);

    // A server that never announces its settings gets its sweeps through, in the unit of before, once many wait.
    server.hangUp("");
    ASSERT_TRUE(eventually([this] { return !client.isConnected(); }));
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    ASSERT_EQ(client.authenticate("ada", "secret"), ZTcpProtocols::Administrator);
    const QByteArray sweep = sweepOf(Levels(1000, 0.5));
    // Fills the store with 100 sweeps of 1000 values, all of which wait. The next sweep goes past
    // the limit and releases everything, so 101 * 1000 values come out and none is lost.
    for (int i = 0; i < 100; ++i)
        receive(sweep);
    EXPECT_THAT(takeValues(), IsEmpty());
    receive(sweep);
    const ZSweep::Points passed = takeValues();
    ASSERT_EQ(passed.size(), 101'000);
    EXPECT_EQ(passed.constLast().unit, ZUnit::VoltPerMetre);
}

// A server started again with another analyser of the family: a recording named the first, by its serial number.
TEST_F(NetworkClient, ALoginAgainTakesTheDescriptionOfTheAnalyserThatTheServerNowServes)
{
    logIn(HFV4Setup);
    ASSERT_EQ(client.manufacturerInformation(), QStringList({"M4", "2"}));

    server.hangUp("");
    ASSERT_TRUE(eventually([this] { return !client.isConnected(); }));
    server.replyTo("MARV:INFO:SETUP",
                   {"DEVICE_SETUP:class:ZHFV4MarviloxDevice$features:2$freqCalibrated:9900.000 MHz$info:EMU#1#1$"
                    "profile:$1:100#2:500\n"});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    ASSERT_EQ(client.authenticate("ada", "secret"), ZTcpProtocols::Administrator);
    // Waits for the new description itself, as authenticate() returns before the setup has
    // arrived.
    ASSERT_TRUE(eventually([this] { return client.manufacturerInformation().value(0) == "EMU"; }));
    EXPECT_EQ(client.manufacturerInformation(), QStringList({"EMU", "1", "1"}));
    EXPECT_EQ(client.features(), 2);
    EXPECT_EQ(client.calibratedFrequencyMaximum(), ZFrequency(9900, ZFrequency::MHz));
    EXPECT_EQ(client.chipinfo().description, "network_EMU");

    // A later setup of the same connection describes the same analyser, as before.
    receive("DEVICE_SETUP:class:ZHFV4MarviloxDevice$features:0$info:other\n");
    EXPECT_EQ(client.manufacturerInformation().value(0), "EMU");

    // Another kind of analyser is told, and the first kind's reading stays.
    server.hangUp("");
    ASSERT_TRUE(eventually([this] { return !client.isConnected(); }));
    server.replyTo("MARV:INFO:SETUP", {"DEVICE_SETUP:class:ZNFMarviloxDevice$features:0$info:NF#3\n"});
    // Drops the messages of the earlier connections, so that the filter below sees just this
    // one's.
    messages.clear();
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    ASSERT_EQ(client.authenticate("ada", "secret"), ZTcpProtocols::Administrator);
    ASSERT_TRUE(eventually([this] { return messages.filter("another kind").size() == 1; }));
    EXPECT_THAT(messages.filter("another kind"),
                ElementsAre("The server now serves an analyser of another kind (ZNFMarviloxDevice), whose sweeps this "
                            "connection cannot read as they are: connect to the server anew"));
    EXPECT_EQ(client.templateClassName(), "ZHFV4MarviloxDevice");
    EXPECT_EQ(client.manufacturerInformation().value(0), "EMU");
}

// A generic analyser stands in a fifth-generation one: a login again took it for another kind, and kept the
// description of the analyser before.
TEST_F(NetworkClient, ALoginAgainTakesTheDescriptionOfAnAnalyserThatAGenericOneStandsIn)
{
    logIn("DEVICE_SETUP:class:ZV5MarviloxDevice$features:0$info:FIRST$profile:$1:900#2:1000\n");
    // The name that the server sent is kept beside the class that stands in for it. The next login
    // has to be compared with the sent name, since comparing with the generic class would find a
    // difference each time.
    EXPECT_EQ(client.setupClassName(), "ZV5MarviloxDevice");
    EXPECT_EQ(client.templateClassName(), "ZGenericMarviloxDevice");
    EXPECT_FALSE(client.isClassUnknown());

    server.hangUp("");
    ASSERT_TRUE(eventually([this] { return !client.isConnected(); }));
    server.replyTo("MARV:INFO:SETUP", {"DEVICE_SETUP:class:ZV5MarviloxDevice$features:0$info:SECOND$profile:$1:900\n"});
    ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
    ASSERT_EQ(client.authenticate("ada", "secret"), ZTcpProtocols::Administrator);
    ASSERT_TRUE(eventually([this] { return client.manufacturerInformation().value(0) == "SECOND"; }));
    EXPECT_THAT(messages.filter("another kind"), IsEmpty());
}

// Of the same family and with the same settings, another analyser left a recording under the head of the first.
TEST_F(NetworkClient, ARecordingGoesOnInANewPartWhereALoginAgainFindsAnotherAnalyser)
{
    logIn(HFV4Setup);
    processor.setDevice(&client);
    ZRecordingParts parts;
    parts.setProcessor(&processor);
    QSignalSpy changed(&parts, &ZRecordingParts::settingsChanged);
    // An ASSERT in here leaves only the lambda, and the test goes on with its next statement.
    const auto logInAgain = [this](const QByteArray &setup) {
        server.hangUp("");
        ASSERT_TRUE(eventually([this] { return !client.isConnected(); }));
        server.replyTo("MARV:INFO:SETUP", {setup});
        ASSERT_TRUE(client.connectHost("127.0.0.1", server.port()));
        ASSERT_EQ(client.authenticate("ada", "secret"), ZTcpProtocols::Administrator);
        ASSERT_TRUE(eventually([this] { return client.isInitialized(); }));
        // Gives a change that is reported late the time to show. Without this, the count of 0
        // after the first login again would prove little.
        QTest::qWait(50);
    };

    logInAgain(HFV4Setup);
    EXPECT_EQ(changed.count(), 0);
    QByteArray other = HFV4Setup;
    // Only the info differs, so neither the class nor the settings can be what starts the new
    // part.
    other.replace("info:M4#2", "info:M4#3");
    logInAgain(other);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toString(), "the analyser");
}

TEST_F(NetworkClient, LongSweepsReachTheProcessorHoweverTheBytesAreSplit)
{
    logIn();
    processor.setDevice(&client);
    const Levels first = manyLevels(2000, -40);
    const Levels second = manyLevels(2000, -50);
    // Makes sure that a sweep of this length spans two packages, which the splitting below relies
    // on.
    ASSERT_EQ(sweepOf(first).count('\n'), 2);

    receive(sweepOf(first));
    const QByteArray bytes = sweepOf(second);
    // Seven bytes at a time cut through headers, numbers and units alike. Handling events in
    // between lets the client meet such fragments instead of one joined block.
    for (int offset = 0; offset < bytes.size(); offset += 7) {
        server.send(bytes.mid(offset, 7));
        QCoreApplication::processEvents();
    }
    // Lines that come slowly, for longer than a served sweep may pause, are no silence: no sweep is left out.
    const int piece = bytes.size() / 6 + 1;
    for (int offset = 0; offset < bytes.size(); offset += piece) {
        server.send(bytes.mid(offset, piece));
        QTest::qWait(250);
    }
    receive(sweepOf(first));

    // Four sweeps were sent but three are finished: nothing follows the last one, so it is still
    // open. The two in the middle are the one cut into sevens and the slow one.
    ASSERT_EQ(sweeps.size(), 3);
    EXPECT_EQ(levelsOf(sweeps[2]), second);
    EXPECT_EQ(levelsOf(sweeps[0]), first);
    EXPECT_EQ(levelsOf(sweeps[1]), second);
    EXPECT_EQ(sweeps[1].first().frequency, ZFrequency(900, ZFrequency::MHz));
    // One step is 100 MHz / 1999, or 50025.01 Hz, which is rounded to whole hertz.
    EXPECT_EQ(sweeps[1].at(1).frequency, ZFrequency(900'050'025, ZFrequency::Hz));
    EXPECT_EQ(sweeps[1].last().frequency, ZFrequency(1, ZFrequency::GHz));
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(NetworkClient, NoDamagedLineCostsTheNextSweep)
{
    const QString undefined = "UNDEFINED PACKAGE";
    // A whole sweep that cannot be read says why, for the user: the graphs would otherwise stand still without a word.
    const struct
    {
        // In a sweep line the last two numbers before the levels are the package and the count of
        // packages. A sweep that is complete but cannot be read gives a fault for the user. One
        // whose packages do not add up, such as 4 of 3, 2 of 2 without the first, or 1 and 3 of 3,
        // is dropped without a word.
        QByteArray lines;
        QStringList messages;
        QStringList unreadable;
    } cases[] = {
        {"ZCMD", {"ZCMD"}, {}},
        {"ZCMD:1.1:0001:0004:0001", {"ZCMD:1.1:0001:0004:0001"}, {}},
        {"ZCMD:1.1:0001:0004:0001:nan", {"ZCMD:1.1:0001:0004:0001:nan"}, {}},
        {"DEVICE_SETUP:1:inf#StartFrequency:-inf", {}, {}},
        {"ZSWEEP:1", {undefined}, {}},
        {"AUTHENTICATION", {"Access denied: Unknown reason!"}, {}},
        {"zinfo:lower case\n\n", {undefined}, {}},
        {"ZINFO:*TST:Marvilox connected:true\nMarvilox is sweeping:true\n\n",
         {"ZINFO:*TST:Marvilox connected:true", "Marvilox is sweeping:true"},
         {}},
        {"DEVICE_SETUP", {}, {}},
        {"ZSWEEP:1.0:0001:0001:0001:no sections", {}, {}},
        {"ZSWEEP:1.0:0001:0001:0001:$$-1#-2#-3$1 MHz#2 MHz", {}, {"the 3 levels and 2 frequencies differ in number"}},
        {"ZSWEEP:1.0:0001:0001:0001:$$-1#x$1 MHz#2 MHz", {}, {"the level \"x\" is no number"}},
        {"ZSWEEP:1.0:0001:0001:0001:$$-1#-2$1 MHz#", {}, {"the frequency \"\" is no plain frequency"}},
        {"ZSWEEP:1.0:0001:0001:0001:$$-1#-2$1 MHz#2 MHz x", {}, {"the frequency \"2 MHz x\" is no plain frequency"}},
        {"ZSWEEP:1.0:0001:0004:0003:$$-1$1 MHz", {}, {}},
        {"ZSWEEP:1.0:0001:0002:0002:$$-1$1 MHz", {}, {}},
        {"ZSWEEP:1.0:0001:0001:0002:$$-1#", {}, {}},
        {"ZSWEEP:1.0:0001:0001:0003:$$-1\nZSWEEP:1.0:0001:0003:0003:5$1 MHz", {}, {}},
    };
    logIn();
    QStringList unreadable;
    QObject::connect(&client, &ZNetworkDevice::sweepUnreadable, [&](const QString &fault) { unreadable << fault; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.left(60).constData());
        // A good sweep follows each damaged line. It is cut inside a number: "-4" ends the first
        // package and "0" begins the second, so the level is -40 only if the two are joined before
        // parsing.
        receive(c.lines + "\nZSWEEP:1.0:0001:0001:0002:$$-80#-4\nZSWEEP:1.0:0001:0002:0002:0$900 MHz#1000 MHz\n");
        // Taking the list also empties it, so that each case starts from nothing.
        EXPECT_EQ(std::exchange(messages, {}), c.messages);
        EXPECT_EQ(std::exchange(unreadable, {}), c.unreadable);
        EXPECT_EQ(levelsOf(takeValues()), Levels({-80, -40}));
        // The 900 of the login's setup is still there: neither "nan" in a reading nor an infinity
        // in a setup, by number or by name, has replaced it.
        EXPECT_EQ(client.cache()->value(SV::StartFrequency), 900);
    }
}

TEST_F(NetworkClient, AnEndlessLineIsDropped)
{
    logIn();
    // 17 MiB without a line feed, more than the client is willing to buffer for one line.
    server.send("ZINFO:" + QByteArray(17 * 1024 * 1024, 'x'));
    const QByteArray more(1024, 'x');
    // Keeps the line growing until the client gives it up and says so, for at most 200 * 100 ms =
    // 20 s. Each further piece gives the client another occasion to look at its buffer.
    for (int i = 0; i < 200 && !ZWait::forSignal(&client, &ZNetworkDevice::statusMessage, 100); ++i)
        server.send(more);

    // The first text still belongs to the endless line, so it is swallowed up to its line feed and
    // never reported. What comes after that line feed is read as usual.
    receive("ZINFO:its end\n" + sweepOf({-80, -40}));
    EXPECT_THAT(messages, ElementsAre("UNDEFINED PACKAGE"));
    EXPECT_EQ(levelsOf(takeValues()), Levels({-80, -40}));
}

TEST_F(NetworkClient, AReceiverThatWaitsGetsFurtherLinesAndTheValuesInOrder)
{
    logIn();
    bool waited = false;
    QObject::connect(&client, &ZNetworkDevice::measurementData, [&] {
        // Only the first announcement waits. The sweep received here is announced as well, so
        // without the flag each one would request another and the waits would nest without end.
        if (!std::exchange(waited, true))
            receive(sweepOf({-4, -5}));
    });
    server.send(sweepOf({-1, -2, -3}));

    // The flag is set before the inner wait, but that wait runs inside this one, so by the time
    // this returns the second sweep has been handled too.
    ASSERT_TRUE(eventually([&] { return waited; }));
    EXPECT_EQ(levelsOf(takeValues()), Levels({-1, -2, -3, -4, -5}));
}

TEST_F(NetworkClient, MayBeDeletedByAReceiver)
{
    // Holds a login reply, a setup, a reading, a sweep and a text, so each signal tried below is
    // emitted while other lines may still be waiting.
    const QByteArray lines = "AUTHENTICATION:16\n" + QByteArray(HFV4Setup) + "ZCMD:1.1:0001:0004:0001:100\n"
                           + sweepOf({-1, -2}) + "ZINFO:more\n";
    // Sent as one piece, so that the client is likely to have the whole batch in its buffer when
    // it is deleted. Going on with the next line would then use a destroyed object.
    server.replyTo("go", {lines});
    const auto deleteOn = [&](auto signal) {
        // The pointer clears itself when the client goes, which is how the wait below notices the
        // deletion.
        const QPointer<ZNetworkDevice> doomed = new ZNetworkDevice;
        ASSERT_TRUE(doomed->connectHost("127.0.0.1", server.port()));
        // Connected only after connectHost(), so that the "Connected" message does not delete the
        // client before the batch has come.
        QObject::connect(doomed, signal, [&] { delete doomed; });
        doomed->write("go\n");
        EXPECT_TRUE(eventually([&] { return !doomed; }));
    };
    deleteOn(&ZNetworkDevice::profileChanged);
    deleteOn(&ZNetworkDevice::variableRead);
    deleteOn(&ZNetworkDevice::statusMessage);
    deleteOn(&ZNetworkDevice::measurementData);
}

TEST_F(NetworkClient, PassesOnFilesTextsAndPositions)
{
    logIn();
    processor.setDevice(&client);
    QSignalSpy files(&client, &ZNetworkDevice::fileReadFinished);
    QSignalSpy loggers(&client, &ZNetworkDevice::gpsDeviceChanged);
    QSignalSpy records(&processor, &ZSweepProcessor::gpsData);

    // The file arrives as hex digits in either case, "0a0B" for the bytes 10 and 11, and 2031 is
    // reported as file 31. The line is passed on as a message too. Only the line feed is cut from
    // a text, so its carriage return stays.
    receive("ZCMD:1.0:0001:0004:2031:0a0B\nZINFO:SERVER:CONFIG:Gr\xfcn: 1\r\n");
    EXPECT_EQ(files, QList<QVariantList>({{31, QByteArray("\x0a\x0b"), 0}}));
    EXPECT_THAT(messages,
                ElementsAre("ZCMD:1.0:0001:0004:2031:0a0B", QString::fromUtf8("ZINFO:SERVER:CONFIG:Grün: 1\r")));

    // Underscores stand in the times because a colon separates the fields. The first record lacks
    // the satellites and the longitude, and it must not keep the complete one from getting
    // through.
    receive("GPSDATA:1.0:0001:Time$2026-03-14T09_26_53Z:Latitude$100\n"
            "GPSDATA:1.0:0001:Time$2026-03-14T09_26_54Z:Satellites$7:Latitude$4807.04:Longitude$-1131\n");
    EXPECT_EQ(client.latestGeoData().satellites, 7);
    // Yields an empty record while none has come, so that the waits below can ask for it at any
    // time.
    const auto lastRecord = [&] { return records.isEmpty() ? ZGeoData() : records.last().first().value<ZGeoData>(); };
    // The client already knows the position, but the processor passes it on later, so this has to
    // wait.
    ASSERT_TRUE(eventually([&] { return lastRecord().satellites == 7; }));
    EXPECT_FLOAT_EQ(lastRecord().latitude, 4807.04f);
    EXPECT_FLOAT_EQ(lastRecord().longitude, -1131.0f);
    EXPECT_FALSE(lastRecord().isVoidFix());

    // The server sends a fix that its logger marks not valid without its position.
    receive("GPSDATA:1.0:0001:Time$2026-03-14T09_26_55Z:Satellites$0:Latitude$nan:Longitude$nan\n");
    // The records are told apart by the seconds of their time, as an earlier one may still be the
    // latest when this starts.
    ASSERT_TRUE(eventually([&] { return lastRecord().time.time().second() == 55; }));
    EXPECT_TRUE(lastRecord().isVoidFix());
    // A record without an elevation field still counts as having one. It is the "nan" in the next
    // record that marks the altitude as missing.
    EXPECT_TRUE(lastRecord().hasElevation);

    // Nor one that came without an altitude at 0 m.
    receive("GPSDATA:1.0:0001:Time$2026-03-14T09_26_56Z:Latitude$4807.04:Longitude$-1131:Elevation$nan\n");
    ASSERT_TRUE(eventually([&] { return lastRecord().time.time().second() == 56; }));
    EXPECT_FALSE(lastRecord().isVoidFix());
    EXPECT_FALSE(lastRecord().hasElevation);
    // Four records came, but the logger is announced only once.
    EXPECT_EQ(loggers.size(), 1);
}
