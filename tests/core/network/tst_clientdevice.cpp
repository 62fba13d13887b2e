/*
 * Plays a client device against a scripted server and compares the lines sent, what the client's
 * cache and signals tell, and the sweeps that the processor behind it yields. A test logs in first
 * and attaches the processor when it needs sweeps; scripted replies are set before the request
 * that calls for them. sentLines() hands out what has arrived since it was last asked, so its
 * expectations build on one another within a test.
 */
#include "core/processing/profiles/zprofile.h"
#include "tests/core/network/clientfixture.h"
#include "tests/support/logcapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Emissions = QList<QVariantList>;

/// Long enough to fail the test, were it ever waited out.
constexpr int NoTimeoutMs = 3'600'000;

// One change told twice, as command 4 with the number 1 and a bare value, and as command 10 with
// the name and a unit. The client has to take the pair as a single change.
constexpr char StartAt950[] = "ZCMD:1.1:0001:0004:0001:950\nZCMD:1.1:0001:0010:StartFrequency:950 MHz\n";

} // namespace

TEST_F(NetworkClient, ASettingGoesToTheServerAndSweepsResumeOnTheNewRange)
{
    logIn();
    processor.setDevice(&client);
    server.replyTo("MARVILOX:CTRL:SWEEPING 0", {"ZCMD:1.1:0001:0004:0032:0\n"});
    server.replyTo("MARVILOX:CTRL:SWEEPING 1", {"ZCMD:1.1:0001:0004:0032:1\n"});
    QSignalSpy boundaries(&processor, &ZSweepProcessor::boundaryChanged);

    // The value goes out with three decimals, so 950.0004 is sent as 950.000. The cache keeps 900
    // until the server itself reports the new start.
    client.setVariable(SV::StartFrequency, 950.0004f);
    EXPECT_THAT(sentLines(), ElementsAre("MARVILOX:CTRL:STARTFRQ 950.000"));
    EXPECT_EQ(client.cache()->value(SV::StartFrequency), 900);

    server.send(StartAt950);
    // Sweeping could still be on from before the change, so the boundary signal is awaited as
    // well.
    ASSERT_TRUE(eventually([&] { return !boundaries.isEmpty() && client.isSweeping(); }));
    EXPECT_EQ(client.cache()->value(SV::StartFrequency), 950);
    EXPECT_THAT(sentLines(), ElementsAre("MARVILOX:CTRL:SWEEPING 0.000", "MARVILOX:CTRL:SWEEPRESET 1.000",
                                         "MARVILOX:CTRL:SWEEPING 1.000"));

    // The strongest level, -40, is the second of three values from 950, so its 975 MHz shows steps
    // of 25 counted from the new start and not from 900.
    receive(sweepOf({-80, -40, -70}, 950).repeated(2));
    ASSERT_EQ(sweeps.size(), 1);
    EXPECT_EQ(sweeps[0].maximum().frequency, ZFrequency(975, ZFrequency::MHz));
}

TEST_F(NetworkClient, AReadOnlyClientChangesNothingButFollowsTheServer)
{
    logIn(HFV4Setup, ZTcpProtocols::Readonly);
    processor.setDevice(&client);
    QSignalSpy written(&client, &ZNetworkDevice::variableWritten);
    QSignalSpy filesRead(&client, &ZNetworkDevice::fileReadFinished);
    QSignalSpy filesWritten(&client, &ZNetworkDevice::fileWriteFinished);
    QSignalSpy filesDeleted(&client, &ZNetworkDevice::fileDeleteFinished);

    client.setVariable(SV::StartFrequency, 900);
    client.setSweeping(false);
    client.resetSweep();
    client.readFile(31);
    client.writeFile(31, "data");
    client.deleteFile(31);
    EXPECT_THAT(written, IsEmpty());
    // A refused read still finishes, with no data and code 10, so that whoever waits for the
    // signal is not left hanging. Refused writes and deletions end without a signal here.
    EXPECT_EQ(filesRead, Emissions({{31, QByteArray(), 10}}));
    EXPECT_THAT(filesWritten + filesDeleted, IsEmpty());
    EXPECT_TRUE(client.isSweeping());

    receive(StartAt950 + sweepOf({-80, -40, -70}, 950).repeated(2));
    EXPECT_EQ(written, Emissions({{1, 950.0f}}));
    ASSERT_EQ(sweeps.size(), 1);
    EXPECT_EQ(levelsOf(sweeps[0]), Levels({-80, -40, -70}));
    // Covers the whole test: attaching the processor and following the new range sent nothing
    // either, whereas the client of the test before stops, resets and restarts the sweep.
    EXPECT_THAT(sentLines(), IsEmpty());
}

TEST_F(NetworkClient, TellsThatTheServerHasGoneButNotThatItWasLeft)
{
    logIn();
    const QSignalSpy lost(&client, &ZNetworkDevice::connectionLost);
    EXPECT_TRUE(client.isConnected());
    server.hangUp("ZINFO:bye\n");
    ASSERT_TRUE(eventually([&] { return !lost.isEmpty(); }));
    EXPECT_FALSE(client.isConnected());
    EXPECT_TRUE(messages.contains("ZINFO:bye"));

    logIn();
    // Closing from this side is no loss, so the count stays at the 1 of the hang-up. The login
    // that follows gives a late signal time to show.
    client.close();
    logIn();
    EXPECT_EQ(lost.size(), 1);
}

