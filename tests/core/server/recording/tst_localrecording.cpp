#include "core/device/zmarviloxfactory.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/server/recording/zrecordingschedule_p.h"
#include "core/server/zserverconfig.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/core/server/serverfixture.h"
#include "tests/support/usb/simulatedanalyser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>

using namespace ServerUser;
using namespace testing;

namespace {

constexpr auto None = ZRecordingController::NoRecording;
constexpr auto Single = ZRecordingController::SingleRecording;
constexpr auto Batch = ZRecordingController::BatchRecording;

constexpr char TaskFile[] = "tasks/recording-tasks.ini";
constexpr int HalfAnHourMs = 1'800'000;

QByteArray task(const QByteArray &group, const QByteArray &name, const QByteArray &duration = "2",
                const QByteArray &unit = "hours")
{
    return '[' + group + "]\nName=" + name + "\nfile=" + name + ".profile\nDuration=" + duration + "\nunit=" + unit
         + '\n';
}

void writeProfile(const QByteArray &name, int startMHz, int stopMHz)
{
    writeFile("profiles/" + name + ".profile", QString("<profile id='%1'><begin>%2 MHz</begin><end>%3 MHz</end>"
                                                       "<setting variable='ResolutionBandwidth'>1</setting></profile>")
                                                   .arg(name.constData())
                                                   .arg(startMHz)
                                                   .arg(stopMHz)
                                                   .toUtf8());
}

QStringList groupsOfTaskFile()
{
    return QSettings(TaskFile, QSettings::IniFormat).childGroups();
}

/// The names of the recordings without the time that they begin with, in the order of that time.
QStringList recordingNames()
{
    return serverRecordings().replaceInStrings(
        QRegularExpression(R"(^recordings/\d{4}-\d\d-\d\d/\d\d-\d\d-\d\d_\d{3}-)"), QString());
}

void expectHead(const QString &path, const QString &profile, double start, double stop)
{
    const auto recording = openRecording(readFile(path));
    ASSERT_TRUE(recording) << path;
    EXPECT_EQ(recording->profile(), profile);
    EXPECT_THAT(
        recording->variables().toStdMap(),
        IsSupersetOf({Pair("StartFrequency", start), Pair("StopFrequency", stop), Pair("ResolutionBandwidth", 1.0)}));
}

/// The first and the last frequency of each sweep of a recording, in MHz, as they are stored.
std::vector<std::pair<double, double>> sweepRanges(const QString &path)
{
    const auto recording = openRecording(readFile(path));
    std::vector<std::pair<double, double>> ranges;
    for (int i = 0; recording && i < recording->sweepCount(); ++i) {
        const ZSweep sweep = recording->sweepAt(i);
        ranges.emplace_back(sweep.first().frequency.floatValue(ZFrequency::MHz),
                            sweep.last().frequency.floatValue(ZFrequency::MHz));
    }
    return ranges;
}

class LocalRecording : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        device = serve<ScriptedDevice>();
        admin = &logIn(Admin);
        writeProfile("Low", 100, 200);
        writeProfile("High", 2400, 2500);
    }

    /// The text of the answer to a calculation command.
    QString calculate(const QByteArray &command) { return admin->ask("MARV:CALC:" + command).section(':', 4); }

    using Deadline = ZRecordingController::Deadline;
    using State = ZRecordingController::State;

    State state() { return server.localRecorder().state(); }

    /// How long the recorder waits for \a deadline; nothing if it does not.
    std::optional<int> waitFor(Deadline deadline) { return server.localRecorder().waitFor(deadline); }

    /// Lets the time up to a deadline that the recorder waits for pass.
    void expire(Deadline deadline) { ASSERT_TRUE(server.localRecorder().reach(deadline)) << int(deadline); }

    void measure(int sweeps) const
    {
        for (int i = 0; i < sweeps; ++i)
            device->playFinished({-80, -40, -80});
    }

    ScriptedDevice *device = nullptr;
    ServerClient *admin = nullptr;
};

TEST_F(LocalRecording, RunsUntilItIsStoppedInPartsOfHalfAnHour)
{
    device->setSweeping(false);
    EXPECT_EQ(calculate("RECORD"), "Local recorder is not started");
    EXPECT_EQ(calculate("RECORD 2"), R"(Error: "2" is not a value that the command takes, which is one of 0 and 1)");
    EXPECT_EQ(calculate("RECORD 1"), "Local recorder is started");
    EXPECT_TRUE(device->isSweeping());
    measure(3);
    EXPECT_EQ(calculate("BREC 1"), "Local recorder is already started (manual) ");

    EXPECT_EQ(waitFor(Deadline::NextPart), HalfAnHourMs);
    expire(Deadline::NextPart);
    measure(2);
    EXPECT_TRUE(waitFor(Deadline::NextPart));
    EXPECT_EQ(calculate("BREC ?"), "Local recorder is started (manual) ");
    EXPECT_EQ(calculate("RECORD 0"), "Local recorder is stopped");
    measure(1);

    EXPECT_EQ(server.recorderMode(), None);
    EXPECT_FALSE(server.maximumRecord().resetTime.isValid());
    ASSERT_THAT(recordingNames(), ElementsAre("recording_part_0.tdr", "recording_part_1.tdr"));
    const QStringList files = serverRecordings();
    EXPECT_EQ(QFileInfo(files[0]).fileName().left(12), QFileInfo(files[1]).fileName().left(12));
    EXPECT_EQ(replayedSweepCount(files[0]), 3);
    EXPECT_EQ(replayedSweepCount(files[1]), 2);
}

