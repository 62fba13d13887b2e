// Configuration, listening, the client list, logins and shutdown.

#include "core/network/znetworkdevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/server/connection/zserverconnection.h"
#include "tests/core/server/serverfixture.h"
#include "tests/support/logcapture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextCodec>

using namespace ServerUser;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using Server = ServerFixture;

// Counts the connection objects that belong to the server, logged in or not. A client that has
// closed its socket counts until its object is gone.
int connectionCount(const ZTcpServer &server)
{
    return server.findChildren<ZServerConnection *>().size();
}

/// The levels of the last sweep that replaying the recording gives; none unless it is complete.
ScriptedDevice::Levels lastRecordedLevels(const QString &path)
{
    // A recording without a stop date is still being written or was cut short, and gives no
    // levels. This lets a caller tell a finished file from one that merely holds its sweeps.
    QByteArray content = readFile(path);
    std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(&content));
    if (!document || !document->recordingStopDate().isValid())
        return {};
    ZReplayProcessor replay(document.release(), nullptr);
    const QList<ZSweep> sweeps = replay.processSweeps();
    // Each sweep that the server records lies within the times of its file, the part files' too.
    EXPECT_EQ(replay.timeRunningBackText(), "") << qPrintable(path);
    return sweeps.isEmpty() ? ScriptedDevice::Levels() : levelsOf(sweeps.last());
}

// Runs the real network client against the server, from the login to sweeps that arrive and are
// processed.
TEST_F(Server, ServesTheNetworkClient)
{
    serve()->setSignal(ZFrequency(950, ZFrequency::MHz), -20, ZFrequency(20, ZFrequency::MHz));

    ZNetworkDevice remote;
    ZSweepProcessor processor;
    QSignalSpy setups(&remote, &ZMarviloxDevice::initializationFinished);
    ASSERT_TRUE(remote.connectHost("127.0.0.1", port));
    remote.authenticate(Viewer, password(Viewer)); // A server in this thread answers only afterwards.
    ASSERT_TRUE(eventually([&] { return !setups.isEmpty(); }));
    EXPECT_EQ(remote.authenticationState(), ZTcpProtocols::Readonly);
    EXPECT_EQ(remote.templateClassName(), "ZHFV4MarviloxDevice");

    // The processor could otherwise take the test signal for a peak to be suppressed.
    processor.setPeakSuppression(ZSweepProcessor::SuppressionDisabled);
    processor.setDevice(&remote);
    // Two sweeps show that the stream goes on after the first one.
    ASSERT_TRUE(eventually([&] { return processor.sweeps().size() >= 2; }));
    const ZMeasurementValue peak = processor.sweeps().last().maximum();
    // The virtual device does not hit its signal exactly, so 945 to 955 MHz and -35 to -5 are
    // accepted.
    EXPECT_NEAR(peak.frequency.floatValue(ZFrequency::MHz), 950, 5);
    EXPECT_NEAR(peak.value, -20, 15);
}