// A sweep from a server ends only with the first value of the next. The last one before a lost connection must not
// wait for the reconnection, or it would seem to have lasted through the whole outage.
TEST_F(NetworkClient, ALostConnectionEndsTheSweepThatCameLast)
{
    logIn();
    processor.setDevice(&client);
    const QSignalSpy lost(&client, &ZNetworkDevice::connectionLost);
    receive(sweepOf({-80, -40, -70}) + sweepOf({-81, -41, -71}));
    ASSERT_EQ(sweeps.size(), 1);

    server.hangUp({});
    ASSERT_TRUE(eventually([&] { return !lost.isEmpty(); }));
    const QDateTime lostAt = QDateTime::currentDateTime();
    ASSERT_EQ(sweeps.size(), 2);
    EXPECT_EQ(levelsOf(sweeps[1]), Levels({-81, -41, -71}));
    EXPECT_LE(sweeps[1].stopTime(), lostAt);

    // The clock has to move past lostAt first, or a sweep begun in that same millisecond could not
    // be told from one that kept a start from before the loss.
    ASSERT_TRUE(eventually([&] { return QDateTime::currentDateTime() > lostAt; }));
    logIn();
    const QDateTime reconnectedAt = QDateTime::currentDateTime();
    receive(sweepOf({-82, -42, -72}) + sweepOf({-83, -43, -73}));
    ASSERT_EQ(sweeps.size(), 3);
    EXPECT_EQ(levelsOf(sweeps[2]), Levels({-82, -42, -72}));
    EXPECT_GE(sweeps[2].startTime(), lostAt);
    EXPECT_LE(sweeps[2].startTime(), reconnectedAt.addSecs(1));
}

// Likewise when another client stops the server's analyser: the sweep before ends then, not when sweeping resumes.
TEST_F(NetworkClient, AnAnalyserStoppedOnTheServerEndsTheSweepThatCameLast)
{
    logIn();
    processor.setDevice(&client);
    receive(sweepOf({-80, -40, -70}) + sweepOf({-81, -41, -71}));
    ASSERT_EQ(sweeps.size(), 1);

    receive("ZCMD:1.1:0001:0004:0032:0\n");
    EXPECT_FALSE(client.isSweeping());
    // Sweeping counts as off once the line is read, while the open sweep may be handed over a
    // little later.
    ASSERT_TRUE(eventually([&] { return sweeps.size() == 2; }));
    const QDateTime stoppedAt = QDateTime::currentDateTime();
    EXPECT_EQ(levelsOf(sweeps[1]), Levels({-81, -41, -71}));
    EXPECT_LE(sweeps[1].stopTime(), stoppedAt);

    ASSERT_TRUE(eventually([&] { return QDateTime::currentDateTime() > stoppedAt; }));
    receive("ZCMD:1.1:0001:0004:0032:1\n" + sweepOf({-82, -42, -72}) + sweepOf({-83, -43, -73}));
    ASSERT_EQ(sweeps.size(), 3);
    EXPECT_EQ(levelsOf(sweeps[2]), Levels({-82, -42, -72}));
    EXPECT_GE(sweeps[2].startTime(), stoppedAt);
}

TEST_F(NetworkClient, SomeRequestsNeverReachTheServer)
{
    logIn(ThreeAxisSetup);
    const LogCapture log;
    QSignalSpy written(&client, &ZNetworkDevice::variableWritten);
    QSignalSpy filesWritten(&client, &ZNetworkDevice::fileWriteFinished);
    QSignalSpy filesDeleted(&client, &ZNetworkDevice::fileDeleteFinished);

    // Of the six settings Dimension alone goes out. EnableCache (17) and SweepFrequencyPoints (18)
    // are reported as written without a line to the server, and the other three are not reported
    // at all.
    client.setVariable(SV::EnableCache, 1);
    client.setVariable(SV::SweepFrequencyPoints, 500);
    client.setVariable(SV::DisableDisplay, 1);
    client.setVariable(SV::Preamplifier, 1);
    client.setVariable(SV::ReferenceLevel, 1);
    client.setVariable(SV::Dimension, 2);
    client.getVariable(SV::SweepFrequencyPoints);
    client.writeFile(31, "data");
    client.deleteFile(31);

    EXPECT_THAT(sentLines(), ElementsAre("MARVILOX:CTRL:DIMENSION 2.000"));
    EXPECT_EQ(written, Emissions({{17, 1.0f}, {18, 500.0f}, {13, 2.0f}}));
    EXPECT_EQ(filesWritten + filesDeleted, Emissions({{31, 12}, {31, 10}}));
    EXPECT_TRUE(log.contains("variable 10 not found"));
    EXPECT_TRUE(log.contains("no match for vid=7"));
}

