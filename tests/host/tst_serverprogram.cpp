/*
 * Runs the built trq-server as a child process and checks it from outside, by what it sends,
 * prints, writes to disk and exits with. A test that connects writes a configuration, picks a
 * port, starts the program and waits for its first output before it opens a client, since an
 * earlier connection could find nobody listening. It then logs in, exchanges text lines and stops
 * the process, because the exit code and the recording can be judged only after the end. Test and
 * server share files on disk, among them log/error.log, found relative to the working directory
 * that the child inherits.
 */
#include "core/recording/tdr/ztdrdocument.h"
#include "tests/support/serverclient.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// An upper bound and not a delay: a wait ends as soon as its condition holds, so the full minute
// is spent only when something fails.
constexpr int ProgramTimeoutMs = 60'000;

// A failed start is recorded without leaving the test. The caller's next ASSERT on the program
// ends it, which gives a caller that has lowered a process limit the chance to restore it first.
void start(QProcess &program, const QStringList &arguments)
{
    program.start(TestEnvironment::programPath("trq-server"), arguments);
    EXPECT_TRUE(program.waitForStarted()) << program.errorString();
}

/// A point of a sweep as the server sends it: the level and the frequency in MHz.
struct Point
{
    double level;
    double megahertz;
};

/// The next whole sweep that \a client receives.
QVector<Point> nextSweep(ServerClient &client)
{
    // Positions after splitting a line at ':', counted from 0. In "ZSWEEP:a:b:2:3:xyz" this is
    // part 2 of 3 and its chunk is "xyz".
    enum Field { PartField = 3, PartsField = 4, ChunkField = 5 };
    // Positions in the joined payload, whose sections are separated by '$'. It is cut up only
    // after the last part has arrived, so a part may end in the middle of a number.
    enum Section { LevelSection = 2, FrequencySection = 3 };

    QString payload;
    QStringList fields;
    do {
        fields = client.awaitLine("ZSWEEP:").split(':');
        // Part 1 begins a new sweep, so anything gathered before it is dropped. A sweep sent as
        // part 1 of 1 leaves the loop after this one line.
        if (fields.value(PartField).toInt() == 1)
            payload.clear();
        payload += fields.value(ChunkField);
    } while (fields.value(PartField) != fields.value(PartsField));

    const QStringList levels = payload.section('$', LevelSection, LevelSection).split('#');
    const QStringList frequencies = payload.section('$', FrequencySection, FrequencySection).split('#');
    EXPECT_EQ(levels.size(), frequencies.size());
    QVector<Point> points;
    // Bounded by both lists, because the size check above only reports a mismatch and goes on; the
    // shorter list must not be read past its end.
    for (int i = 0; i < levels.size() && i < frequencies.size(); ++i) {
        EXPECT_TRUE(frequencies.at(i).endsWith(" MHz")) << frequencies.at(i).toStdString();
        points.append({levels.at(i).toDouble(), frequencies.at(i).section(' ', 0, 0).toDouble()});
    }
    return points;
}

// The parameter pairs the value for --device with the signal that stops the server. The
// reconnection test uses only the device and stops with SIGTERM in both runs.
class ServerProgramRun : public testing::TestWithParam<std::pair<const char *, int>>
{
};

// The signal arrives while the recorder is still running, so the shutdown itself has to finish the
// file for the replay at the end to find its sweeps.
TEST_P(ServerProgramRun, ServesSweepsAndFinishesItsRecordingOnASignal)
{
    const auto [device, stopSignal] = GetParam();
    const quint16 port = freePort();
    QProcess program;
    start(program, {"--config", writeServerFiles(), "--address", "127.0.0.1", "--port", QString::number(port),
                    "--device", device});
    ASSERT_TRUE(program.waitForReadyRead(ProgramTimeoutMs)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAll(), "Listening on 127.0.0.1 port " + QByteArray::number(port) + '\n');

    ServerClient admin(port);
    ASSERT_EQ(admin.logIn(ServerUser::Admin), "AUTHENTICATION:255");
    admin.awaitLine("ZSWEEP");
    EXPECT_EQ(admin.ask("MARV:CALC:RECORD 1"), "ZINFO:MARV:CALC:RECORD:Local recorder is started");
    for (int i = 0; i < 3; ++i)
        admin.awaitLine("ZSWEEP");

    // QProcess::terminate() sends SIGTERM on Unix and could not deliver the SIGINT of the second
    // pair, hence the direct kill.
    kill(pid_t(program.processId()), stopSignal);
    admin.awaitLine("ZINFO:Shutting down Server!");
    ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }, ProgramTimeoutMs));
    // A process killed by a signal it does not handle counts as CrashExit. NormalExit with code 0
    // therefore shows that the server caught the signal and left by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardError(), "");
    ASSERT_EQ(serverRecordings().size(), 1);
    // Three sweeps were awaited after the recorder had started, but two are enough here, which
    // leaves room for one that did not reach the file.
    EXPECT_GE(replayedSweepCount(serverRecordings().first()), 2);
}

