/*
 * Checks the server's log writer on real files. Lines wait in a queue until flush(), the timer or
 * the destructor writes them, so several tests put the log in a block of its own and read the file
 * after it. logText() takes the time stamps out, which lets whole files be compared, line ends
 * included: CR in the default log and CR LF in the error log. Other tests cover logs that cannot
 * be written, the limits on rate and queue, and the change to a new file.
 */
#include "core/server/zservereventlog.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace {

/// The file with "T " in place of each time stamp and its separator.
QString logText(const QString &path)
{
    // Matches a stamp such as "2026.03.14T12:00:00.000 >> ", which is 27 characters long. A line
    // with a stamp of another form stays as it is and makes the comparison fail.
    const QRegularExpression stamp(R"(\d{4}\.\d\d\.\d\dT\d\d:\d\d:\d\d\.\d{3} >> )");
    return QString::fromLatin1(readFile(path)).replace(stamp, "T ");
}

TEST(ServerEventLog, AppendsStampedLinesInBatches)
{
    // Content from an earlier run, which has to stay in front of the new lines.
    writeFile("error.log", "old\r\n");
    {
        ZServerEventLog log("new/folder/default.log", "error.log");
        log.start();
        log.log("one");
        // The logs are written in Latin-1: the micro sign becomes the single byte B5, and the sign
        // for "less than or equal", which Latin-1 lacks, becomes a question mark.
        log.logError(QString::fromUtf8("5 \u00b5V \u2264 limit"));
        EXPECT_EQ(logText("new/folder/default.log"), "");

        EXPECT_TRUE(log.hasMessages());
        EXPECT_EQ(logText("error.log"), "old\r\n") << "asking wrote the lines";
        log.flush();
        EXPECT_FALSE(log.hasMessages());
        EXPECT_EQ(logText("error.log"), QLatin1String("old\r\nT Error-Log started!\r\nT 5 \xb5V ? limit\r\n"));
        // Nothing flushes after this line, so its place in the file shows that the destructor
        // writes what still waits.
        log.log("written at the end");
    }
    EXPECT_EQ(logText("new/folder/default.log"), "T Default-Log started!\rT one\rT written at the end\r");
}

// A log that cannot be written kept what the server did, or what failed, from its reader without a word.
TEST(ServerEventLog, SaysInTheOtherLogAndOnTheStandardErrorWhichLogCannotBeWritten)
{
    // A plain file stands where the folder would have to be, so neither creating the folder nor
    // opening a log in it can succeed.
    writeFile("blocker", "a file where a folder is to be");
    const LogCapture capture(LogCapture::Debug::AsConfigured);
    {
        ZServerEventLog log("beside/default.log", "blocker/error.log");
        log.logError("lost");
        log.log("kept");
        ZServerEventLog other("blocker/default.log", "beside/error.log");
    }
    const QString unwritable = "The %1 blocker/%2 cannot be written (Not a directory): nothing is logged there";
    // "lost" appears nowhere, as its log has no file. The notice stands above "kept" because it is
    // logged before that line arrives.
    EXPECT_EQ(logText("beside/default.log"),
              "T Default-Log started!\rT " + unwritable.arg("error log", "error.log") + "\rT kept\r");
    EXPECT_EQ(logText("beside/error.log"),
              "T Error-Log started!\r\nT " + unwritable.arg("default log", "default.log") + "\r\n");
    EXPECT_EQ(capture.warnings(),
              QStringList({unwritable.arg("error log", "error.log"), unwritable.arg("default log", "default.log")}));
}

// On a full disk a log ended without a word, and with it what failed.
TEST(ServerEventLog, TellsOnceInTheOtherLogThatALogLosesItsLinesUntilItCanBeWrittenAgain)
{
    const LogCapture capture(LogCapture::Debug::AsConfigured);
    {
        // On Linux /dev/full can be opened, but a write to it fails for lack of space. The failure
        // thus shows only when lines are flushed, not when the log is opened.
        ZServerEventLog log("full/default.log", "/dev/full");
        // Two flushes fail, and the notice is still expected only once.
        for (const char *line : {"first", "second"}) {
            log.logError(line);
            log.flush();
        }
        log.log("after");
    }
    const QString lost = "The error log /dev/full cannot be written (No space left on device): its lines are lost "
                         "until it can be again";
    EXPECT_EQ(logText("full/default.log"), "T Default-Log started!\rT " + lost + "\rT after\r");
    // Qt warns of its own that the device cannot seek.
    EXPECT_EQ(capture.warnings().filter("cannot be written"), QStringList(lost));
}

TEST(ServerEventLog, DropsDebugLinesUnlessAskedForThem)
{
    // An empty path means that there is no error log.
    ZServerEventLog log("default.log", QString());
    log.log("a #DEBUG# hidden");
    log.flush();
    log.suppressDebug = 0;
    log.log("#DEBUG# shown #DEBUG#");
    // No flush() follows before the file is read: logging an error without an error log has to
    // write the waiting lines by itself.
    log.logError("without a file, and so flushes the other log");
    EXPECT_EQ(logText("default.log"), "T Default-Log started!\rT DEBUG shown DEBUG\r");
    EXPECT_FALSE(log.hasMessages());
}

