/*
 * Checks how a measuring server answers the text commands of its network clients, with a scripted
 * analyser in place of hardware. The fixture logs in two clients, one with admin rights and one
 * that reads only, and the tests send lines through them. What comes back is compared word for
 * word, then the device's recorded writes, the processor's state or the error log show whether a
 * command had an effect. The tests play sweeps and finished file reads into the device themselves,
 * so a command's result depends on what was played before it. Waiting goes through the clients'
 * sync(), without which an answer could still be under way when it is compared.
 */
#include "core/processing/profiles/zprofile.h"
#include "core/server/connection/zserverconnection.h"
#include "tests/core/server/serverfixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextCodec>

using namespace ServerUser;
using namespace testing;

namespace {

using Type = MarviloxDeviceType;
using Write = ScriptedDevice::Write;

/// An analyser with an identity, whose file requests the test answers.
class NamedDevice : public ScriptedDevice
{
public:
    using ScriptedDevice::ScriptedDevice;

    ZMarviloxChipInformation chipinfo() const override
    {
        // The description comes back as the first half of the IDN answer, "Handheld,04711".
        ZMarviloxChipInformation chip;
        chip.index = 3;
        chip.description = "Handheld";
        return chip;
    }
    QStringList manufacturerInformation() const override { return information; }
    quint16 features() const override { return options; }
    void readFile(quint16 fileId) override { requestedFiles << fileId; }

    // The last entry is what the SERIAL and IDN answers report. InformationAboutTheDevice removes
    // it to get the answer for a device without one.
    QStringList information = {"Model", "1", "2", "3", "4", "5", "04711"};
    quint16 options = 0;
    // Kept in the order of the calls with duplicates, so a test can tell two requests for one file
    // from a single one. File requests do not show in writes(), so a test that expects no effect
    // has to look here as well.
    QList<quint16> requestedFiles;
};

// One command and the complete list of its answers, without the "ZINFO:" in front. An empty list
// means that the server has to stay silent.
struct Exchange
{
    QByteArray command;
    QStringList answers;
};

// Each test starts with an HFV4 device that has been served and two clients that are logged in. A
// test that needs another family calls use() again, which puts a new object behind the device
// pointer.
class Commands : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base has to set up first, as the device is served and the clients log in on the
        // server that it holds.
        ServerFixture::SetUp();
        use(Type::HFV4);
        admin = &logIn(Admin);
        viewer = &logIn(Viewer);
    }

    // Serves a new device of the family and drops the calls and file requests that serving it
    // caused, so a test sees only what its own commands bring about. Settings made on the device
    // before, such as options or a range, have to be made again after this call.
    void use(Type family)
    {
        device = serve<NamedDevice>(family);
        device->forgetCalls();
        device->requestedFiles.clear();
    }

    /// The lines that start with \a prefix and that \a command causes.
    static QStringList answersTo(ServerClient *client, const QByteArray &command, const QString &prefix = "ZINFO:")
    {
        // The first sync lets lines still under way from earlier commands arrive before they are
        // counted. Without it they would be taken for answers to this command. The second one
        // waits until the server has dealt with the command, so an empty result means silence and
        // not haste.
        client->sync();
        const int before = client->lines(prefix).size();
        client->send(command);
        client->sync();
        QStringList answers = client->lines(prefix).mid(before);
        // This is the reply to sync() itself and not to the command, so it is taken out. Lines of
        // another prefix, such as ZCMD, pass through the next step unchanged, as only a leading
        // "ZINFO:" is cut.
        answers.removeAll("ZINFO:*WAI:Nothing to wait for (NOOP on server)");
        return answers.replaceInStrings(QRegularExpression("^ZINFO:"), QString());
    }

    // Runs the exchanges in the order given and on one client, so an entry may rely on the state
    // that the one before it left. A failure names the command and the rest still run.
    static void expect(ServerClient *client, const QList<Exchange> &exchanges)
    {
        for (const Exchange &exchange : exchanges)
            EXPECT_EQ(answersTo(client, exchange.command), exchange.answers) << exchange.command.constData();
    }

    /// The levels of a trace, as the server sends them.
    QString levels(const QByteArray &trace) { return viewer->ask("MARV:CALC:" + trace).section('$', 2, 2); }

    // Points to the device served last. A lambda that captures it by reference follows a later
    // use(), while a copy of the pointer would not.
    NamedDevice *device = nullptr;
    ServerClient *admin = nullptr;
    ServerClient *viewer = nullptr;
};

TEST(CommandSyntax, SplitsLabelCommandAndValue)
{
    // The parts are label, command and value. Without a bracket the label is "0", and without a
    // value the command counts as a question, so "C" becomes 0, C, "?". Values end at the next
    // blank: "C 5 6" keeps 5, and the second blank of "C  5" leaves the value empty. A tab does
    // not separate, so "C\t5" is all command.
    const struct
    {
        const char *line;
        QStringList parts;
    } cases[] = {
        {"C ?", {"0", "C", "?"}},
        {"C?", {"0", "C", "?"}},
        {"C", {"0", "C", "?"}},
        {"[12]C 1e8", {"12", "C", "1e8"}},
        {"[ a[b ]C ?", {"ab", "C", "?"}},
        {"C  5", {"0", "C", ""}},
        {"C 5 6", {"0", "C", "5"}},
        {"C ?\r", {"0", "C", "?"}},
        {"C?D 5", {"0", "C?D", "5"}},
        {"C?D?", {"0", "CD", "?"}},
        {"C\t5", {"0", "C\t5", "?"}},
        {"?", {"0", "", "?"}},
        {"]", {"", "", "?"}},
        {"a]b]c", {"a", "b", "?"}},
    };
    // The descriptor -1 stands for no socket: the parser is tried on its own, without a server or
    // a client.
    ZServerConnection connection(-1);
    for (const auto &c : cases) {
        QStringList parts;
        // The method is looked up by its name at run time. If it were renamed or no longer known
        // to the meta-object system, the call would fail, parts would stay empty and the cases
        // would report it.
        QMetaObject::invokeMethod(&connection, "validateCommand", Q_RETURN_ARG(QStringList, parts),
                                  Q_ARG(QString, c.line));
        EXPECT_EQ(parts, c.parts) << c.line;
    }
}