TEST_F(LocalRecording, AStartThatFailsSaysWhyAndLeavesNoFile)
{
    // The answer says why, and so does the error log, with the whole path.
    const auto expectRefusal = [&](const QByteArray &command, const std::string &reason, const char *logged) {
        const size_t logSize = errorLog().size();
        const std::string answer = "Local recorder is not started (failed: " + reason;
        EXPECT_THAT(calculate(command).toStdString(), StartsWith(answer)) << reason;
        EXPECT_THAT(calculate("RECORD ?").toStdString(), StartsWith(answer)) << reason;
        EXPECT_EQ(server.recorderMode(), None) << reason;
        EXPECT_THAT(errorLog().substr(logSize), HasSubstr(logged)) << reason;
    };

    // The answer names the file with its folder.
    constexpr char Unreadable[] = "cannot run tasks/recording-tasks.ini: ";
    const std::string taskFile = "cannot run " + QDir::current().absoluteFilePath(TaskFile).toStdString();
    expectRefusal("BREC 1", taskFile + ": it does not exist) ", Unreadable);
    writeFile(TaskFile, "[control]\nloop=true\n");
    expectRefusal("BREC 1", taskFile + ": it has no tasks) ", Unreadable);
    // Saved by Windows PowerShell's Out-File, whose tasks QSettings does not read.
    writeFile(TaskFile, QTextCodec::codecForName("UTF-16LE")
                            ->fromUnicode(QString("\ufeff[control]\r\nloop=true\r\n" + task("a", "Low"))));
    expectRefusal("BREC 1",
                  taskFile
                      + ": it is written in UTF-16, as an editor or Windows PowerShell's Out-File saves it, and "
                        "nothing in it is read: save it as UTF-8) ",
                  Unreadable);
    writeFile(TaskFile, "[control]\nstart=25:00\n" + task("a", "Low"));
    expectRefusal("BREC 1", taskFile + ": its start time is invalid) ", Unreadable);
    writeFile(TaskFile, "[control]\nloop=ja\n" + task("a", "Low"));
    expectRefusal("BREC 1", taskFile + ": its loop \"ja\" is neither true nor false) ", Unreadable);
    writeFile(TaskFile, "[control]\nloop=1\n" + task("a", "Low", "0") + task("b", "Idle", "0"));
    expectRefusal("BREC 1", taskFile + ": its loop takes no time) ", Unreadable);

    ASSERT_TRUE(QDir("recordings").removeRecursively());
    writeFile(TaskFile, task("a", "Low"));
    const std::string recordingFolder = "cannot write " + QDir::current().absoluteFilePath("recordings/").toStdString();
    expectRefusal("RECORD 1", recordingFolder, "cannot write recordings/");
    expectRefusal("BREC 1", recordingFolder, "cannot write recordings/");
    EXPECT_THAT(groupsOfTaskFile(), ElementsAre("a"));

    // A disk that is full when the head is to be written.
    ASSERT_TRUE(QDir().mkdir("recordings"));
    {
        const FullDisk full;
        EXPECT_THAT(calculate("RECORD 1").toStdString(),
                    AllOf(StartsWith("Local recorder is not started (failed: cannot write "),
                          EndsWith("-recording_part_0.tdr: File too large) ")));
        EXPECT_THAT(calculate("RECORD ?").toStdString(), EndsWith("-recording_part_0.tdr: File too large) "));
    }
    EXPECT_THAT(serverRecordings(), IsEmpty());
    EXPECT_EQ(calculate("RECORD 0"), "Local recorder is stopped");
    EXPECT_EQ(calculate("RECORD ?"), "Local recorder is not started");
}

// A slip in a task would record the wrong length, or the band of the task before, under the task's own name.
TEST_F(LocalRecording, RefusesEachTaskWithASlipByNameAndRunsTheOthers)
{
    writeFile("profiles/Slipped.profile", "<profile id='Slipped'><begin>24OO MHz</begin><end>2500 MHz</end>"
                                          "<setting variable='ResolutionBandwidth'>1O</setting></profile>");
    writeFile("profiles/Far.profile", "<profile id='Far'><begin>2400 MHz</begin><end>25000 MHz</end></profile>");
    // "Unit=hours" would record for two minutes, and without its "file" a task records the band the analyser has.
    // A line commented out with '#' is no slip, before the first group too.
    writeFile(TaskFile, "#loop=true\n" + task("a", "Low", "1", "second") + task("b", "Low", "abc") + task("c", "Broken")
                            + task("d", "High", "2", "hours") + task("e", "Low", "-5") + task("f", "Slipped")
                            + task("g", "Low").replace("unit=", "Unit=") + task("h", "Low").replace("file=", "fiel=")
                            + task("i", "Far") + task("j", "Low") + task("j", "High") + task("k", "Low")
                            + "Duration=5\n" + task("l", "Low").replace("unit=", "unit")
                            + "[m]\nName=idle\nDuration=5\n" + task("n", "low")
                            + task("o", "Low").replace("Duration=2\n", "Dura\"tion=2\"\n")
                            + task("p", "Low").replace("Duration=", "Duration;=")
                            + task("q", "Low").replace("Duration=", "#Duration=10\nDuration="));
    const size_t logSize = errorLog().size();
    const QString answer = calculate("BREC 1");
    const QStringList refusals = {
        R"(task "Low" [a]: its unit "second" is none of seconds, minutes, hours and days)",
        R"(task "Low" [b]: its Duration "abc" is no whole number of 0 or more)",
        R"(task "Low" [e]: its Duration "-5" is no whole number of 0 or more)",
        R"(task "Low" [g]: its key "Unit" is none that it reads; the nearest is "unit")",
        R"(task "Low" [h]: its key "fiel" is none that it reads; the nearest is "file")",
        // A block copied and not renamed, and a key written again further down.
        R"(task "High" [j]: its group is written twice in the file, and the two would be read as one)",
        R"(task "Low" [k]: its key "Duration" is written twice, and only the last would count)",
        // Passed over, "unithours" would record for two minutes.
        R"(task "Low" [l]: its line "unithours" is no "key=value", and would be passed over)",
        // Without its file, a pause whose name has a slip would record the band that the analyser has.
        R"(task "idle" [m]: its Name "idle" is a slip of "Idle", which makes a task a pause: without a file it would )"
        R"(record the band that the analyser has)",
        // QSettings reads a '=' between quotes as part of the name, and a ';' as the beginning of a comment.
        R"(task "Low" [o]: its line "Dura"tion=2"" is no "key=value", and would be passed over)",
        R"(task "Low" [p]: its line "Duration;=2" is no "key=value", and would be passed over)",
        // The file names are those of a file system in which letter case counts.
        R"(task "low" [n]: its profile low.profile cannot be applied: it does not exist; the nearest is Low.profile)",
        R"(task "Far" [i]: its profile Far.profile holds what the analyser does not take: its end "25000 MHz" is )"
        R"(not a value that the analyser takes, which is 0 to 10000 MHz: the analyser keeps its own)",
        R"(task "Slipped" [f]: its profile Slipped.profile is read other than written: its setting )"
        R"(ResolutionBandwidth "1O" is no number and is left out, so the analyser keeps its own; its begin )"
        R"("24OO MHz" is no plain frequency and is read as 24 MHz)",
        R"(task "Broken" [c]: its profile Broken.profile cannot be applied: it does not exist)",
    };
    EXPECT_EQ(answer, "Local recorder is started; refused: " + refusals.join("; "));
    for (const QString &refusal : refusals)
        EXPECT_THAT(errorLog().substr(logSize), HasSubstr(refusal.toStdString()));
    EXPECT_EQ(calculate("BREC ?"), "Local recorder is started (batch, Profile: High) ");
    measure(2);
    server.stopLocalRecording();
    ASSERT_EQ(serverRecordings().size(), 1);
    expectHead(serverRecordings().first(), "High", 2400, 2500);
}