TEST_F(Server, ListsEveryClientButSendsOnlyToThoseLoggedIn)
{
    ScriptedDevice *device = serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);
    ServerClient &silent = connectClient();

    // The index is the order in which the clients connected, since the connections are listed in
    // the order in which they became children of the server.
    const auto entry = [this](int index, ServerClient &client, const QString &rest) {
        return QStringLiteral("client:127.0.0.1|port:%1|id:%2|%3")
            .arg(client.socket().localPort())
            .arg(server.findChildren<ZServerConnection *>().at(index)->socketId())
            .arg(rest);
    };
    // The remark "(your client)" depends on who asks, so these texts hold only for a list
    // requested by the admin. A client that has not logged in has an empty name and the level
    // Unknown.
    const QString adminEntry = entry(0, admin, "User:admin|plevel:Administrator|comment:  (your client)");
    const QString silentEntry = entry(2, silent, "User:|plevel:Unknown|comment: ");
    EXPECT_EQ(admin.ask("SERVER:CLIENTS"), "ZINFO:SERVER:CLIENTS:" + adminEntry + ';'
                                               + entry(1, viewer, "User:viewer|plevel:Readonly|comment:Lobby ") + ';'
                                               + silentEntry);

    // A setting changed by one client is reported to all who are logged in, the sender included.
    admin.send("MARV:CTRL:ATTEN 10");
    for (ServerClient *client : {&admin, &viewer})
        EXPECT_EQ(client->awaitLine("ZCMD:1.1:0000:0004:0006:"), "ZCMD:1.1:0000:0004:0006:10");
    device->playFinished({-80, -40, -80});
    EXPECT_EQ(admin.awaitLine("ZSWEEP"), viewer.awaitLine("ZSWEEP"));

    // Saying so does not end a connection.
    const int viewerId = server.findChildren<ZServerConnection *>().at(1)->socketId();
    viewer.ask(QByteArray::number(viewerId) + " Client Disconnect");
    EXPECT_EQ(admin.ask("SERVER:CLIENTS").count("client:"), 3);

    viewer.socket().close();
    // The server learns of the closed socket only through its event loop, so the count cannot be
    // checked at once.
    ASSERT_TRUE(eventually([&] { return connectionCount(server) == 2; }));
    EXPECT_EQ(admin.ask("SERVER:CLIENTS"), "ZINFO:SERVER:CLIENTS:" + adminEntry + ';' + silentEntry);

    // The silent client has been connected all along. Its answer to the login is the first line
    // that it ever gets, so neither the setting nor the sweep was sent to it.
    silent.logIn(SecondViewer);
    EXPECT_THAT(silent.lines(), ElementsAre("AUTHENTICATION:16"));
}

TEST_F(Server, NoCommandHasAnEffectBeforeTheLogin)
{
    ScriptedDevice *device = serve<ScriptedDevice>();
    // Connecting has already made the server write to the device. Those calls are dropped so that
    // the check below sees only what the stranger causes.
    device->forgetCalls();
    ServerClient &stranger = connectClient();
    for (const char *line : {"MARV:CTRL:SPAN 20", "MARV:CALC:RECORD 1", "MARV:INFO:PROFILE x", "MARV:CALC:TRACE_CUR",
                             "*RST", "SERVER:DISCONNECT_DEVICE", "SERVER:SHUTDOWN"})
        stranger.send(line);
    // The login goes over the same connection after the commands, so its answer proves that they
    // have been handled, without a fixed wait.
    stranger.logIn(Admin);

    // A single line in reply also means that the commands were not answered with an error, and
    // that they were not kept and carried out after the login.
    EXPECT_THAT(stranger.lines(), ElementsAre("AUTHENTICATION:255"));
    ASSERT_EQ(server.device(), device);
    EXPECT_THAT(device->writes(), IsEmpty());
    EXPECT_FALSE(server.recorderIsStarted());
    EXPECT_EQ(server.profileName(), "");
}

