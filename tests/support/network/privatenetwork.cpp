#include "tests/support/network/privatenetwork.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr char InsideVariable[] = "TRQ_TEST_PRIVATE_NETWORK";
constexpr int TestTimeoutMs = 120'000;

/// Whether \a command succeeds in a new network, in which broadcasts go to the loopback interface.
bool runIsolated(const QStringList &command, QByteArray *output)
{
    const QString script = QString("PATH=$PATH:/usr/sbin:/sbin && ip link set lo up && ip address add %1/32 dev lo"
                                   " && ip route add default dev lo && %2=1 exec \"$@\"")
                               .arg(PrivateNetworkAddress, InsideVariable);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("unshare", QStringList{"--map-root-user", "--net", "sh", "-c", script, "sh"} + command);
    const bool finished = process.waitForFinished(TestTimeoutMs);
    *output = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void repeatTestIsolated()
{
    // A test that broadcasts must not reach a real network, and must not pass without having run either.
    QByteArray output;
    if (!runIsolated({"true"}, &output)) {
        ADD_FAILURE() << "This test broadcasts and runs only in a network namespace of its own (unshare --net), which "
                         "this system refuses: "
                      << output.constData();
        return;
    }

    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    EXPECT_TRUE(runIsolated({QCoreApplication::applicationFilePath(), filter}, &output)) << output.constData();
}

} // namespace

bool inPrivateNetwork()
{
    if (qEnvironmentVariableIsSet(InsideVariable))
        return true;
    repeatTestIsolated();
    return false;
}