// QSettings reads what follows a quote that no line closes as part of its value, or passes over all of it: the tasks
// below were gone without a word, and the task above ran under a name that held them.
TEST_F(LocalRecording, RefusesTheTasksThatAQuoteLeftOpenTakesAndRunsTheOthers)
{
    const struct
    {
        QByteArray slip;
        QStringList refusals;
    } cases[] = {
        {"Name=\"Roof\n",
         {R"(task "Roof" [b]: its line "Name="Roof" opens a quote that no line closes, and the lines after it are read )"
          R"(as part of its value)",
          R"(task "" [c]: its group is not read: the line "Name="Roof" above it opens a quote that no line closes, and )"
          R"(what follows is read as part of it, or passed over)"}},
        // A quote in a name has QSettings pass over the rest of the file.
        {"un\"it=hours\n",
         {R"(task "" [b]: its line "un"it=hours" opens a quote that no line closes, and the lines after it are read as )"
          R"(part of its value)",
          R"(task "" [c]: its group is not read: the line "un"it=hours" above it opens a quote that no line closes, and )"
          R"(what follows is read as part of it, or passed over)"}},
    };
    for (const auto &[slip, refusals] : cases) {
        SCOPED_TRACE(slip.toStdString());
        writeFile(TaskFile, task("a", "High", "2", "hours") + "[b]\nfile=Low.profile\nDuration=1\nunit=hours\n" + slip
                                + task("c", "Low"));
        EXPECT_EQ(calculate("BREC 1"), "Local recorder is started; refused: " + refusals.join("; "));
        EXPECT_EQ(calculate("BREC ?"), "Local recorder is started (batch, Profile: High) ");
        server.stopLocalRecording();
    }
}

// A reset or a reconnect takes the analyser that the recording holds: it ends, and every client is told so.
TEST_F(LocalRecording, AReconnectThatEndsTheRecordingIsToldToEveryClient)
{
    ServerClient &viewer = logIn(Viewer);
    EXPECT_EQ(calculate("RECORD 1"), "Local recorder is started");
    measure(2);
    admin->send("*RST");
    for (ServerClient *client : {admin, &viewer}) {
        EXPECT_EQ(client->awaitLine("ZINFO:Local recorder has stopped"),
                  "ZINFO:Local recorder has stopped: the analyser was reconnected");
    }
    EXPECT_FALSE(server.recorderIsStarted());
    EXPECT_EQ(replayedSweepCount(serverRecordings().value(0)), 2);
}

TEST_F(LocalRecording, GoesOnInANewFileWhenItsFileHasBeenDeleted)
{
    ServerClient &viewer = logIn(Viewer);
    EXPECT_EQ(calculate("RECORD 1"), "Local recorder is started");
    measure(2);
    const QString deleted = serverRecordings().value(0);
    ASSERT_TRUE(QFile::remove(deleted));
    // The sweep that went into the deleted file is lost with it; the next ones are kept.
    measure(3);
    server.stopLocalRecording();

    const QStringList files = serverRecordings();
    ASSERT_THAT(recordingNames(), ElementsAre("recording_part_1.tdr"));
    EXPECT_EQ(replayedSweepCount(files[0]), 2);
    const QString notice = "ZINFO:Local recorder continues in " + QFileInfo(files[0]).fileName() + ": "
                         + QFileInfo(deleted).absoluteFilePath() + " has been deleted";
    for (ServerClient *client : {admin, &viewer})
        EXPECT_EQ(client->awaitLine("ZINFO:Local recorder continues"), notice);
    EXPECT_THAT(admin->lines("ZINFO:Local recorder continues"), SizeIs(1));
    EXPECT_THAT(errorLog(), HasSubstr("Local recorder's file " + deleted.toStdString() + " has been deleted"));
}