TEST_F(Server, RefusesBadLoginsAndTakesNewUsersWithoutDroppingClients)
{
    serve<ScriptedDevice>();
    writeFile("config/users.yml",
              block(Admin, "ROLE_ADMIN") + block(Viewer, "ROLE_USER_RO") + "open:\n roles: ROLE_ADMIN\n");
    // Reads the file again while the server runs, with "open" as a user that has roles but no
    // password.
    server.reloadUsers();
    // Its user is refused as if the password were wrong: the log says why.
    EXPECT_THAT(errorLog(), HasSubstr(R"(users.yml admits nobody as "open": it has no password)"));
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);

    // Needs a new client for each line, because the server closes the connection after a refused
    // login. The result joins all that the client received, so an additional line would show.
    const auto refusal = [this](const QByteArray &line) {
        ServerClient &client = connectClient();
        client.send(line);
        EXPECT_TRUE(client.awaitClose());
        return client.lines().join('|');
    };
    EXPECT_EQ(refusal("AUTHENTICATION:admin&AD4&" + digest(Viewer)), "AUTHENTICATION:0:1");
    EXPECT_EQ(refusal("AUTHENTICATION:admin&AD4&"), "AUTHENTICATION:0:1");
    EXPECT_EQ(refusal("AUTHENTICATION:open&AD4&"), "AUTHENTICATION:0:1");
    // The digest is right here, but the admin is already logged in, which gives 2 instead of 1.
    EXPECT_EQ(refusal(loginLine(Admin)), "AUTHENTICATION:0:2");
    EXPECT_EQ(refusal(loginLine("carol")), "AUTHENTICATION:0:1");

    // The new file adds carol and leaves the viewer out, who is connected at this moment.
    writeFile("config/users.yml", block(Admin, "ROLE_ADMIN") + block("carol", "ROLE_USER_RO"));
    admin.send("SERVER:RELOAD_USERS");
    admin.sync();
    EXPECT_EQ(connectClient().logIn("carol"), "AUTHENTICATION:16");
    EXPECT_EQ(admin.ask("SERVER:CLIENTS").count("client:"), 3);
    // The viewer keeps the connection and the answers, although the file does not name him any
    // more. Only his next login fails, and with 1, as for an unknown user.
    EXPECT_EQ(viewer.ask("*OPC"), "ZINFO:*OPC:Sending sweep data");
    EXPECT_EQ(refusal(loginLine(Viewer)), "AUTHENTICATION:0:1");
}

TEST_F(Server, NoLogHoldsADigestEvenWithDebugLines)
{
    const LogCapture debugOutput;
    // Lets the debug lines into the log files too. They hold what clients send and are the
    // likeliest place for a digest to turn up.
    showDebugLines();
    server.reloadUsers();
    serve<ScriptedDevice>();

    const QByteArray secret = digest(Viewer);
    ServerClient &admin = logIn(Admin);
    // After the login a line with a digest is handled as a command, which is another path to the
    // log than a failed login.
    admin.ask(" AUTHENTICATION:viewer&AD4&" + secret, "");
    admin.ask("AUTH:viewer&AD4&" + secret, "");
    logIn(Viewer);
    // None of these is an ordinary first login: they repeat a user who is logged in, lack a field
    // or the name, use a wrong separator, or hide the digest before or after a line break. The
    // server has to end the connection on every one.
    for (const QByteArray &line :
         {loginLine(Viewer), "authentication:viewer&AD4&" + secret, "AUTHENTICATION:viewer&" + secret,
          "AUTHENTICATION:viewer#" + secret, "AUTHENTICATION:" + secret, "AUTHENTICATION:viewer " + secret,
          "AUTHENTICATION:viewer:AD4:" + secret + "\r\n*CLS&", "*CLS\nAUTHENTICATION" + secret}) {
        ServerClient &client = connectClient();
        client.send(line);
        EXPECT_TRUE(client.awaitClose());
    }

    const std::string all = defaultLog() + errorLog() + debugOutput.messages().join('\n').toStdString();
    // These two show that the debug lines were written. Otherwise the checks for the digests would
    // pass on a log without them.
    EXPECT_THAT(all, HasSubstr("DEBUG Got command from client"));
    EXPECT_THAT(all, HasSubstr("DEBUG Not authenticated"));
    EXPECT_THAT(all, Not(HasSubstr(secret.toStdString())));
    EXPECT_THAT(all, Not(HasSubstr(digest(Admin).toStdString())));
}

TEST_F(Server, SaysItsDebugLinesThroughItsLoggingCategoryAndKeepsThemOutOfItsLogs)
{
    const LogCapture debugOutput;
    logIn(Admin);
    EXPECT_TRUE(eventually([&] { return debugOutput.contains("Got command from client: "); }));
    // The mark "#DEBUG#" only steers a line within the log and must not be passed on to the
    // logging category.
    EXPECT_TRUE(debugOutput.messages().filter("#DEBUG#").isEmpty());

    const std::string logs = defaultLog() + errorLog();
    EXPECT_THAT(logs, HasSubstr("Authentication for 'admin' successful"));
    EXPECT_THAT(logs, Not(HasSubstr("DEBUG")));
    // Each line of the default log ends in CR alone, each of the error log in CR LF.
    EXPECT_THAT(defaultLog(), AllOf(HasSubstr("successful\r"), Not(HasSubstr("\n"))));
    // The pattern finds an LF without a CR before it, or a CR that is followed by something other
    // than an LF.
    EXPECT_THAT(errorLog(), Not(testing::ContainsRegex("[^\r]\n|\r[^\n]")));
}

