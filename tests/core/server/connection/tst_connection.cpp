/*
 * Drives the server's client connections over local sockets and checks what the client reads, what
 * the scripted analyser is told and what the logs hold. A test gets a ServerClient from
 * connectClient() or logIn(), and connectionOf() leads from it to the ZServerConnection at the
 * server's end, so one test can send bytes from outside and watch signals or call methods inside.
 * Work proceeds only while events are handled, which is why results are awaited with eventually(),
 * awaitLine() or sync() before they are checked. The order of steps matters throughout: spies, log
 * sizes and recorded calls are taken or cleared before the bytes that should change them go out.
 */
#include "core/server/access/zloginthrottle.h"
#include "core/server/connection/zserverconnection.h"
#include "tests/core/server/serverfixture.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>

#include <sys/socket.h>

using namespace ServerUser;
using namespace testing;

namespace {

// Returns an empty chip description, so the lines sent to clients carry the number 0001 where
// those of a plain ScriptedDevice carry 0000.
class DeviceWithoutChip : public ScriptedDevice
{
public:
    using ScriptedDevice::ScriptedDevice;

    ZMarviloxChipInformation chipinfo() const override { return {}; }
};

class Connection : public ServerFixture
{
protected:
    /// Sends \a bytes and waits until the server has read them, so that the next ones come in another read.
    void sendPacket(ServerClient &client, const QByteArray &bytes)
    {
        // The spy counts only what is emitted after it is made, so it has to exist before the
        // bytes leave.
        const QSignalSpy input(connectionOf(client), &ZServerConnection::inputData);
        client.sendBytes(bytes);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails at its later checks.
        ASSERT_TRUE(eventually([&] { return !input.isEmpty(); }));
    }
};

// First nothing may pass in either direction, then the same kinds of event must reach the same
// client once it has logged in.
TEST_F(Connection, GivesNothingAndDoesNothingBeforeALogin)
{
    auto *device = serve<DeviceWithoutChip>();
    ServerClient &stranger = connectClient();
    // Drops the calls that connecting the device caused, so that writes() below holds only what
    // this test brings about.
    device->forgetCalls();

    // These are eight lines, below the limit of 16 lines before a login, so the login further down
    // is still accepted.
    sendPacket(stranger, "MARV:CTRL:START 100\nMARV:CTRL:START ?\nMARV:INFO:PROFILE x\nMARV:CALC:RECORD 1\n"
                         "SERVER:SHUTDOWN\n*IDN?\n*XYZ\nHELLO\n");
    // A sweep, a GPS message and a changed setting are sent to clients that are logged in; the
    // list of lines after the login shows that none was sent or kept for this one.
    device->playFinished({-80, -40, -80});
    emit server.processor()->gpsData({});
    device->setVariable(SV::Beep, 1);

    EXPECT_EQ(stranger.logIn(Viewer), "AUTHENTICATION:16");
    EXPECT_THAT(stranger.lines(), ElementsAre("AUTHENTICATION:16"));
    // The one write is the test's own Beep. Had START 100 been obeyed, a second write would stand
    // here.
    EXPECT_THAT(device->writes(), ElementsAre(ScriptedDevice::Write(SV::Beep, 1)));
    EXPECT_EQ(server.profileName(), "");
    EXPECT_FALSE(server.recorderIsStarted());
    EXPECT_THAT(errorLog(), HasSubstr("No authentication package received, access denied for client!"));

    // Levels other than those of the first sweep, so the line found below cannot be a late copy of
    // it. Three points from 900 to 1000 MHz lie at 900, 950 and 1000.
    device->playFinished({-70, -30, -70});
    emit server.processor()->gpsData({});
    EXPECT_THAT(stranger.awaitLine("ZSWEEP:1.0:0001:0001:0001:").toStdString(),
                EndsWith("$-70#-30#-70$900.000000 MHz#950.000000 MHz#1000.000000 MHz"));
    // An analyser that reports no index of its chip has one number in every line.
    stranger.awaitLine("GPSDATA:1.0:0001:");
    stranger.send("MARV:CTRL:SPAN ?");
    stranger.awaitLine("ZCMD:1.1:0001:0010:SpanFrequency:");
}

TEST_F(Connection, AStrangerHasSoManyLinesAndSoLongToLogIn)
{
    const QByteArray refused = "*IDN?\n";
    ServerClient &patient = connectClient();
    // With 15 refused lines the login is the 16th line and still counts.
    patient.sendBytes(refused.repeated(ZServerConnection::MaxLinesBeforeLogin - 1));
    EXPECT_EQ(patient.logIn(Viewer), "AUTHENTICATION:16");

    ServerClient &pest = connectClient();
    // Here 16 refused lines use up the allowance, and the valid login behind them in the same
    // bytes gets no answer.
    pest.sendBytes(refused.repeated(ZServerConnection::MaxLinesBeforeLogin) + loginLine(Admin) + '\n');
    EXPECT_TRUE(pest.awaitClose());
    EXPECT_THAT(pest.lines(), IsEmpty());
    EXPECT_THAT(errorLog(), HasSubstr(" has sent 16 lines without logging in, and is disconnected"));

    ServerClient &idle = connectClient();
    // A login takes the deadline away: there is no time left to wait for, and reaching the
    // deadline has no effect.
    EXPECT_EQ(connectionOf(patient)->loginWait(), std::nullopt);
    EXPECT_FALSE(connectionOf(patient)->reachLoginDeadline());
    EXPECT_EQ(connectionOf(idle)->loginWait(), ZServerConnection::LoginTimeoutMs);
    // Calling the deadline directly spares the test the 30 seconds.
    EXPECT_TRUE(connectionOf(idle)->reachLoginDeadline());
    EXPECT_TRUE(idle.awaitClose());
    EXPECT_THAT(errorLog(), HasSubstr(" has not logged in within 30 s, and is disconnected"));
    // Still being served proves that the call on the logged-in connection above closed nothing.
    patient.sync();
}

TEST_F(Connection, ServesALongBurstInTurnsBetweenWhichTheEventLoopRuns)
{
    ServerClient &viewer = logIn(Viewer);
    ZServerConnection *connection = connectionOf(viewer);
    int served = 0;
    bool marked = false;
    QList<int> turns; // How many lines had been served whenever the event loop ran.
    // The log text "Got command" serves as the count of lines served, one for each command.
    QObject::connect(connection, &ZServerConnection::eventLogDefault, connection, [&](const QString &text) {
        if (!text.contains("Got command"))
            return;
        ++served;
        // Only the first command since the last mark posts a new one, as exchange() returns the
        // old value. The posted call is queued, so it runs when the connection has given control
        // back to the event loop.
        if (!std::exchange(marked, true)) {
            QMetaObject::invokeMethod(
                connection,
                [&] {
                    // Stores the running total, not the size of the turn; the sizes are the
                    // differences taken below.
                    turns.append(served);
                    marked = false;
                },
                Qt::QueuedConnection);
        }
    });

    // One line more than three full turns hold. With a limit of L the totals may run L, 2L, 3L,
    // 3L+1, so at least four entries are needed.
    const int lines = 3 * ZServerConnection::LinesPerTurn + 1;
    viewer.sendBytes(QByteArray("*STB?\n").repeated(lines));
    ASSERT_TRUE(eventually([&] { return !turns.isEmpty() && turns.last() == lines; }));
    EXPECT_GE(turns.size(), 4);
    for (int i = 0; i < turns.size(); ++i)
        EXPECT_LE(turns[i] - (i > 0 ? turns[i - 1] : 0), ZServerConnection::LinesPerTurn) << i;
    // Being served is not enough: each line must also have had its answer delivered.
    EXPECT_TRUE(eventually([&] { return viewer.lines("ZINFO:*STB:").size() == lines; }));
}

TEST_F(Connection, ARefusedLoginEndsItWithWhateverFollows)
{
    const struct
    {
        // The first case has a known name with another user's digest, the second no fields at all;
        // the last digit of the reply tells them apart.
        QByteArray line;
        const char *reply;
    } cases[] = {
        {"AUTHENTICATION:admin&AD4&" + digest(Viewer), "AUTHENTICATION:0:1"},
        {"AUTHENTICATION", "AUTHENTICATION:0:0"},
    };
    for (const auto &c : cases) {
        ServerClient &client = connectClient();
        // A valid login and a shutdown follow at once. The single reply expected below shows that
        // neither was acted on.
        client.send(c.line + '\n' + loginLine(Admin) + "\nSERVER:SHUTDOWN");
        EXPECT_TRUE(client.awaitClose());
        EXPECT_THAT(client.lines(), ElementsAre(c.reply));
    }
    // Proves that the server is still up and that the refused clients did not take the
    // administrator's place.
    EXPECT_EQ(connectClient().logIn(Admin), "AUTHENTICATION:255");
}

// Passwords must not be tried at the speed of the network, and a failed login must leave a trace a reader can trust.
TEST_F(Connection, LogsEachFailedLoginAndSlowsTheNextFromThatAddressButNoOtherClient)
{
    // Logs in before the failures, since a successful login from the same address would set their
    // count back to 0.
    ServerClient &other = logIn(Viewer);
    // Remembers where the log ends now, so that only text added by the attempts below is searched.
    const size_t logged = errorLog().size();
    // A control character in a name must not let it forge a line of the log.
    const QByteArray forged = "admin\x01Login accepted for \"root\"";
    for (const QByteArray &name : {QByteArray("admin"), forged, QByteArray(300, 'x'), QByteArray("admin")}) {
        // A failed login closes its connection, so each attempt needs a new one.
        ServerClient &stranger = connectClient();
        stranger.send("AUTHENTICATION:" + name + "&AD4&" + digest("wrong"));
        // The wait before the answer holds up no one else.
        EXPECT_EQ(other.ask("*WAI"), "ZINFO:*WAI:Nothing to wait for (NOOP on server)");
        EXPECT_TRUE(stranger.awaitClose());
        ASSERT_EQ(stranger.lines().size(), 1);
        EXPECT_TRUE(stranger.lines().first().startsWith("AUTHENTICATION:0:")) << qPrintable(stranger.lines().first());
    }
    // Failures are counted by address, whatever name was tried: three different names in four
    // attempts make 4. The wait doubles from 100 ms, so it is 100, 200, 400 and then 800.
    EXPECT_EQ(server.loginThrottle().failures("127.0.0.1"), 4);
    EXPECT_EQ(server.loginThrottle().delayMs("127.0.0.1"), 800);

    const std::string log = errorLog().substr(logged);
    EXPECT_THAT(log, HasSubstr("Login failed for \"admin\" from 127.0.0.1: "));
    // The control byte is written out as the four visible characters \x01, so the rest of the name
    // stays on the line of the failure.
    EXPECT_THAT(log, HasSubstr("Login failed for \"admin\\x01Login accepted for \"root\"\" from 127.0.0.1: "));
    // Of the 300 characters of the name 64 are kept, followed by dots, so a client cannot fill the
    // log with one name.
    EXPECT_THAT(log, HasSubstr("Login failed for \"" + std::string(64, 'x') + "...\" from 127.0.0.1: "));
    EXPECT_THAT(log, Not(HasSubstr(digest("wrong").toStdString())));

    // A right login still gets in, once its wait has passed, and forgets the failures.
    EXPECT_EQ(connectClient().logIn(Admin), "AUTHENTICATION:255");
    EXPECT_EQ(server.loginThrottle().failures("127.0.0.1"), 0);
}

TEST(LoginThrottle, DoublesTheWaitUpToItsMostAndForgetsASuccess)
{
    ZLoginThrottle throttle;
    EXPECT_EQ(throttle.delayMs("10.0.0.1"), 0);
    std::vector<int> delays;
    for (int i = 0; i < 10; ++i) {
        throttle.failed("10.0.0.1");
        delays.push_back(throttle.delayMs("10.0.0.1"));
    }
    // The wait is 100 ms doubled for each further failure. The eighth would be 12,800 and is held
    // at 10,000, as are those after it.
    EXPECT_EQ(delays, std::vector<int>({100, 200, 400, 800, 1600, 3200, 6400, 10'000, 10'000, 10'000}));
    EXPECT_EQ(throttle.delayMs("10.0.0.2"), 0);
    throttle.succeeded("10.0.0.1");
    EXPECT_EQ(throttle.delayMs("10.0.0.1"), 0);
}

// The protocol is Latin-1 both ways: "äöü" comes back as the bytes E4 F6 FC that it went as, not as "???".
TEST_F(Connection, TakesAndAnswersLatin1)
{
    ServerClient &client = logIn(Admin);
    client.sendBytes("FOO:\xE4\xF6\xFC\n");
    EXPECT_EQ(client.awaitLine("ZINFO:Received UNKNOWN"),
              QString::fromLatin1("ZINFO:Received UNKNOWN command: FOO:\xE4\xF6\xFC"));
}

TEST_F(Connection, AFurtherLoginReplacesTheFirst)
{
    ServerClient &client = logIn(Admin);
    // The administrator's place is already held by this very client, which must not be refused on
    // its own account.
    EXPECT_EQ(client.logIn(Admin), "AUTHENTICATION:255");
    EXPECT_EQ(client.logIn(Viewer), "AUTHENTICATION:16");
    // An administrator is told "Cleared status" for *CLS. Here the answer that comes is that of
    // *WAI, so the rights of the first login are gone.
    EXPECT_EQ(client.ask("*CLS\n*WAI"), "ZINFO:*WAI:Nothing to wait for (NOOP on server)");

    // Succeeds only because the change to Viewer has freed the administrator's place.
    logIn(Admin);
    // A refused login closes the connection even of a client that was logged in until then.
    EXPECT_EQ(client.logIn(Admin), "AUTHENTICATION:0:2");
    EXPECT_TRUE(client.awaitClose());
    EXPECT_EQ(connectClient().logIn(Admin), "AUTHENTICATION:0:2");
    logIn(Viewer);
}

TEST_F(Connection, LogsNoPasswordEvenOfAMalformedLogin)
{
    showDebugLines();
    const LogCapture debug;
    ServerClient &client = logIn(Admin);
    // The space and the "[1]" in front make these differ from a plain login line, yet both carry
    // the digest, which must be kept out of the logs as well.
    client.send(' ' + loginLine(Admin) + "\n[1]" + loginLine(Admin));
    client.send(ZTcpProtocols::authenticationPackage(Admin, digest(Admin)));
    ASSERT_TRUE(client.awaitClose());

    // Shows that the login did reach the log; without this, an empty log would pass the check for
    // the digest.
    EXPECT_THAT(defaultLog(), HasSubstr("data: AUTHENTICATION:admin Type: 1"));
    EXPECT_THAT(defaultLog() + errorLog(), Not(HasSubstr(digest(Admin).toStdString())));
    EXPECT_TRUE(debug.contains("AUTHENTICATION:admin"));
    EXPECT_FALSE(debug.contains(digest(Admin)));
}

TEST_F(Connection, ACommandInTwoPacketsChangesTheSpanForEveryone)
{
    auto *device = serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);
    device->forgetCalls();

    viewer.send("MARV:CTRL:SPAN 20");
    // Waits until the viewer's command has been dealt with; otherwise the empty list of writes
    // would prove nothing.
    viewer.sync();
    EXPECT_THAT(device->writes(), IsEmpty());

    // No line feed ends this part, so it must wait for the "0". Acting on it at once would set a
    // span of 2 instead of 20.
    sendPacket(admin, "MARV:CTRL:SPAN 2");
    admin.send("0");
    for (ServerClient *client : {&admin, &viewer}) {
        EXPECT_EQ(client->awaitLine("ZCMD:1.1:0000:0004:0031"), "ZCMD:1.1:0000:0004:0031:20");
        EXPECT_EQ(client->awaitLine("ZCMD"), "ZCMD:1.1:0000:0010:SpanFrequency:20 MHz");
        // The centre of 900 to 1000 MHz is 950, and a span of 20 around it gives 940 to 960.
        EXPECT_THAT(client->awaitLine("DEVICE_SETUP").toStdString(), HasSubstr("$1:940#2:960#"));
    }
    EXPECT_TRUE(server.maximumRecord().resetTime.isValid());

    device->playFinished({-80, -40});
    for (ServerClient *client : {&admin, &viewer}) {
        EXPECT_THAT(client->awaitLine("ZSWEEP").toStdString(), EndsWith("$940.000000 MHz#960.000000 MHz"));
        // Start and stop both moved, but the clients are told in one setup line.
        EXPECT_THAT(client->lines("DEVICE_SETUP"), SizeIs(1));
    }
}

TEST_F(Connection, CutsTheStreamIntoLines)
{
    ServerClient &client = logIn(Viewer);
    const QString unknown = "ZINFO:Received UNKNOWN command: ";

    // Empty lines get no answer, but a carriage return is kept as part of its line, so "\r\n"
    // alone is a line with one character. The packet ends within a two-byte letter, whose second
    // byte opens the next.
    sendPacket(client, "\n\none\ntwo\r\n\r\ngr\xC3");
    sendPacket(client, "\xBCn \xE2\x82\xAC\n");
    // The length is given because a QByteArray made from the text alone would end at the NUL: 5 +
    // 1 + 4 + 1 = 11 bytes.
    sendPacket(client, QByteArray("three\0lost\n", 11));
    client.sendBytes("no line feed");
    // Awaited before anything else is sent, so an unfinished line has to be served even when no
    // line feed comes.
    client.awaitLine(unknown + "no");
    client.sync();
    // Leaves out the answer to the login. Each answer to an unknown command is followed by an
    // empty line, and the last element stands for the answer to sync().
    EXPECT_THAT(client.lines().mid(1),
                // Latin-1 both ways: the bytes of UTF-8 text come back as they went.
                ElementsAre(unknown + "one", "", unknown + "two\r", "", unknown + "\r", "",
                            unknown + QString::fromLatin1("gr\xC3\xBCn \xE2\x82\xAC"), "",
                            "ZINFO:Error: a NUL byte ended the line, and what followed it in the same read was dropped",
                            unknown + "three", "", unknown + "no line feed", "", _));

    // The limit itself is still allowed: 65536 bytes are answered, 65537 close the connection,
    // even with no line feed yet.
    const QByteArray longest(ZServerConnection::MaxLineBytes, 'x');
    EXPECT_EQ(client.ask(longest).size(), unknown.size() + longest.size());
    client.sendBytes(longest + 'x');
    EXPECT_TRUE(client.awaitClose());
    // The one match is the answer to the longest line allowed; the longer one was not run, nor its
    // beginning.
    EXPECT_THAT(client.lines(unknown + 'x'), SizeIs(1));
    const QString tooLong = "ZINFO:Error: a line was longer than 65536 bytes, and the connection is closed";
    EXPECT_EQ(client.lines().last(), tooLong);

    // A login with a name that long is told so, too.
    ServerClient &stranger = connectClient();
    stranger.sendBytes("AUTHENTICATION:" + QByteArray(100'000, 'n') + ":secret\n");
    EXPECT_TRUE(stranger.awaitClose());
    EXPECT_EQ(stranger.lines(), QStringList({tooLong}));
}

TEST_F(Connection, ServesAScriptThatHangsUpAfterItsLastCommand)
{
    serve<ScriptedDevice>();
    ServerClient &client = connectClient();
    // Becomes null when the connection is deleted, which is how the test sees the end of its life.
    const QPointer<ZServerConnection> connection = connectionOf(client);
    const QSignalSpy finished(connection, &ZServerConnection::finished);
    // Read now, as the connection no longer exists when the log is checked.
    const std::string id = std::to_string(connection->socketId());

    // The last command has no line feed. Closing the sending side afterwards must make the server
    // run what is left, not drop it.
    client.sendBytes(loginLine(Admin) + "\n*OPC?\nMARV:INFO:PROFILE Night");
    ::shutdown(int(client.socket().socketDescriptor()), SHUT_WR);
    ASSERT_TRUE(client.awaitClose());

    EXPECT_THAT(client.lines(), ElementsAre("AUTHENTICATION:255", "ZINFO:*OPC:Sending sweep data"));
    EXPECT_EQ(server.profileName(), "Night");
    EXPECT_TRUE(eventually([&] { return !connection; }));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_THAT(defaultLog(), HasSubstr("Client " + id + " Disconnect"));
    // The administrator's place has to be free again after the hang-up.
    logIn(Admin);
}

TEST_F(Connection, EndsAtOnceWhenItsDescriptorIsRefused)
{
    // There is no delete here: the connection has to dispose of itself, which happens after run()
    // has returned, once events are handled.
    const QPointer<ZServerConnection> connection = new ZServerConnection(-1, &server);
    connection->setServer(&server);
    const QSignalSpy input(connection, &ZServerConnection::inputData);
    int errors = 0;
    QObject::connect(connection, &ZServerConnection::error, [&] { ++errors; });

    connection->run();
    EXPECT_EQ(errors, 1);
    EXPECT_THAT(input, ElementsAre(QVariantList{"-1 Client Disconnect"}));
    EXPECT_TRUE(eventually([&] { return !connection; }));
}

TEST_F(Connection, ACommandThatRunsTheEventLoopIsNeitherOvertakenNorDeleted)
{
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);
    const QPointer<ZServerConnection> connection = connectionOf(admin);
    // Holds what happens while *RST is being carried out, so that the same signal handler can
    // serve both halves of the test.
    std::function<void()> meanwhile;
    QObject::connect(connection, &ZServerConnection::reconnectMarvilox, [&] { meanwhile(); });

    meanwhile = [&] {
        // This line arrives during *RST, while *CLS is already waiting, so the answers must come
        // in the order *RST, *CLS, *OPC. The viewer's sync() shows that others are served
        // meanwhile.
        admin.send("*OPC");
        viewer.sync();
    };
    admin.send("*RST\n*CLS");
    admin.awaitLine("ZINFO:*OPC");
    EXPECT_THAT(admin.lines("ZINFO"),
                ElementsAre("ZINFO:*RST:Reconnect Marvilox", "ZINFO:*CLS:Cleared status (NOOP on server)",
                            "ZINFO:*OPC:Ready for new operations"));

    meanwhile = [&] {
        admin.socket().abort();
        // The connection has ended but its object must outlive the command that is still using it;
        // it is deleted only after *RST returns.
        ASSERT_TRUE(eventually([&] { return connection->hasEnded(); }));
        viewer.sync();
        EXPECT_TRUE(connection);
    };
    // The shutdown waits behind *RST when the client vanishes, so it must be dropped, as the check
    // that the server still listens shows.
    admin.send("*RST\nSERVER:SHUTDOWN");
    EXPECT_TRUE(eventually([&] { return !connection; }));
    EXPECT_TRUE(server.isListening());
}

TEST(ConnectionLifetime, TheServerMayBeDestroyedUnderACommand)
{
    // A server of the test's own, since the fixture's could not be destroyed from within a signal
    // handler.
    auto server = std::make_unique<ZTcpServer>();
    ASSERT_TRUE(server->loadConfigFile(writeServerFiles()));
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    ServerClient admin(server->serverPort());
    ASSERT_EQ(admin.logIn(Admin), "AUTHENTICATION:255");
    // The handler destroys the server, and with it the connection that is emitting, so after the
    // signal the connection must touch neither.
    QObject::connect(server->findChild<ZServerConnection *>(), &ZServerConnection::reconnectMarvilox,
                     [&] { server.reset(); });

    admin.send("*RST\n*WAI");
    EXPECT_TRUE(admin.awaitClose());
    EXPECT_THAT(admin.lines("ZINFO"), IsEmpty());
}

TEST_F(Connection, AClientThatStopsReadingCostsOnlyItsOwnSweeps)
{
    auto *device = serve<ScriptedDevice>();
    ServerClient &reader = logIn(Viewer);
    ServerClient &stalled = logIn(Admin);
    const QPointer<ZServerConnection> connection = connectionOf(stalled);
    stalled.stopReading();
    // Fills the connection beyond its limit by 8 MiB, so it counts as backed up while the client
    // reads nothing.
    backUp(*connection, ZServerConnection::MaxBacklogBytes + 8 * 1024 * 1024);
    const qint64 backlog = connection->socket()->bytesToWrite();

    // Held back until the backlog has drained; the empty profile name below shows that it has not
    // run yet.
    stalled.send("MARV:INFO:PROFILE Late");
    for (int sweep = 0; sweep < 3; ++sweep)
        device->playFinished({-80, -40, -80});
    reader.sync();
    EXPECT_THAT(reader.lines("ZSWEEP"), SizeIs(3));
    // The backlog has not grown: the three sweeps were skipped for this client, not queued.
    EXPECT_LE(connection->socket()->bytesToWrite(), backlog);
    EXPECT_EQ(server.profileName(), "");

    // Once it has caught up, its command runs and it gets sweeps again.
    QByteArray received;
    // In Qt a read buffer size of 0 means no limit, so the client takes in data again.
    stalled.socket().setReadBufferSize(0);
    const auto receives = [&](const char *text) {
        return eventually([&] {
            // Keeps a tail of 1000 characters, which finds a text split between two reads without
            // storing megabytes of filler.
            received = (received + stalled.socket().readAll()).right(1000);
            return received.contains(text);
        });
    };
    // The "x" is the end of the filler, so the answer comes right behind it, with no skipped sweep
    // between.
    ASSERT_TRUE(receives("x\nZINFO:MARV:INFO:PROFILE:Late\n"));
    device->playFinished({-70, -30, -70});
    EXPECT_TRUE(receives("$-70#-30#-70$"));

    // Broadcasts are never skipped, so a client that takes nothing at all has to go.
    stalled.stopReading();
    const QString mebibyte(1024 * 1024, 'x');
    // 64 MiB are offered, yet the check below wants less than three times the limit waiting, so
    // the connection must stop taking data at some point.
    for (int i = 0; i < 64; ++i)
        connection->write(mebibyte);
    EXPECT_LT(connection->socket()->bytesToWrite(), 3 * ZServerConnection::MaxBacklogBytes);
    EXPECT_TRUE(eventually([&] { return !connection; }));
    reader.sync();
}

TEST_F(Connection, FollowsTheServerToItsNextDevice)
{
    serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    admin.ask("MARV:CTRL:START ?", "ZCMD");

    auto *next = serve<ScriptedDevice>(MarviloxDeviceType::NF);
    admin.awaitLine("DEVICE_SETUP");
    // Reading a variable of the new device must reach the client, in kHz and no longer in MHz as
    // before.
    next->getVariable(SV::StopFrequency);
    next->playFinished({1, 2});
    admin.awaitLine("ZCMD:1.1:0000:0010:StopFrequency:1000 kHz");
    EXPECT_THAT(admin.awaitLine("ZSWEEP").toStdString(), EndsWith("$900.000000 kHz#1000.000000 kHz"));
    EXPECT_EQ(admin.ask("MARV:CTRL:SENS ?", "ZCMD"), "ZCMD:1.1:0000:0004:0010:7");
}

TEST_F(Connection, ItsOwnRecordingEndsWithTheRange)
{
    auto *device = serve<ScriptedDevice>();
    ServerClient &client = logIn(Viewer);
    const auto record = [&](bool enable) {
        bool result = false;
        // Called by name through Qt's meta-object system: the outer check says that the method was
        // found and run, while result holds its own answer.
        EXPECT_TRUE(QMetaObject::invokeMethod(connectionOf(client), "startRecording", Q_RETURN_ARG(bool, result),
                                              Q_ARG(bool, enable)));
        return result;
    };

    EXPECT_FALSE(record(false));
    EXPECT_TRUE(record(true));
    device->playFinished({-80, -40, -80});
    // Asking again while recording returns true and begins no second file: both sweeps are found
    // in one recording below.
    EXPECT_TRUE(record(true));
    device->playFinished({-80, -30, -80});
    // Lowering the upper end from 1000 to 950 changes the range, and that ends the recording
    // without a request from the client.
    device->setVariable(SV::StopFrequency, 950);
    EXPECT_EQ(client.awaitLine("ZINFO"), "ZINFO:SweepProcessor Boundary Changed: current Recording will be STOPPED!");
    client.awaitLine("DEVICE_SETUP");

    const QStringList files = QDir().entryList({"????.??.??T??:??:??.???_recorded.tdr"});
    ASSERT_THAT(files, SizeIs(1));
    EXPECT_EQ(replayedSweepCount(files[0]), 2);
}

} // namespace