// Sends the viewer orders that would change the server, the device or the processor. Silence alone
// would not prove that nothing happened, so each kind of effect is looked up afterwards.
TEST_F(Commands, AReadOnlyClientChangesNothing)
{
    // The spy has to exist before the commands are sent, as it records only signals emitted after
    // its creation.
    const QSignalSpy shutdown(&server, &ZTcpServer::toggleShutdown);
    const ZNetworkServerAccessManager *users = server.accessManager();
    // The profile is really there, so SWP_PROF a fails for want of rights and not for want of a
    // file.
    writeFile("profiles/a.profile", "<profile id='a'><begin>100 MHz</begin></profile>");

    // The last line carries MARV:INFO, which a viewer may ask, in the label's place and an order
    // behind the bracket. It shows that the rights are judged by the command and not by how the
    // line begins.
    for (const char *command : {"SERVER:SHUTDOWN", "SERVER:CONFIG", "SERVER:CLIENTS", "SERV:RECMARV", "SERV:DCON_DEV",
                                "SERV:RLD_USR", "*RST", "*TST", "*CLS", "MARV:CTRL:START 100", "[1]MARV:CTRL:SWEEP 0",
                                "MARV:CTRL:RFILE 38", "MARV:CALC:RECORD 1", "MARV:CALC:PSUP 1", "MARV:CALC:SWP_PROF a",
                                "MARV:CALC:TRACE_AVG_BUF_SIZE 5", "MARV:INFO]MARV:CTRL:START 100"})
        EXPECT_THAT(answersTo(viewer, command), IsEmpty()) << command;

    EXPECT_THAT(shutdown, IsEmpty());
    // Stops the test here if DCON_DEV had replaced or removed the device, since the checks below
    // go through that pointer.
    ASSERT_EQ(server.device(), device);
    EXPECT_EQ(server.accessManager(), users);
    EXPECT_THAT(device->writes(), IsEmpty());
    EXPECT_THAT(device->requestedFiles, IsEmpty());
    EXPECT_FALSE(server.recorderIsStarted());
    // 20 is the size that the server starts with. The 5 sent above must not have reached the
    // processor.
    EXPECT_EQ(server.processor()->traceAverageBufferMaximumSize(), 20U);
}

TEST_F(Commands, ServerAndCommonCommands)
{
    // The answer repeats the command as it was typed, "*ese" in lower case too. The commands with
    // a star are matched closely: a carriage return behind "*OPC?" keeps the question mark in the
    // name and gives an empty answer, as does a value behind *ESE, and with a label the line is
    // unknown.
    expect(viewer, {
                       {"*OPC?", {"*OPC:Sending sweep data"}},
                       {"*ese", {"*ese:Event status enable (NOOP on server)"}},
                       {"*ESR\r", {"*ESR:Event status register (NOOP on server)"}},
                       {"*SRE ?", {"*SRE:Service request enable (NOOP on server)"}},
                       {"*STB", {"*STB:Read status byte (NOOP on server)"}},
                       {"*OPC?\r", {"*OPC?:"}},
                       {"*ESE 1", {"*ESE 1:"}},
                       {"[1]*OPC", {"Received UNKNOWN command: [1]*OPC"}},
                   });
    EXPECT_THAT(viewer->ask("SERVER:COMMANDS").toStdString(), StartsWith("ZINFO:SERVER:COMMANDS:Server commands:"));

    // The prefix is taken in its short form and in lower case, and the answer still carries the
    // long one. RESTART is an order that gives no answer, while a question put to SHUTDOWN gets an
    // error and does not shut the server down.
    expect(admin,
           {
               {"serv:cfg ?\r", {QString("SERVER:CON:Using port: %1").arg(port)}},
               {"SERVER:RESTART", {}},
               {"SERVER:SHUTDOWN?", {"SERVER:SHUTDOWN?:Error: SERVER:SHUTDOWN is an order, and has nothing to read"}},
               {"SERVER:NOSUCH", {"SERVER:NOSUCH:Error: SERVER:NOSUCH is no command of the server"}},
           });
    // This answer spans several lines, and only the first begins with "ZINFO:". answersTo() would
    // lose the rest, so the whole text is searched instead.
    admin->ask("*TST");
    admin->sync();
    EXPECT_THAT(admin->lines().join('\n').toStdString(),
                HasSubstr("\nZINFO:*TST:Marvilox connected:true\nMarvilox is sweeping:true\n\n"));

    // Has to come last, as it ends the server. The viewer did not ask for it and is disconnected
    // all the same.
    admin->send("SERV:SDN");
    EXPECT_TRUE(viewer->awaitClose());
    EXPECT_FALSE(server.isListening());
}

TEST_F(Commands, InformationAboutTheDevice)
{
    // Plays the end of two file reads, from which FMW and CALDATE are answered below. They have to
    // be emitted before the questions. The semicolon of the history comes out as a comma, as a
    // semicolon separates fields in other answers such as MAXH.
    emit device->fileReadFinished(MarviloxFile::History, "first;second", 0);
    emit device->fileReadFinished(MarviloxFile::CalibrationDate, "\x03\x14\x14\x20", 0);
    expect(viewer, {
                       {"MARV:INFO:DESC", {"MARV:INFO:DESC:Handheld"}},
                       {"marvilox:info:serial ?\r", {"marvilox:info:serial:04711"}},
                       {"[7] MARV:INFO:SER?", {"MARV:INFO:SER:04711"}},
                       {"*idn?", {"MARVILOX:INFO:IDN:Handheld,04711"}},
                       {"MARV:INFO:FMW", {"MARV:INFO:FMW:first,second"}},
                       {"MARV:INFO:CALDATE", {"MARV:INFO:CALDATE:14.03.2014"}},
                       {"MARV:INFO:NOSUCH ?", {}},
                   });
    // Without its last entry the device has no serial number, and the answer fills the place with
    // zeros, so that IDN keeps its two fields.
    device->information.removeLast();
    expect(viewer, {{"MARV:INFO:IDN", {"MARV:INFO:IDN:Handheld,00000"}}});

    // The same bits are named by family: with all 16 set, V5 reports six options and HF only two.
    // On NF, 0x8021 has three bits set and gives three names, while 0x0090 on HFV4 gives an empty
    // list.
    const struct
    {
        Type family;
        quint16 options;
        const char *names;
    } cases[] = {
        {Type::V5, 0xFFFF,
         "SF_20x_BROADBAND_DETECTOR,SF_001_MEMORY_EXTENSION_1MB,SF_020_PREAMPLIFIER,SF_002_TCXO_TIMEBASE_0_5PPM,"
         "SF_015_AUDIO_SIGNAL_DETECTION,SF_999_SPECIAL_CALIBRATION_OPTION"},
        {Type::HFV4, 0x0090, ""},
        {Type::HF, 0xFFFF, "SF_20x_BROADBAND_DETECTOR,SF_001_MEMORY_EXTENSION_1MB"},
        {Type::NF, 0x8021,
         "SF_006_STATIC_MAGNETIC_FIELD_SENSOR,SF_001_MEMORY_EXTENSION_1MB,SF_999_SPECIAL_CALIBRATION_OPTION"},
    };
    for (const auto &c : cases) {
        // The options are set after this call, because it serves a new device whose options are 0
        // again.
        use(c.family);
        device->options = c.options;
        EXPECT_EQ(viewer->ask("MARV:INFO:OPTIONS"), QString("ZINFO:MARV:INFO:OPTIONS:") + c.names);
    }
}