TEST_F(Server, StrangersCannotFillItsLogs)
{
    constexpr int Strangers = 20;
    // Logs in before the flood, so that a connection of the server's own user exists throughout.
    ServerClient &admin = logIn(Admin);
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < Strangers; ++i) {
        ServerClient &stranger = connectClient();
        // Sends as many lines as a client may send before its login, after which the server closes
        // the connection.
        stranger.sendBytes(QByteArray("x\n").repeated(ZServerConnection::MaxLinesBeforeLogin));
        EXPECT_TRUE(stranger.awaitClose());
    }
    // The allowance for strangers is used up by now. This login must be logged all the same, which
    // makes two successful ones below.
    admin.logIn(Admin);
    const int earned = int(elapsed.elapsed() * ZServerEventLog::LimitedLinesPerSecond / 1000) + 1;

    // Each stranger causes more than the burst allows all of them together: 16 refusals, the end and 4 lines more.
    const QString logs = QString::fromStdString(defaultLog() + errorLog());
    const int ownLines = logs.count("Authentication for 'admin' successful") + logs.count("-Log started!")
                       + logs.count("lines left out") + logs.count("Server started");
    EXPECT_EQ(logs.count("Authentication for 'admin' successful"), 2);
    EXPECT_GE(logs.count("access denied"), 16);
    // The separator " >> " stands once in each line, so counting it counts lines. The limit is the
    // burst, what the elapsed time has earned since, and the lines that are not held to the rate.
    EXPECT_LE(logs.count(" >> "), ZServerEventLog::LimitedBurstLines + earned + ownLines + 4);
    EXPECT_THAT(logs.toStdString(), HasSubstr("lines left out: beyond the rate"));
}

TEST_F(Server, TakesTheSizeOfItsLogsFromItsConfiguration)
{
    const QByteArray config = readFile("server.ini");
    // The ordinary configuration with one group added, so the users and paths stay valid on each
    // reload.
    ASSERT_TRUE(server.loadConfigFile(writeFile("large.ini", config + "[logs]\nrotation_size=2000\n")));
    EXPECT_EQ(server.eventLog()->rotationSize(), 2000);

    // A unit after the number makes the value invalid. Loading still succeeds and goes back to the
    // default, not to the 2000 set before.
    ASSERT_TRUE(server.loadConfigFile(writeFile("wrong.ini", config + "[logs]\nrotation_size=10MB\n")));
    EXPECT_EQ(server.eventLog()->rotationSize(), ZServerEventLog::DefaultRotationSize);
    EXPECT_THAT(errorLog(), HasSubstr("logs/rotation_size is not a number of bytes above 0"));

    ServerClient &viewer = logIn(Viewer);
    ASSERT_TRUE(server.loadConfigFile(writeFile("small.ini", config + "[logs]\nrotation_size=300\n")));
    for (int i = 0; i < 3; ++i)
        viewer.logIn(Viewer);
    // Called only for its flush, as the sizes of the files are read from disk below.
    defaultLog();
    EXPECT_LE(QFileInfo("log/default.log").size(), 300);
    EXPECT_LE(QFileInfo("log/default.log.1").size(), 300);
    // The earlier file must exist and hold something; for a missing file the size is 0, which the
    // limits above would accept.
    EXPECT_GT(QFileInfo("log/default.log.1").size(), 0);
}

