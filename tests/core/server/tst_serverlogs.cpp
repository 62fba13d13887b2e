#include "core/server/zserverlogs_p.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QFileInfo>
#include <QSettings>

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

struct RotationCase
{
    const char *value;
    qint64 size;
    bool refused;
};

TEST(ServerLogs, TakesTheRotationSizeAndRefusesOneThatIsNoNumberOfBytes)
{
    const RotationCase cases[] = {
        {nullptr, ZServerEventLog::DefaultRotationSize, false},
        {"4096", 4096, false},
        {" 512 ", 512, false},
        {"0", ZServerEventLog::DefaultRotationSize, true},
        {"-1", ZServerEventLog::DefaultRotationSize, true},
        {"2MB", ZServerEventLog::DefaultRotationSize, true},
    };
    int run = 0;
    for (const RotationCase &test : cases) {
        SCOPED_TRACE(test.value ? test.value : "absent");
        const QString error = QStringLiteral("rotation-error%1.log").arg(run++);
        QByteArray ini = "[pathes]\nerrorLog=.\n[files]\nerrorlog_file=" + error.toLatin1() + "\n";
        if (test.value)
            ini += QByteArray("[logs]\nrotation_size=") + test.value + "\n";
        const QSettings configuration(writeFile("server.ini", ini), QSettings::IniFormat);

        QObject owner;
        ZServerLogs logs(&owner);
        logs.configure(configuration);
        EXPECT_EQ(logs.eventLog().rotationSize(), test.size);
        logs.eventLog().flush();
        const auto refusal = HasSubstr("logs/rotation_size is not a number of bytes above 0; the logs are begun anew "
                                       "at 10485760 bytes");
        if (test.refused)
            EXPECT_THAT(readFile(error).toStdString(), refusal);
        else
            EXPECT_THAT(readFile(error).toStdString(), Not(refusal));
    }
}

TEST(ServerLogs, WritesNoFileThatIsSwitchedOffWithADash)
{
    const QSettings configuration(writeFile("server.ini", "[pathes]\ndefaultLog=-\nerrorLog=.\n[files]\n"
                                                          "defaultlog_file=quiet.log\nerrorlog_file=-\n"),
                                  QSettings::IniFormat);
    QObject owner;
    ZServerLogs logs(&owner);
    logs.configure(configuration);
    logs.eventLog().log("a line");
    logs.eventLog().logError("an error");
    logs.eventLog().flush();

    // Taken as names, the dashes would give a folder "-" for the default log and a file "-" for the error log.
    EXPECT_FALSE(QFileInfo::exists("-"));
    EXPECT_FALSE(QFileInfo::exists("quiet.log"));
}

// A slip in what names the error log would leave the word on every other slip unwritten.
TEST(ServerLogs, SaysOnTheStandardErrorWhatOfItsConfigurationIsASlipWhereNoErrorLogTakesIt)
{
    const struct
    {
        const char *ini;
        const char *slip;
    } cases[] = {
        {"[paths]\nerrorLog=.\n[files]\nerrorlog_file=slip0.log\n",
         "the group [paths] is none that the server reads; the nearest is [pathes]"},
        {"[pathes]\nerrorlog=.\n[files]\nerrorlog_file=slip1.log\n",
         "the key errorlog of [pathes] is none that the server reads; the nearest is errorLog"},
        {"[pathes]\nerrorLog=.\n[files]\nerror_log_file=slip2.log\n[logs]\nrotation_size=2MB\n",
         "logs/rotation_size is not a number of bytes above 0"},
        {"[pathes]\nerrorLog=.\n[files]\nerrorlog_file=slip3.log\n[logs]\nrotation_sze=2000\n", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        const QSettings configuration(writeFile("server.ini", c.ini), QSettings::IniFormat);
        const LogCapture log(LogCapture::Debug::AsConfigured);
        QObject owner;
        ZServerLogs logs(&owner);
        logs.configure(configuration);
        logs.eventLog().flush();
        if (c.slip) {
            EXPECT_FALSE(logs.eventLog().hasErrorLog());
            EXPECT_TRUE(log.contains(c.slip)) << log.warnings().join('\n').toStdString();
        } else {
            // Where the error log takes it, it is there alone, as before.
            EXPECT_TRUE(logs.eventLog().hasErrorLog());
            EXPECT_THAT(readFile("slip3.log").toStdString(), HasSubstr("the key rotation_sze of [logs]"));
            EXPECT_FALSE(log.contains("rotation_sze"));
        }
    }
}

} // namespace