TEST_P(ServerProgramRun, ReconnectsItsSimulatedDeviceAsAFreshOne)
{
    const quint16 port = freePort();
    QProcess program;
    start(program, {"--config", writeServerFiles(), "--address", "127.0.0.1", "--port", QString::number(port),
                    "--device", GetParam().first});
    ASSERT_TRUE(program.waitForReadyRead(ProgramTimeoutMs)) << program.readAllStandardError().toStdString();

    ServerClient admin(port);
    ASSERT_EQ(admin.logIn(ServerUser::Admin), "AUTHENTICATION:255");
    admin.awaitLine("ZSWEEP");
    // The second pass records from the device that the first pass reconnected, so it also shows
    // that a recorder can be started again after a reconnection.
    for (const char *request : {"*RST", "SERVER:RECONNECT_MARVILOX"}) {
        // A recording ends with the analyser that it holds, and says so to every client and to whoever asks.
        EXPECT_EQ(admin.ask("MARV:CALC:RECORD 1"), "ZINFO:MARV:CALC:RECORD:Local recorder is started") << request;
        admin.send(request);
        EXPECT_EQ(admin.awaitLine("ZINFO:Local recorder has stopped"),
                  "ZINFO:Local recorder has stopped: the analyser was reconnected")
            << request;
        EXPECT_THAT(admin.awaitLine("ZINFO:SERVER:RECONNECT_MARVILOX:").toStdString(),
                    testing::HasSubstr(" has reconnected device: "));
        admin.awaitLine("DEVICE_SETUP");
        EXPECT_EQ(admin.ask("MARV:CALC:RECORD ?", "ZINFO:MARV:CALC:RECORD"),
                  "ZINFO:MARV:CALC:RECORD:Local recorder is not started (failed: the analyser was reconnected) ")
            << request;
        // Counted before sweeping is switched on, so that old lines do not satisfy the wait. With
        // 5 lines before, it takes 7 to pass: a single new one is not enough.
        const int before = admin.lines("ZSWEEP").size();
        admin.send("MARV:CTRL:SWEEPING 1");
        EXPECT_TRUE(eventually([&] { return admin.lines("ZSWEEP").size() > before + 1; }, ProgramTimeoutMs)) << request;
    }
    EXPECT_EQ(admin.ask("*TST"), "ZINFO:*TST:Marvilox connected:true");

    kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }, ProgramTimeoutMs));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardError(), "");
}

// Two pairs cover both devices and both signals without running all four combinations. The device
// name becomes the suffix of the test name, so it must be unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Devices, ServerProgramRun,
                         testing::Values(std::pair("preview", SIGTERM), std::pair("emulator", SIGINT)),
                         [](const auto &info) { return info.param.first; });

TEST(ServerProgram, ThePreviewSeesTheSameTestSignalAsTheDesktop)
{
    const quint16 port = freePort();
    QProcess program;
    start(program, {"--config", writeServerFiles(), "--address", "127.0.0.1", "--port", QString::number(port),
                    "--device", "preview"});
    ASSERT_TRUE(program.waitForReadyRead(ProgramTimeoutMs)) << program.readAllStandardError().toStdString();

    // A WLAN access point on channel 6, at -35 dBm over a noise of -85 ± 3 dBm, from 2400 to 2500 MHz.
    ServerClient viewer(port);
    ASSERT_EQ(viewer.logIn(ServerUser::Viewer), "AUTHENTICATION:16");
    const QVector<Point> sweep = nextSweep(viewer);
    ASSERT_FALSE(sweep.isEmpty());
    // Dereferencing the result needs at least one point, which the ASSERT above guarantees.
    const Point peak =
        *std::max_element(sweep.begin(), sweep.end(), [](const Point &a, const Point &b) { return a.level < b.level; });
    // -60 dBm is the midpoint between the signal at -35 and the noise at -85, so noise alone
    // cannot pass.
    EXPECT_GT(peak.level, -60);
    EXPECT_NEAR(peak.megahertz, 2437, 10);
    EXPECT_EQ(sweep.first().megahertz, 2400);
    // The lower edge of the sweep lies outside the channel and shows noise only: -88 to -82 dBm
    // fits between these two bounds.
    EXPECT_LT(sweep.first().level, -80);
    EXPECT_GT(sweep.first().level, -90);

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(ProgramTimeoutMs));
}