// Read as missing, a folder that a slip names would be the root of the file system, and its files looked for there.
TEST_F(Server, SaysWhichGroupOrKeyOfItsConfigurationIsASlip)
{
    const QByteArray config = readFile("server.ini");
    const QString path =
        writeFile("slips.ini", config
                                   + "[paths]\nrecordings=x\nprofiles=y\n[pathes]\n#recordings=old\nrecording=r\n"
                                     "[logs]\nrotation_sze=100\nrotation_size 2000\n[mail]\nsender=me\n");
    // Loading succeeds in spite of the mistakes. They are told in the log but do not stop the
    // server.
    ASSERT_TRUE(server.loadConfigFile(path));
    const QString log = QString::fromStdString(errorLog());
    const QStringList expected = {
        path + ": the key rotation_sze of [logs] is none that the server reads; the nearest is rotation_size",
        path + ": the group [paths] is none that the server reads; the nearest is [pathes]",
        path + ": the key recording of [pathes] is none that the server reads; the nearest is recordings",
        // Without its "=", the line would leave the size of the logs at its default without a word.
        path + ": the line \"rotation_size 2000\" of [logs] is no \"key=value\", and is not read",
    };
    // Both [paths] and its keys are unknown, but the group is told once and its keys are not told
    // one by one.
    for (const QString &line : expected)
        EXPECT_EQ(log.count(line), 1) << line.toStdString();
    EXPECT_THAT(log.toStdString(), Not(HasSubstr("[mail]")));
    // A line commented out with '#' is no slip of the key that it holds.
    EXPECT_THAT(log.toStdString(), Not(HasSubstr("#recordings")));

    ASSERT_TRUE(server.loadConfigFile(writeFile("clean.ini", config)));
    // The three are those from slips.ini, since the log is only added to. The correct
    // configuration has brought no further one.
    EXPECT_EQ(QString::fromStdString(errorLog()).count("none that the server reads"), 3);

    // A quote left open takes the rest of the file into the folder of the recordings, [files] with it.
    const QString quoted =
        writeFile("quoted.ini", QByteArray(config).replace("recordings=recordings", "recordings=\"recordings"));
    {
        const LogCapture quotedOutput;
        server.loadConfigFile(quoted);
        EXPECT_THAT(quotedOutput.warnings().join('\n').toStdString(),
                    HasSubstr((quoted
                               + ": the group [files]: its group is not read: the line \"recordings=\"recordings\" "
                                 "above it opens a quote that no line closes")
                                  .toStdString()));
    }

    // Saved by Windows PowerShell's Out-File, it is told as one, and not line by line in characters that say nothing.
    const QString wide = writeFile(
        "wide.ini",
        QTextCodec::codecForName("UTF-16LE")->fromUnicode(QChar(QChar::ByteOrderMark) + QString::fromUtf8(config)));
    // Nothing names its error log, so the standard error says it.
    const LogCapture output;
    // The result is not checked: the file holds nothing that the server can read, and what counts
    // is the single warning.
    server.loadConfigFile(wide);
    EXPECT_EQ(output.warnings(), QStringList(wide
                                             + ": it is written in UTF-16, as an editor or Windows PowerShell's "
                                               "Out-File saves it, and nothing in it is read: save it as UTF-8"));
}

TEST_F(Server, MovesToANewPortAndKeepsItsClients)
{
    ServerClient &admin = logIn(Admin);
    // The port is the one in use, so the server keeps listening without a break.
    server.setServerPort(port);
    server.setServerAddress("no address, and so the local host");
    EXPECT_TRUE(server.isListening());

    const quint16 newPort = freePort();
    // A new port ends the listening at once, and it begins again only when the event loop runs.
    // The two checks below rely on that order.
    server.setServerPort(newPort);
    EXPECT_FALSE(server.isListening());
    ASSERT_TRUE(eventually([&] { return server.isListening(); }));

    EXPECT_EQ(ServerClient(newPort).logIn(Viewer), "AUTHENTICATION:16");
    // The admin came in through the old port and is still served, as only the listening socket was
    // replaced.
    EXPECT_EQ(admin.ask("SERVER:CONFIG"), QString("ZINFO:SERVER:CON:Using port: %1").arg(newPort));
    EXPECT_THAT(defaultLog(), HasSubstr("startListening()Server started on port " + std::to_string(newPort) + "...\r"));

    server.setServerPort(-5);
    server.close();
    // Cut down to 16 bits, this number would be the old port again, and the server would start on
    // it unnoticed. It has to be refused and logged in full.
    server.setServerPort(0x10000 + port);
    EXPECT_FALSE(server.startListening());
    EXPECT_THAT(errorLog(), HasSubstr("Couldn't start server on port " + std::to_string(0x10000 + port) + "!"));

    // 0 selects the default port 2308.
    server.setServerPort(0);
    EXPECT_EQ(admin.ask("SERVER:CONFIG"), "ZINFO:SERVER:CON:Using port: 2308");
}