TEST(ServerEventLog, KeepsFlushingByItselfAfterAnIdlePeriod)
{
    ZServerEventLog log("default.log", "error.log");
    auto *timer = log.findChild<QTimer *>();
    EXPECT_EQ(timer->interval(), 10'000);
    int flushes = 0;
    QObject::connect(timer, &QTimer::timeout, &log, [&] { ++flushes; });
    // Shortens the ten seconds to a millisecond. Three timeouts pass with nothing to write, and
    // the timer must keep running through them for the late line to be written.
    timer->start(1);
    ASSERT_TRUE(eventually([&] { return flushes >= 3; }));

    log.log("late");
    EXPECT_TRUE(eventually([] { return logText("default.log").endsWith("T late\r"); }));
}

/// The numbers that the lines "N lines left out: ..." give, for this reason.
int leftOut(const QString &text, const QString &reason)
{
    // A count is written with each batch that left lines out, so a file can hold several of them,
    // and they are added up.
    int count = 0;
    const QRegularExpression line("T (\\d+) lines left out: " + QRegularExpression::escape(reason));
    for (auto it = line.globalMatch(text); it.hasNext();)
        count += it.next().captured(1).toInt();
    return count;
}

TEST(ServerEventLog, HoldsLinesThatAnyoneCanCauseToARateAndCountsTheRest)
{
    // Both logs draw on one allowance, so the loop asks for six times the burst in all.
    constexpr int Lines = 3 * ZServerEventLog::LimitedBurstLines;
    const QString reason = "beyond the rate";
    ZServerEventLog log("default.log", "error.log");
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < Lines; ++i) {
        log.logLimited("connected");
        log.logErrorLimited("refused");
    }
    log.log("own");
    log.logError("own error");
    // The allowance grows while the loop runs. The time is taken after it and rounded up by one
    // line, which makes this an upper bound on a slow machine too.
    const int earned = int(elapsed.elapsed() * ZServerEventLog::LimitedLinesPerSecond / 1000) + 1;
    log.flush();

    const QString defaultText = logText("default.log");
    const QString errorText = logText("error.log");
    const int written = defaultText.count("T connected\r") + errorText.count("T refused\r\n");
    EXPECT_GE(written, ZServerEventLog::LimitedBurstLines);
    EXPECT_LE(written, ZServerEventLog::LimitedBurstLines + earned);
    // Nothing may vanish uncounted: the lines written and the lines counted as left out add up to
    // all that were logged.
    EXPECT_EQ(written + leftOut(defaultText, reason) + leftOut(errorText, reason), 2 * Lines);
    EXPECT_TRUE(defaultText.endsWith("T own\rT " + QString::number(Lines - defaultText.count("T connected\r"))
                                     + " lines left out: beyond the rate of lines that clients which have not logged "
                                       "in may cause\r"))
        << defaultText.right(200).toStdString();
    EXPECT_THAT(errorText.toStdString(), testing::HasSubstr("T own error\r\n"));
}

TEST(ServerEventLog, KeepsABoundedQueueThatDebugLinesDoNotFill)
{
    ZServerEventLog log("default.log", QString());
    for (int i = 0; i < ZServerEventLog::MaxQueuedLines; ++i)
        log.log("#DEBUG# dropped at once");
    for (int i = 0; i < ZServerEventLog::MaxQueuedLines + 5; ++i)
        log.log("x");
    log.flush();

    // The first line that waits is the one that says that the log has started.
    const QString text = logText("default.log");
    // The start line takes one place, so MaxQueuedLines - 1 of the lines fit. Of the
    // MaxQueuedLines + 5 that were logged, 6 are left out.
    EXPECT_EQ(text.count("T x\r"), ZServerEventLog::MaxQueuedLines - 1);
    EXPECT_EQ(leftOut(text, "too many were waiting"), 6);
    EXPECT_FALSE(text.contains("dropped"));
}

TEST(ServerEventLog, BeginsAFileAnewAtItsRotationSizeAndKeepsTheOneBefore)
{
    ZServerEventLog log(QString(), "error.log");
    log.setRotationSize(100);
    // With its stamp and its CR LF each line takes 35 bytes, and the first one 47.
    for (int i = 0; i < 10; ++i) {
        log.logError(QString("line %1").arg(i));
        if (i % 3 == 0)
            log.flush();
    }
    log.flush();

    EXPECT_EQ(logText("error.log"), "T line 9\r\n");
    EXPECT_EQ(logText("error.log.1"), "T line 7\r\nT line 8\r\n");
    EXPECT_EQ(log.rotationSize(), 100);
    log.setRotationSize(0);
    EXPECT_EQ(log.rotationSize(), ZServerEventLog::DefaultRotationSize);
}

} // namespace
