#include "core/processing/zsweepprocessor.h"
#include "core/server/zserverrecording_p.h"
#include "core/server/ztcpserver.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/serverclient.h"
#include "tests/support/testutil.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTime>

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::SizeIs;
using testing::StartsWith;

namespace {

constexpr auto Single = ZRecordingController::SingleRecording;

/// A server's recording of a device that measures what the test plays.
class ServerRecording : public testing::Test
{
protected:
    void SetUp() override { processor.setDevice(&device); }

    bool start()
    {
        const auto notice = [this](const QString &reason) { notices.append(reason); };
        const auto continuation = [this](const QString &fileName, const QString &) { continuations.append(fileName); };
        return recording.start(Single, &processor, &device, &settings, notice, continuation);
    }

    void measure(int sweeps)
    {
        for (int i = 0; i < sweeps; ++i)
            device.playFinished({-80, -40, -80});
    }

    ZTcpServer server;
    QSettings settings{writeServerFiles(), QSettings::IniFormat};
    ScriptedDevice device;
    ZSweepProcessor processor;
    ZServerRecording recording{&server};
    QStringList notices;
    QStringList continuations;
};

TEST_F(ServerRecording, EachStartHasAControllerOfItsOwnThatTellsItsFailureOnce)
{
    EXPECT_FALSE(recording.controller().isStarted());
    EXPECT_EQ(recording.controller().mode(), ZRecordingController::NoRecording);

    ASSERT_TRUE(start());
    measure(2);
    // The names of the files tell their starts apart by the millisecond.
    const QTime firstStart = QTime::currentTime();
    ASSERT_TRUE(eventually([&] { return QTime::currentTime() != firstStart; }));
    ASSERT_TRUE(start());
    EXPECT_TRUE(recording.controller().isStarted());
    EXPECT_EQ(recording.controller().mode(), Single);
    measure(1);

    const QStringList files = serverRecordings();
    ASSERT_THAT(files, SizeIs(2));
    EXPECT_EQ(replayedSweepCount(files[0]), 2);
    {
        const FullDisk full;
        measure(1);
    }
    EXPECT_FALSE(recording.controller().isStarted());
    ASSERT_THAT(notices, SizeIs(1));
    EXPECT_THAT(notices[0].toStdString(),
                StartsWith("cannot write " + QFileInfo(files[1]).absoluteFilePath().toStdString()));
    EXPECT_EQ(recording.controller().failure(), notices[0]);
}

TEST_F(ServerRecording, NeverWritesOverAFileThatIsThere)
{
    // Other recordings under each name that a start within the next half second could choose.
    const QString folder = "recordings/" + QDate::currentDate().toString(Qt::ISODate) + '/';
    const QTime now = QTime::currentTime();
    constexpr int Others = 500;
    for (int ms = 0; ms < Others; ++ms)
        writeFile(folder + now.addMSecs(ms).toString("hh-mm-ss_zzz") + "-recording_part_0.tdr", "other");

    // The second start comes within the millisecond of the first, as a rule.
    ASSERT_TRUE(start());
    measure(1);
    ASSERT_TRUE(start());
    measure(2);
    recording.stop();

    QList<int> recorded;
    int untouched = 0;
    for (const QString &path : serverRecordings()) {
        if (readFile(path) == "other")
            ++untouched;
        else
            recorded << replayedSweepCount(path);
    }
    EXPECT_EQ(untouched, Others);
    EXPECT_THAT(recorded, testing::ElementsAre(1, 2));
}

TEST_F(ServerRecording, ItsNextFileFollowsNewSettingsUntilItIsReleased)
{
    QDir("moved").removeRecursively();
    QDir().mkpath("moved");
    QSettings moved(writeFile("moved.ini", "[pathes]\nrecordings=moved\n"), QSettings::IniFormat);

    ASSERT_TRUE(start());
    measure(1);
    recording.setSettings(&moved);
    ASSERT_TRUE(recording.controller().reach(ZRecordingController::Deadline::NextPart));
    measure(2);

    recording.release();
    EXPECT_FALSE(recording.controller().isStarted());
    measure(1);

    const QStringList first = serverRecordings();
    const QStringList next = serverRecordings("moved");
    ASSERT_THAT(first, SizeIs(1));
    ASSERT_THAT(next, SizeIs(1));
    EXPECT_THAT(first[0].toStdString(), EndsWith("recording_part_0.tdr"));
    EXPECT_THAT(next[0].toStdString(), EndsWith("recording_part_1.tdr"));
    EXPECT_EQ(replayedSweepCount(first[0]), 1);
    EXPECT_EQ(replayedSweepCount(next[0]), 2);
}

} // namespace
