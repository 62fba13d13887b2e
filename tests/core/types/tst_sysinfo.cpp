/*
 * Checks the platform text with the kernel version in it, and the fixed text given when PATH leads
 * to no uname.
 */
#include "core/types/zsysinfo.h"

#include "tests/support/testutil.h"

#include <QDir>
#include <QSysInfo>

TEST(SysInfo, AsksUnameAndHasANameWithoutIt)
{
    const QString platform = ZSysInfo::platform();
    EXPECT_TRUE(platform.contains(QSysInfo::kernelVersion())) << platform;
    EXPECT_TRUE(platform.endsWith('\n'));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QDir::currentPath().toLocal8Bit());
    EXPECT_EQ(ZSysInfo::platform(), "Unidentified Mac OS X Platform");
    // Later tests share this process's environment.
    qputenv("PATH", path);
}