TEST_F(Server, ShowsAnIPv4PeerOfADualStackSocketAsIPv4)
{
    server.close();
    ASSERT_TRUE(server.listen(QHostAddress::Any, port));
    EXPECT_THAT(logIn(Admin).ask("SERVER:CLIENTS").toStdString(), HasSubstr("client:127.0.0.1|"));
}

TEST_F(Server, TakesAnotherConfigurationWhileServing)
{
    serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    // A missing and an empty file are both refused, and the users of the configuration in force
    // remain.
    EXPECT_FALSE(server.loadConfigFile("missing.ini"));
    EXPECT_FALSE(server.loadConfigFile(writeFile("empty.ini", "")));
    EXPECT_TRUE(server.accessManager()->userExists(Viewer));

    QDir().mkpath("elsewhere");
    writeFile("tables/peaks.xml", R"(<PeakSuppression><DeviceConfig><Resolution frequency="1 MHz">
        <Suppress frequency="935 MHz" width="2 MHz" maxPeak="20"/></Resolution></DeviceConfig></PeakSuppression>)");
    // This configuration names no users file, so the viewer is gone afterwards, while the admin
    // who is connected goes on. A "-" as the name of the default log turns it off, so only the
    // error log appears in the new folder.
    ASSERT_TRUE(server.loadConfigFile(writeFile("other.ini",
                                                "[pathes]\ncalibrationDataPath=tables\ndefaultLog=new\nerrorLog=new\n"
                                                "[files]\npeak_supression_file=peaks.xml\n"
                                                "defaultlog_file=-\nerrorlog_file=errors\n")));
    EXPECT_FALSE(server.accessManager()->userExists(Viewer));
    EXPECT_THAT(QDir("new").entryList(QDir::Files), ElementsAre("errors"));
    EXPECT_EQ(admin.ask("MARV:CALC:PSUP 1"), "ZINFO:MARV:CALC:PSUP:SuppressCustomPeaks");

    // A spur lost to a slip would be sent as a signal.
    writeFile("tables/peaks.xml", R"(<PeakSuppression><DeviceConfig><Resolution frequency="1 MHz">
        <Suppress frequency="935 MHz" widht="2 MHz" maxPeak="20"/></Resolution></DeviceConfig></PeakSuppression>)");
    // The command reads the suppression file again, so the changed file takes effect without
    // another loadConfigFile().
    EXPECT_EQ(admin.ask("MARV:CALC:PSUP 1"), "ZINFO:MARV:CALC:PSUP:SuppressCustomPeaks");
    // The error log has moved to new/errors, where errorLog() does not look, so the test flushes
    // and reads it directly.
    server.eventLog()->flush();
    EXPECT_THAT(readFile("new/errors").toStdString(),
                HasSubstr("The peak suppression file tables/peaks.xml is read other than written: line 2: the "
                          "attribute 'widht' of a Suppress is none that it reads; the nearest is 'width'"));
}

TEST_F(Server, SendsItsCommandsAsOneLine)
{
    ServerClient &viewer = logIn(Viewer);
    // The list depends on the device, and without one it is empty after its prefix.
    EXPECT_EQ(viewer.ask("SERVER:COMMANDS"), "ZINFO:SERVER:COMMANDS:");

    // The commands are joined with "<br>" because a line break would end the answer. SENSOR
    // belongs to this family only, and the next device, which takes the place of this one, offers
    // PREAMP instead.
    serve<ScriptedDevice>(MarviloxDeviceType::NF);
    const std::string lowFrequency = viewer.ask("SERVER:COMMANDS").toStdString();
    EXPECT_THAT(lowFrequency, testing::AllOf(HasSubstr("<br>"), HasSubstr("SENSOR"), Not(HasSubstr("\t"))));
    serve<ScriptedDevice>(MarviloxDeviceType::V5);
    EXPECT_THAT(viewer.ask("SERVER:COMMANDS").toStdString(),
                testing::AllOf(HasSubstr("PREAMP"), Not(HasSubstr("SENSOR"))));
}