TEST_F(LocalRecording, GoesOnInANewFileAtEachChangeOfASettingThatTheHeadNames)
{
    ServerClient &viewer = logIn(Viewer);
    int boundaryChanges = 0;
    QObject::connect(server.processor(), &ZSweepProcessor::boundaryChanged, [&] { ++boundaryChanges; });
    const auto change = [&](const QByteArray &setting) {
        const int before = boundaryChanges;
        admin->send("MARV:CTRL:" + setting);
        ASSERT_TRUE(eventually([&] { return boundaryChanges > before; })) << setting.constData();
        admin->sync();
    };

    EXPECT_EQ(calculate("RECORD 1"), "Local recorder is started");
    measure(2);
    change("CENTFRQ 1000");
    measure(3);
    // A setting written by a command makes a new file, too; what the analyser changes by itself does not.
    change("ATTEN 10");
    measure(1);
    emit device->variableRead(SV::SweepTime, 250);
    measure(1);
    change("RBW 3");
    // The file has no sweep yet, so it is begun again under the new range.
    change("CENTFRQ 1200");
    measure(2);
    server.stopLocalRecording();

    const QStringList files = serverRecordings();
    ASSERT_THAT(recordingNames(), ElementsAre("recording_part_0.tdr", "recording_part_1.tdr", "recording_part_2.tdr",
                                              "recording_part_3.tdr"));
    const struct
    {
        double start, stop, resolution;
        int sweeps;
    } expected[] = {{900, 1000, 2, 2}, {950, 1050, 2, 3}, {950, 1050, 2, 2}, {1150, 1250, 3, 2}};
    for (int i = 0; i < files.size(); ++i) {
        const auto recording = openRecording(readFile(files[i]));
        ASSERT_TRUE(recording) << i;
        const auto &e = expected[i];
        EXPECT_THAT(recording->variables().toStdMap(),
                    IsSupersetOf({Pair("StartFrequency", e.start), Pair("StopFrequency", e.stop),
                                  Pair("ResolutionBandwidth", e.resolution)}))
            << i;
        EXPECT_THAT(sweepRanges(files[i]), Each(Pair(e.start, e.stop))) << i;
        EXPECT_EQ(replayedSweepCount(files[i]), e.sweeps) << i;
    }

    // The client saw each recorded sweep, with the times that the files give it.
    QStringList recordedStarts;
    for (const QString &path : files) {
        const auto recording = openRecording(readFile(path));
        for (int i = 0; i < recording->sweepCount(); ++i)
            recordedStarts << recording->sweepAt(i).startTime().toString("hh-mm-ss.zzz dd.MM.yyyy");
    }
    admin->sync();
    QStringList liveStarts = admin->lines("ZSWEEP:");
    for (QString &line : liveStarts)
        line = line.section(':', 5).section('$', 0, 0);
    EXPECT_EQ(liveStarts, recordedStarts);

    const auto continuedIn = [](const QString &path, const QString &reason = "the range or the resolution") {
        return "ZINFO:Local recorder continues in " + QFileInfo(path).fileName() + ": " + reason + " has changed";
    };
    for (ServerClient *client : {admin, &viewer}) {
        EXPECT_THAT(
            client->lines("ZINFO:Local recorder"),
            ElementsAre(continuedIn(files[1]), continuedIn(files[2], "AttenuationFactor"), continuedIn(files[3])));
    }
    EXPECT_EQ(openRecording(readFile(files[2]))->variables().value("AttenuationFactor"), 10);
}

// A replay suppresses the spurs of every sweep of a file by the mode that its head names: the sweeps measured after a
// client switched the suppression would be shown with the spurs of the mode before, or without those of their own.
TEST_F(LocalRecording, GoesOnInANewFileWhenThePeakSuppressionIsSwitched)
{
    writeFile("config/peaks.xml", R"(<PeakSuppression><DeviceConfig><Resolution frequency="1 MHz">
        <Suppress frequency="950 MHz" width="2 MHz" maxPeak="20"/></Resolution></DeviceConfig></PeakSuppression>)");
    ServerClient &viewer = logIn(Viewer);
    // The notice of the next file comes before the answer.
    const auto suppress = [this](const QByteArray &mode) {
        return admin->ask("MARV:CALC:PEAKSUPPRESSION " + mode, "ZINFO:MARV:CALC:PEAKSUPPRESSION:").section(':', 4);
    };
    EXPECT_EQ(calculate("RECORD 1"), "Local recorder is started");
    measure(2);
    EXPECT_EQ(suppress("1"), "SuppressCustomPeaks");
    measure(3);
    // Choosing the mode that is set begins no file.
    EXPECT_EQ(suppress("1"), "SuppressCustomPeaks");
    measure(1);
    EXPECT_EQ(suppress("0"), "SuppressionDisabled");
    measure(2);
    server.stopLocalRecording();

    const QStringList files = serverRecordings();
    ASSERT_THAT(recordingNames(), ElementsAre("recording_part_0.tdr", "recording_part_1.tdr", "recording_part_2.tdr"));
    const std::pair<int, int> expected[] = {{ZSweepProcessor::SuppressionDisabled, 2},
                                            {ZSweepProcessor::SuppressCustomPeaks, 4},
                                            {ZSweepProcessor::SuppressionDisabled, 2}};
    for (int i = 0; i < files.size(); ++i) {
        const auto recording = openRecording(readFile(files[i]));
        ASSERT_TRUE(recording) << i;
        EXPECT_EQ(recording->suppressionMode(), expected[i].first) << i;
        EXPECT_EQ(replayedSweepCount(files[i]), expected[i].second) << i;
    }
    for (ServerClient *client : {admin, &viewer}) {
        EXPECT_THAT(client->lines("ZINFO:Local recorder"),
                    ElementsAre("ZINFO:Local recorder continues in " + QFileInfo(files[1]).fileName()
                                    + ": the peak suppression has changed",
                                "ZINFO:Local recorder continues in " + QFileInfo(files[2]).fileName()
                                    + ": the peak suppression has changed"));
    }
}