TEST_F(NetworkClient, AVariableIsAskedForTwiceASecondAtMost)
{
    logIn();
    QElapsedTimer clock;
    clock.start();
    client.getVariable(SV::SweepTime);
    EXPECT_THAT(sentLines(), ElementsAre("MARVILOX:CTRL:SWTIME ?"));

    // The cache has to get through in the end, although its first request falls into the quiet period.
    client.cache()->invalidate(SV::SweepTime);
    EXPECT_TRUE(eventually([&] {
        client.cache()->value(SV::SweepTime);
        return server.takeLines().contains("MARVILOX:CTRL:SWTIME ?");
    }));
    // The quiet period lasts half a second from the first request. One millisecond is given away
    // to the rounding of the timers.
    EXPECT_GE(clock.elapsed(), 499);
}

TEST_F(NetworkClient, ABlockingQueryWaitsForItsOwnAnswer)
{
    logIn();
    // The answer comes behind a sweep and in two pieces. Taken at the first piece it would read 2,
    // so 250 shows that the line was awaited to its end.
    server.replyTo("MARVILOX:CTRL:SWTIME ?", {sweepOf({-1, -2}), "ZCMD:1.1:0001:0004:0005:2", "50\n"});
    EXPECT_EQ(client.getVariable(SV::SweepTime, NoTimeoutMs), 250);
    EXPECT_EQ(client.getVariable(SV::SweepTime, NoTimeoutMs), 250);
    client.cache()->clear();
    EXPECT_EQ(client.getVariable(SV::SweepTime, NoTimeoutMs), 250);
    // An unknown id has to give up at once, for waiting would take the full hour of NoTimeoutMs.
    // The same holds for the query after close() below.
    EXPECT_EQ(client.getVariable(0x7777, NoTimeoutMs), UnknownVariableValue);

    // This value is told unasked, and the query below yields its 10 although no reply is scripted
    // for it here. AntennaType, of which nothing was told, comes out as unknown after its 30 ms.
    receive("ZCMD:1.1:0001:0004:0006:10\n");
    messages.clear();
    EXPECT_EQ(client.getVariable(SV::AttenuationFactor, 30), 10);
    EXPECT_EQ(client.getVariable(SV::AntennaType, 30), UnknownVariableValue);
    EXPECT_THAT(messages, IsEmpty());

    client.close();
    EXPECT_EQ(client.getVariable(SV::StopFrequency, NoTimeoutMs), UnknownVariableValue);
}

TEST_F(NetworkClient, APlainHighFrequencyAnalyserSweepsThoughTheServerLacksSomeCommands)
{
    logIn(HFSetup);
    processor.setDevice(&client);
    receive(sweepOf({-80, -40, -70}).repeated(2));

    ASSERT_EQ(sweeps.size(), 1);
    EXPECT_EQ(levelsOf(sweeps[0]), Levels({-80, -40, -70}));
    EXPECT_EQ(sweeps[0].first().unit, ZUnit::Dbm);
    EXPECT_TRUE(client.cache()->hasValue(SV::ReceiverConfiguration));
    EXPECT_THAT(sentLines(), IsEmpty());
}

TEST_F(NetworkClient, AThreeAxisAnalyserGivesItsMagnitudesThoughTheCacheLostAValue)
{
    logIn(ThreeAxisSetup);
    // Must come before setDevice(), so that the processor meets the gap while it is being
    // attached.
    client.cache()->invalidate(SV::RBWFrequencySteps);
    processor.setDevice(&client);
    EXPECT_EQ(client.cache()->value(SV::RBWFrequencySteps), 0.5f);
    // These levels are powers of two, which floating point holds exactly, so they can be compared
    // for equality.
    receive(sweepOf({0.25, 0.5, 0.125}).repeated(2));

    ASSERT_EQ(sweeps.size(), 1);
    EXPECT_EQ(levelsOf(sweeps[0]), Levels({0.25, 0.5, 0.125}));
    EXPECT_EQ(sweeps[0].maximum().frequency, ZFrequency(950, ZFrequency::kHz));
    EXPECT_EQ(sweeps[0].maximum().unit, ZUnit::Tesla);
}

TEST_F(NetworkClient, TheProcessorTellsTheServerItsProfileButNeverASecondCommand)
{
    logIn(HFV4Setup, ZTcpProtocols::Readonly);
    processor.setDevice(&client);
    // "%1" has to arrive as it stands. A line break in an id would end the line early and make a
    // second command of the rest, so such an id is kept by the processor but not sent.
    for (const char *id : {"gsm:900 %1", "x\nSERVER:SHUTDOWN", "x\rSERVER:SHUTDOWN"}) {
        ZProfile profile(id, {}, {});
        processor.setProfile(&profile, false);
        EXPECT_EQ(processor.profileId(), id);
    }
    processor.setProfile(nullptr, false);

    // The second line, with an empty name, comes from setting no profile. Being read-only does not
    // hold these lines back.
    EXPECT_THAT(sentLines(), ElementsAre("MARV:INFO:PROFILE gsm:900 %1", "MARV:INFO:PROFILE "));
}