TEST_F(Commands, TheProfileNameReachesEveryoneUnlessItWouldBreakTheSetup)
{
    // The last question shows that the refused name did not replace Outdoor.
    expect(viewer, {
                       {"MARV:INFO:PROFILE Outdoor", {"MARV:INFO:PROFILE:Outdoor"}},
                       {"MARV:INFO:PROFILE x$1:5",
                        {R"(MARV:INFO:PROFILE:Error: "x$1:5" holds "$" or "#", which the setup announcement takes for )"
                         "the start of another part"}},
                       {"MARV:INFO:PROFILE ?", {"MARV:INFO:PROFILE:Outdoor"}},
                   });
    // The admin did not send the name and still hears of it. The announcement strings its parts
    // together with "$" and "#", so a name such as x$1:5 would read as a further part with number
    // 1.
    EXPECT_THAT(admin->awaitLine("DEVICE_SETUP").toStdString(), HasSubstr("$profile:Outdoor$1:900#"));

    expect(viewer, {{"MARV:INFO:SETUP", {"MARV:INFO:SETUP:Refresh Marvilox Environment"}}});
    admin->awaitLine("DEVICE_SETUP");
}

TEST_F(Commands, MaxHoldScalesOnlyLinearLevels)
{
    const QString time = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)";
    // The answer has four fields separated by semicolons: frequency, level, the time of the
    // maximum and the time of the last reset. The first two are compared exactly, the times only
    // by their form, where an empty one has to be truly empty.
    const auto expectRecord = [&](const QString &text, const QString &times) {
        const QString answer = viewer->ask("MARV:INFO:MAXH");
        EXPECT_EQ(answer.section(';', 0, 1), "ZINFO:MARV:INFO:MAXH:" + text);
        EXPECT_TRUE(answer.section(';', 2).contains(QRegularExpression('^' + times + '$'))) << answer;
    };

    // The highest of the three points is the middle one, so the record lies at 950 MHz, halfway
    // between 900 and 1000. A level in dBm is logarithmic already and keeps its unit, so 0.5 is
    // not turned into 500 of a smaller one. There has been no reset yet, hence the empty last
    // field.
    device->playFinished({-80, 0.5, -80});
    expectRecord("950.0 MHz;0.5 dBm", time + ';');
    expect(viewer, {{"MARV:INFO:RSTMAXH", {"MARV:INFO:RSTMAXH:Reset max hold"}}});
    expectRecord("0.0 MHz;-170.0 dBm", ';' + time);

    use(Type::NF);
    device->setVariable(SV::Sensor, ZSensor::ElectricField);
    device->setRange(ZFrequency(27.5, ZFrequency::kHz), ZFrequency(30, ZFrequency::kHz));
    // The levels have to rise, as a record only gives way to a higher one. Linear units get a
    // prefix: 4.2e-6 becomes 4.2 uV/m and 1500 becomes 1.5 kV/m. The second point of each sweep,
    // 1e-6, stays below, so the frequency is that of the start.
    const std::pair<double, const char *> cases[] = {{4.2e-6, "4.2 uV/m"}, {4.2e-3, "4.2 mV/m"}, {1500, "1.5 kV/m"}};
    for (const auto &[level, text] : cases) {
        device->playFinished({level, 1e-6});
        expectRecord(QString("27.5 kHz;") + text, time + ';' + time);
    }

    // The record keeps the unit that it was measured in until a sweep in the magnetic sensor's begins it anew.
    device->setVariable(SV::Sensor, ZSensor::MagneticX);
    expectRecord("27.5 kHz;1.5 kV/m", time + ';' + time);
    // 2e-6 is far below the 1500 on record and still replaces it, because the two are in different
    // units and cannot be compared.
    device->playFinished({2e-6, 1e-6});
    expectRecord("27.5 kHz;2.0 uT", time + ';' + time);
}

TEST_F(Commands, WritesReachTheDeviceOnlyWhenTheyMakeSense)
{
    // Returns the writes of this one command, as those before it are forgotten first. The sync is
    // needed, since send() does not wait for the server to act.
    const auto writesOf = [&](const QByteArray &command) {
        device->forgetCalls();
        admin->send(command);
        admin->sync();
        return device->writes();
    };

    // The size is moved away from 20 first, so that the 20 found below shows the SWEEP command
    // putting it back.
    server.processor()->setTraceAverageBufferSize(5);
    EXPECT_THAT(writesOf("MARV:CTRL:SWEEP 0"), ElementsAre(Write(SV::UsbMeasurementData, 0)));
    EXPECT_EQ(server.processor()->traceAverageBufferMaximumSize(), 20U);
    // A sweep reset is a call of its own on the device and not a variable that is written, so it
    // is counted apart. It also starts the maximum record anew, which the valid reset time shows.
    EXPECT_THAT(writesOf("MARV:CTRL:SWPRST 1"), IsEmpty());
    EXPECT_EQ(device->sweepResets(), 1);
    EXPECT_TRUE(server.maximumRecord().resetTime.isValid());
    EXPECT_THAT(writesOf("[a]marvilox:ctrl:atten 12.5\r"), ElementsAre(Write(SV::AttenuationFactor, 12.5F)));

    // 1e39 is too large for a float and 1e999 for a double as well. 65574 is 65536 + 38: cut to 16
    // bits it would ask for file 38, so it has to be refused before it is narrowed. SENS is
    // refused because this HFV4 device has no choice of sensor.
    for (const char *command : {"NOSUCH 1", "NOSUCH ?", "SENS 6", "START nan", "START -inf", "START 1e39",
                                "START 1e999", "RFILE", "RFILE 0", "RFILE x", "RFILE -1", "RFILE 65574"}) {
        EXPECT_THAT(writesOf(QByteArray("MARV:CTRL:") + command), IsEmpty()) << command;
        EXPECT_THAT(device->reads(), IsEmpty()) << command;
    }
    EXPECT_THAT(device->requestedFiles, IsEmpty());

    use(Type::NF);
    EXPECT_THAT(writesOf("MARV:CTRL:PREAMP 1"), IsEmpty());
    EXPECT_THAT(writesOf("MARV:CTRL:SENS 6"), ElementsAre(Write(SV::Sensor, 6)));
    // The client's number stays the same, but the value written depends on the family: sensor 6 is
    // written as 6 on NF and as 7 on ExtendedRange. The device object is kept here, so nothing has
    // to be served again.
    device->pretendToBe(Type::ExtendedRange);
    EXPECT_THAT(writesOf("MARV:CTRL:SENS 6"), ElementsAre(Write(SV::Sensor, 7)));
}