TEST_F(LocalRecording, AFileThatFailsIsLoggedOnceAndTheNextOneIsTried)
{
    ASSERT_TRUE(server.startLocalRecording(Single));
    measure(1);
    {
        const FullDisk full;
        measure(3);
    }
    EXPECT_FALSE(server.recorderIsStarted());

    ASSERT_TRUE(QDir().rename("recordings", "away"));
    expire(Deadline::NextPart);
    EXPECT_FALSE(server.recorderIsStarted());
    EXPECT_EQ(QByteArray::fromStdString(errorLog()).count("Local recorder cannot write"), 2);

    ASSERT_TRUE(QDir().mkdir("recordings"));
    expire(Deadline::NextPart);
    measure(2);
    server.stopLocalRecording();
    ASSERT_THAT(recordingNames(), ElementsAre("recording_part_2.tdr"));
    EXPECT_EQ(replayedSweepCount(serverRecordings()[0]), 2);
}

TEST_F(LocalRecording, AFileThatFailsStopsThereAndIsToldToEveryClient)
{
    ServerClient &viewer = logIn(Viewer);
    ServerClient &stranger = connectClient();
    EXPECT_EQ(calculate("RECORD 1"), "Local recorder is started");
    measure(2);
    ASSERT_THAT(serverRecordings(), SizeIs(1));
    const QString path = serverRecordings()[0];
    const auto sweepsIn = [&path] { return readFile(path).count("</Sweep>"); };
    ASSERT_EQ(sweepsIn(), 2);
    {
        const FullDisk full;
        measure(2);
    }
    const qint64 size = QFileInfo(path).size();
    measure(2);

    const std::string reason = "cannot write " + QFileInfo(path).absoluteFilePath().toStdString() + ": ";
    for (ServerClient *client : {admin, &viewer}) {
        EXPECT_THAT(client->awaitLine("ZINFO:Local recorder has stopped").toStdString(),
                    StartsWith("ZINFO:Local recorder has stopped: " + reason));
    }
    EXPECT_THAT(calculate("RECORD ?").toStdString(), StartsWith("Local recorder is not started (stopped: " + reason));
    EXPECT_THAT(admin->lines("ZINFO:Local recorder has stopped"), SizeIs(1));
    EXPECT_EQ(stranger.logIn(SecondViewer), "AUTHENTICATION:16");
    EXPECT_THAT(stranger.lines(), ElementsAre("AUTHENTICATION:16"));

    // What was written before stays as it was, without a part of a sweep written after the disk had room again.
    EXPECT_EQ(sweepsIn(), 2);
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(calculate("RECORD 0"), "Local recorder is stopped");
    EXPECT_EQ(calculate("RECORD ?"), "Local recorder is not started");
}

TEST_F(LocalRecording, AFileWaitsForTheSettingsButNotForEver)
{
    device->setAnswering(false);
    device->cache()->invalidate(SV::SweepTime);

    ASSERT_TRUE(server.startLocalRecording(Single));
    server.stopLocalRecording();
    ASSERT_TRUE(server.startLocalRecording(Single));
    EXPECT_TRUE(server.recorderIsStarted());
    EXPECT_THAT(serverRecordings(), IsEmpty());

    ASSERT_TRUE(eventually([] { return !serverRecordings().isEmpty(); }));
    server.stopLocalRecording();
    ASSERT_THAT(serverRecordings(), SizeIs(1));
    EXPECT_EQ(openRecording(readFile(serverRecordings()[0]))->variables().value("StopFrequency"), 1000);
}

TEST_F(LocalRecording, ABatchRunsItsTasksOnTimeAndCrossesThemOff)
{
    serve();
    writeFile(TaskFile, task("c", "High", "2", "seconds") + task("a", "Low", "2", "seconds") + "[control]\nloop=False\n"
                            + task("b", "Idle", "1", "seconds"));

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(calculate("BREC 1"), "Local recorder is started");
    ASSERT_TRUE(eventually([&] { return server.recorderMode() == None; }));
    EXPECT_GE(clock.elapsed(), 5000);

    EXPECT_THAT(groupsOfTaskFile(), ElementsAre("control"));
    ASSERT_THAT(recordingNames(), ElementsAre("Low-recording_part_0.tdr", "High-recording_part_0.tdr"));
    expectHead(serverRecordings()[0], "Low", 100, 200);
    expectHead(serverRecordings()[1], "High", 2400, 2500);
}

// Written anew through QSettings, the file lost its comments, and a group written twice, refused for it, came back as
// one task with the keys of both, which the next batch ran without a word.
TEST_F(LocalRecording, CrossesOffTheTaskThatRanAndLeavesTheRestOfTheFileAsWritten)
{
    serve();
    const QByteArray comment = "; the roof, every night\n";
    const QByteArray rest =
        "[control]\nloop=False\n\n" + task("b", "High", "3", "hours") + task("b", "Idle", "1", "hours");
    writeFile(TaskFile, comment + rest + task("a", "Low", "1", "seconds"));

    EXPECT_THAT(calculate("BREC 1").toStdString(), HasSubstr("refused: task \"Idle\" [b]: its group is written twice"));
    ASSERT_TRUE(eventually([&] { return server.recorderMode() == None; }));
    EXPECT_EQ(readFile(TaskFile), comment + rest);
    EXPECT_THAT(calculate("BREC 1").toStdString(), HasSubstr("refused: task \"Idle\" [b]: its group is written twice"));
}