TEST(ServerProgram, LivesOnPastAFileSizeLimitAndKeepsTheWholeSweeps)
{
    constexpr rlim_t LimitBytes = 64 * 1024;
    const QString config = writeServerFiles();
    const quint16 port = freePort();
    QProcess program;
    {
        // The server inherits the limit, and with it the signal that would end it where it is not ignored.
        rlimit previous = {};
        getrlimit(RLIMIT_FSIZE, &previous);
        // Only the soft limit is lowered. The hard limit stays as it was, so this process may
        // raise the soft one again without privileges.
        const rlimit limit = {LimitBytes, previous.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        start(program,
              {"--config", config, "--address", "127.0.0.1", "--port", QString::number(port), "--device", "preview"});
        // The limit applies to the test process too, so it is lifted as soon as the child is
        // running; the child keeps the copy it inherited.
        setrlimit(RLIMIT_FSIZE, &previous);
    }
    ASSERT_TRUE(program.waitForReadyRead(ProgramTimeoutMs)) << program.readAllStandardError().toStdString();

    ServerClient admin(port);
    ASSERT_EQ(admin.logIn(ServerUser::Admin), "AUTHENTICATION:255");
    EXPECT_EQ(admin.ask("MARV:CALC:RECORD 1"), "ZINFO:MARV:CALC:RECORD:Local recorder is started");
    EXPECT_THAT(admin.awaitLine("ZINFO:Local recorder has stopped").toStdString(),
                testing::AllOf(testing::StartsWith("ZINFO:Local recorder has stopped: cannot write "),
                               testing::EndsWith("-recording_part_0.tdr: File too large")));
    // Sweeps must go on arriving after the recorder has given up: the full file ends the recording
    // and not the measurement.
    const int sweeps = admin.lines("ZSWEEP").size();
    EXPECT_TRUE(eventually([&] { return admin.lines("ZSWEEP").size() > sweeps; }, ProgramTimeoutMs));
    EXPECT_EQ(admin.ask("*TST"), "ZINFO:*TST:Marvilox connected:true");

    ASSERT_EQ(serverRecordings().size(), 1);
    QByteArray content = readFile(serverRecordings().first());
    EXPECT_LE(content.size(), qint64(LimitBytes));
    const std::unique_ptr<ZTdrDocument> recording(ZTdrDocument::fromXml(&content));
    ASSERT_TRUE(recording);
    EXPECT_GE(recording->sweepCount(), 1);

    kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }, ProgramTimeoutMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(ServerProgram, SaysInOneLineWhyItCannotStart)
{
    // Occupies a port for the whole test, so that the otherwise valid arguments of the last case
    // fail at listening.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost));
    // The cases append an option that is already in this list, and thus rely on the last value of
    // a repeated option being the one that counts.
    const QStringList valid = {"--config",  writeServerFiles(), "--device", "preview",
                               "--address", "127.0.0.1",        "--port",   QString::number(squatter.serverPort())};
    // Once the configuration is read, the error log says it too: a server that the system starts has no terminal,
    // and its error log told of its start and not of its end.
    const struct
    {
        QStringList arguments;
        const char *complaint;
        // Whether the complaint must also appear in log/error.log; where false, it must be absent
        // there.
        bool logged;
    } cases[] = {
        {{"--device", "preview"}, "trq-server.ini\" is missing", false},
        {valid + QStringList{"--config", "nowhere.ini"}, "\"nowhere.ini\" is missing", false},
        {valid + QStringList{"--config", "Server.ini"},
         "\"Server.ini\" is missing, unreadable or empty; the nearest is server.ini", false},
        {valid + QStringList{"--port", "70000"}, "\"70000\" is not a port", false},
        {valid + QStringList{"--address", "example.org"}, "\"example.org\" is not an IP address", false},
        {valid + QStringList{"--device", "toaster"}, "unknown device \"toaster\"", true},
        {valid + QStringList{"--device", "usb"}, "no USB analyser", true},
        {valid, "cannot listen on port", true},
    };
    for (const auto &c : cases) {
        // Removed before each start, so that a complaint logged by an earlier case cannot be
        // mistaken for one of this case.
        QFile::remove("log/error.log");
        QProcess program;
        start(program, c.arguments);
        ASSERT_TRUE(program.waitForFinished(ProgramTimeoutMs)) << c.complaint;
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitCode(), 1) << c.complaint;
        EXPECT_THAT(errors.toStdString(), testing::HasSubstr(c.complaint));
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
        EXPECT_EQ(program.readAllStandardOutput(), "");
        QFile log("log/error.log");
        // A log that does not exist reads as empty, which satisfies the cases that must not log
        // and fails those that must.
        const std::string logged = log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
        if (c.logged)
            EXPECT_THAT(logged, testing::HasSubstr("trq-server cannot serve: " + std::string(c.complaint)));
        else
            EXPECT_THAT(logged, testing::Not(testing::HasSubstr(c.complaint)));
    }
}

} // namespace