// A slip of a digit, STOPFRQ 25000 for 2500, would sweep 25 GHz on an analyser that goes to 10, and record it.
TEST_F(Commands, AValueBeyondWhatTheAnalyserCanDoChangesNothingAndNamesTheRange)
{
    device->forgetCalls();
    // The bounds of the attenuation belong to the range, as -10 and 30 are taken, while "above 0"
    // leaves 0 out for the span. 4.3e9 does not fit in 32 bits and 1e23 not in 64, so the range
    // has to be compared before a value becomes an integer. The RBW and DETECTOR lines with 2.5
    // and 0.5 show that fractions are not rounded.
    const struct
    {
        const char *line;
        const char *range; // Empty: taken.
    } cases[] = {
        {"MARV:CTRL:STOPFRQ 25000", "0 to 10000 MHz"},
        {"MARV:CTRL:STARTFRQ -2400", "0 to 10000 MHz"},
        {"MARV:CTRL:STARTFRQ 1e23", "0 to 10000 MHz"},
        {"MARV:CTRL:SPAN 100000", "above 0 to 10000 MHz"},
        {"MARV:CTRL:SPAN 0", "above 0 to 10000 MHz"},
        {"MARV:CTRL:RBW -1", "0 to 14"}, // The 15 bandwidths of the family.
        {"MARV:CTRL:RBW 2.5", "0 to 14"},
        {"MARV:CTRL:SWTIME -2.1e9", "above 0 to 65535 ms"},
        {"MARV:CTRL:DETECTOR 1e23", "one of 0, 1"},
        {"MARV:CTRL:DETECTOR 0.5", "one of 0, 1"},
        {"MARV:CTRL:SWEEPFREQUENCYPOINTS 4.3e9", "0 to 100000"},
        // From the code of the automatic attenuation to the family's largest attenuator.
        {"MARV:CTRL:ATTEN 200", "-10 to 30 dB"},
        {"MARV:CTRL:ATTEN -1e9", "-10 to 30 dB"},
        {"MARV:CTRL:ATTEN -10", ""},
        {"MARV:CTRL:ATTEN 30", ""},
        {"MARV:CTRL:STOPFRQ 2500", ""},
        {"MARV:CTRL:SWTIME 500", ""},
        {"MARV:CTRL:DETECTOR 1", ""},
    };
    for (const auto &c : cases) {
        const QString command = QString(c.line).section(' ', 0, 0);
        const QString value = QString(c.line).section(' ', 1);
        const QStringList answers = answersTo(admin, c.line);
        // The text after "which is" comes from the table, while command and value are repeated
        // from the line as sent.
        if (*c.range) {
            EXPECT_THAT(answers, ElementsAre(QString("%1:Error: \"%2\" is not a value that the command takes, which "
                                                     "is %3")
                                                 .arg(command, value, c.range)))
                << c.line;
            EXPECT_THAT(device->writes(), IsEmpty()) << c.line;
        } else {
            // Only that something was written is checked, not which variable or value.
            EXPECT_THAT(device->writes(), testing::Not(IsEmpty())) << c.line;
        }
        // Clears the writes for the next case, so that a refused value cannot fail through those
        // of a taken one before it.
        device->forgetCalls();
    }
}

// A slip in a digit of the stop (800 for 1800) left the range without width: the analyser swept none, no sweep came,
// and every write was answered as done. It is written all the same, as a client that moves the range up sets its
// start first and its stop next.
TEST_F(Commands, AStopAtOrBelowTheStartIsWrittenAndWarnedOf)
{
    // Sets the starting point for the exchanges, a range from 900 to 1000 MHz. The answers are of
    // no interest here.
    answersTo(admin, "MARV:CTRL:STOPFRQ 1000");
    answersTo(admin, "MARV:CTRL:STARTFRQ 900");
    const QString warning = "MARV:CTRL:%1:Warning: the stop, %2 MHz, lies at or below the start, %3 MHz: the analyser "
                            "sweeps no range, and no sweep comes, until one of them is moved";
    device->forgetCalls();
    // The order matters, as each line is judged against the range that the one before it left.
    // Stop 800 lies below start 900, and start 2400 lies above stop 800. Stop 2500 then mends the
    // range without a word, a start equal to it is warned of again, and 2400.5 is fine. Moving the
    // centre brings no warning.
    expect(admin, {{"MARV:CTRL:STOPFRQ 800", {warning.arg("STOPFRQ", "800", "900")}},
                   {"MARV:CTRL:STARTFRQ 2400", {warning.arg("STARTFRQ", "800", "2400")}},
                   {"MARV:CTRL:STOPFRQ 2500", {}},
                   {"MARV:CTRL:STARTFRQ 2500", {warning.arg("STARTFRQ", "2500", "2500")}},
                   {"MARV:CTRL:STARTFRQ 2400.5", {}},
                   {"MARV:CTRL:CENTFRQ 900", {}}});
    // The writes that were warned of are among those made, so the warning does not hold a value
    // back. Others may be there too.
    EXPECT_THAT(device->writes(), testing::IsSupersetOf({Write(SV::StopFrequency, 800), Write(SV::StartFrequency, 2400),
                                                         Write(SV::StartFrequency, 2500)}));
}