// Read as Latin-1, files written in UTF-8 put the recordings in a folder "KÃ¼che" that does not exist, named a
// profile "KÃ¼che.profile" that cannot be found, and left a task whose group holds such a letter in the file after it
// had run, to run again.
TEST_F(LocalRecording, ReadsItsFilesAsUtf8AndCrossesOffATaskWhateverItsGroupHolds)
{
    serve();
    QDir().mkpath(QString::fromUtf8("Küche"));
    writeFile("server.ini", readFile("server.ini").replace("recordings=recordings", "recordings=Küche"));
    ASSERT_TRUE(server.loadConfigFile("server.ini"));
    writeProfile("Küche", 100, 200);
    writeFile(TaskFile, task("tâche", "Küche", "1", "seconds") + task("t%U00E2che2", "Idle", "1", "seconds")
                            + task("tâche3", "Küche", "1", "second") + "[control]\nloop=False\n");

    EXPECT_EQ(calculate("BREC 1"), QString::fromUtf8("Local recorder is started; refused: task \"Küche\" [tâche3]: its "
                                                     "unit \"second\" is none of seconds, minutes, hours and days"));
    ASSERT_TRUE(eventually([&] { return server.recorderMode() == None; }));
    EXPECT_THAT(groupsOfTaskFile(), ElementsAre("control", QString::fromLatin1("t\xC3\xA2"
                                                                               "che3")));
    const QStringList files = serverRecordings(QString::fromUtf8("Küche"));
    ASSERT_THAT(files, SizeIs(1));
    EXPECT_TRUE(files[0].endsWith(QString::fromUtf8("-Küche-recording_part_0.tdr"))) << files[0].toStdString();
    expectHead(files[0], QString::fromUtf8("Küche"), 100, 200);
}

TEST_F(LocalRecording, EachTaskRecordsItsOwnRangeFromAnAnalyserThatAnswersLate)
{
    FakeUsbBus bus;
    const auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::HFV4);
    bus.attach(analyser->chipSetup(), analyser);
    server.connectDevice(ZMarviloxFactory::openFirstMarvilox());
    admin->awaitLine("DEVICE_SETUP");
    writeFile(TaskFile, task("a", "High") + task("b", "Low"));

    // The first task has to start an analyser that is still taking its profile.
    ASSERT_FALSE(server.device()->isSweeping());
    EXPECT_EQ(calculate("BREC 1"), "Local recorder is started");
    for (const char *firstPoint : {"$2400.000000 MHz", "$100.000000 MHz"}) {
        ASSERT_TRUE(eventually([&] { return admin->lines("ZSWEEP").filter(firstPoint).size() >= 2; }));
        expire(Deadline::TaskEnd);
    }
    server.disconnectDevice(nullptr);

    const QStringList files = serverRecordings();
    ASSERT_THAT(files, SizeIs(2));
    expectHead(files[0], "High", 2400, 2500);
    expectHead(files[1], "Low", 100, 200);
    EXPECT_GE(replayedSweepCount(files[0]), 2);
    EXPECT_GE(replayedSweepCount(files[1]), 2);
}

