/*
 * Names the operating system from a table of Mac releases, and otherwise asks the uname program.
 * The call blocks while that program runs.
 */
#include "core/types/zsysinfo.h"

#include <QOperatingSystemVersion>
#include <QProcess>

namespace {

constexpr int UnameTimeoutMs = 3000;

constexpr struct
{
    int major;
    int minor;
    const char *name;
} MacReleases[] = {
    {9, 0, "Mac OS 9 (unsupported)"},
    {10, 0, "Mac OS X 10.0 Cheetah (unsupported)"},
    {10, 1, "Mac OS X 10.1 Puma (unsupported)"},
    {10, 2, "Mac OS X 10.2 Jaguar (unsupported)"},
    {10, 3, "Mac OS X 10.3 Panther (unsupported)"},
    {10, 4, "Mac OS X 10.4 Tiger (unsupported)"},
    {10, 5, "Mac OS X 10.5 Leopard (unsupported)"},
    {10, 6, "Mac OS X 10.6 Snow Leopard (unsupported)"},
    {10, 7, "Mac OS X 10.7 Lion (unsupported)"},
    {10, 8, "Mac OS X 10.8 Mountain Lion (unsupported)"},
    {10, 9, "Mac OS X 10.9 Mavericks"},
    {10, 10, "Mac OS X 10.10 Yosemite"},
};

} // namespace

QString ZSysInfo::platform()
{
    const auto system = QOperatingSystemVersion::current();
    if (system.type() == QOperatingSystemVersion::MacOS) {
        for (const auto &release : MacReleases) {
            if (release.major == system.majorVersion() && release.minor == system.minorVersion())
                return QLatin1String(release.name);
        }
    }

    QProcess uname;
    uname.start(QStringLiteral("uname"), {QStringLiteral("-mrsv")});
    // Also false when the program cannot be started, not only after the timeout. Waiting here
    // means that no event loop is needed.
    if (!uname.waitForFinished(UnameTimeoutMs))
        return QStringLiteral("Unidentified Mac OS X Platform");
    return QString::fromUtf8(uname.readAllStandardOutput());
}