// Compares the commands that the server lists with the table in its manual, so that a command
// added to one and not to the other is noticed.
TEST_F(Server, ListsItsCommandsAsTheManualDoes)
{
    serve<ScriptedDevice>();
    ServerClient &viewer = logIn(Viewer);
    const QStringList listed = viewer.ask("SERVER:COMMANDS").split("<br>");

    const QString manual = QString::fromUtf8(readFile(TestEnvironment::sourcePath("docs/server.md")));
    const int begin = manual.indexOf("| Category | Level | Names |");
    ASSERT_GE(begin, 0);
    // The table ends at the first empty line after its heading.
    const QString table = manual.mid(begin, manual.indexOf("\n\n", begin) - begin);
    // The rows of the analyser's variables end in "and the other variables of the analyser's family".
    static const QRegularExpression nameOfCommand(R"(^ :?(\*[A-Z]+|(SERVER|MARVILOX:INFO|MARVILOX:CALC):(\w+)) )");
    int checked = 0;
    for (const QString &line : listed) {
        const QRegularExpressionMatch match = nameOfCommand.match(line);
        if (!match.hasMatch())
            continue;
        // The third group is empty for the commands that begin with "*", and these stand in the
        // table with their star.
        QString name = match.captured(3).isEmpty() ? match.captured(1) : match.captured(3);
        // The table gives these commands by their endings. Cutting the 11 characters of
        // "TRACE_RESET" leaves the ending with its underscore.
        if (name.startsWith("TRACE_RESET_") && name != "TRACE_RESET_MAXIMUM")
            name = name.mid(QString("TRACE_RESET").size());
        EXPECT_TRUE(table.contains('`' + name + '`')) << line.toStdString();
        ++checked;
    }
    // A listed line that the pattern does not match is skipped silently. The fixed number makes
    // the test fail if lines change their form and fewer than 41 are compared.
    EXPECT_EQ(checked, 10 + 8 + 10 + 13);

    // The blank after the command keeps a longer name with the same beginning from matching. What
    // follows the command in its line is its usage.
    const auto usageOf = [&](const QString &command) {
        const QStringList found = listed.filter(command + ' ');
        return found.isEmpty() ? std::string() : found.constFirst().section(command, 1).trimmed().toStdString();
    };
    EXPECT_EQ(usageOf("MARVILOX:INFO:PROFILE"), "[?|label]");
    EXPECT_EQ(usageOf("MARVILOX:INFO:SERIAL"), "(read only)");
    EXPECT_EQ(usageOf("SERVER:RESTART"), "(without effect)");
    EXPECT_EQ(usageOf("*CLS"), "(without effect)");
    EXPECT_EQ(usageOf("*TST"), "(trigger)");
}