TEST_F(LocalRecording, TasksRunInTheOrderOfTheirGroupsForTheirDurations)
{
    const struct
    {
        const char *group;
        const char *duration;
        const char *unit;
        int ms;
    } cases[] = {
        {"Task10", "90", "Minutes", 5'400'000},
        {"Task2", "2", "hours", 7'200'000},
        {"a", "24", "days", 2'073'600'000},
        {"d", "0", "", 0},
    };
    QByteArray tasks;
    for (const auto &c : cases)
        tasks.prepend(task(c.group, "Idle", c.duration, c.unit));
    // Longer than a task can run, or less than nothing: refused, not cut to what fits.
    tasks += task("b", "Idle", "25", "days") + task("c", "Idle", "4294967297", "seconds") + task("e", "Idle", "-1");
    writeFile(TaskFile, tasks);

    ASSERT_TRUE(server.startLocalRecording(Batch));
    for (const auto &c : cases) {
        EXPECT_EQ(waitFor(Deadline::TaskEnd), c.ms) << c.group;
        expire(Deadline::TaskEnd);
        EXPECT_THAT(groupsOfTaskFile(), Not(Contains(c.group)));
    }
    EXPECT_EQ(server.recorderMode(), None);
    EXPECT_THAT(serverRecordings(), IsEmpty());
}

TEST_F(LocalRecording, ALoopWaitsOnceAndReadsItsFileForEachPass)
{
    const QByteArray start = QTime::currentTime().addSecs(-3600).toString("hh:mm").toLatin1();
    const QByteArray control = "[control]\nloop=true\nstart=" + start + '\n';
    writeFile(TaskFile, control + task("a", "Low") + task("b", "Idle") + task("c", "High", "30", "minutes"));

    ASSERT_TRUE(server.startLocalRecording(Batch));
    EXPECT_EQ(state(), State::AwaitingBatch);
    EXPECT_EQ(calculate("RECORD"), "Local recorder is started (batch, starts at: " + start + ") ");
    // Another start, of either kind, would end the batch before its first task.
    for (const char *request : {"RECORD 1", "BREC 1"})
        EXPECT_EQ(calculate(request), "Local recorder is already started (batch, starts at: " + start + ") ");
    EXPECT_EQ(state(), State::AwaitingBatch);
    EXPECT_NEAR(server.delayInterval() / 3'600'000.0, 23, 1.1);
    EXPECT_EQ(calculate("BREC 0"), "Local recorder is stopped");
    EXPECT_EQ(calculate("RECORD"), "Local recorder is not started");
    EXPECT_FALSE(waitFor(Deadline::BatchStart));
    EXPECT_EQ(state(), State::Stopped);

    ASSERT_TRUE(server.startLocalRecording(Batch));
    expire(Deadline::BatchStart);
    EXPECT_EQ(state(), State::Recording);
    EXPECT_EQ(calculate("RECORD"), "Local recorder is started (batch, Profile: Low) ");
    measure(1);
    EXPECT_EQ(server.maximumRecord().level, -40);
    expire(Deadline::NextPart);
    EXPECT_FALSE(server.maximumRecord().time.isValid());

    expire(Deadline::TaskEnd);
    // A pause is part of the batch, which another start would end with the tasks after it.
    EXPECT_EQ(calculate("RECORD"), "Local recorder is started (batch, Idle) ");
    for (const char *request : {"RECORD 1", "BREC 1"})
        EXPECT_EQ(calculate(request), "Local recorder is already started (batch, Idle) ");
    EXPECT_EQ(state(), State::Pausing);
    EXPECT_FALSE(waitFor(Deadline::NextPart));
    EXPECT_FALSE(server.localRecorder().reach(Deadline::NextPart));

    expire(Deadline::TaskEnd);
    EXPECT_EQ(server.processor()->profileId(), "High");
    EXPECT_FALSE(waitFor(Deadline::NextPart)) << "a task of one part would end with an empty second one";
    EXPECT_THAT(groupsOfTaskFile(), SizeIs(4));

    writeFile(TaskFile, control + task("a", "High"));
    expire(Deadline::TaskEnd);
    EXPECT_EQ(calculate("RECORD"), "Local recorder is started (batch, Profile: High) ");
    QFile::remove(TaskFile);
    expire(Deadline::TaskEnd);

    EXPECT_EQ(server.recorderMode(), None);
    EXPECT_EQ(state(), State::Stopped);
    EXPECT_THAT(recordingNames(), UnorderedElementsAre("Low-recording_part_0.tdr", "Low-recording_part_1.tdr",
                                                       "High-recording_part_0.tdr", "High-recording_part_1.tdr"));
}

// A finished task is taken out of its file as QSettings reads the file, and every other line stays as it is written.
TEST(RecordingSchedule, TakesAFinishedTaskOutOfItsFileAndLeavesTheRestAsWritten)
{
    const struct
    {
        QByteArray file;
        QString group;   ///< As QSettings names it.
        QByteArray left; ///< Empty where the group is not there.
    } cases[] = {
        {"[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "a", "[b]\r\ny=2\r\n"},
        // An old editor of the Mac ends its lines with a CR alone, as QSettings reads them.
        {"[a]\rx=1\r[b]\ry=2\r", "b", "[a]\rx=1\r"},
        // The mark of UTF-8 stays, by which QSettings reads the rest.
        {"\xEF\xBB\xBF[a]\nx=1\n[b]\ny=2\n", "a", "\xEF\xBB\xBF[b]\ny=2\n"},
        // After a backslash, an LF and a CR end one line, and the value goes on in the next.
        {"[a]\nx=1\\\n\r[b]\ny=2\n[c]\nz=3\n", "a", "[c]\nz=3\n"},
        // A backslash at the end of a comment continues no value, nor do two at the end of one.
        {"[a]\nx=D:\\ ; on D:\\\n[b]\ny=2\n", "b", "[a]\nx=D:\\ ; on D:\\\n"},
        {"[a]\nx=D:\\\\\n[b]\ny=2\n", "b", "[a]\nx=D:\\\\\n"},
        {"[t\xC3\xA2"
         "che]\nx=1\n[b]\ny=2\n",
         QString::fromLatin1("t\xC3\xA2"
                             "che"),
         "[b]\ny=2\n"},
        {"[t%U00E2che]\nx=1\n[b]\ny=2\n", QString::fromUtf8("tâche"), "[b]\ny=2\n"},
        // The comments just above a group are those of that group; one among the keys goes with its own.
        {"[a]\nx=1\n\n; the roof at night\n\n# WLAN\n[b]\ny=2\n", "a", "; the roof at night\n\n# WLAN\n[b]\ny=2\n"},
        {"[a]\n; of a\nx=1\n[b]\ny=2\n", "a", "[b]\ny=2\n"},
        {"[a]\nx=1\n[b]\ny=2\n; of c\n[c]\nz=3\n", "b", "[a]\nx=1\n; of c\n[c]\nz=3\n"},
        // A key commented out with '#' is one to QSettings, which would be read as one of [a].
        {"[a]\nx=1\n[b]\ny=2\n#y=3\n[c]\nz=3\n", "b", "[a]\nx=1\n[c]\nz=3\n"},
        {"[a]\nx=1\n", "b", ""},
    };
    for (const auto &[file, group, left] : cases) {
        SCOPED_TRACE(file.toStdString());
        const QString path = writeFile("tasks.ini", file);
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).childGroups().contains(group), !left.isEmpty());
        EXPECT_EQ(ZServerConfig::removeGroup(path, group), !left.isEmpty());
        EXPECT_EQ(readFile(path), left.isEmpty() ? file : left);
    }
}

TEST(RecordingSchedule, StartsAtTheFirstMomentTheClockShowsTheStartTime)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
    };
    const struct
    {
        const char *start;
        QDateTime now;
        QDateTime due;
    } cases[] = {
        {"23:00", utc(6, 1, 20, 0), utc(6, 1, 21, 0)},
        {"22:00", utc(6, 1, 20, 1), utc(6, 2, 20, 0)},
        // Summer time begins at 02:00 on 29 March, when the clock goes on at 03:00.
        {"02:30", utc(3, 28, 23, 10), utc(3, 29, 1, 0)},
        {"02:30", utc(3, 28, 2, 0), utc(3, 29, 1, 0)},
        {"22:00", utc(3, 28, 22, 0), utc(3, 29, 20, 0)},
        // It ends at 03:00 on 25 October, when the clock goes back to 02:00.
        {"02:30", utc(10, 24, 22, 10), utc(10, 25, 0, 30)},
        {"02:30", utc(10, 25, 0, 40), utc(10, 26, 1, 30)},
        {"01:00", utc(10, 24, 22, 10), utc(10, 24, 23, 0)},
    };
    for (const auto &c : cases) {
        ZRecordingSchedule schedule;
        schedule.start = c.start;
        const QDateTime due = schedule.firstStart(c.now.toLocalTime());
        EXPECT_EQ(due.toUTC(), c.due) << c.start << " at " << c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(due.toString("hh:mm"), c.due.toLocalTime().toString("hh:mm")) << c.start;
    }
}