TEST_F(Commands, AValueThatIsNoNumberChangesNothingAndIsAnsweredWithAnError)
{
    // The peak file has to exist, or the suppression could not be switched on below.
    writeFile("config/peaks.xml", "<Spurs><DeviceConfig><Resolution frequency='1 MHz'/></DeviceConfig></Spurs>");
    // Switches everything on first. A text wrongly read as 0 would then switch something off or
    // change a size, and so show in the comparison.
    expect(admin, {
                      {"MARV:CALC:PSUP 1", {"MARV:CALC:PSUP:SuppressCustomPeaks"}},
                      {"MARV:CALC:RECORD 1", {"MARV:CALC:RECORD:Local recorder is started"}},
                      {"MARV:CALC:TRACE_AVG_BUF_SIZE 5", {"MARV:CALC:TRACE_AVG_BUF_SIZE:TraceAverageBufferSize:5"}},
                  });
    device->forgetCalls();
    // Takes all that the refused commands could have touched as one value. It is called before and
    // after them, and a single comparison covers the lot.
    const auto shared = [&] {
        return std::make_tuple(device->writes(), device->requestedFiles, device->sweepResets(),
                               device->getVariable(SV::CenterFrequency, 0), server.processor()->peakSuppression(),
                               server.recorderIsStarted(), server.processor()->traceAverageBufferMaximumSize());
    };
    const auto before = shared();

    const char *commands[] = {
        "MARV:CTRL:CENTFRQ", "marv:ctrl:span", "MARV:CTRL:SWEEP",  "MARV:CTRL:SWPRST",
        "MARV:CTRL:RFILE",   "MARV:CALC:PSUP", "MARV:CALC:RECORD", "MARV:CALC:TRACE_AVG_BUF_SIZE"};
    // The second blank leaves an empty value, and what follows it is dropped.
    const char *values[] = {"2400MHz", "abc", "1e", "nan", "inf", "-inf", "1e39", "0x10", " 2400 "};
    for (const char *command : commands) {
        for (const char *value : values) {
            // For " 2400 " the line holds two blanks in a row, so the server sees an empty value
            // and quotes it as "".
            const QString written = QString(value).startsWith(' ') ? QString() : value;
            EXPECT_THAT(
                answersTo(admin, QByteArray(command) + ' ' + value),
                ElementsAre(QString("%1:Error: \"%2\" is not a number that the command takes").arg(command, written)))
                << command << ' ' << value;
        }
    }
    // These are numbers, but not of the form needed: the switches want whole numbers without an
    // exponent, and a buffer size has no sign.
    for (const char *line : {"MARV:CALC:PSUP 1.5", "MARV:CALC:RECORD 1e0", "MARV:CALC:TRACE_AVG_BUF_SIZE -5"}) {
        const QString command = QString(line).section(' ', 0, 0);
        const QString value = QString(line).section(' ', 1);
        EXPECT_THAT(
            answersTo(admin, line),
            ElementsAre(QString("%1:Error: \"%2\" is not a number that the command takes").arg(command, value)));
    }
    // A client without the right to write is not told about a faulty value either.
    EXPECT_THAT(answersTo(viewer, "MARV:CTRL:CENTFRQ abc"), IsEmpty());
    EXPECT_EQ(shared(), before);

    // Without a value, a command reads.
    EXPECT_THAT(answersTo(admin, "MARV:CTRL:CENTFRQ ", "ZCMD"), Contains("ZCMD:1.1:0003:0004:0030:950"));
    // The recorder still runs from the RECORD 1 above, so none of the refused values stopped it.
    EXPECT_THAT(answersTo(admin, "MARV:CALC:RECORD"),
                ElementsAre("MARV:CALC:RECORD:Local recorder is started (manual) "));

    device->forgetCalls();
    // The same commands with proper values do take effect, so the silence of the device before was
    // due to the values. A leading plus sign is accepted.
    expect(admin, {
                      {"MARV:CTRL:CENTFRQ 2400", {}},
                      {"MARV:CTRL:SPAN +20.5", {}},
                      {"MARV:CALC:PSUP 0", {"MARV:CALC:PSUP:SuppressionDisabled"}},
                      {"MARV:CALC:RECORD 0", {"MARV:CALC:RECORD:Local recorder is stopped"}},
                      {"MARV:CALC:TRACE_AVG_BUF_SIZE 50", {"MARV:CALC:TRACE_AVG_BUF_SIZE:TraceAverageBufferSize:50"}},
                  });
    EXPECT_THAT(device->writes(), IsSupersetOf({Write(SV::CenterFrequency, 2400), Write(SV::SpanFrequency, 20.5F)}));
}

TEST_F(Commands, ValuesGoToEveryClientThatHasEverRead)
{
    // One read brings two lines, the bare value and a text with name and unit.
    EXPECT_THAT(answersTo(viewer, "MARV:CTRL:START ?", "ZCMD"),
                ElementsAre("ZCMD:1.1:0003:0004:0001:900", "ZCMD:1.1:0003:0010:StartFrequency:900 MHz"));
    admin->sync();
    // The admin has not read a value yet, so the viewer's read is not passed on to it.
    EXPECT_THAT(admin->lines("ZCMD"), IsEmpty());

    // One send may carry several commands, split at the line break. Two reads with two lines each
    // make four.
    EXPECT_THAT(answersTo(admin, "MARV:CTRL:STOP\nMARV:CTRL:SWT?", "ZCMD"), SizeIs(4));
    // The viewer has read before, so it now receives the values that the admin asked for without
    // asking again.
    viewer->awaitLine("ZCMD:1.1:0003:0010:SweepTime:0 ms");
}