TEST_F(Server, ShutsDownOnceAndCanStartAgain)
{
    // The server owns the device and deletes it on shutdown. The QPointer then becomes null, which
    // is checked below.
    const QPointer<ScriptedDevice> device = serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);
    ServerClient &silent = connectClient();
    // A recording, a sweep and a pending setup of the device make sure that the shutdown meets
    // work in progress.
    ASSERT_TRUE(server.startLocalRecording(ZRecordingController::SingleRecording));
    device->playFinished({-80, -40, -80});
    server.triggerDeviceSetup();
    QSignalSpy shutdowns(&server, &ZTcpServer::toggleShutdown);

    // Both commands arrive in one piece, so the second is already waiting while the first is
    // carried out. It must not announce another shutdown.
    admin.sendBytes("SERVER:SHUTDOWN\nSERVER:SHUTDOWN\n");
    for (ServerClient *client : {&admin, &viewer}) {
        client->awaitLine("ZINFO:Shutting down Server!");
        client->awaitLine("ZINFO:You will be disconnected now!");
        EXPECT_TRUE(client->awaitClose());
    }
    EXPECT_TRUE(silent.awaitClose());
    // A client that has not logged in is disconnected like the others but is told nothing.
    EXPECT_THAT(silent.lines(), IsEmpty());
    EXPECT_EQ(shutdowns.size(), 1);
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(device);
    EXPECT_EQ(server.deviceFailure(), "");
    // The recording has been completed with its one sweep, although nobody stopped it.
    EXPECT_EQ(replayedSweepCount(serverRecordings().value(0)), 1);
    // Reads the file without going through defaultLog(), which would flush. The shutdown must have
    // written the line itself.
    EXPECT_TRUE(readFile("log/default.log").contains("Shutting down Marvilox Networkserver"));
    // A timer left running could act on the deleted device or start the server again. Only the
    // timers directly below the server are looked at.
    for (const QTimer *timer : server.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(timer->isActive());

    // The same server object takes a new device, listens again and admits the admin, whose earlier
    // login must therefore have been given up.
    ScriptedDevice *next = serve<ScriptedDevice>();
    server.startServer();
    ASSERT_TRUE(eventually([&] { return server.isListening(); }));
    ServerClient &again = logIn(Admin);
    next->playFinished({-80, -40, -80});
    again.awaitLine("ZSWEEP");
}

TEST_F(Server, FinishesTheRecordingBeforeWaitingForAClientThatStalls)
{
    ScriptedDevice *device = serve<ScriptedDevice>();
    ServerClient &stalled = logIn(Admin);
    ASSERT_TRUE(server.startLocalRecording(ZRecordingController::SingleRecording));
    device->playFinished({-80, -40, -80});
    device->playFinished({-70, -30, -60});
    const QString recording = serverRecordings().value(0);

    stalled.stopReading();
    ZServerConnection *connection = connectionOf(stalled);
    // More than a megabyte stays in the server's own buffer because the client does not read, so
    // the shutdown cannot send its last lines to it.
    backUp(*connection, 1024 * 1024);

    // The wait for the stalled client ends in its disconnection; until then it is listed and has data waiting.
    struct
    {
        bool seen = false;
        int sweeps = 0;
        ScriptedDevice::Levels last;
        qint64 waiting = 0;
        int listed = 0;
    } atDisconnect;
    // The state of the recording is read inside this handler, at the moment when the connection
    // closes. After shutdown() has returned, it would not show which came first.
    QObject::connect(connection->socket(), &QAbstractSocket::stateChanged, connection,
                     [&](QAbstractSocket::SocketState state) {
                         // Only the first change to the closing state is recorded; exchange() sets
                         // the mark and tells whether it was set before.
                         if (state != QAbstractSocket::ClosingState || std::exchange(atDisconnect.seen, true))
                             return;
                         atDisconnect.sweeps = replayedSweepCount(recording);
                         atDisconnect.last = lastRecordedLevels(recording);
                         atDisconnect.waiting = connection->socket()->bytesToWrite();
                         atDisconnect.listed = connectionCount(server);
                     });

    server.shutdown();
    // Had the closing state not been reached before shutdown() returned, the values below would be
    // mere defaults.
    ASSERT_TRUE(atDisconnect.seen);
    EXPECT_GT(atDisconnect.waiting, 0);
    EXPECT_EQ(atDisconnect.listed, 1);
    // Both sweeps can be read, and the levels come from a file with a stop date. The recording was
    // therefore finished while the stalled client was still connected.
    EXPECT_EQ(atDisconnect.sweeps, 2);
    EXPECT_THAT(atDisconnect.last, ElementsAre(-70, -30, -60));
    EXPECT_EQ(replayedSweepCount(recording), 2);
    // The end of the wait has neither added to the recording nor begun another file.
    EXPECT_THAT(serverRecordings(), ElementsAre(recording));
}

} // namespace