// "no" taken for yes would loop a batch meant to run once and keep its finished tasks; a word that is neither runs
// nothing and says why. So does a slip in the name of the group or of one of its keys, which would lose its loop or its
// start time.
TEST(RecordingSchedule, ReadsItsLoopAsYesOrNoAndRunsNoTaskWithALoopThatIsNeither)
{
    const struct
    {
        const char *control;
        bool loop;
        const char *defect;
        const char *group = "control";
        const char *start = "";
    } cases[] = {
        {"", false, ""},
        {"loop=\n", false, ""},
        {"loop=False\n", false, ""},
        {"loop=0\n", false, ""},
        {"loop=No\n", false, ""},
        {"loop=off\n", false, ""},
        {"loop=true\n", true, ""},
        {"loop=1\n", true, ""},
        {"loop=2\n", true, ""},
        {"loop= yes \n", true, ""},
        {"loop=ON\n", true, ""},
        {"loop=ja\n", false, "its loop \"ja\" is neither true nor false"},
        {"loop=ture\n", false, "its loop \"ture\" is neither true nor false"},
        {"Loop=true\n", false, "[control]: its key \"Loop\" is none that it reads; the nearest is \"loop\""},
        {"loop=yes\nstrat=22:00\n", true,
         "[control]: its key \"strat\" is none that it reads; the nearest is \"start\""},
        {"loop=yes\nnote=roof\n", true, ""},
        // Lines that would be passed over: the loop lost, and a task's keys taken into the control group.
        {"looptrue\n", false, "[control]: its line \"looptrue\" is no \"key=value\", and would be passed over"},
        {"loop=yes\nt[ask0]\nName=Low\nDuration=2\n", true,
         "[control]: its line \"t[ask0]\" is no \"key=value\", and would be passed over"},
        {"loop=yes\n", false, "its group [Control] is none that it reads; the nearest is [control]", "Control"},
        {"start=22:00\n", false, "its group [contrl] is none that it reads; the nearest is [control]", "contrl"},
        {"loop=yes\n[control]\nstart=22:00\n", true,
         "[control]: its group is written twice in the file, and the two would be read as one"},
        {"loop=yes\n; loop=no\n\nloop = no\n", false,
         "[control]: its key \"loop\" is written twice, and only the last would count"},
        // A task's group that lost its "[" leaves its keys before the first group, where no task reads them.
        {"loop=yes\n", true, "its key \"Duration\" stands before the first group, where nothing reads it", "control",
         "task0]\nName=Low\nDuration=5\n"},
        {"loop=yes\n", true, "", "control", "; a daily plan\nnote=roof\n"},
        // An editor's mark of UTF-8 before the first group, which QSettings passes over.
        {"loop=yes\n[control]\nloop=yes\n", true,
         "[control]: its group is written twice in the file, and the two would be read as one", "control",
         "\xEF\xBB\xBF"},
    };
    int file = 0;
    for (const auto &c : cases) {
        // A file of its own each: within a second, a file of the same size may be read from the cache of the last.
        const QString path = QString("loop-%1.ini").arg(++file);
        writeFile(path, QByteArray(c.start) + "[" + c.group + "]\n" + c.control + task("a", "Low"));
        const ZRecordingSchedule schedule = ZRecordingSchedule::read(path);
        EXPECT_EQ(schedule.loop, c.loop) << c.control;
        EXPECT_EQ(schedule.defect(), c.defect) << c.control;
        EXPECT_EQ(schedule.tasks.size(), 1) << c.control;
    }
}

TEST_F(LocalRecording, ReleasingTheDeviceCompletesTheFileAndLeavesAWorkingServer)
{
    writeFile(TaskFile, task("a", "Low") + task("b", "High"));
    EXPECT_EQ(calculate("BREC 1"), "Local recorder is started");
    measure(2);

    admin->send("SERVER:DISCONNECT_DEVICE\n*TST\nMARV:CTRL:NOSUCH 1\nMARV:CALC:RECORD 1\nMARV:INFO:SER");
    admin->awaitLine("ZINFO:*TST:Marvilox connected:false");
    admin->awaitLine("Marvilox is sweeping:false");
    admin->sync();
    // Each command that needs the analyser is answered that there is none.
    EXPECT_EQ(admin->lines("ZINFO:MARV"), QStringList({"ZINFO:MARV:CALC:BREC:Local recorder is started",
                                                       "ZINFO:MARV:CTRL:NOSUCH:Error: no analyser is connected",
                                                       "ZINFO:MARV:CALC:RECORD:Error: no analyser is connected",
                                                       "ZINFO:MARV:INFO:SER:Error: no analyser is connected"}));
    EXPECT_THAT(errorLog(), HasSubstr("Couldn't find a connected device"));
    EXPECT_EQ(logIn(Viewer).ask("*OPC"), "ZINFO:*OPC:Ready for new operations");

    EXPECT_EQ(server.recorderMode(), None);
    EXPECT_FALSE(waitFor(Deadline::TaskEnd));
    EXPECT_THAT(groupsOfTaskFile(), ElementsAre("a", "b"));
    ASSERT_THAT(serverRecordings(), SizeIs(1));
    EXPECT_EQ(replayedSweepCount(serverRecordings()[0]), 2);
}

} // namespace
