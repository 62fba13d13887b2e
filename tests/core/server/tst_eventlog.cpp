#include "core/server/zservereventlog.h"
#include "tests/support/testutil.h"

#include <QRegularExpression>

namespace {

/// The file with "T " in place of each time stamp and its separator.
QString logText(const QString &path)
{
    const QRegularExpression stamp(R"(\d{4}\.\d\d\.\d\dT\d\d:\d\d:\d\d\.\d{3} >> )");
    return QString::fromLatin1(readFile(path)).replace(stamp, "T ");
}

TEST(ServerEventLog, AppendsStampedLinesInBatches)
{
    writeFile("error.log", "old\r\n");
    {
        ZServerEventLog log("new/folder/default.log", "error.log");
        log.start();
        log.log("one");
        log.logError(QString::fromUtf8("5 \u00b5V \u2264 limit"));
        EXPECT_EQ(logText("new/folder/default.log"), "");

        EXPECT_TRUE(log.hasMessages());
        EXPECT_FALSE(log.hasMessages());
        EXPECT_EQ(logText("error.log"), QLatin1String("old\r\nT Error-Log started!\r\nT 5 \xb5V ? limit\r\n"));
        log.log("written at the end");
    }
    EXPECT_EQ(logText("new/folder/default.log"), "T Default-Log started!\rT one\rT written at the end\r");
}

TEST(ServerEventLog, DropsDebugLinesUnlessAskedForThem)
{
    ZServerEventLog log("default.log", QString());
    log.log("a #DEBUG# hidden");
    log.hasMessages();
    log.suppressDebug = 0;
    log.log("#DEBUG# shown #DEBUG#");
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
    timer->start(1);
    ASSERT_TRUE(eventually([&] { return flushes >= 3; }));

    log.log("late");
    EXPECT_TRUE(eventually([] { return logText("default.log").endsWith("T late\r"); }));
}

} // namespace