TEST_F(Commands, EachFileRequestGetsItsOwnReplyOnce)
{
    // File 7 is asked for twice, as 7.9 loses its fraction. Both requests reach the device and are
    // owed a reply each. 65535 is the largest number that a file can have.
    admin->send("MARV:CTRL:RFILE 38\nMARV:CTRL:RFILE 7.9\nMARV:CTRL:RFILE 65535\nMARV:CTRL:RFILE 7\nMARV:CTRL:RFILE 9");
    admin->sync();
    EXPECT_THAT(device->requestedFiles, ElementsAre(38, 7, 65535, 7, 9));
    const int before = admin->lines().size();

    // The replies arrive in another order than the requests, with one for a file that nobody
    // wanted and a second one for 38, whose only request is settled by then. Both of these have to
    // be dropped.
    emit device->fileReadFinished(31, "not asked for", 0);
    // The length is given because the data holds a zero byte, at which a plain string would end.
    emit device->fileReadFinished(38, QByteArray("\xAB\0\x01", 3), 0);
    emit device->fileReadFinished(38, "again", 0);
    emit device->fileReadFinished(7, {}, 1);
    emit device->fileReadFinished(9, {}, 4);
    emit device->fileReadFinished(65535, {}, 0);
    emit device->fileReadFinished(7, {}, 3);
    admin->sync();
    viewer->sync();

    // Contents are sent in hexadecimal under the file's number plus 2000: 38 gives 2038 and 65535
    // gives 67535, with nothing behind the colon for an empty file. The two errors of file 7
    // settle one request each. Error 4 of file 9 brings no line, and the last entry is the reply
    // to sync().
    EXPECT_THAT(admin->lines().mid(before),
                ElementsAre("ZCMD:1.0:0003:0004:2038:ab0001",
                            "ZINFO:Failed to read file 7 from MARVILOX! Errorcode 1 (File not found)",
                            "ZCMD:1.0:0003:0004:67535:",
                            "ZINFO:Failed to read file 7 from MARVILOX! Errorcode 3 (File system access error)", _));
    EXPECT_THAT(viewer->lines("ZCMD"), IsEmpty());
}

TEST_F(Commands, TracesAreSentAndReset)
{
    // Before the first sweep the answer keeps its separators with nothing between them, so a
    // client can still split it.
    EXPECT_EQ(viewer->ask("MARV:CALC:TRACE_CUR"), "ZINFO:MARV:CALC:TRACE_CUR:$$$");

    // Three points over 2001 MHz lie 1000.5 MHz apart, which gives the 5.0005 GHz in the middle
    // below.
    device->setRange(ZFrequency(4000, ZFrequency::MHz), ZFrequency(6001, ZFrequency::MHz));
    device->play({-80, -40.12345678, -60});
    device->play({-70, -50, -80});
    device->play({-75, -45, -70});
    const QString time = R"(\d\d-\d\d-\d\d\.\d{3} \d\d\.\d\d\.\d{4})";
    const QString answer = viewer->ask("MARV:CALC:TRACE_CUR");
    EXPECT_TRUE(answer.contains(QRegularExpression("TRACE_CUR:" + time + "\\$" + time + "\\$"))) << answer;
    // The second sweep is the current one, as the third has only been played in and not finished.
    // It is missing from the average's count as well, which is 2.
    EXPECT_EQ(answer.section('$', 2), "-70#-50#-80$4000 MHz#5.0005 GHz#6.001 GHz");
    // Taken point by point over two sweeps: -70 from the second, -40.1235 and -60 from the first.
    // The level -40.12345678 is sent with six significant digits.
    EXPECT_EQ(levels("TRACE_MAX"), "-70#-40.1235#-60");
    EXPECT_EQ(levels("TRACE_MIN"), "-80#-50#-80");
    EXPECT_THAT(levels("TRACE_AVG").toStdString(), StartsWith("-75#"));

    expect(viewer, {
                       {"MARV:CALC:TRACE_AVG_BUF_SIZE", {"MARV:CALC:TRACE_AVG_BUF_SIZE:TraceAverageBufferSize:2"}},
                       {"MARV:CALC:TRACE_RST_MAX", {"MARV:CALC:TRACE_RST_MAX:Resetted Maximum Trace"}},
                       {"MARV:CALC:TRACE_RST_MIN", {"MARV:CALC:TRACE_RST_MIN:Resetted Minimum Trace"}},
                       {"MARV:CALC:TRACE_RST_AVG", {"MARV:CALC:TRACE_RST_AVG:Resetted Average Trace"}},
                       {"MARV:CALC:TRACE_AVG_BUF_SIZE", {"MARV:CALC:TRACE_AVG_BUF_SIZE:TraceAverageBufferSize:0"}},
                   });
    // The traces were reset, so they now show these levels. If the reset had failed, the first
    // point would still be -70 in the maximum and -80 in the minimum.
    device->play({-75, -45, -70});
    EXPECT_EQ(levels("TRACE_MAX"), "-75#-45#-70");
    EXPECT_EQ(levels("TRACE_MIN"), "-75#-45#-70");

    expect(admin, {{"MARV:CALC:TRACE_AVG_BUF_SIZE 50", {"MARV:CALC:TRACE_AVG_BUF_SIZE:TraceAverageBufferSize:50"}}});
    EXPECT_EQ(server.processor()->traceAverageBufferMaximumSize(), 50U);

    // An average of no sweeps would keep the running sweep as it was at that line.
    expect(admin, {{"MARV:CALC:TRACE_AVG_BUF_SIZE 0",
                    {"MARV:CALC:TRACE_AVG_BUF_SIZE:Error: \"0\" is not a value that the command takes, which is 1 or "
                     "more sweeps"}}});
    EXPECT_EQ(server.processor()->traceAverageBufferMaximumSize(), 50U);

    // Long sweeps fill the buffer sooner than the average's size: the answer counts those that it takes.
    server.processor()->setMaxSweepBufferSize(1);
    // Six sweeps are played against a size of 50, but only three fit: the mean of -50, -40 and -30
    // is -40. With all six it would be -55.
    for (const double level : {-80, -70, -60, -50, -40, -30})
        device->playFinished(ScriptedDevice::Levels(10'001, level));
    EXPECT_EQ(server.processor()->trace(ZTrace::Average).at(0).value, -40) << "the mean of the newest three";
    expect(viewer, {{"MARV:CALC:TRACE_AVG_BUF_SIZE", {"MARV:CALC:TRACE_AVG_BUF_SIZE:TraceAverageBufferSize:3"}}});
}

TEST_F(Commands, PeakSuppressionAndTriggersComeFromTheServersFiles)
{
    // The configuration names a file that is not there yet: the log says why the suppression stays off.
    expect(admin, {{"MARV:CALC:PSUP 1", {"MARV:CALC:PSUP:SuppressionDisabled"}}});
    EXPECT_THAT(errorLog(),
                HasSubstr(("The peak suppression file " + QDir::current().absoluteFilePath("config/peaks.xml")
                           + " cannot be read (it does not exist), so the custom peak suppression is off")
                              .toStdString()));
    writeFile("config/peaks.xml", "<Spurs><DeviceConfig><Resolution frequency='1 MHz'/></DeviceConfig></Spurs>");
    writeFile("config/triggers.ini", "[Band]\nenabled=true\nvalue=-40\n");

    expect(admin, {
                      {"MARV:CALC:PSUP 1", {"MARV:CALC:PSUP:SuppressCustomPeaks"}},
                      {"MARV:CALC:PSUP", {"MARV:CALC:PSUP:SuppressCustomPeaks"}},
                      {"MARV:CALC:PSUP -1", {"MARV:CALC:PSUP:SuppressionDisabled"}},
                      {"MARV:CALC:TRG_REF 1", {}},
                      {"MARV:CALC:NOSUCH", {}},
                  });
    EXPECT_TRUE(server.maximumRecord().resetTime.isValid());
    // The trigger file exists by now, so the empty list shows that TRG_REF with a value loads
    // nothing.
    EXPECT_THAT(server.processor()->triggers(), IsEmpty());

    // Without a value it reloads the triggers, and a client that only reads may ask for that.
    expect(viewer, {{"MARV:CALC:TRG_REF", {"MARV:CALC:TRG_REF:Trigger reloaded"}}});
    EXPECT_THAT(server.processor()->triggers(), SizeIs(1));

    // A file that is not there, as one named with a slip, is no file without triggers.
    ASSERT_TRUE(QFile::remove("config/triggers.ini"));
    // Answer and error log share this wording and differ only in how they begin.
    const QString fault = "trigger file " + QDir::current().absoluteFilePath("config/triggers.ini")
                        + " cannot be read (it does not exist), so no trigger watches the sweeps";
    expect(viewer, {{"MARV:CALC:TRG_REF", {"MARV:CALC:TRG_REF:Error: the " + fault}}});
    // The trigger loaded before is gone. The peak suppression differs: with a damaged file it
    // keeps the spurs it has read.
    EXPECT_THAT(server.processor()->triggers(), IsEmpty());
    EXPECT_THAT(errorLog(), HasSubstr((">> The " + fault).toStdString()));

    // Nor is one saved by Windows PowerShell's Out-File, of which QSettings reads no group.
    writeFile("config/triggers.ini",
              QTextCodec::codecForName("UTF-16LE")->fromUnicode("\ufeff[Band]\r\nenabled=true\r\nvalue=-40\r\n"));
    expect(viewer,
           {{"MARV:CALC:TRG_REF",
             {"MARV:CALC:TRG_REF:Error: the trigger file " + QDir::current().absoluteFilePath("config/triggers.ini")
              + " cannot be read (it is written in UTF-16, as an editor or Windows PowerShell's Out-File saves "
                "it, and nothing in it is read: save it as UTF-8), so no trigger watches the sweeps"}}});
    // The file has to be missing again for the last case, where only its neighbour trigger.ini is
    // there.
    ASSERT_TRUE(QFile::remove("config/triggers.ini"));

    // One cut short is not switched to, and the log says where it is damaged.
    writeFile("config/peaks.xml", "<Spurs><DeviceConfig>");
    // The text has 21 characters, so the end is met at column 22.
    expect(admin, {{"MARV:CALC:PSUP 1", {"MARV:CALC:PSUP:SuppressionDisabled"}}});
    EXPECT_THAT(errorLog(),
                HasSubstr(("The peak suppression file " + QDir::current().absoluteFilePath("config/peaks.xml")
                           + " cannot be read (unexpected end of file at line 1, column 22), so the custom peak "
                             "suppression keeps the spurs read before")
                              .toStdString()));

    // A file that the configuration names with a slip of one beside it is told with the one meant.
    ASSERT_TRUE(QFile::rename("config/peaks.xml", "config/Peaks.xml"));
    writeFile("config/trigger.ini", "[Band]\nenabled=true\nvalue=-40\n");
    expect(admin, {{"MARV:CALC:PSUP 1", {"MARV:CALC:PSUP:SuppressionDisabled"}}});
    EXPECT_THAT(errorLog(),
                HasSubstr(("The peak suppression file " + QDir::current().absoluteFilePath("config/peaks.xml")
                           + " cannot be read (it does not exist; the nearest is Peaks.xml)")
                              .toStdString()));
    expect(viewer,
           {{"MARV:CALC:TRG_REF",
             {"MARV:CALC:TRG_REF:Error: the trigger file " + QDir::current().absoluteFilePath("config/triggers.ini")
              + " cannot be read (it does not exist; the nearest is trigger.ini), so no trigger watches the "
                "sweeps"}}});
}

TEST_F(Commands, AProfileIsAppliedOnlyFromItsFolderAndForTheDevicesFamily)
{
    // The family and the label are in the text, so the copy for another family can be made by
    // replacing them.
    const QByteArray profile = "<profile id='gsm'><validdevice>hf</validdevice><label>GSM 900</label>"
                               "<begin>925 MHz</begin><end>960 MHz</end></profile>";
    writeFile("profiles/gsm.profile", profile);
    // A valid profile one folder above. If ../outside were followed as a path, it would be found
    // and applied.
    writeFile("outside.profile", profile);
    writeFile("profiles/mains.profile", QByteArray(profile).replace(">hf<", ">nf<").replace("GSM 900", "Mains"));

    // The name %1 has to come back as typed and must not be taken for a placeholder when the
    // answer is put together.
    expect(admin,
           {
               {"MARV:CALC:SWP_PROF", {"MARV:CALC:SWP_PROF:Custom profile"}},
               {"MARV:CALC:SWP_PROF %1", {"MARV:CALC:SWP_PROF:Profile %1 does not exist on JYD"}},
               {"MARV:CALC:SWP_PROF ../outside", {"MARV:CALC:SWP_PROF:Profile ../outside does not exist on JYD"}},
           });
    EXPECT_THAT(device->writes(), IsEmpty());

    // The profile is applied twice on purpose, see the count of children below. The question is
    // answered with the label, "GSM 900", while INFO:PROFILE gives the name gsm.
    expect(admin,
           {
               {"MARV:CALC:SWP_PROF gsm", {"MARV:CALC:SWP_PROF:Applied profile gsm"}},
               {"MARV:CALC:SWP_PROF gsm", {"MARV:CALC:SWP_PROF:Applied profile gsm"}},
               {"MARV:CALC:SWP_PROF mains",
                {"MARV:CALC:SWP_PROF:Profile mains does not exist on JYD: it is meant for another family of "
                 "analysers"}},
               {"MARV:CALC:SWP_PROF ?", {"MARV:CALC:SWP_PROF:GSM 900"}},
               // A slip in the name is told with the names it is near.
               {"MARV:CALC:SWP_PROF GSM", {"MARV:CALC:SWP_PROF:Profile GSM does not exist on JYD; the nearest is gsm"}},
               {"MARV:CALC:SWP_PROF gsm.profile",
                {"MARV:CALC:SWP_PROF:Profile gsm.profile does not exist on JYD; the nearest is gsm"}},
           });
    // Both ends of the range come from the profile. Further writes are allowed, as applying one
    // sets more than these two.
    EXPECT_THAT(device->writes(), IsSupersetOf({Write(SV::StartFrequency, 925), Write(SV::StopFrequency, 960)}));
    // The processor keeps only the profile in use, so applying one repeatedly does not pile them
    // up.
    EXPECT_THAT(server.processor()->findChildren<ZProfile *>(), SizeIs(1));

    // It is the server's profile now, for every client.
    expect(viewer, {{"MARV:INFO:PROFILE ?", {"MARV:INFO:PROFILE:gsm"}}});
    EXPECT_TRUE(eventually([&] { return !viewer->lines("DEVICE_SETUP").filter("$profile:gsm$").isEmpty(); }));

    // A file that is there but cannot be applied is named with why, after the answer that clients know.
    writeFile("profiles/cut.profile", QByteArray(profile).left(40));
    // Sound XML without a profile in it, so the reason given has to differ from that of the
    // damaged file.
    writeFile("profiles/other.profile", "<?xml version='1.0'?><settings/>");
    expect(admin, {{"MARV:CALC:SWP_PROF cut",
                    {"MARV:CALC:SWP_PROF:Profile cut does not exist on JYD: it cannot be read: unexpected end of file "
                     "at line 1, column 41"}},
                   {"MARV:CALC:SWP_PROF other",
                    {"MARV:CALC:SWP_PROF:Profile other does not exist on JYD: it holds no "
                     "profile"}}});
    EXPECT_THAT(errorLog(), HasSubstr("The profile cut is not applied: it cannot be read: unexpected end of file"));
    EXPECT_THAT(errorLog(), Not(HasSubstr("The profile %1 is not applied"))) << "nor is one that is not there";
    // A profile that fails leaves the one applied before in place.
    EXPECT_EQ(server.processor()->profile()->label(), "GSM 900");

    // What it reads other than written, the answer tells, and so does the error log.
    writeFile("profiles/slip.profile", "<profile id='slip'><begin>9O5 MHz</begin><end>960 MHz</end>"
                                       "<setting variable='ResolutionBandwidth'>1O</setting></profile>");
    const char *slips =
        "read other than written: its setting ResolutionBandwidth \"1O\" is no number and is left out, "
        "so the analyser keeps its own; its begin \"9O5 MHz\" is no plain frequency and is read as 95 MHz";
    expect(admin, {{"MARV:CALC:SWP_PROF slip", {QString("MARV:CALC:SWP_PROF:Applied profile slip; %1").arg(slips)}}});
    EXPECT_THAT(errorLog(), HasSubstr(slips));

    // A digit too many would make the analyser sweep beyond what it can, as a command would not: what it does not
    // take is not sent, and the answer and the error log name it.
    writeFile("profiles/far.profile", "<profile id='far'><begin>925 MHz</begin><end>96000 MHz</end></profile>");
    // The earlier profiles wrote a stop frequency too, which would fail the check below that none
    // is written.
    device->forgetCalls();
    const char *beyond = "its end \"96000 MHz\" is not a value that the analyser takes, which is 0 to 10000 MHz: the "
                         "analyser keeps its own";
    expect(admin, {{"MARV:CALC:SWP_PROF far",
                    {QString("MARV:CALC:SWP_PROF:Applied profile far; not taken: %1").arg(beyond)}}});
    EXPECT_THAT(device->writes(), Contains(Write(SV::StartFrequency, 925)));
    // Compares only the variable of each write, so a stop of any value counts, one cut down to the
    // limit as well. The start of the same profile is still written.
    EXPECT_THAT(device->writes(), Not(Contains(Field(&Write::first, SV::StopFrequency))));
    EXPECT_THAT(errorLog(), HasSubstr(beyond));
}

} // namespace

// A command that the server cannot carry out says so: none goes unanswered.
TEST_F(Commands, EachCommandThatCannotBeCarriedOutGetsAnError)
{
    const struct
    {
        QByteArray line;
        const char *answer;
    } cases[] = {
        {"MARV:CALC:RECORD 2",
         R"(MARV:CALC:RECORD:Error: "2" is not a value that the command takes, which is one of 0 and 1)"},
        {"MARV:INFO:PROFILE a$b",
         R"(MARV:INFO:PROFILE:Error: "a$b" holds "$" or "#", which the setup announcement takes for the start of another part)"},
        {"MARV:INFO:PROFILE a#b",
         R"(MARV:INFO:PROFILE:Error: "a#b" holds "$" or "#", which the setup announcement takes for the start of another part)"},
        {"SERVER:SHUTDOWN?", "SERVER:SHUTDOWN?:Error: SERVER:SHUTDOWN is an order, and has nothing to read"},
        {"SERVER:NOSUCH", "SERVER:NOSUCH:Error: SERVER:NOSUCH is no command of the server"},
    };
    // Exactly one line is allowed, so an error followed by a normal answer would fail.
    for (const auto &c : cases)
        EXPECT_THAT(answersTo(admin, c.line), ElementsAre(c.answer)) << c.line.constData();
    EXPECT_EQ(server.recorderMode(), ZRecordingController::NoRecording);

    // A question mark without a blank asks as one with it.
    EXPECT_EQ(answersTo(admin, "SERVER:CONFIG?"), answersTo(admin, "SERVER:CONFIG ?"));
    // Two empty lists would also be equal, so this makes sure that there was an answer to compare.
    EXPECT_FALSE(answersTo(admin, "SERVER:CONFIG?").isEmpty());

    // A NUL byte cuts its line, and what follows it in the same read: that is said.
    admin->send(QByteArray("\0MARV:CALC:RECORD ?", 19));
    EXPECT_EQ(admin->awaitLine("ZINFO:Error: a NUL"),
              "ZINFO:Error: a NUL byte ended the line, and what followed it in the same read was dropped");
    // The connection has to survive the dropped line and still answer.
    admin->sync();
}
